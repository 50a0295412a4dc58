// The indoor data page against a new document made from the shipped master
// data: loading, storing on DataUpdate and reopening, the view state, the
// formula check, the schedule editor and the deletion rules.
#include "IndoorTestDocument.h"

#include "data/GeneralDataItems.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCondition.h"
#include "pages/data/IndoorDataTables.h"
#include "platform/HeldForWriting.h"
#include "platform/modUtilityForm.h"
#include "pages/data/frm屋内データ.h"
#include "ui/clsEditFlexGrid.h"
#include "ui/clsEditManager.h"

#include "../GridPasteKeys.h"
#include "support/WindowClick.h"
#include "support/UserEntry.h"
#include "support/XKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QChart>
#include <QChartView>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include <optional>

namespace {

struct Page {
    explicit Page(IndoorTestDocument&)
    {
        page = std::make_unique<frm屋内データ>();
        page->resize(1000, 700);
        page->Load();
        page->show();
    }
    ~Page()
    {
        if (page)
            page->Unload();
    }
    bool update()
    {
        bool cancel = false;
        page->DataUpdate(cancel);
        return !cancel;
    }
    frm屋内データ* operator->() const { return page.get(); }
    std::unique_ptr<frm屋内データ> page;
};

int firstBlank(FlexGrid* g)
{
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        if (g->TextMatrix(r, 1).isEmpty())
            return r;
    return -1;
}

} // namespace

TEST(frm屋内データTest, LoadsTheTablesAndStoresEditsThatSurviveReopening)
{
    IndoorTestDocument doc;
    const auto stored = IndoorDataTables::Load(doc.document().rs人体発生熱, IndoorDataTables::HumanHeat());
    ASSERT_FALSE(stored.isEmpty());
    {
        Page page(doc);
        FlexGrid* g = page->fgHumanHeat;
        EXPECT_EQ(g->Rows(), 3 + 100);
        EXPECT_EQ(g->TextMatrix(3, 1), stored[0].Texts[0]);
        EXPECT_EQ(g->RowData(3).toInt(), stored[0].ID);
        EXPECT_TRUE(g->ColHidden(11)) << "autumn columns hidden while the autumn switch is off";

        const int r = firstBlank(g);
        IndoorTestDocument::type(g, r, 1, QStringLiteral("読書"));
        IndoorTestDocument::type(g, r, 3, QStringLiteral("60"));
        page->SelectTab(2);
        page->SelectUnAirTab(2);
        doc.document().DataAccess().SetModified(false);
        ASSERT_TRUE(page.update());
        EXPECT_TRUE(doc.document().DataAccess().Modified());
        const int newID = g->RowData(r).toInt();
        EXPECT_NE(newID, 0) << "the added row keeps its record ID";
        EXPECT_EQ(ProjectModel::Current().Rooms->LoadCalcNeedCount(), ProjectModel::Current().Rooms->Count());

        // A second store updates the same record.
        IndoorTestDocument::type(g, r, 2, QStringLiteral("図書室"));
        ASSERT_TRUE(page.update());
        EXPECT_EQ(g->RowData(r).toInt(), newID);
        EXPECT_EQ(IndoorDataTables::Load(doc.document().rs人体発生熱, IndoorDataTables::HumanHeat()).size(),
                  stored.size() + 1);
    }
    ASSERT_TRUE(doc.SaveAndReopen());
    clsDocumentGeneral general;
    EXPECT_EQ(general.ValueLong(gdiIndoorDataTab2), 2);
    EXPECT_EQ(general.ValueLong(gdiIndoorDataTab1), 2);
    Page page(doc);
    EXPECT_EQ(page->tabPage->currentIndex(), 1) << "reopens on the stored tab";
    EXPECT_EQ(page->UnAirTabIndex(), 2);
    EXPECT_EQ(page->HelpContextID(), 36);
    FlexGrid* g = page->fgHumanHeat;
    const int r = firstBlank(g) - 1;
    EXPECT_EQ(g->TextMatrix(r, 1), QStringLiteral("読書"));
    EXPECT_EQ(g->TextMatrix(r, 2), QStringLiteral("図書室"));
    EXPECT_EQ(g->TextMatrix(r, 3), QStringLiteral("60"));
}

