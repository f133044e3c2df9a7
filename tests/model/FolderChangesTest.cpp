// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderChanges.h"
#include "FolderSnapshot.h"
#include "TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace pelorin;
using namespace pelorin::test;

class FolderChangesTest : public QObject {
    Q_OBJECT

private slots:
    void between_data();
    void between();
    void retakenPageIsNoChange();
};

namespace {

const QString PhotoMask = QStringLiteral("*.jpg;*.jpeg");
const QString PageMask = QStringLiteral("*.htm");

// Writes name with bytes, its time an hour back, so that a later write gets another time.
void putOld(const QString &folder, const QString &name, const QByteArray &bytes) {
    const QString path = QDir(folder).filePath(name);
    putFile(path, bytes);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                             QFileDevice::FileModificationTime));
}

} // namespace

// The folder starts with a.jpg, b.JPG, a.htm, b.htm and notes.txt.
void FolderChangesTest::between_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("name");
    // added, removed, changed photos; added, removed, changed pages ("" for none)
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("nothing") << ""
                             << "" << QStringList{"", "", "", "", "", ""};
    QTest::newRow("photo added") << "write"
                                 << "c.jpeg" << QStringList{"c.jpeg", "", "", "", "", ""};
    QTest::newRow("photo removed") << "remove"
                                   << "b.JPG" << QStringList{"", "b.JPG", "", "", "", ""};
    QTest::newRow("photo replaced") << "write"
                                    << "a.jpg" << QStringList{"", "", "a.jpg", "", "", ""};
    QTest::newRow("page added") << "write"
                                << "c.htm" << QStringList{"", "", "", "c.htm", "", ""};
    QTest::newRow("page removed") << "remove"
                                  << "a.htm" << QStringList{"", "", "", "", "a.htm", ""};
    QTest::newRow("page edited") << "write"
                                 << "b.htm" << QStringList{"", "", "", "", "", "b.htm"};
    QTest::newRow("a file of neither mask") << "write"
                                            << "notes.txt" << QStringList{"", "", "", "", "", ""};
    QTest::newRow("a hidden file") << "write"
                                   << ".pelorin.lock" << QStringList{"", "", "", "", "", ""};
}

void FolderChangesTest::between() {
    QFETCH(QString, change);
    QFETCH(QString, name);
    QFETCH(QStringList, expected);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const char *file : {"a.jpg", "b.JPG", "a.htm", "b.htm", "notes.txt"})
        putOld(folder.path(), file, QByteArray("old ") + file);
    const FolderSnapshot before = FolderSnapshot::take(folder.path(), PhotoMask, PageMask);
    if (change == "write")
        putFile(folder.filePath(name), "new content");
    else if (change == "remove")
        QVERIFY(QFile::remove(folder.filePath(name)));

    const FolderChanges changes =
        FolderChanges::between(before, FolderSnapshot::take(folder.path(), PhotoMask, PageMask));

    const QStringList actual{changes.addedPhotos.join(','),   changes.removedPhotos.join(','),
                             changes.changedPhotos.join(','), changes.addedPages.join(','),
                             changes.removedPages.join(','),  changes.changedPages.join(',')};
    QCOMPARE(actual, expected);
    QCOMPARE(changes.isEmpty(), expected.join("").isEmpty());
    QCOMPARE(changes.photosChanged(), !expected.mid(0, 3).join("").isEmpty());
}

// A page the program wrote itself is known as written.
void FolderChangesTest::retakenPageIsNoChange() {
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    putOld(folder.path(), "a.htm", "old");
    FolderSnapshot known = FolderSnapshot::take(folder.path(), PhotoMask, PageMask);
    putFile(folder.filePath("a.htm"), "written by the program");
    putFile(folder.filePath("b.htm"), "written by the program");
    known.retakePage(folder.path(), "a.htm");
    known.retakePage(folder.path(), "b.htm");

    QVERIFY(FolderChanges::between(known, FolderSnapshot::take(folder.path(), PhotoMask, PageMask))
                .isEmpty());
    QVERIFY(QFile::remove(folder.filePath("a.htm")));
    known.retakePage(folder.path(), "a.htm");
    QVERIFY(FolderChanges::between(known, FolderSnapshot::take(folder.path(), PhotoMask, PageMask))
                .isEmpty());
}

QTEST_GUILESS_MAIN(FolderChangesTest)
#include "FolderChangesTest.moc"
