// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkChecker.h"
#include "ReturnLinkBuilder.h"
#include "TextFlag.h"
#include "WalkDocument.h"
#include "WalkFixture.h"
#include "WalkMapLayout.h"
#include "WalkReportWriter.h"

#include <QRandomGenerator>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class WalkCheckerTest : public QObject {
    Q_OBJECT

private slots:
    void findings_data();
    void findings();
    void everyKindInOrder();
    void pendingPages_data();
    void pendingPages();
    void escapedNames_data();
    void escapedNames();
    void reportLinesKeepFourFields();
    void blankRecordIsNoPhoto();
    void editsKeepFindingsOfFullCheck_data();
    void editsKeepFindingsOfFullCheck();
    void oppositeDirections();
    void returnLink_data();
    void returnLink();
    void returnLinkRefusalSaysWhy_data();
    void returnLinkRefusalSaysWhy();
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

    QTest::newRow("empty folder") << "" << QStringList{} << -1 << QStringList{};
    QTest::newRow("a walk without faults")
        << "a* b* c*" << QStringList{"a right b", "b left a", "b up c", "c forward b"} << -1
        << QStringList{};
    QTest::newRow("broken: the page names no photo")
        << "a* b*" << QStringList{"a right b", "b left a", "a up gone.htm"} << -1
        << QStringList{"a.jpg\tbroken\tup\tgone.htm"};
    QTest::newRow("stale: LinkPhoto names another photo than the page")
        << "a* b* c*" << QStringList{"a right b.htm 2", "b left a", "c down a", "a up c"} << -1
        << QStringList{"a.jpg\tstale\tright\tb.jpg"};
    QTest::newRow("stale: LinkPhoto says none while the link is on")
        << "a* b*" << QStringList{"a right b.htm -1", "b left a"} << -1
        << QStringList{"a.jpg\tstale\tright\tb.jpg"};
    QTest::newRow("one-way: no link back in any direction")
        << "a* b* c*" << QStringList{"a right b", "b left a", "b right c", "c forward a"} << -1
        << QStringList{"b.jpg\tone-way\tright\tc.jpg", "c.jpg\tone-way\tforward\ta.jpg"};
    QTest::newRow("one-way, dead end and unreachable, in that order")
        << "a* b* c*" << QStringList{"a right b", "c left b"} << -1
        << QStringList{"a.jpg\tone-way\tright\tb.jpg", "c.jpg\tone-way\tleft\tb.jpg",
                       "b.jpg\tdead-end\t-\t-", "c.jpg\tunreachable\t-\t-"};
    QTest::newRow("without a start the walk begins with its first photo with a page")
        << "a b* c*" << QStringList{"b right c", "c left b", "a right b"} << -1
        << QStringList{"a.jpg\tone-way\tright\tb.jpg", "a.jpg\tno-page\t-\t-"};
    QTest::newRow("the start photo given is reached, the photos before it are not")
        << "a* b*" << QStringList{"a right b"} << 1
        << QStringList{"a.jpg\tone-way\tright\tb.jpg", "b.jpg\tdead-end\t-\t-",
                       "a.jpg\tunreachable\t-\t-"};
    QTest::newRow("a start outside the table: the first photo with a page")
        << "a* b*" << QStringList{"a right b", "b left a"} << 7 << QStringList{};
    QTest::newRow("an island of photos that link each other is unreachable")
        << "a* b* c* d*" << QStringList{"a right b", "b left a", "c right d", "d left c"} << -1
        << QStringList{"c.jpg\tunreachable\t-\t-", "d.jpg\tunreachable\t-\t-"};
    QTest::newRow("reached over a path of several links, also one-way ones")
        << "a* b* c* d*"
        << QStringList{"a right b", "b right c", "c right d", "d left c", "c left b", "b left a"}
        << 0 << QStringList{};
    QTest::newRow("a photo linked to only from an island is unreachable too")
        << "a* b* c* d*" << QStringList{"a right b", "b left a", "c right b", "c up d", "d down c"}
        << -1
        << QStringList{"c.jpg\tone-way\tright\tb.jpg", "c.jpg\tunreachable\t-\t-",
                       "d.jpg\tunreachable\t-\t-"};
    QTest::newRow("no path goes on through a photo without a page")
        << "a* b c*" << QStringList{"a right b", "b right c", "c left a"} << -1
        << QStringList{"a.jpg\tbroken\tright\tb.htm", "b.jpg\tone-way\tright\tc.jpg",
                       "c.jpg\tone-way\tleft\ta.jpg", "c.jpg\tunreachable\t-\t-",
                       "b.jpg\tno-page\t-\t-"};
    QTest::newRow("a removed link does not count")
        << "a* b*" << QStringList{"a right b", "b left a off"} << 1
        << QStringList{"a.jpg\tone-way\tright\tb.jpg", "b.jpg\tdead-end\t-\t-",
                       "a.jpg\tunreachable\t-\t-"};
    QTest::newRow("a link to itself: reaches nothing, leads nowhere, is not one-way")
        << "a* b*" << QStringList{"b right b"} << 0
        << QStringList{"b.jpg\tself\tright\tb.jpg", "a.jpg\tdead-end\t-\t-",
                       "b.jpg\tdead-end\t-\t-", "b.jpg\tunreachable\t-\t-"};
    QTest::newRow("a link to itself beside a way on")
        << "a* b*" << QStringList{"a right b", "b left a", "a up a"} << -1
        << QStringList{"a.jpg\tself\tup\ta.jpg"};
    QTest::newRow("no page: neither dead end nor unreachable, and a link to it is broken")
        << "a* b c" << QStringList{"a right b", "b left a"} << -1
        << QStringList{"a.jpg\tbroken\tright\tb.htm", "b.jpg\tno-page\t-\t-",
                       "c.jpg\tno-page\t-\t-"};
    QTest::newRow("a page whose only link is broken is no dead end")
        << "a*" << QStringList{"a left gone.htm"} << 0
        << QStringList{"a.jpg\tbroken\tleft\tgone.htm"};
}

