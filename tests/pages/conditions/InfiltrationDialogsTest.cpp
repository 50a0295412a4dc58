// The door-opening tables and dialogs and the infiltration settings dialog
// with the shipped master data: placement of the table values by their IDs,
// the preselection and the result of a choice, the window rows' volumes per
// unit, the door rows from the door dialogs, and what OK and Cancel leave in
// the condition and the document.
#include "ConditionsTestDocument.h"

#include "data/modUtilityMath.h"
#include "model/DraftDoorData.h"
#include "model/DraftWindowData.h"
#include "pages/conditions/DoorOpeningDialog.h"
#include "pages/conditions/DoorOpeningTable.h"
#include "pages/conditions/GridSeparatorLines.h"
#include "pages/conditions/frmすきま風のその他設定.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_冷房.h"
#include "pages/conditions/frmすきま風の扉開閉風量の選択_暖房.h"
#include "platform/DaoRecordset.h"
#include "platform/widgets/ComboListSpec.h"
#include "platform/widgets/FlexGrid.h"
#include "platform/widgets/NumberFormat.h"
#include "platform/widgets/SystemColors.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"
#include "support/XKeys.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

QString shownValue(const DaoValue& v, const char* format)
{
    if (v.IsNull() || v.ToText().trimmed().isEmpty())
        return QStringLiteral("-");
    return NumberFormat::Apply(modUtilityMath::ValDouble(v.ToText()), QString::fromLatin1(format));
}

class Infiltration : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.masterOpened);
        ASSERT_TRUE(doc.documentOpened);
        condition = doc.Commons().ItemByIndex(1)->RoomCondition();
    }

    // The per-unit volume of the master table of a window method.
    static QString unitVolume(int method, int shape, int airtight, int velocity)
    {
        DaoRecordset rs = (method == 1 ? clsDataMaster::Current()->rsすきま風_窓面積法
                                       : clsDataMaster::Current()->rsすきま風_すきま長法)
                              .Clone();
        rs.SetIndex(QStringLiteral("Main"));
        rs.Seek(QStringLiteral("="), {DaoValue(shape), DaoValue(airtight)});
        const QString text = rs.NoMatch() ? QString() : rs.Value(QStringLiteral("Value%1").arg(velocity)).ToText();
        rs.Close();
        return text;
    }

    ConditionsTestDocument doc;
    std::shared_ptr<clsRoomCondition> condition;
};

// Every row of the heating table lands in the cell its IDs name, and every
// cooling row in its room type's row.
TEST_F(Infiltration, DoorTablesPlaceTheMasterRowsByTheirIDs)
{
    const DoorOpeningTable heating(DoorOpeningTable::Heating);
    ASSERT_GE(heating.DataRows(), 9);
    ASSERT_GE(heating.DataCols(), 8);
    DaoRecordset rs = clsDataMaster::Current()->rsすきま風_扉開閉法_暖房.Clone();
    int checked = 0;
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) {
        const int h = rs.Value(QStringLiteral("hID")).ToLong();
        const int dt = rs.Value(QStringLiteral("DtID")).ToLong();
        const int door = rs.Value(QStringLiteral("DoorID")).ToLong();
        for (int k = 1; k <= 4; ++k) {
            const int row = 3 * (h - 1) + (dt - 1), col = 4 * (door - 1) + (k - 1);
            EXPECT_EQ(heating.CellText(row, col), shownValue(rs.Value(QStringLiteral("Value%1").arg(k)), "#,##0"))
                << h << "/" << dt << "/" << door << "/" << k;
            const auto ids = heating.IDsOf(row, col);
            EXPECT_EQ(ids[0], heating.ColHeader(col, 0).ID);
            ++checked;
        }
    }
    rs.Close();
    EXPECT_EQ(checked, 9 * 2 * 4);

    const DoorOpeningTable cooling(DoorOpeningTable::Cooling);
    EXPECT_GE(cooling.DataRows(), 12);
    rs = clsDataMaster::Current()->rsすきま風_扉開閉法_冷房.Clone();
    if (rs.RecordCount() > 0)
        rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext()) {
        const int room = rs.Value(QStringLiteral("RoomTypeID")).ToLong();
        for (int k = 1; k <= 2; ++k)
            EXPECT_EQ(cooling.CellText(room - 1, k - 1), shownValue(rs.Value(QStringLiteral("Value%1").arg(k)), "0.0"));
    }
    rs.Close();
}

