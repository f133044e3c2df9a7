// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>
#include <QWidget>

#include <array>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace pelorin {

// The folder browser of the upper band: the volume box and the folder list choose the
// current folder, two masked file lists show its photos and its pages. The program never
// changes its working directory: callers join currentFolder() to the bare names listed.
class FolderBrowserWidget : public QWidget {
    Q_OBJECT
public:
    explicit FolderBrowserWidget(QWidget *parent = nullptr);

    // Absolute path of the folder shown; the working directory at start.
    QString currentFolder() const { return m_folder; }
    // Moves to a folder (or to the folder of a file), re-lists both lists and reports
    // folderChanged, also when the folder is the one already shown. Throws FileError,
    // changing nothing, when the path names neither an existing folder nor a file.
    void setFolder(const QString &path);

    // The bare names the lists show, in their order.
    QStringList photoFiles() const { return m_photoFiles; }
    QStringList pageFiles() const { return m_pageFiles; }
    // Files matching the photo mask that the photo list cannot take, as their names are
    // not UTF-8 (FolderListing::unreadableNames).
    QStringList unlistedPhotoFiles() const { return m_unlistedPhotoFiles; }
    // The masks of the two lists, as typed.
    QString photoMask() const;
    QString pageMask() const;
    // Re-lists the pages, as after a page was written.
    void rereadPages();

    QListWidget *photoFileList() const { return m_photoList; }
    QListWidget *pageFileList() const { return m_pageList; }
    // The controls in the order Tab visits them: column by column, box before list.
    QList<QWidget *> tabChain() const;

    // Part of the window's layout step: the mask boxes and the volume box take the widths
    // of their panels. Moving the browser's own splitters alone leaves them as they are.
    void setControlWidths();

signals:
    void folderChanged(const QString &folder);
    // A double click on an entry, or any character typed in the list; index is the
    // selected position before the key acts, -1 when none.
    void photoFileActivated(int index);
    void pageFileActivated(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void changeDrive(int index);
    void openFolderItem(QTreeWidgetItem *item);
    void changePhotoMask();
    void changePageMask();

    // A column of the browser: a panel holding a box over a panel holding a list.
    QWidget *makeColumn(QWidget *parent, const std::array<const char *, 3> &names, QWidget *box,
                        int boxWidth, QWidget *list);
    QLineEdit *makeMaskBox(const QString &name, const QString &mask);
    QListWidget *makeFileList(const QString &name);
    void fillDrives();
    void selectDrive();
    void showFolder(const QString &folder);
    void fillFolderList();
    void fillList(QListWidget *list, QStringList &names, const QString &mask);
    void fillPhotoList();

    QString m_folder;
    QStringList m_photoFiles;
    QStringList m_pageFiles;
    QStringList m_unlistedPhotoFiles;
    QWidget *m_panel6 = nullptr;
    QComboBox *m_drives = nullptr;
    QTreeWidget *m_folders = nullptr;
    QLineEdit *m_photoMask = nullptr;
    QLineEdit *m_pageMask = nullptr;
    QListWidget *m_photoList = nullptr;
    QListWidget *m_pageList = nullptr;
};

} // namespace pelorin
