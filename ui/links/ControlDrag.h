// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QImage;
class QMimeData;
class QWidget;

namespace pelorin {

// Drags between the window's own controls (a thumbnail onto a direction cell, a cell over
// the other cells) carry the name of the dragged control, "I5" or "ImgHref3", under a
// private type, so a drop knows its source without asking the drag itself.
namespace ControlDrag {

QString mimeType();
QMimeData *makeMimeData(const QString &controlName);
// The name of the dragged control, or the empty text for a drag from anywhere else.
QString controlName(const QMimeData *data);
// Drags the named control from source with a small copy of picture under the pointer;
// returns when the drag ends.
void run(QWidget *source, const QString &controlName, const QImage &picture);
// A drag started by run() has not ended yet.
bool isRunning();

} // namespace ControlDrag

} // namespace pelorin
