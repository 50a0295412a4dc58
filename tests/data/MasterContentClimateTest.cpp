// The computed climate tables of the master data against independent values:
// the published design conditions, NREL SPA's worked example, a second
// solar-position algorithm, the published standard solar gain, and the
// physical properties of the periodic wall response.
#include "MasterContentSupport.h"

#include "calc/clsHeatCalcFunctions.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

using namespace mastercontent;

namespace {

constexpr double kRad = M_PI / 180.0;

// Humidity ratio by the Magnus form of Sonntag (1990) over water, a formula
// independent of the one the tables were made with.
double humidityRatioMagnus(double t, double rh)
{
    const double es = 0.6112 * std::exp(17.62 * t / (243.12 + t));  // kPa
    const double p = es * rh / 100.0;
    return 0.622 * p / (101.325 - p);
}

double enthalpy(double t, double x)
{
    return 1.006 * t + (2501.0 + 1.805 * t) * x;
}

Table testData(const QString& file)
{
    QFile f(QStringLiteral(KEL_TEST_DATA_DIR) + "/master/" + file);
    if (!f.open(QIODevice::ReadOnly))
        return Table{file, {}, {}, "cannot open"};
    return parseCsv(file, f.readAll());
}

// NOAA solar calculator (Meeus) with NOAA's refraction: altitude and azimuth
// from south (west positive) at a local clock time of a time zone.
void noaaSun(int y, int mo, int d, double hourLocal, double tz, double lat, double lon, double& alt,
             double& az)
{
    int yy = y, mm = mo;
    if (mm <= 2) {
        yy -= 1;
        mm += 12;
    }
    const int a = yy / 100, b = 2 - a + a / 4;
    const double jd = std::floor(365.25 * (yy + 4716)) + std::floor(30.6001 * (mm + 1)) + d + b - 1524.5
                      + (hourLocal - tz) / 24.0;
    const double t = (jd - 2451545.0) / 36525.0;
    const double l0 = std::fmod(280.46646 + t * (36000.76983 + t * 0.0003032), 360.0);
    const double m = 357.52911 + t * (35999.05029 - 0.0001537 * t);
    const double e = 0.016708634 - t * (0.000042037 + 0.0000001267 * t);
    const double c = std::sin(m * kRad) * (1.914602 - t * (0.004817 + 0.000014 * t))
                     + std::sin(2 * m * kRad) * (0.019993 - 0.000101 * t) + std::sin(3 * m * kRad) * 0.000289;
    const double omega = 125.04 - 1934.136 * t;
    const double lambda = l0 + c - 0.00569 - 0.00478 * std::sin(omega * kRad);
    const double eps0 = 23 + (26 + (21.448 - t * (46.815 + t * (0.00059 - t * 0.001813))) / 60) / 60;
    const double eps = eps0 + 0.00256 * std::cos(omega * kRad);
    const double decl = std::asin(std::sin(eps * kRad) * std::sin(lambda * kRad));
    const double yv = std::pow(std::tan(eps / 2 * kRad), 2);
    const double eqt = 4 / kRad
                       * (yv * std::sin(2 * l0 * kRad) - 2 * e * std::sin(m * kRad)
                          + 4 * e * yv * std::sin(m * kRad) * std::cos(2 * l0 * kRad)
                          - 0.5 * yv * yv * std::sin(4 * l0 * kRad) - 1.25 * e * e * std::sin(2 * m * kRad));
    const double tst = std::fmod(hourLocal * 60 + eqt + 4 * lon - 60 * tz + 1440.0, 1440.0);
    const double ha = (tst / 4 >= 0 ? tst / 4 - 180 : tst / 4 + 180) * kRad;
    const double cz = std::sin(lat * kRad) * std::sin(decl) + std::cos(lat * kRad) * std::cos(decl) * std::cos(ha);
    const double elev = 90 - std::acos(std::clamp(cz, -1.0, 1.0)) / kRad;
    double refr = 0;
    if (elev <= 85) {
        const double te = std::tan(elev * kRad);
        if (elev > 5)
            refr = 58.1 / te - 0.07 / std::pow(te, 3) + 0.000086 / std::pow(te, 5);
        else if (elev > -0.575)
            refr = 1735 + elev * (-518.2 + elev * (103.4 + elev * (-12.79 + elev * 0.711)));
        else
            refr = -20.774 / te;
    }
    alt = elev + refr / 3600.0;
    az = std::atan2(std::sin(ha), std::cos(ha) * std::sin(lat * kRad) - std::tan(decl) * std::cos(lat * kRad)) / kRad;
}

// Decimal degrees of a degrees.minutes text.
double fromDmm(double v)
{
    const double deg = std::floor(v);
    return deg + std::round((v - deg) * 100.0) / 60.0;
}

std::map<long long, std::pair<double, double>> stationCoordinates()
{
    // decimal degrees of the stations (the table keeps whole minutes)
    QFile f(sourceDir() + "/tools/refdata/stations.csv");
    std::map<long long, std::pair<double, double>> m;
    if (!f.open(QIODevice::ReadOnly))
        return m;
    const Table t = parseCsv("stations", f.readAll());
    for (size_t r = 0; r < t.rows.size(); ++r)
        m[t.integer(r, "AreaPointID")] = {t.number(r, "LatDeg"), t.number(r, "LonDeg")};
    return m;
}

size_t findRow(const Table& t, const std::vector<std::pair<QString, long long>>& key)
{
    for (size_t r = 0; r < t.rows.size(); ++r) {
        bool all = true;
        for (const auto& [f, v] : key)
            all = all && t.integer(r, f) == v;
        if (all)
            return r;
    }
    return t.rows.size();
}

}  // namespace

