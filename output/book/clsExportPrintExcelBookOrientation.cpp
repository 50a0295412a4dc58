// Report kind 2: "建物方位・太陽位置・温湿度条件", the outdoor design basis of
// the project on one page: the orientation diagram, the azimuths of the
// eight wall directions, the sun position, the directional heat-storage
// values, the hourly design temperature and humidity with the relative
// humidity and enthalpy worked out from them and the climate data sets in
// use; the summer sheet adds the winter values and the daily-variation
// basis. The autumn twin is filled when the autumn switch is on.
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/clsHeatCalcFunctions.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "output/book/BookError.h"
#include "output/book/BookTitles.h"
#include "ui/clsGraphic.h"

#include <QImage>

#include <cmath>

namespace {

// A climate-table value as the sheet shows it (the climate tables store
// their values as texts).
QVariant cellValue(const DaoValue& value)
{
    return clsExportPrintExcelBook::tableValue(value, true);
}

// The row of a document or master table found by its Main key, or nothing
// (the copy is closed by the caller's scope).
class Row
{
public:
    Row(const DaoRecordset& table, const QList<DaoValue>& key) : m_copy(table.Clone())
    {
        m_copy.SetIndex(QStringLiteral("Main"));
        m_copy.Seek(QStringLiteral("="), key);
        m_found = !m_copy.NoMatch();
    }
    ~Row() { m_copy.Close(); }
    Row(const Row&) = delete;
    Row& operator=(const Row&) = delete;

    bool Found() const { return m_found; }
    DaoValue Value(const QString& field) const { return m_copy.Value(field); }

private:
    DaoRecordset m_copy;
    bool m_found = false;
};

} // namespace

QString clsExportPrintExcelBook::LatitudeCaption(double Latitude)
{
    const double degrees = std::floor(Latitude);
    const QString fraction = QString::number(Latitude - degrees, 'f', 2);
    return QStringLiteral("建物方位・太陽位置図 (北緯 ") + QString::number(std::int64_t(degrees)) + QStringLiteral("°")
           + fraction.mid(2) + QStringLiteral("´)");
}

double clsExportPrintExcelBook::DirectionAzimuth(std::int32_t Index, double Correction)
{
    double azimuth = (Index - 4) * 45 + Correction;
    if (azimuth <= -180)
        azimuth += 360;
    return azimuth;
}

void clsExportPrintExcelBook::PrintOrientationSheet(bool Selected)
{
    QString summer, autumn;
    if (!modelSheets(2, Selected, summer, autumn))
        return;
    orientationPass(summer, 1);
    if (!AutumnSwitch)
        deleteSheet(autumn);
    else
        orientationPass(autumn, 2);
}

