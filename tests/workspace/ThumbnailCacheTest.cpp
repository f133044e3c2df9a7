#include "ThumbnailCache.h"
#include "CachedThumbnailDecoder.h"
#include "JpegDecoder.h"
#include "PhotoBlockWidget.h"
#include "PhotoScanRunner.h"
#include "PhotoScanner.h"
#include "TestPhotos.h"
#include "ThumbnailCacheWriter.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <functional>

using namespace pelorin;
using namespace pelorin::test;

namespace {

const QStringList Photos{"a.jpg", "b.jpg", "c.jpg"};

// The corners a.jpg shows upright: stored 200 by 152 and turned a quarter clockwise.
const Corners TurnedCorners{BottomLeft, TopLeft, BottomRight, TopRight};

// The large entry of the photo at path, named as the standard names it: the MD5 of its
// file URI, written out here rather than asked of the cache.
QString largeEntry(const QString &cacheHome, const QString &path) {
    const QByteArray uri = "file://" + QFile::encodeName(path).toPercentEncoding("/!$&'()*+,;=:@");
    return cacheHome + "/thumbnails/large/" +
           QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex() + ".png";
}

// One scan of folder's Photos through a cache, counting the photos decoded.
struct Scan {
    QList<DecodedPhoto> thumbnails;
    int decoded = 0;
    int embedded = 0; // of them, made from the photo's embedded thumbnail
};

// With writer, the pictures decoded go to the cache; afterDecode runs on the worker thread
// once a photo is decoded, before the picture is handed on.
Scan scan(const QString &folder, ThumbnailCacheWriter *writer = nullptr,
          const std::function<void(const QString &path)> &afterDecode = {}) {
    std::atomic<int> calls{0}, embedded{0};
    CachedThumbnailDecoder thumbnails(writer, [&](const QString &path, QSize box, QSize bound) {
        ++calls;
        PhotoThumbnail made = JpegDecoder::scanThumbnail(path, box, bound);
        embedded += made.embedded;
        if (afterDecode)
            afterDecode(path);
        return made;
    });
    Scan result;
    PhotoTable table;
    PhotoScanner::scan(
        folder, Photos, {}, table,
        [&](int, DecodedPhoto &&thumbnail) { result.thumbnails << std::move(thumbnail); }, {}, {},
        [&thumbnails](const QString &path, QSize box) { return thumbnails.thumbnail(path, box); });
    if (writer)
        writer->waitUntilIdle();
    result.decoded = calls;
    result.embedded = embedded;
    return result;
}

// Makes the photo at path another version of itself: other bytes, or another time.
void changePhoto(const QString &path, const QString &change) {
    QFile photo(path);
    QVERIFY(photo.open(QIODevice::ReadWrite));
    if (change == "rewritten") {
        QVERIFY(photo.seek(photo.size()));
        QCOMPARE(photo.write("trailing bytes"), 14);
    } else if (change == "touched") {
        QVERIFY(photo.setFileTime(QDateTime::currentDateTime().addSecs(60),
                                  QFileDevice::FileModificationTime));
    } else {
        photo.close();
        QVERIFY(QFile::remove(path));
    }
}

} // namespace

class ThumbnailCacheTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void secondScanDecodesNothing();
    void changedPhotoIsDecodedAgain();
    void embeddedThumbnailNeedsNoEntry();
    void changedPhotoGetsNoEntry_data();
    void changedPhotoGetsNoEntry();
    void unusableEntryIsIgnored_data();
    void unusableEntryIsIgnored();
    void unusableCacheFolderIsNoError_data();
    void unusableCacheFolderIsNoError();
    void noEntryForPhotosInTheCache();

private:
    // Fills the cache for the photos of m_photos with a scan of the window side.
    void scanInBlock();

    std::unique_ptr<QTemporaryDir> m_cacheHome;
    std::unique_ptr<QTemporaryDir> m_photos;
};

void ThumbnailCacheTest::init() {
    // Never the user's own cache.
    m_cacheHome = std::make_unique<QTemporaryDir>();
    qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheHome->path()));
    m_photos = std::make_unique<QTemporaryDir>();
    writeQuarteredPhoto(m_photos->path(), "a.jpg", {200, 152}, exifSegment(6));
    writeQuarteredPhoto(m_photos->path(), "b.jpg", {400, 300}, {});
    writePhoto(m_photos->path(), "c.jpg", {64, 48});
}

void ThumbnailCacheTest::scanInBlock() {
    PhotoTable table;
    PhotoBlockWidget block;
    PhotoScanRunner::run(m_photos->path(), Photos, {}, table, block, nullptr);
    block.cacheWriter().waitUntilIdle();
}