TEST(MasterContentClimate, DesignHumidityAndEnthalpyAgreeWithThePublishedValues)
{
    const Table pub = testData("design_summer_r3.csv");
    ASSERT_TRUE(pub.error.isEmpty());
    ASSERT_EQ(pub.rows.size(), 7u);
    for (size_t r = 0; r < pub.rows.size(); ++r) {
        const double t = pub.number(r, "DryBulb"), rh = pub.number(r, "RelativeHumidity");
        const double h = enthalpy(t, humidityRatioMagnus(t, rh));
        // the standard rounds DB, RH and h to one decimal each; Naha's quoted
        // enthalpy is 1.8 kJ/kg below its DB and RH (see SOURCES.md)
        const double tol = pub.integer(r, "AreaPointID") == 47000 ? 2.0 : 0.5;
        EXPECT_NEAR(h, pub.number(r, "Enthalpy"), tol) << pub.text(r, "City").toStdString();
    }
    for (const char* name : {"設計用温湿度", "設計用温湿度1981_2000"}) {
        const Table dc = loadTable(name);
        // every city with published design values keeps them in both sets
        for (size_t p = 0; p < pub.rows.size(); ++p) {
            const size_t r = findRow(dc, {{"AreaPointID", pub.integer(p, "AreaPointID")}});
            ASSERT_LT(r, dc.rows.size()) << name << " " << pub.text(p, "City").toStdString();
            const double t = pub.number(p, "DryBulb"), rh = pub.number(p, "RelativeHumidity");
            EXPECT_DOUBLE_EQ(dc.number(r, "MaxDB1"), t);
            EXPECT_NEAR(dc.number(r, "X1"), humidityRatioMagnus(t, rh), 0.0001);
            EXPECT_NEAR(enthalpy(t, dc.number(r, "X1")), pub.number(p, "Enthalpy"),
                        pub.integer(p, "AreaPointID") == 47000 ? 2.0 : 0.5);
        }
        for (size_t r = 0; r < dc.rows.size(); ++r) {
            SCOPED_TRACE(testing::Message() << name << " " << dc.integer(r, "AreaPointID"));
            // a winter below the summer; humidity lowest in winter; the
            // summer design air holds no more water than saturated air
            EXPECT_GT(humidityRatioMagnus(dc.number(r, "MaxDB1"), 100.0), dc.number(r, "X1"));
            EXPECT_LT(dc.number(r, "MinDB1"), dc.number(r, "MaxDB1"));
            EXPECT_LT(dc.number(r, "MinDB3"), dc.number(r, "MaxDB3"));
            EXPECT_LT(dc.number(r, "X3"), dc.number(r, "X2"));
            EXPECT_LT(dc.number(r, "X2"), dc.number(r, "X1"));
            EXPECT_GE(dc.integer(r, "PatternDB1"), 1);
            EXPECT_LE(dc.integer(r, "PatternDB1"), 4);
        }
    }
}

namespace {

// The JMA normals of the stations (the generator's input file): AreaPointID
// -> element ("mean", "daily_max", "daily_min") -> twelve monthly values.
std::map<long long, std::map<QString, std::vector<double>>> stationNormals()
{
    QFile f(sourceDir() + "/tools/refdata/jma_normals_1991_2020.csv");
    std::map<long long, std::map<QString, std::vector<double>>> m;
    if (!f.open(QIODevice::ReadOnly))
        return m;
    const Table t = parseCsv("normals", f.readAll());
    for (size_t r = 0; r < t.rows.size(); ++r)
        for (int month = 1; month <= 12; ++month)
            m[t.integer(r, "AreaPointID")][t.text(r, "element")].push_back(
                t.number(r, QString("m%1").arg(month, 2, 10, QChar('0'))));
    return m;
}

std::map<long long, size_t> rowsById(const Table& t)
{
    std::map<long long, size_t> m;
    for (size_t r = 0; r < t.rows.size(); ++r)
        m[t.integer(r, "AreaPointID")] = r;
    return m;
}

}  // namespace

