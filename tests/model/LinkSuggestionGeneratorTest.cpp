// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkSuggestionGenerator.h"
#include "PageNames.h"
#include "SuggestWalk.h"

#include <QTest>
#include <random>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Photo numbers of the made-up walk where it turns.
constexpr int RightCorner = 60, LeftCorner = 110, TurnBack = 150, WalkLength = 200;

// Normally distributed numbers from a generator whose sequence the standard fixes, so that
// the walk is the same with every library.
class Noise {
public:
    explicit Noise(unsigned seed)
        : m_random(seed) {}
    double next(double deviation) {
        const double u1 = (double(m_random()) + 1) / 4294967297.0;
        const double u2 = double(m_random()) / 4294967296.0;
        return deviation * std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2);
    }

private:
    std::mt19937 m_random;
};

// 200 photos 4 m apart, one every 3 seconds: 60 north, a right turn, 50 east, a left turn,
// 40 north, a turn back and 50 south over the same ground and on. GPS errs by about 3 m,
// the compass by about 10°. The file names run in another order than the photos.
std::vector<Shot> noisyWalk() {
    Noise noise(20261216);
    std::vector<Shot> walk;
    for (int n = 0; n < WalkLength; ++n) {
        QPointF at;
        double heading;
        if (n < RightCorner) {
            at = {0, 4.0 * n};
            heading = 0;
        } else if (n < LeftCorner) {
            at = {4.0 * (n - RightCorner + 1), 4.0 * (RightCorner - 1)};
            heading = 90;
        } else if (n < TurnBack) {
            at = {200, 236 + 4.0 * (n - LeftCorner + 1)};
            heading = 0;
        } else {
            at = {201, 396 - 4.0 * (n - TurnBack)};
            heading = 180;
        }
        const double east = noise.next(2.1), north = noise.next(2.1);
        Shot shot;
        shot.name = QStringLiteral("DSC%1").arg(1000 + (n * 137) % WalkLength);
        shot.time = 1000 + 3 * n;
        shot.at = at + QPointF(east, north);
        shot.heading = heading + noise.next(10);
        walk.push_back(shot);
    }
    return walk;
}

} // namespace

class LinkSuggestionGeneratorTest : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
    void handLinksKept_data();
    void handLinksKept();
    void among_data();
    void among();
    void confidence();
    void noisyWalk();
    void placesOnEarth_data();
    void placesOnEarth();
    void zeroIsNoPosition();
    void levelStreetWithNoisyAltitude_data();
    void levelStreetWithNoisyAltitude();
    void stairs();
};

