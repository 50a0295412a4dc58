// The report-book run: request loop, preparation of the look-ups, closing,
// and the dispatch of each report to its builder (the cover in
// clsExportPrintExcelBookCover.cpp, the others in their groups' files).
#include "output/book/clsExportPrintExcelBook.h"

#include "output/book/BookError.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookScratchFolder.h"
#include "output/book/BookTemplateReader.h"
#include "output/book/BookTitles.h"
#include "output/book/BookXlsxFile.h"
#include "output/book/PrintBookListener.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/RangeError.h"
#include "calc/clsHeatCalcFunctions.h"
#include "calc/clsLoadConditionData.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDocumentGeneral.h"
#include "data/modDataAccess.h"
#include "data/modDataConstants.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/clsRooms.h"
#include "platform/DaoError.h"
#include "platform/DaoValue.h"
#include "platform/FileShareLock.h"
#include "platform/MessageBoxService.h"
#include "platform/modNumberConversion.h"
#include "platform/ProgressBar.h"

#include <QCoreApplication>
#include <QFile>

#include <numeric>
#include <optional>

// Carries out one report-book run from a list of wanted reports to printed sheets, a PDF file, a
// saved workbook or a preview. Run sets the options and the borrowed listener, execute reads the
// template into m_book and walks the entries, and CloseBook releases what PrepareBook set up,
// however the run ended. Builders fill or delete the template's sheets through m_engine, whose
// callbacks lead back here: each finished sheet is printed, noted for the PDF or added to the
// file. The sets m_finishedSheets and m_writtenSheets identify sheets by address, so they hold
// only for the current book. Errors travel as exceptions up to Run, which shows them and returns
// false.
const std::array<clsExportPrintExcelBook::Report, 25>& clsExportPrintExcelBook::Reports()
{
    // The position in the table must follow the number, with no gaps, because ReportOf finds an
    // entry by index and not by its number field.
    static const std::array<Report, 25> reports{{
        {1, u"表紙", Twin::None},
        {2, u"建物方位・太陽位置・温湿度条件", Twin::Autumn},
        {3, u"窓ガラス・壁体負荷", Twin::Autumn},
        {4, u"窓ガラス日射負荷", Twin::Autumn},
        {5, u"ガラス面日照面積率(SG)の算定", Twin::Autumn},
        {6, u"窓ガラス一覧", Twin::None},
        {7, u"庇一覧", Twin::None},
        {8, u"外壁一覧", Twin::AllSeasons},
        {9, u"内壁一覧", Twin::AllSeasons},
        {10, u"熱負荷計算書", Twin::Autumn},
        {11, u"２４時刻熱負荷計算書", Twin::Autumn},
        {12, u"熱負荷集計表", Twin::Autumn},
        {13, u"室負荷一覧", Twin::Autumn},
        {14, u"気象データ", Twin::Autumn},
        {15, u"共通室内条件", Twin::Autumn},
        {16, u"室登録", Twin::Autumn},
        {17, u"室登録一覧 室寸法等", Twin::Autumn},
        {18, u"室登録一覧 照明等", Twin::Autumn},
        {19, u"室登録一覧 機器等", Twin::None},
        {20, u"室登録一覧 壁体", Twin::None},
        {21, u"すきま風 扉開閉・窓面積法", Twin::None},
        {22, u"屋内データ 人体発生熱", Twin::Autumn},
        {23, u"屋内データ 非空調室条件 隣室温度差係数", Twin::None},
        {24, u"屋内データ 非空調室条件 隣室温度", Twin::Autumn},
        {25, u"屋内データ 室内発熱スケジュール", Twin::None},
    }};
    return reports;
}

const clsExportPrintExcelBook::Report* clsExportPrintExcelBook::ReportOf(std::int32_t Kind)
{
    // The check keeps the index inside the table: kind 10 reads element 9, while 0 or 26 gives
    // null. buildEntry relies on the null to skip unknown kinds; modelSheets and beginModelSheet
    // use the result unchecked, so they need a kind from 1 to 25.
    if (Kind < 1 || Kind > 25)
        return nullptr;
    return &Reports()[size_t(Kind - 1)];
}

