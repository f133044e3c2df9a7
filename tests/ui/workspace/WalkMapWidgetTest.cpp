// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapWidget.h"
#include "PageNames.h"
#include "TestPhotos.h"
#include "TextFlag.h"
#include "ThumbnailCodec.h"
#include "WalkChecker.h"
#include "WalkFixture.h"
#include "WalkMapColours.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QTest>

#include <tuple>

using namespace pelorin;
using namespace pelorin::test;

namespace {

QString penText(const QPen &pen) {
    return QStringLiteral("pen %1 %2 %3")
        .arg(pen.color().name(QColor::HexArgb))
        .arg(pen.widthF())
        .arg(int(pen.style()));
}

QString pathText(const QPainterPath &path) {
    QStringList points;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        points << QStringLiteral("%1:%2,%3")
                      .arg(int(element.type))
                      .arg(element.x, 0, 'f', 2)
                      .arg(element.y, 0, 'f', 2);
    }
    return points.join(QLatin1Char(' '));
}

// Every item of the scene in the order they are drawn in, with what it draws and where.
QStringList describeScene(const QGraphicsScene &scene) {
    QStringList items;
    for (const QGraphicsItem *item : scene.items(Qt::AscendingOrder)) {
        QString text = QStringLiteral("type %1 z %2 at %3,%4 %5: ")
                           .arg(item->type())
                           .arg(item->zValue())
                           .arg(item->pos().x())
                           .arg(item->pos().y())
                           .arg(item->isVisible() ? "shown" : "hidden");
        if (const auto *path = qgraphicsitem_cast<const QGraphicsPathItem *>(item))
            text += penText(path->pen()) + QStringLiteral(" brush ") +
                    path->brush().color().name(QColor::HexArgb) + QLatin1Char(' ') +
                    QString::number(int(path->brush().style())) + QLatin1Char(' ') +
                    pathText(path->path());
        else if (const auto *rect = qgraphicsitem_cast<const QGraphicsRectItem *>(item))
            text += penText(rect->pen()) + QStringLiteral(" rect %1,%2 %3x%4")
                                               .arg(rect->rect().x())
                                               .arg(rect->rect().y())
                                               .arg(rect->rect().width())
                                               .arg(rect->rect().height());
        else if (const auto *label = qgraphicsitem_cast<const QGraphicsSimpleTextItem *>(item))
            text += label->text() + QLatin1Char(' ') + label->brush().color().name();
        const QRectF bounds = item->sceneBoundingRect();
        text += QStringLiteral(" bounds %1,%2 %3x%4")
                    .arg(bounds.x())
                    .arg(bounds.y())
                    .arg(bounds.width())
                    .arg(bounds.height());
        items << text;
    }
    const QRectF rect = scene.sceneRect();
    items << QStringLiteral("scene %1,%2 %3x%4")
                 .arg(rect.x())
                 .arg(rect.y())
                 .arg(rect.width())
                 .arg(rect.height());
    return items;
}

// The item that draws the photos: drawing the map anew makes another one.
QGraphicsItem *photosItem(const QGraphicsScene &scene) {
    const QList<QGraphicsItem *> items = scene.items();
    const auto found = std::find_if(items.begin(), items.end(), [](const QGraphicsItem *item) {
        return item->type() == QGraphicsItem::UserType;
    });
    return found == items.end() ? nullptr : *found;
}

// Photo n stands at 55.7 + row / 10000 degrees north, 37.6 + column / 10000 east; every
// seventh one's place is not known.
std::vector<PhotoCapture> gridCaptures(int photos, int columns) {
    std::vector<PhotoCapture> captures(static_cast<size_t>(photos));
    for (int n = 0; n < photos; ++n)
        if (n % 7 != 3) {
            captures[size_t(n)].latitude = 55.7 - (n / columns) / 10000.0;
            captures[size_t(n)].longitude = 37.6 + (n % columns) / 10000.0;
            if (n % 5 == 0)
                captures[size_t(n)].heading = 90;
        }
    return captures;
}

