// SPDX-License-Identifier: GPL-3.0-or-later
#include "PhotoBlockWidget.h"
#include "Direction.h"
#include "IndexError.h"
#include "TestPhotos.h"
#include "ThumbnailCodec.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using namespace pelorin;
using namespace pelorin::test;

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

// The block keeps its pictures compressed: a flat colour comes back within a level or two.
bool nearlySame(QColor actual, QColor expected) {
    return qAbs(actual.red() - expected.red()) <= 2 &&
           qAbs(actual.green() - expected.green()) <= 2 &&
           qAbs(actual.blue() - expected.blue()) <= 2;
}

// A thumbnail as the scan makes it, 156 by 116, in the quarters TopLeft, TopRight,
// BottomLeft and BottomRight.
QImage quarteredThumbnail() {
    QImage image(156, 116, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 78, 58, TopLeft);
    painter.fillRect(78, 0, 78, 58, TopRight);
    painter.fillRect(0, 58, 78, 58, BottomLeft);
    painter.fillRect(78, 58, 78, 58, BottomRight);
    return image;
}

// Colour n of a run of distinct ones.
QColor runColour(int n) {
    return QColor((n * 37) % 256, (n * 91) % 256, (n * 53) % 256);
}

// Ten thumbnails in rows of four: 0..3, 4..7 and the short row 8, 9.
void fillTen(PhotoBlockWidget &block) {
    for (int n = 0; n < 10; ++n)
        block.appendThumbnail(solid(QColor(20 * n, 0, 0)), QStringLiteral("t%1.jpg").arg(n),
                              QSize(64, 48));
}

} // namespace

class PhotoBlockWidgetTest : public QObject {
    Q_OBJECT

private slots:
    void laysOutFourToARow();
    void keepsWhatWasAppended();
    void paintsImagesWithProportionsAndMarks();
    void tileShowsThePictureAppended();
    void tilesStayRightPastThePaintedOnes();
    void standInKeptAsGiven();
    void scanThumbnailsAlikeCompressedOrNot();
    void columnsFollowWidth();
    void namesShortenedInTheMiddle();
    void reportsMouseOnThumbnails_data();
    void reportsMouseOnThumbnails();
    void showsFileNameAsToolTip();
    void clearRemovesEverything();
    void indexOutsideBlockThrows();
    void focusStartsOnFirstAndResets();
    void keysMoveFocus_data();
    void keysMoveFocus();
    void enterOpensFocusedPhoto_data();
    void enterOpensFocusedPhoto();
    void digitsLinkInKeypadLayout_data();
    void digitsLinkInKeypadLayout();
    void keysWithModifiersOrWithoutThumbnailsDoNothing_data();
    void keysWithModifiersOrWithoutThumbnailsDoNothing();
    void focusFrameShowsWhileBlockHasFocus();
    void scrollsToFocusedThumbnail();
};

void PhotoBlockWidgetTest::laysOutFourToARow() {
    PhotoBlockWidget block;
    QCOMPARE(block.objectName(), QStringLiteral("ScrollBox1"));
    QCOMPARE(block.frameShape(), QFrame::NoFrame);
    fillFive(block);
    QCOMPARE(block.count(), 5);
    // Cells of 160 by 136: the image, and the name below it.
    const QList<QPoint> corners{{0, 0}, {160, 0}, {320, 0}, {480, 0}, {0, 136}};
    for (int n = 0; n < 5; ++n) {
        QCOMPARE(block.cellGeometry(n), QRect(corners[n], QSize(160, 136)));
        QWidget *image = block.thumbnailWidget(n);
        QCOMPARE(image->objectName(), QStringLiteral("I%1").arg(n));
        QCOMPARE(image->geometry(), QRect(corners[n] + QPoint(2, 2), QSize(156, 116)));
        QCOMPARE(image->parentWidget(), block.widget());
    }
    QCOMPARE(block.findChild<QWidget *>("I4"), block.thumbnailWidget(4));
    QCOMPARE(block.widget()->size(), QSize(640, 272));
}

