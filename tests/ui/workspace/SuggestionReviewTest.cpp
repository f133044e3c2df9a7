// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectionCellWidget.h"
#include "MainWindow.h"
#include "PageNames.h"
#include "PhotoBlockCanvas.h"
#include "PhotoBlockWidget.h"
#include "SuggestFolder.h"
#include "SuggestionReviewWidget.h"
#include "SuggestionTools.h"
#include "TextFlag.h"
#include "WalkMapWidget.h"
#include "WalkTools.h"
#include "WorkspaceFixture.h"

#include <QAction>
#include <QGraphicsPathItem>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// The photos' indexes in the photo block, by file name.
int photo(const MainWindow &window, const QString &file) {
    const PhotoTable &table = const_cast<MainWindow &>(window).document().table();
    for (int n = 0; n < table.count(); ++n)
        if (table.at(n).PhotoFile == file)
            return n;
    qFatal("no photo %s", qPrintable(file));
}

// The proposals on show as "a.jpg forward b.jpg 0.90".
QStringList lines(const MainWindow &window, const SuggestionReviewWidget &review) {
    const PhotoTable &table = const_cast<MainWindow &>(window).document().table();
    QStringList lines;
    for (const LinkSuggestion &s : review.shown())
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(table.at(s.photo).PhotoFile, directionWord(s.direction),
                          table.at(s.target).PhotoFile)
                     .arg(s.confidence, 0, 'f', 2);
    return lines;
}

// The link of direction of photo file as "target page", or "-" for none.
QString linkOf(MainWindow &window, const QString &file, int direction) {
    const PhotoRecord &record = window.document().table().at(photo(window, file));
    return isOn(record.LinkOn[direction]) ? record.LinkPage[direction] : QStringLiteral("-");
}

const QStringList AllFour{"a.jpg forward b.jpg 0.90", "b.jpg forward c.jpg 0.50",
                          "b.jpg down a.jpg 0.90", "c.jpg down b.jpg 0.50"};

} // namespace

class SuggestionReviewTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void proposalsShownForReview();
    void acceptOneIsOneStep();
    void acceptFromThresholdIsOneStep();
    void acceptAllThenSave();
    void rejectedStaysAway();
    void handLinkTakesTheCell();
    void proposalsInTheCells();
    void proposalsOnTheMap();
    void mapByPosition();
    void undoBringsProposalsBack();
    void proposalsAmongChosenPhotos();
    void proposingStopped();

private:
    SuggestionReviewWidget &review() { return *m_window->findChild<SuggestionReviewWidget *>(); }
    QAction *suggestAction() {
        return m_window->findChild<QAction *>(QStringLiteral("Menu_SuggestLinks"));
    }
    // Starts proposing (by the menu command, unless start is given) and waits until the
    // proposals are shown.
    void suggest(const std::function<void()> &start = {}) {
        QSignalSpy finished(m_window->findChild<SuggestionTools *>(),
                            &SuggestionTools::proposingFinished);
        if (start)
            start();
        else
            suggestAction()->trigger();
        QVERIFY(finished.wait(60000));
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
};

void SuggestionReviewTest::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    writeSuggestFolder(m_dir->path());
    m_window = openWindow(m_dir->path());
}

void SuggestionReviewTest::cleanup() {
    m_window.reset();
    m_dir.reset();
}

