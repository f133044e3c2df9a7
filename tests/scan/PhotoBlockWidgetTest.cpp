#include "PhotoBlockWidget.h"
#include "IndexError.h"

#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace pelorin;

namespace {

QImage solid(QColor colour, QSize size = QSize(156, 116)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Five thumbnails p0.jpg .. p4.jpg, photo n of 100 + n by 50 pixels.
void fillFive(PhotoBlockWidget &block) {
    for (int n = 0; n < 5; ++n)
        block.appendThumbnail(solid(QColor(0, 50 * n, 0)), QStringLiteral("p%1.jpg").arg(n),
                              QSize(100 + n, 50));
}

} // namespace

class PhotoBlockWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void laysOutFourToARow();
    void keepsWhatWasAppended();
    void paintsStretchedImagesAndMarks();
    void reportsMouseOnThumbnails_data();
    void reportsMouseOnThumbnails();
    void showsFileNameAsToolTip();
    void clearRemovesEverything();
    void indexOutsideBlockThrows();
};

void PhotoBlockWidgetTest::laysOutFourToARow() {
    PhotoBlockWidget block;
    QCOMPARE(block.objectName(), QStringLiteral("ScrollBox1"));
    QCOMPARE(block.frameShape(), QFrame::NoFrame);
    fillFive(block);
    QCOMPARE(block.count(), 5);
    const QList<QPoint> corners{{0, 0}, {160, 0}, {320, 0}, {480, 0}, {0, 120}};
    for (int n = 0; n < 5; ++n) {
        QCOMPARE(block.cellGeometry(n), QRect(corners[n], QSize(160, 120)));
        QWidget *image = block.thumbnailWidget(n);
        QCOMPARE(image->objectName(), QStringLiteral("I%1").arg(n));
        QCOMPARE(image->geometry(), QRect(corners[n] + QPoint(2, 2), QSize(156, 116)));
        QCOMPARE(image->parentWidget(), block.widget());
    }
    QCOMPARE(block.findChild<QWidget *>("I4"), block.thumbnailWidget(4));
    QCOMPARE(block.widget()->size(), QSize(640, 240));
}

void PhotoBlockWidgetTest::keepsWhatWasAppended() {
    PhotoBlockWidget block;
    fillFive(block);
    block.showMark(3);
    for (int n = 0; n < 5; ++n) {
        QCOMPARE(block.thumbnail(n).pixelColor(0, 0), QColor(0, 50 * n, 0));
        QCOMPARE(block.fileName(n), QStringLiteral("p%1.jpg").arg(n));
        QCOMPARE(block.photoSize(n), QSize(100 + n, 50));
        QCOMPARE(block.isMarkShown(n), n == 3);
    }
}

void PhotoBlockWidgetTest::paintsStretchedImagesAndMarks() {
    PhotoBlockWidget block;
    block.resize(700, 400);
    const QColor green(0, 200, 0), blue(0, 0, 250);
    block.appendThumbnail(solid(green, QSize(4, 3)), "small.jpg", QSize(4, 3));
    block.appendThumbnail(solid(blue), "marked.jpg", QSize(640, 480));
    block.showMark(1);
    const QImage shot = block.widget()->grab().toImage();

    // The small picture is stretched over the whole image box of its cell.
    for (const QPoint &p : {QPoint(2, 2), QPoint(80, 60), QPoint(157, 117)})
        QCOMPARE(shot.pixelColor(p), green);
    QCOMPARE(shot.pixelColor(160 + 80, 60), blue);

    // The mark is the ring just inside the bevel, red ANDed with the background.
    const QColor background = block.widget()->palette().color(QPalette::Window);
    const QColor markRed(background.red(), 0, 0);
    for (const QPoint &p : {QPoint(1, 1), QPoint(158, 118), QPoint(1, 60), QPoint(80, 118)}) {
        QCOMPARE(shot.pixelColor(p + QPoint(160, 0)), markRed);
        QCOMPARE(shot.pixelColor(p), background); // unmarked cell
    }
    // The bevel is lowered: darker at the top left than at the bottom right.
    QVERIFY(shot.pixelColor(0, 0).lightness() < shot.pixelColor(159, 119).lightness());
}