// A master table with more building heights than the handbook's three is
// shown whole: the table takes its size from the code lists.
TEST_F(Infiltration, ALargerMasterTableSizesTheDoorTableFromItsCodeLists)
{
    DaoRecordset names = clsDataMaster::Current()->rs名称データ;
    names.AddNew();
    names.SetValue(QStringLiteral("TypeID"), DaoValue(12));
    names.SetValue(QStringLiteral("ID"), DaoValue(4));
    names.SetValue(QStringLiteral("Name"), DaoValue(QStringLiteral("40")));
    names.Update();
    DaoRecordset heating = clsDataMaster::Current()->rsすきま風_扉開閉法_暖房;
    heating.AddNew();
    heating.SetValue(QStringLiteral("hID"), DaoValue(4));
    heating.SetValue(QStringLiteral("DtID"), DaoValue(2));
    heating.SetValue(QStringLiteral("DoorID"), DaoValue(1));
    heating.SetValue(QStringLiteral("Value1"), DaoValue(QStringLiteral("1234")));
    heating.Update();
    const DoorOpeningTable table(DoorOpeningTable::Heating);
    ASSERT_EQ(table.DataRows(), 12);
    EXPECT_EQ(table.CellText(3 * 3 + 1, 0), QStringLiteral("1,234"));
    EXPECT_EQ(table.RowHeader(10, 0).Text, QStringLiteral("40"));
    frmすきま風の扉開閉風量の選択_暖房 dialog(doc.main.Window());
    EXPECT_EQ(dialog.fgSheet->Rows(), 2 + 12);
    dialog.SetSelection(table.ColHeader(0, 0).ID, 4, table.RowHeader(10, 1).ID, table.ColHeader(0, 1).ID);
    EXPECT_EQ(dialog.fgSheet->Row(), 2 + 10);
    std::int32_t d = 0, h = 0, dt = 0, p = 0;
    QString note, value;
    dialog.GetSelection(d, h, dt, p, note, value);
    EXPECT_EQ(value, QStringLiteral("1,234"));
    EXPECT_TRUE(note.contains(QStringLiteral("h=40m")));
}

// A door table without values says so below it and where the volume is
// entered instead; one with a value says nothing. Each window is wide
// enough for its title bar to show the caption whole.
TEST_F(Infiltration, AnEmptyDoorTableIsSaidAndTheCaptionShowsWhole)
{
    auto titleNeeds = [](const QWidget& w) {
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics fm(bold);
        // The title bar's icon and three buttons, each about a bar high.
        const int bar = std::max(w.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &w), fm.height());
        return fm.horizontalAdvance(w.windowTitle()) + 4 * bar;
    };
    const QString coolingWord =
        T("※ この表の値はマスターデータに収録されていないため、空欄です。１人当りのすきま風量は、"
          "「扉開閉・窓面積法によるすきま風の設定」の冷房時の表に直接入力してください。");
    ASSERT_FALSE(DoorOpeningTable(DoorOpeningTable::Cooling).HasValues()) << "the shipped cooling table is empty";
    {
        frmすきま風の扉開閉風量の選択_冷房 cooling(doc.main.Window());
        cooling.show();
        ASSERT_NE(cooling.lblNoValues, nullptr);
        EXPECT_TRUE(cooling.lblNoValues->isVisible());
        EXPECT_EQ(cooling.lblNoValues->text(), coolingWord);
        EXPECT_GE(cooling.width(), titleNeeds(cooling)) << cooling.windowTitle().toStdString();
        EXPECT_LE(cooling.lblNoValues->heightForWidth(cooling.lblNoValues->width()), cooling.lblNoValues->height())
            << "the word shows whole";
    }
    {
        frmすきま風の扉開閉風量の選択_暖房 heating(doc.main.Window());
        EXPECT_TRUE(heating.Table().HasValues());
        EXPECT_EQ(heating.lblNoValues, nullptr) << "the shipped heating table has values";
        EXPECT_GE(heating.width(), titleNeeds(heating)) << heating.windowTitle().toStdString();
    }
    // One cooling row with a value: nothing to say, and the caption still
    // shows whole above the narrow table.
    DaoRecordset table = clsDataMaster::Current()->rsすきま風_扉開閉法_冷房;
    table.AddNew();
    table.SetValue(QStringLiteral("RoomTypeID"), DaoValue(2));
    table.SetValue(QStringLiteral("Value1"), DaoValue(QStringLiteral("0.8")));
    table.Update();
    // The caption grows with the desktop's font; the table does not.
    const QFont font = QApplication::font();
    for (int pixels : {0, 24}) {
        SCOPED_TRACE(pixels);
        if (pixels > 0) {
            QFont large = font;
            large.setPixelSize(pixels);
            QApplication::setFont(large);
        }
        frmすきま風の扉開閉風量の選択_冷房 cooling(doc.main.Window());
        EXPECT_EQ(cooling.lblNoValues, nullptr);
        EXPECT_GE(cooling.width(), titleNeeds(cooling)) << "above the narrow table alone";
    }
    QApplication::setFont(font);
}