const QStringList DirectionWords{"up-left", "up",        "up-right", "left",      "forward",
                                 "right",   "down-left", "down",     "down-right"};

// One step of an edit sequence: "link 15 up-right 6", "link 0 up-left gone" (a page that is
// no photo's), "unlink 45 left", "page 63 off", "current 44", "start 12".
void edit(PhotoTable &table, int &start, int &current, const QString &step) {
    const QStringList words = step.split(QLatin1Char(' '));
    const int photo = words.at(1).toInt();
    if (words.at(0) == QLatin1String("link")) {
        PhotoRecord &record = table.at(photo);
        const int d = int(DirectionWords.indexOf(words.at(2)));
        const bool gone = words.at(3) == QLatin1String("gone");
        record.LinkOn[d] = flagText(true);
        record.LinkPage[d] = gone ? QStringLiteral("gone.htm")
                                  : pageFileName(table.at(words.at(3).toInt()).PhotoFile);
        record.LinkPhoto[d] = gone ? QStringLiteral("-1") : words.at(3);
    } else if (words.at(0) == QLatin1String("unlink")) {
        table.at(photo).LinkOn[DirectionWords.indexOf(words.at(2))] = flagText(false);
    } else if (words.at(0) == QLatin1String("page")) {
        table.at(photo).HasPage = flagText(words.at(2) == QLatin1String("on"));
    } else if (words.at(0) == QLatin1String("current")) {
        current = photo;
    } else if (words.at(0) == QLatin1String("start")) {
        start = photo;
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
}

// A picture in one colour as the photo block keeps it: compressed, 156 by 116.
QByteArray blockPicture(QColor colour) {
    QImage picture(156, 116, QImage::Format_RGB32);
    picture.fill(colour);
    return ThumbnailCodec::compress(picture.constBits(), picture.size(), picture.bytesPerLine(),
                                    QStringLiteral("test"));
}

// The whole map drawn at zoom, as the view would show all of it.
void drawWholeMap(WalkMapWidget &map, double zoom) {
    const QRectF all = map.scene()->sceneRect();
    QImage drawn((all.size() * zoom).toSize(), QImage::Format_RGB32);
    QPainter painter(&drawn);
    map.scene()->render(&painter, QRectF(drawn.rect()), all);
}

const QColor NoPicture(0xd8, 0xd8, 0xd8);

} // namespace

class WalkMapWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void editsDrawWhatDrawingAnewDraws_data();
    void editsDrawWhatDrawingAnewDraws();
    void picturesAreThePhotoBlocks_data();
    void picturesAreThePhotoBlocks();
    void picturesKeptDecodedStayBounded();
    void newPictureShowsAfterNewListing();
};

// A grid of 70 photos, ten to a row, linked both ways east and west, north and south; the
// map is kept up to date through a sequence of edits, "undo" taking back the last one. After
// each step it must show what a map drawn anew shows; drawing says for each step whether
// the map was only updated (u) or drawn anew (a).
void WalkMapWidgetTest::editsDrawWhatDrawingAnewDraws_data() {
    QTest::addColumn<bool>("byPosition");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("drawing");

    QTest::newRow("a diagonal between neighbours, one-way, and undone")
        << false << "link 15 up-right 6; undo"
        << "uu";
    QTest::newRow("another photo made current, a link back taken away in both runs")
        << false << "current 44; unlink 45 left; unlink 63 right; undo; undo"
        << "uuuuu";
    QTest::newRow("a page gone: the links to it broken for the visitor")
        << false << "page 63 off; current 64; undo; undo"
        << "uuuu";
    QTest::newRow("a link to a page that is no photo's, inside and at the corner")
        << false << "link 33 down-left gone; link 0 up-left gone; undo; undo"
        << "uaau";
    QTest::newRow("a link across the map places photos anew")
        << false << "link 69 right 0; current 3; undo; undo"
        << "auua";
    QTest::newRow("no photo current") << false << "current -1; link 15 up-right 6; undo; undo"
                                      << "auua";
    QTest::newRow("another start") << false << "start 12; current 12; undo; undo"
                                   << "auua";
    QTest::newRow("by position: links change no place")
        << true << "link 69 right 0; current 44; unlink 45 left; undo; undo; undo"
        << "uuuuuu";
    QTest::newRow("by position: a page gone and back")
        << true << "page 20 off; link 15 up-right 6; undo; undo"
        << "uuuu";
}

