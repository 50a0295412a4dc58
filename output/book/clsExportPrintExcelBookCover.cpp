// Report kind 1: the cover sheet "表紙", one page with the project name, the
// site, the date and the author.
#include "output/book/clsExportPrintExcelBook.h"

#include "data/clsDocumentGeneral.h"
#include "data/modUtilityString.h"
#include "output/PrintSettings.h"
#include "output/book/JapaneseEra.h"

// Choice 0 formats Today, and choice 1 builds the date from the three entered texts, each turned
// into a number by PrintSettings::DateNumber first. Any other choice gives empty text, so the
// cover then carries no date.
QString clsExportPrintExcelBook::CoverDate(std::int32_t Choice, const QString& Year, const QString& Month,
                                           const QString& Day, const QDate& Today)
{
    const QString format = QString::fromUtf8(CoverDateFormat);
    if (Choice == 0)
        return JapaneseEra::Format(Today, format);
    if (Choice == 1)
        return JapaneseEra::Format(
            QDate(PrintSettings::DateNumber(Year), PrintSettings::DateNumber(Month), PrintSettings::DateNumber(Day)),
            format);
    return QString();
}

void clsExportPrintExcelBook::PrintCoverSheet(bool Selected)
{
    const QString title = QString::fromUtf8(CoverSheetName);
    // A cover that is not wanted is removed from the book before BeginSheet, so no page is started
    // for it.
    if (!Selected) {
        deleteSheet(title);
        return;
    }
    m_engine->BeginSheet(title);
    m_engine->SetField(1, true, informationText(QStringLiteral("Name")));
    m_engine->SetField(2, true, QStringLiteral("建設地: ") + m_general->ValueText(103));
    // A valid m_today takes the place of the system clock, which makes the printed date
    // reproducible; otherwise the current date is used.
    const QDate today = m_today.isValid() ? m_today : QDate::currentDate();
    m_engine->SetField(3, true,
                       CoverDate(m_general->ValueLong(1001), m_general->ValueText(1002), m_general->ValueText(1003),
                                 m_general->ValueText(1004), today));
    m_engine->SetField(4, true, informationText(QStringLiteral("User")));
    m_engine->FlushPage();
    m_engine->EndSheet();
}
