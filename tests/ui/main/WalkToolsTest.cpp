// SPDX-License-Identifier: GPL-3.0-or-later
#include "WalkTools.h"
#include "DirectionCellWidget.h"
#include "FileError.h"
#include "FolderBrowserWidget.h"
#include "FolderWatcher.h"
#include "LinkEditor.h"
#include "PageTextFile.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "ReturnLinkOffer.h"
#include "TestFiles.h"
#include "WalkBadgePainter.h"
#include "WalkCheckModel.h"
#include "WalkCheckWidget.h"
#include "WalkChecker.h"
#include "WalkFixDelegate.h"
#include "WalkFixture.h"
#include "WalkMapColours.h"
#include "WalkMapWidget.h"
#include "WalkWatcher.h"
#include "WindowActions.h"
#include "WorkReload.h"
#include "WorkspaceFixture.h"

#include <QAction>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace pelorin;
using namespace pelorin::test;

namespace {

unsigned bit(WalkFinding::Kind kind) {
    return 1u << kind;
}

QAction *action(const MainWindow &window, const char *name) {
    auto *found = window.findChild<QAction *>(QLatin1String(name));
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// p0 and p1 link each other; p2 has a page without links; p3 has no page.
void writeWalk(const QString &folder) {
    for (int n = 0; n < 4; ++n)
        writePhoto(folder, QStringLiteral("p%1.jpg").arg(n), {80, 60});
    writePage(folder, "p0.htm", linkedRecord({{Right, 1}}));
    writePage(folder, "p1.htm", linkedRecord({{Left, 0}}));
    writePage(folder, "p2.htm", PhotoRecord::blank());
}

// The photo the map frames as current: the centre of its one thick frame, as a photo index.
int framedPhoto(const WalkMapWidget &map, int photoCount) {
    int framed = -1;
    for (QGraphicsItem *item : map.scene()->items()) {
        const auto *rect = qgraphicsitem_cast<QGraphicsRectItem *>(item);
        if (!rect || rect->pen().width() < 3)
            continue;
        for (int n = 0; n < photoCount; ++n) {
            if (rect->rect().center() == map.photoCentre(n)) {
                if (framed >= 0)
                    return -2; // more than one photo framed
                framed = n;
            }
        }
    }
    return framed;
}

// Chooses the line of list that reads text and double-clicks it.
void doubleClickLine(QListWidget *list, const QString &text) {
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found.constFirst());
    emit list->itemDoubleClicked(found.constFirst());
}

// Double-clicks line of the check view as the user does: the window system sends a press
// and a release first, which choose the line.
void doubleClickLine(WalkCheckWidget *view, const QModelIndex &line) {
    view->scrollTo(line);
    const QPoint at = view->visualRect(line).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

// Lets the watcher's deferred check run.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace

class WalkToolsTest : public QObject {
    Q_OBJECT

private slots:
    void badgesAndCheckViewFollowTheTable();
    void pageFindingsAndNeighboursByPageName();
    void linksToPagesNotSavedYetArePending();
    void checkViewCutsNamesInTheMiddle();
    void returnLinkAfterADrop();
    void returnLinkAtEachDropWhenAlwaysOn();
    void returnLinkRefusedSaysWhy();
    void returnLinkOfferFollowsUndo_data();
    void returnLinkOfferFollowsUndo();
    void startIsRememberedWithTheWalk();
    void startThatCannotBeRememberedIsTold();
    void mapShowsAndSavesTheWalk();
    void mapDrawsEachPhotosPictureAfterNewListing();
    void choiceIsFramedOnTheMapAndShownInTheLinkEditor_data();
    void choiceIsFramedOnTheMapAndShownInTheLinkEditor();
    void mapMarksAndNames();
    void mapExportLeavesOutCurrentFrame();
};

void WalkToolsTest::badgesAndCheckViewFollowTheTable() {
    QTemporaryDir dir;
    writeWalk(dir.path());
    auto window = openWindow(dir.path());
    settle();
    PhotoBlockWidget *block = window->photoBlock();
    QCOMPARE(block->badges(0), 0u);
    QCOMPARE(block->badges(1), 0u);
    QCOMPARE(block->badges(2), bit(WalkFinding::DeadEnd) | bit(WalkFinding::Unreachable));
    QCOMPARE(block->badges(3), bit(WalkFinding::NoPage));

    WalkTools *tools = window->walkTools();
    action(*window, "Menu_View_WalkCheck")->trigger();
    WalkCheckWidget *view = tools->checkView();
    QVERIFY(view->isVisible());
    QCOMPARE(view->model()->rowCount(), 3);
    QCOMPARE(view->model()->index(0, 0).data().toString(), QStringLiteral("Тупики: 1"));
    QCOMPARE(view->findingIndex(0).data().toString(), QStringLiteral("p2.jpg"));

    // A double click on a line makes its photo current.
    doubleClickLine(view, view->findingIndex(0));
    QCOMPARE(window->document().currentPhoto(), 2);

    // A link removed shows at once: p1 now leads nowhere and p0 goes one way.
    window->linkEditor()->pressThumbnail();
    window->photoSelector()->openPhoto(1);
    window->linkEditor()->doubleClickCell(window->hrefCell(Left));
    settle();
    // p0 is where the walk begins: it is reached without any link to it.
    QCOMPARE(block->badges(0), bit(WalkFinding::OneWay));
    QCOMPARE(block->badges(1), bit(WalkFinding::DeadEnd));

    // The photo block hides the view again.
    toolButton(*window, "button_ViewFotoBlock")->click();
    QVERIFY(!view->isVisible());
    QVERIFY(block->isVisible());
    // Also when no photo is current, through the menu.
    action(*window, "Menu_View_WalkCheck")->trigger();
    window->document().setCurrentPhoto(-1);
    action(*window, "Menu_View_Photos")->trigger();
    QVERIFY(!view->isVisible());
    QVERIFY(block->isVisible());
}

// p0 links right to p1 and up to p3, which has no page; p1's link back holds the index of
// p3, as if written when the folder held other photos; p2's page is the user's own; p9.htm
// is the page of a photo that is gone.
void WalkToolsTest::pageFindingsAndNeighboursByPageName() {
    QTemporaryDir dir;
    for (int n = 0; n < 4; ++n)
        writePhoto(dir.path(), QStringLiteral("p%1.jpg").arg(n), {80, 60});
    writePage(dir.path(), "p0.htm", linkedRecord({{Right, 1}, {Up, 3}}));
    PhotoRecord p1 = linkedRecord({{Left, 0}});
    p1.LinkPhoto[Left] = "3";
    writePage(dir.path(), "p1.htm", p1);
    PageTextFile::writeLines(QDir(dir.path()).filePath("p2.htm"), {"<HTML>", "Своя", "</HTML>"});
    writePage(dir.path(), "p9.htm", linkedRecord({{Left, 0}}));
    auto window = openWindow(dir.path());
    settle();
    PhotoBlockWidget *block = window->photoBlock();
    QCOMPARE(block->badges(0), bit(WalkFinding::Broken));
    QCOMPARE(block->badges(1), 0u);
    QCOMPARE(block->badges(2), bit(WalkFinding::DamagedPage) | bit(WalkFinding::Unreachable));
    QCOMPARE(block->badges(3), bit(WalkFinding::NoPage));
    QCOMPARE(
        WalkBadgePainter::legend(block->badges(2)),
        QStringLiteral("Д — Страница не прочитана или её данные повреждены: ссылки не "
                       "видны\nН — Недостижима: из начала прогулки сюда не ведёт ни один путь"));

    action(*window, "Menu_View_WalkCheck")->trigger();
    WalkCheckWidget *view = window->walkTools()->checkView();
    QStringList groups;
    for (int i = 0; i < view->model()->rowCount(); ++i)
        groups << view->model()->index(i, 0).data().toString();
    QCOMPARE(groups,
             (QStringList{"Ссылки на несуществующие страницы: 1",
                          "Непрочитанные и повреждённые страницы: 1", "Недостижимые фотографии: 1",
                          "Фотографии без страницы: 1", "Страницы без фотографии: 1"}));
    QCOMPARE(view->findingIndex(0, 2).data().toString(), QStringLiteral("p3.htm"));
    QCOMPARE(view->findingIndex(1, 2).data().toString(), QStringLiteral("p2.htm"));
    QCOMPARE(view->findingIndex(4).data().toString(), QString());
    QCOMPARE(view->findingIndex(4, 2).data().toString(), QStringLiteral("p9.htm"));
    // A page without a photo has nothing to open.
    window->document().setCurrentPhoto(-1);
    doubleClickLine(view, view->findingIndex(4));
    QCOMPARE(window->document().currentPhoto(), -1);
    // The map draws the walk without the page whose photo is gone.
    action(*window, "Menu_View_WalkMap")->trigger();
    QVERIFY(window->walkTools()->mapView()->isVisible());

    // p1's cell shows p0, the photo its page links to, not p3.
    window->photoSelector()->openPhoto(1);
    QCOMPARE(window->document().table().at(1).LinkPhoto[Left], QStringLiteral("0"));
    QCOMPARE(window->hrefCell(Left)->picture(), block->thumbnail(0));
    QCOMPARE(window->document().table().at(1).Modified, QStringLiteral("0"));
}

// Before the first save: links to photos whose pages the next save writes are pending, and
// the walk is checked as it will be once saved. p0 and p1 link each other, p1 leads on to
// p2, which has edits of its own but no links, and p0 up to p3, which nothing edits.
void WalkToolsTest::linksToPagesNotSavedYetArePending() {
    QTemporaryDir dir;
    for (int n = 0; n < 4; ++n)
        writePhoto(dir.path(), QStringLiteral("p%1.jpg").arg(n), {80, 60});
    auto window = openWindow(dir.path());
    WalkDocument &document = window->document();
    QVERIFY(document.setLink(0, Right, 1));
    QVERIFY(document.setLink(1, Left, 0));
    QVERIFY(document.setLink(1, Right, 2));
    QVERIFY(document.setLink(0, Up, 3));
    document.setStretch(2, WalkDocument::Stretch::Vertical, true);
    settle();
    PhotoBlockWidget *block = window->photoBlock();
    QCOMPARE(block->badges(0), bit(WalkFinding::Pending) | bit(WalkFinding::Broken));
    QCOMPARE(block->badges(1), bit(WalkFinding::Pending) | bit(WalkFinding::OneWay));
    QCOMPARE(block->badges(2), bit(WalkFinding::DeadEnd));
    QCOMPARE(block->badges(3), bit(WalkFinding::NoPage));
    QCOMPARE(WalkBadgePainter::legend(bit(WalkFinding::Pending)),
             QStringLiteral("Ж — Ссылка на страницу, которая ещё не сохранена: её запишет "
                            "сохранение"));

    action(*window, "Menu_View_WalkCheck")->trigger();
    WalkCheckWidget *view = window->walkTools()->checkView();
    const auto groups = [view] {
        QStringList titles;
        for (int i = 0; i < view->model()->rowCount(); ++i)
            titles << view->model()->index(i, 0).data().toString();
        return titles;
    };
    QCOMPARE(groups(),
             (QStringList{"Ссылки на несуществующие страницы: 1", "Односторонние ссылки: 1",
                          "Тупики: 1", "Фотографии без страницы: 1", "Ещё не сохранено: 3"}));
    QCOMPARE(view->findingIndex(4).data().toString(), QStringLiteral("p0.jpg"));
    QCOMPARE(view->findingIndex(4, WalkCheckModel::DirectionColumn).data().toString(),
             QStringLiteral("Вправо"));
    QCOMPARE(view->findingIndex(4, WalkCheckModel::OtherColumn).data().toString(),
             QStringLiteral("p1.jpg"));

    // Saved, the walk is what the check said it would be.
    action(*window, "N4")->trigger();
    settle();
    QCOMPARE(block->badges(0), bit(WalkFinding::Broken));
    QCOMPARE(block->badges(1), bit(WalkFinding::OneWay));
    QCOMPARE(block->badges(2), bit(WalkFinding::DeadEnd));
    QCOMPARE(groups(),
             (QStringList{"Ссылки на несуществующие страницы: 1", "Односторонние ссылки: 1",
                          "Тупики: 1", "Фотографии без страницы: 1"}));
}

// Names a camera gives differ at their end: the check view cuts them in the middle, as the
// photo block does, not at the end.
void WalkToolsTest::checkViewCutsNamesInTheMiddle() {
    QTemporaryDir dir;
    writeWalk(dir.path());
    auto window = openWindow(dir.path());
    QCOMPARE(window->walkTools()->checkView()->textElideMode(), Qt::ElideMiddle);
}

void WalkToolsTest::returnLinkAfterADrop() {
    QTemporaryDir dir;
    writeWalk(dir.path());
    auto window = openWindow(dir.path());
    QAction *returnLink = action(*window, "Menu_ReturnLink");
    QCOMPARE(returnLink->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    QVERIFY(!returnLink->isEnabled());

    window->photoSelector()->openPhoto(0);
    window->linkEditor()->dropOn(window->hrefCell(Up), QStringLiteral("I2"));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Добавить обратную ссылку Вниз? Ctrl+R"));
    QVERIFY(returnLink->isEnabled());
    QCOMPARE(window->document().table().at(2).LinkOn[Down], QString());

    returnLink->trigger();
    const PhotoRecord &p2 = window->document().table().at(2);
    QCOMPARE(p2.LinkOn[Down], QStringLiteral("1"));
    QCOMPARE(p2.LinkPage[Down], QStringLiteral("p0.htm"));
    QCOMPARE(p2.LinkPhoto[Down], QStringLiteral("0"));
    QCOMPARE(p2.Modified, QStringLiteral("1"));
    QVERIFY(!returnLink->isEnabled());
    settle();
    QCOMPARE(window->photoBlock()->badges(2), 0u);

    // A drop onto a photo that already leads back offers nothing.
    window->linkEditor()->dropOn(window->hrefCell(UpLeft), QStringLiteral("I1"));
    QVERIFY(!returnLink->isEnabled());
}

void WalkToolsTest::returnLinkAtEachDropWhenAlwaysOn() {
    QTemporaryDir dir;
    writeWalk(dir.path());
    auto window = openWindow(dir.path());
    window->document().setAlwaysAddReturnLinks(true);
    window->photoSelector()->openPhoto(1);
    window->linkEditor()->dropOn(window->hrefCell(Forward), QStringLiteral("I3"));
    const PhotoRecord &p3 = window->document().table().at(3);
    QCOMPARE(p3.LinkOn[Down], QStringLiteral("1"));
    QCOMPARE(p3.LinkPage[Down], QStringLiteral("p1.htm"));
    QCOMPARE(p3.Modified, QStringLiteral("1"));
}

void WalkToolsTest::returnLinkRefusedSaysWhy() {
    QTemporaryDir dir;
    writeWalk(dir.path());
    auto window = openWindow(dir.path());
    QAction *returnLink = action(*window, "Menu_ReturnLink");
    const QString why = QStringLiteral("у p2.jpg ячейка Вниз уже занята: p3.jpg");
    // p2 leads down to p3, so it cannot lead down back to p0.
    window->photoSelector()->openPhoto(2);
    window->linkEditor()->dropOn(window->hrefCell(Down), QStringLiteral("I3"));
    window->photoSelector()->openPhoto(0);
    window->linkEditor()->dropOn(window->hrefCell(Up), QStringLiteral("I2"));
    const PhotoRecord p2 = window->document().table().at(2);

    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Обратную ссылку добавить нельзя: ") + why);
    QVERIFY(!returnLink->isEnabled());
    QCOMPARE(returnLink->toolTip(), QStringLiteral("Обратная ссылка (Ctrl+R): нельзя, ") + why);

    // The check view's button says so before it is pressed, and again when it is.
    action(*window, "Menu_View_WalkCheck")->trigger();
    settle();
    WalkCheckWidget *view = window->walkTools()->checkView();
    QModelIndex fix;
    for (int n = 0; view->findingIndex(n).isValid(); ++n) {
        if (view->findingIndex(n).data().toString() == QLatin1String("p0.jpg") &&
            view->findingIndex(n, WalkCheckModel::DirectionColumn).data().toString() ==
                QStringLiteral("Вверх"))
            fix = view->findingIndex(n, WalkCheckModel::FixColumn);
    }
    QVERIFY(fix.isValid());
    // Drawn as a push button, which looks like one at rest.
    QVERIFY(qobject_cast<WalkFixDelegate *>(view->itemDelegateForColumn(fix.column())));
    QCOMPARE(fix.data(WalkCheckModel::FixRole).toString(), QStringLiteral("Обратно: Вниз"));
    QCOMPARE(fix.data(Qt::ToolTipRole).toString(),
             QStringLiteral("Обратную ссылку добавить нельзя: ") + why);
    window->statusBar()->clearMessage();
    view->scrollTo(fix);
    const QRect cell = view->visualRect(fix);
    QVERIFY(!cell.isEmpty());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      cell.topLeft() + QPoint(12, cell.height() / 2));
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("Обратную ссылку добавить нельзя: ") + why);
    QCOMPARE(window->document().table().at(2), p2);

    // A free cell clears the reason.
    window->linkEditor()->dropOn(window->hrefCell(Left), QStringLiteral("I3"));
    QVERIFY(returnLink->isEnabled());
    QCOMPARE(returnLink->toolTip(), QStringLiteral("Обратная ссылка (Ctrl+R)"));
}

void WalkToolsTest::returnLinkOfferFollowsUndo_data() {
    QTest::addColumn<bool>("cellTaken"); // p2 leads down to p3 before p0 links up to p2
    QTest::addColumn<QString>("said");
    QTest::newRow("offered") << false << "Добавить обратную ссылку Вниз? Ctrl+R";
    QTest::newRow("refused")
        << true << "Обратную ссылку добавить нельзя: у p2.jpg ячейка Вниз уже занята: p3.jpg";
}

// An undo that takes back the link withdraws what was said of its return link; an undo that
// frees the cell in the way makes the return link possible.
void WalkToolsTest::returnLinkOfferFollowsUndo() {
    QFETCH(bool, cellTaken);
    QFETCH(QString, said);
    QTemporaryDir dir;
    writeWalk(dir.path());
    auto window = openWindow(dir.path());
    QAction *returnLink = action(*window, "Menu_ReturnLink");
    QUndoStack &history = window->document().history();
    if (cellTaken) {
        window->photoSelector()->openPhoto(2);
        window->linkEditor()->dropOn(window->hrefCell(Down), QStringLiteral("I3"));
    }
    window->photoSelector()->openPhoto(0);
    window->linkEditor()->dropOn(window->hrefCell(Up), QStringLiteral("I2"));
    QCOMPARE(window->statusBar()->currentMessage(), said);
    QCOMPARE(returnLink->isEnabled(), !cellTaken);
    if (cellTaken) {
        // The link in the way removed, the return link can be added; put back, it cannot.
        window->document().removeLink(2, Down);
        QVERIFY(returnLink->isEnabled());
        QCOMPARE(returnLink->toolTip(), QStringLiteral("Обратная ссылка (Ctrl+R)"));
        history.undo();
        QVERIFY(!returnLink->isEnabled());
        QCOMPARE(returnLink->toolTip(),
                 QStringLiteral("Обратная ссылка (Ctrl+R): нельзя, у p2.jpg ячейка Вниз уже "
                                "занята: p3.jpg"));
    }

    history.undo();
    QCOMPARE(window->document().record(0).LinkOn[Up], QString());
    QVERIFY(!returnLink->isEnabled());
    QCOMPARE(returnLink->toolTip(), QStringLiteral("Обратная ссылка (Ctrl+R)"));
    QVERIFY(window->statusBar()->currentMessage() != said);
}

void WalkToolsTest::startIsRememberedWithTheWalk() {
    QTemporaryDir dir;
    writeWalk(dir.path());
    {
        auto window = openWindow(dir.path());
        QCOMPARE(window->document().startPhoto(), -1);
        window->photoSelector()->openPhoto(2);
        action(*window, "Menu_WalkStart")->trigger();
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Прогулка начинается с p2.jpg"));
        QCOMPARE(window->document().startPhoto(), 2);
    }
    // Kept in the folder by the photo's name, beside the pages, which stay as they were.
    QCOMPARE(fileBytes(QDir(dir.path()).filePath(".pelorin")), QByteArray("start=p2.jpg\n"));

    // The next run starts from it, also when a photo before it has gone meanwhile.
    QVERIFY(QFile::remove(QDir(dir.path()).filePath("p0.jpg")));
    auto window = openWindow(dir.path());
    QCOMPARE(window->document().table().at(1).PhotoFile, QStringLiteral("p2.jpg"));
    QCOMPARE(window->document().startPhoto(), 1);
    settle();
    QCOMPARE(window->walkTools()->watcher()->start(), 1);
    QCOMPARE(window->photoBlock()->badges(1) & bit(WalkFinding::Unreachable), 0u);
}

void WalkToolsTest::startThatCannotBeRememberedIsTold() {
    QTemporaryDir dir;
    writeWalk(dir.path());
    // A folder takes the file's place, which no write can replace, whoever runs it.
    QVERIFY(QDir(dir.path()).mkdir(".pelorin"));
    auto window = openWindow(dir.path());
    window->photoSelector()->openPhoto(3);
    action(*window, "Menu_WalkStart")->trigger();

    const QString message = window->statusBar()->currentMessage();
    QVERIFY2(message.startsWith(QStringLiteral("Начало прогулки не запомнено: ")) &&
                 message.contains(QDir(dir.path()).filePath(".pelorin")),
             qPrintable(message));
    // It holds for this run all the same.
    QCOMPARE(window->document().startPhoto(), 3);
}

void WalkToolsTest::mapShowsAndSavesTheWalk() {
    QTemporaryDir dir;
    writeWalk(dir.path());
    auto window = openWindow(dir.path());
    action(*window, "Menu_View_WalkMap")->trigger();
    WalkMapWidget *map = window->walkTools()->mapView();
    QVERIFY(map->isVisible());
    // p1 stands east of p0; p2 and p3 stand apart below them.
    QCOMPARE(map->photoCentre(1) - map->photoCentre(0), QPointF(WalkMapWidget::CellWidth, 0));
    QVERIFY(map->photoCentre(2).y() > map->photoCentre(0).y());
    QCOMPARE(map->photoAt(map->photoCentre(1) + QPointF(5, 5)), 1);
    QCOMPARE(map->photoAt(map->photoCentre(1) + QPointF(WalkMapWidget::CellWidth / 2.0, 0)), -1);

    // A double click on a photo makes it current.
    map->centerOn(map->photoCentre(1));
    const QPoint onP1 = map->mapFromScene(map->photoCentre(1));
    QTest::mouseDClick(map->viewport(), Qt::LeftButton, {}, onP1);
    QCOMPARE(window->document().currentPhoto(), 1);

    const QString png = QDir(dir.path()).filePath("map.png");
    map->saveMap(png);
    const QImage picture(png);
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), map->scene()->sceneRect().size().toSize());

    const QString svg = QDir(dir.path()).filePath("map.svg");
    map->saveMap(svg);
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray text = svgFile.readAll();
    QVERIFY(text.contains("<svg"));
    QVERIFY(text.contains("p1.jpg"));

    // A map that cannot be written says where, and leaves nothing behind.
    const QString nowhere = QDir(dir.path()).filePath("missing/map.png");
    try {
        map->saveMap(nowhere);
        QFAIL("saving into a missing folder succeeded");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(nowhere), qPrintable(error.message()));
    }
}

