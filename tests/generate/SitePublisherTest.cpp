// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePublisher.h"
#include "FileCallRecorder.h"
#include "FileError.h"
#include "FileSizeLimit.h"
#include "FormatError.h"
#include "JpegDecoder.h"
#include "PublishCommand.h"
#include "PublishFixture.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <QDateTime>
#include <QDirIterator>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QUrl>
#include <atomic>
#include <fcntl.h>
#include <functional>
#include <libexif/exif-data.h>
#include <sys/stat.h>

using namespace pelorin;
using namespace pelorin::test;

namespace {

QString readText(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every file of a folder (the manifest left out) with its inode: a file rewritten through a
// temporary file and a rename gets a new one.
QMap<QString, quint64> inodes(const QString &folder) {
    QMap<QString, quint64> result;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = QDir(folder).relativeFilePath(path);
        if (name.startsWith(QLatin1Char('.')))
            continue;
        struct stat info {};
        if (::stat(QFile::encodeName(path).constData(), &info) == 0)
            result.insert(name, quint64(info.st_ino));
    }
    return result;
}

QStringList changed(const QMap<QString, quint64> &before, const QMap<QString, quint64> &after) {
    QStringList names;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value())
            names << it.key();
    names.sort();
    return names;
}

// The JPEG marker codes before the scan data: APPn, COM and the frame's SOFn among them.
QList<int> markers(const QByteArray &jpeg) {
    QList<int> codes;
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        if (uchar(jpeg[at]) != 0xff)
            break;
        const int code = uchar(jpeg[at + 1]);
        codes << code;
        if (code == 0xda)
            break;
        at += 2 + ((uchar(jpeg[at + 2]) << 8) | uchar(jpeg[at + 3]));
    }
    return codes;
}

// A photo whose EXIF block holds a camera make, the orientation, the capture date and a
// GPS position, made with libexif.
QByteArray fullExifSegment() {
    ExifData *data = exif_data_new();
    exif_data_set_byte_order(data, EXIF_BYTE_ORDER_INTEL);
    const auto put = [&](ExifIfd ifd, ExifTag tag) {
        ExifEntry *entry = exif_entry_new();
        exif_content_add_entry(data->ifd[ifd], entry);
        exif_entry_initialize(entry, tag);
        return entry;
    };
    exif_set_short(put(EXIF_IFD_0, EXIF_TAG_ORIENTATION)->data, EXIF_BYTE_ORDER_INTEL, 1);
    ExifEntry *date = put(EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL);
    std::memcpy(date->data, "2024:05:17 10:20:30", 20);
    ExifEntry *latitude = put(EXIF_IFD_GPS, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF));
    if (!latitude->data) {
        latitude->data = static_cast<unsigned char *>(malloc(2));
        latitude->format = EXIF_FORMAT_ASCII;
        latitude->components = 2;
        latitude->size = 2;
    }
    std::memcpy(latitude->data, "N", 2);
    unsigned char *bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &bytes, &size);
    exif_data_unref(data);
    const QByteArray body(reinterpret_cast<const char *>(bytes), int(size));
    free(bytes);
    const int length = int(body.size()) + 2;
    return QByteArray("\xff\xe1", 2) + char(length >> 8) + char(length & 0xff) + body;
}

struct ExifFound {
    bool any = false;
    bool date = false;
    bool position = false;
};

ExifFound readExif(const QString &path) {
    ExifFound found;
    ExifData *data = exif_data_new_from_file(QFile::encodeName(path).constData());
    if (!data)
        return found;
    for (int ifd = 0; ifd < EXIF_IFD_COUNT; ++ifd)
        found.any = found.any || data->ifd[ifd]->count > 0;
    found.date = exif_content_get_entry(data->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL);
    found.position = data->ifd[EXIF_IFD_GPS]->count > 0;
    exif_data_unref(data);
    return found;
}

// Every file of a folder, hidden ones and those of its folders included, with its bytes.
QMap<QString, QByteArray> contents(const QString &folder) {
    QMap<QString, QByteArray> result;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        result.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
    }
    return result;
}

QJsonObject readManifest(const QString &site) {
    return QJsonDocument::fromJson(fileBytes(site + QStringLiteral("/.pelorin-publish.json")))
        .object();
}

void writeManifest(const QString &site, const QJsonObject &root) {
    writeFile(site, QStringLiteral(".pelorin-publish.json"), QJsonDocument(root).toJson());
}

// The manifest's entry of a photo, changed by edit.
void editManifestPhoto(const QString &site, const QString &photo,
                       const std::function<void(QJsonObject &)> &edit) {
    QJsonObject root = readManifest(site);
    QJsonObject photos = root.value(QStringLiteral("photos")).toObject();
    QJsonObject entry = photos.value(photo).toObject();
    edit(entry);
    photos.insert(photo, entry);
    root.insert(QStringLiteral("photos"), photos);
    writeManifest(site, root);
}

// A photo whose bytes hold a comment of four letters, which can be changed in place
// without changing its size or pixels.
const QByteArray CommentSegment("\xff\xfe\x00\x06"
                                "abcd",
                                8);

// Under path, what no program should wait on or read whole: "pipe" a named pipe, "pipe link"
// a link to one, "device" a link to /dev/zero, "sparse" a file of size bytes taking no disk.
void putOddFile(const QString &path, const QString &kind, qint64 size) {
    const QString pipe = kind == QLatin1String("pipe") ? path : path + QStringLiteral(".pipe");
    if (kind.startsWith(QLatin1String("pipe")))
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    if (kind == QLatin1String("pipe link"))
        QVERIFY(QFile::link(pipe, path));
    if (kind == QLatin1String("device"))
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
    if (kind == QLatin1String("sparse")) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
}

SitePublisher::Summary publish(const QString &folder, const QString &out,
                               const SitePublisher::Options &options = {}) {
    return SitePublisher::publish(folder, out, options);
}

} // namespace

class SitePublisherTest : public QObject {
    Q_OBJECT

private slots:
    void everyAddressEscaped();
    void pageOfAPhoto();
    void longCaptionGivesShortNames();
    void startPage();
    void picturesAtTheirWidths_data();
    void picturesAtTheirWidths();
    void uprightForEveryOrientation_data();
    void uprightForEveryOrientation();
    void metadataKeptOnlyAsAsked_data();
    void metadataKeptOnlyAsAsked();
    void secondRunRewritesOnlyWhatChanged();
    void photoThatCannotBeReadIsLeftOut();
    void walkThatCannotBePublished();
    void linksAndLeftoversInTheSite();
    void commandExitCodes();
    void fullDiskKeepsTheOldSite();
    void removalsWaitForEveryWrite();
    void nothingOutsideTheSite();
    void manifestThatCannotBeRead_data();
    void manifestThatCannotBeRead();
    void firstRunIntoAFolderOfOthers();
    void damagedPagesAreNamed_data();
    void damagedPagesAreNamed();
    void photoThatIsNoPhoto_data();
    void photoThatIsNoPhoto();
    void republishFromTheStamp();
    void optionsChangeRemakesPictures();
    void cancelledRunKeepsTheManifest();
    void filesDeletedByHandAreMadeAgain();
    void namesThatDifferOnlyInCase();
};

