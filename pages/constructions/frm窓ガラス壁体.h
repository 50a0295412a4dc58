#pragma once
// The constructions page (document page 4, "窓ガラス・壁体"): the editor of
// the open document's construction catalogue. A tab per kind (WallTypeID
// 1-9), the list of the kind's constructions on the left, and on the right
// the entry page of the kind with the construction of the list's current
// row: eaves (page 0), window glass (page 1), walls, roofs and floors with
// their layers (pages 2-4).
//
// The shown construction is the catalogue's own object. Showing it
// (ShowWall) takes the edit manager's change baseline; leaving an entry
// control and DataUpdate store the whole entry page (StoreWall) when the
// manager reports a change, which marks the document modified and flags
// every room for recalculation.
//
// Source files:
// - frm窓ガラス壁体.cpp: life cycle, kinds and tabs, the list and its rows,
//   navigation, new constructions and symbols, main-window events, pop-up
//   menu;
// - frm窓ガラス壁体Setup.cpp: the controls, their set-up and colours;
// - frm窓ガラス壁体Entry.cpp: ShowWall and StoreWall;
// - frm窓ガラス壁体Glass.cpp: the window-glass page and the new-construction
//   defaults;
// - frm窓ガラス壁体Eaves.cpp: the eaves page;
// - frm窓ガラス壁体Layers.cpp: the layer grid, the section drawing and the
//   heat-transmission values;
// - frm窓ガラス壁体ListEdit.cpp: copy, cut, paste, insert and delete of list
//   rows and layer rows.
//
// Modal pickers are shown through ShowModal, which tests replace to answer
// them.

#include "app/DocumentPage.h"
#include "model/WallLayerData.h"
#include "pages/constructions/clsGlassClassList.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class EntryRuling;
class FlexGrid;
class QComboBox;
class QDialog;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class clsEditFlexGrid;
class clsEditManager;
class clsPopupMenu;
class clsWall;
class clsWalls;
class frm壁体材料の選択;
class frm壁体材料図の選択;

class frm窓ガラス壁体 : public DocumentPage
{
public:
    explicit frm窓ガラス壁体(QWidget* parent = nullptr);
    ~frm窓ガラス壁体() override;

    // DocumentPage
    void Load() override;
    void Unload() override;
    void DataUpdate(bool& Cancel) override;
    // Eaves heights the page would refuse (h' + Lo above H) are stored as
    // they were; the rest of the entry page is stored.
    QStringList StoreAllItCan() override;
    void MasterDataChanged() override;
    void EnvironmentColorChanged() override;

    // Ends a pending edit of the active control; false when the control's
    // check refused (the eaves dimensions).
    bool CommitActiveEdit();

    // How a modal picker is shown (default: exec); tests answer them here.
    std::function<void(QDialog&)> ShowModal;

    // --- Page state ---
    std::int32_t CurrentWallTypeID = 1;
    int CurrentPage = -1;
    std::shared_ptr<clsWall> CurrentWall;
    struct ListPosition {
        int TopRow = -1;
        int Row = -1;
    };
    std::array<ListPosition, 9> ListPositions;
    std::int32_t CurrentGlassClassList = 1;
    // The glass class whose name, kind and values the page shows (the one
    // last chosen in a list, or the shown glass's own): the class stored.
    // The list a tab shows may highlight another class (the other list's
    // first item), which is not chosen until clicked or chosen by keys.
    // Belong 0: no class is shown, and the glass keeps its own.
    struct GlassClassChoice {
        std::int32_t Belong = 0;
        std::int32_t ID = 0;
    };
    GlassClassChoice m_glassClassChosen;