void SuggestionReviewTest::proposalsShownForReview() {
    auto *edit = m_window->findChild<QMenu *>(QStringLiteral("Menu_Edit"));
    QAction *item = m_window->findChild<QAction *>(QStringLiteral("Menu_SuggestLinks"));
    QVERIFY(edit->actions().contains(item));
    QCOMPARE(item->text(), QStringLiteral("Пред&ложить связи…"));
    suggest([this] { toolButton(*m_window, "button_SuggestLinks")->click(); });
    QVERIFY(review().isVisible());
    QCOMPARE(lines(*m_window, review()), AllFour);
    auto *list = review().findChild<QTableWidget *>(QStringLiteral("SuggestionList"));
    QCOMPARE(list->rowCount(), 4);
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("a.jpg"));
    QCOMPARE(list->item(0, 1)->text(), QStringLiteral("Вперёд"));
    QCOMPARE(list->item(0, 2)->text(), QStringLiteral("b.jpg"));
    QCOMPARE(list->item(0, 3)->text(), QStringLiteral("0.90"));
    // Nothing changes before the user accepts.
    QCOMPARE(linkOf(*m_window, "a.jpg", Forward), QStringLiteral("-"));
    QVERIFY(!m_window->document().hasUnsavedWork());

    // A double click shows the photo.
    emit list->cellDoubleClicked(2, 0);
    QCOMPARE(m_window->document().currentPhoto(), photo(*m_window, "b.jpg"));
}

void SuggestionReviewTest::acceptOneIsOneStep() {
    suggest();
    QUndoStack &history = m_window->document().history();
    const int steps = history.count();
    review().accept(2);
    QCOMPARE(linkOf(*m_window, "b.jpg", Down), QStringLiteral("a.htm"));
    const PhotoRecord &b = m_window->document().table().at(photo(*m_window, "b.jpg"));
    QCOMPARE(b.LinkPhoto[Down], QString::number(photo(*m_window, "a.jpg")));
    QCOMPARE(b.Modified, QStringLiteral("1"));
    QCOMPARE(lines(*m_window, review()), (QStringList{AllFour[0], AllFour[1], AllFour[3]}));
    QCOMPARE(history.count(), steps + 1);
    history.undo();
    QCOMPARE(linkOf(*m_window, "b.jpg", Down), QStringLiteral("-"));
}

void SuggestionReviewTest::acceptFromThresholdIsOneStep() {
    suggest();
    QUndoStack &history = m_window->document().history();
    const int steps = history.count();
    review().setThreshold(0.9);
    review().acceptFromThreshold();
    QCOMPARE(linkOf(*m_window, "a.jpg", Forward), QStringLiteral("b.htm"));
    QCOMPARE(linkOf(*m_window, "b.jpg", Down), QStringLiteral("a.htm"));
    QCOMPARE(linkOf(*m_window, "b.jpg", Forward), QStringLiteral("-"));
    QCOMPARE(lines(*m_window, review()), (QStringList{AllFour[1], AllFour[3]}));
    QCOMPARE(history.count(), steps + 1);
    history.undo();
    QCOMPARE(linkOf(*m_window, "a.jpg", Forward), QStringLiteral("-"));
    QCOMPARE(linkOf(*m_window, "b.jpg", Down), QStringLiteral("-"));
}

void SuggestionReviewTest::acceptAllThenSave() {
    suggest();
    QUndoStack &history = m_window->document().history();
    const int steps = history.count();
    review().acceptAll();
    QCOMPARE(history.count(), steps + 1);
    QVERIFY(review().shown().empty());
    QCOMPARE(linkOf(*m_window, "b.jpg", Forward), QStringLiteral("c.htm"));
    QCOMPARE(linkOf(*m_window, "c.jpg", Down), QStringLiteral("b.htm"));
    // Saved like any edit: the pages carry the links.
    const WalkDocument::SaveAllResult saved = m_window->document().saveAll();
    QCOMPARE(saved.failures, QStringList());
    QCOMPARE(saved.savedPages.size(), 3);
    PhotoRecord restored = PhotoRecord::blank();
    WindowSettings settings;
    const QStringList page = PageTextFile::readLines(QDir(m_dir->path()).filePath("b.htm"));
    PageDataBlock::read(page, restored, settings);
    QCOMPARE(restored.LinkPage[Forward], QStringLiteral("c.htm"));
    QCOMPARE(restored.LinkPage[Down], QStringLiteral("a.htm"));
    QCOMPARE(restored.LinkOn[Down], QStringLiteral("1"));
}

