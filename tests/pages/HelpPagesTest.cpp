// The help pages against their windows: where a control is, which buttons a
// picker shows, where new rooms are collected, and every eave dimension with
// the role the sunlit ratio gives it.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTextDocument>

#include <vector>

namespace {

QString U(const char* Utf8)
{
    return QString::fromUtf8(Utf8);
}

QString helpText(int Context)
{
    QFile file(QStringLiteral(":/help/%1.html").arg(Context));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << Context;
    QTextDocument document;
    document.setHtml(QString::fromUtf8(file.readAll()));
    return document.toPlainText();
}

// The sentences of a text (ended by "。" or a line end) that hold Word.
QStringList sentencesWith(const QString& Text, const QString& Word)
{
    QStringList found;
    for (const QString& s : Text.split(QRegularExpression(QStringLiteral("[。\\n]"))))
        if (s.contains(Word))
            found << s;
    return found;
}

} // namespace

TEST(HelpPages, SayWhereTheControlsAreAndWhichButtonsTheWindowsShow)
{
    const struct
    {
        int page;
        const char* phrase;
        bool present;
        const char* why;
    } cases[] = {
        {30, "土壌種類", true, "soil kind is entered on the ground-temperature tab"},
        {30, "熱伝導率λ", true, "so is the soil's conductivity"},
        {43, "「標準」", true, "the material picker's tab of the program's materials"},
        {43, "「マスター」", false, "there is no such tab"},
        {43, "「設定して次へ」と「閉じる」", true, "the buttons on a row without material"},
        {43, "行をクリックして OK を押す", false, "OK shows only on a row that has a material"},
        {54, "OK で決まります", false, "OK and 設定して次へ never show together"},
        {54, "「設定して次へ」と「閉じる」", true, "the buttons on a row without construction"},
        {40, "ウィンドウを閉じるボタン", false, "the eave-type picker has no title bar"},
        {55, "Enter キーは OK", false, "the construction viewer has no OK button"},
        // The layer table's material and picture cells open their pickers
        // with the button only; Space there starts editing the cell's text.
        {38, "ボタンをクリックするか Space キーを押すと", false, "Space opens no picker in the layer table"},
        {38, "Space キーまたは Enter キーを押すと、欄の文字の編集が始まります", true, "Space starts editing the cell"},
        {42, "ボタンをクリックするか Space キーを押すと", false, "Space opens no picker in the layer table"},
        {42, "Space キーまたは Enter キーを押すと、欄の文字の編集が始まります", true, "Space starts editing the cell"},
        {57, "Space キーで表は開きません", true, "the value cells of the infiltration table alike"},
        // The design-temperature grids have fixed rows.
        {23, "行挿入", false, "the design-temperature grid inserts no rows"},
        {24, "行挿入", false, "the hourly grid inserts no rows"},
        {64, "「系統 1」", true, "new rooms go to the first system"},
        {64, "最初は「建物集計」に属して", false, "they do not go to the root"},
        {64, "系統未設定", false, "a deleted system hands its zones to another system"},
        {65, "「系統 1」", true, "the system pickers share the systems page's guide"},
        {66, "「系統 1」", true, "the system pickers share the systems page's guide"},
        {24, "表の値を書き換えるか", false, "the cells of a chosen reference site are protected"},
        {24, "「編集...」ボタンで編集モードにします", true, "hourly values are typed in edit mode only"},
        {33, "「中間期」", true, "the occupant heat grid names its middle season 中間期"},
        {35, "to（外気乾球温度 [℃]）と tr（空調室乾球温度 [℃]）", true, "the variables the gap formulas take"},
        {83, "物件名のあとに", false, "the Excel name follows the document's file name"},
        {87, "行挿入（Shift+Insert）", false, "the options grid's nine rows take no row commands"},
        {87, "右クリックのメニュー", false, "the options grid has no pop-up menu"},
        {90, "Esc キーはキャンセル", false, "the about box has only OK"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(helpText(c.page).contains(U(c.phrase)), c.present) << c.page << " " << c.phrase << ": " << c.why;

    // The calculation conditions send the user to the tab that holds the soil.
    const QStringList soil = sentencesWith(helpText(20), U("土壌種類"));
    ASSERT_FALSE(soil.isEmpty());
    for (const QString& s : soil)
        EXPECT_TRUE(s.contains(U("設計用地中温度"))) << s.toStdString();
}

// Each dimension of the eaves page is named with what it measures, the
// projections as projections (the mistake was an eave's width entered as wo).
TEST(HelpPages, EavesPageNamesEveryDimensionWithItsRole)
{
    const QString text = helpText(39);
    const struct
    {
        const char* symbol;
        std::vector<const char*> role;
    } cases[] = {
        {"c1", {"左袖壁", "窓の左端までの幅"}},
        {"bo", {"窓の幅"}},
        {"c2", {"窓の右端から", "右袖壁"}},
        {"H", {"壁の足元", "庇の下面までの高さ"}},
        {"h'", {"壁の足元", "窓の下端までの高さ", "H − h' − 庇の影"}},
        {"Lo", {"窓の高さ"}},
        {"wo", {"庇の出", "壁に直角", "横幅ではありません"}},
        {"vo1", {"左袖壁の出"}},
        {"vo2", {"右袖壁の出"}},
    };
    for (const auto& c : cases) {
        const QRegularExpression line(QStringLiteral("(^|\\n)") + QRegularExpression::escape(QString::fromUtf8(c.symbol))
                                      + U("：([^\\n]*)"));
        const QRegularExpressionMatch m = line.match(text);
        ASSERT_TRUE(m.hasMatch()) << c.symbol;
        for (const char* word : c.role)
            EXPECT_TRUE(m.captured(2).contains(U(word))) << c.symbol << ": " << word;
    }
}