// The work-state names and their examples, the room names and the formulas
// of the three tables show whole in the grid's font.
TEST(frm屋内データTest, NamesExamplesAndFormulasShowWhole)
{
    IndoorTestDocument doc;
    Page page(doc);
    QStringList cut;
    int texts = 0;
    const std::pair<FlexGrid*, QList<int>> tables[] = {{page->fgHumanHeat, {1, 2}},
                                                       {page->fgUnAirConRoomTempGap, {1, 2, 3}},
                                                       {page->fgUnAirConRoomTemp, {1}}};
    for (const auto& [g, cols] : tables) {
        const QFontMetrics metrics(g->font());
        for (int c : cols)
            for (int r = g->FixedRows(); r < g->Rows(); ++r) {
                const QString text = g->DisplayText(r, c);
                if (text.isEmpty())
                    continue;
                ++texts;
                // 3 pixels each side of the text.
                if (metrics.horizontalAdvance(text) > g->ColWidthPx(c) - 6)
                    cut << QStringLiteral("%1 (%2, %3): %4").arg(g->objectName()).arg(r).arg(c).arg(text);
            }
    }
    EXPECT_GT(texts, 20);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QLatin1Char('\n')).toStdString();
}

TEST(frm屋内データTest, AnUneditedDocumentWithALocationStoresOnlyTheTabItems)
{
    IndoorTestDocument doc;
    clsDocumentGeneral().SetValueText(gdiAreaPointID, QStringLiteral("13000"));
    ProjectModel::Current().Rooms->SetLoadCalcNeedFlag(false);
    Page page(doc);
    page->SelectTab(3);
    doc.document().DataAccess().SetModified(false);
    ASSERT_TRUE(page.update());
    EXPECT_EQ(clsDocumentGeneral().ValueLong(gdiIndoorDataTab2), 3);
    EXPECT_EQ(ProjectModel::Current().Rooms->LoadCalcNeedCount(), 0);
    EXPECT_EQ(page->HelpContextID(), 37);
}

TEST(frm屋内データTest, FormulasAreCheckedWithTheSampleVariablesWhichUnloadClears)
{
    IndoorTestDocument doc;
    clsExpressionCalc& calc = *ProjectModel::Current().ExpressionCalc;
    auto page = std::make_unique<Page>(doc);
    (*page)->SelectTab(2);
    (*page)->SelectUnAirTab(1);
    EXPECT_EQ(calc.Variable(QStringLiteral("to")), QStringLiteral("32"));
    FlexGrid* g = (*page)->fgUnAirConRoomTempGap;
    const int r = firstBlank(g);
    IndoorTestDocument::type(g, r, 1, QStringLiteral("倉庫"));
    IndoorTestDocument::type(g, r, 2, QStringLiteral("( TO - tr ) * 0.5"));
    calc.setExpression(QStringLiteral("( TO - tr ) * 0.5"));
    EXPECT_EQ(g->TextMatrix(r, 2), calc.FormattedExpression()) << "an accepted formula is shown formatted";
    IndoorTestDocument::type(g, r, 3, QStringLiteral("to *"));
    EXPECT_EQ(g->TextMatrix(r, 3), QStringLiteral("to *")) << "a rejected formula keeps its text";
    ASSERT_TRUE(page->update());
    const auto rows = IndoorDataTables::Load(doc.document().rs非空調室条件_隣室温度差係数, IndoorDataTables::TempGap());
    EXPECT_EQ(rows.constLast().Texts[2], QStringLiteral("to *"));
    page.reset();
    EXPECT_EQ(calc.Variable(QStringLiteral("to")), QStringLiteral("0")) << "unload clears the variables";
}