void WalkCheckerTest::findings() {
    QFETCH(QString, photos);
    QFETCH(QStringList, links);
    QFETCH(int, start);
    QFETCH(QStringList, expected);
    const PhotoTable table = walkTable(photos, links);
    QCOMPARE(WalkReportWriter::lines(table, WalkChecker::check(table, start)), expected);
}

// One walk with a finding of every kind: the kinds come in their order, each by photo.
void WalkCheckerTest::everyKindInOrder() {
    PhotoTable table =
        walkTable("a* b* c* d e* f", {"a right b.htm 2", "b left a", "a up gone.htm", "b down c",
                                      "c left c", "e forward d", "e right f"});
    table.setPageFault(4, {"e.htm", "Страница e.htm не прочитана", false});
    table.setOrphanPages({"old.htm", "older.htm"});
    // f has no page yet; the next save writes it.
    table.at(5).Modified = "1";

    QCOMPARE(WalkReportWriter::lines(table, WalkChecker::check(table)),
             (QStringList{"a.jpg\tbroken\tup\tgone.htm", "e.jpg\tbroken\tforward\td.htm",
                          "e.jpg\tdamaged-page\t-\te.htm", "a.jpg\tstale\tright\tb.jpg",
                          "c.jpg\tself\tleft\tc.jpg", "b.jpg\tone-way\tdown\tc.jpg",
                          "e.jpg\tone-way\tright\tf.jpg", "c.jpg\tdead-end\t-\t-",
                          "f.jpg\tdead-end\t-\t-", "e.jpg\tunreachable\t-\t-",
                          "f.jpg\tunreachable\t-\t-", "d.jpg\tno-page\t-\t-",
                          "-\torphan-page\t-\told.htm", "-\torphan-page\t-\tolder.htm",
                          "e.jpg\tpending\tright\tf.jpg"}));
}

// A photo without a page whose record has unsaved edits gets its page on the next save: the
// walk is checked as it will be then.
void WalkCheckerTest::pendingPages_data() {
    QTest::addColumn<QString>("photos");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("modified");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("links between photos none of which is saved yet")
        << "a b c" << QStringList{"a right b", "b left a", "b right c"}
        << QStringList{"a", "b", "c"}
        << QStringList{"b.jpg\tone-way\tright\tc.jpg", "c.jpg\tdead-end\t-\t-",
                       "a.jpg\tpending\tright\tb.jpg", "b.jpg\tpending\tleft\ta.jpg",
                       "b.jpg\tpending\tright\tc.jpg"};
    QTest::newRow("a saved page linking to one that is not saved yet")
        << "a* b" << QStringList{"a right b", "b left a"} << QStringList{"b"}
        << QStringList{"a.jpg\tpending\tright\tb.jpg"};
    QTest::newRow("an island not saved yet is unreachable")
        << "a* b c" << QStringList{"b right c", "c left b"} << QStringList{"b", "c"}
        << QStringList{"a.jpg\tdead-end\t-\t-", "b.jpg\tunreachable\t-\t-",
                       "c.jpg\tunreachable\t-\t-", "b.jpg\tpending\tright\tc.jpg",
                       "c.jpg\tpending\tleft\tb.jpg"};
    QTest::newRow("a photo without edits gets no page: the link to it is broken")
        << "a* b" << QStringList{"a right b", "b left a"} << QStringList{"a"}
        << QStringList{"a.jpg\tbroken\tright\tb.htm", "b.jpg\tno-page\t-\t-"};
}

