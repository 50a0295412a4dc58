// The report-book run on a new document: the cover's fields, deletion of the
// sheets not asked for, events, cancel, progress, the printer question only
// when printing, a refused print reported, the saved workbook and the
// preview window.
#include "BookFileCheck.h"
#include "model/ModelTestDocument.h"

#include "calc/AutumnSwitch.h"
#include "data/clsDocumentGeneral.h"
#include "output/book/BookPrinters.h"
#include "output/book/BookRenderer.h"
#include "output/book/PrintBookListener.h"
#include "output/book/clsExportPrintExcelBook.h"
#include "platform/ProgressBar.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QJsonArray>
#include <QPrintPreviewDialog>
#include <QTimer>

namespace {

class ScriptedPrinters final : public BookPrinters
{
public:
    bool HasPrinter(const QString& name) const override { return known.contains(name); }
    QString DefaultPrinterName() const override { return QStringLiteral("既定のプリンタ"); }
    QPageSize::PageSizeId PaperSize(const QString&) const override { return QPageSize::A4; }
    bool PrintSheet(const Book& book, int sheet, const QString& printerName) override
    {
        printed << book.Sheet(sheet).Name() + QStringLiteral(" @ ") + printerName;
        return !refuse;
    }
    void Preview(const Book& book, const QString&) override
    {
        for (int i = 0; i < book.SheetCount(); ++i)
            previewed << book.Sheet(i).Name();
    }

    QStringList known{QStringLiteral("事務所のプリンタ")};
    bool refuse = false;
    QStringList printed;
    QStringList previewed;
};

class RecordingListener final : public PrintBookListener
{
public:
    void CurrentPrintTitleChange(const QString& Title) override { events << QStringLiteral("title ") + Title; }
    void PrintCancelCheck(bool& Cancel) override
    {
        ++checks;
        Cancel = checks == cancelAt;
    }
    void BoforePrintPreview() override { events << QStringLiteral("preview"); }
    void BoforePrint() override { events << QStringLiteral("print"); }

    QStringList events;
    int checks = 0;
    int cancelAt = -1;
};

// Entries of the print dialog: kinds 1-25 in order, Count 1 for the kinds
// asked for.
PrintItemEntries entries(std::initializer_list<int> wanted)
{
    PrintItemEntries items;
    for (int i = 0; i < 25; ++i) {
        items[size_t(i)].Kind = i + 1;
        items[size_t(i)].Count = std::count(wanted.begin(), wanted.end(), i + 1) ? 1 : 0;
    }
    return items;
}

class BookRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(doc.opened());
        AutumnSwitch = false;
        setInformation(QStringLiteral("○○ビル新築工事"), QStringLiteral("△△設計事務所 山田太郎"));
        clsDocumentGeneral general;
        general.SetValueText(103, QStringLiteral("東京"));
        run.SetToday(QDate(2026, 12, 12));
    }
    void TearDown() override { AutumnSwitch = false; }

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
        return run.Run(file, printOut, mode, items, printer, listener, &progress);
    }

    QStringList sheetNames() const
    {
        QStringList names;
        for (int i = 0; run.FinishedBook() && i < run.FinishedBook()->SheetCount(); ++i)
            names << run.FinishedBook()->Sheet(i).Name();
        return names;
    }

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
            general.SetValueText(1001, c.choice ? QString::fromLatin1(c.choice) : QString());
            general.SetValueText(1002, QString::fromLatin1(c.year));
            general.SetValueText(1003, QString::fromLatin1(c.month));
            general.SetValueText(1004, QString::fromLatin1(c.day));
        }
        ASSERT_TRUE(runBook(entries({1}))) << c.why;
        EXPECT_EQ(cover("B31"), QString::fromUtf8(c.date)) << c.why;
    }
    EXPECT_EQ(cover("B15"), "○○ビル新築工事");
    EXPECT_EQ(cover("B19"), "建設地: 東京");
    EXPECT_EQ(cover("B34"), "△△設計事務所 山田太郎");
    EXPECT_EQ(sheetNames(), QStringList{"表紙"}) << "every sheet not asked for is deleted, twins included";
}

TEST_F(BookRun, EmptyOrNullProjectNameAndAuthorLeaveTheirFieldsBlank)
{
    const std::pair<DaoValue, DaoValue> cases[] = {{QString(), QString()}, {DaoValue(), DaoValue()}};
    for (const auto& [name, user] : cases) {
        setInformation(name, user);
        ASSERT_TRUE(runBook(entries({1, 10})));
        EXPECT_EQ(cover("B15"), "");
        EXPECT_EQ(cover("B34"), "");
        EXPECT_TRUE(doc.messages().Messages().isEmpty());
    }
}

TEST_F(BookRun, EventsProgressAndSheetsInTemplateOrder)
{
    AutumnSwitch = true;
    ASSERT_TRUE(runBook(entries({13, 1, 8, 10}), PrintRunMode::Print, true));
    EXPECT_EQ(sheetNames(), QStringList({"表紙", "外壁一覧", "熱負荷計算書", "熱負荷計算書 (秋期)", "室負荷一覧",
                                         "室負荷一覧 (秋期)"}));
    EXPECT_EQ(listener.events, QStringList({"print", "title 表紙", "title 外壁一覧", "title 熱負荷計算書",
                                            "title 熱負荷計算書 (秋期)", "title 室負荷一覧", "title 室負荷一覧 (秋期)"}));
    EXPECT_EQ(listener.checks, 25) << "asked before every entry, wanted or not";
    EXPECT_EQ(printers.printed.size(), 6) << "each sheet printed as it is finished";
    EXPECT_EQ(printers.printed.front(), "表紙 @ 事務所のプリンタ");
    EXPECT_EQ(progress.Max(), 4 + 4);
    EXPECT_EQ(progress.Value(), progress.Max());
    EXPECT_EQ(progress.Updates(), 1 + 1 + 4 + 1 + 1) << "start, template, 4 entries, end, final";
}

