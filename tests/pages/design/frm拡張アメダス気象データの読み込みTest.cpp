// The weather-day import dialog on synthetic Expanded AMeDAS folders written
// byte by byte: the lists, the chosen days, the chart, the folder chooser
// and the stations whose records lack days or cannot be read.
#include "pages/design/frm拡張アメダス気象データの読み込み.h"

#include "calc/EawdTestFiles.h"
#include "data/clsRegistry.h"
#include "platform/ScriptedMessageBox.h"
#include "ui/modBrowseForFolder.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The writer of the synthetic files is shared with the reader's tests.
#include "calc/EawdTestFiles.cpp"

namespace {

using namespace EawdTestFiles;
using Dialog = frm拡張アメダス気象データの読み込み;

// Ends each line with CR LF, the last one too, so bytes appended to the result start a line of
// their own. The case of a list cut in the middle relies on this.
QByteArray lines(std::initializer_list<QByteArray> ls)
{
    QByteArray out;
    for (const QByteArray& l : ls)
        out += l + "\r\n";
    return out;
}

// Sets just the three fields the tests look at. The others keep the defaults of Station, so a test
// that needs another field must set it on the result.
Station station(const char* number, const char* name, const char* prefecture)
{
    Station s;
    s.number = number;
    s.name = QString::fromUtf8(name);
    s.prefecture = QString::fromUtf8(prefecture);
    return s;
}

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Gives each test its own settings file, data folder, folder chooser and message box, so that a
// dialog under test neither touches the user's settings nor waits for an answer. A test writes a
// folder, stores or chooses its path, and then calls Load on a dialog.
class EawdImportDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, settings.filePath(QStringLiteral("registry.ini")));
        // The lambda reads chosenFolder when the dialog asks, not now, so a test can point it to
        // another folder before each click. It holds a pointer to the fixture, which is why the
        // earlier chooser is kept for TearDown.
        previousChooser = modBrowseForFolder::SetFolderChooser(
            [this](QWidget*, const QString&, const QString&) { return chosenFolder; });
    }
    void TearDown() override
    {
        // Must happen while the fixture still exists, because the installed lambda reads one of
        // its members.
        modBrowseForFolder::SetFolderChooser(previousChooser);
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
    }
    // Three stations: 001 and 002 in 北海道, 003 in 東京都. Station 2 has no
    // readable summer day of type 8; station 3's record is cut short.
    void writeFolder(const QString& root, bool lowerCase)
    {
        // On a file system that tells letter case apart these are different paths, so the two
        // spellings check that the dialog finds the files under either one.
        const QString list = lowerCase ? S("ead/stninfo.dat") : S("EAD/StnInfo.dat");
        const QString design =
            lowerCase ? S("pro/dsk_img/ruzodo/bin/dac8100.wea") : S("PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea");
        WriteFile(root + u'/' + list, lines({StationLine(station("001", "稚内", "北海道")),
                                             StationLine(station("002", "札幌", "北海道")),
                                             StationLine(station("003", "東京", "東京都"))}));
        // The callback edits the days by their type. One blank temperature, the sixth of the day,
        // is enough to make type 8 unusable. The autumn day, type 11, is moved to 2 October so
        // that its date label shows which station was read.
        const QByteArray second = Record([](int type, Day& d) {
            if (type == 8)
                d.T[5] = "   ";
            if (type == 11) {
                d.month = "10";
                d.day = "02";
            }
        });
        // The records follow one another in station order, so the position in the file decides
        // whose days they are. Cutting the last one to 3000 bytes damages station 3 and leaves the
        // two before it whole.
        WriteFile(root + u'/' + design, Record() + second + Record().left(3000));
    }
    void setFolderSetting(const QString& folder)
    {
        // The form, key and section given here must match those in folderSetting, or a test would
        // read back a different entry from the one it stored.
        clsRegistry::Program().SaveFormSetting(nullptr, S("EawdFolder"), folder, true, S("Option"));
    }
    QString folderSetting() const
    {
        return clsRegistry::Program().GetFormSetting(nullptr, S("EawdFolder"), S("(none)"), true, S("Option"));
    }
    // The item data hold station numbers or day types, which stay the same when an entry is left
    // out and the positions shift.
    static QList<int> itemData(const QComboBox* c)
    {
        QList<int> out;
        for (int i = 0; i < c->count(); ++i)
            out << c->itemData(i).toInt();
        return out;
    }
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user. The signal is therefore emitted by hand, after the index has changed.
    static void choose(QComboBox* c, int index)
    {
        c->setCurrentIndex(index);
        emit c->activated(index);
    }

    QTemporaryDir settings;
    QTemporaryDir data;
    QString chosenFolder;
    modBrowseForFolder::FolderChooser previousChooser;
    ScriptedMessageBox messages;
};

