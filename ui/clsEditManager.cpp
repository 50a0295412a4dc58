#include "ui/clsEditManager.h"
#include "ui/modTextEntry.h"

#include "data/modUtilityString.h"
#include "platform/modNumberConversion.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/SubClassControl.h"
#include "ui/KeyKind.h"
#include "ui/VisibleFocusGuard.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsPopupMenu.h"
#include "ui/modEditFlexGrid.h"
#include "ui/modNumberEntry.h"
#include "ui/modUtilityConvert.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace {

const QString BeforeHookName = QStringLiteral("sbcEditManagerBefore");
const QString AfterHookName = QStringLiteral("sbcEditManagerAfter");

// The word the paste key (Ctrl+V) says on a grid whose cell under the
// cursor takes no paste for being locked or computed; empty for any other
// key, grid or cell.
QString pasteKeyNotice(const clsEditFlexGrid* Grid, QEvent* Event)
{
    const auto* key = static_cast<QKeyEvent*>(Event);
    if (!Grid || key->key() != Qt::Key_V || key->modifiers() != Qt::ControlModifier)
        return QString();
    return Grid->PasteRefusedNotice();
}

// Controls whose inside is no business of the window: the walk over a
// window's controls does not descend into them.
bool isLeafControl(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w)
        || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QAbstractSlider*>(w);
}

// Every control of a window in the window's control order (creation order,
// containers before what they hold); other windows (dialogs, pop-ups) that
// the window owns are left out.
void walkControls(const QWidget* parent, const std::function<void(QWidget*)>& visit)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        visit(w);
        if (!isLeafControl(w))
            walkControls(w, visit);
    }
}

// Composite controls: a focus inside them counts as a focus on them.
bool isCompositeControl(const QWidget* w)
{
    return qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w);
}

// A text box: a line edit of its own, not the edit field of a combo or spin
// box (nor of a grid's cell editor).
bool isTextBox(const QWidget* w)
{
    if (!qobject_cast<const QLineEdit*>(w))
        return false;
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (isCompositeControl(p))
            return false;
    return true;
}

// The Paste entry of a line edit's own context menu: the entry that shows
// the paste shortcut.
QAction* PasteActionOf(const QMenu& menu)
{
    const QString shortcut = QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu.actions())
        if (a->text().endsWith(shortcut))
            return a;
    return nullptr;
}

// The widget that edits the text of a kind 1 control: the edit field of a
// combo or spin box, else the control itself.
QObject* editTarget(QWidget* ctl)
{
    if (auto* combo = qobject_cast<QComboBox*>(ctl))
        return combo->lineEdit() ? static_cast<QObject*>(combo->lineEdit()) : combo;
    if (qobject_cast<QAbstractSpinBox*>(ctl))
        if (auto* edit = ctl->findChild<QLineEdit*>())
            return edit;
    return ctl;
}

// Where the keys of Copy, Cut and Delete act in the text of a kind 1
// control (its edit field): Ctrl+C and Ctrl+X only on a selection, Delete on
// a selection or a character after the caret.
struct TextKeysAct {
    bool Selection = false;
    bool AfterCaret = false;
};

TextKeysAct textKeysAct(const QObject* target)
{
    TextKeysAct a;
    if (auto* e = qobject_cast<const QLineEdit*>(target)) {
        // A password's text is neither copied nor cut.
        a.Selection = e->hasSelectedText() && e->echoMode() == QLineEdit::Normal;
        a.AfterCaret = e->hasSelectedText() || e->cursorPosition() < e->text().size();
    } else if (auto* p = qobject_cast<const QPlainTextEdit*>(target)) {
        a.Selection = p->textCursor().hasSelection();
        a.AfterCaret = a.Selection || !p->textCursor().atEnd();
    } else if (auto* t = qobject_cast<const QTextEdit*>(target)) {
        a.Selection = t->textCursor().hasSelection();
        a.AfterCaret = a.Selection || !t->textCursor().atEnd();
    }
    return a;
}

// The Locked state of a kind 1 control: read-only.
bool isLocked(const QWidget* ctl)
{
    if (auto* e = qobject_cast<const QLineEdit*>(ctl))
        return e->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(ctl))
        return c->lineEdit() && c->lineEdit()->isReadOnly();
    if (auto* p = qobject_cast<const QPlainTextEdit*>(ctl))
        return p->isReadOnly();
    if (auto* t = qobject_cast<const QTextEdit*>(ctl))
        return t->isReadOnly();
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(ctl))
        return s->isReadOnly();
    return false;
}

bool clipboardHasText()
{
    // An empty text is nothing to paste.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText() && !data->text().isEmpty();
}

QString tagOf(const QWidget* w)
{
    return w->property("Tag").toString();
}

// Hands each mouse press a window gets to Noted before the application
// moves the focus for it (an application's filter sees it at the window).
class PressWatch final : public QObject
{
public:
    PressWatch(QObject* Parent, std::function<void(const QObject*, const QMouseEvent*)> Noted)
        : QObject(Parent), m_noted(std::move(Noted))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::MouseButtonPress && Watched->isWindowType())
            m_noted(Watched, static_cast<const QMouseEvent*>(Event));
        return false;
    }

private:
    std::function<void(const QObject*, const QMouseEvent*)> m_noted;
};

} // namespace

// ====================================================== input-method event

clsEditManager::ImeNotifyEvent::ImeNotifyEvent(bool Open) : QEvent(EventType()), m_open(Open)
{
}

QEvent::Type clsEditManager::ImeNotifyEvent::EventType()
{
    static const int type = QEvent::registerEventType();
    return QEvent::Type(type);
}

// ====================================================== binding

clsEditManager::clsEditManager(QObject* parent) : QObject(parent)
{
    SetDefaultStates();
}

clsEditManager::~clsEditManager()
{
    TermClass();
}

