/*
 * Loads two wall material tables into numbered in-memory lists and translates between a material's
 * ID, its number and its item text. ReadTable and SetList both number records by position, so a
 * number can be found again by ListOfNumber and a search of that one list. ItemText and
 * NumberOfItemText are a pair: the second reads back the three digits the first writes.
 * NextByDigit relies on the same text form, so a change to the format affects all three.
 */
#include "pages/constructions/clsWallMaterialList.h"

#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/modUtilityString.h"
#include "pages/constructions/modConstructionValues.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/NumberFormat.h"

namespace {

const std::vector<WallMaterialRecord> kEmpty;

QString text(DaoRecordset& rs, const char* field)
{
    const DaoValue v = rs[field].Value();
    return v.IsNull() ? QString() : v.ToText();
}

int firstNumber(std::int32_t BelongID)
{
    return BelongID == 2 ? 101 : 1;
}

int limitOf(std::int32_t BelongID)
{
    // A BelongID other than 2 gets the master limit here, just as firstNumber starts it at 1.
    return BelongID == 2 ? clsWallMaterialList::MaxUserMaterials : clsWallMaterialList::MaxMasterMaterials;
}

} // namespace

std::vector<WallMaterialRecord> clsWallMaterialList::ReadTable(const DaoRecordset& Table, std::int32_t BelongID)
{
    std::vector<WallMaterialRecord> records;
    if (Table.IsNothing() || !Table.IsOpen())
        return records;
    DaoRecordset rs = Table.Clone();
    rs.SetIndex(QStringLiteral("Order"));
    rs.Seek(QStringLiteral(">="), 0);
    // The count is tested before a row is read, so the last user number is 101 + 898 = 999.
    while (!rs.NoMatch() && !rs.Eof() && int(records.size()) < limitOf(BelongID)) {
        WallMaterialRecord r;
        r.ID = rs["ID"].Value().IsNull() ? 0 : rs["ID"].ToLong();
        // The size before the push is the 0-based position: the third user material gets 101 + 2 =
        // 103.
        r.Number = firstNumber(BelongID) + int(records.size());
        r.Name = text(rs, "Name");
        r.λ = text(rs, "λ");
        r.R = text(rs, "R");
        r.PictureFileTitle = modUtilityString::LCaseAscii(text(rs, "PictureFileTitle"));
        records.push_back(std::move(r));
        rs.MoveNext();
    }
    rs.Close();
    return records;
}

void clsWallMaterialList::Load()
{
    m_lists[0].clear();
    m_lists[1].clear();
    if (clsDataMaster* master = clsDataMaster::Current())
        m_lists[0] = ReadTable(master->rs壁体材料, 1);
    if (clsDataUser* user = clsDataUser::Current())
        m_lists[1] = ReadTable(user->rs壁体材料, 2);
}

void clsWallMaterialList::SetList(std::int32_t BelongID, std::vector<WallMaterialRecord> Records)
{
    if (BelongID != 1 && BelongID != 2)
        return;
    // Cut first, then renumber: the numbers the records came with are overwritten, so callers need
    // not fill them.
    if (int(Records.size()) > limitOf(BelongID))
        Records.resize(size_t(limitOf(BelongID)));
    for (size_t i = 0; i < Records.size(); ++i)
        Records[i].Number = firstNumber(BelongID) + int(i);
    m_lists[BelongID - 1] = std::move(Records);
}

const std::vector<WallMaterialRecord>& clsWallMaterialList::List(std::int32_t BelongID) const
{
    return BelongID == 1 || BelongID == 2 ? m_lists[BelongID - 1] : kEmpty;
}

int clsWallMaterialList::IndexOfID(std::int32_t BelongID, std::int32_t ID) const
{
    const auto& list = List(BelongID);
    // With duplicate IDs the first position wins.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].ID == ID)
            return int(i);
    return -1;
}

std::int32_t clsWallMaterialList::NumberOf(std::int32_t BelongID, std::int32_t ID) const
{
    const int i = IndexOfID(BelongID, ID);
    return i < 0 ? 0 : List(BelongID)[size_t(i)].Number;
}

std::int32_t clsWallMaterialList::ListOfNumber(std::int32_t Number)
{
    // Decided by range alone: 57 gives list 1 even when that list holds 20 materials.
    if (Number >= 1 && Number <= 100)
        return 1;
    if (Number >= 101 && Number <= 999)
        return 2;
    return 0;
}

bool clsWallMaterialList::FindByNumber(std::int32_t Number, WallLayerData& Layer) const
{
    const std::int32_t belong = ListOfNumber(Number);
    // For a number outside both ranges belong is 0, List gives the empty list and the loop is
    // skipped.
    for (const WallMaterialRecord& r : List(belong)) {
        if (r.Number != Number)
            continue;
        Layer.BelongID = belong;
        Layer.MaterialID = r.ID;
        Layer.Name = r.Name;
        // A value that reads as zero becomes an empty text, while other values keep the exact text
        // of the table rather than a reformatted one.
        Layer.λ = modConstructionValues::NumberValue(r.λ) == 0.0 ? QString() : r.λ;
        Layer.R = modConstructionValues::NumberValue(r.R) == 0.0 ? QString() : r.R;
        Layer.PictureFileTitle = r.PictureFileTitle;
        return true;
    }
    return false;
}

QString clsWallMaterialList::ItemText(const WallMaterialRecord& Record)
{
    return QStringLiteral("[%1] %2").arg(Record.Number, 3, 10, QLatin1Char('0')).arg(Record.Name);
}

std::int32_t clsWallMaterialList::NumberOfItemText(const QString& Text)
{
    const int open = Text.indexOf(QLatin1Char('['));
    if (open < 0)
        return 0;
    bool ok = false;
    // "[057] name" yields "057" and so 57. A shorter number such as "[12] name" yields "12]",
    // which does not convert and gives 0.
    const int n = Text.mid(open + 1, 3).toInt(&ok);
    return ok ? n : 0;
}

QString clsWallMaterialList::ShownValue(const QString& Field)
{
    if (Field.trimmed().isEmpty())
        return QStringLiteral("-");
    return NumberFormat::Apply(modConstructionValues::NumberValue(Field), QStringLiteral("#,##0.000"));
}

int clsWallMaterialList::NextByDigit(const std::vector<WallMaterialRecord>& List, int Current, QChar Digit)
{
    const int count = int(List.size());
    if (count == 0)
        return -1;
    int start = Current < 0 ? 0 : Current + 1;
    if (start >= count)
        start = 0;
    // The digit is matched against the first of the three digits: "0" finds 1 to 99, "1" finds 100
    // to 199.
    const QString prefix = QStringLiteral("[") + Digit;
    // The first pass runs from after Current to the end, the second from the top over the whole
    // list. A sole match that is already current is therefore found again. When the first pass
    // began at 0 it has seen everything, so the second is skipped.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = start; i < count; ++i)
            if (ItemText(List[size_t(i)]).startsWith(prefix))
                return i;
        if (start == 0)
            break;
        start = 0;
    }
    return -1;
}