clsExportPrintExcelBook::clsExportPrintExcelBook(BookPrinters* Printers)
    : m_printers(Printers), m_templatePath(QString::fromLatin1(BookTemplateReader::BuiltInPath))
{
    // Printers handed in stay the caller's and must outlive this object. With null the object
    // makes and owns its own, so that m_printers can be used everywhere without a check.
    if (!m_printers) {
        m_systemPrinters = std::make_unique<SystemBookPrinters>();
        m_printers = m_systemPrinters.get();
    }
}

clsExportPrintExcelBook::~clsExportPrintExcelBook()
{
    // After a run this finds everything already released and does little; it matters for
    // withdrawing the load condition data from the project's rooms before that data is destroyed.
    CloseBook();
}

// Turns every outcome into a bool: an exception is shown in a message box and counts as a cancel,
// so the caller sees false both for an error and for a stop by the user. The members set here, the
// printer name among them, must be in place before execute, because printsToPdf and PrepareBook
// read them.
bool clsExportPrintExcelBook::Run(const QString& FileName, bool PrintOut, PrintRunMode Mode,
                                  const PrintItemEntries& Items, const QString& PrinterName,
                                  PrintBookListener& Listener, ProgressBar* Progress)
{
    // The book kept from the previous run is let go first, so a run that fails leaves none behind
    // to be taken for its result.
    m_finished.reset();
    m_printOut = PrintOut;
    m_roomsPerSheet = 10;
    m_listener = &Listener;
    m_progress = Progress;
    m_printerName = PrinterName;
    bool cancelled = false;
    try {
        execute(FileName, Mode, Items, cancelled);
    } catch (const BookError& e) {
        MsgBox(QStringLiteral("%1 (%2)").arg(e.Description()).arg(e.Number()), MessageBoxService::Critical);
        cancelled = true;
    } catch (const DaoError& e) {
        MsgBox(QStringLiteral("%1 (%2)").arg(e.Description()).arg(e.Number()), MessageBoxService::Critical);
        cancelled = true;
    } catch (const RangeError& e) {
        MsgBox(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(e.what())).arg(e.number()), MessageBoxService::Critical);
        cancelled = true;
    } catch (const std::exception& e) {
        // Exceptions that arrive here are shown with the fixed number 1004, since std::exception
        // carries no number of its own.
        MsgBox(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(e.what())).arg(1004), MessageBoxService::Critical);
        cancelled = true;
    }
    if (cancelled)
        m_finished.reset();
    // Comes after execute has moved a completed book into m_finished; that book survives, while
    // one still in m_book is destroyed.
    CloseBook();
    // Fills the bar even after a cancel or an error, and makes up for steps that were counted in
    // the maximum but not advanced one by one.
    if (m_progress)
        m_progress->SetValue(m_progress->Max());
    // Listener and progress bar belong to the caller and are borrowed for this call only.
    m_listener = nullptr;
    m_progress = nullptr;
    return !cancelled;
}

void clsExportPrintExcelBook::advance()
{
    // Stops at the maximum, so extra calls do no harm, and does nothing when the run has no
    // progress bar.
    if (m_progress && m_progress->Value() < m_progress->Max())
        m_progress->SetValue(m_progress->Value() + 1);
}