void LinkSuggestionGeneratorTest::rules_data() {
    QTest::addColumn<QString>("walk");
    QTest::addColumn<QString>("from"); // only the suggestions of this photo; all when empty
    QTest::addColumn<QStringList>("expected");

    // Where the other photo lies and how it faces, seen from a at the origin facing north.
    // Photos without a time are judged by position and heading alone.
    const auto row = [](const char *name, const char *walk, QStringList expected) {
        QTest::newRow(name) << QString::fromLatin1("a p0,0 h0 z100; ") + QLatin1String(walk)
                            << QStringLiteral("a") << expected;
    };
    row("step ahead", "b p0,5 h0", {"a forward b"});
    row("the nearer step ahead", "c p0,15 h0; b p0,5 h0", {"a forward b"});
    row("step ahead turned a little", "b p1,5 h20", {"a forward b"});
    row("beyond 20 m", "b p0,21 h0", {});
    row("step back", "b p0,-5 h0", {"a down b"});
    row("step to the right", "b p5,0 h0", {"a right b"});
    row("step to the left", "b p-5,0 h0", {"a left b"});
    row("turn right", "b p3,3 h90", {"a right b"});
    row("turn left", "b p-3,3 h-90", {"a left b"});
    row("turn right walking on", "b p0,5 h100", {"a right b"});
    row("turn right on the spot", "b p0.3,0 h60", {"a right b"});
    row("turn on the spot before a sideways step", "b p5,0 h0; c p0,0.3 h70", {"a right c"});
    row("a turn before a sideways step", "b p5,0 h0; c p3,3 h90", {"a right c"});
    row("turn beyond 15 m", "b p0,16 h90", {});
    row("veer right", "b p2,5 h45", {"a up-right b"});
    row("veer left", "b p-2,5 h-45", {"a up-left b"});
    row("sharp turn right", "b p4,-1 h135", {"a down-right b"});
    row("sharp turn left", "b p-4,-1 h-135", {"a down-left b"});
    row("turn back", "b p1,2 h180", {"a down b"});
    row("turn back before a step back", "b p0,-5 h0; c p1,8 h180", {"a down c"});
    row("steep climb on a gentle one's side", "b p0,5 h0 z101; c p0,3 h0 z103",
        {"a up c", "a forward b"});
    row("a climb behind", "b p0,-3 h0 z105", {});
    row("a climb on the spot", "b p0.2,-0.3 h0 z104", {"a up b"});
    row("every cell",
        "f p0,5 h0; k p0,-5 h0; l p-3,3 h-90; r p3,3 h90; ul p-2,5 h-45; "
        "ur p2,5 h45; dl p-4,-1 h-135; dr p4,-1 h135; u p0,1 h10 z105",
        {"a up-left ul", "a up u", "a up-right ur", "a left l", "a forward f", "a right r",
         "a down-left dl", "a down k", "a down-right dr"});

    // The order in time.
    QTest::newRow("next in time ahead despite GPS") << "a t0 p0,0 h0; b t3 p2,-1 h10"
                                                    << "" << QStringList{"a forward b", "b down a"};
    QTest::newRow("next in time farther than 20 m") << "a t0 p0,0 h0; b t20 p0,30 h0"
                                                    << "" << QStringList{"a forward b", "b down a"};
    QTest::newRow("next in time turned right") << "a t0 p0,0 h0; b t3 p0,4 h90"
                                               << "" << QStringList{"a right b", "b left a"};
    QTest::newRow("next in time far behind") << "a t0 p0,0 h0; b t3 p0,-12 h0"
                                             << "" << QStringList{"a down b", "b forward a"};
    QTest::newRow("time only") << "b t10; c t20; a t0"
                               << ""
                               << QStringList{"a forward b", "b forward c", "b down a", "c down b"};
    QTest::newRow("GPS without a heading, alone") << "a t0 p0,0; b t10"
                                                  << "" << QStringList{"a forward b", "b down a"};
    QTest::newRow("two files of one page") << "a.jpg t0; a.JPG t3"
                                           << "" << QStringList{};
    QTest::newRow("neither time nor place") << "a t0; x; b t10"
                                            << "" << QStringList{"a forward b", "b down a"};
    QTest::newRow("a photo without GPS amid GPS ones")
        << "a t0 p0,0 h0; x t3; c t6 p0,8 h0"
        << "" << QStringList{"a forward x", "x forward c", "x down a", "c down x"};

    // Sequences.
    QTest::newRow("pause under 5 minutes") << "a t0; b t299"
                                           << "" << QStringList{"a forward b", "b down a"};
    QTest::newRow("pause over 5 minutes") << "a t0; b t301"
                                          << "" << QStringList{};
    QTest::newRow("150 m on") << "a t0 p0,0 h0; b t60 p0,150 h0"
                              << "" << QStringList{"a forward b", "b down a"};
    QTest::newRow("250 m on") << "a t0 p0,0 h0; b t60 p0,250 h0"
                              << "" << QStringList{};
    // The three of one second follow by name and take the second between them, so the
    // last is within 5 minutes of the next.
    QTest::newRow("one second spread")
        << "c t0; a t0; b t0; d t300.5"
        << "" << QStringList{"a forward b", "b forward c", "b down a",
                             "c forward d", "c down b",    "d down c"};
    QTest::newRow("fractions of a second kept")
        << "c t0.25; a t0.5; b t0"
        << "" << QStringList{"b forward c", "c forward a", "c down b", "a down c"};

    // Near-duplicates.
    QTest::newRow("near-duplicate left out") << "a t0 p0,0 h0; b t1 p0.3,0 h3; c t4 p0,4 h0"
                                             << "" << QStringList{"a forward c", "c down a"};
    QTest::newRow("turned 10 degrees, no duplicate")
        << "a t0 p0,0 h0; b t1 p0.3,0 h10; c t4 p0,4 h0"
        << "" << QStringList{"a forward b", "b forward c", "b down a", "c down b"};
    QTest::newRow("compared with the last photo kept")
        << "a t0 p0,0 h0; b t1 p0,0.4 h0; c t2 p0,0.8 h0; d t5 p0,4 h0"
        << "" << QStringList{"a forward c", "c forward d", "c down a", "d down c"};

    // Headings from the track: the bisector in the middle, the one bearing at the ends.
    QTest::newRow("headings filled")
        << "a t0 p0,0; b t3 p0,4; c t6 p4,4"
        << "" << QStringList{"a up-right b", "a right c",   "b up-left a",
                             "b up-right c", "c up-left b", "c left a"};
    QTest::newRow("headings filled on a straight line")
        << "a t0 p0,0; b t3 p0,4; c t6 p0,8"
        << "" << QStringList{"a forward b", "b forward c", "b down a", "c down b"};
}

