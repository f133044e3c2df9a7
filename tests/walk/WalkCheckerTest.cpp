/*
 * Tests the walk checker's findings, the opposite of each direction, adding a return link through
 * a document, and the map layout that places photos on a grid of cells. walkTable builds a table
 * from photo names, where a starred name has a page, and from link phrases such as "a right b", "a
 * right b.htm 2" or "b left a off". Findings are compared as the report writer's lines: photo,
 * kind, direction and target, with "-" where there is none. The layout tests compare each photo's
 * cell and whether it stands apart, and the line tests check whether a line between two cell
 * centres crosses a photo's box.
 */
#include "WalkChecker.h"
#include "ReturnLinkBuilder.h"
#include "WalkDocument.h"
#include "WalkFixture.h"
#include "WalkMapLayout.h"
#include "WalkReportWriter.h"

#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class WalkCheckerTest : public QObject {
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void blankRecordIsNoPhoto();
    void oppositeDirections();
    void returnLink_data();
    void returnLink();
    void mapLayout_data();
    void mapLayout();
    void mapLineCrossesPhoto_data();
    void mapLineCrossesPhoto();
};

void WalkCheckerTest::findings_data() {
    QTest::addColumn<QString>("photos");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("expected");

    // A start of -1 means no start photo, so any photo no other photo links to is reported
    // unreachable.
    QTest::newRow("empty folder") << "" << QStringList{} << -1 << QStringList{};
    QTest::newRow("a walk without faults")
        << "a* b* c*" << QStringList{"a right b", "b left a", "b up c", "c forward b"} << -1
        << QStringList{};
    QTest::newRow("broken: the page names no photo")
        << "a* b*" << QStringList{"a right b", "b left a", "a up gone.htm"} << -1
        << QStringList{"a.jpg\tbroken\tup\tgone.htm"};
    // b.htm's photo is b, index 1, but the link names photo 2, so the finding names b.jpg, the
    // photo the page belongs to.
    QTest::newRow("stale: LinkPhoto names another photo than the page")
        << "a* b* c*" << QStringList{"a right b.htm 2", "b left a", "c down a", "a up c"} << -1
        << QStringList{"a.jpg\tstale\tright\tb.jpg"};
    QTest::newRow("stale: LinkPhoto says none while the link is on")
        << "a* b*" << QStringList{"a right b.htm -1", "b left a"} << -1
        << QStringList{"a.jpg\tstale\tright\tb.jpg"};
    // a and b link both ways, so only the b-to-c and c-to-a links are reported.
    QTest::newRow("one-way: no link back in any direction")
        << "a* b* c*" << QStringList{"a right b", "b left a", "b right c", "c forward a"} << -1
        << QStringList{"b.jpg\tone-way\tright\tc.jpg", "c.jpg\tone-way\tforward\ta.jpg"};
    // b has no link out, making it a dead end, and nothing links to a; the three kinds come in
    // this order.
    QTest::newRow("one-way, dead end and unreachable, in that order")
        << "a* b*" << QStringList{"a right b"} << -1
        << QStringList{"a.jpg\tone-way\tright\tb.jpg", "b.jpg\tdead-end\t-\t-",
                       "a.jpg\tunreachable\t-\t-"};
    QTest::newRow("the start photo is not unreachable")
        << "a* b*" << QStringList{"a right b"} << 0
        << QStringList{"a.jpg\tone-way\tright\tb.jpg", "b.jpg\tdead-end\t-\t-"};
    QTest::newRow("a removed link does not count")
        << "a* b*" << QStringList{"a right b", "b left a off"} << -1
        << QStringList{"a.jpg\tone-way\tright\tb.jpg", "b.jpg\tdead-end\t-\t-",
                       "a.jpg\tunreachable\t-\t-"};
    // The self-link neither makes a reachable nor counts as a link without a way back.
    QTest::newRow("a link to itself reaches nothing and is not one-way")
        << "a*" << QStringList{"a right a"} << -1 << QStringList{"a.jpg\tunreachable\t-\t-"};
    // b and c have no page, so they get only a no-page finding; a's link to b is not reported as
    // one-way, since b's record links back.
    QTest::newRow("no page: neither dead end nor unreachable")
        << "a* b c" << QStringList{"a right b", "b left a"} << -1
        << QStringList{"b.jpg\tno-page\t-\t-", "c.jpg\tno-page\t-\t-"};
}

void WalkCheckerTest::findings() {
    QFETCH(QString, photos);
    QFETCH(QStringList, links);
    QFETCH(int, start);
    QFETCH(QStringList, expected);
    const PhotoTable table = walkTable(photos, links);
    QCOMPARE(WalkReportWriter::lines(table, WalkChecker::check(table, start)), expected);
}