void SitePublisherTest::everyAddressEscaped() {
    QTemporaryDir source, site;
    writeSmallWalk(source.path());
    const SitePublisher::Summary summary = publish(source.path(), site.path());
    QVERIFY(summary.failures.isEmpty());
    QCOMPARE(summary.photos, 4);
    // Every address of every page: no character an attribute or a URL cannot hold as it
    // stands, and it names a file of the site.
    const QRegularExpression attribute(
        QStringLiteral("(href|src|srcset|data-srcset|og:image\" content)=\"([^\"]*)\""));
    int checked = 0;
    for (const QString &page : QDir(site.path()).entryList({QStringLiteral("*.html")})) {
        const QString html = readText(QDir(site.path()).filePath(page));
        for (auto matches = attribute.globalMatch(html); matches.hasNext();) {
            const QRegularExpressionMatch match = matches.next();
            const QString value = match.captured(2);
            const QStringList addresses = match.captured(1).endsWith(QLatin1String("srcset"))
                                              ? value.split(QStringLiteral(", "))
                                              : QStringList{value};
            for (QString address : addresses) {
                address = address.section(QLatin1Char(' '), 0, 0);
                // The icon is in the page; a link within the page names an element of it.
                if (address.startsWith(QLatin1String("data:image/png;base64,")))
                    continue;
                if (address.startsWith(QLatin1Char('#'))) {
                    QVERIFY2(
                        html.contains(QStringLiteral("id=\"") + address.mid(1) + QLatin1Char('"')),
                        qPrintable(page + QLatin1String(": ") + address));
                    continue;
                }
                QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9._~%/-]+$"))
                             .match(address)
                             .hasMatch(),
                         qPrintable(page + QLatin1String(": ") + address));
                const QString file = QUrl::fromPercentEncoding(address.toUtf8());
                QVERIFY2(QFileInfo::exists(QDir(site.path()).filePath(file)), qPrintable(file));
                ++checked;
            }
        }
    }
    QVERIFY(checked > 30);
    // The odd name's files keep its letters; its page links by its percent-encoded name.
    QVERIFY(QFileInfo::exists(QDir(site.path()).filePath(QStringLiteral("д 'e\" #1,2%.html"))));
    QVERIFY(readText(QDir(site.path()).filePath(QStringLiteral("a.html")))
                .contains(QStringLiteral("href=\"%D0%B4%20%27e%22%20%231%2C2%25.html\"")));
    // A messenger's preview of a page is its picture of 1280 pixels, not the widest.
    QVERIFY(readText(QDir(site.path()).filePath(QStringLiteral("a.html")))
                .contains(
                    QStringLiteral("<meta property=\"og:image\" content=\"images/a-1280.jpg\">")));
    // Comments and titles as text, never as markup.
    const QString odd = readText(QDir(site.path()).filePath(QStringLiteral("д 'e\" #1,2%.html")));
    QVERIFY(odd.contains(QStringLiteral("<title>Двор &lt;у&gt; &quot;моста&quot; — ")));
    QVERIFY(odd.contains(QStringLiteral(
        "<meta property=\"og:image\" content=\"images/%D0%B4%20%27e%22%20%231%2C2%25-800.jpg\">")));
    QVERIFY(
        odd.contains(QStringLiteral("<p class=\"comment\">Двор &lt;у&gt; &quot;моста&quot;</p>")));
    QVERIFY(!odd.contains(QStringLiteral("<у>")));
}

void SitePublisherTest::pageOfAPhoto() {
    QTemporaryDir source, site;
    // 600x450: the editor shows 596x446, cells of 198x148 from (2, 2).
    writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), QSize(600, 450), {});
    writeQuarteredPhoto(source.path(), QStringLiteral("q.jpg"), QSize(600, 450), {});
    writeWalkPage(source.path(), QStringLiteral("p.jpg"),
                  {QStringLiteral("5 q.jpg"), QStringLiteral("1 q.jpg|Мост")});
    writeWalkPage(source.path(), QStringLiteral("q.jpg"), {}, QStringLiteral("Набережная"));
    publish(source.path(), site.path());
    const QString walkName = QFileInfo(source.path()).fileName();
    const QString html = readText(QDir(site.path()).filePath(QStringLiteral("p.html")));
    const QStringList expected{
        QStringLiteral("<!DOCTYPE html>"),
        QStringLiteral("<html lang=\"ru\">"),
        QStringLiteral("<meta charset=\"utf-8\">"),
        QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
        // No title given, no comment: where it stands in the walk, and the walk's name (the
        // folder's by default), never the file's name.
        QStringLiteral("<title>Фото 1 из 2 — ") + walkName + QStringLiteral("</title>"),
        QStringLiteral("<meta name=\"description\" content=\"Фото 1 из 2 прогулки «") + walkName +
            QStringLiteral("»\">"),
        QStringLiteral("<meta property=\"og:title\" content=\"Фото 1 из 2 — ") + walkName +
            QStringLiteral("\">"),
        QStringLiteral("<meta property=\"og:image\" content=\"images/p-600.jpg\">"),
        QStringLiteral("<link rel=\"icon\" href=\"data:image/png;base64,"),
        QStringLiteral("<a class=\"home\" href=\"index.html\">") + walkName +
            QStringLiteral("</a>"),
        // The position and the ways on: up and right.
        QStringLiteral("<p class=\"where\"><span class=\"sr\">Фото </span>1<span "
                       "aria-hidden=\"true\"> / </span><span class=\"sr\"> из </span>2 <span "
                       "class=\"ways\" aria-hidden=\"true\">\u2191\u2192</span><span "
                       "class=\"sr\">, переходы: вверх, вправо</span></p>"),
        // The controls work only with the script, which shows them.
        QStringLiteral("<button type=\"button\" class=\"back\" hidden aria-label=\"Назад\""),
        QStringLiteral("<button type=\"button\" class=\"full\" hidden"),
        QStringLiteral("<button type=\"button\" class=\"share\" hidden"),
        QStringLiteral("<p class=\"keys\" hidden><label><input type=\"checkbox\" checked>"),
        QStringLiteral("<div class=\"stage\" style=\"--ratio:1.3333\">\n<div class=\"photo\">"),
        QStringLiteral("srcset=\"images/p-600.jpg 600w\" sizes=\"(max-aspect-ratio: 600/450) "
                       "100vw, calc(100vh * 1.3333)\" width=\"600\" height=\"450\" "
                       "alt=\"Фото 1 из 2\" fetchpriority=\"high\">"),
        // Up: column 1, row 0: 200/600, 2/450, 198/600, 148/450.
        QStringLiteral("<a class=\"area\" href=\"q.html\" data-dir=\"1\" aria-label=\"Мост: Мост\" "
                       "title=\"Мост: Мост\" style=\"left:33.333%;top:0.444%;width:33.000%;"
                       "height:32.889%\"></a>"),
        // Right: column 2, row 1: 398/600, 150/450.
        QStringLiteral(
            "<a class=\"area\" href=\"q.html\" data-dir=\"5\" aria-label=\"Вправо: Мост\" "
            "title=\"Вправо: Мост\" style=\"left:66.333%;top:33.333%;width:33.000%;"
            "height:32.889%\"></a>"),
        QStringLiteral("<h1>Фото 1 из 2</h1>"),
        QStringLiteral("<p class=\"status\" role=\"status\"></p>"),
        QStringLiteral("<script src=\"walk.js\"></script>"),
    };
    for (const QString &piece : expected)
        QVERIFY2(html.contains(piece), qPrintable(piece + QLatin1String("\n") + html));
    QCOMPARE(html.count(QStringLiteral("<h1")), 1);
    QVERIFY(!html.contains(QStringLiteral("class=\"comment\"")));
    // Areas of 198 of 600 pixels on a phone 320 wide are over 44 pixels: no buttons.
    QVERIFY(!html.contains(QStringLiteral("class=\"buttons\"")));
    // The title another photo's link gives it comes first; the comment is shown under the
    // heading.
    const QString q = readText(QDir(site.path()).filePath(QStringLiteral("q.html")));
    QVERIFY(q.contains(QStringLiteral("<title>Мост — ") + walkName + QStringLiteral("</title>")));
    QVERIFY(q.contains(QStringLiteral("<meta name=\"description\" content=\"Набережная\">")));
    QVERIFY(q.contains(QStringLiteral("<h1>Мост</h1>\n<p class=\"comment\">Набережная</p>")));
    QVERIFY(q.contains(QStringLiteral("<span aria-hidden=\"true\"> / </span><span "
                                      "class=\"sr\"> из </span>2</p>")));
    QVERIFY(!q.contains(QStringLiteral("class=\"area\"")));

    // A panorama: on a phone 320 pixels wide a third of its height is 26 pixels, below a
    // finger's size, so the links also come as buttons under it.
    QTemporaryDir small, smallSite;
    writeQuarteredPhoto(small.path(), QStringLiteral("s.jpg"), QSize(1200, 300), {});
    writeWalkPage(small.path(), QStringLiteral("s.jpg"), {QStringLiteral("0 s.jpg")});
    publish(small.path(), smallSite.path());
    const QString s = readText(QDir(smallSite.path()).filePath(QStringLiteral("s.html")));
    QVERIFY(s.contains(QStringLiteral("<nav class=\"buttons\" aria-label=\"Переходы\">\n"
                                      "<a href=\"s.html\">Влево-вверх: Фото 1 из 1</a>")));
}

