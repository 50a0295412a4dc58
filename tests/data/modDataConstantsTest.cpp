#include "data/modDataConstants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <tuple>

using namespace modDataConstants;

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A master table held in memory, read as the master data reads 名称データ:
// a seek to the first row at or after (type, 0) in index order, then rows
// until the type changes.
class FakeMaster : public CodeListMasterSource
{
public:
    explicit FakeMaster(std::vector<MasterCodeRow> rows) : rows_(std::move(rows))
    {
        std::stable_sort(rows_.begin(), rows_.end(), [](const MasterCodeRow& a, const MasterCodeRow& b) {
            return std::tie(a.TypeID, a.ID) < std::tie(b.TypeID, b.ID);
        });
    }
    void AppendEntries(std::int32_t TypeID, CodeList& Items) const override
    {
        auto it = std::find_if(rows_.begin(), rows_.end(), [&](const MasterCodeRow& r) {
            return std::make_tuple(r.TypeID, r.ID) >= std::make_tuple(TypeID, 0);
        });
        CodeTablesRows::AppendMasterRows(
            TypeID,
            [&]() -> std::optional<MasterCodeRow> {
                if (it == rows_.end())
                    return std::nullopt;
                return *it++;
            },
            Items);
    }

private:
    std::vector<MasterCodeRow> rows_;
};

class CodeListsTest : public ::testing::Test
{
protected:
    void TearDown() override { SetMasterSource(nullptr); }
};

TEST_F(CodeListsTest, BuiltInListsInDisplayOrder)
{
    CodeList list;
    ASSERT_EQ(ConstantList(CodeTables::Direction, list), 10);
    EXPECT_EQ(list.front(), (CodeListEntry{3, S("N")}));
    EXPECT_EQ(list.back(), (CodeListEntry{1, S("日影")}));

    // Every built-in type has a list, with unique IDs; refilling empties first.
    for (std::int32_t type = CodeTables::FirstBuiltIn; type <= CodeTables::LastBuiltIn; ++type) {
        const std::int32_t n = ConstantList(type, list);
        EXPECT_GE(n, 2) << type;
        EXPECT_EQ(static_cast<std::size_t>(n), list.size()) << type;
        EXPECT_EQ(ConstantDictionary(type).size(), n) << type;
    }
    // No types from 1014 up.
    EXPECT_EQ(ConstantList(1014, list), 0);
    EXPECT_TRUE(list.empty());
}

TEST_F(CodeListsTest, ComboListText)
{
    EXPECT_EQ(ConstantComboList(CodeTables::DirHeatStoreZone), S("#1;ペリメータ|#2;インテリア"));
    EXPECT_EQ(ConstantComboList(CodeTables::NegativeLoad), S("#0; 0 (ゼロ) にする|#1;そのまま計算"));
    EXPECT_EQ(ConstantComboList(CodeTables::AirConditioningType, QString(), QString(), true),
              S("冷暖房|冷房のみ|暖房のみ"));
    EXPECT_EQ(ConstantComboList(CodeTables::LightingDelayFactor, QString(), QString(), true),
              S("1.00\t考慮しない|0.85\t露出型|0.75\t埋込み型"));
    EXPECT_EQ(ConstantComboList(CodeTables::CommonDraftCalcType, S("<"), S(">")),
              S("#1;<換気回数法>|#0;<風量入力>"));
    EXPECT_EQ(ConstantComboList(1014), QString());
}

TEST_F(CodeListsTest, NameOfAnId)
{
    EXPECT_EQ(ConstantName(CodeTables::EavesShape, 4), S("庇のみ"));
    EXPECT_EQ(ConstantName(CodeTables::EavesShape, 9), QString());
    EXPECT_EQ(ConstantName(CodeTables::DraftCalcType, 2), S("扉開閉・窓面積法"));
    EXPECT_EQ(ConstantDictionary(CodeTables::Direction).value(7), S("S"));
    EXPECT_EQ(ConstantDictionary(CodeTables::Direction).value(11), QString());
}

TEST_F(CodeListsTest, MasterListsStopAtTheNextType)
{
    const FakeMaster master({
        {21, 2, S("引違い窓")},
        {21, 1, S("はめ殺し窓")},
        {22, 1, S("普通")},
        {23, 1, S("3")},
        {23, 2, S("5")},
        {40, 1, S("other")},
    });
    SetMasterSource(&master);

    CodeList list;
    ASSERT_EQ(ConstantList(21, list), 2);
    EXPECT_EQ(list, (CodeList{{1, S("はめ殺し窓")}, {2, S("引違い窓")}}));
    EXPECT_EQ(ConstantComboList(23, QString(), S(" m/s")), S("#1;3 m/s|#2;5 m/s"));
    EXPECT_EQ(ConstantName(22, 1), S("普通"));

    // A type without rows: an empty list, text and dictionary.
    EXPECT_EQ(ConstantList(31, list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(ConstantComboList(31), QString());
    EXPECT_TRUE(ConstantDictionary(31).isEmpty());
}

TEST_F(CodeListsTest, MasterFailuresReachTheCallerAndNullNamesReadEmpty)
{
    CodeList list;
    EXPECT_THROW(ConstantList(21, list), std::runtime_error); // no master data open

    const FakeMaster master({
        {1, 1, std::nullopt},
        {1, 2, S("扉")},
        {2, 1, S("a")},
        {2, 1, S("b")},
    });
    SetMasterSource(&master);
    // A Null name is an empty name; the rest of the list stays.
    EXPECT_EQ(ConstantList(1, list), 2);
    EXPECT_EQ(list, (CodeList{{1, QString()}, {2, S("扉")}}));
    EXPECT_EQ(ConstantComboList(1), S("#1;|#2;扉"));
    // A duplicate ID stays in the list; the dictionary and the name keep the first.
    EXPECT_EQ(ConstantList(2, list), 2);
    EXPECT_EQ(ConstantComboList(2), S("#1;a|#1;b"));
    EXPECT_EQ(ConstantDictionary(2).size(), 1);
    EXPECT_EQ(ConstantName(2, 1), S("a"));
    // The built-in lists never touch the master data.
    EXPECT_EQ(ConstantList(CodeTables::GlassType, list), 2);
}

} // namespace