// Leaves early in two ways, by setting cancelled or by throwing. Neither path cleans up here; the
// members stay as they are until Run calls CloseBook.
void clsExportPrintExcelBook::execute(const QString& FileName, PrintRunMode Mode, const PrintItemEntries& Items,
                                      bool& cancelled)
{
    // The PDF file is put in place by a rename at the end, which a read-only
    // file would not stop: it is refused before anything is built.
    if (printsToPdf() && FileShareLock::IsReadOnlyFile(m_pdfFileName))
        throw BookError(1004, modDataAccess::ReadOnlyFileText(m_pdfFileName));
    // Must precede the rest: the page settings below need m_general, m_paperSize and m_margins,
    // and the builders need the name look-ups.
    PrepareBook();

    // The maximum counts pages, but the loop below advances once per selected entry. With counts
    // 1, 0 and 3 the maximum is 4 + 4 = 8; the steps of this method alone take the bar from 1 to
    // 5, and Run sets the remainder.
    const int pages = std::accumulate(Items.begin(), Items.end(), 0,
                                      [](int sum, const PrintItemEntry& e) { return sum + e.Count; });
    if (m_progress) {
        m_progress->SetMin(0);
        m_progress->SetMax(pages + 4);
        m_progress->SetValue(1);
    }

    m_book = std::make_unique<Book>(BookTemplateReader::Read(m_templatePath));
    // The sets hold addresses of sheets in the previous book, which mean nothing for the new one.
    // The PDF names are emptied here because CloseBook does not do it.
    m_finishedSheets.clear();
    m_writtenSheets.clear();
    m_pdfSheets.clear();
    // Without a file name no workbook is written, and m_file stays null for the whole run; the
    // later steps test it to know whether the run saves.
    if (!FileName.isEmpty())
        m_file = std::make_unique<BookXlsxFile>(FileName);
    // The preview shows the whole book, which then stays whole, and so
    // does a book printed into a PDF file, which is written at the end.
    m_dropWritten = (m_file || m_printOut) && !m_keepBook && Mode != PrintRunMode::Preview && !printsToPdf();
    m_engine = std::make_unique<BookPageEngine>(*m_book);
    BookPageSettings settings;
    settings.paper = m_paperSize;
    settings.margins = m_margins;
    settings.projectNameInHeader = m_general->ValueBoolean(1011);
    settings.projectName = informationText(QStringLiteral("Name"));
    m_engine->SetSettings(settings);
    // The check comes before the listener is told, so a refused title is not announced. The
    // exception ends the whole run.
    m_engine->TitleChanged = [this](const QString& title) {
        // A sheet is filled once: one already in the workbook file is never
        // begun again.
        const int index = m_book->IndexOf(title);
        if (index >= 0 && m_writtenSheets.count(&m_book->Sheet(index)))
            throw BookError(1004, QStringLiteral("シート '%1' は保存済みです。").arg(title));
        m_listener->CurrentPrintTitleChange(title);
    };
    m_engine->SheetFinished = [this](BookSheet& sheet) { sheetFinished(sheet); };
    m_engine->ProcessEvents = [] { QCoreApplication::processEvents(); };
    advance();

    // The printer matters only when the run prints: a save or a preview is
    // laid out on the default paper and never stops on the question.
    if (m_printOut && !printsToPdf() && !(m_printerName.isEmpty() || m_printers->HasPrinter(m_printerName))) {
        const QString current = m_printers->DefaultPrinterName();
        const auto answer =
            MsgBox(QStringLiteral("プリンタ '") + m_printerName + QStringLiteral("' を Excel に設定できませんでした。")
                       + QStringLiteral("\r\n") + QStringLiteral("Excelで現在設定されているプリンタで出力します。よろしいですか？")
                       + QStringLiteral("\r\n\r\n") + QStringLiteral("Excelの現在の設定: '") + current + QStringLiteral("'"),
                   MessageBoxService::YesNo | MessageBoxService::Exclamation);
        // Anything but Yes ends the run quietly as a cancel. After Yes the default printer's name
        // replaces the wanted one, so printing and the preview both use it.
        if (answer != MessageBoxService::Yes) {
            cancelled = true;
            return;
        }
        m_printerName = current;
    }

    for (size_t i = 0; i < Items.size(); ++i) {
        // Pending events are handled before the question, so that a click on a cancel button has
        // already reached the listener when it is asked.
        QCoreApplication::processEvents();
        if (cancelRequested()) {
            cancelled = true;
            return;
        }
        // A count of 0 means not wanted, but the entry still goes to its builder: the template
        // holds the sheets of all reports, and the builder has to delete those of an unwanted one.
        const bool selected = Items[i].Count != 0;
        // Tied to the first entry of the list, not to the first selected one: with counts 0 and 1
        // the event is not raised at all.
        if (i == 0 && selected && m_printOut)
            m_listener->BoforePrint();
        buildEntry(Items[i].Kind, selected);
        if (selected)
            advance();
    }

    // The PDF comes before the workbook is committed, so a cancel or an error while painting also
    // leaves the workbook uncommitted.
    if (printsToPdf()) {
        writePdfFile(cancelled);
        if (cancelled)
            return;
    }
    // Adds the sheets that were not yet written, including any never reported as finished, then
    // completes the file. The reset afterwards leaves CloseBook no open workbook to drop.
    if (m_file) {
        writeFinishedSheets(true);
        m_file->Commit();
        m_file.reset();
    }
    // Shown only after the workbook is committed, so closing the preview has no effect on the
    // saved file.
    if (Mode == PrintRunMode::Preview) {
        m_listener->BoforePrintPreview();
        m_printers->Preview(*m_book, m_printerName);
    }
    advance();
    // Moved as the last step, so m_finished is filled only when everything before it succeeded.
    m_finished = std::move(m_book);
}