void WalkCheckerTest::blankRecordIsNoPhoto() {
    // What the window holds before any folder is loaded.
    PhotoTable table;
    // A table holding only a blank record gives no findings at all.
    table.AddBlankRecord();
    QVERIFY(WalkChecker::check(table).empty());
}

void WalkCheckerTest::oppositeDirections() {
    // Indexed by direction from UpLeft to DownRight; Forward, like Up, turns back by Down.
    const QList<int> expected{DownRight, Down, DownLeft, Right, Down, Left, UpRight, Up, UpLeft};
    for (int d = 0; d < DirectionCount; ++d)
        QCOMPARE(oppositeDirection(d), expected[d]);
}

void WalkCheckerTest::returnLink_data() {
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("direction"); // of a's link to b
    QTest::addColumn<int>("back");      // b's new link, -1 when none may be added

    QTest::newRow("right comes back left") << QStringList{"a right b"} << int(Right) << int(Left);
    QTest::newRow("forward comes back down")
        << QStringList{"a forward b"} << int(Forward) << int(Down);
    QTest::newRow("up-right comes back down-left")
        << QStringList{"a up-right b"} << int(UpRight) << int(DownLeft);
    QTest::newRow("b already leads back elsewhere")
        << QStringList{"a right b", "b up a"} << int(Right) << -1;
    QTest::newRow("b's opposite cell is taken")
        << QStringList{"a right b", "b left c"} << int(Right) << -1;
    QTest::newRow("a removed link in the opposite cell leaves it free")
        << QStringList{"a right b", "b left c off"} << int(Right) << int(Left);
    QTest::newRow("a broken link has no other end")
        << QStringList{"a right gone.htm"} << int(Right) << -1;
    QTest::newRow("a link to itself") << QStringList{"a right a"} << int(Right) << -1;
}

void WalkCheckerTest::returnLink() {
    QFETCH(QStringList, links);
    QFETCH(int, direction);
    QFETCH(int, back);
    WalkDocument document;
    document.table() = walkTable("a* b* c*", links);
    const PhotoTable &table = document.table();
    // A copy taken before the edit, to show that a refused return link changes no record.
    const PhotoTable before = table;

    // canAdd must agree with whether addReturnLink actually adds a link.
    QCOMPARE(ReturnLinkBuilder::canAdd(table, 0, direction), back >= 0);
    const int target = document.addReturnLink(0, direction);
    if (back < 0) {
        // A refused link returns -1 and leaves every record as it was.
        QCOMPARE(target, -1);
        for (int n = 0; n < table.count(); ++n)
            QCOMPARE(table.at(n), before.at(n));
        return;
    }
    // The new link is in b's opposite cell, leads to a.htm and photo 0, marks b as modified and
    // leaves a unchanged.
    QCOMPARE(target, 1);
    const PhotoRecord &b = table.at(1);
    QCOMPARE(b.LinkOn[back], QStringLiteral("1"));
    QCOMPARE(b.LinkPage[back], QStringLiteral("a.htm"));
    QCOMPARE(b.LinkPhoto[back], QStringLiteral("0"));
    QCOMPARE(b.Modified, QStringLiteral("1"));
    QCOMPARE(table.at(0), before.at(0));
    // The pair now goes both ways.
    QVERIFY(!ReturnLinkBuilder::canAdd(table, 0, direction));
    // Only c's findings remain once a and b link both ways.
    QCOMPARE(WalkReportWriter::lines(table, WalkChecker::check(table)),
             QStringList{"c.jpg\tdead-end\t-\t-"} << "c.jpg\tunreachable\t-\t-");
}

