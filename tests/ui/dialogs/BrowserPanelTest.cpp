// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWebEngineHistory>
#include <QWebEngineView>

using namespace pelorin;

class BrowserPanelTest : public QObject {
    Q_OBJECT

private slots:
    void viewCreatedOnFirstNavigation();
    void earlierPagesLeaveTheHistory();
    void pageScriptReadsNoOtherFile();
};

namespace {

// The panel's view as the web engine's own type.
QWebEngineView *webView(const BrowserPanel &panel) {
    return qobject_cast<QWebEngineView *>(panel.view());
}

QString writePage(const QTemporaryDir &dir, const QString &name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("<html><body>walk</body></html>") < 0)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

void BrowserPanelTest::viewCreatedOnFirstNavigation() {
    BrowserPanel panel;
    QCOMPARE(panel.objectName(), QStringLiteral("Panel7"));
    QVERIFY(!webView(panel));
    QVERIFY(!panel.findChild<QWebEngineView *>());

    // A page that was never saved is still navigated to.
    const QString missing = QStringLiteral("/no/such/folder/a.b.htm");
    panel.navigate(missing);
    QCOMPARE(panel.lastPath(), missing);
    QWebEngineView *view = webView(panel);
    QVERIFY(view);
    QCOMPARE(view->objectName(), QStringLiteral("CppWebBrowser1"));
    QCOMPARE(view->parentWidget(), &panel);
    QSignalSpy loaded(view, &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.first().at(0).toBool(), false);
    QCOMPARE(view->url(), QUrl::fromLocalFile(missing));

    panel.navigate(missing);
    QCOMPARE(webView(panel), view);
    QCOMPARE(panel.findChildren<QWebEngineView *>().size(), 1);
}

void BrowserPanelTest::earlierPagesLeaveTheHistory() {
    QTemporaryDir dir;
    const QString first = writePage(dir, "Gate.htm");
    const QString second = writePage(dir, "Tree.htm");
    BrowserPanel panel;
    panel.resize(200, 150);
    panel.show();

    panel.navigate(first);
    QSignalSpy loaded(webView(panel), &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    panel.navigate(second);
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.last().at(0).toBool(), true);

    QCOMPARE(webView(panel)->url(), QUrl::fromLocalFile(second));
    QVERIFY(!webView(panel)->history()->canGoBack());
}

// A page of a folder someone else filled runs its script in the preview: it may read no
// other local file, neither beside it nor elsewhere.
void BrowserPanelTest::pageScriptReadsNoOtherFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile secret(dir.filePath("secret.txt"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    QVERIFY(secret.write("secret-content") > 0);
    secret.close();
    const QString page = dir.filePath("a.htm");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray script =
        "<html><body><script>\n"
        "var got = [];\n"
        "['" +
        QUrl::fromLocalFile(secret.fileName()).toEncoded() +
        "', 'file:///etc/passwd']"
        ".forEach(function (url) {\n"
        "  try { var x = new XMLHttpRequest(); x.open('GET', url, false); x.send();\n"
        "        got.push(x.responseText.length > 0 ? 'read' : 'empty'); }\n"
        "  catch (e) { got.push('refused'); }\n"
        "});\n"
        "document.title = got.join(',');\n"
        "</script></body></html>";
    QVERIFY(file.write(script) == script.size());
    file.close();
    BrowserPanel panel;
    panel.resize(200, 150);
    panel.show();

    panel.navigate(page);
    QSignalSpy loaded(webView(panel), &QWebEngineView::loadFinished);
    QVERIFY(loaded.wait(60000));
    QCOMPARE(loaded.last().at(0).toBool(), true);

    // The title comes from the page's process; it is waited for, not timed.
    QTRY_VERIFY_WITH_TIMEOUT(webView(panel)->title().contains(','), 60000);
    QCOMPARE(webView(panel)->title(), QStringLiteral("refused,refused"));
}

QTEST_MAIN(BrowserPanelTest)
#include "BrowserPanelTest.moc"
