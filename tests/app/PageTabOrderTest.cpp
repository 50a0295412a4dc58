// The keys reach every control of a page as the main window shows it, and
// every stop shows where the keys are: on the constructions page, Tab from
// a kind's symbol box (the box a new construction's symbol is typed into)
// passes every list, grid, box, button and choice the kind's page shows
// (the 図方向 choices of the layered kinds too, one stop for the pair, as
// for any group of choices) before it comes round to the box again, and
// Shift+Tab walks the same ring back; each stop is a control that draws
// its focus, never a container that takes the focus unseen; on the glass
// page the first Tab goes from the symbol into the list of glass classes
// below it, not to the tabs over that list.

#include "MainWindowFixture.h"

#include "pages/constructions/frm窓ガラス壁体.h"
#include "platform/widgets/FlexGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QTabBar>
#include <QTest>

#include <algorithm>
#include <cstdlib>

namespace {

class PageTabOrder : public MainWindowTest
{
};

// A control that draws its focus (a frame, a caret, a highlighted cell or
// item): what a Tab stop must be for the user to see where the keys are.
bool drawsItsFocus(const QWidget* Widget)
{
    return qobject_cast<const QAbstractButton*>(Widget) || qobject_cast<const QLineEdit*>(Widget)
        || qobject_cast<const QComboBox*>(Widget) || qobject_cast<const QAbstractItemView*>(Widget)
        || qobject_cast<const QTabBar*>(Widget) || qobject_cast<const QAbstractSpinBox*>(Widget);
}

QString named(const QWidget* Widget)
{
    if (!Widget)
        return QStringLiteral("(none)");
    const QString text = qobject_cast<const QAbstractButton*>(Widget)
                             ? QStringLiteral(" \"%1\"").arg(static_cast<const QAbstractButton*>(Widget)->text())
                             : QString();
    return QString::fromLatin1(Widget->metaObject()->className()) + QLatin1Char(' ') + Widget->objectName() + text;
}

// Whether a stop looks plainly otherwise with the focus than without: some
// of its pixels change by a third of the colour range or more, as a focus
// frame, a caret or a highlighted cell does; a faint tint is not seen.
bool showsTheFocus(const QImage& Focused, const QImage& Unfocused)
{
    const QImage a = Focused.convertToFormat(QImage::Format_RGB32);
    const QImage b = Unfocused.convertToFormat(QImage::Format_RGB32);
    if (a.size() != b.size())
        return true;
    int plain = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            if (std::max({std::abs(qRed(p[x]) - qRed(q[x])), std::abs(qGreen(p[x]) - qGreen(q[x])),
                          std::abs(qBlue(p[x]) - qBlue(q[x]))}) > 255 / 3)
                ++plain;
    }
    return plain >= 20;
}

// The stop that stands for a control: a choice of a group of choices is
// reached by Tab through the group's checked one (the arrow keys choose
// within the group), so the group's first choice stands for all; the text
// box of an editable drop-down list is reached through the list.
const QWidget* standIn(const QWidget* Control)
{
    if (auto* combo = qobject_cast<const QComboBox*>(Control->parentWidget()); combo && combo->lineEdit() == Control)
        return combo;
    const auto* choice = qobject_cast<const QRadioButton*>(Control);
    if (!choice || !choice->autoExclusive() || !choice->parentWidget())
        return Control;
    for (const QRadioButton* first : choice->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (first->autoExclusive())
            return first;
    return Control;
}

// The user scrolls the page until the box is in view, then clicks it (a
// box scrolled out of view takes no click: in a small window an earlier
// kind's walk may have left the page scrolled past it).
void clickInView(QWidget* Box)
{
    for (QWidget* p = Box->parentWidget(); p; p = p->parentWidget())
        if (auto* area = qobject_cast<QScrollArea*>(p))
            area->ensureWidgetVisible(Box);
    QTest::mouseClick(Box, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), Box);
}

TEST_F(PageTabOrder, TabFromTheSymbolBoxReachesEveryControlOfEachKindsPageAndEachStopShows)
{
    frmMain& w = start();
    w.ShowDocumentPage(4);
    auto* page = dynamic_cast<frm窓ガラス壁体*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (int kind = 1; kind <= 9; ++kind) {
        SCOPED_TRACE(kind);
        page->tabPage->setCurrentIndex(kind - 1);
        page->NewWallClick();
        ASSERT_TRUE(page->CurrentWall);
        QApplication::processEvents();
        QLineEdit* symbol = nullptr;
        for (QLineEdit* box : page->txtWallName)
            if (box->isVisible())
                symbol = box;
        ASSERT_NE(symbol, nullptr);
        // Every control the kind's page shows: lists, grids, boxes, buttons
        // and choices (a group of choices by its first); a grid's headers
        // take no focus of their own.
        QSet<const QWidget*> controls;
        for (QWidget* control : page->findChildren<QWidget*>())
            if (control->isVisible() && control->isEnabled() && drawsItsFocus(control) && control != symbol
                && control->focusPolicy() != Qt::NoFocus)
                controls << standIn(control);
        ASSERT_TRUE(controls.contains(page->fgList));
        if (kind >= 3) {
            ASSERT_TRUE(controls.contains(page->optWallOrientation[0])) << "the 図方向 choices";
        }
        // On the glass page the first Tab goes into the list of glass
        // classes, below the symbol.
        if (kind == 2) {
            clickInView(symbol);
            QTest::keyClick(symbol, Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), page->lvwGlassClassList[0]);
        }
        for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            clickInView(symbol);
            QList<QWidget*> ring;
            // How each stop looks with the focus.
            QList<QImage> focused;
            // Far more steps than the window has controls: a ring that does
            // not come round ends the walk all the same.
            for (int step = 0; step < 150; ++step) {
                QWidget* from = QApplication::focusWidget();
                ASSERT_TRUE(from);
                QTest::keyClick(from, key, key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
                QWidget* to = QApplication::focusWidget();
                if (to == symbol)
                    break;
                ring << to;
                focused << to->grab().toImage();
            }
            const char* keyName = key == Qt::Key_Tab ? "Tab" : "Shift+Tab";
            // A stop shows the focus: it is shown, and it looks plainly
            // otherwise once the focus has gone back to the symbol.
            QSet<const QWidget*> reached;
            QStringList unseen;
            for (int i = 0; i < ring.size(); ++i) {
                QWidget* stop = ring[i];
                reached << standIn(stop);
                if (!stop->isVisible() || !showsTheFocus(focused[i], stop->grab().toImage()))
                    unseen << named(stop);
            }
            EXPECT_TRUE(unseen.isEmpty()) << keyName << " stops where no focus shows: "
                                          << unseen.join(QStringLiteral(", ")).toStdString();
            QStringList missed;
            for (const QWidget* control : std::as_const(controls))
                if (!reached.contains(control))
                    missed << named(control);
            EXPECT_TRUE(missed.isEmpty()) << keyName << " never reaches "
                                          << missed.join(QStringLiteral(", ")).toStdString();
        }
        // The arrow keys choose between the 図方向 choices Tab reached.
        if (kind >= 3) {
            QRadioButton* upright = page->optWallOrientation[0];
            QRadioButton* lying = page->optWallOrientation[1];
            QRadioButton* checked = upright->isChecked() ? upright : lying;
            QRadioButton* other = checked == upright ? lying : upright;
            checked->setFocus(Qt::TabFocusReason);
            QTest::keyClick(checked, checked == upright ? Qt::Key_Right : Qt::Key_Left);
            EXPECT_TRUE(other->isChecked());
            EXPECT_EQ(QApplication::focusWidget(), other);
        }
    }
}

} // namespace