void clsEditManager::InitClass(QWidget* Owner)
{
    TermClass();
    if (!Owner)
        return;
    m_owner = Owner;
    // Keys and pastes reach only controls the user can see, in this window
    // as in every other.
    VisibleFocusGuard::Install(Owner);
    m_pressWatch = new PressWatch(
        this, [this](const QObject* Window, const QMouseEvent* Press) { NoteDisabledGridPress(Window, Press); });

    // The hook controls keep their fixed names; a window bound again gets
    // fresh ones in place of those of the earlier binding.
    SubClassControl::Remove(Owner, BeforeHookName);
    SubClassControl::Remove(Owner, AfterHookName);
    msbcBefore = SubClassControl::Add(Owner, BeforeHookName);
    msbcAfter = SubClassControl::Add(Owner, AfterHookName);
    msbcBefore->setHandler([this](QObject* w, QEvent* e) { return msbcBefore_Message(w, e); });
    msbcAfter->setHandler([this](QObject* w, QEvent* e) { return msbcAfter_Message(w, e); });
    m_bound = true;
    // Text copied while the window stays active (in another program, or by
    // a clipboard tool): Paste follows the clipboard at once, instead of
    // keeping the state it had when the control was chosen, in which Ctrl+V
    // would do nothing without a word.
    m_bindingConnections.append(
        connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { EditMenuRefresh(); }));

    walkControls(Owner, [this](QWidget* w) {
        if (auto* grid = qobject_cast<FlexGrid*>(w)) {
            auto wrapper = std::make_unique<clsEditFlexGrid>();
            wrapper->InitClass(grid);
            wrapper->setHeldTextOnly(true);
            m_gridByWindow.insert(grid, wrapper.get());
            m_grids.push_back(std::move(wrapper));
            msbcBefore->AddWindow(grid);
            m_bindingConnections.append(connect(grid, &FlexGrid::ImeStartComposition, this,
                                                [this, grid] { OnImeStartComposition(grid); }));
            // A refusal is told whichever grid is active: a paste or a
            // commit by code may refuse in another one.
            m_bindingConnections.append(connect(m_gridByWindow.value(grid), &clsEditFlexGrid::EntryRefused, this,
                                                [this, grid](int Row, int Col, const QString& Message) {
                                                    emit FlexGridEntryRefused(grid, Row, Col, Message);
                                                    EntryNotice(Message);
                                                    m_noticeEditor = grid->EditWindow();
                                                }));
            // A word on an entry the text rule changed stays until the
            // next entry: the end of the open edit it speaks of keeps it.
            m_bindingConnections.append(connect(m_gridByWindow.value(grid), &clsEditFlexGrid::EntryNoted, this,
                                                [this, grid](int, int, const QString& Message) {
                                                    EntryNotice(Message);
                                                    m_noticeEditor = grid->EditWindow();
                                                }));
            m_bindingConnections.append(connect(m_gridByWindow.value(grid), &clsEditFlexGrid::EntryAccepted, this,
                                                [this, grid] {
                                                    if (m_noticeEditor && m_noticeEditor == grid->EditWindow()) {
                                                        m_noticeEditor = nullptr;
                                                        return;
                                                    }
                                                    if (m_entryNoticeShown)
                                                        EntryNotice(QString());
                                                }));
            // A click on a greyed grid gives the focus to a frame around it
            // (a disabled grid takes none). When that focus change ends an
            // entry that opens the grid (a name typed on a list's new row),
            // the press reaches the open grid with the focus still on the
            // frame: it lands in the grid then, as on any open grid, the
            // grid taking the focus and the press making the clicked cell
            // current, so that a paste goes where the user clicked.
            // The focus change may have shown columns before the clicked
            // one, or scrolled the grid: the cell made current is the one
            // the user clicked, the same row and column (the grid's own cell
            // at the press, noted before the focus moved), wherever it lies
            // now.
            m_bindingConnections.append(connect(
                grid, &FlexGrid::BeforeMouseDown, this,
                [this, grid](int Button, int, double, double, bool& Cancel) {
                    const bool seen = Button == 1 && m_disabledGridPressed.Grid == grid;
                    const int row = m_disabledGridPressed.Row, col = m_disabledGridPressed.Col;
                    m_disabledGridPressed = {};
                    QWidget* focus = QApplication::focusWidget();
                    if (focus && focus != grid && focus->isAncestorOf(grid) && (grid->focusPolicy() & Qt::ClickFocus))
                        grid->setFocus(Qt::MouseFocusReason);
                    if (!seen || (row == grid->MouseRow() && col == grid->MouseCol()) || row < grid->FixedRows()
                        || col < grid->FixedCols() || row >= grid->Rows() || col >= grid->Cols()
                        || grid->RowHidden(row) || grid->ColHidden(col))
                        return;
                    Cancel = true;
                    grid->Select(row, col);
                    grid->ShowCell(row, col);
                }));
        } else if (isTextBox(w)) {
            RegisterTextBox(static_cast<QLineEdit*>(w));
        }
        RegisterWatched(w, w);
    });

    msbcBefore->Watch(QEvent::KeyPress);
    msbcBefore->Watch(QEvent::MouseButtonPress);
    msbcAfter->Watch(QEvent::FocusIn);
    msbcAfter->Watch(QEvent::FocusOut);
    msbcAfter->Watch(QEvent::KeyPress);
    msbcAfter->Watch(QEvent::ShortcutOverride);
    msbcAfter->Watch(QEvent::ContextMenu);
    msbcAfter->Watch(QEvent::InputMethod);
}

void clsEditManager::RegisterTextBox(QLineEdit* box)
{
    auto state = std::make_shared<TextBoxState>();
    state->Box = box;
    // The limit counts code page 932 bytes and is kept here; the box
    // itself is left without a limit of characters.
    if (box->maxLength() > 0 && box->maxLength() < 32767)
        state->Limit = box->maxLength();
    box->setMaxLength(32767);
    state->Current = box->text();
    m_textBoxes.insert(box, state);
    // The box's own text, not the signal's argument: a correction
    // made while the line edit is still emitting for an edit is
    // followed by the signal of that edit.
    m_bindingConnections.append(connect(box, &QLineEdit::textChanged, this, [state, box] {
        if (box->text() == state->Current)
            return;
        state->Previous = state->Current;
        state->Current = box->text();
    }));
    m_bindingConnections.append(connect(box, &QLineEdit::textEdited, this, [this, box] { OnTextBoxEdited(box); },
                                        Qt::DirectConnection));
}

void clsEditManager::AddTextBox(QLineEdit* Box)
{
    if (!m_bound || !Box || m_textBoxes.contains(Box))
        return;
    RegisterTextBox(Box);
    m_bindingConnections.append(
        connect(Box, &QObject::destroyed, this, [this, Box] { m_textBoxes.remove(Box); }));
}

void clsEditManager::RegisterWatched(QWidget* Window, QWidget* Control)
{
    m_watched.insert(Window, Control);
    msbcAfter->AddWindow(Window);
    // A spin box hands its focus to its edit field.
    if (QWidget* proxy = Window->focusProxy(); proxy && !m_watched.contains(proxy))
        RegisterWatched(proxy, Control);
}

void clsEditManager::TermClass()
{
    for (const QMetaObject::Connection& c : std::as_const(m_bindingConnections))
        disconnect(c);
    m_bindingConnections.clear();
    // The hook controls stay on the window until it closes, without a
    // handler and without watched windows.
    for (SubClassControl* sbc : {msbcBefore.data(), msbcAfter.data()}) {
        if (!sbc)
            continue;
        sbc->setHandler({});
        sbc->Hook(nullptr);
    }
    msbcBefore = nullptr;
    msbcAfter = nullptr;
    ForgetDisabledGridClick(false);
    m_disabledGridPressed = {};
    delete m_pressWatch;
    m_owner = nullptr;
    SetActiveEditFlexGrid(nullptr);
    for (const auto& wrapper : m_grids)
        wrapper->TermClass();
    m_grids.clear();
    m_gridByWindow.clear();
    m_textBoxes.clear();
    m_watched.clear();
    m_editorWindows.clear();
    m_activeControl = nullptr;
    m_activeControlType = ControlTypeOther;
    WatchTextKeys();
    m_autoSelectExclusions.clear();
    m_anyTextBoxes.clear();
    m_nameBoxes.clear();
    m_copyDataTitle.clear();
    m_ownerCommands.clear();
    m_ownerIndex.clear();
    m_changeExclusions.clear();
    m_changed = false;
    m_bound = false;
}

// ====================================================== look-ups

QWidget* clsEditManager::Owner() const
{
    return m_owner;
}

QWidget* clsEditManager::ActiveControl() const
{
    return m_activeControl;
}

clsEditFlexGrid* clsEditManager::GetEditFlexGrid(const QWidget* fg) const
{
    return m_gridByWindow.value(fg, nullptr);
}

clsEditFlexGrid* clsEditManager::FindEditFlexGrid(const QWidget* ctl) const
{
    if (!ctl)
        return nullptr;
    for (const auto& wrapper : m_grids)
        if (wrapper->FlexGrid() == ctl)
            return wrapper.get();
    return nullptr;
}