// A caption of a thousand words is shown whole once, under the photo; every name made of it
// (the page's title and heading, the description, the names of links to it) is short.
void SitePublisherTest::longCaptionGivesShortNames() {
    QTemporaryDir source, site;
    QString caption = QStringLiteral("Набережная <у> моста");
    for (int n = 0; n < 300; ++n)
        caption += QStringLiteral(" и дальше вдоль реки");
    caption += QStringLiteral(" конец-подписи");
    writeQuarteredPhoto(source.path(), QStringLiteral("a.jpg"), QSize(600, 450), {});
    writeQuarteredPhoto(source.path(), QStringLiteral("b.jpg"), QSize(600, 450), {});
    writeWalkPage(source.path(), QStringLiteral("a.jpg"), {QStringLiteral("7 b.jpg")}, caption);
    writeWalkPage(source.path(), QStringLiteral("b.jpg"), {QStringLiteral("4 a.jpg")});
    publish(source.path(), site.path(), {false, false, {}, QStringLiteral("Вдоль реки")});
    const QString a = readText(QDir(site.path()).filePath(QStringLiteral("a.html")));
    const QString b = readText(QDir(site.path()).filePath(QStringLiteral("b.html")));
    QCOMPARE(a.count(QStringLiteral("конец-подписи")), 1);
    QVERIFY(a.contains(QStringLiteral("<p class=\"comment\">Набережная &lt;у&gt; моста и дальше")));
    QVERIFY(!b.contains(QStringLiteral("конец-подписи")));
    // The heading is the caption's start, for screen readers only: the caption follows it.
    QCOMPARE(a.count(QStringLiteral("<h1")), 1);
    const QRegularExpression heading(QStringLiteral("<h1 class=\"sr\">([^<]*)</h1>"));
    const QString title = heading.match(a).captured(1);
    QVERIFY2(title.startsWith(QStringLiteral("Набережная &lt;у&gt; моста и дальше")),
             qPrintable(title));
    QVERIFY2(title.endsWith(QStringLiteral("вдоль реки и дальше вдоль…")), qPrintable(title));
    QVERIFY(QString(title)
                .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
                .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
                .size() <= 80);
    QVERIFY(
        a.contains(QStringLiteral("<title>") + title + QStringLiteral(" — Вдоль реки</title>")));
    QVERIFY(a.contains(QStringLiteral("alt=\"") + title + QLatin1Char('"')));
    const QRegularExpression description(
        QStringLiteral("<meta name=\"description\" content=\"([^\"]*)\">"));
    const QString described = description.match(a).captured(1);
    QVERIFY2(described.startsWith(QStringLiteral("Набережная")) && described.size() <= 170,
             qPrintable(described));
    // The link to it: its direction and the caption's start, the same as a button and a
    // tooltip.
    QVERIFY(b.contains(QStringLiteral("aria-label=\"Вперёд: ") + title +
                       QStringLiteral("\" title=\"Вперёд: ") + title + QLatin1Char('"')));
    // The walk's name in the bar, on the page without a caption of its own.
    QVERIFY(b.contains(QStringLiteral("<title>Фото 2 из 2 — Вдоль реки</title>")));
    QVERIFY(b.contains(QStringLiteral("<a class=\"home\" href=\"index.html\">Вдоль реки</a>")));
}

void SitePublisherTest::startPage() {
    QTemporaryDir source, site;
    writeSmallWalk(source.path());
    const QString longName = QStringLiteral("IMG_20240517_102030_panorama.jpg");
    writeQuarteredPhoto(source.path(), longName, QSize(1200, 300), {});
    writeWalkPage(source.path(), longName, {QStringLiteral("3 a.jpg")});
    publish(source.path(), site.path(), {false, false, QStringLiteral("c.jpg"), {}});
    const QString html = readText(QDir(site.path()).filePath(QStringLiteral("index.html")));
    QVERIFY(
        html.contains(QStringLiteral("<a class=\"start\" href=\"c.html\">Начать прогулку</a>")));
    const QString walkName = QFileInfo(source.path()).fileName();
    QVERIFY(html.contains(QStringLiteral("<title>") + walkName + QStringLiteral("</title>")));
    QVERIFY(html.contains(QStringLiteral("<h1>") + walkName + QStringLiteral("</h1>")));
    QCOMPARE(html.count(QStringLiteral("<h1")), 1);
    QVERIFY(html.contains(QStringLiteral("<meta name=\"description\" content=\"Фотопрогулка «") +
                          walkName + QStringLiteral("»: фотографий 5\">")));
    // The preview of a link to the walk is its start photo's.
    QVERIFY(
        html.contains(QStringLiteral("<meta property=\"og:image\" content=\"images/c-900.jpg\">")));
    QVERIFY(html.contains(QStringLiteral("<link rel=\"icon\" href=\"data:image/png;base64,")));
    QCOMPARE(html.count(QStringLiteral("<circle ")), 5);
    QCOMPARE(html.count(QStringLiteral("<li><a href=")), 5);
    // Links a-b, a-c, a-д, b-a, b-д, c-a, д-a, д-b, IMG-a: a line each.
    QCOMPARE(html.count(QStringLiteral("<line ")), 9);
    QVERIFY(html.contains(QStringLiteral("<a href=\"c.html\" aria-label=\"c\" class=\"start\">")));
    // Marks of 28 pixels, the map at its own size in a box that scrolls.
    QCOMPARE(html.count(QStringLiteral("r=\"14\"/>")), 5);
    QVERIFY(html.contains(QStringLiteral("<div class=\"mapbox\" id=\"map\">\n<svg class=\"map\"")));
    // The thumbnails come before the map, a link past them leads to it.
    const qsizetype skip = html.indexOf(QStringLiteral("<a href=\"#map\">К карте прогулки</a>"));
    const qsizetype thumbnails = html.indexOf(QStringLiteral("<ul class=\"thumbs\">"));
    const qsizetype map = html.indexOf(QStringLiteral("<svg class=\"map\""));
    QVERIFY(skip > 0 && skip < thumbnails && thumbnails < map);
    QVERIFY(html.contains(
        QStringLiteral("<img src=\"images/a-640.jpg\" width=\"640\" height=\"480\"")));
    // Names: the title a link or a comment gives, else the file's; a long one shortened in
    // its middle, never broken within a word by the column.
    QVERIFY(html.contains(QStringLiteral("<span>Площадь &amp; фонтан</span>")));
    QVERIFY(html.contains(QStringLiteral("<span>c</span>")));
    QVERIFY(html.contains(QStringLiteral("<span>IMG_20240…panorama</span>")));
    QVERIFY(html.contains(QStringLiteral("aria-label=\"IMG_20240…panorama\"")));
    QVERIFY(!html.contains(QStringLiteral("http")));

    // A name given to the walk: on the start page and in every page's bar.
    QTemporaryDir named;
    publish(source.path(), named.path(), {false, false, {}, QStringLiteral(" Вдоль <реки> ")});
    const QString namedIndex = readText(QDir(named.path()).filePath(QStringLiteral("index.html")));
    QVERIFY(namedIndex.contains(QStringLiteral("<title>Вдоль &lt;реки&gt;</title>")));
    QVERIFY(namedIndex.contains(QStringLiteral("<h1>Вдоль &lt;реки&gt;</h1>")));
    QVERIFY(readText(QDir(named.path()).filePath(QStringLiteral("c.html")))
                .contains(QStringLiteral(
                    "<a class=\"home\" href=\"index.html\">Вдоль &lt;реки&gt;</a>")));
}