// Every station has its own design-temperature row, and every monthly normal
// in it is the station's own: the fields the ETD correction, the autumn
// shift, the winter day and the ground-temperature difference read.
TEST(MasterContentClimate, EveryStationsRowCarriesItsOwnNormals)
{
    const auto normals = stationNormals();
    ASSERT_EQ(normals.size(), 151u);
    const Table dc = loadTable("設計用温湿度");
    const auto row = rowsById(dc);
    EXPECT_EQ(row.size(), normals.size());
    struct Field {
        const char* name;
        const char* element;
        int month;  // 0: the lowest month
    };
    const Field fields[] = {{"MonthMaxDB8", "daily_max", 8}, {"MonthMaxDB10", "daily_max", 10},
                            {"MonthAvgDB8", "mean", 8},      {"MonthAvgDB10", "mean", 10},
                            {"MinDB3", "daily_min", 1},      {"MaxDB3", "daily_max", 1},
                            {"MonthAvgMinDB", "mean", 0}};
    for (const auto& [id, n] : normals) {
        ASSERT_TRUE(row.count(id)) << id;
        for (const Field& f : fields) {
            const std::vector<double>& v = n.at(f.element);
            const double expected = f.month ? v[size_t(f.month - 1)] : *std::min_element(v.begin(), v.end());
            EXPECT_DOUBLE_EQ(dc.number(row.at(id), f.name), expected) << id << " " << f.name;
        }
    }
    // the values that were rounded or borrowed before
    struct Case {
        long long id;
        const char* field;
        double value;
        const char* why;
    };
    const Case cases[] = {
        {1000, "MinDB3", -6.4, "札幌's January minimum (-6.0 before)"},
        {27000, "MonthMaxDB8", 33.7, "大阪's August maximum (33 before)"},
        {23000, "MonthMaxDB10", 23.3, "名古屋 to one decimal (23 before)"},
        {1003, "MinDB3", -11.7, "旭川 borrowed 札幌's -6.0"},
        {1003, "MonthAvgDB8", 21.2, "旭川 borrowed 札幌's 22.3"},
        {46000, "MonthAvgMinDB", 8.7, "鹿児島 borrowed 福岡's 6.9"},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(dc.number(row.at(c.id), c.field), c.value) << c.why;
    // every station's districts point the temperature family at its own row
    const Table dist = loadTable("気象地区");
    for (size_t r = 0; r < dist.rows.size(); ++r) {
        EXPECT_EQ(dist.integer(r, "AirTempAreaPointID"), dist.integer(r, "AreaPointID"));
        EXPECT_EQ(dist.integer(r, "AirTempTimeAreaPointID"), dist.integer(r, "AreaPointID"));
    }
}

// A station without published design values takes its city's (the ETD city
// of its district), shifted by the difference of the two August normals as
// the ETD regional correction shifts, with the city's humidity ratio; its
// daily range is its own.
TEST(MasterContentClimate, DerivedDesignDaysFollowTheirCityByTheAugustDifference)
{
    const Table dc = loadTable("設計用温湿度");
    const Table dist = loadTable("気象地区");
    const auto row = rowsById(dc);
    const auto normals = stationNormals();
    std::set<long long> cities;
    for (size_t r = 0; r < dist.rows.size(); ++r)
        cities.insert(dist.integer(r, "ETDAreaPointID"));
    EXPECT_EQ(cities.size(), 7u);
    int derived = 0;
    for (size_t r = 0; r < dist.rows.size(); ++r) {
        const long long id = dist.integer(r, "AreaPointID"), city = dist.integer(r, "ETDAreaPointID");
        if (id == city)
            continue;
        ++derived;
        const size_t s = row.at(id), c = row.at(city);
        const double august = dc.number(s, "MonthAvgDB8") - dc.number(c, "MonthAvgDB8");
        EXPECT_NEAR(dc.number(s, "MaxDB1"), dc.number(c, "MaxDB1") + august, 1e-9) << id;
        EXPECT_DOUBLE_EQ(dc.number(s, "X1"), dc.number(c, "X1")) << id;
        const auto& n = normals.at(id);
        EXPECT_NEAR(dc.number(s, "MinDB1"), dc.number(s, "MaxDB1") - (n.at("daily_max")[7] - n.at("daily_min")[7]),
                    1e-9)
            << id;
    }
    EXPECT_EQ(derived, 144);
    // 旭川: 札幌's 30.7 with 旭川's August 21.2 against 札幌's 22.3
    EXPECT_DOUBLE_EQ(dc.number(row.at(1003), "MaxDB1"), 29.6);
    EXPECT_DOUBLE_EQ(dc.number(row.at(1003), "MinDB1"), 19.9);
}

// The README's section on what the program does not do and SOURCES.md tell
// the engineer where the shipped design data is mild, with the figures the
// tables hold: winter design temperatures that are January normals, Tokyo's
// January humidity at every station, the stations that carry their city's
// summer humidity ratio and the highest design humidity that gives; and the
// README names the design page's own tab and buttons for entering a site's
// values.
TEST(MasterContentClimate, ReadmeAndSourcesSayWhereTheDesignDataIsMild)
{
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };
    const QString readme = read(sourceDir() + "/README.md");
    const qsizetype from = readme.indexOf(QStringLiteral("## What the program does not do"));
    ASSERT_GE(from, 0);
    const qsizetype to = readme.indexOf(QStringLiteral("\n## "), from);
    const QString section = readme.mid(from, to < 0 ? -1 : to - from).simplified();
    const QString sources = read(sourceDir() + "/resources/master/SOURCES.md").simplified();
    ASSERT_FALSE(sources.isEmpty());

    const Table dc = loadTable("設計用温湿度");
    const Table dist = loadTable("気象地区");
    const Table places = loadTable("地点");
    const auto row = rowsById(dc);
    const auto name = [&](long long id) {
        const size_t r = findRow(places, {{"AreaPointID", id}});
        return r < places.rows.size() ? places.text(r, "Name") : QString();
    };
    const auto celsius = [](double v) {
        return QString::number(v, 'f', 1).replace(QLatin1Char('-'), QChar(0x2212)) + QStringLiteral(" °C");
    };
    const clsHeatCalcFunctions air;

    // the stations that carry their city's humidity ratio, and the highest
    // design relative humidity it gives them
    int carried = 0;
    long long humidest = 0;
    double highest = 0;
    for (size_t r = 0; r < dist.rows.size(); ++r) {
        const long long id = dist.integer(r, "AreaPointID"), city = dist.integer(r, "ETDAreaPointID");
        const size_t s = row.at(id);
        if (id == city || dc.number(s, "X1") != dc.number(row.at(city), "X1"))
            continue;
        ++carried;
        const double rh = air.RelativeHumidity(dc.number(s, "MaxDB1"), dc.number(s, "X1"));
        if (rh > highest) {
            highest = rh;
            humidest = id;
        }
    }
    // every station's winter humidity ratio is the one of Tokyo's January
    // relative humidity at the station's own January mean temperature
    const double tokyoJanuaryRh = 45.7;
    for (const auto& [id, n] : stationNormals())
        EXPECT_NEAR(dc.number(row.at(id), "X3"), air.HumidityRatio(n.at("mean")[0], tokyoJanuaryRh), 0.00005 + 1e-12)
            << id;

    const QStringList facts = {
        QStringLiteral("東京 ") + celsius(dc.number(row.at(13000), "MinDB3")),
        QStringLiteral("札幌 ") + celsius(dc.number(row.at(1000), "MinDB3")),
        QString::number(carried) + QStringLiteral(" stations"),
        QString::number(std::lround(highest)) + QStringLiteral(" % at ") + name(humidest),
        QString::number(tokyoJanuaryRh, 'f', 1) + QStringLiteral(" %"),
        QStringLiteral("January normals"),
        QStringLiteral("heating loads"),
    };
    for (const QString& fact : facts) {
        EXPECT_TRUE(section.contains(fact)) << "README: " << fact.toStdString();
        EXPECT_TRUE(sources.contains(fact)) << "SOURCES.md: " << fact.toStdString();
    }
    // what to do: the design page's tab and buttons by their captions
    const QString page = read(sourceDir() + "/pages/design/frm設計条件Setup.cpp");
    for (const char* caption : {"設計用温湿度", "編集...", "ユーザーデータ登録..."}) {
        const QString c = QString::fromUtf8(caption);
        EXPECT_TRUE(section.contains(c)) << caption;
        EXPECT_TRUE(page.contains(QStringLiteral("QStringLiteral(\"") + c + QStringLiteral("\")"))) << caption;
    }
}

