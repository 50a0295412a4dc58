#include "ui/modNumberEntry.h"
#include "ui/modUtilityConvert.h"

#include <gtest/gtest.h>

#include <QString>

#include <clocale>
#include <string>

namespace {

// Which texts a number field takes, and the message of a refused one: the
// whole text is quoted, as typed.
TEST(NumberEntry, TakesNumbersAndRefusesSlipsWithTheWholeText)
{
    const struct {
        const char* text;
        const char* format;
        const char* message; // "" when taken
    } cases[] = {
        {"", "##0.0", ""},
        {"25.5", "##0.0", ""},
        {"1,234", "#,##0", ""},
        {"12,345.5", "##,##0.0", ""},
        {"\xef\xbc\x92\xef\xbc\x95", "##0.0", ""}, // full-width 25
        {"1e3", "#,##0", ""},
        {"-3", "-#0.0", ""},
        {"abc", "##0.0", "「abc」は数値ではありません。元の値のままです。"},
        // A comma that groups no thousands is a decimal comma typed by
        // mistake: never 25, 15, 1234 or 12345.
        {"2,5", "##0.00", "「2,5」は数値ではありません。元の値のままです。"},
        {"1,5", "#,##0.0", "「1,5」は数値ではありません。元の値のままです。"},
        {"12,34", "#,##0.0", "「12,34」は数値ではありません。元の値のままです。"},
        {"1,2345", "##,##0.0", "「1,2345」は数値ではありません。元の値のままです。"},
        // No finite number, or more than the field can hold.
        {"1e999", "#,##0", "「1e999」は数値ではありません。元の値のままです。"},
        {"1e300", "#,##0", "「1e300」は桁数が多すぎます（整数部 4 桁まで）。元の値のままです。"},
        {"12345", "#,##0.0", "「12345」は桁数が多すぎます（整数部 4 桁まで）。元の値のままです。"},
        {"9999.96", "#,##0.0", "「9999.96」は桁数が多すぎます（整数部 4 桁まで）。元の値のままです。"},
        {"9999.94", "#,##0.0", ""},
        {"-3", "##0.0", "「-3」: 負の数値は入力できません。元の値のままです。"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(modNumberEntry::RefusalMessage(QString::fromUtf8(c.text), QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.message))
            << c.text << " in " << c.format;
}

// A number is read the same whatever LC_NUMERIC says: under a German
// number locale (decimal comma) "9999.96" still has five integer places in
// "#,##0.0" once rounded, and a taken text still shows its decimals.
TEST(NumberEntry, ReadsTheSameUnderADecimalCommaLocale)
{
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh generates it)";
    const QString refused = modNumberEntry::RefusalMessage("9999.96", "#,##0.0");
    const QString shown = modUtilityConvert::FormatNumberText("1234.56", "#,##0.0");
    const QString half = modUtilityConvert::FormatNumberText("2.5", "##,##0");
    std::setlocale(LC_NUMERIC, before.c_str());
    EXPECT_EQ(refused, QString::fromUtf8("「9999.96」は桁数が多すぎます（整数部 4 桁まで）。元の値のままです。"));
    EXPECT_EQ(shown, "1,234.6");
    EXPECT_EQ(half, "3");
}

} // namespace
