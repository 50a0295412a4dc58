#pragma once
// The edit-command manager of one editor window (a document page or a dialog
// with editable grids or text boxes). The window creates it at load, binds it
// with InitClass, registers it with the main window when it is a page
// (EditCommandHost) and calls TermClass at unload.
//
// While bound the manager
// - wraps every grid of the window in one clsEditFlexGrid, handed out by
//   GetEditFlexGrid;
// - gives the window's text boxes the program's text-field conventions: the
//   length limit counts code page 932 bytes, the whole text is selected when
//   the box gets the focus other than by a mouse click, a box whose dynamic
//   property "Tag" holds a number format ("#,##0.0") drops its thousands
//   separators while it has the focus and is formatted when it loses it, and
//   pasted text loses its tabs (they become blanks) and control characters;
// - watches the focus changes of all controls through two hook controls that
//   it places on the window ("sbcEditManagerBefore", "sbcEditManagerAfter"),
//   keeps the active control and, when that is a grid, passes the events of
//   that grid's wrapper on to the window with the grid first;
// - keeps the states and captions of the edit commands for the active
//   control, runs the commands on it, and keeps the window's own commands
//   (owner commands) by their text keys;
// - tells the window whether its controls changed since a baseline.
//
// A text box is a QLineEdit that is not part of a combo or spin box; kind 1
// controls (GetControlType) are text boxes, multi-line text edits, editable
// combo boxes and spin boxes; kind 2 the grids; everything else is kind 0.
//
// Events are signals; by-reference arguments are read back when the signal
// returns, so handlers must be connected directly.

#include "ui/EntryRuling.h"

#include <QEvent>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class FlexGrid;
class QInputMethodEvent;
class QLineEdit;
class QMouseEvent;
class QWidget;
class SubClassControl;
class clsEditFlexGrid;
class clsPopupMenu;

class clsEditManager : public QObject
{
    Q_OBJECT

public:
    // Kinds of controls (GetControlType, ActiveControlType).
    enum ControlType {
        ControlTypeOther = 0,
        ControlTypeText = 1,
        ControlTypeGrid = 2,
    };

    // The input method's open status, delivered to an open cell editor of a
    // grid by the platform's input-method layer; the manager passes it on to
    // the active grid wrapper while it watches the editor.
    class ImeNotifyEvent : public QEvent
    {
    public:
        explicit ImeNotifyEvent(bool Open);
        static QEvent::Type EventType();
        bool Open() const { return m_open; }

    private:
        bool m_open;
    };

    explicit clsEditManager(QObject* parent = nullptr);
    ~clsEditManager() override;

    // --- Binding, hooks and active control ---

    // Binds the manager to Owner (TermClass first); nullptr only unbinds.
    void InitClass(QWidget* Owner);
    void TermClass();
    QWidget* Owner() const;
    bool IsBound() const { return m_bound; }