// The map draws each photo's picture as the photo block keeps it. Listed anew with a photo
// added before them, the photos take other places, and each place shows its photo's own
// picture, not the one drawn there before.
void WalkToolsTest::mapDrawsEachPhotosPictureAfterNewListing() {
    const QColor red(220, 30, 30), green(30, 200, 40), yellow(240, 230, 30);
    QTemporaryDir dir;
    writePhoto(dir.path(), "p0.jpg", {80, 60}, red, red);
    writePhoto(dir.path(), "p1.jpg", {80, 60}, green, green);
    writePage(dir.path(), "p0.htm", linkedRecord({{Right, 1}}));
    writePage(dir.path(), "p1.htm", linkedRecord({{Left, 0}}));
    auto window = openWindow(dir.path());
    window->folderWatcher()->stop(); // the load command alone lists the folder here
    action(*window, "Menu_View_WalkMap")->trigger();
    WalkMapWidget *map = window->walkTools()->mapView();
    QVERIFY(map->isVisible());
    QVERIFY(sameColour(colourOnMap(*map, 0), red));
    QVERIFY(sameColour(colourOnMap(*map, 1), green));

    writePhoto(dir.path(), "0a.jpg", {80, 60}, yellow, yellow);
    window->actions().loadPhotos()->trigger();
    QCOMPARE(window->document().table().count(), 3);
    QTRY_VERIFY(sameColour(colourOnMap(*map, 0), yellow));
    QVERIFY(sameColour(colourOnMap(*map, 1), red));
    QVERIFY(sameColour(colourOnMap(*map, 2), green));
}

