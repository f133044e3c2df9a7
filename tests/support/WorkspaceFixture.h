// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TestPhotos.h"
#include "MainWindow.h"
#include "PageDataBlock.h"
#include "PageTextFile.h"

#include <QDir>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace pelorin::test {

// A page file as the program writes it: a few lines of HTML around the data block.
inline void writePage(const QString &folder, const QString &name, const PhotoRecord &record,
                      const WindowSettings &settings = {}) {
    QStringList lines{"<HTML>", "<BODY>"};
    lines << PageDataBlock::write(record, settings, 100, 100) << "</BODY>"
          << "</HTML>";
    PageTextFile::writeLines(QDir(folder).filePath(name), lines);
}

// A record whose direction d links to the photo at index target, named file.
inline PhotoRecord linkedRecord(std::initializer_list<std::pair<int, int>> links,
                                const QString &comment = {}) {
    PhotoRecord record = PhotoRecord::blank();
    record.PhotoComment = comment;
    for (const auto &[d, target] : links) {
        record.LinkOn[d] = QStringLiteral("1");
        record.LinkPhoto[d] = QString::number(target);
        record.LinkPage[d] = QStringLiteral("p%1.htm").arg(target);
    }
    return record;
}

inline QToolButton *toolButton(const MainWindow &window, const char *name) {
    auto *button = window.findChild<QToolButton *>(QLatin1String(name));
    if (!button)
        qFatal("no tool button %s", name);
    return button;
}

// The window as the program starts it on folder (which it loads), shown.
inline std::unique_ptr<MainWindow> openWindow(const QString &folder) {
    std::unique_ptr<MainWindow> window = MainWindow::startUp(folder);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qFatal("window not exposed");
    return window;
}

} // namespace pelorin::test