    // --- Operations of the frame ---
    void SelectWallType(std::int32_t WallTypeID);
    void LoadWallList(std::int32_t WallTypeID);
    void SetListRow(int Row, const clsWall* Wall);
    std::int32_t GetRowWallID(int Row) const;
    void SetRowWallID(int Row, std::int32_t ID);
    void ShowRowWall(int Row);
    std::shared_ptr<clsWall> CreateWall(int Row, std::int32_t WallTypeID, const QString& Name);
    void StoreRowWall(int Row, const std::shared_ptr<clsWall>& Wall);
    QString GetNameAtOrAbove(int Row) const;
    QString GetNewWallName(std::int32_t WallTypeID, const QString& BaseName) const;
    void RefreshNaviButtons();
    void RefreshTabImage(std::int32_t WallTypeID);
    void SetGridColors();
    void NewWallClick();
    // The focus to where a new construction is entered first: the eave
    // type button, the first glass-class list, the layer grid.
    void FocusNewWallEntry();
    void NaviClick(int Index);
    // The symbol field of the visible entry page was left.
    void WallNameValidate();
    // The symbol cell of a list row changed by the user (typed into its
    // editor, pasted onto it).
    void ListCellEdited(int Row, int Col);
    // The symbol Text given to the construction of list row Row by its list
    // cell or by the symbol box (which drops the blanks around it), by one
    // rule: a text that would leave the symbol empty or blanks alone is
    // refused with the
    // name rule's word (modTextEntry::NameRefusal) and the construction
    // keeps its symbol; an empty row takes a symbol as a new construction
    // of the kind (true). The list and the box then show the symbol stored.
    bool ApplyWallName(int Row, const QString& Text);
    // The caption the symbol is named by in the words: 記号.
    static QString SymbolCaption();
    void ShowPopupMenu();

    // --- Entry display and commit ---
    void ShowWall(const std::shared_ptr<clsWall>& Wall);
    void StoreWall();

    // --- Window glass ---
    void LoadGlassClassLists();
    void ShowGlassClassTab(int TabIndex);
    void GlassClassClicked(int ListIndex, int ItemIndex);
    void RefreshGlassValues();
    void BlindStateClicked(int Index);
    void BlindTypeClicked();
    void SetNewWallDefaults(clsWall& Wall, const QString& Name, std::int32_t WallTypeID) const;
    const clsGlassClassList& GlassClasses() const { return m_glassClasses; }

    // --- Eaves ---
    void ChooseGlassRoofType();
    void ShowGlassRoofPicture(std::int32_t GlassRoofTypeID);
    void ShowEavesValueColumns(std::int32_t GlassRoofTypeID);
    void GlassRoofValueLabelClicked(int Index);
    void RefreshGlassRoofValueLabels();
    // The check on leaving the dimension grid; false refuses.
    bool GlassRoofValueValidate();
    // The check before the entry page is left for another construction or
    // kind (list row, navigation buttons, kind tabs): false, after the
    // refusal was shown, keeps the page where it is.
    bool EntryPageLeavable();

    // --- Layers and values ---
    FlexGrid* LayerGrid() const;
    FlexGrid* ValueGrid() const;
    void RefreshLayerRowLocks(int Row);
    void CalcLayerResistance(int Row, bool RecalcU);
    void SetLayerRowIcon(int Row, const QString& PictureFileTitle);
    void LayerCellEdited(int Row, int Col);
    // The material number of a layer named without one, as the layer is
    // shown once stored.
    void ShowLayerMaterialNumber(int Row);
    bool LayerEnterKey(int Row, int Col);
    bool ChooseLayerMaterial(int Row, int Col);
    void ApplyMaterialToRow(int Row, const WallLayerData& Layer);
    void ChooseLayerPicture(int Row, int Col);
    void PictureAfterClose(bool OK);
    int GetGridLayers(std::vector<WallLayerData>& Layers, int& CurrentIndex) const;
    void DrawWallSection();
    void CalcWallUValues();
    void ValueGridEdited(FlexGrid* Grid, int Row, int Col);
    void GlassValuesEdited(int Row, int Col);

