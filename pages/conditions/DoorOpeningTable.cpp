/*
 * Loads one infiltration table into a matrix of display texts and translates between cell
 * positions and code-list IDs. The constructor reads the code lists first, because their sizes,
 * raised to fixed minimums, set the matrix size, and then places the master records in it. After
 * that the object does not change. Heating flattens four dimensions into two: a row is height
 * block plus temperature difference, a column is door block plus passer count. The headers, Find
 * and the loader must all use the same block sizes, or texts and IDs would no longer match the
 * values.
 */
#include "pages/conditions/DoorOpeningTable.h"

#include "data/clsDataMaster.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/NumberFormat.h"

#include <algorithm>

namespace {

std::vector<DoorOpeningTable::Header> codeList(std::int32_t Type)
{
    std::vector<DoorOpeningTable::Header> out;
    CodeList items;
    try {
        modDataConstants::ConstantList(Type, items);
    } catch (const std::exception&) {
        // A list that cannot be read counts as empty. The table then keeps its minimum size with
        // blank headers.
        return out;
    }
    for (const auto& e : items)
        out.push_back({e.ID, e.Name});
    return out;
}

// The shown text of a value field: formatted, "-" when it holds nothing.
QString valueText(const DaoRecordset& rs, int field, const QString& format)
{
    // Null and blank fields both become "-", which HasValues does not count as a value. It also
    // tells a record without a value from a cell that no record reached, which stays empty.
    const DaoValue v = rs.Value(field);
    if (v.IsNull())
        return QStringLiteral("-");
    const QString text = v.ToText().trimmed();
    if (text.isEmpty())
        return QStringLiteral("-");
    return NumberFormat::Apply(modUtilityMath::ValDouble(text), format);
}

} // namespace

DoorOpeningTable::DoorOpeningTable(Kind TableKind)
    : m_kind(TableKind)
{
    clsDataMaster* master = clsDataMaster::Current();
    if (m_kind == Cooling) {
        m_list1 = codeList(1);
        m_list2 = codeList(2);
        const int rows = std::max<int>(12, int(m_list1.size()));
        m_cols = std::max<int>(2, int(m_list2.size()));
        m_cells.assign(size_t(rows), QStringList(QList<QString>(m_cols)));
    } else {
        m_list1 = codeList(11);
        m_list2 = codeList(12);
        m_list3 = codeList(13);
        m_list4 = codeList(14);
        const int heights = std::max<int>(3, int(m_list2.size()));
        const int diffs = std::max<int>(3, int(m_list3.size()));
        const int doors = std::max<int>(2, int(m_list1.size()));
        const int passers = std::max<int>(4, int(m_list4.size()));
        m_cols = doors * passers;
        // All cells are created as empty strings now, so the early returns below leave a table of
        // full size. The minimums give 3 * 3 = 9 rows and 2 * 4 = 8 columns.
        m_cells.assign(size_t(heights * diffs), QStringList(QList<QString>(m_cols)));
    }
    if (master == nullptr)
        return;
    DaoRecordset table = m_kind == Cooling ? master->rsすきま風_扉開閉法_冷房 : master->rsすきま風_扉開閉法_暖房;
    if (table.IsNothing())
        return;
    // The index and the record moves are applied to a clone, not to the master data's own
    // recordset object.
    DaoRecordset rs = table.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    if (rs.RecordCount() > 0) {
        const int diffs = std::max<int>(3, int(m_list3.size()));
        const int passers = std::max<int>(4, int(m_list4.size()));
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
            // The number of value fields is not fixed: the loop asks for Value1, Value2 and so on
            // until a name does not exist.
            for (int k = 1;; ++k) {
                const int field = rs.FieldIndex(QStringLiteral("Value%1").arg(k));
                if (field < 0)
                    break;
                int row = 0, col = 0;
                if (m_kind == Cooling) {
                    // The ID itself gives the position, ID 1 being row 0. This matches the headers
                    // only while the list's IDs run from 1 in list order.
                    row = rs.Value(QStringLiteral("RoomTypeID")).ToLong() - 1;
                    col = k - 1;
                } else {
                    const int h = rs.Value(QStringLiteral("hID")).ToLong();
                    const int dt = rs.Value(QStringLiteral("DtID")).ToLong();
                    const int door = rs.Value(QStringLiteral("DoorID")).ToLong();
                    // These two need their own check because a value out of range would land in
                    // the next block: with 3 differences, DtID 4 of height 1 would give row 3, the
                    // first row of height 2. A wrong height or door leaves the table altogether
                    // and is caught by the range check below.
                    if (dt < 1 || dt > diffs || k > passers)
                        continue;
                    // With blocks of 3 and 4, hID 2, DtID 3, DoorID 2 and Value1 go to row 3 * 1 +
                    // 2 = 5 and column 4 * 1 + 0 = 4.
                    row = diffs * (h - 1) + (dt - 1);
                    col = passers * (door - 1) + (k - 1);
                }
                if (row < 0 || row >= DataRows() || col < 0 || col >= m_cols)
                    continue;
                m_cells[size_t(row)][col] = valueText(rs, field, m_kind == Cooling ? QStringLiteral("0.0")
                                                                                   : QStringLiteral("#,##0"));
            }
        }
    }
    rs.Close();
}

int DoorOpeningTable::BlockRows() const
{
    return m_kind == Cooling ? 1 : std::max<int>(3, int(m_list3.size()));
}

