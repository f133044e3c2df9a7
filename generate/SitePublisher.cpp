// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePublisher.h"

#include "Error.h"
#include "FileError.h"
#include "FormatError.h"
#include "PageNames.h"
#include "PhotoTable.h"
#include "PlainFileReader.h"
#include "PublishManifest.h"
#include "PublishedPhoto.h"
#include "RussianPlural.h"
#include "SiteAssets.h"
#include "SiteFolder.h"
#include "SiteIndexGenerator.h"
#include "SitePageGenerator.h"
#include "TextFlag.h"
#include "WalkChecker.h"
#include "WalkFolderReader.h"
#include "WalkMapLayout.h"
#include "WebImageEncoder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QThreadPool>

#include <cerrno>
#include <unistd.h>

namespace pelorin {

namespace {

QString digest(const QByteArray &bytes) {
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

// The options a photo's pictures depend on, as they go into its digest.
QString pictureSettings(const SitePublisher::Options &options) {
    return QLatin1String(options.keepCaptureDate ? "date" : "-") +
           QLatin1String(options.keepPosition ? "position" : "-") +
           QString::number(WebImageEncoder::Quality);
}

struct Source {
    QString digest; // of the photo's bytes and the picture settings
    QString stamp;  // the file's size, times and identity
};

// The photo's source. Whatever stands under its name is opened without waiting on it, and
// its first bytes must be a JPEG's before it is read whole; a photo whose stamp and
// settings are those of the last run keeps its digest without being read.
Source readSource(const QString &path, const QString &settings,
                  const PublishManifest::Photo *previous) {
    PlainFileReader reader(path);
    const struct stat &status = reader.status();
    Source source;
    source.stamp = QStringLiteral("%1 %2.%3 %4.%5 %6 %7")
                       .arg(qint64(status.st_size))
                       .arg(qint64(status.st_mtim.tv_sec))
                       .arg(qint64(status.st_mtim.tv_nsec), 9, 10, QLatin1Char('0'))
                       .arg(qint64(status.st_ctim.tv_sec))
                       .arg(qint64(status.st_ctim.tv_nsec), 9, 10, QLatin1Char('0'))
                       .arg(quint64(status.st_ino))
                       .arg(quint64(status.st_dev));
    uchar head[3] = {};
    if (::pread(reader.descriptor(), head, sizeof head, 0) != sizeof head || head[0] != 0xff ||
        head[1] != 0xd8 || head[2] != 0xff)
        throw FormatError(QStringLiteral("Фотография %1 не открыта: это не JPEG").arg(path));
    if (previous && !previous->source.isEmpty() && previous->stamp == source.stamp &&
        previous->settings == settings) {
        source.digest = previous->source;
        return source;
    }
    QCryptographicHash hash(QCryptographicHash::Sha1);
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t got = ::read(reader.descriptor(), buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            PlainFileReader::fail(path, FileError::systemReason(errno));
        hash.addData(QByteArrayView(buffer, got));
    }
    hash.addData(settings.toLatin1());
    source.digest = QString::fromLatin1(hash.result().toHex());
    return source;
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
    enum Outcome {
        NotReached, // stopped before
        Made,       // its pictures made and written
        Reused,     // the pictures from the last run still stand
        Unreadable, // the photo could not be read
        Unwritten,  // a picture could not be written
    } outcome = NotReached;
    QString failure;
    QStringList written; // pictures written
    PublishManifest::Photo made;
};

// Whether the last run's pictures of a photo stand in the site as that run made them.
bool picturesStand(const PublishManifest::Photo &previous, const QString &stem,
                   const SiteFolder &site) {
    if (previous.stem != stem ||
        previous.widths != WebImageEncoder::widthsFor(previous.uprightSize.width()))
        return false;
    for (const int width : previous.widths)
        if (!site.isFile(PublishedPhoto::imageName(stem, width)))
            return false;
    return true;
}

void makePictures(PictureJob &job, const PublishManifest::Photo *previous,
                  const SitePublisher::Options &options, const SiteFolder &site) {
    const QString settings = pictureSettings(options);
    try {
        const Source source = readSource(job.path, settings, previous);
        if (previous && previous->source == source.digest &&
            picturesStand(*previous, job.stem, site)) {
            job.made = *previous;
            job.made.stamp = source.stamp;
            job.made.settings = settings;
            job.outcome = PictureJob::Reused;
            return;
        }
        const WebImageEncoder::Result result =
            WebImageEncoder::encode(job.path, options.keepCaptureDate, options.keepPosition);
        job.made = {source.digest, source.stamp, settings, job.stem, result.uprightSize, {}};
        for (const WebImageEncoder::Image &image : result.images) {
            const int width = image.size.width();
            const QString name = PublishedPhoto::imageName(job.stem, width);
            job.made.widths.push_back(width);
            try {
                site.write(name, image.jpeg);
            } catch (const FileError &error) {
                job.failure = error.message();
                job.outcome = PictureJob::Unwritten;
                return;
            }
            job.written << name;
        }
        job.outcome = PictureJob::Made;
    } catch (const Error &error) {
        job.failure = error.message();
        job.outcome = PictureJob::Unreadable;
    }
}

// Files of the site's names that stand in its folder: the pages, the start page, the
// style sheet and script, and pictures of any width.
QStringList clashingFiles(const SiteFolder &site, const std::vector<PictureJob> &jobs) {
    QStringList names{SiteIndexGenerator::PageName, SiteAssets::StyleName, SiteAssets::ScriptName};
    QSet<QString> stems;
    for (const PictureJob &job : jobs) {
        names << job.stem + QStringLiteral(".html");
        stems.insert(job.stem);
    }
    QStringList clashes;
    for (const QString &name : names)
        if (site.exists(name))
            clashes << name;
    static const QRegularExpression picture(QStringLiteral("^(.+)-[0-9]+\\.jpg$"));
    for (const QString &name : site.imageNames()) {
        const QRegularExpressionMatch match = picture.match(name);
        if (match.hasMatch() && stems.contains(match.captured(1)))
            clashes << SiteFolder::ImageFolder + QLatin1Char('/') + name;
    }
    clashes.sort();
    return clashes;
}

// The manifest written, a failure told with the other files not written.
void writeManifest(const PublishManifest &manifest, const SiteFolder &site,
                   SitePublisher::Summary &summary) {
    try {
        manifest.write(site);
    } catch (const FileError &error) {
        summary.unwritten << error.message();
    }
}

// What the last run wrote and this one did not replace stays known to the next run.
void keepUnreplaced(const PublishManifest &old, PublishManifest &manifest) {
    for (auto it = old.photos.begin(); it != old.photos.end(); ++it)
        if (!manifest.photos.contains(it.key()))
            manifest.photos.insert(it.key(), it.value());
    for (auto it = old.files.begin(); it != old.files.end(); ++it)
        if (!manifest.files.contains(it.key()))
            manifest.files.insert(it.key(), it.value());
}

} // namespace

SitePublisher::Summary SitePublisher::publish(const QString &folder, const QString &outDir,
                                              const Options &options, const Progress &progress,
                                              const std::atomic_bool *cancel) {
    Summary summary;
    PhotoTable table;
    WalkFolderReader::read(folder, table);
    for (const PhotoTable::PageFault &fault : table.pageFaults())
        summary.damagedPages << fault.reason;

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

    SiteFolder site(outDir);
    const PublishManifest old = PublishManifest::read(site, summary.notes);
    QSet<QString> taken{QFileInfo(SiteIndexGenerator::PageName).completeBaseName(),
                        SiteFolder::ImageFolder};
    std::vector<PictureJob> jobs;
    for (const int n : walkPhotos) {
        const QString &file = table.at(n).PhotoFile;
        jobs.push_back({n,
                        QDir(folder).filePath(file),
                        uniqueStem(file, taken),
                        PictureJob::NotReached,
                        {},
                        {},
                        {}});
    }
    summary.photos = int(jobs.size());
    // A folder no run published into may hold the user's own files under the site's names.
    if (!old.found && !options.replaceOthers) {
        summary.clashes = clashingFiles(site, jobs);
        if (!summary.clashes.isEmpty())
            return summary;
    }
    site.makeImageFolder();
    site.removeLeftovers();

    // The pictures, a photo per thread; photos whose source and pictures are as the last
    // run left them are only checked.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    QMutex progressLock;
    int finished = 0;
    const int total = int(jobs.size());
    for (PictureJob &job : jobs) {
        pool.start([&job, &options, &old, &site, &progress, &progressLock, &finished, total, cancel,
                    &table] {
            if (cancel && cancel->load())
                return;
            const auto previous = old.photos.constFind(table.at(job.tablePhoto).PhotoFile);
            makePictures(job, previous == old.photos.cend() ? nullptr : &*previous, options, site);
            const QMutexLocker locker(&progressLock);
            ++finished;
            if (progress)
                progress(finished, total);
        });
    }
    pool.waitForDone();

    PublishManifest manifest;
    // The pictures made, and the last run's of photos whose new ones could not be written.
    std::vector<bool> inSite(jobs.size(), false);
    for (size_t n = 0; n < jobs.size(); ++n) {
        PictureJob &job = jobs[n];
        const QString &file = table.at(job.tablePhoto).PhotoFile;
        summary.written << job.written;
        if (job.outcome == PictureJob::Unreadable)
            summary.failures << job.failure;
        if (job.outcome == PictureJob::Unwritten) {
            summary.unwritten << job.failure;
            for (const QString &name : job.written)
                manifest.files.insert(name, job.made.source);
            const auto previous = old.photos.constFind(file);
            if (previous == old.photos.cend() || !picturesStand(*previous, job.stem, site))
                continue;
            job.made = *previous;
        }
        if (job.outcome == PictureJob::Made)
            ++summary.picturesMade;
        if (job.outcome == PictureJob::NotReached || job.outcome == PictureJob::Unreadable)
            continue;
        inSite[n] = true;
        manifest.photos.insert(file, job.made);
        for (const int width : job.made.widths)
            manifest.files.insert(PublishedPhoto::imageName(job.stem, width), job.made.source);
    }
    if (cancel && cancel->load()) {
        // Everything the last run wrote stays, and is known to the next run.
        summary.cancelled = true;
        keepUnreplaced(old, manifest);
        writeManifest(manifest, site, summary);
        return summary;
    }

    // The walk as published: the photos whose pictures are there, their links among them.
    const auto targets = WalkChecker::linkTargets(table);
    std::vector<int> published(size_t(table.count()), -1); // table index -> walk position
    PublishedWalk walk;
    walk.title = options.title.trimmed().isEmpty()
                     ? QFileInfo(QDir(folder).absolutePath()).fileName()
                     : options.title.trimmed();
    for (size_t n = 0; n < jobs.size(); ++n) {
        if (!inSite[n])
            continue;
        const PictureJob &job = jobs[n];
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
    summary.published = int(walk.photos.size());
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
    for (size_t n = 0; n < jobs.size(); ++n)
        if (inSite[n])
            summary.walk.at(jobs[n].tablePhoto).HasPage = flagText(true);
    summary.start = isOn(summary.walk.at(startPhoto).HasPage) ? startPhoto : -1;

    // The pages, the start page, the style sheet and the script: written when their text
    // differs from what the last run wrote or the file is gone. One that cannot be written
    // keeps its last version.
    const auto put = [&](const QString &name, const QString &text) {
        const QByteArray bytes = text.toUtf8();
        const QString sum = digest(bytes);
        if (old.files.value(name) == sum && site.isFile(name)) {
            manifest.files.insert(name, sum);
            return;
        }
        try {
            site.write(name, bytes);
            manifest.files.insert(name, sum);
            summary.written << name;
        } catch (const FileError &error) {
            summary.unwritten << error.message();
        }
    };
    if (!walk.photos.empty()) {
        for (size_t n = 0; n < walk.photos.size(); ++n)
            put(walk.photos[n].pageName(), SitePageGenerator::generate(walk, int(n)));
        put(SiteIndexGenerator::PageName, SiteIndexGenerator::generate(walk));
        put(SiteAssets::StyleName, SiteAssets::styleSheet());
        put(SiteAssets::ScriptName, SiteAssets::script());
    }

    // Files of the last run that this one did not make (photos gone or left out) go only
    // once everything else is in place: a run that could not write a file or publish any
    // photo keeps them, and they stay known to the next run.
    if (!summary.unwritten.isEmpty() || walk.photos.empty()) {
        keepUnreplaced(old, manifest);
    } else {
        for (auto it = old.files.begin(); it != old.files.end(); ++it) {
            if (manifest.files.contains(it.key()))
                continue;
            try {
                switch (site.remove(it.key())) {
                case SiteFolder::Removal::Removed:
                    summary.removed << it.key();
                    break;
                case SiteFolder::Removal::Missing:
                    break;
                case SiteFolder::Removal::NotAFile:
                    summary.notes << QStringLiteral("%1 не удалён: это не обычный файл, и "
                                                    "программа его не записывала")
                                         .arg(site.filePath(it.key()));
                    break;
                }
            } catch (const FileError &error) {
                summary.unwritten << error.message();
                manifest.files.insert(it.key(), it.value());
            }
        }
    }
    // A run that could write nothing it had to leaves the site as it was.
    if (!summary.written.isEmpty() || summary.unwritten.isEmpty())
        writeManifest(manifest, site, summary);
    return summary;
}

QString SitePublisher::clashMessage(const QString &outDir, const QStringList &clashes) {
    // A screenful at most: the first names tell what the folder is.
    constexpr int Shown = 10;
    QString names = clashes.mid(0, Shown).join(QStringLiteral(", "));
    if (clashes.size() > Shown)
        names += QStringLiteral(" и ещё %1").arg(clashes.size() - Shown);
    return QStringLiteral("В папке %1 уже есть файлы, которые публикация заменила бы: %2. "
                          "Публикации в эту папку ещё не было (нет файла %3), так что записала "
                          "их не она")
        .arg(outDir, names, PublishManifest::FileName);
}

QString SitePublisher::doneMessage(const QString &outDir, const Summary &summary) {
    const auto files = [](qsizetype count) {
        return RussianPlural::counted(count, QStringLiteral("файл"), QStringLiteral("файла"),
                                      QStringLiteral("файлов"));
    };
    return QStringLiteral("прогулка опубликована в %1: %2, новых снимков для сети %3, "
                          "записано %4, удалено %5")
        .arg(outDir,
             RussianPlural::counted(summary.published, QStringLiteral("фотография"),
                                    QStringLiteral("фотографии"), QStringLiteral("фотографий")),
             QString::number(summary.picturesMade), files(summary.written.size()),
             files(summary.removed.size()));
}

} // namespace pelorin
