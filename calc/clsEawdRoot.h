#pragma once
// One folder of the Expanded AMeDAS Weather Data (a CD-ROM or a copy on
// disk): reads its station list EAD/StnInfo.dat and, for the station made
// active, that station's record of the design-day file
// PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea. Never writes.
//
// The files are read as raw bytes and cut by byte position; every read is
// bounds-checked. File and folder names are matched without regard to case
// when the exact name is not there (a CD-ROM may show them in either case).

#include "calc/clsEawdLocationInformation.h"
#include "calc/clsEawdPlanWeatherData.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class clsEawdRoot
{
public:
    static const QString LocationInformationRelativePath; // "EAD/StnInfo.dat"
    static const QString PlanWeatherDataRelativePath;     // "PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea"

    // Stores the folder and reads the station list. An unusable folder gives
    // no station (LocationInformations is empty).
    void New_(const QString& dataFolderPath);

    const QString& DataFolderPath() const { return m_dataFolderPath; }
    // Changes the folder; reads nothing.
    void setDataFolderPath(const QString& path) { m_dataFolderPath = path; }
    QString LocationInformationFilePath() const;
    QString PlanWeatherDataFilePath() const;

    // All stations in file order; their numbers are distinct.
    const QList<std::shared_ptr<clsEawdLocationInformation>>& LocationInformations() const { return m_locations; }
    // The prefecture names of the stations, each once, in order of first
    // appearance.
    const QStringList& LocationPrefectureNames() const;
    // The stations of that prefecture (exact comparison), in file order.
    QList<std::shared_ptr<clsEawdLocationInformation>> GetLocationInformations(const QString& prefectureName) const;

    const std::shared_ptr<clsEawdLocationInformation>& ActiveLocationInformation() const { return m_active; }
    // Another station (by identity) becomes active and its design data is
    // read; the active station again reads nothing; none clears the design
    // data.
    void setActiveLocationInformation(const std::shared_ptr<clsEawdLocationInformation>& station);
    // The design data of the active station; none when no station is active
    // or its record could not be read.
    const std::shared_ptr<clsEawdPlanWeatherData>& ActivePlanWeatherData() const { return m_planData; }

    // What went wrong in the last read (the station list by New_, the design
    // data by setActiveLocationInformation), one line per problem, naming the
    // file or the station and day; empty when the read was clean. A missing
    // station list is not reported here: the caller sees no station. A
    // station list that is there but cannot be read (a folder, a named pipe,
    // a looping link, no permission), holds no station, or has a line cut
    // short or running on past the last column is named here (lines end at
    // CR LF, LF or CR alike), and so is a design-day file that is too short
    // for the highest station number of the list (cut short). Only regular
    // files are opened (platform/RegularFile.h).
    const QStringList& ReadMessages() const { return m_messages; }

    // Folder joined to a relative path with "/" between them ("\" in the
    // relative path is taken as "/"); an empty folder gives the relative path.
    static QString CombinePath(const QString& folder, const QString& relativePath);

private:
    bool ReadLocationInformations();
    void CheckPlanWeatherDataSize();
    bool ReadPlanWeatherData(const std::shared_ptr<clsEawdLocationInformation>& station);

    QString m_dataFolderPath;
    QList<std::shared_ptr<clsEawdLocationInformation>> m_locations;
    mutable std::optional<QStringList> m_prefectureNames;
    std::shared_ptr<clsEawdLocationInformation> m_active;
    std::shared_ptr<clsEawdPlanWeatherData> m_planData;
    QStringList m_messages;
};
