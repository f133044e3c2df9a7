#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>
#include <vector>

namespace pelorin {

// The inside of the photo block: paints every thumbnail cell itself, four to a row, and
// finds the thumbnail under the mouse. One painted widget instead of three child widgets
// a photo keeps a folder of thousands of photos quick to build and to scroll.
class PhotoBlockCanvas : public QWidget {
    Q_OBJECT
public:
    static constexpr int CellWidth = 160;
    static constexpr int CellHeight = 120;
    static constexpr int Columns = 4;
    static constexpr int ImageInset = 2;      // the image covers the cell but its edge
    static constexpr int FocusFrameWidth = 4; // drawn over the image's edge

    struct Thumbnail {
        QImage image;
        QString fileName;
        QSize pixelSize;
        bool marked = false;
    };

    explicit PhotoBlockCanvas(QWidget *parent = nullptr);

    void append(Thumbnail thumbnail);
    void setMarked(int index, bool marked);
    void clear();
    // The walk check's kinds per photo, one bit per kind, drawn as badges; by photo index.
    void setBadges(std::vector<unsigned> badges);
    unsigned badges(int index) const {
        return size_t(index) < m_badges.size() ? m_badges[size_t(index)] : 0u;
    }
    int count() const { return static_cast<int>(m_thumbnails.size()); }
    // index must lie in 0..count()-1.
    const Thumbnail &thumbnail(int index) const { return m_thumbnails[size_t(index)]; }

    // The cell "P<n>" of a photo and its image "I<n>", in this widget's coordinates.
    static QRect cellRect(int index);
    static QRect imageRect(int index);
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
    void paintCell(QPainter &painter, int index) const;
    void updateHeight();

    std::vector<Thumbnail> m_thumbnails;
    std::vector<unsigned> m_badges;
    int m_pressedIndex = -1; // thumbnail under the last press, until it moves or is released
    int m_focused = -1;
    bool m_focusShown = false;
};

} // namespace pelorin