void WalkCheckerTest::mapLayout_data() {
    QTest::addColumn<QString>("photos");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("start");
    // Cells are grid positions in photo order, x growing east and y growing south, so up is y -1.
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<QList<bool>>("apart");

    QTest::newRow("a chain to the east")
        << "a* b* c*" << QStringList{"a right b", "b right c"} << -1
        << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}} << QList<bool>{false, false, false};
    QTest::newRow("each direction its way")
        << "a* b* c* d*" << QStringList{"a up-left b", "a down c", "a left d"} << -1
        << QList<QPoint>{{0, 0}, {-1, -1}, {0, 1}, {-1, 0}}
        << QList<bool>{false, false, false, false};
    // The start photo b stands at the origin, so a lands one cell west.
    QTest::newRow("placing starts from the start photo")
        << "a* b*" << QStringList{"a right b"} << 1 << QList<QPoint>{{-1, 0}, {0, 0}}
        << QList<bool>{false, false};
    QTest::newRow("up and forward both lead north: the second goes aside, not behind the first")
        << "a* b* c*" << QStringList{"a up b", "a forward c"} << -1
        << QList<QPoint>{{0, 0}, {0, -1}, {-1, -1}} << QList<bool>{false, false, false};
    // Once drawn in the column of the path, b's link to e would run through c, and c's
    // to d through e.
    QTest::newRow("a branch off the middle of a path stands beside it")
        << "a* b* c* d* e*" << QStringList{"a up b", "b up c", "c up d", "b forward e"} << -1
        << QList<QPoint>{{0, 0}, {0, -1}, {0, -2}, {0, -3}, {-1, -2}}
        << QList<bool>{false, false, false, false, false};
    QTest::newRow("a branch placed first bends the path around it")
        << "a* b* c* d* e*" << QStringList{"a forward b", "b forward c", "c forward d", "b up e"}
        << -1 << QList<QPoint>{{0, 0}, {0, -1}, {-1, -2}, {-1, -3}, {0, -2}}
        << QList<bool>{false, false, false, false, false};
    // East of b, c's link back to a would run through b.
    QTest::newRow("a link along a row does not jump a photo")
        << "a* b* c*" << QStringList{"a right b", "b right c", "c left a"} << -1
        << QList<QPoint>{{0, 0}, {1, 0}, {1, -1}} << QList<bool>{false, false, false};
    // The second group starts at x 3, leaving column 2 empty between the groups.
    QTest::newRow("a second group stands east of the first")
        << "a* b* c* d*" << QStringList{"a right b", "c right d"} << -1
        << QList<QPoint>{{0, 0}, {1, 0}, {3, 0}, {4, 0}} << QList<bool>{false, false, false, false};
    // The photo without links is placed apart, two rows below the first group.
    QTest::newRow("a photo without links stands apart below")
        << "a* b* c*" << QStringList{"a right b"} << -1 << QList<QPoint>{{0, 0}, {1, 0}, {0, 2}}
        << QList<bool>{false, false, true};
    // A link to a page that is no photo's links nothing, so both photos are placed apart, side by
    // side.
    QTest::newRow("a broken link places nothing")
        << "a* b*" << QStringList{"a right gone.htm"} << -1 << QList<QPoint>{{0, 0}, {1, 0}}
        << QList<bool>{true, true};
}

void WalkCheckerTest::mapLayout() {
    QFETCH(QString, photos);
    QFETCH(QStringList, links);
    QFETCH(int, start);
    QFETCH(QList<QPoint>, cells);
    QFETCH(QList<bool>, apart);
    const WalkMapLayout::Result result = WalkMapLayout::place(walkTable(photos, links), start);
    QCOMPARE(QList<QPoint>(result.cells.begin(), result.cells.end()), cells);
    QCOMPARE(QList<bool>(result.apart.begin(), result.apart.end()), apart);
}

void WalkCheckerTest::mapLineCrossesPhoto_data() {
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPoint>("photo");
    QTest::addColumn<bool>("crosses");
    // Cells of 104 by 84; a photo covers 70 across and 27 above to 40 below its point.
    QTest::newRow("straight over the photo between")
        << QPoint(0, 0) << QPoint(0, -2) << QPoint(0, -1) << true;
    // From (0, -84) to (-104, -168), the line is at y -112 where x reaches -35, still below the
    // box of (0, -2), which spans y -195 to -128, so it misses.
    QTest::newRow("diagonal past a neighbour")
        << QPoint(0, -1) << QPoint(-1, -2) << QPoint(0, -2) << false;
    // The line from (0, 0) to (104, -168) passes (0, -84)'s name at y -44, x 27.
    QTest::newRow("a knight's move grazes the name below")
        << QPoint(0, 0) << QPoint(1, -2) << QPoint(0, -1) << true;
    // The box of (2, 0) starts at x 173, past the line's end at x 104.
    QTest::newRow("a photo beyond the end")
        << QPoint(0, 0) << QPoint(1, 0) << QPoint(2, 0) << false;
}

void WalkCheckerTest::mapLineCrossesPhoto() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, photo);
    QFETCH(bool, crosses);
    // Each box is 70 wide and 67 high around the cell's point; for cell (0, -1) it spans x -35 to
    // 35 and y -111 to -44.
    QCOMPARE(WalkMapLayout::photoBox(photo),
             QRectF(photo.x() * 104 - 35, photo.y() * 84 - 27, 70, 67));
    // The line runs between cell centres at 104 by 84 per cell, as in the knight's move from (0,
    // 0) to (104, -168).
    QCOMPARE(WalkMapLayout::crosses(WalkMapLayout::centre(from), WalkMapLayout::centre(to),
                                    WalkMapLayout::photoBox(photo)),
             crosses);
}

// These tests run without any application object.
QTEST_APPLESS_MAIN(WalkCheckerTest)
#include "WalkCheckerTest.moc"