// Called by the engine when a sheet is complete. Printing comes first, because the steps after it
// may replace the sheet's content with an empty sheet.
void clsExportPrintExcelBook::sheetFinished(BookSheet& sheet)
{
    if (m_printOut && printsToPdf()) {
        // Only the name is kept; the pages are laid out in writePdfFile at the end, which is why a
        // PDF run does not drop its sheets.
        m_pdfSheets << sheet.Name();
    } else if (m_printOut) {
        const int index = m_book->IndexOf(sheet.Name());
        // A failed sheet ends the run, but the sheets sent to the printer before it have already
        // gone out.
        if (!m_printers->PrintSheet(*m_book, index, m_printerName))
            throw BookError(482, QStringLiteral("シート '%1' を印刷できませんでした。").arg(sheet.Name()));
    }
    if (m_file) {
        // With a workbook, the content is dropped by writeFinishedSheets once the sheet is in the
        // file, not here.
        m_finishedSheets.insert(&sheet);
        writeFinishedSheets(false);
    } else if (m_dropWritten) {
        // Reached only without a workbook, when the sheet has just been printed and is no longer
        // needed. Its name stays, so look-ups by name still find it.
        sheet = BookSheet(sheet.Name());
    }
}

bool clsExportPrintExcelBook::printsToPdf() const
{
    // Compares with the PDF printer's fixed name, and is false for a save or preview even when
    // that name is set.
    return m_printOut && m_printerName == BookPrinters::PdfPrinterName();
}

void clsExportPrintExcelBook::writePdfFile(bool& Cancelled)
{
    if (m_pdfFileName.isEmpty())
        throw BookError(1004, QStringLiteral("PDF ファイルの名前がありません。"));
    std::vector<BookPage> pages;
    // Pages follow the order in which the sheets were finished. A name the book no longer has,
    // because its sheet was deleted or renamed since, is passed over.
    for (const QString& name : std::as_const(m_pdfSheets)) {
        const int index = m_book->IndexOf(name);
        if (index < 0)
            continue;
        const std::vector<BookPage> sheetPages = BookRenderer::SheetPages(*m_book, index);
        pages.insert(pages.end(), sheetPages.begin(), sheetPages.end());
    }
    // With nothing to paint no file is made, and the run goes on as a success.
    if (pages.empty())
        return;
    // The pages are painted on all cores while the progress window stays
    // live and its cancel is taken.
    const BookRenderer::PdfResult result = BookRenderer::WritePdf(*m_book, pages, m_pdfFileName, 0, [this] {
        QCoreApplication::processEvents();
        return !cancelRequested();
    });
    // Three outcomes are told apart: written; not written and no error text, which means the
    // callback returned false for a cancel; and not written with a text, which becomes an
    // exception.
    if (result.Written)
        return;
    if (result.Error.isEmpty()) {
        Cancelled = true;
        return;
    }
    throw BookError(1004,
                    QStringLiteral("PDF ファイル '%1' を保存できませんでした。(%2)").arg(m_pdfFileName, result.Error));
}