    // The wrapper of a grid of the window; nullptr for a grid that is not
    // registered (another window's, one created after binding) and while
    // the manager is unbound. One hash look-up.
    clsEditFlexGrid* GetEditFlexGrid(const QWidget* fg) const;
    // The first registered wrapper whose grid is ctl; nullptr when none.
    clsEditFlexGrid* FindEditFlexGrid(const QWidget* ctl) const;
    clsEditFlexGrid* ActiveEditFlexGrid() const { return mActiveEditFlexGrid; }
    QWidget* ActiveControl() const;
    qint32 ActiveControlType() const { return m_activeControlType; }
    static qint32 GetControlType(const QWidget* ctl);
    // Text boxes that keep their selection when they get the focus.
    void AutoSelectExcludeAdd(QLineEdit* ctl);
    // Text boxes whose text the document never stores (a folder, a file
    // name's ending): they take any character. Every other text box that is
    // not a number box, and every text cell of the window's grids, takes a
    // typed, committed or pasted text by the text rule of modTextEntry (one
    // line, twins put in, an entry holding a character the document cannot
    // hold refused whole with the selection it was typed over kept, cut at
    // the limit's bytes) and says so through EntryNotice. A box's limit is
    // its maximum length in bytes; without one, a box whose text the
    // document holds takes the 255 bytes of a text field of the document.
    void AnyTextAdd(QLineEdit* ctl);
    // A text box holding a name (the building site): no entry leaves it
    // empty or blanks alone (modTextEntry::NameRefusal, Name its caption).
    // It is checked when it loses the focus and by CheckNameBox.
    void NameBoxAdd(QLineEdit* ctl, const QString& Name);
    // The check a name box gets when it loses the focus, for a page that
    // stores the box while it still has the focus: a text that would leave
    // the name empty or blanks alone is replaced by the box's text from
    // when it took the focus and told (false).
    bool CheckNameBox(QLineEdit* Box);
    // A text box the window creates while bound (the editor of a tree's
    // item): it gets the text boxes' handling of typed, committed and
    // pasted text (byte limit, characters the document holds, refusals told
    // through EntryNotice) until it is destroyed.
    void AddTextBox(QLineEdit* Box);

    // The operation on every registered wrapper, in registry order; nothing
    // while unbound.
    void FlexGridsEventLock();
    void FlexGridsEventUnlock();
    void FlexGridsSetRedraw(bool Enabled);
    // -1 keeps a colour.
    void FlexGridsSetColors(qint32 LockedCellBack, qint32 DisabledCellBack, qint32 FixedBack, qint32 FixedFore,
                            qint32 FixedGridLine, qint32 CursorHeader, qint32 GridLine);

    // The control that has the focus in the application, as a control of a
    // window: the grid for its cell editor, the combo or spin box for its
    // edit field; nullptr when nothing has the focus.
    static QWidget* ApplicationActiveControl();

    // --- Command states (refreshed by EditMenuRefresh) ---

    // The enabled flags and captions of the eight edit commands for the
    // active control, valid after a refresh; a window may overwrite them in
    // its ChengeEditMenu handler, and the next refresh overwrites them again.
    // Paste as inserted rows has no command of its own: Paste inserts copied
    // whole rows while the clipboard still holds their text.
    bool CopyEnabled() const { return m_enabled[Copy]; }
    void setCopyEnabled(bool Enabled) { m_enabled[Copy] = Enabled; }
    bool CutEnabled() const { return m_enabled[Cut]; }
    void setCutEnabled(bool Enabled) { m_enabled[Cut] = Enabled; }
    bool PasteEnabled() const { return m_enabled[Paste]; }
    void setPasteEnabled(bool Enabled) { m_enabled[Paste] = Enabled; }
    bool InsertPasteEnabled() const { return m_enabled[InsertPaste]; }
    void setInsertPasteEnabled(bool Enabled) { m_enabled[InsertPaste] = Enabled; }
    bool InsertRowEnabled() const { return m_enabled[InsertRow]; }
    void setInsertRowEnabled(bool Enabled) { m_enabled[InsertRow] = Enabled; }
    bool DeleteEnabled() const { return m_enabled[Delete]; }
    void setDeleteEnabled(bool Enabled) { m_enabled[Delete] = Enabled; }
    bool ClearEnabled() const { return m_enabled[Clear]; }
    void setClearEnabled(bool Enabled) { m_enabled[Clear] = Enabled; }
    bool ModifyEnabled() const { return m_enabled[Modify]; }
    void setModifyEnabled(bool Enabled) { m_enabled[Modify] = Enabled; }
    QString CopyCaption() const { return m_captions[Copy]; }
    void setCopyCaption(const QString& Caption) { m_captions[Copy] = Caption; }
    QString CutCaption() const { return m_captions[Cut]; }
    void setCutCaption(const QString& Caption) { m_captions[Cut] = Caption; }
    QString PasteCaption() const { return m_captions[Paste]; }
    void setPasteCaption(const QString& Caption) { m_captions[Paste] = Caption; }
    QString InsertPasteCaption() const { return m_captions[InsertPaste]; }
    void setInsertPasteCaption(const QString& Caption) { m_captions[InsertPaste] = Caption; }
    QString InsertRowCaption() const { return m_captions[InsertRow]; }
    void setInsertRowCaption(const QString& Caption) { m_captions[InsertRow] = Caption; }
    QString DeleteCaption() const { return m_captions[Delete]; }
    void setDeleteCaption(const QString& Caption) { m_captions[Delete] = Caption; }
    QString ClearCaption() const { return m_captions[Clear]; }
    void setClearCaption(const QString& Caption) { m_captions[Clear] = Caption; }
    QString ModifyCaption() const { return m_captions[Modify]; }
    void setModifyCaption(const QString& Caption) { m_captions[Modify] = Caption; }