void PhotoBlockWidgetTest::keepsWhatWasAppended() {
    PhotoBlockWidget block;
    fillFive(block);
    block.showMark(3);
    for (int n = 0; n < 5; ++n) {
        QVERIFY(nearlySame(block.thumbnail(n).pixelColor(0, 0), QColor(0, 50 * n, 0)));
        QCOMPARE(block.fileName(n), QStringLiteral("p%1.jpg").arg(n));
        QCOMPARE(block.photoSize(n), QSize(100 + n, 50));
        QCOMPARE(block.isMarkShown(n), n == 3);
    }
}

void PhotoBlockWidgetTest::paintsImagesWithProportionsAndMarks() {
    PhotoBlockWidget block;
    block.resize(700, 400);
    const QColor green(0, 200, 0), blue(0, 0, 250);
    block.appendThumbnail(solid(green, QSize(4, 3)), "small.jpg", QSize(4, 3));
    block.appendThumbnail(solid(blue, QSize(3, 4)), "upright.jpg", QSize(3000, 4000));
    block.showMark(1);
    block.setUnsaved(0, true);
    QVERIFY(block.isUnsavedShown(0) && !block.isUnsavedShown(1));
    const QImage shot = block.widget()->grab().toImage();
    const QColor background = block.widget()->palette().color(QPalette::Window);

    // Inside the mark's room (5, 5, 150, 110) a 4:3 picture fills 146 by 110 from x 7.
    for (const QPoint &p : {QPoint(30, 5), QPoint(80, 60), QPoint(152, 114)})
        QCOMPARE(shot.pixelColor(p), green);
    QCOMPARE(shot.pixelColor(5, 60), background);
    QCOMPARE(shot.pixelColor(154, 60), background);
    // An upright photo stands upright: 82 by 110 from x 160 + 39.
    QCOMPARE(shot.pixelColor(160 + 80, 10), blue);
    QCOMPARE(shot.pixelColor(160 + 39, 60), blue);
    QCOMPARE(shot.pixelColor(160 + 120, 113), blue);
    QCOMPARE(shot.pixelColor(160 + 20, 60), background);
    QCOMPARE(shot.pixelColor(160 + 130, 60), background);

    // The page's mark: a red frame 3 wide around the picture's room, none on cell 0.
    const QColor markRed(0xd0, 0x10, 0x10);
    for (const QPoint &p : {QPoint(2, 2), QPoint(4, 60), QPoint(157, 117), QPoint(80, 115)}) {
        QCOMPARE(shot.pixelColor(p + QPoint(160, 0)), markRed);
        QVERIFY(shot.pixelColor(p) != markRed);
    }
    // The unsaved photo's orange disc in its picture's lower left corner.
    QCOMPARE(shot.pixelColor(10, 106), QColor(0xf0, 0x8a, 0x00));
    QVERIFY(shot.pixelColor(160 + 10, 106) != QColor(0xf0, 0x8a, 0x00));
    // The bevel is lowered: darker at the top left than at the bottom right.
    QVERIFY(shot.pixelColor(0, 0).lightness() < shot.pixelColor(159, 135).lightness());
    // The names below the images, in the text colour.
    const auto inked = [&](int left) {
        int found = 0;
        for (int y = 120; y < 134; ++y)
            for (int x = left; x < left + 156; ++x)
                found += shot.pixelColor(x, y) != background;
        return found;
    };
    QVERIFY(inked(2) > 20);
    QVERIFY(inked(162) > 20);
}

