// The systems page's list pane: the rows of each tab, the child-system
// list, sorting, the assignment by command and the drop of dragged rows on
// the tree (the drop handler is called directly: no drag runs offscreen).
#include "SystemsPageFixture.h"

#include "data/clsRegistry.h"
#include "pages/data/SeriesDropTreeView.h"
#include "platform/MessageBoxService.h"

#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>

#include <memory>

namespace {

using MB = MessageBoxService;

TEST_F(SystemsPage, EachTabListsTheZonesOfTheShownSystem)
{
    office->SetSeriesID(RoomLoadZoneFreshAir, b);
    open();
    click(a1);
    EXPECT_EQ(page->lvwList[0]->columnCount(), 4);
    EXPECT_EQ(listRows(), QStringList{QStringLiteral("101 事務室|1|(室内)|外気")});

    page->tabList->setCurrentIndex(1);
    EXPECT_EQ(page->CurrentTab(), 2);
    EXPECT_EQ(listRows(), QStringList{QStringLiteral("101 事務室|1|室内|")});

    page->tabList->setCurrentIndex(2);
    EXPECT_EQ(page->lvwList[0]->columnCount(), 3);
    EXPECT_EQ(listRows(), (QStringList{QStringLiteral("101 事務室|1|内部"), QStringLiteral("101 事務室|1|E"),
                                       QStringLiteral("101 事務室|1|S")}));

    // Back to a tab with the fourth column: the layout stored when tab 3
    // removed it comes back.
    page->tabList->setCurrentIndex(0);
    page->lvwList[0]->setColumnWidth(0, 150);
    page->tabList->setCurrentIndex(2);
    page->lvwList[0]->setColumnWidth(0, 50);
    page->tabList->setCurrentIndex(0);
    EXPECT_EQ(page->lvwList[0]->columnWidth(0), 150);
    EXPECT_EQ(page->lvwList[0]->columnCount(), 4);
    EXPECT_EQ(page->lvwList[0]->headerItem()->text(3), QStringLiteral("他系統担当の室負荷ゾーン"));
}

TEST_F(SystemsPage, ALeafWithoutZonesShowsThePanelAndAParentItsChildren)
{
    open();
    click(b);
    EXPECT_EQ(page->VisibleList(), 0);
    EXPECT_TRUE(listRows().isEmpty());
    EXPECT_FALSE(page->pnlListNothing->isHidden());
    EXPECT_EQ(page->pnlListNothing->text(), QStringLiteral("該当する室負荷ゾーンはありません。"));
    EXPECT_TRUE(page->cmdListMove->isEnabled());

    click(a);
    EXPECT_EQ(page->VisibleList(), 1);
    EXPECT_EQ(listRows(), (QStringList{QStringLiteral("A1"), QStringLiteral("A2")}));
    EXPECT_TRUE(page->pnlListNothing->isHidden());
    EXPECT_FALSE(page->cmdListMove->isEnabled());

    // Double-clicking a child shows it.
    page->lvwList[1]->setCurrentItem(page->lvwList[1]->topLevelItem(1));
    page->lvwList_DblClick(1);
    EXPECT_EQ(page->SelectedSeriesSetID(), a2);
    EXPECT_EQ(page->VisibleList(), 0);
    EXPECT_EQ(listRows(), QStringList{QStringLiteral("102 会議室|1|室全体|")});
}

// Natural order (9 before 10); a second click on the column flips it, and
// the next system shown on that tab keeps it.
TEST_F(SystemsPage, SortingByAColumnFlipsAndStaysWithTheTab)
{
    SystemsTestModel::addRoom("9", "倉庫", "2", {})->SetSeriesID(RoomLoadZoneWhole, a1);
    SystemsTestModel::addRoom("10", "倉庫", "2", {})->SetSeriesID(RoomLoadZoneWhole, a1);
    SystemsTestModel::addRoom("9", "倉庫", "2", {})->SetSeriesID(RoomLoadZoneWhole, a2);
    SystemsTestModel::addRoom("10", "倉庫", "2", {})->SetSeriesID(RoomLoadZoneWhole, a2);
    open();
    click(a1);
    auto names = [this] {
        QStringList out;
        for (const QString& row : listRows())
            out << row.section(QLatin1Char('|'), 0, 0);
        return out;
    };
    EXPECT_EQ(names(), (QStringList{QStringLiteral("9 倉庫"), QStringLiteral("10 倉庫"), QStringLiteral("101 事務室")}));
    page->lvwList_ColumnClick(0, 0);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("101 事務室"), QStringLiteral("10 倉庫"), QStringLiteral("9 倉庫")}));
    EXPECT_EQ(page->SortOrder(1), 1);
    click(a2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("102 会議室"), QStringLiteral("10 倉庫"), QStringLiteral("9 倉庫")}));
    // Another tab keeps its own order.
    page->tabList->setCurrentIndex(1);
    EXPECT_EQ(page->SortOrder(2), 0);
    EXPECT_EQ(names().first(), QStringLiteral("9 倉庫"));

    // The stored order is the order of the first list of the next page.
    page->tabList->setCurrentIndex(0);
    bool cancel = false;
    page->DataUpdate(cancel);
    open();
    EXPECT_EQ(page->SelectedSeriesSetID(), a2);
    EXPECT_EQ(names(), (QStringList{QStringLiteral("102 会議室"), QStringLiteral("10 倉庫"), QStringLiteral("9 倉庫")}));
}

