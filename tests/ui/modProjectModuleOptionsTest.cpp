#include "ui/modProjectModuleWidgets.h"

#include "data/clsRegistry.h"
#include "platform/widgets/SystemColors.h"

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

namespace {

class Options : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath("registry.ini"));
    }
    void TearDown() override { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString()); }
    void store(const QString& name, const QString& value)
    {
        clsRegistry::Program().SaveFormSetting(nullptr, name, value, true, "Option");
    }
    QString stored(const QString& name)
    {
        return clsRegistry::Program().GetFormSetting(nullptr, name, "<missing>", true, "Option");
    }
    QTemporaryDir dir;
};

using modProjectModule::ObjectDesign;

TEST_F(Options, DefaultsWhenNothingIsStored)
{
    modProjectModule::LoadOptions();
    const ObjectDesign d1 = modProjectModule::CurrentObjectDesign(1);
    EXPECT_EQ(d1.Color, 13959167);
    EXPECT_EQ(d1.Value1, 1);
    EXPECT_EQ(d1.Value2, 1);
    EXPECT_EQ(modProjectModule::CurrentObjectDesign(5).Color, 16646398);
    EXPECT_EQ(modProjectModule::CurrentObjectDesign(4).Color, SystemColors::SysColor(18));
    EXPECT_EQ(modProjectModule::CurrentObjectDesign(99).Color, 16775920);
    EXPECT_EQ(modProjectModule::WallDefaultNames(1), "E-01");
    EXPECT_EQ(modProjectModule::WallDefaultNames(9), "GF-01");
    EXPECT_EQ(modProjectModule::ObjectDesignValueName(0, 6), "ObjectDesign0006");
    EXPECT_EQ(modProjectModule::ObjectDesignValueName(0, 99), "ObjectDesign0099");
    EXPECT_THROW(modProjectModule::CurrentObjectDesign(7), std::out_of_range);
}

TEST_F(Options, StoredTextsAreReadForgivingly)
{
    struct Case {
        const char* text;
        int color, value1, value2;
    } cases[] = {
        {"D4FFFF", 13959167, 1, 1},
        {"D4FFFF,57,0", 13959167, 1, 1},
        {"D4FFFF,56,48", 13959167, 56, 48},
        {" ffff ,3,4", 65535, 3, 4},      // four digits are a 32-bit value, not -1
        {"FFFFFFFF,1,1", -1, 1, 1},
        {"xyz,2,2", 0, 2, 2},
        {"123456789,5,5", 777, 5, 5},     // too long: the colour stays
        {",,", 0, 1, 1},
    };
    for (const Case& c : cases) {
        store("ObjectDesign0003", c.text);
        ObjectDesign d{777, 0, 0};
        modProjectModule::ReadObjectDesign(d, 0, 3, 1, 0, 0);
        EXPECT_EQ(d.Color, c.color) << c.text;
        EXPECT_EQ(d.Value1, c.value1) << c.text;
        EXPECT_EQ(d.Value2, c.value2) << c.text;
    }
}

TEST_F(Options, SaveAndLoadRoundTrip)
{
    modProjectModule::LoadOptions();
    modProjectModule::CurrentObjectDesign(2) = ObjectDesign{-5, 12, 30};
    modProjectModule::CurrentObjectDesign(6) = ObjectDesign{SystemColors::Rgb(1, 2, 3), 56, 48};
    modProjectModule::CurrentObjectDesign(99) = ObjectDesign{42, 2, 2};
    modProjectModule::WallDefaultNames(3) = QString::fromUtf8("外壁-01");
    modProjectModule::SaveOptions();
    EXPECT_EQ(stored("ObjectDesign0001"), "D4FFFF,1,1");
    EXPECT_EQ(stored("ObjectDesign0002"), "FFFFFFFB,12,30");
    EXPECT_EQ(stored("ObjectDesign0099"), "<missing>");

    modProjectModule::CurrentObjectDesign(2) = ObjectDesign{};
    modProjectModule::WallDefaultNames(3).clear();
    modProjectModule::LoadOptions();
    EXPECT_EQ(modProjectModule::CurrentObjectDesign(2).Color, -5);
    EXPECT_EQ(modProjectModule::CurrentObjectDesign(2).Value1, 12);
    EXPECT_EQ(modProjectModule::CurrentObjectDesign(6).Color, SystemColors::Rgb(1, 2, 3));
    EXPECT_EQ(modProjectModule::CurrentObjectDesign(99).Color, 16775920); // never stored
    EXPECT_EQ(modProjectModule::WallDefaultNames(3), QString::fromUtf8("外壁-01"));
}

} // namespace