void PhotoBlockWidgetTest::tileShowsThePictureAppended() {
    PhotoBlockWidget block;
    block.resize(700, 400);
    block.appendThumbnail(solid(Qt::white), "first.jpg", QSize(4000, 3000));
    block.appendThumbnail(quarteredThumbnail(), "quartered.jpg", QSize(4000, 3000));
    // Before it is painted, smaller for a caller that shows it smaller (the map).
    const QImage small = block.thumbnail(1, QSize(64, 48));
    QCOMPARE(small.size(), QSize(78, 58));
    QVERIFY(sameColour(small.pixelColor(10, 10), TopLeft));
    QVERIFY(sameColour(small.pixelColor(68, 10), TopRight));
    QVERIFY(sameColour(small.pixelColor(10, 48), BottomLeft));
    QVERIFY(sameColour(small.pixelColor(68, 48), BottomRight));
    const QImage shot = block.widget()->grab().toImage();
    // Cell 1 from x 160: a 4:3 picture fills 146 by 110 of the room (165, 5, 150, 110) from
    // x 167; the quarters meet at (240, 60). Inside each quarter the colour comes back all
    // but exactly; beside the lines between them, as JPEG keeps an edge.
    const QList<std::tuple<QPoint, QColor, bool>> points{
        {{186, 24}, TopLeft, true},     {{289, 24}, TopRight, true},
        {{186, 100}, BottomLeft, true}, {{289, 100}, BottomRight, true},
        {{237, 57}, TopLeft, false},    {{243, 57}, TopRight, false},
        {{237, 62}, BottomLeft, false}, {{243, 62}, BottomRight, false},
        {{80, 60}, Qt::white, true},
    };
    for (const auto &[point, colour, inside] : points) {
        const QColor shown = shot.pixelColor(point);
        QVERIFY2(inside ? nearlySame(shown, colour) : sameColour(shown, colour),
                 qPrintable(
                     QStringLiteral("%1,%2: %3").arg(point.x()).arg(point.y()).arg(shown.name())));
    }
    // What the others get (the direction cells, a drag) is the same picture.
    const QImage picture = block.thumbnail(1);
    QCOMPARE(picture.size(), QSize(156, 116));
    QCOMPARE(picture.format(), QImage::Format_RGB32);
    QVERIFY(nearlySame(picture.pixelColor(0, 0), TopLeft));
    QVERIFY(nearlySame(picture.pixelColor(155, 0), TopRight));
    QVERIFY(nearlySame(picture.pixelColor(0, 115), BottomLeft));
    QVERIFY(nearlySame(picture.pixelColor(155, 115), BottomRight));
    QVERIFY(sameColour(picture.pixelColor(77, 57), TopLeft));
    QVERIFY(sameColour(picture.pixelColor(78, 58), BottomRight));
    QCOMPARE(block.thumbnail(1), picture);
}

void PhotoBlockWidgetTest::tilesStayRightPastThePaintedOnes() {
    // More thumbnails than the block keeps decoded for painting: painting them all and then
    // the first again decodes it anew.
    const int count = 300;
    PhotoBlockWidget block;
    for (int n = 0; n < count; ++n)
        block.appendThumbnail(solid(runColour(n)), QStringLiteral("r%1.jpg").arg(n),
                              QSize(156, 116));
    const QImage whole = block.widget()->grab().toImage();
    for (const int n : {0, 1, 150, 298, 299}) {
        const QPoint middle = block.cellGeometry(n).topLeft() + QPoint(80, 60);
        QVERIFY2(nearlySame(whole.pixelColor(middle), runColour(n)),
                 qPrintable(QString::number(n)));
    }
    for (const int n : {0, 299, 1, 0}) {
        const QImage cell = block.widget()->grab(block.cellGeometry(n)).toImage();
        QVERIFY2(nearlySame(cell.pixelColor(80, 60), runColour(n)), qPrintable(QString::number(n)));
        QVERIFY(nearlySame(block.thumbnail(n).pixelColor(10, 10), runColour(n)));
    }
    block.clear();
    block.appendThumbnail(solid(Qt::black), "after.jpg", QSize(156, 116));
    const QImage cell = block.widget()->grab(block.cellGeometry(0)).toImage();
    QVERIFY(nearlySame(cell.pixelColor(80, 60), Qt::black));
}

