// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"
#include "MainWindow.h"
#include "PhotoBlockWidget.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "WorkspaceFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using namespace pelorin;
using namespace pelorin::test;

class PagePreviewTest : public QObject {
    Q_OBJECT

private slots:
    void coveringPanelFillsThePane_data();
    void coveringPanelFillsThePane();
    void pageShownFromItsCorner();
    void photoComesBack_data();
    void photoComesBack();
};

namespace {

// The panel's view as the web engine's own type.
QWebEngineView *webView(const BrowserPanel &panel) {
    return qobject_cast<QWebEngineView *>(panel.view());
}

const QColor CornerColour(255, 255, 0);
const QColor PageColour(0, 255, 255);

// A photo larger than the preview pane, red on the left and blue on the right, and a cyan
// page for it with a yellow corner, larger still, so that the page needs scroll bars.
std::unique_ptr<MainWindow> openWalk(const QTemporaryDir &dir) {
    writePhoto(dir.path(), "Gate.jpg", {640, 480});
    writePhoto(dir.path(), "Tree.jpg", {64, 48});
    writeFile(dir.path(), "Gate.htm",
              "<html><body style='margin:0;background:#00ffff'>"
              "<div style='width:120px;height:120px;background:#ffff00'></div>"
              "<div style='width:1000px;height:1000px'></div></body></html>");
    auto window = openWindow(dir.path());
    QTest::mouseDClick(window->photoBlock()->thumbnailWidget(0), Qt::LeftButton);
    if (window->document().currentPhoto() != 0)
        qFatal("Gate.jpg not selected");
    return window;
}

// Previews the current photo's page with the tool button and waits until it is loaded.
bool previewAndWait(MainWindow &window) {
    QTest::mouseClick(toolButton(window, "button_ViewE"), Qt::LeftButton);
    QWebEngineView *view = webView(*window.browserPanel());
    if (!view)
        return false;
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    return loaded.wait(60000) && loaded.first().at(0).toBool();
}

// The frame's own widgets in stacking order, bottom first.
QWidgetList stackOf(const QWidget *frame) {
    QWidgetList stack;
    for (QObject *child : frame->children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            stack << widget;
    return stack;
}

} // namespace

void PagePreviewTest::coveringPanelFillsThePane_data() {
    QTest::addColumn<QSize>("frameSize");
    // Whatever the frame's size, centred in a 162 by 210 pane as the pane places it.
    QTest::newRow("smaller than the pane") << QSize(100, 80);
    QTest::newRow("larger both ways") << QSize(800, 600);
    QTest::newRow("wider only") << QSize(400, 100);
}

void PagePreviewTest::coveringPanelFillsThePane() {
    QFETCH(QSize, frameSize);
    QWidget pane;
    pane.resize(162, 210);
    auto *frame = new PreviewFrameWidget(&pane);
    auto *panel = new QWidget;
    frame->addCoveringPanel(panel);
    // Beside the frame, over it: the page is not cut to the frame's part of the pane.
    QCOMPARE(panel->parentWidget(), &pane);
    // Hidden widgets get their move and resize events only when shown.
    pane.show();
    frame->resize(frameSize);
    frame->move((162 - frameSize.width()) / 2, (210 - frameSize.height()) / 2);
    QCOMPARE(panel->geometry(), QRect(0, 0, 162, 210));

    // The pane grows: so does the page.
    pane.resize(163, 211);
    QCOMPARE(panel->geometry(), QRect(0, 0, 163, 211));
}

void PagePreviewTest::pageShownFromItsCorner() {
    QTemporaryDir dir;
    auto window = openWalk(dir);
    BrowserPanel *panel = window->browserPanel();
    // The web engine starts only when a page is first previewed.
    QVERIFY(!webView(*panel));

    QVERIFY(previewAndWait(*window));

    PreviewFrameWidget *frame = window->previewFrame();
    QWidget *pane = frame->parentWidget();
    QVERIFY(panel->isVisible());
    // Over the photo, the page fills all of the pane, whatever the photo's scale.
    QCOMPARE(stackOf(pane).last(), panel);
    QCOMPARE(QRect(panel->mapTo(pane, QPoint(0, 0)), panel->size()), pane->rect());
    QWebEngineView *view = webView(*panel);
    QTRY_VERIFY(view->isVisible());
    QCOMPARE(view->geometry(), panel->rect());

    // The pane shows the page from its top-left corner, not its middle nor the red and blue
    // photo under it.
    QTRY_COMPARE(pane->grab().toImage().pixelColor(3, 3), CornerColour);
    QCOMPARE(pane->grab().toImage().pixelColor(pane->width() - 30, pane->height() / 2), PageColour);
}

void PagePreviewTest::photoComesBack_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("photo view command") << "button_ViewFotoBlock";
    QTest::newRow("photo selection") << "select";
    QTest::newRow("folder reload") << "reload";
}

void PagePreviewTest::photoComesBack() {
    QFETCH(QString, action);
    QTemporaryDir dir;
    auto window = openWalk(dir);
    QVERIFY(previewAndWait(*window));
    QVERIFY(window->browserPanel()->isVisible());

    if (action == QLatin1String("select"))
        QTest::mouseDClick(window->photoBlock()->thumbnailWidget(1), Qt::LeftButton);
    else if (action == QLatin1String("reload"))
        window->reloadFolder();
    else
        QTest::mouseClick(toolButton(*window, "button_ViewFotoBlock"), Qt::LeftButton);

    QVERIFY(!window->browserPanel()->isVisible());
    QVERIFY(window->previewImage()->isVisible());
    // The page lies over the frame in the pane, hidden until it is asked for again.
    const QWidgetList stack = stackOf(window->previewFrame()->parentWidget());
    QVERIFY(stack.contains(window->browserPanel()) && stack.contains(window->previewFrame()));
}

QTEST_MAIN(PagePreviewTest)
#include "PagePreviewTest.moc"
