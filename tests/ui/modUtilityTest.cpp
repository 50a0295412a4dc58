/*
 * Exercises the helpers behind the user interface: number formatting and parsing, path shortening,
 * colours, image strips, and lookups in combo boxes and lists. The text tests run tables of inputs
 * and expected results through one call and add part of the row to the failure message. The image
 * and widget tests build small objects of their own, so no state passes from one test to another.
 * The widget tests need a QApplication to exist before they run.
 */
#include "platform/ImageList.h"
#include "platform/widgets/NumberFormat.h"
#include "platform/widgets/SystemColors.h"
#include "ui/modUtilityControl.h"
#include "ui/modUtilityConvert.h"
#include "ui/modUtilityFile.h"
#include "ui/modUtilityOther.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPainter>

namespace {

TEST(NumberFormat, AppliesDigitPlacesGroupingAndRounding)
{
    struct Case {
        double value;
        const char* format;
        const char* text;
    } cases[] = {
        {1234.56, "#,##0.0", "1,234.6"}, {0, "##0.0", "0.0"},           {-12345, "#,###,##0", "-12,345"},
        {0.5, "#0.00", "0.50"},          {2.675, "0.00", "2.68"},        {-2.5, "#,##0", "-3"},
        {2.5, "###0", "3"},              {1234567.891, "#,##0.000", "1,234,567.891"},
        {-0.04, "#0.0", "0.0"},          {999.95, "##0.0", "1000.0"},    {0.25, "#.##", ".25"},
        {12, "#,##0", "12"},             {1e20, "#,##0", "100,000,000,000,000,000,000"},
        {1.005, "0.00", "1.01"},         {5, "0.0#", "5.0"},             {5.126, "0.0#", "5.13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumberFormat::Apply(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(NumberFormat, ReadsDisplayedNumbers)
{
    double v = 0;
    EXPECT_TRUE(NumberFormat::ParseDisplayNumber(" 1,234.5 ", &v));
    EXPECT_DOUBLE_EQ(v, 1234.5);
    EXPECT_TRUE(NumberFormat::ParseDisplayNumber("-2.25e1", &v));
    EXPECT_DOUBLE_EQ(v, -22.5);
    // A comma counts only before groups of three digits and ahead of the decimal point, so 12,34
    // and 1.234,5 are refused as a whole.
    for (const char* no : {"", "abc", "12a", "1.2.3", "-", "1e", "2,5", "12,34", "1,2345", "1.234,5"})
        EXPECT_FALSE(NumberFormat::ParseDisplayNumber(no, &v)) << no;
}

// A minus is accepted only when the format starts with one: -12 gives 0.0 under ##0.0, but -123
// gives -123.0 under -#0.0. Reading stops at the first character that cannot continue the number,
// so 1-2 gives 1.0. Blank input stays blank, while text without a number becomes zero.
TEST(FormatNumberText, NormalisesTypedAndPastedNumbers)
{
    struct Case {
        QString input;
        const char* format;
        QString result;
    } cases[] = {
        {QString::fromUtf8(" １２３４.５６ "), "#,##0.0", "1,234.6"},
        {"-12", "##0.0", "0.0"},
        {"-12345", "-#,###,##0", "-12,345"},
        // A comma that groups no thousands ends the number.
        {"1,2,3", "#,##0", "1"},
        {"12,345.5", "#,##0.0", "12,345.5"},
        {"abc", "##0.0", "0.0"},
        {"   ", "##0.0", ""},
        {"", "##0.0", ""},
        {"-0", "##0.0", "0.0"},
        {"1-2", "-#0.0", "1.0"},
        {"12-3", "-#0.0", "12.0"},
        {QString::fromUtf8("－５"), "-#0.0", "-5.0"},
        {"&H10", "###0", "16"},
        {"1e3", "#,##0", "1,000"},
        // A number longer than the format is kept whole, never cut into
        // another number.
        {"12345.6", "##0.0", "12345.6"},
        {"-123", "-#0.0", "-123.0"},
        {"123456", "#,##0", "123,456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modUtilityConvert::FormatNumberText(c.input, c.format), c.result)
            << c.input.toStdString() << " " << c.format;
}

TEST(FitPathToWidth, ShortensFromTheMiddleOfTheFolder)
{
    // Each character is one unit wide, so widths are character counts. The path in win has 42 and
    // fits whole at 42. At 20, file.qvkel takes ten and the dots three, which leaves seven for the
    // folder: five before the dots, two after.
    const auto chars = [](const QString& t) { return double(t.size()); };
    const QString win = "C:\\Users\\abc\\Documents\\Projects\\file.qvkel";
    struct Case {
        QString path;
        double width;
        QString result;
    } cases[] = {
        {win, 42, win},
        {win, 40, "C:\\Users\\abc\\Do...ts\\Projects\\file.qvkel"},
        {win, 20, "C:\\Us...s\\file.qvkel"},
        {win, 10, "file.qvkel"},
        {win, 8, "f...qvkel"},
        {"/home/abc/Documents/file.qvkel", 25, "/home/...ments/file.qvkel"},
        {"/home/abc/photo.backup", 9, "photob..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(modUtilityFile::FitPathToWidth(c.path, chars, c.width), c.result) << c.width;
}

TEST(ModUtilityOther, ColoursAndLocale)
{
    EXPECT_TRUE(modUtilityOther::IsJapaneseLocale()); // tests run under ja_JP
    // The sublanguage sits above the ten bits of the primary language: 1 * 1024 + 17 = 1041.
    EXPECT_EQ(modUtilityOther::MakeLangID(17, 1), 1041);
    EXPECT_EQ(modUtilityOther::MakeLangID(17, 2), 2065);

    const qint32 face = modUtilityOther::TranslateColor(SystemColors::ButtonFace);
    const qint32 scaled = modUtilityOther::ScaleColor(SystemColors::ButtonFace, 80, 80, 80);
    EXPECT_EQ(modUtilityOther::RedOf(scaled), qRound(modUtilityOther::RedOf(face) * 0.8));
    EXPECT_EQ(modUtilityOther::BlueOf(scaled), qRound(modUtilityOther::BlueOf(face) * 0.8));
    // Each channel has its own percentage and is capped at 255: 200 at 150 percent would be 300.
    EXPECT_EQ(modUtilityOther::ScaleColor(SystemColors::Rgb(200, 100, 10), 150, 50, 100),
              SystemColors::Rgb(255, 50, 10));
    EXPECT_EQ(modUtilityOther::TranslateColor(SystemColors::Rgb(1, 2, 3)), SystemColors::Rgb(1, 2, 3));
    EXPECT_EQ(modUtilityOther::GreenOf(SystemColors::Rgb(1, 2, 3)), 2);
}

// Images are numbered from 1. Both calls fill the same list: the second throws because New is
// already there from the first, not because its own keys repeat.
TEST(ModUtilityOther, ImageStripIsCutAndKeyed)
{
    QImage strip(60, 20, QImage::Format_ARGB32);
    QPainter p(&strip);
    p.fillRect(0, 0, 20, 20, Qt::red);
    p.fillRect(20, 0, 20, 20, Qt::green);
    p.fillRect(40, 0, 20, 20, Qt::blue);
    p.end();
    ImageList list;
    ASSERT_TRUE(modUtilityOther::ImageListFromStrip(list, strip, "New|Open", 20, 20));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf("Open"), 2);
    EXPECT_EQ(list.Key(3), ""); // the key list ran out
    EXPECT_EQ(list.Picture("Open").pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(list.Picture(1).size(), QSize(20, 20));
    // A duplicate key is an error for the caller.
    EXPECT_THROW(modUtilityOther::ImageListFromStrip(list, strip, "X|New", 20, 20), std::invalid_argument);
    EXPECT_TRUE(modUtilityOther::StripKeys(1200).split('|').size() == 42);
    EXPECT_TRUE(modUtilityOther::StripKeys(1100).split('|').size() == 29);
}

TEST(ModUtilityControl, LookUpsByItemDataAndText)
{
    QComboBox combo;
    EXPECT_EQ(modUtilityControl::FindItemData(&combo, 0), -1);
    EXPECT_EQ(modUtilityControl::GetItemData(&combo), 0);
    combo.addItem("a", 10);
    combo.addItem("b", 20);
    combo.addItem("B", 20);
    EXPECT_EQ(modUtilityControl::FindItemData(&combo, 20), 1);
    EXPECT_EQ(modUtilityControl::FindListText(&combo, "B"), 2);
    EXPECT_EQ(modUtilityControl::FindListText(&combo, "c"), -1);
    combo.setCurrentIndex(1);
    EXPECT_EQ(modUtilityControl::GetItemData(&combo), 20);

    QComboBox image;
    // This property switches the lookup to image combo rules: the number is matched against a key
    // made of K and the number, positions start at 1, and 0 means not found. An ordinary combo box
    // counts from 0 and gives -1.
    image.setProperty("imageCombo", true);
    image.addItem("x");
    image.setItemData(0, "K3", modUtilityControl::ImageComboKeyRole);
    EXPECT_EQ(modUtilityControl::FindItemData(&image, 3), 1);
    EXPECT_EQ(modUtilityControl::FindItemData(&image, 7), 0);

    QListWidget list;
    EXPECT_EQ(modUtilityControl::FindItemData(&list, 1), -1);
    auto* item = new QListWidgetItem("x", &list);
    item->setData(Qt::UserRole, 5);
    EXPECT_EQ(modUtilityControl::FindItemData(&list, 5), 0);
    EXPECT_GT(modUtilityControl::ScrollBarSize(1), 0);
}

} // namespace
