/*
 * Ties the columns of three grids to table fields and moves cell texts between the grids and the
 * tables by walking those layouts. Fields() drops column 0, so text i of a row, field i of the
 * list and layout column i + 1 belong together in loading as in saving. Loading reads records in
 * index order into texts; saving seeks the record of each row, then edits or adds it. SaveUserRows
 * also writes new IDs into the rows it is given, so the next save needs that same list.
 */
#include "pages/data/MasterDataTables.h"

#include "data/modProjectModule.h"
#include "data/modUtilityMath.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoValue.h"

#include <QSet>

namespace MasterDataTables {

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

Column Col(const char* Group, const char* Caption, const char* Field, int Width, bool Centre,
           const char* Format = "")
{
    return Column{U(Group), U(Caption), U(Field), Width, Centre, U(Format)};
}

// Null becomes an empty text here, so that rows keep one text per field.
QString TextOf(const DaoValue& Value) { return Value.IsNull() ? QString() : Value.ToText(); }

} // namespace

bool Row::HasData() const
{
    // Blanks alone count as no data, and so does a row without texts; SaveUserRows passes over
    // such rows.
    for (const QString& t : Texts)
        if (!t.trimmed().isEmpty())
            return true;
    return false;
}

QStringList TableLayout::Fields() const
{
    QStringList fields;
    // Starts at 1 because column 0 is no data cell: it is the row header, or the district's name,
    // whose key is handled apart.
    for (int i = 1; i < Columns.size(); ++i)
        fields << Columns[i].Field;
    return fields;
}

const TableLayout& Districts()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    static const TableLayout layout{
        U("気象地区"),
        {
            Col("", "気象地区名", "AreaPointID", 1695, false),
            Col("", "設計用温湿度\n地点", "AirTempAreaPointID", 1245, false),
            Col("", "設計用温湿度\n時刻別\n地点", "AirTempTimeAreaPointID", 1245, false),
            Col("", "ガラス窓標準\n日射熱取得\n地点", "GlassSunlightAreaPointID", 1245, false),
            Col("", "太陽位置", "SunAngleAreaPointID", 1245, false),
            Col("", "実効温度差\nETD\n地点", "ETDAreaPointID", 1245, false),
            Col("", "設計地中温度\n地点", "GroundTempAreaPointID", 1245, false),
            Col("", "方位蓄熱負荷\nの特性値\n地点", "DirStoreHeatAreaPointID", 1245, false),
        }};
    return layout;
}

const TableLayout& GlassClasses()
{
    static const char* const before = "遮へい係数 SC （基準値補正前）";
    static const char* const after = "遮へい係数 SC （基準値補正後）";
    static const char* const k = "熱通過率 K [W/(㎡・K)]";
    // The positions must agree with GlassCol, which addresses the columns by number: SCBase1 is
    // entry 5, SCReferenceValue 8, SC1 9 and K1 12. SC1 to SC3 carry no format, so SaveUserRows
    // stores their texts as they are.
    static const TableLayout layout{
        U("ガラス種別"),
        {
            Col("", " ", "", 315, true),
            Col("", "ガラス種別名", "Name", 3000, false),
            Col("", "名称補足1", "SubName1", 1995, false),
            Col("", "名称補足2", "SubName2", 1995, false),
            Col("", "ガラス分類", "GlassTypeID", 1800, false),
            Col(before, "ブラインド\nなし", "SCBase1", 1005, true, "0.00"),
            Col(before, "ブラインド\n明色", "SCBase2", 1005, true, "0.00"),
            Col(before, "ブラインド\n中等色", "SCBase3", 1005, true, "0.00"),
            Col("", "遮へい係数 SC\n基準値", "SCReferenceValue", 1245, true, "0.00"),
            Col(after, "ブラインド\nなし", "SC1", 1005, true),
            Col(after, "ブラインド\n明色", "SC2", 1005, true),
            Col(after, "ブラインド\n中等色", "SC3", 1005, true),
            Col(k, "ブラインド\nなし", "K1", 1005, true, "##0.00"),
            Col(k, "ブラインド\nあり", "K2", 1005, true, "##0.00"),
        }};
    return layout;
}

const TableLayout& Materials()
{
    // The order must agree with MaterialCol. The formats also matter to saving: only the texts of
    // λ and R lose their thousands separators.
    static const TableLayout layout{
        U("壁体材料"),
        {
            Col("", "", "", 315, true),
            Col("", "材料名", "Name", 3000, false),
            Col("", "熱伝導率λ\n[W/(m・K)]", "λ", 1080, true, "#,##0.000"),
            Col("", "熱抵抗R\n[㎡・K/W]", "R", 1080, true, "#,##0.0000"),
            Col("", "土壌フラグ", "GroundFlag", 1080, true),
            Col("", "材料図名", "PictureFileTitle", 1245, true),
        }};
    return layout;
}

QString SiteList(const DaoRecordset& FamilyTable, DaoRecordset& Points)
{
    QString list;
    // Index and position are set on a clone, as the table itself is const here.
    DaoRecordset rs = FamilyTable.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    std::int32_t id = 0;
    for (;;) {
        // One seek per site: the first record after every record of the last.
        rs.Seek(QStringLiteral(">="), id + 1);
        if (rs.NoMatch() || rs.Eof())
            break;
        id = rs.Value(QStringLiteral("AreaPointID")).ToLong();
        if (!list.isEmpty())
            list += QLatin1Char('|');
        // An entry reads "#3;name", and the entries are joined by "|".
        list += QStringLiteral("#%1;").arg(id) + modProjectModule::GetAreaPointName(id, &Points);
    }
    rs.Close();
    return list;
}

