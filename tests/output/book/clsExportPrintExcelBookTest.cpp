// The report-book run on a new document: the cover's fields, deletion of the
// sheets not asked for, events, cancel, progress, the printer question only
// when printing, a refused print reported, the saved workbook and the
// preview window.
#include "BookEntries.h"
#include "BookFileCheck.h"
#include "TempFolder.h"
#include "model/ModelTestDocument.h"

#include "calc/AutumnSwitch.h"
#include "data/clsDocumentGeneral.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/BookScratchFolder.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/ProgressBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QDialog>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QTimer>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Printers that reach no device: a test sets which names are known and whether a print is refused,
// then reads back which sheets the run handed over and to which printer.
class ScriptedPrinters final : public BookPrinters
{
public:
    // A name that is not in known is what makes a printing run ask whether to go on with the
    // default printer.
    bool HasPrinter(const QString& name) const override { return known.contains(name); }
    QString DefaultPrinterName() const override { return QStringLiteral("既定のプリンタ"); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    // The sheet is recorded before the answer is given, so a refused sheet stands in printed as
    // well.
    bool PrintSheet(const Book& book, int sheet, const QString& printerName) override
    {
        printed << book.Sheet(sheet).Name() + QStringLiteral(" @ ") + printerName;
        // A run that does not keep its book empties a sheet after printing it, so whether the
        // sheet still had its rows can be seen here, during the call, and not once the run is
        // over.
        if (book.Sheet(sheet).RowCount() == 0)
            ++printedEmpty;
        return !refuse;
    }
    // Returns at once without a window and notes only the names, in book order, so nothing here
    // refers to the book after the run.
    void Preview(const Book& book, const QString&) override
    {
        for (int i = 0; i < book.SheetCount(); ++i)
            previewed << book.Sheet(i).Name();
    }

    QStringList known{QStringLiteral("事務所のプリンタ")};
    bool refuse = false;
    QStringList printed;
    int printedEmpty = 0;
    QStringList previewed;
};

// Keeps titles, print and preview notices in one list, so that a test can check their order
// against each other. The cancel questions are counted apart; cancelAt and killAt name a question
// by that count.
class RecordingListener final : public PrintBookListener
{
public:
    void CurrentPrintTitleChange(const QString& Title) override { events << QStringLiteral("title ") + Title; }
    // The count is raised first, so the first question is number 1 and the default -1 never
    // matches. Cancel is set on every call and is true at the one matching question only: with
    // cancelAt 3 a fourth question would be answered false again.
    void PrintCancelCheck(bool& Cancel) override
    {
        ++checks;
        // SIGKILL cannot be caught, so no destructor and no clean-up of the process runs after
        // this line.
        if (checks == killAt)
            ::raise(SIGKILL);
        Cancel = checks == cancelAt;
    }
    void BoforePrintPreview() override { events << QStringLiteral("preview"); }
    void BoforePrint() override { events << QStringLiteral("print"); }

    QStringList events;
    // Counts over the whole life of the fixture, not per run; a test that runs twice and aims
    // cancelAt at the second run must set it back to 0 first.
    int checks = 0;
    int cancelAt = -1;
    // The check at which the process is killed (as by the system or the
    // user), in a child process of the test.
    int killAt = -1;
};

// A file that is missing or cannot be opened gives the same empty array as an empty file.
QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One run object on a newly opened document, with printers, listener and progress bar that record.
// A test may run the book several times; settings made on the run, the printers or the listener
// stay until the test ends.
class BookRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test's body, so the tests need
        // not check the document again.
        ASSERT_TRUE(doc.opened());
        // The switch is global to the process: it is put off before each test and again in
        // TearDown, so that a test that turns it on does not add twins to the books of later
        // tests.
        AutumnSwitch = false;
        setInformation(QStringLiteral("○○ビル新築工事"), QStringLiteral("△△設計事務所 山田太郎"));
        clsDocumentGeneral general;
        general.SetValueText(103, QStringLiteral("東京"));
        // A fixed day makes the cover's date predictable: 2026 is year 8 of 令和, whose first year
        // is 2019 (2026 - 2018 = 8).
        run.SetToday(QDate(2026, 12, 12));
    }
    void TearDown() override { AutumnSwitch = false; }

    // Edits the first record in place. The parameters are DaoValue and not QString so that a test
    // can store a null as well as an empty text.
    void setInformation(const DaoValue& name, const DaoValue& user)
    {
        DaoRecordset& info = doc.document().rsInformation;
        info.MoveFirst();
        info.Edit();
        info.SetValue(QStringLiteral("Name"), name);
        info.SetValue(QStringLiteral("User"), user);
        info.Update();
    }

    bool runBook(const PrintItemEntries& items, PrintRunMode mode = PrintRunMode::BookFile, bool printOut = false,
                 const QString& file = QString(), const QString& printer = QStringLiteral("事務所のプリンタ"))
    {
        // Without this the run drops the contents of its sheets, and the tests that read cells
        // after the run would find none. The test of the dropping itself therefore calls Run
        // directly.
        run.SetKeepBook(true);
        return run.Run(file, printOut, mode, items, printer, listener, &progress);
    }

    // A run without a finished book, such as a cancelled one, gives an empty list.
    QStringList sheetNames() const
    {
        QStringList names;
        for (int i = 0; run.FinishedBook() && i < run.FinishedBook()->SheetCount(); ++i)
            names << run.FinishedBook()->Sheet(i).Name();
        return names;
    }

    // Reads the cover by a cell address such as B15. It needs a finished book that contains the
    // cover, so call it only after a run that succeeded and was asked for entry 1.
    QString cover(const char* cell) const
    {
        int row = 0, column = 0;
        ParseCellAddress(QString::fromLatin1(cell), row, column);
        const Book& book = *run.FinishedBook();
        return book.Sheet(book.IndexOf(QStringLiteral("表紙"))).Cell(row, column).value.text;
    }

    ModelTestDocument doc;
    ScriptedPrinters printers;
    RecordingListener listener;
    RecordingProgressBar progress;
    // Declared last because it holds a pointer to printers: members are destroyed in reverse
    // order, so the run goes before the printers and the document it works with.
    clsExportPrintExcelBook run{&printers};
};