qint32 clsEditManager::GetControlType(const QWidget* ctl)
{
    if (!ctl)
        return ControlTypeOther;
    if (qobject_cast<const FlexGrid*>(ctl))
        return ControlTypeGrid;
    if (auto* combo = qobject_cast<const QComboBox*>(ctl))
        return combo->isEditable() ? ControlTypeText : ControlTypeOther;
    if (qobject_cast<const QLineEdit*>(ctl) || qobject_cast<const QTextEdit*>(ctl)
        || qobject_cast<const QPlainTextEdit*>(ctl) || qobject_cast<const QAbstractSpinBox*>(ctl))
        return ControlTypeText;
    return ControlTypeOther;
}

void clsEditManager::AutoSelectExcludeAdd(QLineEdit* ctl)
{
    if (ctl)
        m_autoSelectExclusions.insert(ctl);
}

void clsEditManager::AnyTextAdd(QLineEdit* ctl)
{
    if (ctl)
        m_anyTextBoxes.insert(ctl);
}

void clsEditManager::NameBoxAdd(QLineEdit* ctl, const QString& Name)
{
    if (ctl)
        m_nameBoxes.insert(ctl, Name);
}

bool clsEditManager::CheckNameBox(QLineEdit* Box)
{
    const auto name = m_nameBoxes.constFind(Box);
    const auto state = m_textBoxes.value(Box);
    if (name == m_nameBoxes.constEnd() || !state)
        return true;
    const QString refusal = modTextEntry::NameRefusal(Box->text(), state->FocusText, name.value()).Message();
    if (refusal.isEmpty()) {
        state->FocusText = Box->text();
        return true;
    }
    Box->setText(state->FocusText);
    EntryNotice(refusal);
    return false;
}

void clsEditManager::FlexGridsEventLock()
{
    for (const auto& wrapper : m_grids)
        wrapper->EventLock();
}

void clsEditManager::FlexGridsEventUnlock()
{
    for (const auto& wrapper : m_grids)
        wrapper->EventUnlock();
}

void clsEditManager::FlexGridsSetRedraw(bool Enabled)
{
    for (const auto& wrapper : m_grids)
        wrapper->SetRedraw(Enabled);
}

void clsEditManager::FlexGridsSetColors(qint32 LockedCellBack, qint32 DisabledCellBack, qint32 FixedBack,
                                        qint32 FixedFore, qint32 FixedGridLine, qint32 CursorHeader, qint32 GridLine)
{
    for (const auto& wrapper : m_grids)
        wrapper->SetColors(LockedCellBack, DisabledCellBack, FixedBack, FixedFore, FixedGridLine, CursorHeader,
                           GridLine);
}

QWidget* clsEditManager::ApplicationActiveControl()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    // The outermost composite control around the focus within its window:
    // a grid for its cell editor (also a drop-down one), a combo box for its
    // edit field.
    QWidget* control = focus;
    for (QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget())
        if (isCompositeControl(w))
            control = w;
    return control;
}

bool clsEditManager::OwnerIsActive() const
{
    QWidget* owner = m_owner;
    if (!owner || !owner->isVisible())
        return false;
    QWidget* active = QApplication::activeWindow();
    if (!active || owner->window() != active)
        return false;
    // A page in an MDI area is active while it is the active sub-window.
    for (QWidget* w = owner; w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
            QMdiArea* area = sub->mdiArea();
            return !area || area->activeSubWindow() == sub;
        }
    }
    return true;
}

QLineEdit* clsEditManager::TextBoxOf(const QObject* Window) const
{
    const auto it = m_textBoxes.constFind(qobject_cast<const QWidget*>(Window));
    return it == m_textBoxes.constEnd() ? nullptr : it.value()->Box.data();
}

// ====================================================== hooks

bool clsEditManager::msbcBefore_Message(QObject* Window, QEvent* Event)
{
    // A click on a disabled grid reaches it (from its viewport) though the
    // grid takes no focus.
    if (Event->type() == QEvent::MouseButtonPress)
        if (auto* grid = qobject_cast<QWidget*>(Window); grid && !grid->isEnabled() && m_gridByWindow.contains(grid))
            RememberDisabledGridClick(m_gridByWindow.value(grid));
    // F2 does not start cell editing in the grids. The open cell editor is
    // not watched here, so F2 keeps its meaning there.
    if (Event->type() == QEvent::KeyPress && m_gridByWindow.contains(qobject_cast<QWidget*>(Window))) {
        auto* key = static_cast<QKeyEvent*>(Event);
        if (key->key() == Qt::Key_F2)
            return true;
    }
    return false;
}

bool clsEditManager::msbcAfter_Message(QObject* Window, QEvent* Event)
{
    auto* window = qobject_cast<QWidget*>(Window);
    if (!window)
        return false;
    switch (Event->type()) {
    case QEvent::FocusIn: OnFocusIn(window, Event); return false;
    case QEvent::FocusOut:
        // The menu bar takes the focus only while a menu is worked by keys
        // (Alt alone, then a letter) and gives it back where it was: the
        // control keeps its selection and caret as under a menu opened by
        // the mouse or by Alt and a letter, so that the Edit menu offers,
        // and its items and keys act on, what the user selected.
        if (static_cast<QFocusEvent*>(Event)->reason() == Qt::MenuBarFocusReason) {
            QFocusEvent asUnderAMenu(QEvent::FocusOut, Qt::PopupFocusReason);
            QCoreApplication::sendEvent(window, &asUnderAMenu);
            return true;
        }
        OnFocusOut(window, Event);
        return false;
    case QEvent::KeyPress:
        if (m_disabledGridClicked) {
            const auto* key = static_cast<QKeyEvent*>(Event);
            // The paste after a click on a disabled grid was meant for the
            // grid, whatever control kept the focus (one whose paste is
            // greyed, a read-only box or a button, gets the key).
            if (key->matches(QKeySequence::Paste) && PasteMeantForDisabledGrid())
                return true;
        }
        if (QLineEdit* box = TextBoxOf(window)) {
            if (const auto state = m_textBoxes.value(box))
                state->ImeEdit = false;
            return OnTextBoxKeyPress(box, Event);
        }
        // The paste key on a locked or computed cell, where the Edit menu's
        // paste is greyed (the grid asked for the key): it says why nothing
        // was pasted.
        if (QString notice = pasteKeyNotice(m_gridByWindow.value(window), Event); !notice.isEmpty()) {
            EntryNotice(notice);
            return true;
        }
        return false;
    case QEvent::ShortcutOverride:
        // A greyed paste item takes no key, and the key is the grid's.
        if (!pasteKeyNotice(m_gridByWindow.value(window), Event).isEmpty()) {
            Event->accept();
            return true;
        }
        return false;
    case QEvent::ContextMenu:
        if (QLineEdit* box = TextBoxOf(window)) {
            if (const auto state = m_textBoxes.value(box))
                state->ImeEdit = false;
            return OnTextBoxContextMenu(box, Event);
        }
        return false;
    case QEvent::InputMethod:
        if (QLineEdit* box = TextBoxOf(window))
            OnTextBoxInputMethod(box, static_cast<QInputMethodEvent*>(Event));
        return false;
    default: break;
    }
    if (Event->type() == ImeNotifyEvent::EventType()) {
        // The input method was switched on or off in an open cell editor.
        if (mActiveEditFlexGrid)
            mActiveEditFlexGrid->setImeOpen(static_cast<ImeNotifyEvent*>(Event)->Open());
        return true;
    }
    return false;
}

