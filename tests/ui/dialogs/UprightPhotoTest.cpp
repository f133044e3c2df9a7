// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"
#include "MainWindow.h"
#include "PhotoBlockWidget.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "WindowActions.h"
#include "WorkspaceFixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// The panel's view as the web engine's own type.
QWebEngineView *webView(const BrowserPanel &panel) {
    return qobject_cast<QWebEngineView *>(panel.view());
}

Corners cornersOf(const QImage &image, QRect area) {
    const int inset = 4;
    return {image.pixelColor(area.left() + inset, area.top() + inset),
            image.pixelColor(area.right() - inset, area.top() + inset),
            image.pixelColor(area.left() + inset, area.bottom() - inset),
            image.pixelColor(area.right() - inset, area.bottom() - inset)};
}

// Where the page's first image lies in the view, as the browser laid it out.
QRect imageRect(QWebEngineView *view) {
    QVariant result;
    bool done = false;
    view->page()->runJavaScript(
        "(function() { const r = document.images[0].getBoundingClientRect();"
        " return JSON.stringify({x: r.x, y: r.y, w: r.width, h: r.height}); })()",
        [&](const QVariant &value) {
            result = value;
            done = true;
        });
    if (!QTest::qWaitFor([&] { return done; }, 30000))
        return {};
    const QJsonObject rect = QJsonDocument::fromJson(result.toString().toUtf8()).object();
    return QRect(rect["x"].toInt(), rect["y"].toInt(), rect["w"].toInt(), rect["h"].toInt());
}

} // namespace

class UprightPhotoTest : public QObject {
    Q_OBJECT

private slots:
    void photoShownAndPublishedUpright_data();
    void photoShownAndPublishedUpright();
};

void UprightPhotoTest::photoShownAndPublishedUpright_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<Corners>("corners");
    QTest::addColumn<QStringList>("pageLines");
    const QColor TL = TopLeft, TR = TopRight, BL = BottomLeft, BR = BottomRight;
    // Stored 200 by 152: the page shows it 2 pixels smaller each way, and the areas are
    // laid out on the preview, 4 smaller.
    const QStringList landscape{
        "<IMG SRC='Photo.jpg' WIDTH='198' HEIGHT='150' BORDER=0 ALT='' USEMAP='#Photo_Map'>",
        "<AREA SHAPE='rect' ALT='Вверх' COORDS='67,2,132,51' HREF='p1.htm'>",
        "<AREA SHAPE='rect' ALT='Вправо' COORDS='132,51,197,100' HREF='p1.htm'>",
    };
    const QStringList portrait{
        "<IMG SRC='Photo.jpg' WIDTH='150' HEIGHT='198' BORDER=0 ALT='' USEMAP='#Photo_Map'>",
        "<AREA SHAPE='rect' ALT='Вверх' COORDS='51,2,100,67' HREF='p1.htm'>",
        "<AREA SHAPE='rect' ALT='Вправо' COORDS='100,67,149,132' HREF='p1.htm'>",
    };
    QTest::newRow("1 landscape") << 1 << QSize(200, 152) << Corners{TL, TR, BL, BR} << landscape;
    QTest::newRow("3 landscape upside down")
        << 3 << QSize(200, 152) << Corners{BR, BL, TR, TL} << landscape;
    QTest::newRow("6 portrait") << 6 << QSize(152, 200) << Corners{BL, TL, BR, TR} << portrait;
    QTest::newRow("8 portrait") << 8 << QSize(152, 200) << Corners{TR, BR, TL, BL} << portrait;
}

void UprightPhotoTest::photoShownAndPublishedUpright() {
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(Corners, corners);
    QFETCH(QStringList, pageLines);
    QTemporaryDir dir;
    writeQuarteredPhoto(dir.path(), "Photo.jpg", {200, 152}, exifSegment(orientation));
    writePhoto(dir.path(), "Tree.jpg", {64, 48});
    writePage(dir.path(), "Photo.htm", linkedRecord({{Up, 1}, {Right, 1}}));
    auto window = openWindow(dir.path());

    PhotoBlockWidget *block = window->photoBlock();
    QCOMPARE(block->photoSize(0), upright);
    const QImage thumbnail = block->thumbnail(0);
    QVERIFY2(sameCorners(cornersOf(thumbnail, thumbnail.rect()), corners),
             qPrintable(describe(cornersOf(thumbnail, thumbnail.rect()))));

    QTest::mouseDClick(block->thumbnailWidget(0), Qt::LeftButton);
    QCOMPARE(window->document().currentPhoto(), 0);
    const QImage preview = window->previewImage()->picture();
    QCOMPARE(preview.size(), upright);
    QVERIFY2(sameCorners(cornersOf(preview, preview.rect()), corners),
             qPrintable(describe(cornersOf(preview, preview.rect()))));
    QCOMPARE(window->previewFrame()->photoSize(), upright);

    window->actions().generatePage()->trigger();
    const QStringList page = window->pagePane()->toPlainText().split(u'\n');
    for (const QString &line : pageLines)
        QVERIFY2(page.contains(line), qPrintable(line));
    // The data block's image size lines, the 11th and 12th after its marker.
    const qsizetype marker = page.indexOf(PageDataBlock::Marker);
    QVERIFY(marker >= 0);
    QCOMPARE(page.mid(marker + 11, 2), QStringList({QString::number(upright.width() - 2),
                                                    QString::number(upright.height() - 2)}));

    // A visitor's browser turns the photo by the same tag and draws it in the page's box.
    const QString pagePath = dir.filePath("Photo.htm");
    PageTextFile::writeLines(pagePath, page);
    BrowserPanel browser;
    browser.resize(400, 400);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    browser.navigate(pagePath);
    QVERIFY(webView(browser));
    QSignalSpy loaded(webView(browser), &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    const QRect shown = imageRect(webView(browser));
    QCOMPARE(shown.size(), upright - QSize(2, 2));
    QTRY_VERIFY2(sameCorners(cornersOf(webView(browser)->grab().toImage(), shown), corners),
                 qPrintable(describe(cornersOf(webView(browser)->grab().toImage(), shown))));
}

QTEST_MAIN(UprightPhotoTest)
#include "UprightPhotoTest.moc"