TEST_F(BookRun, CoverFieldsForEachDateChoice)
{
    struct Case
    {
        const char* why;
        const char *choice, *year, *month, *day;
        const char* date;
    };
    // In 令和 the first year is written 元 and not 1, so 2019 gives 令和 元 年. Month 13 must leave the
    // field empty; it must not roll over into January of the next year.
    const Case cases[] = {
        {"item 1001 missing: today", nullptr, "", "", "", "令和 8 年 12 月 12 日"},
        {"0: today", "0", "", "", "", "令和 8 年 12 月 12 日"},
        {"1: the date of items 1002-1004", "1", "2019", "5", "7", "令和 元 年 5 月 7 日"},
        {"1: a date that does not exist", "1", "2019", "13", "7", ""},
        {"2: no date", "2", "2019", "5", "7", ""},
    };
    for (const auto& c : cases) {
        {
            clsDocumentGeneral general;
            // The cases share one document, so each writes all four items; an item left out would
            // keep the value of the case before. A null choice is written as a null text.
            general.SetValueText(1001, c.choice ? QString::fromLatin1(c.choice) : QString());
            general.SetValueText(1002, QString::fromLatin1(c.year));
            general.SetValueText(1003, QString::fromLatin1(c.month));
            general.SetValueText(1004, QString::fromLatin1(c.day));
        }
        ASSERT_TRUE(runBook(BookEntries({1}))) << c.why;
        EXPECT_EQ(cover("B31"), QString::fromUtf8(c.date)) << c.why;
    }
    // These fields do not depend on the date choice, so they are checked once, on the cover of the
    // last case. The place comes from item 103, set in SetUp, with its caption put in front.
    EXPECT_EQ(cover("B15"), "○○ビル新築工事");
    EXPECT_EQ(cover("B19"), "建設地: 東京");
    EXPECT_EQ(cover("B34"), "△△設計事務所 山田太郎");
    EXPECT_EQ(sheetNames(), QStringList{"表紙"}) << "every sheet not asked for is deleted, twins included";
}

TEST_F(BookRun, EmptyOrNullProjectNameAndAuthorLeaveTheirFieldsBlank)
{
    // First two empty texts, then two null values: both must give blank fields and raise no
    // message.
    const std::pair<DaoValue, DaoValue> cases[] = {{QString(), QString()}, {DaoValue(), DaoValue()}};
    for (const auto& [name, user] : cases) {
        setInformation(name, user);
        ASSERT_TRUE(runBook(BookEntries({1, 10})));
        EXPECT_EQ(cover("B15"), "");
        EXPECT_EQ(cover("B34"), "");
        EXPECT_TRUE(doc.messages().Messages().isEmpty());
    }
}