TEST(frm屋内データTest, SchedulesAreCreatedRenamedAndRatedInTheModel)
{
    IndoorTestDocument doc;
    clsIndoorHeatSchedules& schedules = doc.schedules();
    const int count = schedules.Count();
    ASSERT_GE(count, 2);
    Page page(doc);
    page->SelectTab(3);
    FlexGrid* list = page->fgIndoorHeatScheduleList;
    EXPECT_EQ(list->TextMatrix(2, 1), schedules.ItemByIndex(1)->Name());

    // A name typed into the first blank row appends a schedule.
    const int blank = firstBlank(list);
    IndoorTestDocument::type(list, blank, 1, QStringLiteral("新スケジュール"));
    ASSERT_EQ(schedules.Count(), count + 1);
    auto created = schedules.ItemByIndex(count + 1);
    EXPECT_EQ(created->Name(), QStringLiteral("新スケジュール"));
    EXPECT_EQ(list->RowData(blank).toInt(), created->ID());
    created->SetActiveTimeIndex(0);
    EXPECT_EQ(created->LightRateText(), QStringLiteral("1"));

    // An empty name over an existing schedule is undone.
    IndoorTestDocument::type(list, blank, 1, QString());
    EXPECT_EQ(list->TextMatrix(blank, 1), QStringLiteral("新スケジュール"));

    // A rate above 1 becomes 1; the chart follows the model.
    list->setRow(blank);
    page->ShowCurrentSchedule();
    IndoorTestDocument::type(page->fgIndoorHeatScheduleData, 2, 5, QStringLiteral("1.5"));
    IndoorTestDocument::type(page->fgIndoorHeatScheduleData, 3, 5, QStringLiteral("0.3"));
    created->SetActiveTimeIndex(4);
    EXPECT_EQ(created->LightRateText(), QStringLiteral("1"));
    EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(created->HumanRateText()), 0.3);
    EXPECT_DOUBLE_EQ(page->ChartSeries(1)->at(4).y(), 0.3);
    page->DrawScheduleChart(created, 3);
    EXPECT_EQ(page->HighlightedSeries(), 1);
    EXPECT_TRUE(page->ChartSeries(1)->pointsVisible());
}

TEST(frm屋内データTest, RowsInUseAreNotDeletedAndOthersAfterConfirmation)
{
    IndoorTestDocument doc;
    clsIndoorHeatSchedules& schedules = doc.schedules();
    auto used = schedules.ItemByIndex(2);
    auto common = ProjectModel::Current().RoomCommons->NewItem();
    common->SetName(QStringLiteral("事務室"));
    common->RoomCondition()->SetIndoorHeatScheduleID(used->ID());
    ProjectModel::Current().RoomCommons->Update(common);

    Page page(doc);
    page->SelectTab(3);
    FlexGrid* list = page->fgIndoorHeatScheduleList;
    struct Case {
        const char* name;
        int row1, row2;
        bool cut;
        QList<MessageBoxService::Result> answers;
        bool cancelled;
        QString message;
    };
    const QString refused = QStringLiteral("'") + used->Name() +
                            QStringLiteral("' は共通室内条件で使用されていますので、削除できません。");
    const Case cases[] = {
        {"a range holding a used schedule is refused as a whole", 2, 4, false, {}, true, refused},
        {"unused rows are deleted after Yes", 4, 4, false, {MessageBoxService::Yes}, false,
         QStringLiteral("選択した行を削除します。")},
        {"No keeps them", 4, 4, true, {MessageBoxService::No}, true, QStringLiteral("選択した行を切り取ります。")},
        {"blank rows go without a question", 90, 91, false, {}, false, QString()},
    };
    for (const Case& c : cases) {
        doc.messages.Answer({});
        for (auto a : c.answers)
            doc.messages.Answer({a});
        const int before = int(doc.messages.Messages().size());
        bool cancel = false;
        page->QueryDeleteRows(list, c.row1, c.row2, cancel, c.cut);
        EXPECT_EQ(cancel, c.cancelled) << c.name;
        if (c.message.isEmpty())
            EXPECT_EQ(doc.messages.Messages().size(), before) << c.name;
        else
            EXPECT_EQ(doc.messages.Messages().constLast().prompt, c.message) << c.name;
    }
}