// The second statistic set keeps the seven cities' rows it was built with
// (older or rounded normals), and serves every other station with its
// city's row, as it did before the stations had rows of their own: no
// station gets the newer normals under the older set's name.
TEST(MasterContentClimate, TheSecondStatisticSetKeepsItsCityRows)
{
    const Table first = loadTable("設計用温湿度");
    const Table second = loadTable("設計用温湿度1981_2000");
    const Table dist = loadTable("気象地区");
    const auto a = rowsById(first), b = rowsById(second);
    EXPECT_EQ(b.size(), a.size());
    const std::set<long long> cities = {1000, 4000, 13000, 23000, 27000, 40000, 47000};
    int copies = 0;
    for (size_t r = 0; r < dist.rows.size(); ++r) {
        const long long id = dist.integer(r, "AreaPointID"), city = dist.integer(r, "ETDAreaPointID");
        if (cities.count(id) || !b.count(id) || !b.count(city))
            continue;
        ++copies;
        for (const QString& f : second.header)
            if (f != "AreaPointID") {
                EXPECT_EQ(second.text(b.at(id), f), second.text(b.at(city), f)) << id << " " << f.toStdString();
            }
    }
    EXPECT_EQ(copies, 144);
    struct Case {
        long long id;
        const char* field;
        double value;
    };
    const Case kept[] = {{1000, "MinDB3", -6.0},        {27000, "MonthMaxDB8", 33.0}, {23000, "MinDB1", 26.4},
                         {13000, "MonthAvgDB8", 27.4}, {1000, "MonthAvgMinDB", -3.6}, {40000, "MonthMaxDB10", 23.0}};
    for (const Case& c : kept)
        EXPECT_DOUBLE_EQ(second.number(b.at(c.id), c.field), c.value) << c.id << " " << c.field;
}

