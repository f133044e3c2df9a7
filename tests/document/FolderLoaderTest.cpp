// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderLoader.h"
#include "PageDataBlock.h"
#include "PageTextFile.h"
#include "TestPhotos.h"
#include "WalkDocument.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace pelorin;
using namespace pelorin::test;

class FolderLoaderTest : public QObject {
    Q_OBJECT

private slots:
    void loadsTheFolderIntoTheDocument();
    void refusedPhotoLoadsTheOthersAndIsReported();
    void cancelKeepsThePhotosLoadedSoFar();
    void unreadableFolderLoadsNothing();
    void pipesInTheFolderHoldNothing();
    void pageSettingsRefusedAreReported();
};

// b.jpg has a page linking it Up to c; the photos are 44 by 34 pixels.
void FolderLoaderTest::loadsTheFolderIntoTheDocument() {
    QTemporaryDir dir;
    for (const char *photo : {"a.jpg", "b.jpg", "c.jpg"})
        writePhoto(dir.path(), photo, QSize(44, 34));
    PhotoRecord record = PhotoRecord::blank();
    record.LinkOn[Up] = "1";
    record.LinkPage[Up] = "c.htm";
    record.LinkPhoto[Up] = "2";
    WindowSettings settings;
    settings.FrameName = "Walk";
    PageTextFile::writeLines(QDir(dir.path()).filePath("b.htm"),
                             PageDataBlock::write(record, settings, 42, 32));
    WalkDocument document;
    FolderLoader loader(document);
    QSignalSpy started(&loader, &FolderLoader::started);
    QSignalSpy loaded(&loader, &FolderLoader::photoLoaded);
    QSignalSpy finished(&loader, &FolderLoader::finished);
    QSignalSpy reset(&document, &WalkDocument::workReset);

    const FolderLoader::Outcome outcome =
        loader.load(dir.path(), {"a.jpg", "b.jpg", "c.jpg"}, {"b.htm"});

    QCOMPARE(started.count(), 1);
    QCOMPARE(started.at(0).at(0).toInt(), 3);
    QCOMPARE(loaded.count(), 3);
    QCOMPARE(loaded.at(1).at(1).toString(), QStringLiteral("b.jpg"));
    QCOMPARE(finished.count(), 1);
    QVERIFY(outcome.failure.isEmpty());
    QVERIFY(!outcome.cancelled);
    // Emptied before the scan, filled after it.
    QCOMPARE(reset.count(), 2);
    QCOMPARE(document.folder(), dir.path());
    QCOMPARE(document.table().count(), 3);
    QCOMPARE(document.record(1).HasPage, QStringLiteral("1"));
    QCOMPARE(document.record(1).LinkPage[Up], QStringLiteral("c.htm"));
    QCOMPARE(document.settings().FrameName, QStringLiteral("Walk"));
    for (int photo = 0; photo < 3; ++photo) {
        QVERIFY(document.hasPicture(photo));
        // The picture on the page: the photo's pixel size less 4 each way.
        QCOMPARE(document.pictureSize(photo), QSize(40, 30));
    }
}

void FolderLoaderTest::refusedPhotoLoadsTheOthersAndIsReported() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", QSize(44, 34));
    writeFile(dir.path(), "b.jpg", "not a photo");
    writePhoto(dir.path(), "c.jpg", QSize(64, 48));
    WalkDocument document;
    FolderLoader loader(document);
    QSignalSpy refused(&loader, &FolderLoader::photoRefused);

    const FolderLoader::Outcome outcome = loader.load(dir.path(), {"a.jpg", "b.jpg", "c.jpg"}, {});

    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.at(0).at(0).toInt(), 1);
    QCOMPARE(outcome.refused, QStringList{"b.jpg"});
    QVERIFY2(outcome.failure.contains(QStringLiteral("Не открыто фотографий: 1 из 3")) &&
                 outcome.failure.contains(QDir(dir.path()).filePath("b.jpg")),
             qPrintable(outcome.failure));
    QCOMPARE(document.table().count(), 3);
    QVERIFY(document.hasPicture(0));
    QVERIFY(!document.hasPicture(1));
    QVERIFY(document.hasPicture(2));
    QCOMPARE(document.pictureSize(2), QSize(60, 44));
    // A photo without a picture is laid out at the size of the empty preview.
    QCOMPARE(document.pictureSize(1), QSize(158, 119));
}