void clsEditManager::RememberDisabledGridClick(clsEditFlexGrid* Grid)
{
    ForgetDisabledGridClick(false);
    m_disabledGridClicked = Grid;
    m_disabledGridClickFocus = QApplication::focusWidget();
    // A press on another control may stop at a part of it the hooks do not
    // watch (a grid's viewport or header), and a key may go to a frame no
    // hook watches: the application sees them all.
    QCoreApplication::instance()->installEventFilter(this);
    // The grid gone (its page closed), nothing is left to watch for.
    auto gone = [this] { ForgetDisabledGridClick(false); };
    m_disabledGridClickConnections.append(connect(Grid, &QObject::destroyed, this, gone));
    if (FlexGrid* grid = Grid->FlexGrid())
        m_disabledGridClickConnections.append(connect(grid, &QObject::destroyed, this, gone));
    EditMenuRefresh();
}

void clsEditManager::ForgetDisabledGridClick(bool RefreshMenu)
{
    const bool remembered = m_disabledGridClicked || !m_disabledGridClickConnections.isEmpty();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
    for (const QMetaObject::Connection& c : std::as_const(m_disabledGridClickConnections))
        disconnect(c);
    m_disabledGridClickConnections.clear();
    m_disabledGridClicked = nullptr;
    m_disabledGridClickFocus = nullptr;
    if (remembered && RefreshMenu)
        EditMenuRefresh();
}

bool clsEditManager::DisabledGridClickHolds() const
{
    const FlexGrid* grid = m_disabledGridClicked ? m_disabledGridClicked->FlexGrid() : nullptr;
    if (!grid || grid->isEnabled() || !grid->isVisible())
        return false;
    // The menu bar has the focus while a menu is worked by keys, and gives
    // it back where it was when the menu closes.
    QWidget* focus = QApplication::focusWidget();
    if (auto* bar = qobject_cast<QMenuBar*>(focus); bar && bar->window() == grid->window())
        return true;
    return focus == m_disabledGridClickFocus;
}

bool clsEditManager::PasteMeantForDisabledGrid()
{
    // The grid opened or gone meanwhile, or the focus moved where no hook
    // saw it: the paste is the focused control's.
    if (!DisabledGridClickHolds()) {
        ForgetDisabledGridClick();
        return false;
    }
    EntryNotice(m_disabledGridClicked->DisabledPasteReason() + QStringLiteral("、貼り付けていません。"));
    return true;
}

bool clsEditManager::eventFilter(QObject* Watched, QEvent* Event)
{
    const QEvent::Type type = Event->type();
    if ((type != QEvent::MouseButtonPress && type != QEvent::KeyPress && type != QEvent::WindowDeactivate)
        || !m_disabledGridClicked)
        return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    QWidget* owner = m_owner;
    if (type == QEvent::WindowDeactivate) {
        // The user went to another window (a box, another program): back
        // here, a paste is the focused control's. A menu opened over the
        // window is no other window and leaves the click remembered.
        if (owner && widget == owner->window())
            ForgetDisabledGridClick();
        return false;
    }
    if (!widget || !owner || (widget != owner && !owner->isAncestorOf(widget)))
        return false;
    if (type == QEvent::KeyPress) {
        // Any key but the paste key and a modifier held for the next: the
        // user is at the control again. The paste key is the hooks' and the
        // Edit menu's.
        const auto* key = static_cast<QKeyEvent*>(Event);
        if (!key->matches(QKeySequence::Paste) && !KeyKind::TypesNothing(key->key()))
            ForgetDisabledGridClick();
        return false;
    }
    // The press is seen again by every control it goes on to (the disabled
    // grid's own press goes on to the frames that hold it): only one that
    // lands outside the grid is a click elsewhere.
    const FlexGrid* grid = m_disabledGridClicked->FlexGrid();
    const QPoint at = static_cast<QMouseEvent*>(Event)->globalPosition().toPoint();
    if (!grid || !grid->isVisible() || !QRect(grid->mapToGlobal(QPoint(0, 0)), grid->size()).contains(at))
        ForgetDisabledGridClick();
    return false;
}

void clsEditManager::NoteDisabledGridPress(const QObject* Window, const QMouseEvent* Press)
{
    m_disabledGridPressed = {};
    QWidget* top = m_owner ? m_owner->window() : nullptr;
    if (!top || top->windowHandle() != Window || Press->button() != Qt::LeftButton)
        return;
    const QPoint at = Press->position().toPoint();
    for (QWidget* w = top->childAt(at); w && w != top; w = w->parentWidget()) {
        auto* grid = qobject_cast<FlexGrid*>(w);
        if (!grid || !m_gridByWindow.contains(grid))
            continue;
        if (grid->isEnabled())
            return;
        // The grid's own cell at the press (a frozen column's cells lie
        // left of its view).
        const QModelIndex cell = grid->indexAt(grid->viewport()->mapFrom(top, at));
        if (!cell.isValid())
            return;
        m_disabledGridPressed = {grid, cell.row(), cell.column()};
        // The press reaches its grid, if it does, before anything posted
        // now runs.
        QTimer::singleShot(0, this, [this] { m_disabledGridPressed = {}; });
        return;
    }
}

void clsEditManager::OnFocusIn(QWidget* Window, QEvent* Event)
{
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
    // A pop-up menu over the control, and the menu bar a menu was worked
    // from by keys, hand the focus back unchanged.
    if (reason == Qt::PopupFocusReason || reason == Qt::MenuBarFocusReason)
        return;
    // The focus moved on after a click on a disabled grid: a paste is the
    // new control's.
    if (m_disabledGridClicked && Window != m_disabledGridClickFocus)
        ForgetDisabledGridClick();
    const bool mouseActive = reason == Qt::MouseFocusReason;
    QWidget* control = m_watched.value(Window);
    if (!control)
        control = Window; // an open cell editor
    if (QLineEdit* box = TextBoxOf(control)) {
        if (m_autoSelectExclusions.contains(box)) {
            // The line edit selects its whole text when tabbed into; an
            // excluded box keeps its caret where it was instead.
            if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason) {
                const int caret = box->cursorPosition();
                QTimer::singleShot(0, box, [box, caret] { box->setCursorPosition(caret); });
            }
        } else if (!mouseActive) {
            // Posted, so that the whole text is selected once the focus
            // change has been processed.
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        // A number box is edited without its digit-group commas; a comma
        // that groups no thousands ("2,5") is a slip and stays, so that the
        // check on leaving refuses it instead of reading 25.
        if (!tagOf(box).isEmpty() && box->text().contains(QLatin1Char(','))) {
            const QString plain = modNumberConversion::WithoutGroupCommas(box->text());
            if (plain != box->text())
                box->setText(plain);
        }
        if (const auto it = m_textBoxes.constFind(box); it != m_textBoxes.constEnd()) {
            it.value()->FocusText = box->text();
            it.value()->Twins.clear();
        }
    } else if (clsEditFlexGrid* wrapper = GetEditFlexGrid(control); wrapper && wrapper != mActiveEditFlexGrid) {
        SetActiveEditFlexGrid(wrapper);
    }
    emit SetFocus(control, mouseActive);
    EditMenuRefresh();
}

