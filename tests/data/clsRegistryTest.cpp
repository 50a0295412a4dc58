#include "data/clsRegistry.h"
#include "support/FileSizeLimit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Every test works on its own empty stores and the start-up names.
class RegistryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath("user/registry.ini"));
        clsRegistry::SetStorageFile(HKEY_LOCAL_MACHINE, dir.filePath("system/registry.ini"));
        reg.setCompanyName("Tavro Systems Planning");
        reg.setProductName("Kel");
        reg.setVersionName("4.1");
        reg.setSectionName("System");
    }
    void TearDown() override
    {
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
        clsRegistry::SetStorageFile(HKEY_LOCAL_MACHINE, QString());
    }
    // Writes a raw value into the user store, as another program might have.
    void rawUser(const QString& key, const QVariant& value)
    {
        QSettings s(clsRegistry::StorageFile(HKEY_CURRENT_USER), QSettings::IniFormat);
        s.setValue(key, value);
    }

    QTemporaryDir dir;
    clsRegistry reg;
};

const QString kMain = "Software/Tavro Systems Planning/Kel/4.1/System/Main/";

TEST_F(RegistryTest, KeyPathsFollowTheNames)
{
    EXPECT_EQ(reg.FullKeyPath("System\\Main", 0), "Software\\Tavro Systems Planning\\Kel\\4.1\\System\\Main");
    EXPECT_EQ(reg.FullKeyPath("Setup", 1), "Software\\Tavro Systems Planning\\Kel\\CurrentVersion\\Setup");
    EXPECT_EQ(reg.FullKeyPath("Software\\Microsoft", 2), "Software\\Microsoft");
    reg.setProductName("");
    EXPECT_EQ(reg.ProductName(), "Kel");
    EXPECT_EQ(reg.FullKeyPath("Setup", 0), "Software\\Tavro Systems Planning\\Kel\\4.1\\Setup");
    reg.setVersionName("4.2");
    EXPECT_EQ(reg.FullKeyPath("Setup", 0), "Software\\Tavro Systems Planning\\Kel\\4.2\\Setup");

    QObject page;
    page.setObjectName(QString::fromUtf8("frm印刷室指定"));
    EXPECT_EQ(reg.FormKeyName(&page, true, ""), QString::fromUtf8("System\\印刷室指定"));
    EXPECT_EQ(reg.FormKeyName(&page, false, "Option"), "Option");
}

TEST_F(RegistryTest, OneReaderServesTextAndNumbers)
{
    ASSERT_TRUE(reg.RegSetLong(HKEY_CURRENT_USER, "System\\Main", "Seven", 7));
    ASSERT_TRUE(reg.RegSetLong(HKEY_CURRENT_USER, "System\\Main", "Negative", -12));
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "System\\Main", "Mixed", "12abc"));
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "System\\Main", "Empty", ""));
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "System\\Main", "Half", "2.5"));
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "System\\Main", "Huge", "99999999999"));
    rawUser(kMain + "WithNul", QString("ab") + QChar(0) + "cd");

    struct Case {
        const char* name;
        QString text;
        qint32 number;
    } cases[] = {
        {"Seven", "7", 7},       {"Negative", "-12", -12}, {"Mixed", "12abc", 12}, {"Empty", "", 0},
        {"Half", "2.5", 2},      {"WithNul", "ab", 0},     {"Missing", "dflt", 55},
        {"Huge", "99999999999", 2147483647},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "System\\Main", c.name, "dflt"), c.text) << c.name;
        EXPECT_EQ(reg.RegGetLong(HKEY_CURRENT_USER, "System\\Main", c.name, 55), c.number) << c.name;
    }
}

