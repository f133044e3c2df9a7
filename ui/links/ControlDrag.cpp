// SPDX-License-Identifier: GPL-3.0-or-later
#include "ControlDrag.h"

#include <QDrag>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QScopeGuard>
#include <QWidget>

namespace pelorin::ControlDrag {

namespace {
constexpr int DragPictureWidth = 64;
// A drag runs an event loop of its own until the drop.
int runningDrags = 0;
} // namespace

QString mimeType() {
    return QStringLiteral("application/x-pelorin-control");
}

QMimeData *makeMimeData(const QString &controlName) {
    auto *data = new QMimeData;
    data->setData(mimeType(), controlName.toUtf8());
    return data;
}

QString controlName(const QMimeData *data) {
    if (!data || !data->hasFormat(mimeType()))
        return QString();
    return QString::fromUtf8(data->data(mimeType()));
}

void run(QWidget *source, const QString &controlName, const QImage &picture) {
    auto *drag = new QDrag(source);
    drag->setMimeData(makeMimeData(controlName));
    if (!picture.isNull())
        drag->setPixmap(
            QPixmap::fromImage(picture.scaledToWidth(DragPictureWidth, Qt::SmoothTransformation)));
    ++runningDrags;
    const auto ended = qScopeGuard([] { --runningDrags; });
    drag->exec(Qt::CopyAction);
    drag->deleteLater();
}

bool isRunning() {
    return runningDrags > 0;
}

} // namespace pelorin::ControlDrag
