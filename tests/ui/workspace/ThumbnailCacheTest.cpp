// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailCache.h"
#include "CachedThumbnailDecoder.h"
#include "FilePermissionsEnforced.h"
#include "FileSizeLimit.h"
#include "FolderLoader.h"
#include "JpegDecoder.h"
#include "PhotoBlockWidget.h"
#include "PhotoScanRunner.h"
#include "PhotoScanner.h"
#include "TestPhotos.h"
#include "ThumbnailCacheWriter.h"
#include "WalkDocument.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtEndian>
#include <atomic>
#include <functional>
#include <sys/resource.h>
#include <zlib.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Loads photos of folder as the window does, their thumbnails into block.
void loadInto(PhotoBlockWidget &block, const QString &folder, const QStringList &photos) {
    WalkDocument document;
    FolderLoader loader(document);
    PhotoScanRunner runner(loader, block, nullptr);
    loader.load(folder, photos, {});
}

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

// A PNG chunk of type and data, with its length and checksum.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data) {
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(data.size()), chunk.data());
    chunk += type + data;
    QByteArray crc(4, Qt::Uninitialized);
    const QByteArray covered = type + data;
    qToBigEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef *>(covered.constData()),
                                        uInt(covered.size()))),
                          crc.data());
    return chunk + crc;
}

// A zTXt chunk: key, NUL, method 0 and the zlib stream of value, or of zeros bytes of zero
// when value is empty, compressed piece by piece.
QByteArray zTxtChunk(const QByteArray &key, const QByteArray &value, qint64 zeros = 0) {
    z_stream stream{};
    deflateInit(&stream, Z_BEST_SPEED);
    const QByteArray zeroPiece(1 << 20, '\0');
    QByteArray compressed;
    QByteArray out(1 << 16, Qt::Uninitialized);
    const auto pump = [&](const QByteArray &piece, int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(piece.constData()));
        stream.avail_in = uInt(piece.size());
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed.append(out.constData(), out.size() - qsizetype(stream.avail_out));
        } while (stream.avail_out == 0);
    };
    for (qint64 done = 0; done < zeros; done += zeroPiece.size())
        pump(zeroPiece, Z_NO_FLUSH);
    pump(value, Z_FINISH);
    deflateEnd(&stream);
    return pngChunk("zTXt", key + QByteArray(2, '\0') + compressed);
}

// The PNG with chunk put right after its header chunk, and its tEXt chunk of key left out
// when given.
QByteArray withChunk(const QByteArray &png, const QByteArray &chunk, const QByteArray &dropped) {
    QByteArray result = png.left(33) + chunk;
    for (qsizetype at = 33; at + 12 <= png.size();) {
        const qsizetype length = qFromBigEndian<quint32>(png.constData() + at);
        const QByteArray whole = png.mid(at, length + 12);
        if (dropped.isEmpty() || !whole.mid(4).startsWith("tEXt" + dropped + '\0'))
            result += whole;
        at += length + 12;
    }
    return result;
}

