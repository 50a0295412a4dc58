/*
 * Carries records between database tables and rows of cell texts; a TableLayout names the fields,
 * so the same loops serve all three tables. Load reads a table in its order and Store writes
 * edited rows back, touching only records that differ. Register and RegisterSchedules rebuild the
 * user data from the entries that the master data does not already hold. Load, Store and Register
 * work on a clone of the table they are given, which they position through its index and close at
 * the end.
 */
#include "pages/data/IndoorDataTables.h"

#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoValue.h"

#include <QSet>

#include <memory>

namespace IndoorDataTables {

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Deletes every record of a table through its index "Order".
void EmptyTable(DaoRecordset& Table)
{
    Table.SetIndex(QStringLiteral("Order"));
    // Seeks again from the start after each deletion, so the loop does not depend on where a
    // deletion leaves the cursor. It ends when the seek finds nothing.
    for (;;) {
        Table.Seek(QStringLiteral(">="), 0);
        if (Table.NoMatch())
            break;
        Table.Delete();
    }
}

} // namespace

const TableLayout& HumanHeat()
{
    static const TableLayout layout = [] {
        TableLayout s{U("人体発生熱"), {QStringLiteral("Name"), QStringLiteral("Example")}};
        // Column (season - 1) x 8 + (step - 1) x 2 + 3 holds SH, the next LH.
        for (int season = 1; season <= 3; ++season)
            for (int step = 1; step <= 4; ++step) {
                // The order of appending is what makes the column formula hold. Season 2, step 3
                // gives 8 + 4 + 3 = 15 for SH23, which is Fields[14], and LH23 follows in column
                // 16.
                s.Fields << QStringLiteral("SH%1%2").arg(season).arg(step);
                s.Fields << QStringLiteral("LH%1%2").arg(season).arg(step);
            }
        return s;
    }();
    return layout;
}

const TableLayout& TempGap()
{
    static const TableLayout layout{U("非空調室条件_隣室温度差係数"),
                           {QStringLiteral("Name"), QStringLiteral("Expression1"), QStringLiteral("Expression2")}};
    return layout;
}

const TableLayout& RoomTemp()
{
    static const TableLayout layout{U("非空調室条件_隣室温度"),
                           {QStringLiteral("Name"), QStringLiteral("AdjoiningRoomTemp1"),
                            QStringLiteral("AdjoiningRoomTemp2"), QStringLiteral("AdjoiningRoomTemp3")}};
    return layout;
}

QList<Row> Load(const DaoRecordset& Table, const TableLayout& TableLayout)
{
    QList<Row> rows;
    DaoRecordset rs = Table.Clone();
    rs.SetIndex(QStringLiteral("Order"));
    rs.Seek(QStringLiteral(">="), 0);
    if (!rs.NoMatch()) {
        while (!rs.Eof()) {
            Row row;
            row.ID = rs.Value(QStringLiteral("ID")).ToLong();
            for (const QString& field : TableLayout.Fields) {
                const DaoValue v = rs.Value(field);
                // A null field becomes an empty text instead of being left out, so the texts stay
                // aligned with the fields.
                row.Texts << (v.IsNull() ? QString() : v.ToText());
            }
            rows << row;
            rs.MoveNext();
        }
    }
    rs.Close();
    return rows;
}

void WriteRecord(DaoRecordset& Table, const TableLayout& TableLayout, const Row& Row)
{
    // Needs a record opened by AddNew or Edit, and the caller must call Update afterwards. A row
    // with too few texts clears the remaining fields, and surplus texts are ignored.
    for (int i = 0; i < TableLayout.Fields.size(); ++i)
        Table.SetValue(TableLayout.Fields[i], DaoValue(i < Row.Texts.size() ? Row.Texts[i] : QString()));
}