void WalkMapWidgetTest::editsDrawWhatDrawingAnewDraws() {
    QFETCH(bool, byPosition);
    QFETCH(QString, steps);
    QFETCH(QString, drawing);
    constexpr int Photos = 70, Columns = 10;
    PhotoTable table = gridWalkTable(Photos, Columns, {"east2", "north2"});
    int start = 0;
    int current = 0;
    const auto setUp = [&](WalkMapWidget &map) {
        map.resize(800, 600);
        map.setCaptureSource([] { return gridCaptures(Photos, Columns); });
        map.setLayoutMode(byPosition ? WalkMapWidget::Layout::ByPosition
                                     : WalkMapWidget::Layout::ByLinks);
    };
    WalkMapWidget map;
    setUp(map);
    map.showWalk(table, WalkChecker::check(table, start), start, current);

    std::vector<std::tuple<PhotoTable, int, int>> history;
    QString drawn;
    for (const QString &step : steps.split(QStringLiteral("; "))) {
        if (step == QLatin1String("undo")) {
            std::tie(table, start, current) = history.back();
            history.pop_back();
        } else {
            history.emplace_back(table, start, current);
            edit(table, start, current, step);
        }
        // A mark on the item, as another item may come to stand at the same address.
        photosItem(*map.scene())->setData(0, QStringLiteral("drawn before"));
        map.showWalk(table, WalkChecker::check(table, start), start, current);
        drawn += photosItem(*map.scene())->data(0).isValid() ? QLatin1Char('u') : QLatin1Char('a');

        WalkMapWidget fresh;
        setUp(fresh);
        fresh.showWalk(table, WalkChecker::check(table, start), start, current);
        QCOMPARE(describeScene(*map.scene()), describeScene(*fresh.scene()));
        QCOMPARE(map.marksShown(), fresh.marksShown());
        for (const int photo : {0, 6, 15, 44, 69})
            QCOMPARE(map.photoCentre(photo), fresh.photoCentre(photo));
    }
    QCOMPARE(drawn, drawing);
}

// Each photo shows the picture the photo block keeps for it, drawn from its bytes, where the
// map is drawn large enough for a picture to show anything; smaller, a plain box.
void WalkMapWidgetTest::picturesAreThePhotoBlocks_data() {
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("shown");
    QTest::newRow("full size") << 1.0 << true;
    QTest::newRow("enlarged") << 3.0 << true;
    QTest::newRow("half") << 0.5 << true;
    QTest::newRow("a fifth") << 0.2 << true;
    QTest::newRow("a tenth: too small to show a picture") << 0.1 << false;
}

void WalkMapWidgetTest::picturesAreThePhotoBlocks() {
    QFETCH(double, zoom);
    QFETCH(bool, shown);
    const std::vector<QColor> colours{QColor(220, 30, 30), QColor(30, 200, 40), QColor(30, 40, 220),
                                      QColor(240, 230, 30)};
    std::vector<QByteArray> pictures;
    for (const QColor &colour : colours)
        pictures.push_back(blockPicture(colour));
    // A photo that could not be read: the block keeps its stand-in as it is.
    QImage standIn(156, 116, QImage::Format_RGB32);
    standIn.fill(QColor(200, 40, 200));
    const PhotoTable table = gridWalkTable(6, 3, {"east2", "north2"});
    WalkMapWidget map;
    map.setThumbnailSource([&](int photo) -> WalkMapWidget::Thumbnail {
        if (photo == 4)
            return {{}, standIn};
        if (photo == 5)
            return {};
        return {pictures[size_t(photo)], {}};
    });
    map.showWalk(table, WalkChecker::check(table, 0), 0, -1);
    for (int photo = 0; photo < 4; ++photo) {
        const QColor drawn = colourOnMap(map, photo, zoom);
        QVERIFY2(sameColour(drawn, shown ? colours[size_t(photo)] : NoPicture),
                 qPrintable(QStringLiteral("photo %1: %2").arg(photo).arg(drawn.name())));
    }
    QVERIFY(sameColour(colourOnMap(map, 4, zoom), shown ? QColor(200, 40, 200) : NoPicture));
    QCOMPARE(colourOnMap(map, 5, zoom), NoPicture);
}