// The highest resident memory of this process so far, in kilobytes.
long peakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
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
    PhotoScanner::scan(
        folder, Photos, {}, {},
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
    void storeNeverFollowsLinks_data();
    void storeNeverFollowsLinks();
    void compressedTexts_data();
    void compressedTexts();
    void fullDiskLeavesNoEntry_data();
    void fullDiskLeavesNoEntry();
    void entryKeepsProportions_data();
    void entryKeepsProportions();
    void entriesWrittenOnceTheScanIsDone();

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
    PhotoBlockWidget block;
    loadInto(block, m_photos->path(), Photos);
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
        // The same time as the photo's, so that only the URI tells them apart.
        QFile otherPhoto(other);
        QVERIFY(otherPhoto.open(QIODevice::ReadWrite));
        QVERIFY(otherPhoto.setFileTime(QFileInfo(m_photos->filePath("a.jpg")).lastModified(),
                                       QFileDevice::FileModificationTime));
        otherPhoto.close();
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
    {
        // Also as root, whose writes the folder's permissions would not stop; the cache's
        // writing thread starts here and keeps the lowered capabilities.
        FilePermissionsEnforced enforced;
        PhotoBlockWidget block;
        loadInto(block, m_photos->path(), Photos);
        block.cacheWriter().waitUntilIdle();
        QCOMPARE(block.count(), 3);
        QCOMPARE(block.photoSize(0), QSize(152, 200));
    }
    if (state == "missing")
        QVERIFY(QFileInfo::exists(m_cacheHome->filePath("not/yet/thumbnails/large")));
    if (state == "read-only") {
        QCOMPARE(QDir(thumbnails).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{});
        QVERIFY(QFile::setPermissions(thumbnails,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
}

void ThumbnailCacheTest::noEntryForPhotosInTheCache() {
    const QString large = m_cacheHome->filePath("thumbnails/large");
    QVERIFY(QDir().mkpath(large));
    const QString photo = writePhoto(large, "inside.jpg", {64, 48});
    QVERIFY(!ThumbnailCache::store(photo, QImage(64, 48, QImage::Format_RGB32)));
    QCOMPARE(QDir(large).entryList(QDir::Files), QStringList{"inside.jpg"});
}

// Rows: what another program left in the place of a photo's entry. The entry is written
// as a file of its own; what the link leads to stays as it was.
void ThumbnailCacheTest::storeNeverFollowsLinks_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("link to the user's file") << "notes.txt";
    QTest::newRow("link to nothing") << "missing.txt";
    QTest::newRow("link to a folder") << "folder";
}

void ThumbnailCacheTest::storeNeverFollowsLinks() {
    QFETCH(QString, target);
    const QString photo = m_photos->filePath("c.jpg");
    const QString entry = largeEntry(m_cacheHome->path(), photo);
    QVERIFY(QDir().mkpath(QFileInfo(entry).path()));
    const QString linked = m_photos->filePath(target);
    if (target == "notes.txt")
        writeFile(m_photos->path(), target, "the user's notes");
    else if (target == "folder")
        QVERIFY(QDir().mkdir(linked));
    QVERIFY(QFile::link(linked, entry));

    QVERIFY(ThumbnailCache::store(photo, QImage(64, 48, QImage::Format_RGB32)));
    QVERIFY(!QFileInfo(entry).isSymLink());
    QCOMPARE(QImageReader(entry).size(), QSize(64, 48));
    if (target == "notes.txt") {
        QFile notes(linked);
        QVERIFY(notes.open(QIODevice::ReadOnly));
        QCOMPARE(notes.readAll(), QByteArray("the user's notes"));
    } else if (target == "folder") {
        QVERIFY(QDir(linked).isEmpty());
    } else {
        QVERIFY(!QFileInfo::exists(linked));
    }
}

// Rows: a zTXt chunk put into a's entry. Such texts are read, but never inflated beyond a
// text's size: 400 MB of zeros cost no memory.
void ThumbnailCacheTest::compressedTexts_data() {
    QTest::addColumn<QString>("chunk");
    QTest::addColumn<int>("decoded");
    QTest::newRow("the URI compressed") << "uri" << 0;
    QTest::newRow("another photo's URI compressed") << "other uri" << 1;
    QTest::newRow("400 MB of zeros beside the texts") << "bomb" << 0;
    QTest::newRow("400 MB of zeros as the URI") << "bomb uri" << 1;
}

void ThumbnailCacheTest::compressedTexts() {
    QFETCH(QString, chunk);
    QFETCH(int, decoded);
    scanInBlock();
    const QString entry = largeEntry(m_cacheHome->path(), m_photos->filePath("a.jpg"));
    QFile file(entry);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray png = file.readAll();
    file.close();
    const QByteArray uri =
        QByteArray("file://") +
        QFile::encodeName(m_photos->filePath("a.jpg")).toPercentEncoding("/!$&'()*+,;=:@");
    const qint64 bomb = qint64(400) << 20;
    QByteArray changed;
    if (chunk == "uri")
        changed = withChunk(png, zTxtChunk("Thumb::URI", uri), "Thumb::URI");
    else if (chunk == "other uri")
        changed = withChunk(png, zTxtChunk("Thumb::URI", uri + "x"), "Thumb::URI");
    else if (chunk == "bomb")
        changed = withChunk(png, zTxtChunk("Description", "end", bomb), {});
    else
        changed = withChunk(png, zTxtChunk("Thumb::URI", uri, bomb), "Thumb::URI");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(changed), changed.size());
    file.close();

    const long before = peakKilobytes();
    const Scan again = scan(m_photos->path());
    QCOMPARE(again.decoded, decoded);
    QVERIFY2(peakKilobytes() - before < 100 * 1024,
             qPrintable(QString("peak grew by %1 kB").arg(peakKilobytes() - before)));
    QVERIFY(sameCorners(cornersOf(again.thumbnails[0]), TurnedCorners));
}

// Rows: room left on the cache's disk. The entry is written whole or not at all: never an
// empty or cut file that file managers would take for a thumbnail.
void ThumbnailCacheTest::fullDiskLeavesNoEntry_data() {
    QTest::addColumn<int>("room");
    QTest::addColumn<bool>("noise");
    // A plain picture makes a PNG of a few hundred bytes, which a buffered writer would
    // only put out at its final flush.
    QTest::newRow("no room, small entry") << 0 << false;
    QTest::newRow("room for a few bytes, small entry") << 100 << false;
    QTest::newRow("no room, large entry") << 0 << true;
    QTest::newRow("room for part of a large entry") << 20000 << true;
}

void ThumbnailCacheTest::fullDiskLeavesNoEntry() {
    QFETCH(int, room);
    QFETCH(bool, noise);
    QImage picture(256, 192, QImage::Format_RGB32);
    picture.fill(QColor(200, 40, 40));
    quint32 seed = 1;
    for (int y = 0; noise && y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            seed = seed * 1664525u + 1013904223u;
            picture.setPixel(x, y, seed >> 8);
        }
    }
    const QString photo = m_photos->filePath("b.jpg");
    QVERIFY(QDir().mkpath(m_cacheHome->filePath("thumbnails/large")));
    bool stored = true;
    {
        FileSizeLimit full{rlim_t(room)};
        stored = ThumbnailCache::store(photo, picture);
    }
    QVERIFY(!stored);
    QCOMPARE(QDir(m_cacheHome->filePath("thumbnails/large"))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{});
    QVERIFY(ThumbnailCache::lookup(photo).isNull());
}

