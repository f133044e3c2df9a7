// SPDX-License-Identifier: GPL-3.0-or-later
// Times the folder scan against two references on the same synthetic photos (or on the
// photos of a folder as they are) and reports peak memory. Not a test: run it by hand on an
// otherwise idle machine (see README.md).

#include "DecodedPhotoImage.h"
#include "ExifThumbnailWriter.h"
#include "FileError.h"
#include "FolderListing.h"
#include "FolderLoader.h"
#include "JpegDecoder.h"
#include "PageDataBlock.h"
#include "PageNames.h"
#include "PageTextFile.h"
#include "PhotoBlockWidget.h"
#include "PhotoScanRunner.h"
#include "SyntheticPhotoWriter.h"
#include "ThumbnailBatchDecoder.h"
#include "ThumbnailCache.h"
#include "ThumbnailCodec.h"
#include "WalkDocument.h"
#include "WalkMapWidget.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <jpeglib.h>
#include <malloc.h>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace pelorin;
using namespace pelorin::bench;

namespace {

constexpr int Quality = 90;

// A field of /proc/self/status given in kB, in MB.
double statusMb(const char *field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return -1;
}

// Peak resident memory since the last resetPeakMemory(), in MB.
double peakMemoryMb() {
    return statusMb("VmHWM:");
}

// What the process holds now, once the heap has given back what it no longer uses (memory
// freed but kept by the allocator would count otherwise), in MB.
double residentMb() {
    malloc_trim(0);
    return statusMb("VmRSS:");
}

QString loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(file.readAll().split(' ').mid(0, 3).join(' '));
}

// What every thread of the process has used so far: on a loaded machine CPU time holds
// better than the wall clock; pages touched for the first time cost about 15 microseconds
// each on a virtual machine.
struct Usage {
    double cpuMs = 0;
    long newPages = 0;

    static Usage now() {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const auto ms = [](const timeval &time) {
            return time.tv_sec * 1e3 + time.tv_usec / 1e3;
        };
        return {ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_minflt};
    }
    Usage operator-(const Usage &before) const {
        return {cpuMs - before.cpuMs, newPages - before.newPages};
    }
};

// Lowers the peak to the present resident size (Linux 4.0 on).
bool resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

double elapsedMs(const QElapsedTimer &clock) {
    return clock.nsecsElapsed() / 1e6;
}

// libjpeg-turbo on its own, default settings: at 1/8 the floor of any thumbnail decode
// (every coefficient still goes through the entropy decoder), at 1/1 the design that
// decodes every photo at full size.
std::unique_ptr<uchar[]> referencePicture(const QString &path, unsigned scaleDenominator) {
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        qFatal("cannot open %s", qPrintable(path));
    jpeg_decompress_struct cinfo{};
    jpeg_error_mgr errors{};
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, file);
    jpeg_read_header(&cinfo, TRUE);
    cinfo.scale_num = 1;
    cinfo.scale_denom = scaleDenominator;
    cinfo.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&cinfo);
    const size_t stride = size_t(cinfo.output_width) * 4;
    std::unique_ptr<uchar[]> picture(new uchar[stride * cinfo.output_height]);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = picture.get() + stride * cinfo.output_scanline;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    std::fclose(file);
    return picture;
}

// The full-size reference on one core; with kept, the pictures stay in memory.
double referenceDecode(const QStringList &paths, unsigned scaleDenominator,
                       std::vector<std::unique_ptr<uchar[]>> *kept) {
    QElapsedTimer clock;
    clock.start();
    for (const QString &path : paths) {
        std::unique_ptr<uchar[]> picture = referencePicture(path, scaleDenominator);
        if (kept)
            kept->push_back(std::move(picture));
    }
    return elapsedMs(clock);
}

// The floor on as many threads as the scan decodes on.
double floorDecode(const QStringList &paths, int threads) {
    QElapsedTimer clock;
    clock.start();
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < paths.size(); i = next++)
            referencePicture(paths.at(i), 8);
    };
    std::vector<std::jthread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    workers.clear();
    return elapsedMs(clock);
}