void PhotoBlockWidgetTest::standInKeptAsGiven() {
    // A photo without a picture of its own (no pixel size) shows the stand-in it was given,
    // pixel for pixel, however small.
    QImage crossed = solid(QColor(96, 96, 96), QSize(20, 15));
    QPainter(&crossed).fillRect(9, 0, 2, 15, QColor(220, 40, 40));
    PhotoBlockWidget block;
    block.appendThumbnail(crossed, "unreadable.jpg", QSize());
    QCOMPARE(block.thumbnail(0), crossed);
    QCOMPARE(block.photoSize(0), QSize());
    const QImage shot = block.widget()->grab().toImage();
    // Stretched over the room (5, 5, 150, 110) at its own 4:3.
    QCOMPARE(shot.pixelColor(20, 60), QColor(96, 96, 96));
    QCOMPARE(shot.pixelColor(80, 60), QColor(220, 40, 40));
}

void PhotoBlockWidgetTest::scanThumbnailsAlikeCompressedOrNot() {
    // The scan hands its thumbnails over compressed already; one that comes as pixels (the
    // compression failed) is compressed here. The block shows and gives the same picture.
    const QImage quarters = quarteredThumbnail();
    DecodedPhoto asPixels;
    asPixels.pixelSize = QSize(4000, 3000);
    asPixels.imageSize = quarters.size();
    asPixels.pixels =
        QByteArray(reinterpret_cast<const char *>(quarters.constBits()), quarters.sizeInBytes());
    const DecodedPhoto compressed =
        ThumbnailCodec::compressPicture(DecodedPhoto(asPixels), QStringLiteral("b.jpg"));
    QVERIFY(!compressed.compressed.isEmpty());
    DecodedPhoto noPicture;
    noPicture.pixelSize = QSize(4000, 3000);
    PhotoBlockWidget block;
    block.appendThumbnail(asPixels, QStringLiteral("a.jpg"));
    block.appendThumbnail(compressed, QStringLiteral("b.jpg"));
    block.appendThumbnail(noPicture, QStringLiteral("c.jpg"));
    QCOMPARE(block.count(), 3);
    for (int n = 0; n < 2; ++n) {
        QCOMPARE(block.photoSize(n), QSize(4000, 3000));
        const QImage picture = block.thumbnail(n);
        QCOMPARE(picture.size(), QSize(156, 116));
        QVERIFY(nearlySame(picture.pixelColor(0, 0), TopLeft));
        QVERIFY(nearlySame(picture.pixelColor(155, 115), BottomRight));
    }
    QCOMPARE(block.thumbnail(1), block.thumbnail(0));
    QCOMPARE(block.fileName(1), QStringLiteral("b.jpg"));
    const QImage shot = block.widget()->grab().toImage();
    // The cells above their names.
    const auto picturePart = [&](int n) {
        return shot.copy(QRect(block.cellGeometry(n).topLeft(), QSize(160, 120)));
    };
    QCOMPARE(picturePart(1), picturePart(0));
    // Without a picture the cell shows none, and its photo keeps its size.
    QVERIFY(block.thumbnail(2).isNull());
    QCOMPARE(block.photoSize(2), QSize(4000, 3000));
}

void PhotoBlockWidgetTest::columnsFollowWidth() {
    PhotoBlockWidget block;
    fillTen(block);
    QWidget *third = block.thumbnailWidget(3);
    block.resize(1000, 1000);
    block.show();
    QVERIFY(QTest::qWaitForWindowExposed(&block));
    // Six cells of 160 fit in 1000: two rows, no scroll bar.
    QCOMPARE(block.columns(), 6);
    QCOMPARE(block.cellGeometry(6), QRect(0, 136, 160, 136));
    QCOMPARE(third->geometry(), QRect(3 * 160 + 2, 2, 156, 116));
    QCOMPARE(block.widget()->size(), QSize(960, 272));

    // Narrower: two to a row, five rows, with room left for the scroll bar.
    block.resize(400, 300);
    QCOMPARE(block.columns(), 2);
    QCOMPARE(block.cellGeometry(3), QRect(160, 136, 160, 136));
    QCOMPARE(third->geometry(), QRect(162, 138, 156, 116));
    // The keys move by the rows as they are now.
    block.setFocusedIndex(1);
    QTest::keyClick(&block, Qt::Key_Down);
    QCOMPARE(block.focusedIndex(), 3);

    // Narrower than a cell: still one to a row.
    block.resize(100, 300);
    QCOMPARE(block.columns(), 1);
}