void ThumbnailCacheTest::secondScanDecodesNothing() {
    const Scan first = scan(m_photos->path());
    QCOMPARE(first.decoded, 3);
    scanInBlock();

    // The entries are as the standard wants them: PNG, the two text keys, the user's alone.
    const QString thumbnails = m_cacheHome->filePath("thumbnails");
    const auto owner = QFile::ReadOwner | QFile::WriteOwner;
    QCOMPARE(QFile::permissions(thumbnails) & 0x7077, owner | QFile::ExeOwner);
    QCOMPARE(QFile::permissions(thumbnails + "/large") & 0x7077, owner | QFile::ExeOwner);
    const QDateTime mtime = QFileInfo(m_photos->filePath("a.jpg")).lastModified();
    const QString entry = largeEntry(m_cacheHome->path(), m_photos->filePath("a.jpg"));
    QCOMPARE(QFile::permissions(entry) & 0x7077, owner);
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    QVERIFY(png.startsWith("\x89PNG"));
    QVERIFY(png.contains(
        QByteArray("tEXtThumb::URI\0file://", 22) +
        QFile::encodeName(m_photos->filePath("a.jpg")).toPercentEncoding("/!$&'()*+,;=:@")));
    QVERIFY(png.contains(QByteArray("tEXtThumb::MTime\0", 17) +
                         QByteArray::number(mtime.toSecsSinceEpoch())));
    QImageReader reader(entry);
    // Upright, at the photo's own size as it is under 256 pixels.
    QCOMPARE(reader.size(), QSize(152, 200));
    // A large photo is cut to 256 on its longer side.
    // A larger photo keeps the picture its scan decoded (400 by 300 at 1/2), not decoded
    // again at the cache's size.
    QCOMPARE(QImageReader(largeEntry(m_cacheHome->path(), m_photos->filePath("b.jpg"))).size(),
             QSize(200, 150));

    const Scan second = scan(m_photos->path());
    QCOMPARE(second.decoded, 0);
    QCOMPARE(second.thumbnails.size(), 3);
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(second.thumbnails[n].imageSize, JpegDecoder::ThumbnailBox);
        QCOMPARE(second.thumbnails[n].pixelSize, first.thumbnails[n].pixelSize);
    }
    QCOMPARE(second.thumbnails[0].pixelSize, QSize(152, 200));
    QVERIFY2(sameCorners(cornersOf(second.thumbnails[0]), TurnedCorners),
             qPrintable(describe(cornersOf(second.thumbnails[0]))));
}

void ThumbnailCacheTest::changedPhotoIsDecodedAgain() {
    scanInBlock();
    QFile photo(m_photos->filePath("b.jpg"));
    QVERIFY(photo.open(QIODevice::ReadWrite));
    QVERIFY(photo.setFileTime(QDateTime::currentDateTime().addSecs(60),
                              QFileDevice::FileModificationTime));
    photo.close();
    const Scan again = scan(m_photos->path());
    QCOMPARE(again.decoded, 1);
}

void ThumbnailCacheTest::embeddedThumbnailNeedsNoEntry() {
    // c.jpg as a camera writes it, with a thumbnail of its own in the EXIF block.
    QByteArray camera = quarteredJpeg({320, 240});
    camera.insert(2, exifSegment(1, false, quarteredJpeg({160, 120})));
    writeFile(m_photos->path(), "c.jpg", camera);
    ThumbnailCacheWriter writer;
    for (int round = 0; round < 2; ++round) {
        const Scan made = scan(m_photos->path(), &writer);
        QCOMPARE(made.decoded, round == 0 ? 3 : 1);
        QCOMPARE(made.embedded, 1);
        QCOMPARE(made.thumbnails[2].pixelSize, QSize(320, 240));
        QVERIFY(QFileInfo::exists(largeEntry(m_cacheHome->path(), m_photos->filePath("a.jpg"))));
        QVERIFY(QFileInfo::exists(largeEntry(m_cacheHome->path(), m_photos->filePath("b.jpg"))));
        QVERIFY(!QFileInfo::exists(largeEntry(m_cacheHome->path(), m_photos->filePath("c.jpg"))));
    }
}

void ThumbnailCacheTest::changedPhotoGetsNoEntry_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("whileDecoded"); // or while its picture waits for the writer
    for (const bool whileDecoded : {true, false}) {
        const char *moment = whileDecoded ? "while decoded" : "while queued";
        for (const char *change : {"unchanged", "rewritten", "touched", "removed"})
            QTest::addRow("%s %s", change, moment) << QString(change) << whileDecoded;
    }
}

