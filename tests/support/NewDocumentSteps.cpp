#include "support/NewDocumentSteps.h"

#include "calc/clsEawdLoadDataInformation.h"
#include "calc/clsHeatCalcFunctions.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityDB.h"
#include "data/modUtilityMath.h"
#include "model/clsIndoorHeatSchedules.h"
#include "data/modProjectModule.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <vector>

using modUtilityMath::NumberText;
using modUtilityMath::RoundOff;
using modUtilityMath::ValDouble;

namespace newdocument {

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

const QString Main = QStringLiteral("Main");

// --- File > New ------------------------------------------------------------

// Every field of the source's current record except one named exactly "ID"
// into the same-named field of the destination (case counts).
void CopyRecordFields(const DaoRecordset& Source, const DaoRecordset& Dest)
{
    QStringList names;
    for (const DaoField& f : Source.FieldDefs())
        if (f.Name() != QLatin1String("ID"))
            names << f.Name();
    for (const DaoField& f : Dest.FieldDefs())
        if (names.contains(f.Name(), Qt::CaseSensitive))
            Dest[f.Name()] = Source[f.Name()];
}

// One copy pass: every row of the source in the order of its index "Main",
// added to the destination; master rows with every same-named field (ID
// included), user rows without their ID.
void CopyPass(clsDataDocument& Document, const DaoRecordset& SourceTable, const DaoRecordset& DestTable,
              bool WithID)
{
    DaoRecordset source = SourceTable.Clone();
    source.SetIndex(Main);
    source.Seek(QStringLiteral(">="), 0);
    DaoRecordset dest = DestTable.Clone();
    if (!source.NoMatch()) {
        while (!source.Eof()) {
            dest.AddNew();
            if (WithID)
                modUtilityDB::CopyFields(source, dest);
            else
                CopyRecordFields(source, dest);
            Document.RecordUpdate(dest);
            source.MoveNext();
        }
    }
    source.Close();
    dest.Close();
}

// --- Design-conditions page --------------------------------------------------

// One data row of a family's grid: its key values (the cell data of its key
// columns) and the texts of its value cells.
struct GridRow
{
    QList<DaoValue> keys;
    QStringList values;
};

// A climate-data family as the page exchanges it with the three data files.
struct Family
{
    const DaoRecordset* document;
    const DaoRecordset* master;
    const DaoRecordset* user;
    const DaoRecordset* userList; // the user's "…地区" table of the family
    QStringList keyFields;        // key fields after the data-set field
    QStringList valueFields;
    std::vector<GridRow> rows;
};

QStringList Fields(const char* prefix, int first, int last)
{
    QStringList names;
    for (int i = first; i <= last; ++i)
        names << QString::fromUtf8(prefix) + QString::number(i);
    return names;
}

// Key rows of a grid whose rows run over the given key value lists.
void AddRows(Family& f, const std::vector<QList<DaoValue>>& keys)
{
    for (const QList<DaoValue>& k : keys)
        f.rows.push_back({k, QStringList()});
}

// The ID a family's combo selects for a reference ID: the combo lists the
// master data sets of the family (one entry per location that has rows) and
// the user's registered sets; an ID not listed leaves no selection (0).
std::int32_t ListedDataSet(const Family& f, std::int32_t ID)
{
    if (ID <= 0)
        return 0;
    if (ID >= 100000) {
        DaoRecordset list = f.userList->Clone();
        list.SetIndex(Main);
        list.Seek(QStringLiteral("="), ID);
        const bool found = !list.NoMatch();
        list.Close();
        return found ? ID : 0;
    }
    DaoRecordset master = f.master->Clone();
    master.SetIndex(Main);
    master.Seek(QStringLiteral("="), ID);
    const bool found = !master.NoMatch();
    master.Close();
    return found ? ID : 0;
}

// The load common to the families: every value cell emptied, then each
// record of the data set put into the row of its keys, as the text of the
// field's value. ID 0 reads the document, from 100000 the user data, else
// the master data.
void LoadFamily(Family& f, std::int32_t ID)
{
    for (GridRow& r : f.rows)
        r.values = QStringList(f.valueFields.size());
    const DaoRecordset& table = ID == 0 ? *f.document : ID >= 100000 ? *f.user : *f.master;
    const QString setField = (ID == 0 || ID >= 100000) ? QStringLiteral("DataID") : QStringLiteral("AreaPointID");
    DaoRecordset rs = table.Clone();
    rs.SetIndex(Main);
    rs.Seek(QStringLiteral(">="), ID);
    if (!rs.NoMatch()) {
        for (; !rs.Eof(); rs.MoveNext()) {
            if (rs[setField].ToLong() != ID)
                break;
            for (GridRow& r : f.rows) {
                bool match = true;
                for (qsizetype k = 0; k < f.keyFields.size() && match; ++k)
                    match = rs[f.keyFields[k]].ToLong() == r.keys[k].ToLong();
                if (!match)
                    continue;
                for (qsizetype v = 0; v < f.valueFields.size(); ++v)
                    r.values[v] = rs[f.valueFields[v]].Value().ToText();
                break;
            }
        }
    }
    rs.Close();
}

// The write common to the families: one record per grid row under DataID,
// found by (DataID, row keys) or added, its value fields set to the cell
// texts.
void WriteFamilyToDocument(const Family& f, std::int32_t DataID)
{
    DaoRecordset rs = f.document->Clone();
    for (const GridRow& r : f.rows) {
        rs.SetIndex(Main);
        QList<DaoValue> key{DaoValue(DataID)};
        key += r.keys;
        rs.Seek(QStringLiteral("="), key);
        if (rs.NoMatch()) {
            rs.AddNew();
            rs[S("DataID")] = DataID;
            for (qsizetype k = 0; k < f.keyFields.size(); ++k)
                rs[f.keyFields[k]] = r.keys[k];
        } else {
            rs.Edit();
        }
        for (qsizetype v = 0; v < f.valueFields.size(); ++v)
            rs[f.valueFields[v]] = r.values[v];
        rs.Update();
    }
    rs.Close();
}

// The displayed text of a number in a grid column of the format "0.0",
// "0.0000" and the like: rounded half away from zero to that many decimals.
QString Shown(double Value, int Decimals)
{
    return QString::number(RoundOff(Value, Decimals), 'f', Decimals);
}

// A text as the grid displays it under a number format with that many
// decimals; an empty cell stays empty.
QString ShownText(const QString& Text, int Decimals)
{
    return Text.isEmpty() ? Text : Shown(ValDouble(Text), Decimals);
}

// The design temperatures of the page (AirTemp family): the day-pattern
// grids, the site row of the ETD correction and the lowest monthly normal.
struct DesignTemperatures
{
    QString minDB1, maxDB1, x1, x2, minDB3, maxDB3, x3;
    std::int32_t pattern1 = 1, pattern3 = 1;
    QString monthMaxDB8, monthMaxDB10, monthAvgDB8, monthAvgDB10, monthAvgMinDB;
};

const DaoRecordset& DesignTempTable(clsDataMaster& Master, std::int32_t DataType)
{
    return DataType == 1 ? Master.rs設計用温湿度 : Master.rs設計用温湿度1981_2000;
}

// LoadAirTemp of a master data set (or none): the row's values into the
// grids, the autumn humidity derived from the August and October normals.
DesignTemperatures LoadAirTemp(clsDataMaster& Master, std::int32_t DataType, std::int32_t ID)
{
    DesignTemperatures t;
    if (ID == 0)
        return t; // the document's own set: a new document has none
    DaoRecordset rs = DesignTempTable(Master, DataType).Clone();
    rs.SetIndex(Main);
    rs.Seek(QStringLiteral("="), ID);
    if (!rs.NoMatch()) {
        auto text = [&](const char* field) { return rs[S(field)].Value().ToText(); };
        t.minDB1 = text("MinDB1");
        t.maxDB1 = text("MaxDB1");
        t.x1 = text("X1");
        const clsHeatCalcFunctions air;
        t.x2 = NumberText(ValDouble(t.x1) - air.HumidityRatio(ValDouble(text("MonthAvgDB8")), ValDouble(text("MonthAvgRH8"))) +
                          air.HumidityRatio(ValDouble(text("MonthAvgDB10")), ValDouble(text("MonthAvgRH10"))));
        t.minDB3 = text("MinDB3");
        t.maxDB3 = text("MaxDB3");
        t.x3 = text("X3");
        t.pattern1 = rs[S("PatternDB1")].ToLong();
        t.pattern3 = rs[S("PatternDB3")].ToLong();
        t.monthMaxDB8 = text("MonthMaxDB8");
        t.monthMaxDB10 = text("MonthMaxDB10");
        t.monthAvgDB8 = text("MonthAvgDB8");
        t.monthAvgDB10 = text("MonthAvgDB10");
        // ShowMonthAvgMinDB of the data set of the daily-variation method.
        t.monthAvgMinDB = text("MonthAvgMinDB");
    }
    rs.Close();
    return t;
}

// DayPatterns of the page's set-up: the 24 rates of pattern 1-4 of the
// summer (first key 1) and winter (first key 2) rows; zeros when missing.
std::array<double, 24> DayPattern(clsDataMaster& Master, std::int32_t Kind, std::int32_t Pattern)
{
    std::array<double, 24> rates{};
    DaoRecordset rs = Master.rs無次元化日変動率.Clone();
    rs.SetIndex(Main);
    rs.Seek(QStringLiteral("="), Kind, Pattern);
    if (!rs.NoMatch())
        for (int h = 1; h <= 24; ++h)
            rates[std::size_t(h - 1)] = rs[QStringLiteral("Value%1").arg(h)].ToDouble();
    rs.Close();
    return rates;
}

// The humidity of one hour of the hourly grid: the season's displayed
// value, or where air at the hour's temperature cannot hold it, the
// saturation humidity ratio cut to four decimals.
QString HourHumidity(const QString& Day, const QString& Temperature)
{
    const double x = ValDouble(ShownText(Day, 4));
    if (Temperature.isEmpty())
        return Shown(x, 4);
    const double saturated = clsHeatCalcFunctions().SaturationBoundedHumidityRatio(ValDouble(Temperature), x);
    return Shown(saturated < x ? std::floor(saturated * 10000.0) / 10000.0 : x, 4);
}

// CalcHourlyFromDailyPattern: the six rows of the hourly grid (summer,
// autumn, winter; temperature, humidity) from the displayed daily values.
std::array<QStringList, 6> HourlyFromDailyPattern(clsDataMaster& Master, const DesignTemperatures& t)
{
    std::array<QStringList, 6> rows;
    for (QStringList& r : rows)
        r = QStringList(24);
    const double min1 = ValDouble(ShownText(t.minDB1, 1));
    const double max1 = ValDouble(ShownText(t.maxDB1, 1));
    const double min3 = ValDouble(ShownText(t.minDB3, 1));
    const double max3 = ValDouble(ShownText(t.maxDB3, 1));
    const double m8 = ValDouble(ShownText(t.monthMaxDB8, 1));
    const double m10 = ValDouble(ShownText(t.monthMaxDB10, 1));
    const std::array<double, 24> summer = DayPattern(Master, 1, t.pattern1);
    const std::array<double, 24> winter = DayPattern(Master, 2, t.pattern3);
    for (int h = 0; h < 24; ++h) {
        if (t.pattern1 != 0)
            rows[0][h] = Shown((max1 - min1) * summer[std::size_t(h)] + min1, 1);
        rows[1][h] = HourHumidity(t.x1, rows[0][h]);
        rows[2][h] = Shown(ValDouble(rows[0][h]) - m8 + m10, 1);
        rows[3][h] = HourHumidity(t.x2, rows[2][h]);
        if (t.pattern3 != 0)
            rows[4][h] = Shown((max3 - min3) * winter[std::size_t(h)] + min3, 1);
        rows[5][h] = HourHumidity(t.x3, rows[4][h]);
    }
    return rows;
}

// LoadAirTempTime of a master data set: its six rows as stored.
std::array<QStringList, 6> LoadAirTempTime(clsDataMaster& Master, std::int32_t ID)
{
    std::array<QStringList, 6> rows;
    for (QStringList& r : rows)
        r = QStringList(24);
    DaoRecordset rs = Master.rs設計用温湿度時刻別.Clone();
    rs.SetIndex(Main);
    rs.Seek(QStringLiteral(">="), ID);
    if (!rs.NoMatch()) {
        for (; !rs.Eof() && rs[S("AreaPointID")].ToLong() == ID; rs.MoveNext()) {
            const int row = 2 * (rs[S("SeasonID")].ToLong() - 1) + (rs[S("TempTypeID")].ToLong() - 1);
            for (int h = 1; h <= 24; ++h)
                rows[std::size_t(row)][h - 1] = rs[QStringLiteral("Value%1").arg(h)].Value().ToText();
        }
    }
    rs.Close();
    return rows;
}

// The August and October normals of a design-temperature data set (the
// cells of one row of the ETD correction grid); empty when none.
std::pair<QString, QString> MonthlyNormals(clsDataMaster& Master, std::int32_t DataType, std::int32_t ID)
{
    if (ID < 1)
        return {};
    DaoRecordset rs = DesignTempTable(Master, DataType).Clone();
    rs.SetIndex(Main);
    rs.Seek(QStringLiteral("="), ID);
    std::pair<QString, QString> normals;
    if (!rs.NoMatch())
        normals = {rs[S("MonthAvgDB8")].Value().ToText(), rs[S("MonthAvgDB10")].Value().ToText()};
    rs.Close();
    return normals;
}

void SetNumberOrEmpty(clsDocumentGeneral& g, std::int32_t Item, const QString& Cell)
{
    if (Cell.isEmpty())
        g.SetValueText(Item, QString());
    else
        g.SetValueDouble(Item, ValDouble(Cell));
}

} // namespace

