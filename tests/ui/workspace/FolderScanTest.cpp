// SPDX-License-Identifier: GPL-3.0-or-later
#include "BrowserPanel.h"
#include "DirectionCellWidget.h"
#include "FileError.h"
#include "FolderBrowserWidget.h"
#include "LinkAreaShape.h"
#include "ModalDialogCloser.h"
#include "PhotoBlockWidget.h"
#include "PhotoSelector.h"
#include "PreviewImageWidget.h"
#include "WorkspaceFixture.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

namespace {

bool anyLinkAreaShown(const MainWindow &window) {
    for (int d = 0; d < DirectionCount; ++d) {
        if (window.areaShape(d)->isVisible())
            return true;
    }
    return false;
}

} // namespace

class FolderScanTest : public QObject {
    Q_OBJECT

private slots:
    void buildsBlockInListOrder();
    void marksPhotosWithPagesKeepingCase();
    void restoresRecordsAndLastPageSettings();
    void undecodablePhotoIsNamedAndScanGoesOn();
    void undecodablePhotoAtStartIsReported();
    void folderOfBadInputsIsScannedWhole();
    void loadCommandListsTheFolderAgain();
};

void FolderScanTest::buildsBlockInListOrder() {
    QTemporaryDir dir;
    const QStringList names{"e.jpg", "B.jpg", "a.jpg", "D.jpg", "c.jpg"};
    const QList<QSize> sizes{{64, 48}, {48, 64}, {100, 30}, {33, 33}, {160, 120}};
    for (int i = 0; i < names.size(); ++i)
        writePhoto(dir.path(), names[i], sizes[i]);
    const auto window = openWindow(dir.path());

    // The photo index is the position in the photo list, sorted without regard to case.
    const QStringList listed{"a.jpg", "B.jpg", "c.jpg", "D.jpg", "e.jpg"};
    QCOMPARE(window->folderBrowser()->photoFiles(), listed);
    const PhotoTable &table = window->document().table();
    const PhotoBlockWidget *block = window->photoBlock();
    QCOMPARE(table.count(), 5);
    QCOMPARE(block->count(), 5);
    const QList<QPoint> corners{{0, 0}, {160, 0}, {320, 0}, {480, 0}, {0, 136}};
    for (int n = 0; n < 5; ++n) {
        QCOMPARE(table.at(n).PhotoFile, listed[n]);
        QCOMPARE(block->fileName(n), listed[n]);
        QCOMPARE(block->cellGeometry(n), QRect(corners[n], QSize(160, 136)));
        QCOMPARE(block->photoSize(n), sizes[names.indexOf(listed[n])]);
        QVERIFY(!block->isMarkShown(n));
    }
    QCOMPARE(window->workFolder(), dir.path());
    QCOMPARE(window->document().currentPhoto(), -1);
    QVERIFY(!toolButton(*window, "button_ViewFotoBlock")->isEnabled());
}

void FolderScanTest::marksPhotosWithPagesKeepingCase() {
    QTemporaryDir dir;
    for (const char *photo : {"Tree.jpg", "x.y.jpg", "river.jpg", "x.jpg"})
        writePhoto(dir.path(), QLatin1String(photo), {40, 30});
    writePage(dir.path(), "Tree.htm", linkedRecord({}, "дерево"));
    writePage(dir.path(), "x.y.htm", linkedRecord({}, "точки"));
    // Only the case differs from river.jpg.
    writePage(dir.path(), "River.htm", linkedRecord({}, "не та"));
    const auto window = openWindow(dir.path());

    const QStringList photos = window->folderBrowser()->photoFiles();
    QCOMPARE(photos, QStringList({"river.jpg", "Tree.jpg", "x.jpg", "x.y.jpg"}));
    const QList<bool> paired{false, true, false, true};
    const QStringList comments{"", "дерево", "", "точки"};
    for (int n = 0; n < photos.size(); ++n) {
        const PhotoRecord &record = window->document().table().at(n);
        QCOMPARE(window->photoBlock()->isMarkShown(n), paired[n]);
        QCOMPARE(record.HasPage, paired[n] ? QStringLiteral("1") : QStringLiteral("0"));
        QCOMPARE(record.PhotoComment, comments[n]);
    }
}

