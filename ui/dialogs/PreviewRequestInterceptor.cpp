// SPDX-License-Identifier: GPL-3.0-or-later
#include "PreviewRequestInterceptor.h"

#include <QFileInfo>
#include <QWebEngineUrlRequestInfo>

namespace pelorin {

void PreviewRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info) {
    const QUrl url = info.requestUrl();
    if (!url.isLocalFile())
        return;
    const QUrl page = info.firstPartyUrl();
    const bool inFolder = page.isLocalFile() && QFileInfo(url.toLocalFile()).absolutePath() ==
                                                    QFileInfo(page.toLocalFile()).absolutePath();
    const bool script = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeXhr;
    // The visitor may still follow a link to a page elsewhere.
    const bool followed = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame;
    if (script || (!inFolder && !followed))
        info.block(true);
}

} // namespace pelorin
