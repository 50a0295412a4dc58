#include "data/clsDataDocumentUpgrade.h"

#include "data/WorkingCopyOwner.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsImportDB.h"
#include "data/clsRegistry.h"
#include "data/modDataAccess.h"
#include "data/modUtilityMath.h"
#include "platform/DaoDatabase.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"
#include "platform/MessageBoxService.h"
#include "data/modProjectModule.h"

#include <QFile>
#include <QFileInfo>

#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

const QString kMain = QStringLiteral("Main");

// A field read as text; Null reads "".
QString textOf(const DaoValue& v)
{
    return v.IsNull() ? QString() : v.ToText();
}

// The number a stored text begins with; a number beyond the range of a
// double reads as infinity of its sign instead of failing.
double numberOf(const QString& text)
{
    try {
        return modUtilityMath::ValDouble(text);
    } catch (const std::overflow_error&) {
        const QString t = text.trimmed();
        return t.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::infinity();
    }
}

// The leading field of a table's index "Main": the key of its row sets.
QString mainKeyField(const DaoDatabase& db, const QString& table)
{
    return db.TableDef(table).Index(kMain).Fields().first().name;
}

// The climate tables of location kind 1 to 7.
QStringList locationTables(int kind)
{
    switch (kind) {
    case 1: return {QStringLiteral("設計用温湿度")};
    case 2: return {QStringLiteral("設計用温湿度時刻別")};
    case 3: return {QStringLiteral("ガラス窓標準日射熱取得")};
    case 4: return {QStringLiteral("太陽位置"), QStringLiteral("見掛けの太陽高度の正接と方位角")};
    case 5: return {QStringLiteral("実効温度差ETD")};
    case 6: return {QStringLiteral("設計用地中温度")};
    case 7: return {QStringLiteral("方位蓄熱負荷の特性値")};
    default: throw std::out_of_range("location kind");
    }
}

// Writes item ID of 一般データ: the existing row is changed, a missing one
// added.
void writeItem(DaoRecordset& general, std::int32_t id, const QString& value)
{
    general.Seek(QStringLiteral("="), id);
    if (general.NoMatch()) {
        general.AddNew();
        general.SetValue(QStringLiteral("ID"), id);
    } else {
        general.Edit();
    }
    general.SetValue(QStringLiteral("Value"), value);
    general.Update();
}

bool hasItem(DaoRecordset& general, std::int32_t id)
{
    general.Seek(QStringLiteral("="), id);
    return !general.NoMatch();
}

// One of the 13 compared values of a design-temperature row as a number;
// nullopt for Null (a comparison with Null finds no difference).
std::optional<double> comparedValue(const DaoValue& v)
{
    if (v.IsNull())
        return std::nullopt;
    if (v.ValueKind() == DaoValue::Kind::Text)
        return numberOf(v.ToText());
    return v.ToDouble();
}

} // namespace

// The document's side: the upgrade runs inside its FileLoadBefore handler
// for a file older than the current format.
void clsDataDocument::UpgradeDocument(const QString&, QString& TempFileName, const QString& Version, bool& Cancel,
                                      ProgressBar* Progress)
{
    clsDataDocumentUpgrade upgrade;
    upgrade.Run(TempFileName, Version, Cancel, Progress, mclsDataAccess->MessageEnabled());
}

clsDataDocumentUpgrade::clsDataDocumentUpgrade() = default;
clsDataDocumentUpgrade::~clsDataDocumentUpgrade() = default;

