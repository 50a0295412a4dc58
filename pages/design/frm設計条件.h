#pragma once
// The design-conditions window, document pages 1 ("設計条件") and 2
// ("気象データ"). One class serves both: the creator calls New_ with the
// page mode before Load; both modes load and store every design condition,
// only the visible half differs.
//
// Page 1: the title fields (件名, 作成者, コメント, table Information), tab
// "気象条件・建物方位角" (weather district, construction site, site map with
// its zoom slider, the reference points of the climate families, the
// building azimuth correction with its compass) and tab "計算条件" (the
// calculation-condition grid with the calculation-hour picker, the autumn
// switch, the intermittent operation of slabs and underground walls, the
// store of the conditions as defaults). Page 2: the six tabs of the climate
// data with their grids, the ETD regional correction and the soil.
//
// Life cycle: Load builds the controls (InitControls), applies the option
// colours and reads the document (LoadDesignConditions); DataUpdate commits
// the active control and stores everything (SaveDesignConditions) or
// cancels when a text box refuses its value; nothing is stored at Unload.
// The store marks the document modified and flags every room only when the
// edit manager's change check found a difference (or the document has no
// stored district yet); the two tab items are written on every store.
//
// Source files:
//   frm設計条件.cpp         frame, life cycle, DataUpdate, pop-up menu, tabs,
//                           keys
//   frm設計条件Setup.cpp    the controls of both pages and InitControls
//                           (grid shapes, titles, formats, row keys, lists)
//   frm設計条件Store.cpp    LoadDesignConditions, SaveDesignConditions, the
//                           title fields, the calculation-condition defaults
//   frm設計条件Site.cpp     weather district, reference data sets, site map,
//                           reference-point captions
//   frm設計条件Weather.cpp  ETD regional correction, weather-page layout by
//                           the autumn switch, grid colours
//   frm設計条件Climate.cpp  the climate-data families: load of a data set
//                           into the grids, write to the document and the
//                           user data, hourly temperatures from the daily
//                           pattern, the controls following the selection
//   frm設計条件Input.cpp    input handlers: azimuth correction, calculation
//                           grid and hour picker, autumn option, soil, name
//                           boxes, the edits of the climate-data grids
//   frm設計条件UserData.cpp the families' edit mode and the user's own data
//                           sets: Edit, register, Delete
//   frm設計条件Method.cpp   the air-temperature method: its option, the
//                           control states it sets, the lowest monthly
//                           normal, the import of design weather days
//
// Sound behaviours beyond the letter of the design: grid event locks and
// redraw switches are held by scope guards (an error during a load never
// leaves the grids ignoring later edits); the last district of the settings
// is applied only to a document without a district (item 102 missing or 0);
// non-numeric cells of the ETD correction are refused with a message naming
// the cell before anything is stored; the calculation defaults mark the
// master data modified; an azimuth correction out of range is never stored;
// registering and deleting the user's climate sets are refused while no user
// data file is open, and only the user's own sets are ever deleted; after a
// confirmed change of the air-temperature method the hourly family takes its
// own district reference; the relative azimuth of the apparent solar
// altitude is reduced to a half circle, so north walls get their afternoon
// sun; the lowest monthly normal of a user's hourly set is never looked up
// among the daily sets, which are numbered on their own.

#include "app/DocumentPage.h"
#include "pages/design/AreaMapProjection.h"
#include "pages/design/ClimateFamilyRecords.h"
#include "pages/design/DesignConditionItems.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class FlexGrid;
class JapanMapView;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QTabBar;
class QToolButton;
class clsEditFlexGrid;
class clsEditManager;
class clsGraphic;
class clsPopupMenu;
class frm計算時刻の選択;
class frm拡張アメダス気象データの読み込み;
class AirTempRecord;
class clsEawdPlanWeatherDayData;

// Without the meta-object macro: moc cannot read the class's name; signals
// of the controls are taken with lambdas.
class frm設計条件 : public DocumentPage
{
public:
    // The families of climate data, in the order of items 303-309.
    enum ClimateDataFamily {
        FamilyAirTemp = 0,
        FamilyAirTempTime,
        FamilyGlassSunlight,
        FamilySunPosition,
        FamilyETD,
        FamilyGroundTemp,
        FamilyDirStoreHeat,
        FamilyCount
    };

