#pragma once

#include <QObject>

namespace pelorin {

class MainWindow;

// Makes a photo the current one and shows it: by a double click on its thumbnail, from the
// photo file list or from the page file list. Showing a photo fills the comment box and the
// direction cells, puts the photo into the preview at its pixel size with its link areas,
// loads its page into the page pane and enables the editing commands.
class PhotoSelector : public QObject {
    Q_OBJECT
public:
    explicit PhotoSelector(MainWindow &window);

    // The comment box and the direction cells of photo p. A link whose photo index names no
    // thumbnail (written when the folder held other photos) leaves its cell empty.
    void ShowPhotoLinks(int p);
    // The preview of photo p with its link areas, pen and page text. Throws IndexError when
    // p has no thumbnail, FileError when its photo or page cannot be read.
    void ShowPhotoPreview(int p);

    // Every selection that fails leaves the window with no photo open (closePhoto).
    void ImageListFotoBlockDblClick(int index);
    // Selection from the lists: when the first attempt fails, the photo block is built again
    // and the photo shown once more; while any photo holds unsaved changes the first
    // failure is thrown instead, as a rebuild would lose them.
    void OpenPhotoByFile(int index);
    void OpenPhotoByPage(int index);

    // Whether the last OpenPhotoByPage found a photo for its page.
    bool PageOpenGuard() const { return m_pageOpenGuard; }

private:
    void bringPreviewToFront();
    // Runs the steps of a selection; when one fails, the window is left with no photo
    // open and the error goes on to the caller.
    template <typename Steps> void orNoPhoto(const Steps &steps);
    // Runs attempt; on failure rebuilds the photo block and runs it once more.
    template <typename Attempt> void withRebuild(int photo, const Attempt &attempt);
    // Throws IndexError unless record photo is the photo the file list shows at that position
    // in the folder shown: a list choice must not show another folder's photo.
    void checkListedPhoto(int photo) const;

    MainWindow &m_window;
    bool m_pageOpenGuard = false;
};

} // namespace pelorin
