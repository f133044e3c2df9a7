// SPDX-License-Identifier: GPL-3.0-or-later
#include "ThumbnailBatchDecoder.h"
#include "TestPhotos.h"
#include "FileError.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <stdexcept>

using namespace pelorin;
using namespace pelorin::test;

// Photo i is 8 * (i + 1) pixels wide, so a delivered size tells which photo it is.
static QStringList writePhotos(const QString &folder, int count) {
    QStringList paths;
    for (int i = 0; i < count; ++i)
        paths << writePhoto(folder, QStringLiteral("p%1.jpg").arg(i), QSize(8 * (i + 1), 8));
    return paths;
}

// Ten photos, those at the indices of bad replaced by files that are no JPEG.
static QStringList photosWithBadOnes(const QString &folder, const QList<int> &bad) {
    QStringList paths = writePhotos(folder, 10);
    for (int index : bad)
        paths[index] = writeFile(folder, QStringLiteral("bad%1.jpg").arg(index), "damaged");
    return paths;
}

class ThumbnailBatchDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void deliversInListOrderOnCallerThread_data();
    void deliversInListOrderOnCallerThread();
    void stopsAtFirstPhotoThatFails_data();
    void stopsAtFirstPhotoThatFails();
    void refusesBadPhotosAndGoesOn_data() { stopsAtFirstPhotoThatFails_data(); }
    void refusesBadPhotosAndGoesOn();
    void errorOfDeliveryEndsRun();
};

void ThumbnailBatchDecoderTest::deliversInListOrderOnCallerThread_data() {
    QTest::addColumn<int>("photos");
    QTest::addColumn<int>("threads");
    QTest::newRow("none") << 0 << 2;
    QTest::newRow("one") << 1 << 2;
    QTest::newRow("one thread") << 13 << 1;
    QTest::newRow("two threads") << 13 << 2;
    QTest::newRow("more threads than photos") << 3 << 8;
}

void ThumbnailBatchDecoderTest::deliversInListOrderOnCallerThread() {
    QFETCH(int, photos);
    QFETCH(int, threads);
    QTemporaryDir dir;
    ThumbnailBatchDecoder decoder(writePhotos(dir.path(), photos));
    decoder.setThreadCount(threads);
    QList<int> delivered;
    decoder.run([&](int index, DecodedPhoto &&photo) {
        QCOMPARE(QThread::currentThread(), thread());
        QCOMPARE(photo.pixelSize, QSize(8 * (index + 1), 8));
        QCOMPARE(photo.imageSize, JpegDecoder::ThumbnailBox);
        delivered << index;
    });
    QList<int> expected;
    for (int i = 0; i < photos; ++i)
        expected << i;
    QCOMPARE(delivered, expected);
}

void ThumbnailBatchDecoderTest::stopsAtFirstPhotoThatFails_data() {
    QTest::addColumn<QList<int>>("bad");
    QTest::addColumn<int>("threads");
    QTest::newRow("first") << QList<int>{0} << 2;
    QTest::newRow("middle") << QList<int>{4} << 2;
    QTest::newRow("last") << QList<int>{9} << 2;
    QTest::newRow("two bad, the earlier counts") << QList<int>{7, 4} << 2;
    QTest::newRow("one thread") << QList<int>{4} << 1;
}

void ThumbnailBatchDecoderTest::stopsAtFirstPhotoThatFails() {
    QFETCH(QList<int>, bad);
    QFETCH(int, threads);
    QTemporaryDir dir;
    const QStringList paths = photosWithBadOnes(dir.path(), bad);
    const int firstBad = *std::min_element(bad.begin(), bad.end());

    ThumbnailBatchDecoder decoder(paths);
    decoder.setThreadCount(threads);
    QList<int> delivered;
    try {
        decoder.run([&](int index, DecodedPhoto &&) { delivered << index; });
        QFAIL("no error");
    } catch (const FileError &error) {
        QVERIFY2(error.message().contains(QStringLiteral("bad%1.jpg").arg(firstBad)),
                 qPrintable(error.message()));
    }
    QList<int> expected;
    for (int i = 0; i < firstBad; ++i)
        expected << i;
    QCOMPARE(delivered, expected);
}

// With a refusal handler every photo has its turn: the bad ones are refused in their place
// in the list order and the good ones after them are still delivered.
void ThumbnailBatchDecoderTest::refusesBadPhotosAndGoesOn() {
    QFETCH(QList<int>, bad);
    QFETCH(int, threads);
    QTemporaryDir dir;
    const QStringList paths = photosWithBadOnes(dir.path(), bad);

    ThumbnailBatchDecoder decoder(paths);
    decoder.setThreadCount(threads);
    QStringList events;
    decoder.run([&](int index, DecodedPhoto &&) { events << QString::number(index); }, {},
                [&](int index, const FileError &error) {
                    QVERIFY(error.message().contains(QStringLiteral("bad%1.jpg").arg(index)));
                    events << QStringLiteral("refused %1").arg(index);
                });
    QStringList expected;
    for (int i = 0; i < 10; ++i)
        expected << (bad.contains(i) ? QStringLiteral("refused %1").arg(i) : QString::number(i));
    QCOMPARE(events, expected);
}

void ThumbnailBatchDecoderTest::errorOfDeliveryEndsRun() {
    QTemporaryDir dir;
    ThumbnailBatchDecoder decoder(writePhotos(dir.path(), 8));
    int delivered = 0;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, decoder.run([&](int index, DecodedPhoto &&) {
        ++delivered;
        if (index == 2)
            throw std::runtime_error("stop");
    }));
    QCOMPARE(delivered, 3);
}

QTEST_GUILESS_MAIN(ThumbnailBatchDecoderTest)
#include "ThumbnailBatchDecoderTest.moc"
