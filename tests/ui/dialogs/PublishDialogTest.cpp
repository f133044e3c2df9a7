// SPDX-License-Identifier: GPL-3.0-or-later
#include "PublishDialog.h"
#include "ModalDialogCloser.h"
#include "PublishFixture.h"
#include "TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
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
    void tellsTheSiteAsAVisitorWalksIt();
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
        // The walk's name: the folder's unless one is given.
        auto *title = dialog.findChild<QLineEdit *>(QStringLiteral("WalkTitle"));
        QCOMPARE(title->text(), QString());
        QCOMPARE(title->placeholderText(), QFileInfo(walk.path()).fileName());
        title->setText(QStringLiteral(" Вдоль реки "));
        publishInto(dialog, site.path());
        QCOMPARE(status(dialog),
                 QStringLiteral("Прогулка опубликована в %1: 2 фотографии, новых снимков для сети "
                                "2, записано 8 файлов, удалено 0 файлов.\n"
                                "Из начала доступно 2 из 2.")
                     .arg(site.path()));
        // Nothing to look into.
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("OpenWalkCheck"))->isHidden());
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("Publish"))->isEnabled());
    }
    QVERIFY(QFileInfo::exists(site.path() + QStringLiteral("/a.html")));
    // The start the window marked leads the start page's button.
    QFile index(site.path() + QStringLiteral("/index.html"));
    QVERIFY(index.open(QIODevice::ReadOnly));
    const QString indexText = QString::fromUtf8(index.readAll());
    QVERIFY(indexText.contains(QStringLiteral("<a class=\"start\" href=\"b.html\">")));
    QVERIFY(indexText.contains(QStringLiteral("<h1>Вдоль реки</h1>")));
    // The next time, for this walk, the same site folder and name; another walk has none yet.
    QCOMPARE(PublishDialog::rememberedSiteFolder(walk.path()), site.path());
    PublishDialog again(walk.path(), {});
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("SiteFolder"))->text(), site.path());
    QCOMPARE(again.findChild<QLineEdit *>(QStringLiteral("WalkTitle"))->text(),
             QStringLiteral("Вдоль реки"));
    QCOMPARE(PublishDialog::rememberedSiteFolder(walk.path() + QStringLiteral("/other")),
             QString());
}

// b.jpg was deleted after a's page was written; c and d link only each other.
void PublishDialogTest::tellsTheSiteAsAVisitorWalksIt() {
    QTemporaryDir walk, site;
    for (const char *name : {"a.jpg", "c.jpg", "d.jpg"})
        writeQuarteredPhoto(walk.path(), QString::fromLatin1(name), QSize(300, 200), {});
    writeWalkPage(walk.path(), QStringLiteral("a.jpg"), {QStringLiteral("4 b.jpg")});
    writeWalkPage(walk.path(), QStringLiteral("c.jpg"), {QStringLiteral("5 d.jpg")});
    writeWalkPage(walk.path(), QStringLiteral("d.jpg"), {QStringLiteral("3 c.jpg")});
    PublishDialog dialog(walk.path(), {});
    publishInto(dialog, site.path());
    const QStringList lines = status(dialog).split(u'\n');
    QCOMPARE(lines.mid(1),
             (QStringList{"a.jpg, «Вперёд»: ссылка на b.htm убрана — этой страницы нет в "
                          "опубликованной прогулке",
                          "a.jpg: тупик — со страницы никуда не уйти",
                          "c.jpg: из начала прогулки до этой фотографии не дойти",
                          "d.jpg: из начала прогулки до этой фотографии не дойти",
                          "Из начала доступно 1 из 3."}));
    // The way to the findings in the window.
    auto *openCheck = dialog.findChild<QPushButton *>(QStringLiteral("OpenWalkCheck"));
    QVERIFY(!openCheck->isHidden());
    QVERIFY(!dialog.checkRequested());
    openCheck->click();
    QVERIFY(dialog.checkRequested());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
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
