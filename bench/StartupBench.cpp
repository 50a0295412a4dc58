// The main window: start-up to the shown window with an empty new document
// (load, first activation with the data files and the new document), and
// opening the 1,000-room document through the file command (unpacking,
// building the model, showing its page). The resident memory with that
// document open is reported as a counter (MB).
//
// Everything runs on a private home folder, registry file and temporary
// folder; the data files come from the program folder (this program's
// folder).

#include "app/clsFileOperation.h"
#include "app/frmMain.h"
#include "app/modMain.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsFileAccess.h"
#include "data/clsRegistry.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/MessageBoxService.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kRooms = 1000;

struct Application
{
    Application()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "kel_bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QApplication(argc, argv);
    }
} const application;

QString programFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

double residentMegabytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// A private environment for the main window; the program's data files are
// taken from the program folder of the benchmark.
struct Environment
{
    QTemporaryDir dir;
    Environment()
    {
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
        qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/.local/share"))));
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("tmp"))));
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        modMain::InitSettings();
    }
};

Environment& environment()
{
    static Environment e;
    return e;
}

bool dataFilesPresent()
{
    for (const char* f : {"KelMaster.qvdat", "KelUserData.qvdat", "KelDocument.qvdat"})
        if (!QFile::exists(programFolder() + QLatin1Char('/') + QLatin1String(f)))
            return false;
    return true;
}

// The 1,000-room document of the document benchmark: each room with its
// room-list entry, room row, indoor condition, 8 wall entries, 2 window
// infiltration rows and 96 hourly load rows.
QString largeDocument()
{
    static QString packed;
    if (!packed.isEmpty())
        return packed;
    Environment& env = environment();
    const QString database = env.dir.filePath(QStringLiteral("large.db"));
    const QString target = env.dir.filePath(QStringLiteral("large.qvkel"));
    if (!QFile::copy(programFolder() + QStringLiteral("/KelDocument.qvdat"), database))
        return QString();
    QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    {
        DaoDatabase db = DaoDatabase::Open(database, true);
        DaoRecordset list = db.OpenRecordset(QStringLiteral("室管理"));
        DaoRecordset rooms = db.OpenRecordset(QStringLiteral("室"));
        DaoRecordset conditions = db.OpenRecordset(QStringLiteral("室内条件"));
        DaoRecordset walls = db.OpenRecordset(QStringLiteral("室壁体"));
        DaoRecordset windows = db.OpenRecordset(QStringLiteral("室すきま風_窓"));
        DaoRecordset loads = db.OpenRecordset(QStringLiteral("室負荷"));
        auto add = [](DaoRecordset& rs, const QList<QPair<QString, DaoValue>>& values) {
            rs.AddNew();
            for (const auto& v : values)
                rs.SetValue(v.first, v.second);
            rs.Update();
        };
        for (int room = 1; room <= kRooms; ++room) {
            const QString number = QString::number(100 + room);
            add(list, {{QStringLiteral("DataTypeID"), 2}, {QStringLiteral("Order"), room},
                       {QStringLiteral("Name"), number + QStringLiteral(" 事務室")}});
            add(rooms, {{QStringLiteral("RoomID"), room}, {QStringLiteral("Number"), number},
                        {QStringLiteral("Name"), QStringLiteral("事務室")}, {QStringLiteral("FloorName"), QStringLiteral("1F")},
                        {QStringLiteral("Space"), QStringLiteral("48.6")}, {QStringLiteral("CeilingHeight"), QStringLiteral("2.7")},
                        {QStringLiteral("SeriesIDs"), QStringLiteral("2,2,2,2,2,2,2,2,2,2,2,2,2,2,2")},
                        {QStringLiteral("LoadMaxTimes1"), QStringLiteral("14,14")}, {QStringLiteral("LoadCalcNeedFlag"), false}});
            add(conditions, {{QStringLiteral("RoomID"), room}, {QStringLiteral("AirConditioningTime1"), QStringLiteral("8")},
                             {QStringLiteral("AirConditioningTime2"), QStringLiteral("18")},
                             {QStringLiteral("RoomTempDB1"), QStringLiteral("26.0")}, {QStringLiteral("RoomTempRH1"), QStringLiteral("50")},
                             {QStringLiteral("HumanDensity"), QStringLiteral("0.2")}, {QStringLiteral("LoadCalcNeedFlag"), false}});
            for (int w = 1; w <= 8; ++w)
                add(walls, {{QStringLiteral("RoomID"), room}, {QStringLiteral("Order"), w}, {QStringLiteral("DirectionID"), 3 + w % 8},
                            {QStringLiteral("WallID"), w}, {QStringLiteral("Height"), QStringLiteral("3.5")},
                            {QStringLiteral("Width"), QStringLiteral("7.2")}, {QStringLiteral("Space"), QStringLiteral("25.2")}});
            for (int w = 1; w <= 2; ++w)
                add(windows, {{QStringLiteral("RoomID"), room}, {QStringLiteral("CalcTypeID"), 1}, {QStringLiteral("Order"), w},
                              {QStringLiteral("Value1"), QStringLiteral("1.2")}, {QStringLiteral("Quantity"), QStringLiteral("2")}});
            for (int slot = 0; slot <= 1; ++slot)
                for (int season = 1; season <= (slot == 0 ? 3 : 1); ++season)
                    for (int hour = 1; hour <= 24; ++hour)
                        add(loads, {{QStringLiteral("RoomID"), room}, {QStringLiteral("SeriesIndex"), slot},
                                    {QStringLiteral("SeasonID"), season}, {QStringLiteral("Time"), hour},
                                    {QStringLiteral("Glass"), 1000 + hour * 37}, {QStringLiteral("OuterWall"), 400 + hour},
                                    {QStringLiteral("InnerTotalSH"), 4200 + hour * 41}});
        }
        db.Close();
    }
    if (!clsFileAccess().DatabaseToFile(database, target, nullptr))
        return QString();
    packed = target;
    return packed;
}

void BM_StartupToShownWindowWithNewDocument(benchmark::State& state)
{
    environment();
    if (!dataFilesPresent()) {
        state.SkipWithError("the data files are not in the program folder");
        return;
    }
    for (auto _ : state) {
        auto window = std::make_unique<frmMain>(clsRegistry::Program());
        window->show();
        const bool started = window->Activate();
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!started || !clsDataDocument::Current()) {
            state.SkipWithError("start-up failed");
            break;
        }
        window->close();
        window.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToShownWindowWithNewDocument)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OpenThousandRoomDocument(benchmark::State& state)
{
    environment();
    if (!dataFilesPresent()) {
        state.SkipWithError("the data files are not in the program folder");
        return;
    }
    const QString file = largeDocument();
    if (file.isEmpty()) {
        state.SkipWithError("the 1,000-room document could not be built");
        return;
    }
    auto window = std::make_unique<frmMain>(clsRegistry::Program());
    window->show();
    window->Activate();
    double resident = 0;
    for (auto _ : state) {
        window->FileOperation()->FileOpen(file);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (!clsDataDocument::Current() || clsDataDocument::Current()->DataAccess().FileName() != file) {
            state.SkipWithError("the document did not open");
            break;
        }
        resident = residentMegabytes();
        window->mnuFileNew_Click();
        state.ResumeTiming();
    }
    state.counters["resident_MB"] = resident;
    window->close();
}
BENCHMARK(BM_OpenThousandRoomDocument)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