TEST_F(RegistryTest, TextsAndNamesAreKeptAsWritten)
{
    const QString japanese = QString::fromUtf8("熱負荷計算書～－");
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, QString::fromUtf8("System\\印刷"), "Text", japanese));
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, QString::fromUtf8("System\\印刷"), "Text"), japanese);
    // Folders whose names the code page cannot hold, or holds as another
    // character (U+301C WAVE DASH, as Linux input methods write it), as
    // values, as recent files, and in names.
    const QStringList folders = {QString::fromUtf8("/home/José/"), QString::fromUtf8("/home/u/案件🏢/"),
                                 QString::fromUtf8("/home/u/2024〜2025/")};
    QStringList documents;
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "Setup", "MasterDatasFolder", folder));
        EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "Setup", "MasterDatasFolder"), folder);
        const QString name = folder.section(QLatin1Char('/'), -2, -2);
        ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "System\\" + name, name, "x"));
        EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "System\\" + name, name), "x");
        documents << folder + "a.qvkel";
    }
    reg.SaveFileHistory(documents, 9);
    QStringList recent;
    reg.GetFileHistory(recent);
    EXPECT_EQ(recent, documents);
    // Names that the code page would have made one stay two.
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "Setup", QString::fromUtf8("🏢"), "building"));
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "Setup", QString::fromUtf8("🚀"), "rocket"));
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "Setup", QString::fromUtf8("🏢")), "building");
    // A value name holding separators stays one value.
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "Setup", "a/b\\c", "x"));
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "Setup", "a/b\\c"), "x");
    EXPECT_EQ(reg.RegEnumKey(HKEY_CURRENT_USER, "Setup"), "");
}

// The store itself holds every key and value name as written, where
// another program or a later version finds it, and reads what it holds under
// them: names passed through the code page on the way in and out again
// would look kept as written to a caller that only writes and reads back.
TEST_F(RegistryTest, TheStoreHoldsKeysAndNamesAsWritten)
{
    const QString system = QStringLiteral("Software/Tavro Systems Planning/Kel/4.1/System/");
    const QStringList names = {QString::fromUtf8("José"), QString::fromUtf8("案件🏢"),
                               QString::fromUtf8("2024〜2025"), QString::fromUtf8("🚀")};
    for (const QString& name : names)
        ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "System\\" + name, name, "by the program " + name));
    for (const QString& name : names)
        rawUser(system + name + "/Other", "by another program " + name);
    QSettings raw(clsRegistry::StorageFile(HKEY_CURRENT_USER), QSettings::IniFormat);
    raw.beginGroup(system);
    QStringList keys = raw.childGroups();
    raw.endGroup();
    keys.sort();
    QStringList written = names;
    written.sort();
    EXPECT_EQ(keys, written);
    QStringList listed;
    for (QString key = reg.RegEnumKey(HKEY_CURRENT_USER, "System"); !key.isEmpty();
         key = reg.RegEnumKey(HKEY_CURRENT_USER, ""))
        listed << key;
    listed.sort();
    EXPECT_EQ(listed, written);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(raw.value(system + name + "/" + name).toString(), "by the program " + name);
        EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "System\\" + name, "Other"), "by another program " + name);
    }
}

// A settings file of an earlier version, which stored every text and name
// through the code page, reads as it did: its texts as stored, its names
// under the names as written. A name deleted goes in both forms.
TEST_F(RegistryTest, EarlierSettingsReadAsBefore)
{
    // As the earlier version wrote them: texts and names through the code page.
    rawUser(kMain + "FileHistry1", "Jos?/a.qvkel");
    rawUser(kMain + "FileHistry2", QString::fromUtf8("2024～2025/a.qvkel"));
    rawUser(QString::fromUtf8("Software/Tavro Systems Planning/Kel/4.1/System/印刷/～"), QString::fromUtf8("案件?"));
    QStringList recent;
    reg.GetFileHistory(recent);
    EXPECT_EQ(recent, (QStringList{"Jos?/a.qvkel", QString::fromUtf8("2024～2025/a.qvkel")}));
    const QString key = QString::fromUtf8("System\\印刷");
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, key, QString::fromUtf8("〜")), QString::fromUtf8("案件?"));
    ASSERT_TRUE(reg.RegDeleteValue(HKEY_CURRENT_USER, key, QString::fromUtf8("〜")));
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, key, QString::fromUtf8("〜"), "gone"), "gone");
}