// Adds finished sheets to the workbook, or all remaining ones when All is true. Reports must
// therefore finish in book order: if the second sheet was written first, lastWritten is 1, and the
// first sheet, finishing later with index 0, raises the error.
void clsExportPrintExcelBook::writeFinishedSheets(bool All)
{
    int lastWritten = -1;
    // Worked out afresh on each call, since deleting a sheet shifts the positions of those behind
    // it while the set remembers addresses.
    for (int i = 0; i < m_book->SheetCount(); ++i)
        if (m_writtenSheets.count(&m_book->Sheet(i)))
            lastWritten = i;
    for (int i = 0; i < m_book->SheetCount(); ++i) {
        BookSheet& sheet = m_book->Sheet(i);
        if (m_writtenSheets.count(&sheet) || (!All && !m_finishedSheets.count(&sheet)))
            continue;
        // Sheets go into the file in book order: one that comes before a
        // sheet already written cannot be put in its place any more.
        if (i < lastWritten)
            throw BookError(1004, QStringLiteral("シート '%1' をブックの順に保存できませんでした。").arg(sheet.Name()));
        m_file->AddSheet(*m_book, i);
        m_writtenSheets.insert(&sheet);
        lastWritten = i;
        // Assigning into the existing object frees the content but keeps address and name, so
        // m_writtenSheets still recognises the sheet and refuses to fill or delete it.
        if (m_dropWritten)
            sheet = BookSheet(sheet.Name());
    }
}

void clsExportPrintExcelBook::buildEntry(std::int32_t Kind, bool Selected)
{
    // Numbers outside the table are passed over without an error, and the run continues with the
    // next entry.
    if (!ReportOf(Kind))
        return;
    if (Kind == 1) {
        PrintCoverSheet(Selected);
    } else if (Kind == 2) {
        PrintOrientationSheet(Selected);
    } else {
        // Every other kind belongs to exactly one group of builders.
        [[maybe_unused]] const bool built = buildCatalogueEntry(Kind, Selected) || buildEnvelopeEntry(Kind, Selected)
                                            || buildCalcSheetEntry(Kind, Selected) || buildListEntry(Kind, Selected);
        // Evaluation of the chain stops at the first group that returns true, so one builder
        // handles the kind. The check exists in debug builds only; elsewhere a kind that no group
        // takes would pass unnoticed.
        Q_ASSERT(built);
    }
}

void clsExportPrintExcelBook::deleteSheet(const QString& name)
{
    // A missing sheet is an error, not a no-op: deleting the same sheet twice ends the run.
    const int index = m_book->IndexOf(name);
    if (index < 0)
        throw BookError(9, QStringLiteral("シート '%1' がありません。").arg(name));
    // A sheet in the workbook file stays there: deleting it from the book
    // would leave the file with a sheet the book no longer has.
    if (m_writtenSheets.count(&m_book->Sheet(index)))
        throw BookError(1004, QStringLiteral("シート '%1' は保存済みです。").arg(name));
    // The address is forgotten before the sheet goes; otherwise a later sheet placed at the same
    // address would count as finished.
    m_finishedSheets.erase(&m_book->Sheet(index));
    m_book->DeleteSheet(index);
}

std::int32_t clsExportPrintExcelBook::StoredWholeNumber(const QString& Text)
{
    // Group commas are taken out first, so that a stored "1,234" is read as 1234.
    return modUtilityMath::ValLongClamped(modUtilityMath::WithoutGroupCommas(Text));
}

