// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"
#include "MainWindow.h"
#include "ProgramModule.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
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
    void missingModuleIsReported();
};

void WebEngineOnDemandTest::windowStartsWithoutTheEngine() {
    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window = MainWindow::startUp(dir.path());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(!loaded("libQt6WebEngineCore"));
    QVERIFY(!loaded("pelorin-webview"));

    BrowserPanel *panel = window->browserPanel();
    panel->navigate(dir.filePath(QStringLiteral("Gate.htm")));
    QVERIFY(panel->view());
    QCOMPARE(panel->view()->objectName(), QStringLiteral("CppWebBrowser1"));
    QCOMPARE(panel->view()->property("url").toUrl(),
             QUrl::fromLocalFile(dir.filePath(QStringLiteral("Gate.htm"))));
    QVERIFY(loaded("libQt6WebEngineCore"));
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
