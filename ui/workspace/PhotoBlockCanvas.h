// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QCache>
#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

namespace pelorin {

// The inside of the photo block: paints every thumbnail cell itself, as many to a row as
// the block is wide, and finds the thumbnail under the mouse. A cell shows the photo with
// its proportions and its file name below, shortened in the middle when long. A photo with
// a page is framed in red; one with changes not yet saved carries an orange star; a selected
// one is tinted and framed in the selection colour. One
// painted widget instead of three child widgets a photo keeps a folder of thousands of
// photos quick to build and to scroll.
// A photo's picture is kept compressed (ThumbnailCodec), a few KB instead of the 72 KB of
// its pixels; the cells in view are decoded as they are painted, and the last pictures
// painted are kept decoded, up to PaintedBudget, so that scrolling back and forth decodes
// only the rows that come into view.
class PhotoBlockCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellWidth = 160;
    static constexpr int ImageHeight = 120; // the part of a cell above the name
    static constexpr int NameHeight = 16;
    static constexpr int CellHeight = ImageHeight + NameHeight;
    static constexpr int DefaultColumns = 4;
    static constexpr int ImageInset = 2;      // the image covers its part but the bevel
    static constexpr int MarkWidth = 3;       // the page's frame, around the picture
    static constexpr int FocusFrameWidth = 4; // drawn over the image's edge

    // The pictures kept decoded for painting, in KB: about 220 cells, more than a large
    // screen shows.
    static constexpr int PaintedBudget = 16 * 1024;

    struct Thumbnail {
        QByteArray compressed; // the picture as ThumbnailCodec keeps it
        // A picture kept as it was given: a stand-in shared by the photos without one, or
        // one that could not be compressed. Null when compressed holds the picture.
        QImage kept;
        QSize pictureSize; // the picture's own size, empty without one
        QString fileName;
        QSize pixelSize;
        bool marked = false;
        bool unsaved = false;
    };

    static inline const QString UnsavedText = QStringLiteral("Изменения не сохранены");

    explicit PhotoBlockCanvas(QWidget *parent = nullptr);

    // Appends the thumbnail of the next photo. A photo's picture (pixelSize valid) is
    // compressed; the picture of a photo without pixel size, the stand-in for one that
    // could not be read, is kept as given, so that one picture shared by every such photo
    // costs nothing a photo.
    void append(const QImage &picture, const QString &fileName, QSize pixelSize);
    // Appends the thumbnail of the next photo from its picture compressed already
    // (ThumbnailCodec) at pictureSize: only the bytes are stored.
    void appendCompressed(QByteArray compressed, QSize pictureSize, const QString &fileName,
                          QSize pixelSize);
    void setMarked(int index, bool marked);
    void setUnsaved(int index, bool unsaved);
    void clear();
    // The walk check's kinds per photo, one bit per kind, drawn as badges; by photo index.
    void setBadges(std::vector<unsigned> badges);
    // The selected photos, by index in ascending order.
    void setSelected(std::vector<int> indexes);
    const std::vector<int> &selected() const { return m_selected; }
    bool isSelected(int index) const;
    unsigned badges(int index) const {
        return size_t(index) < m_badges.size() ? m_badges[size_t(index)] : 0u;
    }
    int count() const { return static_cast<int>(m_thumbnails.size()); }
    // index must lie in 0..count()-1.
    const Thumbnail &thumbnail(int index) const { return m_thumbnails[size_t(index)]; }
    // The picture of thumbnail index (index in 0..count()-1), decoded when it is not held
    // for painting; the same pixels each time. With atLeast, a picture not held may come
    // smaller, down to atLeast each way (ThumbnailCodec::expand).
    QImage picture(int index, QSize atLeast = {}) const;

    int columns() const { return m_columns; }
    // At least one.
    void setColumns(int columns);

    // The cell "P<n>" of a photo, its image "I<n>" and its name, in this widget's
    // coordinates.
    QRect cellRect(int index) const;
    QRect imageRect(int index) const;
    QRect nameRect(int index) const;
    // The name as the cell shows it.
    QString shownName(int index) const;
    // The photo whose image lies under pos, or -1.
    int indexAt(QPoint pos) const;

    // The thumbnail the keys act on: 0 once the first is appended, -1 while there is none.
    int focusedIndex() const { return m_focused; }
    // index must lie in 0..count()-1.
    void setFocusedIndex(int index);
    // The frame on the focused thumbnail is drawn only while the block has the keyboard.
    void setFocusShown(bool shown);

signals:
    void thumbnailPressed(int index, Qt::MouseButton button);
    void thumbnailDoubleClicked(int index);
    // A left press with Ctrl or Shift on a thumbnail: a choice, never the start of a drag.
    void thumbnailSelectClicked(int index, Qt::KeyboardModifiers modifiers);
    // The mouse moved with a button held after a press on a thumbnail: the moment a drag
    // of it begins. A press and release without movement stays a click.
    void thumbnailDragStarted(int index);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void push(Thumbnail &&thumbnail);
    void paintCell(QPainter &painter, int index) const;
    // The picture of index, kept decoded for the next paint; null without one.
    QImage paintedPicture(int index) const;
    void updateHeight();

    std::vector<Thumbnail> m_thumbnails;
    mutable QCache<int, QImage> m_painted{PaintedBudget}; // by index; cost in KB
    std::vector<unsigned> m_badges;
    std::vector<int> m_selected;
    int m_pressedIndex = -1; // thumbnail under the last press, until it moves or is released
    int m_focused = -1;
    bool m_focusShown = false;
    int m_columns = DefaultColumns;
};

} // namespace pelorin