TEST_F(BookRun, EventsProgressAndSheetsInTemplateOrder)
{
    AutumnSwitch = true;
    // The entries are given out of order on purpose; the book must still follow the template. Four
    // entries give six sheets, because two of the kinds have an autumn twin while the switch is
    // on.
    ASSERT_TRUE(runBook(BookEntries({13, 1, 8, 10}), PrintRunMode::Print, true));
    EXPECT_EQ(sheetNames(), QStringList({"表紙", "外壁一覧", "熱負荷計算書", "熱負荷計算書 (秋期)", "室負荷一覧",
                                         "室負荷一覧 (秋期)"}));
    // The print notice comes once, ahead of the first title, and each twin announces a title of
    // its own.
    EXPECT_EQ(listener.events, QStringList({"print", "title 表紙", "title 外壁一覧", "title 熱負荷計算書",
                                            "title 熱負荷計算書 (秋期)", "title 室負荷一覧", "title 室負荷一覧 (秋期)"}));
    EXPECT_EQ(listener.checks, 25) << "asked before every entry, wanted or not";
    ASSERT_EQ(printers.printed.size(), 6) << "each sheet printed as it is finished";
    EXPECT_EQ(printers.printed.front(), "表紙 @ 事務所のプリンタ");
    // The range follows the four wanted entries, neither the 25 questions nor the six sheets: 4 +
    // 4 = 8, and the updates also come to 1 + 1 + 4 + 1 + 1 = 8.
    EXPECT_EQ(progress.Max(), 4 + 4);
    EXPECT_EQ(progress.Value(), progress.Max());
    EXPECT_EQ(progress.Updates(), 1 + 1 + 4 + 1 + 1) << "start, template, 4 entries, end, final";
}

TEST_F(BookRun, CancelStopsBeforeTheNextEntryAndSavesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xlsx"));
    // The question is asked before an entry is built, so cancelling at the third leaves two titles
    // announced and the third sheet unbuilt.
    listener.cancelAt = 3;
    EXPECT_FALSE(runBook(BookEntries({1, 2, 3}), PrintRunMode::BookFile, false, file));
    EXPECT_EQ(listener.checks, 3);
    EXPECT_EQ(listener.events, QStringList({"title 表紙", "title 建物方位・太陽位置・温湿度条件"}));
    EXPECT_FALSE(QFile::exists(file));
    // A cancelled run gives no book at all, even though runBook asked for it to be kept, while the
    // progress bar is still brought to its end.
    EXPECT_EQ(run.FinishedBook(), nullptr);
    EXPECT_EQ(progress.Value(), progress.Max());
    EXPECT_TRUE(doc.messages().Messages().isEmpty());
}

TEST_F(BookRun, PrinterQuestionOnlyWhenPrinting)
{
    QTemporaryDir dir;
    struct Case
    {
        const char* why;
        PrintRunMode mode;
        bool printOut;
        // No value means that no question is expected; the box then gets no answer and must hold
        // no message afterwards.
        std::optional<MessageBoxService::Result> answer;
        bool result;
        int printed;
    };
    const Case cases[] = {
        {"save only: no question", PrintRunMode::BookFile, false, std::nullopt, true, 0},
        {"preview: no question", PrintRunMode::Preview, false, std::nullopt, true, 0},
        {"print, declined", PrintRunMode::Print, true, MessageBoxService::No, false, 0},
        {"print, accepted: the current printer", PrintRunMode::Print, true, MessageBoxService::Yes, true, 1},
    };
    for (const auto& c : cases) {
        // A new box for each case, so its message count starts from zero.
        ScriptedMessageBox box;
        if (c.answer)
            box.Answer({*c.answer});
        printers.printed.clear();
        const QString file = c.mode == PrintRunMode::BookFile ? dir.filePath(QStringLiteral("q.xlsx")) : QString();
        // Every case names a printer that is not known, so the first two cases show that it is
        // printing, not the name alone, that brings up the question.
        EXPECT_EQ(runBook(BookEntries({1}), c.mode, c.printOut, file, QStringLiteral("消えたプリンタ")), c.result) << c.why;
        ASSERT_EQ(box.Messages().size(), c.answer ? 1 : 0) << c.why;
        EXPECT_EQ(printers.printed.size(), c.printed) << c.why;
        if (c.answer) {
            EXPECT_EQ(box.Messages().front().prompt,
                      "プリンタ '消えたプリンタ' を Excel に設定できませんでした。\r\n"
                      "Excelで現在設定されているプリンタで出力します。よろしいですか？\r\n\r\n"
                      "Excelの現在の設定: '既定のプリンタ'");
            EXPECT_EQ(box.Messages().front().style, MessageBoxService::YesNo | MessageBoxService::Exclamation);
        }
        // After a yes the sheet goes to the default printer, not to the missing one the caller
        // named.
        if (c.printed) {
            EXPECT_EQ(printers.printed.front(), "表紙 @ 既定のプリンタ");
        }
    }
}

TEST_F(BookRun, RefusedPrintAndMissingTemplateAreReportedAsFailures)
{
    {
        ScriptedMessageBox box;
        printers.refuse = true;
        EXPECT_FALSE(runBook(BookEntries({1, 6}), PrintRunMode::Print, true));
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_EQ(box.Messages().front().prompt, "シート '表紙' を印刷できませんでした。 (482)");
        EXPECT_EQ(box.Messages().front().style, MessageBoxService::Critical);
        // The two events are the print notice and the cover's title; entry 6 was never announced.
        EXPECT_EQ(listener.events.size(), 2) << "the run stopped at the first refused sheet";
    }
    {
        ScriptedMessageBox box;
        // This stays set on the run, so it comes last in the test; the next test gets a new
        // fixture.
        run.SetTemplatePath(QStringLiteral("/nonexistent/PrintBook.xml"));
        EXPECT_FALSE(runBook(BookEntries({1})));
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_TRUE(box.Messages().front().prompt.endsWith(" (53)"));
    }
}

