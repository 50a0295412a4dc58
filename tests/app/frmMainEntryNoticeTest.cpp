// The status bar's word on a refused entry in the main window: it stays
// while the user looks at it, also when the entry's own Enter moves the
// cursor on and when the click on OK answers the box that came with it,
// and goes when the user moves on (another cell, an edit begun, another
// control, another page); the same refusal again is shown again as new, so
// that it cannot be taken for the last one.

#include "MainWindowFixture.h"

#include "model/clsWall.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/design/frm設計条件.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/QtMessageBoxService.h"
#include "support/ModalCap.h"
#include "support/UserEntry.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <iterator>

namespace {

// The texts a label shows, in order: its text as each event reaches it
// (the resize a new text brings at once), recorded when it changed.
class LabelTexts : public QObject
{
public:
    explicit LabelTexts(QLabel* Label) : m_label(Label) { Label->installEventFilter(this); }
    QStringList Texts;

protected:
    bool eventFilter(QObject* Watched, QEvent*) override
    {
        if (Watched == m_label && (Texts.isEmpty() || Texts.last() != m_label->text()))
            Texts << m_label->text();
        return false;
    }

private:
    QLabel* m_label;
};

// The started main window showing the constructions page, active, at each
// size of the window the tests are run at: a small screen's, in which the
// page's entry area scrolls to the cell the keys go to, and a laptop's.
class ConstructionsPageShown : public MainWindowTest, public ::testing::WithParamInterface<QSize>
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        frmMain& w = start();
        w.showNormal();
        w.resize(GetParam());
        w.ShowDocumentPage(4);
        page = dynamic_cast<frm窓ガラス壁体*>(w.CurrentPage());
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        // The size the case is about (a window manager sets it a moment
        // later), or none: a window manager keeps a window with its frame
        // within the screen, which may be smaller.
        const QSize asked = GetParam();
        const bool took = QTest::qWaitFor([&] { return w.size() == asked; }, 2000);
        const QSize screen = w.screen()->availableSize();
        const QMargins frame = w.windowHandle()->frameMargins();
        if (!took
            && (asked.width() + frame.left() + frame.right() > screen.width()
                || asked.height() + frame.top() + frame.bottom() > screen.height()))
            GTEST_SKIP() << "the screen (" << screen.width() << " x " << screen.height()
                         << ") does not take the window at " << asked.width() << " x " << asked.height()
                         << " with its frame";
        ASSERT_EQ(w.size(), asked) << "the window is " << w.width() << " x " << w.height();
    }

    frm窓ガラス壁体* page = nullptr;
};

class EntryNotice : public ConstructionsPageShown
{
protected:
    // The constructions page with a new outer wall whose first layer holds
    // a material.
    void SetUp() override
    {
        ConstructionsPageShown::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        page->tabPage->setCurrentIndex(2);
        page->NewWallClick();
        grid = page->fgWallMaterials;
        row = grid->FixedRows();
        grid->setFocus();
        grid->Select(row, 1);
        UserEntry::TypeKeys(grid, QStringLiteral("7"));
        QTest::keyClick(UserEntry::KeyTarget(grid), Qt::Key_Return);
        ASSERT_FALSE(grid->TextMatrix(row, 2).isEmpty());
    }
    QString shown() const { return window->StatusMessageLabel()->text(); }
    // Letters typed as the layer's thickness, reached by Right from its
    // material's name, and Enter, which moves the cursor down.
    void typeLetters()
    {
        grid->setFocus();
        grid->Select(row, 2);
        // As the window system hands the keys to the active window.
        QWindow* keys = window->windowHandle();
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_A, Qt::Key_B, Qt::Key_C, Qt::Key_Return}) {
            QTest::keyClick(keys, key);
            QApplication::processEvents();
        }
    }

    const QString refused = QString::fromUtf8("「abc」は数値ではありません。元の値のままです。");
    FlexGrid* grid = nullptr;
    int row = 0;
};

