#pragma once
// The master-data dialog ("マスターデータ"): maintenance of the weather
// districts of the master data (tab "気象地区一覧": which supplied site each
// district takes each climate family from) and of the user's glass classes
// and wall materials (tabs "ガラス種別" and "壁体材料": the supplied rows of
// the master data, locked, followed by the user's rows of the user data and
// one blank row for a new entry, at most 100 rows; a user file with more
// rows shows them all, so that a save drops none). Modal, with its own menu
// bar (ファイル, 編集), edit toolbar and status bar.
//
// Files: frmマスターデータ.cpp the frame (controls, load, activation, close,
// tabs, menus, toolbar, pop-up menu); frmマスターデータGrids.cpp the grids
// (set-up, load, save, cell and row rules, the picture cell). The rows as
// texts, their load and save: MasterDataTables; the value rules:
// MasterDataCheck.
//
// Row kinds: a row whose first editable column is locked is a supplied row;
// it cannot be deleted, cut or inserted at and is never written. Every
// district row counts as supplied (its site columns stay editable).
//
// Pasting text onto the new row (the blank last row of the glass classes and
// materials): every pasted line becomes a row of its own, each cell under the
// grid's rules as if pasted onto a row typed there; a line whose row gets no
// name (empty, blanks, or a name the grid refused) is not added, nor are the
// lines beyond the grid's rows; a message names the lines left out.
//
// Life cycle: the opener creates the dialog, calls Load, shows it modally,
// reads DataChanged and calls Unload (or destroys it). Close ("閉じる(&C)",
// the close box, Esc) asks to save when something changed and hides the
// dialog unless the question is cancelled; DataChanged is then true.
// "内容を保存せずに閉じる(&U)" stays disabled at all times and does nothing.
//
// Saving: when the rows differ from those loaded or last saved (their IDs
// and cell texts; an edit undone by hand is no change), the question (Yes,
// No, Cancel) comes first: No closes without writing, Cancel keeps the dialog open. After Yes
// every user row and district row is checked; the first fault is named in a
// message with its tab, row and column, that cell is selected and the
// dialog stays open with its edits. Otherwise the districts are written
// into the master data and the user rows into the user data, each file in
// one batch, and both files are marked modified. When a write fails, what the save had written is put back (the
// table engine has no rollback), so that a save changes both files or
// neither. A read-only master-data file makes the dialog read-only: every
// cell of the three grids is locked, the grids take no edit (typing, paste,
// rows inserted or deleted) and there is no blank row, so nothing is asked
// or written at the close (the caption says " [読み取り専用]" and the first
// activation tells). A
// read-only user-data file: the glass and material rows are shown locked
// (they cannot be saved), the first activation tells, and only the
// districts are written. An error of a data file is reported and the dialog
// stays open with its edits.
//
// Edits kept for a later start: at the end of the session (a logout) the
// edits not saved yet are neither saved nor given up unsaid; the program
// writes them, as a save would, into copies of the data files that the
// next start offers (WriteEditsInto), while the dialog, its grids and the
// open files stay as they are.
//
// The shared formula evaluator: Load sets the sample variables "to" = 32
// and "tr" = 26 on it and Unload gives it back its variables as they were at
// Load, so that an open indoor-data page keeps evaluating with its own.

#include "pages/data/MasterDataTables.h"
#include "platform/DaoDatabase.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class FlexGrid;
class MaterialPicturePicker;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabBar;
class QToolBar;
class clsEditFlexGrid;
class clsEditManager;
class clsExpressionCalc;
class clsPopupMenu;

// Without the meta-object macro: moc cannot read the class's name.
class frmマスターデータ : public QDialog
{
public:
    using PickerFactory = std::function<std::unique_ptr<MaterialPicturePicker>(QWidget* Owner)>;

    explicit frmマスターデータ(QWidget* Owner = nullptr);
    ~frmマスターデータ() override;

    // The dialog's window title (without the read-only mark a second
    // instance adds), by which other windows' words name it.
    static QString Caption();

    // The picture picker, made at its first use (none: the picture button
    // does nothing).
    void setPickerFactory(PickerFactory Factory) { m_pickerFactory = std::move(Factory); }

    void Load();
    void Unload();
    // True after every close that was not cancelled in the save question.
    bool DataChanged() const { return m_dataChanged; }

    // --- Controls (public for the tests and the gallery) ---
    QMenuBar* mnuBar = nullptr;
    QToolBar* tlbToolBar = nullptr;
    QStatusBar* stb = nullptr;
    QTabBar* tabPage = nullptr;
    std::array<QWidget*, 3> fraPage{};
    FlexGrid* fgAreaPoint = nullptr;
    FlexGrid* fgGlassClass = nullptr;
    FlexGrid* fgMaterial = nullptr;
    QLabel* lblGlassClass = nullptr;
    QAction* mnuFileCancel = nullptr;
    QAction* mnuFileClose = nullptr;
    QAction* mnuEditCut = nullptr;
    QAction* mnuEditCopy = nullptr;
    QAction* mnuEditPaste = nullptr;
    QAction* mnuEditInsertRow = nullptr;
    QAction* mnuEditClear = nullptr;
    QAction* mnuEditClearOrDelete = nullptr;
    QAction* mnuEditDelete = nullptr;
    QAction* mnuEditModify = nullptr;

    clsEditManager* EditManager() const { return mclsEditManager; }
    clsEditFlexGrid* Wrapper(const FlexGrid* Grid) const;

