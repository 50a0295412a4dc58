// The print dialog against real widgets: what it shows when it opens, the
// range options and the room picker, the output buttons with their checks,
// the save dialog and the hand-over of the run, with scripted pickers,
// printers, messages and file dialogs and a recording main window.

#include "output/frm印刷.h"
#include "output/PrintPickerDialog.h"
#include "output/PrintHourPickerDialog.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/clsDocumentGeneral.h"
#include "data/clsRegistry.h"
#include "model/clsRoomTestModel.h"
#include "platform/FileShareLock.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FakeMainWindow.h"
#include "support/UserEntry.h"
#include "support/ScriptedFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLayout>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

QString U(const char* s) { return QString::fromUtf8(s); }

class PrintDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 1; i <= 3; ++i)
            ids.push_back(m.AddRoom(QString::number(100 + i), QStringLiteral("室%1").arg(i), QStringLiteral("1F"))->ID());
        // Only the first room has a window.
        RoomTestModel::AddWall(*m.rooms->Item(ids[0]), m.wallOfKind[WallTypeWindowGlass], 5);
        ProjectModel::Current().Walls = std::move(m.walls);
        ProjectModel::Current().Rooms = std::move(m.rooms);
        templateFile = dir.filePath(QStringLiteral("PrintBook.xml"));
        QFile f(templateFile);
        f.open(QIODevice::WriteOnly);
        f.close();
    }
    void TearDown() override
    {
        ProjectModel::Current().Rooms.reset();
        ProjectModel::Current().Walls.reset();
        PrinterChoice::SetCurrent(QString());
        AutumnSwitch = false;
    }

    frm印刷::Services services(QStringList printers = {U("プリンタ10"), U("プリンタ2")})
    {
        frm印刷::Services s;
        s.Printers.Names = [printers] { return printers; };
        s.Printers.DefaultName = [printers] { return printers.isEmpty() ? QString() : printers.first(); };
        s.ShowPicker = [this](PrintPickerDialog& p, QWidget*) { return picker ? picker(p) : false; };
        s.ShowHourPicker = [this](PrintHourPickerDialog& p, QWidget*) { return hourPicker ? hourPicker(p) : false; };
        s.OpenFile = [this](const QString& path) {
            opened << path;
            return programForFiles;
        };
        s.TemplatePath = templateFile;
        return s;
    }
    static void tick(frm印刷& d, int kind) { d.ReportItem(kind)->setCheckState(0, Qt::Checked); }
    clsRooms& rooms() { return *ProjectModel::Current().Rooms; }

    RoomTestModel m;
    std::vector<int> ids;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    ScriptedFileDialog files;
    QTemporaryDir dir;
    QString templateFile;
    std::function<bool(PrintPickerDialog&)> picker;
    std::function<bool(PrintHourPickerDialog&)> hourPicker;
    QStringList opened;
    // Whether the desktop has a program that opens the files.
    bool programForFiles = true;
};

TEST_F(PrintDialogTest, OpensWithNothingTickedAndTheDocumentsSettings)
{
    {
        clsDocumentGeneral general;
        general.SetValueText(203, QString());
        general.SetValueText(204, QStringLiteral("8"));
        general.SetValueText(1001, QStringLiteral("1"));
        general.SetValueText(1002, QStringLiteral("2023"));
        general.SetValueText(1005, QStringLiteral("15"));
        general.SetValueText(1011, QStringLiteral("1"));
    }
    frm印刷 d(nullptr, services());
    EXPECT_EQ(d.windowTitle(), U("印刷・Excelファイル出力"));
    ASSERT_EQ(d.lvwPrintItem->topLevelItemCount(), 25);
    EXPECT_EQ(d.ReportItem(11)->text(0), U("２４時刻熱負荷計算書"));
    EXPECT_EQ(d.ReportList().TickedCount(), 0);
    EXPECT_TRUE(d.fraPage[0]->isVisibleTo(&d));
    EXPECT_FALSE(d.fraPage[1]->isVisibleTo(&d));
    EXPECT_TRUE(d.cmdPrintItemAllSelect->isEnabled());
    for (QPushButton* b : {d.cmdPrintItemAllDeSelect, d.cmdPrint, d.cmdExcelOut, d.cmdPrintAndExcelOut, d.cmdPreview})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    EXPECT_EQ(d.lblPrintRoomCount->text(), "3/3");
    EXPECT_FALSE(d.cmdPrintRoomSelect->isEnabled());
    EXPECT_EQ(d.lblPrintTime[0]->text(), U("最大時刻"));
    EXPECT_EQ(d.lblPrintTime[1]->text(), U("8時"));
    EXPECT_EQ(d.cboDateClass->currentText(), U("手入力"));
    EXPECT_EQ(d.txtDate[0]->text(), QStringLiteral("2023"));
    EXPECT_TRUE(d.txtDate[0]->isEnabled());
    EXPECT_EQ(d.txtMargin[0]->value(), 15);
    EXPECT_TRUE(d.chkDocumentNamePrint->isChecked());
    // Printers in natural order, then the PDF printer; the default one
    // chosen.
    ASSERT_EQ(d.cboPrinter->count(), 3);
    EXPECT_EQ(d.cboPrinter->itemText(0), U("プリンタ2"));
    EXPECT_EQ(d.cboPrinter->itemText(2), U("PDF ファイル"));
    EXPECT_EQ(d.cboPrinter->currentText(), U("プリンタ10"));

    // A greyed item keeps no tick; Ctrl+A-like "すべて選択" skips it.
    EXPECT_TRUE(d.ReportList().ItemOf(21).Greyed);
    tick(d, 21);
    EXPECT_EQ(d.ReportItem(21)->checkState(0), Qt::Unchecked);
    d.cmdPrintItemAllSelect->click();
    EXPECT_FALSE(d.cmdPrintItemAllSelect->isEnabled());
    EXPECT_TRUE(d.cmdPrint->isEnabled());
    EXPECT_EQ(d.ReportItem(21)->checkState(0), Qt::Unchecked);

    // The system date shows today and keeps the entered date stored.
    d.cboDateClass->setCurrentIndex(0);
    EXPECT_FALSE(d.txtDate[0]->isEnabled());
    EXPECT_EQ(d.txtDate[0]->text(), QDate::currentDate().toString(QStringLiteral("yyyy")));
    d.Unload();
    clsDocumentGeneral general;
    EXPECT_EQ(general.ValueLong(1001), 0);
    EXPECT_EQ(general.ValueText(1002), QStringLiteral("2023"));
    EXPECT_EQ(general.ValueText(204), QStringLiteral("8"));
}