void InitNewDocument(clsDataDocument& Document, clsDataMaster& Master, clsDataUser& User)
{
    clsDataAccess& access = Document.DataAccess();
    access.SetModifiedEnabled(false);

    DaoRecordset information = Document.rsInformation.Clone();
    information.MoveFirst();
    information.Edit();
    information[S("CreateDate")] = DaoValue::FromDate(QDate::currentDate());
    Document.RecordUpdate(information);
    information.Close();

    CopyPass(Document, Master.rs一般データ, Document.rs一般データ, true);
    CopyPass(Document, Master.rs人体発生熱, Document.rs人体発生熱, true);
    CopyPass(Document, User.rs人体発生熱, Document.rs人体発生熱, false);
    CopyPass(Document, Master.rs非空調室条件_隣室温度差係数, Document.rs非空調室条件_隣室温度差係数, true);
    CopyPass(Document, User.rs非空調室条件_隣室温度差係数, Document.rs非空調室条件_隣室温度差係数, false);
    CopyPass(Document, Master.rs非空調室条件_隣室温度, Document.rs非空調室条件_隣室温度, true);
    CopyPass(Document, User.rs非空調室条件_隣室温度, Document.rs非空調室条件_隣室温度, false);

    clsIndoorHeatSchedules schedules;
    schedules.Load(Master.rs室内発熱スケジュール, Master.rs室内発熱スケジュール詳細);
    clsIndoorHeatSchedules userSchedules;
    userSchedules.Load(User.rs室内発熱スケジュール, User.rs室内発熱スケジュール詳細);
    schedules.AppendFrom(userSchedules);
    schedules.Save(Document.rs室内発熱スケジュール, Document.rs室内発熱スケジュール詳細);

    access.SetModifiedEnabled(true);
}

