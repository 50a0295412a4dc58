/*
 * Moves one climate data set between its database table and a grid of texts shaped by a
 * ClimateFamilyLayout. The ID decides which data file is used and which field names the set, and
 * the table is found there by its name. The work runs on clones of the recordsets the program
 * shares, so that seeking here does not move a position someone else relies on. LoadSet and
 * WriteSet open the clone, pass it to Load or Write and close it. Load and Write themselves leave
 * the closing to their caller.
 */
#include "pages/design/ClimateFamilyRecords.h"

#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"

namespace {

QString text(const DaoRecordset& rs, const QString& field)
{
    const DaoValue v = rs.Value(field);
    return v.IsNull() ? QString() : v.ToText();
}

// Pairs table names with member pointers, so that one lookup serves the three data file classes;
// each must have members of these names. A null file, an unknown name and a table that is not open
// give the same result, a recordset that is nothing, so callers need only test IsNothing.
template <class File>
DaoRecordset cloneOf(File* file, const QString& table)
{
    if (!file)
        return DaoRecordset();
    const std::pair<const char*, DaoRecordset File::*> tables[] = {
        {"設計用温湿度", &File::rs設計用温湿度},
        {"設計用温湿度時刻別", &File::rs設計用温湿度時刻別},
        {"ガラス窓標準日射熱取得", &File::rsガラス窓標準日射熱取得},
        {"太陽位置", &File::rs太陽位置},
        {"見掛けの太陽高度の正接と方位角", &File::rs見掛けの太陽高度の正接と方位角},
        {"実効温度差ETD", &File::rs実効温度差ETD},
        {"設計用地中温度", &File::rs設計用地中温度},
        {"方位蓄熱負荷の特性値", &File::rs方位蓄熱負荷の特性値},
    };
    for (const auto& [name, member] : tables) {
        if (table == QString::fromUtf8(name)) {
            const DaoRecordset& shared = file->*member;
            return shared.IsNothing() ? DaoRecordset() : shared.Clone();
        }
    }
    return DaoRecordset();
}

} // namespace

// Only 0 and the range from FirstUserID are singled out, so 99999 gives Master, 100000 gives User,
// and a negative ID would count as Master too.
ClimateFamilyRecords::Source ClimateFamilyRecords::SourceOf(std::int32_t ID)
{
    if (ID == 0)
        return Source::Document;
    return ID >= FirstUserID ? Source::User : Source::Master;
}

QString ClimateFamilyRecords::SetField(std::int32_t ID)
{
    return SourceOf(ID) == Source::Master ? QStringLiteral("AreaPointID") : QStringLiteral("DataID");
}

DaoRecordset ClimateFamilyRecords::OpenIn(Source File, const QString& Table)
{
    switch (File) {
    case Source::Document:
        return cloneOf(clsDataDocument::Current(), Table);
    case Source::Master:
        return cloneOf(clsDataMaster::Current(), Table);
    case Source::User:
        return cloneOf(clsDataUser::Current(), Table);
    }
    return DaoRecordset();
}

DaoRecordset ClimateFamilyRecords::Open(const QString& Table, std::int32_t ID, int AirTempDataType)
{
    // The data type matters for master sets only: document and user sets are read from the one
    // table whatever it says. Any value but 1 selects the 1981_2000 table.
    if (SourceOf(ID) == Source::Master && AirTempDataType != 1 && Table == QStringLiteral("設計用温湿度")) {
        clsDataMaster* master = clsDataMaster::Current();
        return master && !master->rs設計用温湿度1981_2000.IsNothing() ? master->rs設計用温湿度1981_2000.Clone()
                                                                  : DaoRecordset();
    }
    return OpenIn(SourceOf(ID), Table);
}

// Creates each cell up front, so that Load can assign by row and column without checking sizes.
ClimateValues ClimateFamilyRecords::Empty(const ClimateFamilyLayout& Layout)
{
    ClimateValues values;
    for (int r = 0; r < Layout.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < Layout.Cols(); ++c)
            row << QString();
        values << row;
    }
    return values;
}