TEST_F(BookRun, PreviewShowsAllRemainingSheetsAndSavesNothing)
{
    ASSERT_TRUE(runBook(BookEntries({1, 6, 7}), PrintRunMode::Preview));
    // The preview is announced after all the titles, unlike the print notice, because it needs the
    // finished sheets.
    EXPECT_EQ(listener.events.last(), "preview");
    EXPECT_EQ(printers.previewed, QStringList({"表紙", "窓ガラス一覧", "庇一覧"}));
    EXPECT_TRUE(printers.printed.isEmpty());
}

TEST_F(BookRun, SavedWorkbookHoldsTheCoverAndTheHeaderOfTheOtherSheets)
{
    {
        clsDocumentGeneral general;
        general.SetValueText(1011, QStringLiteral("1"));
        general.SetValueText(1005, QStringLiteral("20"));
    }
    setInformation(QStringLiteral("R&D センター"), QStringLiteral("設計者"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("計算書.xlsx"));
    ASSERT_TRUE(runBook(BookEntries({1, 6, 25}), PrintRunMode::BookFile, false, file));
    const QJsonObject workbook = bookcheck::readXlsx(file);
    QStringList names;
    for (const auto& s : workbook.value("sheets").toArray())
        names << s.toObject().value("name").toString();
    EXPECT_EQ(names, QStringList({"表紙", "窓ガラス一覧", "屋内データ 室内発熱スケジュール"}));
    const QJsonObject coverSheet = bookcheck::sheetOf(workbook, QStringLiteral("表紙"));
    EXPECT_EQ(coverSheet.value("cells").toObject().value("B15").toObject().value("s").toString(), "R&D センター");
    EXPECT_EQ(coverSheet.value("header").toString(), "") << "the cover never shows the project header";
    // In a workbook's header an & starts a code: &R is the right-hand section and &9 the font
    // size. The & of the project name must be doubled, or the &D in R&D would print the current
    // date.
    EXPECT_EQ(bookcheck::sheetOf(workbook, QStringLiteral("窓ガラス一覧")).value("header").toString(),
              "&R&9件名：R&&D センター");
    // Page set-up is held in points of 1/72 inch, so 20 mm becomes 20 / 25.4 * 72, about 56.7
    // points.
    const BookPageSetup& setup = run.FinishedBook()->Sheet(0).PageSetup();
    EXPECT_NEAR(setup.topMargin, 20 / 25.4 * 72, 1e-9) << "item 1005 in millimetres";
}

TEST_F(BookRun, CoverPdfShowsItsTexts)
{
    ASSERT_TRUE(runBook(BookEntries({1})));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cover.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(*run.FinishedBook(), pdf));
    EXPECT_EQ(bookcheck::pdfPages(pdf), 1);
    const QString text = bookcheck::pdfText(pdf, 1);
    for (const char* expected : {"熱 負 荷 計 算 書", "○○ビル新築工事", "建設地: 東京", "△△設計事務所 山田太郎"})
        EXPECT_TRUE(text.contains(bookcheck::flat(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
}

// The PDF printer writes every sheet the run prints into one PDF file, page
// for page as printed, with its texts, and asks no system printer; a run
// cancelled or a file that cannot be written leaves the earlier file.
TEST_F(BookRun, ThePdfPrinterWritesEveryPrintedSheetIntoOneFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("物件.pdf"));
    run.SetPdfFileName(pdf);
    // The PDF printer's name is not among the known printers, yet it must not bring up the
    // question about a missing printer.
    ASSERT_TRUE(runBook(BookEntries({1, 2, 6, 7}), PrintRunMode::Print, true, QString(), BookPrinters::PdfPrinterName()));
    EXPECT_TRUE(printers.printed.isEmpty());
    EXPECT_TRUE(doc.messages().Messages().isEmpty()) << "no printer question";
    const Book& book = *run.FinishedBook();
    // One entry for each page and not for each sheet, as a sheet may take several pages; the names
    // serve to explain a wrong page count.
    QStringList expected;
    for (int i = 0; i < book.SheetCount(); ++i)
        for (const BookPage& page : BookRenderer::SheetPages(book, i))
            expected << book.Sheet(i).Name() + QStringLiteral(" ") + QString::number(page.number);
    const QStringList texts = bookcheck::pdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), expected.size()) << expected.join(QStringLiteral(", ")).toStdString();
    // The first and last pages are checked for their own texts, which shows that the sheets are
    // joined in book order and that no later sheet replaced the file.
    EXPECT_TRUE(texts.front().contains(bookcheck::flat(QStringLiteral("○○ビル新築工事"))));
    EXPECT_TRUE(texts.back().contains(bookcheck::flat(QStringLiteral("庇一覧")))) << texts.back().toStdString();

    // Cancelled while the file is painted: after the 25 entries' checks.
    const QByteArray earlier = contentsOf(pdf);
    // The first run has already counted its questions, so the count starts again here. Questions 1
    // to 25 belong to the entries; the 26th is the first one asked during painting.
    listener.checks = 0;
    listener.cancelAt = 26;
    EXPECT_FALSE(runBook(BookEntries({1, 6}), PrintRunMode::Print, true, QString(), BookPrinters::PdfPrinterName()));
    EXPECT_EQ(listener.checks, 26);
    EXPECT_EQ(contentsOf(pdf), earlier) << "cancelled";

    ScriptedMessageBox box;
    listener.cancelAt = -1;
    // The folder 無い does not exist, so the file cannot be created there.
    run.SetPdfFileName(dir.filePath(QStringLiteral("無い/物件.pdf")));
    EXPECT_FALSE(runBook(BookEntries({1}), PrintRunMode::Print, true, QString(), BookPrinters::PdfPrinterName()));
    ASSERT_EQ(box.Messages().size(), 1);
    EXPECT_TRUE(box.Messages().front().prompt.startsWith(
        QStringLiteral("PDF ファイル '") + dir.filePath(QStringLiteral("無い/物件.pdf")) + QStringLiteral("' を保存できませんでした。")))
        << box.Messages().front().prompt.toStdString();
    EXPECT_EQ(contentsOf(pdf), earlier);
}