void SuggestionReviewTest::rejectedStaysAway() {
    suggest();
    review().reject(1);
    QCOMPARE(lines(*m_window, review()), (QStringList{AllFour[0], AllFour[2], AllFour[3]}));
    QCOMPARE(linkOf(*m_window, "b.jpg", Forward), QStringLiteral("-"));
    suggest();
    QCOMPARE(lines(*m_window, review()), (QStringList{AllFour[0], AllFour[2], AllFour[3]}));
}

void SuggestionReviewTest::handLinkTakesTheCell() {
    suggest();
    m_window->document().setLink(photo(*m_window, "c.jpg"), Down, photo(*m_window, "plain.jpg"));
    QCOMPARE(lines(*m_window, review()), (QStringList{AllFour[0], AllFour[1], AllFour[2]}));
    // Accepting everything leaves the hand link alone.
    review().acceptAll();
    QCOMPARE(linkOf(*m_window, "c.jpg", Down), QStringLiteral("plain.htm"));
    suggest();
    QCOMPARE(lines(*m_window, review()), QStringList());
}

void SuggestionReviewTest::proposalsInTheCells() {
    suggest();
    // b's proposals show faded in its empty cells while b is open.
    auto *list = review().findChild<QTableWidget *>(QStringLiteral("SuggestionList"));
    emit list->cellDoubleClicked(1, 0);
    QCOMPARE(m_window->document().currentPhoto(), photo(*m_window, "b.jpg"));
    QVERIFY(!m_window->hrefCell(Forward)->proposal().isNull());
    QVERIFY(!m_window->hrefCell(Down)->proposal().isNull());
    for (int d : {UpLeft, Up, UpRight, Left, Right, DownLeft, DownRight})
        QVERIFY2(m_window->hrefCell(d)->proposal().isNull(), qPrintable(directionWord(d)));
    // Drawn, the cell differs from an empty one.
    const QImage drawn = m_window->hrefCell(Forward)->grab().toImage();
    const QImage empty = m_window->hrefCell(Left)->grab().toImage();
    QVERIFY(drawn != empty);

    // Gone once accepted, rejected or another photo is open.
    review().accept(2);
    QVERIFY(m_window->hrefCell(Down)->proposal().isNull());
    review().reject(1);
    QVERIFY(m_window->hrefCell(Forward)->proposal().isNull());
    emit list->cellDoubleClicked(0, 0);
    QCOMPARE(m_window->document().currentPhoto(), photo(*m_window, "a.jpg"));
    QVERIFY(!m_window->hrefCell(Forward)->proposal().isNull());
    QVERIFY(m_window->hrefCell(Down)->proposal().isNull());
}

namespace {

// The texts the map shows, sorted.
QStringList mapTexts(const WalkMapWidget &map) {
    QStringList texts;
    for (const QGraphicsItem *item : map.scene()->items())
        if (const auto *text = dynamic_cast<const QGraphicsSimpleTextItem *>(item))
            texts << text->text();
    texts.sort();
    return texts;
}

} // namespace

void SuggestionReviewTest::proposalsOnTheMap() {
    suggest();
    m_window->findChild<QAction *>(QStringLiteral("Menu_View_WalkMap"))->trigger();
    const WalkMapWidget &map = *m_window->walkTools()->mapView();
    QVERIFY(map.isVisible());
    // Each proposal a dashed arrow with its confidence; the legend names them.
    QTRY_COMPARE(mapTexts(map).filter(QRegularExpression(QStringLiteral("^0\\.\\d\\d$"))),
                 (QStringList{"0.50", "0.50", "0.90", "0.90"}));
    QVERIFY(mapTexts(map).contains(QStringLiteral("предложенная")));
    review().acceptAll();
    QTRY_COMPARE(mapTexts(map).filter(QRegularExpression(QStringLiteral("^0\\.\\d\\d$"))),
                 QStringList());
    QVERIFY(!mapTexts(map).contains(QStringLiteral("предложенная")));
}

