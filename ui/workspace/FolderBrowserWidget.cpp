// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderBrowserWidget.h"

#include "FileError.h"
#include "FolderListing.h"
#include "WidgetBuilder.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSplitter>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace pelorin {

namespace {

constexpr int PathRole = Qt::UserRole;
// Widths of the form, kept until the window's first layout step.
constexpr int DriveBoxWidth = 144;
constexpr int PhotoMaskWidth = 96;
constexpr int PageMaskWidth = 98;
// The longest name the file lists make room for; longer ones are cut.
constexpr int MaxNameWidth = 200;
constexpr int BoxPanelHeight = 24;

QVBoxLayout *stackLayout(QWidget *panel) {
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

// The selected entry of a file list; the current entry alone does not count.
int selectedRow(const QListWidget *list) {
    const QListWidgetItem *item = list->currentItem();
    return item && item->isSelected() ? list->row(item) : -1;
}

// Whether folder lies on the volume mounted at root.
bool liesUnder(const QString &folder, const QString &root) {
    if (root == QLatin1String("/"))
        return true;
    return folder == root || folder.startsWith(root + QLatin1Char('/'));
}

} // namespace

FolderBrowserWidget::FolderBrowserWidget(QWidget *parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Panel5"));
    auto *splitter4 = WidgetBuilder::splitter(Qt::Horizontal, QStringLiteral("Splitter4"), 3, this);
    stackLayout(this)->addWidget(splitter4);

    m_drives = new QComboBox;
    m_drives->setObjectName(QStringLiteral("DriveComboBox1"));
    m_folders = new QTreeWidget;
    m_folders->setObjectName(QStringLiteral("DirectoryListBox1"));
    m_folders->setHeaderHidden(true);
    m_folders->setRootIsDecorated(false);
    m_folders->setItemsExpandable(false);
    m_folders->setExpandsOnDoubleClick(false);
    m_folders->setIndentation(8);
    m_panel6 =
        makeColumn(splitter4, {"Panel6", "Panel8", "Panel9"}, m_drives, DriveBoxWidth, m_folders);

    QWidget *panel19 = WidgetBuilder::panel(QStringLiteral("Panel19"), splitter4);
    panel19->setAutoFillBackground(true);
    QPalette black = panel19->palette();
    black.setColor(QPalette::Window, Qt::black);
    panel19->setPalette(black);
    auto *splitter5 =
        WidgetBuilder::splitter(Qt::Horizontal, QStringLiteral("Splitter5"), 4, panel19);
    stackLayout(panel19)->addWidget(splitter5);

    m_photoMask = makeMaskBox(QStringLiteral("Edit2"), FolderListing::DefaultPhotoMask);
    m_photoList = makeFileList(QStringLiteral("FileListBox1"));
    makeColumn(splitter5, {"Panel14", "Panel12", "Panel13"}, m_photoMask, PhotoMaskWidth,
               m_photoList);
    m_pageMask = makeMaskBox(QStringLiteral("Edit3"), FolderListing::DefaultPageMask);
    m_pageList = makeFileList(QStringLiteral("FileListBox2"));
    makeColumn(splitter5, {"Panel16", "Panel17", "Panel18"}, m_pageMask, PageMaskWidth, m_pageList);

    // The folder column keeps its width when the browser is resized; the file lists take
    // the rest.
    splitter4->setStretchFactor(0, 0);
    splitter4->setStretchFactor(1, 1);
    splitter4->setSizes({DriveBoxWidth, 201});
    // Both file lists share what the browser gains.
    splitter5->setStretchFactor(0, 1);
    splitter5->setStretchFactor(1, 1);
    splitter5->setSizes({PhotoMaskWidth, PageMaskWidth});

    connect(m_drives, &QComboBox::activated, this, &FolderBrowserWidget::changeDrive);
    connect(m_folders, &QTreeWidget::itemActivated, this, &FolderBrowserWidget::openFolderItem);
    connect(m_photoMask, &QLineEdit::textChanged, this, &FolderBrowserWidget::changePhotoMask);
    connect(m_pageMask, &QLineEdit::textChanged, this, &FolderBrowserWidget::changePageMask);
    connect(m_photoList, &QListWidget::itemDoubleClicked, this,
            [this] { emit photoFileActivated(selectedRow(m_photoList)); });
    connect(m_pageList, &QListWidget::itemDoubleClicked, this,
            [this] { emit pageFileActivated(selectedRow(m_pageList)); });

    fillDrives();
    showFolder(QDir::currentPath());
}

QWidget *FolderBrowserWidget::makeColumn(QWidget *parent, const std::array<const char *, 3> &names,
                                         QWidget *box, int boxWidth, QWidget *list) {
    QWidget *column = WidgetBuilder::panel(QLatin1String(names[0]), parent);
    QWidget *boxPanel = WidgetBuilder::panel(QLatin1String(names[1]), column);
    QWidget *listPanel = WidgetBuilder::panel(QLatin1String(names[2]), column);
    // The box is placed by hand, not by a layout: its width follows the window's layout
    // step only.
    box->setParent(boxPanel);
    boxPanel->setFixedHeight(std::max(BoxPanelHeight, box->sizeHint().height()));
    box->setGeometry(2, 0, boxWidth, boxPanel->height());
    stackLayout(listPanel)->addWidget(list);
    QVBoxLayout *layout = stackLayout(column);
    layout->addWidget(boxPanel);
    layout->addWidget(listPanel);
    return column;
}

QLineEdit *FolderBrowserWidget::makeMaskBox(const QString &name, const QString &mask) {
    auto *edit = new QLineEdit(mask);
    edit->setObjectName(name);
    return edit;
}

QListWidget *FolderBrowserWidget::makeFileList(const QString &name) {
    auto *list = new QListWidget;
    list->setObjectName(name);
    list->installEventFilter(this);
    return list;
}

QList<QWidget *> FolderBrowserWidget::tabChain() const {
    return {m_drives, m_folders, m_photoMask, m_photoList, m_pageMask, m_pageList};
}

void FolderBrowserWidget::setControlWidths() {
    // Each box sits in the top panel of its column.
    m_drives->setGeometry(2, m_drives->y(), m_panel6->width(), m_drives->height());
    QWidget *panel12 = m_photoMask->parentWidget();
    m_photoMask->setGeometry(2, m_photoMask->y(), panel12->width(), m_photoMask->height());
    m_pageMask->resize(m_pageMask->parentWidget()->width(), m_pageMask->height());
}

QString FolderBrowserWidget::folderOf(const QString &path) {
    const QFileInfo info(path);
    if (!info.exists())
        throw FileError(QStringLiteral("Папка %1 не найдена").arg(path));
    return QDir::cleanPath(info.isDir() ? info.absoluteFilePath() : info.absolutePath());
}

void FolderBrowserWidget::chooseFolder(const QString &path) {
    emit folderChosen(folderOf(path));
    // A choice refused leaves the folder shown; the volume box and the folder list, which
    // the user moved, go back to it.
    selectDrive();
    m_folders->setCurrentItem(m_folderItem);
}

void FolderBrowserWidget::showFolder(const QString &folder) {
    m_folder = QDir::cleanPath(folder);
    selectDrive();
    fillFolderList();
    fillList(m_photoList, m_photoFiles, m_photoMask->text());
    fillList(m_pageList, m_pageFiles, m_pageMask->text());
}

QString FolderBrowserWidget::photoMask() const {
    return m_photoMask->text();
}

QString FolderBrowserWidget::pageMask() const {
    return m_pageMask->text();
}

void FolderBrowserWidget::rereadPages() {
    fillList(m_pageList, m_pageFiles, m_pageMask->text());
}

void FolderBrowserWidget::fillList(QListWidget *list, QStringList &names, const QString &mask) {
    names = FolderListing::list(m_folder, mask);
    list->clear();
    list->addItems(names);
    // Wide enough for the longest name ("IMG_20240612_101512.jpg"), up to a limit: the
    // browser widens with the lists it holds.
    int widest = 0;
    for (const QString &name : std::as_const(names))
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(name));
    const int frame = 2 * list->frameWidth() + list->verticalScrollBar()->sizeHint().width() + 8;
    list->setMinimumWidth(std::min(widest, MaxNameWidth) + frame);
}

