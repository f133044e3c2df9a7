// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkAreaShape.h"
#include "MainWindow.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "WorkReload.h"

#include <QAction>
#include <QTest>
#include <QToolButton>

using namespace pelorin;
using namespace pelorin::test;

namespace {

using Rects = QList<QRect>; // one per direction; a null rect for a hidden area

// Expected colour of one dotted outline pixel: inverting ORs the photo with the border's
// complement, and masking ANDs them. For example, the photo colour 0x5ac33c masked by olive
// 0x808000 gives 0x008000, and the same photo inverted with teal 0x008080 gives 0xffff7f. The
// alpha byte is forced to 0xff so the result compares equal to a pixel read from an RGB32 image.
QRgb combined(QRgb photo, QRgb border, bool inverted) {
    const QRgb rgb = inverted ? (photo | ~border) : (photo & border);
    return rgb | 0xff000000u;
}

} // namespace

class LinkAreasTest : public QObject {
    Q_OBJECT

private slots:
    void penCombinesPhotoAndBorderColour_data();
    void penCombinesPhotoAndBorderColour();
    void areasFollowLayout_data();
    void areasFollowLayout();
    void stretchToggles_data();
    void stretchToggles();
    void stretchDoesNothingWithoutCurrentPhoto_data();
    void stretchDoesNothingWithoutCurrentPhoto();

private:
    // Shows a fresh main window and waits until it is on screen. qFatal ends the whole run on
    // failure, because QVERIFY can only return from a function that returns void.
    std::unique_ptr<MainWindow> shownWindow() {
        auto window = std::make_unique<MainWindow>();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("window not exposed");
        return window;
    }
};

void LinkAreasTest::penCombinesPhotoAndBorderColour_data() {
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QColor>("border");
    // Black masking turns every dot black. White inverting leaves every dot equal to the photo,
    // since the complement of white has no colour bits. The olive and teal rows give dots that
    // differ from the photo in some channels.
    QTest::newRow("masking, olive") << false << QColor(0x80, 0x80, 0x00);
    QTest::newRow("masking, black") << false << QColor(Qt::black);
    QTest::newRow("inverting, teal") << true << QColor(0x00, 0x80, 0x80);
    QTest::newRow("inverting, white") << true << QColor(Qt::white);
}

void LinkAreasTest::penCombinesPhotoAndBorderColour() {
    QFETCH(bool, inverted);
    QFETCH(QColor, border);

    // A photo of two colours, split at x = 30, so each dot shows it takes its own pixel.
    const QRgb leftColour = qRgb(0x5a, 0xc3, 0x3c);
    const QRgb rightColour = qRgb(0xa7, 0x1e, 0xf0);
    // The split at x = 30 falls inside the area, whose columns run from 20 to 40, so dots are
    // checked against both photo colours.
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, x < 30 ? leftColour : rightColour);

    PreviewFrameWidget frame;
    frame.resize(photo.size());
    frame.previewImage()->setPicture(photo);
    LinkAreaShape shape(&frame);
    // A 21 by 15 rectangle with left 20, right 40, top 10 and bottom 24, since QRect counts right
    // and bottom inclusively.
    const QRect area(20, 10, 21, 15);
    shape.setGeometry(area);
    shape.setPenColor(border);
    shape.setInverted(inverted);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));

    // Converting to RGB32 gives every grabbed pixel alpha 0xff, matching the expected values built
    // with that alpha.
    const QImage grabbed = frame.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto photoAt = [&](int x) {
        return x < 30 ? leftColour : rightColour;
    };
    // The outline has 2 * 21 + 2 * 15 - 4 = 68 pixels, each corner counted once; dots counts how
    // many of them isDot selects.
    int dots = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const bool outline =
                x == area.left() || x == area.right() || y == area.top() || y == area.bottom();
            // isDot takes coordinates relative to the area's top-left corner, so the dot pattern
            // starts at that corner wherever the area lies in the frame.
            const bool dot = outline && LinkAreaShape::isDot(x - area.left(), y - area.top());
            const QRgb expected =
                dot ? combined(photoAt(x), border.rgb(), inverted) : photoAt(x) | 0xff000000u;
            dots += dot;
            QVERIFY2(grabbed.pixel(x, y) == expected,
                     qPrintable(QStringLiteral("pixel %1,%2: %3, expected %4")
                                    .arg(x)
                                    .arg(y)
                                    .arg(grabbed.pixel(x, y), 8, 16)
                                    .arg(expected, 8, 16)));
        }
    }
    // Dotted: about half of the 68 outline pixels.
    QVERIFY(dots >= 30 && dots <= 38);
    // Outside the area the photo is untouched.
    QCOMPARE(grabbed.pixel(area.left() - 1, area.top()), leftColour | 0xff000000u);
    // One pixel beyond each side, at x = 19 on the left colour and x = 41 on the right, the photo
    // shows through unchanged.
    QCOMPARE(grabbed.pixel(area.right() + 1, area.bottom()), rightColour | 0xff000000u);
}