    // --- Controls ---
    QTabBar* tabPage = nullptr;
    QSplitter* splPane = nullptr;
    FlexGrid* fgList = nullptr;
    QWidget* fraWallPane = nullptr;
    QStackedWidget* stkPages = nullptr;
    std::array<QWidget*, 5> fraPage{};
    std::array<QLabel*, 5> lblWallName{};
    std::array<QLineEdit*, 5> txtWallName{};
    std::array<QPushButton*, 5> cmdNew{};
    std::array<QPushButton*, 2> cmdNavi{};
    // Eaves.
    QLabel* lblGlassRoofTypeName = nullptr;
    QLabel* picGlassRoofType = nullptr;
    QPushButton* cmdGlassRoofType = nullptr;
    std::array<QLabel*, 9> lblGlassRoofValue{};
    FlexGrid* fgGlassRoofValue = nullptr;
    // Window glass.
    QTabBar* tabPageGlassClassList = nullptr;
    std::array<QListWidget*, 2> lvwGlassClassList{};
    QLineEdit* txtGlassClassName = nullptr;
    QComboBox* cboGlassType = nullptr;
    QComboBox* cboBlindType = nullptr;
    std::array<QLabel*, 3> lblBlindState{};
    std::array<QComboBox*, 3> cboBlindState{};
    QComboBox* cboNetGlassRate = nullptr;
    QComboBox* cboDefaultGlassRoof = nullptr;
    FlexGrid* fgGlassValues = nullptr;
    // Layered kinds.
    QWidget* fraLayers = nullptr; // picture frame and layer grid, shared by pages 2-4
    QFrame* picWallFrame = nullptr;
    QLabel* picWall = nullptr;
    QWidget* fraWallOrientation = nullptr;
    std::array<QRadioButton*, 2> optWallOrientation{};
    FlexGrid* fgWallMaterials = nullptr;
    std::array<QVBoxLayout*, 3> layerSlots{};
    QComboBox* cboETDWallType = nullptr;
    FlexGrid* fgOuterWallValues = nullptr;
    FlexGrid* fgInnerWallValues = nullptr;
    FlexGrid* fgGroundWallValues = nullptr;

    clsEditManager* EditManager() const { return mclsEditManager; }
    frm壁体材料の選択* MaterialPicker() const { return mfrm壁体材料の選択.get(); }
    frm壁体材料図の選択* PicturePicker() const { return mfrm壁体材料図の選択.get(); }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Setup (frm窓ガラス壁体Setup.cpp).
    void BuildControls();
    void BuildEavesPage(QWidget* Page);
    void BuildGlassPage(QWidget* Page);
    void BuildLayeredPage(int Index, QWidget* Page);
    void BuildLayerArea();
    void SetupControls();
    void ConnectHandlers();
    // The validation of a control when the focus leaves it; false refuses.
    bool ValidateControl(QWidget* Control);
    clsEditFlexGrid* Wrapper(FlexGrid* Grid) const;
    // The grids of the entry pages, greyed while the list's current row
    // holds no construction (ShowEmpty).
    std::array<FlexGrid*, 6> EntryGrids() const;
    void ShowEmpty();
    void ShowEaves(const clsWall& Wall);
    void ShowGlass(const clsWall& Wall);
    void ShowLayered(const clsWall& Wall);
    void FillDefaultGlassRoofCombo();
    void ConnectEditManager();
    void ConnectMaterialPicker();
    void RemoveWall(std::int32_t ID);
    bool RoomsUseWall(std::int32_t ID) const;
    clsWalls* Walls() const;
    int DataRowFirst() const;
    int DataRowLast() const;

    clsEditManager* mclsEditManager = nullptr;
    clsPopupMenu* mPopupMenu = nullptr;
    std::unique_ptr<frm壁体材料の選択> mfrm壁体材料の選択;
    std::unique_ptr<frm壁体材料図の選択> mfrm壁体材料図の選択;
    clsGlassClassList m_glassClasses;
    // A message in the main window's status bar: why an entry was refused
    // or bounded.
    void StatusNotice(const QString& Message);
    void StatusNotice(const EntryRuling& Ruling);
    bool EavesHeightsFit() const;
    int MaterialNameWidth() const;
    void RefuseEavesHeights();

    bool m_loaded = false;
    bool m_validating = false;
    // Set while the user action that met the eaves refusal is handled.
    bool m_eavesRefused = false;
    // Set while the key that ended a symbol typed into the list (making a
    // construction on its empty row, or renaming one) is handled.
    bool m_symbolTypedInList = false;
};
