// SPDX-License-Identifier: GPL-3.0-or-later
#include "CommandRun.h"
#include "PublishCommand.h"
#include "PublishFixture.h"
#include "TestPhotos.h"

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Photos of 320x240, each with a page holding links "direction-index target-photo-file".
void writeWalk(const QString &folder, const QList<QPair<QString, QStringList>> &photos) {
    for (const auto &[photo, links] : photos) {
        writePhoto(folder, photo, {320, 240});
        writeWalkPage(folder, photo, links);
    }
}

CommandRun publish(const QString &folder, const QString &site,
                   const PublishCommand::Options &options = {}) {
    return runCommand([&](QTextStream &out, QTextStream &err) {
        return PublishCommand::run(folder, site, options, out, err);
    });
}

} // namespace

// The walk published is checked as a visitor walks it from its start page.
class PublishWalkCheckTest : public QObject {
    Q_OBJECT

private slots:
    void deletedPhotoAndIslandAreTold();
    void photoLeftOutDropsItsLinks();
    void deadEndIsToldButPublished();
    void strictRefusesAWalkWithFindings();
    void countsInTheirForms();
};

// a and b link each other, a leads forward to c and c back; d and e link only each other.
// c.jpg is then deleted in a shell, its page left behind.
void PublishWalkCheckTest::deletedPhotoAndIslandAreTold() {
    QTemporaryDir source, site;
    writeWalk(source.path(), {{"a.jpg", {"5 b.jpg", "4 c.jpg"}},
                              {"b.jpg", {"3 a.jpg"}},
                              {"c.jpg", {"7 a.jpg"}},
                              {"d.jpg", {"5 e.jpg"}},
                              {"e.jpg", {"3 d.jpg"}}});
    QVERIFY(QFile::remove(QDir(source.path()).filePath("c.jpg")));

    const CommandRun run = publish(source.path(), site.path());
    QCOMPARE(run.exitCode, 1);
    const QStringList expected{
        "pelorin: a.jpg, «Вперёд»: ссылка на c.htm убрана — этой страницы нет в опубликованной "
        "прогулке",
        "pelorin: d.jpg: из начала прогулки до этой фотографии не дойти",
        "pelorin: e.jpg: из начала прогулки до этой фотографии не дойти",
        "pelorin: из начала доступно 2 из 4"};
    const QStringList lines = run.err.split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() >= expected.size() &&
                 lines.mid(lines.size() - expected.size()) == expected,
             qPrintable(run.err));
    // Published all the same: the site is what the walk can be now.
    QVERIFY(QFileInfo::exists(QDir(site.path()).filePath("d.html")));
    QVERIFY(run.out.isEmpty());

    // From the island's photo the rest is out of reach.
    PublishCommand::Options fromD;
    fromD.startFile = QStringLiteral("d.jpg");
    const CommandRun fromIsland = publish(source.path(), site.path(), fromD);
    QCOMPARE(fromIsland.exitCode, 1);
    QVERIFY2(fromIsland.err.contains("pelorin: a.jpg: из начала прогулки до этой фотографии не "
                                     "дойти\n") &&
                 fromIsland.err.endsWith("pelorin: из начала доступно 2 из 4\n"),
             qPrintable(fromIsland.err));
}

// A photo that cannot be decoded is left out of the site: the links to it go too.
void PublishWalkCheckTest::photoLeftOutDropsItsLinks() {
    QTemporaryDir source, site;
    writeWalk(source.path(), {{"a.jpg", {"5 b.jpg", "3 c.jpg"}}, {"c.jpg", {"5 a.jpg"}}});
    writeFile(source.path(), "b.jpg", "not a photo");
    writeWalkPage(source.path(), "b.jpg", {"3 a.jpg"});
    const CommandRun run = publish(source.path(), site.path());
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains("pelorin: a.jpg, «Вправо»: ссылка на b.htm убрана — этой страницы "
                              "нет в опубликованной прогулке\n") &&
                 run.err.endsWith("pelorin: из начала доступно 2 из 2\n"),
             qPrintable(run.err));
}

void PublishWalkCheckTest::deadEndIsToldButPublished() {
    QTemporaryDir source, site;
    writeWalk(source.path(), {{"a.jpg", {"5 b.jpg"}}, {"b.jpg", {}}});
    const CommandRun run = publish(source.path(), site.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.endsWith("pelorin: b.jpg: тупик — со страницы никуда не уйти\n"
                              "pelorin: из начала доступно 2 из 2\n"),
             qPrintable(run.err));
    QVERIFY(QFileInfo::exists(QDir(site.path()).filePath("b.html")));
}

void PublishWalkCheckTest::strictRefusesAWalkWithFindings() {
    QTemporaryDir source, sites;
    writeWalk(source.path(), {{"a.jpg", {"5 b.jpg"}}, {"b.jpg", {}}});
    const QString site = QDir(sites.path()).filePath("site");
    PublishCommand::Options strict;
    strict.strict = true;
    const CommandRun refused = publish(source.path(), site, strict);
    QCOMPARE(refused.exitCode, 2);
    QVERIFY2(refused.err.contains("pelorin: b.jpg: тупик — со страницы никуда не уйти\n") &&
                 refused.err.contains("--strict"),
             qPrintable(refused.err));
    // Nothing written, not even the site's folder.
    QVERIFY(!QFileInfo::exists(site));

    writeWalkPage(source.path(), "b.jpg", {"3 a.jpg"});
    const CommandRun published = publish(source.path(), site, strict);
    QCOMPARE(published.exitCode, 0);
    QVERIFY(QFileInfo::exists(QDir(site).filePath("b.html")));
    QVERIFY2(published.err.endsWith("pelorin: из начала доступно 2 из 2\n"),
             qPrintable(published.err));
}

void PublishWalkCheckTest::countsInTheirForms() {
    QTemporaryDir source, site;
    writeWalk(source.path(), {{"a.jpg", {}}});
    const CommandRun first = publish(source.path(), site.path());
    QVERIFY2(first.err.contains(
                 QStringLiteral("прогулка опубликована в %1: 1 фотография, ").arg(site.path())),
             qPrintable(first.err));
    writeWalk(source.path(), {{"b.jpg", {}}});
    const CommandRun second = publish(source.path(), site.path());
    QVERIFY2(second.err.contains(
                 QStringLiteral("прогулка опубликована в %1: 2 фотографии, ").arg(site.path())),
             qPrintable(second.err));
    QVERIFY(QFile::remove(QDir(source.path()).filePath("b.jpg")));
    QVERIFY(QFile::remove(QDir(source.path()).filePath("b.htm")));
    const CommandRun third = publish(source.path(), site.path());
    // The index and a's page (which counts the walk's photos) written again; b's page and its
    // one picture removed.
    QVERIFY2(third.err.contains(QStringLiteral("записано 2 файла, удалено 2 файла")),
             qPrintable(third.err));
}

int main(int argc, char **argv) {
    // The photos are drawn with QPainter.
    QGuiApplication app(argc, argv);
    PublishWalkCheckTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PublishWalkCheckTest.moc"