    // One entry of the district list: decimal degrees and the stored
    // degrees.minutes; all 0 for a district without a 地点 row.
    struct AreaPointLocation {
        double Latitude = 0;
        double Longitude = 0;
        double Ido = 0;
        double Keido = 0;
    };
    struct DayPattern {
        QString Name;
        std::array<double, 24> Values{};
    };

    explicit frm設計条件(QWidget* parent = nullptr);
    ~frm設計条件() override;

    // A new window for page 1 or 2, its mode set (New_), not yet loaded.
    static std::unique_ptr<DocumentPage> Create(int PageType, QWidget* parent);

    // 1 design conditions, 2 weather data; before Load.
    void New_(int PageMode);
    int PageMode() const { return m_pageMode; }

    // DocumentPage
    void Load() override;
    // Unload ends the page's input handling first (StopInputHandlers).
    void Unload() override;
    void DataUpdate(bool& Cancel) override;
    // The azimuth correction and the ETD area-correction cells the page
    // would refuse go back to their earlier values; the rest is stored.
    QStringList StoreAllItCan() override;
    void EnvironmentColorChanged() override;

    // Ends the edit or validation of the active control; false when a text
    // box refused its value.
    bool CommitPendingEdit();

    // --- Store (frm設計条件Store.cpp) ---
    void LoadDesignConditions();
    void SaveDesignConditions();
    void LoadDocumentTitle();
    void SaveDocumentTitle();
    // The general items as the controls show them.
    DesignConditionItems ItemsFromControls() const;
    // The calculation conditions shown, as the defaults of new documents
    // (items 201, 202, 205-218).
    QList<QPair<std::int32_t, QString>> CalcConditionDefaults() const;
    void StoreCalcConditionDefaults();
    void cmdCalcConditionResist_Click();

    // --- Site (frm設計条件Site.cpp) ---
    void cboAreaPoint_Click();
    void ApplyAreaPoint(std::int32_t AreaPointID);
    void DrawAreaMap();
    AreaMapProjection MapProjection() const;
    void RefreshAreaPointCaptions();
    std::int32_t SiteAirTempAreaPointID() const;
    // The name of a family's data set: a master location's name, else the
    // text of its name box.
    QString FamilySourceName(int Family) const;

    // --- Weather page (frm設計条件Weather.cpp) ---
    void UpdateETDAreaRevise(bool FromDocument, int Target);
    void ApplyETDAreaReviseCheck();
    QString AirTempSourceName() const;
    QString ETDSourceName() const;
    // False (with the message shown) when a correction cell is not a number.
    bool CheckETDAreaRevise();
    void ArrangeWeatherDataPage();
    void ApplyGridColors();
    int AirTempCalcType() const;

    // --- Climate-data families (frm設計条件Climate.cpp) ---
    // Loads data set ID (0 document, 1-99999 master, from 100000 user) into
    // the family's grids and sets its controls from its combo's selection.
    void LoadClimateFamily(int Family, std::int32_t ID);
    void LoadAirTemp(std::int32_t ID);
    void LoadSunPosition(std::int32_t ID);
    // The tangents of the apparent solar altitude: the document's stored
    // ones for ID 0, a master set's while the azimuth correction is 0,
    // computed otherwise.
    void LoadSunAngle(std::int32_t ID);
    // Recomputes fgSunAngle from fgSunPosition and the azimuth correction:
    // Hour 0 all hours, 5-19 that hour's column only; with no correction
    // and a master set selected its stored tangents are read instead.
    void CalcApparentSolarAltitude(int Hour);
    // The building's azimuth correction: the number its box shows (0 when
    // the box holds no number).
    double AzimuthCorrection() const;
    // Writes the family's grids under DataID: 0 the document, else the user
    // data.
    void WriteClimateFamily(int Family, std::int32_t DataID);
    void LoadAllClimateFamilies(const std::array<std::int32_t, FamilyCount>& IDs);
    void WriteAllClimateFamiliesToDocument();
    // The hourly temperatures and humidities of fgAirTempTime from the
    // daily values and patterns.
    void CalcHourlyFromDailyPattern();
    // Edit button, name box and cell locks of a family after a load.
    void ApplyFamilyControls(int Family);
    AirTempRecord AirTempFromControls() const;
    FlexGrid* FamilyGrid(int Family) const;
    static const ClimateFamilyLayout* FamilyLayout(int Family);
    // Why a locked cell of the family's Grid takes no paste, as a clause
    // ending in 「ため」 and as one that joins the next reason; empty where
    // the lock is the row's own (the daily values' autumn row), which the
    // column's word names.
    std::pair<QString, QString> LockedClimateReason(int Family, const FlexGrid* Grid, int Row, int Col) const;