void FolderLoaderTest::cancelKeepsThePhotosLoadedSoFar() {
    QTemporaryDir dir;
    QStringList photos;
    for (int n = 0; n < 6; ++n) {
        photos << QStringLiteral("p%1.jpg").arg(n);
        writePhoto(dir.path(), photos.last(), QSize(44, 34));
    }
    WalkDocument document;
    FolderLoader loader(document);
    // Cancelled as the second photo arrives.
    const auto cancelling =
        connect(&loader, &FolderLoader::photoLoaded, &loader, [&loader](int index) {
            if (index == 1)
                loader.cancel();
        });

    const FolderLoader::Outcome outcome = loader.load(dir.path(), photos, {});

    QVERIFY(outcome.cancelled);
    // The photos not reached keep their records, so that no link to them is lost, but have
    // no picture.
    QCOMPARE(document.table().count(), 6);
    for (int n = 0; n < document.table().count(); ++n) {
        QCOMPARE(document.record(n).PhotoFile, photos[n]);
        QCOMPARE(document.hasPicture(n), n < 2);
    }

    // The next load starts afresh.
    disconnect(cancelling);
    QVERIFY(!loader.load(dir.path(), photos, {}).cancelled);
    QCOMPARE(document.table().count(), 6);
}

void FolderLoaderTest::unreadableFolderLoadsNothing() {
    QTemporaryDir dir;
    const QString missing = QDir(dir.path()).filePath("gone");
    WalkDocument document;
    FolderLoader loader(document);

    const FolderLoader::Outcome outcome = loader.load(missing, {"a.jpg"}, {});

    QVERIFY2(outcome.failure.contains(missing), qPrintable(outcome.failure));
    QCOMPARE(document.table().count(), 0);
    QCOMPARE(document.folder(), missing);
}

// Named pipes where the program expects its start file, a page and a photo (a link to a
// pipe): the load ends, the photo refused, and a save is decided without waiting on them.
void FolderLoaderTest::pipesInTheFolderHoldNothing() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", QSize(44, 34));
    for (const char *pipe : {".pelorin", "a.htm", ".pipe"})
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(pipe)).constData(), 0600), 0);
    QVERIFY(QFile::link(".pipe", dir.filePath("c.jpg")));
    WalkDocument document;
    FolderLoader loader(document);

    const FolderLoader::Outcome outcome = loader.load(dir.path(), {"a.jpg", "c.jpg"}, {"a.htm"});

    QCOMPARE(outcome.refused, QStringList{"c.jpg"});
    QVERIFY2(outcome.failure.contains(dir.filePath("c.jpg")), qPrintable(outcome.failure));
    QCOMPARE(document.table().count(), 2);
    QCOMPARE(document.startPhoto(), -1);
    QVERIFY(document.table().pageFaults().contains(0));
    QVERIFY(!document.checkSave(0).refuses());
}

// A page read whole whose layer id would carry script into every page: its settings are not
// taken, and the load names the page.
void FolderLoaderTest::pageSettingsRefusedAreReported() {
    QTemporaryDir dir;
    writePhoto(dir.path(), "a.jpg", QSize(44, 34));
    WindowSettings settings;
    settings.NavLayerId = "nav;alert(1)//";
    PageTextFile::writeLines(dir.filePath("a.htm"),
                             PageDataBlock::write(PhotoRecord::blank(), settings, 42, 32));
    WalkDocument document;
    FolderLoader loader(document);

    const FolderLoader::Outcome outcome = loader.load(dir.path(), {"a.jpg"}, {"a.htm"});

    QCOMPARE(document.settings().NavLayerId, WindowSettings().NavLayerId);
    QVERIFY2(outcome.failure.contains(dir.filePath("a.htm")) &&
                 outcome.failure.contains("nav;alert(1)//"),
             qPrintable(outcome.failure));
    QVERIFY(outcome.refused.isEmpty());
}

QTEST_MAIN(FolderLoaderTest)
#include "FolderLoaderTest.moc"
