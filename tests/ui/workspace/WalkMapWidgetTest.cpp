// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkMapWidget.h"
#include "PageNames.h"
#include "TextFlag.h"
#include "WalkChecker.h"
#include "WalkFixture.h"

#include <QApplication>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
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

} // namespace

class WalkMapWidgetTest : public QObject {
    Q_OBJECT
private slots:
    void editsDrawWhatDrawingAnewDraws_data();
    void editsDrawWhatDrawingAnewDraws();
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

QTEST_MAIN(WalkMapWidgetTest)
#include "WalkMapWidgetTest.moc"
