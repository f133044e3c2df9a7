// SPDX-License-Identifier: GPL-3.0-or-later
#include "LinkEditor.h"
#include "ControlDrag.h"
#include "DirectionCellWidget.h"
#include "FileError.h"
#include "LinkAreaShape.h"
#include "MainWindow.h"
#include "PhotoBlockWidget.h"
#include "PreviewFrameWidget.h"
#include "PreviewImageWidget.h"
#include "TestPhotos.h"
#include "WindowActions.h"
#include "WorkReload.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLayout>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <memory>

using namespace pelorin;
using namespace pelorin::test;

namespace {

// Matches the seven photos written in init, so valid thumbnail indices run from 0 to 6.
constexpr int PhotoCount = 7;
// The photo made current in init; current() reads its record.
constexpr int Current = 2;

// What a drag event ends with: whether the target accepted a drop.
struct DragResult {
    bool accepted;
};

} // namespace

// A shown main window over seven photos IMG_0000.jpg .. IMG_0006.jpg, each thumbnail a
// colour of its own, with photo 2 current and a 640 by 480 preview.
class LinkEditorTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test with a fresh temporary folder, freshly written photos and a new
    // window, so no test sees another's edits.
    void init();
    void cleanup();

    void dropMakesLink_data();
    void dropMakesLink();
    void dropReplacesLink();
    void dropOfNameWithLineBreakIsRefused();
    void linkToOwnPageIsRefused_data();
    void linkToOwnPageIsRefused();
    void doubleClickRemovesLink();
    void doubleClickWithoutCurrentPhotoChangesNothing();
    void stretchFollowsDropAndRemoval();
    void dragOverShowsTitleAndDecides_data();
    void dragOverShowsTitleAndDecides();
    void titleStaysAfterLeaving();
    void dropWithoutCurrentPhotoChangesNothing();
    void clickFramesCellAndThumbnailPressRemovesFrame();
    void dragStartsOnlyWithMovement_data();
    void dragStartsOnlyWithMovement();
    void commentEditsAreFilteredAndStored_data();
    void commentEditsAreFilteredAndStored();
    void commentWithoutCurrentPhotoIsNotStored();
    void commentSetByProgramIsNotStored();
    void pagePaneTypingMarksModified();
    void titleBoxTypingChangesNoTitle();
    void dropTargetIsMarked();
    void cellsTakeFocusAndShowIt();
    void deleteKeyOnCellRemovesLink_data();
    void deleteKeyOnCellRemovesLink();
    void digitLinksFocusedThumbnail_data();
    void digitLinksFocusedThumbnail();
    void digitWithoutOpenPhotoOnlyTells();
    void linkOutsideRangesChangesNothing_data();
    void linkOutsideRangesChangesNothing();
    void keyboardAloneOpensAndLinks();

private:
    // The link cell widget of direction d.
    QWidget *cell(int d) const { return m_window->hrefCell(d); }
    // Reads row Current of the table even when the document has no current photo, so tests can
    // check that nothing was written there.
    const PhotoRecord &current() const { return m_window->document().table().at(Current); }
    QWidget *target(const QString &name) const;
    QPoint thumbnailCentre(int n) const;
    DragResult dragOver(QWidget *target, const QString &source, QEvent::Type type);
    void drop(int t, int d);
    int framedPanel() const;

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<MainWindow> m_window;
    PhotoBlockWidget *m_block = nullptr;
};

void LinkEditorTest::init() {
    m_folder = std::make_unique<QTemporaryDir>();
    // Real photos: a double click on a thumbnail opens its photo.
    for (int n = 0; n < PhotoCount; ++n) {
        // Hues 0, 50, and so on up to 300 give each of the seven photos its own colour, so
        // thumbnail pictures can be told apart.
        const QColor colour = QColor::fromHsv(n * 50, 200, 200);
        writePhoto(m_folder->path(), QStringLiteral("IMG_000%1.jpg").arg(n), QSize(640, 480),
                   colour, colour);
    }
    m_window = std::make_unique<MainWindow>(m_folder->path());
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_block = m_window->photoBlock();
    // Loads the folder's photos into the document and the thumbnail block.
    m_window->reloadFolder();
    m_window->document().setCurrentPhoto(Current);
    // Sizing the preview to the 640 by 480 picture gives the link areas the geometry the expected
    // rects here assume, such as QRect(214, 2, 212, 158) for Up.
    m_window->previewFrame()->setPictureSize(m_window->document().pictureSize(Current));
    // The drag tests expect an empty title box unless a drag fills it.
    m_window->titleBox()->clear();
}

void LinkEditorTest::cleanup() {
    // The window goes first, before QTemporaryDir deletes the folder it was opened on.
    m_window.reset();
    m_folder.reset();
}

QWidget *LinkEditorTest::target(const QString &name) const {
    // "thumbnails" stands for the block's widget(). Other names are looked up with findChild,
    // which gives null when no widget has that name.
    if (name == QLatin1String("thumbnails"))
        return m_block->widget();
    return m_window->findChild<QWidget *>(name);
}