TEST_F(SystemsPage, AssigningTheSelectedRowsThroughThePicker)
{
    open();
    click(a1);
    page->cmdListMove->click();
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("室負荷ゾーンが選択されていません。")});
    EXPECT_EQ(pickerShown, 0);

    // Tab 2: the room interior goes, and with it every part of it.
    page->tabList->setCurrentIndex(1);
    page->lvwList[0]->topLevelItem(0)->setSelected(true);
    pickerAnswer = a;
    page->cmdListMove->click();
    EXPECT_EQ(pickerCaption, QStringLiteral("室負荷ゾーンの集計先設定"));
    EXPECT_EQ(pickerMessage, QStringLiteral("室負荷ゾーンを集計する系統を選択してください。"));
    EXPECT_EQ(pickerSelected, a1);
    EXPECT_EQ(prompts().last(), QStringLiteral("指定した系統には子系統が設定されているため、集計先にすることはできません。"));
    EXPECT_TRUE(rooms().SeriesLoadCalcNeedFlag()); // OK was pressed
    EXPECT_FALSE(model.modified());

    page->lvwList[0]->topLevelItem(0)->setSelected(true);
    pickerAnswer = b;
    page->cmdListMove->click();
    EXPECT_EQ(SystemsTestModel::zones(*office), QStringLiteral("0,%1,%1,%1|%1,%1|%2").arg(b).arg(a1));
    EXPECT_EQ(listRows(), QStringList{QStringLiteral("101 事務室|1|外気|")});
    EXPECT_TRUE(model.modified());

    // The shown system itself, or Cancel: nothing.
    model.document().DataAccess().SetModified(false);
    page->AllSelect();
    pickerAnswer = a1;
    page->cmdListMove->click();
    pickerAnswer = -1;
    page->cmdListMove->click();
    EXPECT_EQ(listRows().size(), 1);
    EXPECT_FALSE(model.modified());
}

