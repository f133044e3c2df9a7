// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"
#include "MainWindow.h"
#include "ProgramModule.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QOpenGLContext>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;

namespace {

// Whether a library whose file name contains name is loaded into this process.
bool loaded(const char *name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/maps");
    return maps.readAll().contains(name);
}

} // namespace

class WebEngineOnDemandTest : public QObject {
    Q_OBJECT

private slots:
    void windowStartsWithoutTheEngine();
    void firstPreviewShowsThePage();
    void missingModuleIsReported();
};

void WebEngineOnDemandTest::windowStartsWithoutTheEngine() {
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window = MainWindow::startUp(dir.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!loaded("libQt6WebEngineCore"));
    QVERIFY(!loaded("pelorin-webview"));
    // Nor any OpenGL: no context shared for the engine, made with the application object,
    // and none of Mesa's libraries, which such a context loads where there is a display.
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts));
    QVERIFY(!QOpenGLContext::globalShareContext());
    for (const char *library : {"swrast_dri", "libGLX_mesa", "libEGL_mesa", "libLLVM"})
        QVERIFY2(!loaded(library), library);

    // Loaded after the application object, the engine warns of it: the panel keeps those
    // warnings, which the design makes, out of the program's messages.
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("initialized from a plugin|AA_ShareOpenGLContexts")));
    BrowserPanel *panel = window->browserPanel();
    panel->navigate(dir.filePath(QStringLiteral("Gate.htm")));
    QVERIFY(panel->view());
    QCOMPARE(panel->view()->objectName(), QStringLiteral("CppWebBrowser1"));
    QCOMPARE(panel->view()->property("url").toUrl(),
             QUrl::fromLocalFile(dir.filePath(QStringLiteral("Gate.htm"))));
    QVERIFY(loaded("libQt6WebEngineCore"));
}

// The engine, started after the application object as the window starts it, draws the page.
void WebEngineOnDemandTest::firstPreviewShowsThePage() {
    QTemporaryDir dir;
    const QString page = dir.filePath(QStringLiteral("Gate.htm"));
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write("<html><body style='margin:0;background:#00ffff'></body></html>") > 0);
    file.close();
    BrowserPanel panel;
    panel.resize(200, 150);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    panel.navigate(page);
    QVERIFY(panel.view());
    QSignalSpy finished(panel.view(), SIGNAL(loadFinished(bool)));
    QVERIFY(finished.wait(60000));
    QCOMPARE(finished.first().at(0).toBool(), true);
    // Drawn once the engine hands its first frame over.
    const auto centre = [&panel] {
        const QImage shown = panel.view()->grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() / 2);
    };
    QTRY_COMPARE_WITH_TIMEOUT(centre(), QColor(0, 255, 255), 60000);
}

void WebEngineOnDemandTest::missingModuleIsReported() {
    QTemporaryDir dir;
    const ProgramModule module(QStringLiteral("pelorin-webview.so"));
    if (QFileInfo::exists(module.candidates().last()))
        QSKIP("the program is installed on this machine: its module would be found");
    const QByteArray kept = qgetenv("PELORIN_MODULE_DIR");
    qputenv("PELORIN_MODULE_DIR", QFile::encodeName(dir.path()));
    BrowserPanel panel;
    panel.navigate(dir.filePath(QStringLiteral("Gate.htm")));
    qputenv("PELORIN_MODULE_DIR", kept);
    QVERIFY(!panel.view());
    const auto *label = panel.findChild<QLabel *>();
    QVERIFY(label);
    const QString text = label->text();
    QVERIFY2(text.startsWith(QStringLiteral("Просмотр страниц недоступен: не найден модуль "
                                            "pelorin-webview.so (") +
                             dir.filePath(QStringLiteral("pelorin-webview.so")) + ", "),
             qPrintable(text));
    // Asking again changes nothing.
    panel.navigate(dir.filePath(QStringLiteral("Tree.htm")));
    QCOMPARE(panel.findChildren<QLabel *>().size(), 1);
}

QTEST_MAIN(WebEngineOnDemandTest)
#include "WebEngineOnDemandTest.moc"