void SitePublisherTest::picturesAtTheirWidths_data() {
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QList<QSize>>("pictures");
    QTest::newRow("larger than the widest")
        << QSize(3000, 2000) << QList<QSize>{{640, 427}, {1280, 853}, {1920, 1280}};
    QTest::newRow("exactly the widest")
        << QSize(1920, 1080) << QList<QSize>{{640, 360}, {1280, 720}, {1920, 1080}};
    QTest::newRow("exactly the narrowest") << QSize(640, 480) << QList<QSize>{{640, 480}};
    QTest::newRow("exactly the middle width")
        << QSize(1280, 960) << QList<QSize>{{640, 480}, {1280, 960}};
    QTest::newRow("between two widths")
        << QSize(1000, 500) << QList<QSize>{{640, 320}, {1000, 500}};
    QTest::newRow("narrower than all") << QSize(300, 400) << QList<QSize>{{300, 400}};
}

void SitePublisherTest::picturesAtTheirWidths() {
    QFETCH(QSize, photo);
    QFETCH(QList<QSize>, pictures);
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), photo, {});
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {});
    publish(source.path(), site.path());
    const QStringList files = QDir(site.path() + QStringLiteral("/images")).entryList(QDir::Files);
    QCOMPARE(files.size(), pictures.size());
    for (const QSize &size : pictures) {
        const QString path = site.path() + QStringLiteral("/images/p-%1.jpg").arg(size.width());
        QCOMPARE(JpegDecoder::readSize(path), size);
        // Progressive, and the picture still shows the photo's quarters in place.
        QVERIFY(markers(fileBytes(path)).contains(0xc2));
        const DecodedPhoto decoded = JpegDecoder::decodeFull(path);
        QVERIFY(sameColour(pixelAt(decoded, 2, 2), TopLeft));
        QVERIFY(sameColour(pixelAt(decoded, size.width() - 3, size.height() - 3), BottomRight));
    }
}

void SitePublisherTest::uprightForEveryOrientation_data() {
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QColor>("topLeft");
    QTest::newRow("1") << 1 << QSize(800, 600) << TopLeft;
    QTest::newRow("2 mirrored") << 2 << QSize(800, 600) << TopRight;
    QTest::newRow("3 half turn") << 3 << QSize(800, 600) << BottomRight;
    QTest::newRow("4 flipped") << 4 << QSize(800, 600) << BottomLeft;
    QTest::newRow("5 transposed") << 5 << QSize(600, 800) << TopLeft;
    QTest::newRow("6 quarter clockwise") << 6 << QSize(600, 800) << BottomLeft;
    QTest::newRow("7 transversed") << 7 << QSize(600, 800) << BottomRight;
    QTest::newRow("8 quarter anticlockwise") << 8 << QSize(600, 800) << TopRight;
}

void SitePublisherTest::uprightForEveryOrientation() {
    QFETCH(int, orientation);
    QFETCH(QSize, size);
    QFETCH(QColor, topLeft);
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), QSize(800, 600),
                        exifSegment(orientation));
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {});
    publish(source.path(), site.path());
    const QString picture = site.path() + QStringLiteral("/images/p-%1.jpg").arg(size.width());
    // No orientation left in the picture: its stored size is the upright one.
    QCOMPARE(readExif(picture).any, false);
    const DecodedPhoto decoded = JpegDecoder::decodeFull(picture);
    QCOMPARE(decoded.imageSize, size);
    QVERIFY(sameColour(pixelAt(decoded, 2, 2), topLeft));
    const QString html = readText(site.path() + QStringLiteral("/p.html"));
    QVERIFY(html.contains(
        QStringLiteral("width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height())));
}

void SitePublisherTest::metadataKeptOnlyAsAsked_data() {
    QTest::addColumn<bool>("keepDate");
    QTest::addColumn<bool>("keepPosition");
    QTest::newRow("nothing") << false << false;
    QTest::newRow("date") << true << false;
    QTest::newRow("position") << false << true;
    QTest::newRow("both") << true << true;
}

void SitePublisherTest::metadataKeptOnlyAsAsked() {
    QFETCH(bool, keepDate);
    QFETCH(bool, keepPosition);
    QTemporaryDir source, site;
    const QString photo = writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"),
                                              QSize(1400, 1000), fullExifSegment());
    const ExifFound original = readExif(photo);
    QVERIFY(original.date && original.position);
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {});
    publish(source.path(), site.path(), {keepDate, keepPosition, {}, {}});
    for (const int width : {640, 1280, 1400}) {
        const QString picture = site.path() + QStringLiteral("/images/p-%1.jpg").arg(width);
        const ExifFound found = readExif(picture);
        QCOMPARE(found.date, keepDate);
        QCOMPARE(found.position, keepPosition);
        QCOMPARE(found.any, keepDate || keepPosition);
        // No JFIF, Adobe or comment segment, and EXIF only when something is kept.
        const QList<int> codes = markers(fileBytes(picture));
        for (const int code : codes) {
            if (code == 0xe1 && (keepDate || keepPosition))
                continue;
            QVERIFY2(!(code >= 0xe0 && code <= 0xef) && code != 0xfe,
                     qPrintable(QString::number(code, 16)));
        }
    }
}