// Each row gives the directions turned on, the two stretch flags and the nine expected areas, with
// a null QRect where the area is hidden.
void LinkAreasTest::areasFollowLayout_data() {
    QTest::addColumn<QList<int>>("on");
    QTest::addColumn<bool>("stretchV");
    QTest::addColumn<bool>("stretchH");
    QTest::addColumn<Rects>("expected");

    // A 640 by 480 photo: the preview shows 636 by 476, cells of 212 by 158.
    Rects all;
    // 636 / 3 = 212, and 476 / 3 rounds down to 158, with the picture starting at 2, 2. d % 3
    // picks the column and d / 3 the row, so direction 4 gets QRect(214, 160, 212, 158).
    for (int d = 0; d < DirectionCount; ++d)
        all << QRect(2 + 212 * (d % 3), 2 + 158 * (d / 3), 212, 158);
    QTest::newRow("all, plain") << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8} << false << false << all;

    Rects upDown(DirectionCount);
    // With vertical stretch and only Up and Down on, each takes half the height, 476 / 2 = 238,
    // and keeps the middle column's width of 212.
    upDown[Up] = QRect(214, 2, 212, 238);
    upDown[Down] = QRect(214, 240, 212, 238);
    QTest::newRow("up and down, vertical") << QList<int>{Up, Down} << true << false << upDown;

    Rects upDownBoth(DirectionCount);
    // With both stretches, each area also spans the full width of 636.
    upDownBoth[Up] = QRect(2, 2, 636, 238);
    upDownBoth[Down] = QRect(2, 240, 636, 238);
    QTest::newRow("up and down, both") << QList<int>{Up, Down} << true << true << upDownBoth;

    Rects forward(DirectionCount);
    // Forward alone under vertical stretch is 474 high in the middle column.
    forward[Forward] = QRect(214, 2, 212, 474);
    QTest::newRow("forward, vertical") << QList<int>{Forward} << true << false << forward;

    // With no link on, every area stays hidden whatever the stretch flags.
    QTest::newRow("none, both") << QList<int>{} << true << true << Rects(DirectionCount);
}

void LinkAreasTest::areasFollowLayout() {
    QFETCH(QList<int>, on);
    QFETCH(bool, stretchV);
    QFETCH(bool, stretchH);
    QFETCH(Rects, expected);

    const auto window = shownWindow();
    // Turns on the listed directions of photo 0 and sets its stretch flags before the window
    // reloads the work.
    reloadWork(window->document(), {QSize(640, 480)}, [&](PhotoTable &table) {
        PhotoRecord &record = table.at(0);
        for (int d : on)
            record.LinkOn[d] = QStringLiteral("1");
        // Texts that are not exactly "1" are off.
        for (int d = 0; d < DirectionCount; ++d)
            if (!on.contains(d))
                record.LinkOn[d] = d % 2 ? QStringLiteral(" 1") : QStringLiteral("0");
        // Stretch flags are stored as the texts "1" and "0".
        record.StretchV = stretchV ? QStringLiteral("1") : QStringLiteral("0");
        record.StretchH = stretchH ? QStringLiteral("1") : QStringLiteral("0");
    });
    // Areas shown before keep nothing of their own.
    window->areaShape(DownRight)->show();

    // Recomputes all nine areas for photo 0, so every shape must follow the record, including
    // DownRight, which was shown by hand above.
    window->showLinkAreas(0);

    for (int d = 0; d < DirectionCount; ++d) {
        LinkAreaShape *shape = window->areaShape(d);
        // A null expected rect means the shape must be hidden; a visible shape must have exactly
        // the expected area.
        QCOMPARE(shape->isVisible(), !expected[d].isNull());
        if (shape->isVisible())
            QCOMPARE(shape->area(), expected[d]);
    }
}