TEST_F(EawdImportDialog, AFolderInEitherLetterCaseOpensOnTheFirstStationAndItsFirstDays)
{
    for (bool lower : {false, true}) {
        // A new folder for each pass keeps the files of one spelling from being found in the pass
        // for the other.
        QTemporaryDir folder;
        writeFolder(folder.path(), lower);
        setFolderSetting(folder.path());
        Dialog d;
        d.Load();
        // Two prefectures and the entry for no choice in front of them make three.
        EXPECT_EQ(d.cboLocationPrefectureNames->count(), 3) << lower;
        EXPECT_EQ(d.cboLocationPrefectureNames->currentText(), S("(指定なし)")) << lower;
        // Station 3 is listed although its record is cut short: the list comes from the station
        // file, and the damage shows once the station is chosen.
        EXPECT_EQ(itemData(d.cboLocationNames), (QList<int>{1, 2, 3})) << lower;
        EXPECT_EQ(d.cboLocationNames->currentText(), S("[001] 稚内")) << lower;
        EXPECT_EQ(itemData(d.cboSummerDataType), (QList<int>{7, 8, 9, 10})) << lower;
        EXPECT_EQ(itemData(d.cboWinterDataType), (QList<int>{1, 2, 3, 4, 5, 6})) << lower;
        EXPECT_EQ(d.cboSummerDataType->currentText(), S("h-t基準  危険率=0.5%")) << lower;
        // Autumn has a single day type, 11, so it is shown in a label where summer and winter have
        // lists.
        EXPECT_EQ(d.lblAutumnDataType->text(), S("Js-t基準  危険率=N/A")) << lower;
        EXPECT_EQ(d.lblSummerDataDate->text(), S("08月07日")) << lower;
        EXPECT_TRUE(d.cmdOk->isEnabled()) << lower;
        ASSERT_TRUE(d.SummerDayData() && d.AutumnDayData() && d.WinterDayData()) << lower;
        EXPECT_EQ(d.SummerDayData()->DayDataType(), 7);
        EXPECT_EQ(d.WinterDayData()->DayDataType(), 1);
        // The chart: 24 hours of each day; T = 300 + h tenths above -50.
        for (QLineSeries* s : d.TemperatureSeries) {
            ASSERT_EQ(s->count(), 24);
            // The hours count from 1, so point 0 is hour 1 and point 23 is hour 24.
            EXPECT_DOUBLE_EQ(s->at(0).x(), 1);
            // For the last point h is 23: 300 + 23 = 323 tenths, or 32.3, and 32.3 - 50 = -17.7,
            // the same as -20 + 2.3. The tolerance absorbs binary rounding of the tenths.
            EXPECT_NEAR(s->at(23).y(), -20 + 2.3, 1e-9);
        }
    }
}

