#pragma once
// The rooms page loaded on the rooms test document, with rooms made through
// the model before it opens, and short ways to its cells.

#include "RoomsTestDocument.h"

#include "pages/rooms/frm室登録.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditFlexGrid.h"

#include <QAction>

#include <gtest/gtest.h>

class RoomsPageHarness : public ::testing::Test
{
protected:
    using P = frm室登録;

    void TearDown() override { close(); }
    void open()
    {
        close();
        page = std::make_unique<frm室登録>(doc.main.Window());
        page->Load();
    }
    void close()
    {
        if (page) {
            page->Unload();
            page.reset();
        }
    }
    void showList()
    {
        page->tbListView->setChecked(true);
        page->ToolButtonClick(2);
    }
    void showPage()
    {
        page->tbPageView->setChecked(true);
        page->ToolButtonClick(1);
    }
    // A room made through the model, in collection order, with template 1.
    std::shared_ptr<clsRoom> addRoom(const QString& Number, const QString& Name)
    {
        auto room = doc.Rooms().NewItem();
        room->SetNumber(Number);
        room->SetName(Name);
        room->SetConditionClassID(1);
        doc.Rooms().Update(room);
        return room;
    }
    int row(int n) const { return page->fgList->FixedRows() + n - 1; }
    clsEditFlexGrid& wrapper(FlexGrid* g) const { return *page->Wrapper(g); }
    // Moves the list to the room of row n (in the page view it shows).
    void go(int n)
    {
        page->fgList->setRow(row(n));
        page->ShowCurrentItem(row(n));
    }

    RoomsTestDocument doc;
    std::unique_ptr<frm室登録> page;
};
