// SPDX-License-Identifier: GPL-3.0-or-later
#include "Direction.h"
#include "DirectionCellWidget.h"
#include "LinkAreaLayout.h"
#include "LinkAreaShape.h"
#include "LinkEditor.h"
#include "MainWindow.h"
#include "PageNames.h"
#include "PageSaver.h"
#include "PhotoBlockWidget.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "PreviewPaneWidget.h"
#include "SaveConflictQuestion.h"
#include "TestFiles.h"
#include "TestPhotos.h"
#include "WindowActions.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <memory>

using namespace pelorin;
using namespace pelorin::test;

namespace {

using Rects = QList<QRect>; // UpLeft, Forward, DownRight

// A pane of 600 by 450 with the nine areas of a photo of photoSize laid out, all links on.
struct ShownPane {
    std::unique_ptr<PreviewPaneWidget> pane = std::make_unique<PreviewPaneWidget>();
    std::array<LinkAreaShape *, DirectionCount> shapes{};

    explicit ShownPane(QSize photoSize) {
        pane->resize(600, 450);
        PreviewFrameWidget *frame = pane->frame();
        for (int d = 0; d < DirectionCount; ++d)
            shapes[size_t(d)] = new LinkAreaShape(frame);
        pane->show();
        if (!QTest::qWaitForWindowExposed(pane.get()))
            qFatal("pane not exposed");
        // The picture inside the frame's bevels, 2 pixels each way.
        const QSize picture = photoSize - QSize(4, 4);
        frame->setPictureSize(picture);
        LinkFlags on;
        on.fill(true);
        const LinkAreas areas =
            ComputeLinkAreas(picture.width(), picture.height(), on, false, false);
        for (int d = 0; d < DirectionCount; ++d) {
            const LinkAreaRect &area = areas[size_t(d)];
            frame->placeArea(shapes[size_t(d)],
                             QRect(area.Left, area.Top, area.Width, area.Height));
        }
    }

    Rects shown() const {
        return {shapes[UpLeft]->geometry(), shapes[Forward]->geometry(),
                shapes[DownRight]->geometry()};
    }
    Rects inPhoto() const {
        return {shapes[UpLeft]->area(), shapes[Forward]->area(), shapes[DownRight]->area()};
    }
};

} // namespace

class PreviewZoomTest : public QObject {
    Q_OBJECT

private slots:
    void fitsAndZooms_data();
    void fitsAndZooms();
    void zoomKeepsPointUnderPointer();
    void wheelAndMiddleButton();
    void fittingFollowsThePane();
    void pageIsTheSameAtAnyZoom();
    void cellsKeepProportions();
};

void PreviewZoomTest::fitsAndZooms_data() {
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("fitted");
    QTest::addColumn<Rects>("fittedAreas");
    QTest::addColumn<QSize>("zoomed");
    QTest::addColumn<Rects>("zoomedAreas");
    QTest::addColumn<Rects>("photoAreas");

    // In a pane of 600 by 450: the photo at the largest scale that shows it whole, never
    // above its own size; one step of 1.25 up from there.
    QTest::newRow("640 by 480, scale 0.9375")
        << QSize(640, 480) << QSize(600, 450)
        << Rects{{2, 2, 199, 148}, {201, 150, 198, 148}, {399, 298, 199, 148}} << QSize(750, 563)
        << Rects{{2, 2, 249, 186}, {251, 188, 248, 185}, {499, 373, 249, 185}}
        << Rects{{2, 2, 212, 158}, {214, 160, 212, 158}, {426, 318, 212, 158}};
    QTest::newRow("4000 by 3000, scale 0.15")
        << QSize(4000, 3000) << QSize(600, 450)
        << Rects{{0, 0, 200, 150}, {200, 150, 200, 150}, {400, 300, 200, 149}} << QSize(750, 563)
        << Rects{{0, 0, 250, 188}, {250, 188, 250, 187}, {500, 375, 250, 187}}
        << Rects{{2, 2, 1332, 998}, {1334, 1000, 1332, 998}, {2666, 1998, 1332, 998}};
    QTest::newRow("3000 by 4000 upright, scale 0.1125")
        << QSize(3000, 4000) << QSize(338, 450)
        << Rects{{0, 0, 113, 150}, {113, 150, 112, 150}, {225, 300, 112, 150}} << QSize(422, 563)
        << Rects{{0, 0, 141, 188}, {141, 188, 140, 187}, {281, 375, 140, 187}}
        << Rects{{2, 2, 998, 1332}, {1000, 1334, 998, 1332}, {1998, 2666, 998, 1332}};
}

