// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "IndexError.h"
#include "ModalDialogCloser.h"
#include "TestFiles.h"
#include "WalkStartFile.h"
#include "WorkspaceFixture.h"

#include <QAction>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <stdexcept>

using namespace pelorin;

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void reportsEscapedErrorAndGoesOn_data();
    void reportsEscapedErrorAndGoesOn();
    void quitWithAStartShowsNoMessage_data();
    void quitWithAStartShowsNoMessage();
};

void ApplicationTest::reportsEscapedErrorAndGoesOn_data() {
    QTest::addColumn<bool>("libraryError");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("expected");
    QTest::newRow("library error") << true << "Фотографии с номером 7 нет"
                                   << "Фотографии с номером 7 нет";
    // Not the program's own words: said to be unexpected, in Russian.
    QTest::newRow("standard exception") << false << "bad number"
                                        << "Непредвиденная ошибка программы: bad number";
}

void ApplicationTest::reportsEscapedErrorAndGoesOn() {
    QFETCH(bool, libraryError);
    QFETCH(QString, message);
    QFETCH(QString, expected);

    QWidget window;
    auto *failing = new QPushButton(QStringLiteral("fail"), &window);
    auto *working = new QPushButton(QStringLiteral("work"), &window);
    working->move(0, 40);
    int failures = 0;
    int works = 0;
    connect(failing, &QPushButton::clicked, [&] {
        ++failures;
        if (libraryError)
            throw IndexError(message);
        throw std::runtime_error(message.toStdString());
    });
    connect(working, &QPushButton::clicked, [&] { ++works; });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (int round = 1; round <= 2; ++round) {
        QString shown;
        {
            ModalDialogCloser closer([&](QWidget *dialog) {
                auto *box = qobject_cast<QMessageBox *>(dialog);
                QVERIFY(box);
                shown = box->text();
            });
            QTest::mouseClick(failing, Qt::LeftButton);
            QVERIFY(closer.sawDialog());
        }
        QCOMPARE(shown, expected);
        QCOMPARE(failures, round);
        // The program goes on with the next event.
        QTest::mouseClick(working, Qt::LeftButton);
        QCOMPARE(works, round);
    }
}

void ApplicationTest::quitWithAStartShowsNoMessage_data() {
    QTest::addColumn<QString>("start");
    QTest::newRow("the first photo") << "p0.jpg";
    QTest::newRow("a later photo") << "p2.jpg";
}

// The window closed by its Exit command with a start photo remembered in the folder: the
// work is emptied on the way out, and nothing may be checked of the photos that are gone.
void ApplicationTest::quitWithAStartShowsNoMessage() {
    QFETCH(QString, start);
    QTemporaryDir dir;
    for (int n = 0; n < 3; ++n)
        test::writePhoto(dir.path(), QStringLiteral("p%1.jpg").arg(n), {80, 60});
    test::writePage(dir.path(), "p0.htm", test::linkedRecord({{Right, 1}}));
    test::writePage(dir.path(), "p1.htm", test::linkedRecord({{Left, 0}}));
    WalkStartFile::write(dir.path(), start);
    auto window = test::openWindow(dir.path());
    QCOMPARE(window->document().record(window->document().startPhoto()).PhotoFile, start);
    QCoreApplication::processEvents();

    QString shown;
    ModalDialogCloser closer([&shown](QWidget *dialog) {
        if (auto *box = qobject_cast<QMessageBox *>(dialog))
            shown = box->text();
    });
    auto *exit = window->findChild<QAction *>(QStringLiteral("Menu_Exit"));
    QVERIFY(exit);
    exit->trigger();
    QVERIFY(!window->isVisible());
    // The checks the closing asked for run now.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY2(!closer.sawDialog(), qPrintable(shown));
}

int main(int argc, char **argv) {
    Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
