#include "model/clsIndoorHeatSchedule.h"
#include "data/NameCutLog.h"

#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/modModelRecord.h"
#include "model/modUniqueName.h"
#include "platform/DaoRecordset.h"

namespace {

QString valueField(std::int32_t HourIndex)
{
    return QStringLiteral("Value") + QString::number(HourIndex + 1);
}

} // namespace

clsIndoorHeatSchedule::clsIndoorHeatSchedule(clsIndoorHeatSchedules* Parent, std::int32_t ID)
    : m_parent(Parent), m_id(ID)
{
    for (auto& kind : m_rates)
        kind.fill(QStringLiteral("1"));
}

void clsIndoorHeatSchedule::SetActiveTimeIndex(std::int32_t Index)
{
    if (Index >= 0 && Index < HourCount)
        m_activeTimeIndex = Index;
}

QString clsIndoorHeatSchedule::rateText(std::int32_t Kind) const
{
    return m_rates[std::size_t(Kind - 1)][std::size_t(m_activeTimeIndex)];
}

void clsIndoorHeatSchedule::setRateText(std::int32_t Kind, const QString& Value)
{
    m_rates[std::size_t(Kind - 1)][std::size_t(m_activeTimeIndex)] = Value;
}

double clsIndoorHeatSchedule::rate(std::int32_t Kind) const
{
    return modUtilityMath::ValDouble(rateText(Kind));
}

bool clsIndoorHeatSchedule::Equals(const clsIndoorHeatSchedule& Other) const
{
    if (m_name != Other.m_name || m_note != Other.m_note)
        return false;
    for (std::size_t h = 0; h < HourCount; ++h)
        for (std::size_t k = 0; k < KindCount; ++k)
            if (modUtilityMath::ValDouble(m_rates[k][h]) != modUtilityMath::ValDouble(Other.m_rates[k][h]))
                return false;
    return true;
}

void clsIndoorHeatSchedule::CopyFrom(const clsIndoorHeatSchedule& Other)
{
    m_name = Other.m_name;
    m_note = Other.m_note;
    m_rates = Other.m_rates;
}

void clsIndoorHeatSchedule::Load(DaoRecordset& ScheduleTable, DaoRecordset& DetailTable)
{
    m_name = modModelRecord::Text(ScheduleTable, QStringLiteral("Name"));
    m_note = modModelRecord::Text(ScheduleTable, QStringLiteral("Note"));
    DetailTable.SetIndex(QStringLiteral("Main"));
    for (std::int32_t kind = 1; kind <= KindCount; ++kind) {
        DetailTable.Seek(QStringLiteral("="), m_id, kind);
        if (DetailTable.NoMatch())
            continue;
        for (std::int32_t h = 0; h < HourCount; ++h)
            m_rates[std::size_t(kind - 1)][std::size_t(h)] = modModelRecord::Text(DetailTable, valueField(h));
    }
}

void clsIndoorHeatSchedule::Save(DaoRecordset& ScheduleTable, DaoRecordset& DetailTable)
{
    // Cut to the 255 bytes a text field of a data file holds; the schedule
    // shows the name it is stored with.
    m_name = NameCutLog::Cut(QStringLiteral("発熱スケジュール名"), m_name, modUniqueName::MaxNameBytes);
    ScheduleTable.SetValue(QStringLiteral("Name"), m_name);
    ScheduleTable.SetValue(QStringLiteral("Note"), m_note);
    for (std::int32_t kind = 1; kind <= KindCount; ++kind) {
        DetailTable.AddNew();
        DetailTable.SetValue(QStringLiteral("ID"), m_id);
        DetailTable.SetValue(QStringLiteral("DataType"), kind);
        for (std::int32_t h = 0; h < HourCount; ++h)
            DetailTable.SetValue(valueField(h), m_rates[std::size_t(kind - 1)][std::size_t(h)]);
        DetailTable.Update();
    }
}
