// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoScanRunner.h"
#include "FileError.h"
#include "FolderLoader.h"
#include "PhotoBlockWidget.h"
#include "ScanCancelButton.h"
#include "TestPhotos.h"
#include "WalkDocument.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Photo n of names is 40 + n by 30 pixels, all of one grey 40 * n.
void writePhotos(const QString &folder, const QStringList &names) {
    for (int n = 0; n < names.size(); ++n) {
        const QColor grey(40 * n, 40 * n, 40 * n);
        writePhoto(folder, names[n], QSize(40 + n, 30), grey, grey);
    }
}

// Photos p0.jpg .. as writePhotos writes them, count of them, but for p1.jpg, which is no
// JPEG, and p3.jpg, a photo of 400 by 300 cut in the middle of its compressed data. Their
// names; none when the photo could not be cut.
QStringList writeBadPhotos(const QString &folder, int count) {
    QStringList photos;
    for (int n = 0; n < count; ++n)
        photos << QStringLiteral("p%1.jpg").arg(n);
    writePhotos(folder, photos);
    writeFile(folder, "p1.jpg", QByteArray(3000, 'x'));
    QFile whole(writePhoto(folder, "p3.jpg", QSize(400, 300)));
    if (!whole.open(QIODevice::ReadWrite))
        return {};
    const qint64 scan = whole.readAll().indexOf("\xff\xda");
    if (scan <= 0 || !whole.resize((scan + whole.size()) / 2))
        return {};
    return photos;
}

} // namespace

class PhotoScanRunnerTest : public QObject {
    Q_OBJECT

private slots:
    void fillsBlockAndTableInOrder();
    void badPhotosAreNamedAndScanGoesOn();
    void thumbnailsComeCompressed();
    void tilesStandUpright_data();
    void tilesStandUpright();
    void rescanReplacesBlock();
    void cancelledByButtonOrEscape_data();
    void cancelledByButtonOrEscape();
    void escapeCancelsTheLoad();
};

void PhotoScanRunnerTest::fillsBlockAndTableInOrder() {
    QTemporaryDir dir;
    const QStringList photos{"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"};
    writePhotos(dir.path(), photos);
    WalkDocument document;
    FolderLoader loader(document);
    PhotoBlockWidget block;
    QStatusBar statusBar;
    PhotoScanRunner runner(loader, block, &statusBar);
    loader.load(dir.path(), photos, {"p2.htm", "P3.htm"});
    const PhotoTable &table = document.table();

    QCOMPARE(block.count(), 5);
    QCOMPARE(table.count(), 5);
    for (int n = 0; n < 5; ++n) {
        QCOMPARE(block.fileName(n), photos[n]);
        QCOMPARE(block.photoSize(n), QSize(40 + n, 30));
        const QImage image = block.thumbnail(n);
        QCOMPARE(image.size(), QSize(156, 116));
        QCOMPARE(image.format(), QImage::Format_RGB32);
        QVERIFY(sameColour(image.pixelColor(78, 58), QColor(40 * n, 40 * n, 40 * n)));
        QCOMPARE(block.isMarkShown(n), n == 2);
        QCOMPARE(table.at(n).PhotoFile, photos[n]);
    }
    QCOMPARE(table.at(2).HasPage, QStringLiteral("1"));
    QVERIFY(statusBar.currentMessage().isEmpty());
}

void PhotoScanRunnerTest::badPhotosAreNamedAndScanGoesOn() {
    QTemporaryDir dir;
    const QStringList photos = writeBadPhotos(dir.path(), 5);
    QCOMPARE(photos.size(), 5);
    WalkDocument document;
    FolderLoader loader(document);
    PhotoBlockWidget block;
    QStatusBar statusBar;
    PhotoScanRunner runner(loader, block, &statusBar);
    const FolderLoader::Outcome outcome =
        loader.load(dir.path(), photos, {"p1.htm"}, {QStringLiteral("\uFFFD.jpg")});
    QVERIFY2(outcome.failure.contains("p1.jpg"), qPrintable(outcome.failure));
    QCOMPARE(block.count(), 5);
    QCOMPARE(document.table().count(), 5);
    for (int n = 0; n < 5; ++n)
        QCOMPARE(block.fileName(n), photos[n]);
    QCOMPARE(block.thumbnail(1), PhotoScanRunner::refusedPicture());
    QVERIFY(block.isMarkShown(1));
    QVERIFY(sameColour(block.thumbnail(4).pixelColor(78, 58), QColor(160, 160, 160)));
    QCOMPARE(statusBar.currentMessage(),
             QStringLiteral("Не открыта фотография: p1.jpg. Повреждена и показана, насколько "
                            "удалось прочитать: p3.jpg. Пропущен файл с именем не в UTF-8 "
                            "(переименуйте его): \uFFFD.jpg"));
}

