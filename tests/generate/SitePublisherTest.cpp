// SPDX-License-Identifier: GPL-3.0-or-later
#include "SitePublisher.h"
#include "FileCallRecorder.h"
#include "FileError.h"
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
// the temporary files of a run that stopped halfway go, one being written now stays.
void SitePublisherTest::linksAndLeftoversInTheSite() {
    QTemporaryDir source, site, outside;
    writeQuarteredPhoto(source.path(), QStringLiteral("p.jpg"), QSize(300, 400), {});
    writeWalkPage(source.path(), QStringLiteral("p.jpg"), {});
    const QString usersFile = outside.filePath(QStringLiteral("users.html"));
    putFile(usersFile, "the user's own");
    QVERIFY(QDir().mkpath(site.filePath(QStringLiteral("images"))));
    const QStringList linked{QStringLiteral("p.html"), QStringLiteral("images/p-300.jpg")};
    for (const QString &name : linked)
        QVERIFY(QFile::link(usersFile, site.filePath(name)));
    const QStringList leftovers{QStringLiteral(".pelorin-a1B2c3"),
                                QStringLiteral("images/.pelorin-d4E5f6")};
    for (const QString &name : leftovers) {
        QFile file(site.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("cut short"), 9);
        QVERIFY(file.flush()); // before the time is set, which a later write would change
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                 QFileDevice::FileModificationTime));
    }
    const QString beingWritten = site.filePath(QStringLiteral(".pelorin-q9W8e7"));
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

int main(int argc, char **argv) {
    // Fixture photos are drawn with QPainter.
    QGuiApplication app(argc, argv);
    SitePublisherTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SitePublisherTest.moc"
