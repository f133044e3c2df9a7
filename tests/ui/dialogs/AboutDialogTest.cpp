// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutDialog.h"

#include "MainWindow.h"
#include "WindowActions.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

using namespace pelorin;

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    // The head template carries the generator lines from the start; the box adds none.
    void openingsOnlyShowTheBox();
    void showsItsPictures();
    void showsTheLicence();
};

void AboutDialogTest::openingsOnlyShowTheBox() {
    const std::unique_ptr<MainWindow> window = MainWindow::startUp(QString());
    const QString head = window->headTemplatePane()->toPlainText();
    QVERIFY(head.endsWith("<!-- Версия 1.1 Орвена 2006 г. -->"));
    for (int i = 0; i < 3; ++i) {
        bool shown = false;
        QTimer::singleShot(0, this, [&shown] {
            if (auto *dialog = qobject_cast<AboutDialog *>(QApplication::activeModalWidget())) {
                shown = true;
                dialog->close();
            }
        });
        window->actions().openAbout()->trigger();
        QVERIFY(shown);
    }
    QCOMPARE(window->headTemplatePane()->toPlainText(), head);
}

void AboutDialogTest::showsItsPictures() {
    AboutDialog dialog(nullptr);
    for (const char *name : {"Image1", "Image2"}) {
        const QLabel *image = dialog.findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(image, name);
        const QImage picture = image->pixmap().toImage();
        QVERIFY2(!picture.isNull(), name);
        // A resource that failed to load leaves the picture empty.
        bool drawn = false;
        for (int y = 0; y < picture.height() && !drawn; ++y)
            for (int x = 0; x < picture.width() && !drawn; ++x)
                drawn = qAlpha(picture.pixel(x, y)) != 0;
        QVERIFY2(drawn, name);
    }
}

// The licence in one sentence, whole, inside the box and clear of every other caption.
void AboutDialogTest::showsTheLicence() {
    AboutDialog dialog(nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QLabel *licence = dialog.findChild<QLabel *>(QStringLiteral("LicenceLabel"));
    QVERIFY(licence);
    QCOMPARE(licence->text(),
             QStringLiteral("Распространяется на условиях GNU GPL версии 3 или более поздней."));
    QVERIFY(licence->isVisible());
    const QRect place(licence->mapTo(&dialog, QPoint(0, 0)), licence->size());
    QVERIFY2(dialog.rect().contains(place), "the licence lies outside the box");
    const QWidget *panel = licence->parentWidget();
    QVERIFY2(panel->contentsRect().contains(licence->geometry()),
             "the licence lies across the panel's frame");
    QVERIFY2(licence->heightForWidth(licence->width()) <= licence->height(),
             "the licence is cut off");
    for (const QLabel *other : dialog.findChildren<QLabel *>()) {
        if (other == licence)
            continue;
        const QRect otherPlace(other->mapTo(&dialog, QPoint(0, 0)), other->size());
        QVERIFY2(!place.intersects(otherPlace), qPrintable(other->objectName()));
    }
}

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
