/*
 * Keeps the list of the user's named climate sets and removes sets together with their values. A
 * family number selects one list table and one or more data tables, and the ID of a list row is
 * the DataID of its value records. StoreName supplies that ID, under which the values can then be
 * written; Delete clears the list row first and the data rows after it.
 */
#include "pages/design/ClimateUserData.h"

#include "data/clsDataAccess.h"
#include "data/clsDataUser.h"
#include "pages/design/ClimateFamilyRecords.h"
#include "platform/DaoRecordset.h"

#include <algorithm>

namespace ClimateUserData {

namespace {

const QString Main = QStringLiteral("Main");

// A clone closed on every way out.
struct Clone {
    // Its own clone, with the index set at once because the seeks need it.
    DaoRecordset rs;
    explicit Clone(const DaoRecordset& table) : rs(table.Clone()) { rs.SetIndex(Main); }
    ~Clone()
    {
        if (rs)
            rs.Close();
    }
};

// Deletes every row whose field Key (the first of the index) holds ID.
void deleteRows(const DaoRecordset& table, const QString& Key, std::int32_t ID)
{
    // Seeks afresh after each deletion, as the deleted record is no longer a usable position. With
    // three rows of set 100002, three passes delete them and the fourth seek finds a higher ID or
    // nothing and ends the loop.
    Clone c(table);
    for (;;) {
        c.rs.Seek(QStringLiteral(">="), ID);
        if (c.rs.NoMatch() || c.rs.Eof() || c.rs.Value(Key).ToLong() != ID)
            return;
        c.rs.Delete();
    }
}

} // namespace

DaoRecordset* ListTable(clsDataUser& User, int Family)
{
    switch (Family) {
    case 0: return &User.rs設計用温湿度地区;
    case 1: return &User.rs設計用温湿度時刻別地区;
    case 2: return &User.rsガラス窓標準日射熱取得地区;
    case 3: return &User.rs太陽位置地区;
    case 4: return &User.rs実効温度差ETD地区;
    case 5: return &User.rs設計用地中温度地区;
    case 6: return &User.rs方位蓄熱負荷の特性値地区;
    default: return nullptr;
    }
}

QList<DaoRecordset*> DataTables(clsDataUser& User, int Family)
{
    switch (Family) {
    case 0: return {&User.rs設計用温湿度};
    case 1: return {&User.rs設計用温湿度時刻別};
    case 2: return {&User.rsガラス窓標準日射熱取得};
    case 3: return {&User.rs太陽位置, &User.rs見掛けの太陽高度の正接と方位角};
    case 4: return {&User.rs実効温度差ETD};
    case 5: return {&User.rs設計用地中温度};
    case 6: return {&User.rs方位蓄熱負荷の特性値};
    default: return {};
    }
}

std::int32_t StoreName(clsDataUser& User, int Family, const QString& Name, std::int32_t ExistingID)
{
    DaoRecordset* list = ListTable(User, Family);
    if (!list)
        return 0;
    // Marked before the first change, so the flag stands even if an engine error interrupts the
    // work.
    User.DataAccess().SetModified(true);
    Clone c(*list);
    // 0 means that no row has been chosen yet; an ExistingID that is not found leaves it so and a
    // new row is added.
    std::int32_t id = 0;
    if (ExistingID > 0) {
        c.rs.Seek(QStringLiteral("="), ExistingID);
        if (!c.rs.NoMatch()) {
            c.rs.Edit();
            id = ExistingID;
        }
    }
    if (id == 0) {
        c.rs.AddNew();
        id = c.rs.Value(QStringLiteral("ID")).ToLong();
        // A table that does not number its rows: the next free user ID.
        if (id < ClimateFamilyRecords::FirstUserID) {
            // A second clone looks for the highest ID, because moving c would abandon the row it
            // is adding.
            Clone last(*list);
            std::int32_t top = 0;
            if (last.rs.RecordCount() > 0) {
                last.rs.MoveLast();
                top = last.rs.Value(QStringLiteral("ID")).ToLong();
            }
            // The last row in index order has the highest ID: 100004 gives 100005, and an empty
            // table gives max(100000, 1) = 100000.
            id = std::max(ClimateFamilyRecords::FirstUserID, top + 1);
            c.rs.SetValue(QStringLiteral("ID"), DaoValue(id));
        }
    }
    c.rs.SetValue(QStringLiteral("Name"), DaoValue(Name));
    c.rs.Update();
    return id;
}

void Delete(clsDataUser& User, int Family, std::int32_t ID)
{
    DaoRecordset* list = ListTable(User, Family);
    if (!list)
        return;
    User.DataAccess().SetModified(true);
    deleteRows(*list, QStringLiteral("ID"), ID);
    for (DaoRecordset* table : DataTables(User, Family))
        deleteRows(*table, QStringLiteral("DataID"), ID);
}

} // namespace ClimateUserData
