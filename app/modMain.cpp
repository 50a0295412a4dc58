#include "app/modMain.h"

#include "app/AppVersion.h"
#include "app/SessionEndWatch.h"
#include "app/IMainWindow.h"
#include "app/clsUpdateCheckClient.h"
#include "app/frmCredit.h"
#include "app/frmMain.h"
#include "app/modMasterDataDialog.h"
#include "data/clsRegistry.h"
#include "output/modOutputServices.h"
#include "platform/widgets/QtMessageBoxService.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QStringList>

namespace modMain {

QString CommandLineOf(const QStringList& Arguments)
{
    return Arguments.mid(1).join(QLatin1Char(' '));
}

void InitSettings()
{
    clsRegistry& r = clsRegistry::Program();
    r.setCompanyName(QStringLiteral("Tavro Systems Planning"));
    r.setProductName(QStringLiteral("Kel"));
    r.setVersionName(AppVersion::VersionKeyText(AppVersion::Major, AppVersion::Minor));
    r.setSectionName(QStringLiteral("System"));
}

QTranslator* InstallQtTranslations()
{
    auto translator = std::make_unique<QTranslator>(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    if (!QCoreApplication::installTranslator(translator.get()))
        return nullptr;
    return translator.release();
}

SessionEndWatch* WatchSessionEnd(QObject* Owner)
{
    const auto window = [] { return dynamic_cast<frmMain*>(IMainWindow::Current()); };
    return new SessionEndWatch(
        [window] {
            frmMain* w = window();
            if (!w)
                return true; // made on the window once it is there
            w->CloseUnattended();
            return !w->CloseDone();
        },
        [window] {
            frmMain* w = window();
            return w ? w->CommitSessionData() : QString();
        },
        Owner);
}

std::unique_ptr<frmMain> Main(const QString& CommandLine)
{
    InstallQtTranslations();
    // A relative name on the command line is taken from the folder the
    // program was started from.
    const QString startFolder = QDir::currentPath();
    QDir::setCurrent(QCoreApplication::applicationDirPath()); // a failure is ignored
    InitSettings();
    static QtMessageBoxService messageBoxes;
    MessageBoxService::SetCurrent(&messageBoxes);

    // The session's end is a close request from the splash on: one that
    // comes before the window exists (while the splash is painted) is made
    // on the window once it does, and a word of the window's load may
    // already wait on the user.
    SessionEndWatch* watch = WatchSessionEnd(nullptr);
    auto splash = std::make_unique<frmCredit>();
    splash->show();
    splash->repaint();
    QCoreApplication::processEvents();

    auto main = std::make_unique<frmMain>(clsRegistry::Program());
    watch->setParent(main.get());
    if (watch->Requested())
        main->CloseUnattended();
    main->setCommandLine(CommandLine, startFolder);
    frmMain::Services services;
    modOutputServices::AddPrintOutput(services);
    modOutputServices::AddFileOutput(services);
    services.MasterDataDialog = modMasterDataDialog::Run;
    main->setServices(std::move(services));
    clsUpdateCheckClient::Application app{AppVersion::Title(), std::int16_t(AppVersion::Major),
                                          std::int16_t(AppVersion::Minor), std::int16_t(AppVersion::Revision)};
    main->setUpdateCheckClient(std::make_unique<clsUpdateCheckClient>(
        *main, clsRegistry::Program(), QCoreApplication::applicationDirPath(), app));
    main->show();
    splash->raise();
    const bool running = main->Activate();
    // Closed at once rather than by QSplashScreen::finish, which dispatches
    // events (the user's keys, a close request's steps) until the window is
    // exposed, outside any event loop: a close step run there would find
    // no loop above it and close the window under a dialog the user's keys
    // opened there.
    splash->close();
    splash.reset();
    if (!running)
        return nullptr;
    return main;
}

int Run(const QString& CommandLine)
{
    std::unique_ptr<frmMain> window = Main(CommandLine);
    if (!window || window->Unloaded())
        return 1;
    return QCoreApplication::exec();
}

} // namespace modMain