int scanThreads() {
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// Photos p000.jpg ... in folder, made on all cores; every other photo gets a page with a
// data block, so that the scan pairs and reads pages too. Existing files are kept.
void makeFolder(const QString &folder, QSize size, int count) {
    QDir().mkpath(folder);
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int i = next++; i < count; i = next++) {
            const QString name = QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
            const QString path = QDir(folder).filePath(name);
            if (!QFile::exists(path))
                SyntheticPhotoWriter::write(path, size, quint32(i + size.width()), Quality);
        }
    };
    std::vector<std::jthread> workers;
    for (unsigned t = 0; t < std::max(1u, std::thread::hardware_concurrency()); ++t)
        workers.emplace_back(work);
    workers.clear();
    for (int i = 0; i < count; i += 2) {
        PhotoRecord record = PhotoRecord::blank();
        record.PhotoFile = QStringLiteral("p%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        record.PhotoComment = QStringLiteral("photo %1").arg(i);
        QStringList lines{QStringLiteral("<html><body>")};
        lines << PageDataBlock::write(record, WindowSettings{}, size.width(), size.height());
        lines << QStringLiteral("</body></html>");
        PageTextFile::writeLines(QDir(folder).filePath(pageFileName(record.PhotoFile)), lines);
    }
}

// The scan as the window runs it: list both masks, decode, pair, read pages, fill the
// photo table and the photo block. photoFiles, when given, scans only those photos; used,
// when given, gets what the process used over the same span.
double scan(const QString &folder, PhotoBlockWidget &block, QStatusBar *statusBar = nullptr,
            const QStringList &photoFiles = {}, Usage *used = nullptr) {
    const Usage before = Usage::now();
    QElapsedTimer clock;
    clock.start();
    WalkDocument document;
    FolderLoader loader(document);
    PhotoScanRunner runner(loader, block, statusBar);
    const QString failure =
        loader
            .load(folder,
                  photoFiles.isEmpty() ? FolderListing::list(folder, QStringLiteral("*.jpg"))
                                       : photoFiles,
                  FolderListing::list(folder, QStringLiteral("*.htm")))
            .failure;
    if (!failure.isEmpty())
        std::printf("  (%s)\n", failure.toUtf8().constData());
    if (used)
        *used = Usage::now() - before;
    return elapsedMs(clock);
}

// The scans fill the desktop's thumbnail cache: the benchmark keeps its own, emptied
// before every scan that must find nothing there.
void emptyThumbnailCache() {
    QDir(ThumbnailCache::folder()).removeRecursively();
}

QStringList photoPaths(const QString &folder) {
    QStringList paths;
    for (const QString &name : FolderListing::list(folder, QStringLiteral("*.jpg")))
        paths << QDir(folder).filePath(name);
    return paths;
}

// The first scan of folder with an empty thumbnail cache against the floor on the same
// photos; goal, when given, is the ratio to reach.
void firstScan(const QString &folder, const QStringList &names, const char *goal) {
    QStringList paths;
    for (const QString &name : names)
        paths << QDir(folder).filePath(name);
    const double count = paths.size();
    emptyThumbnailCache();
    double scanMs = 0;
    Usage scanUsed;
    {
        PhotoBlockWidget block;
        scanMs = scan(folder, block, nullptr, names, &scanUsed) / count;
    }
    const int threads = scanThreads();
    Usage before = Usage::now();
    const double floorMs = floorDecode(paths, threads) / count;
    const Usage floorUsed = Usage::now() - before;
    // The thumbnails alone, without the cache, the pages and the block.
    QElapsedTimer clock;
    clock.start();
    before = Usage::now();
    ThumbnailBatchDecoder(paths).run([](int, DecodedPhoto &&) {});
    const double decodeMs = elapsedMs(clock) / count;
    const double decodeCpuMs = (Usage::now() - before).cpuMs / count;
    std::printf("  first scan %.2f ms/photo, CPU %.2f, pages first touched %ld\n", scanMs,
                scanUsed.cpuMs / count, scanUsed.newPages);
    std::printf("  thumbnails alone on %d threads %7.2f ms/photo, CPU %.2f\n", threads, decodeMs,
                decodeCpuMs);
    // The floor runs after the scan, in the heap the scan has already touched.
    std::printf("  floor: libjpeg 1/8 on %d threads %7.2f ms/photo, CPU %.2f, pages first "
                "touched %ld\n",
                threads, floorMs, floorUsed.cpuMs / count, floorUsed.newPages);
    std::printf("  first scan / floor %.3f, CPU %.3f", scanMs / floorMs,
                scanUsed.cpuMs / floorUsed.cpuMs);
    std::printf(goal ? " (goal at most %s)\n" : "\n", goal);
}

