// The report-book run: the indoor-data lists. Kinds 22-24 list the rows of
// a document table, one sheet row per table row in the table's order:
// occupant heat gains by activity ("屋内データ 人体発生熱", autumn twin),
// the temperature-difference formulas of adjoining unconditioned rooms
// ("屋内データ 非空調室条件 隣室温度差係数") and their temperatures
// ("屋内データ 非空調室条件 隣室温度", autumn twin). Kind 25 prints each
// indoor heat schedule as a block of eight rows: its name, its note and the
// four 24-hour usage-rate profiles.
//
// Kinds 22 and 24 use the autumn twin instead of the plain sheet when the
// autumn switch is on, and only then write autumn values.
//
// Pages: the item rows of a page run from the row of field 1 to the row of
// field 200 (kinds 22-24); kind 25 holds six schedule blocks a page. A new
// page blanks the item rows below the first, which still hold the previous
// page in the page buffer. Values are written as the tables hold them.
#include "output/book/clsExportPrintExcelBook.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "data/clsDataDocument.h"
#include "model/clsIndoorHeatSchedule.h"
#include "model/clsIndoorHeatSchedules.h"
#include "output/book/BookError.h"
#include "output/book/BookTitles.h"

#include <algorithm>

namespace {

constexpr int ScheduleBlockRows = 8;
constexpr int SchedulesPerPage = 6;

} // namespace

void clsExportPrintExcelBook::PrintIndoorTableSheet(std::int32_t Kind, bool Selected)
{
    const Report& report = *ReportOf(Kind);
    const QString plain = QString::fromUtf16(report.Sheet);
    const bool hasTwin = report.Variant == Twin::Autumn;
    const QString twin = hasTwin ? BookTitles::AutumnTwin(plain) : QString();
    if (!Selected) {
        deleteSheet(plain);
        if (hasTwin)
            deleteSheet(twin);
        return;
    }
    QString sheet = plain;
    if (hasTwin && AutumnSwitch) {
        deleteSheet(plain);
        sheet = twin;
    } else if (hasTwin) {
        deleteSheet(twin);
    }
    clsDataDocument* document = clsDataDocument::Current();
    if (!document)
        throw BookError(91, QStringLiteral("開いている物件がありません。"));
    const DaoRecordset& source = Kind == 22   ? document->rs人体発生熱
                                 : Kind == 23 ? document->rs非空調室条件_隣室温度差係数
                                              : document->rs非空調室条件_隣室温度;
    const int lastField = Kind == 22 ? 38 : Kind == 23 ? 3 : 4;

    m_engine->BeginSheet(sheet);
    int firstRow = 0, lastRow = 0, column = 0;
    m_engine->FindField(1, firstRow, column);
    m_engine->FindField(200, lastRow, column);
    const int rowsPerPage = std::max(1, lastRow - firstRow + 1);

    DaoRecordset rows = source.Clone();
    rows.SetIndex(QStringLiteral("Order"));
    int count = 0;
    rows.Seek(QStringLiteral(">="), 0);
    for (; !rows.NoMatch() && !rows.Eof(); rows.MoveNext())
        ++count;
    const int pages = std::max(1, (count + rowsPerPage - 1) / rowsPerPage);
    m_engine->SetField(201, false, BookTitles::PageTitle(plain, 1, pages));

    clsExpressionCalc* calc = ProjectModel::Current().ExpressionCalc.get();
    clsExpressionCalc ownCalc;
    if (!calc)
        calc = &ownCalc;

    rows.Seek(QStringLiteral(">="), 0);
    m_engine->SetRowOffset(0);
    for (; count > 0 && !rows.NoMatch() && !rows.Eof(); rows.MoveNext()) {
        if (m_engine->RowOffset() >= rowsPerPage) {
            nextBlockPage(rowsPerPage, 1, lastField, 201, plain, pages);
        }
        auto value = [&](const QString& column) { return tableValue(rows.Value(column), false); };
        m_engine->SetField(1, true, value(QStringLiteral("Name")));
        if (Kind == 22) {
            m_engine->SetField(2, true, value(QStringLiteral("Example")));
            for (std::int32_t season = 1; season <= 3; ++season) {
                if (season == 2 && !AutumnSwitch)
                    continue;
                for (std::int32_t k = 1; k <= 4; ++k) {
                    const int field = (season - 1) * 10 + 11 + 2 * (k - 1);
                    m_engine->SetField(field, true, value(QStringLiteral("SH%1%2").arg(season).arg(k)));
                    m_engine->SetField(field + 1, true, value(QStringLiteral("LH%1%2").arg(season).arg(k)));
                }
            }
        } else if (Kind == 23) {
            // A formula the evaluator accepts is shown in its formatted
            // form, any other as entered; an empty one leaves the cell blank.
            for (int field = 2; field <= 3; ++field) {
                const DaoValue formula = rows.Value(QStringLiteral("Expression%1").arg(field - 1));
                const QString text = formula.IsNull() ? QString() : formula.ToText();
                if (text.trimmed().isEmpty())
                    continue;
                calc->setExpression(text);
                m_engine->SetField(field, true, calc->ErrorCode() == 0 ? calc->FormattedExpression() : text);
            }
        } else {
            m_engine->SetField(2, true, value(QStringLiteral("AdjoiningRoomTemp1")));
            if (AutumnSwitch)
                m_engine->SetField(3, true, value(QStringLiteral("AdjoiningRoomTemp2")));
            m_engine->SetField(4, true, value(QStringLiteral("AdjoiningRoomTemp3")));
        }
        m_engine->SetRowOffset(m_engine->RowOffset() + 1);
    }
    rows.Close();
    m_engine->SetRowOffset(0);
    m_engine->FlushPage();
    m_engine->EndSheet();
}

void clsExportPrintExcelBook::PrintHeatScheduleSheet(bool Selected)
{
    QString title;
    if (!beginModelSheet(25, Selected, title))
        return;
    const clsIndoorHeatSchedules* schedules = ProjectModel::Current().IndoorHeatSchedules.get();
    const int count = schedules ? schedules->Count() : 0;
    const int pages = std::max(1, (count + SchedulesPerPage - 1) / SchedulesPerPage);
    m_engine->SetField(201, false, BookTitles::PageTitle(title, 1, pages));
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % SchedulesPerPage == 0) {
            nextBlockPage(SchedulesPerPage, ScheduleBlockRows, 131, 201, title, pages);
        }
        m_engine->SetRowOffset((i % SchedulesPerPage) * ScheduleBlockRows);
        // A copy, so that choosing the hours leaves the document's schedule
        // as it was.
        clsIndoorHeatSchedule schedule(nullptr, 0);
        schedule.CopyFrom(*schedules->ItemByIndex(i + 1));
        m_engine->SetField(1, true, schedule.Name());
        for (std::int32_t h = 0; h < 24; ++h) {
            schedule.SetActiveTimeIndex(h);
            m_engine->SetField(11 + h, true, schedule.LightRateText());
            m_engine->SetField(41 + h, true, schedule.HumanRateText());
            m_engine->SetField(71 + h, true, schedule.ApplianceRateText());
            m_engine->SetField(101 + h, true, schedule.OtherApplianceRateText());
        }
        m_engine->SetField(131, true, schedule.Note());
    }
    m_engine->SetRowOffset(0);
    m_engine->FlushPage();
    m_engine->EndSheet();
}