TEST(MasterContentClimate, HourlyDesignValuesFollowTheDailyValuesAndPattern)
{
    const Table dc = loadTable("設計用温湿度");
    const Table hr = loadTable("設計用温湿度時刻別");
    const Table pat = loadTable("無次元化日変動率");
    for (size_t r = 0; r < pat.rows.size(); ++r) {
        double lo = 2, hi = -1;
        for (int h = 1; h <= 24; ++h) {
            lo = std::min(lo, pat.number(r, QString("Value%1").arg(h)));
            hi = std::max(hi, pat.number(r, QString("Value%1").arg(h)));
        }
        EXPECT_EQ(lo, 0.0);
        EXPECT_EQ(hi, 1.0);
    }
    for (size_t r = 0; r < dc.rows.size(); ++r) {
        const long long id = dc.integer(r, "AreaPointID");
        auto series = [&](long long season, long long type) {
            std::vector<double> v;
            const size_t row = findRow(hr, {{"AreaPointID", id}, {"SeasonID", season}, {"TempTypeID", type}});
            EXPECT_LT(row, hr.rows.size());
            for (int h = 1; h <= 24 && row < hr.rows.size(); ++h)
                v.push_back(hr.number(row, QString("Value%1").arg(h)));
            return v;
        };
        const auto s = series(1, 1), a = series(2, 1), w = series(3, 1);
        ASSERT_EQ(s.size(), 24u);
        EXPECT_DOUBLE_EQ(*std::max_element(s.begin(), s.end()), dc.number(r, "MaxDB1"));
        EXPECT_DOUBLE_EQ(*std::min_element(s.begin(), s.end()), dc.number(r, "MinDB1"));
        EXPECT_DOUBLE_EQ(*std::max_element(w.begin(), w.end()), dc.number(r, "MaxDB3"));
        EXPECT_DOUBLE_EQ(*std::min_element(w.begin(), w.end()), dc.number(r, "MinDB3"));
        const double shift = dc.number(r, "MonthMaxDB8") - dc.number(r, "MonthMaxDB10");
        for (int h = 0; h < 24; ++h)
            EXPECT_NEAR(a[size_t(h)], s[size_t(h)] - shift, 0.051);
        // One humidity ratio per season, except in hours where it would
        // exceed saturation: there the saturation value cut to 4 decimals.
        const clsHeatCalcFunctions air;
        const char* xs[] = {"X1", "X2", "X3"};
        const std::vector<double>* temperatures[] = {&s, &a, &w};
        for (long long season = 1; season <= 3; ++season) {
            const auto x = series(season, 2);
            const double day = dc.number(r, xs[season - 1]);
            for (size_t h = 0; h < x.size(); ++h) {
                const double t = (*temperatures[season - 1])[h];
                const double saturated = air.HumidityRatio(t, 100.0);
                EXPECT_DOUBLE_EQ(x[h], day <= saturated ? day : std::floor(saturated * 10000.0) / 10000.0)
                    << id << " season " << season << " hour " << h + 1;
            }
        }
    }
}