    // --- Edit mode and the user's data sets (frm設計条件UserData.cpp) ---
    // No selection, the name box open, the family's values editable.
    void EnterEditMode(int Family);
    void cmdEdit_Click(int Family);
    // Registers the family's values in the user data under the name in its
    // box. The box ("地点:") is a name box: a name of blanks alone typed,
    // committed or pasted is refused with the field's word when the box is
    // left or the page stores, and the earlier name comes back; a blank
    // name the box held already is asked for; no set is ever registered
    // under a blank name.
    void cmdSave_Click(int Family);
    void cmdDelete_Click(int Family);

    // --- Air-temperature method (frm設計条件Method.cpp) ---
    int GetAirTempCalcType() const { return AirTempCalcType(); }
    void ApplyAirTempCalcType(int Method);
    void SetAirTempDataTypeEnabled(bool Enabled);
    // Whether the site's monthly normals and the lowest monthly normal are
    // the document's own (typed): under method 3, or with no set selected
    // in the method's family.
    bool SiteNormalsOpen() const;
    // Records the method applied (option 0's Tag), its caption and help.
    void RecordAirTempCalcType(int Type);
    // The caption over the hourly grid for a method.
    static QString AirTempCalcTypeCaption(int Type);
    // A family's combo chose an entry: by the user, a new ID loads.
    void cboFamily_Click(int Family, bool ByUser);
    // A text box read-only with the button-face colour, or open with the
    // window colour.
    static void SetBoxLocked(QLineEdit* Box, bool Locked);
    // The lowest monthly normal from the document's design temperatures, or
    // from the set of the method in force.
    void ShowMonthAvgMinDB(bool FromDocument);
    void cmdLoadEawd_Click();
    // Runs the import dialog; true when it was confirmed and its days taken.
    bool RunEawdImportDialog();
    // The hourly grid from the three imported design days.
    void FillAirTempTimeFromEawd();
    // The import dialog is run through this function (tests replace it).
    std::function<void(frm拡張アメダス気象データの読み込み&)> RunEawdDialog;
    std::shared_ptr<clsEawdPlanWeatherDayData> EawdSummerDayData;
    std::shared_ptr<clsEawdPlanWeatherDayData> EawdAutumnDayData;
    std::shared_ptr<clsEawdPlanWeatherDayData> EawdWinterDayData;

    // --- Input handlers (frm設計条件Input.cpp) ---
    void ApplyConditionsTab();
    void ApplyWeatherDataTab();
    // The boxes take every key; their whole texts are judged when the entry
    // ends (focus out, Return, the page's store). The azimuth correction: a
    // number beyond its range is refused with a message box and the focus
    // stays (false); a text that is no number gives the box back its last
    // correction and the status bar quotes it.
    bool txtDirAngleRevision_Validate();
    void udDirAngleRevision_Change(int Step);
    void txtMonthAvgMinDB_Change();
    // The lowest monthly normal, judged only when the user changed its text
    // (modDesignConditions::EnterMonthAvgMinDB): a refused text gives the
    // box back the text it had and the status bar quotes it; a text the
    // program put into the box (also into the locked box) stays untouched.
    void txtMonthAvgMinDB_Validate();
    void txtNetudendouritu_Change();
    void cboDojyouSyurui_Click();
    // txtNetudendouritu shows the conductivity of soil entry Index written in
    // the box's number format, as leaving the box would write it.
    void ShowSoilConductivity(int Index);
    // Disconnects the handlers and event filters of the page's boxes and
    // grids (modUtilityForm::DetachControls). The boxes judge their texts
    // when the focus leaves them, and the focus leaves a box as an unloaded
    // page leaves the main window and while the page is destroyed: an
    // unloaded page judges, stores and tells nothing, and no handler reaches
    // a page whose members are going.
    void StopInputHandlers();
    void optCalcAutumn_Click();
    // A change of the design-temperature method. Leaving an edited set asks
    // first; the imported design days are asked for (when none are held)
    // before anything changes, so that a No or a cancelled import leaves the
    // page wholly as it was.
    void optAirTempCalcType_Click();
    void chkGroundIntermittentRunning_Click();
    void fgCalcCondition_CellButtonClick(int Row, int Col);
    void fgCalcCondition_AfterEdit(int Row, int Col);
    // The end of a cell edit in a climate-data grid: the family enters its
    // edit mode, the value is pulled into its range and derived values
    // follow.
    void ClimateGrid_AfterEdit(FlexGrid* Grid, int Row, int Col);
    void fgDayPatternBase1_ChangeEdit();
    void ShowPopupMenu();
    // The calculation-hour picker is run through this function (tests
    // replace it); it shows the dialog modally and returns when it closed.
    std::function<void(frm計算時刻の選択&)> RunCalcTimePicker;