void LinkSuggestionGeneratorTest::rules() {
    QFETCH(QString, walk);
    QFETCH(QString, from);
    QFETCH(QStringList, expected);
    const Walk made = walkOf(parseWalk(walk));
    QStringList actual =
        describe(made.table, LinkSuggestionGenerator::suggest(made.table, made.captures));
    if (!from.isEmpty())
        actual = actual.filter(QRegularExpression(QLatin1Char('^') + from + QLatin1Char(' ')));
    QCOMPARE(actual, expected);
}

void LinkSuggestionGeneratorTest::handLinksKept_data() {
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QStringList>("expected");
    // a's forward cell holds a link elsewhere; a links b already by another cell; a cell
    // whose link is off is free.
    QTest::newRow("cell taken") << int(Forward) << "z.htm" << QStringList{"a down c", "b down a"};
    QTest::newRow("photo linked") << int(Left) << "b.htm" << QStringList{"a down c", "b down a"};
    QTest::newRow("link off") << -1 << "b.htm"
                              << QStringList{"a forward b", "a down c", "b down a"};
}

void LinkSuggestionGeneratorTest::handLinksKept() {
    QFETCH(int, direction);
    QFETCH(QString, page);
    QFETCH(QStringList, expected);
    Walk made = walkOf(parseWalk("a t0 p0,0 h0; b t3 p0,4 h0; c p1,-14 h180"));
    PhotoRecord &a = made.table.at(0);
    a.LinkOn[Left] = QStringLiteral("0");
    a.LinkPage[Left] = page;
    if (direction >= 0) {
        a.LinkOn[direction] = QStringLiteral("1");
        a.LinkPage[direction] = page;
        a.LinkPhoto[direction] = QStringLiteral("7");
    }
    QCOMPARE(describe(made.table, LinkSuggestionGenerator::suggest(made.table, made.captures))
                 .filter(QRegularExpression(QStringLiteral("^(a|b) "))),
             expected);
}

void LinkSuggestionGeneratorTest::among_data() {
    QTest::addColumn<QString>("walk");
    QTest::addColumn<QString>("among");
    QTest::addColumn<QStringList>("expected");
    const QString line = QStringLiteral("a t0 p0,0 h0; b t3 p0,4 h0; c t6 p0,8 h0; d t9 p0,12 h0");
    QTest::newRow("all") << line << "a b c d"
                         << QStringList{"a forward b", "b forward c", "b down a",
                                        "c forward d", "c down b",    "d down c"};
    // b left out: a's next photo is c, 8 m on, and nothing leads to b.
    QTest::newRow("one left out") << line << "a c d"
                                  << QStringList{"a forward c", "c forward d", "c down a",
                                                 "d down c"};
    QTest::newRow("by time alone") << "a t0; b t10; c t20"
                                   << "a c" << QStringList{"a forward c", "c down a"};
    QTest::newRow("one photo") << line << "b" << QStringList{};
    QTest::newRow("none") << line << "" << QStringList{};
}