TEST_F(PrintDialogTest, ClicksOnTheListToggleOnce)
{
    frm印刷 d(nullptr, services());
    d.resize(660, 700);
    d.show();
    QTreeWidget* list = d.lvwPrintItem;
    auto click = [list](int kind, bool onCheckBox) {
        list->scrollToItem(list->topLevelItem(kind - 1));
        const QRect r = list->visualItemRect(list->topLevelItem(kind - 1));
        const QPoint at = onCheckBox ? QPoint(r.left() + 10, r.center().y()) : r.center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    click(2, false);
    EXPECT_TRUE(d.ReportList().ItemOf(2).Ticked) << "a click on the row ticks it";
    click(2, false);
    EXPECT_FALSE(d.ReportList().ItemOf(2).Ticked);
    click(14, true);
    EXPECT_TRUE(d.ReportList().ItemOf(14).Ticked) << "a click on the check box toggles once";
    click(14, true);
    EXPECT_FALSE(d.ReportList().ItemOf(14).Ticked);
    click(21, false);
    click(21, true);
    EXPECT_FALSE(d.ReportList().ItemOf(21).Ticked) << "a greyed report takes no tick";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 3));
    EXPECT_EQ(d.ReportList().TickedCount(), 0);
    // Ctrl+A ticks every available report.
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(d.ReportList().TickedCount(), 25 - d.ReportList().GreyedCount());
    d.hide();
}

// A machine without printers still has the PDF printer, chosen, and every
// output command.
TEST_F(PrintDialogTest, WithoutPrintersThePdfPrinterRemains)
{
    frm印刷 d(nullptr, services({}));
    ASSERT_EQ(d.cboPrinter->count(), 1);
    EXPECT_EQ(d.cboPrinter->currentText(), U("PDF ファイル"));
    EXPECT_TRUE(d.cboPrinter->isEnabled());
    tick(d, 1);
    for (QPushButton* b : {d.cmdPrint, d.cmdExcelOut, d.cmdPrintAndExcelOut, d.cmdPreview})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
}

// Printing on "PDF ファイル" asks once for the PDF file (after the workbook's
// when both are written) and hands it to the run with the printer; a
// cancelled question runs nothing. The printer stays chosen for the next
// opening of the dialog.
TEST_F(PrintDialogTest, PrintingOnThePdfPrinterAsksForItsFileOnce)
{
    {
        frm印刷 d(nullptr, services());
        d.cboPrinter->setCurrentIndex(2);
        d.ApplySelectedPrinter();
    }
    frm印刷 d(nullptr, services());
    EXPECT_EQ(d.cboPrinter->currentText(), U("PDF ファイル")) << "the choice outlives the dialog";
    tick(d, 1);

    files.Answer({QString()});
    d.cmdPrint->click();
    EXPECT_EQ(main.PrintRuns, 0) << "no file, no run";
    ASSERT_EQ(files.Requests.size(), 1);
    const auto& r = files.Requests[0].Req;
    EXPECT_TRUE(files.Requests[0].Save);
    EXPECT_EQ(r.Title, U("PDFファイルの保存"));
    EXPECT_EQ(r.FileName, U("物件1.pdf"));
    ASSERT_EQ(r.Filters.size(), 1);
    EXPECT_EQ(r.Filters[0].second, QStringLiteral("*.pdf"));
    EXPECT_EQ(r.DefaultSuffix, QStringLiteral("pdf"));
    EXPECT_FALSE(r.ConfirmOverwrite) << "the dialog asks itself, after its checks of the file";

    const QString book = dir.filePath(U("物件1 熱負荷計算書.xlsx"));
    const QString pdf = dir.filePath(U("物件1.pdf"));
    files.Answer({book, pdf});
    d.cmdPrintAndExcelOut->click();
    ASSERT_EQ(files.Requests.size(), 3);
    EXPECT_EQ(files.Requests[1].Req.Title, U("Excelファイルの保存"));
    EXPECT_EQ(files.Requests[2].Req.Title, U("PDFファイルの保存"));
    EXPECT_EQ(main.PrintRuns, 1);
    EXPECT_EQ(main.LastMode, PrintRunMode::BookFilePrint);
    EXPECT_EQ(main.LastBookFileName, book);
    EXPECT_EQ(main.LastPrinterName, U("PDF ファイル"));
    EXPECT_EQ(main.LastPdfFileName, pdf);
}