void PhotoBlockWidgetTest::namesShortenedInTheMiddle() {
    PhotoBlockWidget block;
    const QString name = QStringLiteral("IMG_20240612_101512_вид_на_старую_мельницу_с_моста.jpg");
    block.appendThumbnail(solid(Qt::gray), name, QSize(64, 48));
    block.appendThumbnail(solid(Qt::gray), "a.jpg", QSize(64, 48));
    QCOMPARE(block.shownName(1), QStringLiteral("a.jpg"));
    const QString shown = block.shownName(0);
    QVERIFY2(shown.startsWith(QStringLiteral("IMG_2")) && shown.endsWith(QStringLiteral(".jpg")) &&
                 shown.contains(QChar(0x2026)),
             qPrintable(shown));
    QVERIFY(block.widget()->fontMetrics().horizontalAdvance(shown) <= 156);
    // The whole name is the tool tip.
    QCOMPARE(block.thumbnailWidget(0)->toolTip(), name);
}

void PhotoBlockWidgetTest::reportsMouseOnThumbnails_data() {
    QTest::addColumn<bool>("throughHandle");
    QTest::addColumn<QPoint>("pos"); // in the content, when not through the handle
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<int>("expected");
    QTest::newRow("press on an image") << false << QPoint(160 * 3 + 50, 50) << false << 3;
    QTest::newRow("double-click on an image") << false << QPoint(10, 146) << true << 4;
    QTest::newRow("press on a name") << false << QPoint(80, 128) << false << -1;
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
    // A press also moves the keyboard's focus frame to the thumbnail.
    QCOMPARE(block.focusedIndex(), doubleClick ? 0 : expected);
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
    QCOMPARE(block.widget()->height(), 136);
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

void PhotoBlockWidgetTest::focusStartsOnFirstAndResets() {
    PhotoBlockWidget block;
    QCOMPARE(block.focusPolicy(), Qt::StrongFocus);
    QCOMPARE(block.focusedIndex(), -1);
    fillFive(block);
    QCOMPARE(block.focusedIndex(), 0);
    block.setFocusedIndex(4);
    QCOMPARE(block.focusedIndex(), 4);
    QVERIFY_THROWS_EXCEPTION(IndexError, block.setFocusedIndex(5));
    QVERIFY_THROWS_EXCEPTION(IndexError, block.setFocusedIndex(-1));
    QCOMPARE(block.focusedIndex(), 4);

    block.clear();
    QCOMPARE(block.focusedIndex(), -1);
    block.appendThumbnail(solid(Qt::white), "new.jpg", QSize(10, 10));
    QCOMPARE(block.focusedIndex(), 0);
}

void PhotoBlockWidgetTest::keysMoveFocus_data() {
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("expected");
    QTest::newRow("right") << 1 << int(Qt::Key_Right) << false << 2;
    QTest::newRow("right into the next row") << 3 << int(Qt::Key_Right) << false << 4;
    QTest::newRow("right on the last") << 9 << int(Qt::Key_Right) << false << 9;
    QTest::newRow("left") << 6 << int(Qt::Key_Left) << false << 5;
    QTest::newRow("left into the row above") << 4 << int(Qt::Key_Left) << false << 3;
    QTest::newRow("left on the first") << 0 << int(Qt::Key_Left) << false << 0;
    QTest::newRow("down") << 1 << int(Qt::Key_Down) << false << 5;
    QTest::newRow("down into a shorter row") << 7 << int(Qt::Key_Down) << false << 9;
    QTest::newRow("down below the short row") << 6 << int(Qt::Key_Down) << false << 9;
    QTest::newRow("down on the last row") << 8 << int(Qt::Key_Down) << false << 8;
    QTest::newRow("up") << 9 << int(Qt::Key_Up) << false << 5;
    QTest::newRow("up on the first row") << 2 << int(Qt::Key_Up) << false << 2;
    QTest::newRow("home") << 7 << int(Qt::Key_Home) << false << 0;
    QTest::newRow("end") << 2 << int(Qt::Key_End) << false << 9;
    // The keypad's arrows, with Num Lock off.
    QTest::newRow("keypad down") << 0 << int(Qt::Key_Down) << true << 4;
    QTest::newRow("keypad end") << 0 << int(Qt::Key_End) << true << 9;
}

void PhotoBlockWidgetTest::keysMoveFocus() {
    QFETCH(int, start);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, expected);
    PhotoBlockWidget block;
    fillTen(block);
    block.setFocusedIndex(start);
    QSignalSpy opened(&block, &PhotoBlockWidget::thumbnailDoubleClicked);
    QSignalSpy linked(&block, &PhotoBlockWidget::linkKeyPressed);

    QTest::keyClick(&block, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(block.focusedIndex(), expected);
    QCOMPARE(opened.count(), 0);
    QCOMPARE(linked.count(), 0);
}

void PhotoBlockWidgetTest::enterOpensFocusedPhoto_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::newRow("return") << int(Qt::Key_Return) << false;
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << true;
}