void compare(const QString &folder, QSize size, bool exifThumbnails) {
    const QStringList paths = photoPaths(folder);
    const double count = paths.size();
    std::printf("\n%dx%d, %d photos %s\n", size.width(), size.height(), int(count),
                exifThumbnails ? "with EXIF thumbnails" : "without EXIF thumbnails");

    resetPeakMemory();
    const double before = peakMemoryMb();
    firstScan(folder, FolderListing::list(folder, QStringLiteral("*.jpg")),
              exifThumbnails ? "0.1" : "1.1");
    const double scanPeak = peakMemoryMb();
    std::printf("  peak %6.0f MB (%.0f MB before)\n", scanPeak, before);
    if (exifThumbnails)
        return;

    ThumbnailBatchDecoder oneThread(paths);
    oneThread.setThreadCount(1);
    QElapsedTimer clock;
    clock.start();
    oneThread.run([](int, DecodedPhoto &&) {});
    const double oneThreadMs = elapsedMs(clock) / count;

    resetPeakMemory();
    double fullMs = 0;
    {
        std::vector<std::unique_ptr<uchar[]>> kept;
        fullMs = referenceDecode(paths, 1, &kept) / count;
    }
    const double fullPeak = peakMemoryMb();
    std::printf("  thumbnail decode, one thread     %7.2f ms/photo\n", oneThreadMs);
    std::printf("  full decode kept, one core       %7.2f ms/photo   peak %6.0f MB\n", fullMs,
                fullPeak);
}

// The photos of a folder as they are: those the scan shows from their EXIF thumbnail and
// the others, each set scanned on its own and then all of them together.
void folderAsItIs(const QString &folder) {
    const QStringList names = FolderListing::list(folder, QStringLiteral("*.jpg"));
    QStringList embedded, decoded;
    int unreadable = 0;
    for (const QString &name : names) {
        try {
            (JpegDecoder::scanThumbnail(QDir(folder).filePath(name)).embedded ? embedded : decoded)
                << name;
        } catch (const FileError &) {
            ++unreadable; // left out: the reference decoder would stop at them
        }
    }
    std::printf("\n%s: %d photos, %d with a usable EXIF thumbnail, %d without, %d unreadable "
                "left out\n",
                qPrintable(folder), int(names.size()), int(embedded.size()), int(decoded.size()),
                unreadable);
    if (!embedded.isEmpty()) {
        std::printf("photos with EXIF thumbnails\n");
        firstScan(folder, embedded, "0.1");
    }
    if (!decoded.isEmpty()) {
        std::printf("photos without\n");
        firstScan(folder, decoded, "1.1");
    }
    if (!embedded.isEmpty() && !decoded.isEmpty()) {
        std::printf("all of them\n");
        firstScan(folder, embedded + decoded, nullptr);
    }
}

// The same folder scanned twice in one run: first with an empty thumbnail cache, then,
// once the background writer has filled the cache, again.
void reopen(const QString &folder) {
    const double count = photoPaths(folder).size();
    emptyThumbnailCache();
    PhotoBlockWidget block;
    const double firstMs = scan(folder, block) / count;
    QElapsedTimer clock;
    clock.start();
    block.cacheWriter().waitUntilIdle();
    const double fillMs = elapsedMs(clock) / count;
    const double reopenMs = scan(folder, block) / count;
    std::printf("\n%d photos: first scan %.2f ms/photo; the cache filled after it in %.2f "
                "ms/photo (one background thread)\n",
                int(count), firstMs, fillMs);
    std::printf("  reopen %.2f ms/photo   reopen / first scan %.3f (target at most 0.1)\n",
                reopenMs, reopenMs / firstMs);
}