void WalkToolsTest::choiceIsFramedOnTheMapAndShownInTheLinkEditor_data() {
    QTest::addColumn<QString>("route");
    QTest::newRow("walk map") << "map";
    QTest::newRow("walk check") << "check";
    QTest::newRow("photo list") << "photos";
    QTest::newRow("page list") << "pages";
}

// However a photo is chosen, every view follows: the map frames it, the link editor shows
// its comment and links.
void WalkToolsTest::choiceIsFramedOnTheMapAndShownInTheLinkEditor() {
    QFETCH(QString, route);
    QTemporaryDir dir;
    writeWalk(dir.path());
    // p2 leads one way to p0 and has a comment of its own.
    PhotoRecord p2 = linkedRecord({{Right, 0}}, QStringLiteral("у моста"));
    p2.ShowComment = QStringLiteral("1");
    writePage(dir.path(), "p2.htm", p2);
    auto window = openWindow(dir.path());
    window->photoSelector()->openPhoto(1);
    WalkTools *tools = window->walkTools();
    // The map stays in view while the choice is made, except where the check view is.
    action(*window, route == "check" ? "Menu_View_WalkCheck" : "Menu_View_WalkMap")->trigger();
    settle();
    WalkMapWidget *map = tools->mapView();
    if (route == "map") {
        QCOMPARE(framedPhoto(*map, 4), 1);
        map->centerOn(map->photoCentre(2));
        QTest::mouseDClick(map->viewport(), Qt::LeftButton, {},
                           map->mapFromScene(map->photoCentre(2)));
    } else if (route == "check") {
        WalkCheckWidget *view = tools->checkView();
        QModelIndex line;
        for (int n = 0; view->findingIndex(n).isValid() && !line.isValid(); ++n) {
            if (view->findingIndex(n).data().toString() == "p2.jpg")
                line = view->findingIndex(n);
        }
        QVERIFY(line.isValid());
        doubleClickLine(view, line);
    } else if (route == "photos") {
        doubleClickLine(window->folderBrowser()->photoFileList(), "p2.jpg");
    } else {
        doubleClickLine(window->folderBrowser()->pageFileList(), "p2.htm");
    }
    settle();
    QCOMPARE(window->document().currentPhoto(), 2);
    QCOMPARE(window->commentBox()->text(), QStringLiteral("у моста"));
    QVERIFY(!window->hrefCell(Right)->picture().isNull());
    QVERIFY(window->hrefCell(Left)->picture().isNull());
    if (!map->isVisible()) {
        action(*window, "Menu_View_WalkMap")->trigger();
        settle();
    }
    QCOMPARE(framedPhoto(*map, 4), 2);
}

