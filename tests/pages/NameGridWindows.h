#pragma once
// The windows of the tests on the grids that hold names, each opened on one
// of its name grids: the rooms page (the list or the page view's names
// grid), the common indoor conditions (the list or the page view's name),
// the indoor data (work states, the two unconditioned-room tables, the heat
// schedules), the constructions page's layers and the master-data dialog
// (glass classes or materials). UserNameRows gives the master data a glass
// class and a material of the user's own, which the dialog lets the user
// change (the supplied ones are locked).

#include "data/IndoorTestDocument.h"

#include "data/clsDataUser.h"
#include "calc/ProjectModel.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "pages/conditions/frm共通室内条件.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "pages/data/MasterDataTables.h"
#include "pages/data/frmマスターデータ.h"
#include "pages/data/frm屋内データ.h"
#include "pages/rooms/frm室登録.h"
#include "platform/ScriptedMessageBox.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"

#include <QStatusBar>
#include <QStringList>

#include <functional>
#include <memory>

// A window open on the grid of a case.
struct NameGridWindow {
    std::unique_ptr<QWidget> window;
    FlexGrid* grid = nullptr;
    clsEditFlexGrid* wrapper = nullptr;
    // The name's column.
    int col = 0;
    // The window's store of its edits (a page's DataUpdate; the dialog's
    // close, which asks nothing when nothing changed), then its close.
    std::function<void()> storeAndClose;
    // The window's close without its store.
    std::function<void()> unload;
    // The words the window showed; empty: the page's, in the main window's
    // status bar.
    std::function<QStringList()> words;
};