void FolderScanTest::restoresRecordsAndLastPageSettings() {
    QTemporaryDir dir;
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg", "d.jpg"})
        writePhoto(dir.path(), QLatin1String(photo), {40, 30});
    PhotoRecord first = linkedRecord({{Up, 2}, {Right, 1}}, "Ворота парка");
    first.StretchV = QStringLiteral("1");
    first.InvertBorder = QStringLiteral("1");
    first.LinkTitle[Up] = QStringLiteral("К пруду");
    // The pages of the photos the indices name: the scan keeps both.
    first.LinkPage[Up] = QStringLiteral("c.htm");
    first.LinkPage[Right] = QStringLiteral("b.htm");
    writePage(dir.path(), "a.htm", first, {"F1", "nav1", "x", "../one/", 5});
    writePage(dir.path(), "c.htm", linkedRecord({{Left, 0}}), {"F3", "nav3", "y", "", 7});
    // The block of d breaks at its image width: what comes before it is read.
    QStringList damaged{"<HTML>", "<!-- DATA", "0",  "0",    "сломано",  "0",     "0",
                        "0",      "1",         "F4", "nav4", "../four/", "ширина"};
    PageTextFile::writeLines(QDir(dir.path()).filePath("d.htm"), damaged);

    const auto window = openWindow(dir.path());
    const PhotoTable &table = window->document().table();
    PhotoRecord expected = first;
    expected.PhotoFile = QStringLiteral("a.jpg");
    expected.HasPage = QStringLiteral("1");
    QCOMPARE(table.at(0), expected);

    PhotoRecord plain = PhotoRecord::blank();
    plain.PhotoFile = QStringLiteral("b.jpg");
    QCOMPARE(table.at(1), plain);

    const PhotoRecord &broken = table.at(3);
    QCOMPARE(broken.HasPage, QStringLiteral("1"));
    QVERIFY(window->photoBlock()->isMarkShown(3));
    QCOMPARE(broken.PhotoComment, QStringLiteral("сломано"));
    QCOMPARE(broken.ShowComment, QStringLiteral("1"));
    QCOMPARE(broken.LinkOn, PhotoRecord::blank().LinkOn);

    // The settings carried by pages are those of the last page read whole, c.htm: the
    // damaged one gives none, though its settings lines were read; the others keep their
    // start values.
    const WindowSettings &settings = table.settings();
    QCOMPARE(settings.FrameName, QStringLiteral("F3"));
    QCOMPARE(settings.NavLayerId, QStringLiteral("nav3"));
    QCOMPARE(settings.LinkPathPrefix, QString());
    QCOMPARE(settings.CommentLayerId, QStringLiteral("id_Text_comment"));
    QCOMPARE(settings.BorderColorIndex, 0);
}

void FolderScanTest::undecodablePhotoIsNamedAndScanGoesOn() {
    QTemporaryDir good;
    writePhoto(good.path(), "only.jpg", {640, 480});
    writePage(good.path(), "only.htm", linkedRecord({{Forward, 0}}));
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", {40, 30});
    writeFile(dir.path(), "b.jpg", "not a photo at all");
    writePhoto(dir.path(), "c.jpg", {40, 30});
    const auto window = openWindow(good.path());
    window->photoSelector()->openPhoto(0);
    QVERIFY(anyLinkAreaShown(*window));

    QString shown;
    ModalDialogCloser closer([&shown](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            shown = box->text();
    });
    window->folderBrowser()->chooseFolder(dir.path());
    QVERIFY2(closer.sawDialog(), "the photo that cannot be decoded was not reported");
    QVERIFY2(shown.contains("b.jpg"), qPrintable(shown));
    QCOMPARE(window->photoBlock()->count(), 3);
    QCOMPARE(window->document().table().count(), 3);
    QCOMPARE(window->document().table().at(1).PhotoFile, QStringLiteral("b.jpg"));
    QCOMPARE(window->photoBlock()->fileName(2), QStringLiteral("c.jpg"));
    QVERIFY2(window->statusBar()->currentMessage().contains("b.jpg"),
             qPrintable(window->statusBar()->currentMessage()));
    // The photo shown before belongs to the old folder: none is current any more.
    QCOMPARE(window->document().currentPhoto(), -1);
    QVERIFY(!anyLinkAreaShown(*window));
    QVERIFY(window->hrefCell(Forward)->picture().isNull());
    QVERIFY(window->previewImage()->picture().isNull());
}

void FolderScanTest::undecodablePhotoAtStartIsReported() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", {40, 30});
    writeFile(dir.path(), "b.jpg", QByteArray());
    QString shown;
    ModalDialogCloser closer([&shown](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            shown = box->text();
    });
    const auto window = MainWindow::startUp(dir.path());
    QVERIFY(closer.sawDialog());
    QVERIFY2(shown.contains(QDir(dir.path()).filePath("b.jpg")), qPrintable(shown));
    QCOMPARE(window->photoBlock()->count(), 2);
    QCOMPARE(window->document().table().count(), 2);
}

