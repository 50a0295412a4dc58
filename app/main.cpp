// Kelvane program entry point.
#include "app/KelApplication.h"
#include "app/frmMain.h"
#include "app/modMain.h"
#include "platform/AllocatorPolicy.h"

int main(int argc, char** argv)
{
    AllocatorPolicy::UseProgramDefaults();
    KelApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tavro Systems Planning"));
    QCoreApplication::setApplicationName(QStringLiteral("Kel"));
    std::unique_ptr<frmMain> window = modMain::Main(modMain::CommandLineOf(QCoreApplication::arguments()));
    if (!window)
        return 1;
    return app.exec();
}
