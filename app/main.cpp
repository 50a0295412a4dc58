// Kelvane program entry point.
#include "app/KelApplication.h"
#include "app/modMain.h"
#include "platform/AllocatorPolicy.h"

int main(int argc, char** argv)
{
    AllocatorPolicy::UseProgramDefaults();
    KelApplication app(argc, argv);
    // Both names decide where a default-constructed QSettings stores its values, so they are set
    // before Run; changing them loses sight of existing settings.
    QCoreApplication::setOrganizationName(QStringLiteral("Tavro Systems Planning"));
    QCoreApplication::setApplicationName(QStringLiteral("Kel"));
    return modMain::Run(modMain::CommandLineOf(QCoreApplication::arguments()));
}