void WalkCheckerTest::pendingPages() {
    QFETCH(QString, photos);
    QFETCH(QStringList, links);
    QFETCH(QStringList, modified);
    QFETCH(QStringList, expected);
    PhotoTable table = walkTable(photos, links);
    for (const QString &photo : modified)
        table.at(table.indexOfPhoto(photo + ".jpg")).Modified = "1";
    QCOMPARE(WalkReportWriter::lines(table, WalkChecker::check(table)), expected);
}

void WalkCheckerTest::escapedNames_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("escaped");
    QTest::newRow("plain") << QByteArray("IMG_0001.jpg") << "IMG_0001.jpg";
    QTest::newRow("Cyrillic in UTF-8") << QByteArray("Дом.jpg") << "Дом.jpg";
    QTest::newRow("TAB") << QByteArray("a\tb.jpg") << "a\\tb.jpg";
    QTest::newRow("LF") << QByteArray("a\nb.jpg") << "a\\nb.jpg";
    QTest::newRow("CR") << QByteArray("a\rb.jpg") << "a\\rb.jpg";
    QTest::newRow("backslash") << QByteArray("a\\b.jpg") << "a\\\\b.jpg";
    QTest::newRow("windows-1251") << QByteArray("\xc4\xee\xec.jpg") << "\\xC4\\xEE\\xEC.jpg";
    QTest::newRow("sequence cut short") << QByteArray("\xd0.jpg") << "\\xD0.jpg";
    QTest::newRow("overlong slash") << QByteArray("a\xc0\xaf"
                                                  "b")
                                    << "a\\xC0\\xAFb";
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << "\\xED\\xA0\\x80";
    QTest::newRow("valid after invalid") << QByteArray("\xff\xd0\x94") << "\\xFFД";
}

void WalkCheckerTest::escapedNames() {
    QFETCH(QByteArray, name);
    QFETCH(QString, escaped);
    QCOMPARE(WalkReportWriter::escape(name), escaped);
}

// Every name of a line is escaped: each line keeps its four fields.
void WalkCheckerTest::reportLinesKeepFourFields() {
    PhotoTable table = walkTable("a* b*", {"a right b", "b left a", "a up gone.htm"});
    table.at(0).PhotoFile = "a\tb\n.jpg";
    table.at(0).LinkPage[Up] = "x\\y\t.htm";
    table.at(1).LinkPage[Left] = "a\tb\n.htm";
    QCOMPARE(WalkReportWriter::lines(table, WalkChecker::check(table)),
             QStringList{"a\\tb\\n.jpg\tbroken\tup\tx\\\\y\\t.htm"});
}

void WalkCheckerTest::blankRecordIsNoPhoto() {
    // What the window holds before any folder is loaded.
    PhotoTable table;
    table.AddBlankRecord();
    QVERIFY(WalkChecker::check(table).empty());
}

void WalkCheckerTest::editsKeepFindingsOfFullCheck_data() {
    QTest::addColumn<QStringList>("photos"); // file names; a name ending in * has a page
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("steps");
    QTest::newRow("five photos") << QStringList{"a*", "b*", "c", "d*", "e*"} << 1u << 600;
    // Photos sharing a base name share a page: LinkPhoto picks among them, or the link is
    // stale; the blank record of an empty window is no photo.
    QTest::newRow("shared base names and a blank record")
        << QStringList{"a*", "a.jpeg*", "b", "", "c*", "c.png"} << 7u << 600;
    QTest::newRow("forty photos") << [] {
        QStringList names;
        for (int n = 0; n < 40; ++n)
            names << QStringLiteral("p%1%2").arg(n).arg(n % 5 == 4 ? "" : "*");
        return names;
    }() << 20261216u << 800;
}