    // Recomputes the states and raises ChengeEditMenu, only while the owner
    // window is the active window (for a page in an MDI area: the active
    // sub-window of the active main window).
    void EditMenuRefresh();
    // The recomputation itself; run by EditMenuRefresh.
    void StateRefresh();
    bool OwnerIsActive() const;
    // Adds the edit commands of the current state to a page's pop-up menu:
    // cut, copy, paste (or insert-paste), insert row when it applies, then
    // clear and delete, each tagged with its command key ("Cut", "Copy",
    // "Paste", "InsertRow", "Clear", "Delete"). Clear is left out when only
    // Delete applies.
    void AddPopupMenuCommands(clsPopupMenu& Menu) const;

    // --- Edit commands on the active control ---

    // Copy; true when something was copied (always for a text control).
    bool EditCopy(bool IsCutMode, bool RefreshMenu);
    // Copy, then Delete in cut mode when the copy succeeded.
    void EditCut();
    void EditPaste();
    void EditInsertRow();
    // EditDelete(false, true): a grid's wrapper decides between clearing
    // cells and deleting rows.
    void EditClear();
    void EditDelete(bool IsCutMode, bool RefreshMenu);
    void EditModify();

    // --- Owner commands (the window's own commands, by text key) ---

    // Raises AfterOwnerMenuClick with MenuKey, then refreshes.
    void OwnerMenuClick(const QString& MenuKey);
    // False and the empty text for a key that is not registered. Setting a
    // key true (a caption not empty) registers it; every refresh sets all
    // owner commands false again, so windows set them in ChengeEditMenu.
    bool OwnerMenuEnabled(const QString& MenuKey) const;
    void setOwnerMenuEnabled(const QString& MenuKey, bool Enabled);
    QString OwnerMenuCaption(const QString& MenuKey) const;
    void setOwnerMenuCaption(const QString& MenuKey, const QString& Caption);
    // The index of the key in order of registration; -1 when not registered.
    qint32 OwnerMenuIndex(const QString& MenuKey) const;
    // Registers a key and returns its index; -1 when registered already.
    qint32 OwnerMenuAdd(const QString& MenuKey);

    // --- Titles ---

    // A caption without its access-key part: the characters before the
    // first "(" ("コピー(&C)" gives "コピー").
    static QString CaptionText(const QString& Caption);
    // The kind of rows the active grid holds, as the window named it in
    // ActiveControlChenged; empty when it named none.
    QString ActiveEditFlexGridCopyDataTitle() const { return m_copyDataTitle; }
    // The window's name, a comma and the active control's name.
    QString DefaultCopyDataTitle() const;

    // --- Change check ---
    //
    // Fill the controls, then ChangeCheckReset; when asked to store,
    // ChangeCheck, and only when Changed is then true, ChangeCheckReset and
    // write the data. Grids take part through their wrapper's DataChanged.