bool VisitDesignPage(clsDataDocument& Document, clsDataMaster& Master, clsDataUser& User,
                     std::int32_t LastAreaPointID)
{
    clsDocumentGeneral g;

    // The seven families, with the rows of their grids.
    const auto keys = [](std::initializer_list<int> values) {
        QList<DaoValue> k;
        for (int v : values)
            k << DaoValue(v);
        return k;
    };
    const std::array<int, 10> summerDirections{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    const std::array<int, 5> autumnDirections{1, 2, 6, 7, 8};
    Family glass{&Document.rsガラス窓標準日射熱取得, &Master.rsガラス窓標準日射熱取得,
                 &User.rsガラス窓標準日射熱取得, &User.rsガラス窓標準日射熱取得地区,
                 {S("GlassTypeID"), S("SeasonID"), S("DirectionID")}, Fields("Value", 5, 19), {}};
    for (int type = 1; type <= 2; ++type) {
        for (int d : summerDirections)
            AddRows(glass, {keys({type, 1, d})});
        for (int d : autumnDirections)
            AddRows(glass, {keys({type, 2, d})});
    }
    Family sunPosition{&Document.rs太陽位置, &Master.rs太陽位置, &User.rs太陽位置, &User.rs太陽位置地区,
                       {S("SeasonID"), S("TypeID")}, Fields("Value", 5, 19), {}};
    for (int season = 1; season <= 2; ++season)
        AddRows(sunPosition, {keys({season, 1}), keys({season, 2})});
    Family sunAngle{&Document.rs見掛けの太陽高度の正接と方位角, &Master.rs見掛けの太陽高度の正接と方位角,
                    &User.rs見掛けの太陽高度の正接と方位角, &User.rs太陽位置地区,
                    {S("SeasonID"), S("DirectionID"), S("AngleTypeID")}, Fields("Value", 5, 19), {}};
    for (int d = 3; d <= 10; ++d)
        AddRows(sunAngle, {keys({1, d, 1}), keys({1, d, 2})});
    for (int d = 6; d <= 8; ++d)
        AddRows(sunAngle, {keys({2, d, 1}), keys({2, d, 2})});
    Family etd{&Document.rs実効温度差ETD, &Master.rs実効温度差ETD, &User.rs実効温度差ETD, &User.rs実効温度差ETD地区,
               {S("SeasonID"), S("WallTypeID"), S("DirectionID")}, Fields("Value", 1, 24), {}};
    for (int type = 1; type <= 4; ++type)
        for (int d : summerDirections)
            AddRows(etd, {keys({1, type, d})});
    for (int type = 1; type <= 4; ++type)
        for (int d : autumnDirections)
            AddRows(etd, {keys({2, type, d})});
    Family ground{&Document.rs設計用地中温度, &Master.rs設計用地中温度, &User.rs設計用地中温度,
                  &User.rs設計用地中温度地区, {}, Fields("Value", 1, 8), {}};
    AddRows(ground, {QList<DaoValue>()});
    Family dirStore{&Document.rs方位蓄熱負荷の特性値, &Master.rs方位蓄熱負荷の特性値, &User.rs方位蓄熱負荷の特性値,
                    &User.rs方位蓄熱負荷の特性値地区, {},
                    QStringList{S("Base")} + Fields("Interior", 1, 3) + Fields("Perimeter", 1, 3), {}};
    AddRows(dirStore, {QList<DaoValue>()});
    // The AirTemp and AirTempTime combos, for their listed data sets.
    Family airTemp{&Document.rs設計用温湿度, &Master.rs設計用温湿度, &User.rs設計用温湿度, &User.rs設計用温湿度地区,
                   {}, {}, {}};
    Family airTempTime{&Document.rs設計用温湿度時刻別, &Master.rs設計用温湿度時刻別, &User.rs設計用温湿度時刻別,
                       &User.rs設計用温湿度時刻別地区, {}, {}, {}};

    // Load: is a weather district stored?
    DaoRecordset districts = Master.rs気象地区.Clone();
    districts.SetIndex(Main);
    districts.Seek(QStringLiteral("="), g.ValueLong(102));
    const bool districtStored = !g.ValueText(102).isEmpty() && !districts.NoMatch();
    g.SetValueLong(107, std::max(g.ValueLong(107), 1));
    g.SetValueLong(301, std::max(g.ValueLong(301), 1));
    if (districtStored) {
        // The page shows the document's own data sets; nothing was edited,
        // so leaving it stores nothing more.
        districts.Close();
        return false;
    }

    // Load, step 13: the district of LastAreaPointID with its reference data
    // sets; each family combo selects the reference when it lists it.
    districts.Seek(QStringLiteral("="), LastAreaPointID);
    if (districts.NoMatch()) {
        districts.Close();
        return false;
    }
    auto reference = [&](const char* field) { return districts[S(field)].ToLong(); };
    const std::int32_t airTempID = ListedDataSet(airTemp, reference("AirTempAreaPointID"));
    const std::int32_t airTempTimeID = ListedDataSet(airTempTime, reference("AirTempTimeAreaPointID"));
    const std::int32_t glassID = ListedDataSet(glass, reference("GlassSunlightAreaPointID"));
    const std::int32_t sunID = ListedDataSet(sunPosition, reference("SunAngleAreaPointID"));
    const std::int32_t etdID = ListedDataSet(etd, reference("ETDAreaPointID"));
    const std::int32_t groundID = ListedDataSet(ground, reference("GroundTempAreaPointID"));
    const std::int32_t dirStoreID = ListedDataSet(dirStore, reference("DirStoreHeatAreaPointID"));
    districts.Close();

    // The calculation type (item 302, option max(302 - 1, 0)) and data type
    // (item 350, 1 when 0) stored in the document.
    const std::int32_t calcType = std::max(g.ValueLong(302), 1);
    const std::int32_t dataType = g.ValueLong(350) == 0 ? 1 : g.ValueLong(350);

    const DesignTemperatures temps = LoadAirTemp(Master, dataType, airTempID);
    std::array<QStringList, 6> hourly;
    if (calcType == 1)
        hourly = HourlyFromDailyPattern(Master, temps);
    else if (calcType == 2)
        hourly = LoadAirTempTime(Master, airTempTimeID);
    else
        throw std::logic_error("VisitDesignPage computes the daily-variation and hourly-data methods only");
    LoadFamily(glass, glassID);
    LoadFamily(sunPosition, sunID);
    // The apparent solar altitude: with the azimuth correction 0 and a master
    // data set, the master table is read as it stands.
    if (ValDouble(g.ValueText(106)) != 0 || sunID == 0 || sunID >= 100000)
        throw std::logic_error("VisitDesignPage reads the sun angles of a master data set only");
    LoadFamily(sunAngle, sunID);
    LoadFamily(etd, etdID);
    LoadFamily(ground, groundID);
    LoadFamily(dirStore, dirStoreID);

    // The ETD correction grid: the site row from the design temperatures in
    // use, the display-city row from the ETD data set.
    const std::int32_t designTempID = calcType == 1 ? airTempID : calcType == 2 ? airTempTimeID : 0;
    const std::pair<QString, QString> siteNormals = MonthlyNormals(Master, dataType, designTempID);
    const std::pair<QString, QString> etdNormals = MonthlyNormals(Master, dataType, etdID);

    // Store (nothing was changed, but no district was stored yet).
    g.SetValueLong(102, LastAreaPointID);
    g.SetValueText(103, modProjectModule::GetAreaPointName(LastAreaPointID));
    DaoRecordset points = Master.rs地点.Clone();
    points.SetIndex(Main);
    points.Seek(QStringLiteral("="), LastAreaPointID);
    if (points.NoMatch()) {
        g.SetValueText(104, QString());
        g.SetValueText(105, QString());
    } else {
        g.SetValueDouble(104, points[S("Ido")].ToDouble());
        g.SetValueDouble(105, points[S("Keido")].ToDouble());
    }
    points.Close();
    g.SetValueText(106, Shown(ValDouble(g.ValueText(106)), 1));
    // The calculation conditions go back as the page showed them; of those
    // only the two sensible-heat factors change their text ("0.00").
    for (std::int32_t item : {205, 206})
        g.SetValueText(item, Shown(ValDouble(g.ValueText(item)), 2));
    // The sources of the design data.
    g.SetValueLong(302, calcType);
    g.SetValueLong(358, g.ValueLong(358));
    const std::array<std::int32_t, 7> ids{airTempID, airTempTimeID, glassID, sunID, etdID, groundID, dirStoreID};
    for (std::size_t i = 0; i < ids.size(); ++i) {
        g.SetValueLong(303 + std::int32_t(i), ids[i]);
        // The name box shows the selected entry's text, else keeps its own.
        if (ids[i] != 0)
            g.SetValueText(351 + std::int32_t(i), modProjectModule::GetAreaPointName(ids[i]));
    }
    g.SetValueLong(350, dataType);

    // The families' data under DataID 0.
    {
        DaoRecordset rs = Document.rs設計用温湿度.Clone();
        rs.SetIndex(Main);
        rs.Seek(QStringLiteral("="), 0);
        if (rs.NoMatch()) {
            rs.AddNew();
            rs[S("DataID")] = 0;
        } else {
            rs.Edit();
        }
        rs[S("MinDB1")] = temps.minDB1;
        rs[S("MaxDB1")] = temps.maxDB1;
        rs[S("X1")] = temps.x1;
        rs[S("X2")] = temps.x2;
        rs[S("MinDB3")] = temps.minDB3;
        rs[S("MaxDB3")] = temps.maxDB3;
        rs[S("X3")] = temps.x3;
        rs[S("PatternDB1")] = temps.pattern1;
        rs[S("PatternDB3")] = temps.pattern3;
        rs[S("MonthMaxDB8")] = temps.monthMaxDB8;
        rs[S("MonthMaxDB10")] = temps.monthMaxDB10;
        rs[S("MonthAvgMinDB")] = temps.monthAvgMinDB;
        rs[S("MonthAvgDB8")] = siteNormals.first;
        rs[S("MonthAvgDB10")] = siteNormals.second;
        rs.Update();
        rs.Close();
    }
    {
        DaoRecordset rs = Document.rs設計用温湿度時刻別.Clone();
        for (int row = 0; row < 6; ++row) {
            const int season = row / 2 + 1;
            const int type = row % 2 + 1;
            rs.SetIndex(Main);
            rs.Seek(QStringLiteral("="), 0, season, type);
            if (rs.NoMatch()) {
                rs.AddNew();
                rs[S("DataID")] = 0;
                rs[S("SeasonID")] = season;
                rs[S("TempTypeID")] = type;
            } else {
                rs.Edit();
            }
            for (int h = 1; h <= 24; ++h)
                rs[QStringLiteral("Value%1").arg(h)] = hourly[std::size_t(row)][h - 1];
            rs.Update();
        }
        rs.Close();
    }
    WriteFamilyToDocument(glass, 0);
    WriteFamilyToDocument(sunPosition, 0);
    WriteFamilyToDocument(sunAngle, 0);
    WriteFamilyToDocument(etd, 0);
    WriteFamilyToDocument(ground, 0);
    WriteFamilyToDocument(dirStore, 0);

    // The ETD correction: the switch as stored, the four normals as shown.
    g.SetValueBoolean(310, g.ValueBoolean(310));
    SetNumberOrEmpty(g, 311, siteNormals.first);
    SetNumberOrEmpty(g, 312, siteNormals.second);
    SetNumberOrEmpty(g, 313, etdNormals.first);
    SetNumberOrEmpty(g, 314, etdNormals.second);

    clsEawdLoadDataInformation eawd;
    eawd.Load();
    eawd.Save();

    // The soil: the stored entry when it is a ground material, its
    // conductivity as the page shows it; the user's own value kept.
    DaoRecordset soils = Master.rs壁体材料.Clone();
    soils.SetIndex(Main);
    soils.Seek(QStringLiteral("="), g.ValueLong(401));
    if (!soils.NoMatch() && soils[S("GroundFlag")].Value().ToBoolean()) {
        g.SetValueLong(401, g.ValueLong(401));
        g.SetValueText(402, soils[S("λ")].Value().ToText());
    }
    soils.Close();
    return true;
}

} // namespace newdocument