void FolderBrowserWidget::fillDrives() {
    QList<QStorageInfo> volumes;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        // Containers mount single files too; only folders can be browsed.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            volumes << volume;
    }
    std::sort(volumes.begin(), volumes.end(), [](const QStorageInfo &a, const QStorageInfo &b) {
        return a.rootPath() < b.rootPath();
    });
    m_drives->clear();
    for (const QStorageInfo &volume : volumes) {
        const QString root = volume.rootPath();
        if (m_drives->findData(root) >= 0)
            continue;
        const QString name = volume.name();
        m_drives->addItem(name.isEmpty() ? root : QStringLiteral("%1  [%2]").arg(root, name), root);
    }
}

void FolderBrowserWidget::selectDrive() {
    // The volume that holds the folder is the one mounted deepest along its path.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < m_drives->count(); ++i) {
        const QString root = m_drives->itemData(i).toString();
        if (liesUnder(m_folder, root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    m_drives->setCurrentIndex(best);
}

void FolderBrowserWidget::fillFolderList() {
    m_folders->clear();
    const QStyle *style = m_folders->style();
    const QIcon openIcon = style->standardIcon(QStyle::SP_DirOpenIcon);

    // The path from the root down to the current folder, then its subfolders.
    QStringList chain;
    for (QDir dir(m_folder);;) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp())
            break;
    }
    QTreeWidgetItem *current = nullptr;
    for (const QString &path : chain) {
        const QString name = QFileInfo(path).fileName();
        auto *item = current ? new QTreeWidgetItem(current) : new QTreeWidgetItem(m_folders);
        item->setText(0, name.isEmpty() ? path : name);
        item->setIcon(0, openIcon);
        item->setData(0, PathRole, path);
        current = item;
    }
    const QIcon closedIcon = style->standardIcon(QStyle::SP_DirClosedIcon);
    const QDir dir(m_folder);
    for (const QString &name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *item = new QTreeWidgetItem(current);
        item->setText(0, name);
        item->setIcon(0, closedIcon);
        item->setData(0, PathRole, dir.absoluteFilePath(name));
    }
    m_folders->expandAll();
    m_folderItem = current;
    m_folders->setCurrentItem(current);
}

void FolderBrowserWidget::changeDrive(int index) {
    const QString root = m_drives->itemData(index).toString();
    // A volume unmounted since the list was made is dropped from it.
    if (!QFileInfo(root).isDir()) {
        fillDrives();
        selectDrive();
        return;
    }
    chooseFolder(root);
}

void FolderBrowserWidget::openFolderItem(QTreeWidgetItem *item) {
    const QString path = item->data(0, PathRole).toString();
    if (path != m_folder)
        chooseFolder(path);
}

void FolderBrowserWidget::changePhotoMask() {
    fillList(m_photoList, m_photoFiles, m_photoMask->text());
}

void FolderBrowserWidget::changePageMask() {
    fillList(m_pageList, m_pageFiles, m_pageMask->text());
}

bool FolderBrowserWidget::eventFilter(QObject *watched, QEvent *event) {
    // A typed character opens the selected entry; the list still gets the key.
    if (event->type() == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty()) {
        if (watched == m_photoList)
            emit photoFileActivated(selectedRow(m_photoList));
        else if (watched == m_pageList)
            emit pageFileActivated(selectedRow(m_pageList));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace pelorin