// Gives a cell value: Null becomes an empty QVariant, a number a double, and a text stays a text
// unless NumberTexts is set and it parses. The text "12" thus becomes the number 12 with
// NumberTexts and remains "12" without it.
QVariant clsExportPrintExcelBook::tableValue(const DaoValue& Value, bool NumberTexts)
{
    if (Value.IsNull())
        return QVariant();
    if (Value.IsNumber())
        return Value.ToDouble();
    const QString text = Value.ToText();
    if (NumberTexts)
        if (const std::optional<double> number = modNumberConversion::ParseNumber(text))
            return *number;
    return text;
}

bool clsExportPrintExcelBook::cancelRequested()
{
    // Starts as false, so a listener that ignores the question lets the run go on. m_listener is
    // set only during Run, so this must not be called outside it.
    bool cancel = false;
    m_listener->PrintCancelCheck(cancel);
    return cancel;
}

// For kinds whose template has a plain and an autumn sheet. Both names are filled in either way;
// false means both sheets were deleted and the builder has nothing to do. A selected report's
// sheet is not begun here, unlike in beginModelSheet.
bool clsExportPrintExcelBook::modelSheets(std::int32_t Kind, bool Selected, QString& Sheet, QString& Twin)
{
    Sheet = QString::fromUtf16(ReportOf(Kind)->Sheet);
    Twin = BookTitles::AutumnTwin(Sheet);
    if (Selected)
        return true;
    deleteSheet(Sheet);
    deleteSheet(Twin);
    return false;
}

void clsExportPrintExcelBook::nextBlockPage(int PerPage, int BlockRows, int LastField, int TitleField,
                                            const QString& Title, int Pages)
{
    // The filled page is flushed before the new one is started, so its values are out before the
    // fields are reused.
    m_engine->FlushPage();
    m_engine->NewPage();
    // Clears the blocks after the first, so a page that ends up partly filled shows no leftovers.
    // With PerPage 3 and BlockRows 20 the row offsets are 20 and 40; the first block is left to
    // the caller.
    for (int b = 1; b < PerPage; ++b)
        m_engine->ClearFields(1, LastField, b * BlockRows, 0);
    m_engine->SetField(TitleField, false, BookTitles::PageTitle(Title, m_engine->PageCount(), Pages));
}

// For kinds with a single sheet: returns true with the sheet begun and ready to fill, or deletes
// it and returns false.
bool clsExportPrintExcelBook::beginModelSheet(std::int32_t Kind, bool Selected, QString& Sheet)
{
    Sheet = QString::fromUtf16(ReportOf(Kind)->Sheet);
    if (!Selected) {
        deleteSheet(Sheet);
        return false;
    }
    m_engine->BeginSheet(Sheet);
    return true;
}

// Keeps the sheet of the season set by AutumnSwitch and deletes the other; either way the book
// ends up with one sheet, named Plain. Begin is false when the caller does not want the sheet
// begun here.
void clsExportPrintExcelBook::keepSeasonSheet(const QString& Plain, const QString& Twin, bool Begin)
{
    if (AutumnSwitch) {
        // The plain sheet has to go first, because the twin takes over its name below. The twin is
        // begun under its own name and renamed only afterwards.
        deleteSheet(Plain);
        if (Begin)
            m_engine->BeginSheet(Twin);
        m_book->RenameSheet(m_book->IndexOf(Twin), Plain);
    } else {
        deleteSheet(Twin);
        if (Begin)
            m_engine->BeginSheet(Plain);
    }
}

QString clsExportPrintExcelBook::informationText(const QString& field) const
{
    clsDataDocument* document = clsDataDocument::Current();
    if (!document)
        throw BookError(91, QStringLiteral("開いている物件がありません。"));
    // Works on a clone, so the current record of the document's shared recordset does not move. A
    // table without records and a Null field both give an empty text.
    DaoRecordset information = document->rsInformation.Clone();
    information.MoveFirst();
    if (information.Eof())
        return QString();
    const DaoValue value = information.Value(field);
    const QString text = value.IsNull() ? QString() : value.ToText();
    information.Close();
    return text;
}