// A read-only target (mode 0444; root, who may write it all the same, too),
// the PDF printer's file or the workbook file, is not replaced: the run ends
// before any sheet is built, with one message that names the file, and the
// file keeps its contents and its mode, with nothing written beside it.
TEST_F(BookRun, AReadOnlyTargetIsRefusedAndKeptAsItWas)
{
    struct Case {
        const char* name;
        bool pdf;
    };
    for (const Case& c : {Case{"物件.pdf", true}, Case{"物件 熱負荷計算書.xlsx", false}}) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(c.name));
        {
            // The inner block closes the file, so its contents are written out before the mode
            // changes and the run looks at it.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the earlier file");
        }
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0444), 0);
        ScriptedMessageBox box;
        listener.events.clear();
        // Starts as true so that the check below can pass only through the run's own answer.
        bool written = true;
        if (c.pdf) {
            run.SetPdfFileName(path);
            written = runBook(BookEntries({1, 6}), PrintRunMode::Print, true, QString(), BookPrinters::PdfPrinterName());
        } else {
            // The PDF name set in the first case is still on the run; a workbook run goes by the
            // path passed here, as the message checked below shows.
            written = runBook(BookEntries({1, 6}), PrintRunMode::BookFile, false, path);
        }
        EXPECT_FALSE(written);
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_EQ(box.Messages().front().prompt,
                  QStringLiteral("'") + path + QStringLiteral("' は読み取り専用です。保存できません。 (1004)"));
        EXPECT_EQ(box.Messages().front().style, MessageBoxService::Critical);
        // Not even the print notice, which otherwise comes before the first title, has been sent.
        EXPECT_TRUE(listener.events.isEmpty()) << listener.events.join(QStringLiteral(", ")).toStdString();
        EXPECT_EQ(contentsOf(path), QByteArray("the earlier file"));
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
        // The mask removes the file type from st_mode and leaves the permission bits together with
        // the set-id and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, 0444u);
        // Hidden entries are listed too, so that a temporary file left beside the target would
        // show.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QString::fromUtf8(c.name)});
    }
}