QList<DistrictRow> LoadDistricts(const DaoRecordset& Districts, DaoRecordset& Points, DaoRecordset& Prefectures)
{
    // The parameter Districts hides the layout function of that name, hence the qualified call.
    const QStringList fields = MasterDataTables::Districts().Fields();
    QList<DistrictRow> rows;
    DaoRecordset rs = Districts.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral(">="), 0);
    if (!rs.NoMatch()) {
        while (!rs.Eof()) {
            DistrictRow row;
            row.AreaPointID = rs.Value(QStringLiteral("AreaPointID")).ToLong();
            row.Name = modProjectModule::GetAreaPointName(row.AreaPointID, &Points) + QStringLiteral(" (") +
                       modProjectModule::GetPrefectureName(row.AreaPointID, &Prefectures) + QStringLiteral(")");
            // 0 names no site (a family without data): an empty cell.
            for (const QString& f : fields) {
                const QString site = TextOf(rs.Value(f));
                // An empty text is appended rather than skipped, so that the later sites stay in
                // their columns.
                row.Sites << (site == QLatin1String("0") ? QString() : site);
            }
            rows << row;
            rs.MoveNext();
        }
    }
    rs.Close();
    return rows;
}

QList<Row> LoadRows(const DaoRecordset& Table, const TableLayout& Layout, bool Supplied)
{
    const QStringList fields = Layout.Fields();
    QList<Row> rows;
    DaoRecordset rs = Table.Clone();
    rs.SetIndex(QStringLiteral("Order"));
    // Positions on the first record in Order; on an empty table the seek finds nothing and the
    // list stays empty.
    rs.Seek(QStringLiteral(">="), 0);
    if (!rs.NoMatch()) {
        while (!rs.Eof()) {
            Row row;
            row.ID = rs.Value(QStringLiteral("ID")).ToLong();
            row.Supplied = Supplied;
            for (const QString& f : fields)
                row.Texts << TextOf(rs.Value(f));
            rows << row;
            rs.MoveNext();
        }
    }
    rs.Close();
    return rows;
}

void SaveDistricts(const DaoRecordset& Table, const QList<DistrictRow>& Rows)
{
    const QStringList fields = MasterDataTables::Districts().Fields();
    DaoRecordset rs = Table.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    std::int32_t order = 1;
    for (const DistrictRow& row : Rows) {
        rs.Seek(QStringLiteral("="), row.AreaPointID);
        if (rs.NoMatch()) {
            rs.AddNew();
            // The key is set only on a new record; an existing one was found by it.
            rs.SetValue(QStringLiteral("AreaPointID"), row.AreaPointID);
            rs.SetValue(QStringLiteral("Order"), order);
        } else {
            rs.Edit();
        }
        // A row with fewer texts than fields yields empty texts from value(i), which are stored as
        // 0.
        for (int i = 0; i < fields.size(); ++i)
            rs.SetValue(fields[i], modUtilityMath::ValLongClamped(row.Sites.value(i)));
        rs.Update();
        // Counts existing districts too, so a new third row gets Order 3 even when the first two
        // were only edited.
        ++order;
    }
    rs.Close();
}

int SaveUserRows(const DaoRecordset& Table, const TableLayout& Layout, QList<Row>& Rows)
{
    const QStringList fields = Layout.Fields();
    DaoRecordset rs = Table.Clone();
    rs.SetIndex(QStringLiteral("Main"));
    QSet<std::int32_t> kept;
    std::int32_t order = 1;
    int written = 0;
    for (Row& row : Rows) {
        // A user row whose cells were all blanked is skipped as well. Its ID never enters kept, so
        // the pass at the end deletes its record. Skipped rows use up no Order number.
        if (row.Supplied || !row.HasData())
            continue;
        bool found = false;
        // ID 0 means no record yet, so no seek is made. An ID that is no longer in the table
        // leaves found false too, and the row is added anew.
        if (row.ID != 0) {
            rs.Seek(QStringLiteral("="), row.ID);
            found = !rs.NoMatch();
        }
        if (found) {
            rs.Edit();
        } else {
            rs.AddNew();
            // Read between AddNew and Update, while the new record is the one being edited. The ID
            // goes back into the caller's row and into kept, without which the final pass would
            // delete the record just added.
            row.ID = rs.Value(QStringLiteral("ID")).ToLong();
        }
        rs.SetValue(QStringLiteral("Order"), order);
        for (int i = 0; i < fields.size(); ++i) {
            QString text = row.Texts.value(i);
            if (fields[i] == QLatin1String("GlassTypeID")) {
                rs.SetValue(fields[i], modUtilityMath::ValLongClamped(text));
            } else if (fields[i] == QLatin1String("GroundFlag")) {
                // Blank is tested first, so that an empty text gives false without being converted
                // to a Boolean.
                rs.SetValue(fields[i], !text.trimmed().isEmpty() && DaoValue(text).ToBoolean());
            } else {
                // Numbers are stored without thousands separators; a comma
                // that groups no thousands is no separator and stays.
                if (!Layout.Columns[i + 1].Format.isEmpty())
                    text = modUtilityMath::WithoutGroupCommas(text);
                rs.SetValue(fields[i], text);
            }
        }
        rs.Update();
        kept.insert(row.ID);
        ++order;
        ++written;
    }
    // Runs after the writing, when kept holds the ID of each written row. If no row had data, kept
    // is empty and every record this walk reaches is deleted.
    rs.Seek(QStringLiteral(">="), 0);
    if (!rs.NoMatch()) {
        while (!rs.Eof()) {
            if (!kept.contains(rs.Value(QStringLiteral("ID")).ToLong()))
                rs.Delete();
            // Needed after a Delete as well: the deleted record stays current until the cursor
            // moves.
            rs.MoveNext();
        }
    }
    rs.Close();
    return written;
}

} // namespace MasterDataTables