void WalkCheckerTest::editsKeepFindingsOfFullCheck() {
    QFETCH(QStringList, photos);
    QFETCH(quint32, seed);
    QFETCH(int, steps);
    PhotoTable table;
    QStringList pages;
    for (QString name : photos) {
        table.AddBlankRecord();
        PhotoRecord &record = table.at(table.count() - 1);
        record.HasPage = name.endsWith(u'*') ? QStringLiteral("1") : QStringLiteral("0");
        name.remove(u'*');
        record.PhotoFile = name.isEmpty() || name.contains(u'.') ? name : name + ".jpg";
        pages << name.section(u'.', 0, 0) + ".htm";
    }
    const int count = table.count();
    int start = -1;
    WalkChecker checker(table, start);
    QRandomGenerator random(seed);
    for (int step = 0; step < steps; ++step) {
        const int photo = random.bounded(count);
        const int d = random.bounded(DirectionCount);
        PhotoRecord &record = table.at(photo);
        QString edit;
        switch (random.bounded(6)) {
        case 0:
        case 1: { // a link as a drop makes it, sometimes to the photo itself
            const int target = random.bounded(count);
            record.LinkOn[d] = "1";
            record.LinkPage[d] = pages[target];
            record.LinkPhoto[d] = QString::number(target);
            edit = QStringLiteral("link %1 to %2").arg(d).arg(target);
            break;
        }
        case 2: // a link whose LinkPhoto says another photo, none, or is no number
            record.LinkOn[d] = "1";
            record.LinkPage[d] = pages[random.bounded(count)];
            record.LinkPhoto[d] = QStringList{"-1", "0", "3", "x"}[random.bounded(4)];
            edit = "stale link " + QString::number(d);
            break;
        case 3: // a link to a page of no photo, or to none at all
            record.LinkOn[d] = "1";
            record.LinkPage[d] = random.bounded(2) ? "gone.htm" : "";
            edit = "broken link " + QString::number(d);
            break;
        case 4:
            record.LinkOn[d] = random.bounded(2) ? "0" : "";
            edit = "link off " + QString::number(d);
            break;
        default:
            if (random.bounded(3) == 0) {
                start = random.bounded(count + 1) - 1;
                checker.setStart(start);
                edit = "start " + QString::number(start);
            } else if (random.bounded(2) == 0) {
                record.HasPage = isOn(record.HasPage) ? "0" : "1";
                edit = "page flag";
            } else {
                record.Modified = isOn(record.Modified) ? "0" : "1";
                edit = "modified flag";
            }
        }
        if (!edit.startsWith("start"))
            checker.recordChanged(photo);
        const QStringList incremental = WalkReportWriter::lines(table, checker.findings());
        const QStringList full = WalkReportWriter::lines(table, WalkChecker::check(table, start));
        if (incremental != full)
            QFAIL(qPrintable(QStringLiteral("step %1, photo %2: %3\nincremental:\n%4\nfull:\n%5")
                                 .arg(step)
                                 .arg(photo)
                                 .arg(edit, incremental.join(u'\n'), full.join(u'\n'))));
    }
    // The walks went through every kind of finding on the way.
    QVERIFY(!WalkChecker::check(table, start).empty());
}

void WalkCheckerTest::oppositeDirections() {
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
    ScanResult walk;
    walk.table = walkTable("a* b* c*", links);
    document.load(QString(), std::move(walk));
    const PhotoTable &table = document.table();
    const PhotoTable before = table;

    QCOMPARE(ReturnLinkBuilder::canAdd(table, 0, direction), back >= 0);
    const int target = document.addReturnLink(0, direction);
    if (back < 0) {
        QCOMPARE(target, -1);
        for (int n = 0; n < table.count(); ++n)
            QCOMPARE(table.at(n), before.at(n));
        return;
    }
    QCOMPARE(target, 1);
    const PhotoRecord &b = table.at(1);
    QCOMPARE(b.LinkOn[back], QStringLiteral("1"));
    QCOMPARE(b.LinkPage[back], QStringLiteral("a.htm"));
    QCOMPARE(b.LinkPhoto[back], QStringLiteral("0"));
    QCOMPARE(b.Modified, QStringLiteral("1"));
    QCOMPARE(table.at(0), before.at(0));
    // The pair now goes both ways.
    QVERIFY(!ReturnLinkBuilder::canAdd(table, 0, direction));
    QCOMPARE(WalkReportWriter::lines(table, WalkChecker::check(table)),
             QStringList{"c.jpg\tdead-end\t-\t-"} << "c.jpg\tunreachable\t-\t-");
}

