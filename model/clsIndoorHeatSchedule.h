#pragma once
// One indoor heat schedule: for each hour of the day the usage factors of the
// four internal heat sources of a room (1 lighting, 2 occupants, 3 equipment
// of kind 1, 4 equipment of kind 2), kept as the texts typed; 1 is the full
// gain. The rate members read and write the hour chosen by ActiveTimeIndex
// (hour index 0 to 23 = calculation hour 1 to 24).

#include <QString>

#include <array>
#include <cstdint>

class clsIndoorHeatSchedules;
class DaoRecordset;

class clsIndoorHeatSchedule
{
public:
    static constexpr std::int32_t HourCount = 24;
    static constexpr std::int32_t KindCount = 4;

    // A schedule of the collection with that ID: every rate "1", hour index 0.
    clsIndoorHeatSchedule(clsIndoorHeatSchedules* Parent, std::int32_t ID);

    clsIndoorHeatSchedules* Parent() const { return m_parent; }
    std::int32_t ID() const { return m_id; }

    QString Name() const { return m_name; }
    void SetName(const QString& Name) { m_name = Name; }
    QString Note() const { return m_note; }
    void SetNote(const QString& Note) { m_note = Note; }

    std::int32_t ActiveTimeIndex() const { return m_activeTimeIndex; }
    // Takes 0 to 23; any other value is ignored.
    void SetActiveTimeIndex(std::int32_t Index);

    QString LightRateText() const { return rateText(1); }
    void SetLightRateText(const QString& Value) { setRateText(1, Value); }
    QString HumanRateText() const { return rateText(2); }
    void SetHumanRateText(const QString& Value) { setRateText(2, Value); }
    QString ApplianceRateText() const { return rateText(3); }
    void SetApplianceRateText(const QString& Value) { setRateText(3, Value); }
    QString OtherApplianceRateText() const { return rateText(4); }
    void SetOtherApplianceRateText(const QString& Value) { setRateText(4, Value); }

    // The leading number of the rate text; 0 when it does not start with one.
    double LightRate() const { return rate(1); }
    double HumanRate() const { return rate(2); }
    double ApplianceRate() const { return rate(3); }
    double OtherApplianceRate() const { return rate(4); }

    // Same name and note (by character code) and the same numeric value of
    // every rate (1 equals 1.0); the hour chosen does not count.
    bool Equals(const clsIndoorHeatSchedule& Other) const;
    // Takes the name, note and all rate texts of Other; keeps its own ID,
    // parent and hour.
    void CopyFrom(const clsIndoorHeatSchedule& Other);

    // Reads Name and Note from the current row of ScheduleTable and the four
    // profiles from the rows of DetailTable (ID, DataType); a missing detail
    // row leaves that profile as it was.
    void Load(DaoRecordset& ScheduleTable, DaoRecordset& DetailTable);
    // Writes Name and Note into the row being added to ScheduleTable (the
    // caller stores it) and adds the four detail rows.
    // Writes the schedule; a name longer than its field is cut, and the
    // schedule keeps the name as stored.
    void Save(DaoRecordset& ScheduleTable, DaoRecordset& DetailTable);

private:
    QString rateText(std::int32_t Kind) const;
    void setRateText(std::int32_t Kind, const QString& Value);
    double rate(std::int32_t Kind) const;

    clsIndoorHeatSchedules* m_parent;
    std::int32_t m_id;
    QString m_name;
    QString m_note;
    std::array<std::array<QString, HourCount>, KindCount> m_rates; // kind, hour index
    std::int32_t m_activeTimeIndex = 0;
};
