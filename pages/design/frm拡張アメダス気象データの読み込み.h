#pragma once
// The import of design weather days from an Expanded AMeDAS Weather Data
// folder (a CD-ROM or a copy on disk): the user picks a prefecture, a
// station, one cooling day for summer (day types 7-10) and one heating day
// for winter (1-6); autumn is always day type 11. The dialog shows the days'
// dates and their 24 hourly dry-bulb temperatures in a chart and hands the
// choice back. All reading of the weather files is the weather classes'.
//
// The opener sets LoadDataInformation (the earlier choice, used only to
// preselect), calls Load, shows the dialog modally, reads OK and, when true,
// LoadDataInformation and the three days. The load button stores the folder
// in the settings ("EawdFolder" under "Option"); Cancel, Esc and the close
// box hide the dialog with OK false and store nothing.
//
// Sound behaviours: a day type that the station's record lacks is left out
// of its list, so no missing day is ever asked for; a station whose record
// cannot be read or lacks the autumn day or every day of a season offers no
// choice; the load button is enabled only while all three days are chosen.
// What the weather classes found wrong in the files (a station list cut
// short, a repeated station number, a damaged design-day record) is shown
// below the station lists while that station list and station are in use,
// and added to the warning about a chosen folder that gives no station.
// While the folder shown gives no station (the default folder, or a chosen
// one without data), the same place says that nothing was found there.
// Help context 26.

#include "calc/clsEawdLoadDataInformation.h"
#include "calc/clsEawdPlanWeatherDayData.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QChart;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QLineSeries;
class QPushButton;
class QValueAxis;
class clsEawdLocationInformation;
class clsEawdRoot;

// Without the meta-object macro: moc cannot read the class's name.
class frm拡張アメダス気象データの読み込み : public QDialog
{
public:
    explicit frm拡張アメダス気象データの読み込み(QWidget* parent = nullptr);
    ~frm拡張アメダス気象データの読み込み() override;

    void SetLoadDataInformation(const clsEawdLoadDataInformation& Earlier);
    // A new record of the current selections.
    clsEawdLoadDataInformation LoadDataInformation() const;
    bool OK() const { return m_ok; }
    std::shared_ptr<clsEawdPlanWeatherDayData> SummerDayData() const { return m_days[0]; }
    std::shared_ptr<clsEawdPlanWeatherDayData> AutumnDayData() const { return m_days[1]; }
    std::shared_ptr<clsEawdPlanWeatherDayData> WinterDayData() const { return m_days[2]; }

    // Opens the folder of the settings (the file-system root by default) and
    // fills the lists.
    void Load();
    QString Folder() const { return m_folder; }

    // Actions of the buttons and of the user's choices in the lists.
    void cmdRefFolderPath_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void cboLocationPrefectureNames_Click();
    void cboLocationNames_Click();
    void cboDataType_Click();

    QLineEdit* txtFolderPath = nullptr;
    QPushButton* cmdRefFolderPath = nullptr;
    QComboBox* cboLocationPrefectureNames = nullptr;
    QComboBox* cboLocationNames = nullptr;
    QComboBox* cboSummerDataType = nullptr;
    QLabel* lblSummerDataDate = nullptr;
    QLabel* lblAutumnDataType = nullptr;
    QLabel* lblAutumnDataDate = nullptr;
    QComboBox* cboWinterDataType = nullptr;
    QLabel* lblWinterDataDate = nullptr;
    // The readers' messages, one per line; hidden when there is none.
    QLabel* lblReadMessages = nullptr;
    QChartView* chtTemperature = nullptr;
    QLineSeries* TemperatureSeries[3] = {}; // summer, autumn, winter
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

    // The entry text of a day type: its standard text, "基準  危険率=" and
    // its exceedance-rate text.
    static QString DayTypeText(const clsEawdPlanWeatherDayData& Day);
    // The first line below the station lists while the folder shown holds
    // no station.
    static QString NotFoundText();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    // The opened folder, or none when it holds no station; Messages takes
    // what the reader of the station list found wrong.
    std::unique_ptr<clsEawdRoot> OpenEawdRoot(const QString& Folder, QStringList& Messages) const;
    void ShowReadMessages();
    void FillPrefectureList();
    void FillLocationList(const QString& Prefecture);
    void FillDayDataLists();
    void ApplyDayData();
    void DrawTemperatureChart();

    clsEawdLoadDataInformation m_earlier;
    bool m_hasEarlier = false;
    QString m_folder;
    std::unique_ptr<clsEawdRoot> m_root;
    QList<std::shared_ptr<clsEawdLocationInformation>> m_shown;
    QStringList m_listMessages;    // of the station list in use
    QStringList m_stationMessages; // of the active station's design days
    std::shared_ptr<clsEawdPlanWeatherDayData> m_days[3];
    bool m_ok = false;
    QChart* m_chart = nullptr;
    QValueAxis* m_axisY = nullptr;
};
