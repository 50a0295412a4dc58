// The progress window of the output runs and the workbook run as the main
// window's services start it: texts, Cancel, and the progress values and
// sheet titles a run reports.

#include "output/frm印刷中.h"
#include "output/modOutputServices.h"

#include "support/FakeMainWindow.h"
#include "support/FixtureBuilding.h"

#include <QApplication>
#include <algorithm>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

// Every value a run writes into its progress bar.
class ValueLog final : public ProgressBar
{
public:
    void SetMin(int value) override { min = value; }
    void SetMax(int value) override { max = value; }
    void SetValue(int value) override { values.push_back(value); }
    int Min() const override { return min; }
    int Max() const override { return max; }
    int Value() const override { return values.empty() ? 0 : values.back(); }
    int min = -1;
    int max = -1;
    std::vector<int> values;
};

frm印刷中* shownProgressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* p = dynamic_cast<frm印刷中*>(w); p && p->isVisible())
            return p;
    return nullptr;
}

} // namespace

TEST(ProgressWindow, ShowsNothingUntilToldAndCancelKeepsItAlive)
{
    FakeMainWindow main;
    frm印刷中 window(main.Window());
    EXPECT_TRUE(window.lblPrintTitle->text().isEmpty());
    EXPECT_TRUE(window.lblPrintPage->text().isEmpty());
    window.WindowCaption(U("Excel出力"));
    window.PrintMessage(U("Excelファイル作成中です。\r\nしばらくお待ちください! "));
    window.PrintTitle(U("表紙"));
    window.PrintPage(frm印刷中::PageText(3, 12));
    EXPECT_EQ(window.windowTitle(), U("Excel出力"));
    EXPECT_EQ(window.lblPrintTitle->text(), U("表紙"));
    EXPECT_EQ(window.lblPrintPage->text(), U("3/12 ページ"));
    window.show();
    window.cmdCancel->click();
    EXPECT_TRUE(main.CancelOutput);
    EXPECT_FALSE(window.isVisible());
    // Closing acts as Cancel too, and never destroys the window.
    main.CancelOutput = false;
    window.show();
    window.close();
    EXPECT_TRUE(main.CancelOutput);
    EXPECT_FALSE(window.isVisible());
}

// A sheet title, a message or a page text carrying a name (a room's, a
// system's) shows as written: markup in a name is neither drawn nor a link.
TEST(ProgressWindow, NamesInItsTextsShowAsWritten)
{
    FakeMainWindow main;
    frm印刷中 window(main.Window());
    const QString name = U("<b>室</b><a href=\"http://127.0.0.1:1/\">A&amp;B</a>");
    window.PrintTitle(U("室負荷計算書 ") + name);
    window.PrintMessage(name + U(" を出力中です。"));
    window.PrintPage(name);
    window.show();
    for (QLabel* label : {window.lblPrintTitle, window.lblPrint, window.lblPrintPage}) {
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_TRUE(label->text().contains(name));
        const bool drawnAsMarkup =
            label->textFormat() == Qt::RichText
            || (label->textFormat() != Qt::PlainText && Qt::mightBeRichText(label->text()));
        EXPECT_FALSE(drawnAsMarkup);
    }
}

TEST(ProgressWindow, TheServiceOpensItCentredAndGoesWithIt)
{
    FakeMainWindow main;
    IMainWindow::Services services;
    modOutputServices::AddPrintOutput(services);
    ASSERT_TRUE(services.OpenProgressWindow);
    ASSERT_TRUE(services.PrintDialog);
    {
        auto window = services.OpenProgressWindow(main.Window(), U("印刷"), U("印刷中です。\r\nしばらくお待ちください! "));
        frm印刷中* shown = shownProgressWindow();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->windowTitle(), U("印刷"));
        EXPECT_EQ(shown->lblPrint->text(), U("印刷中です。\nしばらくお待ちください! "));
        window->SetPrintTitle(U("気象データ"));
        EXPECT_EQ(shown->lblPrintTitle->text(), U("気象データ"));
    }
    EXPECT_EQ(shownProgressWindow(), nullptr);
}

TEST(ProgressWindow, WorkbookRunReportsItsProgressAndHonoursCancel)
{
    FixtureBuilding building(QStringLiteral(KEL_PROGRAM_DIR));
    ASSERT_TRUE(building.Build()) << building.Error().toStdString();
    IMainWindow::Services services;
    modOutputServices::AddPrintOutput(services);
    QTemporaryDir dir;
    const QString book = dir.filePath(U("物件 熱負荷計算書.xlsx"));
    PrintItemEntries entries{};
    for (int i = 0; i < 25; ++i)
        entries[std::size_t(i)].Kind = i + 1;
    entries[0].Count = 1;  // cover
    entries[14].Count = 1; // common indoor conditions
    QStringList titles;
    bool cancel = false;
    ValueLog progress;
    const bool done = services.PrintBook(
        book, false, PrintRunMode::BookFile, entries, QString(), QString(), progress, [&] { return cancel; },
        [&](const QString& title) { titles << title; }, [] {});
    EXPECT_TRUE(done);
    EXPECT_TRUE(QFileInfo::exists(book));
    EXPECT_EQ(progress.min, 0);
    EXPECT_EQ(progress.max, 2 + 4); // two pages and the four steps of the run
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.front(), 1);
    EXPECT_EQ(progress.values.back(), progress.max);
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_TRUE(titles.contains(U("表紙")));

    // Cancelled at its first check: nothing saved, not done.
    cancel = true;
    const QString other = dir.filePath(U("cancelled.xlsx"));
    ValueLog again;
    EXPECT_FALSE(services.PrintBook(other, false, PrintRunMode::BookFile, entries, QString(), QString(), again,
                                    [&] { return cancel; }, [](const QString&) {}, [] {}));
    EXPECT_FALSE(QFileInfo::exists(other));
}
