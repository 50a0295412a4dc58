// On every page of the real main window, in every view and tab of it, the
// keys and the wheel change only what the user aims at:
// - a click on a grid's cell wholly in view, and a digit typed on it, move
//   no view around the grid (not to show the rest of the grid, nor the
//   row's caption); typed on that cell scrolled out of view, the digit
//   brings the cell into view;
// - a wheel notch over a combo box, a spin box or a slider while the focus
//   is elsewhere leaves its value alone (and the document unchanged), gives
//   it no focus and scrolls the page's scroll area around it where that can
//   scroll; with the focus on the control the notch changes its value;
// - every Tab stop is a control that shows the focus: no scroll area, frame
//   or plain widget takes it.

#include "EveryPageWalk.h"
#include "MainWindowFixture.h"

#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "support/WindowClick.h"
#include "ui/ControlInputRules.h"
#include "ui/FocusScroll.h"
#include "ui/VisibleFocusGuard.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>

#include <optional>
#include <string>
#include <vector>

namespace {

std::string nameOf(const QWidget* Widget)
{
    return Widget->objectName().toStdString() + " (" + Widget->metaObject()->className() + ")";
}

// A key as the window system gives it to the active window.
void press(Qt::Key Key)
{
    QWidget* to = QApplication::activeWindow();
    ASSERT_NE(to, nullptr);
    QTest::keyClick(to->windowHandle(), Key);
    QApplication::processEvents();
}

// One wheel notch (down when Down) as the window system gives it to the
// window, over the point At of Over.
void wheel(QWidget* Over, QPoint At, bool Down)
{
    QWidget* top = Over->window();
    const QPoint inWindow = Over->mapTo(top, At);
    QWheelEvent e(QPointF(inWindow), QPointF(top->mapToGlobal(inWindow)), QPoint(), QPoint(0, Down ? -120 : 120),
                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // Given as the window system gives it (sendEvent would make it the
    // program's own, which Qt neither passes on to the widgets around the
    // one under the pointer nor lets give the focus).
    QSpontaneKeyEvent::setSpontaneous(&e);
    QCoreApplication::instance()->notify(top->windowHandle(), &e);
    QApplication::processEvents();
}

// The scroll areas that move a page's controls into view (a page's scroll
// area, the MDI area) around Widget, the innermost first.
std::vector<QAbstractScrollArea*> scrollingAreasAround(const QWidget* Widget)
{
    std::vector<QAbstractScrollArea*> areas;
    for (QWidget* p = Widget->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<QScrollArea*>(p) || qobject_cast<QMdiArea*>(p))
            if (static_cast<QAbstractScrollArea*>(p)->viewport()->isAncestorOf(Widget))
                areas.push_back(static_cast<QAbstractScrollArea*>(p));
    return areas;
}

// Where the scroll areas around Widget are scrolled to.
std::vector<QPoint> scrolled(const std::vector<QAbstractScrollArea*>& Areas)
{
    std::vector<QPoint> at;
    for (const QAbstractScrollArea* a : Areas)
        at.emplace_back(a->horizontalScrollBar()->value(), a->verticalScrollBar()->value());
    return at;
}

std::string text(const std::vector<QPoint>& At)
{
    std::string s;
    for (const QPoint& p : At)
        s += "(" + std::to_string(p.x()) + "," + std::to_string(p.y()) + ") ";
    return s;
}

// What a control the wheel may change holds.
QString valueOf(const QWidget* Control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(Control))
        return QString::number(combo->currentIndex()) + QLatin1Char(' ') + combo->currentText();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(Control))
        return spin->text();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(Control))
        return QString::number(slider->value());
    return {};
}

// Whether a notch down moves Control's value (else a notch up does): not
// at its last entry or its lowest value.
bool downChanges(const QWidget* Control)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(Control))
        return combo->currentIndex() < combo->count() - 1;
    if (const auto* spin = qobject_cast<const QSpinBox*>(Control))
        return spin->value() > spin->minimum();
    if (const auto* spin = qobject_cast<const QDoubleSpinBox*>(Control))
        return spin->value() > spin->minimum();
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(Control))
        return slider->value() > slider->minimum();
    return true;
}

