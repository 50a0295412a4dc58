/*
 * Moves one data set between a table row and a record of texts. LoadSet and WriteSet open the
 * table, leave the seek and the field copying to Load and Write, and close it again. A failed open
 * or seek on loading gives a default record with Found false, which tells it apart from a stored
 * set with empty fields. X2 is special: for a master ID it is computed, not read.
 */
#include "pages/design/AirTempRecord.h"

#include "calc/clsHeatCalcFunctions.h"
#include "data/modUtilityMath.h"
#include "pages/design/ClimateFamilyRecords.h"

namespace {

QString text(const DaoRecordset& rs, const char* field)
{
    const DaoValue v = rs.Value(QString::fromUtf8(field));
    return v.IsNull() ? QString() : v.ToText();
}

double number(const DaoRecordset& rs, const char* field)
{
    return modUtilityMath::ValDouble(text(rs, field));
}

} // namespace

// Shifts the summer ratio by the change between the two monthly normals: X1 0.0180 with ratios
// 0.0170 for August and 0.0100 for October gives 0.0110.
double AirTempRecord::AutumnHumidity(double X1, double Avg8, double RH8, double Avg10, double RH10)
{
    const clsHeatCalcFunctions f;
    return X1 - f.HumidityRatio(Avg8, RH8) + f.HumidityRatio(Avg10, RH10);
}

AirTempRecord AirTempRecord::Load(DaoRecordset& Table, std::int32_t ID)
{
    AirTempRecord r;
    // Seek searches the current index, so the index has to be chosen first.
    Table.SetIndex(QStringLiteral("Main"));
    Table.Seek(QStringLiteral("="), ID);
    if (Table.NoMatch())
        return r;
    r.Found = true;
    r.MinDB1 = text(Table, "MinDB1");
    r.MaxDB1 = text(Table, "MaxDB1");
    r.X1 = text(Table, "X1");
    r.MinDB3 = text(Table, "MinDB3");
    r.MaxDB3 = text(Table, "MaxDB3");
    r.X3 = text(Table, "X3");
    const DaoValue p1 = Table.Value(QStringLiteral("PatternDB1"));
    const DaoValue p3 = Table.Value(QStringLiteral("PatternDB3"));
    // A Null pattern falls back to 1, the value an unloaded record has as well.
    r.PatternDB1 = p1.IsNull() ? 1 : p1.ToLong();
    r.PatternDB3 = p3.IsNull() ? 1 : p3.ToLong();
    r.MonthMaxDB8 = text(Table, "MonthMaxDB8");
    r.MonthMaxDB10 = text(Table, "MonthMaxDB10");
    r.MonthAvgDB8 = text(Table, "MonthAvgDB8");
    r.MonthAvgDB10 = text(Table, "MonthAvgDB10");
    r.MonthAvgMinDB = text(Table, "MonthAvgMinDB");
    // The ID alone decides this, not the table that was passed in.
    if (ClimateFamilyRecords::SourceOf(ID) == ClimateFamilyRecords::Source::Master)
        r.X2 = modUtilityMath::NumberText(AutumnHumidity(number(Table, "X1"), number(Table, "MonthAvgDB8"),
                                                         number(Table, "MonthAvgRH8"), number(Table, "MonthAvgDB10"),
                                                         number(Table, "MonthAvgRH10")));
    else
        r.X2 = text(Table, "X2");
    return r;
}

AirTempRecord AirTempRecord::LoadSet(std::int32_t ID, int AirTempDataType)
{
    DaoRecordset rs = ClimateFamilyRecords::Open(QStringLiteral("設計用温湿度"), ID, AirTempDataType);
    if (rs.IsNothing())
        return AirTempRecord();
    AirTempRecord r = Load(rs, ID);
    rs.Close();
    return r;
}

void AirTempRecord::Write(DaoRecordset& Table, std::int32_t DataID) const
{
    Table.SetIndex(QStringLiteral("Main"));
    Table.Seek(QStringLiteral("="), DataID);
    if (Table.NoMatch()) {
        Table.AddNew();
        // The key is set on a new row only; an existing row was found by it.
        Table.SetValue(QStringLiteral("DataID"), DaoValue(DataID));
    } else {
        Table.Edit();
    }
    // X2 goes out as held, so a value derived while loading a master set is stored here like a
    // typed one.
    const std::pair<const char*, const QString*> texts[] = {
        {"MinDB1", &MinDB1}, {"MaxDB1", &MaxDB1}, {"X1", &X1}, {"X2", &X2}, {"MinDB3", &MinDB3},
        {"MaxDB3", &MaxDB3}, {"X3", &X3}, {"MonthMaxDB8", &MonthMaxDB8}, {"MonthMaxDB10", &MonthMaxDB10},
        {"MonthAvgDB8", &MonthAvgDB8}, {"MonthAvgDB10", &MonthAvgDB10}, {"MonthAvgMinDB", &MonthAvgMinDB}};
    for (const auto& [field, value] : texts)
        Table.SetValue(QString::fromUtf8(field), DaoValue(*value));
    Table.SetValue(QStringLiteral("PatternDB1"), DaoValue(PatternDB1));
    Table.SetValue(QStringLiteral("PatternDB3"), DaoValue(PatternDB3));
    // The values set since AddNew or Edit reach the table only with this call.
    Table.Update();
}

void AirTempRecord::WriteSet(std::int32_t DataID) const
{
    DaoRecordset rs = ClimateFamilyRecords::OpenIn(
        DataID == 0 ? ClimateFamilyRecords::Source::Document : ClimateFamilyRecords::Source::User,
        QStringLiteral("設計用温湿度"));
    if (rs.IsNothing())
        return;
    Write(rs, DataID);
    rs.Close();
}
