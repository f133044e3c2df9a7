// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegenerateCommand.h"

#include "Error.h"
#include "PageRegenerator.h"
#include "PageTemplates.h"

#include <QDir>
#include <QTextStream>

namespace pelorin {

int RegenerateCommand::run(const QString &folder, QTextStream &out, QTextStream &err) {
    PageRegenerator::Listener listener;
    listener.pageWritten = [&](const QString &page) {
        out << QDir(folder).filePath(page) << Qt::endl;
    };
    listener.failed = [&](const PageRegenerator::Failure &failure) {
        err << "pelorin: " << failure.fileName << ": " << failure.message << Qt::endl;
    };
    try {
        const PageRegenerator::Result result = PageRegenerator::regenerate(
            folder, PageTemplates::startUpHead(), PageTemplates::startTail(),
            PageRegenerator::DefaultPhotoMask, PageRegenerator::DefaultPageMask, listener);
        return result.succeeded() ? 0 : 1;
    } catch (const Error &error) {
        err << "pelorin: " << error.message() << Qt::endl;
        return 1;
    }
}

} // namespace pelorin