void ThumbnailCacheTest::changedPhotoGetsNoEntry() {
    QFETCH(QString, change);
    QFETCH(bool, whileDecoded);
    const QString photo = m_photos->filePath("b.jpg");
    const QString entry = largeEntry(m_cacheHome->path(), photo);
    ThumbnailCacheWriter writer;
    if (whileDecoded) {
        scan(m_photos->path(), &writer, [&](const QString &path) {
            if (path == photo && change != "unchanged")
                changePhoto(path, change);
        });
        // The other photos are written all the same.
        QVERIFY(QFileInfo::exists(largeEntry(m_cacheHome->path(), m_photos->filePath("a.jpg"))));
    } else {
        const auto stamp = ThumbnailCacheWriter::Stamp::of(photo);
        QImage picture(200, 150, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        if (change != "unchanged")
            changePhoto(photo, change);
        writer.store(photo, picture, stamp);
        writer.waitUntilIdle();
    }
    QCOMPARE(QFileInfo::exists(entry), change == "unchanged");
}

void ThumbnailCacheTest::unusableEntryIsIgnored_data() {
    QTest::addColumn<QString>("fault");
    QTest::newRow("another photo's URI") << "uri";
    QTest::newRow("broken PNG") << "broken";
    QTest::newRow("cut PNG") << "cut";
}

void ThumbnailCacheTest::unusableEntryIsIgnored() {
    QFETCH(QString, fault);
    scanInBlock();
    const QString entry = largeEntry(m_cacheHome->path(), m_photos->filePath("a.jpg"));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray png = file.readAll();
    file.close();
    if (fault == "uri") {
        // A whole entry, but made for another photo.
        const QString other = writePhoto(m_photos->path(), "z.jpg", {64, 48});
        QVERIFY(ThumbnailCache::store(other, QImage(64, 48, QImage::Format_RGB32)));
        QFile otherEntry(largeEntry(m_cacheHome->path(), other));
        QVERIFY(otherEntry.open(QIODevice::ReadOnly));
        png = otherEntry.readAll();
    } else if (fault == "broken")
        png = "not a picture";
    else
        png.truncate(png.size() / 2);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(png), png.size());
    file.close();

    const Scan again = scan(m_photos->path());
    QCOMPARE(again.decoded, 1);
    QVERIFY2(sameCorners(cornersOf(again.thumbnails[0]), TurnedCorners),
             qPrintable(describe(cornersOf(again.thumbnails[0]))));
}

void ThumbnailCacheTest::unusableCacheFolderIsNoError_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("missing") << "missing";
    QTest::newRow("read-only") << "read-only";
    QTest::newRow("a file in its place") << "file";
}

void ThumbnailCacheTest::unusableCacheFolderIsNoError() {
    QFETCH(QString, state);
    const QString thumbnails = m_cacheHome->filePath("thumbnails");
    if (state == "missing") {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_cacheHome->filePath("not/yet")));
    } else if (state == "read-only") {
        QVERIFY(QDir().mkdir(thumbnails));
        QVERIFY(QFile::setPermissions(thumbnails, QFile::ReadOwner | QFile::ExeOwner));
    } else {
        writeFile(m_cacheHome->path(), "thumbnails", "not a folder");
    }
    PhotoTable table;
    PhotoBlockWidget block;
    PhotoScanRunner::run(m_photos->path(), Photos, {}, table, block, nullptr);
    block.cacheWriter().waitUntilIdle();
    QCOMPARE(block.count(), 3);
    QCOMPARE(block.photoSize(0), QSize(152, 200));
    if (state == "missing")
        QVERIFY(QFileInfo::exists(m_cacheHome->filePath("not/yet/thumbnails/large")));
    if (state == "read-only")
        QVERIFY(QFile::setPermissions(thumbnails,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void ThumbnailCacheTest::noEntryForPhotosInTheCache() {
    const QString large = m_cacheHome->filePath("thumbnails/large");
    QVERIFY(QDir().mkpath(large));
    const QString photo = writePhoto(large, "inside.jpg", {64, 48});
    QVERIFY(!ThumbnailCache::store(photo, QImage(64, 48, QImage::Format_RGB32)));
    QCOMPARE(QDir(large).entryList(QDir::Files), QStringList{"inside.jpg"});
}

QTEST_MAIN(ThumbnailCacheTest)
#include "ThumbnailCacheTest.moc"