// The Edit commands change cells without a cell edit: a pasted or cleared
// rate, and a pasted or cleared schedule name, reach the model as typed ones.
TEST(frm屋内データTest, PastedAndClearedCellsReachTheSchedules)
{
    IndoorTestDocument doc;
    clsIndoorHeatSchedules& schedules = doc.schedules();
    const int count = schedules.Count();
    Page page(doc);
    page->SelectTab(3);
    FlexGrid* list = page->fgIndoorHeatScheduleList;
    FlexGrid* rates = page->fgIndoorHeatScheduleData;
    auto shown = schedules.ItemByIndex(1);
    list->setRow(2);
    page->ShowCurrentSchedule();
    auto paste = [&](FlexGrid* g, int row, int col, const QString& text) {
        QGuiApplication::clipboard()->setText(text);
        g->Select(row, col);
        page->Wrapper(g)->Paste();
    };
    auto clear = [&](FlexGrid* g, int row, int col) {
        g->Select(row, col);
        page->Wrapper(g)->Delete(false);
    };
    auto rate = [&](int hour, QString (clsIndoorHeatSchedule::*text)() const) {
        shown->SetActiveTimeIndex(hour - 1);
        return ((*shown).*text)();
    };

    // An hourly profile pasted in one go, a rate above 1 taken as 1.
    paste(rates, 2, 1, QStringLiteral("0.25\t0.5\t1.5"));
    clear(rates, 3, 2);
    EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(rate(1, &clsIndoorHeatSchedule::LightRateText)), 0.25);
    EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(rate(2, &clsIndoorHeatSchedule::LightRateText)), 0.5);
    EXPECT_EQ(rate(3, &clsIndoorHeatSchedule::LightRateText), QStringLiteral("1"));
    EXPECT_EQ(rates->TextMatrix(2, 3), QStringLiteral("1"));
    EXPECT_EQ(rate(2, &clsIndoorHeatSchedule::HumanRateText), QString()) << "a cleared rate stays blank";
    EXPECT_DOUBLE_EQ(page->ChartSeries(0)->at(0).y(), 0.25);
    page->ShowSchedule(nullptr);
    page->ShowCurrentSchedule();
    EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(rates->TextMatrix(2, 1)), 0.25) << "shown again from the model";

    // Names: a pasted name renames or creates, a cleared one comes back.
    paste(list, 2, 1, QStringLiteral("貼り付けた名前"));
    EXPECT_EQ(shown->Name(), QStringLiteral("貼り付けた名前"));
    paste(list, 2, 1, QStringLiteral("\r\n")); // an empty cell copied elsewhere
    EXPECT_EQ(list->TextMatrix(2, 1), QStringLiteral("貼り付けた名前"));
    EXPECT_EQ(shown->Name(), QStringLiteral("貼り付けた名前"));
    const int blank = firstBlank(list);
    paste(list, blank, 1, QStringLiteral("新しい名前"));
    ASSERT_EQ(schedules.Count(), count + 1);
    EXPECT_EQ(schedules.ItemByIndex(count + 1)->Name(), QStringLiteral("新しい名前"));
    EXPECT_EQ(list->RowData(blank).toInt(), schedules.ItemByIndex(count + 1)->ID());
}

// Names pasted into several rows at once (one renaming the current row's
// schedule, the others creating schedules below it): the detail shows the
// current row's schedule, and a rate typed next goes into the schedule
// shown.
TEST(frm屋内データTest, APasteIntoSeveralRowsLeavesTheCurrentRowsScheduleShown)
{
    IndoorTestDocument doc;
    clsIndoorHeatSchedules& schedules = doc.schedules();
    const int count = schedules.Count();
    ASSERT_GT(count, 0);
    auto last = schedules.ItemByIndex(count);
    last->SetActiveTimeIndex(0);
    last->SetLightRateText(QStringLiteral("0.2"));
    Page page(doc);
    page->SelectTab(3);
    FlexGrid* list = page->fgIndoorHeatScheduleList;
    FlexGrid* rates = page->fgIndoorHeatScheduleData;
    const int row = list->FixedRows() + count - 1;
    ASSERT_EQ(list->RowData(row).toInt(), last->ID());
    list->setRow(row);
    page->ShowCurrentSchedule();

    QGuiApplication::clipboard()->setText(QStringLiteral("名前A\r\n名前B\r\n名前C"));
    list->Select(row, 1);
    ASSERT_TRUE(page->Wrapper(list)->Paste());
    ASSERT_EQ(schedules.Count(), count + 2);
    EXPECT_EQ(last->Name(), QStringLiteral("名前A"));
    EXPECT_EQ(list->Row(), row);
    EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(rates->TextMatrix(2, 1)), 0.2) << "the current row's schedule";
    EXPECT_DOUBLE_EQ(page->ChartSeries(0)->at(0).y(), 0.2);

    IndoorTestDocument::type(rates, 3, 1, QStringLiteral("0.4"));
    last->SetActiveTimeIndex(0);
    EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(last->HumanRateText()), 0.4);
    EXPECT_DOUBLE_EQ(modUtilityMath::ValDouble(rates->TextMatrix(2, 1)), 0.2);
}