void SitePublisherTest::secondRunRewritesOnlyWhatChanged() {
    QTemporaryDir source, site;
    writeSmallWalk(source.path());
    publish(source.path(), site.path());
    QMap<QString, quint64> before = inodes(site.path());
    const QStringList images{QStringLiteral("images/a-1280.jpg"),
                             QStringLiteral("images/a-1920.jpg"),
                             QStringLiteral("images/a-640.jpg")};
    QVERIFY(before.contains(QStringLiteral("images/b-1200.jpg")));
    QVERIFY(before.contains(QStringLiteral("images/c-900.jpg")));

    // Nothing changed: nothing written.
    SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.written, QStringList());
    QCOMPARE(changed(before, inodes(site.path())), QStringList());
    QCOMPARE(summary.picturesMade, 0);

    // One link changed: the page of its photo and the map of the start page.
    writeWalkPage(source.path(), QStringLiteral("c.jpg"),
                  {QStringLiteral("7 a.jpg"), QStringLiteral("5 b.jpg")}, {}, true);
    summary = publish(source.path(), site.path());
    QCOMPARE(summary.picturesMade, 0);
    QMap<QString, quint64> after = inodes(site.path());
    QCOMPARE(changed(before, after),
             (QStringList{QStringLiteral("c.html"), QStringLiteral("index.html")}));
    before = after;

    // A photo changed, same size: its pictures only.
    {
        // Other colours, so that the bytes differ.
        QImage image(QSize(1600, 1200), QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QByteArray jpeg = jpegBytes(image, 90);
        jpeg.insert(2, exifSegment(6));
        writeFile(source.path(), QStringLiteral("b.jpg"), jpeg);
    }
    summary = publish(source.path(), site.path());
    QCOMPARE(summary.picturesMade, 1);
    after = inodes(site.path());
    QCOMPARE(changed(before, after), (QStringList{QStringLiteral("images/b-1200.jpg"),
                                                  QStringLiteral("images/b-640.jpg")}));
    before = after;

    // A photo removed: its files go; every page changes, as each tells the count of the
    // walk's photos.
    QVERIFY(QFile::remove(source.path() + QStringLiteral("/c.jpg")));
    QVERIFY(QFile::remove(source.path() + QStringLiteral("/c.htm")));
    summary = publish(source.path(), site.path());
    QCOMPARE(summary.picturesMade, 0);
    summary.removed.sort();
    QCOMPARE(summary.removed,
             (QStringList{QStringLiteral("c.html"), QStringLiteral("images/c-640.jpg"),
                          QStringLiteral("images/c-900.jpg")}));
    after = inodes(site.path());
    QVERIFY(!after.contains(QStringLiteral("c.html")));
    QVERIFY(!after.contains(QStringLiteral("images/c-900.jpg")));
    QCOMPARE(changed(before, after),
             (QStringList{
                 QStringLiteral("a.html"), QStringLiteral("b.html"), QStringLiteral("index.html"),
                 QString(OddName).replace(QStringLiteral(".jpg"), QStringLiteral(".html"))}));

    // A file of the user's own in the site is never touched.
    writeFile(site.path(), QStringLiteral("notes.txt"), "mine");
    publish(source.path(), site.path());
    QVERIFY(QFileInfo::exists(site.path() + QStringLiteral("/notes.txt")));

    // Nor is a file outside the site that an edited manifest names.
    QTemporaryDir outside;
    writeFile(outside.path(), QStringLiteral("keep.txt"), "mine");
    const QString manifestPath = site.path() + QStringLiteral("/.pelorin-publish.json");
    QJsonObject root = QJsonDocument::fromJson(fileBytes(manifestPath)).object();
    QJsonObject files = root.value(QStringLiteral("files")).toObject();
    files.insert(QDir(site.path()).relativeFilePath(outside.path() + QStringLiteral("/keep.txt")),
                 QStringLiteral("x"));
    files.insert(outside.path() + QStringLiteral("/keep.txt"), QStringLiteral("x"));
    root.insert(QStringLiteral("files"), files);
    writeFile(site.path(), QStringLiteral(".pelorin-publish.json"), QJsonDocument(root).toJson());
    publish(source.path(), site.path());
    QVERIFY(QFileInfo::exists(outside.path() + QStringLiteral("/keep.txt")));
}

void SitePublisherTest::photoThatCannotBeReadIsLeftOut() {
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("a.jpg"), QSize(700, 500), {});
    writeFile(source.path(), QStringLiteral("broken.jpg"), "not a photo");
    writeWalkPage(source.path(), QStringLiteral("a.jpg"), {QStringLiteral("5 broken.jpg")});
    writeWalkPage(source.path(), QStringLiteral("broken.jpg"), {QStringLiteral("3 a.jpg")});
    const SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.failures.size(), 1);
    QVERIFY(summary.failures.first().contains(QStringLiteral("broken.jpg")));
    QVERIFY(!QFileInfo::exists(site.path() + QStringLiteral("/broken.html")));
    QVERIFY(!readText(site.path() + QStringLiteral("/a.html")).contains(QStringLiteral("broken")));
    QVERIFY(QFileInfo::exists(site.path() + QStringLiteral("/a.html")));
}

void SitePublisherTest::walkThatCannotBePublished() {
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("a.jpg"), QSize(300, 200), {});
    QVERIFY_THROWS_EXCEPTION(FormatError, publish(source.path(), site.path()));
    writeWalkPage(source.path(), QStringLiteral("a.jpg"), {});
    QVERIFY_THROWS_EXCEPTION(FormatError, publish(source.path(), site.path(),
                                                  {false, false, QStringLiteral("x.jpg"), {}}));
    QVERIFY_THROWS_EXCEPTION(FileError,
                             publish(source.path() + QStringLiteral("/none"), site.path()));
    // A site folder that cannot be made: a file stands in its place.
    writeFile(site.path(), QStringLiteral("file"), "x");
    QVERIFY_THROWS_EXCEPTION(FileError,
                             publish(source.path(), site.path() + QStringLiteral("/file")));
}

// A link in the place of a site's file is replaced, and the file it led to keeps its bytes;
// the temporary files of a run that stopped halfway go, one being written now stays, and so
// does a file of the user's whose name only starts like theirs.
void SitePublisherTest::linksAndLeftoversInTheSite() {
    QTemporaryDir source, site, outside;
    writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), QSize(300, 400), {});
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {});
    publish(source.path(), site.path());
    const QString usersFile = outside.filePath(QStringLiteral("users.html"));
    putFile(usersFile, "the user's own");
    const QStringList linked{QStringLiteral("p.html"), QStringLiteral("images/p-300.jpg")};
    for (const QString &name : linked) {
        QVERIFY(QFile::remove(site.filePath(name)));
        QVERIFY(QFile::link(usersFile, site.filePath(name)));
    }
    const QStringList leftovers{QStringLiteral(".pelorin-tmp-a1B2c3D4"),
                                QStringLiteral("images/.pelorin-tmp-d4E5f6G7")};
    const QString backup = site.filePath(QStringLiteral(".pelorin-backup"));
    for (const QString &name : leftovers + QStringList{QStringLiteral(".pelorin-backup")}) {
        QFile file(site.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("cut short"), 9);
        QVERIFY(file.flush()); // before the time is set, which a later write would change
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }
    const QString beingWritten = site.filePath(QStringLiteral(".pelorin-tmp-q9W8e7R6"));
    putFile(beingWritten, "being written");

    FileCallRecorder::reset();
    const SitePublisher::Summary summary = publish(source.path(), site.path());
    // Every file of the site, and its manifest, is on the disk before it takes its name.
    QCOMPARE(FileCallRecorder::unsyncedRenames(), 0);
    QCOMPARE(FileCallRecorder::syncedRenames(), int(summary.written.size()) + 1);
    for (const QString &name : linked)
        QVERIFY2(!QFileInfo(site.filePath(name)).isSymLink(), qPrintable(name));
    QCOMPARE(fileBytes(usersFile), QByteArray("the user's own"));
    QVERIFY(
        readText(site.filePath(QStringLiteral("p.html"))).contains(QStringLiteral("p-300.jpg")));
    QCOMPARE(JpegDecoder::readSize(site.filePath(QStringLiteral("images/p-300.jpg"))),
             QSize(300, 400));
    for (const QString &name : leftovers)
        QVERIFY2(!QFileInfo::exists(site.filePath(name)), qPrintable(name));
    QCOMPARE(fileBytes(beingWritten), QByteArray("being written"));
    QCOMPARE(fileBytes(backup), QByteArray("cut short"));
}

