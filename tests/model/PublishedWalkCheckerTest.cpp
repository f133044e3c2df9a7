// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishedWalkChecker.h"
#include "WalkFixture.h"

#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class PublishedWalkCheckerTest : public QObject {
    Q_OBJECT

private slots:
    void walkedFromTheStart_data();
    void walkedFromTheStart();
    void pageWhoseLinksWereNotRead();
};

void PublishedWalkCheckerTest::walkedFromTheStart_data() {
    QTest::addColumn<QString>("photos");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("reach");
    QTest::addColumn<bool>("broken");

    QTest::newRow("a walk that goes everywhere and back")
        << "a* b* c*" << QStringList{"a right b", "b left a", "b up c", "c down b"} << -1
        << QStringList{} << "из начала доступно 3 из 3" << false;
    // One-way links, a stale index and a link to the page itself do not hinder the visitor.
    QTest::newRow("a round of one-way links")
        << "a* b* c*" << QStringList{"a right b", "b right c", "c right a.htm 1", "a up a"} << -1
        << QStringList{} << "из начала доступно 3 из 3" << false;
    QTest::newRow("the links to a photo deleted are dropped")
        << "a* c*" << QStringList{"a right b", "a left c", "c right a", "c up b"} << -1
        << QStringList{"a.jpg, «Вправо»: ссылка на b.htm убрана — этой страницы нет в "
                       "опубликованной прогулке",
                       "c.jpg, «Вверх»: ссылка на b.htm убрана — этой страницы нет в "
                       "опубликованной прогулке"}
        << "из начала доступно 2 из 2" << true;
    QTest::newRow("a page whose every link was dropped is a dead end")
        << "a* c*" << QStringList{"a right b", "a up a", "c left a"} << -1
        << QStringList{"a.jpg, «Вправо»: ссылка на b.htm убрана — этой страницы нет в "
                       "опубликованной прогулке",
                       "a.jpg: тупик — со страницы никуда не уйти",
                       "c.jpg: из начала прогулки до этой фотографии не дойти"}
        << "из начала доступно 1 из 2" << true;
    QTest::newRow("an island of two photos linking each other")
        << "a* b* c* d*" << QStringList{"a right b", "b left a", "c right d", "d left c"} << -1
        << QStringList{"c.jpg: из начала прогулки до этой фотографии не дойти",
                       "d.jpg: из начала прогулки до этой фотографии не дойти"}
        << "из начала доступно 2 из 4" << true;
    QTest::newRow("from a start given, the photos before it")
        << "a* b* c*" << QStringList{"a right b", "b left a", "b up c", "c down b"} << 2
        << QStringList{} << "из начала доступно 3 из 3" << false;
    QTest::newRow("a dead end is told, and leaves the walk whole")
        << "a* b*" << QStringList{"a right b"} << -1
        << QStringList{"b.jpg: тупик — со страницы никуда не уйти"} << "из начала доступно 2 из 2"
        << false;
    // Photos without a page are not published: they are no part of the site.
    QTest::newRow("photos without a page are not counted")
        << "a b* c* d" << QStringList{"b right c", "c left b", "a right b"} << -1 << QStringList{}
        << "из начала доступно 2 из 2" << false;
}

void PublishedWalkCheckerTest::walkedFromTheStart() {
    QFETCH(QString, photos);
    QFETCH(QStringList, links);
    QFETCH(int, start);
    QFETCH(QStringList, expected);
    QFETCH(QString, reach);
    QFETCH(bool, broken);
    const PhotoTable table = walkTable(photos, links);
    const PublishedWalkChecker::Result result = PublishedWalkChecker::check(table, start);
    QCOMPARE(PublishedWalkChecker::lines(table, result), expected);
    QCOMPARE(PublishedWalkChecker::reachText(result), reach);
    QCOMPARE(result.isBroken(), broken);
}

// A page whose data block is damaged is published without the links it held: the photos
// only it led to are out of reach.
void PublishedWalkCheckerTest::pageWhoseLinksWereNotRead() {
    PhotoTable table = walkTable("a* b* c*", {"b left a", "c left b"});
    table.setPageFault(0, {"a.htm", "Страница a.htm не прочитана", false});
    const PublishedWalkChecker::Result result = PublishedWalkChecker::check(table, -1);
    QCOMPARE(PublishedWalkChecker::lines(table, result),
             (QStringList{"a.jpg: страница a.htm не прочитана целиком — её ссылки не опубликованы",
                          "b.jpg: из начала прогулки до этой фотографии не дойти",
                          "c.jpg: из начала прогулки до этой фотографии не дойти"}));
    QCOMPARE(PublishedWalkChecker::reachText(result), QStringLiteral("из начала доступно 1 из 3"));
    QVERIFY(result.isBroken());
}

QTEST_GUILESS_MAIN(PublishedWalkCheckerTest)
#include "PublishedWalkCheckerTest.moc"
