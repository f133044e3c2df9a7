// SPDX-License-Identifier: GPL-3.0-or-later
#include "AboutDialog.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

// The pictures live in the static library; a resource there is only linked in when it is
// referenced.
static void initAboutPictures() {
    Q_INIT_RESOURCE(AboutPictures);
}

namespace pelorin {

namespace {

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &place) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

// A picture drawn to the size of its box, its proportions not kept.
QLabel *makePicture(QWidget *parent, const QString &name, const QString &resource,
                    const QRect &place) {
    auto *image = new QLabel(parent);
    image->setObjectName(name);
    image->setGeometry(place);
    const qreal ratio = parent->devicePixelRatioF();
    QPixmap pixmap(place.size() * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resource);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), place.size()));
    painter.end();
    image->setPixmap(pixmap);
    return image;
}

} // namespace

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent) {
    initAboutPictures();
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(QStringLiteral("О себе"));
    // The captions were laid out for an 11-pixel font.
    QFont small = font();
    small.setPixelSize(11);
    setFont(small);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setLineWidth(2);
    panel->setGeometry(1, 8, 297, 231);

    makePicture(panel, QStringLiteral("Image1"), QStringLiteral(":/about/AboutEmblem.svg"),
                QRect(11, 9, 33, 33));
    makePicture(panel, QStringLiteral("Image2"), QStringLiteral(":/about/AboutPicture.svg"),
                QRect(226, 10, 60, 73));

    makeLabel(panel, QStringLiteral("Label3"), QStringLiteral("Версия 1.1"), QRect(10, 42, 80, 14));
    QLabel *name = makeLabel(panel, QStringLiteral("Label2"), QStringLiteral("PELORIN"),
                             QRect(8, 60, 175, 31));
    QFont title = name->font();
    title.setPixelSize(24);
    title.setBold(true);
    name->setFont(title);
    name->setAlignment(Qt::AlignCenter);

    auto *bevel = new QFrame(panel);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(8, 104, 281, 39);
    makeLabel(panel, QStringLiteral("Label4"), QStringLiteral("Глеб Ростиславович Веденеев"),
              QRect(8, 108, 281, 14))
        ->setAlignment(Qt::AlignCenter);
    makeLabel(panel, QStringLiteral("Label1"), QStringLiteral("Творческая мастерская «Вирта»"),
              QRect(40, 121, 229, 13))
        ->setAlignment(Qt::AlignCenter);
    QLabel *label5 = makeLabel(
        panel, QStringLiteral("Label5"),
        QStringLiteral("Составитель гипертекстовых страниц для просмотра в обозревателе IE с "
                       "применением карт изображений. 13.08.2006 г. Орвена"),
        QRect(8, 149, 281, 48));
    label5->setAlignment(Qt::AlignCenter);
    label5->setWordWrap(true);
    // Room for two lines, as the sentence takes in most fonts at this size.
    QLabel *licence = makeLabel(
        panel, QStringLiteral("LicenceLabel"),
        QStringLiteral("Распространяется на условиях GNU GPL версии 3 или более поздней."),
        QRect(8, 199, 281, 28));
    licence->setAlignment(Qt::AlignCenter);
    licence->setWordWrap(true);

    setFixedSize(302, 245);
}

} // namespace pelorin
