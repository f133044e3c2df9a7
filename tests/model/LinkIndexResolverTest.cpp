// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkIndexResolver.h"
#include "PhotoTable.h"

#include <QTest>

using namespace pelorin;

namespace {

// photos are file names; a link is "photo direction LinkPage LinkPhoto [off]" with the photo
// and direction as numbers.
PhotoTable table(const QStringList &photos, const QStringList &links) {
    PhotoTable table;
    for (const QString &photo : photos) {
        table.AddBlankRecord();
        table.at(table.count() - 1).PhotoFile = photo;
    }
    for (const QString &link : links) {
        const QStringList parts = link.split(QLatin1Char(' '));
        PhotoRecord &record = table.at(parts.at(0).toInt());
        const int d = parts.at(1).toInt();
        record.LinkPage[d] = parts.at(2);
        record.LinkPhoto[d] = parts.at(3);
        record.LinkOn[d] = parts.value(4) == QLatin1String("off") ? "0" : "1";
    }
    return table;
}

} // namespace

class LinkIndexResolverTest : public QObject {
    Q_OBJECT

private slots:
    void repair_data();
    void repair();
};

void LinkIndexResolverTest::repair_data() {
    QTest::addColumn<QStringList>("photos");
    QTest::addColumn<QStringList>("links");
    QTest::addColumn<QStringList>("linkPhotos"); // LinkPhoto of each link after the repair

    // Written when b.jpg (index 1) was still there: c was 2, d 3.
    QTest::newRow("a photo deleted before the targets")
        << QStringList{"a.jpg", "c.jpg", "d.jpg"}
        << QStringList{"0 5 c.htm 2", "1 3 a.htm 0", "1 4 d.htm 3", "2 7 c.htm 2"}
        << QStringList{"1", "0", "2", "1"};
    QTest::newRow("a photo added before the target")
        << QStringList{"a.jpg", "aa.jpg", "b.jpg"} << QStringList{"0 1 b.htm 1"}
        << QStringList{"2"};
    QTest::newRow("an index past the end")
        << QStringList{"a.jpg", "b.jpg"} << QStringList{"0 1 b.htm 7"} << QStringList{"1"};
    QTest::newRow("no index while the link is on")
        << QStringList{"a.jpg", "b.jpg"} << QStringList{"0 1 b.htm -1"} << QStringList{"1"};
    QTest::newRow("an index that is no number")
        << QStringList{"a.jpg", "b.jpg"} << QStringList{"0 8 b.htm x"} << QStringList{"1"};
    QTest::newRow("a page of a photo that is gone leads to none")
        << QStringList{"a.jpg", "b.jpg"} << QStringList{"0 1 gone.htm 1", "1 0 .htm 0"}
        << QStringList{"-1", "-1"};
    QTest::newRow("a link that is off is left as it is")
        << QStringList{"a.jpg", "b.jpg"} << QStringList{"0 1 b.htm 0 off"} << QStringList{"0"};
    QTest::newRow("the page name decides, letter case kept")
        << QStringList{"B.jpg", "a.jpg", "b.jpg"} << QStringList{"1 2 b.htm 0"} << QStringList{"2"};
    // a.jpg and a.JPG share the page a.htm: the index picks one and is kept.
    QTest::newRow("photos sharing a page: the index picks one")
        << QStringList{"a.jpg", "a.JPG", "b.jpg"} << QStringList{"2 3 a.htm 1", "2 5 a.htm 0"}
        << QStringList{"1", "0"};
    QTest::newRow("photos sharing a page: a wrong index cannot be told")
        << QStringList{"a.jpg", "a.JPG", "b.jpg"} << QStringList{"2 3 a.htm 2"} << QStringList{"2"};
    QTest::newRow("a page named without a photo extension")
        << QStringList{"a.b.jpg", "c.jpg"} << QStringList{"1 4 a.b.htm 5"} << QStringList{"0"};
}

void LinkIndexResolverTest::repair() {
    QFETCH(QStringList, photos);
    QFETCH(QStringList, links);
    QFETCH(QStringList, linkPhotos);
    PhotoTable repaired = table(photos, links);
    const PhotoTable before = repaired;

    LinkIndexResolver::repair(repaired);

    QStringList found;
    for (const QString &link : links) {
        const QStringList parts = link.split(QLatin1Char(' '));
        found << repaired.at(parts.at(0).toInt()).LinkPhoto[parts.at(1).toInt()];
    }
    QCOMPARE(found, linkPhotos);
    // Nothing else of a record changes, and nothing is marked modified.
    for (int n = 0; n < repaired.count(); ++n) {
        PhotoRecord expected = before.at(n);
        expected.LinkPhoto = repaired.at(n).LinkPhoto;
        QCOMPARE(repaired.at(n), expected);
    }
}

QTEST_GUILESS_MAIN(LinkIndexResolverTest)
#include "LinkIndexResolverTest.moc"