TEST_F(Infiltration, DoorDialogsPreselectAndReturnTheChosenEntry)
{
    frmすきま風の扉開閉風量の選択_冷房 cooling(doc.main.Window());
    const DoorOpeningTable& table = cooling.Table();
    // IDs that match nothing, or only half, select the first data cell.
    cooling.SetSelection(0, 0);
    EXPECT_EQ(cooling.fgSheet->Row(), 2);
    EXPECT_EQ(cooling.fgSheet->Col(), 1);
    cooling.SetSelection(table.RowHeader(3, 0).ID, 99);
    EXPECT_EQ(cooling.fgSheet->Row(), 2);
    cooling.SetSelection(table.RowHeader(3, 0).ID, table.ColHeader(1, 1).ID);
    EXPECT_EQ(cooling.fgSheet->Row(), 5);
    EXPECT_EQ(cooling.fgSheet->Col(), 2);
    std::int32_t room = 0, door = 0;
    QString note, value;
    cooling.GetSelection(room, door, note, value);
    EXPECT_EQ(room, table.RowHeader(3, 0).ID);
    EXPECT_EQ(door, table.ColHeader(1, 1).ID);
    // The door type's line break comes back as the blank of its name.
    EXPECT_FALSE(note.contains('\n'));
    EXPECT_TRUE(note.startsWith(table.RowHeader(3, 0).Text + QStringLiteral(", ")));
    EXPECT_EQ(value, table.Value(3, 1));

    frmすきま風の扉開閉風量の選択_暖房 heating(doc.main.Window());
    const DoorOpeningTable& hot = heating.Table();
    heating.SetSelection(hot.ColHeader(5, 0).ID, hot.RowHeader(4, 0).ID, hot.RowHeader(4, 1).ID,
                         hot.ColHeader(5, 1).ID);
    EXPECT_EQ(heating.fgSheet->Row(), 2 + 4);
    EXPECT_EQ(heating.fgSheet->Col(), 2 + 5);
    std::int32_t d = 0, h = 0, dt = 0, p = 0;
    heating.GetSelection(d, h, dt, p, note, value);
    EXPECT_EQ(note, hot.ColHeader(5, 0).Text + QStringLiteral(", h=") + hot.RowHeader(4, 0).Text + T("m, Δt=") +
                        hot.RowHeader(4, 1).Text + QStringLiteral("K, ") + hot.ColHeader(5, 1).Text + T("人"));
    EXPECT_TRUE(hot.ColHeader(5, 1).Text.startsWith(QStringLiteral("p=")));
    EXPECT_FALSE(heating.OK());
    heating.ConfirmOK();
    EXPECT_TRUE(heating.OK());
}