void clsEditManager::OnFocusOut(QWidget* Window, QEvent* Event)
{
    if (static_cast<QFocusEvent*>(Event)->reason() == Qt::PopupFocusReason)
        return;
    QLineEdit* box = TextBoxOf(m_watched.value(Window));
    if (!box)
        return;
    if (!tagOf(box).isEmpty()) {
        CheckNumberTextBox(box);
    } else {
        CheckNameBox(box);
        // The selection collapses to the start once the focus has left.
        QTimer::singleShot(0, box, [box] {
            if (!box->hasFocus())
                box->setCursorPosition(0);
        });
    }
}

bool clsEditManager::CheckNumberTextBox(QLineEdit* Box)
{
    const QString tag = tagOf(Box);
    if (tag.isEmpty())
        return true;
    // A text that is no number the box can hold (pasted letters, a decimal
    // comma) is refused: the box gets back its last accepted text (the one
    // it took the focus with, or one accepted since by a check while it kept
    // the focus), and the status bar says why.
    const auto state = m_textBoxes.value(Box);
    if (const QString refusal = modNumberEntry::RefusalMessage(Box->text(), tag); !refusal.isEmpty()) {
        const QString before = state ? state->FocusText : QString();
        Box->setText(before.isEmpty() ? before : modUtilityConvert::FormatNumberText(before, tag));
        EntryNotice(refusal);
        return false;
    }
    if (m_entryNoticeShown && state && Box->text() != state->FocusText)
        EntryNotice(QString());
    if (!Box->text().isEmpty()) {
        try {
            const QString formatted = modUtilityConvert::FormatNumberText(Box->text(), tag);
            if (formatted != Box->text())
                Box->setText(formatted);
        } catch (...) {
            // A text that is no number stays as it is.
        }
    }
    if (state)
        state->FocusText = Box->text();
    return true;
}

void clsEditManager::EntryNotice(const EntryRuling& Ruling)
{
    // A value a paste is writing is named by the paste's word.
    for (clsEditFlexGrid* grid : std::as_const(m_gridByWindow))
        if (grid->TakePasteRuling(Ruling))
            return;
    // A typed entry's word quotes what the user gave, not the cell's
    // formatted text the rule read (「0.004」, not 「0」).
    QString given;
    for (clsEditFlexGrid* grid : std::as_const(m_gridByWindow))
        if (grid->EndingEntryText(&given)) {
            EntryNotice(Ruling.GivenAs(given).Message());
            return;
        }
    EntryNotice(Ruling.Message());
}

void clsEditManager::EntryNotice(const QString& Message)
{
    m_entryNoticeShown = !Message.isEmpty();
    m_noticeEditor = nullptr;
    emit EntryNoticeChanged(Message);
}

void clsEditManager::OnTextBoxInputMethod(QLineEdit* Box, QInputMethodEvent* Event)
{
    const auto state = m_textBoxes.value(Box);
    if (!state)
        return;
    // The box's text when a composition starts, before the line edit takes
    // away its selection for the composed text: a refused commit gives it
    // back.
    if (!state->Composing) {
        state->CompositionText = Box->text();
        state->CompositionStart = Box->hasSelectedText() ? Box->selectionStart() : Box->cursorPosition();
        state->CompositionSelected = Box->hasSelectedText() ? int(Box->selectedText().size()) : 0;
    }
    state->Composing = !Event->preeditString().isEmpty();
    state->ImeEdit = true;
}

bool clsEditManager::OnTextBoxKeyPress(QLineEdit* Box, QEvent* Event)
{
    if (!static_cast<QKeyEvent*>(Event)->matches(QKeySequence::Paste))
        return false;
    PasteIntoTextBox(Box);
    return true;
}

bool clsEditManager::OnTextBoxContextMenu(QLineEdit* Box, QEvent* Event)
{
    // The box's own menu, whose Paste goes through the paste filter.
    std::unique_ptr<QMenu> menu(Box->createStandardContextMenu());
    if (!menu)
        return false;
    if (QAction* paste = PasteActionOf(*menu)) {
        disconnect(paste, &QAction::triggered, nullptr, nullptr);
        QPointer<QLineEdit> box = Box;
        connect(paste, &QAction::triggered, this, [this, box] {
            if (box)
                PasteIntoTextBox(box);
        });
    }
    menu->exec(static_cast<QContextMenuEvent*>(Event)->globalPos());
    return true;
}

void clsEditManager::PasteIntoTextBox(QLineEdit* Box)
{
    // A paste of nothing (an empty clipboard) changes nothing: the line
    // edit's own paste would empty the text selected in the box.
    if (Box->isReadOnly() || !clipboardHasText())
        return;
    Box->paste();
    PasteFilter(Box);
}

void clsEditManager::PasteFilter(QLineEdit* Box)
{
    // The text before the caret ends with what was pasted: its tabs become
    // blanks and its other control characters are dropped. (A text box
    // other than a number box has taken the paste by the text rule by now,
    // line breaks and all, and has none left.)
    const QString text = Box->text();
    const int caret = Box->cursorPosition();
    const QString before = text.left(caret);
    const QString cleaned = modUtilityString::TabToSpace(before);
    if (cleaned == before)
        return;
    Box->setText(cleaned + text.mid(caret));
    Box->setCursorPosition(int(cleaned.size()));
}

void clsEditManager::OnTextBoxEdited(QLineEdit* Box)
{
    const auto it = m_textBoxes.constFind(Box);
    if (it == m_textBoxes.constEnd())
        return;
    TextBoxState& state = *it.value();
    // A number box takes its text whole: the check when it loses the focus
    // counts the number's digits, never bytes, and judges its characters.
    if (!tagOf(Box).isEmpty())
        return;
    const QString now = Box->text();
    // The text before the edit, whichever of textChanged and textEdited
    // the line edit emits first.
    const QString before = state.Current == now ? state.Previous : state.Current;
    // What was typed, committed or pasted follows the text rule: one line,
    // twins in place, a character the document cannot hold refused with the
    // whole entry (unless the box holds no document text), the limit's
    // bytes.
    modTextEntry::Taken taken =
        modTextEntry::TakeEdit(before, now, LimitOf(Box, state), !m_anyTextBoxes.contains(Box), &state.Twins);
    // A refused entry leaves the box its text with the selection the entry
    // was typed over, so that what is typed next replaces it still; a
    // refused commit of an input method leaves the text and selection the
    // box had when the composition started.
    if (taken.Refused && state.ImeEdit) {
        taken.Text = state.CompositionText;
        taken.Caret = state.CompositionStart + state.CompositionSelected;
        taken.Selected = state.CompositionSelected;
    }
    state.ImeEdit = false;
    if (taken.Text != now) {
        Box->setText(taken.Text);
        if (taken.Refused && taken.Selected > 0)
            Box->setSelection(int(taken.Caret - taken.Selected), int(taken.Selected));
        else
            Box->setCursorPosition(int(taken.Caret));
    }
    if (!taken.Notice.isEmpty())
        EntryNotice(taken.Notice);
}

int clsEditManager::LimitOf(const QLineEdit* Box, const TextBoxState& State) const
{
    // A text field of a document holds 255 bytes.
    constexpr int DocumentTextBytes = 255;
    if (State.Limit > 0)
        return State.Limit;
    return m_anyTextBoxes.contains(Box) ? 0 : DocumentTextBytes;
}