// Works in two passes: the first updates or adds a record for each row and collects the IDs in
// kept, the second deletes every record it meets whose ID is not there. With no rows, nothing is
// kept.
bool Store(const DaoRecordset& Table, const TableLayout& TableLayout, QList<Row>& Rows)
{
    bool changed = false;
    DaoRecordset rs = Table.Clone();
    QSet<std::int32_t> kept;
    std::int32_t order = 1;
    rs.SetIndex(QStringLiteral("Main"));
    for (Row& row : Rows) {
        bool found = false;
        // ID 0 skips the search, and an ID that is not found leads to the same branch that adds a
        // record.
        if (row.ID != 0) {
            rs.Seek(QStringLiteral("="), row.ID);
            found = !rs.NoMatch();
        }
        if (found) {
            const DaoValue stored = rs.Value(QStringLiteral("Order"));
            // Comparing before editing keeps an unchanged record unwritten and lets the function
            // return false when nothing differs. A null counts as different even from an empty
            // text, so such a record is rewritten once with the empty text.
            bool same = !stored.IsNull() && stored.ToLong() == order;
            for (int i = 0; same && i < TableLayout.Fields.size(); ++i) {
                const DaoValue v = rs.Value(TableLayout.Fields[i]);
                same = !v.IsNull() && v.ToText() == (i < row.Texts.size() ? row.Texts[i] : QString());
            }
            if (!same) {
                rs.Edit();
                rs.SetValue(QStringLiteral("Order"), order);
                WriteRecord(rs, TableLayout, row);
                rs.Update();
                changed = true;
            }
        } else {
            rs.AddNew();
            // The new ID is read between AddNew and Update, while the new record is the current
            // one, and goes back into the caller's row.
            row.ID = rs.Value(QStringLiteral("ID")).ToLong();
            rs.SetValue(QStringLiteral("Order"), order);
            WriteRecord(rs, TableLayout, row);
            rs.Update();
            changed = true;
        }
        // Must come after both branches, since an added row has its ID only now; without this
        // entry the second pass would delete the new record.
        kept.insert(row.ID);
        ++order;
    }
    rs.Seek(QStringLiteral(">="), 0);
    if (!rs.NoMatch()) {
        while (!rs.Eof()) {
            if (!kept.contains(rs.Value(QStringLiteral("ID")).ToLong())) {
                rs.Delete();
                changed = true;
            }
            // In DAO a deleted record stays current until the cursor moves, so the step is needed
            // after a deletion too.
            rs.MoveNext();
        }
    }
    rs.Close();
    return changed;
}

int Register(const DaoRecordset& UserTable, const DaoRecordset& MasterTable, const TableLayout& TableLayout,
             const QList<Row>& Rows)
{
    const QList<Row> master = Load(MasterTable, TableLayout);
    DaoRecordset user = UserTable.Clone();
    EmptyTable(user);
    user.SetIndex(QStringLiteral("Main"));
    int written = 0;
    std::int32_t order = 1;
    for (const Row& row : Rows) {
        // Nameless rows are passed over before the counter moves, so they use up no order number.
        if (row.Texts.value(0).isEmpty())
            continue;
        bool equal = false;
        for (const Row& m : master) {
            // Assumed equal until a field differs. Texts.value() gives an empty text for a missing
            // entry, so a short row compares as if it were padded.
            equal = true;
            for (int i = 0; equal && i < TableLayout.Fields.size(); ++i)
                equal = m.Texts.value(i) == row.Texts.value(i);
            if (equal)
                break;
        }
        if (!equal) {
            user.AddNew();
            user.SetValue(QStringLiteral("Order"), order);
            WriteRecord(user, TableLayout, row);
            user.Update();
            ++written;
        }
        // Counts rows equal to a master record as well, which leaves gaps: of three named rows, if
        // the second equals a master record, the others are stored with orders 1 and 3.
        ++order;
    }
    user.Close();
    return written;
}

int RegisterSchedules(const DaoRecordset& UserSchedules, const DaoRecordset& UserDetails,
                      const DaoRecordset& MasterSchedules, const DaoRecordset& MasterDetails,
                      const clsIndoorHeatSchedules& Schedules)
{
    clsIndoorHeatSchedules master;
    master.Load(MasterSchedules, MasterDetails);
    clsIndoorHeatSchedules user;
    std::int32_t id = UserScheduleFirstID;
    for (const auto& s : Schedules) {
        bool equal = false;
        for (const auto& m : master)
            if (m->Equals(*s)) {
                equal = true;
                break;
            }
        if (equal)
            continue;
        // The ID moves on only for schedules that are copied, so the copies are numbered 100000,
        // 100001 and so on without gaps.
        auto copy = std::make_shared<clsIndoorHeatSchedule>(&user, id++);
        copy->CopyFrom(*s);
        user.Add(copy);
    }
    user.Save(UserSchedules, UserDetails);
    return user.Count();
}

} // namespace IndoorDataTables