// Esc cancels a door dialog, from its table (after the keys moved the
// choice) as from its buttons; the caller's door row keeps what it held.
TEST_F(Infiltration, EscCancelsTheDoorDialogsWhereverTheFocusIs)
{
    for (const bool cooling : {true, false}) {
        for (const char* focus : {"table", "OK", "Cancel"}) {
            frmすきま風のその他設定 dialog(doc.main.Window());
            dialog.SetRoomCondition(condition);
            FlexGrid* doors = cooling ? dialog.fgDoorCool : dialog.fgDoorHot;
            doors->Select(1, 1);
            bool shown = false, stillOpen = true;
            dialog.setDoorDialogRunner([&](QDialog& d) {
                auto& door = static_cast<DoorOpeningDialog&>(d);
                QTimer::singleShot(0, &d, [&] {
                    shown = QTest::qWaitForWindowActive(&door);
                    const QString name = QString::fromLatin1(focus);
                    QWidget* target = door.fgSheet;
                    if (name == QStringLiteral("OK"))
                        target = door.cmdOk;
                    else if (name == QStringLiteral("Cancel"))
                        target = door.cmdCancel;
                    target->setFocus();
                    QTest::keyClick(door.fgSheet, Qt::Key_Right);
                    QTest::keyClick(door.fgSheet, Qt::Key_Down);
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    stillOpen = door.isVisible();
                    if (stillOpen)
                        door.reject();
                });
                return d.exec();
            });
            if (cooling)
                dialog.ShowDoorCoolDialog();
            else
                dialog.ShowDoorHotDialog();
            EXPECT_TRUE(shown) << cooling << focus;
            EXPECT_FALSE(stillOpen) << cooling << focus;
            for (int c = 1; c < doors->Cols(); ++c)
                EXPECT_EQ(doors->TextMatrix(1, c), QString()) << cooling << focus << c;
        }
    }
}

// Enter, the keys coming through the window as from the screen: on the
// window table's sash shape (a choice-only list) it opens the list, and
// Enter in the list stores the shape highlighted there and moves on to the
// airtightness at one press; on a door table's volume, whose text is typed
// beside its "..." button, it moves on, opening neither the door table nor
// the text.
TEST_F(Infiltration, EnterOpensTheSashShapeListAndMovesOnFromTheDoorVolume)
{
    condition->SetDraftWindowCalcTypeID(1);
    frmすきま風のその他設定 dialog(doc.main.Window());
    dialog.SetRoomCondition(condition);
    int doorDialogs = 0;
    dialog.setDoorDialogRunner([&](QDialog&) {
        ++doorDialogs;
        return int(QDialog::Rejected);
    });
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const XKeys::Stroke enter = XKeys::NamedStroke(Qt::Key_Return);
    const XKeys::Stroke esc = XKeys::NamedStroke(Qt::Key_Escape);

    FlexGrid* windows = dialog.fgWindow1;
    windows->setFocus();
    windows->Select(windows->FixedRows(), 0);
    XKeys::SendToWindow(windows, enter);
    EXPECT_NE(windows->EditWindow(), nullptr);
    EXPECT_TRUE(windows->ComboDroppedDown());
    EXPECT_EQ(windows->Col(), 0);
    XKeys::SendToWindow(windows, esc);
    XKeys::SendToWindow(windows, esc);
    EXPECT_EQ(windows->EditWindow(), nullptr);
    ASSERT_TRUE(dialog.isVisible());
    const int r1 = windows->FixedRows();
    const QString before = windows->TextMatrix(r1, 0);
    XKeys::SendToWindow(windows, enter);
    ASSERT_TRUE(windows->ComboDroppedDown());
    XKeys::SendToWindow(windows, XKeys::NamedStroke(Qt::Key_Down));
    XKeys::SendToWindow(windows, enter);
    EXPECT_EQ(windows->EditWindow(), nullptr);
    EXPECT_NE(windows->TextMatrix(r1, 0), before);
    EXPECT_FALSE(windows->TextMatrix(r1, 1).isEmpty()); // the shape's row is filled in
    EXPECT_EQ(windows->Row(), r1);
    EXPECT_EQ(windows->Col(), 1);
    ASSERT_TRUE(dialog.isVisible());

    FlexGrid* doors = dialog.fgDoorCool;
    doors->setFocus();
    doors->Select(1, 1);
    XKeys::SendToWindow(doors, enter);
    EXPECT_EQ(doors->EditWindow(), nullptr);
    EXPECT_EQ(doors->Row(), 1);
    EXPECT_EQ(doors->Col(), 2);
    EXPECT_EQ(doorDialogs, 0);
}