void SuggestionReviewTest::mapByPosition() {
    m_window->findChild<QAction *>(QStringLiteral("Menu_View_WalkMap"))->trigger();
    WalkMapWidget &map = *m_window->walkTools()->mapView();
    QVERIFY(map.isVisible());
    const QDir folder(m_dir->path());
    map.saveMap(folder.filePath("links.png"));
    auto *byPosition = map.findChild<QAction *>(QStringLiteral("Menu_WalkMapByPosition"));
    QVERIFY(map.actions().contains(byPosition));
    byPosition->trigger();
    QCOMPARE(map.layoutMode(), WalkMapWidget::Layout::ByPosition);
    // b stands 4 m north of a, the map's spacing: a cell below the middle and one above;
    // c, without GPS, beside b, taken 3 s after it; plain, with nothing known, below.
    const std::pair<const char *, QPoint> cells[] = {
        {"a.jpg", {0, 1}}, {"b.jpg", {0, -1}}, {"c.jpg", {0, -2}}, {"plain.jpg", {0, 3}}};
    for (const auto &[file, cell] : cells)
        QCOMPARE(map.photoCentre(photo(*m_window, file)), WalkMapLayout::centre(cell));
    QVERIFY(mapTexts(map).contains(QStringLiteral("Место съёмки неизвестно:")));
    // a and b face north: two wedges, upwards from their centres, and a legend entry.
    QCOMPARE(map.marksShown(), std::vector<WalkMapWidget::Mark>{WalkMapWidget::Mark::Heading});
    QVERIFY(mapTexts(map).contains(QStringLiteral("направление съёмки")));
    const QGraphicsPathItem *wedges = nullptr;
    for (const QGraphicsItem *item : map.scene()->items())
        if (item->zValue() < 0)
            wedges = dynamic_cast<const QGraphicsPathItem *>(item);
    QVERIFY(wedges);
    QCOMPARE(wedges->path().toSubpathPolygons().size(), 2);
    for (const char *file : {"a.jpg", "b.jpg"}) {
        const QPointF centre = map.photoCentre(photo(*m_window, file));
        QVERIFY(wedges->path().contains(centre - QPointF(0, 40)));
        QVERIFY(!wedges->path().contains(centre + QPointF(0, 40)));
        QVERIFY(!wedges->path().contains(centre + QPointF(40, 0)));
    }
    // Saved in this layout: taller than the one row of the layout by links.
    map.saveMap(folder.filePath("position.png"));
    map.saveMap(folder.filePath("position.svg"));
    const QImage links(folder.filePath("links.png"));
    const QImage position(folder.filePath("position.png"));
    QVERIFY(!links.isNull());
    QCOMPARE(position.size(), map.scene()->sceneRect().size().toSize());
    QVERIFY(position.height() > links.height() + 3 * WalkMapLayout::CellHeight);
    QFile svg(folder.filePath("position.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(svg.readAll().contains("<svg"));

    // And back.
    map.findChild<QAction *>(QStringLiteral("Menu_WalkMapByLinks"))->trigger();
    QCOMPARE(map.layoutMode(), WalkMapWidget::Layout::ByLinks);
    QVERIFY(map.marksShown().empty());
    QVERIFY(mapTexts(map).contains(QStringLiteral("Не связаны ни с одной фотографией:")));
}

void SuggestionReviewTest::undoBringsProposalsBack() {
    suggest();
    m_window->findChild<QAction *>(QStringLiteral("Menu_View_WalkMap"))->trigger();
    const WalkMapWidget &map = *m_window->walkTools()->mapView();
    const auto confidences = [&map] {
        return mapTexts(map).filter(QRegularExpression(QStringLiteral("^0\\.\\d\\d$")));
    };
    QUndoStack &history = m_window->document().history();
    review().reject(1);
    const QStringList left{AllFour[0], AllFour[2], AllFour[3]};

    // One accepted, undone: its line, its cell and its arrow come back.
    review().accept(1);
    QCOMPARE(lines(*m_window, review()), (QStringList{AllFour[0], AllFour[3]}));
    QTRY_COMPARE(confidences(), (QStringList{"0.50", "0.90"}));
    history.undo();
    QCOMPARE(linkOf(*m_window, "b.jpg", Down), QStringLiteral("-"));
    QCOMPARE(lines(*m_window, review()), left);
    QTRY_COMPARE(confidences(), (QStringList{"0.50", "0.90", "0.90"}));
    QCOMPARE(review().findChild<QLabel *>(QStringLiteral("SuggestionStatus"))->text(),
             QStringLiteral("Предложено связей: 3"));
    auto *list = review().findChild<QTableWidget *>(QStringLiteral("SuggestionList"));
    QCOMPARE(list->rowCount(), 3);
    QCOMPARE(list->item(1, 0)->text(), QStringLiteral("b.jpg"));
    emit list->cellDoubleClicked(1, 0);
    QCOMPARE(m_window->document().currentPhoto(), photo(*m_window, "b.jpg"));
    QVERIFY(!m_window->hrefCell(Down)->proposal().isNull());
    // A redo takes the cell again.
    history.redo();
    QCOMPARE(linkOf(*m_window, "b.jpg", Down), QStringLiteral("a.htm"));
    QCOMPARE(lines(*m_window, review()), (QStringList{AllFour[0], AllFour[3]}));
    QVERIFY(m_window->hrefCell(Down)->proposal().isNull());
    history.undo();

    // All accepted in one step, undone in one; the rejected one stays away.
    review().acceptAll();
    QCOMPARE(lines(*m_window, review()), QStringList());
    QTRY_COMPARE(confidences(), QStringList());
    history.undo();
    QCOMPARE(lines(*m_window, review()), left);
    QTRY_COMPARE(confidences(), (QStringList{"0.50", "0.90", "0.90"}));
}

void SuggestionReviewTest::proposalsAmongChosenPhotos() {
    PhotoBlockWidget &block = *m_window->photoBlock();
    auto &canvas = *static_cast<PhotoBlockCanvas *>(block.widget());
    const WalkDocument &document = m_window->document();
    const int a = photo(*m_window, "a.jpg"), b = photo(*m_window, "b.jpg"),
              c = photo(*m_window, "c.jpg"), plain = photo(*m_window, "plain.jpg");
    const auto click = [&](int index, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(&canvas, Qt::LeftButton, modifiers, canvas.imageRect(index).center());
    };
    auto *status = review().findChild<QLabel *>(QStringLiteral("SuggestionStatus"));

    // Chosen with Ctrl in the photo block: a and c, b left out. Nothing is opened.
    click(a, Qt::ControlModifier);
    click(c, Qt::ControlModifier);
    QCOMPARE(document.selectedPhotos(), (std::vector<int>{a, c}));
    QCOMPARE(block.selectedPhotos(), (std::vector<int>{a, c}));
    QVERIFY(!document.hasOpenPhoto());
    suggest();
    QCOMPARE(lines(*m_window, review()),
             (QStringList{"a.jpg forward c.jpg 0.50", "c.jpg down a.jpg 0.50"}));
    QVERIFY2(status->text().contains(QStringLiteral("между выбранными фотографиями: 2")),
             qPrintable(status->text()));

    // On the map with Ctrl: b joins them, and the map frames the three.
    m_window->findChild<QAction *>(QStringLiteral("Menu_View_WalkMap"))->trigger();
    WalkMapWidget &map = *m_window->walkTools()->mapView();
    QVERIFY(map.isVisible());
    QTest::mouseClick(map.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      map.mapFromScene(map.photoCentre(b)));
    QCOMPARE(document.selectedPhotos(), (std::vector<int>{a, b, c}));
    QCOMPARE(block.selectedPhotos(), (std::vector<int>{a, b, c}));
    suggest();
    QCOMPARE(lines(*m_window, review()), AllFour);
    m_window->findChild<QAction *>(QStringLiteral("Menu_View_WalkMap"))->trigger();
    const auto frames = [&map] {
        for (const QGraphicsItem *item : map.scene()->items())
            if (const auto *path = dynamic_cast<const QGraphicsPathItem *>(item);
                path && path->pen().color() == map.palette().color(QPalette::Highlight))
                return path->path().toSubpathPolygons().size();
        return qsizetype(0);
    };
    QCOMPARE(frames(), 3);
    const QDir folder(m_dir->path());
    map.saveMap(folder.filePath("three.png"));
    // Ctrl again takes it away.
    QTest::mouseClick(map.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      map.mapFromScene(map.photoCentre(b)));
    QCOMPARE(document.selectedPhotos(), (std::vector<int>{a, c}));
    QCOMPARE(frames(), 2);
    // The choice belongs to the window: a saved map does not show it.
    map.saveMap(folder.filePath("two.png"));
    QCOMPARE(QImage(folder.filePath("two.png")), QImage(folder.filePath("three.png")));

    // Esc lets all go: the whole folder again.
    block.setFocus();
    QTest::keyClick(&block, Qt::Key_Escape);
    QCOMPARE(document.selectedPhotos(), std::vector<int>());
    suggest();
    QCOMPARE(lines(*m_window, review()), AllFour);
    QVERIFY(!status->text().contains(QStringLiteral("выбранными")));

    // Shift adds the run from the photo chosen last; Space takes the focused one away.
    click(b, Qt::ControlModifier);
    click(plain, Qt::ShiftModifier);
    QCOMPARE(document.selectedPhotos(), (std::vector<int>{b, c, plain}));
    QTest::keyClick(&block, Qt::Key_Space);
    QCOMPARE(document.selectedPhotos(), (std::vector<int>{b, c}));
    QCOMPARE(block.focusedIndex(), plain);
    suggest();
    QCOMPARE(lines(*m_window, review()),
             (QStringList{"b.jpg forward c.jpg 0.50", "c.jpg down b.jpg 0.50"}));

    // One chosen photo is no group; a new folder forgets the choice.
    click(b, Qt::ControlModifier);
    QCOMPARE(document.selectedPhotos(), std::vector<int>{c});
    suggest();
    QCOMPARE(lines(*m_window, review()), AllFour);
    m_window->document().clear();
    QCOMPARE(block.selectedPhotos(), std::vector<int>());
}

void SuggestionReviewTest::proposingStopped() {
    auto &tools = *m_window->findChild<SuggestionTools *>();
    auto *cancel = m_window->findChild<QPushButton *>(QStringLiteral("button_CancelSuggest"));
    QVERIFY(cancel->isHidden());
    QSignalSpy finished(&tools, &SuggestionTools::proposingFinished);
    suggestAction()->trigger();
    // Under way on its own thread: the window's thread is free, the command waits for it,
    // and the status bar shows how far it is with a button to stop it.
    QVERIFY(tools.proposing());
    QVERIFY(!suggestAction()->isEnabled());
    QVERIFY(!cancel->isHidden());
    QVERIFY2(m_window->statusBar()->currentMessage().startsWith(QStringLiteral("Предлагаю связи")),
             qPrintable(m_window->statusBar()->currentMessage()));
    // Asked again meanwhile, it starts nothing more.
    tools.suggestLinks();
    cancel->click();
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.count(), 1);
    QVERIFY(!tools.proposing());
    QCOMPARE(lines(*m_window, review()), QStringList());
    QVERIFY(!review().isVisible());
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Предложение связей остановлено"));
    QVERIFY(suggestAction()->isEnabled());
    QVERIFY(cancel->isHidden());
    // Once more, to the end.
    suggest();
    QCOMPARE(lines(*m_window, review()), AllFour);
}

QTEST_MAIN(SuggestionReviewTest)
#include "SuggestionReviewTest.moc"