void PhotoBlockWidgetTest::enterOpensFocusedPhoto() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    PhotoBlockWidget block;
    fillTen(block);
    block.setFocusedIndex(6);
    QSignalSpy opened(&block, &PhotoBlockWidget::thumbnailDoubleClicked);
    QTest::keyClick(&block, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    QCOMPARE(opened.count(), 1);
    QCOMPARE(opened.first().at(0).toInt(), 6);
    QCOMPARE(block.focusedIndex(), 6);
}

void PhotoBlockWidgetTest::digitsLinkInKeypadLayout_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("direction");
    const std::pair<int, int> layout[] = {
        {Qt::Key_7, UpLeft},   {Qt::Key_8, Up},      {Qt::Key_9, UpRight},
        {Qt::Key_4, Left},     {Qt::Key_5, Forward}, {Qt::Key_6, Right},
        {Qt::Key_1, DownLeft}, {Qt::Key_2, Down},    {Qt::Key_3, DownRight}};
    for (const auto &[key, direction] : layout) {
        const char digit = char('0' + key - Qt::Key_0);
        QTest::addRow("%c", digit) << key << direction;
    }
}

// The main row's digits, the keypad's (Num Lock on) and those on Shift (AZERTY) alike.
void PhotoBlockWidgetTest::digitsLinkInKeypadLayout() {
    QFETCH(int, key);
    QFETCH(int, direction);
    PhotoBlockWidget block;
    fillTen(block);
    block.setFocusedIndex(7);
    QSignalSpy linked(&block, &PhotoBlockWidget::linkKeyPressed);
    QTest::keyClick(&block, Qt::Key(key));
    QTest::keyClick(&block, Qt::Key(key), Qt::KeypadModifier);
    QTest::keyClick(&block, Qt::Key(key), Qt::ShiftModifier);
    QCOMPARE(linked.count(), 3);
    for (const QList<QVariant> &signal : linked) {
        QCOMPARE(signal.at(0).toInt(), 7);
        QCOMPARE(signal.at(1).toInt(), direction);
    }
    QCOMPARE(block.focusedIndex(), 7);
}

