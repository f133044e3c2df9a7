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

// The folder browser of the upper band: two masked file lists show the photos and the pages
// of the folder shown, the volume box and the folder list offer other folders. A folder
// chosen there is only asked for (folderChosen): the browser shows what the window then
// loads, and stays where it was when the window refuses. The program never changes its
// working directory: callers join shownFolder() to the bare names listed.
class FolderBrowserWidget : public QWidget {
    Q_OBJECT
public:
    explicit FolderBrowserWidget(QWidget *parent = nullptr);

    // Absolute path of the folder shown; the working directory at start.
    QString shownFolder() const { return m_folder; }
    // Shows folder and re-lists both lists, without reporting a choice.
    void showFolder(const QString &folder);
    // The user's choice of path, a folder or a file whose folder is meant: reports
    // folderChosen with the folder, also when it is the one shown, and moves only if the
    // folder is then shown. Throws FileError, reporting nothing, when the path names neither
    // an existing folder nor a file.
    void chooseFolder(const QString &path);
    // The absolute folder path names, or the folder of the file it names. Throws FileError
    // when it names neither.
    static QString folderOf(const QString &path);

    // The bare names the lists show, in their order.
    QStringList photoFiles() const { return m_photoFiles; }
    QStringList pageFiles() const { return m_pageFiles; }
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
    void folderChosen(const QString &folder);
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
    void fillFolderList();
    void fillList(QListWidget *list, QStringList &names, const QString &mask);

    QString m_folder;
    QStringList m_photoFiles;
    QStringList m_pageFiles;
    QWidget *m_panel6 = nullptr;
    QComboBox *m_drives = nullptr;
    QTreeWidget *m_folders = nullptr;
    QTreeWidgetItem *m_folderItem = nullptr; // the folder shown, in m_folders
    QLineEdit *m_photoMask = nullptr;
    QLineEdit *m_pageMask = nullptr;
    QListWidget *m_photoList = nullptr;
    QListWidget *m_pageList = nullptr;
};

} // namespace pelorin