TEST_F(RegistryTest, BinaryValuesAreTheirOwnKind)
{
    const QString bytes = QString::fromUtf8("漢字") + QChar(0) + "A";
    ASSERT_TRUE(reg.RegSetBinary(HKEY_CURRENT_USER, "System\\Main", "Bin", bytes));
    EXPECT_EQ(reg.RegGetBinary(HKEY_CURRENT_USER, "System\\Main", "Bin", "d"), bytes);
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "System\\Main", "Bin", "d"), "d");
    ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, "System\\Main", "Text", "t"));
    EXPECT_EQ(reg.RegGetBinary(HKEY_CURRENT_USER, "System\\Main", "Text", "d"), "d");
    EXPECT_EQ(reg.RegGetBinary(HKEY_CURRENT_USER, "System\\Main", "Missing", "d"), "d");
}

TEST_F(RegistryTest, FormSettingsLiveBelowTheSection)
{
    QObject form;
    form.setObjectName("frmMain");
    reg.SaveFormSetting(&form, "Window", "1,2,3,4,0");
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "System\\Main", "Window"), "1,2,3,4,0");
    reg.SaveFormSettingBoolean(nullptr, "Flag", false, true, "Option");
    reg.SaveFormSetting(nullptr, "TextZero", "0", true, "Option");
    reg.SaveFormSettingDWord(nullptr, "Number", 42, true, "Option");

    EXPECT_TRUE(reg.GetFormSettingBoolean(nullptr, "Missing", true, true, "Option"));
    EXPECT_FALSE(reg.GetFormSettingBoolean(nullptr, "Missing", false, true, "Option"));
    EXPECT_FALSE(reg.GetFormSettingBoolean(nullptr, "Flag", true, true, "Option"));
    EXPECT_FALSE(reg.GetFormSettingBoolean(nullptr, "TextZero", true, true, "Option"));
    EXPECT_EQ(reg.GetFormSettingLong(nullptr, "Number", 0, true, "Option"), 42);
    EXPECT_EQ(reg.GetFormSetting(nullptr, "Number", "", true, "Option"), "42");
    reg.SaveFormSettingBinary(nullptr, "B", QString::fromUtf8("あ"), true, "Option");
    EXPECT_EQ(reg.GetFormSettingBinary(nullptr, "B", "", true, "Option"), QString::fromUtf8("あ"));
}

TEST_F(RegistryTest, DeleteKeyRemovesTheWholeTree)
{
    reg.RegSetString(HKEY_CURRENT_USER, "System\\Main", "v", "1");
    reg.RegSetString(HKEY_CURRENT_USER, "System\\Option", "v", "1");
    reg.RegSetString(HKEY_CURRENT_USER, "System\\Option\\Deep\\Deeper", "v", "1");
    reg.RegSetString(HKEY_CURRENT_USER, "Setup", "keep", "1");

    EXPECT_EQ(reg.RegEnumKey(HKEY_CURRENT_USER, "System"), "Main");
    EXPECT_EQ(reg.RegEnumKey(HKEY_CURRENT_USER, ""), "Option");
    EXPECT_EQ(reg.RegEnumKey(HKEY_CURRENT_USER, ""), "");

    EXPECT_TRUE(reg.RegDeleteKey(HKEY_CURRENT_USER, "System"));
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "System\\Option\\Deep\\Deeper", "v", "gone"), "gone");
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "Setup", "keep"), "1");
    EXPECT_FALSE(reg.RegDeleteKey(HKEY_CURRENT_USER, "System"));

    EXPECT_TRUE(reg.RegDeleteValue(HKEY_CURRENT_USER, "Setup", "keep"));
    EXPECT_FALSE(reg.RegDeleteValue(HKEY_CURRENT_USER, "Setup", "keep"));
    reg.RegSetString(HKEY_CURRENT_USER, "Setup", "x", "1");
    EXPECT_TRUE(reg.RegDeleteVersion(HKEY_CURRENT_USER));
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "Setup", "x", "gone"), "gone");
}

