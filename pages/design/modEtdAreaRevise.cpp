/*
 * Finds the texts of the ETD regional correction in the design-temperature tables and checks the
 * four typed cells before they are stored. Both look-ups follow one path: pick a table of the
 * current user or master data, clone its record set, seek the ID by the index "Main" and copy the
 * fields out as text. The clone has its own current row, so that a seek does not move the record
 * set which the rest of the program shares.
 */
#include "pages/design/modEtdAreaRevise.h"

#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "pages/design/DesignConditionItems.h"

namespace modEtdAreaRevise {

namespace {

// Closes the clone on every way out of a look-up: the return after NoMatch, the normal end, and an
// exception from a field read.
struct CloneGuard {
    DaoRecordset rs;
    ~CloneGuard() { rs.Close(); }
};

QString textOf(const DaoRecordset& rs, const char* field)
{
    const DaoValue v = rs.Value(QString::fromUtf8(field));
    return v.IsNull() ? QString() : v.ToText();
}

} // namespace

std::optional<MonthlyNormals> FindMonthlyNormals(std::int32_t DataType, std::int32_t ID)
{
    if (ID < 1)
        return std::nullopt;
    DaoRecordset source;
    // 99999 is still sought in the master data, 100000 already in the user data.
    if (ID >= 100000) {
        clsDataUser* user = clsDataUser::Current();
        if (!user)
            return std::nullopt;
        source = user->rs設計用温湿度;
    } else {
        clsDataMaster* master = clsDataMaster::Current();
        if (!master)
            return std::nullopt;
        source = DataType == 1 ? master->rs設計用温湿度 : master->rs設計用温湿度1981_2000;
    }
    CloneGuard g{source.Clone()};
    g.rs.SetIndex(QStringLiteral("Main"));
    g.rs.Seek(QStringLiteral("="), ID);
    if (g.rs.NoMatch())
        return std::nullopt;
    MonthlyNormals n;
    n.August = textOf(g.rs, "MonthAvgDB8");
    n.October = textOf(g.rs, "MonthAvgDB10");
    n.DataID = g.rs.Value(0).ToLong();
    return n;
}

QString UserAirTempSetName(std::int32_t ID)
{
    clsDataUser* user = clsDataUser::Current();
    if (!user)
        return QString();
    CloneGuard g{user->rs設計用温湿度地区.Clone()};
    g.rs.SetIndex(QStringLiteral("Main"));
    g.rs.Seek(QStringLiteral("="), ID);
    if (g.rs.NoMatch())
        return QString();
    return textOf(g.rs, "Name");
}

QString RowTitle(int Row)
{
    return Row == 2 ? QStringLiteral("当該地（設計温湿度地点）") : QStringLiteral("表示都市（ETD地点）");
}

QString ColTitle(int Col)
{
    return Col == 2 ? QStringLiteral("月別平年気温(8月)[℃]") : QStringLiteral("月別平年気温(10月)[℃]");
}

bool CheckCells(const std::array<QString, 4>& Cells, QString& Message)
{
    // i runs through the grid row by row: i = 2 gives row 2 + 2 / 2 = 3 and column 2 + 2 % 2 = 2.
    for (int i = 0; i < 4; ++i) {
        const QString& text = Cells[size_t(i)];
        if (text.trimmed().isEmpty() || ParseCellNumber(text))
            continue;
        const int row = 2 + i / 2;
        const int col = 2 + i % 2;
        Message = QStringLiteral("実効温度差ETDの地域補正の '%1' の '%2' に数値ではない値 '%3' があります。"
                                 "数値を入力するか、空欄にしてください。")
                      .arg(RowTitle(row), ColTitle(col), text);
        return false;
    }
    return true;
}

} // namespace modEtdAreaRevise