QPoint LinkEditorTest::thumbnailCentre(int n) const {
    return m_block->cellGeometry(n).center();
}

// Sends one synthetic enter or move event at the target's centre, with a copy action and the mime
// data ControlDrag makes for the source name, and reports whether the target accepted it. Any type
// other than DragEnter becomes a move event.
DragResult LinkEditorTest::dragOver(QWidget *target, const QString &source, QEvent::Type type) {
    // The mime data outlives the event because sendEvent delivers it synchronously within this
    // scope.
    std::unique_ptr<QMimeData> data(ControlDrag::makeMimeData(source));
    const QPoint at = target->rect().center();
    if (type == QEvent::DragEnter) {
        QDragEnterEvent event(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
        return {event.isAccepted()};
    }
    QDragMoveEvent event(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
    return {event.isAccepted()};
}

// A drag of thumbnail t entering cell d and released there, as the window system delivers it.
void LinkEditorTest::drop(int t, int d) {
    // Thumbnails are named "I" followed by their index, so thumbnail 5 drags as "I5".
    const QString source = QStringLiteral("I%1").arg(t);
    // The drop follows an accepted enter, as the window system delivers a drop only to a target
    // that took the drag.
    QVERIFY(dragOver(cell(d), source, QEvent::DragEnter).accepted);
    std::unique_ptr<QMimeData> data(ControlDrag::makeMimeData(source));
    // The drop carries its own new mime data object and lands at the cell's centre.
    QDropEvent event(QPointF(cell(d)->rect().center()), Qt::CopyAction, data.get(), Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(cell(d), &event);
    // The cell must accept the drop itself, not only the enter.
    QVERIFY(event.isAccepted());
}

// The direction whose panel has the frame, -1 when none has; fails on a panel with any
// other border.
int LinkEditorTest::framedPanel() const {
    // Margins of 4 on every side mark a framed panel. Any other non-zero margins return -2, which
    // fails a comparison against -1 or any direction. When several panels have the frame, the last
    // one found wins.
    int framed = -1;
    for (int d = 0; d < DirectionCount; ++d) {
        const QMargins margins = m_window->cellPanel(d)->layout()->contentsMargins();
        if (margins == QMargins(4, 4, 4, 4))
            framed = d;
        else if (margins != QMargins())
            return -2;
    }
    return framed;
}

void LinkEditorTest::dropMakesLink_data() {
    QTest::addColumn<int>("thumbnail");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("page");

    // Direction 5 is Right. The expected page swaps the file's extension after its last dot for
    // .htm, so "a.b.jpg" gives "a.b.htm" and a name without a dot gives just ".htm".
    QTest::newRow("another photo on Right") << 5 << 5 << "IMG_0005.jpg"
                                            << "IMG_0005.htm";
    QTest::newRow("name with two dots") << 0 << 0 << "a.b.jpg"
                                        << "a.b.htm";
    QTest::newRow("name without a dot") << 6 << 8 << "noext"
                                        << ".htm";
}

void LinkEditorTest::dropMakesLink() {
    QFETCH(int, thumbnail);
    QFETCH(int, direction);
    QFETCH(QString, file);
    QFETCH(QString, page);
    const PhotoTable &table = m_window->document().table();
    // Gives the dragged thumbnail's photo the row's file name before the drop.
    reloadWork(m_window->document(),
               [&](PhotoTable &table) { table.at(thumbnail).PhotoFile = file; });
    const PhotoRecord before = current();
    // A neighbouring record, 4 or 5, whichever is not the thumbnail; it must not change.
    const PhotoRecord other = table.at(thumbnail == 5 ? 4 : 5);

    drop(thumbnail, direction);

    // The drop writes only these three link fields and marks the current photo.
    PhotoRecord expected = before;
    expected.LinkOn[direction] = QStringLiteral("1");
    expected.LinkPhoto[direction] = QString::number(thumbnail);
    expected.LinkPage[direction] = page;
    expected.Modified = QStringLiteral("1");
    QCOMPARE(current(), expected);
    // The drop writes no title: expected carries the title over from before, and that title equals
    // the direction's own default.
    QCOMPARE(current().LinkTitle[direction], directionTitle(direction));
    QCOMPARE(table.at(thumbnail == 5 ? 4 : 5), other);

    const auto *cellImage = m_window->hrefCell(direction);
    // The cell shows the dragged thumbnail's picture.
    QCOMPARE(cellImage->picture(), m_block->thumbnail(thumbnail));
    for (int d = 0; d < DirectionCount; ++d) {
        // Exactly one area becomes visible, and every other cell stays empty.
        QCOMPARE(m_window->areaShape(d)->isVisible(), d == direction);
        if (d != direction)
            QVERIFY(m_window->hrefCell(d)->picture().isNull());
    }
}

// Such a name cannot be stored in a page: the drop changes nothing and says why.
void LinkEditorTest::dropOfNameWithLineBreakIsRefused() {
    // The link would hold this file name, which spans two lines.
    reloadWork(m_window->document(), [&](PhotoTable &table) {
        table.at(5).PhotoFile = QStringLiteral("m-new\nline.jpg");
    });
    const PhotoRecord before = current();
    const QString source = QStringLiteral("I5");
    QVERIFY(dragOver(cell(1), source, QEvent::DragEnter).accepted);
    std::unique_ptr<QMimeData> data(ControlDrag::makeMimeData(source));
    QDropEvent event(QPointF(cell(1)->rect().center()), Qt::CopyAction, data.get(), Qt::LeftButton,
                     Qt::NoModifier);
    // The refusal comes as a FileError thrown out of the event handler through sendEvent, so QFAIL
    // runs only if nothing is thrown.
    try {
        QApplication::sendEvent(cell(1), &event);
        QFAIL("no error");
    } catch (const FileError &error) {
        // The message shows the line break as a visible ⏎ sign within the file name.
        QVERIFY2(error.message().contains(QStringLiteral("m-new⏎line.jpg")),
                 qPrintable(error.message()));
        QVERIFY(error.message().contains(QStringLiteral("Переименуйте")));
    }
    // The throw leaves the record and the cell unchanged.
    QCOMPARE(current(), before);
    QVERIFY(m_window->hrefCell(1)->picture().isNull());
}

// The page would lead to itself: the drop, by mouse or by key, changes nothing and the
// status line says why.
void LinkEditorTest::linkToOwnPageIsRefused_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("message");
    // Each message names the direction and the current file IMG_0002.jpg. The key row presses 5,
    // which links in the Forward direction, so it expects the Forward message.
    QTest::newRow("dropped on Forward")
        << false << int(Forward)
        << "Ссылка Вперёд не сделана: фотография IMG_0002.jpg не может вести на свою же страницу";
    QTest::newRow("dropped on Down-right")
        << false << int(DownRight)
        << "Ссылка Вправо-вниз не сделана: фотография IMG_0002.jpg не может вести на свою же "
           "страницу";
    QTest::newRow("5 on the own thumbnail")
        << true << int(Forward)
        << "Ссылка Вперёд не сделана: фотография IMG_0002.jpg не может вести на свою же страницу";
}

void LinkEditorTest::linkToOwnPageIsRefused() {
    QFETCH(bool, byKey);
    QFETCH(int, direction);
    QFETCH(QString, message);
    const PhotoRecord before = current();
    // The spy shows that a refused link is not announced as dropped.
    QSignalSpy dropped(m_window->linkEditor(), &LinkEditor::linkDropped);

    if (byKey) {
        // The current photo's own thumbnail gets focus, so the digit key would link the photo to
        // itself.
        m_block->setFocusedIndex(Current);
        QTest::keyClick(m_block, Qt::Key_5);
    } else {
        drop(Current, direction);
    }

    QCOMPARE(current(), before);
    QCOMPARE(m_window->statusBar()->currentMessage(), message);
    QVERIFY(m_window->hrefCell(direction)->picture().isNull());
    QVERIFY(!m_window->areaShape(direction)->isVisible());
    // history() counts undo entries, and a refused link leaves none.
    QCOMPARE(m_window->document().history().count(), 0);
    QCOMPARE(dropped.count(), 0);
}

void LinkEditorTest::dropReplacesLink() {
    drop(5, Right);
    // The second drop on the same cell replaces the first link, in every field and in the picture.
    drop(3, Right);
    QCOMPARE(current().LinkPhoto[Right], QStringLiteral("3"));
    QCOMPARE(current().LinkPage[Right], QStringLiteral("IMG_0003.htm"));
    QCOMPARE(current().LinkOn[Right], QStringLiteral("1"));
    QCOMPARE(m_window->hrefCell(Right)->picture(), m_block->thumbnail(3));
}

void LinkEditorTest::doubleClickRemovesLink() {
    drop(5, Right);
    // Clears Modified, so the check below proves that the double click itself marks the photo.
    reloadWork(m_window->document(),
               [&](PhotoTable &table) { table.at(Current).Modified = QStringLiteral("0"); });

    QTest::mouseDClick(cell(Right), Qt::LeftButton);

    QVERIFY(m_window->hrefCell(Right)->picture().isNull());
    // Removal turns the link off and sets LinkPhoto to "-1", but keeps the page and the title the
    // drop left.
    QCOMPARE(current().LinkOn[Right], QStringLiteral("0"));
    QCOMPARE(current().LinkPhoto[Right], QStringLiteral("-1"));
    QCOMPARE(current().LinkPage[Right], QStringLiteral("IMG_0005.htm"));
    QCOMPARE(current().LinkTitle[Right], QStringLiteral("Вправо"));
    QCOMPARE(current().Modified, QStringLiteral("1"));
    QVERIFY(!m_window->areaShape(Right)->isVisible());

    // A cell without a link gets the same writes and marks the photo too.
    reloadWork(m_window->document(),
               [&](PhotoTable &table) { table.at(Current).Modified = QStringLiteral("0"); });
    QTest::mouseDClick(cell(Up), Qt::LeftButton);
    QCOMPARE(current().LinkOn[Up], QStringLiteral("0"));
    QCOMPARE(current().LinkPhoto[Up], QStringLiteral("-1"));
    QCOMPARE(current().Modified, QStringLiteral("1"));
}

void LinkEditorTest::doubleClickWithoutCurrentPhotoChangesNothing() {
    drop(5, Right);
    const PhotoTable &table = m_window->document().table();
    const PhotoRecord before = current();
    // With no current photo, the double click must change neither the record nor the cell.
    m_window->document().setCurrentPhoto(-1);

    QTest::mouseDClick(cell(Right), Qt::LeftButton);

    QCOMPARE(table.at(Current), before);
    // The cell still shows thumbnail 5 from the drop.
    QCOMPARE(m_window->hrefCell(Right)->picture(), m_block->thumbnail(5));
}

// With StretchV on but links only in the top row, Up keeps its plain height of 158. Linking Down
// stretches both top areas to 476 / 2 = 238, and removing the link brings 158 back.
void LinkEditorTest::stretchFollowsDropAndRemoval() {
    reloadWork(m_window->document(), [&](PhotoTable &table) {
        table.at(Current).LinkOn[UpLeft] = QStringLiteral("1");
        table.at(Current).LinkOn[Up] = QStringLiteral("1");
        table.at(Current).StretchV = QStringLiteral("1");
    });
    // The action is checked by hand to agree with the StretchV written in the record.
    m_window->actions().stretchVertical()->setChecked(true);
    m_window->showLinkAreas(Current);
    QCOMPARE(m_window->areaShape(Up)->area(), QRect(214, 2, 212, 158));

    drop(4, Down);
    QCOMPARE(m_window->areaShape(UpLeft)->area(), QRect(2, 2, 212, 238));
    QCOMPARE(m_window->areaShape(Up)->area(), QRect(214, 2, 212, 238));
    QCOMPARE(m_window->areaShape(Down)->area(), QRect(214, 240, 212, 238));
    QVERIFY(m_window->areaShape(Down)->isVisible());

    QTest::mouseDClick(cell(Down), Qt::LeftButton);
    QCOMPARE(m_window->areaShape(UpLeft)->area(), QRect(2, 2, 212, 158));
    QCOMPARE(m_window->areaShape(Up)->area(), QRect(214, 2, 212, 158));
    QVERIFY(!m_window->areaShape(Down)->isVisible());
}

void LinkEditorTest::dragOverShowsTitleAndDecides_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("currentPhoto");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("title");

    // Each row sends a drag enter and, when it is accepted, a move; after each, the title box must
    // show the listed text. Direction 0 shows the custom title set in the test, and the own
    // thumbnail is accepted here because it is refused only at the drop.
    QTest::newRow("thumbnail over a cell") << "I5"
                                           << "ImgHref0" << Current << true << "К мосту";
    // ImgHref7 has no custom title, so the box shows the direction's default title.
    QTest::newRow("own thumbnail over a cell") << "I2"
                                               << "ImgHref7" << Current << true << "Вниз";
    // A cell dragged onto another cell is refused, but the target's title still shows.
    QTest::newRow("cell over a cell") << "ImgHref3"
                                      << "ImgHref0" << Current << false << "К мосту";
    QTest::newRow("thumbnail over the preview") << "I5"
                                                << "ImgVisio" << Current << false << "";
    QTest::newRow("thumbnail over the thumbnails") << "I5"
                                                   << "thumbnails" << Current << false << "";
    QTest::newRow("no current photo") << "I5"
                                      << "ImgHref0" << -1 << false << "";
    // "I7" names a thumbnail past the last index, 6; it is refused, yet the title of cell 1 shows.
    QTest::newRow("thumbnail past the block") << "I7"
                                              << "ImgHref1" << Current << false << "Вверх";
}

void LinkEditorTest::dragOverShowsTitleAndDecides() {
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(int, currentPhoto);
    QFETCH(bool, accepted);
    QFETCH(QString, title);
    const PhotoTable &table = m_window->document().table();
    reloadWork(m_window->document(), [&](PhotoTable &table) {
        table.at(Current).LinkTitle[UpLeft] = QStringLiteral("К мосту");
    });
    // Set after the reload, so in the "no current photo" row the document has no current photo
    // when the drag arrives.
    m_window->document().setCurrentPhoto(currentPhoto);
    // Taken from row Current even when no photo is current.
    const PhotoRecord before = table.at(Current);
    // this-> reaches the member function, since the QFETCH local named target hides it.
    QWidget *widget = this->target(target);
    QVERIFY(widget);

    QCOMPARE(dragOver(widget, source, QEvent::DragEnter).accepted, accepted);
    QCOMPARE(m_window->titleBox()->text(), title);
    if (accepted) {
        QVERIFY(dragOver(widget, source, QEvent::DragMove).accepted);
        QCOMPARE(m_window->titleBox()->text(), title);
    }
    // Dragging over a widget, accepted or not, never changes the record.
    QCOMPARE(table.at(Current), before);
}

void LinkEditorTest::titleStaysAfterLeaving() {
    // Entering UpLeft and then Up leaves Up's title in the box.
    QVERIFY(dragOver(cell(UpLeft), QStringLiteral("I5"), QEvent::DragEnter).accepted);
    QVERIFY(dragOver(cell(Up), QStringLiteral("I5"), QEvent::DragEnter).accepted);
    QDragLeaveEvent leave;
    QApplication::sendEvent(cell(Up), &leave);
    // The preview refuses the drag and leaves the title as it was, even after the leave event.
    QVERIFY(!dragOver(m_window->previewImage(), QStringLiteral("I5"), QEvent::DragEnter).accepted);
    QCOMPARE(m_window->titleBox()->text(), QStringLiteral("Вверх"));
    // Showing titles does not mark the photo.
    QCOMPARE(current().Modified, QStringLiteral("0"));
}

void LinkEditorTest::dropWithoutCurrentPhotoChangesNothing() {
    const PhotoTable &table = m_window->document().table();
    const PhotoRecord before = current();
    m_window->document().setCurrentPhoto(-1);
    // Delivered even though refused, as a careless window system might.
    std::unique_ptr<QMimeData> data(ControlDrag::makeMimeData(QStringLiteral("I5")));
    // A point inside the cell; no enter event came before it.
    QDropEvent event(QPointF(5, 5), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(cell(Right), &event);
    QCOMPARE(table.at(Current), before);
    QVERIFY(m_window->hrefCell(Right)->picture().isNull());
}

void LinkEditorTest::clickFramesCellAndThumbnailPressRemovesFrame() {
    QCOMPARE(framedPanel(), -1);
    // Geometry of the Forward cell while no panel is framed.
    const QRect plain = cell(Forward)->geometry();

    QTest::mouseClick(cell(Forward), Qt::LeftButton);
    QCOMPARE(framedPanel(), int(Forward));
    // activate() makes the layout apply its new margins now, so the cell's geometry can be read.
    m_window->cellPanel(Forward)->layout()->activate();
    // The frame insets the cell by the 4-pixel margin on each side.
    QCOMPARE(cell(Forward)->geometry(), plain.adjusted(4, 4, -4, -4));

    QTest::mouseClick(cell(Up), Qt::LeftButton);
    QCOMPARE(framedPanel(), int(Up));
    // Framing Up removes Forward's frame, and the Forward cell returns to full size.
    m_window->cellPanel(Forward)->layout()->activate();
    QCOMPARE(cell(Forward)->geometry(), plain);

    // A press and release on thumbnail 1 removes any frame.
    QTest::mousePress(m_block->widget(), Qt::LeftButton, {}, thumbnailCentre(1));
    QTest::mouseRelease(m_block->widget(), Qt::LeftButton, {}, thumbnailCentre(1));
    QCOMPARE(framedPanel(), -1);
    // Framing is only for the eye: no record changes.
    QCOMPARE(current().Modified, QStringLiteral("0"));
}

void LinkEditorTest::dragStartsOnlyWithMovement_data() {
    QTest::addColumn<QString>("pressed"); // "block", "handle" (the widget I3) or "cell"
    QTest::addColumn<bool>("move");
    QTest::addColumn<bool>("doubleClick");
    QTest::addColumn<QStringList>("drags");

    // Only a press with movement starts a drag; a click or a double click on a thumbnail or a cell
    // starts none. The signalled name is "I3" for thumbnail 3 and "ImgHref6" for cell DownLeft.
    QTest::newRow("thumbnail click") << "block" << false << false << QStringList();
    QTest::newRow("thumbnail double-click") << "block" << false << true << QStringList();
    QTest::newRow("thumbnail moved") << "block" << true << false << QStringList{"I3"};
    QTest::newRow("thumbnail widget click") << "handle" << false << false << QStringList();
    QTest::newRow("thumbnail widget moved") << "handle" << true << false << QStringList{"I3"};
    QTest::newRow("cell click") << "cell" << false << false << QStringList();
    QTest::newRow("cell double-click") << "cell" << false << true << QStringList();
    QTest::newRow("cell moved") << "cell" << true << false << QStringList{"ImgHref6"};
}

void LinkEditorTest::dragStartsOnlyWithMovement() {
    QFETCH(QString, pressed);
    QFETCH(bool, move);
    QFETCH(bool, doubleClick);
    QFETCH(QStringList, drags);
    // The block widget is pressed at thumbnail 3's centre, and the handle and the cell at their
    // own centres.
    QWidget *widget = pressed == QLatin1String("cell")     ? cell(DownLeft)
                      : pressed == QLatin1String("handle") ? m_block->thumbnailWidget(3)
                                                           : m_block->widget();
    const QPoint at =
        pressed == QLatin1String("block") ? thumbnailCentre(3) : widget->rect().center();
    QSignalSpy started(m_window->linkEditor(), &LinkEditor::dragStarted);

    if (doubleClick) {
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    } else {
        QTest::mousePress(widget, Qt::LeftButton, {}, at);
        // A single pixel of movement is enough to start a drag here.
        if (move)
            QTest::mouseMove(widget, at + QPoint(1, 0));
        QTest::mouseRelease(widget, Qt::LeftButton, {}, at + QPoint(move ? 1 : 0, 0));
    }

    QStringList names;
    // The first argument of each emission is the dragged source's name.
    for (const QList<QVariant> &signal : started)
        names << signal.at(0).toString();
    QCOMPARE(names, drags);
    // A press that became a drag is no click on the cell.
    if (move)
        QCOMPARE(framedPanel(), -1);
}

void LinkEditorTest::commentEditsAreFilteredAndStored_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("expected");

    // Typing or pasting turns a double quote into a single quote and a backslash into a slash, and
    // three backspaces on "abc" store the empty text.
    QTest::newRow("typed double quote") << ""
                                        << "a\"b"
                                        << "" << 0 << "a'b";
    QTest::newRow("typed backslash") << ""
                                     << "c:\\d"
                                     << "" << 0 << "c:/d";
    QTest::newRow("pasted") << "x"
                            << ""
                            << "say \"hi\" \\o/" << 0 << "xsay 'hi' /o/";
    QTest::newRow("deleted") << "abc"
                             << ""
                             << "" << 3 << "";
}

void LinkEditorTest::commentEditsAreFilteredAndStored() {
    QFETCH(QString, start);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(int, backspaces);
    QFETCH(QString, expected);
    // The box is open for typing while the photo shows its comment.
    reloadWork(m_window->document(),
               [&](PhotoTable &table) { table.at(Current).ShowComment = QStringLiteral("1"); });
    QLineEdit *box = m_window->commentBox();
    // The box is enabled by hand, and end(false) puts the cursor after the start text without
    // selecting it, so typing appends to it.
    box->setEnabled(true);
    box->setText(start);
    box->setFocus();
    box->end(false);

    QTest::keyClicks(box, typed);
    if (!pasted.isEmpty()) {
        QApplication::clipboard()->setText(pasted);
        // paste() inserts the clipboard text at the cursor, as typing does, and it passes through
        // the same filter.
        box->paste();
    }
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(box, Qt::Key_Backspace);

    QCOMPARE(box->text(), expected);
    // Filtering keeps the cursor at the end of the text.
    QCOMPARE(box->cursorPosition(), expected.size());
    // The filtered text, not the raw input, is stored in the record.
    QCOMPARE(current().PhotoComment, expected);
    QCOMPARE(current().Modified, QStringLiteral("1"));
}

void LinkEditorTest::commentWithoutCurrentPhotoIsNotStored() {
    const PhotoTable &table = m_window->document().table();
    // With no current photo, the box still filters what is typed, but no record gets the text or
    // is marked.
    m_window->document().setCurrentPhoto(-1);
    QLineEdit *box = m_window->commentBox();
    box->setEnabled(true);
    box->clear();
    QTest::keyClicks(box, QStringLiteral("a\"b"));
    QCOMPARE(box->text(), QStringLiteral("a'b"));
    for (int n = 0; n < PhotoCount; ++n) {
        QCOMPARE(table.at(n).PhotoComment, QString());
        QCOMPARE(table.at(n).Modified, QStringLiteral("0"));
    }
}

void LinkEditorTest::commentSetByProgramIsNotStored() {
    // Text set by the program rather than typed is neither stored nor counted as an edit.
    m_window->commentBox()->setText(QStringLiteral("На этом снимке..."));
    QCOMPARE(current().PhotoComment, QString());
    QCOMPARE(current().Modified, QStringLiteral("0"));
}

void LinkEditorTest::pagePaneTypingMarksModified() {
    QPlainTextEdit *pane = m_window->pagePane();
    pane->show();
    // Program fills and clears do not mark the photo.
    pane->setPlainText(QStringLiteral("<HTML>\n</HTML>"));
    pane->clear();
    QCOMPARE(current().Modified, QStringLiteral("0"));

    // A typed character does mark it.
    QTest::keyClicks(pane, QStringLiteral("x"));
    QCOMPARE(current().Modified, QStringLiteral("1"));

    // A fill after the user's typing is still the program's.
    reloadWork(m_window->document(),
               [&](PhotoTable &table) { table.at(Current).Modified = QStringLiteral("0"); });
    pane->setPlainText(QStringLiteral("<HTML>"));
    QCOMPARE(current().Modified, QStringLiteral("0"));

    // With no current photo, typing marks nothing; this is checked on the former current row.
    m_window->document().setCurrentPhoto(-1);
    QTest::keyClicks(pane, QStringLiteral("y"));
    QCOMPARE(m_window->document().table().at(Current).Modified, QStringLiteral("0"));
}

void LinkEditorTest::titleBoxTypingChangesNoTitle() {
    QTest::keyClicks(m_window->titleBox(), QStringLiteral("bridge"));
    // The record stays blank except for its file name, so typing in the title box writes no title
    // or any other field.
    QCOMPARE(current(), [] {
        PhotoRecord blank = PhotoRecord::blank();
        blank.PhotoFile = QStringLiteral("IMG_0002.jpg");
        return blank;
    }());
}

void LinkEditorTest::dropTargetIsMarked() {
    using Hint = DirectionCellWidget::DropHint;
    // Reads the drop mark that a cell currently shows.
    const auto hint = [this](int d) {
        return m_window->hrefCell(d)->dropHint();
    };
    reloadWork(m_window->document(),
               [&](PhotoTable &table) { table.at(Current).LinkOn[Right] = QStringLiteral("1"); });

    // An empty direction is marked as a new link, a linked one as a replacement.
    QVERIFY(dragOver(cell(Up), QStringLiteral("I5"), QEvent::DragEnter).accepted);
    QCOMPARE(hint(Up), Hint::Link);
    QDragLeaveEvent leave;
    QApplication::sendEvent(cell(Up), &leave);
    // A drag leave takes the mark off.
    QCOMPARE(hint(Up), Hint::None);
    QVERIFY(dragOver(cell(Right), QStringLiteral("I5"), QEvent::DragEnter).accepted);
    QCOMPARE(hint(Right), Hint::Replace);
    // The replacement is told on the cell itself.
    QImage shown(cell(Right)->size(), QImage::Format_ARGB32);
    shown.fill(Qt::black);
    cell(Right)->render(&shown);
    QCOMPARE(shown.pixelColor(1, 1).red(), 0xd9);

    // The drop ends the mark; a refused drag leaves none.
    drop(5, Right);
    QCOMPARE(hint(Right), Hint::None);
    QVERIFY(!dragOver(cell(Down), QStringLiteral("ImgHref3"), QEvent::DragEnter).accepted);
    QCOMPARE(hint(Down), Hint::None);
    for (int d = 0; d < DirectionCount; ++d)
        QCOMPARE(hint(d), Hint::None);
}

void LinkEditorTest::cellsTakeFocusAndShowIt() {
    // Focus goes only to widgets in the active window, so the test waits for the window to become
    // active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    for (int d = 0; d < DirectionCount; ++d)
        QCOMPARE(cell(d)->focusPolicy(), Qt::StrongFocus);
    const QColor highlight = cell(Right)->palette().color(QPalette::Highlight);
    // Samples the cell's left edge at mid-height, which is drawn in the highlight colour only
    // while the cell has focus.
    const auto edgeColour = [this] {
        const QImage shot = cell(Right)->grab().toImage();
        return shot.pixelColor(0, shot.height() / 2);
    };
    QVERIFY(edgeColour() != highlight);

    // A click gives the cell focus.
    QTest::mouseClick(cell(Right), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), cell(Right));
    QCOMPARE(edgeColour(), highlight);
    // The click also frames the cell, as before.
    QCOMPARE(framedPanel(), int(Right));

    // Tab moves focus from Right to DownLeft, the next direction, and the edge of Right loses its
    // highlight.
    QTest::keyClick(cell(Right), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), cell(DownLeft));
    QVERIFY(edgeColour() != highlight);
}