TEST_F(Infiltration, AConditionWithoutRowsStoresNoneAndTheChosenMethod)
{
    condition->SetDraftWindowCalcTypeID(0);
    frmすきま風のその他設定 dialog(doc.main.Window());
    dialog.SetRoomCondition(condition);
    EXPECT_TRUE(dialog.optCalcType[1]->isChecked());
    EXPECT_TRUE(dialog.EditManager()->GetEditFlexGrid(dialog.fgWindow1)->CellLocked(2, 1));
    doc.ClearModified();
    dialog.ConfirmOK();
    EXPECT_TRUE(dialog.OK());
    EXPECT_EQ(condition->DraftWindowCalcTypeID(), 2);
    std::vector<DraftDoorData> doors;
    EXPECT_EQ(condition->DraftDoors(1, doors), 0);
    EXPECT_EQ(condition->DraftDoors(2, doors), 0);
    EXPECT_TRUE(doc.Modified());
}

// The door-and-window volume for both window methods, from rows chosen in
// the dialog with the master tables.
TEST_F(Infiltration, ChosenRowsGiveTheVolumeOfEachWindowMethod)
{
    for (int method : {1, 2}) {
        doc.BuildModel();
        condition = doc.Commons().ItemByIndex(1)->RoomCondition();
        frmすきま風のその他設定 dialog(doc.main.Window());
        dialog.SetRoomCondition(condition);
        dialog.optCalcType[method - 1]->setChecked(true);
        FlexGrid* g = method == 1 ? dialog.fgWindow1 : dialog.fgWindow2;
        clsEditFlexGrid* w = dialog.EditManager()->GetEditFlexGrid(g);
        g->setTextMatrix(2, 0, QStringLiteral("1"));
        EXPECT_FALSE(w->CellLocked(2, 1));
        EXPECT_EQ(g->TextMatrix(2, 1), QStringLiteral("2"));
        EXPECT_EQ(g->TextMatrix(2, 2), QStringLiteral("3"));
        EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("4"));
        const QString cool = unitVolume(method, 1, 2, 3);
        const QString hot = unitVolume(method, 1, 2, 4);
        ASSERT_FALSE(cool.isEmpty());
        EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(g->TextMatrix(2, 4)), modUtilityMath::ValDouble(cool));
        EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(g->TextMatrix(2, 5)), modUtilityMath::ValDouble(hot));
        g->setTextMatrix(2, 6, QStringLiteral("1,200"));

        // A cooling door row from the door dialog; its count becomes 1.
        dialog.fgDoorCool->Select(1, 1);
        dialog.setDoorDialogRunner([](QDialog& d) {
            auto& door = static_cast<frmすきま風の扉開閉風量の選択_冷房&>(d);
            door.fgSheet->Select(2, 1);
            door.ConfirmOK();
            return int(QDialog::Accepted);
        });
        dialog.ShowDoorCoolDialog();
        const DoorOpeningTable table(DoorOpeningTable::Cooling);
        EXPECT_EQ(dialog.fgDoorCool->TextMatrix(1, 3), QStringLiteral("1"));
        EXPECT_EQ(dialog.fgDoorCool->TextMatrix(1, 4), table.Note(0, 0));
        EXPECT_EQ(dialog.fgDoorCool->TextMatrix(1, 5),
                  QStringLiteral("%1,%2").arg(table.RowHeader(0, 0).ID).arg(table.ColHeader(0, 1).ID));
        EXPECT_EQ(dialog.fgDoorCool->Col(), 2);
        dialog.fgDoorCool->setTextMatrix(1, 2, QStringLiteral("10"));
        // A heating door row typed by hand.
        dialog.fgDoorHot->setTextMatrix(1, 1, QStringLiteral("100"));
        dialog.fgDoorHot->setTextMatrix(1, 2, QStringLiteral("2"));
        dialog.ConfirmOK();

        const double door = modUtilityMath::ValDouble(table.Value(0, 0));
        const double coolingVolume = door * 10 * 1 + modUtilityMath::ValDouble(cool) * 1200;
        const double heatingVolume = 100 * 2 + modUtilityMath::ValDouble(hot) * 1200;
        EXPECT_EQ(condition->DraftOtherValue(1),
                  modUtilityMath::NumberText(modUtilityMath::RoundOff(coolingVolume, 1)));
        EXPECT_EQ(condition->DraftOtherValue(2),
                  modUtilityMath::NumberText(modUtilityMath::RoundOff(heatingVolume, 1)));
        std::vector<DraftWindowData> windows;
        ASSERT_EQ(condition->DraftWindows(method, windows), 1);
        // The area shown with a thousands separator is stored whole.
        EXPECT_FALSE(windows[0].Quantity.contains(','));
        EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(windows[0].Quantity), 1200);
        EXPECT_TRUE(condition->LoadCalcNeedFlag());
    }
}