void clsEditManager::OnImeStartComposition(FlexGrid* Grid)
{
    // A composition over a grid without an open editor: edit the current
    // cell, starting from an empty editor that the composed text fills.
    clsEditFlexGrid* wrapper = GetEditFlexGrid(Grid);
    if (!wrapper)
        return;
    if (wrapper != mActiveEditFlexGrid)
        SetActiveEditFlexGrid(wrapper);
    // A cell that takes no typed text says why the composition goes nowhere.
    if (const QString refusal = wrapper->TypedEntryRefusal(QString()); !refusal.isEmpty()) {
        EntryNotice(refusal);
        return;
    }
    wrapper->EditCell();
    if (Grid->EditWindow())
        Grid->setEditText(QString());
}

// ====================================================== active control and wrapper events

void clsEditManager::SetActiveEditFlexGrid(clsEditFlexGrid* Wrapper)
{
    if (Wrapper == mActiveEditFlexGrid)
        return;
    for (const QMetaObject::Connection& c : std::as_const(m_activeConnections))
        disconnect(c);
    m_activeConnections.clear();
    mActiveEditFlexGrid = Wrapper;
    if (!Wrapper)
        return;

    using W = clsEditFlexGrid;
    FlexGrid* fg = Wrapper->FlexGrid();
    m_activeConnections = {
        connect(Wrapper, &W::Advance, this, [this, fg](int KeyCode) { emit FlexGridAdvance(fg, KeyCode); }),
        connect(Wrapper, &W::BeforeEnterAction, this,
                [this, fg](int OldRow, int OldCol, int NewRow, int NewCol, bool& Cancel) {
                    emit FlexGridBeforeEnterAction(fg, OldRow, OldCol, NewRow, NewCol, Cancel);
                }),
        connect(Wrapper, &W::AfterEnterAction, this, [this, fg] { emit FlexGridAfterEnterAction(fg); }),
        connect(Wrapper, &W::RowColChange, this,
                [this, fg] {
                    EditMenuRefresh();
                    emit FlexGridRowColChange(fg);
                }),
        connect(Wrapper, &W::PupupMenuShow, this,
                [this, fg](int Row, int Col) {
                    EditMenuRefresh();
                    emit FlexGridPupupMenuShow(fg, Row, Col);
                }),
        connect(Wrapper, &W::PupupButtonClick, this,
                [this, fg](int Row, int Col) { emit FlexGridPupupButtonClick(fg, Row, Col); }),
        connect(Wrapper, &W::BeforeCopyRow, this,
                [this, fg](int Row, bool& RowCancel, QString& ClipboardRowText, QVariant& RowData) {
                    emit FlexGridBeforeCopyRow(fg, Row, RowCancel, ClipboardRowText, RowData);
                }),
        connect(Wrapper, &W::BeforePasteRows, this,
                [this, fg](QList<QVariant>& RowDatas, int RowDataCount, bool& CellChangedEnabled, bool& Cancel) {
                    emit FlexGridBeforePasteRows(fg, RowDatas, RowDataCount, CellChangedEnabled, Cancel);
                }),
        connect(Wrapper, &W::AfterPasteRows, this,
                [this, fg](int Row1, int Row2, QList<QVariant>& RowDatas, int RowDataCount) {
                    emit FlexGridAfterPasteRows(fg, Row1, Row2, RowDatas, RowDataCount);
                }),
        connect(Wrapper, &W::QueryDeleteRows, this,
                [this, fg](int Row1, int Row2, bool& Cancel, bool IsCutMode) {
                    emit FlexGridQueryDeleteRows(fg, Row1, Row2, Cancel, IsCutMode);
                }),
        connect(Wrapper, &W::BeforeDeleteRows, this,
                [this, fg](int Row1, int Row2) { emit FlexGridBeforeDeleteRows(fg, Row1, Row2); }),
        connect(Wrapper, &W::AfterDeleteRows, this, [this, fg] { emit FlexGridAfterDeleteRows(fg); }),
        connect(Wrapper, &W::BeforeDeleteCells, this,
                [this, fg](int Row1, int Col1, int Row2, int Col2, bool& Cancel) {
                    emit FlexGridBeforeDeleteCells(fg, Row1, Col1, Row2, Col2, Cancel);
                }),
        connect(Wrapper, &W::AfterDeleteCells, this,
                [this, fg](int Row1, int Col1, int Row2, int Col2) {
                    emit FlexGridAfterDeleteCells(fg, Row1, Col1, Row2, Col2);
                }),
        connect(Wrapper, &W::BeforeInsertRows, this,
                [this, fg](int Row1, int Row2, bool& Cancel) { emit FlexGridBeforeInsertRows(fg, Row1, Row2, Cancel); }),
        connect(Wrapper, &W::AfterInsertRows, this,
                [this, fg](int Row1, int Row2) { emit FlexGridAfterInsertRows(fg, Row1, Row2); }),
        connect(Wrapper, &W::EditMode, this,
                [this](bool Mode, QWidget* EditWindow, QWidget* EditSubWindow) {
                    mActiveEditFlexGrid_EditMode(Mode, EditWindow, EditSubWindow);
                }),
        connect(Wrapper, &W::CellSum, this, [this, fg](const QString& Value) { emit FlexGridCellSum(fg, Value); }),
        connect(Wrapper, &W::ChangeEditEnabled, this, [this] { EditMenuRefresh(); }),
    };
}

void clsEditManager::mActiveEditFlexGrid_EditMode(bool Mode, QWidget* EditWindow, QWidget* EditSubWindow)
{
    FlexGrid* fg = mActiveEditFlexGrid ? mActiveEditFlexGrid->FlexGrid() : nullptr;
    if (msbcAfter) {
        if (Mode && EditWindow) {
            // The open cell editor reports its focus changes and the input
            // method's open status.
            for (QWidget* w : {EditWindow, EditSubWindow}) {
                if (!w)
                    continue;
                msbcAfter->AddWindow(w);
                m_editorWindows.append(w);
            }
            msbcAfter->Watch(ImeNotifyEvent::EventType());
        } else if (!Mode) {
            for (const QPointer<QWidget>& w : std::as_const(m_editorWindows))
                msbcAfter->RemoveWindow(w.data());
            m_editorWindows.clear();
            msbcAfter->Unwatch(ImeNotifyEvent::EventType());
        }
    }
    emit FlexGridEditMode(fg, Mode);
}

void clsEditManager::TrackActiveControl()
{
    QWidget* now = ApplicationActiveControl();
    // A menu worked by keys takes the focus to the menu bar and gives it
    // back where it was: the Edit menu it opens offers what the keys do at
    // the control the user is at.
    if (auto* bar = qobject_cast<QMenuBar*>(now); bar && m_owner && bar->window() == m_owner->window())
        return;
    // A control the user cannot see is no control to act on.
    if (VisibleFocusGuard::Unseen(now))
        now = nullptr;
    if (now == m_activeControl.data() && (now || m_activeControlType == ControlTypeOther))
        return;
    m_activeControl = now;
    m_activeControlType = GetControlType(now);
    WatchTextKeys();
    SetActiveEditFlexGrid(nullptr);
    if (m_activeControlType == ControlTypeGrid)
        SetActiveEditFlexGrid(FindEditFlexGrid(now));
    m_copyDataTitle.clear();
    emit ActiveControlChenged(now, m_copyDataTitle);
}

// ====================================================== command states

