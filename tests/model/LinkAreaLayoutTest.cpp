// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAreaLayout.h"
#include "PhotoRecord.h"

#include <QTest>

using namespace pelorin;

// A rectangle expected to be visible: direction, left, top, width, height.
using Expected = QList<QList<int>>;

class LinkAreaLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void layout_data();
    void layout();
    void onlyExactOneIsOn();
};

static LinkFlags flagsOf(const QList<int> &directions) {
    LinkFlags on{};
    for (int d : directions)
        on[d] = true;
    return on;
}

void LinkAreaLayoutTest::layout_data() {
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<QList<int>>("on");
    QTest::addColumn<bool>("stretchV");
    QTest::addColumn<bool>("stretchH");
    QTest::addColumn<Expected>("expected");

    // A 640 by 480 photo is displayed at 636 by 476: cells of 212 by 158.
    QTest::newRow("all nine, no stretch")
        << 636 << 476 << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << false << false
        << Expected{{0, 2, 2, 212, 158},   {1, 214, 2, 212, 158},   {2, 426, 2, 212, 158},
                    {3, 2, 160, 212, 158}, {4, 214, 160, 212, 158}, {5, 426, 160, 212, 158},
                    {6, 2, 318, 212, 158}, {7, 214, 318, 212, 158}, {8, 426, 318, 212, 158}};
    QTest::newRow("vertical, up and down")
        << 636 << 476 << QList<int>{Up, Down} << true << false
        << Expected{{Up, 214, 2, 212, 238}, {Down, 214, 240, 212, 238}};
    QTest::newRow("both, up and down") << 636 << 476 << QList<int>{Up, Down} << true << true
                                       << Expected{{Up, 2, 2, 636, 238}, {Down, 2, 240, 636, 238}};
    QTest::newRow("vertical, forward only") << 636 << 476 << QList<int>{Forward} << true << false
                                            << Expected{{Forward, 214, 2, 212, 474}};
    QTest::newRow("both, forward only")
        << 636 << 476 << QList<int>{Forward} << true << true << Expected{{Forward, 2, 2, 636, 474}};
    QTest::newRow("horizontal, left and right")
        << 636 << 476 << QList<int>{Left, Right} << false << true
        << Expected{{Left, 2, 160, 318, 158}, {Right, 320, 160, 318, 158}};
    // Rows are judged over the whole grid, so links in different columns still halve them.
    QTest::newRow("vertical, diagonal corners")
        << 636 << 476 << QList<int>{UpLeft, DownRight} << true << false
        << Expected{{UpLeft, 2, 2, 212, 238}, {DownRight, 426, 240, 212, 238}};
    QTest::newRow("both, diagonal: no rule applies")
        << 636 << 476 << QList<int>{UpLeft, Forward, DownRight} << true << true
        << Expected{{UpLeft, 2, 2, 212, 158},
                    {Forward, 214, 160, 212, 158},
                    {DownRight, 426, 318, 212, 158}};
    QTest::newRow("both stretches, no links")
        << 636 << 476 << QList<int>{} << true << true << Expected{};
    // Sizes that are not multiples of 3: the rows and columns keep w div 3 and h div 3.
    QTest::newRow("height 477, all rows")
        << 636 << 477 << QList<int>{UpLeft, Left, DownLeft} << false << false
        << Expected{
               {UpLeft, 2, 2, 212, 159}, {Left, 2, 161, 212, 159}, {DownLeft, 2, 320, 212, 159}};
    QTest::newRow("width 637, all columns")
        << 637 << 476 << QList<int>{Left, Forward, Right} << false << false
        << Expected{{Left, 2, 160, 212, 158},
                    {Forward, 214, 160, 212, 158},
                    {Right, 426, 160, 212, 158}};
    QTest::newRow("vertical, middle only, height 477")
        << 636 << 477 << QList<int>{Left} << true << false << Expected{{Left, 2, 2, 212, 477}};
    QTest::newRow("vertical, up and down, height 477")
        << 636 << 477 << QList<int>{Up, Down} << true << false
        << Expected{{Up, 214, 2, 212, 238}, {Down, 214, 240, 212, 238}};
    QTest::newRow("horizontal, middle only, width 637")
        << 637 << 476 << QList<int>{Up} << false << true << Expected{{Up, 2, 2, 636, 158}};
    QTest::newRow("horizontal, left and right, width 637")
        << 637 << 476 << QList<int>{Left, Right} << false << true
        << Expected{{Left, 2, 160, 318, 158}, {Right, 320, 160, 318, 158}};
    // Two neighbouring rows or columns used: no rule applies.
    QTest::newRow("vertical, top and middle")
        << 636 << 476 << QList<int>{Up, Forward} << true << false
        << Expected{{Up, 214, 2, 212, 158}, {Forward, 214, 160, 212, 158}};
    QTest::newRow("vertical, middle and bottom")
        << 636 << 476 << QList<int>{Forward, Down} << true << false
        << Expected{{Forward, 214, 160, 212, 158}, {Down, 214, 318, 212, 158}};
    QTest::newRow("horizontal, left and middle")
        << 636 << 476 << QList<int>{Left, Forward} << false << true
        << Expected{{Left, 2, 160, 212, 158}, {Forward, 214, 160, 212, 158}};
    QTest::newRow("horizontal, middle and right")
        << 636 << 476 << QList<int>{Forward, Right} << false << true
        << Expected{{Forward, 214, 160, 212, 158}, {Right, 426, 160, 212, 158}};
    // The pixel columns 101 and 102 of a 100 wide preview (from x = 2) belong to no area.
    QTest::newRow("width 100") << 100 << 90 << QList<int>{UpLeft, Up, UpRight} << false << false
                               << Expected{{UpLeft, 2, 2, 33, 30},
                                           {Up, 35, 2, 33, 30},
                                           {UpRight, 68, 2, 33, 30}};
}

void LinkAreaLayoutTest::layout() {
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(QList<int>, on);
    QFETCH(bool, stretchV);
    QFETCH(bool, stretchH);
    QFETCH(Expected, expected);

    const LinkAreas areas = ComputeLinkAreas(w, h, flagsOf(on), stretchV, stretchH);
    for (int d = 0; d < DirectionCount; ++d)
        QCOMPARE(areas[d].Visible, on.contains(d));
    for (const QList<int> &e : expected) {
        const LinkAreaRect &area = areas[e[0]];
        QCOMPARE(QList<int>({area.Left, area.Top, area.Width, area.Height}), e.mid(1));
    }
}

void LinkAreaLayoutTest::onlyExactOneIsOn() {
    PhotoRecord record = PhotoRecord::blank();
    record.LinkOn = {"1", "0", "", "1 ", " 1", "-1", "true", "1", "01"};
    const LinkFlags expected{true, false, false, false, false, false, false, true, false};
    QCOMPARE(linkFlags(record), expected);
}

QTEST_GUILESS_MAIN(LinkAreaLayoutTest)
#include "LinkAreaLayoutTest.moc"