// A folder of count photos p00000.jpg ... in root, hard links to the photos of source in
// turn; links already there are kept.
QString linkedFolder(const QString &root, const QString &name, const QString &source, int count) {
    const QStringList sources = photoPaths(source);
    const QString folder = QDir(root).filePath(name);
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const auto link = std::filesystem::path(
            QFile::encodeName(
                QDir(folder).filePath(QStringLiteral("p%1.jpg").arg(i, 5, 10, QLatin1Char('0'))))
                .toStdString());
        if (!std::filesystem::exists(link))
            std::filesystem::create_hard_link(
                QFile::encodeName(sources.at(i % sources.size())).toStdString(), link);
    }
    return folder;
}

// Memory of a large folder, measured for real: thumbnails and sizes of every photo plus one
// full photo for the preview. The folder holds hard links to the generated photos.
QString largeFolderMemory(const QString &root, const QString &source, int count) {
    const QString folder = linkedFolder(root, QStringLiteral("large%1").arg(count), source, count);
    resetPeakMemory();
    const double before = peakMemoryMb();
    emptyThumbnailCache();
    PhotoBlockWidget block;
    QStatusBar statusBar; // to see that a long scan shows its progress
    int progressShown = 0;
    QString lastProgress;
    QObject::connect(&statusBar, &QStatusBar::messageChanged, [&](const QString &message) {
        if (!message.isEmpty()) {
            ++progressShown;
            lastProgress = message;
        }
    });
    const double ms = scan(folder, block, &statusBar);
    const QImage preview =
        decodedPhotoImage(JpegDecoder::decodeFull(QDir(folder).filePath(block.fileName(0))));
    std::printf("\n%d photos of %dx%d: scan %.2f ms/photo, peak %.0f MB with one full photo "
                "(%.0f MB before; target under 400 MB)\n",
                count, preview.width(), preview.height(), ms / count, peakMemoryMb(), before);
    std::printf("  progress shown %d times, the last \"%s\"\n", progressShown,
                lastProgress.toUtf8().constData());
    return folder;
}

// Scrolls block from top to bottom in frames steps, each painted at once; the time a frame.
double scrollThrough(PhotoBlockWidget &block, int frames) {
    QScrollBar *bar = block.verticalScrollBar();
    QElapsedTimer clock;
    clock.start();
    for (int frame = 1; frame <= frames; ++frame) {
        bar->setValue(bar->maximum() * frame / frames);
        block.viewport()->repaint();
    }
    return elapsedMs(clock) / frames;
}

// A block of count thumbnails: how long the block takes to take them in and show them, and
// what a scrolled frame costs. The thumbnails repeat a few pictures, compressed beforehand
// as the scan's workers hand them over, so that only the block's own work is timed (the
// scan's is measured above).
void largeBlock(int count) {
    std::vector<DecodedPhoto> pictures;
    for (int hue = 0; hue < 360; hue += 10) {
        QImage picture(JpegDecoder::ThumbnailBox, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(hue, 120, 200));
        DecodedPhoto thumbnail;
        thumbnail.pixelSize = QSize(4000, 3000);
        thumbnail.imageSize = picture.size();
        thumbnail.pixels =
            QByteArray(reinterpret_cast<const char *>(picture.constBits()), picture.sizeInBytes());
        pictures.push_back(
            ThumbnailCodec::compressPicture(std::move(thumbnail), QStringLiteral("p.jpg")));
    }
    PhotoBlockWidget block;
    block.resize(680, 600);
    block.show();
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        block.appendThumbnail(pictures[size_t(i) % pictures.size()],
                              QStringLiteral("p%1.jpg").arg(i));
        if (i % 2 == 0)
            block.showMark(i);
    }
    const double appendMs = elapsedMs(clock);
    QCoreApplication::processEvents();
    const double shownMs = elapsedMs(clock);
    const int frames = 300;
    const double frameMs = scrollThrough(block, frames);
    std::printf("\nblock of %d thumbnails: appended in %.0f ms, on screen after %.0f ms; "
                "scrolling "
                "%.2f ms a frame (%d frames over the whole block)\n",
                count, appendMs, shownMs, frameMs, frames);
}