void LinkSuggestionGeneratorTest::among() {
    QFETCH(QString, walk);
    QFETCH(QString, among);
    QFETCH(QStringList, expected);
    const Walk made = walkOf(parseWalk(walk));
    std::vector<int> photos;
    for (const QString &name : among.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        for (int n = 0; n < made.table.count(); ++n)
            if (made.table.at(n).PhotoFile == name + QStringLiteral(".jpg"))
                photos.push_back(n);
    QCOMPARE(describe(made.table,
                      LinkSuggestionGenerator::suggestAmong(made.table, made.captures, photos)),
             expected);
}

void LinkSuggestionGeneratorTest::confidence() {
    // A clean step; steps by time alone, 10 and 90 seconds apart.
    const Walk made = walkOf(parseWalk("a t0 p0,0 h0; b t3 p0,4 h0; c t1000; d t1010; e t1100"));
    const std::vector<LinkSuggestion> suggestions =
        LinkSuggestionGenerator::suggest(made.table, made.captures);
    QCOMPARE(describe(made.table, suggestions),
             (QStringList{"a forward b", "b down a", "c forward d", "d forward e", "d down c",
                          "e down d"}));
    for (const LinkSuggestion &s : suggestions)
        QVERIFY2(s.confidence > 0 && s.confidence <= 1, qPrintable(QString::number(s.confidence)));
    // Seen and in time beats in time alone; a longer pause weakens it further.
    QVERIFY(suggestions[0].confidence > 0.8);
    QVERIFY(suggestions[2].confidence > suggestions[3].confidence);
    QVERIFY(suggestions[0].confidence > suggestions[2].confidence);
}

void LinkSuggestionGeneratorTest::noisyWalk() {
    const std::vector<Shot> shots = ::noisyWalk();
    // The table lists the photos by file name, as the folder does.
    std::vector<int> taken(shots.size());
    for (size_t n = 0; n < shots.size(); ++n)
        taken[n] = int(n);
    std::sort(taken.begin(), taken.end(),
              [&shots](int a, int b) { return shots[size_t(a)].name < shots[size_t(b)].name; });
    std::vector<Shot> byName;
    std::vector<int> takenAt(shots.size()); // table index -> photo number
    for (size_t n = 0; n < taken.size(); ++n) {
        byName.push_back(shots[size_t(taken[n])]);
        takenAt[n] = taken[n];
    }
    QVERIFY(!std::is_sorted(takenAt.begin(), takenAt.end())); // names out of time order
    const Walk made = walkOf(byName);
    const std::vector<LinkSuggestion> suggestions =
        LinkSuggestionGenerator::suggest(made.table, made.captures);
    QCOMPARE(LinkSuggestionGenerator::suggest(made.table, made.captures), suggestions);

    // By photo number: the target of each cell, -1 for none.
    std::vector<std::array<int, DirectionCount>> cells(shots.size());
    for (auto &photo : cells)
        photo.fill(-1);
    for (const LinkSuggestion &s : suggestions) {
        const int from = takenAt[size_t(s.photo)], to = takenAt[size_t(s.target)];
        QCOMPARE(cells[size_t(from)][size_t(s.direction)], -1);
        cells[size_t(from)][size_t(s.direction)] = to;
        const QPointF gap = *shots[size_t(to)].at - *shots[size_t(from)].at;
        QVERIFY2(std::hypot(gap.x(), gap.y()) <= 20,
                 qPrintable(QStringLiteral("%1 to %2").arg(from).arg(to)));
    }
    // Straight on, away from the turns, forward is the next photo.
    int straight = 0, next = 0;
    for (int n = 0; n < WalkLength - 1; ++n) {
        if (std::abs(n - RightCorner) <= 2 || std::abs(n - LeftCorner) <= 2 ||
            std::abs(n - TurnBack) <= 2)
            continue;
        ++straight;
        next += cells[size_t(n)][Forward] == n + 1;
    }
    QVERIFY2(next * 100 >= straight * 95,
             qPrintable(QStringLiteral("%1 of %2").arg(next).arg(straight)));
    // One of the last photos before each turn leads to one of the first after it (GPS may
    // put two photos so close that the second is left out as a near-duplicate).
    const auto leadsOn = [&cells](int direction, int turn) {
        for (int from = turn - 3; from < turn; ++from) {
            const int target = cells[size_t(from)][size_t(direction)];
            if (target >= turn && target < turn + 3)
                return true;
        }
        return false;
    };
    QVERIFY(leadsOn(Right, RightCorner));
    QVERIFY(leadsOn(Left, LeftCorner));
    QVERIFY(leadsOn(Down, TurnBack));
}

void LinkSuggestionGeneratorTest::placesOnEarth_data() {
    QTest::addColumn<QString>("walk");
    QTest::addColumn<double>("latitude"); // where the walk's metres start
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QStringList>("expected");
    // Judged by position and heading alone: no time.
    QTest::newRow("a step aside at 60 N")
        << "a p0,0 h0; b p12,0 h0" << 60.0 << 30.0 << QStringList{"a right b", "b left a"};
    // 179.9999 E and 179.9998 W, 11 m apart.
    QTest::newRow("across the 180th meridian eastwards")
        << "a p0,0 h90; b p11,0 h90" << 60.0 << 179.9999 << QStringList{"a forward b", "b down a"};
    QTest::newRow("across the 180th meridian westwards")
        << "a p0,0 h270; b p-11,0 h270" << 60.0 << -179.9999
        << QStringList{"a forward b", "b down a"};
    QTest::newRow("a world apart")
        << "a p0,0 h90; b p21,0 h90" << 60.0 << 179.9999 << QStringList{};
}

void LinkSuggestionGeneratorTest::placesOnEarth() {
    QFETCH(QString, walk);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QStringList, expected);
    const Walk made = walkOf(parseWalk(walk), latitude, longitude);
    QCOMPARE(describe(made.table, LinkSuggestionGenerator::suggest(made.table, made.captures)),
             expected);
}