void PhotoBlockWidgetTest::reportsMouseOnThumbnails_data() {
    QTest::addColumn<bool>("throughHandle");
    QTest::addColumn<QPoint>("pos"); // in the content, when not through the handle
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("expected");
    QTest::newRow("press on an image") << false << QPoint(160 * 3 + 50, 50) << false << 3;
    QTest::newRow("double-click on an image") << false << QPoint(10, 130) << true << 4;
    QTest::newRow("image edge") << false << QPoint(160 + 157, 117) << false << 1;
    QTest::newRow("press on the bevel") << false << QPoint(160 + 1, 60) << false << -1;
    QTest::newRow("double-click on the bevel") << false << QPoint(0, 0) << true << -1;
    QTest::newRow("press past the last photo") << false << QPoint(200, 150) << false << -1;
    QTest::newRow("press on the handle") << true << QPoint() << false << 2;
    QTest::newRow("double-click on the handle") << true << QPoint() << true << 2;
}

void PhotoBlockWidgetTest::reportsMouseOnThumbnails() {
    QFETCH(bool, throughHandle);
    QFETCH(QPoint, pos);
    QFETCH(bool, doubleClick);
    QFETCH(int, expected);
    PhotoBlockWidget block;
    block.resize(700, 400);
    fillFive(block);
    block.show();
    QVERIFY(QTest::qWaitForWindowExposed(&block));
    QSignalSpy pressed(&block, &PhotoBlockWidget::thumbnailPressed);
    QSignalSpy doubleClicked(&block, &PhotoBlockWidget::thumbnailDoubleClicked);

    QWidget *target = throughHandle ? block.thumbnailWidget(expected) : block.widget();
    if (doubleClick)
        QTest::mouseDClick(target, Qt::LeftButton, {}, pos);
    else
        QTest::mousePress(target, Qt::RightButton, {}, pos);

    QSignalSpy &fired = doubleClick ? doubleClicked : pressed;
    QSignalSpy &quiet = doubleClick ? pressed : doubleClicked;
    QCOMPARE(quiet.count(), 0);
    if (expected < 0) {
        QCOMPARE(fired.count(), 0);
        return;
    }
    QCOMPARE(fired.count(), 1);
    QCOMPARE(fired.first().at(0).toInt(), expected);
    if (!doubleClick)
        QCOMPARE(fired.first().at(1).value<Qt::MouseButton>(), Qt::RightButton);
}

void PhotoBlockWidgetTest::showsFileNameAsToolTip() {
    PhotoBlockWidget block;
    block.resize(700, 400);
    fillFive(block);
    block.show();
    QVERIFY(QTest::qWaitForWindowExposed(&block));
    QCOMPARE(block.thumbnailWidget(1)->toolTip(), QStringLiteral("p1.jpg"));

    QWidget *content = block.widget();
    QHelpEvent onImage(QEvent::ToolTip, QPoint(330, 60), content->mapToGlobal(QPoint(330, 60)));
    QApplication::sendEvent(content, &onImage);
    QCOMPARE(QToolTip::text(), QStringLiteral("p2.jpg"));
    // Off the images there is no tip: the event passes on to the block.
    QHelpEvent onBevel(QEvent::ToolTip, QPoint(0, 0), content->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(content, &onBevel);
    QVERIFY(!onBevel.isAccepted());
}

void PhotoBlockWidgetTest::clearRemovesEverything() {
    PhotoBlockWidget block;
    fillFive(block);
    block.showMark(0);
    QPointer<QWidget> handle = block.thumbnailWidget(1);
    block.clear();
    QCOMPARE(block.count(), 0);
    QVERIFY(handle.isNull());
    QCOMPARE(block.widget()->height(), 0);

    block.appendThumbnail(solid(Qt::white), "new.jpg", QSize(10, 10));
    QCOMPARE(block.fileName(0), QStringLiteral("new.jpg"));
    QVERIFY(!block.isMarkShown(0));
    QCOMPARE(block.thumbnailWidget(0)->toolTip(), QStringLiteral("new.jpg"));
    QCOMPARE(block.widget()->height(), 120);
}

void PhotoBlockWidgetTest::indexOutsideBlockThrows() {
    PhotoBlockWidget block;
    QVERIFY_THROWS_EXCEPTION(IndexError, block.thumbnail(0));
    fillFive(block);
    QVERIFY_THROWS_EXCEPTION(IndexError, block.thumbnail(5));
    QVERIFY_THROWS_EXCEPTION(IndexError, block.showMark(-1));
    QVERIFY_THROWS_EXCEPTION(IndexError, block.photoSize(5));
    QVERIFY_THROWS_EXCEPTION(IndexError, block.thumbnailWidget(7));
    try {
        block.thumbnail(9);
        QFAIL("thumbnail 9 of five did not throw");
    } catch (const IndexError &error) {
        QVERIFY2(error.message().contains("9"), qPrintable(error.message()));
    }
}

QTEST_MAIN(PhotoBlockWidgetTest)
#include "PhotoBlockWidgetTest.moc"