void clsExportPrintExcelBook::orientationPass(const QString& sheet, std::int32_t Season)
{
    clsDataDocument& document = *clsDataDocument::Current();
    clsDocumentGeneral& general = *m_general;
    const bool dailyVariation = general.ValueLong(302) == 1;

    m_engine->BeginSheet(sheet);
    m_engine->SetField(1, false, informationText(QStringLiteral("Name")));
    m_engine->SetField(2, false, general.ValueText(103));
    m_engine->SetField(3, false, LatitudeCaption(general.ValueDouble(104)));

    // The diagram drawn at 84.7 mm square and placed in the box of fields 4
    // and 5; it goes in as an image, so no picture file is left behind.
    const double twips = 1440.0 / 25.4 * 84.7;
    QImage picture(320, 320, QImage::Format_RGB32);
    clsGraphic().DrawOrientation(picture, modUtilityMath::NumberText(general.ValueDouble(106)));
    m_engine->AddFieldPicture(4, picture, std::round(twips), std::round(twips), true, 0, 0);

    m_engine->SetField(561, false, general.ValueDouble(106));
    m_engine->SetField(11, false, general.ValueText(dailyVariation ? 351 : 352));
    for (std::int32_t i = 12; i <= 16; ++i)
        m_engine->SetField(i, false, general.ValueText(341 + i));

    for (std::int32_t type = 1; type <= 2; ++type) {
        const Row sun(document.rs太陽位置, {DaoValue(0), DaoValue(Season), DaoValue(type)});
        for (std::int32_t h = 5; sun.Found() && h <= 19; ++h)
            m_engine->SetField((type == 1 ? 101 : 121) + h - 5, false, cellValue(sun.Value(QStringLiteral("Value%1").arg(h))));
    }
    for (std::int32_t k = 0; k < 8; ++k)
        m_engine->SetField(141 + k, false, DirectionAzimuth(k, general.ValueDouble(106)));
    {
        const Row storage(document.rs方位蓄熱負荷の特性値, {DaoValue(0)});
        if (storage.Found()) {
            m_engine->SetField(161, false, cellValue(storage.Value(QStringLiteral("Base"))));
            for (std::int32_t i = 1; i <= 3; ++i) {
                m_engine->SetField(161 + i, false, cellValue(storage.Value(QStringLiteral("Interior%1").arg(i))));
                m_engine->SetField(164 + i, false, cellValue(storage.Value(QStringLiteral("Perimeter%1").arg(i))));
            }
        }
    }

    hourlyDesignValues(Season, 200, 290, 230, 260);
    if (Season == 1) {
        hourlyDesignValues(3, 400, 490, 430, 460);
        if (dailyVariation) {
            const Row design(document.rs設計用温湿度, {DaoValue(0)});
            std::int32_t patterns[2]{0, 0};
            if (design.Found()) {
                m_engine->SetField(351, false, cellValue(design.Value(QStringLiteral("MinDB1"))));
                m_engine->SetField(352, false, cellValue(design.Value(QStringLiteral("MaxDB1"))));
                m_engine->SetField(551, false, cellValue(design.Value(QStringLiteral("MinDB3"))));
                m_engine->SetField(552, false, cellValue(design.Value(QStringLiteral("MaxDB3"))));
                const DaoValue p1 = design.Value(QStringLiteral("PatternDB1"));
                const DaoValue p3 = design.Value(QStringLiteral("PatternDB3"));
                patterns[0] = p1.IsNull() ? 0 : std::int32_t(p1.ToDouble());
                patterns[1] = p3.IsNull() ? 0 : std::int32_t(p3.ToDouble());
            }
            clsDataMaster* master = clsDataMaster::Current();
            for (std::int32_t kind = 1; master && kind <= 2; ++kind) {
                const Row pattern(master->rs無次元化日変動率, {DaoValue(kind), DaoValue(patterns[kind - 1])});
                if (!pattern.Found())
                    continue;
                const std::int32_t base = kind == 1 ? 320 : 520;
                m_engine->SetField(base, false, cellValue(pattern.Value(QStringLiteral("Name"))));
                for (std::int32_t h = 1; h <= 24; ++h)
                    m_engine->SetField(base + h, false, cellValue(pattern.Value(QStringLiteral("Value%1").arg(h))));
            }
        } else {
            for (std::int32_t h = 1; h <= 24; ++h) {
                m_engine->SetField(320 + h, false, QStringLiteral("-"));
                m_engine->SetField(520 + h, false, QStringLiteral("-"));
            }
            for (std::int32_t field : {351, 352, 551, 552})
                m_engine->SetField(field, false, QStringLiteral("-"));
        }
    }
    m_engine->SetField(571, false, dailyVariation ? QStringLiteral(" (無次元化日変動率で計算)") : QStringLiteral(" (時刻別データを使用)"));
    m_engine->FlushPage();
    m_engine->EndSheet();
}

void clsExportPrintExcelBook::hourlyDesignValues(std::int32_t Season, int TempBase, int HumidityBase, int RHBase,
                                                 int EnthalpyBase)
{
    clsDataDocument& document = *clsDataDocument::Current();
    for (std::int32_t type = 1; type <= 2; ++type) {
        const Row row(document.rs設計用温湿度時刻別, {DaoValue(0), DaoValue(Season), DaoValue(type)});
        for (std::int32_t h = 1; row.Found() && h <= 24; ++h)
            m_engine->SetField((type == 1 ? TempBase : HumidityBase) + h, false,
                               cellValue(row.Value(QStringLiteral("Value%1").arg(h))));
    }
    // Relative humidity and enthalpy of an hour whose temperature or
    // humidity is missing stay blank rather than showing values of zeros.
    // An hour holding more vapour than saturated air shows (and works with)
    // the saturation humidity ratio, as the calculation does.
    for (std::int32_t h = 1; h <= 24; ++h) {
        const QString t = m_engine->GetField(TempBase + h, false).toString().trimmed();
        const QString x = m_engine->GetField(HumidityBase + h, false).toString().trimmed();
        if (t.isEmpty() || x.isEmpty())
            continue;
        const double tv = modUtilityMath::ValDouble(t);
        double xv = modUtilityMath::ValDouble(x);
        const double bounded = m_heatCalc->SaturationBoundedHumidityRatio(tv, xv);
        if (bounded < xv) {
            xv = bounded;
            m_engine->SetField(HumidityBase + h, false, xv);
        }
        m_engine->SetField(RHBase + h, false, m_heatCalc->RelativeHumidity(tv, xv));
        m_engine->SetField(EnthalpyBase + h, false, m_heatCalc->Enthalpy(tv, xv));
    }
}