void PhotoScanRunnerTest::thumbnailsComeCompressed() {
    // The tiles are compressed where the photos are decoded: what reaches the window's
    // thread is the compressed picture, damaged photos' too; a photo that cannot be read
    // gets the stand-in.
    QTemporaryDir dir;
    const QStringList photos = writeBadPhotos(dir.path(), 4);
    QCOMPARE(photos.size(), 4);
    WalkDocument document;
    FolderLoader loader(document);
    PhotoBlockWidget block;
    PhotoScanRunner runner(loader, block, nullptr);
    QList<int> loaded;
    connect(&loader, &FolderLoader::photoLoaded, this,
            [&](int index, const QString &, const DecodedPhoto &thumbnail) {
                loaded << index;
                QVERIFY(thumbnail.compressed.startsWith("\xff\xd8"));
                QVERIFY(thumbnail.pixels.isEmpty());
                QCOMPARE(thumbnail.imageSize, QSize(156, 116));
                QCOMPARE(thumbnail.damaged, index == 3);
            });
    loader.load(dir.path(), photos, {});
    QCOMPARE(loaded, QList<int>({0, 2, 3}));
    QCOMPARE(block.count(), 4);
    QCOMPARE(block.thumbnail(1), PhotoScanRunner::refusedPicture());
    QCOMPARE(block.photoSize(1), QSize());
    QCOMPARE(block.photoSize(2), QSize(42, 30));
    QVERIFY(sameColour(block.thumbnail(2).pixelColor(78, 58), QColor(80, 80, 80)));
    QCOMPARE(block.photoSize(3), QSize(400, 300));
}

void PhotoScanRunnerTest::tilesStandUpright_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("upright");
    QTest::addColumn<Corners>("corners");
    const QColor TL = TopLeft, TR = TopRight, BL = BottomLeft, BR = BottomRight;
    QTest::newRow("1 as stored") << 1 << QSize(200, 152) << Corners{TL, TR, BL, BR};
    QTest::newRow("2 mirrored") << 2 << QSize(200, 152) << Corners{TR, TL, BR, BL};
    QTest::newRow("3 upside down") << 3 << QSize(200, 152) << Corners{BR, BL, TR, TL};
    QTest::newRow("5 transposed") << 5 << QSize(152, 200) << Corners{TL, BL, TR, BR};
    QTest::newRow("6 turned right") << 6 << QSize(152, 200) << Corners{BL, TL, BR, TR};
    QTest::newRow("8 turned left") << 8 << QSize(152, 200) << Corners{TR, BR, TL, BL};
}

void PhotoScanRunnerTest::tilesStandUpright() {
    QFETCH(int, orientation);
    QFETCH(QSize, upright);
    QFETCH(Corners, corners);
    QTemporaryDir dir;
    writeQuarteredPhoto(dir.path(), "Photo.jpg", {200, 152}, exifSegment(orientation));
    WalkDocument document;
    FolderLoader loader(document);
    PhotoBlockWidget block;
    PhotoScanRunner runner(loader, block, nullptr);
    loader.load(dir.path(), {"Photo.jpg"}, {});
    QCOMPARE(block.photoSize(0), upright);
    const QImage shot = block.widget()->grab().toImage();
    // The picture in the room (5, 5, 150, 110) with the upright photo's proportions: 144 by
    // 110 from x 8, or 83 by 110 from x 38; its corners 4 pixels in.
    const QRect picture =
        upright.width() > upright.height() ? QRect(8, 5, 144, 110) : QRect(38, 5, 83, 110);
    const QRect inner = picture.adjusted(4, 4, -4, -4);
    const Corners shown{shot.pixelColor(inner.topLeft()), shot.pixelColor(inner.topRight()),
                        shot.pixelColor(inner.bottomLeft()), shot.pixelColor(inner.bottomRight())};
    QVERIFY2(sameCorners(shown, corners), qPrintable(describe(shown)));
    // Beyond the picture, the cell's background.
    const QColor background = block.widget()->palette().color(QPalette::Window);
    QCOMPARE(shot.pixelColor(picture.left() - 2, 60), background);
    QCOMPARE(shot.pixelColor(picture.right() + 2, 60), background);
}