// While the deletion question is shown, the rows in question stay marked
// even though the message box has the focus.
TEST(frm屋内データTest, RowsToBeDeletedStayHighlightedDuringTheQuestion)
{
    struct HighlightProbe final : MessageBoxService {
        FlexGrid* grid = nullptr;
        QList<int> seen;
        Result Show(const QString&, int, const QString&) override
        {
            seen << grid->HighLight();
            return No;
        }
    };
    IndoorTestDocument doc;
    Page page(doc);
    FlexGrid* g = page->fgHumanHeat;
    const int r = firstBlank(g);
    IndoorTestDocument::type(g, r, 1, QStringLiteral("読書"));
    const int before = g->HighLight();
    HighlightProbe probe;
    probe.grid = g;
    MessageBoxService::SetCurrent(&probe);
    bool cancel = false;
    page->QueryDeleteRows(g, r, r, cancel, false);
    MessageBoxService::SetCurrent(&doc.messages);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(probe.seen, QList<int>{1}) << "always highlighted while asking";
    EXPECT_EQ(g->HighLight(), before) << "and as before afterwards";
}

// The schedule list selects its current cell alone while it has the focus
// and the whole current row when the focus leaves it.
TEST(frm屋内データTest, TheScheduleListSelectsItsRowWhenTheFocusLeaves)
{
    IndoorTestDocument doc;
    Page page(doc);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.page.get()));
    page->SelectTab(3);
    FlexGrid* list = page->fgIndoorHeatScheduleList;
    auto selection = [list] {
        int r1, c1, r2, c2;
        list->GetSelection(r1, c1, r2, c2);
        return QList<int>{r1, c1, r2, c2};
    };
    list->Select(3, 1, 5, 1);
    list->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(selection(), (QList<int>{3, 1, 3, 1})) << "the current cell alone";
    list->Select(3, 1, 6, 1);
    list->setTopRow(60);
    page->fgIndoorHeatScheduleData->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(selection(), (QList<int>{3, 1, 3, list->Cols() - 1})) << "the whole current row";
    EXPECT_LE(list->TopRow(), 3) << "scrolled into view";
}

// The emphasised profile is drawn in front with black markers while the
// legend keeps the profiles in their order.
TEST(frm屋内データTest, TheEmphasisedProfileIsInFrontAndTheLegendKeepsItsOrder)
{
    IndoorTestDocument doc;
    Page page(doc);
    page->SelectTab(3);
    auto shown = doc.schedules().ItemByIndex(1);
    QChart* chart = page->chtIndoorHeatScheduleData->chart();
    auto legend = [chart] {
        QStringList labels;
        for (QLegendMarker* m : chart->legend()->markers())
            if (m->isVisible())
                labels << m->label();
        return labels;
    };
    const QStringList profiles{QStringLiteral("照明"), QStringLiteral("在室者"), QStringLiteral("機器 (一般)"),
                               QStringLiteral("機器 (その他)")};
    for (int row : {3, 5, 2}) {
        page->DrawScheduleChart(shown, row);
        EXPECT_EQ(legend(), profiles) << row;
        QLineSeries* front = page->FrontSeries();
        EXPECT_EQ(chart->series().constLast(), front) << row;
        EXPECT_EQ(front->points(), page->ChartSeries(row - 2)->points()) << row;
        EXPECT_EQ(front->markerSize(), 9);
        ASSERT_FALSE(front->lightMarker().isNull());
        EXPECT_EQ(front->lightMarker().pixelColor(4, 4), QColor(0, 0, 0));
        EXPECT_EQ(front->lightMarker().pixelColor(1, 4).rgb(), QColor(0, 0, 0).rgb()) << "a black outline";
    }
    page->DrawScheduleChart(shown, -1);
    EXPECT_EQ(page->FrontSeries()->count(), 0) << "no emphasis";
    EXPECT_EQ(legend(), profiles);
}