    // Takes the values text as the baseline (clearing every grid wrapper's
    // DataChanged) and clears Changed.
    void ChangeCheckReset();
    // Unless Changed is set already: commits an open cell edit of the active
    // grid, compares the values text with the baseline and sets Changed when
    // they differ.
    void ChangeCheck();
    bool Changed() const { return m_changed; }
    void setChanged(bool Changed) { m_changed = Changed; }
    // Controls whose values do not count; nothing while unbound.
    void ChangeCheckExcludeAdd(QWidget* ctl);
    void ChangeCheckExcludeClear();
    // The values of the window's input controls in control order: text
    // boxes, spin boxes and multi-line texts their text; list boxes and
    // combo boxes their list index and text (an image combo its 1-based
    // index and text, nothing without a selection); option buttons "True"
    // or "False"; check boxes "0", "1" or "2" (grayed); grids "1" when their
    // wrapper reports DataChanged, else "0" (with Reset the wrapper's flag is
    // cleared and the value is "0"). Each value is written as its length, ":"
    // and the value, so that different values never give the same text.
    QString ControlValuesText(bool Reset);

    // The status-bar notice of an entry: a refusal of a grid or a number
    // text box, or a page's own word on an entry (a bounded value). It is
    // told through EntryNoticeChanged; the next accepted entry of a grid or a
    // number text box clears it (EntryNoticeChanged with the empty text),
    // though not the end of the open cell edit that the notice is about.
    void EntryNotice(const QString& Message);
    // A page's rule on an entry into a grid's cell (a value bounded or
    // refused): named by the word of a paste writing the cell
    // (clsEditFlexGrid::TakePasteRuling), else told as above.
    void EntryNotice(const EntryRuling& Ruling);
    // The check a number text box (one whose tag holds a number format)
    // gets when it loses the focus, for a page that stores the box while it
    // still has the focus: a refused text is replaced by the box's text from
    // when it took the focus and told (false); an accepted one is formatted.
    bool CheckNumberTextBox(QLineEdit* Box);

signals:
    void EntryNoticeChanged(const QString& Message);
    void SetFocus(QWidget* hWnd, bool MouseActive);
    void ActiveControlChenged(QWidget* ActiveControl, QString& ActiveEditFlexGridCopyDataTitle);
    void ChengeEditMenu();
    void BeforeEditCopyClick(QWidget* ctrl);
    void AfterEditCopyClick(QWidget* ctrl);
    void AfterEditPasteClick(QWidget* ctrl);
    void AfterEditInsertClick(QWidget* ctrl);
    void BeforeEditDeleteClick(QWidget* ctrl, bool& Cancel);
    void AfterEditDeleteClick(QWidget* ctrl);
    void AfterEditModifyClick(QWidget* ctrl);
    void AfterOwnerMenuClick(const QString& MenuKey);
    void FlexGridAdvance(FlexGrid* fg, int KeyCode);
    void FlexGridBeforeEnterAction(FlexGrid* fg, int OldRow, int OldCol, int NewRow, int NewCol, bool& Cancel);
    void FlexGridAfterEnterAction(FlexGrid* fg);
    void FlexGridRowColChange(FlexGrid* fg);
    void FlexGridPupupMenuShow(FlexGrid* fg, int Row, int Col);
    void FlexGridPupupButtonClick(FlexGrid* fg, int Row, int Col);
    void FlexGridBeforeCopyRow(FlexGrid* fg, int Row, bool& RowCancel, QString& ClipboardRowText, QVariant& RowData);
    void FlexGridBeforePasteRows(FlexGrid* fg, QList<QVariant>& RowDatas, int RowDataCount, bool& CellChangedEnabled,
                                 bool& Cancel);
    void FlexGridAfterPasteRows(FlexGrid* fg, int Row1, int Row2, QList<QVariant>& RowDatas, int RowDataCount);
    void FlexGridQueryDeleteRows(FlexGrid* fg, int Row1, int Row2, bool& Cancel, bool IsCutMode);
    void FlexGridBeforeDeleteRows(FlexGrid* fg, int Row1, int Row2);
    void FlexGridAfterDeleteRows(FlexGrid* fg);
    void FlexGridBeforeDeleteCells(FlexGrid* fg, int Row1, int Col1, int Row2, int Col2, bool& Cancel);
    void FlexGridAfterDeleteCells(FlexGrid* fg, int Row1, int Col1, int Row2, int Col2);
    void FlexGridBeforeInsertRows(FlexGrid* fg, int Row1, int Row2, bool& Cancel);
    void FlexGridAfterInsertRows(FlexGrid* fg, int Row1, int Row2);
    void FlexGridEditMode(FlexGrid* fg, bool Mode);
    void FlexGridCellSum(FlexGrid* fg, const QString& Value);
    // A typed or pasted text that a number cell of fg refused (Message says
    // why; the cell kept its value).
    void FlexGridEntryRefused(FlexGrid* fg, int Row, int Col, const QString& Message);

protected:
    // While a disabled grid's click is remembered: a mouse press anywhere
    // else in the window, a key other than the paste key wherever the focus
    // is, or the window deactivated (another window taken up) forgets it.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Hooks.
    bool msbcBefore_Message(QObject* Window, QEvent* Event);
    bool msbcAfter_Message(QObject* Window, QEvent* Event);
    void OnFocusIn(QWidget* Window, QEvent* Event);
    void OnFocusOut(QWidget* Window, QEvent* Event);
    bool OnTextBoxKeyPress(QLineEdit* Box, QEvent* Event);
    bool OnTextBoxContextMenu(QLineEdit* Box, QEvent* Event);
    void OnTextBoxInputMethod(QLineEdit* Box, QInputMethodEvent* Event);
    void OnImeStartComposition(FlexGrid* Grid);
    void OnTextBoxEdited(QLineEdit* Box);
    void PasteIntoTextBox(QLineEdit* Box);
    static void PasteFilter(QLineEdit* Box);