void LinkSuggestionGeneratorTest::zeroIsNoPosition() {
    // A step aside at 60 N, 12 m; the next day two photos of a camera without a fix, which
    // writes 0 N 0 E.
    Walk made = walkOf(parseWalk("a t0 p0,0 h0; b t3 p12,0 h0; y t86400 h0; z t86403 h0"), 60, 30);
    for (const int n : {2, 3}) {
        made.captures[size_t(n)].latitude = 0;
        made.captures[size_t(n)].longitude = 0;
        made.captures[size_t(n)].altitude = 50;
    }
    QCOMPARE(describe(made.table, LinkSuggestionGenerator::suggest(made.table, made.captures)),
             (QStringList{"a right b", "b left a", "y forward z", "z down y"}));
}

namespace {

// A street 4 m a photo, one every 3 s, northwards at 150 m above the sea; the compass errs by
// about 5 degrees. GPS errs by about noise metres across and along, and the altitude too.
Walk levelStreet(int photos, double noise, unsigned seed) {
    Noise random(seed);
    std::vector<Shot> shots;
    for (int n = 0; n < photos; ++n) {
        const QPointF at(random.next(noise), 4.0 * n + random.next(noise));
        shots.push_back({QStringLiteral("s%1").arg(n, 2, 10, QLatin1Char('0')), 3.0 * n, at,
                         random.next(5), 150 + random.next(noise)});
    }
    return walkOf(shots);
}

} // namespace

void LinkSuggestionGeneratorTest::levelStreetWithNoisyAltitude_data() {
    QTest::addColumn<unsigned>("seed");
    for (const unsigned seed : {1u, 2u, 3u, 5u})
        QTest::addRow("seed %u", seed) << seed;
}

void LinkSuggestionGeneratorTest::levelStreetWithNoisyAltitude() {
    QFETCH(unsigned, seed);
    const Walk made = levelStreet(20, 2, seed);
    const QStringList proposed =
        describe(made.table, LinkSuggestionGenerator::suggest(made.table, made.captures));
    QCOMPARE(proposed.filter(QStringLiteral(" up ")), QStringList());
    int next = 0;
    for (int n = 0; n + 1 < 20; ++n)
        next += proposed.contains(QStringLiteral("s%1 forward s%2")
                                      .arg(n, 2, 10, QLatin1Char('0'))
                                      .arg(n + 1, 2, 10, QLatin1Char('0')));
    QVERIFY2(next >= 18, qPrintable(proposed.join(u',')));
}

void LinkSuggestionGeneratorTest::stairs() {
    // Four photos along a level hall, six up a flight of stairs, 3 m on and 3 m up each,
    // and four along the hall above; the altitude errs by about 0.3 m.
    Noise random(29);
    std::vector<Shot> shots;
    double north = 0, up = 20;
    for (int n = 0; n < 14; ++n) {
        const bool climbing = n >= 4 && n < 10;
        north += climbing ? 3 : 4;
        up += climbing ? 3 : 0;
        shots.push_back({QStringLiteral("s%1").arg(n, 2, 10, QLatin1Char('0')), 3.0 * n,
                         QPointF(0, north), random.next(5), up + random.next(0.3)});
    }
    const Walk made = walkOf(shots);
    const QStringList ups =
        describe(made.table, LinkSuggestionGenerator::suggest(made.table, made.captures))
            .filter(QStringLiteral(" up "));
    // Up from the hall below and from each step but the top one, to a photo higher up the
    // stairs; none along the hall above.
    QVERIFY2(ups.size() >= 5, qPrintable(ups.join(u',')));
    for (const QString &line : ups) {
        const int from = line.section(u' ', 0, 0).mid(1).toInt();
        const int to = line.section(u' ', 2, 2).mid(1).toInt();
        QVERIFY2(from < 10 && to > from && to >= 4 && to <= 10, qPrintable(line));
    }
}

QTEST_GUILESS_MAIN(LinkSuggestionGeneratorTest)
#include "LinkSuggestionGeneratorTest.moc"
