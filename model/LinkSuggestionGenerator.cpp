// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkSuggestionGenerator.h"

#include "CaptureProjection.h"
#include "Direction.h"
#include "NearbyCaptureFinder.h"
#include "PageNames.h"
#include "PhotoTable.h"
#include "TextFlag.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pelorin {

namespace {

constexpr double SequencePause = 300;  // seconds
constexpr double SequenceJump = 200;   // metres
constexpr double DuplicateReach = 0.5; // metres
constexpr double DuplicateTurn = 5;    // degrees
constexpr double LinkReach = 20;       // metres: no link but by time is longer
constexpr double TurnReach = 15;       // metres
constexpr double SpotReach = 0.65;     // metres: closer than this, a turn is on the spot
constexpr double PreferredStep = 4;    // metres: a walker's step from photo to photo
constexpr double StepTurn = 30;        // degrees of heading change a step allows
constexpr double StepAngle = 30;       // degrees off the line of a step
// The next or previous photo in time is the step ahead or back while the heading stays
// within this; phone GPS errs as much as a walker's spacing, so where it lies counts only
// beyond TrustedReach.
constexpr double SteadyTurn = 40;
constexpr double TrustedReach = 10;
constexpr double TrustedAngle = 60;
constexpr double TurnTolerance = 40;  // degrees around a turn of 90° or 180°
constexpr double SharpTolerance = 25; // degrees around a sharp turn of 135°
constexpr double VeerLeast = 20, VeerMost = 70;
constexpr double ClimbAngle = 20;
// A phone's altitude errs by metres from photo to photo: a climb counts when the altitudes,
// each the median of five photos of its sequence, differ by more than ClimbNoise times the
// sequence's own noise, and by ClimbLeast at least.
constexpr double ClimbNoise = 3;
constexpr double ClimbLeast = 1; // metres
constexpr int ClimbSpan = 2;     // photos each way of the median
// The photos nearest to a photo that it is judged against, besides those next to it in
// time: more than ever stand within reach on a walk, few enough that a crowd of photos
// taken in one spot costs no more than a walk.
constexpr int NearCount = 64;
// What the time order adds to a turn's score when the other photo is next to it in time.
constexpr double TimeNeighbourBonus = 0.5;

// The cells in the order they choose their photo: a photo taken by one cannot be taken by
// a later one.
constexpr std::array<int, DirectionCount> CellOrder{Forward, Down,    Left,     Right,    Up,
                                                    UpLeft,  UpRight, DownLeft, DownRight};

constexpr auto wrap = CaptureProjection::wrap;

double toDegrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

// One photo on its way through the steps, in capture order.
struct Photo {
    int index = -1; // in the table
    std::optional<double> time;
    PhotoCapture capture;
    bool placed = false;
    double cosine = 0; // of the latitude
    std::optional<double> heading;
    bool headingFilled = false;
    int sequence = -1;
    bool duplicate = false;
    int previous = -1, next = -1;   // kept photos of the same sequence, by capture rank
    std::optional<double> altitude; // the median of the sequence's photos around this one
    double climbLeast = ClimbLeast; // metres: a smaller difference of altitudes is level
};

// Both must be placed: each pair is measured on a map of its own, so a walk far from the
// others of the folder, or across the 180th meridian, keeps its distances.
QPointF offset(const Photo &a, const Photo &b) {
    return CaptureProjection::offset(a.capture, a.cosine, b.capture, b.cosine);
}

double distance(const Photo &a, const Photo &b) {
    const QPointF gap = offset(a, b);
    return std::sqrt(gap.x() * gap.x() + gap.y() * gap.y());
}

// Degrees clockwise from north, 0 to below 360.
double bearing(const Photo &from, const Photo &to) {
    const QPointF gap = offset(from, to);
    const double angle = toDegrees(std::atan2(gap.x(), gap.y()));
    return angle < 0 ? angle + 360 : angle;
}

std::vector<Photo> inCaptureOrder(const PhotoTable &table,
                                  const std::vector<PhotoCapture> &captures) {
    std::vector<Photo> photos(size_t(table.count()));
    for (int n = 0; n < table.count(); ++n) {
        photos[size_t(n)].index = n;
        if (size_t(n) < captures.size())
            photos[size_t(n)].capture = captures[size_t(n)];
        photos[size_t(n)].time = photos[size_t(n)].capture.time;
        photos[size_t(n)].placed = photos[size_t(n)].capture.hasPosition();
        if (photos[size_t(n)].placed)
            photos[size_t(n)].cosine =
                CaptureProjection::cosine(*photos[size_t(n)].capture.latitude);
        photos[size_t(n)].heading = photos[size_t(n)].capture.heading;
    }
    std::sort(photos.begin(), photos.end(), [&table](const Photo &a, const Photo &b) {
        if (a.time.has_value() != b.time.has_value())
            return a.time.has_value();
        if (a.time && *a.time != *b.time)
            return *a.time < *b.time;
        const int byName =
            QString::compare(table.at(a.index).PhotoFile, table.at(b.index).PhotoFile);
        return byName != 0 ? byName < 0 : a.index < b.index;
    });
    return photos;
}

// Photos sharing one time are spread evenly up to the next time, at most a second on: a
// camera stamps whole seconds.
void spreadSameTimes(std::vector<Photo> &photos) {
    for (size_t first = 0; first < photos.size() && photos[first].time;) {
        size_t end = first + 1;
        while (end < photos.size() && photos[end].time && *photos[end].time == *photos[first].time)
            ++end;
        const double start = *photos[first].time;
        const double span = end < photos.size() && photos[end].time
                                ? std::min(*photos[end].time - start, 1.0)
                                : 1.0;
        for (size_t n = first + 1; n < end; ++n)
            photos[n].time = start + span * double(n - first) / double(end - first);
        first = end;
    }
}

// A new sequence after a pause or a jump; a photo without a time is a sequence of its own.
void cutSequences(std::vector<Photo> &photos) {
    int sequence = -1;
    int lastPlaced = -1; // of the current sequence
    for (size_t n = 0; n < photos.size(); ++n) {
        Photo &photo = photos[n];
        const bool pause = n == 0 || !photo.time || !photos[n - 1].time ||
                           *photo.time - *photos[n - 1].time > SequencePause;
        const bool jump = photo.placed && lastPlaced >= 0 &&
                          distance(photos[size_t(lastPlaced)], photo) > SequenceJump;
        if (pause || jump) {
            ++sequence;
            lastPlaced = -1;
        }
        photo.sequence = sequence;
        if (photo.placed)
            lastPlaced = int(n);
    }
}

void flagDuplicatesAndLinkInTime(std::vector<Photo> &photos) {
    int kept = -1;
    for (size_t n = 0; n < photos.size(); ++n) {
        Photo &photo = photos[n];
        if (kept >= 0 && photos[size_t(kept)].sequence != photo.sequence)
            kept = -1;
        if (kept >= 0) {
            const Photo &last = photos[size_t(kept)];
            const bool sameHeading =
                last.heading.has_value() == photo.heading.has_value() &&
                (!photo.heading || std::abs(wrap(*photo.heading - *last.heading)) <= DuplicateTurn);
            if (photo.placed && last.placed && distance(last, photo) <= DuplicateReach &&
                sameHeading) {
                photo.duplicate = true;
                continue;
            }
            photo.previous = kept;
            photos[size_t(kept)].next = int(n);
        }
        kept = int(n);
    }
}

double median(std::vector<double> values) {
    const size_t half = values.size() / 2;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(half), values.end());
    if (values.size() % 2 != 0)
        return values[half];
    return (values[half] +
            *std::max_element(values.begin(), values.begin() + std::ptrdiff_t(half))) /
           2;
}

