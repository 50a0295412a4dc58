// Writes the fixture building (tests/support/FixtureBuilding.h: a three-storey
// office in Tokyo with 40 rooms, its room and system loads computed) as a
// project document, for the gallery, benchmarks and trying the program out.
// Usage: mkfixture <file.qvkel> [--program-dir <folder>]
// Prints the peak cooling and heating load of every system.
// The data files (KelMaster.qvdat, KelUserData.qvdat, KelDocument.qvdat) come
// from the program folder of the build unless another one is given.
#include "support/FixtureBuilding.h"

#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSetLoad.h"
#include "calc/clsSeriesSets.h"
#include "data/modUtilityMath.h"
#include "model/clsRoom.h"
#include "model/clsRooms.h"

#include <QCoreApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <clocale>
#include <cstdio>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KelvaneTools"));
    QCoreApplication::setApplicationName(QStringLiteral("mkfixture"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes the fixture building as a project document."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("the document to write (.qvkel)"));
    QCommandLineOption programDir(QStringLiteral("program-dir"), QStringLiteral("folder of the data files"),
                                  QStringLiteral("folder"), QStringLiteral(KEL_PROGRAM_DIR));
    parser.addOption(programDir);
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    const QString target = QFileInfo(parser.positionalArguments().first()).absoluteFilePath();
    FixtureBuilding building(parser.value(programDir));
    if (!building.Build() || !building.Save(target)) {
        std::fprintf(stderr, "mkfixture: %s\n", qPrintable(building.Error()));
        return 1;
    }
    // The systems' peaks, for a look at the figures.
    double area = 0;
    for (const auto& room : *building.Model().Rooms)
        area += modUtilityMath::ValDouble(room->Space());
    std::printf("%s: %d rooms, %.0f m2\n", qPrintable(target), building.Model().Rooms->Count(), area);
    for (const auto& system : *building.Model().SeriesSets) {
        std::printf("  %-24s", qPrintable(system->Name()));
        for (const int season : {1, 3}) {
            const int hour = system->LoadMaxTime(season);
            clsSeriesSetLoad& load = system->SeriesSetLoad();
            load.SetActiveSeasonID(season);
            load.SetActiveTime(hour == 0 ? 1 : hour);
            std::printf("  %s %7.1f kW at %2d h", season == 1 ? "cooling" : "heating",
                        hour == 0 ? 0.0 : load.TotalLoad(3) / 1000.0, hour);
        }
        std::printf("\n");
    }
    return 0;
}