// The photos of folder again, as a camera writes them: with a thumbnail in the EXIF block,
// in folder-exif beside it (those already there are kept).
QString withExifThumbnails(const QString &folder) {
    const QString copies = folder + QStringLiteral("-exif");
    QDir().mkpath(copies);
    for (const QString &name : FolderListing::list(folder, QStringLiteral("*.jpg"))) {
        const QString target = QDir(copies).filePath(name);
        if (!QFile::exists(target))
            ExifThumbnailWriter::write(QDir(folder).filePath(name), target);
    }
    return copies;
}

// What the photo block holds a photo: count photos (hard links to the photos of source)
// scanned into a shown block as the window does, with a thumbnail cache of its own, empty;
// the process's resident memory before, once the cache writer is done, after scrolling
// through the block and once the block is emptied (the photo table kept).
void blockMemory(const QString &root, const QString &source, int count, bool exifThumbnails) {
    const QString folder = linkedFolder(
        root, QStringLiteral("%1-block%2").arg(QDir(source).dirName()).arg(count), source, count);
    std::printf("\n%d photos %s (load average %s)\n", count,
                exifThumbnails ? "with EXIF thumbnails" : "without EXIF thumbnails",
                qPrintable(loadAverage()));
    emptyThumbnailCache();
    PhotoBlockWidget block;
    block.resize(680, 600);
    block.show();
    QCoreApplication::processEvents();
    WalkDocument document;
    const double before = residentMb();
    QElapsedTimer clock;
    clock.start();
    {
        FolderLoader loader(document);
        PhotoScanRunner runner(loader, block, nullptr);
        loader.load(folder, FolderListing::list(folder, QStringLiteral("*.jpg")), {});
    }
    const double scanMs = elapsedMs(clock);
    block.cacheWriter().waitUntilIdle();
    QCoreApplication::processEvents();
    const double filled = residentMb();
    const auto perPhoto = [count](double mb) {
        return mb * 1024 / count;
    };
    std::printf("  scan %.2f ms/photo; resident %.1f MB before, %.1f MB with the block filled: "
                "%.1f KB per photo, the photo table included\n",
                scanMs / count, before, filled, perPhoto(filled - before));
    const int frames = 300;
    const double frameMs = scrollThrough(block, frames);
    const double scrolled = residentMb();
    std::printf("  scrolled through in %d frames, %.2f ms a frame; resident %.1f MB after (%.1f "
                "KB per photo)\n",
                frames, frameMs, scrolled, perPhoto(scrolled - before));
    // Every photo's picture asked for once, whole and at the size the map's first drawing
    // asks for.
    clock.restart();
    for (int i = 0; i < block.count(); ++i)
        block.thumbnail(i);
    const double wholeMs = elapsedMs(clock) / count;
    clock.restart();
    const QSize mapSize(WalkMapWidget::ThumbnailWidth, WalkMapWidget::ThumbnailHeight);
    for (int i = 0; i < block.count(); ++i)
        block.thumbnail(i, mapSize);
    std::printf("  every picture asked for once: %.3f ms a photo, at the map's size %.3f\n",
                wholeMs, elapsedMs(clock) / count);
    block.clear();
    QCoreApplication::processEvents();
    const double emptied = residentMb();
    std::printf("  the block emptied, the photo table kept: %.1f MB; the block held %.1f KB per "
                "photo\n",
                emptied, perPhoto(scrolled - emptied));
}

} // namespace

