// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"
#include "IndexError.h"
#include "ModalDialogCloser.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

using namespace pelorin;

class ApplicationTest : public QObject {
    Q_OBJECT

private slots:
    void reportsEscapedErrorAndGoesOn_data();
    void reportsEscapedErrorAndGoesOn();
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

int main(int argc, char **argv) {
    Application app(argc, argv);
    ApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