TEST_F(Infiltration, RowsBeyondTheUsualGridRowsAreKeptAndCancelChangesNothing)
{
    std::vector<DraftDoorData> doors;
    for (int i = 0; i < 4; ++i)
        doors.push_back({QStringLiteral("1.5"), QStringLiteral("%1").arg(i + 1), QStringLiteral("1"), QString(),
                         QString()});
    condition->SetDraftDoors(1, doors, 4);
    std::vector<DraftWindowData> windows;
    for (int i = 0; i < 5; ++i)
        windows.push_back({1, 2, 3, 4, QStringLiteral("0.5"), QStringLiteral("0.6"), QStringLiteral("2")});
    condition->SetDraftWindows(1, windows, 5);
    condition->SetDraftWindowCalcTypeID(1);
    const QString before = condition->DraftOtherValue(1);
    {
        frmすきま風のその他設定 dialog(doc.main.Window());
        dialog.SetRoomCondition(condition);
        dialog.fgDoorCool->setTextMatrix(1, 1, QStringLiteral("9"));
        dialog.reject();
        EXPECT_FALSE(dialog.OK());
    }
    EXPECT_EQ(condition->DraftOtherValue(1), before);
    frmすきま風のその他設定 dialog(doc.main.Window());
    dialog.SetRoomCondition(condition);
    dialog.ConfirmOK();
    std::vector<DraftDoorData> keptDoors;
    std::vector<DraftWindowData> keptWindows;
    EXPECT_EQ(condition->DraftDoors(1, keptDoors), 4);
    EXPECT_EQ(condition->DraftWindows(1, keptWindows), 5);
    EXPECT_EQ(condition->DraftOtherValue(1), before);
}

// Every grid of the dialogs lies whole inside its window, with no scroll bar.
TEST_F(Infiltration, TheDialogsShowTheirGridsWhole)
{
    auto whole = [](QWidget& window, FlexGrid* g) {
        const QRect placed(g->mapTo(&window, QPoint(0, 0)), g->size());
        return window.rect().contains(placed) && g->ClientWidth() <= g->Width() &&
               !g->horizontalScrollBar()->isVisible() && !g->verticalScrollBar()->isVisible();
    };
    frmすきま風のその他設定 dialog(doc.main.Window());
    dialog.SetRoomCondition(condition);
    dialog.show();
    QApplication::processEvents();
    for (FlexGrid* g : {dialog.fgWindow1, dialog.fgDoorCool, dialog.fgDoorHot})
        EXPECT_TRUE(whole(dialog, g)) << g->objectName().toStdString();
    frmすきま風の扉開閉風量の選択_暖房 heating(doc.main.Window());
    heating.show();
    QApplication::processEvents();
    EXPECT_TRUE(whole(heating, heating.fgSheet));
    frmすきま風の扉開閉風量の選択_冷房 cooling(doc.main.Window());
    cooling.show();
    QApplication::processEvents();
    EXPECT_TRUE(whole(cooling, cooling.fgSheet));
}