void PreviewZoomTest::fitsAndZooms() {
    QFETCH(QSize, photo);
    QFETCH(QSize, fitted);
    QFETCH(Rects, fittedAreas);
    QFETCH(QSize, zoomed);
    QFETCH(Rects, zoomedAreas);
    QFETCH(Rects, photoAreas);
    ShownPane shown(photo);
    PreviewPaneWidget &pane = *shown.pane;
    PreviewFrameWidget *frame = pane.frame();

    QVERIFY(pane.isFitted());
    QCOMPARE(frame->size(), fitted);
    QCOMPARE(frame->previewImage()->geometry(),
             QRect(2, 2, fitted.width() - 4, fitted.height() - 4));
    QCOMPARE(shown.shown(), fittedAreas);
    QCOMPARE(shown.inPhoto(), photoAreas);
    // All of the photo is in sight, and nothing scrolls.
    QVERIFY(pane.viewport()->rect().contains(QRect(frame->pos(), frame->size())));
    QCOMPARE(pane.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(pane.verticalScrollBar()->maximum(), 0);

    pane.zoomIn();
    QVERIFY(!pane.isFitted());
    QCOMPARE(frame->size(), zoomed);
    QCOMPARE(shown.shown(), zoomedAreas);
    QCOMPARE(pane.horizontalScrollBar()->maximum() > 0, zoomed.width() > 600);
    QVERIFY(pane.verticalScrollBar()->maximum() > 0);

    // At the photo's own size the areas lie where the page's image map has them.
    pane.showActualSize();
    QCOMPARE(frame->scale(), 1.0);
    QCOMPARE(frame->size(), photo);
    QCOMPARE(shown.shown(), photoAreas);
    QCOMPARE(shown.inPhoto(), photoAreas);

    pane.fitToWindow();
    QVERIFY(pane.isFitted());
    QCOMPARE(frame->size(), fitted);
    QCOMPARE(shown.shown(), fittedAreas);
}

void PreviewZoomTest::zoomKeepsPointUnderPointer() {
    ShownPane shown(QSize(4000, 3000));
    PreviewPaneWidget &pane = *shown.pane;
    PreviewFrameWidget *frame = pane.frame();
    // The pointer over the photo point (1000, 2000) of the fitted photo (scale 0.15).
    const QPointF anchor = QPointF(frame->pos()) + QPointF(150, 300);

    pane.zoomAround(4, anchor);
    QCOMPARE(frame->scale(), 0.6);
    QCOMPARE(frame->size(), QSize(2400, 1800));
    // The same photo point, now at (600, 1200) of the frame, is still under the pointer.
    QCOMPARE(QPointF(frame->pos()) + QPointF(600, 1200), anchor);

    // Out again past the fitted scale: the frame is centred and does not scroll.
    pane.zoomAround(0.125, anchor);
    QCOMPARE(frame->size(), QSize(300, 225));
    const QRect inSight(frame->pos(), frame->size());
    QVERIFY(pane.viewport()->rect().contains(inSight));
    QVERIFY(std::abs(inSight.left() - (pane.viewport()->width() - 1 - inSight.right())) <= 1);
    QVERIFY(std::abs(inSight.top() - (pane.viewport()->height() - 1 - inSight.bottom())) <= 1);
}

void PreviewZoomTest::wheelAndMiddleButton() {
    ShownPane shown(QSize(4000, 3000));
    PreviewPaneWidget &pane = *shown.pane;
    PreviewFrameWidget *frame = pane.frame();
    QWidget *image = frame->previewImage();
    QWidget *viewport = pane.viewport();

    // A plain wheel turn over the photo does not zoom.
    const QPoint over = viewport->rect().center();
    QWheelEvent plain(over, viewport->mapToGlobal(over), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &plain);
    QCOMPARE(frame->scale(), 0.15);

    // Ctrl and two notches: two steps of 1.25.
    QWheelEvent ctrl(over, viewport->mapToGlobal(over), QPoint(), QPoint(0, 240), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &ctrl);
    QCOMPARE(frame->size(), QSize(938, 703)); // 4000 and 3000 at 0.234375
    QVERIFY(!pane.isFitted());

    // The middle button drags the photo: 40 to the left and 30 up scrolls as much.
    QScrollBar *across = pane.horizontalScrollBar();
    QScrollBar *down = pane.verticalScrollBar();
    across->setValue(100);
    down->setValue(100);
    const QPoint from(200, 200);
    QTest::mousePress(image, Qt::MiddleButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(40, 30)),
                     QPointF(image->mapToGlobal(from - QPoint(40, 30))), Qt::NoButton,
                     Qt::MiddleButton, Qt::NoModifier);
    QApplication::sendEvent(image, &move);
    QTest::mouseRelease(image, Qt::MiddleButton, {}, from - QPoint(40, 30));
    QCOMPARE(across->value(), 140);
    QCOMPARE(down->value(), 130);
}