// The altitudes of each sequence smoothed, and the least difference of them that is a climb.
void smoothAltitudes(std::vector<Photo> &photos) {
    for (size_t first = 0; first < photos.size();) {
        size_t end = first + 1;
        while (end < photos.size() && photos[end].sequence == photos[first].sequence)
            ++end;
        std::vector<double> raw; // of the kept photos with an altitude, in capture order
        std::vector<size_t> ranks;
        for (size_t n = first; n < end; ++n)
            if (!photos[n].duplicate && photos[n].placed && photos[n].capture.altitude) {
                raw.push_back(*photos[n].capture.altitude);
                ranks.push_back(n);
            }
        // The noise, from how far each altitude lies from the middle of its neighbours': a
        // steady climb gives nothing, a flight of stairs only where it starts and ends. For
        // errors of deviation s, the median of those is 0.6745 * s * sqrt(1.5).
        std::vector<double> bends;
        for (size_t k = 1; k + 1 < raw.size(); ++k)
            bends.push_back(std::abs(raw[k] - (raw[k - 1] + raw[k + 1]) / 2));
        const double noise = bends.empty() ? 0 : median(bends) / (0.6745 * std::sqrt(1.5));
        const double least = std::max(ClimbLeast, ClimbNoise * noise);
        for (size_t k = 0; k < raw.size(); ++k) {
            const size_t from = k >= ClimbSpan ? k - ClimbSpan : 0;
            const size_t to = std::min(raw.size(), k + ClimbSpan + 1);
            photos[ranks[k]].altitude = median(std::vector<double>(
                raw.begin() + std::ptrdiff_t(from), raw.begin() + std::ptrdiff_t(to)));
            photos[ranks[k]].climbLeast = least;
        }
        first = end;
    }
}

