// The gallery program (not shipped): makes every registered view and saves
// one PNG per view. Run by scripts/gallery.sh under a virtual X display.
// Usage: gallery --out <folder> [--program-dir <folder>] [--only <regex>] [--list]
// Exit status 1 when a view failed (the others are written all the same).
#include "Gallery.h"

#include "app/KelApplication.h"
#include "app/modMain.h"
#include "ui/modProjectModuleWidgets.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    // The settings of the run stay in a folder of their own: the windows
    // show their defaults and the user's settings are never touched.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
    QApplication app(argc, argv);
    // The program's selection colours: the pictures show which list has
    // the focus as the program does.
    KelApplication::UseInactiveSelectionColours();
    QCoreApplication::setOrganizationName(QStringLiteral("Tavro Systems Planning"));
    QCoreApplication::setApplicationName(QStringLiteral("Kel"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Saves a picture of every window, page and dialog."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("output folder"), QStringLiteral("folder"));
    const QCommandLineOption programDir(QStringLiteral("program-dir"), QStringLiteral("program folder"),
                                        QStringLiteral("folder"), QStringLiteral(KEL_PROGRAM_DIR));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("only the views whose name matches"),
                                  QStringLiteral("regex"));
    const QCommandLineOption list(QStringLiteral("list"), QStringLiteral("list the views and stop"));
    parser.addOptions({out, programDir, only, list});
    parser.process(app);

    const auto& views = Gallery::Registered().Views();
    if (parser.isSet(list)) {
        for (const auto& [name, view] : views)
            std::printf("%s\n", qPrintable(name));
        return 0;
    }
    const QString folder = parser.value(out);
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        std::fprintf(stderr, "gallery: --out <folder> is required\n");
        return 2;
    }
    const QRegularExpression pattern(parser.value(only));

    modProjectModule::LoadOptions();
    modMain::InstallQtTranslations();
    QTemporaryDir work;
    GalleryContext context(parser.value(programDir), work.path());
    int written = 0;
    QStringList failed;
    for (const auto& [name, view] : views) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QImage picture = view(context);
        const QString failure = context.TakeFailure();
        const QString file = QDir(folder).filePath(name + QStringLiteral(".png"));
        if (picture.isNull() || !picture.save(file)) {
            failed << name;
            std::fprintf(stderr, "gallery: %s: %s\n", qPrintable(name),
                         qPrintable(failure.isEmpty() ? QStringLiteral("no picture") : failure));
            continue;
        }
        ++written;
        std::printf("%s (%d x %d)\n", qPrintable(file), picture.width(), picture.height());
    }
    std::printf("gallery: %d pictures in %s\n", written, qPrintable(QDir(folder).absolutePath()));
    return failed.isEmpty() ? 0 : 1;
}