    // --- Window state ---
    int ConditionsTabIndex = 1;
    int WeatherDataTabIndex = 1;
    std::vector<AreaPointLocation> AreaPointLocations;
    DayPattern DayPatterns[2][4];
    std::vector<QString> SoilConductivities;
    std::int32_t AirTempDataType = 1;
    std::int32_t DesignTempEditID = 0;
    clsEawdLoadDataInformation EawdLoadDataInformation;

    clsEditManager* EditManager() const { return mclsEditManager.get(); }
    clsPopupMenu* PopupMenu() const { return mPopupMenu.get(); }
    clsEditFlexGrid* Wrapper(FlexGrid* Grid) const;

    // --- Controls (names of the window's design) ---
    QWidget* fraPage[2] = {};
    // Tab strips over their frames (the frames are shown and hidden, never
    // raised, so that the order of the controls stays that of the design).
    QTabBar* tabPageAreaPoint = nullptr;
    QTabBar* tabPageAreaData = nullptr;
    QWidget* fraPageAreaPoint[2] = {};
    QWidget* fraPageAreaData[6] = {};
    QLineEdit* txtDocumentName = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtCommentName = nullptr;
    // Page 1, tab 1.
    QComboBox* cboAreaPoint = nullptr;
    QLineEdit* txtAreaName = nullptr;
    JapanMapView* picJapanMap = nullptr;
    QSlider* sldMapScale = nullptr;
    QLabel* lblAreaPointTitle[6] = {};
    QLabel* lblAreaPoint[6] = {};
    QLineEdit* txtDirAngleRevision = nullptr;
    QToolButton* udDirAngleRevision[2] = {}; // up, down
    QLabel* picDirAngleRevision = nullptr;
    // Page 1, tab 2.
    FlexGrid* fgCalcCondition = nullptr;
    QRadioButton* optCalcAutumn[2] = {};
    QCheckBox* chkGroundIntermittentRunning = nullptr;
    FlexGrid* fgGroundIntermittentRunning = nullptr;
    QCheckBox* chkGroundIntermittentDirHeatStoreAdvance = nullptr;
    QPushButton* cmdCalcConditionResist = nullptr;
    // Page 2.
    QComboBox* cboFamily[FamilyCount] = {}; // cboAirTemp ... cboDirStoreHeat
    QLineEdit* txtFamily[FamilyCount] = {}; // txtAirTemp ... txtDirStoreHeat
    QPushButton* cmdFamilyEdit[FamilyCount] = {};   // cmdAirTempEdit ...
    QPushButton* cmdFamilySave[FamilyCount] = {};   // cmdAirTempSave ... (register)
    QPushButton* cmdFamilyDelete[FamilyCount] = {}; // cmdAirTempDelete ...
    QPushButton* cmdLoadEawd = nullptr;
    QGroupBox* fraAirTempAreaPoint = nullptr;
    QGroupBox* fraAirTempTimeAreaPoint = nullptr;
    QRadioButton* optAirTempCalcType[3] = {};
    QLineEdit* txtEawdLoadDataInformation = nullptr;
    QGroupBox* fraDayPatternBase = nullptr;
    QWidget* fraDayPatternBase3 = nullptr;
    QComboBox* cboAirTempDataType = nullptr;
    FlexGrid* fgDayPatternBase1 = nullptr;
    FlexGrid* fgDayPatternBase2 = nullptr;
    QLabel* lblAirTempName = nullptr;
    FlexGrid* fgAirTempTime = nullptr;
    FlexGrid* fgGlassSunlight = nullptr;
    FlexGrid* fgSunPosition = nullptr;
    QLabel* lblSunAngle = nullptr;
    FlexGrid* fgSunAngle = nullptr;
    FlexGrid* fgETD = nullptr;
    QGroupBox* fraETDAreaRevise = nullptr;
    QCheckBox* chkETDAreaRevise = nullptr;
    FlexGrid* fgETDAreaRevise = nullptr;
    QLabel* lblETDAreaRevise[2] = {};
    FlexGrid* fgGroundTemp = nullptr;
    QLineEdit* txtMonthAvgMinDB = nullptr;
    QComboBox* cboDojyouSyurui = nullptr;
    QLineEdit* txtNetudendouritu = nullptr;
    FlexGrid* fgDirStoreHeat = nullptr;