void LinkEditorTest::deleteKeyOnCellRemovesLink_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<bool>("removes");
    // Delete, Backspace and keypad Delete remove the link; other keys leave it.
    QTest::newRow("delete") << int(Qt::Key_Delete) << false << true;
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << false << true;
    QTest::newRow("keypad delete") << int(Qt::Key_Delete) << true << true;
    QTest::newRow("space") << int(Qt::Key_Space) << false << false;
    QTest::newRow("letter") << int(Qt::Key_X) << false << false;
}

void LinkEditorTest::deleteKeyOnCellRemovesLink() {
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(bool, removes);
    drop(5, Right);
    // Clears Modified, so the check shows whether the key itself changed the record.
    reloadWork(m_window->document(),
               [&](PhotoTable &table) { table.at(Current).Modified = QStringLiteral("0"); });
    // The key is sent to the focused cell.
    cell(Right)->setFocus();

    QTest::keyClick(cell(Right), Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);

    QCOMPARE(current().LinkOn[Right], removes ? QStringLiteral("0") : QStringLiteral("1"));
    QCOMPARE(current().LinkPhoto[Right], removes ? QStringLiteral("-1") : QStringLiteral("5"));
    // Either way, the page and the title stay as the drop wrote them.
    QCOMPARE(current().LinkPage[Right], QStringLiteral("IMG_0005.htm"));
    QCOMPARE(current().LinkTitle[Right], QStringLiteral("Вправо"));
    QCOMPARE(current().Modified, removes ? QStringLiteral("1") : QStringLiteral("0"));
    QCOMPARE(m_window->hrefCell(Right)->picture().isNull(), removes);
    QCOMPARE(m_window->areaShape(Right)->isVisible(), !removes);
}