void clsDataDocumentUpgrade::Run(QString& TempFileName, const QString& Version, bool& Cancel, ProgressBar* Progress,
                                 bool ShowMessages)
{
    const QString newFile =
        WorkingCopyOwner::MakeOwnedCopy(QStringLiteral("PrD"), clsRegistry::Program().TempFolder());
    // A failing step never leaves the new copy behind; the old working copy
    // is the handle's to dispose of.
    try {
        const QString templatePath =
            clsRegistry::Program().AppPath() + QLatin1String(clsDataDocument::TemplateFileName);
        // A copy the temporary folder cannot take is said as its failure.
        clsDataAccess::CopyIntoWorkingCopy(templatePath, newFile, clsRegistry::Program().TempFolder());

        mclsImportDB = std::make_unique<clsImportDB>();
        mclsImportDB->Clear();
        for (const QString& table : clsDataDocument::TableNames())
            mclsImportDB->AddTable(table);
        bool ok = false;
        mclsImportDB->Execute(TempFileName, newFile, Version, Progress, ok);
        mclsImportDB.reset();

        if (ok) {
            UpgradeData(TempFileName, newFile);
            WorkingCopyOwner::Remove(TempFileName);
            TempFileName = newFile;
        } else {
            WorkingCopyOwner::Remove(newFile);
            if (ShowMessages)
                MsgBox(QStringLiteral("ファイルのバージョンアップに失敗しましたので、読み込みを中止します。"),
                       MessageBoxService::Critical);
            Cancel = true;
        }
    } catch (...) {
        mclsImportDB.reset();
        WorkingCopyOwner::Remove(newFile);
        throw;
    }
}

void clsDataDocumentUpgrade::UpgradeData(const QString&, const QString& NewFile)
{
    DaoDatabase db = DaoDatabase::Open(NewFile, true, false);
    UpgradeGeneralData(db);
    UpgradeSeriesIDs(db);
    db.Close();
}

void clsDataDocumentUpgrade::UpgradeGeneralData(DaoDatabase& NewDatabase)
{
    DaoRecordset general = NewDatabase.OpenRecordset(QStringLiteral("一般データ"));
    general.SetIndex(kMain);

    if (!hasItem(general, 302))
        writeItem(general, 302, QStringLiteral("1"));

    for (int kind = 1; kind <= 7; ++kind) {
        const std::int32_t locationItem = 302 + kind;
        const std::int32_t nameItem = 350 + kind;
        std::int32_t v = 0;
        if (!hasItem(general, locationItem)) {
            writeItem(general, locationItem, QStringLiteral("0"));
        } else {
            // The value as a whole number; a damaged text is clamped, not fatal.
            const std::int32_t location =
                modUtilityMath::ValLongClamped(textOf(general.Value(QStringLiteral("Value"))));
            UpgradeLocationTable(NewDatabase, location, kind);
            v = location;
            if (location == 1) {
                // The user's set is now the document's own (key 0).
                writeItem(general, locationItem, QStringLiteral("0"));
                v = 0;
            }
        }
        const bool userData = v < 1 || v > 99999;
        writeItem(general, nameItem,
                  userData ? QStringLiteral("(ユーザーデータ)") : modProjectModule::GetAreaPointName(v));
        if (kind == 1 && !hasItem(general, 350)) {
            const std::int32_t type = userData ? 1 : FindDesignWeatherDataType(NewDatabase, v);
            writeItem(general, 350, QString::number(type));
        }
    }
    general.Close();
}

void clsDataDocumentUpgrade::UpgradeLocationTable(DaoDatabase& NewDatabase, std::int32_t LocationValue, int Kind)
{
    const QStringList tables = locationTables(Kind);

    // Only a table that holds both sets (for kind 4 太陽位置) is reduced.
    {
        DaoRecordset first = NewDatabase.OpenRecordset(tables.first());
        first.SetIndex(kMain);
        first.Seek(QStringLiteral("="), 0);
        const bool hasKey0 = !first.NoMatch();
        first.Seek(QStringLiteral("="), 1);
        const bool hasKey1 = !first.NoMatch();
        first.Close();
        if (!hasKey0 || !hasKey1)
            return;
    }

    const int dropped = LocationValue == 1 ? 0 : 1;
    for (const QString& table : tables) {
        const QString key = mainKeyField(NewDatabase, table);
        DaoRecordset rs = NewDatabase.OpenRecordset(table);
        rs.SetIndex(kMain);
        for (;;) {
            rs.Seek(QStringLiteral("="), dropped);
            if (rs.NoMatch())
                break;
            rs.Delete();
        }
        // The kept set moves to key 0; only its own rows are renumbered.
        if (LocationValue == 1) {
            for (;;) {
                rs.Seek(QStringLiteral("="), 1);
                if (rs.NoMatch())
                    break;
                rs.Edit();
                rs.SetValue(key, 0);
                rs.Update();
            }
        }
        rs.Close();
    }
}

