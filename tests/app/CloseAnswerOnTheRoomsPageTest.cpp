// The session's end while the rooms page asks its one OK/Cancel question:
// a room's underground wall, its width and height typed, is changed to
// (外気接周長計算) in the picker, whose OK on the question would clear the
// width and height. The close request comes while the real box is on
// screen: the box gets Cancel as a click gives it, the page still shows the
// typed width and height, the close ends, and the next start's offer of the
// kept edits brings them back.

#include "MainWindowFixture.h"

#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "pages/constructions/frm窓ガラス壁体の選択.h"
#include "pages/rooms/frm室登録.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/QtMessageBoxService.h"
#include "support/XKeys.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

using P = frm室登録;
using Picker = frm窓ガラス壁体の選択;

// The program's real boxes, each answer recorded with its prompt, while it
// lives.
class RecordedRealBoxes final : public MessageBoxService
{
public:
    explicit RecordedRealBoxes(MessageBoxService& After) : m_after(After) { SetCurrent(this); }
    ~RecordedRealBoxes() override
    {
        if (&Current() == this)
            SetCurrent(&m_after);
    }
    Result Show(const QString& prompt, int style, const QString& title) override
    {
        const Result answer = m_boxes.Show(prompt, style, title);
        prompts << prompt;
        answers << int(answer);
        return answer;
    }
    QStringList prompts;
    QList<int> answers;

private:
    QtMessageBoxService m_boxes;
    MessageBoxService& m_after;
};

// Runs each step, in turn, once its condition holds, checked every few
// milliseconds while the event loop of a modal window runs. A step that
// never comes (the window does not show, a click leaves it open) or a
// modal window that stays after the last would leave that loop without an
// end: after a cap far above the normal time (20 s, while the object
// lives) the modal windows on screen are closed, and Why() says what was
// left.
class ModalSteps
{
public:
    ModalSteps()
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { poll(); });
        m_cap.setSingleShot(true);
        QObject::connect(&m_cap, &QTimer::timeout, [this] {
            m_why = m_steps.isEmpty() ? QStringLiteral("a modal window still open 20 s after the last step")
                                      : QStringLiteral("not reached in 20 s: ") + m_steps.first().name;
            m_steps.clear();
            m_unblock.start();
        });
        m_cap.start(20000);
        m_unblock.setInterval(50);
        QObject::connect(&m_unblock, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
    }
    void add(const QString& Name, std::function<bool()> When, std::function<void()> Step)
    {
        m_steps << Entry{Name, std::move(When), std::move(Step)};
        m_poll.start();
    }
    bool allDone() const { return m_steps.isEmpty() && m_why.isEmpty(); }
    QString Why() const { return m_why.isEmpty() ? QStringLiteral("steps left: %1").arg(m_steps.size()) : m_why; }

private:
    struct Entry
    {
        QString name;
        std::function<bool()> when;
        std::function<void()> step;
    };
    void poll()
    {
        if (m_steps.isEmpty()) {
            m_poll.stop();
            return;
        }
        if (!m_steps.first().when())
            return;
        // Run from a timer of its own: a step that opens a modal window
        // (a click that brings a box) waits inside it, and a timer does not
        // run again while its own call waits.
        QTimer::singleShot(0, &m_poll, m_steps.takeFirst().step);
    }
    QList<Entry> m_steps;
    QTimer m_poll;
    QTimer m_cap;
    QTimer m_unblock;
    QString m_why;
};

// The item of List whose first column shows Text (trimmed), clicked with
// the mouse.
bool ClickListItem(QTreeWidget* List, const QString& Text)
{
    for (int i = 0; i < List->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = List->topLevelItem(i);
        if (item->text(0).trimmed() != Text)
            continue;
        List->scrollToItem(item);
        QTest::mouseClick(List->viewport(), Qt::LeftButton, Qt::NoModifier, List->visualItemRect(item).center());
        return item->isSelected();
    }
    return false;
}