void LinkEditorTest::digitLinksFocusedThumbnail_data() {
    QTest::addColumn<int>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("linkPhoto");
    QTest::addColumn<QString>("linkPage");
    // A digit links the focused thumbnail in the direction of that key's place on the numeric
    // keypad: 6 Right, 7 UpLeft, 3 DownRight. The keypad modifier makes no difference.
    QTest::newRow("6 on photo 4") << 4 << int(Qt::Key_6) << false << int(Right) << "4"
                                  << "IMG_0004.htm";
    QTest::newRow("keypad 7 on photo 0") << 0 << int(Qt::Key_7) << true << int(UpLeft) << "0"
                                         << "IMG_0000.htm";
    QTest::newRow("keypad 3 on photo 6") << 6 << int(Qt::Key_3) << true << int(DownRight) << "6"
                                         << "IMG_0006.htm";
}

void LinkEditorTest::digitLinksFocusedThumbnail() {
    QFETCH(int, focused);
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(int, direction);
    QFETCH(QString, linkPhoto);
    QFETCH(QString, linkPage);
    const PhotoRecord before = current();
    m_block->setFocusedIndex(focused);
    // The same signal a drop sends.
    QSignalSpy dropped(m_window->linkEditor(), &LinkEditor::linkDropped);

    QTest::keyClick(m_block, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);

    PhotoRecord expected = before;
    expected.LinkOn[direction] = QStringLiteral("1");
    expected.LinkPhoto[direction] = linkPhoto;
    expected.LinkPage[direction] = linkPage;
    expected.Modified = QStringLiteral("1");
    QCOMPARE(current(), expected);
    QCOMPARE(m_window->hrefCell(direction)->picture(), m_block->thumbnail(focused));
    QVERIFY(m_window->areaShape(direction)->isVisible());
    // As a drop does: the return link offer hears of it.
    QCOMPARE(dropped.count(), 1);
    // linkDropped carries the current photo, the direction and the linked thumbnail, in that
    // order.
    QCOMPARE(dropped.first(), QList<QVariant>({Current, direction, focused}));
}