TEST_F(PrintDialogTest, ChosenRoomsDecideTheReportsAndComeBackAfterAll)
{
    picker = [this](PrintPickerDialog& p) {
        EXPECT_TRUE(p.IsTicked(ids[0])); // preset from the flags
        p.SetTicked(ids[0], false);      // the room with the window goes
        return true;
    };
    frm印刷 d(nullptr, services());
    EXPECT_FALSE(d.ReportList().ItemOf(4).Greyed);
    tick(d, 4);
    d.optPrintRoomSelect[1]->click();
    EXPECT_TRUE(d.cmdPrintRoomSelect->isEnabled());
    d.cmdPrintRoomSelect->click();
    EXPECT_EQ(d.lblPrintRoomCount->text(), "2/3");
    EXPECT_FALSE(rooms().Item(ids[0])->PrintSelect());
    EXPECT_TRUE(d.ReportList().ItemOf(4).Greyed);
    EXPECT_FALSE(d.ReportList().ItemOf(4).Ticked);

    // "すべて" flags every room; "指定" brings the chosen ones back.
    d.optPrintRoomSelect[0]->click();
    EXPECT_EQ(d.lblPrintRoomCount->text(), "3/3");
    EXPECT_TRUE(rooms().Item(ids[0])->PrintSelect());
    EXPECT_FALSE(d.ReportList().ItemOf(4).Greyed);
    EXPECT_FALSE(d.ReportList().ItemOf(4).Ticked) << "available again, still unticked";
    d.optPrintRoomSelect[1]->click();
    EXPECT_EQ(d.lblPrintRoomCount->text(), "2/3");
    EXPECT_FALSE(rooms().Item(ids[0])->PrintSelect());

    // A cancelled picker changes no flag but re-evaluates.
    rooms().Item(ids[0])->SetPrintSelect(true);
    picker = [](PrintPickerDialog&) { return false; };
    d.cmdPrintRoomSelect->click();
    EXPECT_FALSE(d.ReportList().ItemOf(4).Greyed);
}

TEST_F(PrintDialogTest, HourPickersSetTheCaptionsAndTheStoredLists)
{
    {
        clsDocumentGeneral general;
        general.SetValueText(201, QStringLiteral("9,10,11,12,13,14,15,16"));
        general.SetValueText(202, QStringLiteral("8,9,10"));
    }
    hourPicker = [](PrintHourPickerDialog& p) {
        if (p.MaxSelectCount() == 4) {
            EXPECT_EQ(p.Message(), U("冷房での選択数は $ です。範囲内になるように選択してください。"));
            p.SetTimeList(QStringLiteral("10,14"));
        } else {
            p.SetTimeList(QStringLiteral("9"));
        }
        return true;
    };
    frm印刷 d(nullptr, services());
    d.cmdPrintTimeCool_Click();
    d.cmdPrintTimeHeat_Click();
    EXPECT_EQ(d.lblPrintTime[0]->text(), U("10, 14時, 最大時刻"));
    EXPECT_EQ(d.lblPrintTime[1]->text(), U("9時"));
    d.Unload();
    clsDocumentGeneral general;
    EXPECT_EQ(general.ValueText(203), QStringLiteral("10,14"));
    EXPECT_EQ(general.ValueText(204), QStringLiteral("9"));
}

TEST_F(PrintDialogTest, DateBoxesAreCheckedWhenLeft)
{
    frm印刷 d(nullptr, services());
    d.cboDateClass->setCurrentIndex(1);
    const std::tuple<int, const char*, const char*> cases[] = {
        {0, "", "1900"}, {0, "2100", "2100"}, {1, "13", "12"}, {1, "0", "1"}, {2, "32", "31"},
    };
    for (const auto& [box, text, expected] : cases) {
        d.txtDate[std::size_t(box)]->setText(U(text));
        d.txtDate_Validate(box);
        EXPECT_EQ(d.txtDate[std::size_t(box)]->text(), U(expected)) << box << text;
    }
}

// The month box and a margin box take every text a user gives them, typed
// key by key (full-width keys too), committed whole by an input method or
// pasted, and judge it whole when left with Tab: a number takes the box's
// precision ("05" as typed), the month is then bounded to 1-12, and a text
// that is no number, negative or too long for the box's two digits is
// refused with a message quoting it, the box keeping its value. An emptied
// month becomes "1" as before; an emptied margin stays empty.
TEST_F(PrintDialogTest, DateAndMarginBoxesJudgeTheWholeTextWhenLeft)
{
    // Results in the month box (before "07") and the margin box (before
    // "15"); "!N" no number, "!-" negative, "!P" more than two digits.
    const struct
    {
        const char* typed;
        const char* month;
        const char* margin;
    } cases[] = {
        {"2.5", "3", "3"},         {"１０", "10", "10"},     {"１．５", "2", "2"},       {"１３", "12", "13"},
        {"０", "1", "0"},          {"2,5", "!N", "!N"},      {"abc", "!N", "!N"},        {"12abc", "!N", "!N"},
        {"123", "!P", "!P"},       {"-5", "!-", "!-"},       {"1e1", "10", "10"},        {"05", "05", "05"},
        {"", "1", ""},
    };
    using UserEntry::Route;
    // Types Text over the selected text of Box as a user would; an empty
    // text is a Backspace over the selection whatever the route.
    auto enter = [](QWidget* box, Route route, const QString& text) {
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            UserEntry::Enter(box, route, text);
    };

    for (const auto& c : cases)
        for (Route route : UserEntry::Routes)
            for (bool marginBox : {false, true}) {
                const QString typed = U(c.typed);
                const QString expected = U(marginBox ? c.margin : c.month);
                const std::string where =
                    std::string(c.typed) + (marginBox ? " in the margin by " : " in the month by ") + UserEntry::RouteName(route);
                {
                    clsDocumentGeneral general;
                    general.SetValueText(1001, QStringLiteral("1"));
                    general.SetValueText(1003, QStringLiteral("07"));
                    general.SetValueText(1005, QStringLiteral("15"));
                }
                const qsizetype shownBefore = messages.Messages().size();
                frm印刷 d(nullptr, services());
                d.tabPage->setCurrentIndex(1);
                d.show();
                d.activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << where;
                QWidget* box = marginBox ? static_cast<QWidget*>(d.txtMargin[0]) : d.txtDate[1];
                QLineEdit* edit = marginBox ? d.txtMargin[0]->findChild<QLineEdit*>() : d.txtDate[1];
                box->setFocus(Qt::TabFocusReason);
                QApplication::processEvents(); // entering the box selects its text
                ASSERT_TRUE(box->hasFocus()) << where;
                enter(box, route, typed);
                QTest::keyClick(box, Qt::Key_Tab);
                ASSERT_FALSE(box->hasFocus()) << where;

                const QString before = marginBox ? QStringLiteral("15") : QStringLiteral("07");
                const bool refused = expected.startsWith('!');
                EXPECT_EQ(edit->text().trimmed().toStdString(), (refused ? before : expected).toStdString()) << where;
                if (marginBox) {
                    EXPECT_EQ(d.txtMargin[0]->value(), refused ? 15 : expected.isEmpty() ? -1 : expected.toInt())
                        << where;
                }
                if (refused) {
                    ASSERT_EQ(messages.Messages().size(), shownBefore + 1) << where;
                    EXPECT_EQ(messages.Messages().back().prompt, UserEntry::Refusal(expected, typed, 2)) << where;
                } else {
                    EXPECT_EQ(messages.Messages().size(), shownBefore) << where;
                }
                d.Unload();
                clsDocumentGeneral general;
                EXPECT_EQ(general.ValueText(marginBox ? 1005 : 1003).toStdString(),
                          (refused ? before : expected).toStdString())
                    << where;
                EXPECT_EQ(messages.Messages().size(), shownBefore + (refused ? 1 : 0)) << "judged once: " << where;
            }
}