int main(int argc, char *argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Times the folder scan against libjpeg references."));
    parser.addHelpOption();
    const QCommandLineOption dirOption(
        QStringLiteral("dir"), QStringLiteral("Keep the photos in <folder> and reuse them."),
        QStringLiteral("folder"));
    const QCommandLineOption photosOption(QStringLiteral("photos"),
                                          QStringLiteral("Photos of each size (100)."),
                                          QStringLiteral("count"), QStringLiteral("100"));
    const QCommandLineOption largeOption(
        QStringLiteral("large"), QStringLiteral("Photos of the memory run (1000; 0 skips)."),
        QStringLiteral("count"), QStringLiteral("1000"));
    const QCommandLineOption blockOption(
        QStringLiteral("block"), QStringLiteral("Thumbnails of the block run (5000; 0 skips)."),
        QStringLiteral("count"), QStringLiteral("5000"));
    const QCommandLineOption folderOption(
        QStringLiteral("folder"),
        QStringLiteral("Scan the photos of <folder> as they are, and nothing else."),
        QStringLiteral("folder"));
    const QCommandLineOption blockMemoryOption(
        QStringLiteral("block-memory"),
        QStringLiteral("Measure only the photo block's memory, at each of <counts> photos "
                       "(comma-separated), linked to --photos photos of 1600x1200."),
        QStringLiteral("counts"));
    const QCommandLineOption exifOnlyOption(
        QStringLiteral("exif-only"),
        QStringLiteral("With --block-memory: only the photos with EXIF thumbnails."));
    parser.addOptions({dirOption, photosOption, largeOption, blockOption, folderOption,
                       blockMemoryOption, exifOnlyOption});
    parser.process(app);

    QTemporaryDir temporary;
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cacheHome.path()));
    if (parser.isSet(folderOption)) {
        folderAsItIs(parser.value(folderOption));
        return 0;
    }
    const QString root = parser.isSet(dirOption) ? parser.value(dirOption) : temporary.path();
    const int photos = parser.value(photosOption).toInt();
    if (parser.isSet(blockMemoryOption)) {
        const QSize size(1600, 1200);
        std::printf("Photo block memory: %d distinct photos of %dx%d, JPEG quality %d, %d cores, "
                    "load average %s\nphotos in %s\n",
                    photos, size.width(), size.height(), Quality, QThread::idealThreadCount(),
                    qPrintable(loadAverage()), qPrintable(root));
        const QString plain = QDir(root).filePath(QStringLiteral("1600x1200"));
        makeFolder(plain, size, photos);
        const QString withThumbnails = withExifThumbnails(plain);
        for (const QString &count : parser.value(blockMemoryOption).split(u',')) {
            if (!parser.isSet(exifOnlyOption))
                blockMemory(root, plain, count.toInt(), false);
            blockMemory(root, withThumbnails, count.toInt(), true);
        }
        return 0;
    }
    const QList<QSize> sizes{QSize(4000, 3000), QSize(1920, 1080)};

    std::printf("Scan benchmark: %d photos each of 4000x3000 and 1920x1080, JPEG quality %d, "
                "%d cores\nphotos in %s\n",
                photos, Quality, QThread::idealThreadCount(), qPrintable(root));
    QElapsedTimer clock;
    clock.start();
    QStringList folders;
    for (const QSize &size : sizes) {
        folders << QDir(root).filePath(
            QStringLiteral("%1x%2").arg(size.width()).arg(size.height()));
        makeFolder(folders.last(), size, photos);
    }
    // The large photos again, as a camera writes them: with a thumbnail in the EXIF block.
    const QString withThumbnails = withExifThumbnails(folders.first());
    std::printf("photos ready in %.1f s\n", elapsedMs(clock) / 1000);
    if (!resetPeakMemory())
        std::printf("(cannot reset the memory peak: peaks include what came before)\n");

    for (int i = 0; i < sizes.size(); ++i)
        compare(folders[i], sizes[i], false);
    compare(withThumbnails, sizes.first(), true);
    reopen(folders[0]);
    if (const int large = parser.value(largeOption).toInt(); large > 0)
        reopen(largeFolderMemory(root, folders[0], large));
    if (const int block = parser.value(blockOption).toInt(); block > 0)
        largeBlock(block);
    return 0;
}