// Opened without data and given its folder by 参照..., and then at the
// smallest size it can be given, the dialog shows every day-type entry and
// every hour of the chart whole; its folder box looks as read-only as it is.
TEST_F(EawdImportDialog, ListsAndHoursAreShownWholeAndTheFolderBoxLooksReadOnly)
{
    QTemporaryDir nothing;
    // The dialog starts with empty lists so that the boxes get their first layout without entries.
    // Entries that arrive later must still fit.
    setFolderSetting(nothing.path());
    writeFolder(data.path(), false);
    Dialog d;
    d.Load();
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    ASSERT_EQ(d.cboSummerDataType->count(), 0);
    chosenFolder = data.path();
    d.cmdRefFolderPath->click();
    ASSERT_EQ(d.cboSummerDataType->count(), 4);
    for (bool smallest : {false, true}) {
        SCOPED_TRACE(smallest ? "smallest" : "as opened");
        if (smallest)
            d.resize(d.minimumSizeHint());
        // Lets the layout and the chart take up the new size before anything is measured.
        QApplication::processEvents();
        for (QComboBox* c : {d.cboSummerDataType, d.cboWinterDataType})
            for (int i = 0; i < c->count(); ++i) {
                c->setCurrentIndex(i);
                QStyleOptionComboBox option;
                option.initFrom(c);
                option.currentText = c->currentText();
                // The edit field is the part of the box left for text, without the frame and the
                // arrow. Comparing the text with the width of the whole box would pass even where
                // the arrow covers its end.
                const QRect field =
                    c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
                EXPECT_GE(field.width(), c->fontMetrics().horizontalAdvance(c->currentText()))
                    << c->objectName().toStdString() << " " << c->currentText().toStdString();
            }
        // The axis labels as the chart lays them out (a label without room
        // is cut to "...").
        QStringList labels;
        // The chart's axis labels are text items in its scene, so their text is read there as it
        // is drawn, after any shortening.
        for (QGraphicsItem* item : d.chtTemperature->chart()->scene()->items())
            if (auto* text = dynamic_cast<QGraphicsTextItem*>(item); text && text->isVisible())
                labels << text->toPlainText();
        // A shortened label no longer equals its number: if 12 were drawn as "...", the list would
        // lack "12" and the check for that hour would fail.
        for (int h = 1; h <= 24; ++h)
            EXPECT_TRUE(labels.contains(QString::number(h))) << h << ": " << labels.join(u'|').toStdString();
    }

    // Read-only, on the button face like every box shown for information.
    EXPECT_TRUE(d.txtFolderPath->isReadOnly());
    EXPECT_EQ(d.txtFolderPath->palette().color(QPalette::Base), d.palette().color(QPalette::Button));
    EXPECT_EQ(d.txtFolderPath->focusPolicy() & Qt::TabFocus, 0) << "Tab passes it by";
}

TEST_F(EawdImportDialog, AMissingDayTypeIsLeftOutAndADamagedStationOffersNothing)
{
    writeFolder(data.path(), false);
    setFolderSetting(data.path());
    Dialog d;
    d.Load();
    choose(d.cboLocationNames, 1); // 札幌: no day of type 8
    // Just the type with the blank hour is missing; the other days of the same record stay on
    // offer.
    EXPECT_EQ(itemData(d.cboSummerDataType), (QList<int>{7, 9, 10}));
    EXPECT_EQ(d.lblAutumnDataDate->text(), S("10月02日"));
    EXPECT_TRUE(d.cmdOk->isEnabled());
    // Index 2 of 7, 9, 10 is type 10. In a full list it would be type 9, so the next check also
    // shows that the type comes from the entry and not from its position.
    choose(d.cboSummerDataType, 2);
    EXPECT_EQ(d.SummerDayData()->DayDataType(), 10);

    choose(d.cboLocationNames, 2); // 東京: record cut short
    EXPECT_FALSE(d.cboSummerDataType->isEnabled());
    EXPECT_FALSE(d.cboWinterDataType->isEnabled());
    EXPECT_EQ(d.lblSummerDataDate->text(), S("-"));
    EXPECT_EQ(d.lblAutumnDataType->text(), S("-"));
    EXPECT_FALSE(d.cmdOk->isEnabled());
    EXPECT_FALSE(d.SummerDayData());
    // The series keep their points when no day is chosen, but the values drop to 0, so no curve of
    // the station chosen before remains.
    for (QLineSeries* s : d.TemperatureSeries)
        EXPECT_DOUBLE_EQ(s->at(12).y(), 0);
    // The load button cannot be forced while no day is chosen.
    d.cmdOk_Click();
    EXPECT_FALSE(d.OK());
}

TEST_F(EawdImportDialog, ThePrefectureNarrowsTheStationsAndTheStationKeepsTheDayTypes)
{
    writeFolder(data.path(), false);
    setFolderSetting(data.path());
    Dialog d;
    d.Load();
    // A type other than the first is chosen, so that a list falling back to its first entry would
    // be noticed below.
    choose(d.cboSummerDataType, 2); // type 9
    choose(d.cboLocationPrefectureNames, d.cboLocationPrefectureNames->findText(S("北海道")));
    EXPECT_EQ(itemData(d.cboLocationNames), (QList<int>{1, 2}));
    choose(d.cboLocationNames, 1);
    // 札幌 has no type 8, so type 9 moves from index 2 to index 1 of its list. The choice has to be
    // carried over by type; keeping the index would give type 10.
    EXPECT_EQ(d.cboSummerDataType->currentData().toInt(), 9);

    const clsEawdLoadDataInformation info = d.LoadDataInformation();
    EXPECT_EQ(info.LocationPrefectureName, S("北海道"));
    EXPECT_EQ(info.LocationName, S("札幌"));
    // This is the station's number, not its place in the list, where 札幌 has index 1.
    EXPECT_EQ(info.LocationNnumber, 2);
    EXPECT_EQ(info.SummerDayDataType, 9);
    EXPECT_EQ(info.AutumnDayDataType, 11);
    EXPECT_EQ(info.WinterDayDataType, 1);

    // A new dialog with that choice preselects it.
    Dialog again;
    // The choice is handed over before Load, which fills the lists and selects from it.
    again.SetLoadDataInformation(info);
    again.Load();
    EXPECT_EQ(again.cboLocationPrefectureNames->currentText(), S("北海道"));
    EXPECT_EQ(again.cboLocationNames->currentData().toInt(), 2);
    EXPECT_EQ(again.cboSummerDataType->currentData().toInt(), 9);
}