void SitePublisherTest::commandExitCodes() {
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("a.jpg"), QSize(300, 200), {});
    writeWalkPage(source.path(), QStringLiteral("a.jpg"), {});
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(PublishCommand::run(source.path(), site.path(), {}, out, err), 0);
    QVERIFY(errText.contains(QStringLiteral("прогулка опубликована в ") + site.path()));
    QVERIFY(QFileInfo::exists(site.path() + QStringLiteral("/a.html")));
    QVERIFY(outText.isEmpty());

    writeFile(source.path(), QStringLiteral("b.jpg"), "not a photo");
    writeWalkPage(source.path(), QStringLiteral("b.jpg"), {});
    errText.clear();
    QCOMPARE(PublishCommand::run(source.path(), site.path(), {}, out, err), 1);
    QVERIFY(errText.contains(QStringLiteral("b.jpg")));

    errText.clear();
    QCOMPARE(PublishCommand::run(source.path(), site.path(),
                                 {QStringLiteral("zz.jpg"), false, false, {}}, out, err),
             2);
    QVERIFY(errText.contains(QStringLiteral("zz.jpg")));
}

// A full disk: nothing of the last run's site goes, neither the pictures of a changed photo
// nor the files of a photo gone from the walk, and a run that wrote nothing says so.
void SitePublisherTest::fullDiskKeepsTheOldSite() {
    QTemporaryDir source, site;
    writeSmallWalk(source.path());
    publish(source.path(), site.path());
    // Since then: c's photo changed (turned round: other bytes, same size), b gone.
    writeQuarteredPhoto(source.path(), QStringLiteral("c.jpg"), QSize(900, 600), exifSegment(3));
    QVERIFY(QFile::remove(source.filePath(QStringLiteral("b.jpg"))));
    QVERIFY(QFile::remove(source.filePath(QStringLiteral("b.htm"))));
    const QMap<QString, QByteArray> before = contents(site.path());
    QVERIFY(before.contains(QStringLiteral("images/b-640.jpg")));

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    int status = -1;
    {
        FileSizeLimit full{1};
        status = PublishCommand::run(source.path(), site.path(), {}, out, err);
    }
    QCOMPARE(status, 2);
    QVERIFY2(contents(site.path()) == before, qPrintable(errText));
    QVERIFY2(errText.contains(site.filePath(QStringLiteral("images/c-640.jpg"))),
             qPrintable(errText));

    // With room again: c's new pictures, and b's files go.
    SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.unwritten, QStringList());
    QCOMPARE(summary.picturesMade, 1);
    summary.removed.sort();
    QCOMPARE(summary.removed,
             (QStringList{QStringLiteral("b.html"), QStringLiteral("images/b-1200.jpg"),
                          QStringLiteral("images/b-640.jpg")}));
    const DecodedPhoto turned =
        JpegDecoder::decodeFull(site.filePath(QStringLiteral("images/c-640.jpg")));
    QVERIFY(sameColour(pixelAt(turned, 2, 2), BottomRight));
}

// A page that cannot be written keeps the files of photos gone from the walk, and their
// manifest entries, until a run writes everything.
void SitePublisherTest::removalsWaitForEveryWrite() {
    QTemporaryDir source, site;
    writeSmallWalk(source.path());
    publish(source.path(), site.path());
    QVERIFY(QFile::remove(source.filePath(QStringLiteral("c.jpg"))));
    QVERIFY(QFile::remove(source.filePath(QStringLiteral("c.htm"))));
    // a's page changes (its link to c goes), but a folder stands in its place.
    QVERIFY(QFile::remove(site.filePath(QStringLiteral("a.html"))));
    QVERIFY(QDir(site.path()).mkdir(QStringLiteral("a.html")));

    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(PublishCommand::run(source.path(), site.path(), {}, out, err), 1);
    QVERIFY2(errText.contains(site.filePath(QStringLiteral("a.html"))), qPrintable(errText));
    for (const QString &name : {QStringLiteral("c.html"), QStringLiteral("images/c-640.jpg"),
                                QStringLiteral("images/c-900.jpg")}) {
        QVERIFY2(QFileInfo::exists(site.filePath(name)), qPrintable(name));
        QVERIFY2(readManifest(site.path()).value(QStringLiteral("files")).toObject().contains(name),
                 qPrintable(name));
    }
    QVERIFY(
        !readText(site.filePath(QStringLiteral("index.html"))).contains(QStringLiteral("c.html")));

    QVERIFY(QDir(site.path()).rmdir(QStringLiteral("a.html")));
    SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.unwritten, QStringList());
    summary.removed.sort();
    QCOMPARE(summary.removed,
             (QStringList{QStringLiteral("c.html"), QStringLiteral("images/c-640.jpg"),
                          QStringLiteral("images/c-900.jpg")}));
    QVERIFY(QFileInfo(site.filePath(QStringLiteral("a.html"))).isFile());
}