void LinkAreasTest::stretchToggles_data() {
    QTest::addColumn<bool>("vertical");
    QTest::newRow("SpeedButton2, vertical") << true;
    QTest::newRow("SpeedButton1, horizontal") << false;
}

void LinkAreasTest::stretchToggles() {
    QFETCH(bool, vertical);
    const auto window = shownWindow();
    // SpeedButton2 toggles the vertical stretch and SpeedButton1 the horizontal one, as the data
    // rows name them.
    QToolButton *button =
        window->findChild<QToolButton *>(vertical ? "SpeedButton2" : "SpeedButton1");
    // Links in the outer rows and columns only, so either stretch halves them.
    reloadWork(window->document(), {QSize(640, 480)}, [](PhotoTable &table) {
        table.at(0).LinkOn[UpLeft] = QStringLiteral("1");
        table.at(0).LinkOn[DownRight] = QStringLiteral("1");
    });
    const PhotoRecord &record = window->document().record(0);
    // The checks after each click read the flag and Modified through these references.
    const QString &flag = vertical ? record.StretchV : record.StretchH;
    // The current photo 0 has a picture now: it is open, and the buttons serve it.
    QVERIFY(button->isEnabled());
    // The button must be checkable and start unchecked, so that each click flips it.
    QVERIFY(button->isCheckable() && !button->isChecked());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(flag, QStringLiteral("1"));
    QVERIFY(button->isChecked()); // on is drawn pressed
    QCOMPARE(record.Modified, QStringLiteral("1"));
    // Vertical stretch makes UpLeft 476 / 2 = 238 high, and horizontal stretch makes it 636 / 2 =
    // 318 wide; the other side keeps its third size of 212 or 158.
    const QRect halved = vertical ? QRect(2, 2, 212, 238) : QRect(2, 2, 318, 158);
    QVERIFY(window->areaShape(UpLeft)->isVisible());
    QCOMPARE(window->areaShape(UpLeft)->area(), halved);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(flag, QStringLiteral("0"));
    QVERIFY(!button->isChecked());
    // Turning the stretch back off still leaves the photo marked as modified.
    QCOMPARE(record.Modified, QStringLiteral("1"));
    // The area returns to the plain one-third cell.
    QCOMPARE(window->areaShape(UpLeft)->area(), QRect(2, 2, 212, 158));
}

void LinkAreasTest::stretchDoesNothingWithoutCurrentPhoto_data() {
    // Uses the same two rows, one per button.
    stretchToggles_data();
}

void LinkAreasTest::stretchDoesNothingWithoutCurrentPhoto() {
    QFETCH(bool, vertical);
    const auto window = shownWindow();
    QToolButton *button =
        window->findChild<QToolButton *>(vertical ? "SpeedButton2" : "SpeedButton1");
    // The action is enabled by hand so the click reaches its handler even with no current photo;
    // the handler itself must then change nothing.
    button->defaultAction()->setEnabled(true);
    reloadWork(window->document(),
               [](PhotoTable &table) { table.at(0).LinkOn[Up] = QStringLiteral("1"); });
    const PhotoRecord &record = window->document().record(0);
    window->document().setCurrentPhoto(-1);
    // A copy taken after the current photo is cleared, compared whole with the record after the
    // click.
    const PhotoRecord before = record;

    QTest::mouseClick(button, Qt::LeftButton);

    QVERIFY(!button->isChecked());
    QCOMPARE(record, before);
    // No area is shown when no photo is current.
    for (int d = 0; d < DirectionCount; ++d)
        QVERIFY(!window->areaShape(d)->isVisible());
}

// QTEST_MAIN builds the application object and runs every private slot, feeding each test the rows
// of its _data slot.
QTEST_MAIN(LinkAreasTest)
#include "LinkAreasTest.moc"