// A tree that cannot be deleted ends the deletion with false instead of
// asking for the same sub-key again without end.
TEST_F(RegistryTest, DeleteKeyInAReadOnlyScopeEnds)
{
    reg.RegSetString(HKEY_LOCAL_MACHINE, "Setup\\Folders", "MaterialPicturesFolder", "/opt/kel/pictures");
    clsRegistry::SetStorageFile(HKEY_LOCAL_MACHINE, dir.filePath("system/registry.ini"), true);
    EXPECT_FALSE(reg.RegDeleteKey(HKEY_LOCAL_MACHINE, "Setup"));
    EXPECT_FALSE(reg.RegDeleteValue(HKEY_LOCAL_MACHINE, "Setup\\Folders", "MaterialPicturesFolder"));
    EXPECT_FALSE(reg.RegSetString(HKEY_LOCAL_MACHINE, "Setup", "x", "y"));
    EXPECT_EQ(reg.RegGetString(HKEY_LOCAL_MACHINE, "Setup\\Folders", "MaterialPicturesFolder"),
              "/opt/kel/pictures");
    // The user scope is separate.
    EXPECT_EQ(reg.RegGetString(HKEY_CURRENT_USER, "Setup\\Folders", "MaterialPicturesFolder", "none"), "none");
}

TEST_F(RegistryTest, FileHistoryStopsAtTheFirstGap)
{
    reg.SaveFormSetting(nullptr, "FileHistry1", "/a.qvkel", true, "Main");
    reg.SaveFormSetting(nullptr, "FileHistry3", "/c.qvkel", true, "Main");
    QStringList files{"stale"};
    EXPECT_EQ(reg.GetFileHistory(files), 1);
    EXPECT_EQ(files, QStringList{"/a.qvkel"});
    reg.FileHistoryClear();
    EXPECT_EQ(reg.GetFormSetting(nullptr, "FileHistry1", "missing", true, "Main"), "missing");
    EXPECT_EQ(reg.GetFormSetting(nullptr, "FileHistry3", "missing", true, "Main"), "/c.qvkel");
    reg.RegDeleteValue(HKEY_CURRENT_USER, "System\\Main", "FileHistry3");

    reg.SaveFileHistory({"/x.qvkel", "", "/z.qvkel"}, 3);
    EXPECT_EQ(reg.GetFileHistory(files), 1);
    reg.SaveFileHistory({"/1.qvkel", "/2.qvkel"}, 2);
    EXPECT_EQ(reg.GetFileHistory(files), 2);
    EXPECT_EQ(files, (QStringList{"/1.qvkel", "/2.qvkel"}));
}