// Whatever the manifest says and whatever links stand in the site, nothing outside it is
// removed or written, and a name that cannot be a file of the site is told and passed over.
void SitePublisherTest::nothingOutsideTheSite() {
    QTemporaryDir source, site, victim;
    writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), QSize(300, 200), {});
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {});
    // The pictures' folder a link to another folder, which holds a file of a picture's name.
    putFile(victim.filePath(QStringLiteral("p-300.jpg")), "the user's own");
    QVERIFY(QFile::link(victim.path(), site.filePath(QStringLiteral("images"))));
    publish(source.path(), site.path());
    QCOMPARE(fileBytes(victim.filePath(QStringLiteral("p-300.jpg"))), QByteArray("the user's own"));
    QVERIFY(!QFileInfo(site.filePath(QStringLiteral("images"))).isSymLink());
    QCOMPARE(JpegDecoder::readSize(site.filePath(QStringLiteral("images/p-300.jpg"))),
             QSize(300, 200));

    // Links to the other folder in the site, and a manifest naming files through them.
    putFile(victim.filePath(QStringLiteral("precious.txt")), "mine");
    QVERIFY(QDir(victim.path()).mkdir(QStringLiteral("inner")));
    QVERIFY(QFile::link(victim.path(), site.filePath(QStringLiteral("link"))));
    QVERIFY(QFile::link(victim.filePath(QStringLiteral("inner")),
                        site.filePath(QStringLiteral("dlink"))));
    QVERIFY(QFile::link(victim.filePath(QStringLiteral("precious.txt")),
                        site.filePath(QStringLiteral("images/flink.jpg"))));
    const QStringList bad{QStringLiteral("link/precious.txt"),
                          QStringLiteral("dlink/../precious.txt"),
                          QStringLiteral("images/../link/precious.txt"),
                          QStringLiteral("images"),
                          QStringLiteral("images/"),
                          QStringLiteral("."),
                          QString(),
                          QStringLiteral("../precious.txt"),
                          victim.filePath(QStringLiteral("precious.txt")),
                          QStringLiteral(".pelorin-publish.json")};
    const QStringList notFiles{QStringLiteral("link"), QStringLiteral("images/flink.jpg")};
    QJsonObject root = readManifest(site.path());
    QJsonObject files = root.value(QStringLiteral("files")).toObject();
    for (const QString &name : bad + notFiles)
        files.insert(name, QStringLiteral("x"));
    root.insert(QStringLiteral("files"), files);
    writeManifest(site.path(), root);

    SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(fileBytes(victim.filePath(QStringLiteral("precious.txt"))), QByteArray("mine"));
    for (const QString &name : notFiles)
        QVERIFY2(QFileInfo(site.filePath(name)).isSymLink(), qPrintable(name));
    QCOMPARE(summary.removed, QStringList());
    const QString notes = summary.notes.join(u'\n');
    for (const QString &name : bad)
        QVERIFY2(notes.contains(QStringLiteral("«%1»").arg(name)), qPrintable(notes));
    for (const QString &name : notFiles)
        QVERIFY2(notes.contains(site.filePath(name)), qPrintable(notes));
    // Passed over once, never again.
    summary = publish(source.path(), site.path());
    QCOMPARE(summary.notes, QStringList());
    QCOMPARE(summary.unwritten, QStringList());
}

void SitePublisherTest::manifestThatCannotBeRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a pipe") << "pipe";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("larger than any walk's") << "sparse";
    QTest::newRow("not a manifest") << "text";
}

// Read without waiting or filling the memory, and published into as a folder without one.
void SitePublisherTest::manifestThatCannotBeRead() {
    QFETCH(QString, kind);
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), QSize(300, 200), {});
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {});
    const QString manifest = site.filePath(QStringLiteral(".pelorin-publish.json"));
    if (kind == QLatin1String("text"))
        putFile(manifest, "{\"files\": {\"p.html\": ");
    else
        putOddFile(manifest, kind, 65 * 1024 * 1024);
    const SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.notes.size(), 1);
    QVERIFY2(summary.notes.first().contains(manifest), qPrintable(summary.notes.first()));
    QVERIFY(QFileInfo::exists(site.filePath(QStringLiteral("p.html"))));
}

// A folder that holds files under the site's names, and no manifest: nothing is written
// unless the user says so; files of other names are no reason to ask.
void SitePublisherTest::firstRunIntoAFolderOfOthers() {
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("a.jpg"), QSize(300, 200), {});
    writeWalkPage(source.path(), QStringLiteral("a.jpg"), {});
    const QStringList clashing{QStringLiteral("a.html"), QStringLiteral("images/a-64.jpg"),
                               QStringLiteral("index.html"), QStringLiteral("walk.css")};
    QVERIFY(QDir(site.path()).mkdir(QStringLiteral("images")));
    for (const QString &name :
         clashing + QStringList{QStringLiteral("notes.txt"), QStringLiteral("images/b-640.jpg"),
                                QStringLiteral("A.html")})
        putFile(site.filePath(name), "mine");
    const QMap<QString, QByteArray> before = contents(site.path());

    const SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.clashes, clashing);
    QCOMPARE(summary.written, QStringList());
    QCOMPARE(contents(site.path()), before);
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(PublishCommand::run(source.path(), site.path(), {}, out, err), 2);
    for (const QString &name : clashing)
        QVERIFY2(errText.contains(name), qPrintable(errText));
    QVERIFY2(errText.contains(QStringLiteral("--force")), qPrintable(errText));
    QCOMPARE(contents(site.path()), before);

    errText.clear();
    PublishCommand::Options force;
    force.replaceOthers = true;
    QCOMPARE(PublishCommand::run(source.path(), site.path(), force, out, err), 0);
    QVERIFY(readText(site.filePath(QStringLiteral("index.html")))
                .contains(QStringLiteral("Начать прогулку")));
    for (const QString &name : {QStringLiteral("notes.txt"), QStringLiteral("images/b-640.jpg"),
                                QStringLiteral("A.html"), QStringLiteral("images/a-64.jpg")})
        QCOMPARE(fileBytes(site.filePath(name)), QByteArray("mine"));

    QTemporaryDir others;
    putFile(others.filePath(QStringLiteral("notes.txt")), "mine");
    QCOMPARE(publish(source.path(), others.path()).clashes, QStringList());
    QVERIFY(QFileInfo::exists(others.filePath(QStringLiteral("a.html"))));
    QCOMPARE(fileBytes(others.filePath(QStringLiteral("notes.txt"))), QByteArray("mine"));
}

void SitePublisherTest::damagedPagesAreNamed_data() {
    QTest::addColumn<QString>("damage");
    QTest::newRow("cut short") << "cut";
    QTest::newRow("over 4 MB") << "large";
}

void SitePublisherTest::damagedPagesAreNamed() {
    QFETCH(QString, damage);
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("a.jpg"), QSize(300, 200), {});
    writeQuarteredPhoto(source.path(), QStringLiteral("b.jpg"), QSize(300, 200), {});
    writeWalkPage(source.path(), QStringLiteral("a.jpg"), {QStringLiteral("5 b.jpg")});
    writeWalkPage(source.path(), QStringLiteral("b.jpg"), {QStringLiteral("3 a.jpg")});
    const QString page = source.filePath(QStringLiteral("b.htm"));
    const QByteArray bytes = fileBytes(page);
    putFile(page, damage == QLatin1String("cut") ? bytes.left(200)
                                                 : bytes + QByteArray(5 * 1024 * 1024, ' '));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    QCOMPARE(PublishCommand::run(source.path(), site.path(), {}, out, err), 1);
    QVERIFY2(errText.contains(page), qPrintable(errText));
    QVERIFY(QFileInfo::exists(site.filePath(QStringLiteral("a.html"))));
}

void SitePublisherTest::photoThatIsNoPhoto_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a pipe") << "pipe link";
    QTest::newRow("a link to a device") << "device";
    QTest::newRow("8 GB of nothing") << "sparse";
}

// Refused at once, never waited on nor read whole.
void SitePublisherTest::photoThatIsNoPhoto() {
    QFETCH(QString, kind);
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("a.jpg"), QSize(300, 200), {});
    writeWalkPage(source.path(), QStringLiteral("a.jpg"), {QStringLiteral("5 c.jpg")});
    writeWalkPage(source.path(), QStringLiteral("c.jpg"), {QStringLiteral("3 a.jpg")});
    const QString photo = source.filePath(QStringLiteral("c.jpg"));
    putOddFile(photo, kind, qint64(8) * 1024 * 1024 * 1024);
    const SitePublisher::Summary summary = publish(source.path(), site.path());
    QVERIFY(!QFileInfo::exists(site.filePath(QStringLiteral("c.html"))));
    QVERIFY(QFileInfo::exists(site.filePath(QStringLiteral("a.html"))));
    QCOMPARE(summary.published, 1);
    QCOMPARE(summary.failures.size(), 1);
    QVERIFY2(summary.failures.first().contains(photo), qPrintable(summary.failures.first()));
}