// The texts of the map's legend and labels.
QStringList mapTexts(const WalkMapWidget &map) {
    QStringList texts;
    for (const QGraphicsItem *item : map.scene()->items())
        if (const auto *text = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            texts << text->text();
    return texts;
}

const QString LongName = QStringLiteral("Прогулка по старому парку у пруда, вид на беседку.jpg");

void WalkToolsTest::mapMarksAndNames() {
    // a leads to b, which leads nowhere; c is linked with nothing.
    PhotoTable table = walkTable("a* b* c*", {"a right b"});
    table.at(1).PhotoFile = LongName;
    WalkMapWidget map;
    map.showWalk(table, WalkChecker::check(table, 0), 0, 0);

    using Mark = WalkMapWidget::Mark;
    QCOMPARE(map.marksShown(), (std::vector<Mark>{Mark::Start, Mark::DeadEnd, Mark::Unreachable}));
    const QStringList texts = mapTexts(map);
    for (const Mark mark : map.marksShown())
        QVERIFY2(texts.contains(WalkMapWidget::markTitle(mark)),
                 qPrintable(WalkMapWidget::markTitle(mark)));

    // A long name keeps its beginning and its end, within the cell's width.
    QCOMPARE(map.shownName(0), QStringLiteral("a.jpg"));
    const QString shown = map.shownName(1);
    QVERIFY2(shown.startsWith(QStringLiteral("Прогул")) && shown.endsWith(QStringLiteral(".jpg")) &&
                 shown.contains(QChar(0x2026)),
             qPrintable(shown));
    QFont small = map.font();
    small.setPixelSize(10);
    QVERIFY(QFontMetrics(small).horizontalAdvance(shown) <= WalkMapWidget::CellWidth - 4);

    // Two photos linked both ways, no start: no mark, and no legend entry for one.
    const PhotoTable pair = walkTable("a* b*", {"a right b", "b left a"});
    map.showWalk(pair, WalkChecker::check(pair, -1), -1, 0);
    QVERIFY(map.marksShown().empty());
    for (const Mark mark : {Mark::Start, Mark::DeadEnd, Mark::Unreachable})
        QVERIFY(!mapTexts(map).contains(WalkMapWidget::markTitle(mark)));
}

void WalkToolsTest::mapExportLeavesOutCurrentFrame() {
    const PhotoTable table = walkTable("a* b*", {"a right b", "b left a"});
    WalkMapWidget map;
    map.showWalk(table, WalkChecker::check(table, -1), -1, 1);
    const QColor frameColour(0x10, 0x60, 0xe0);
    const auto framePixels = [&frameColour](const QImage &picture) {
        int found = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                found += picture.pixelColor(x, y) == frameColour;
        return found;
    };
    // The map in the window frames the current photo.
    QImage onScreen(map.scene()->sceneRect().size().toSize(), QImage::Format_RGB32);
    onScreen.fill(Qt::white);
    {
        QPainter painter(&onScreen);
        map.scene()->render(&painter, QRectF(onScreen.rect()), map.scene()->sceneRect());
    }
    QVERIFY(framePixels(onScreen) > 100);

    QTemporaryDir dir;
    const QString png = QDir(dir.path()).filePath("map.png");
    map.saveMap(png);
    QCOMPARE(framePixels(QImage(png).convertToFormat(QImage::Format_RGB32)), 0);
    const QString svg = QDir(dir.path()).filePath("map.svg");
    map.saveMap(svg);
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    QVERIFY(!svgFile.readAll().contains("#1060e0"));
    // The window's map keeps its frame.
    int frames = 0;
    for (const QGraphicsItem *item : map.scene()->items())
        if (const auto *rect = dynamic_cast<const QGraphicsRectItem *>(item))
            frames += rect->isVisible() && rect->pen().color() == frameColour;
    QCOMPARE(frames, 1);
}

QTEST_MAIN(WalkToolsTest)
#include "WalkToolsTest.moc"