// The up-down keys of a margin box step the number its whole text means,
// 1 at a time within 0-99, and may empty it below 0.
TEST_F(PrintDialogTest, MarginStepsFromTheWholeTypedNumber)
{
    frm印刷 d(nullptr, services());
    d.tabPage->setCurrentIndex(1);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    QSpinBox* box = d.txtMargin[2];
    QLineEdit* edit = box->findChild<QLineEdit*>();
    const struct
    {
        const char* typed;
        Qt::Key key;
        const char* shown;
    } cases[] = {
        {"１．５", Qt::Key_Up, "3"}, {"2.5", Qt::Key_Down, "2"}, {"98", Qt::Key_Up, "99"},
        {"99", Qt::Key_Up, "99"},   {"5", Qt::Key_Up, "6"},     {"0", Qt::Key_Down, ""},
        {"7", Qt::Key_Down, "6"},   {"", Qt::Key_Up, "0"},
    };
    for (const auto& c : cases) {
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        box->selectAll();
        if (*c.typed)
            UserEntry::TypeKeys(box, U(c.typed));
        else
            QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClick(box, c.key);
        EXPECT_EQ(edit->text().trimmed().toStdString(), c.shown) << c.typed;
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// A text still in its box is judged whole before the settings are stored,
// and a margin box hidden with its page while typed in is judged then.
TEST_F(PrintDialogTest, TextsStillInTheirBoxesAreJudgedBeforeStoring)
{
    clsDocumentGeneral().SetValueText(1001, QStringLiteral("1"));
    frm印刷 d(nullptr, services());
    d.tabPage->setCurrentIndex(1);
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.txtMargin[3]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    UserEntry::TypeKeys(d.txtMargin[3], QStringLiteral("2.5"));
    d.tabPage->setCurrentIndex(0);
    EXPECT_EQ(d.txtMargin[3]->value(), 3) << "judged when hidden with its page";
    d.tabPage->setCurrentIndex(1);
    d.txtDate[0]->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    UserEntry::TypeKeys(d.txtDate[0], U("２０２４．４"));
    d.Unload();
    clsDocumentGeneral general;
    EXPECT_EQ(general.ValueText(1002).toStdString(), "2024");
    EXPECT_EQ(general.ValueText(1008).toStdString(), "3");
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// A stored margin is read as the book reads it (the leading number with
// group commas by the one rule, halves to even) and survives opening and
// closing the dialog as the number it means; the box holds 0-99 mm, so a
// stored margin beyond is brought to the nearest end.
TEST_F(PrintDialogTest, StoredMarginsKeepTheNumberTheyMean)
{
    const struct
    {
        const char* stored;
        int shown; // -1: empty
        const char* text;
    } cases[] = {
        {"5.0", 5, "5"},   {"5", 5, "5"},     {"05", 5, "05"},   {" 7 ", 7, "7"},   {"1,0", 1, "1"},
        {"4.5", 4, "4"},   {"5.5", 6, "6"},   {"1e1", 10, "10"}, {"0", 0, "0"},     {"0.4", 0, "0"},
        {"99.4", 99, "99"}, {"150", 99, "99"}, {"1,000", 99, "99"}, {"1e999", 99, "99"}, {"-5", 0, "0"},
        {"-1e999", 0, "0"}, {"abc", 0, "0"}, {"", -1, ""},     {"  ", -1, ""},
    };
    for (const auto& c : cases) {
        const QString stored = QString::fromUtf8(c.stored);
        SCOPED_TRACE(c.stored);
        clsDocumentGeneral().SetValueText(1007, stored);
        {
            frm印刷 d(nullptr, services());
            EXPECT_EQ(d.txtMargin[2]->value(), c.shown);
            EXPECT_EQ(d.txtMargin[2]->findChild<QLineEdit*>()->text().trimmed(), QString::fromUtf8(c.text));
            d.Unload();
        }
        clsDocumentGeneral general;
        EXPECT_EQ(general.ValueText(1007), QString::fromUtf8(c.text));
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// A dialog destroyed with a text still in a date or a margin box (here
// without closing it first) judges nothing and shows nothing: no check of a
// box runs while the window goes.
TEST_F(PrintDialogTest, NoCheckRunsWhileTheDialogIsDestroyed)
{
    clsDocumentGeneral().SetValueText(1001, QStringLiteral("1"));
    for (bool marginBox : {false, true}) {
        SCOPED_TRACE(marginBox ? "margin" : "day");
        auto d = std::make_unique<frm印刷>(nullptr, services());
        d->tabPage->setCurrentIndex(1);
        d->show();
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
        QWidget* box = marginBox ? static_cast<QWidget*>(d->txtMargin[1]) : d->txtDate[2];
        box->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(box->hasFocus());
        UserEntry::TypeKeys(box, QStringLiteral("x"));
        d.reset();
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
}

TEST_F(PrintDialogTest, WorkbookOutputHandsOverAndOffersTheFile)
{
    AutumnSwitch = true;
    clsRegistry::Program().SaveFormSetting(nullptr, QStringLiteral("ExcelFileNameAddText"), U(" 熱負荷計算書"), true,
                                           QStringLiteral("Option"));
    const QString book = dir.filePath(U("物件1 熱負荷計算書.xlsx"));
    files.Answer({book});
    messages.Answer({MessageBoxService::Yes});
    frm印刷 d(nullptr, services());
    tick(d, 11);
    d.chkDocumentNamePrint->setChecked(true);
    d.cmdExcelOut->click();
    ASSERT_EQ(files.Requests.size(), 1);
    const auto& r = files.Requests[0].Req;
    EXPECT_TRUE(files.Requests[0].Save);
    EXPECT_EQ(r.Title, U("Excelファイルの保存"));
    EXPECT_EQ(r.FileName, U("物件1 熱負荷計算書.xlsx"));
    ASSERT_EQ(r.Filters.size(), 1);
    EXPECT_EQ(r.Filters[0].second, QStringLiteral("*.xlsx"));
    EXPECT_EQ(main.PrintRuns, 1);
    EXPECT_EQ(main.LastMode, PrintRunMode::BookFile);
    EXPECT_EQ(main.LastBookFileName, book);
    EXPECT_EQ(main.LastEntries[10].Kind, 11);
    EXPECT_EQ(main.LastEntries[10].Count, 6); // three rooms, autumn on
    EXPECT_EQ(main.LastEntries[0].Count, 0);
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, U("出力したExcelファイルを表示しますか?"));
    EXPECT_EQ(opened, QStringList{book});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    clsDocumentGeneral general;
    EXPECT_TRUE(general.ValueBoolean(1011)) << "settings stored before the run";
}

// Yes to showing the workbook where no program can be started for it: the
// user is told so, with the file's path, instead of nothing happening; the
// dialog ends as after any run. The buttons are pressed from the keyboard.
TEST_F(PrintDialogTest, ShowingTheWorkbookWithoutAProgramSaysSoWithItsPath)
{
    programForFiles = false;
    const QString book = dir.filePath(U("物件1 熱負荷計算書.xlsx"));
    for (const bool andPrint : {false, true}) {
        SCOPED_TRACE(andPrint ? "Excel出力＋印刷..." : "Excel出力...");
        files.Answer({book});
        messages.Answer({MessageBoxService::Yes, MessageBoxService::OK});
        const qsizetype shown = messages.Messages().size();
        opened.clear();
        frm印刷 d(nullptr, services());
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        tick(d, 1);
        QPushButton* button = andPrint ? d.cmdPrintAndExcelOut : d.cmdExcelOut;
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        QTest::keyClick(button, Qt::Key_Return);
        EXPECT_EQ(main.LastBookFileName, book);
        EXPECT_EQ(opened, QStringList{book});
        const QList<ScriptedMessageBox::Shown> asked = messages.Messages().mid(shown);
        ASSERT_EQ(asked.size(), 2);
        EXPECT_EQ(asked[0].prompt, U("出力したExcelファイルを表示しますか?"));
        EXPECT_EQ(asked[1].prompt, U("出力したExcelファイルを開くプログラムがないため、表示できませんでした。\r\n\r\n"
                                     "ファイルは '") + book + U("' に保存されています。"));
        EXPECT_EQ(asked[1].style, MessageBoxService::Exclamation);
        EXPECT_EQ(d.result(), QDialog::Accepted);
        EXPECT_FALSE(d.isVisible());
    }
}

TEST_F(PrintDialogTest, NothingRunsWhenAFileIsMissingOrInUse)
{
    frm印刷 d(nullptr, services());
    tick(d, 1);

    // The workbook file is open in another program.
    const QString book = dir.filePath(QStringLiteral("open.xlsx"));
    QFile f(book);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    FileShareLock held;
    ASSERT_TRUE(held.OpenReadDenyWrite(book));
    files.Answer({book});
    d.cmdExcelOut->click();
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages()[0].prompt, "'" + book + U("' は既に開いていますので出力できません。"));
    held.Close();

    // The save dialog cancelled: nothing, no message.
    files.Answer({QString()});
    d.cmdPrintAndExcelOut->click();
    EXPECT_EQ(messages.Messages().size(), 1);

    // The template held by another program, then gone.
    ASSERT_TRUE(held.OpenReadDenyWrite(templateFile));
    d.cmdPrint->click();
    ASSERT_EQ(messages.Messages().size(), 2);
    EXPECT_EQ(messages.Messages()[1].prompt, "'" + templateFile + U("' は既に開いていますので出力できません。"));
    held.Close();
    QFile::remove(templateFile);
    d.cmdPrint->click();
    ASSERT_EQ(messages.Messages().size(), 3);
    EXPECT_EQ(messages.Messages()[2].prompt,
              "'" + templateFile + U("' が存在しません。\r\n\r\nファイルを確認して下さい。"));
    EXPECT_EQ(messages.Messages()[2].style, MessageBoxService::Exclamation);
    EXPECT_EQ(main.PrintRuns, 0);
    EXPECT_TRUE(opened.isEmpty());
}

// A file chosen for the workbook or for the PDF printer is checked as soon
// as it is chosen: a read-only one (mode 0444, which root is refused as
// well) gets one message that names it, with no overwrite question and no
// run, the dialog shown and the file as it was; a writable one that exists
// is overwritten only when the user says so.
TEST_F(PrintDialogTest, AChosenFileIsCheckedBeforeTheOverwriteQuestion)
{
    const QString book = dir.filePath(U("物件1 熱負荷計算書.xlsx"));
    const QString pdf = dir.filePath(U("物件1.pdf"));
    auto makeFile = [](const QString& path, bool readOnly) {
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("the earlier file");
        f.close();
        if (readOnly) {
            ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }
    };
    auto unchanged = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) && f.readAll() == "the earlier file" &&
               !(QFileInfo(path).permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    };
    const struct
    {
        const char* button;
        bool onPdfPrinter;
        bool bookReadOnly;
        bool pdfReadOnly;
    } cases[] = {
        {"Excel出力...", false, true, false},
        {"Excel出力＋印刷...", true, true, false},
        {"Excel出力＋印刷...", true, false, true},
        {"印刷", true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << (c.bookReadOnly ? " onto a read-only workbook" : " onto a read-only PDF"));
        makeFile(book, c.bookReadOnly);
        makeFile(pdf, c.pdfReadOnly);
        frm印刷 d(nullptr, services());
        d.cboPrinter->setCurrentIndex(c.onPdfPrinter ? 2 : 0);
        d.ApplySelectedPrinter();
        tick(d, 1);
        const bool withBook = QString::fromUtf8(c.button).startsWith(QStringLiteral("Excel"));
        QStringList answers;
        if (withBook)
            answers << book;
        if (c.onPdfPrinter && !c.bookReadOnly)
            answers << pdf;
        files.Answer(answers);
        // Yes to the question about the writable workbook, OK to the refusal.
        if (withBook && !c.bookReadOnly)
            messages.Answer({MessageBoxService::Yes});
        messages.Answer({MessageBoxService::OK});
        const qsizetype shown = messages.Messages().size();
        for (QPushButton* b : {d.cmdExcelOut, d.cmdPrintAndExcelOut, d.cmdPrint})
            if (b->text() == QString::fromUtf8(c.button))
                b->click();
        const QString readOnly = c.bookReadOnly ? book : pdf;
        const QList<ScriptedMessageBox::Shown> asked = messages.Messages().mid(shown);
        ASSERT_EQ(asked.size(), withBook && !c.bookReadOnly ? 2 : 1);
        EXPECT_EQ(asked.back().prompt, "'" + readOnly + U("' は読み取り専用です。保存できません。"));
        EXPECT_EQ(asked.back().style, MessageBoxService::Exclamation);
        EXPECT_EQ(main.PrintRuns, 0) << "nothing built";
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_TRUE(unchanged(readOnly));
        QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
    }

    // A writable file that exists: the question, titled as the save dialog
    // it was chosen in; No opens that dialog again at the file chosen
    // (cancelled here: nothing runs), the run follows Yes only.
    makeFile(book, false);
    frm印刷 d(nullptr, services());
    tick(d, 1);
    files.Answer({book, QString(), book});
    messages.Answer({MessageBoxService::No, MessageBoxService::Yes, MessageBoxService::No});
    const qsizetype shown = messages.Messages().size();
    const qsizetype chooser = files.Requests.size();
    d.cmdExcelOut->click();
    EXPECT_EQ(main.PrintRuns, 0);
    EXPECT_NE(d.result(), QDialog::Accepted);
    ASSERT_EQ(files.Requests.size(), chooser + 2) << "No goes back to the save dialog";
    const FileDialogService::Request& again = files.Requests[chooser + 1].Req;
    EXPECT_EQ(again.Title, U("Excelファイルの保存"));
    EXPECT_EQ(QDir(again.InitialFolder).filePath(again.FileName), book) << "at the file chosen";
    d.cmdExcelOut->click();
    EXPECT_EQ(main.PrintRuns, 1);
    const QList<ScriptedMessageBox::Shown> asked = messages.Messages().mid(shown);
    ASSERT_EQ(asked.size(), 3); // twice the question, then whether to show the file
    EXPECT_EQ(asked[0].prompt, book + U(" は既に存在します。\r\n\r\n上書きしますか?"));
    EXPECT_EQ(asked[0].style, MessageBoxService::YesNo | MessageBoxService::Exclamation);
    EXPECT_EQ(asked[0].title, U("Excelファイルの保存"));
    EXPECT_EQ(asked[1].prompt, asked[0].prompt);

    // The PDF printer's file: the question carries the PDF's title.
    makeFile(pdf, false);
    frm印刷 p(nullptr, services());
    p.cboPrinter->setCurrentIndex(2);
    p.ApplySelectedPrinter();
    tick(p, 1);
    files.Answer({pdf, pdf});
    messages.Answer({MessageBoxService::No, MessageBoxService::Yes});
    const qsizetype shownPdf = messages.Messages().size();
    p.cmdPrint->click();
    const QList<ScriptedMessageBox::Shown> askedPdf = messages.Messages().mid(shownPdf);
    ASSERT_EQ(askedPdf.size(), 2) << "No, the save dialog again, Yes";
    for (const ScriptedMessageBox::Shown& q : askedPdf) {
        EXPECT_EQ(q.prompt, pdf + U(" は既に存在します。\r\n\r\n上書きしますか?"));
        EXPECT_EQ(q.title, U("PDFファイルの保存"));
    }
    EXPECT_EQ(main.PrintRuns, 2);
    EXPECT_EQ(main.LastPdfFileName, pdf);
}

// The document lies in a folder that takes no files (mode 0555, which
// root is refused as well): the save dialogs of the workbook and of the PDF
// printer open elsewhere, and a file chosen in that folder is refused as
// soon as it is chosen, naming the folder, with nothing built and the dialog
// shown. Once the folder takes files again it is proposed.
TEST_F(PrintDialogTest, AFolderThatTakesNoFilesIsNeitherProposedNorTaken)
{
    const QString folder = dir.filePath(U("読取専用"));
    ASSERT_TRUE(QDir().mkpath(folder));
    bool written = false;
    ASSERT_TRUE(m.file.document().DataAccess().FileSaveAs(folder + U("/ビルA.qvkel"), written, false, true));
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser |
                                        QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(folder, readOnly));
    struct Writable
    {
        QString folder;
        ~Writable() { QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner); }
    } restore{folder};

    const struct
    {
        const char* button;
        bool onPdfPrinter;
        const char* file;
    } cases[] = {
        {"Excel出力...", false, "ビルA 熱負荷計算書.xlsx"},
        {"印刷", true, "ビルA.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        frm印刷 d(nullptr, services());
        d.cboPrinter->setCurrentIndex(c.onPdfPrinter ? 2 : 0);
        d.ApplySelectedPrinter();
        tick(d, 1);
        d.show();
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        const QString chosen = folder + "/" + U(c.file);
        files.Answer({chosen});
        messages.Answer({MessageBoxService::OK});
        const qsizetype shown = messages.Messages().size();
        const qsizetype chooser = files.Requests.size();
        for (QPushButton* b : {d.cmdExcelOut, d.cmdPrint})
            if (b->text() == U(c.button)) {
                b->setFocus();
                QTest::keyClick(b, Qt::Key_Return);
            }
        ASSERT_EQ(files.Requests.size(), chooser + 1);
        EXPECT_NE(QDir(files.Requests.back().Req.InitialFolder), QDir(folder)) << "not proposed";
        const QList<ScriptedMessageBox::Shown> asked = messages.Messages().mid(shown);
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked[0].prompt, U("フォルダ '") + folder + U("' は読み取り専用です。'") + U(c.file) +
                                       U("' を保存できません。"));
        EXPECT_EQ(asked[0].style, MessageBoxService::Exclamation);
        EXPECT_EQ(main.PrintRuns, 0) << "nothing built";
        EXPECT_TRUE(d.isVisible());
        EXPECT_FALSE(QFile::exists(chosen));
    }

    ASSERT_TRUE(QFile::setPermissions(folder, readOnly | QFile::WriteOwner | QFile::WriteUser));
    frm印刷 d(nullptr, services());
    tick(d, 1);
    files.Answer({QString()});
    d.cmdExcelOut->click();
    ASSERT_FALSE(files.Requests.isEmpty());
    EXPECT_EQ(QDir(files.Requests.back().Req.InitialFolder), QDir(folder)) << "a folder that takes files is proposed";
}

TEST_F(PrintDialogTest, PrintAndPreviewRunWithoutAFileName)
{
    main.RunResult = false;
    {
        frm印刷 d(nullptr, services());
        tick(d, 2);
        d.cmdPreview->click();
        EXPECT_EQ(main.LastMode, PrintRunMode::Preview);
        EXPECT_TRUE(main.LastBookFileName.isEmpty());
        EXPECT_EQ(d.result(), QDialog::Rejected) << "a preview does not end the dialog";
        d.cmdPrint->click();
        EXPECT_EQ(main.LastMode, PrintRunMode::Print);
        EXPECT_EQ(main.PrintRuns, 2);
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_TRUE(messages.Messages().isEmpty()) << "a failed run asks nothing";
    // The template compiled into the program is always there and free.
    {
        frm印刷::Services builtIn = services();
        builtIn.TemplatePath.clear();
        frm印刷 d(nullptr, builtIn);
        tick(d, 1);
        d.cmdPreview->click();
        EXPECT_EQ(main.PrintRuns, 3);
        EXPECT_TRUE(messages.Messages().isEmpty());
    }
    // The printer picked stays the program's printer.
    frm印刷 d(nullptr, services());
    d.cboPrinter->setCurrentIndex(0);
    d.ApplySelectedPrinter();
    EXPECT_EQ(PrinterChoice::Current(services().Printers), U("プリンタ2"));
}

TEST_F(PrintDialogTest, PreviewShowsTheDialogAgainAndClosingStoresTheSettings)
{
    frm印刷 d(nullptr, services());
    tick(d, 1);
    d.chkDocumentNamePrint->setChecked(true);
    int showings = 0;
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, &d, [&] {
        if (!d.isVisible())
            return;
        ++showings;
        if (showings == 1)
            d.cmdPreview->click();
        else
            d.cmdClose->click();
    });
    user.start();
    d.ShowModal();
    user.stop();
    EXPECT_EQ(showings, 2);
    EXPECT_EQ(main.PrintRuns, 1);
    EXPECT_EQ(main.LastMode, PrintRunMode::Preview);
    EXPECT_TRUE(d.ReportList().ItemOf(1).Ticked) << "the choices stay for the second showing";
    clsDocumentGeneral general;
    EXPECT_TRUE(general.ValueBoolean(1011));
}

} // namespace

