// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWebEngineUrlRequestInterceptor>

namespace pelorin {

// A page previewed is a file of a folder someone else may have filled: it may show the
// files of its own folder (its photo, the pages it links to), but its script reads no local
// file, and nothing outside its folder is loaded into it.
class PreviewRequestInterceptor : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

} // namespace pelorin
