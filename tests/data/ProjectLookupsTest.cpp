// Project look-ups: list keys, season and construction-kind names, the
// prefecture of a location.

#include "data/DataFilesTestSupport.h"

#include "platform/DaoError.h"
#include "platform/DaoTestSupport.h"
#include "data/modProjectModule.h"

#include <limits>
#include <stdexcept>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(ProjectKeys, MakeKeyAndParseKey)
{
    struct Case {
        const char* key;
        qint32 id;
        const char* prefix;
    };
    const Case cases[] = {
        {"K0", 0, "K"},
        {"K12", 12, "K"},
        {"K12abc", 12, "K"},
        {"K", 0, "K"},
        {"", 0, ""},
        {"Kabc", 0, "K"},
        {"K-7", -7, "K"},
        {"K 42", 42, "K"},
        {"K1.5", 2, "K"},    // halves to even
        {"K2.5", 2, "K"},
        {"K&H1F", 31, "K"},  // the leading-number rule reads hexadecimal
        {"A100000", 100000, "A"},
        {"室5", 5, "室"},
        {"K2147483647", std::numeric_limits<qint32>::max(), "K"},
        {"K-2147483648", std::numeric_limits<qint32>::min(), "K"},
    };
    for (const Case& c : cases) {
        QString prefix = S("unchanged");
        EXPECT_EQ(modProjectModule::ParseKey(S(c.key), prefix), c.id) << c.key;
        EXPECT_EQ(prefix, S(c.prefix)) << c.key;
    }
    for (const qint32 id : {0, 12, -7, 100000, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()}) {
        const QString key = modProjectModule::MakeKey(id, S("K"));
        QString prefix;
        EXPECT_EQ(modProjectModule::ParseKey(key, prefix), id) << key.toStdString();
        EXPECT_EQ(prefix, S("K"));
    }
    EXPECT_EQ(modProjectModule::MakeKey(0, S("K")), S("K0"));
    EXPECT_EQ(modProjectModule::MakeKey(12, S("K")), S("K12"));
    EXPECT_EQ(modProjectModule::MakeKey(-3, S("K")), S("K-3"));

    // A key whose number does not fit 32 bits is damaged, not a key of ours.
    QString prefix;
    EXPECT_THROW(modProjectModule::ParseKey(S("K2147483648"), prefix), std::overflow_error);
}

TEST(ProjectNames, SeasonsAndConstructionKinds)
{
    const QStringList seasons = {S(""), S("夏期"), S("秋期"), S("冬期"), S("")};
    for (int id = 0; id < seasons.size(); ++id)
        EXPECT_EQ(modProjectModule::SeasonName(id), seasons[id]) << id;
    EXPECT_EQ(modProjectModule::SeasonName(-1), QString());

    const QStringList kinds = {S(""),     S("庇"),   S("窓ガラス"), S("外壁"),   S("屋根"), S("ピロティ床"),
                               S("内壁"), S("天井・床"), S("地下壁"),   S("土間床"), S("")};
    for (int id = 0; id < kinds.size(); ++id)
        EXPECT_EQ(modProjectModule::WallTypeName(id), kinds[id]) << id;
    EXPECT_EQ(modProjectModule::WallTypeName(-1), QString());
}

class GetPrefectureNameTest : public DataFilesTest
{
};

TEST_F(GetPrefectureNameTest, TheLeadingDigitsOfTheLocationNameThePrefecture)
{
    clsDataMaster& master = OpenMaster();
    const QList<QPair<qint32, const char*>> cases = {
        {13000, "東京都"}, {1214, "北海道"},  {1001, "北海道"}, {47000, "沖縄県"}, {9999, "栃木県"},
        {10000, "群馬県"}, {100001, "群馬県"}, {0, ""},         {-13000, ""},       {99999, ""},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(modProjectModule::GetPrefectureName(id), S(name)) << id;
    // The master's own member is not moved.
    EXPECT_TRUE(master.rs都道府県.Index().isEmpty());

    // A recordset of the caller is used as it is: its index becomes "Main"
    // and it stands on the row found.
    DaoRecordset prefectures = master.rs都道府県.Clone();
    EXPECT_EQ(modProjectModule::GetPrefectureName(27100, &prefectures), S("大阪府"));
    EXPECT_EQ(prefectures.Index(), S("Main"));
    EXPECT_EQ(prefectures.Value(S("PrefectureCode")).ToText(), S("27"));
    prefectures.Close();
}

TEST_F(GetPrefectureNameTest, DataFileErrorsReachTheCaller)
{
    // No master data open.
    EXPECT_EQ(daoErrorOf([] { modProjectModule::GetPrefectureName(13000); }), 91);

    clsDataMaster& master = OpenMaster();
    DaoRecordset prefectures = master.rs都道府県.Clone();
    prefectures.SetIndex(S("Main"));
    prefectures.Seek(S("="), S("13"));
    prefectures.Edit();
    prefectures.SetValue(S("Name"), DaoValue());
    prefectures.Update();
    EXPECT_EQ(daoErrorOf([] { modProjectModule::GetPrefectureName(13000); }), 94);
    prefectures.Close();
    EXPECT_EQ(daoErrorOf([&] { modProjectModule::GetPrefectureName(13000, &prefectures); }), 3420);
}

} // namespace