// The bottom row's captions keep room on both sides, the dialog keeps its
// size whichever tab is shown, and the margins typed are judged whole when
// the settings are stored: plain digits as typed, anything else refused.
TEST_F(PrintDialogTest, ButtonsFitTheSizeStaysAcrossTabsAndMarginsKeepTheirText)
{
    clsDocumentGeneral().SetValueText(1005, QStringLiteral("05"));
    frm印刷 d(nullptr, services());
    d.show();
    for (QPushButton* b : {d.cmdPreview, d.cmdPrintAndExcelOut, d.cmdExcelOut, d.cmdPrint, d.cmdClose})
        EXPECT_GE(b->width(), b->fontMetrics().horizontalAdvance(b->text()) + 20) << b->text().toStdString();
    const QSize minimum = d.layout()->minimumSize();
    const QSize size = d.size();
    d.tabPage->setCurrentIndex(1);
    QApplication::processEvents();
    EXPECT_EQ(d.layout()->minimumSize(), minimum);
    EXPECT_EQ(d.size(), size);

    QLineEdit* top = d.txtMargin[0]->findChild<QLineEdit*>();
    EXPECT_EQ(top->text(), QStringLiteral("05"));
    QLineEdit* bottom = d.txtMargin[1]->findChild<QLineEdit*>();
    bottom->selectAll();
    QTest::keyClicks(d.txtMargin[1], QStringLiteral("07"));
    d.txtMargin[1]->clearFocus();
    QTest::keyClicks(d.txtMargin[2], QStringLiteral("1x2"));
    d.Unload();
    clsDocumentGeneral general;
    EXPECT_EQ(general.ValueText(1005), QStringLiteral("05"));
    EXPECT_EQ(general.ValueText(1006), QStringLiteral("07"));
    EXPECT_EQ(general.ValueText(1007), QString()) << "a text that is no number is refused whole";
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_EQ(messages.Messages().front().prompt, U("「1x2」は数値ではありません。元の値のままです。"));
}