// The longest note a door table gives, chosen by keys in the door dialog,
// stands whole in the door row's note column, inside the window (the
// heating notes name the door, h, Δt and p; the printed sheet shows them
// whole too).
TEST_F(Infiltration, TheLongestChosenDoorNoteShowsWhole)
{
    for (const bool cooling : {true, false}) {
        SCOPED_TRACE(cooling ? "cooling" : "heating");
        frmすきま風のその他設定 dialog(doc.main.Window());
        dialog.SetRoomCondition(condition);
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        FlexGrid* doors = cooling ? dialog.fgDoorCool : dialog.fgDoorHot;
        const int noteCol = doors->Cols() - 2;
        const QFontMetrics metrics(doors->font());
        const DoorOpeningTable table(cooling ? DoorOpeningTable::Cooling : DoorOpeningTable::Heating);
        int row = 0, col = 0;
        for (int r = 0; r < table.DataRows(); ++r)
            for (int c = 0; c < table.DataCols(); ++c)
                if (metrics.horizontalAdvance(table.Note(r, c)) > metrics.horizontalAdvance(table.Note(row, col))) {
                    row = r;
                    col = c;
                }
        const QString longest = table.Note(row, col);
        ASSERT_FALSE(longest.isEmpty());
        doors->Select(1, 1);
        dialog.setDoorDialogRunner([&](QDialog& d) {
            auto& door = static_cast<DoorOpeningDialog&>(d);
            QTimer::singleShot(0, &d, [&] {
                if (!QTest::qWaitForWindowActive(&door)) {
                    door.reject();
                    return;
                }
                door.fgSheet->setFocus();
                for (int r = 0; r < row; ++r)
                    QTest::keyClick(door.fgSheet, Qt::Key_Down);
                for (int c = 0; c < col; ++c)
                    QTest::keyClick(door.fgSheet, Qt::Key_Right);
                QTest::keyClick(door.fgSheet, Qt::Key_Return);
                if (door.isVisible())
                    door.reject();
            });
            return d.exec();
        });
        if (cooling)
            dialog.ShowDoorCoolDialog();
        else
            dialog.ShowDoorHotDialog();
        QApplication::processEvents();
        ASSERT_EQ(doors->TextMatrix(1, noteCol), longest);
        // The cell's text area (5 pixels each side) takes the note, and the
        // cell lies inside the window.
        EXPECT_GE(doors->ColWidthPx(noteCol), metrics.horizontalAdvance(longest) + 10) << longest.toStdString();
        const QRect cell(doors->mapTo(&dialog, QPoint(doors->columnViewportPosition(noteCol), 0)) +
                             doors->viewport()->mapTo(doors, QPoint(0, 0)),
                         QSize(doors->columnWidth(noteCol), 1));
        EXPECT_TRUE(dialog.rect().contains(cell)) << "right edge " << cell.right() << " of " << dialog.width();
    }
}