void LinkEditorTest::digitWithoutOpenPhotoOnlyTells() {
    const PhotoTable &table = m_window->document().table();
    m_window->document().setCurrentPhoto(-1);
    // Copies of every record, since nothing anywhere may change.
    std::vector<PhotoRecord> before;
    for (int n = 0; n < table.count(); ++n)
        before.push_back(table.at(n));
    m_block->setFocusedIndex(4);

    QTest::keyClick(m_block, Qt::Key_6);

    for (int n = 0; n < table.count(); ++n)
        QCOMPARE(table.at(n), before[size_t(n)]);
    // The status line message is the only effect.
    QCOMPARE(m_window->statusBar()->currentMessage(),
             QStringLiteral("Сначала откройте фотографию (Enter или двойной щелчок)"));
    for (int d = 0; d < DirectionCount; ++d)
        QVERIFY(m_window->hrefCell(d)->picture().isNull());
}

// Each row has a thumbnail or a direction just outside its range: PhotoCount is past the last
// thumbnail, DirectionCount past the last direction, and -1 is below either.
void LinkEditorTest::linkOutsideRangesChangesNothing_data() {
    QTest::addColumn<int>("thumbnail");
    QTest::addColumn<int>("direction");
    QTest::newRow("thumbnail past the block") << PhotoCount << int(Right);
    QTest::newRow("negative thumbnail") << -1 << int(Right);
    QTest::newRow("direction past the grid") << 3 << DirectionCount;
    QTest::newRow("negative direction") << 3 << -1;
}

