#include "AboutDialog.h"

#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

using namespace pelorin;

class AboutDialogTest : public QObject {
    Q_OBJECT

private slots:
    void creationStampsTheHeadTemplateOnce();
    void showsItsPictures();
};

void AboutDialogTest::creationStampsTheHeadTemplateOnce() {
    const QStringList head{"<HTML>", "<HEAD>", "<TITLE>Pelorin</TITLE>", "</HEAD>", "<BODY>"};
    QPlainTextEdit pane;
    pane.setPlainText(head.join('\n'));

    {
        AboutDialog startUp(&pane);
        QCOMPARE(startUp.windowTitle(), QStringLiteral("О себе"));
    }
    const QStringList stamped =
        head + QStringList{"<!-- PELORIN Вирта -->", "<!-- Версия 1.1 Орвена 2006 г. -->"};
    QCOMPARE(pane.toPlainText().split('\n'), stamped);

    // Later openings only show the box.
    for (int i = 0; i < 3; ++i) {
        AboutDialog dialog(nullptr);
        dialog.show();
        QVERIFY(dialog.close());
    }
    QCOMPARE(pane.toPlainText().split('\n'), stamped);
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

QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