// By the keyboard alone: Enter (either key) presses the focused button, and
// Ctrl+Tab and Ctrl+Shift+Tab switch the two pages from the list and from
// the buttons.
TEST_F(PrintDialogTest, EnterPressesTheFocusedButtonAndCtrlTabSwitchesThePages)
{
    frm印刷 d(nullptr, services());
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.cmdPrintItemAllSelect->setFocus();
    QTest::keyClick(d.cmdPrintItemAllSelect, Qt::Key_Return);
    EXPECT_GT(d.ReportList().TickedCount(), 0);
    d.cmdPrintItemAllDeSelect->setFocus();
    QTest::keyClick(d.cmdPrintItemAllDeSelect, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(d.ReportList().TickedCount(), 0);

    const Qt::KeyboardModifiers back = Qt::ControlModifier | Qt::ShiftModifier;
    const struct {
        QWidget* focus;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int page;
    } steps[] = {{d.lvwPrintItem, Qt::Key_Tab, Qt::ControlModifier, 1},
                 {d.cmdClose, Qt::Key_Tab, Qt::ControlModifier, 0},
                 {d.cboPrinter, Qt::Key_Backtab, back, 1},
                 {d.txtMargin[0], Qt::Key_Backtab, back, 0}};
    for (const auto& s : steps) {
        s.focus->setFocus();
        ASSERT_TRUE(s.focus->hasFocus()) << s.page;
        QTest::keyClick(QApplication::focusWidget(), s.key, s.modifiers);
        EXPECT_EQ(d.tabPage->currentIndex(), s.page);
        EXPECT_TRUE(d.fraPage[s.page]->isVisible());
    }

    d.cmdClose->setFocus();
    QTest::keyClick(d.cmdClose, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
}

// The print dialog's help says what the dialog keeps (not the report ticks)
// and, as every help page, describes no file output that no menu reaches.
TEST(PrintDialogHelp, SaysWhatIsKeptAndOnlyWhatTheUserReaches)
{
    auto text = [](const QString& name) {
        QFile file(QStringLiteral(":/help/") + name);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QTextDocument document;
        document.setHtml(QString::fromUtf8(file.readAll()));
        return document.toPlainText();
    };
    const QString page = text(QStringLiteral("70.html"));
    const struct
    {
        const char* phrase;
        bool present;
        const char* why;
    } cases[] = {
        {"設定は物件に保存され、次回も使われます", false, "the report ticks are not kept"},
        {"帳票のチェックは保存されません", true, "the ticks come back empty"},
        {"物件に保存され", true, "hours, date, margins and project name are"},
        {"プログラムを終了するまで", true, "the printer is kept for the program run"},
        {"PDF ファイル", true, "the PDF printer"},
        {"CSV", false, "the room list file is reached by no menu"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(page.contains(U(c.phrase)), c.present) << c.why;
    const QRegularExpression fileOutput(QStringLiteral("(?<!Excel)ファイル出力"));
    for (const QString& name : QDir(QStringLiteral(":/help")).entryList({QStringLiteral("*.html")}))
        EXPECT_FALSE(text(name).contains(fileOutput)) << name.toStdString();
}

// The dialog opens centred on the main window every time: after closing,
// after a print on the PDF printer and after a workbook.
TEST_F(PrintDialogTest, OpensCentredOnTheMainWindowEveryTime)
{
    QWidget& owner = *main.Window();
    owner.setGeometry(40, 30, 760, 560);
    owner.show();
    std::vector<QRect> shownAt;
    auto open = [&](const std::function<void(frm印刷&)>& act) {
        frm印刷 d(&owner, services());
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, &d, [&] {
            if (!d.isVisible())
                return;
            user.stop();
            shownAt.push_back(d.frameGeometry());
            act(d);
        });
        user.start();
        d.ShowModal();
    };
    open([](frm印刷& d) { d.cmdClose->click(); });
    open([this](frm印刷& d) {
        d.cboPrinter->setCurrentIndex(d.cboPrinter->count() - 1);
        tick(d, 1);
        files.Answer({dir.filePath(QStringLiteral("a.pdf"))});
        d.cmdPrint->click();
    });
    open([this](frm印刷& d) {
        tick(d, 1);
        files.Answer({dir.filePath(QStringLiteral("a.xlsx"))});
        messages.Answer({MessageBoxService::No});
        d.cmdExcelOut->click();
    });
    open([](frm印刷& d) { d.cmdClose->click(); });
    ASSERT_EQ(shownAt.size(), 4u);
    const QPoint centre = owner.frameGeometry().center();
    for (size_t i = 0; i < shownAt.size(); ++i) {
        EXPECT_LE((shownAt[i].center() - centre).manhattanLength(), 2) << "opening " << i + 1;
        EXPECT_EQ(shownAt[i], shownAt[0]) << "opening " << i + 1;
    }
}
