// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishDialog.h"
#include "ModalDialogCloser.h"
#include "PublishFixture.h"
#include "TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class PublishDialogTest : public QObject {
    Q_OBJECT

private slots:
    void publishesAndRemembersTheSiteFolder();
    void tellsWhyNothingWasPublished();
    void asksBeforeReplacingOthersFiles();
};

namespace {

QString status(const PublishDialog &dialog) {
    return dialog.findChild<QLabel *>(QStringLiteral("PublishStatus"))->text();
}

void publishInto(PublishDialog &dialog, const QString &site) {
    dialog.findChild<QLineEdit *>(QStringLiteral("SiteFolder"))->setText(site);
    dialog.findChild<QPushButton *>(QStringLiteral("Publish"))->click();
    QVERIFY(dialog.isPublishing());
    QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("Publish"))->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isPublishing(), 120000);
}

} // namespace

void PublishDialogTest::publishesAndRemembersTheSiteFolder() {
    QTemporaryDir walk, site;
    writeQuarteredPhoto(walk.path(), QStringLiteral("a.jpg"), QSize(900, 600), {});
    writeQuarteredPhoto(walk.path(), QStringLiteral("b.jpg"), QSize(600, 900), {});
    writeWalkPage(walk.path(), QStringLiteral("a.jpg"), {QStringLiteral("5 b.jpg")});
    writeWalkPage(walk.path(), QStringLiteral("b.jpg"), {QStringLiteral("3 a.jpg")});
    {
        // Pictures: a at 640 and 900, b at 600; pages a, b and index; style and script.
        PublishDialog dialog(walk.path(), QStringLiteral("b.jpg"));
        QCOMPARE(dialog.findChild<QLineEdit *>(QStringLiteral("SiteFolder"))->text(), QString());
        publishInto(dialog, site.path());
        QCOMPARE(status(dialog),
                 QStringLiteral("Прогулка опубликована в %1: фотографий 2, новых снимков для сети "
                                "2, записано файлов 8, удалено 0.")
                     .arg(site.path()));
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("Publish"))->isEnabled());
    }
    QVERIFY(QFileInfo::exists(site.path() + QStringLiteral("/a.html")));
    // The start the window marked leads the start page's button.
    QFile index(site.path() + QStringLiteral("/index.html"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    QVERIFY(index.readAll().contains("<a class=\"start\" href=\"b.html\">"));
    // The next time, for this walk, the same site folder; another walk has none yet.
    QCOMPARE(PublishDialog::rememberedSiteFolder(walk.path()), site.path());
    PublishDialog again(walk.path(), {});
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("SiteFolder"))->text(), site.path());
    QCOMPARE(PublishDialog::rememberedSiteFolder(walk.path() + QStringLiteral("/other")),
             QString());
}

void PublishDialogTest::tellsWhyNothingWasPublished() {
    QTemporaryDir walk;
    writeQuarteredPhoto(walk.path(), QStringLiteral("a.jpg"), QSize(300, 200), {});
    PublishDialog dialog(walk.path(), {});
    dialog.findChild<QPushButton *>(QStringLiteral("Publish"))->click();
    QCOMPARE(status(dialog), QStringLiteral("Выберите папку, в которую публиковать."));
    QVERIFY(!dialog.isPublishing());
    publishInto(dialog, walk.path() + QStringLiteral("/site"));
    QVERIFY2(status(dialog).startsWith(QStringLiteral("Прогулка не опубликована: В папке ")),
             qPrintable(status(dialog)));
}

// A first publishing into a folder that holds files under the site's names replaces them
// only when the user says so.
void PublishDialogTest::asksBeforeReplacingOthersFiles() {
    QTemporaryDir walk, site;
    writeQuarteredPhoto(walk.path(), QStringLiteral("a.jpg"), QSize(300, 200), {});
    writeWalkPage(walk.path(), QStringLiteral("a.jpg"), {});
    const QString usersPage = site.filePath(QStringLiteral("index.html"));
    putFile(usersPage, "mine");
    PublishDialog dialog(walk.path(), {});
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        QString question;
        ModalDialogCloser closer([&](QWidget *box) {
            question = static_cast<QMessageBox *>(box)->text();
            static_cast<QMessageBox *>(box)->button(answer)->click();
        });
        publishInto(dialog, site.path());
        QVERIFY2(question.contains(QStringLiteral("index.html")), qPrintable(question));
        if (answer == QMessageBox::No) {
            QCOMPARE(fileBytes(usersPage), QByteArray("mine"));
            QVERIFY(!QFileInfo::exists(site.filePath(QStringLiteral("a.html"))));
            QVERIFY2(status(dialog).startsWith(QStringLiteral("Прогулка не опубликована")),
                     qPrintable(status(dialog)));
        } else {
            QVERIFY(fileBytes(usersPage).contains("Начать прогулку"));
            QVERIFY(QFileInfo::exists(site.filePath(QStringLiteral("a.html"))));
            QVERIFY2(status(dialog).startsWith(QStringLiteral("Прогулка опубликована")),
                     qPrintable(status(dialog)));
        }
    }
}

QTEST_MAIN(PublishDialogTest)
#include "PublishDialogTest.moc"