// No hour of any station and season holds more vapour than saturated air.
TEST(MasterContentClimate, NoHourlyDesignValueIsSupersaturated)
{
    const Table hr = loadTable("設計用温湿度時刻別");
    const clsHeatCalcFunctions air;
    size_t hours = 0;
    for (size_t r = 0; r < hr.rows.size(); ++r) {
        if (hr.integer(r, "TempTypeID") != 2)
            continue;
        const size_t t = findRow(hr, {{"AreaPointID", hr.integer(r, "AreaPointID")},
                                      {"SeasonID", hr.integer(r, "SeasonID")}, {"TempTypeID", 1}});
        ASSERT_LT(t, hr.rows.size());
        for (int h = 1; h <= 24; ++h, ++hours) {
            const QString v = QString("Value%1").arg(h);
            EXPECT_LE(air.RelativeHumidity(hr.number(t, v), hr.number(r, v)), 100.0)
                << hr.integer(r, "AreaPointID") << " season " << hr.integer(r, "SeasonID") << " hour " << h;
        }
    }
    EXPECT_EQ(hours, 151u * 3 * 24);
}

TEST(MasterContentClimate, SunAlgorithmReproducesTheNrelSpaExample)
{
    // NREL/TP-560-34302, table A5.1: 2003-10-17 12:30:30 at UTC-7,
    // 39.742476 N 105.1786 W: zenith 50.11162, azimuth 194.34024 from north.
    double alt = 0, az = 0;
    noaaSun(2003, 10, 17, 12.5 + 30.0 / 3600.0, -7.0, 39.742476, -105.1786, alt, az);
    EXPECT_NEAR(90.0 - alt, 50.11162, 0.05);
    EXPECT_NEAR(az + 180.0, 194.34024, 0.05);
    const Table ref = testData("sun_reference.csv");
    ASSERT_TRUE(ref.error.isEmpty());
    EXPECT_EQ(ref.text(0, "Label"), QString("NREL-SPA-example"));
    EXPECT_NEAR(ref.number(0, "Altitude"), 90.0 - 50.11162, 0.001);
}

TEST(MasterContentClimate, SunPositionsAgreeWithTheAlgorithmAndWithASecondAlgorithm)
{
    const Table sun = loadTable("太陽位置");
    const auto coords = stationCoordinates();
    ASSERT_FALSE(coords.empty());
    const std::map<long long, std::pair<int, int>> days = {{1, {7, 23}}, {2, {10, 24}}};
    // the table is the NOAA algorithm at the full hours of Japan standard time
    int checked = 0;
    for (size_t r = 0; r < sun.rows.size(); r += 17) {
        const long long id = sun.integer(r, "AreaPointID"), season = sun.integer(r, "SeasonID");
        const auto [lat, lon] = coords.at(id);
        for (int h = 5; h <= 19; ++h) {
            double alt = 0, az = 0;
            noaaSun(2023, days.at(season).first, days.at(season).second, h, 9.0, lat, lon, alt, az);
            const double v = sun.number(r, QString("Value%1").arg(h));
            EXPECT_NEAR(v, sun.integer(r, "TypeID") == 1 ? alt : az, 0.006) << id << " " << h;
            ++checked;
        }
    }
    EXPECT_GT(checked, 500);
    // the PSA algorithm (with Bennett's refraction), computed at test-writing
    // time, within 0.05 degrees wherever the sun is 5 degrees up or more
    const Table ref = testData("sun_reference.csv");
    int compared = 0;
    for (size_t r = 1; r < ref.rows.size(); ++r) {
        const QStringList k = ref.text(r, "Label").split('/');
        ASSERT_EQ(k.size(), 3);
        const long long id = k[0].toLongLong(), season = k[1].toLongLong();
        const QString f = "Value" + k[2];
        if (ref.number(r, "Altitude") < 5.0)
            continue;
        const size_t ra = findRow(sun, {{"AreaPointID", id}, {"SeasonID", season}, {"TypeID", 1}});
        const size_t rz = findRow(sun, {{"AreaPointID", id}, {"SeasonID", season}, {"TypeID", 2}});
        ASSERT_LT(ra, sun.rows.size());
        ASSERT_LT(rz, sun.rows.size());
        EXPECT_NEAR(sun.number(ra, f), ref.number(r, "Altitude"), 0.05) << ref.text(r, "Label").toStdString();
        EXPECT_NEAR(sun.number(rz, f), ref.number(r, "AzimuthFromSouth"), 0.05) << ref.text(r, "Label").toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 100);
    // the stored degrees.minutes of the locations are the stations' rounded
    const Table pts = loadTable("地点");
    for (size_t r = 0; r < pts.rows.size(); ++r) {
        const auto [lat, lon] = coords.at(pts.integer(r, "AreaPointID"));
        EXPECT_NEAR(fromDmm(pts.number(r, "Ido")), lat, 0.5 / 60 + 1e-9);
        EXPECT_NEAR(fromDmm(pts.number(r, "Keido")), lon, 0.5 / 60 + 1e-9);
    }
}