// A point of Control in view that the window gives the pointer to Control
// at; none when something else lies over all of it that is in view.
std::optional<QPoint> pointOver(QWidget* Control)
{
    const QRect seen = FocusScroll::VisiblePart(Control);
    if (seen.isEmpty())
        return std::nullopt;
    const QPoint at = seen.center();
    QWidget* top = Control->window();
    QWidget* under = top->childAt(Control->mapTo(top, at));
    if (under != Control && !Control->isAncestorOf(under))
        return std::nullopt;
    return at;
}

class AimedInputOnEveryPage : public MainWindowTest
{
protected:
    // The main window at Size, a room named in the rooms page's list, so
    // that the conditions of a room show.
    frmMain& startWithARoom(QSize Size)
    {
        frmMain& w = startSized(Size);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        w.ShowDocumentPage(6);
        auto* rooms = dynamic_cast<frm室登録*>(w.CurrentPage());
        EXPECT_NE(rooms, nullptr);
        if (rooms) {
            rooms->tbListView->setChecked(true);
            rooms->ToolButtonClick(2);
            EveryPageWalk::TypeIntoCell(rooms->fgList, rooms->fgList->FixedRows(), frm室登録::ColName,
                                        QStringLiteral("事務室"));
        }
        // A new 外壁, with its first layer.
        w.ShowDocumentPage(4);
        if (auto* walls = dynamic_cast<frm窓ガラス壁体*>(w.CurrentPage())) {
            walls->tabPage->setCurrentIndex(2);
            walls->NewWallClick();
        }
        EveryPageWalk::Settle();
        return w;
    }
};

// See the file's head. At a laptop's size and at the smallest window's, on
// every grid that a page's scroll area or the MDI area cuts (one shown
// partly), on a cell of it wholly in view.
TEST_F(AimedInputOnEveryPage, ADigitOnACellInViewMovesNoViewAndOneOutOfViewIsBroughtIntoView)
{
    for (const QSize size : {QSize(1024, 600), QSize(800, 600)}) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        frmMain& w = startWithARoom(size);
        ASSERT_EQ(w.size(), size);
        int tried = 0;
        int broughtBack = 0;
        bool layers = false;
        EveryPageWalk::EveryPage(w, [&](DocumentPage* Page, const std::string& Trail) {
            for (FlexGrid* grid : Page->findChildren<FlexGrid*>()) {
                if (!grid->isVisible() || !grid->isEnabled() || grid->Rows() <= grid->FixedRows())
                    continue;
                const std::vector<QAbstractScrollArea*> areas = scrollingAreasAround(grid);
                const QRect seen = FocusScroll::VisiblePart(grid);
                if (areas.empty() || seen.isEmpty() || seen == grid->rect())
                    continue;
                // A data cell of the first data row wholly in view, the
                // rightmost (the farthest from the row's caption).
                const int row = grid->FixedRows();
                int col = -1;
                QRect cell;
                for (int c = grid->FixedCols(); c < grid->Cols(); ++c) {
                    const QRect r =
                        grid->visualRect(grid->model()->index(row, c)).translated(grid->viewport()->pos());
                    if (r.width() > 4 && seen.contains(r) && grid->viewport()->geometry().contains(r)) {
                        col = c;
                        cell = r;
                    }
                }
                if (col < 0)
                    continue;
                const std::string at = Trail + ", " + nameOf(grid) + " row " + std::to_string(row) + " col "
                                       + std::to_string(col);
                SCOPED_TRACE(at);
                ++tried;
                if (auto* walls = dynamic_cast<frm窓ガラス壁体*>(Page); walls && walls->fgWallMaterials == grid)
                    layers = true;
                const std::vector<QPoint> atClick = scrolled(areas);
                WindowClick::Click(grid, cell.center());
                EXPECT_EQ(text(scrolled(areas)), text(atClick)) << "a view moved under the click";
                if (QApplication::focusWidget() != grid || grid->Row() != row || grid->Col() != col) {
                    ADD_FAILURE() << "the click did not make the cell current";
                    continue;
                }
                const std::vector<QPoint> before = scrolled(areas);
                press(Qt::Key_5);
                EXPECT_EQ(text(scrolled(areas)), text(before)) << "a view moved for a digit on a cell in view";
                press(Qt::Key_Escape);
                press(Qt::Key_Escape);

                // The innermost area scrolled so that the cell lies wholly
                // out of its view, where it can be.
                QAbstractScrollArea* area = areas.front();
                const QRect inPort(grid->mapTo(area->viewport(), cell.topLeft()), cell.size());
                const QSize port = area->viewport()->size();
                QScrollBar* h = area->horizontalScrollBar();
                QScrollBar* v = area->verticalScrollBar();
                if (inPort.left() - (h->maximum() - h->value()) + inPort.width() <= 0)
                    h->setValue(h->maximum());
                else if (inPort.left() + h->value() >= port.width())
                    h->setValue(0);
                else if (inPort.top() - (v->maximum() - v->value()) + inPort.height() <= 0)
                    v->setValue(v->maximum());
                else if (inPort.top() + v->value() >= port.height())
                    v->setValue(0);
                else
                    continue;
                QApplication::processEvents();
                if (QApplication::focusWidget() != grid || !FocusScroll::VisiblePart(grid).intersected(cell).isEmpty())
                    continue;
                ++broughtBack;
                press(Qt::Key_5);
                const QRect now =
                    grid->visualRect(grid->model()->index(row, col)).translated(grid->viewport()->pos());
                QWidget* editor = grid->EditWindow();
                EXPECT_TRUE(FocusScroll::VisiblePart(grid).contains(now))
                    << "the cell out of view was not brought into view, the views at " << text(scrolled(areas));
                if (editor) {
                    EXPECT_TRUE(FocusScroll::VisiblePart(editor).contains(editor->rect()));
                }
                press(Qt::Key_Escape);
                press(Qt::Key_Escape);
            }
        });
        // The layer grid of 外壁 (at 1024 x 600, where it shows some of its
        // scrolling columns) and the conditions' grids at least.
        if (size.width() == 1024) {
            EXPECT_TRUE(layers);
        }
        EXPECT_GE(tried, 2);
        EXPECT_GE(broughtBack, 2);
        window.reset();
        DropOpenDataFiles();
    }
}

