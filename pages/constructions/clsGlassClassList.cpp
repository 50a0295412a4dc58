/*
 * Turns the rows of two glass class tables into in-memory lists and derives from them the texts
 * and season values of a window glass. Load or SetList fills m_lists, and the readers reach it
 * through List, which checks the list number. GlassValues, ItemText and ToolTip use no list and
 * work on what the caller passes. Fields are kept as texts and formatted late, so a blank field
 * can still be told from a zero.
 */
#include "pages/constructions/clsGlassClassList.h"

#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "model/clsWall.h"
#include "pages/constructions/modConstructionValues.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/NumberFormat.h"

namespace {

QString text(DaoRecordset& rs, const char* field)
{
    const DaoValue v = rs[field].Value();
    return v.IsNull() ? QString() : v.ToText();
}

QString format2(const QString& t)
{
    // A blank field stays blank instead of going through the number conversion.
    if (t.trimmed().isEmpty())
        return QString();
    return NumberFormat::Apply(modConstructionValues::NumberValue(t), QStringLiteral("0.00"));
}

// List returns a reference, so its empty result must be an object that outlives the call.
const std::vector<GlassClassRecord> kEmpty;

} // namespace

std::vector<GlassClassRecord> clsGlassClassList::ReadTable(const DaoRecordset& Table)
{
    std::vector<GlassClassRecord> records;
    if (Table.IsNothing() || !Table.IsOpen())
        return records;
    // The clone has its own current record, so the loop does not move the caller's recordset.
    DaoRecordset rs = Table.Clone();
    rs.SetIndex(QStringLiteral("Order"));
    // Starts at the first row whose key is at least 0; when there is none, as in an empty table,
    // NoMatch skips the loop.
    rs.Seek(QStringLiteral(">="), 0);
    while (!rs.NoMatch() && !rs.Eof()) {
        GlassClassRecord r;
        r.ID = rs["ID"].Value().IsNull() ? 0 : rs["ID"].ToLong();
        r.Name = text(rs, "Name");
        r.SubName1 = text(rs, "SubName1");
        r.SubName2 = text(rs, "SubName2");
        r.GlassTypeID = rs["GlassTypeID"].Value().IsNull() ? 0 : rs["GlassTypeID"].ToLong();
        r.SC = {text(rs, "SC1"), text(rs, "SC2"), text(rs, "SC3")};
        r.K = {text(rs, "K1"), text(rs, "K2")};
        records.push_back(std::move(r));
        rs.MoveNext();
    }
    rs.Close();
    return records;
}

void clsGlassClassList::Load()
{
    m_lists[0].clear();
    m_lists[1].clear();
    if (clsDataMaster* master = clsDataMaster::Current())
        m_lists[0] = ReadTable(master->rsガラス種別);
    if (clsDataUser* user = clsDataUser::Current())
        m_lists[1] = ReadTable(user->rsガラス種別);
}

void clsGlassClassList::SetList(std::int32_t BelongID, std::vector<GlassClassRecord> Records)
{
    if (BelongID == 1 || BelongID == 2)
        m_lists[BelongID - 1] = std::move(Records);
}

const std::vector<GlassClassRecord>& clsGlassClassList::List(std::int32_t BelongID) const
{
    return BelongID == 1 || BelongID == 2 ? m_lists[BelongID - 1] : kEmpty;
}

const GlassClassRecord* clsGlassClassList::Record(std::int32_t BelongID, int Index) const
{
    const auto& list = List(BelongID);
    // The pointer leads into the vector, so a later Load or SetList of that list invalidates it.
    return Index >= 0 && Index < int(list.size()) ? &list[size_t(Index)] : nullptr;
}

int clsGlassClassList::IndexOfID(std::int32_t BelongID, std::int32_t ID) const
{
    const auto& list = List(BelongID);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].ID == ID)
            return int(i);
    return -1;
}

QString clsGlassClassList::ItemText(std::int32_t BelongID, int Index, const QString& Name)
{
    const int number = (BelongID == 2 ? 101 : 1) + Index;
    // The name is inserted last, so a "%1" inside it stays as it is. Index 4 of list 2 gives 101 +
    // 4, shown as "[105] name".
    return QStringLiteral("[%1] %2").arg(number, 3, 10, QLatin1Char('0')).arg(Name);
}

QString clsGlassClassList::ToolTip(const GlassClassRecord& Record)
{
    QStringList parts;
    if (!Record.SubName1.isEmpty())
        parts << Record.SubName1;
    if (!Record.SubName2.isEmpty())
        parts << Record.SubName2;
    return parts.join(QStringLiteral(", "));
}

clsGlassClassList::Values clsGlassClassList::GlassValues(const GlassClassRecord& Record, std::int32_t BlindTypeID,
                                                         const std::array<bool, 3>& BlindClosed)
{
    Values v;
    for (int i = 0; i < 3; ++i) {
        int c = BlindTypeID >= 0 && BlindTypeID <= 2 ? BlindTypeID : 0;
        // A blind left open in a season counts as no blind. Type 2 with closed flags true, false,
        // true gives SC3, SC1 and K2, K1, K2.
        if (c != 0 && !BlindClosed[size_t(i)])
            c = 0;
        // SC has two elements, so the third season must not write to it.
        if (i != 2)
            v.SC[size_t(i)] = format2(Record.SC[size_t(c)]);
        v.K[size_t(i)] = format2(Record.K[c == 0 ? 0 : 1]);
    }
    return v;
}

void clsGlassClassList::SetNewGlassDefaults(clsWall& Wall) const
{
    Wall.SetNetGlassRate(QStringLiteral("0.85"));
    const GlassClassRecord* first = Record(1, 0);
    if (!first)
        return;
    Wall.SetGlassClassBelongID(1);
    Wall.SetGlassClassID(first->ID);
    Wall.SetGlassClassName(first->Name);
    Wall.SetGlassTypeID(first->GlassTypeID);
    const QString sc = modConstructionValues::Shown(first->SC[0], QStringLiteral("#,##0.00"));
    const QString k = modConstructionValues::Shown(first->K[0], QStringLiteral("#,##0.00"));
    for (int s = 1; s <= 3; ++s) {
        Wall.SetSC(s, sc);
        Wall.SetK(s, k);
    }
}