TEST_P(EntryNotice, TheWordGoesWhenTheUserMovesOn)
{
    const struct Move {
        const char* what;
        std::function<void()> make;
    } moves[] = {
        {"an arrow key", [&] { QTest::keyClick(grid, Qt::Key_Up); }},
        {"a click on another cell",
         [&] {
             const QRect cell(grid->columnViewportPosition(2), grid->rowViewportPosition(row),
                              grid->columnWidth(2), grid->rowHeight(row));
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
         }},
        {"an edit begun", [&] { QTest::keyClick(grid, Qt::Key_F2); }},
        {"another control", [&] { QTest::keyClick(grid, Qt::Key_Tab); }},
        {"a click on another control", [&] { QTest::mouseClick(page->txtWallName[2], Qt::LeftButton); }},
        // Last: the page it leaves, and its grid, may be gone afterwards.
        {"another page", [&] { window->ShowDocumentPage(1); }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        typeLetters();
        ASSERT_EQ(grid->TextMatrix(row, 3), QString());
        // The Enter that ended the refused edit moved the cursor on: the
        // word stays.
        ASSERT_EQ(grid->Row(), row + 1);
        EXPECT_EQ(shown(), refused);
        QApplication::processEvents();
        EXPECT_EQ(shown(), refused);

        m.make();
        QApplication::processEvents();
        EXPECT_EQ(shown(), QString());
        if (&m == &moves[std::size(moves) - 1])
            break;
        if (QWidget* edit = grid->EditWindow())
            QTest::keyClick(edit, Qt::Key_Escape);
    }
}

// The same word twice, with no move between (Ctrl+V twice on the layer's
// R, which its material's conductivity computes: the Edit menu's paste is
// greyed there, and the key says why nothing was pasted): the panel is
// emptied and shows the word again.
TEST_P(EntryNotice, TheSameWordAgainIsShownAsNew)
{
    LabelTexts given(window->StatusMessageLabel());
    const QString word = QString::fromUtf8("熱抵抗Rはこの行では入力できないため、貼り付けていません。");
    QGuiApplication::clipboard()->setText(QStringLiteral("0.5"));
    grid->setFocus();
    QApplication::processEvents();
    grid->Select(row, 5);
    QApplication::processEvents();
    const QString before = grid->TextMatrix(row, 5);
    EXPECT_FALSE(window->Action(QStringLiteral("mnuEditPaste"))->isEnabled());
    for (int i = 0; i < 2; ++i) {
        QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(shown(), word);
    }
    EXPECT_EQ(grid->TextMatrix(row, 5), before) << "nothing pasted";
    EXPECT_EQ(given.Texts.mid(given.Texts.indexOf(word)), (QStringList{word, QString(), word}));
}

// Ctrl+V with an empty clipboard on a layer's thickness, where the Edit
// menu's paste is greyed: the key opens no editor, the cell keeps its value
// and the status bar says nothing.
TEST_P(EntryNotice, CtrlVWithAnEmptyClipboardLeavesTheCellAsItWas)
{
    QGuiApplication::clipboard()->clear();
    grid->setFocus();
    grid->Select(row, 3);
    QApplication::processEvents();
    const QString before = grid->TextMatrix(row, 3);
    EXPECT_FALSE(window->Action(QStringLiteral("mnuEditPaste"))->isEnabled());
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(row, 3), before);
    EXPECT_EQ(shown(), QString());
}

// A word that came with a box: a climate set's blank name, refused as the
// click on 登録 takes the focus from the name box, is told in the status
// bar, and 登録 says in front that it registered nothing. The click on the
// program's real box's OK is part of the moment that brought the word: the
// word is still shown when the box has gone, and goes when the user moves
// on.
class EntryNoticeWithABox : public MainWindowTest
{
};

