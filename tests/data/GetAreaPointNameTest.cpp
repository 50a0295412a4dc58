// The name of a master-data location.

#include "data/DataFilesTestSupport.h"

#include "platform/DaoError.h"
#include "platform/DaoTestSupport.h"
#include "data/modProjectModule.h"

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class GetAreaPointNameTest : public DataFilesTest
{
};

TEST_F(GetAreaPointNameTest, NamesMasterLocationsAndUserSettings)
{
    clsDataMaster& master = OpenMaster();
    EXPECT_EQ(modProjectModule::GetAreaPointName(13000), S("東京"));
    EXPECT_EQ(modProjectModule::GetAreaPointName(1001), S("稚内"));
    EXPECT_EQ(modProjectModule::GetAreaPointName(99999), S("(ユーザー設定)"));
    EXPECT_EQ(modProjectModule::GetAreaPointName(100000), S("(ユーザー設定)"));
    EXPECT_EQ(modProjectModule::GetAreaPointName(0), S("(ユーザー設定)"));
    // The master's own member is not moved.
    EXPECT_TRUE(master.rs地点.Index().isEmpty());

    // A recordset of the caller is used as it is: its index becomes "Main"
    // and it stands on the row found.
    DaoRecordset points = master.rs地点.Clone();
    EXPECT_EQ(modProjectModule::GetAreaPointName(47000, &points), S("那覇"));
    EXPECT_EQ(points.Index(), S("Main"));
    EXPECT_EQ(points.Value(S("AreaPointID")), DaoValue(47000));
    EXPECT_EQ(modProjectModule::GetAreaPointName(5, &points), S("(ユーザー設定)"));
    EXPECT_TRUE(points.Eof());
    points.Close();
}

TEST_F(GetAreaPointNameTest, DataFileErrorsReachTheCaller)
{
    // No master data open.
    EXPECT_EQ(daoErrorOf([] { modProjectModule::GetAreaPointName(13000); }), 91);

    clsDataMaster& master = OpenMaster();
    // A location whose name holds no value.
    DaoRecordset points = master.rs地点.Clone();
    points.SetIndex(S("Main"));
    points.Seek(S("="), 13000);
    points.Edit();
    points.SetValue(S("Name"), DaoValue());
    points.Update();
    EXPECT_EQ(daoErrorOf([] { modProjectModule::GetAreaPointName(13000); }), 94);
    // A closed recordset.
    points.Close();
    EXPECT_EQ(daoErrorOf([&] { modProjectModule::GetAreaPointName(13000, &points); }), 3420);
}

} // namespace