// The items of Copy, Cut and Delete follow the selection and the caret of
// the active text control as the user moves them, so that the tool bar's
// buttons offer what the keys do there at every moment; the menu is set
// again only when what the keys would do changes.
void clsEditManager::WatchTextKeys()
{
    for (const QMetaObject::Connection& c : std::as_const(m_textKeyConnections))
        disconnect(c);
    m_textKeyConnections.clear();
    QWidget* ctl = m_activeControl;
    if (m_activeControlType != ControlTypeText || !ctl)
        return;
    QObject* target = editTarget(ctl);
    // A control losing the focus drops its selection: the control that
    // takes the focus is refreshed by its own arrival instead.
    auto moved = [this, target, ctl = QPointer<QWidget>(ctl)] {
        QWidget* focus = QApplication::focusWidget();
        if (!ctl || !focus || (focus != ctl && !ctl->isAncestorOf(focus)))
            return;
        const TextKeysAct now = textKeysAct(target);
        if (now.Selection != m_textSelection || now.AfterCaret != m_textAfterCaret)
            EditMenuRefresh();
    };
    if (auto* e = qobject_cast<QLineEdit*>(target)) {
        m_textKeyConnections << connect(e, &QLineEdit::selectionChanged, this, moved)
                             << connect(e, &QLineEdit::cursorPositionChanged, this, moved)
                             << connect(e, &QLineEdit::textChanged, this, moved);
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(target)) {
        m_textKeyConnections << connect(p, &QPlainTextEdit::selectionChanged, this, moved)
                             << connect(p, &QPlainTextEdit::cursorPositionChanged, this, moved)
                             << connect(p, &QPlainTextEdit::textChanged, this, moved);
    } else if (auto* t = qobject_cast<QTextEdit*>(target)) {
        m_textKeyConnections << connect(t, &QTextEdit::selectionChanged, this, moved)
                             << connect(t, &QTextEdit::cursorPositionChanged, this, moved)
                             << connect(t, &QTextEdit::textChanged, this, moved);
    }
}

void clsEditManager::EditMenuRefresh()
{
    if (!OwnerIsActive())
        return;
    StateRefresh();
    emit ChengeEditMenu();
}

void clsEditManager::SetDefaultStates()
{
    for (bool& e : m_enabled)
        e = false;
    m_captions[Copy] = QStringLiteral("コピー(&C)");
    m_captions[Cut] = QStringLiteral("切り取り(&T)");
    m_captions[Paste] = QStringLiteral("貼り付け(&P)");
    m_captions[InsertPaste] = QStringLiteral("行挿入貼り付け(&R)");
    m_captions[InsertRow] = QStringLiteral("行挿入(&I)");
    m_captions[Delete] = QStringLiteral("削除(&D)");
    m_captions[Clear] = QStringLiteral("クリア(&A)");
    m_captions[Modify] = QStringLiteral("名前の変更(&M)");
    for (OwnerCommand& c : m_ownerCommands)
        c.Enabled = false;
}

void clsEditManager::StateRefresh()
{
    TrackActiveControl();
    SetDefaultStates();

    QWidget* ctl = m_activeControl;
    if (m_activeControlType == ControlTypeText && ctl) {
        // Each item as its key acts in the control: Ctrl+C and Ctrl+X on a
        // selection only, Delete on a selection or the character after the
        // caret.
        const TextKeysAct keys = textKeysAct(editTarget(ctl));
        m_textSelection = keys.Selection;
        m_textAfterCaret = keys.AfterCaret;
        m_enabled[Copy] = keys.Selection;
        if (!isLocked(ctl)) {
            m_enabled[Paste] = clipboardHasText();
            m_enabled[Cut] = keys.Selection;
            m_enabled[Delete] = keys.AfterCaret;
        }
    } else if (m_activeControlType == ControlTypeGrid && mActiveEditFlexGrid) {
        const clsEditFlexGrid& w = *mActiveEditFlexGrid;
        m_enabled[Copy] = w.CopyEnabled();
        m_enabled[Paste] = w.PasteEnabled();
        m_enabled[Cut] = w.CutEnabled();
        m_enabled[InsertPaste] = w.InsertPasteEnabled();
        if (m_enabled[InsertPaste]) {
            // Copied whole rows go only into a grid that holds the same
            // kind of rows.
            const QString title = m_copyDataTitle.isEmpty() ? DefaultCopyDataTitle() : m_copyDataTitle;
            if (modEditFlexGrid::CopiedDataTitle != title)
                m_enabled[InsertPaste] = false;
        }
        m_enabled[InsertRow] = w.InsertRowEnabled();
        m_enabled[Delete] = w.DeleteEnabled();
        m_enabled[Clear] = w.ClearEnabled();
        m_enabled[Modify] = w.ModifyEnabled();
        m_captions[Modify] = QStringLiteral("セルの編集(&M)");
    }
    // The paste after a click on a disabled grid is the grid's (it says why
    // the grid takes nothing), wherever the focus stayed.
    if (DisabledGridClickHolds())
        m_enabled[Paste] = clipboardHasText();
}

// ====================================================== edit commands

bool clsEditManager::EditCopy(bool IsCutMode, bool RefreshMenu)
{
    bool result = true;
    QWidget* ctl = m_activeControl;
    switch (m_activeControlType) {
    case ControlTypeText:
        if (ctl) {
            emit BeforeEditCopyClick(ctl);
            modEditFlexGrid::CopyRowsClear();
            QMetaObject::invokeMethod(editTarget(ctl), "copy", Qt::DirectConnection);
            emit AfterEditCopyClick(ctl);
        }
        break;
    case ControlTypeGrid:
        emit BeforeEditCopyClick(ctl);
        result = mActiveEditFlexGrid && mActiveEditFlexGrid->Copy(IsCutMode);
        if (result) {
            modEditFlexGrid::CopiedDataTitle = m_copyDataTitle.isEmpty() ? DefaultCopyDataTitle() : m_copyDataTitle;
            emit AfterEditCopyClick(ctl);
        }
        break;
    default:
        emit BeforeEditCopyClick(ctl);
        modEditFlexGrid::CopyRowsClear();
        emit AfterEditCopyClick(ctl);
        break;
    }
    if (RefreshMenu)
        EditMenuRefresh();
    return result;
}

void clsEditManager::EditCut()
{
    if (!EditCopy(true, false))
        return;
    EditDelete(true, false);
    EditMenuRefresh();
}

void clsEditManager::EditPaste()
{
    if (PasteMeantForDisabledGrid()) {
        EditMenuRefresh();
        return;
    }
    QWidget* ctl = m_activeControl;
    switch (m_activeControlType) {
    case ControlTypeText:
        if (ctl) {
            if (QLineEdit* box = TextBoxOf(ctl))
                PasteIntoTextBox(box);
            else if (clipboardHasText())
                QMetaObject::invokeMethod(editTarget(ctl), "paste", Qt::DirectConnection);
            emit AfterEditPasteClick(ctl);
        }
        break;
    case ControlTypeGrid:
        if (mActiveEditFlexGrid && mActiveEditFlexGrid->Paste())
            emit AfterEditPasteClick(ctl);
        break;
    default: emit AfterEditPasteClick(ctl); break;
    }
    EditMenuRefresh();
}

void clsEditManager::EditInsertRow()
{
    if (m_activeControlType == ControlTypeGrid) {
        // As many rows as the selection covers.
        if (!mActiveEditFlexGrid || !mActiveEditFlexGrid->InsertRows(0)) {
            EditMenuRefresh();
            return;
        }
    }
    emit AfterEditInsertClick(m_activeControl);
    EditMenuRefresh();
}

void clsEditManager::EditClear()
{
    EditDelete(false, true);
}