// A run killed in the middle (here a child process that saves a workbook,
// killed after its second entry) leaves its temporary files in the
// temporary folder; the next run removes them all, but not the files of a
// run still going (a folder the test holds as such a run does).
TEST_F(BookRun, WhatAKilledRunLeftGoesAtTheNextRun)
{
    QTemporaryDir out;
    TempFolder temp;
    const auto names = [&] {
        return QDir(temp.Path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                           QDir::Name);
    };
    // Stands for a run still going: it is held by this process until the test ends, so the later
    // run must leave its folder alone.
    BookScratchFolder live;
    ASSERT_TRUE(live.IsValid());
    const QString liveFile = live.FilePath(QStringLiteral("Ab12Cd.tmp"));
    {
        QFile file(liveFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // The child works on a copy of the whole fixture, including the objects that own the temporary
    // folders. It must end by the kill or by _exit and never return from the test, or its
    // destructors would remove the folders the parent still uses.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stopped after a minute should the kill never come.
        ::alarm(60);
        // Set in the child's copy only; the parent's listener keeps -1 and its own run below is
        // not killed.
        listener.killAt = 3;
        runBook(BookEntries({1, 6, 7}), PrintRunMode::BookFile, false, out.filePath(QStringLiteral("物件.xlsx")));
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(child, ::waitpid(child, &status, 0));
    // Only the listener's kill counts: a child that ran to its end exits with 1, and one stopped
    // by the alarm dies of another signal; both fail here.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    // One entry is the folder held by live, so more than one means that the killed run did leave
    // something.
    ASSERT_GT(names().size(), 1) << "the killed run left nothing";

    // This run prints where the killed one saved a workbook, so the removal does not depend on the
    // same kind of run or the same target.
    ASSERT_TRUE(runBook(BookEntries({1, 6}), PrintRunMode::Print, true));
    // Just the held folder is left, which also shows that this run removed its own temporary
    // files.
    EXPECT_EQ(names(), QStringList{QFileInfo(live.Path()).fileName()});
    EXPECT_TRUE(QFileInfo::exists(liveFile));
    // The killed run had written nothing, finished or partial, to the folder of its target.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{});
}

// The preview lays every page on paper of its own orientation: the
// portrait cover upright, the landscape orientation sheet on landscape
// paper, not turned onto the cover's portrait paper.
TEST_F(BookRun, PreviewWindowOfTheSystemPrintersIsModalShowsEachPageUprightAndCloses)
{
    SystemBookPrinters system;
    // The fixture's run is tied to the scripted printers, so the real preview window needs a run
    // of its own.
    clsExportPrintExcelBook previewRun(&system);
    bool shown = false;
    int portrait = 0, landscape = 0;
    QTimer closer;
    // Run does not return while the modal window is open, so the window can be examined and closed
    // only from a timer that fires inside its event loop.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        auto* view = dialog ? dialog->findChild<QGraphicsView*>() : nullptr;
        // The window or its pages may not be there yet; the next tick, 50 ms later, looks again.
        if (!view || view->scene()->items().isEmpty())
            return;
        shown = true;
        for (const QGraphicsItem* item : view->scene()->items()) {
            // Only top-level items stand for pages; the items inside a page would be counted as
            // further sheets of paper.
            if (item->parentItem())
                continue;
            const QRectF paper = item->boundingRect();
            // The conditional yields one of the two counters itself, so the increment acts on the
            // chosen one.
            ++(paper.width() > paper.height() ? landscape : portrait);
        }
        dialog->reject();
    });
    closer.start(50);
    EXPECT_TRUE(previewRun.Run(QString(), false, PrintRunMode::Preview, BookEntries({1, 2}), QString(), listener, &progress));
    // Shows that the window really came up with pages in it, and that Run did not simply return
    // true without one.
    EXPECT_TRUE(shown);
    EXPECT_EQ(portrait, 1) << "the cover";
    EXPECT_EQ(landscape, 1) << "the orientation sheet";
    EXPECT_EQ(listener.events.last(), "preview");
}

} // namespace

namespace {

// Kind 2 on the new document: the hourly design rows of the document's own
// data (DataID 0) as the design page stores them.
class OrientationSheet : public BookRun
{
protected:
    static constexpr const char* Summer = "建物方位・太陽位置・温湿度条件";