// Every kind of bad input in one folder: the scan ends, every valid photo is shown (CMYK
// and damaged ones too), every refused or skipped one is named.
void FolderScanTest::folderOfBadInputsIsScannedWhole() {
    QTemporaryDir dir;
    const QDir fixtures(QStringLiteral(PELORIN_TEST_DATA "/jpeg"));
    for (const QString &name : fixtures.entryList({"*.jpg"}, QDir::Files))
        QVERIFY(QFile::copy(fixtures.filePath(name), dir.filePath(name)));
    writePhoto(dir.path(), "m-new\nline.jpg", {40, 30});
    writeFile(dir.path(), "text.jpg", "<html>not a photo</html>");
    const RawNamedFile windowsName(dir.path(), "\xc4\xee\xec.jpg"); // "Дом" in windows-1251

    QString shown;
    ModalDialogCloser closer([&shown](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            shown = box->text();
    });
    const auto window = MainWindow::startUp(dir.path());
    QVERIFY2(shown.contains(QStringLiteral("Не открыто фотографий: 5")), qPrintable(shown));
    const QStringList listed = window->folderBrowser()->photoFiles();
    QCOMPARE(window->photoBlock()->count(), listed.size());
    QCOMPARE(window->document().table().count(), listed.size());
    const QString status = window->statusBar()->currentMessage();
    for (const QString refused : {"bomb-arithmetic.jpg", "bomb-baseline.jpg",
                                  "bomb-progressive.jpg", "manyscans.jpg", "text.jpg"})
        QVERIFY2(status.contains(refused), qPrintable(status));
    QVERIFY2(status.contains(QStringLiteral("\uFFFD\uFFFD\uFFFD.jpg")), qPrintable(status));
    for (const QString shown : {"cmyk.jpg", "ycck.jpg", "restart.jpg", "m-new\nline.jpg"}) {
        const int index = listed.indexOf(shown);
        QVERIFY2(index >= 0, qPrintable(shown));
        QVERIFY(!status.contains(shown));
        QVERIFY(window->photoBlock()->photoSize(index).isValid());
    }
}

// The load command lists the folder again, photos and pages, and keeps the edits not
// saved yet of the photos still there.
void FolderScanTest::loadCommandListsTheFolderAgain() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", {40, 30});
    writePhoto(dir.path(), "b.jpg", {40, 30});
    writePhoto(dir.path(), "d.jpg", {40, 30});
    const auto window = openWindow(dir.path());
    window->document().setComment(0, "не сохранено");
    window->document().setComment(2, "пропадёт");
    window->photoSelector()->openPhoto(1);
    QCOMPARE(window->document().currentPhoto(), 1);
    window->browserPanel()->show();

    // Written behind the program's back.
    writePage(dir.path(), "b.htm", linkedRecord({}, "новая"));
    writePhoto(dir.path(), "c.jpg", {40, 30});
    QVERIFY(QFile::remove(QDir(dir.path()).filePath("d.jpg")));
    QTest::mouseClick(toolButton(*window, "button_CreateFotoBlock"), Qt::LeftButton);

    QCOMPARE(window->folderBrowser()->pageFiles(), QStringList{"b.htm"});
    QCOMPARE(window->folderBrowser()->photoFiles(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
    const PhotoTable &table = window->document().table();
    QCOMPARE(table.count(), 3);
    QCOMPARE(window->photoBlock()->count(), 3);
    QVERIFY(window->photoBlock()->isMarkShown(1));
    QCOMPARE(table.at(1).PhotoComment, QStringLiteral("новая"));
    QCOMPARE(table.at(0).PhotoComment, QStringLiteral("не сохранено"));
    QCOMPARE(table.at(0).Modified, QStringLiteral("1"));
    QVERIFY(window->photoBlock()->isUnsavedShown(0));
    QVERIFY2(window->statusBar()->currentMessage().contains("d.jpg"),
             qPrintable(window->statusBar()->currentMessage()));
    // The open photo stays open, with its page as another program wrote it.
    QCOMPARE(window->document().currentPhoto(), 1);
    QVERIFY(window->document().pageText().contains("<!-- DATA"));
    QCOMPARE(window->commentBox()->text(), QStringLiteral("новая"));
    QVERIFY(!window->browserPanel()->isVisible());
    QVERIFY(!toolButton(*window, "button_ViewFotoBlock")->isEnabled());
}

QTEST_MAIN(FolderScanTest)
#include "FolderScanTest.moc"