    // The grids in the order of their set-up.
    QList<FlexGrid*> Grids() const;

    // Row keys of the climate-data grids: the table keys a data row belongs
    // to, by title column (0-2), kept in the row's data (the cells' own data
    // values hold the editing framework's cell attributes); 0 when none.
    static std::int32_t RowKey(const FlexGrid* Grid, int Row, int Col);
    static void SetRowKey(FlexGrid* Grid, int Row, int Col, std::int32_t Key);
    // The data rows of a grid whose season key (column SeasonCol) is 2.
    static QList<int> AutumnRows(const FlexGrid* Grid, int SeasonCol);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Keeps a climate-set name refused as the focus went to its 登録.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void BuildControls();
    QWidget* BuildPage1();
    QWidget* BuildPage2();
    void InitControls();
    void ShapeCalcCondition();
    void ShapeGrids();
    void FillAreaPointList();
public:
    // Refills the family combos: Start 0 all, 1-7 only family Start - 1.
    void FillClimateDataCombos(int Start = 0);
    // The reference set of a family named by the selected weather district
    // (0 when none).
    std::int32_t SiteReferenceID(int Family) const;

private:
    void FillDayPatterns();
    void FillSoilList();
    void GenerateGridRows();
    void ConnectHandlers();
    // Fits a grid to its content (clsEditFlexGrid::AutoFitSize; 1 width,
    // 2 height) and keeps that size in the page's layout.
    void FitGrid(FlexGrid* Grid, int Flags, int ExtraHeightTwips = 0);
    void DrawOrientation();
    bool IsActiveControl(const QWidget* Control) const;
    // Selects the entry of Combo whose item data is ID (none when absent).
    static void SelectItemData(QComboBox* Combo, std::int32_t ID);
    void SetHelp(int ContextID);
    void PutValues(FlexGrid* Grid, const ClimateValues& Values);
    static ClimateValues TakeValues(const FlexGrid* Grid, const ClimateFamilyLayout& Layout);

    // The items read by the last LoadDesignConditions (the document's own
    // sources for ApplyAreaPoint(0)).
    DesignConditionItems m_loadedItems;
    int m_pageMode = 1;
    bool m_loaded = false;
    // The family's name was refused as the focus went to its 登録, which
    // then registers nothing and says why.
    bool m_saveNameRefused[FamilyCount] = {};
    bool m_angleMessageShown = false;
    // The status bar tells of a refused azimuth correction.
    bool m_angleRefusalShown = false;
    // The lowest monthly normal's text before the user's edit: the one the
    // program put into the box or the last one accepted.
    QString m_monthAvgMinDBKept;
    // The status bar tells of a refused lowest monthly normal.
    bool m_monthAvgMinDBRefusalShown = false;
    std::unique_ptr<clsEditManager> mclsEditManager;
    std::unique_ptr<clsPopupMenu> mPopupMenu;
    std::unique_ptr<clsGraphic> OrientationGraphic;
};