void PhotoScanRunnerTest::rescanReplacesBlock() {
    QTemporaryDir first, second;
    writePhotos(first.path(), {"a.jpg", "b.jpg", "c.jpg"});
    writePhotos(second.path(), {"d.jpg"});
    WalkDocument document;
    FolderLoader loader(document);
    PhotoBlockWidget block;
    PhotoScanRunner runner(loader, block, nullptr);
    loader.load(first.path(), {"a.jpg", "b.jpg", "c.jpg"}, {"c.htm"});
    loader.load(second.path(), {"d.jpg"}, {});
    QCOMPARE(block.count(), 1);
    QCOMPARE(block.fileName(0), QStringLiteral("d.jpg"));
    QCOMPARE(document.table().count(), 1);
    QCOMPARE(document.folder(), second.path());
}

void PhotoScanRunnerTest::cancelledByButtonOrEscape_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("the button") << "click cancel" << true;
    QTest::newRow("Esc") << "Esc" << true;
    QTest::newRow("another key") << "F5" << false;
    QTest::newRow("another button") << "click other" << false;
}

// While a scan runs only the cancel button and Esc do anything; other input is dropped.
void PhotoScanRunnerTest::cancelledByButtonOrEscape() {
    QFETCH(QString, input);
    QFETCH(bool, cancelled);
    QWidget window;
    auto *statusBar = new QStatusBar(&window);
    statusBar->setGeometry(0, 0, 300, 30);
    auto *other = new QPushButton("other", &window);
    other->move(0, 60);
    window.resize(300, 120);
    QSignalSpy otherClicked(other, &QPushButton::clicked);
    bool shortcutRan = false;
    auto *shortcut = new QAction(&window);
    shortcut->setShortcut(Qt::Key_F5);
    window.addAction(shortcut);
    connect(shortcut, &QAction::triggered, this, [&] { shortcutRan = true; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    other->setFocus();

    {
        ScanCancelButton cancel(*statusBar);
        QSignalSpy requested(&cancel, &ScanCancelButton::cancelRequested);
        cancel.show();
        QCOMPARE(cancel.button()->text(), QStringLiteral("Отмена"));
        if (input == "click cancel")
            QTest::mouseClick(cancel.button(), Qt::LeftButton);
        else if (input == "click other")
            QTest::mouseClick(other, Qt::LeftButton);
        else
            QTest::keyClick(other, input == "Esc" ? Qt::Key_Escape : Qt::Key_F5);
        QCOMPARE(cancel.cancelled(), cancelled);
        QCOMPARE(requested.count(), cancelled ? 1 : 0);
    }
    QCOMPARE(otherClicked.count(), 0);
    QVERIFY(!shortcutRan);
    // Once the scan is over, input reaches the window again and the button is gone.
    QVERIFY(!window.findChild<QPushButton *>("ScanCancel"));
    QTest::mouseClick(other, Qt::LeftButton);
    QCOMPARE(otherClicked.count(), 1);
}

// Esc during a load stops the loader: the photos shown so far stay, the others keep their
// records without a thumbnail, and the status bar says so.
void PhotoScanRunnerTest::escapeCancelsTheLoad() {
    QTemporaryDir dir;
    const QStringList photos{"p0.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg"};
    writePhotos(dir.path(), photos);
    QWidget window;
    auto *statusBar = new QStatusBar(&window);
    auto *block = new PhotoBlockWidget(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    WalkDocument document;
    FolderLoader loader(document);
    PhotoScanRunner runner(loader, *block, statusBar);
    connect(&loader, &FolderLoader::photoLoaded, this, [block](int index) {
        if (index == 1)
            QTest::keyClick(block, Qt::Key_Escape);
    });

    const FolderLoader::Outcome outcome = loader.load(dir.path(), photos, {});

    QVERIFY(outcome.cancelled);
    QCOMPARE(block->count(), 2);
    QCOMPARE(document.table().count(), 5);
    QCOMPARE(document.record(4).PhotoFile, QStringLiteral("p4.jpg"));
    QVERIFY(document.hasPicture(1));
    QVERIFY(!document.hasPicture(2));
    QCOMPARE(
        statusBar->currentMessage(),
        QStringLiteral("Загрузка прервана: показано фотографий 2 из 5; остальные загрузит F5"));
    QVERIFY(!window.findChild<QPushButton *>("ScanCancel"));
}

QTEST_MAIN(PhotoScanRunnerTest)
#include "PhotoScanRunnerTest.moc"