TEST_F(EawdImportDialog, TheChosenFolderIsStoredOnlyByTheLoadButton)
{
    QTemporaryDir empty;
    setFolderSetting(empty.path());
    Dialog d;
    d.Load();
    EXPECT_FALSE(d.cboLocationNames->isEnabled());
    EXPECT_FALSE(d.cmdOk->isEnabled());

    // A folder without data: the warning names it.
    chosenFolder = empty.path() + S("/nothing");
    d.cmdRefFolderPath_Click();
    // The count covers Load as well: a stored folder without data brings up no message box, and
    // just the folder chosen by hand does.
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages()[0].prompt.startsWith(chosenFolder));
    EXPECT_TRUE(messages.Messages()[0].prompt.endsWith(S("上記のパスに、拡張アメダス気象データは見つかりませんでした。")));
    // Titled with the program's title (the empty title).
    EXPECT_TRUE(messages.Messages()[0].title.isEmpty()) << messages.Messages()[0].title.toStdString();

    writeFolder(data.path(), true);
    chosenFolder = data.path();
    d.cmdRefFolderPath_Click();
    EXPECT_EQ(d.txtFolderPath->text(), data.path());
    EXPECT_TRUE(d.cmdOk->isEnabled());
    // An invalid folder now keeps the valid one.
    chosenFolder = empty.path();
    d.cmdRefFolderPath_Click();
    EXPECT_EQ(d.txtFolderPath->text(), data.path());
    // The lists stay along with the path, so the folder shown and the stations offered still
    // belong together.
    EXPECT_EQ(d.cboLocationNames->count(), 3);

    d.cmdCancel_Click();
    EXPECT_FALSE(d.OK());
    // The setting still holds the folder stored before the dialog opened, although another one was
    // chosen and read.
    EXPECT_EQ(folderSetting(), empty.path());
    // Called on the same dialog after Cancel: the days chosen are still there, so the load
    // button's handler accepts them and now stores the folder.
    d.cmdOk_Click();
    EXPECT_TRUE(d.OK());
    EXPECT_EQ(folderSetting(), data.path());
}

// Empty lists are never left unexplained: the default folder, a stored
// folder and a chosen folder without data each say below the lists that no
// data was found there, with what the reader found wrong; a folder with
// data takes the word away.
TEST_F(EawdImportDialog, AFolderWithoutDataSaysSoBelowTheLists)
{
    const QString word = S("このフォルダに拡張アメダス気象データは見つかりませんでした。"
                           "「参照...」でデータのあるドライブまたはフォルダを選んでください。");
    QTemporaryDir empty;
    // Both files exist here and the design-day file holds a whole record; just the station list is
    // empty. The reader therefore has a fault of its own to report, beyond files that are not
    // found.
    QTemporaryDir listless;
    WriteFile(listless.filePath(S("EAD/StnInfo.dat")), QByteArray(""));
    WriteFile(listless.filePath(S("PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea")), Record());
    const struct {
        const char* why;
        QString stored; // empty: no folder stored yet
        const char* also;
    } cases[] = {
        {"the file-system root of a first run", QString(), nullptr},
        {"a stored folder without data", empty.path(), nullptr},
        {"a station list without stations", listless.path(), "に地点がありません"},
    };
    // The order of the cases matters. The first needs settings in which no folder is stored yet,
    // and the later ones store theirs in the same settings file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        if (!c.stored.isEmpty())
            setFolderSetting(c.stored);
        Dialog d;
        d.Load();
        // isVisible is true for a child only while its window is shown, so the dialog has to be
        // shown before the label is checked.
        d.show();
        ASSERT_EQ(d.cboLocationNames->count(), 0);
        EXPECT_TRUE(d.lblReadMessages->isVisible());
        EXPECT_TRUE(d.lblReadMessages->text().startsWith(word)) << qPrintable(d.lblReadMessages->text());
        if (c.also) {
            EXPECT_TRUE(d.lblReadMessages->text().contains(S(c.also))) << qPrintable(d.lblReadMessages->text());
        }
    }

    // Chosen with 参照...: the folder shown and the word go together.
    setFolderSetting(empty.path());
    Dialog d;
    d.Load();
    d.show();
    chosenFolder = listless.path();
    d.cmdRefFolderPath_Click();
    EXPECT_EQ(d.txtFolderPath->text(), listless.path());
    EXPECT_TRUE(d.lblReadMessages->text().startsWith(word));
    EXPECT_TRUE(d.lblReadMessages->text().contains(S("に地点がありません"))) << qPrintable(d.lblReadMessages->text());
    writeFolder(data.path(), false);
    chosenFolder = data.path();
    d.cmdRefFolderPath_Click();
    ASSERT_EQ(d.cboLocationNames->count(), 3);
    EXPECT_FALSE(d.lblReadMessages->text().contains(word));
}

