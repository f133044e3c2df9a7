// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapPositionLayout.h"
#include "SuggestWalk.h"

#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// "a -1,0; b* 0,2": each photo's cell, a star for the photos set apart.
QString describeCells(const Walk &walk, const WalkMapLayout::Result &result) {
    QStringList parts;
    for (int n = 0; n < walk.table.count(); ++n)
        parts << QStringLiteral("%1%2 %3,%4")
                     .arg(walk.table.at(n).PhotoFile.section(QLatin1Char('.'), 0, 0),
                          result.apart[size_t(n)] ? QStringLiteral("*") : QString())
                     .arg(result.cells[size_t(n)].x())
                     .arg(result.cells[size_t(n)].y());
    return parts.join(QStringLiteral("; "));
}

} // namespace

class WalkMapPositionLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void cells_data();
    void cells();
    void shorterCaptureList();
    void acrossTheMeridian();
    void zeroIsNoPosition();
};

void WalkMapPositionLayoutTest::cells_data() {
    QTest::addColumn<QString>("walk");
    QTest::addColumn<QString>("expected");
    // A cell is as wide as the usual spacing and 84/104 of it high; north is up.
    QTest::newRow("eastwards") << "a p0,0; b p4,0; c p8,0"
                               << "a -1,0; b 0,0; c 1,0";
    QTest::newRow("northwards") << "a p0,0; b p0,4; c p0,8"
                                << "a 0,1; b 0,0; c 0,-1";
    QTest::newRow("ten kilometres") << "a p0,0; b p5000,0; c p10000,0"
                                    << "a -1,0; b 0,0; c 1,0";
    // Nearest neighbours 3, 3, 3 and 8 m: a cell is 3 m wide and 2.42 m high.
    QTest::newRow("median spacing") << "a p0,0; b p3,0; c p6,0; d p6,8"
                                    << "a -1,1; b 0,1; c 1,1; d 1,-2";
    // c stands where b does: the nearest free cell, north before south.
    QTest::newRow("same spot") << "a p-10,0; b p0,0; c p0,0; d p10,0"
                               << "a -1,0; b 0,0; c 0,-1; d 1,0";
    QTest::newRow("headings change nothing") << "a p-10,0 h90; b p0,0 h180; c p0,0 h270; d p10,0"
                                             << "a -1,0; b 0,0; c 0,-1; d 1,0";
    // c has only a time, two seconds after b; d nothing; e a time far from any other.
    QTest::newRow("beside the photo nearest in time")
        << "a t0 p-10,0; m t5 p0,0; b t10 p10,0; c t12; d; e t1000"
        << "a -1,0; m 0,0; b 1,0; c 1,-1; d* -1,2; e* 0,2";
    QTest::newRow("equally near in time") << "a t0 p-10,0; m t5 p0,0; b t10 p10,0; c t7.5"
                                          << "a -1,0; m 0,0; b 1,0; c 0,-1";
    QTest::newRow("five minutes away") << "a t0 p0,0; b t300"
                                       << "a 0,0; b 0,-1";
    QTest::newRow("over five minutes away") << "a t0 p0,0; b t301"
                                            << "a 0,0; b* 0,2";
    QTest::newRow("no positions") << "a t0; b t1; c"
                                  << "a* 0,0; b* 1,0; c* 2,0";
    QTest::newRow("rows of eight") << "a p0,0; b; c; d; e; f; g; h; i; j"
                                   << "a 0,0; b* 0,2; c* 1,2; d* 2,2; e* 3,2; f* 4,2; g* 5,2; "
                                      "h* 6,2; i* 7,2; j* 0,3";
    QTest::newRow("one spot") << "a p0,0 h0; b p0,0 h90; c p0,0 h180"
                              << "a 0,0; b 0,-1; c 0,1";
}

void WalkMapPositionLayoutTest::cells() {
    QFETCH(QString, walk);
    QFETCH(QString, expected);
    const Walk shots = walkOf(parseWalk(walk));
    const WalkMapLayout::Result result =
        WalkMapPositionLayout::place(shots.captures, shots.table.count());
    QCOMPARE(describeCells(shots, result), expected);
    // Same input, same output.
    QCOMPARE(WalkMapPositionLayout::place(shots.captures, shots.table.count()).cells, result.cells);
}

void WalkMapPositionLayoutTest::shorterCaptureList() {
    const Walk shots = walkOf(parseWalk(QStringLiteral("a t0 p0,0; b t1 p0,4")));
    const WalkMapLayout::Result result = WalkMapPositionLayout::place({shots.captures[0]}, 3);
    QCOMPARE(result.cells, (std::vector<QPoint>{{0, 0}, {0, 2}, {1, 2}}));
    QCOMPARE(result.apart, (std::vector<bool>{false, true, true}));
}

void WalkMapPositionLayoutTest::acrossTheMeridian() {
    // b on the 180th meridian at 60 N, a 4 m west of it, c 4 m east.
    const Walk shots = walkOf(parseWalk(QStringLiteral("a p-4,0; b p0,0; c p4,0")), 60, 180);
    QVERIFY(*shots.captures[2].longitude < -179.9999);
    QCOMPARE(describeCells(shots, WalkMapPositionLayout::place(shots.captures, 3)),
             QStringLiteral("a -1,0; b 0,0; c 1,0"));
}

void WalkMapPositionLayoutTest::zeroIsNoPosition() {
    // z comes from a camera without a fix, which writes 0 N 0 E, long after the others.
    Walk shots =
        walkOf(parseWalk(QStringLiteral("a t0 p-4,0; b t3 p0,0; c t6 p4,0; z t1000 p0,0")), 60, 30);
    shots.captures[3].latitude = 0;
    shots.captures[3].longitude = 0;
    QCOMPARE(describeCells(shots, WalkMapPositionLayout::place(shots.captures, 4)),
             QStringLiteral("a -1,0; b 0,0; c 1,0; z* -1,2"));
}

QTEST_APPLESS_MAIN(WalkMapPositionLayoutTest)
#include "WalkMapPositionLayoutTest.moc"
