// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "LinkSuggestion.h"
#include "PhotoCapture.h"

#include <vector>

namespace pelorin {

class PhotoTable;

// Proposes the links of a walk from when, where and which way its photos were taken.
//
// The photos are put in capture order (the file name breaks ties; photos of one second are
// spread evenly over it) and cut into sequences at a pause of 5 minutes or a jump of 200 m.
// A photo within 0.5 m and 5° of the last one kept in its sequence is a near-duplicate and
// gets no links, nor is it linked to. A photo without a compass heading takes the bisector
// of the bearings from the photo before and to the photo after it. GPS 0° N 0° E is no
// position. Each pair is measured in metres on a flat map around its own middle; a photo is
// judged against the 64 photos nearest to it within 20 m and those next to it in time, by
// the distance, where the other photo lies seen from this one, the change of heading and the
// climb. A phone's altitude errs by metres: each photo's is the median of the five photos
// of its sequence around it, and a difference of them is a climb only beyond three times
// the altitude noise of the sequence (from how far each altitude lies from the middle of
// its neighbours') and beyond 1 m; less is level.
//  - forward: the next photo in time when the heading stays about the same, else the best
//    step ahead;
//  - down: a turn of about 180° (the way back), else the previous photo in time when the
//    heading stays about the same, else the best step back;
//  - left, right: a turn of about 90° toward that side, also on the spot, else a sideways
//    step;
//  - up-left, up-right: veering 20° to 70° toward that side; down-left, down-right: a sharp
//    turn of about 135°; up: a climb steeper than 20° to a photo ahead or on the spot.
// A photo with a time but no position or heading gets forward to the next and down to the
// previous photo in time only; one with neither gets nothing. No suggestion fills a cell
// that holds a link, leads to the photo itself or to a photo the cell's photo links to
// already, or spans more than 20 m, but for forward and down by time.
class LinkSuggestionGenerator {
public:
    // captures[n] belongs to photo n of table (a shorter list leaves the rest unknown).
    // The suggestions come by photo in capture order (photos without a time last, by file
    // name), then by direction. The same input gives the same output.
    static std::vector<LinkSuggestion> suggest(const PhotoTable &table,
                                               const std::vector<PhotoCapture> &captures);
    // As suggest, as if only the photos listed had been taken: the suggestions run between
    // them alone, and the next photo in time is the next one of them.
    static std::vector<LinkSuggestion> suggestAmong(const PhotoTable &table,
                                                    const std::vector<PhotoCapture> &captures,
                                                    const std::vector<int> &photos);
};

} // namespace pelorin
