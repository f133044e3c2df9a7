// SPDX-License-Identifier: GPL-3.0-or-later
#include "PageSettingsChecker.h"

#include <QRegularExpression>
#include <QStringList>

namespace pelorin {

namespace {

// A name of a script and a target: letters of any alphabet, digits of 0 to 9 and "_" (for
// a frame, "-" as well), not starting with a digit. An empty frame name is none.
bool isName(const QString &text, bool frame) {
    static const QRegularExpression name(QStringLiteral("^[\\p{L}_][\\p{L}\\p{Nd}_]*$"));
    static const QRegularExpression frameName(QStringLiteral("^([\\p{L}_][\\p{L}\\p{Nd}_-]*)?$"));
    return (frame ? frameName : name).match(text).hasMatch();
}

bool isRelativePath(const QString &text) {
    if (text.startsWith(QLatin1Char('/')))
        return false;
    for (const QChar c : text) {
        if (!c.isLetterOrNumber() && !QStringLiteral(" _.-~/").contains(c))
            return false;
    }
    return true;
}

} // namespace

QString PageSettingsChecker::problem(const WindowSettings &settings) {
    const auto notName = [](const QString &what, const QString &value, const QString &signs) {
        return QStringLiteral("%1 «%2» — не имя: допустимы буквы, цифры и %3, первой не может "
                              "быть цифра")
            .arg(what, value, signs);
    };
    const QString underscore = QStringLiteral("«_»");
    QStringList problems;
    if (!isName(settings.FrameName, true))
        problems << notName(QStringLiteral("имя фрейма"), settings.FrameName,
                            QStringLiteral("«_», «-»"));
    if (!isName(settings.NavLayerId, false))
        problems << notName(QStringLiteral("слой навигации"), settings.NavLayerId, underscore);
    if (!isName(settings.CommentLayerId, false))
        problems << notName(QStringLiteral("слой комментария"), settings.CommentLayerId,
                            underscore);
    if (!isRelativePath(settings.LinkPathPrefix))
        problems << QStringLiteral("путь к страницам «%1» — не относительный путь: допустимы "
                                   "буквы, цифры, пробел и «_», «.», «-», «~», «/», первым не "
                                   "может быть «/»")
                        .arg(settings.LinkPathPrefix);
    return problems.join(QStringLiteral("; "));
}

} // namespace pelorin
