// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon at the sizes of the hicolor theme, at build time, with the same
// SVG renderer the program uses. Usage: pelorin_icon_renderer ICON.svg OUTPUT_DIR SIZE...
// writes OUTPUT_DIR/SIZExSIZE/NAME.png for each size.
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char **argv) {
    QTextStream err(stderr);
    if (argc < 4) {
        err << "usage: pelorin_icon_renderer ICON.svg OUTPUT_DIR SIZE...\n";
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QDir output(QString::fromLocal8Bit(argv[2]));
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        err << svg << ": not a valid SVG\n";
        return 1;
    }
    const QString name = QFileInfo(svg).completeBaseName() + QStringLiteral(".png");
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        const QString folder = QStringLiteral("%1x%1").arg(size);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        if (size <= 0 || !output.mkpath(folder) ||
            !image.save(output.filePath(folder + QLatin1Char('/') + name))) {
            err << output.filePath(folder) << ": cannot write the " << size << " pixel icon\n";
            return 1;
        }
    }
    return 0;
}