void PreviewZoomTest::fittingFollowsThePane() {
    ShownPane shown(QSize(4000, 3000));
    PreviewPaneWidget &pane = *shown.pane;
    pane.resize(300, 450);
    QCOMPARE(pane.frame()->size(), QSize(300, 225));
    QCOMPARE(shown.shapes[Forward]->geometry(), QRect(100, 75, 100, 75));

    // Once zoomed, the scale stays when the pane changes.
    pane.showActualSize();
    pane.resize(600, 450);
    QCOMPARE(pane.frame()->size(), QSize(4000, 3000));
    // A small photo fitted is shown at its own size, not enlarged.
    pane.fitToWindow();
    pane.frame()->setPictureSize(QSize(316, 236));
    QCOMPARE(pane.frame()->size(), QSize(320, 240));
}

void PreviewZoomTest::pageIsTheSameAtAnyZoom() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", QSize(4000, 3000));
    writePhoto(dir.path(), "b.jpg", QSize(640, 480));
    MainWindow window(dir.path());
    window.resize(1280, 1000);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.reloadFolder();
    PreviewPaneWidget *pane = window.previewPane();
    const QString page = QDir(dir.path()).filePath("a.htm");

    // Links Right of a to b as the user does, at the view the pane has, and saves.
    const auto linkAndSave = [&] {
        window.linkEditor()->linkThumbnail(1, Right);
        window.actions().savePage()->trigger();
        return fileBytes(page);
    };

    QTest::mouseDClick(window.photoBlock()->thumbnailWidget(0), Qt::LeftButton);
    QVERIFY(pane->isFitted());
    QVERIFY(pane->frame()->scale() < 0.2);
    // All nine areas' room is in sight: the whole photo.
    QVERIFY(pane->viewport()->rect().contains(QRect(pane->frame()->pos(), pane->frame()->size())));
    pane->zoomIn();
    pane->zoomIn();
    const QByteArray zoomedPage = linkAndSave();
    QVERIFY(!zoomedPage.isEmpty());
    // The area in photo pixels: the displayed 3996 by 2996 in cells of 1332 by 998.
    QVERIFY(zoomedPage.contains("COORDS='2666,1000,3998,1998'"));

    // Whatever the second save writes, it writes anew; the page changed meanwhile is
    // replaced, as the user agrees to.
    putFile(page, "old");
    window.pageSaver()->conflictQuestion()->setAsk(
        [](const QString &) { return SaveConflictQuestion::Answer::Overwrite; });
    QTest::mouseDClick(window.photoBlock()->thumbnailWidget(0), Qt::LeftButton);
    window.hrefCell(Right)->setFocus();
    QTest::keyClick(window.hrefCell(Right), Qt::Key_Delete);
    // The View menu's "Исходный размер" (Ctrl+Alt+0).
    auto *actualSize = window.findChild<QAction *>(QStringLiteral("Menu_View_ActualSize"));
    QVERIFY(window.findChild<QMenu *>(QStringLiteral("Menu_View"))->actions().contains(actualSize));
    QCOMPARE(actualSize->shortcut(), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_0));
    actualSize->trigger();
    QCOMPARE(pane->frame()->scale(), 1.0);
    QCOMPARE(linkAndSave(), zoomedPage);

    // "По размеру окна" (Ctrl+0) brings the whole photo back.
    auto *fit = window.findChild<QAction *>(QStringLiteral("Menu_View_Fit"));
    QCOMPARE(fit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_0));
    fit->trigger();
    QVERIFY(pane->isFitted() && fit->isChecked());
    QVERIFY(pane->viewport()->rect().contains(QRect(pane->frame()->pos(), pane->frame()->size())));
}

void PreviewZoomTest::cellsKeepProportions() {
    // A landscape photo in a tall cell: bands above and below, the photo unsqueezed.
    QImage landscape(40, 30, QImage::Format_RGB32);
    landscape.fill(Qt::red);
    DirectionCellWidget cell;
    cell.setFocusPolicy(Qt::NoFocus);
    cell.resize(40, 90);
    cell.setPicture(landscape);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    const QImage grabbed = cell.grab().toImage();
    QCOMPARE(grabbed.pixelColor(20, 45), QColor(Qt::red));
    QCOMPARE(grabbed.pixelColor(20, 31), QColor(Qt::red));
    QVERIFY(grabbed.pixelColor(20, 25) != QColor(Qt::red));
    QVERIFY(grabbed.pixelColor(20, 65) != QColor(Qt::red));

    // A thumbnail made to fill its box, of an upright photo: shown upright, 67 by 90 from
    // x 11 in a cell of 90 by 90.
    cell.resize(90, 90);
    cell.setProportions(QSize(3000, 4000));
    const QImage upright = cell.grab().toImage();
    QCOMPARE(upright.pixelColor(45, 2), QColor(Qt::red));
    QCOMPARE(upright.pixelColor(13, 45), QColor(Qt::red));
    QVERIFY(upright.pixelColor(8, 45) != QColor(Qt::red));
    QVERIFY(upright.pixelColor(81, 45) != QColor(Qt::red));
}

QTEST_MAIN(PreviewZoomTest)
#include "PreviewZoomTest.moc"