// How much higher b was taken than a: 0 when the difference is within the altitude noise of
// either's sequence, none when an altitude is unknown.
std::optional<double> climb(const Photo &a, const Photo &b) {
    if (!a.altitude || !b.altitude)
        return std::nullopt;
    const double rise = *b.altitude - *a.altitude;
    return std::abs(rise) > std::max(a.climbLeast, b.climbLeast) ? rise : 0.0;
}

// The nearest kept photo with a position before (step -1) or after (step 1) a photo in its
// sequence, -1 when there is none.
int placedNeighbour(const std::vector<Photo> &photos, int rank, int step) {
    for (int n = step < 0 ? photos[size_t(rank)].previous : photos[size_t(rank)].next; n >= 0;
         n = step < 0 ? photos[size_t(n)].previous : photos[size_t(n)].next)
        if (photos[size_t(n)].placed)
            return n;
    return -1;
}

// The bisector of the bearings from the photo before and to the photo after; the one
// bearing there is at either end of a sequence.
void fillHeadings(std::vector<Photo> &photos) {
    std::vector<std::optional<double>> filled(photos.size());
    for (size_t n = 0; n < photos.size(); ++n) {
        const Photo &photo = photos[n];
        if (photo.heading || photo.duplicate || !photo.placed)
            continue;
        const int before = placedNeighbour(photos, int(n), -1);
        const int after = placedNeighbour(photos, int(n), 1);
        std::optional<double> in, out;
        if (before >= 0 && distance(photos[size_t(before)], photo) > 0)
            in = bearing(photos[size_t(before)], photo);
        if (after >= 0 && distance(photo, photos[size_t(after)]) > 0)
            out = bearing(photo, photos[size_t(after)]);
        if (in && out) {
            const double middle = *in + wrap(*out - *in) / 2;
            filled[n] = middle < 0 ? middle + 360 : std::fmod(middle, 360.0);
        } else {
            filled[n] = in ? in : out;
        }
    }
    for (size_t n = 0; n < photos.size(); ++n)
        if (filled[n]) {
            photos[n].heading = filled[n];
            photos[n].headingFilled = true;
        }
}

// A photo a cell might take: the lowest tier wins, then the lowest score, then the photo
// earliest in capture order.
struct Candidate {
    int cell;
    int tier;
    double score;
    int target; // capture rank
    double confidence;
};

// What a time neighbour alone gives: forward and down for a photo that cannot be judged by
// its position and heading.
double timeOnlyConfidence(const Photo &a, const Photo &b) {
    return a.time && b.time && std::abs(*b.time - *a.time) > 60 ? 0.3 : 0.5;
}

double stepConfidence(double score) {
    return 0.9 / (1 + std::max(score, 0.0) / 4);
}

double turnConfidence(double score) {
    return 0.9 / (1 + std::max(score, 0.0) / 2);
}

// The next (forward) or previous (down) photo in time as the step ahead or back, when the
// heading stays about the same, the photo lies roughly that way and is no climb.
void judgeTimeNeighbour(const Photo &a, const Photo &b, int rank, int cell,
                        std::vector<Candidate> &candidates) {
    if (!b.heading) {
        candidates.push_back({cell, cell == Forward ? 0 : 1, 1, rank, timeOnlyConfidence(a, b)});
        return;
    }
    const double dh = wrap(*b.heading - *a.heading);
    if (std::abs(dh) > SteadyTurn)
        return;
    double confidence = 0.9 - 0.4 * std::abs(dh) / SteadyTurn;
    if (b.placed) {
        const double d = distance(a, b);
        const double towards = cell == Forward ? 0 : 180;
        if (d > TrustedReach && std::abs(wrap(bearing(a, b) - *a.heading - towards)) > TrustedAngle)
            return;
        if (const std::optional<double> rise = climb(a, b);
            rise && toDegrees(std::atan2(std::abs(*rise), d)) > ClimbAngle)
            return;
        if (d > LinkReach)
            confidence *= 0.7;
    }
    if (a.headingFilled || b.headingFilled)
        confidence *= 0.85;
    candidates.push_back(
        {cell, cell == Forward ? 0 : 1, std::abs(dh) / SteadyTurn, rank, confidence});
}