TEST_F(BookRun, CancelStopsBeforeTheNextEntryAndSavesNothing)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("book.xlsx"));
    listener.cancelAt = 3;
    EXPECT_FALSE(runBook(entries({1, 2, 3}), PrintRunMode::BookFile, false, file));
    EXPECT_EQ(listener.checks, 3);
    EXPECT_EQ(listener.events, QStringList({"title 表紙", "title 建物方位・太陽位置・温湿度条件"}));
    EXPECT_FALSE(QFile::exists(file));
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
        ScriptedMessageBox box;
        if (c.answer)
            box.Answer({*c.answer});
        printers.printed.clear();
        const QString file = c.mode == PrintRunMode::BookFile ? dir.filePath(QStringLiteral("q.xlsx")) : QString();
        EXPECT_EQ(runBook(entries({1}), c.mode, c.printOut, file, QStringLiteral("消えたプリンタ")), c.result) << c.why;
        EXPECT_EQ(box.Messages().size(), c.answer ? 1 : 0) << c.why;
        EXPECT_EQ(printers.printed.size(), c.printed) << c.why;
        if (c.answer) {
            EXPECT_EQ(box.Messages().front().prompt,
                      "プリンタ '消えたプリンタ' を Excel に設定できませんでした。\r\n"
                      "Excelで現在設定されているプリンタで出力します。よろしいですか？\r\n\r\n"
                      "Excelの現在の設定: '既定のプリンタ'");
            EXPECT_EQ(box.Messages().front().style, MessageBoxService::YesNo | MessageBoxService::Exclamation);
        }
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
        EXPECT_FALSE(runBook(entries({1, 6}), PrintRunMode::Print, true));
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_EQ(box.Messages().front().prompt, "シート '表紙' を印刷できませんでした。 (482)");
        EXPECT_EQ(box.Messages().front().style, MessageBoxService::Critical);
        EXPECT_EQ(listener.events.size(), 2) << "the run stopped at the first refused sheet";
    }
    {
        ScriptedMessageBox box;
        run.SetTemplatePath(QStringLiteral("/nonexistent/PrintBook.xml"));
        EXPECT_FALSE(runBook(entries({1})));
        ASSERT_EQ(box.Messages().size(), 1);
        EXPECT_TRUE(box.Messages().front().prompt.endsWith(" (53)"));
    }
}

TEST_F(BookRun, PreviewShowsAllRemainingSheetsAndSavesNothing)
{
    ASSERT_TRUE(runBook(entries({1, 6, 7}), PrintRunMode::Preview));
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
    ASSERT_TRUE(runBook(entries({1, 6, 25}), PrintRunMode::BookFile, false, file));
    const QJsonObject workbook = bookcheck::readXlsx(file);
    QStringList names;
    for (const auto& s : workbook.value("sheets").toArray())
        names << s.toObject().value("name").toString();
    EXPECT_EQ(names, QStringList({"表紙", "窓ガラス一覧", "屋内データ 室内発熱スケジュール"}));
    const QJsonObject coverSheet = bookcheck::sheetOf(workbook, QStringLiteral("表紙"));
    EXPECT_EQ(coverSheet.value("cells").toObject().value("B15").toObject().value("s").toString(), "R&D センター");
    EXPECT_EQ(coverSheet.value("header").toString(), "") << "the cover never shows the project header";
    EXPECT_EQ(bookcheck::sheetOf(workbook, QStringLiteral("窓ガラス一覧")).value("header").toString(),
              "&R&9件名：R&&D センター");
    const BookPageSetup& setup = run.FinishedBook()->Sheet(0).PageSetup();
    EXPECT_NEAR(setup.topMargin, 20 / 25.4 * 72, 1e-9) << "item 1005 in millimetres";
}

TEST_F(BookRun, CoverPdfShowsItsTexts)
{
    ASSERT_TRUE(runBook(entries({1})));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cover.pdf"));
    ASSERT_TRUE(BookRenderer::WritePdf(*run.FinishedBook(), pdf));
    EXPECT_EQ(bookcheck::pdfPages(pdf), 1);
    const QString text = bookcheck::pdfText(pdf, 1);
    for (const char* expected : {"熱 負 荷 計 算 書", "○○ビル新築工事", "建設地: 東京", "△△設計事務所 山田太郎"})
        EXPECT_TRUE(text.contains(bookcheck::flat(QString::fromUtf8(expected)))) << expected << "\n" << text.toStdString();
}

TEST_F(BookRun, PreviewWindowOfTheSystemPrintersIsModalAndCloses)
{
    SystemBookPrinters system;
    clsExportPrintExcelBook previewRun(&system);
    bool shown = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            dialog->reject();
        }
    });
    closer.start(50);
    EXPECT_TRUE(previewRun.Run(QString(), false, PrintRunMode::Preview, entries({1}), QString(), listener, &progress));
    EXPECT_TRUE(shown);
    EXPECT_EQ(listener.events.last(), "preview");
}

} // namespace