TEST_F(EawdImportDialog, WhatTheReadersFoundWrongIsShown)
{
    const QByteArray first = StationLine(station("001", "稚内", "北海道"));
    const QByteArray second = StationLine(station("002", "札幌", "北海道"));
    struct Case {
        const char* why;
        QByteArray list;
        QByteArray design;
        // Also decides where the message is looked for: above 0 in the label after Load, at 0 in
        // the warning after the folder is chosen by hand.
        int stations;        // listed; 0: the folder opens no station
        const char* message; // in the label, or in the warning of the chooser
    };
    const Case cases[] = {
        {"a list cut in the middle", lines({first, second}) + second.left(60), Record() + Record(), 2,
         "3 行目: 行が途中で切れています"},
        {"a station number twice", lines({first, first, second}), Record() + Record(), 1,
         "2 行目: 地点番号 1 が重複しています"},
        {"a damaged design-day file", lines({first, second}), Record().left(3000), 2,
         "の設計用気象データが"},
        {"a design-day file cut in half: station 1 is whole, the file is not", lines({first, second}), Record(), 2,
         "は途中で切れているため、一部の地点のデータがありません"},
        {"an empty list", QByteArray(""), Record(), 0, "に地点がありません"},
        {"a list far too large", QByteArray(17 * 1024 * 1024, ' '), Record(), 0, "大きすぎます"},
    };
    for (const Case& c : cases) {
        QTemporaryDir folder;
        WriteFile(folder.filePath(S("EAD/StnInfo.dat")), c.list);
        WriteFile(folder.filePath(S("PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea")), c.design);
        setFolderSetting(folder.path());
        Dialog d;
        d.Load();
        EXPECT_EQ(d.cboLocationNames->count(), c.stations) << c.why;
        if (c.stations > 0) {
            // The dialog is not shown in this test, so isVisible would be false whatever the
            // label's state. isHidden tells whether the label itself is hidden.
            EXPECT_FALSE(d.lblReadMessages->isHidden()) << c.why;
            EXPECT_TRUE(d.lblReadMessages->text().contains(S(c.message))) << qPrintable(d.lblReadMessages->text());
            continue;
        }
        // A box of its own for each case starts with no messages, so the count below is that of
        // this one click.
        ScriptedMessageBox box;
        chosenFolder = folder.path();
        d.cmdRefFolderPath_Click();
        ASSERT_EQ(box.Messages().size(), 1) << c.why;
        EXPECT_TRUE(box.Messages()[0].prompt.contains(S("上記のパスに、拡張アメダス気象データは見つかりませんでした。")))
            << c.why;
        EXPECT_TRUE(box.Messages()[0].prompt.contains(S(c.message))) << qPrintable(box.Messages()[0].prompt);
    }
    // A sound folder shows nothing.
    WriteFile(data.filePath(S("EAD/StnInfo.dat")), lines({first, second}));
    // One whole record for each of the two listed stations, so neither file gives the reader
    // anything to report.
    WriteFile(data.filePath(S("PRO/DSK_IMG/RUZODO/Bin/DAC8100.wea")), Record() + Record());
    setFolderSetting(data.path());
    Dialog d;
    d.Load();
    EXPECT_TRUE(d.lblReadMessages->isHidden());
}

} // namespace