    // Stores one row of 24 hours under the key of DataID 0, season and type: the row is edited if
    // it exists and added with its key fields if not. In these tests season 1 is summer and 2
    // autumn, type 1 the temperature and 2 the humidity ratio. Index 0 of the array goes to
    // Value1, and a null pointer stores a null, also over an earlier value.
    void setHourly(int season, int type, const std::array<const char*, 24>& values)
    {
        DaoRecordset& table = doc.document().rs設計用温湿度時刻別;
        table.SetIndex(QStringLiteral("Main"));
        table.Seek(QStringLiteral("="), 0, season, type);
        if (table.NoMatch()) {
            table.AddNew();
            table.SetValue(QStringLiteral("DataID"), DaoValue(0));
            table.SetValue(QStringLiteral("SeasonID"), DaoValue(season));
            table.SetValue(QStringLiteral("TempTypeID"), DaoValue(type));
        } else {
            table.Edit();
        }
        for (int h = 1; h <= 24; ++h)
            table.SetValue(QStringLiteral("Value%1").arg(h),
                           values[size_t(h - 1)] ? DaoValue(QString::fromLatin1(values[size_t(h - 1)])) : DaoValue());
        table.Update();
    }
    // Gives the whole value and not just its text, so that a test can tell an empty cell from a
    // number or a dash. Like cover, it needs a finished book that contains the sheet.
    BookValue at(const QString& sheet, const char* ref) const
    {
        int row = 0, column = 0;
        ParseCellAddress(QString::fromLatin1(ref), row, column);
        const Book& book = *run.FinishedBook();
        return book.Sheet(book.IndexOf(sheet)).Cell(row, column).value;
    }
    BookValue summer(const char* ref) const { return at(QString::fromUtf8(Summer), ref); }
};

TEST_F(OrientationSheet, AzimuthsAndLatitudeCaption)
{
    // The eight directions are 45 degrees apart and start at -180 plus the correction, brought
    // into the range above -180 up to 180. So direction 0 gives 180 without a correction, -150
    // with 30, and 150 with -30 (-210 + 360).
    const struct
    {
        double correction;
        std::array<double, 8> azimuths;
    } cases[] = {
        {0, {180, -135, -90, -45, 0, 45, 90, 135}},
        {30, {-150, -105, -60, -15, 30, 75, 120, 165}},
        {-30, {150, -165, -120, -75, -30, 15, 60, 105}},
    };
    for (const auto& c : cases)
        for (int k = 0; k < 8; ++k)
            EXPECT_DOUBLE_EQ(clsExportPrintExcelBook::DirectionAzimuth(k, c.correction), c.azimuths[size_t(k)])
                << c.correction << " " << k;
    // The two digits after the point are minutes, not a decimal fraction: 35.41 is 35°41´, and
    // 35.05 keeps its zero as 05´.
    EXPECT_EQ(clsExportPrintExcelBook::LatitudeCaption(35.41), "建物方位・太陽位置図 (北緯 35°41´)");
    EXPECT_EQ(clsExportPrintExcelBook::LatitudeCaption(35.05), "建物方位・太陽位置図 (北緯 35°05´)");
    EXPECT_EQ(clsExportPrintExcelBook::LatitudeCaption(35), "建物方位・太陽位置図 (北緯 35°00´)");
}

TEST_F(OrientationSheet, SummerSheetWithHourlyDataAndBlankHumidityOfMissingHours)
{
    {
        clsDocumentGeneral general;
        general.SetValueText(104, QStringLiteral("35.41"));
        general.SetValueText(106, QStringLiteral("30"));
        general.SetValueText(302, QStringLiteral("2"));
    }
    std::array<const char*, 24> temps{}, humidity{};
    temps.fill("30");
    humidity.fill("0.0150");
    // Hour h stands in column h + 2, with hour 1 in column C, so this gap must show in column D.
    temps[1] = nullptr; // 2時 without a temperature
    setHourly(1, 1, temps);
    setHourly(1, 2, humidity);
    ASSERT_TRUE(runBook(BookEntries({2})));
    EXPECT_EQ(sheetNames(), QStringList{Summer}) << "the autumn twin goes while the autumn switch is off";

    EXPECT_EQ(summer("B2").text, "○○ビル新築工事");
    EXPECT_EQ(summer("P2").text, "東京");
    EXPECT_EQ(summer("A3").text, "建物方位・太陽位置図 (北緯 35°41´)");
    EXPECT_DOUBLE_EQ(summer("P4").number, 30);
    // P6 to W6 hold the eight azimuths for the correction of 30 shown in P4, from -150 to 165.
    EXPECT_DOUBLE_EQ(summer("P6").number, -150);
    EXPECT_DOUBLE_EQ(summer("W6").number, 165);
    EXPECT_EQ(summer("G22").text, " (時刻別データを使用)");
    // 1時: 30 ℃, 0.015 kg/kg(DA): about 56 % and 68.5 kJ/kg(DA).
    EXPECT_DOUBLE_EQ(summer("C24").number, 30);
    // By the usual moist-air formulas, the vapour pressure is 101.325 * 0.015 / (0.622 + 0.015),
    // about 2.39 kPa, against about 4.25 kPa at saturation at 30 ℃, hence 56 %.
    EXPECT_NEAR(summer("C26").number, 56, 1);
    // Enthalpy counts from dry air at 0 ℃: 1.006 * 30 + 0.015 * (2501 + 1.86 * 30) is about 68.5.
    EXPECT_NEAR(summer("C27").number, 68.5, 0.5);
    // 2時: no temperature, so neither humidity nor enthalpy.
    EXPECT_TRUE(summer("D24").IsEmpty());
    EXPECT_TRUE(summer("D26").IsEmpty());
    EXPECT_TRUE(summer("D27").IsEmpty());
    // No winter rows: blank, never 0.
    EXPECT_TRUE(summer("C34").IsEmpty());
    // Hourly data: dashes in place of the daily-variation basis.
    EXPECT_EQ(summer("C28").text, "-");
    EXPECT_EQ(summer("Z36").text, "-");
    for (const char* ref : {"N29", "R29", "N37", "R37"})
        EXPECT_EQ(summer(ref).text, "-") << ref;
    EXPECT_TRUE(summer("B29").IsEmpty());
    EXPECT_FALSE(run.FinishedBook()->Sheet(0).Pictures().empty());
}

// A document stored with more vapour than saturated air holds in a cool
// hour shows that hour at saturation, as the calculation takes it; the
// other hours keep their humidity ratio.
TEST_F(OrientationSheet, ASupersaturatedHourShowsSaturation)
{
    std::array<const char*, 24> temps{}, humidity{};
    temps.fill("20");
    temps[3] = "13.5"; // 4時: saturated air holds 0.00964 kg/kg(DA)
    humidity.fill("0.0100");
    setHourly(1, 1, temps);
    setHourly(1, 2, humidity);
    ASSERT_TRUE(runBook(BookEntries({2})));
    EXPECT_NEAR(summer("C26").number, 68.5, 0.5);
    // The humidity ratio itself is lowered from the stored 0.0100 to 0.00964, so it agrees with
    // the 100 % in the row below; capping the percentage alone would leave the two rows at odds.
    EXPECT_NEAR(summer("F25").number, 0.00964, 0.00001);
    EXPECT_NEAR(summer("F26").number, 100.0, 1e-9);
}

// Tables that store their values as texts show a text that is one number,
// digit-group commas and all, as that number; any other text as itself.
TEST(TableValue, ATextOfOneNumberIsThatNumber)
{
    const struct
    {
        const char* text;
        bool numberTexts;
        QVariant shown;
    } cases[] = {
        {"26.5", true, 26.5},         {" 30 ", true, 30.0},
        {"1,013.2", true, 1013.2},    {"-1,500", true, -1500.0},
        {"2,5", true, QStringLiteral("2,5")}, // a comma that groups no thousands
        {"-", true, QStringLiteral("-")},     {"30℃", true, QString::fromUtf8("30℃")},
        {"1,013.2", false, QStringLiteral("1,013.2")},
    };
    for (const auto& c : cases) {
        const QVariant shown = clsExportPrintExcelBook::tableValue(DaoValue(QString::fromUtf8(c.text)), c.numberTexts);
        // The type is compared as well, because QVariant treats numbers of different types as
        // equal when their values are, and the cell must receive a double.
        EXPECT_EQ(shown.typeId(), c.shown.typeId()) << c.text;
        EXPECT_EQ(shown, c.shown) << c.text;
    }
    // A value stored as a number stays a number whether or not texts are to be read as numbers.
    EXPECT_EQ(clsExportPrintExcelBook::tableValue(DaoValue(3.5), false), QVariant(3.5));
    // A null gives an invalid QVariant, neither 0 nor an empty text.
    EXPECT_FALSE(clsExportPrintExcelBook::tableValue(DaoValue(), true).isValid());
}

TEST_F(OrientationSheet, AutumnTwinCarriesItsSeasonOnly)
{
    AutumnSwitch = true;
    std::array<const char*, 24> temps{}, humidity{};
    temps.fill("27");
    humidity.fill("0.0120");
    // Only season 2 gets rows, so a value in the summer sheet's C24 could come only from a mix-up
    // of the seasons.
    setHourly(2, 1, temps);
    setHourly(2, 2, humidity);
    ASSERT_TRUE(runBook(BookEntries({2})));
    const QString autumn = QStringLiteral("建物方位・太陽位置・温湿度条件 (秋期)");
    EXPECT_EQ(sheetNames(), QStringList({Summer, autumn}));
    EXPECT_DOUBLE_EQ(at(autumn, "C24").number, 27);
    EXPECT_GT(at(autumn, "C26").number, 0);
    EXPECT_TRUE(summer("C24").IsEmpty()) << "the summer sheet shows the summer rows";
    const Book& book = *run.FinishedBook();
    // The twin ends with the enthalpy in row 27; the daily-variation and winter rows, from 28 on
    // in the summer sheet, are absent.
    EXPECT_EQ(book.Sheet(book.IndexOf(autumn)).RowCount(), 27) << "no winter or daily-variation rows";
}

} // namespace

// A run that prints without saving drops each sheet once it is printed,
// keeping its name: the book never holds more than the sheet in hand.
TEST_F(BookRun, APrintRunDropsEachSheetOncePrinted)
{
    // Calls Run directly because runBook would ask for the book to be kept, and then no sheet
    // would be dropped.
    ASSERT_TRUE(run.Run(QString(), true, PrintRunMode::Print, BookEntries({1, 2, 6, 7}),
                        QStringLiteral("事務所のプリンタ"), listener, &progress));
    const Book& book = *run.FinishedBook();
    ASSERT_EQ(printers.printed.size(), book.SheetCount());
    // Each sheet still had its rows when it was printed; together with the row counts of 0 below,
    // this shows that the dropping comes after the printing and not before.
    EXPECT_EQ(printers.printedEmpty, 0);
    for (int i = 0; i < book.SheetCount(); ++i) {
        EXPECT_EQ(printers.printed[i], book.Sheet(i).Name() + QStringLiteral(" @ 事務所のプリンタ"));
        EXPECT_EQ(book.Sheet(i).RowCount(), 0) << book.Sheet(i).Name().toStdString();
    }
}