// The drag data: the page's own type, its mark and the focused row.
TEST_F(SystemsPage, DroppingRowsOnALeafHandsThemOver)
{
    open();
    click(a1);
    page->lvwList[0]->setCurrentItem(page->lvwList[0]->topLevelItem(0));
    std::unique_ptr<QMimeData> data(page->lvwList_OLEStartDrag());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), page->DragMark() + QStringLiteral("\t101 事務室"));
    const QPoint onB = page->tvwTree->visualItemRect(page->NodeOf(b)).center();
    const QPoint onA = page->tvwTree->visualItemRect(page->NodeOf(a)).center();
    const QPoint onA1 = page->tvwTree->visualItemRect(page->NodeOf(a1)).center();

    // Over a system with children: refused; the drop changes nothing.
    EXPECT_EQ(page->tvwTree_OLEDragOver(data.get(), onA), Qt::IgnoreAction);
    EXPECT_FALSE(page->tvwTree_OLEDragDrop(data.get(), onA));
    // Onto the system it came from: nothing.
    EXPECT_EQ(page->tvwTree_OLEDragOver(data.get(), onA1), Qt::CopyAction);
    EXPECT_FALSE(page->tvwTree_OLEDragDrop(data.get(), onA1));
    EXPECT_EQ(SystemsTestModel::zones(*office), QStringLiteral("%1,%1,%1,%1|%1,%1|%1").arg(a1));
    EXPECT_FALSE(model.modified());

    EXPECT_EQ(page->tvwTree_OLEDragOver(data.get(), onB), Qt::CopyAction);
    EXPECT_EQ(page->SelectedSeriesSetID(), b);
    EXPECT_EQ(page->ShownSeriesSetID(), a1); // the pane keeps the source
    page->lvwList[0]->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(page->tvwTree_OLEDragDrop(data.get(), onB));
    EXPECT_EQ(SystemsTestModel::zones(*office), QStringLiteral("%1,%1,%1,%1|%1,%1|%1").arg(b));
    EXPECT_EQ(page->SelectedSeriesSetID(), a1);
    EXPECT_TRUE(listRows().isEmpty());
    EXPECT_TRUE(model.modified());
    EXPECT_TRUE(rooms().SeriesLoadCalcNeedFlag());
}

// Only rows dragged from this page of this program are taken: plain text,
// another page's mark (another page instance or another program) and the
// tree's own drags are refused, also when dropped without a drag over.
TEST_F(SystemsPage, ADropFromAnywhereElseIsRefused)
{
    open();
    click(a1);
    page->lvwList[0]->setCurrentItem(page->lvwList[0]->topLevelItem(0));
    page->lvwList[0]->topLevelItem(0)->setSelected(true);
    std::unique_ptr<QMimeData> own(page->lvwList_OLEStartDrag());
    const QPoint onB = page->tvwTree->visualItemRect(page->NodeOf(b)).center();

    auto foreign = [](const QString& type, const QString& text) {
        auto data = std::make_unique<QMimeData>();
        if (!type.isEmpty())
            data->setData(type, text.toUtf8());
        data->setText(text);
        return data;
    };
    frm系統登録 other;
    const QString otherMark = other.DragMark();
    const QString ownMark = page->DragMark();
    ASSERT_NE(otherMark, ownMark);
    const std::unique_ptr<QMimeData> cases[] = {
        foreign(QString(), own->text()),                                      // plain text with the mark
        foreign(frm系統登録::DragMimeType, otherMark + QStringLiteral("\t101 事務室")), // another page
        foreign(frm系統登録::DragMimeType, QStringLiteral("/usr/bin,Kel,1,1\t101 事務室")), // another program
        foreign(frm系統登録::DragMimeType, QString::number(a1)),               // the tree's own drag
        foreign(frm系統登録::DragMimeType, QString()),
    };
    for (const auto& data : cases) {
        EXPECT_EQ(page->tvwTree_OLEDragOver(data.get(), onB), Qt::IgnoreAction) << data->text().toStdString();
        EXPECT_FALSE(page->tvwTree_OLEDragDrop(data.get(), onB)) << data->text().toStdString();
    }
    EXPECT_FALSE(page->tvwTree_OLEDragDrop(nullptr, onB));
    EXPECT_EQ(SystemsTestModel::zones(*office), QStringLiteral("%1,%1,%1,%1|%1,%1|%1").arg(a1));
    EXPECT_FALSE(model.modified());
    // A drag that ends without a drop gives the selection back to its source.
    page->tvwTree_OLEDragOver(own.get(), onB);
    EXPECT_EQ(page->SelectedSeriesSetID(), b);
    page->lvwList_OLECompleteDrag(Qt::IgnoreAction);
    EXPECT_EQ(page->SelectedSeriesSetID(), a1);
}

TEST_F(SystemsPage, NoDragStartsWithoutAFocusedRow)
{
    open();
    click(b);
    EXPECT_EQ(page->lvwList_OLEStartDrag(), nullptr);
}

} // namespace
