// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkSuggestionGenerator.h"

#include "CaptureProjection.h"
#include "Direction.h"
#include "PageNames.h"
#include "PhotoTable.h"
#include "TextFlag.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <unordered_map>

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
    double x = 0, y = 0; // metres east and north of the walk's centre
    std::optional<double> heading;
    bool headingFilled = false;
    int sequence = -1;
    bool duplicate = false;
    int previous = -1, next = -1; // kept photos of the same sequence, by capture rank
};

double distance(const Photo &a, const Photo &b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

// Degrees clockwise from north, 0 to below 360.
double bearing(const Photo &from, const Photo &to) {
    const double angle = toDegrees(std::atan2(to.x - from.x, to.y - from.y));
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

// Metres on a flat map around the centre of the photos that have a position.
void place(std::vector<Photo> &photos) {
    std::vector<PhotoCapture> captures;
    captures.reserve(photos.size());
    for (const Photo &photo : photos)
        captures.push_back(photo.capture);
    const std::vector<std::optional<QPointF>> metres = CaptureProjection::toMetres(captures);
    for (size_t n = 0; n < photos.size(); ++n) {
        if (!metres[n])
            continue;
        photos[n].placed = true;
        photos[n].x = metres[n]->x();
        photos[n].y = metres[n]->y();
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

// The grid of 20-metre squares the placed photos fall in, to find the pairs within reach.
class ReachGrid {
public:
    explicit ReachGrid(const std::vector<Photo> &photos) {
        for (size_t n = 0; n < photos.size(); ++n)
            if (photos[n].placed && !photos[n].duplicate)
                m_squares[key(square(photos[n].x), square(photos[n].y))].push_back(int(n));
    }

    template <typename Visit> void near(const Photo &photo, Visit visit) const {
        const qint64 column = square(photo.x), row = square(photo.y);
        for (qint64 dx = -1; dx <= 1; ++dx)
            for (qint64 dy = -1; dy <= 1; ++dy) {
                const auto found = m_squares.find(key(column + dx, row + dy));
                if (found != m_squares.end())
                    for (int rank : found->second)
                        visit(rank);
            }
    }

private:
    static qint64 square(double metres) { return qint64(std::floor(metres / LinkReach)); }
    static qint64 key(qint64 column, qint64 row) { return column * 4294967296LL + row; }

    std::unordered_map<qint64, std::vector<int>> m_squares;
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
        if (a.capture.altitude && b.capture.altitude &&
            toDegrees(std::atan2(std::abs(*b.capture.altitude - *a.capture.altitude), d)) >
                ClimbAngle)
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
    std::optional<double> rise;
    if (a.capture.altitude && b.capture.altitude)
        rise = *b.capture.altitude - *a.capture.altitude;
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

    // A climb: stairs, a slope, the floor above.
    if (rise && vert > ClimbAngle && std::hypot(d, *rise) <= LinkReach && std::abs(dh) <= 90) {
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
    place(photos);
    cutSequences(photos);
    flagDuplicatesAndLinkInTime(photos);
    fillHeadings(photos);
    const ReachGrid grid(photos);

    std::vector<QString> pages(photos.size());
    for (size_t n = 0; n < photos.size(); ++n)
        pages[n] = pageFileName(table.at(photos[n].index).PhotoFile);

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
            grid.near(a, [&](int rank) {
                const Photo &b = photos[size_t(rank)];
                if (rank != int(n) && b.heading)
                    judgePair(a, b, rank, candidates);
            });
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
        QSet<QString> linkedPages{pages[n]};
        for (int d = 0; d < DirectionCount; ++d)
            if (isOn(record.LinkOn[d]))
                linkedPages.insert(record.LinkPage[d]);
        std::array<const Candidate *, DirectionCount> chosen{};
        for (const int cell : CellOrder) {
            if (isOn(record.LinkOn[cell]))
                continue;
            const Candidate *best = nullptr;
            for (const Candidate &candidate : candidates)
                if (candidate.cell == cell &&
                    !linkedPages.contains(pages[size_t(candidate.target)]) &&
                    (!best || better(candidate, *best)))
                    best = &candidate;
            if (best) {
                chosen[size_t(cell)] = best;
                linkedPages.insert(pages[size_t(best->target)]);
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
