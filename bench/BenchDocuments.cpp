/*
 * Prepares and clears away the surroundings the benchmarks run in: a widget application, private
 * folders, a generated room document and memory figures read from Linux's /proc.
 * MakeGuiApplication is called from static initialisers, before main, so what it needs lives in
 * function-local statics. ReleaseAtEnd fills a list that ReleaseAll empties after the last
 * benchmark, and only then is the application deleted. ResetPeakMemory belongs before the measured
 * work and PeakMemoryMB after it. UsePrivateEnvironment has to come before code that reads the
 * settings or folder variables it redirects.
 */
#include "BenchDocuments.h"

#include "app/modMain.h"
#include "data/clsRegistry.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoValue.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>

#include <filesystem>

#include <malloc.h>
#include <vector>

// Follows the kernel's link to the running executable, so the result does not depend on the
// working directory. This overload of read_symlink throws when the link cannot be read.
QString BenchDocuments::ProgramFolder()
{
    return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

namespace {

// Built on first use, so a registration made during static initialisation finds a constructed list
// whatever the order of the source files.
std::vector<std::function<void()>>& releases()
{
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

void BenchDocuments::ReleaseAtEnd(std::function<void()> Release)
{
    releases().push_back(std::move(Release));
}

void BenchDocuments::ReleaseAll()
{
    std::vector<std::function<void()>>& list = releases();
    while (!list.empty()) {
        // Each release is moved out and popped before it runs: it may then register another one,
        // which the loop runs next, without disturbing the function being executed.
        std::function<void()> release = std::move(list.back());
        list.pop_back();
        release();
    }
    // The application made by MakeGuiApplication goes last: its teardown
    // releases the font and window-system state the benchmarks used.
    delete QCoreApplication::instance();
}

namespace {

// A line "Name:   1234 kB" of /proc/self/status, in MB; 0 when absent.
double statusMB(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The colon belongs to the key, so a longer field name with the same beginning does not match.
    // "VmRSS:   204800 kB" leaves "204800 kB" after trimming, and its first word gives 200.0.
    const QByteArray key = QByteArray(name) + ':';
    // Read in one go because files under /proc report a size of zero, which makes loops that test
    // for the end of the file unreliable.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

} // namespace

double BenchDocuments::ResidentMemoryMB()
{
    return statusMB("VmRSS");
}

double BenchDocuments::PeakMemoryMB()
{
    return statusMB("VmHWM");
}

void BenchDocuments::ResetPeakMemory()
{
    // What earlier benchmarks freed goes back to the system first, so that
    // the measure starts from the memory in use.
    malloc_trim(0);
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // The write is buffered and reaches the kernel when refs is destroyed at the end of the
    // function. If the file cannot be opened, the old mark stays and PeakMemoryMB still includes
    // earlier peaks.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

bool BenchDocuments::MakeGuiApplication()
{
    // Has to precede the construction below, since QApplication picks its platform plugin there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps a reference to argc and uses argv for as long as it lives, so these must
    // be static and not locals of this call.
    static int argc = 1;
    static char name[] = "kel_bench";
    static char* argv[] = {name, nullptr};
    // Several benchmark files call this; the first call creates the object and later ones find it.
    // The pointer is not stored here: ReleaseAll reaches it through instance().
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    return true;
}

void BenchDocuments::UsePrivateEnvironment(const QString& Folder)
{
    const QDir dir(Folder);
    QDir().mkpath(dir.filePath(QStringLiteral("home")));
    QDir().mkpath(dir.filePath(QStringLiteral("tmp")));
    qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir.filePath(QStringLiteral("home/.local/share"))));
    qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("tmp"))));
    // The storage file is set before InitSettings, which would otherwise read the settings from
    // the previous place.
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
    modMain::InitSettings();
}

bool BenchDocuments::DataFilesPresent()
{
    for (const char* f : {"KelMaster.qvdat", "KelUserData.qvdat", "KelDocument.qvdat"})
        if (!QFile::exists(ProgramFolder() + QLatin1Char('/') + QLatin1String(f)))
            return false;
    return true;
}