ClimateValues ClimateFamilyRecords::Load(const ClimateFamilyLayout& Layout, DaoRecordset& Table, std::int32_t ID)
{
    ClimateValues values = Empty(Layout);
    // Seek works on the current index, so the index has to be set before it. The scan below also
    // runs in this index's order.
    Table.SetIndex(QStringLiteral("Main"));
    const QString setField = SetField(ID);
    // A one-record family is a single column: each value field is a row, so three value fields
    // fill rows 0 to 2 of column 0.
    if (Layout.OneRecord()) {
        Table.Seek(QStringLiteral("="), ID);
        if (!Table.NoMatch()) {
            for (int r = 0; r < Layout.Rows(); ++r)
                values[r][0] = text(Table, Layout.ValueFields[r]);
        }
        return values;
    }
    // Only the set field is given, and ">=" lands on the first record at or after it. If set 5 is
    // absent and 7 follows, the seek stops at 7, the loop breaks on its first pass and the empty
    // grid is returned.
    Table.Seek(QStringLiteral(">="), ID);
    if (Table.NoMatch())
        return values;
    for (; !Table.Eof(); Table.MoveNext()) {
        if (Table.Value(setField).ToLong() != ID)
            break;
        QList<std::int32_t> keys;
        for (const QString& k : Layout.KeyFields)
            keys << Table.Value(k).ToLong();
        const int row = Layout.RowOf(keys);
        if (row < 0)
            continue;
        for (int c = 0; c < Layout.Cols(); ++c)
            values[row][c] = text(Table, Layout.ValueFields[c]);
    }
    return values;
}

void ClimateFamilyRecords::Write(const ClimateFamilyLayout& Layout, DaoRecordset& Table, std::int32_t DataID,
                                 const ClimateValues& Values)
{
    Table.SetIndex(QStringLiteral("Main"));
    // Values may be smaller than the layout; a missing cell is written as an empty text.
    auto cell = [&Values](int r, int c) {
        return r < Values.size() && c < Values[r].size() ? Values[r][c] : QString();
    };
    if (Layout.OneRecord()) {
        Table.Seek(QStringLiteral("="), DataID);
        if (Table.NoMatch()) {
            Table.AddNew();
            Table.SetValue(QStringLiteral("DataID"), DaoValue(DataID));
        } else {
            Table.Edit();
        }
        for (int r = 0; r < Layout.Rows(); ++r) {
            QString value = cell(r, 0);
            // The calculation reads the base heat-storage load as a whole
            // number: an empty cell is stored as 0.
            if (value.trimmed().isEmpty() && Layout.ValueFields[r] == QStringLiteral("Base"))
                value = QStringLiteral("0");
            Table.SetValue(Layout.ValueFields[r], DaoValue(value));
        }
        Table.Update();
        return;
    }
    for (int r = 0; r < Layout.Rows(); ++r) {
        // The seek key is DataID followed by the row's keys. RowKeys[r] must be in the order of
        // KeyFields, since a new record takes them pair by pair.
        QList<DaoValue> key{DaoValue(DataID)};
        for (std::int32_t k : Layout.RowKeys[r])
            key << DaoValue(k);
        Table.Seek(QStringLiteral("="), key);
        if (Table.NoMatch()) {
            Table.AddNew();
            Table.SetValue(QStringLiteral("DataID"), DaoValue(DataID));
            for (int k = 0; k < Layout.KeyFields.size(); ++k)
                Table.SetValue(Layout.KeyFields[k], DaoValue(Layout.RowKeys[r][k]));
        } else {
            Table.Edit();
        }
        for (int c = 0; c < Layout.Cols(); ++c)
            Table.SetValue(Layout.ValueFields[c], DaoValue(cell(r, c)));
        Table.Update();
    }
}

ClimateValues ClimateFamilyRecords::LoadSet(const ClimateFamilyLayout& Layout, std::int32_t ID)
{
    DaoRecordset rs = Open(Layout.Table, ID);
    if (rs.IsNothing())
        return Empty(Layout);
    ClimateValues values = Load(Layout, rs, ID);
    rs.Close();
    return values;
}

void ClimateFamilyRecords::WriteSet(const ClimateFamilyLayout& Layout, std::int32_t DataID, const ClimateValues& Values)
{
    // SourceOf is not used here: it would lead an ID from 1 to 99999 to the master data, while a
    // write goes to the user data for any ID but 0.
    DaoRecordset rs = OpenIn(DataID == 0 ? Source::Document : Source::User, Layout.Table);
    if (rs.IsNothing())
        return;
    Write(Layout, rs, DataID, Values);
    rs.Close();
}