// The schedule list shows its whole name column; the rate grid takes the
// size of its content, at most the width of its pane, and never hides a
// rate row behind a scroll bar.
TEST(frm屋内データTest, TheListShowsItsNamesAndTheRateGridFitsItsPane)
{
    IndoorTestDocument doc;
    Page page(doc);
    page->SelectTab(3);
    QApplication::processEvents();
    FlexGrid* list = page->fgIndoorHeatScheduleList;
    EXPECT_GE(list->viewport()->width(), modUtilityForm::TwipsToPixelsX(list->ColWidth(1))) << "the names are not cut";

    FlexGrid* rates = page->fgIndoorHeatScheduleData;
    const int content = modUtilityForm::TwipsToPixelsX(page->Wrapper(rates)->ContentWidth());
    for (int width : {1800, 1000, 760}) {
        page->resize(width, 700);
        QApplication::processEvents();
        const int pane = page->fraIndoorHeatScheduleData->contentsRect().width();
        SCOPED_TRACE(width);
        EXPECT_LE(rates->width(), std::min(pane, content));
        EXPECT_GE(rates->width(), std::min(pane, content) - 12);
        EXPECT_FALSE(rates->verticalScrollBar()->isVisible()) << "all four profiles shown";
        EXPECT_EQ(rates->horizontalScrollBar()->isVisible(), pane < content);
    }
}