// A control whose value the wheel changes.
bool wheelChanges(const QWidget* Widget)
{
    return qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget)
        || (qobject_cast<const QAbstractSlider*>(Widget) && !qobject_cast<const QScrollBar*>(Widget));
}

// A control of Page the user sees, other than Control and not part of one
// the wheel changes, that takes the focus by Tab: where the focus is while
// the pointer passes over Control.
QWidget* elsewhere(QWidget* Page, const QWidget* Control)
{
    for (QWidget* c : Page->findChildren<QWidget*>()) {
        if (c == Control || Control->isAncestorOf(c) || !VisibleFocusGuard::Seen(c) || !c->isEnabled()
            || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy())
            continue;
        bool inValueControl = false;
        for (QWidget* p = c; p && p != Page; p = p->parentWidget())
            inValueControl = inValueControl || wheelChanges(p);
        if (!inValueControl)
            return c;
    }
    return nullptr;
}

// See the file's head. Every combo box, spin box and slider the user sees,
// on every page and tab; a room's conditions shown.
TEST_F(AimedInputOnEveryPage, TheWheelChangesOnlyTheControlWithTheFocus)
{
    frmMain& w = startWithARoom(QSize(1024, 600));
    int tried = 0;
    int scrolledInstead = 0;
    EveryPageWalk::EveryPage(w, [&](DocumentPage* Page, const std::string& Trail) {
        for (QWidget* control : Page->findChildren<QWidget*>()) {
            if (!wheelChanges(control) || !control->isEnabled() || !VisibleFocusGuard::Seen(control))
                continue;
            SCOPED_TRACE(Trail + ", " + nameOf(control));
            QWidget* other = elsewhere(Page, control);
            if (!other)
                continue;
            other->setFocus(Qt::OtherFocusReason);
            QApplication::processEvents();
            const std::optional<QPoint> at = pointOver(control);
            if (!at || QApplication::focusWidget() != other)
                continue;
            ++tried;
            const QString was = valueOf(control);
            const bool down = downChanges(control);
            // The views around that can scroll the notch's way.
            const std::vector<QAbstractScrollArea*> areas = scrollingAreasAround(control);
            const std::vector<QPoint> areasWere = scrolled(areas);
            bool canScroll = false;
            for (const QAbstractScrollArea* a : areas) {
                const QScrollBar* bar = a->verticalScrollBar();
                canScroll = canScroll || (down ? bar->value() < bar->maximum() : bar->value() > bar->minimum());
            }
            // Nothing stored changes either: the document is not marked
            // modified.
            clsDataAccess& stored = document()->DataAccess();
            stored.SetModified(false);
            wheel(control, *at, down);
            EXPECT_EQ(valueOf(control).toStdString(), was.toStdString()) << "changed by a wheel without the focus";
            EXPECT_FALSE(stored.Modified()) << "the document was changed by a wheel over a control without the focus";
            EXPECT_EQ(QApplication::focusWidget(), other) << "the wheel moved the focus";
            if (canScroll) {
                EXPECT_NE(text(scrolled(areas)), text(areasWere)) << "the page did not scroll";
                ++scrolledInstead;
            }
            // A control with one entry (or none) has nothing to change to.
            if (const auto* combo = qobject_cast<const QComboBox*>(control); combo && combo->count() < 2)
                continue;

            // With the focus, the notch changes the value; the opposite
            // notch turns it back.
            control->setFocus(Qt::TabFocusReason);
            QApplication::processEvents();
            const std::optional<QPoint> focused = pointOver(control);
            if (!focused)
                continue;
            wheel(control, *focused, down);
            EXPECT_NE(valueOf(control).toStdString(), was.toStdString()) << "a notch with the focus changed nothing";
            if (const std::optional<QPoint> back = pointOver(control))
                wheel(control, *back, !down);
            EXPECT_EQ(valueOf(control).toStdString(), was.toStdString());
        }
    });
    // 室用途, 地点 and the like; a page that scrolls under the pointer.
    EXPECT_GE(tried, 5);
    EXPECT_GE(scrolledInstead, 1);
}