// The door tables mark their blocks with separator lines drawn over the
// cells: the cooling table after its first door type, the heating table
// between its door types and below its third and sixth rows; the
// airtightness list shows its entries whole; the wall grid's three header
// lines are whole.
TEST_F(Infiltration, DoorTableSeparatorsAndWholeTexts)
{
    // The colour on screen at a point of a grid's cell area, and the colour
    // of its separator lines.
    auto shown = [](FlexGrid* g, int x, int y) { return g->viewport()->grab().toImage().pixel(x, y); };
    auto lineColour = [](FlexGrid* g) {
        return g->viewport()->findChild<GridSeparatorLines*>()->palette().color(QPalette::Dark).rgb();
    };
    auto rightEdge = [](FlexGrid* g, int c) { return g->columnViewportPosition(c) + g->columnWidth(c) - 1; };
    auto bottomEdge = [](FlexGrid* g, int r) { return g->rowViewportPosition(r) + g->rowHeight(r) - 1; };
    auto rowMiddle = [](FlexGrid* g, int r) { return g->rowViewportPosition(r) + g->rowHeight(r) / 2; };
    auto colMiddle = [](FlexGrid* g, int c) { return g->columnViewportPosition(c) + g->columnWidth(c) / 2; };

    frmすきま風の扉開閉風量の選択_冷房 cooling(doc.main.Window());
    auto* coolLines = cooling.fgSheet->viewport()->findChild<GridSeparatorLines*>();
    ASSERT_NE(coolLines, nullptr);
    EXPECT_EQ(coolLines->Columns(), std::vector<int>{1});
    EXPECT_TRUE(coolLines->Rows().empty());
    cooling.show();
    QApplication::processEvents();
    FlexGrid* cool = cooling.fgSheet;
    ASSERT_GT(cool->Cols(), 2);
    const int coolRow = rowMiddle(cool, cool->FixedRows());
    EXPECT_NE(lineColour(cool), SystemColors::ToQColor(cool->GridColor()).rgb());
    EXPECT_EQ(shown(cool, rightEdge(cool, 1), coolRow), lineColour(cool));
    EXPECT_NE(shown(cool, rightEdge(cool, 2), coolRow), lineColour(cool));

    frmすきま風の扉開閉風量の選択_暖房 heating(doc.main.Window());
    auto* hotLines = heating.fgSheet->viewport()->findChild<GridSeparatorLines*>();
    ASSERT_NE(hotLines, nullptr);
    const int cols = heating.fgSheet->Cols();
    EXPECT_EQ(int(hotLines->Columns().size()), cols - 1 - heating.fgSheet->FixedCols());
    EXPECT_EQ(hotLines->Rows(), (std::vector<int>{2 + 2, 2 + 5}));
    heating.show();
    QApplication::processEvents();
    FlexGrid* hot = heating.fgSheet;
    const int hotCol = colMiddle(hot, hot->FixedCols());
    EXPECT_EQ(shown(hot, hotCol, bottomEdge(hot, 2 + 2)), lineColour(hot));
    EXPECT_EQ(shown(hot, hotCol, bottomEdge(hot, 2 + 5)), lineColour(hot));
    EXPECT_NE(shown(hot, hotCol, bottomEdge(hot, 2 + 3)), lineColour(hot));
    EXPECT_EQ(shown(hot, rightEdge(hot, hot->FixedCols()), rowMiddle(hot, 2 + 1)), lineColour(hot));
    cooling.hide();
    heating.hide();

    frmすきま風のその他設定 dialog(doc.main.Window());
    FlexGrid* g = dialog.fgWindow1;
    const QFontMetrics metrics(g->font());
    int widest = 0;
    for (const ComboListItem& item : ParseComboList(g->ColComboList(1)).Items)
        widest = std::max(widest, metrics.horizontalAdvance(item.Text));
    EXPECT_GE(g->ColWidthPx(1), widest + 18);
}

// Window rows: defaults refill the window-area grid only; the blank shape
// empties and locks its row, which is then not stored. A door dialog
// closed with Cancel leaves its row alone.
TEST_F(Infiltration, WindowRowRulesAndACancelledDoorDialog)
{
    frmすきま風のその他設定 dialog(doc.main.Window());
    dialog.SetRoomCondition(condition);
    for (FlexGrid* g : {dialog.fgWindow1, dialog.fgWindow2}) {
        clsEditFlexGrid* w = dialog.EditManager()->GetEditFlexGrid(g);
        g->setTextMatrix(3, 0, QStringLiteral("1"));
        g->setTextMatrix(3, 1, QString());
        EXPECT_EQ(g->TextMatrix(3, 1), g == dialog.fgWindow1 ? QStringLiteral("2") : QString());
        g->setTextMatrix(3, 0, QStringLiteral("0"));
        EXPECT_TRUE(g->TextMatrix(3, 2).isEmpty());
        EXPECT_TRUE(w->CellLocked(3, 1));
    }
    dialog.fgDoorHot->Select(1, 1);
    dialog.fgDoorHot->setTextMatrix(1, 3, QStringLiteral("keep"));
    dialog.setDoorDialogRunner([](QDialog& d) {
        d.reject();
        return int(QDialog::Rejected);
    });
    dialog.ShowDoorHotDialog();
    EXPECT_EQ(dialog.fgDoorHot->TextMatrix(1, 3), QStringLiteral("keep"));
    EXPECT_TRUE(dialog.fgDoorHot->TextMatrix(1, 4).isEmpty());
    dialog.ConfirmOK();
    std::vector<DraftWindowData> windows;
    EXPECT_EQ(condition->DraftWindows(1, windows), 0);
    EXPECT_EQ(condition->DraftWindows(2, windows), 0);
    // A door row holding only a note is stored.
    std::vector<DraftDoorData> doors;
    ASSERT_EQ(condition->DraftDoors(2, doors), 1);
    EXPECT_EQ(doors[0].Note, QStringLiteral("keep"));
}

} // namespace
