// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePublisher.h"

#include "AtomicFileWriter.h"
#include "Error.h"
#include "FileError.h"
#include "FormatError.h"
#include "PageNames.h"
#include "PhotoTable.h"
#include "PublishManifest.h"
#include "PublishedPhoto.h"
#include "SiteAssets.h"
#include "SiteIndexGenerator.h"
#include "SitePageGenerator.h"
#include "TextFlag.h"
#include "WalkChecker.h"
#include "WalkFolderReader.h"
#include "WalkMapLayout.h"
#include "WebImageEncoder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <unistd.h>

namespace pelorin {

namespace {

const QString ImageFolder = QStringLiteral("images");

QString digest(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// The photo's bytes and the options its pictures depend on.
QString sourceDigest(const QString &path, const SitePublisher::Options &options) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    hash.addData(QByteArrayView(options.keepCaptureDate ? "date" : "-"));
    hash.addData(QByteArrayView(options.keepPosition ? "position" : "-"));
    hash.addData(QByteArray::number(WebImageEncoder::Quality));
    return QString::fromLatin1(hash.result().toHex());
}

// A name for a photo's files that no other photo's and no file of the site's own takes,
// whatever the letter case (web servers differ in it).
QString uniqueStem(const QString &photoFile, QSet<QString> &taken) {
    QString stem = pageBaseName(photoFile);
    if (stem.isEmpty())
        stem = QStringLiteral("photo");
    while (taken.contains(stem.toLower()))
        stem += QLatin1Char('_');
    taken.insert(stem.toLower());
    return stem;
}

// The photo's title: a title another photo's link gives it, else its comment, else none.
QString photoTitle(const PhotoTable &table, int photo,
                   const std::vector<std::array<int, DirectionCount>> &targets) {
    for (int n = 0; n < table.count(); ++n)
        for (int d = 0; d < DirectionCount; ++d) {
            const QString &title = table.at(n).LinkTitle[size_t(d)];
            if (targets[size_t(n)][size_t(d)] == photo && !title.trimmed().isEmpty() &&
                title != directionTitle(d))
                return title.trimmed();
        }
    return table.at(photo).PhotoComment.trimmed();
}

struct PictureJob {
    int tablePhoto;
    QString path;
    QString stem;
    QString source;      // digest, filled by the job
    bool reused = false; // the pictures from the last run still stand
    bool done = false;
    QString failure;
    PublishManifest::Photo made; // filled by the job
};

void removeFile(const QString &path) {
    if (::unlink(QFile::encodeName(path).constData()) != 0 && errno != ENOENT)
        throw FileError(QStringLiteral("Не удалось удалить файл %1: %2")
                            .arg(path, FileError::systemReason(errno)));
}

} // namespace

SitePublisher::Summary SitePublisher::publish(const QString &folder, const QString &outDir,
                                              const Options &options, const Progress &progress,
                                              const std::atomic_bool *cancel) {
    PhotoTable table;
    WalkFolderReader::read(folder, table);
    const QDir out(outDir);
    if (!QDir().mkpath(out.filePath(ImageFolder)))
        throw FileError(
            QStringLiteral("Не удалось создать папку %1").arg(out.filePath(ImageFolder)));
    AtomicFileWriter::removeLeftovers(out.path());
    AtomicFileWriter::removeLeftovers(out.filePath(ImageFolder));

    // The walk: every photo with a page, one per page (photos whose names differ only in
    // the extension share one).
    std::vector<int> walkPhotos;
    QHash<QString, int> walkByBase; // page base name -> position in walkPhotos
    for (int n = 0; n < table.count(); ++n) {
        const QString base = pageBaseName(table.at(n).PhotoFile);
        if (!isOn(table.at(n).HasPage) || walkByBase.contains(base))
            continue;
        walkByBase.insert(base, int(walkPhotos.size()));
        walkPhotos.push_back(n);
    }
    if (walkPhotos.empty())
        throw FormatError(QStringLiteral("В папке %1 нет ни одной фотографии со страницей: "
                                         "публиковать нечего")
                              .arg(folder));
    int startPhoto = walkPhotos.front();
    if (!options.startFile.isEmpty()) {
        startPhoto = -1;
        for (const int n : walkPhotos)
            if (table.at(n).PhotoFile == options.startFile)
                startPhoto = n;
        if (startPhoto < 0)
            throw FormatError(QStringLiteral("Начальной фотографии %1 нет среди фотографий "
                                             "со страницами в папке %2")
                                  .arg(options.startFile, folder));
    }

    const PublishManifest old = PublishManifest::read(outDir);
    QSet<QString> taken{QStringLiteral("index"), ImageFolder};
    std::vector<PictureJob> jobs;
    for (const int n : walkPhotos) {
        const QString &file = table.at(n).PhotoFile;
        jobs.push_back(
            {n, QDir(folder).filePath(file), uniqueStem(file, taken), {}, false, false, {}, {}});
    }

    // The pictures, a photo per thread; photos whose source and pictures are as the last
    // run left them are only read for their digest.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    QMutex progressLock;
    int finished = 0;
    const int total = int(jobs.size());
    for (PictureJob &job : jobs) {
        pool.start([&job, &options, &old, &out, &progress, &progressLock, &finished, total, cancel,
                    &table] {
            if (cancel && cancel->load())
                return;
            const QString &file = table.at(job.tablePhoto).PhotoFile;
            job.source = sourceDigest(job.path, options);
            const auto previous = old.photos.constFind(file);
            if (!job.source.isEmpty() && previous != old.photos.cend() &&
                previous->source == job.source && previous->stem == job.stem) {
                bool present = true;
                for (const int width : previous->widths)
                    present =
                        present &&
                        QFileInfo::exists(out.filePath(PublishedPhoto::imageName(job.stem, width)));
                job.reused = present;
            }
            try {
                if (job.reused) {
                    job.made = *previous;
                } else {
                    const WebImageEncoder::Result result = WebImageEncoder::encode(
                        job.path, options.keepCaptureDate, options.keepPosition);
                    job.made = {job.source, job.stem, result.uprightSize, {}};
                    for (const WebImageEncoder::Image &image : result.images) {
                        const int width = image.size.width();
                        job.made.widths.push_back(width);
                        AtomicFileWriter::write(
                            out.filePath(PublishedPhoto::imageName(job.stem, width)), image.jpeg,
                            AtomicFileWriter::Link::Replaced);
                    }
                }
                job.done = true;
            } catch (const Error &error) {
                job.failure = error.message();
            }
            const QMutexLocker locker(&progressLock);
            ++finished;
            if (progress)
                progress(finished, total);
        });
    }
    pool.waitForDone();

    Summary summary;
    PublishManifest manifest;
    // The pictures made, and what the last run made of the photos not reached.
    for (const PictureJob &job : jobs) {
        const QString &file = table.at(job.tablePhoto).PhotoFile;
        if (job.done) {
            manifest.photos.insert(file, job.made);
            for (const int width : job.made.widths) {
                const QString name = PublishedPhoto::imageName(job.stem, width);
                manifest.files.insert(name, job.source);
                if (!job.reused)
                    summary.written << name;
            }
            if (!job.reused)
                ++summary.picturesMade;
        } else if (!job.failure.isEmpty()) {
            summary.failures << job.failure;
        }
    }
    summary.photos = int(jobs.size());
    if (cancel && cancel->load()) {
        // Everything the last run wrote stays, and is known to the next run.
        summary.cancelled = true;
        for (auto it = old.photos.begin(); it != old.photos.end(); ++it)
            if (!manifest.photos.contains(it.key()))
                manifest.photos.insert(it.key(), it.value());
        for (auto it = old.files.begin(); it != old.files.end(); ++it)
            if (!manifest.files.contains(it.key()))
                manifest.files.insert(it.key(), it.value());
        manifest.write(outDir);
        return summary;
    }

    // The walk as published: the photos whose pictures are there, their links among them.
    const auto targets = WalkChecker::linkTargets(table);
    std::vector<int> published(size_t(table.count()), -1); // table index -> walk position
    PublishedWalk walk;
    walk.title = options.title.trimmed().isEmpty()
                     ? QFileInfo(QDir(folder).absolutePath()).fileName()
                     : options.title.trimmed();
    for (const PictureJob &job : jobs) {
        if (!job.done)
            continue;
        published[size_t(job.tablePhoto)] = int(walk.photos.size());
        PublishedPhoto photo;
        photo.photoFile = table.at(job.tablePhoto).PhotoFile;
        photo.stem = job.stem;
        photo.record = table.at(job.tablePhoto);
        photo.uprightSize = job.made.uprightSize;
        photo.widths = job.made.widths;
        photo.title = photoTitle(table, job.tablePhoto, targets);
        walk.photos.push_back(photo);
    }
    // A link leads to the walk's photo of its target's page.
    for (int n = 0; n < table.count(); ++n) {
        const auto at = walkByBase.constFind(pageBaseName(table.at(n).PhotoFile));
        if (at != walkByBase.cend())
            published[size_t(n)] = published[size_t(walkPhotos[size_t(*at)])];
    }
    const WalkMapLayout::Result map = WalkMapLayout::place(table, startPhoto);
    for (const PictureJob &job : jobs) {
        const int position = published[size_t(job.tablePhoto)];
        if (position < 0)
            continue;
        PublishedPhoto &photo = walk.photos[size_t(position)];
        photo.mapCell = map.cells[size_t(job.tablePhoto)];
        for (int d = 0; d < DirectionCount; ++d) {
            const int target = targets[size_t(job.tablePhoto)][size_t(d)];
            photo.targets[size_t(d)] = target < 0 ? -1 : published[size_t(target)];
        }
    }
    walk.start = std::max(0, published[size_t(startPhoto)]);
    summary.walk = table;
    for (int n = 0; n < table.count(); ++n)
        summary.walk.at(n).HasPage = flagText(false);
    for (const PictureJob &job : jobs)
        if (job.done)
            summary.walk.at(job.tablePhoto).HasPage = flagText(true);
    summary.start = isOn(summary.walk.at(startPhoto).HasPage) ? startPhoto : -1;

    // The pages, the start page, the style sheet and the script: written when their text
    // differs from what the last run wrote or the file is gone.
    const auto put = [&](const QString &name, const QString &text) {
        const QByteArray bytes = text.toUtf8();
        const QString sum = digest(bytes);
        manifest.files.insert(name, sum);
        if (old.files.value(name) == sum && QFileInfo::exists(out.filePath(name)))
            return;
        AtomicFileWriter::write(out.filePath(name), bytes, AtomicFileWriter::Link::Replaced);
        summary.written << name;
    };
    if (!walk.photos.empty()) {
        for (size_t n = 0; n < walk.photos.size(); ++n)
            put(walk.photos[n].pageName(), SitePageGenerator::generate(walk, int(n)));
        put(SiteIndexGenerator::PageName, SiteIndexGenerator::generate(walk));
        put(SiteAssets::StyleName, SiteAssets::styleSheet());
        put(SiteAssets::ScriptName, SiteAssets::script());
    }

    // Files of the last run that this one did not make: photos gone or left out.
    for (auto it = old.files.begin(); it != old.files.end(); ++it) {
        // Only names inside the site: the manifest is a file anyone may have edited.
        const QString name = QDir::cleanPath(it.key());
        if (manifest.files.contains(it.key()) || name.startsWith(QLatin1String("../")) ||
            name == QLatin1String("..") || QDir::isAbsolutePath(name))
            continue;
        removeFile(out.filePath(it.key()));
        summary.removed << it.key();
    }
    manifest.write(outDir);
    return summary;
}

} // namespace pelorin