// However many photos the map draws, it keeps no more than its budget of pictures decoded,
// and a picture let go is decoded again when it is drawn again. Drawn whole too small for
// pictures to show, it decodes none.
void WalkMapWidgetTest::picturesKeptDecodedStayBounded() {
    // More photos than the budget holds pictures at full size.
    constexpr int Photos = 500;
    const auto colourOf = [](int photo) {
        return QColor(photo % 10 * 25, photo / 10 % 10 * 25, photo / 100 * 50);
    };
    std::vector<QByteArray> pictures;
    for (int photo = 0; photo < Photos; ++photo)
        pictures.push_back(blockPicture(colourOf(photo)));
    int asked = 0;
    const PhotoTable table = gridWalkTable(Photos, 25, {"east2", "north2"});
    WalkMapWidget map;
    map.setThumbnailSource([&](int photo) {
        ++asked;
        return WalkMapWidget::Thumbnail{pictures[size_t(photo)], {}};
    });
    map.showWalk(table, WalkChecker::check(table, 0), 0, -1);
    drawWholeMap(map, 0.05);
    QCOMPARE(asked, 0);
    QCOMPARE(map.picturesKept(), 0);

    drawWholeMap(map, 1);
    QCOMPARE(asked, Photos);
    QVERIFY2(map.picturesKept() > WalkMapPictures::Budget / 2 &&
                 map.picturesKept() <= WalkMapPictures::Budget,
             qPrintable(QString::number(map.picturesKept())));
    // Drawn first, let go first.
    QVERIFY(sameColour(colourOnMap(map, 0, 1), colourOf(0)));
    QCOMPARE(asked, Photos + 1);
    QVERIFY(sameColour(colourOnMap(map, Photos - 1, 1), colourOf(Photos - 1)));
    QCOMPARE(asked, Photos + 1);
    QVERIFY(map.picturesKept() <= WalkMapPictures::Budget);
}

// A folder listed anew may give a photo another picture: once the map is told, it draws the
// new one, not the picture it kept.
void WalkMapWidgetTest::newPictureShowsAfterNewListing() {
    std::vector<QByteArray> pictures{blockPicture(QColor(220, 30, 30)),
                                     blockPicture(QColor(30, 200, 40))};
    const PhotoTable table = gridWalkTable(2, 2, {"east2"});
    WalkMapWidget map;
    map.setThumbnailSource([&](int photo) {
        return WalkMapWidget::Thumbnail{pictures[size_t(photo)], {}};
    });
    map.showWalk(table, WalkChecker::check(table, 0), 0, 0);
    QVERIFY(sameColour(colourOnMap(map, 1, 1), QColor(30, 200, 40)));

    pictures[1] = blockPicture(QColor(30, 40, 220));
    map.forgetThumbnails();
    map.showWalk(table, WalkChecker::check(table, 0), 0, 0);
    QVERIFY(sameColour(colourOnMap(map, 1, 1), QColor(30, 40, 220)));
    QVERIFY(sameColour(colourOnMap(map, 0, 1), QColor(220, 30, 30)));
}

QTEST_MAIN(WalkMapWidgetTest)
#include "WalkMapWidgetTest.moc"
