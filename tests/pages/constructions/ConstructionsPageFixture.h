#pragma once
// The constructions page of the tests: shown, active and loaded against the
// world of ConstructionsTestDocument, with Ctrl+V bound to its edit
// manager's paste as the main window binds it. saveAndReopen is the main
// window's save: the page stores, the model is saved, the document written
// and opened again, and a new page shown.

#include "ConstructionsTestDocument.h"
#include "../GridPasteKeys.h"

#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "pages/constructions/clsWallMaterialList.h"
#include "pages/constructions/frm窓ガラス壁体.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/clsEditManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include <memory>

class ConstructionsPageFixture : public ::testing::Test
{
protected:
    void SetUp() override { open(); }
    void TearDown() override { close(); }

    static QString T(const char* utf8) { return QString::fromUtf8(utf8); }

    void open()
    {
        page = std::make_unique<frm窓ガラス壁体>();
        page->resize(1000, 700);
        page->Load();
        clsEditManager* manager = page->EditManager();
        ASSERT_NE(manager, nullptr);
        page->show();
        page->activateWindow();
        QApplication::setActiveWindow(page.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        paste = std::make_unique<PasteShortcut>(page.get(), manager);
    }
    void close()
    {
        paste.reset();
        if (!page)
            return;
        page->Unload();
        page.reset();
    }
    void saveAndReopen()
    {
        bool cancel = false;
        page->DataUpdate(cancel);
        ASSERT_FALSE(cancel);
        close();
        ASSERT_TRUE(world.SaveAndReopen());
        open();
    }
    bool modified() const { return world.document().DataAccess().Modified(); }
    void clearModified() { world.document().DataAccess().SetModified(false); }

    // The number the material picker gives a master material.
    static int materialNumber(const char* name)
    {
        clsWallMaterialList list;
        list.Load();
        for (const auto& m : list.List(1))
            if (m.Name == T(name))
                return m.Number;
        return 0;
    }
    // A user's edit of a cell: the grid raises its change events.
    void type(FlexGrid* grid, int row, int col, const QString& text) { grid->setTextMatrix(row, col, text); }
    FlexGrid* layers() const { return page->fgWallMaterials; }
    int listRow(int n) const { return page->fgList->FixedRows() + n; }
    void selectListRows(int first, int last)
    {
        page->fgList->setFocus();
        QApplication::processEvents();
        page->fgList->Select(listRow(first), 1, listRow(last), 1);
    }

    ConstructionsTestDocument world;
    std::unique_ptr<frm窓ガラス壁体> page;
    std::unique_ptr<PasteShortcut> paste;
};