TEST(MasterContentClimate, ApparentAltitudeTangentsFollowFromTheSunPositions)
{
    const Table sun = loadTable("太陽位置");
    const Table ang = loadTable("見掛けの太陽高度の正接と方位角");
    for (size_t r = 0; r < ang.rows.size(); r += 2) {
        const long long id = ang.integer(r, "AreaPointID"), season = ang.integer(r, "SeasonID");
        const long long d = ang.integer(r, "DirectionID");
        ASSERT_EQ(ang.integer(r, "AngleTypeID"), 1);
        ASSERT_EQ(ang.integer(r + 1, "AngleTypeID"), 2);
        const size_t ra = findRow(sun, {{"AreaPointID", id}, {"SeasonID", season}, {"TypeID", 1}});
        const size_t rz = ra + 1;
        ASSERT_LT(rz, sun.rows.size());
        for (int h = 5; h <= 19; ++h) {
            const QString f = QString("Value%1").arg(h);
            const double H = sun.number(ra, f);
            // the sun's azimuth relative to the wall, within (-180, 180]
            double g = std::remainder(sun.number(rz, f) - 45.0 * double(d - 7), 360.0);
            if (g == -180.0)
                g = 180.0;
            const bool faces = H > 0 && H < 90 && g > -90 && g < 90;
            EXPECT_EQ(ang.text(r, f).isEmpty(), !faces) << id << " " << d << " " << h;
            EXPECT_EQ(ang.text(r + 1, f).isEmpty(), !faces);
            if (faces) {
                EXPECT_NEAR(ang.number(r, f), std::tan(H * kRad) / std::cos(g * kRad), 0.0051);
                EXPECT_NEAR(ang.number(r + 1, f), std::tan(g * kRad), 0.0051);
            }
        }
    }
}

TEST(MasterContentClimate, StandardSolarGainMeetsThePublishedCheckValue)
{
    const Table g = loadTable("ガラス窓標準日射熱取得");
    // Tokyo, summer, south, 12 h: 180 W/m2 for the standard glass (S-SG-5)
    const size_t s = findRow(g, {{"AreaPointID", 13000}, {"GlassTypeID", 1}, {"SeasonID", 1}, {"DirectionID", 7}});
    ASSERT_LT(s, g.rows.size());
    EXPECT_NEAR(g.number(s, "Value12"), 180.0, 0.5);
    const Table sun = loadTable("太陽位置");
    for (size_t r = 0; r < g.rows.size(); ++r) {
        const long long id = g.integer(r, "AreaPointID"), season = g.integer(r, "SeasonID");
        const size_t ra = findRow(sun, {{"AreaPointID", id}, {"SeasonID", season}, {"TypeID", 1}});
        const size_t shade = findRow(g, {{"AreaPointID", id}, {"GlassTypeID", g.integer(r, "GlassTypeID")},
                                         {"SeasonID", season}, {"DirectionID", 1}});
        for (int h = 5; h <= 19; ++h) {
            const QString f = QString("Value%1").arg(h);
            const double v = g.number(r, f);
            EXPECT_GE(v, 0.0);
            if (sun.number(ra, f) <= 0) {
                EXPECT_EQ(v, 0.0) << id << " " << h;  // no gain before sunrise
            } else {
                EXPECT_GE(v + 0.5, g.number(shade, f));  // never below the shaded window
            }
            if (r % 97 == 0) {
                EXPECT_LT(v, 1000.0);
            }
        }
    }
}