void PhotoBlockWidgetTest::keysWithModifiersOrWithoutThumbnailsDoNothing_data() {
    QTest::addColumn<bool>("empty");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("ctrl digit") << false << int(Qt::Key_6) << int(Qt::ControlModifier);
    QTest::newRow("alt digit") << false << int(Qt::Key_6) << int(Qt::AltModifier);
    QTest::newRow("ctrl return") << false << int(Qt::Key_Return) << int(Qt::ControlModifier);
    QTest::newRow("shift right") << false << int(Qt::Key_Right) << int(Qt::ShiftModifier);
    QTest::newRow("zero") << false << int(Qt::Key_0) << int(Qt::NoModifier);
    QTest::newRow("digit, no thumbnails") << true << int(Qt::Key_6) << int(Qt::NoModifier);
    QTest::newRow("return, no thumbnails") << true << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("end, no thumbnails") << true << int(Qt::Key_End) << int(Qt::NoModifier);
}

void PhotoBlockWidgetTest::keysWithModifiersOrWithoutThumbnailsDoNothing() {
    QFETCH(bool, empty);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    PhotoBlockWidget block;
    if (!empty) {
        fillTen(block);
        block.setFocusedIndex(1);
    }
    QSignalSpy opened(&block, &PhotoBlockWidget::thumbnailDoubleClicked);
    QSignalSpy linked(&block, &PhotoBlockWidget::linkKeyPressed);
    QTest::keyClick(&block, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(opened.count(), 0);
    QCOMPARE(linked.count(), 0);
    QCOMPARE(block.focusedIndex(), empty ? -1 : 1);
}

void PhotoBlockWidgetTest::focusFrameShowsWhileBlockHasFocus() {
    PhotoBlockWidget block;
    block.resize(700, 400);
    const QColor blue(0, 0, 250);
    block.appendThumbnail(solid(blue), "a.jpg", QSize(640, 480));
    block.appendThumbnail(solid(blue), "b.jpg", QSize(640, 480));
    block.setFocusedIndex(1);
    const QColor highlight = block.palette().color(QPalette::Highlight);
    QVERIFY(highlight != blue);
    // On the image's edge of cell 1 (160..319), and well inside it.
    const QPoint edges[] = {{160 + 3, 60}, {160 + 80, 3}, {160 + 156, 60}, {160 + 80, 116}};
    const QPoint inside(160 + 80, 60);

    // Without the focus the edges show the cell as it is drawn, the same in both cells.
    QImage shot = block.widget()->grab().toImage();
    QList<QColor> unfocused;
    for (const QPoint &p : edges) {
        unfocused << shot.pixelColor(p);
        QVERIFY(unfocused.last() != highlight);
        QCOMPARE(shot.pixelColor(p - QPoint(160, 0)), unfocused.last());
    }

    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(&block, &in);
    shot = block.widget()->grab().toImage();
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(shot.pixelColor(edges[i]), highlight);
        QCOMPARE(shot.pixelColor(edges[i] - QPoint(160, 0)), unfocused[i]); // the other one
    }
    QCOMPARE(shot.pixelColor(inside), blue);

    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(&block, &out);
    shot = block.widget()->grab().toImage();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(shot.pixelColor(edges[i]), unfocused[i]);
}

void PhotoBlockWidgetTest::scrollsToFocusedThumbnail() {
    PhotoBlockWidget block;
    // Room for two of the three rows.
    block.resize(660, 250);
    fillTen(block);
    block.show();
    QVERIFY(QTest::qWaitForWindowExposed(&block));
    QScrollBar *scroll = block.verticalScrollBar();
    QCOMPARE(scroll->value(), 0);
    const auto cellShown = [&block](int index) {
        const QRect cell = block.cellGeometry(index).translated(block.widget()->pos());
        return block.viewport()->rect().contains(cell);
    };

    QTest::keyClick(&block, Qt::Key_End);
    QVERIFY(scroll->value() > 0);
    QVERIFY(cellShown(9));
    QTest::keyClick(&block, Qt::Key_Up);
    QVERIFY(cellShown(5));
    QTest::keyClick(&block, Qt::Key_Up);
    QCOMPARE(scroll->value(), 0);
    QVERIFY(cellShown(1));
}

QTEST_MAIN(PhotoBlockWidgetTest)
#include "PhotoBlockWidgetTest.moc"