QString DoorOpeningTable::CellText(int Row, int Col) const
{
    if (Row < 0 || Row >= DataRows() || Col < 0 || Col >= m_cols)
        return QString();
    return m_cells[size_t(Row)].at(Col);
}

DoorOpeningTable::Header DoorOpeningTable::RowHeader(int Row, int Level) const
{
    if (m_kind == Cooling)
        return Level == 0 && Row >= 0 && Row < int(m_list1.size()) ? m_list1[size_t(Row)] : Header();
    // Row 5 with 3 differences is block 1, position 2: the second height and the third difference.
    // Rows that exist only through the minimum size get an empty header with ID 0. Row must not be
    // negative here.
    const int diffs = std::max<int>(3, int(m_list3.size()));
    const int block = Row / diffs, inBlock = Row % diffs;
    if (Level == 0)
        return block < int(m_list2.size()) ? m_list2[size_t(block)] : Header();
    return inBlock < int(m_list3.size()) ? m_list3[size_t(inBlock)] : Header();
}

DoorOpeningTable::Header DoorOpeningTable::ColHeader(int Col, int Level) const
{
    if (m_kind == Cooling) {
        if (Level != 1 || Col < 0 || Col >= int(m_list2.size()))
            return Header();
        // Works on a copy, so the line break does not get into the stored list.
        Header h = m_list2[size_t(Col)];
        h.Text.replace(QStringLiteral(" ("), QStringLiteral("\n("));
        return h;
    }
    // Column 6 with 4 passer counts is block 1, position 2: the second door type and the third
    // count.
    const int passers = std::max<int>(4, int(m_list4.size()));
    const int block = Col / passers, inBlock = Col % passers;
    if (Level == 0)
        return block < int(m_list1.size()) ? m_list1[size_t(block)] : Header();
    if (inBlock >= int(m_list4.size()))
        return Header();
    Header h = m_list4[size_t(inBlock)];
    h.Text = QStringLiteral("p=") + h.Text;
    return h;
}

bool DoorOpeningTable::Find(const std::vector<std::int32_t>& IDs, int& Row, int& Col) const
{
    Row = -1;
    Col = -1;
    // The same minimums as in the constructor, so the computed row and column point at the cells
    // it filled.
    const size_t diffs = std::max<size_t>(3, m_list3.size());
    const size_t passers = std::max<size_t>(4, m_list4.size());
    if (m_kind == Cooling) {
        if (IDs.size() < 2)
            return false;
        // The first match ends each search. Only real list entries are searched, so a padding row
        // or column is never returned.
        for (size_t r = 0; r < m_list1.size() && Row < 0; ++r)
            if (m_list1[r].ID == IDs[0])
                Row = int(r);
        for (size_t c = 0; c < m_list2.size() && Col < 0; ++c)
            if (m_list2[c].ID == IDs[1])
                Col = int(c);
    } else {
        if (IDs.size() < 4)
            return false;
        for (size_t h = 0; h < m_list2.size() && Row < 0; ++h)
            for (size_t d = 0; d < m_list3.size() && Row < 0; ++d)
                if (m_list2[h].ID == IDs[1] && m_list3[d].ID == IDs[2])
                    Row = int(h * diffs + d);
        for (size_t door = 0; door < m_list1.size() && Col < 0; ++door)
            for (size_t p = 0; p < m_list4.size() && Col < 0; ++p)
                if (m_list1[door].ID == IDs[0] && m_list4[p].ID == IDs[3])
                    Col = int(door * passers + p);
    }
    return Row >= 0 && Col >= 0;
}

std::vector<std::int32_t> DoorOpeningTable::IDsOf(int Row, int Col) const
{
    if (m_kind == Cooling)
        return {RowHeader(Row, 0).ID, ColHeader(Col, 1).ID};
    // Door type, height, difference, passer count: Find reads IDs[0] to IDs[3] in this order, so
    // the two must change together.
    return {ColHeader(Col, 0).ID, RowHeader(Row, 0).ID, RowHeader(Row, 1).ID, ColHeader(Col, 1).ID};
}

QString DoorOpeningTable::Note(int Row, int Col) const
{
    QString note;
    if (m_kind == Cooling)
        note = RowHeader(Row, 0).Text + QStringLiteral(", ") + ColHeader(Col, 1).Text;
    else
        note = ColHeader(Col, 0).Text + QStringLiteral(", h=") + RowHeader(Row, 0).Text +
               QString::fromUtf8("m, Δt=") + RowHeader(Row, 1).Text + QStringLiteral("K, ") + ColHeader(Col, 1).Text +
               QString::fromUtf8("人");
    // The pair goes first, so that it becomes one blank and no carriage return is left behind.
    note.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    note.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return note;
}

QString DoorOpeningTable::Value(int Row, int Col) const
{
    // Returns the formatted text, not the parsed number. Zero counts as no value here, whereas
    // HasValues accepts a cell showing 0.
    const QString text = CellText(Row, Col);
    double v = 0;
    if (!NumberFormat::ParseDisplayNumber(text, &v) || v == 0)
        return QString();
    return text;
}

bool DoorOpeningTable::HasValues() const
{
    for (const QStringList& row : m_cells)
        for (const QString& text : row)
            if (!text.isEmpty() && text != QLatin1String("-"))
                return true;
    return false;
}