// Types Text into Grid's cell (Row, Col) key by key through the window, as
// from the screen, and ends the entry with Enter.
void TypeIntoCell(FlexGrid* Grid, int Row, int Col, const QString& Text)
{
    Grid->setFocus();
    Grid->Select(Row, Col);
    XKeys::TypeToWindow(Grid, Text);
    XKeys::SendToWindow(Grid, XKeys::NamedStroke(Qt::Key_Return));
}

// Presses Space on the wall grid's cell (Row, Col), which opens the
// picker; returns once the picker has closed. No events run after the key,
// so the page stands as the picker left it.
void PressSpaceOnWallCell(frm室登録* Page, int Row, int Col)
{
    FlexGrid* grid = Page->fgWallList;
    grid->setFocus();
    grid->Select(Row, Col);
    XKeys::Send(grid, XKeys::CharStroke(QLatin1Char(' ')));
}

class CloseAnswerOnTheRoomsPage : public MainWindowTest
{
};

TEST_F(CloseAnswerOnTheRoomsPage, TheQuestionOfThePerimeterModeGetsCancelAndTheTypedDimensionsStay)
{
    frmMain& w = start();
    // The document's catalogue has an underground wall, and the site its
    // ground temperatures, so that the picker offers depths.
    ASSERT_TRUE(ProjectModel::Current().Walls);
    clsWalls& walls = *ProjectModel::Current().Walls;
    auto under = walls.NewItem();
    under->SetWallTypeID(WallTypeUndergroundWall);
    under->SetName(QStringLiteral("UW-1"));
    walls.Update(under);
    {
        DaoRecordset& ground = document()->rs設計用地中温度;
        DaoRecordset probe = ground.Clone();
        probe.SetIndex(QStringLiteral("Main"));
        probe.Seek(QStringLiteral("="), 0);
        if (probe.NoMatch()) {
            ground.AddNew();
            ground.SetValue(QStringLiteral("DataID"), 0);
            ground.SetValue(QStringLiteral("Value1"), QStringLiteral("16.5"));
            ground.Update();
        }
    }

    // A room, its name typed into the list's blank row.
    w.ShowDocumentPage(6);
    auto* page = dynamic_cast<frm室登録*>(w.CurrentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    page->tbListView->trigger();
    TypeIntoCell(page->fgList, page->fgList->FixedRows(), P::ColName, S("機械室"));
    ASSERT_EQ(ProjectModel::Current().Rooms->Count(), 1);
    page->fgList->Select(page->fgList->FixedRows(), P::ColName);
    page->tbPageView->trigger();
    ASSERT_NE(page->CurrentRoom(), nullptr);
    ASSERT_EQ(page->tabPageRoom->currentIndex(), 0); // 窓ガラス・壁体

    // The underground wall at a depth of 1 m, chosen in the picker with the
    // mouse; then its width and height typed.
    const int row = page->fgWallList->FixedRows();
    Picker* picker = page->WallDialog();
    ASSERT_NE(picker, nullptr);
    auto pickerShown = [picker] { return QApplication::activeModalWidget() == picker && picker->isVisible(); };
    {
        ModalSteps steps;
        steps.add(QStringLiteral("the picker of an empty row"), pickerShown, [&] {
            EXPECT_TRUE(ClickListItem(picker->lvwDirList, S("内壁類")));
            EXPECT_TRUE(ClickListItem(picker->lvwWallList, QStringLiteral("UW-1")));
            EXPECT_TRUE(ClickListItem(picker->lvwGroundList, S("地中深さ  1 ｍ")));
            QTest::mouseClick(picker->cmdOk, Qt::LeftButton);
            // "set and next" moved on to the next row: closed.
            QTest::mouseClick(picker->cmdCancel, Qt::LeftButton);
        });
        PressSpaceOnWallCell(page, row, P::WallColDirection);
        ASSERT_TRUE(steps.allDone()) << steps.Why().toStdString();
    }
    ASSERT_FALSE(picker->isVisible());
    ASSERT_EQ(page->fgWallList->TextMatrix(row, P::WallColSpecial), S("地中深さ  1 ｍ"));
    TypeIntoCell(page->fgWallList, row, P::WallColWidth, QStringLiteral("10"));
    TypeIntoCell(page->fgWallList, row, P::WallColHeight, QStringLiteral("3"));
    ASSERT_EQ(page->fgWallList->TextMatrix(row, P::WallColTotal), S("30.0 ㎡"))
        << page->fgWallList->TextMatrix(row, P::WallColWidth).toStdString() << " x "
        << page->fgWallList->TextMatrix(row, P::WallColHeight).toStdString();
    const QString typedWidth = page->fgWallList->TextMatrix(row, P::WallColWidth);
    const QString typedHeight = page->fgWallList->TextMatrix(row, P::WallColHeight);

    // The change to (外気接周長計算): OK in the picker brings the program's
    // real OK/Cancel box; the session ends while it is on screen.
    RecordedRealBoxes boxes(messages);
    QString boxOnScreen;
    bool boxHasOkAndCancel = false;
    {
        ModalSteps steps;
        steps.add(QStringLiteral("the picker of the wall"), pickerShown, [&] {
            EXPECT_TRUE(ClickListItem(picker->lvwGroundList, S("(外気接周長計算)")));
            QTest::mouseClick(picker->cmdOk, Qt::LeftButton);
        });
        steps.add(
            QStringLiteral("the question's box"),
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
            [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boxOnScreen = box->text();
                boxHasOkAndCancel = box->button(QMessageBox::Ok) && box->button(QMessageBox::Cancel);
                // The call the session's end makes (SIGTERM, the session
                // manager's Die).
                w.CloseUnattended();
            });
        PressSpaceOnWallCell(page, row, P::WallColSpecial);
        EXPECT_TRUE(steps.allDone()) << steps.Why().toStdString();
    }
    EXPECT_TRUE(boxOnScreen.startsWith(S("(外気接周長計算) に変更します。"))) << boxOnScreen.toStdString();
    EXPECT_TRUE(boxHasOkAndCancel);
    ASSERT_EQ(boxes.answers.size(), 1) << boxes.prompts.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(boxes.answers[0], MessageBoxService::Cancel) << "the box was answered " << boxes.answers[0];
    // The page as the answer left it, before the close goes on.
    EXPECT_FALSE(picker->isVisible());
    const auto cell = [&](int col) { return page->fgWallList->TextMatrix(row, col).toStdString(); };
    EXPECT_EQ(cell(P::WallColWidth), typedWidth.toStdString());
    EXPECT_EQ(cell(P::WallColHeight), typedHeight.toStdString());
    EXPECT_EQ(cell(P::WallColSpecial), "地中深さ  1 ｍ");
    EXPECT_EQ(cell(P::WallColTotal), "30.0 ㎡");

    // The close ends by itself.
    EXPECT_TRUE(withinCloseSteps([&] { return !w.isVisible(); }));
    EXPECT_TRUE(w.Unloaded());
    ASSERT_EQ(keptDocuments().size(), 1);
    window.reset();

    // What the close kept: the next start offers it (Yes opens it), with the
    // wall's width, height and depth as typed and chosen.
    MessageBoxService::SetCurrent(&messages);
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_TRUE(ProjectModel::Current().Rooms);
    ASSERT_EQ(ProjectModel::Current().Rooms->Count(), 1);
    auto room = ProjectModel::Current().Rooms->ItemByIndex(1);
    EXPECT_EQ(room->Name(), S("機械室"));
    ASSERT_EQ(room->RoomWalls()->Count(), 1);
    auto wall = room->RoomWalls()->Item(1);
    EXPECT_EQ(wall->GroundTempID(), 1);
    EXPECT_EQ(modUtilityMath::ValDouble(wall->Width()), 10.0) << wall->Width().toStdString();
    EXPECT_EQ(modUtilityMath::ValDouble(wall->Height()), 3.0) << wall->Height().toStdString();
}

} // namespace