std::int32_t clsDataDocumentUpgrade::FindDesignWeatherDataType(DaoDatabase& NewDatabase, std::int32_t AreaPointID)
{
    const clsDataMaster* master = clsDataMaster::Current();
    if (!master)
        DaoError::Raise(DaoErr::ObjectNotSet);
    DaoRecordset a = master->rs設計用温湿度.Clone();
    DaoRecordset b = master->rs設計用温湿度1981_2000.Clone();
    DaoRecordset doc = NewDatabase.OpenRecordset(QStringLiteral("設計用温湿度"));
    a.SetIndex(kMain);
    b.SetIndex(kMain);
    doc.SetIndex(kMain);
    a.Seek(QStringLiteral("="), AreaPointID);
    b.Seek(QStringLiteral("="), AreaPointID);
    doc.Seek(QStringLiteral("="), 0);
    const bool inA = !a.NoMatch();
    const bool inB = !b.NoMatch();

    std::int32_t result = 1;
    if ((inA || inB) && !doc.NoMatch()) {
        static const char* const fields[] = {"MinDB1", "MaxDB1",      "PatternDB1",   "X1",           "MinDB3",
                                             "MaxDB3", "PatternDB3",  "X3",           "MonthMaxDB8",  "MonthMaxDB10",
                                             "MonthAvgDB8", "MonthAvgDB10", "MonthAvgMinDB"};
        auto differs = [&](const DaoRecordset& masterRow) {
            for (const char* f : fields) {
                const QString name = QString::fromLatin1(f);
                const double mine = numberOf(textOf(doc.Value(name)));
                const std::optional<double> theirs = comparedValue(masterRow.Value(name));
                if (theirs && mine != *theirs)
                    return true;
            }
            return false;
        };
        const bool differsFromA = inA && differs(a);
        const bool differsFromB = inB && differs(b);
        if (differsFromA && !differsFromB)
            result = 2;
    }
    a.Close();
    b.Close();
    doc.Close();
    return result;
}

void clsDataDocumentUpgrade::UpgradeSeriesIDs(DaoDatabase& NewDatabase)
{
    DaoRecordset series = NewDatabase.OpenRecordset(QStringLiteral("系統"));
    series.SetIndex(kMain);
    series.Seek(QStringLiteral("="), -1);
    if (series.NoMatch()) {
        series.Close();
        return;
    }

    bool inUse = false;
    DaoRecordset rooms = NewDatabase.OpenRecordset(QStringLiteral("室"));
    rooms.SetIndex(kMain);
    rooms.Seek(QStringLiteral(">="), 0);
    if (!rooms.NoMatch()) {
        while (!rooms.Eof() && !inUse) {
            const QString seriesIDs = textOf(rooms.Value(QStringLiteral("SeriesIDs")));
            if (!seriesIDs.isEmpty()) {
                const QStringList entries = (seriesIDs + QString(14, u',')).split(u',');
                std::vector<double> zone;
                for (int i = 0; i < 15; ++i)
                    zone.push_back(numberOf(entries[i]));
                auto set = [&](int z) { return zone[static_cast<std::size_t>(z)] != 0; };

                // The zones that carry the room's loads to a system.
                std::vector<int> taken;
                if (set(0)) {
                    taken.push_back(0);
                } else {
                    if (set(1)) {
                        taken.push_back(1);
                    } else {
                        if (set(2))
                            taken.push_back(2);
                        if (set(3)) {
                            taken.push_back(3);
                        } else {
                            for (int z = 4; z <= 13; ++z) {
                                if (set(z))
                                    taken.push_back(z);
                            }
                        }
                    }
                    if (set(14))
                        taken.push_back(14);
                }
                for (int z : taken) {
                    if (zone[static_cast<std::size_t>(z)] == -1)
                        inUse = true;
                }
            }
            rooms.MoveNext();
        }
    }
    rooms.Close();

    if (!inUse) {
        series.Seek(QStringLiteral("="), -1);
        if (!series.NoMatch())
            series.Delete();
    }
    series.Close();
}