namespace NameGridWindows {

inline QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

// A document page's store (DataUpdate) and close, and its close alone.
template <class Page>
void SetPageClose(NameGridWindow& O, Page* P)
{
    O.storeAndClose = [P] {
        bool cancel = true;
        P->DataUpdate(cancel);
        EXPECT_FALSE(cancel);
        P->hide();
        P->Unload();
    };
    O.unload = [P] {
        P->hide();
        P->Unload();
    };
}

// The rooms page: its list (List) or its page view's names grid, on the
// name column Col (frm室登録::ColNumber, ColName, ColFloor in the list; 1,
// 2 in the names grid).
inline NameGridWindow Rooms(bool List, int Col)
{
    ProjectModel& m = ProjectModel::Current();
    m.Rooms->SetExpressionCalc(m.ExpressionCalc.get());
    auto page = std::make_unique<frm室登録>();
    page->Load();
    page->resize(1200, 800);
    NameGridWindow o;
    FlexGrid* l = page->fgList;
    l->Select(l->FixedRows(), frm室登録::ColName);
    if (List) {
        page->tbListView->setChecked(true);
        page->ToolButtonClick(2);
        o.grid = l;
    } else {
        page->tbPageView->setChecked(true);
        page->ToolButtonClick(1);
        o.grid = page->fgRoomNames;
    }
    o.col = Col;
    o.wrapper = page->Wrapper(o.grid);
    SetPageClose(o, page.get());
    o.window = std::move(page);
    return o;
}

// The common indoor conditions: the list's name (List) or the page view's;
// the list of the list view (ListView) or of the page view.
inline NameGridWindow Conditions(bool List, bool ListView = false)
{
    auto page = std::make_unique<frm共通室内条件>();
    page->Load();
    page->resize(1000, 700);
    if (ListView) {
        page->tbListView->setChecked(true);
        page->ToolButtonClick(2);
    }
    NameGridWindow o;
    o.grid = List ? page->fgList : page->fgRoomNames;
    o.col = List ? 1 : 0;
    o.wrapper = page->Wrapper(o.grid);
    SetPageClose(o, page.get());
    o.window = std::move(page);
    return o;
}

// The indoor data: work states (Tab 1), the unconditioned rooms' tables
// (Tab 2 with UnAirTab 1 or 2), the heat schedules (Tab 3).
inline NameGridWindow Indoor(int Tab, int UnAirTab)
{
    auto page = std::make_unique<frm屋内データ>();
    page->resize(1000, 700);
    page->Load();
    page->SelectTab(Tab);
    if (UnAirTab > 0)
        page->SelectUnAirTab(UnAirTab);
    NameGridWindow o;
    FlexGrid* grids[] = {page->fgHumanHeat, UnAirTab == 2 ? page->fgUnAirConRoomTemp : page->fgUnAirConRoomTempGap,
                         page->fgIndoorHeatScheduleList};
    o.grid = grids[Tab - 1];
    o.col = 1;
    o.wrapper = page->Wrapper(o.grid);
    SetPageClose(o, page.get());
    o.window = std::move(page);
    return o;
}

// The constructions page's layer grid, on the material's name.
inline NameGridWindow Layers()
{
    auto page = std::make_unique<frm窓ガラス壁体>();
    page->resize(1000, 700);
    page->Load();
    page->tabPage->setCurrentIndex(2);
    NameGridWindow o;
    o.grid = page->fgWallMaterials;
    o.col = 2;
    o.wrapper = page->EditManager()->GetEditFlexGrid(o.grid);
    SetPageClose(o, page.get());
    o.window = std::move(page);
    return o;
}

// The master-data dialog on its glass classes (Glass) or its materials; it
// shows its words in its own status bar. Messages are the boxes of the test.
inline NameGridWindow Master(ScriptedMessageBox& Messages, bool Glass)
{
    auto dialog = std::make_unique<frmマスターデータ>();
    dialog->Load();
    dialog->SelectTab(Glass ? 2 : 3);
    NameGridWindow o;
    o.grid = Glass ? dialog->fgGlassClass : dialog->fgMaterial;
    o.col = Glass ? int(MasterDataTables::GlassName) : int(MasterDataTables::MaterialName);
    o.wrapper = dialog->Wrapper(o.grid);
    frmマスターデータ* d = dialog.get();
    // Nothing changed: the dialog closes without its save question.
    o.storeAndClose = [d, &Messages] {
        const qsizetype asked = Messages.Messages().size();
        EXPECT_TRUE(d->CloseClick());
        EXPECT_EQ(Messages.Messages().size(), asked) << "no save question";
        d->Unload();
    };
    o.unload = [d] { d->Unload(); };
    o.words = [d] { return QStringList{d->stb->currentMessage()}; };
    o.window = std::move(dialog);
    return o;
}

// A glass class and a material of the user's own in the user data.
inline void UserNameRows()
{
    QList<MasterDataTables::Row> glass{
        {0, false, {U("自社ガラス"), QString(), QString(), QStringLiteral("1"), QStringLiteral("0.8"),
                    QStringLiteral("0.5"), QStringLiteral("0.6"), QStringLiteral("0.9"), QString(), QString(),
                    QString(), QStringLiteral("5.8"), QStringLiteral("4.2")}}};
    QList<MasterDataTables::Row> materials{
        {0, false, {U("自社断熱材"), QStringLiteral("0.04"), QString(), QStringLiteral("False"), QString()}}};
    MasterDataTables::SaveUserRows(clsDataUser::Current()->rsガラス種別, MasterDataTables::GlassClasses(), glass);
    MasterDataTables::SaveUserRows(clsDataUser::Current()->rs壁体材料, MasterDataTables::Materials(), materials);
}

// Room 101 事務室 on 1F, linked to the common indoor conditions' template
// 会議室, in the open document's model (stored at the document's next save).
inline void RoomWithItsTemplate()
{
    ProjectModel& m = ProjectModel::Current();
    auto common = m.RoomCommons->NewItem();
    common->SetName(U("会議室"));
    m.RoomCommons->Update(common);
    auto room = m.Rooms->NewItem();
    room->SetNumber(QStringLiteral("101"));
    room->SetName(U("事務室"));
    room->SetFloorName(U("1F"));
    room->SetConditionClassID(common->ID());
    m.Rooms->Update(room);
}

} // namespace NameGridWindows