// While another instance writes the user data, this one has it read-only:
// each registration is refused before anything is asked, and the user data
// stays as it was.
// Read-only for the file's permissions, or because another program was
// writing it when it was opened: then the word says why and what gives the
// user data back.
TEST(frm屋内データTest, RegistrationIsRefusedUpFrontWhileTheUserDataIsReadOnly)
{
    IndoorTestDocument doc;
    const QString userFile = clsDataUser::Current()->DataAccess().FileName();
    clsDataUser::SetCurrent(nullptr);
    const QString refused = QString::fromUtf8("ユーザーデータは読み取り専用のため、登録できません。");
    const QString cause = QStringLiteral("起動時にほかのプログラムが '") + userFile
                          + QStringLiteral("' に書き込んでいたためです。そのプログラムが書き込みを終えてから Kelvane "
                                           "を起動し直すと、書き込める状態で開きます。");
    for (const bool anotherProgram : {false, true}) {
        SCOPED_TRACE(anotherProgram ? "another program writes it" : "its permissions");
        std::optional<TestChild> holder;
        const auto permissions = QFile::permissions(userFile);
        if (anotherProgram) {
            holder.emplace(QStringLiteral("BeginTransaction"), QStringList{QStringLiteral("IMMEDIATE"), userFile});
            ASSERT_TRUE(holdsTheFile(*holder));
        } else {
            QFile::setPermissions(userFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        auto user = std::make_unique<clsDataUser>();
        {
            const CountedWaits waits;
            ASSERT_TRUE(user->DataAccess().FileOpen(userFile, false, false));
        }
        QFile::setPermissions(userFile, permissions);
        ASSERT_TRUE(user->DataAccess().ReadOnly());
        clsDataUser::SetCurrent(std::move(user));
        {
            Page page(doc);
            for (QPushButton* button :
                 {page->cmdHumanHeatUserDataRegist, page->cmdUnAirConRoomTempGapUserDataRegist,
                  page->cmdUnAirConRoomTempUserDataRegist, page->cmdIndoorHeatScheduleUserDataRegist}) {
                const qsizetype before = doc.messages.Messages().size();
                doc.messages.Answer({MessageBoxService::Yes});
                button->click();
                ASSERT_EQ(doc.messages.Messages().size(), before + 1);
                EXPECT_EQ(doc.messages.Messages().last().prompt,
                          anotherProgram ? refused + QStringLiteral("\n\n") + cause : refused);
                EXPECT_FALSE(clsDataUser::Current()->DataAccess().Modified());
            }
        }
        clsDataUser::SetCurrent(nullptr);
    }
}

// A registration is a save of the user data: the main window writes the
// per-user file once for each registration made, never for one declined.
TEST(frm屋内データTest, EachRegistrationMadeHasTheMainWindowWriteTheUserData)
{
    IndoorTestDocument doc;
    Page page(doc);
    for (QPushButton* button : {page->cmdHumanHeatUserDataRegist, page->cmdUnAirConRoomTempGapUserDataRegist,
                                page->cmdUnAirConRoomTempUserDataRegist, page->cmdIndoorHeatScheduleUserDataRegist}) {
        const int before = doc.main.DataFileSaves;
        doc.messages.Answer({MessageBoxService::No});
        button->click();
        EXPECT_EQ(doc.main.DataFileSaves, before);
        doc.messages.Answer({MessageBoxService::Yes});
        button->click();
        EXPECT_EQ(doc.main.DataFileSaves, before + 1);
        EXPECT_TRUE(clsDataUser::Current()->DataAccess().Modified());
    }
}

// Looking at schedules changes nothing: clicking a name, the navigation
// buttons and the arrow keys only show another schedule, and the document
// stays unchanged through the page's store; a typed rate changes it.
TEST(frm屋内データTest, ShowingSchedulesLeavesTheDocumentUnchangedAndATypedRateChangesIt)
{
    IndoorTestDocument doc;
    ASSERT_GE(doc.schedules().Count(), 3);
    // Notes of their own, as a user's schedules have.
    for (int i = 1; i <= 3; ++i)
        doc.schedules().ItemByIndex(i)->SetNote(QStringLiteral("備考 %1").arg(i));
    Page page(doc);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.page.get()));
    page->SelectTab(3);
    QApplication::processEvents();
    doc.document().DataAccess().SetModified(false);
    FlexGrid* list = page->fgIndoorHeatScheduleList;
    const QPoint second(list->columnViewportPosition(1) + 5, list->rowViewportPosition(list->FixedRows() + 1) + 5);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    ASSERT_EQ(page->txtIndoorHeatScheduleNote->toPlainText(), doc.schedules().ItemByIndex(2)->Note());
    XKeys::SendToWindow(list, XKeys::NamedStroke(Qt::Key_Down));
    QTest::mouseClick(page->cmdNavi[1], Qt::LeftButton);
    QTest::mouseClick(page->cmdNavi[0], Qt::LeftButton);
    ASSERT_EQ(page->ScheduleOfRow(list->Row()), doc.schedules().ItemByIndex(3));
    ASSERT_TRUE(page.update());
    EXPECT_FALSE(doc.document().DataAccess().Modified()) << "only schedules were shown";

    FlexGrid* rates = page->fgIndoorHeatScheduleData;
    rates->setFocus();
    rates->Select(3, 7);
    XKeys::TypeToWindow(rates, QStringLiteral("0.4"));
    XKeys::SendToWindow(rates, XKeys::NamedStroke(Qt::Key_Return));
    auto shown = doc.schedules().ItemByIndex(3);
    shown->SetActiveTimeIndex(6);
    ASSERT_DOUBLE_EQ(modUtilityMath::ValDouble(shown->HumanRateText()), 0.4);
    ASSERT_TRUE(page.update());
    EXPECT_TRUE(doc.document().DataAccess().Modified()) << "a typed rate";
}

// Rates above the range the header shows (使用率 0.00～1.00) pasted by
// Ctrl+V onto a schedule meet the rule a typed rate meets: each is stored
// as 1, and the paste's word names each with what it became.
TEST(frm屋内データTest, RatesPastedAboveTheRangeAreStoredAsTypedOnesAndNamed)
{
    IndoorTestDocument doc;
    Page page(doc);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.page.get()));
    page->SelectTab(3);
    QApplication::processEvents();
    PasteShortcut paste(page.page.get(), page->EditManager());
    FlexGrid* rates = page->fgIndoorHeatScheduleData;
    const auto schedule = page->ScheduleOfRow(page->fgIndoorHeatScheduleList->Row());
    ASSERT_TRUE(schedule);
    auto lighting = [&](int Hour) {
        schedule->SetActiveTimeIndex(Hour - 1);
        return schedule->LightRateText();
    };
    TypeByKeys(rates, 2, 1, QStringLiteral("1.5"));
    TypeByKeys(rates, 2, 2, QStringLiteral("2"));
    const QStringList typed = {lighting(1), lighting(2)};
    const QStringList typedShown = {rates->TextMatrix(2, 1), rates->TextMatrix(2, 2)};
    EXPECT_EQ(modUtilityMath::ValDouble(typed.at(0)), 1.0);
    EXPECT_EQ(doc.messages.Messages().size(), 0) << "typed: no box";
    EXPECT_EQ(PasteByKeys(rates, 2, 3, QStringLiteral("1.5\t2"), doc.messages),
              QStringList{QString::fromUtf8(
                  "使用率は 0.00～1.00 の範囲のため、貼り付ける 1 行目の 1 番目の値「1.5」は 1.00 にしました。\n"
                  "使用率は 0.00～1.00 の範囲のため、貼り付ける 1 行目の 2 番目の値「2」は 1.00 にしました。")});
    EXPECT_EQ((QStringList{lighting(3), lighting(4)}), typed) << "pasted stores what typed stores";
    EXPECT_EQ((QStringList{rates->TextMatrix(2, 3), rates->TextMatrix(2, 4)}), typedShown);
}