// A photo is read again only when its size, times or identity changed, and then its bytes
// decide whether its pictures are made again.
void SitePublisherTest::republishFromTheStamp() {
    QTemporaryDir source, site;
    const QString p = writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), QSize(700, 500),
                                          CommentSegment);
    writeQuarteredPhoto(source.path(), QStringLiteral("q.jpg"), QSize(700, 500), {});
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {QStringLiteral("5 q.jpg")});
    writeWalkPage(source.path(), QStringLiteral("q.jpg"), {QStringLiteral("3 p.jpg")});
    QCOMPARE(publish(source.path(), site.path()).picturesMade, 2);
    // A manifest without stamps, as an earlier version wrote it: read once, then trusted.
    editManifestPhoto(site.path(), QStringLiteral("p.jpg"), [](QJsonObject &entry) {
        entry.remove(QStringLiteral("stamp"));
        entry.remove(QStringLiteral("settings"));
    });
    QCOMPARE(publish(source.path(), site.path()).picturesMade, 0);

    // The stamp as the last run found it: the digest the manifest gives is taken, unread.
    editManifestPhoto(site.path(), QStringLiteral("p.jpg"), [](QJsonObject &entry) {
        entry.insert(QStringLiteral("source"), QStringLiteral("00"));
    });
    // Another stamp, the same bytes: read again, and nothing to make.
    editManifestPhoto(site.path(), QStringLiteral("q.jpg"), [](QJsonObject &entry) {
        entry.insert(QStringLiteral("stamp"), QStringLiteral("1 2.3 4.5 6 7"));
    });
    SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.picturesMade, 0);
    QCOMPARE(summary.written, QStringList());
    const QJsonObject photos = readManifest(site.path()).value(QStringLiteral("photos")).toObject();
    QCOMPARE(photos.value(QStringLiteral("p.jpg")).toObject().value(QStringLiteral("source")),
             QJsonValue(QStringLiteral("00")));
    QVERIFY(photos.value(QStringLiteral("q.jpg")).toObject().value(QStringLiteral("stamp")) !=
            QJsonValue(QStringLiteral("1 2.3 4.5 6 7")));

    struct stat original {};
    QCOMPARE(::stat(QFile::encodeName(p).constData(), &original), 0);
    const auto sameTimes = [&] {
        const timespec times[2] = {original.st_atim, original.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(p).constData(), times, 0), 0);
    };
    // Replaced by another photo of the same size and time: a new file.
    QByteArray other = fileBytes(p);
    other.replace("abcd", "wxyz");
    putFile(source.filePath(QStringLiteral("new.tmp")), other);
    QVERIFY(::rename(QFile::encodeName(source.filePath(QStringLiteral("new.tmp"))).constData(),
                     QFile::encodeName(p).constData()) == 0);
    sameTimes();
    QCOMPARE(publish(source.path(), site.path()).picturesMade, 1);
    // Changed in place, its time set back: the same file, changed since.
    QCOMPARE(::stat(QFile::encodeName(p).constData(), &original), 0);
    {
        QFile file(p);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(other.indexOf("wxyz")));
        QCOMPARE(file.write("abcd"), 4);
    }
    sameTimes();
    QCOMPARE(publish(source.path(), site.path()).picturesMade, 1);
    QCOMPARE(publish(source.path(), site.path()).picturesMade, 0);
}

// The pictures keep only what was asked for, also when the options change between runs.
void SitePublisherTest::optionsChangeRemakesPictures() {
    QTemporaryDir source, site;
    writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), QSize(1000, 700),
                        fullExifSegment());
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {});
    const QString picture = site.filePath(QStringLiteral("images/p-640.jpg"));
    const QList<std::pair<bool, bool>> runs{
        {false, false}, {false, true}, {true, true}, {true, false}, {false, false}};
    for (const auto &[keepDate, keepPosition] : runs) {
        SitePublisher::Options options;
        options.keepCaptureDate = keepDate;
        options.keepPosition = keepPosition;
        const SitePublisher::Summary summary = publish(source.path(), site.path(), options);
        QCOMPARE(summary.picturesMade, 1);
        const ExifFound found = readExif(picture);
        QCOMPARE(found.date, keepDate);
        QCOMPARE(found.position, keepPosition);
    }
}

// Stopped before any photo, a run keeps what the last one wrote known, so that the next
// run still removes the files of a photo gone meanwhile.
void SitePublisherTest::cancelledRunKeepsTheManifest() {
    QTemporaryDir source, site;
    writeSmallWalk(source.path());
    publish(source.path(), site.path());
    QVERIFY(QFile::remove(source.filePath(QStringLiteral("c.jpg"))));
    QVERIFY(QFile::remove(source.filePath(QStringLiteral("c.htm"))));
    const std::atomic_bool cancel{true};
    QVERIFY(SitePublisher::publish(source.path(), site.path(), {}, {}, &cancel).cancelled);
    QVERIFY(QFileInfo::exists(site.filePath(QStringLiteral("c.html"))));
    SitePublisher::Summary summary = publish(source.path(), site.path());
    summary.removed.sort();
    QCOMPARE(summary.removed,
             (QStringList{QStringLiteral("c.html"), QStringLiteral("images/c-640.jpg"),
                          QStringLiteral("images/c-900.jpg")}));
}

void SitePublisherTest::filesDeletedByHandAreMadeAgain() {
    QTemporaryDir source, site;
    writeSmallWalk(source.path());
    publish(source.path(), site.path());
    const QStringList deleted{QStringLiteral("b.html"), QStringLiteral("images/a-1280.jpg"),
                              QStringLiteral("index.html")};
    for (const QString &name : deleted)
        QVERIFY(QFile::remove(site.filePath(name)));
    const SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.picturesMade, 1);
    for (const QString &name : deleted) {
        QVERIFY2(QFileInfo::exists(site.filePath(name)), qPrintable(name));
        QVERIFY2(summary.written.contains(name), qPrintable(name));
    }
}

// On a disk or server that does not tell letter cases apart, no two files of the site
// are one, and no photo's page is the start page.
void SitePublisherTest::namesThatDifferOnlyInCase() {
    QTemporaryDir source, site;
    const QStringList photos{QStringLiteral("A.jpg"), QStringLiteral("a.jpg"),
                             QStringLiteral("Index.jpg"), QStringLiteral("a_.jpg"),
                             QStringLiteral("IMAGES.jpg")};
    for (const QString &photo : photos) {
        writeQuarteredPhoto(source.path(), photo, QSize(300, 200), {});
        writeWalkPage(source.path(), photo, {});
    }
    const SitePublisher::Summary summary = publish(source.path(), site.path());
    QCOMPARE(summary.published, photos.size());
    QSet<QString> folded;
    QDirIterator it(site.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        folded.insert(QDir(site.path()).relativeFilePath(it.next()).toLower());
        ++files;
    }
    QCOMPARE(folded.size(), files);
    QCOMPARE(QDir(site.path()).entryList({QStringLiteral("*.html")}).size(), photos.size() + 1);
    QVERIFY(readText(site.filePath(QStringLiteral("index.html")))
                .contains(QStringLiteral("Начать прогулку")));
}

int main(int argc, char **argv) {
    // Fixture photos are drawn with QPainter.
    QGuiApplication app(argc, argv);
    SitePublisherTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SitePublisherTest.moc"