void LinkEditorTest::linkOutsideRangesChangesNothing() {
    QFETCH(int, thumbnail);
    QFETCH(int, direction);
    const PhotoRecord before = current();
    QSignalSpy changed(&m_window->document(), &WalkDocument::recordChanged);
    // Calls linkThumbnail directly, with no drag or key in front of it.
    m_window->linkEditor()->linkThumbnail(thumbnail, direction);
    QCOMPARE(current(), before);
    // No recordChanged signal and no undo entry are produced.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_window->document().history().count(), 0);
    for (int d = 0; d < DirectionCount; ++d)
        QVERIFY(m_window->hrefCell(d)->picture().isNull());
}

// Open a photo with Enter, move to another thumbnail and link it, without the mouse.
void LinkEditorTest::keyboardAloneOpensAndLinks() {
    const PhotoTable &table = m_window->document().table();
    m_window->document().setCurrentPhoto(-1);
    m_block->setFocusedIndex(4);
    // Return on the block opens the focused thumbnail's photo and makes it current.
    QTest::keyClick(m_block, Qt::Key_Return);
    QCOMPARE(m_window->document().currentPhoto(), 4);

    // The arrow key moves focus to thumbnail 5, and then 8 links it as photo 4's Up link.
    QTest::keyClick(m_block, Qt::Key_Right);
    QTest::keyClick(m_block, Qt::Key_8);
    QCOMPARE(table.at(4).LinkOn[Up], QStringLiteral("1"));
    QCOMPARE(table.at(4).LinkPhoto[Up], QStringLiteral("5"));
    QCOMPARE(table.at(4).LinkPage[Up], QStringLiteral("IMG_0005.htm"));
    QCOMPARE(table.at(4).Modified, QStringLiteral("1"));
    QCOMPARE(m_window->hrefCell(Up)->picture(), m_block->thumbnail(5));
}

// Runs every private slot of LinkEditorTest, with init and cleanup around each test.
QTEST_MAIN(LinkEditorTest)
#include "LinkEditorTest.moc"
