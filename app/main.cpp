// Kelvane program entry point.
#include "app/frmMain.h"
#include "app/modMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tavro Systems Planning"));
    QCoreApplication::setApplicationName(QStringLiteral("Kel"));
    std::unique_ptr<frmMain> window = modMain::Main(modMain::CommandLineOf(QCoreApplication::arguments()));
    if (!window)
        return 1;
    return app.exec();
}