namespace {

// The ETD row of a city, season, wall type and direction as 24 numbers
// (empty when the table has no such row).
std::vector<double> etdRow(const Table& e, long long id, long long season, long long wall, long long dir)
{
    std::vector<double> v;
    const size_t r = findRow(e, {{"AreaPointID", id}, {"SeasonID", season}, {"WallTypeID", wall}, {"DirectionID", dir}});
    for (int h = 1; h <= 24 && r < e.rows.size(); ++h)
        v.push_back(e.number(r, QString("Value%1").arg(h)));
    return v;
}

double mean(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

}  // namespace

TEST(MasterContentClimate, EtdKeepsTheDailyMeanAndDampsWithTheWallsMass)
{
    const Table e = loadTable("実効温度差ETD");
    const std::set<long long> cities = [&] {
        std::set<long long> s;
        for (size_t r = 0; r < e.rows.size(); ++r)
            s.insert(e.integer(r, "AreaPointID"));
        return s;
    }();
    EXPECT_EQ(cities.size(), 7u);  // every city with design temperatures
    for (long long id : cities)
        for (long long season = 1; season <= 2; ++season)
            for (long long d = 1; d <= 10; ++d) {
                std::vector<double> means, amp;
                for (long long wt = 1; wt <= 4; ++wt) {
                    const auto v = etdRow(e, id, season, wt, d);
                    if (v.empty())
                        break;
                    means.push_back(mean(v));
                    amp.push_back(*std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end()));
                }
                if (means.empty())
                    continue;
                ASSERT_EQ(means.size(), 4u);
                // the periodic response keeps the daily mean for every wall
                for (size_t i = 1; i < 4; ++i)
                    EXPECT_NEAR(means[i], means[0], 0.5) << id << " " << season << " " << d << " type " << i + 1;
                // the light type I swings most, the heavy type IV least
                EXPECT_GT(amp[0], amp[3]) << id << " " << season << " " << d;
                EXPECT_GE(amp[1], amp[3]) << id << " " << season << " " << d;
            }
    // a sunlit roof peaks after noon on the light wall and later on the heavy
    auto peakHour = [](const std::vector<double>& v) {
        return int(std::max_element(v.begin(), v.end()) - v.begin()) + 1;
    };
    for (long long id : cities) {
        const auto r1 = etdRow(e, id, 1, 1, 2), r4 = etdRow(e, id, 1, 4, 2);
        EXPECT_GE(peakHour(r1), 11) << id;
        EXPECT_LE(peakHour(r1), 15) << id;
        EXPECT_GT(peakHour(r4), peakHour(r1)) << id;
    }
}

TEST(MasterContentClimate, EtdOfEachCityFollowsItsOwnAirAndSun)
{
    const Table e = loadTable("実効温度差ETD");
    const Table hr = loadTable("設計用温湿度時刻別");
    // own air: on the shaded wall ETD + reference - air temperature is only
    // the small diffuse-sky part, about the same in every city
    std::vector<double> excess;
    for (const long long id : {1000LL, 4000LL, 13000LL, 23000LL, 27000LL, 40000LL, 47000LL})
        for (long long season = 1; season <= 2; ++season) {
            const size_t t = findRow(hr, {{"AreaPointID", id}, {"SeasonID", season}, {"TempTypeID", 1}});
            ASSERT_LT(t, hr.rows.size()) << id;
            double air = 0;
            for (int h = 1; h <= 24; ++h)
                air += hr.number(t, QString("Value%1").arg(h)) / 24.0;
            const double ref = season == 1 ? 26.0 : 24.0;
            const double x = mean(etdRow(e, id, season, 4, 1)) + ref - air;
            EXPECT_GT(x, 0.0) << id << " " << season;
            EXPECT_LT(x, 2.5) << id << " " << season;
            excess.push_back(x);
        }
    EXPECT_LT(*std::max_element(excess.begin(), excess.end()) - *std::min_element(excess.begin(), excess.end()), 1.0);
    // own sun: in October a roof receives much more sun in Naha than in
    // Tokyo, and more in Tokyo than in Sapporo
    auto roofSun = [&](long long id) { return mean(etdRow(e, id, 2, 4, 2)) - mean(etdRow(e, id, 2, 4, 1)); };
    EXPECT_GT(roofSun(47000), roofSun(13000) + 0.5);
    EXPECT_GT(roofSun(13000), roofSun(1000) + 0.5);
}

TEST(MasterContentClimate, GroundTemperaturesApproachTheAnnualMeanWithDepth)
{
    const Table g = loadTable("設計用地中温度");
    EXPECT_GE(g.rows.size(), 15u);  // every city with a full year of normals
    for (size_t r = 0; r < g.rows.size(); ++r)
        for (int n = 2; n <= 8; ++n)
            EXPECT_GE(g.number(r, QString("Value%1").arg(n)), g.number(r, QString("Value%1").arg(n - 1)));
    // the annual means of the quoted 1991-2020 monthly normals: at 10 m the
    // design temperature is within half a degree of it, at 1 m well below
    const std::pair<long long, double> annualMean[] = {{13000, 15.8}, {1000, 9.2}, {47000, 23.3}};
    for (const auto& [id, tm] : annualMean) {
        const size_t t = findRow(g, {{"AreaPointID", id}});
        ASSERT_LT(t, g.rows.size()) << id;
        EXPECT_NEAR(g.number(t, "Value8"), tm, 0.5) << id;
        EXPECT_LT(g.number(t, "Value1"), tm - 2.0) << id;
    }
}