TEST_F(RegistryTest, WindowPlacementText)
{
    struct Case {
        const char* text;
        bool valid;
        int left, top, width, height, state;
    } cases[] = {
        {"120,80,1024,700,2", true, 120, 80, 1024, 700, 2},
        {"-8,-8,800,600", true, -8, -8, 800, 600, 0},
        {"10,20,300,200,7", true, 10, 20, 300, 200, 0},
        {"120,80", false, 120, 80, 0, 0, 0},       // missing size
        {"120,80,0,600,0", false, 120, 80, 0, 600, 0},
        {"120,80,640,-5,0", false, 120, 80, 640, -5, 0},
        {"", false, 0, 0, 0, 0, 0},
        {"garbage", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const auto p = clsRegistry::ParseWindowValue(c.text);
        EXPECT_EQ(p.Valid, c.valid) << c.text;
        EXPECT_EQ(QRect(p.Left, p.Top, p.Width, p.Height), QRect(c.left, c.top, c.width, c.height)) << c.text;
        EXPECT_EQ(p.State, c.state) << c.text;
    }
    EXPECT_EQ(clsRegistry::WindowValueText(QRect(122, 122, 500, 400), 2), "122,122,500,400,2");
}

TEST_F(RegistryTest, CascadeArithmetic)
{
    const QRect work(0, 0, 1280, 1024);
    EXPECT_EQ(clsRegistry::CascadeRect(QRect(100, 100, 500, 400), 22, work), QRect(122, 122, 500, 400));
    EXPECT_EQ(clsRegistry::CascadeRect(QRect(700, 100, 570, 400), 22, work), QRect(10, 122, 570, 400));
}

TEST_F(RegistryTest, Folders)
{
    EXPECT_EQ(clsRegistry::AddPathSeparator("/tmp/"), "/tmp/");
    EXPECT_EQ(clsRegistry::AddPathSeparator("/tmp"), "/tmp/");
    EXPECT_EQ(clsRegistry::AddPathSeparator(""), "/");
    EXPECT_TRUE(reg.TempFolder().endsWith('/'));
    EXPECT_EQ(reg.TempFolder(), clsRegistry::AddPathSeparator(QDir::tempPath()));
    EXPECT_TRUE(reg.AppPath().endsWith('/'));

    const QString deep = dir.filePath("a/b/c");
    clsRegistry::CreateFolders(deep);
    EXPECT_TRUE(QDir(deep).exists());
    clsRegistry::CreateFolders(dir.filePath("x/y") + "/");
    EXPECT_TRUE(QDir(dir.filePath("x/y")).exists());

    EXPECT_FALSE(clsRegistry::GetSpecialFolder(CSIDL_PERSONAL).isEmpty());
    EXPECT_FALSE(clsRegistry::GetSpecialFolder(CSIDL_APPDATA).isEmpty());
    EXPECT_EQ(clsRegistry::GetSpecialFolder(9999), "");
}

// A change written on a full disk (here the process's file-size limit, at
// which a write is cut) at every size the file may grow by: the settings
// file holds every value as before, or every value with the change; never a
// file cut where the disk ran out, which would read as no settings at all.
// The write that did not go says so.
TEST_F(RegistryTest, AChangeOnAFullDiskLeavesTheSettingsWholeAtEveryCut)
{
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(reg.RegSetString(HKEY_CURRENT_USER, QStringLiteral("System\\Main"), QStringLiteral("Value%1").arg(i),
                                     QString(40, QChar(u'a' + i))));
    const QString file = clsRegistry::StorageFile(HKEY_CURRENT_USER);
    const auto bytes = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = bytes();
    const QString big(300, QChar(u'z'));
    qint64 room = 0;
    for (; room < 400; room += 7) {
        SCOPED_TRACE(room);
        bool written = false;
        {
            FileSizeLimit full(rlim_t(before.size() + room));
            written = reg.RegSetString(HKEY_CURRENT_USER, QStringLiteral("System\\Main"), QStringLiteral("Big"), big);
        }
        const QByteArray after = bytes();
        if (!written) {
            EXPECT_EQ(after, before);
        } else {
            // As the disk holds it (this process's settings show what they
            // were given either way).
            EXPECT_TRUE(after.endsWith("\n"));
            EXPECT_TRUE(after.contains("Main\\Big=" + big.toLatin1() + "\n"));
            EXPECT_TRUE(after.contains("Main\\Value7=" + QByteArray(40, 'h') + "\n"));
        }
        EXPECT_FALSE(QFileInfo::exists(file + ".before"));
        if (written || HasFailure())
            break;
    }
    // It went once there was room.
    EXPECT_LT(room, 400);
}

} // namespace