    // Active wrapper and its events.
    void SetActiveEditFlexGrid(clsEditFlexGrid* Wrapper);
    void mActiveEditFlexGrid_EditMode(bool Mode, QWidget* EditWindow, QWidget* EditSubWindow);
    void TrackActiveControl();
    // All commands disabled with their default captions; owner commands
    // disabled.
    void SetDefaultStates();
    void RegisterTextBox(QLineEdit* box);
    void RegisterWatched(QWidget* Window, QWidget* Control);

    QLineEdit* TextBoxOf(const QObject* Window) const;

    struct TextBoxState {
        QPointer<QLineEdit> Box;
        int Limit = 0; // code page 932 bytes; 0 none
        QString Current;
        QString Previous;
        // A number or name box's text when it took the focus or was last
        // accepted, put back when a text it is checked with is refused.
        QString FocusText;
        // An input method's composition: its text and selection when it
        // started, whether it is still running, and whether the next edit
        // is the method's.
        QString CompositionText;
        int CompositionStart = 0;
        int CompositionSelected = 0;
        bool Composing = false;
        bool ImeEdit = false;
        // The characters entered as their twins since the box took the
        // focus, all named by the word on the latest.
        QList<char32_t> Twins;
    };
    // The limit in bytes a text box takes: its own, else that of a text
    // field of the document for a box whose text the document holds.
    int LimitOf(const QLineEdit* Box, const TextBoxState& State) const;
    bool m_entryNoticeShown = false;
    // The open cell editor whose entry the shown notice speaks of (twins
    // put in, a cut): the acceptance that ends that edit keeps the notice.
    QPointer<QWidget> m_noticeEditor;
    // A disabled grid clicked while another control kept the focus (a
    // disabled control takes none): a paste then is meant for the grid,
    // never for the control the user is not looking at (a text box, another
    // grid, a button), pastes nothing, and says why the grid took nothing,
    // by the key and the Edit menu alike; the Edit menu offers that paste
    // even where the focus is on no control (the click closed a cell editor
    // elsewhere and the focus went to a frame around the grid). Forgotten
    // once the user is at a control again: a mouse press elsewhere in the
    // window (seen by the manager's application-wide filter, installed only
    // while a click is remembered, since a press on another grid's cells
    // stops at its viewport), the focus moving to another control (also
    // from code), a key other than the paste key, another window taken up.
    // A menu worked by keys takes the focus to the menu bar and gives it
    // back where it was: that is no move. Forgotten as well, and the filter removed,
    // when the grid goes.
    QPointer<clsEditFlexGrid> m_disabledGridClicked;
    QPointer<QWidget> m_disabledGridClickFocus;
    QList<QMetaObject::Connection> m_disabledGridClickConnections;
    void RememberDisabledGridClick(clsEditFlexGrid* Grid);
    // RefreshMenu: the Edit menu is brought up to date when a click was
    // remembered (not while the window or the grid is going).
    void ForgetDisabledGridClick(bool RefreshMenu = true);
    // Whether the disabled grid last clicked is still where the user is: it
    // is still shown and disabled, and the focus is where the click left it.
    bool DisabledGridClickHolds() const;
    // True, and the status bar says why the grid took nothing, when a paste
    // now is the one meant for the disabled grid last clicked.
    bool PasteMeantForDisabledGrid();
    // The cell of a disabled grid that a press in the window lands on, as
    // the grid's own indexAt gives it at the press, before the focus moves:
    // the focus change may open the grid (a name typed on a list's new row)
    // and show or hide its columns or scroll it before the press reaches
    // it, and the press is meant for the cell that was under the pointer.
    // Kept until the press is done. m_pressWatch sees each press as the
    // window gets it, before Qt moves the focus for it.
    struct PressedCell {
        QPointer<FlexGrid> Grid;
        int Row = -1;
        int Col = -1;
    };
    PressedCell m_disabledGridPressed;
    QPointer<QObject> m_pressWatch;
    void NoteDisabledGridPress(const QObject* Window, const QMouseEvent* Press);
    QSet<const QLineEdit*> m_anyTextBoxes;
    // Name boxes and their captions (NameBoxAdd).
    QHash<const QLineEdit*, QString> m_nameBoxes;