// Every cell a placed photo within reach might fill, judged by distance, where it lies,
// the change of heading and the climb.
void judgePair(const Photo &a, const Photo &b, int rank, std::vector<Candidate> &candidates) {
    const double d = distance(a, b);
    if (d > LinkReach)
        return;
    const double rel = d > 0 ? wrap(bearing(a, b) - *a.heading) : 0; // + to the right
    const double dh = wrap(*b.heading - *a.heading);                 // + turned right
    const std::optional<double> rise = climb(a, b);
    const double vert = rise ? toDegrees(std::atan2(*rise, d)) : 0;
    const double other = a.sequence != b.sequence ? 1 : 0;
    const double inTime = a.next == rank || a.previous == rank ? TimeNeighbourBonus : 0;
    const double filled = a.headingFilled || b.headingFilled ? 0.85 : 1;
    const auto add = [&](int cell, int tier, double score, double confidence) {
        candidates.push_back({cell, tier, score, rank, confidence * filled});
    };

    // Steps: the heading stays, the photo lies ahead, behind or to a side.
    if (std::abs(dh) <= StepTurn && std::abs(vert) <= ClimbAngle) {
        struct Step {
            double towards;
            int cell, tier;
        };
        for (const Step &step :
             {Step{0, Forward, 1}, Step{180, Down, 2}, Step{-90, Left, 1}, Step{90, Right, 1}}) {
            const double md = wrap(rel - step.towards);
            if (std::max(std::abs(md), std::abs(wrap(md - dh))) > StepAngle)
                continue;
            const double score = 4 * std::abs(d - PreferredStep) / LinkReach +
                                 3 * std::hypot(md, vert) / StepAngle +
                                 4 * std::abs(dh) / StepTurn + 2 * other;
            add(step.cell, step.tier, score, stepConfidence(score));
        }
    }

    // Turns toward either side; the other photo lies about half the turn that way.
    if (d <= TurnReach) {
        const auto turnScore = [&](double towards) {
            return 4 * d / TurnReach + 2 * std::hypot(wrap(rel - towards / 2), vert) / 180 + other -
                   inTime;
        };
        for (const int side : {-1, 1}) {
            const double turn = side * dh; // + toward this side
            const int sideCell = side < 0 ? Left : Right;
            if (d < SpotReach && turn > 30 && turn < 90) {
                const double score = -2 + (90 - turn) / 90;
                add(sideCell, 0, score, turnConfidence(score));
            } else if (std::abs(wrap(dh - side * 90)) <= TurnTolerance) {
                const double score = turnScore(side * 90);
                add(sideCell, 0, score, turnConfidence(score));
            }
            if (turn >= VeerLeast && turn <= VeerMost) {
                const double score = turnScore(side * 45);
                add(side < 0 ? UpLeft : UpRight, 0, score, turnConfidence(score));
            }
            if (std::abs(wrap(dh - side * 135)) <= SharpTolerance) {
                const double score = turnScore(side * 135);
                add(side < 0 ? DownLeft : DownRight, 0, score, turnConfidence(score));
            }
        }
        // The way back: where the photo lies does not count.
        if (std::abs(wrap(dh - 180)) <= TurnTolerance) {
            const double score = 4 * d / TurnReach + 2 * std::abs(vert) / 180 + other - inTime;
            add(Down, 0, score, turnConfidence(score));
        }
    }

    // A climb: stairs, a slope, the floor above; ahead, unless taken on the spot.
    if (rise && vert > ClimbAngle && std::hypot(d, *rise) <= LinkReach && std::abs(dh) <= 90 &&
        (d < SpotReach || std::abs(rel) <= 90)) {
        const double score = 4 * std::hypot(d, *rise) / LinkReach + 4 * std::abs(dh) / 180 - inTime;
        add(Up, 0, score, turnConfidence(score));
    }
}

bool better(const Candidate &a, const Candidate &b) {
    if (a.tier != b.tier)
        return a.tier < b.tier;
    if (a.score != b.score)
        return a.score < b.score;
    return a.target < b.target;
}

} // namespace

