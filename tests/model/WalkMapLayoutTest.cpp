// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapLayout.h"
#include "Direction.h"
#include "PhotoTable.h"
#include "WalkChecker.h"
#include "WalkFixture.h"

#include <QRandomGenerator>

#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// "0,0 1,0 1,-1*": each photo's cell in photo order, a star for the photos set apart.
QString describeCells(const WalkMapLayout::Result &result) {
    QStringList parts;
    for (size_t n = 0; n < result.cells.size(); ++n)
        parts << QStringLiteral("%1,%2%3")
                     .arg(result.cells[n].x())
                     .arg(result.cells[n].y())
                     .arg(result.apart[n] ? QStringLiteral("*") : QString());
    return parts.join(QLatin1Char(' '));
}

} // namespace

class WalkMapLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void tangledWalks_data();
    void tangledWalks();
    void keepsPlaces_data();
    void keepsPlaces();
    void keepsPlacesOnlyWhenPlacingAgainAgrees();
};

// Walks whose links cannot all be drawn on the grid: photos pushed aside, long lines kept
// clear of the photos they would run through.
void WalkMapLayoutTest::tangledWalks_data() {
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("expected");

    QTest::newRow("four by four, fully linked, forward two rows on")
        << 16 << 4 << QStringList{"east2", "north2", "diagonal2", "forward"} << 0
        << "0,0 1,0 4,0 6,0 1,-1 3,3 1,2 4,-1 0,-1 3,-3 1,4 4,5 0,-2 -2,-2 5,-4 5,4";
    QTest::newRow("five by three, one-way east, forward two rows on, started in the middle")
        << 15 << 5 << QStringList{"east", "north2", "forward"} << 7
        << "-2,-4 -3,-3 0,-1 1,-1 4,-3 -2,0 -1,0 0,0 1,0 2,0 -3,2 -3,-1 -1,-1 2,-1 3,1";
    QTest::newRow("a row of ten whose last photo leads back to the first")
        << 10 << 10 << QStringList{"east", "back"} << -1
        << "0,0 1,0 2,0 3,0 4,0 2,-3 -2,-1 -1,-1 0,-1 1,-1";
    QTest::newRow("six by six, forward only: columns of chains")
        << 36 << 6 << QStringList{"forward"} << -1
        << "0,0 2,0 4,0 6,0 8,0 10,0 12,0 14,0 16,0 18,0 20,0 22,0 0,-1 2,-1 4,-1 6,-1 8,-1 10,-1 "
           "12,-1 14,-1 16,-1 18,-1 20,-1 22,-1 0,-2 2,-2 4,-2 6,-2 8,-2 10,-2 12,-2 14,-2 16,-2 "
           "18,-2 20,-2 22,-2";
    QTest::newRow("three by seven, two-way grid and forward, a photo short")
        << 20 << 3 << QStringList{"east2", "north2", "forward"} << 4
        << "-3,-3 0,-1 1,-1 -1,0 0,0 1,0 -1,2 -3,3 3,2 -3,-1 -1,-1 3,-3 -4,1 -3,0 4,-2 -4,-2 -1,-3 "
           "0,-3 -5,0 -1,-4";
}

void WalkMapLayoutTest::tangledWalks() {
    QFETCH(int, photos);
    QFETCH(int, columns);
    QFETCH(QStringList, links);
    QFETCH(int, start);
    QFETCH(QString, expected);
    QCOMPARE(describeCells(WalkMapLayout::place(gridWalkTable(photos, columns, links), start)),
             expected);
}

// A link made or taken away, and whether the photos are sure to keep their places: on a
// grid of three by three, p4 in the middle, linked east and west, north and south.
void WalkMapLayoutTest::keepsPlaces_data() {
    QTest::addColumn<int>("photo");
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("target"); // -1: the link taken away
    QTest::addColumn<bool>("kept");

    QTest::newRow("a diagonal between neighbours placed from elsewhere")
        << 4 << int(UpRight) << 2 << true;
    QTest::newRow("a second link between two neighbours") << 4 << int(Forward) << 1 << true;
    QTest::newRow("a link that would cross the middle photo") << 3 << int(Right) << 5 << false;
    QTest::newRow("a link back taken away") << 1 << int(Left) << -1 << true;
    QTest::newRow("the link that placed a photo taken away") << 0 << int(Right) << -1 << false;
    QTest::newRow("a link from a photo found before its target is placed")
        << 0 << int(DownRight) << 4 << false;
    QTest::newRow("a link to itself places nothing") << 4 << int(Left) << 4 << true;
    QTest::newRow("a link turned to another photo across the grid") << 8 << int(Up) << 2 << false;
}

void WalkMapLayoutTest::keepsPlaces() {
    QFETCH(int, photo);
    QFETCH(int, direction);
    QFETCH(int, target);
    QFETCH(bool, kept);
    const WalkMapLayout::Targets before =
        WalkChecker::linkTargets(gridWalkTable(9, 3, {"east2", "north2"}));
    WalkMapLayout::Targets after = before;
    after[size_t(photo)][size_t(direction)] = target;
    const WalkMapLayout::Result layout = WalkMapLayout::place(before, 0);
    QCOMPARE(describeCells(layout), QStringLiteral("0,0 1,0 2,0 0,1 1,1 2,1 0,2 1,2 2,2"));
    QCOMPARE(WalkMapLayout::keepsPlaces(layout, before, after), kept);
}

// Links made and taken away at random in tangled walks: whenever the layout is said to
// hold, placing again puts every photo where it was.
void WalkMapLayoutTest::keepsPlacesOnlyWhenPlacingAgainAgrees() {
    QRandomGenerator random(21);
    int kept = 0, changes = 0;
    for (int walk = 0; walk < 40; ++walk) {
        const int photos = 12 + int(random.bounded(30));
        const int columns = 3 + int(random.bounded(5));
        WalkMapLayout::Targets before = WalkChecker::linkTargets(
            gridWalkTable(photos, columns,
                          walk % 2 ? QStringList{"east2", "north2"}
                                   : QStringList{"east", "north2", "diagonal2", "forward"}));
        for (int change = 0; change < 30; ++change) {
            WalkMapLayout::Targets after = before;
            const int photo = int(random.bounded(photos));
            const int direction = int(random.bounded(DirectionCount));
            // Mostly the neighbours the direction points at, some other photo now and then.
            const int x = photo % columns, y = photo / columns;
            const QPoint to = QPoint(x, y) + WalkMapLayout::step(direction);
            int target = to.y() * columns + to.x();
            if (to.x() < 0 || to.x() >= columns || target < 0 || target >= photos ||
                random.bounded(5) == 0)
                target = int(random.bounded(photos));
            if (random.bounded(3) == 0)
                target = -1;
            after[size_t(photo)][size_t(direction)] = target;
            const WalkMapLayout::Result layout = WalkMapLayout::place(before, 0);
            if (WalkMapLayout::keepsPlaces(layout, before, after)) {
                ++kept;
                QCOMPARE(describeCells(WalkMapLayout::place(after, 0)), describeCells(layout));
            }
            ++changes;
            before = after;
        }
    }
    // Both answers come up, so both ways were tried.
    QVERIFY(kept > changes / 10);
    QVERIFY(kept < changes);
}

QTEST_APPLESS_MAIN(WalkMapLayoutTest)
#include "WalkMapLayoutTest.moc"