bool BenchDocuments::WriteThousandRoomDatabase(const QString& ProgramFolder, const QString& Database, qint64& Rows,
                                               int Rooms)
{
    // Cleared first, so a failed copy reports 0 rows. QFile::copy does not overwrite, so an
    // existing Database also ends in false.
    Rows = 0;
    if (!QFile::copy(ProgramFolder + QStringLiteral("/KelDocument.qvdat"), Database))
        return false;
    // The copy takes over the permissions of its source; a read-only original would give a
    // database that cannot be filled.
    QFile::setPermissions(Database, QFile::ReadOwner | QFile::WriteOwner);
    qint64& rows = Rows;
    const QString& database = Database;
    const int kRooms = Rooms;
    DaoDatabase db = DaoDatabase::Open(database, true);
    DaoRecordset list = db.OpenRecordset(QStringLiteral("室管理"));
    DaoRecordset rooms = db.OpenRecordset(QStringLiteral("室"));
    DaoRecordset conditions = db.OpenRecordset(QStringLiteral("室内条件"));
    DaoRecordset walls = db.OpenRecordset(QStringLiteral("室壁体"));
    DaoRecordset windows = db.OpenRecordset(QStringLiteral("室すきま風_窓"));
    DaoRecordset loads = db.OpenRecordset(QStringLiteral("室負荷"));
    // Writes one row by field name and counts it in the caller's Rows. A room takes 1 + 1 + 1 + 8
    // + 2 + 96 = 109 rows, so 1,000 rooms give 109,000.
    auto add = [&rows](DaoRecordset& rs, const QList<QPair<QString, DaoValue>>& values) {
        rs.AddNew();
        for (const auto& v : values)
            rs.SetValue(v.first, v.second);
        rs.Update();
        ++rows;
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
        // DirectionID runs 4 to 10 for w = 1 to 7 and returns to 3 for w = 8, so the eight walls
        // have different directions. Space agrees with the sides: 3.5 x 7.2 = 25.2.
        for (int w = 1; w <= 8; ++w)
            add(walls, {{QStringLiteral("RoomID"), room}, {QStringLiteral("Order"), w}, {QStringLiteral("DirectionID"), 3 + w % 8},
                        {QStringLiteral("WallID"), w}, {QStringLiteral("Height"), QStringLiteral("3.5")},
                        {QStringLiteral("Width"), QStringLiteral("7.2")}, {QStringLiteral("Space"), QStringLiteral("25.2")}});
        for (int w = 1; w <= 2; ++w)
            add(windows, {{QStringLiteral("RoomID"), room}, {QStringLiteral("CalcTypeID"), 1}, {QStringLiteral("Order"), w},
                          {QStringLiteral("Value1"), QStringLiteral("1.2")}, {QStringLiteral("Quantity"), QStringLiteral("2")}});
        for (int slot = 0; slot <= 1; ++slot) {
            // Slot 0 has three seasons and slot 1 has one: 4 x 24 hours = 96 rows. The hour makes
            // some loads vary, Glass from 1037 to 1888 for example.
            for (int season = 1; season <= (slot == 0 ? 3 : 1); ++season) {
                for (int hour = 1; hour <= 24; ++hour)
                    add(loads, {{QStringLiteral("RoomID"), room}, {QStringLiteral("SeriesIndex"), slot},
                                {QStringLiteral("SeasonID"), season}, {QStringLiteral("Time"), hour},
                                {QStringLiteral("Glass"), 1000 + hour * 37}, {QStringLiteral("OuterWall"), 400 + hour},
                                {QStringLiteral("Light"), 970}, {QStringLiteral("HumanSH"), 620},
                                {QStringLiteral("HumanLH"), 640}, {QStringLiteral("InnerTotalSH"), 4200 + hour * 41},
                                {QStringLiteral("InnerTotalLH"), 640}, {QStringLiteral("FreshAirSH"), 1500},
                                {QStringLiteral("FreshAirLH"), 3100}});
            }
        }
    }
    // Closed before returning because the caller goes on with the file itself, as RoomsDocument
    // does when it packs it into a document.
    db.Close();
    return true;
}