std::vector<LinkSuggestion>
LinkSuggestionGenerator::suggest(const PhotoTable &table,
                                 const std::vector<PhotoCapture> &captures) {
    std::vector<Photo> photos = inCaptureOrder(table, captures);
    spreadSameTimes(photos);
    cutSequences(photos);
    flagDuplicatesAndLinkInTime(photos);
    fillHeadings(photos);
    smoothAltitudes(photos);
    std::vector<PhotoCapture> reachable(photos.size());
    for (size_t n = 0; n < photos.size(); ++n)
        if (photos[n].placed && !photos[n].duplicate)
            reachable[n] = photos[n].capture;
    const NearbyCaptureFinder nearby(reachable, LinkReach, NearCount);

    // Pages by number: photos whose files differ in their extension alone share one.
    QHash<QString, int> pageNumbers;
    std::vector<int> pages(photos.size());
    for (size_t n = 0; n < photos.size(); ++n) {
        const QString page = pageFileName(table.at(photos[n].index).PhotoFile);
        auto known = pageNumbers.constFind(page);
        if (known == pageNumbers.constEnd())
            known = pageNumbers.insert(page, int(pageNumbers.size()));
        pages[n] = *known;
    }

    std::vector<LinkSuggestion> suggestions;
    std::vector<Candidate> candidates;
    for (size_t n = 0; n < photos.size(); ++n) {
        const Photo &a = photos[n];
        if (a.duplicate || (!a.time && !(a.placed && a.heading)))
            continue;
        candidates.clear();
        if (a.placed && a.heading) {
            if (a.next >= 0)
                judgeTimeNeighbour(a, photos[size_t(a.next)], a.next, Forward, candidates);
            if (a.previous >= 0)
                judgeTimeNeighbour(a, photos[size_t(a.previous)], a.previous, Down, candidates);
            std::vector<int> others = nearby.nearest(int(n));
            for (const int rank : {a.next, a.previous})
                if (rank >= 0 && photos[size_t(rank)].placed &&
                    std::find(others.begin(), others.end(), rank) == others.end())
                    others.push_back(rank);
            for (const int rank : others)
                if (photos[size_t(rank)].heading)
                    judgePair(a, photos[size_t(rank)], rank, candidates);
        } else {
            if (a.next >= 0)
                candidates.push_back(
                    {Forward, 0, 0, a.next, timeOnlyConfidence(a, photos[size_t(a.next)])});
            if (a.previous >= 0)
                candidates.push_back(
                    {Down, 0, 0, a.previous, timeOnlyConfidence(a, photos[size_t(a.previous)])});
        }

        // Cells with a link keep it; a photo linked already, or sharing this photo's page,
        // is not offered again.
        const PhotoRecord &record = table.at(a.index);
        std::vector<int> linkedPages{pages[n]};
        for (int d = 0; d < DirectionCount; ++d)
            if (const auto linked = pageNumbers.constFind(record.LinkPage[d]);
                isOn(record.LinkOn[d]) && linked != pageNumbers.constEnd())
                linkedPages.push_back(*linked);
        const auto isLinked = [&linkedPages](int page) {
            return std::find(linkedPages.begin(), linkedPages.end(), page) != linkedPages.end();
        };
        std::array<const Candidate *, DirectionCount> chosen{};
        for (const int cell : CellOrder) {
            if (isOn(record.LinkOn[cell]))
                continue;
            const Candidate *best = nullptr;
            for (const Candidate &candidate : candidates)
                if (candidate.cell == cell && !isLinked(pages[size_t(candidate.target)]) &&
                    (!best || better(candidate, *best)))
                    best = &candidate;
            if (best) {
                chosen[size_t(cell)] = best;
                linkedPages.push_back(pages[size_t(best->target)]);
            }
        }
        for (int d = 0; d < DirectionCount; ++d)
            if (chosen[size_t(d)])
                suggestions.push_back({a.index, d, photos[size_t(chosen[size_t(d)]->target)].index,
                                       std::clamp(chosen[size_t(d)]->confidence, 0.0, 1.0)});
    }
    return suggestions;
}

std::vector<LinkSuggestion>
LinkSuggestionGenerator::suggestAmong(const PhotoTable &table,
                                      const std::vector<PhotoCapture> &captures,
                                      const std::vector<int> &photos) {
    // A photo of which nothing is known is neither linked nor linked to.
    std::vector<PhotoCapture> kept(captures.size());
    for (const int photo : photos)
        if (photo >= 0 && size_t(photo) < captures.size())
            kept[size_t(photo)] = captures[size_t(photo)];
    return suggest(table, kept);
}

} // namespace pelorin
