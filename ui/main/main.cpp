// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckCommand.h"
#include "ProgramModule.h"
#include "PublishCommand.h"
#include "QtRussianTexts.h"
#include "RegenerateCommand.h"
#include "SuggestCommand.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <cstring>

namespace {

const QCommandLineOption RegenerateOption(
    QStringLiteral("regenerate"),
    QStringLiteral("Записать все страницы папки ПАПКА заново по их блокам данных, без окна."),
    QStringLiteral("ПАПКА"));

const QCommandLineOption
    CheckOption(QStringLiteral("check"),
                QStringLiteral("Проверить прогулку папки ПАПКА без окна: по строке на находку, "
                               "фото<TAB>вид<TAB>направление<TAB>другое фото; код 0 — находок нет, "
                               "1 — находки есть, 2 — папку или страницу не прочитать."),
                QStringLiteral("ПАПКА"));

const QCommandLineOption StartOption(
    QStringLiteral("start"),
    QStringLiteral("С --check: фотография, с которой начинается прогулка: недостижимы "
                   "фотографии, к которым от неё не ведёт ни один путь по ссылкам (без ключа — "
                   "начало, запомненное в папке окном программы, иначе первая фотография со "
                   "страницей); с --publish: фотография, на которую ведёт кнопка начала "
                   "прогулки и от которой проверяется опубликованная прогулка."),
    QStringLiteral("ФАЙЛ"));

const QCommandLineOption PublishOption(
    QStringLiteral("publish"),
    QStringLiteral("Опубликовать прогулку папки ПАПКА как сайт в папке, названной следующим "
                   "аргументом, без окна: снимки для сети и страницы для телефона и компьютера; "
                   "повторный запуск переписывает только изменённое. Код 0 — опубликовано всё, "
                   "1 — часть фотографий или страниц не прочитана, часть файлов не записана, "
                   "ссылка убрана или страница недостижима из начала, 2 — публиковать нечего "
                   "или некуда."),
    QStringLiteral("ПАПКА"));

const QCommandLineOption TitleOption(
    QStringLiteral("title"),
    QStringLiteral("С --publish: название прогулки на её страницах (по умолчанию — имя папки)."),
    QStringLiteral("НАЗВАНИЕ"));

const QCommandLineOption KeepDateOption(
    QStringLiteral("keep-date"),
    QStringLiteral("С --publish: оставить в снимках дату съёмки (иначе сведения EXIF удаляются "
                   "все)."));

const QCommandLineOption KeepPositionOption(
    QStringLiteral("keep-position"),
    QStringLiteral("С --publish: оставить в снимках место съёмки (координаты GPS)."));

const QCommandLineOption StrictOption(
    QStringLiteral("strict"),
    QStringLiteral("С --publish: публиковать только прогулку без находок (ссылок в никуда, "
                   "недостижимых фотографий, тупиков); иначе ничего не записывать, код 2."));
const QCommandLineOption ForceOption(
    QStringLiteral("force"),
    QStringLiteral("С --publish: при первой публикации в папку заменить файлы с именами файлов "
                   "сайта, которые в ней уже есть (без ключа публикация их называет и ничего не "
                   "записывает)."));

const QCommandLineOption SuggestOption(
    QStringLiteral("suggest"),
    QStringLiteral(
        "Предложить связи фотографий папки ПАПКА по времени съёмки, GPS и компасу, без "
        "окна: по строке на связь, фото<TAB>направление<TAB>другое фото<TAB>уверенность; "
        "код 2 — папку не прочитать."),
    QStringLiteral("ПАПКА"));

void describe(QCommandLineParser &arguments) {
    arguments.setApplicationDescription(
        QStringLiteral("Pelorin составляет фотопрогулки: связанные страницы HTML для папки "
                       "фотографий JPEG."));
    arguments.addHelpOption();
    arguments.addVersionOption();
    arguments.addOption(RegenerateOption);
    arguments.addOption(CheckOption);
    arguments.addOption(StartOption);
    arguments.addOption(PublishOption);
    arguments.addOption(TitleOption);
    arguments.addOption(KeepDateOption);
    arguments.addOption(KeepPositionOption);
    arguments.addOption(StrictOption);
    arguments.addOption(ForceOption);
    arguments.addOption(SuggestOption);
    arguments.addPositionalArgument(QStringLiteral("папка"),
                                    QStringLiteral("Папка, которую открыть (по умолчанию — "
                                                   "текущая)."),
                                    QStringLiteral("[ПАПКА]"));
}

bool isOption(const char *argument, const char *name) {
    const size_t length = std::strlen(name);
    return std::strncmp(argument, name, length) == 0 &&
           (argument[length] == '\0' || argument[length] == '=');
}

// The batch runs, the help and the version need no display.
bool needsNoWindow(int argc, char **argv) {
    for (int i = 1; i < argc; ++i) {
        const char *argument = argv[i];
        if (isOption(argument, "--regenerate") || isOption(argument, "--check") ||
            isOption(argument, "--publish") || isOption(argument, "--suggest") ||
            std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-h") == 0 ||
            std::strcmp(argument, "--help-all") == 0 || std::strcmp(argument, "--version") == 0 ||
            std::strcmp(argument, "-v") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    // The name and version --version prints; the name also places the settings file
    // (~/.config/pelorin/pelorin.conf).
    QCoreApplication::setOrganizationName(QStringLiteral("pelorin"));
    QCoreApplication::setApplicationName(QStringLiteral("pelorin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(PELORIN_VERSION));
    // Told apart before any window system starts: the window and the libraries it needs
    // are a module loaded only when a window is wanted.
    if (needsNoWindow(argc, argv)) {
        QCoreApplication app(argc, argv);
        pelorin::QtRussianTexts::install();
        QCommandLineParser arguments;
        describe(arguments);
        arguments.process(app); // shows the help and exits when asked for
        QTextStream out(stdout);
        QTextStream err(stderr);
        if (arguments.isSet(PublishOption)) {
            const QStringList rest = arguments.positionalArguments();
            if (rest.size() != 1) {
                err << "pelorin: "
                    << QStringLiteral("после --publish ПАПКА нужна одна папка, куда публиковать")
                    << Qt::endl;
                return 2;
            }
            return pelorin::PublishCommand::run(
                arguments.value(PublishOption), rest.first(),
                {arguments.value(StartOption), arguments.isSet(KeepDateOption),
                 arguments.isSet(KeepPositionOption), arguments.value(TitleOption),
                 arguments.isSet(StrictOption), arguments.isSet(ForceOption)},
                out, err);
        }
        if (arguments.isSet(CheckOption))
            return pelorin::CheckCommand::run(arguments.value(CheckOption),
                                              arguments.value(StartOption), out, err);
        if (arguments.isSet(SuggestOption))
            return pelorin::SuggestCommand::run(arguments.value(SuggestOption), out, err);
        return pelorin::RegenerateCommand::run(arguments.value(RegenerateOption), out, err);
    }

    using RunWindow = int (*)(int &, char **, void (*)(QCommandLineParser &));
    QString failure;
    const auto runWindow =
        reinterpret_cast<RunWindow>(pelorin::ProgramModule(QStringLiteral("pelorin-window.so"))
                                        .resolve("pelorinRunWindow", failure));
    if (!runWindow) {
        std::fprintf(stderr, "pelorin: %s\n",
                     qPrintable(QStringLiteral("окно не открыть: %1").arg(failure)));
        return 1;
    }
    return runWindow(argc, argv, describe);
}