// Rows: a photo's size and its large entry's: at most 256 each way, proportions kept,
// rounded down; smaller photos keep their size.
void ThumbnailCacheTest::entryKeepsProportions_data() {
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QSize>("entry");
    QTest::newRow("1000 × 200") << QSize(1000, 200) << QSize(256, 51);
    QTest::newRow("200 × 1000") << QSize(200, 1000) << QSize(51, 256);
    // The entry is the scan's own decode (5/8 here), never enlarged by a second one.
    QTest::newRow("300 × 300") << QSize(300, 300) << QSize(188, 188);
    QTest::newRow("257 × 100") << QSize(257, 100) << QSize(256, 99);
    QTest::newRow("256 × 100") << QSize(256, 100) << QSize(256, 100);
    QTest::newRow("100 × 60") << QSize(100, 60) << QSize(100, 60);
}

void ThumbnailCacheTest::entryKeepsProportions() {
    QFETCH(QSize, photo);
    QFETCH(QSize, entry);
    writePhoto(m_photos->path(), "sized.jpg", photo);
    PhotoBlockWidget block;
    loadInto(block, m_photos->path(), {"sized.jpg"});
    block.cacheWriter().waitUntilIdle();
    const QString written = largeEntry(m_cacheHome->path(), m_photos->filePath("sized.jpg"));
    QCOMPARE(QImageReader(written).size(), entry);
    // Compressed: the photo's few flat colours take far less than their three bytes a pixel.
    QVERIFY(QFileInfo(written).size() < qint64(entry.width()) * entry.height());
}

void ThumbnailCacheTest::entriesWrittenOnceTheScanIsDone() {
    // The writer waits for the end of the scan, which has the cores to itself meanwhile.
    WalkDocument document;
    FolderLoader loader(document);
    const auto written = [&] {
        QStringList names;
        for (const QString &name : Photos) {
            if (QFileInfo::exists(largeEntry(m_cacheHome->path(), m_photos->filePath(name))))
                names << name;
        }
        return names;
    };
    QStringList writtenWhileScanning;
    connect(&loader, &FolderLoader::photoLoaded, this, [&](int index) {
        // Time enough for a writer that did not wait to write the photos decoded so far.
        for (int i = 0; i < 30 && index == int(Photos.size()) - 1 && written().isEmpty(); ++i)
            QThread::msleep(10);
    });
    // Connected before the runner, so heard before the runner lets the writer go.
    connect(&loader, &FolderLoader::finished, this, [&] { writtenWhileScanning = written(); });
    PhotoBlockWidget block;
    PhotoScanRunner runner(loader, block, nullptr);
    loader.load(m_photos->path(), Photos, {});
    QCOMPARE(writtenWhileScanning, QStringList());
    block.cacheWriter().waitUntilIdle();
    QCOMPARE(written(), Photos);
}

QTEST_MAIN(ThumbnailCacheTest)
#include "ThumbnailCacheTest.moc"
