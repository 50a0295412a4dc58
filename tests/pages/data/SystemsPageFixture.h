#pragma once
// The systems page open on a small building, with a recording main window,
// scripted messages and a scripted system picker:
//
// 1 建物集計
// ├ 2 系統 1   <- 103 倉庫 (whole)
// ├ A
// │ ├ A1     <- 101 事務室 (whole; walls E and S)
// │ └ A2     <- 102 会議室 (whole; wall N)
// └ B

#include "support/ShownPrompts.h"
#include "SystemsTestModel.h"

#include "pages/data/SeriesDragListView.h"
#include "pages/data/SeriesDropTreeView.h"
#include "pages/data/frm系統の選択.h"
#include "pages/data/frm系統登録.h"
#include "support/FakeMainWindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

class SystemsPage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(model.file.opened());
        a = SystemsTestModel::addSystem(1, "A");
        a1 = SystemsTestModel::addSystem(a, "A1");
        a2 = SystemsTestModel::addSystem(a, "A2");
        b = SystemsTestModel::addSystem(1, "B");
        office = SystemsTestModel::addRoom("101", "事務室", "1", {5, 7});
        meeting = SystemsTestModel::addRoom("102", "会議室", "1", {3});
        store = SystemsTestModel::addRoom("103", "倉庫", "B1", {});
        office->SetSeriesID(RoomLoadZoneWhole, a1);
        meeting->SetSeriesID(RoomLoadZoneWhole, a2);
        rooms().SetSeriesLoadCalcNeedFlag(false);
        model.document().DataAccess().SetModified(false);

        previousPicker = frm系統登録::SetSeriesPickerShow([this](frm系統の選択& picker) {
            pickerCaption = picker.WindowCaption();
            pickerMessage = picker.Message();
            pickerSelected = picker.SeriesSetID();
            pickerOffered.clear();
            for (QTreeWidgetItemIterator it(picker.tvwTree); *it; ++it)
                pickerOffered << (*it)->text(0);
            ++pickerShown;
            if (pickerAnswer >= 0) {
                picker.SetSeriesSetID(pickerAnswer);
                picker.cmdOk_Click();
            } else {
                picker.cmdCancel_Click();
            }
        });
    }
    void TearDown() override
    {
        if (page)
            page->Unload();
        page.reset();
        frm系統登録::SetSeriesPickerShow(previousPicker);
    }

    // A new page, loaded and shown, as the main window opens page 7.
    frm系統登録& open()
    {
        if (page)
            page->Unload();
        // A window of its own, so that it is shown and takes the focus.
        page = std::make_unique<frm系統登録>();
        page->resize(900, 600);
        page->Load();
        page->show();
        page->activateWindow();
        (void)QTest::qWaitForWindowActive(page.get());
        QApplication::processEvents();
        return *page;
    }
    // Selects a node as a click does.
    void click(std::int32_t ID)
    {
        page->tvwTree->setCurrentItem(page->NodeOf(ID));
        QApplication::processEvents();
    }

    static clsSeriesSets& sets() { return SystemsTestModel::sets(); }
    static clsRooms& rooms() { return SystemsTestModel::rooms(); }
    ShownPrompts prompts() const
    {
        ShownPrompts out;
        for (const auto& m : model.messages.Messages())
            out << m.prompt;
        return out;
    }
    // The rows of the visible list: column texts joined by "|".
    QStringList listRows() const
    {
        QStringList out;
        QTreeWidget* list = page->VisibleListView();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < list->columnCount(); ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The tree as "name(children)".
    static QString treeText(const QTreeWidgetItem* Node)
    {
        QString text = Node->text(0);
        if (Node->childCount() > 0) {
            QStringList children;
            for (int i = 0; i < Node->childCount(); ++i)
                children << treeText(Node->child(i));
            text += QStringLiteral("(") + children.join(QLatin1Char(',')) + QStringLiteral(")");
        }
        return text;
    }
    QString tree() const { return treeText(page->tvwTree->topLevelItem(0)); }
    // The open editor of a rename, or nullptr.
    QLineEdit* renameEditor() const
    {
        for (QLineEdit* e : page->tvwTree->viewport()->findChildren<QLineEdit*>())
            if (!e->isHidden())
                return e;
        return nullptr;
    }

    FakeMainWindow main;
    SystemsTestModel model;
    std::int32_t a = 0, a1 = 0, a2 = 0, b = 0;
    std::shared_ptr<clsRoom> office, meeting, store;
    std::unique_ptr<frm系統登録> page;

    // The picker: what it was given, and the answer (-1 Cancel).
    std::int32_t pickerAnswer = -1;
    int pickerShown = 0;
    QString pickerCaption;
    QString pickerMessage;
    std::int32_t pickerSelected = 0;
    QStringList pickerOffered;
    frm系統登録::SeriesPickerShow previousPicker;
};