    QPointer<QWidget> m_owner;
    bool m_bound = false;
    QPointer<SubClassControl> msbcBefore;
    QPointer<SubClassControl> msbcAfter;
    std::vector<std::unique_ptr<clsEditFlexGrid>> m_grids; // registry order
    QHash<const QWidget*, clsEditFlexGrid*> m_gridByWindow;
    QHash<const QWidget*, std::shared_ptr<TextBoxState>> m_textBoxes;
    // Watched window -> the control it belongs to (a control, or the edit
    // field that a spin box hands its focus to).
    QHash<const QObject*, QPointer<QWidget>> m_watched;
    QList<QMetaObject::Connection> m_bindingConnections;
    QSet<const QWidget*> m_autoSelectExclusions;

    QPointer<QWidget> m_activeControl;
    qint32 m_activeControlType = ControlTypeOther;
    clsEditFlexGrid* mActiveEditFlexGrid = nullptr;
    QList<QMetaObject::Connection> m_activeConnections;
    // The active text control's selection and caret, watched while it is
    // active (WatchTextKeys), and where its keys acted at the last refresh.
    void WatchTextKeys();
    QList<QMetaObject::Connection> m_textKeyConnections;
    bool m_textSelection = false;
    bool m_textAfterCaret = false;
    QList<QPointer<QWidget>> m_editorWindows;

    QString m_copyDataTitle;

    // The eight commands in the order of the state arrays.
    enum Command { Copy, Cut, Paste, InsertPaste, InsertRow, Delete, Clear, Modify, CommandCount };
    bool m_enabled[CommandCount] = {};
    QString m_captions[CommandCount];

    struct OwnerCommand {
        QString Caption;
        bool Enabled = false;
    };
    QList<OwnerCommand> m_ownerCommands;
    QHash<QString, qint32> m_ownerIndex;

    QString m_baseline;
    bool m_changed = false;
    QSet<const QWidget*> m_changeExclusions;
};