TEST_F(EntryNoticeWithABox, TheClickThatAnswersTheBoxLeavesTheWord)
{
    frmMain& w = start();
    w.ShowDocumentPage(2);
    auto* page = dynamic_cast<frm設計条件*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const int f = frm設計条件::FamilyGroundTemp;
    page->tabPageAreaData->setCurrentIndex(4);
    QPushButton* edit = page->cmdFamilyEdit[f];
    ASSERT_TRUE(edit->isVisible() && edit->isEnabled());
    messages.Answer({MessageBoxService::Yes});
    QTest::mouseClick(edit, Qt::LeftButton);
    QLineEdit* name = page->txtFamily[f];
    QPushButton* save = page->cmdFamilySave[f];
    ASSERT_TRUE(save->isVisible() && save->isEnabled());
    const QString earlier = name->text();
    ASSERT_FALSE(earlier.trimmed().isEmpty());
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(name, Qt::Key_Space);
    ASSERT_EQ(name->text(), QStringLiteral(" "));

    QtMessageBoxService real;
    MessageBoxService::SetCurrent(&real);
    QString said;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Ok))
            return;
        poll.stop();
        said = box->text();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start();
    // A box that does not show, or stays after the click, is closed after a
    // cap far above the normal time.
    ModalCap cap;
    QTest::mouseClick(save, Qt::LeftButton);
    cap.Stop();
    poll.stop();
    MessageBoxService::SetCurrent(&messages);
    EXPECT_FALSE(cap.Capped()) << said.toStdString();
    EXPECT_EQ(said, QString::fromUtf8("地点は空にできません。元の値に戻したので、ユーザーデータには登録していません。"));
    EXPECT_EQ(name->text(), earlier);

    const QString word = QString::fromUtf8("地点は空にできません。元の値のままです。");
    // The window active again, as the box leaves it, with the focus back on
    // 登録.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), save);
    EXPECT_EQ(window->StatusMessageLabel()->text(), word);
    // The user moves on to another control.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus);
    QTest::keyClick(focus, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(window->StatusMessageLabel()->text(), QString());
}

// Ctrl+V on the glass's winter SC, which its row locks, in the main window
// whose Edit menu greys 貼り付け there: the key comes through the window as
// the display hands it, so the window's shortcuts see it first; the status
// bar says why nothing was pasted, no editor opens, and neither the cell
// nor the stored glass takes the clipboard's value.
TEST_P(ConstructionsPageShown, CtrlVThroughTheWindowOnALockedCellSaysWhyAndStoresNothing)
{
    page->tabPage->setCurrentIndex(1);
    page->NewWallClick();
    ASSERT_TRUE(page->CurrentWall);
    FlexGrid* grid = page->fgGlassValues;
    const QString stored = page->CurrentWall->SC(3);
    const QString before = grid->TextMatrix(1, 3);
    QGuiApplication::clipboard()->setText(QStringLiteral("0.7"));
    grid->setFocus();
    QApplication::processEvents();
    grid->Select(1, 3);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), grid);
    EXPECT_FALSE(action("mnuEditPaste")->isEnabled());

    QTest::keyClick(window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_EQ(window->StatusMessageLabel()->text(),
              QString::fromUtf8("冬期はこの行では入力できないため、貼り付けていません。"));
    EXPECT_EQ(grid->EditWindow(), nullptr);
    EXPECT_EQ(grid->TextMatrix(1, 3), before);
    page->StoreWall();
    EXPECT_EQ(page->CurrentWall->SC(3), stored);
}

std::string sizeName(const ::testing::TestParamInfo<QSize>& Info)
{
    return std::to_string(Info.param.width()) + "x" + std::to_string(Info.param.height());
}

const auto windowSizes = ::testing::Values(QSize(800, 600), QSize(1024, 600), QSize(1366, 740));
INSTANTIATE_TEST_SUITE_P(WindowSizes, ConstructionsPageShown, windowSizes, sizeName);
INSTANTIATE_TEST_SUITE_P(WindowSizes, EntryNotice, windowSizes, sizeName);

} // namespace