void WalkCheckerTest::returnLinkRefusalSaysWhy_data() {
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("direction"); // of a's link
    QTest::addColumn<int>("refusal");
    QTest::addColumn<QString>("reason");

    using R = ReturnLinkBuilder::Refusal;
    QTest::newRow("free") << QStringList{"a right b"} << int(Right) << int(R::None) << "";
    QTest::newRow("opposite cell leads to another photo")
        << QStringList{"a right b", "b left c"} << int(Right) << int(R::CellTaken)
        << "у b.jpg ячейка Влево уже занята: c.jpg";
    QTest::newRow("opposite cell leads to a page of no photo")
        << QStringList{"a up b", "b down gone.htm"} << int(Up) << int(R::CellTaken)
        << "у b.jpg ячейка Вниз уже занята: gone.htm";
    QTest::newRow("b already leads back")
        << QStringList{"a right b", "b up a"} << int(Right) << int(R::LinksBack)
        << "b.jpg уже ведёт к a.jpg: ссылка Вверх";
    QTest::newRow("link to a page of no photo")
        << QStringList{"a right gone.htm"} << int(Right) << int(R::NoTarget)
        << "ссылка Вправо у a.jpg не ведёт ни к одной фотографии";
    QTest::newRow("no link at all") << QStringList{} << int(Left) << int(R::NoTarget)
                                    << "ссылка Влево у a.jpg не ведёт ни к одной фотографии";
    QTest::newRow("link to itself") << QStringList{"a right a"} << int(Right) << int(R::SelfLink)
                                    << "ссылка Вправо у a.jpg ведёт на неё саму";
}

void WalkCheckerTest::returnLinkRefusalSaysWhy() {
    QFETCH(QStringList, links);
    QFETCH(int, direction);
    QFETCH(int, refusal);
    QFETCH(QString, reason);
    const PhotoTable table = walkTable("a* b* c*", links);

    const ReturnLinkBuilder::Verdict verdict = ReturnLinkBuilder::check(table, 0, direction);

    QCOMPARE(int(verdict.refusal), refusal);
    QCOMPARE(verdict.reason, reason);
    QCOMPARE(ReturnLinkBuilder::canAdd(table, 0, direction), reason.isEmpty());
}

void WalkCheckerTest::mapLayout_data() {
    QTest::addColumn<QString>("photos");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("start");
    QTest::addColumn<QList<QPoint>>("cells");
    QTest::addColumn<QList<bool>>("apart");

    QTest::newRow("a chain to the east")
        << "a* b* c*" << QStringList{"a right b", "b right c"} << -1
        << QList<QPoint>{{0, 0}, {1, 0}, {2, 0}} << QList<bool>{false, false, false};
    QTest::newRow("each direction its way")
        << "a* b* c* d*" << QStringList{"a up-left b", "a down c", "a left d"} << -1
        << QList<QPoint>{{0, 0}, {-1, -1}, {0, 1}, {-1, 0}}
        << QList<bool>{false, false, false, false};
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
    QTest::newRow("a second group stands east of the first")
        << "a* b* c* d*" << QStringList{"a right b", "c right d"} << -1
        << QList<QPoint>{{0, 0}, {1, 0}, {3, 0}, {4, 0}} << QList<bool>{false, false, false, false};
    QTest::newRow("a photo without links stands apart below")
        << "a* b* c*" << QStringList{"a right b"} << -1 << QList<QPoint>{{0, 0}, {1, 0}, {0, 2}}
        << QList<bool>{false, false, true};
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
    QTest::newRow("diagonal past a neighbour")
        << QPoint(0, -1) << QPoint(-1, -2) << QPoint(0, -2) << false;
    // The line from (0, 0) to (104, -168) passes (0, -84)'s name at y -44, x 27.
    QTest::newRow("a knight's move grazes the name below")
        << QPoint(0, 0) << QPoint(1, -2) << QPoint(0, -1) << true;
    QTest::newRow("a photo beyond the end")
        << QPoint(0, 0) << QPoint(1, 0) << QPoint(2, 0) << false;
}

void WalkCheckerTest::mapLineCrossesPhoto() {
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPoint, photo);
    QFETCH(bool, crosses);
    QCOMPARE(WalkMapLayout::photoBox(photo),
             QRectF(photo.x() * 104 - 35, photo.y() * 84 - 27, 70, 67));
    QCOMPARE(WalkMapLayout::crosses(WalkMapLayout::centre(from), WalkMapLayout::centre(to),
                                    WalkMapLayout::photoBox(photo)),
             crosses);
}

QTEST_APPLESS_MAIN(WalkCheckerTest)
#include "WalkCheckerTest.moc"