    // Selects tab 1-3 as a click does.
    void SelectTab(int Index);
    // The edit command of a key ("Cut", "Copy", "Paste", "InsertRow",
    // "Clear", "Delete") when its menu item is enabled; other keys nothing.
    void CommandDo(const QString& Key);
    // Recomputes the edit commands for the active control and sets the
    // Edit menu and the toolbar.
    void RefreshEditMenu();
    // The Close command; false when the dialog stays open.
    bool CloseClick();
    // The grids' rows (IDs and cell texts) differ from those of the load or
    // the last save.
    bool HasChanges() const;
    // An editor open on a cell ends as a move to another cell ends it, so
    // that its text counts among the rows.
    void EndCellEdit();
    // Which files the edits not saved concern: the districts (the master
    // data), the glass classes and materials (the user data).
    bool DistrictsChanged() const;
    bool UserRowsChanged() const;
    // The save's word on the first faulty cell of the rows it would write,
    // of the districts and of the user's rows ("" when there is none).
    QString FirstFaultText(bool Districts, bool UserRows) const;
    // Writes the rows as the save would, into Master (the districts) and
    // User (the user's glass classes and materials), each a handle to
    // nothing when not to be written: copies of the data files, not the
    // open ones. The grids and the open files stay as they are. Raises what
    // the table engine raises.
    void WriteEditsInto(DaoDatabase Master, DaoDatabase User) const;
    // Asks, checks and saves (see above); false when the dialog must stay open.
    bool SaveData();
    // The first activation (also run by the window's activation).
    void FirstActivate();

    // --- Grid rules (run by the grids' events) ---
    void CellChanged(FlexGrid* Grid, int Row, int Col);
    void QueryDeleteRows(FlexGrid* Grid, int Row1, int Row2, bool& Cancel, bool IsCutMode);
    void BeforeInsertRows(FlexGrid* Grid, int Row1, int Row2, bool& Cancel);
    void AfterInsertRows(FlexGrid* Grid, int Row1, int Row2);
    void AfterDeleteRows(FlexGrid* Grid);
    void AfterPasteRows(FlexGrid* Grid, int Row1, int Row2);
    void PopupButtonClick(FlexGrid* Grid, int Row, int Col);
    // A supplied row (its first editable cell locked).
    bool IsSuppliedRow(FlexGrid* Grid, int Row) const;

protected:
    bool event(QEvent* Event) override;
    // A grid that changed size fits its columns to its room again.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void reject() override;

private:
    void BuildControls();
    void BuildMenus();
    void ConnectEvents();
    void SetGridColors();
    void PopupMenuShow();
    void ApplyEditMenu();
    void MenuItemClick(const QString& Key);
    // The rows of a grid: its row count, then per row its ID and cell
    // texts; GridTexts those of the three grids.
    static QStringList GridTexts(const FlexGrid* Grid);
    QStringList GridTexts() const;
    // The rows as a save writes them.
    struct Rows
    {
        QList<MasterDataTables::DistrictRow> Districts;
        QList<MasterDataTables::Row> Glass;
        QList<MasterDataTables::Row> Materials;
    };
    Rows RowsToWrite() const;
    // The first faulty cell of the rows a save writes (of the districts, of
    // the user's rows).
    struct RowFault
    {
        FlexGrid* Grid = nullptr;
        int Tab = 0;
        int Row = 0;
        int Col = 0;
        QString Reason;
    };
    std::optional<RowFault> FirstFault(bool Districts, bool UserRows) const;
    QString FaultText(const RowFault& Fault) const;

    // frmマスターデータGrids.cpp
    void InitGrids();
    void LoadData();
    // Widens the columns of Grid from their design widths toward their
    // longest texts, as far as the grid's width allows.
    void FitColumns(FlexGrid* Grid);
    void SetMaterialPictureIcon(int Row, const QString& PictureFileTitle);
    void SetGlassIcon(int Row);
    // The icons the name cells show: the window glass for a named glass
    // class, a material's picture.
    QIcon GlassIcon(int Row) const;
    QIcon MaterialIcon(int Row) const;
    void CalcCorrectedSC(int Row, int Col);
    // The grid's paste of text lines onto the new row of the glass classes
    // or the materials (see above); false when the grid's own paste is all
    // there is.
    bool PasteOntoNewRows(FlexGrid* Grid);
    // Why a pasted line of Grid makes no row: 「材料名がないため」.
    QString PasteNamelessReason(FlexGrid* Grid) const;
    bool AddBlankRow(FlexGrid* Grid);
    void LockBlankRow(FlexGrid* Grid, int Row);
    void OpenUserRow(FlexGrid* Grid, int Row);
    void ColorSiteCell(int Row, int Col);
    void ShowMaterialPictureSelect(int Row, int Col);
    // "'name' は窓ガラス壁体の 'W-01'、'W-02' で使用されています。" for a
    // user's glass class or material row that constructions of the open
    // document use; "" for any other row.
    QString UsedByConstructions(FlexGrid* Grid, int Row) const;
    // The first faulty cell of the grids, reported; false when one was found.
    bool CheckRows();
    void WriteData();
    bool UserDataWritable() const;
    // The master data is open for writing: the dialog can save.
    bool MasterWritable() const;

    clsEditManager* mclsEditManager = nullptr;
    clsPopupMenu* mPopupMenu = nullptr;
    PickerFactory m_pickerFactory;
    std::unique_ptr<MaterialPicturePicker> m_picker;
    std::unique_ptr<clsExpressionCalc> m_savedCalc;
    QHash<QString, bool> m_itemEnabled;
    mutable QIcon m_glassIcon;
    mutable QHash<QString, QIcon> m_materialIcons;
    bool m_loaded = false;
    bool m_firstActivation = false;
    bool m_dataChanged = false;
    bool m_closing = false;
    QStringList m_storedTexts;
};