namespace {

// ID -> Name of a document table walked in its "Order" index from order 0;
// a Null name reads as an empty text. With HandEntry the ID 0 stays the
// entry the dictionary already holds for hand entry (a condition's 0 always
// means hand entry), so a row with ID 0 is passed over.
void addTableNames(CodeDictionary& names, const DaoRecordset& table, bool HandEntry = false)
{
    DaoRecordset copy = table.Clone();
    copy.SetIndex(QStringLiteral("Order"));
    // Starts at the first row whose order is 0 or higher; rows with a negative order are left out,
    // and NoMatch ends the loop at once when there are none.
    copy.Seek(QStringLiteral(">="), 0);
    while (!copy.NoMatch() && !copy.Eof()) {
        const std::int32_t id = std::int32_t(copy.Value(QStringLiteral("ID")).ToDouble());
        if (HandEntry && id == 0) {
            // The step forward is needed before continue, or the loop would stay on this row for
            // ever.
            copy.MoveNext();
            continue;
        }
        const DaoValue name = copy.Value(QStringLiteral("Name"));
        // Also covers entries the dictionary held before the walk, so callers clear it first; a
        // repeated ID ends the run instead of silently replacing a name.
        if (names.contains(id))
            throw BookError(457, QStringLiteral("%1 の ID %2 が重複しています。").arg(copy.Name()).arg(id));
        names.insert(id, name.IsNull() ? QString() : name.ToText());
        copy.MoveNext();
    }
    copy.Close();
}

} // namespace