// The note box only shows the note of the schedule on display: nothing typed,
// committed by an input method or pasted (Ctrl+V or the Edit menu's paste)
// gets into it, so no text is shown that the document does not hold, no word
// about an entry appears and the store leaves the document unchanged.
TEST(frm屋内データTest, TheNoteBoxTakesNoEntryByAnyRoute)
{
    IndoorTestDocument doc;
    ASSERT_GE(doc.schedules().Count(), 1);
    const QString note = QStringLiteral("備考");
    doc.schedules().ItemByIndex(1)->SetNote(note);
    Page page(doc);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.page.get()));
    page->SelectTab(3);
    QApplication::processEvents();
    QPlainTextEdit* box = page->txtIndoorHeatScheduleNote;
    ASSERT_EQ(box->toPlainText(), note);
    doc.document().DataAccess().SetModified(false);
    const qsizetype words = doc.main.StatusMessages.size();
    box->setFocus();
    QApplication::processEvents();
    // A twin character and a plain one: a box that took them would show a
    // changed text whether or not it put in the twin.
    const QString entry = QStringLiteral("a〜");
    for (UserEntry::Route route : UserEntry::Routes) {
        UserEntry::Enter(box, route, entry);
        EXPECT_EQ(box->toPlainText(), note) << UserEntry::RouteName(route);
    }
    QGuiApplication::clipboard()->setText(entry);
    page->EditManager()->EditPaste();
    EXPECT_EQ(box->toPlainText(), note) << "the Edit menu's paste";
    EXPECT_EQ(doc.main.StatusMessages.size(), words) << doc.main.StatusMessages.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(page.update());
    EXPECT_EQ(doc.schedules().ItemByIndex(1)->Note(), note);
    EXPECT_FALSE(doc.document().DataAccess().Modified());
}

// The rates are greyed while the list's current row is its new row, no
// schedule yet: Ctrl+V after a click on them says the row has no name, and
// enters nothing.
TEST(frm屋内データTest, APasteAfterAClickOnTheGreyedRatesOfTheNewRowSaysItHasNoName)
{
    IndoorTestDocument doc;
    Page page(doc);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.page.get()));
    page->SelectTab(3);
    QApplication::processEvents();
    PasteShortcut paste(page.page.get(), page->EditManager());
    FlexGrid* list = page->fgIndoorHeatScheduleList;
    const int blank = firstBlank(list);
    ASSERT_GT(blank, 0);
    list->setFocus();
    list->Select(blank, 1);
    QApplication::processEvents();
    FlexGrid* rates = page->fgIndoorHeatScheduleData;
    ASSERT_TRUE(rates->isVisible());
    ASSERT_FALSE(rates->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("0.5"));
    WindowClick::Click(rates->viewport(), rates->visualRect(rates->model()->index(2, 1)).center());
    const qsizetype words = doc.main.StatusMessages.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(doc.main.StatusMessages.mid(words), QStringList{QString::fromUtf8("室内発熱スケジュール名がないため、貼り付けていません。")});
    EXPECT_EQ(rates->TextMatrix(2, 1), QString());
    EXPECT_EQ(list->TextMatrix(blank, 1), QString());
}
