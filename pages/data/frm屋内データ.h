#pragma once
// The indoor data window, document page 3 ("屋内データ"). Three tabs:
// "人体発生熱" (table 人体発生熱), "非空調室条件" with the sub-tabs
// "隣室温度差係数" and "隣室温度" (the two unconditioned-room tables), and
// "室内発熱スケジュール" (the document's indoor heat schedules: a name list,
// a 4 x 24 usage-rate grid, the note and a chart).
//
// Tabs are tab bars over frames that are shown and hidden (not stacked
// widgets), so that switching a tab does not reorder the children the edit
// manager's change check walks.
//
// Life cycle: Load sets the sample formula variables "to" = 32 and "tr" = 26
// on the shared evaluator, builds the grids and reads the three tables and
// the schedule list; Unload clears the evaluator's variables. DataUpdate
// commits a pending cell edit, writes the tab items 901/902 and stores the
// three tables when the change check found an edit or the document has no
// location yet (item 102), then flags every room for recalculation. The
// schedule grids change the model at once; the main window saves the model.
// Showing another schedule is no edit: the read-only note box stays out of
// the change check.
//
// Sound behaviours beyond the letter of the design: a row added by a store
// keeps its new record ID (a second store updates it instead of adding it
// again); data-file errors while loading, storing or registering are caught
// and reported; user schedules are registered with IDs from 100000; a
// document with more than 100 schedules grows the list to show them all.
#include "app/DocumentPage.h"
#include "pages/data/IndoorDataTables.h"

#include <array>
#include <cstdint>
#include <memory>

class FlexGrid;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSplitter;
class QTabBar;
class clsEditFlexGrid;
class clsEditManager;
class clsIndoorHeatSchedule;
class clsIndoorHeatSchedules;
class clsPopupMenu;
class QChart;
class QChartView;
class QLineSeries;

// Without the meta-object macro: moc cannot read the class's name.
class frm屋内データ : public DocumentPage
{
public:
    explicit frm屋内データ(QWidget* parent = nullptr);
    ~frm屋内データ() override;

    void Load() override;
    void Unload() override;
    void DataUpdate(bool& Cancel) override;
    void EnvironmentColorChanged() override;

    // --- Controls (public for the tests and the gallery) ---
    QTabBar* tabPage = nullptr;
    std::array<QWidget*, 3> fraPage{};
    FlexGrid* fgHumanHeat = nullptr;
    QPushButton* cmdHumanHeatUserDataRegist = nullptr;
    QTabBar* tabPageUnAir = nullptr;
    std::array<QWidget*, 2> fraPageUnAir{};
    FlexGrid* fgUnAirConRoomTempGap = nullptr;
    std::array<QLabel*, 3> lblUnAirConRoomTempGap{};
    QPushButton* cmdUnAirConRoomTempGapUserDataRegist = nullptr;
    FlexGrid* fgUnAirConRoomTemp = nullptr;
    QLabel* lblUnAirConRoomTemp = nullptr;
    QPushButton* cmdUnAirConRoomTempUserDataRegist = nullptr;
    QSplitter* sptIndoorHeatSchedule = nullptr;
    FlexGrid* fgIndoorHeatScheduleList = nullptr;
    QWidget* fraIndoorHeatScheduleData = nullptr;
    FlexGrid* fgIndoorHeatScheduleData = nullptr;
    QPlainTextEdit* txtIndoorHeatScheduleNote = nullptr;
    QLabel* lblIndoorHeatScheduleNote = nullptr;
    QLabel* lblIndoorHeatScheduleData = nullptr;
    QChartView* chtIndoorHeatScheduleData = nullptr;
    std::array<QPushButton*, 2> cmdNavi{};
    QPushButton* cmdIndoorHeatScheduleUserDataRegist = nullptr;

    clsEditManager* EditManager() const { return mclsEditManager; }
    clsEditFlexGrid* Wrapper(const FlexGrid* Grid) const;
    int UnAirTabIndex() const { return m_unAirTabIndex; }

    // Selects a main tab (1-3) or sub-tab (1-2) as a click would.
    void SelectTab(int Index);
    void SelectUnAirTab(int Index);

    // Ends a pending cell edit; false when it could not be committed.
    bool CommitEdit();
    void SaveData();

    // --- Schedules ---
    std::shared_ptr<clsIndoorHeatSchedule> ScheduleOfRow(int Row) const;
    void SetScheduleListRow(int Row, const std::shared_ptr<clsIndoorHeatSchedule>& Schedule);
    void ShowSchedule(const std::shared_ptr<clsIndoorHeatSchedule>& Schedule);
    void ShowCurrentSchedule();
    std::shared_ptr<clsIndoorHeatSchedule> NewScheduleForRow(int Row);
    void ListCellEdited(int Row, int Col);
    void RateCellEdited(int Row, int Col);
    void DrawScheduleChart(const std::shared_ptr<clsIndoorHeatSchedule>& Schedule, int HighlightRow);
    void RefreshNaviButtons();
    void NaviClick(int Index);
    // The series of the chart (lighting, occupants, general and other
    // equipment) and the emphasised one (0-3, -1 none).
    QLineSeries* ChartSeries(int Index) const { return m_series[size_t(Index)]; }
    int HighlightedSeries() const { return m_highlight; }
    // The series drawn in front: the emphasised profile again with its
    // markers, empty without emphasis; it has no legend entry.
    QLineSeries* FrontSeries() const { return m_front; }

    // --- Formula check of the temperature-difference grid ---
    void CheckTempGapCell(int Row, int Col);

    // --- Row deletion and registration ---
    void QueryDeleteRows(FlexGrid* Grid, int Row1, int Row2, bool& Cancel, bool IsCutMode);
    void RegistUserData(int Table); // 0 occupant heat, 1 temp. difference, 2 room temperature, 3 schedules

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildControls();
    // Sizes the rate grid to its content within the width of its pane.
    void FitScheduleGrid();
    void InitControls();
    void ConnectEvents();
    void LoadData();
    void LoadTable(FlexGrid* Grid, const IndoorDataTables::TableLayout& TableLayout, const class DaoRecordset& Table);
    QList<IndoorDataTables::Row> TableRows(FlexGrid* Grid, const IndoorDataTables::TableLayout& TableLayout, bool NamedOnly) const;
    void StoreTable(FlexGrid* Grid, const IndoorDataTables::TableLayout& TableLayout, const class DaoRecordset& Table,
                    bool InvalidateRooms);
    void LoadScheduleList();
    void ApplyAutumnColumns();
    void SetGridColors();
    void PopupMenuShow();
    void RefreshHelpContext();
    clsIndoorHeatSchedules* Schedules() const;

    clsEditManager* mclsEditManager = nullptr;
    clsPopupMenu* mPopupMenu = nullptr;
    QChart* m_chart = nullptr;
    std::array<QLineSeries*, 4> m_series{};
    QLineSeries* m_front = nullptr;
    int m_highlight = -1;
    int m_unAirTabIndex = 0;
    bool m_loaded = false;
    std::shared_ptr<clsIndoorHeatSchedule> m_shown;
};