// A control that shows where the keys are when it has the focus: a text
// box's caret, a button's or a box's focus frame, a grid's or a list's
// current cell or item, a tab's frame.
bool showsTheFocus(const QWidget* Widget)
{
    return qobject_cast<const QAbstractButton*>(Widget) || qobject_cast<const QLineEdit*>(Widget)
        || qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget)
        || qobject_cast<const QAbstractItemView*>(Widget) || qobject_cast<const QTextEdit*>(Widget)
        || qobject_cast<const QPlainTextEdit*>(Widget) || qobject_cast<const QTabBar*>(Widget)
        || (qobject_cast<const QAbstractSlider*>(Widget) && !qobject_cast<const QScrollBar*>(Widget));
}

// See the file's head: on every page, view and tab, each shown widget that
// Tab can stop on.
TEST_F(AimedInputOnEveryPage, EveryTabStopShowsTheFocus)
{
    frmMain& w = startWithARoom(QSize(1024, 600));
    QStringList unseen;
    int stops = 0;
    EveryPageWalk::EveryPage(w, [&](DocumentPage* Page, const std::string& Trail) {
        for (QWidget* c : Page->findChildren<QWidget*>()) {
            if (!c->isVisible() || !c->isEnabled() || !(c->focusPolicy() & Qt::TabFocus) || c->focusProxy())
                continue;
            ++stops;
            if (!showsTheFocus(c))
                unseen << QString::fromStdString(Trail + ": " + nameOf(c));
        }
    });
    unseen.removeDuplicates();
    EXPECT_GT(stops, 50);
    EXPECT_TRUE(unseen.isEmpty()) << unseen.join(QLatin1Char('\n')).toStdString();
}

} // namespace
