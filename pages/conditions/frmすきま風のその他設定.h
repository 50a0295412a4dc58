#pragma once
// "扉開閉・窓面積法によるすきま風の設定": the rows from which a room's
// condition computes its door-and-window infiltration (DraftOtherValue): the
// cooling and heating door rows of the door-opening method, the window rows
// of the window-area and of the crack-length method, and which window method
// counts. For a window row the volume per unit is looked up in the master
// tables from sash shape, airtightness and wind velocity; a door row's value
// is typed or chosen in the door-opening dialogs.
//
// The caller creates the dialog, sets RoomCondition (which fills the grids),
// shows it modally and reads OK: after OK the rows have been written back
// into the condition (which recomputes its volume and flags the room) and the
// document is marked modified; Cancel, Esc and the close box leave the
// condition untouched. Both window sets are stored, whichever method counts.
// A condition with more door or window rows than the grids' usual two and
// three gets as many grid rows, so that no row is dropped on OK.
//
// Edit commands: Ctrl+X, Ctrl+C, Ctrl+V, Shift+Insert, Delete and F2 (and the
// grids' context menu) run on the grid with the focus; rows are never
// inserted or deleted. The door dialogs are shown through DoorDialogRunner
// (exec by default), so that tests can answer them.

#include <QDialog>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class FlexGrid;
class QLabel;
class QPushButton;
class QRadioButton;
class clsEditManager;
class clsPopupMenu;
class clsRoomCondition;

class frmすきま風のその他設定 : public QDialog
{
public:
    // Shows a door dialog modally and returns its result.
    using DialogRunner = std::function<int(QDialog& Dialog)>;

    explicit frmすきま風のその他設定(QWidget* parent = nullptr);
    ~frmすきま風のその他設定() override;

    void SetRoomCondition(std::shared_ptr<clsRoomCondition> Condition);
    bool OK() const { return m_ok; }
    // "Cut", "Copy", "Paste", "InsertRow", "Clear", "Delete": the edit
    // command when it is possible on the active grid.
    void CommandDo(const QString& Key);
    void setDoorDialogRunner(DialogRunner Runner) { m_runner = std::move(Runner); }

    // The OK and Cancel buttons.
    void ConfirmOK();

    std::array<QRadioButton*, 2> optCalcType{};
    FlexGrid* fgWindow1 = nullptr;
    FlexGrid* fgWindow2 = nullptr;
    FlexGrid* fgDoorCool = nullptr;
    FlexGrid* fgDoorHot = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    clsEditManager* EditManager() const { return mclsEditManager; }

    // The door dialogs for the current row of a door grid.
    void ShowDoorCoolDialog();
    void ShowDoorHotDialog();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void InitDraftGrids();
    void InitWindowGrid(FlexGrid* Grid, int Method, int DataRows);
    void InitDoorGrid(FlexGrid* Grid, bool Cooling, int DataRows);
    void LoadDraftRows();
    void StoreDraftRows();
    void WindowCellChanged(FlexGrid* Grid, int Row, int Col);
    void LookUpUnitVolume(FlexGrid* Grid, int Row, int Col);
    void OptionClick();
    void PopupMenuShow();
    QString CellValue(FlexGrid* Grid, int Row, int Col) const;

    std::shared_ptr<clsRoomCondition> m_condition;
    clsEditManager* mclsEditManager = nullptr;
    clsPopupMenu* mPopupMenu = nullptr;
    DialogRunner m_runner;
    bool m_ok = false;
};
