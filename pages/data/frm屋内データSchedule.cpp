// The schedule editor of the indoor data page (list, rate grid, chart,
// navigation), the row-deletion rules of the four lists and the user-data
// registration.
#include "pages/data/frm屋内データ.h"

#include "app/IMainWindow.h"
#include "calc/ProjectModel.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/modUtilityMath.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "platform/MessageBoxService.h"
#include "platform/widgets/FlexGrid.h"
#include "ui/EntryRuling.h"
#include "ui/clsEditFlexGrid.h"

#include <QChart>
#include <QLineSeries>
#include <QPainter>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>

#include <exception>

namespace {

QString U(const char* Utf8) { return QString::fromUtf8(Utf8); }

// Reads the rate of the hour that is active in the schedule, so the caller sets the active time
// index first. Kind counts the rate rows of the grid from 0, that is, grid row minus 2; a value
// outside 0 to 2 gives the other-appliance rate.
QString RateText(const clsIndoorHeatSchedule& S, int Kind)
{
    switch (Kind) {
    case 0: return S.LightRateText();
    case 1: return S.HumanRateText();
    case 2: return S.ApplianceRateText();
    default: return S.OtherApplianceRateText();
    }
}

// The marker of the emphasised profile: a 9-pixel dot, black inside and
// with a black outline of 2 pixels.
QImage EmphasisMarker()
{
    // Drawn once, on the first call; later calls hand out the same image.
    static const QImage marker = [] {
        QImage image(9, 9, QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels, so the corners around the dot must be cleared before
        // painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0, 0, 0), 2));
        painter.setBrush(QColor(0, 0, 0));
        // The circle spans 1 to 8 and the 2-pixel pen adds 1 pixel outside it, so the dot fills 0
        // to 9 without being cut off at the edge.
        painter.drawEllipse(QRectF(1, 1, 7, 7));
        return image;
    }();
    return marker;
}

} // namespace

// ================================================================ list

std::shared_ptr<clsIndoorHeatSchedule> frm屋内データ::ScheduleOfRow(int Row) const
{
    // The row data of the list holds the schedule's ID and is the link between list and model; 0
    // marks a row without a schedule. Header rows, rows out of range and a missing schedule
    // collection give null as well, so callers need only the null check.
    clsIndoorHeatSchedules* schedules = Schedules();
    if (!schedules || Row < fgIndoorHeatScheduleList->FixedRows() || Row >= fgIndoorHeatScheduleList->Rows())
        return nullptr;
    const int id = fgIndoorHeatScheduleList->RowData(Row).toInt();
    return id != 0 ? schedules->Item(id) : nullptr;
}

// Writes ID and name together, so a row never shows a name that belongs to another schedule; null
// empties the row. The lock keeps ListCellEdited from taking the write for a user's entry, since
// it returns while events are disabled.
void frm屋内データ::SetScheduleListRow(int Row, const std::shared_ptr<clsIndoorHeatSchedule>& Schedule)
{
    clsEditFlexGrid* w = Wrapper(fgIndoorHeatScheduleList);
    w->EventLock();
    fgIndoorHeatScheduleList->setRowData(Row, Schedule ? Schedule->ID() : 0);
    fgIndoorHeatScheduleList->setTextMatrix(Row, 1, Schedule ? Schedule->Name() : QString());
    w->EventUnlock();
}

// Fills the list from the first data row in the order of the collection, then shows the first
// row's schedule. In a document without schedules that row has no ID, and the detail comes up
// blank and disabled.
void frm屋内データ::LoadScheduleList()
{
    clsEditFlexGrid* w = Wrapper(fgIndoorHeatScheduleList);
    w->EventLock();
    int r = fgIndoorHeatScheduleList->FixedRows();
    if (clsIndoorHeatSchedules* schedules = Schedules()) {
        // More schedules than the designed rows grow the list to show all.
        if (schedules->Count() > w->MaxDataRows()) {
            w->setMaxDataRows(schedules->Count());
            fgIndoorHeatScheduleList->setRows(fgIndoorHeatScheduleList->FixedRows() + schedules->Count());
            w->RowNumberRefresh(-1, 0);
        }
        for (const auto& s : *schedules)
            SetScheduleListRow(r++, s);
    }
    fgIndoorHeatScheduleList->setRow(fgIndoorHeatScheduleList->FixedRows());
    fgIndoorHeatScheduleList->setCol(1);
    ShowSchedule(ScheduleOfRow(fgIndoorHeatScheduleList->FixedRows()));
    w->EventUnlock();
}

void frm屋内データ::ShowCurrentSchedule() { ShowSchedule(ScheduleOfRow(fgIndoorHeatScheduleList->Row())); }

// Fills the rate grid, note and chart from one schedule, or blanks and disables grid and note for
// null. The grid's events stay locked meanwhile, otherwise RateCellEdited could treat each written
// cell as an entry and write it back to the model.
void frm屋内データ::ShowSchedule(const std::shared_ptr<clsIndoorHeatSchedule>& Schedule)
{
    m_shown = Schedule;
    clsEditFlexGrid* w = Wrapper(fgIndoorHeatScheduleData);
    w->EventLock();
    FlexGrid* d = fgIndoorHeatScheduleData;
    if (!Schedule) {
        // Rows 2 to 5 hold the four rates, columns 1 to 24 the hours.
        for (int r = 2; r <= 5; ++r)
            for (int c = 1; c <= 24; ++c)
                d->setTextMatrix(r, c, QString());
        d->setEnabled(false);
        txtIndoorHeatScheduleNote->setPlainText(QString());
        txtIndoorHeatScheduleNote->setEnabled(false);
    } else {
        // Rates can be read only for the active hour, so the loop moves the index through the day;
        // it is put back afterwards, so that showing a schedule leaves it as it was.
        const int saved = Schedule->ActiveTimeIndex();
        for (int i = 0; i < 24; ++i) {
            Schedule->SetActiveTimeIndex(i);
            // Time index 8 and kind 1, for example, land in row 3, column 9.
            for (int k = 0; k < 4; ++k)
                d->setTextMatrix(2 + k, i + 1, RateText(*Schedule, k));
        }
        Schedule->SetActiveTimeIndex(saved);
        d->setEnabled(true);
        txtIndoorHeatScheduleNote->setPlainText(Schedule->Note());
        txtIndoorHeatScheduleNote->setEnabled(true);
    }
    DrawScheduleChart(Schedule, -1);
    w->EventUnlock();
    w->RefreshColors();
    RefreshNaviButtons();
}

// Looks for the nearest row below that has a schedule and gives it to Insert as the position, so
// that the collection can keep the order of the list. With rows 1, 2 and 5 in use, a new entry in
// row 3 is placed relative to the schedule of row 5. The row itself is not linked here; the caller
// does that with SetScheduleListRow.
std::shared_ptr<clsIndoorHeatSchedule> frm屋内データ::NewScheduleForRow(int Row)
{
    clsIndoorHeatSchedules* schedules = Schedules();
    if (!schedules)
        return nullptr;
    std::shared_ptr<clsIndoorHeatSchedule> next;
    for (int r = Row + 1; r < fgIndoorHeatScheduleList->Rows() && !next; ++r)
        next = ScheduleOfRow(r);
    auto s = schedules->NewItem();
    schedules->Insert(next, s);
    return s;
}

// A name typed into an unused row creates a schedule, a changed name renames the existing one, and
// an emptied name is refused. Only column 1 of the data rows counts.
void frm屋内データ::ListCellEdited(int Row, int Col)
{
    if (!Wrapper(fgIndoorHeatScheduleList)->EventEnabled() || Col != 1 ||
        Row < fgIndoorHeatScheduleList->FixedRows())
        return;
    const QString text = fgIndoorHeatScheduleList->TextMatrix(Row, Col);
    auto s = ScheduleOfRow(Row);
    if (!s) {
        if (text.isEmpty())
            return;
        s = NewScheduleForRow(Row);
        if (!s)
            return;
        // The name must be set before the row is written: SetScheduleListRow copies the schedule's
        // name into the cell and would otherwise replace the typed text.
        s->SetName(text);
        SetScheduleListRow(Row, s);
        // The detail shows the schedule of the current row: a paste into
        // several rows creates their schedules one by one, and the last of
        // them need not be the current one.
        ShowCurrentSchedule();
    } else if (!text.isEmpty()) {
        s->SetName(text);
    } else {
        // Clearing the cell does not delete the schedule; its name is put back from the model.
        SetScheduleListRow(Row, s);
    }
}

// Writes one edited rate to the schedule of the list's current row, which therefore has to be the
// one on display. Cells outside the 4 x 24 rates are ignored.
void frm屋内データ::RateCellEdited(int Row, int Col)
{
    if (!Wrapper(fgIndoorHeatScheduleData)->EventEnabled() || Row < 2 || Row > 5 || Col < 1 || Col > 24)
        return;
    auto s = ScheduleOfRow(fgIndoorHeatScheduleList->Row());
    if (!s)
        return;
    const QString given = fgIndoorHeatScheduleData->TextMatrix(Row, Col);
    QString text = given;
    // An entry of 1.5 becomes "1", while 0.8 is kept as typed.
    if (modUtilityMath::ValDouble(text) > 1)
        text = QStringLiteral("1");
    // The setters below write to the active hour; column 9 is time index 8.
    s->SetActiveTimeIndex(Col - 1);
    switch (Row) {
    case 2: s->SetLightRateText(text); break;
    case 3: s->SetHumanRateText(text); break;
    case 4: s->SetApplianceRateText(text); break;
    default: s->SetOtherApplianceRateText(text); break;
    }
    // The corrected text goes back into the cell under the lock, so this handler does not run its
    // course a second time for its own write.
    Wrapper(fgIndoorHeatScheduleData)->EventLock();
    fgIndoorHeatScheduleData->setTextMatrix(Row, Col, text);
    Wrapper(fgIndoorHeatScheduleData)->EventUnlock();
    // A rate above the range is taken as 1; a paste writing it names it.
    if (text != given)
        Wrapper(fgIndoorHeatScheduleData)
            ->TakePasteRuling(EntryRuling::Bounded(QStringLiteral("使用率"), QStringLiteral("0.00～1.00"), given,
                                                   fgIndoorHeatScheduleData->DisplayText(Row, Col)));
    DrawScheduleChart(s, -1);
}

// Redraws the four profiles and, if HighlightRow is a rate row of the grid, emphasises that one. A
// null schedule draws all four as flat lines at 0.
void frm屋内データ::DrawScheduleChart(const std::shared_ptr<clsIndoorHeatSchedule>& Schedule, int HighlightRow)
{
    // Row 4 gives series 2; any row outside 2 to 5 means no emphasis.
    m_highlight = (Schedule && HighlightRow >= 2 && HighlightRow <= 5) ? HighlightRow - 2 : -1;
    const int saved = Schedule ? Schedule->ActiveTimeIndex() : 0;
    for (int k = 0; k < 4; ++k) {
        QList<QPointF> points;
        for (int h = 0; h < 24; ++h) {
            double v = 0;
            if (Schedule) {
                Schedule->SetActiveTimeIndex(h);
                v = modUtilityMath::ValDouble(RateText(*Schedule, k));
            }
            // Hours are plotted from 1 to 24, like the grid's columns, so time index 0 is at x =
            // 1.
            points << QPointF(h + 1, v);
        }
        QLineSeries* s = m_series[size_t(k)];
        s->replace(points);
        const bool emphasised = k == m_highlight;
        s->setPointsVisible(emphasised);
        s->setMarkerSize(9);
        // A null image takes the marker off again when a series loses its emphasis.
        s->setLightMarker(emphasised ? EmphasisMarker() : QImage());
        QPen pen = s->pen();
        pen.setWidth(emphasised ? 3 : 2);
        s->setPen(pen);
    }
    // The emphasised profile again in front of the others.
    if (m_highlight >= 0) {
        // Copied only after the loop, when the series already has its new points and the 3-pixel
        // pen.
        QLineSeries* emphasised = m_series[size_t(m_highlight)];
        m_front->replace(emphasised->points());
        m_front->setPen(emphasised->pen());
        m_front->setMarkerSize(9);
        m_front->setLightMarker(EmphasisMarker());
        m_front->setPointsVisible(true);
    } else {
        m_front->clear();
        m_front->setPointsVisible(false);
    }
    // The loop left the index at the last hour; the caller's hour is restored.
    if (Schedule)
        Schedule->SetActiveTimeIndex(saved);
    m_chart->setBackgroundBrush(palette().brush(Schedule ? QPalette::Base : QPalette::Button));
}

// Back is off on the first data row and Next on the last one. The limits are the rows of the grid,
// not the schedules, so the buttons also step through empty rows.
void frm屋内データ::RefreshNaviButtons()
{
    FlexGrid* l = fgIndoorHeatScheduleList;
    const bool back = l->Row() > l->FixedRows();
    const bool next = l->Row() < l->Rows() - 1;
    if (cmdNavi[0]->isEnabled() != back)
        cmdNavi[0]->setEnabled(back);
    if (cmdNavi[1]->isEnabled() != next)
        cmdNavi[1]->setEnabled(next);
}

// Index 1 moves one row down, any other value one row up; the clamp holds the move within the data
// rows.
void frm屋内データ::NaviClick(int Index)
{
    FlexGrid* l = fgIndoorHeatScheduleList;
    const int row = std::clamp(l->Row() + (Index == 1 ? 1 : -1), l->FixedRows(), l->Rows() - 1);
    l->setRow(row);
    l->ShowCell(row, 1);
    l->Select(row, 1, row, l->Cols() - 1);
    ShowSchedule(ScheduleOfRow(row));
    RefreshNaviButtons();
    // An empty row has just had its rate grid disabled by ShowSchedule, and a disabled widget
    // cannot take the focus.
    if (ScheduleOfRow(row))
        fgIndoorHeatScheduleData->setFocus();
}

// ============================================================ row deletion

namespace {

// Where an entry is in use: 1 a common condition, 2 a room, 0 nowhere.
int FindUse(FlexGrid* Grid, int List, std::int32_t ID)
{
    ProjectModel& model = ProjectModel::Current();
    // A room or common entry without a condition uses nothing.
    auto conditionUses = [&](const clsRoomCondition* c) {
        if (!c)
            return false;
        return List == 0 ? c->HumanWorkStateID() == ID : c->IndoorHeatScheduleID() == ID;
    };
    (void)Grid;
    // Occupant heat and schedules are referred to by room conditions. Common conditions are
    // searched first, so an entry used in both places is reported as 1.
    if (List == 0 || List == 3) {
        if (model.RoomCommons)
            for (const auto& common : *model.RoomCommons)
                if (conditionUses(common->RoomCondition().get()))
                    return 1;
        if (model.Rooms)
            for (const auto& room : *model.Rooms)
                if (conditionUses(room->RoomCondition().get()))
                    return 2;
        return 0;
    }
    // The unconditioned-room entries: inner walls, ceilings and floors.
    const int type = List == 1 ? 0 : 1;
    // The walls are needed to learn the type of each room wall; without rooms or walls in the
    // model the entry counts as unused.
    if (model.Rooms && model.Walls)
        for (const auto& room : *model.Rooms) {
            if (!room->RoomWalls())
                continue;
            for (const auto& entry : room->RoomWalls()->ItemEnum()) {
                const auto wall = model.Walls->Item(entry->WallID());
                // A room wall whose wall is not found or has another type does not block the
                // deletion, even if it still carries the ID.
                if (!wall || (wall->WallTypeID() != 6 && wall->WallTypeID() != 7))
                    continue;
                // The type is compared before the ID because each type has its own ID: the same
                // number in the other table is a different entry.
                if (entry->UnAirConRoomTypeIndex() == type && entry->UnAirConRoomID(type) == ID)
                    return 2;
            }
        }
    return 0;
}

} // namespace

// Decides whether rows may be deleted or cut; it removes nothing itself. Cancel is only ever set
// to true, either because an entry is in use or because the user declines. One used entry refuses
// the whole range, and rows after it are not examined.
void frm屋内データ::QueryDeleteRows(FlexGrid* Grid, int Row1, int Row2, bool& Cancel, bool IsCutMode)
{
    int list = -1;
    if (Grid == fgHumanHeat)
        list = 0;
    else if (Grid == fgUnAirConRoomTempGap)
        list = 1;
    else if (Grid == fgUnAirConRoomTemp)
        list = 2;
    else if (Grid == fgIndoorHeatScheduleList)
        list = 3;
    // Other grids have no deletion rule here and pass without a question.
    if (list < 0)
        return;
    // The rows in question stay marked while a message is shown.
    struct KeepHighlight {
        // The destructor restores the previous highlight on every way out, including the early
        // returns.
        FlexGrid* grid;
        int previous;
        explicit KeepHighlight(FlexGrid* g) : grid(g), previous(g->HighLight()) { grid->setHighLight(1); }
        ~KeepHighlight() { grid->setHighLight(previous); }
    } keep(Grid);
    const QString verb = IsCutMode ? U("切り取り") : U("削除");
    clsEditFlexGrid* w = Wrapper(Grid);
    bool counted = false;
    for (int r = Row1; r <= Row2; ++r) {
        std::int32_t id = 0;
        QString name;
        if (list == 3) {
            auto s = ScheduleOfRow(r);
            if (!s)
                continue;
            id = s->ID();
            name = s->Name();
        } else {
            id = Grid->RowData(r).toInt();
            // No ID and no content means a blank row, which is skipped. Content without an ID is
            // still something to lose, so it counts for the question below.
            if (id == 0 && !w->RowHasData(r))
                continue;
            name = Grid->TextMatrix(r, 1);
        }
        counted = true;
        // Uses are recorded by ID, so a row without one cannot be in use.
        if (id == 0)
            continue;
        const int use = FindUse(Grid, list, id);
        if (use != 0) {
            MsgBox(QStringLiteral("'") + name + QStringLiteral("' は") +
                       (use == 1 ? U("共通室内条件") : U("室登録")) + U("で使用されていますので、") + verb +
                       U("できません。"),
                   MessageBoxService::OKOnly | MessageBoxService::Exclamation);
            Grid->setFocus();
            Cancel = true;
            return;
        }
    }
    // With only blank rows selected there is nothing to confirm, and Cancel stays as it was.
    if (!counted)
        return;
    if (MsgBox(IsCutMode ? U("選択した行を切り取ります。") : U("選択した行を削除します。"),
               MessageBoxService::YesNo | MessageBoxService::Exclamation) != MessageBoxService::Yes)
        Cancel = true;
    Grid->setFocus();
}

// ============================================================ registration

void frm屋内データ::RegistUserData(int Table)
{
    // Indexed by Table, which must therefore be 0 to 3.
    const char* titles[4] = {"人体発生熱のユーザーデータ登録", "隣室温度差係数のユーザーデータ登録",
                             "隣室温度のユーザーデータ登録", "室内発熱スケジュールのユーザーデータ登録"};
    // Refused before anything is asked while another instance writes the
    // user data, or another program did at the start.
    if (const clsDataUser* user = clsDataUser::Current(); user && user->DataAccess().ReadOnly()) {
        QString text = U("ユーザーデータは読み取り専用のため、登録できません。");
        if (const QString cause = user->DataAccess().HeldForWritingCause(); !cause.isEmpty())
            text += QStringLiteral("\n\n") + cause;
        MsgBox(text, MessageBoxService::Exclamation, U(titles[Table]));
        return;
    }
    if (MsgBox(U("追加・変更した行をユーザーデータとして登録します。\n"
                 "登録したデータは、次回に新規作成した物件データの初期値となります。"),
               MessageBoxService::YesNo | MessageBoxService::Exclamation, U(titles[Table])) != MessageBoxService::Yes)
        return;
    // Nothing is registered unless both the user data and the master data are present.
    clsDataUser* user = clsDataUser::Current();
    clsDataMaster* master = clsDataMaster::Current();
    if (!user || !master)
        return;
    try {
        // The three tables pass their named rows from the grids. The schedules come from the model
        // instead, because the list and rate handlers have already written each edit there.
        switch (Table) {
        case 0:
            IndoorDataTables::Register(user->rs人体発生熱, master->rs人体発生熱, IndoorDataTables::HumanHeat(),
                                       TableRows(fgHumanHeat, IndoorDataTables::HumanHeat(), true));
            break;
        case 1:
            IndoorDataTables::Register(user->rs非空調室条件_隣室温度差係数, master->rs非空調室条件_隣室温度差係数,
                                       IndoorDataTables::TempGap(),
                                       TableRows(fgUnAirConRoomTempGap, IndoorDataTables::TempGap(), true));
            break;
        case 2:
            IndoorDataTables::Register(user->rs非空調室条件_隣室温度, master->rs非空調室条件_隣室温度,
                                       IndoorDataTables::RoomTemp(),
                                       TableRows(fgUnAirConRoomTemp, IndoorDataTables::RoomTemp(), true));
            break;
        default:
            if (Schedules())
                IndoorDataTables::RegisterSchedules(user->rs室内発熱スケジュール, user->rs室内発熱スケジュール詳細,
                                                    master->rs室内発熱スケジュール, master->rs室内発熱スケジュール詳細,
                                                    *Schedules());
            break;
        }
        user->DataAccess().SetModified(true);
    } catch (const std::exception& e) {
        MsgBox(U("ユーザーデータの登録中にエラーが発生しました。\n") + QString::fromUtf8(e.what()),
               MessageBoxService::Critical);
    }
    // Registered is saved: the user data file is written now (also what a
    // registration that failed half-way wrote).
    if (IMainWindow* main = IMainWindow::Current())
        main->SaveDataFiles();
}