void clsEditManager::EditDelete(bool IsCutMode, bool RefreshMenu)
{
    QWidget* ctl = m_activeControl;
    bool cancel = false;
    emit BeforeEditDeleteClick(ctl, cancel);
    if (cancel)
        return;
    switch (m_activeControlType) {
    case ControlTypeText: {
        if (!ctl) {
            if (RefreshMenu)
                EditMenuRefresh();
            return;
        }
        // As if the Delete key had been pressed in the control.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QCoreApplication::sendEvent(editTarget(ctl), &key);
        break;
    }
    case ControlTypeGrid:
        if (mActiveEditFlexGrid)
            mActiveEditFlexGrid->Delete(IsCutMode);
        break;
    default:
        // The window acts in its AfterEditDeleteClick handler.
        break;
    }
    emit AfterEditDeleteClick(ctl);
    if (RefreshMenu)
        EditMenuRefresh();
}

void clsEditManager::EditModify()
{
    if (m_activeControlType == ControlTypeGrid && mActiveEditFlexGrid)
        mActiveEditFlexGrid->EditCell();
    emit AfterEditModifyClick(m_activeControl);
    EditMenuRefresh();
}

// ====================================================== owner commands

void clsEditManager::OwnerMenuClick(const QString& MenuKey)
{
    emit AfterOwnerMenuClick(MenuKey);
    EditMenuRefresh();
}

bool clsEditManager::OwnerMenuEnabled(const QString& MenuKey) const
{
    const qint32 i = OwnerMenuIndex(MenuKey);
    return i >= 0 && m_ownerCommands.at(i).Enabled;
}

void clsEditManager::setOwnerMenuEnabled(const QString& MenuKey, bool Enabled)
{
    qint32 i = OwnerMenuIndex(MenuKey);
    if (i < 0) {
        if (!Enabled)
            return;
        i = OwnerMenuAdd(MenuKey);
    }
    m_ownerCommands[i].Enabled = Enabled;
}

QString clsEditManager::OwnerMenuCaption(const QString& MenuKey) const
{
    const qint32 i = OwnerMenuIndex(MenuKey);
    return i >= 0 ? m_ownerCommands.at(i).Caption : QString();
}

void clsEditManager::setOwnerMenuCaption(const QString& MenuKey, const QString& Caption)
{
    qint32 i = OwnerMenuIndex(MenuKey);
    if (i < 0) {
        if (Caption.isEmpty())
            return;
        i = OwnerMenuAdd(MenuKey);
    }
    m_ownerCommands[i].Caption = Caption;
}

qint32 clsEditManager::OwnerMenuIndex(const QString& MenuKey) const
{
    return m_ownerIndex.value(MenuKey, -1);
}

qint32 clsEditManager::OwnerMenuAdd(const QString& MenuKey)
{
    if (m_ownerIndex.contains(MenuKey))
        return -1;
    const auto n = qint32(m_ownerCommands.size());
    m_ownerCommands.append(OwnerCommand{});
    m_ownerIndex.insert(MenuKey, n);
    return n;
}

// ====================================================== titles

QString clsEditManager::CaptionText(const QString& Caption)
{
    const qsizetype open = Caption.indexOf(QLatin1Char('('));
    return open < 0 ? Caption : Caption.left(open);
}

QString clsEditManager::DefaultCopyDataTitle() const
{
    QString title = m_owner ? m_owner->objectName() : QString();
    if (QWidget* ctl = m_activeControl) {
        if (!title.isEmpty())
            title += QLatin1Char(',');
        title += ctl->objectName();
    }
    return title;
}

// ====================================================== change check

void clsEditManager::ChangeCheckReset()
{
    m_baseline = ControlValuesText(true);
    m_changed = false;
}

void clsEditManager::ChangeCheck()
{
    if (m_changed)
        return;
    // A value still in an open cell editor counts: writing the grid's
    // column ends the edit and commits it.
    if (auto* grid = qobject_cast<FlexGrid*>(ApplicationActiveControl()); grid && grid->EditWindow())
        grid->setCol(grid->Col());
    // The values are compared also while no control has the focus: the
    // window's controls keep their values then.
    if (ControlValuesText(false) != m_baseline)
        m_changed = true;
}

void clsEditManager::ChangeCheckExcludeAdd(QWidget* ctl)
{
    if (m_bound && ctl)
        m_changeExclusions.insert(ctl);
}

void clsEditManager::ChangeCheckExcludeClear()
{
    m_changeExclusions.clear();
}

QString clsEditManager::ControlValuesText(bool Reset)
{
    QString text;
    if (!m_owner)
        return text;
    auto piece = [&text](const QString& value) {
        text += QString::number(value.size());
        text += QLatin1Char(':');
        text += value;
    };
    walkControls(m_owner, [&](QWidget* w) {
        if (m_changeExclusions.contains(w))
            return;
        if (auto* grid = qobject_cast<FlexGrid*>(w)) {
            clsEditFlexGrid* wrapper = GetEditFlexGrid(grid);
            if (!wrapper)
                return;
            if (Reset)
                wrapper->setDataChanged(false);
            piece(wrapper->DataChanged() ? QStringLiteral("1") : QStringLiteral("0"));
        } else if (isTextBox(w)) {
            piece(static_cast<QLineEdit*>(w)->text());
        } else if (auto* spinBox = qobject_cast<QAbstractSpinBox*>(w)) {
            piece(spinBox->text());
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            piece(plain->toPlainText());
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            piece(rich->toPlainText());
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->property("imageCombo").toBool()) {
                if (combo->currentIndex() < 0)
                    return; // no selected item
                piece(QString::number(combo->currentIndex() + 1) + combo->currentText());
            } else {
                piece(QString::number(combo->currentIndex()) + combo->currentText());
            }
        } else if (auto* list = qobject_cast<QListWidget*>(w); list && list->viewMode() == QListView::ListMode) {
            const QListWidgetItem* item = list->currentItem();
            piece(QString::number(list->currentRow()) + (item ? item->text() : QString()));
        } else if (auto* option = qobject_cast<QRadioButton*>(w)) {
            piece(option->isChecked() ? QStringLiteral("True") : QStringLiteral("False"));
        } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
            // 0 unchecked, 1 checked, 2 grayed.
            const Qt::CheckState state = check->checkState();
            piece(state == Qt::Checked ? QStringLiteral("1")
                                       : state == Qt::PartiallyChecked ? QStringLiteral("2") : QStringLiteral("0"));
        }
    });
    return text;
}

void clsEditManager::AddPopupMenuCommands(clsPopupMenu& Menu) const
{
    Menu.Add(1, CutCaption(), CutEnabled(), false, true, QStringLiteral("Cut"));
    Menu.Add(2, CopyCaption(), CopyEnabled(), false, true, QStringLiteral("Copy"));
    if (InsertPasteEnabled())
        Menu.Add(3, InsertPasteCaption(), true, false, true, QStringLiteral("Paste"));
    else
        Menu.Add(3, PasteCaption(), PasteEnabled(), false, true, QStringLiteral("Paste"));
    if (InsertRowEnabled()) {
        Menu.Add(4, QStringLiteral("-"));
        Menu.Add(5, InsertRowCaption(), true, false, true, QStringLiteral("InsertRow"));
    }
    Menu.Add(6, QStringLiteral("-"));
    if (ClearEnabled() || !DeleteEnabled())
        Menu.Add(7, ClearCaption(), ClearEnabled(), false, true, QStringLiteral("Clear"));
    if (DeleteEnabled())
        Menu.Add(8, DeleteCaption(), true, false, true, QStringLiteral("Delete"));
}