// Takes everything the builders look up. It may throw halfway; CloseBook copes with that, since it
// tests or resets each member on its own.
void clsExportPrintExcelBook::PrepareBook()
{
    m_general = std::make_unique<clsDocumentGeneral>();
    m_heatCalc = std::make_unique<clsHeatCalcFunctions>();

    clsDataDocument* document = clsDataDocument::Current();
    if (!document)
        throw BookError(91, QStringLiteral("開いている物件がありません。"));
    clsDataMaster* master = clsDataMaster::Current();
    // Without master data the two master tables are passed as null.
    m_loadConditionData = std::make_unique<clsLoadConditionData>(*document, master ? &master->rs地点 : nullptr,
                                                                 master ? &master->rs設計用温湿度 : nullptr);
    // The rooms receive a bare pointer to data owned here, so CloseBook must withdraw it before
    // the data is destroyed.
    if (ProjectModel::Current().Rooms)
        ProjectModel::Current().Rooms->SetLoadConditionData(m_loadConditionData.get());

    m_directionNames = modDataConstants::ConstantDictionary(1001);
    m_holidayNames = modDataConstants::ConstantDictionary(1006);
    m_airConditioningModeNames = modDataConstants::ConstantDictionary(1007);
    m_draftMethodNames = modDataConstants::ConstantDictionary(1008);

    m_humanHeatNames.clear();
    // Entered before the walk, which with HandEntry passes over a row with ID 0. The two
    // adjoining-room tables below have no such entry, and there an ID 0 is an ordinary row.
    m_humanHeatNames.insert(0, QStringLiteral("(手入力)"));
    addTableNames(m_humanHeatNames, document->rs人体発生熱, true);
    m_adjoiningCoefficientNames.clear();
    addTableNames(m_adjoiningCoefficientNames, document->rs非空調室条件_隣室温度差係数);
    m_adjoiningTempNames.clear();
    addTableNames(m_adjoiningTempNames, document->rs非空調室条件_隣室温度);

    // The window-area and crack-length lists live in the master data.
    const std::array<std::int32_t, 6> masterLists{21, 22, 23, 31, 32, 33};
    // Without a master source each list is set to empty, so no names from an earlier run remain.
    for (size_t i = 0; i < masterLists.size(); ++i)
        m_windowCodeNames[i] = modDataConstants::MasterSource() ? modDataConstants::ConstantDictionary(masterLists[i])
                                                                : CodeDictionary();

    // Kinds 1 and 2 fill elements 0 and 1. The hours are reset first, then copied from the
    // comma-separated list; for "9,12,14,16,18" the fifth entry meets a count of 4 and raises the
    // error.
    for (std::int32_t kind = 1; kind <= 2; ++kind) {
        PrintHours& hours = m_printHours[size_t(kind - 1)];
        hours = PrintHours();
        std::int32_t count = 0;
        const auto list = modUtilityString::SplitToLong(m_loadConditionData->PrintTimes(kind), QStringLiteral(","), count);
        for (std::int32_t i = 0; i < count; ++i) {
            if (hours.Count >= 4)
                throw BookError(9, QStringLiteral("印刷時刻は 4 つまでです。"));
            hours.Hours[size_t(hours.Count++)] = list[size_t(i)];
        }
    }

    // The PDF printer's paper is A4.
    m_paperSize = printsToPdf() ? QPageSize::A4 : m_printers->PaperSize(m_printerName);
    // The order of these items decides which element of m_margins each one fills, so it must not
    // be sorted.
    const std::array<std::int32_t, 6> marginItems{1007, 1008, 1005, 1006, 1009, 1010};
    // Turns tenths of a centimetre into points, 72 to the inch of 2.54 cm: a stored 25 is 2.5 cm,
    // or about 70.9 points. Dividing by 10.0 keeps the fraction.
    for (size_t i = 0; i < marginItems.size(); ++i)
        m_margins[i] = m_general->ValueLong(marginItems[i]) / 10.0 * 72.0 / 2.54;

    // The picture file lives in a folder of the run's own, which a run that
    // is killed leaves to the next run to remove.
    m_scratchFolder = std::make_unique<BookScratchFolder>();
    if (!m_scratchFolder->IsValid())
        throw BookError(1004, QStringLiteral("一時フォルダ '%1' に作業フォルダを作れません。")
                                  .arg(modDataAccess::SystemTempFolder()));
    m_tempPictureFile = modDataAccess::MakeTempFileName(QString(), m_scratchFolder->Path(), QString());
}

// Can run at any stage, after a partial PrepareBook or a second time. The order matters in places:
// the engine goes before the book it works on, and the picture file before its folder.
void clsExportPrintExcelBook::CloseBook()
{
    // A workbook not completed is dropped: an earlier file of its name stays.
    m_file.reset();
    m_finishedSheets.clear();
    m_writtenSheets.clear();
    m_engine.reset();
    m_book.reset();
    if (!m_tempPictureFile.isEmpty() && QFile::exists(m_tempPictureFile)) {
        // Write permission is given first because a read-only file cannot be removed on every
        // platform.
        QFile::setPermissions(m_tempPictureFile, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(m_tempPictureFile);
    }
    m_tempPictureFile.clear();
    m_scratchFolder.reset();
    m_general.reset();
    // Withdraws the pointer only when the rooms still hold this run's data, so data set by someone
    // else stays. It has to happen before the reset below, which would leave the rooms with a
    // dangling pointer.
    if (m_loadConditionData && ProjectModel::Current().Rooms
        && ProjectModel::Current().Rooms->LoadConditionData() == m_loadConditionData.get())
        ProjectModel::Current().Rooms->SetLoadConditionData(nullptr);
    m_loadConditionData.reset();
    m_heatCalc.reset();
    m_directionNames.clear();
    m_holidayNames.clear();
    m_airConditioningModeNames.clear();
    m_draftMethodNames.clear();
    m_humanHeatNames.clear();
    m_adjoiningCoefficientNames.clear();
    m_adjoiningTempNames.clear();
    for (auto& names : m_windowCodeNames)
        names.clear();
}
