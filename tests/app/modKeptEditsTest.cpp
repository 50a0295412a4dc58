// The record of edits that a close could keep nowhere is written where
// nothing else fitted: on a settings file that can grow by only a few bytes
// (a full disk; here the process's file-size limit, which holds for root
// too, and under which a settings write is cut at the limit), it is on the
// disk whole or not at all, and the record this run holds is
// removed once its edits are kept or saved (a logout begun on a full disk
// and cancelled, then room freed and the document saved).

#include "app/modKeptEdits.h"
#include "data/clsRegistry.h"
#include "platform/FileVersion.h"
#include "support/FileSizeLimit.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class modKeptEditsTest : public ::testing::Test
{
protected:
    void SetUp() override { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini"))); }
    void TearDown() override { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString()); }
    static QList<modKeptEdits::NotKept> records()
    {
        return modKeptEdits::NotKeptList(clsRegistry::Program(), modKeptEdits::DocumentNotKeptValueName);
    }
    // The records as the settings file on disk holds them: read through
    // another name of its folder, since the settings class of this process
    // keeps the changes it could not write and shows them.
    QList<modKeptEdits::NotKept> recordsOnDisk()
    {
        const QString alias = dir.filePath(QStringLiteral("alias"));
        if (!QFileInfo(alias).isSymLink())
            QFile::link(dir.path(), alias);
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, alias + QStringLiteral("/registry.ini"));
        const QList<modKeptEdits::NotKept> read = records();
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        return read;
    }
    QTemporaryDir dir;
};

TEST_F(modKeptEditsTest, ARecordWrittenOnAFullDiskIsWholeOrAbsentAndGoesWithItsEdits)
{
    const char* list = modKeptEdits::DocumentNotKeptValueName;
    clsRegistry& registry = clsRegistry::Program();
    const modKeptEdits::NotKept record{
        QStringLiteral("2026/12/14 10:00:00"), QStringLiteral("/docs/office.qvkel"),
        QString::fromUtf8("'/home/user/.local/share/Pravik/Kel/1.0' にファイルを作成できません。No space left on device\n"
                          "'/home/user' にファイルを作成できません。No space left on device\n"
                          "'/tmp' にファイルを作成できません。No space left on device")};
    // Records of other edits, which stay: an earlier run's, and another
    // document's of the same second.
    const QList<modKeptEdits::NotKept> others{
        {QStringLiteral("2026/12/01 09:00:00"), QStringLiteral("/docs/earlier.qvkel"),
         QString::fromUtf8("'/docs' にファイルを作成できません。")},
        {record.Time, QStringLiteral("/docs/other.qvkel"), QString::fromUtf8("'/docs' にファイルを作成できません。")}};
    for (const modKeptEdits::NotKept& other : others)
        modKeptEdits::AddNotKept(registry, list, other);
    ASSERT_EQ(records(), others);
    const QString settings = clsRegistry::StorageFile(HKEY_CURRENT_USER);
    const qint64 size = QFileInfo(settings).size();
    ASSERT_GT(size, 0);
    // The room the settings file may grow by: none, the time's value alone,
    // less than the whole record, all of it.
    for (const qint64 room : {0, 40, 60, 100, 200, 400, 4000}) {
        SCOPED_TRACE(room);
        {
            FileSizeLimit full(rlim_t(size + room));
            modKeptEdits::AddNotKept(registry, list, record);
        }
        const QList<modKeptEdits::NotKept> written = recordsOnDisk();
        ASSERT_GE(written.size(), others.size());
        EXPECT_EQ(written.first(others.size()), others);
        EXPECT_TRUE(written == others || written == others + QList<modKeptEdits::NotKept>{record})
            << written.last().Time.toStdString() << " / " << written.last().Source.toStdString() << " / "
            << written.last().Why.toStdString();
        // Room freed, the edits saved: the record this run holds goes, and
        // the others stay.
        modKeptEdits::RemoveNotKept(registry, list, {record});
        EXPECT_EQ(recordsOnDisk(), others);
        if (HasFailure())
            return;
    }
}

// A value cut short (a settings file cut where it was written) before a
// whole record: a new record goes into the first empty value, and the
// whole one stays; the one the run's first failed keep began (its fourth
// text, the time its kept file carries) reads back as written.
TEST_F(modKeptEditsTest, ANewRecordTakesTheFirstEmptyValueAfterAValueCutShort)
{
    const char* list = modKeptEdits::DocumentNotKeptValueName;
    clsRegistry& registry = clsRegistry::Program();
    const QString cut = QString::fromUtf8(R"(["2026/12/14 09:00:00","/docs/cut.qvkel","'/docs' にファイルを)");
    registry.SaveFormSetting(nullptr, QString::fromLatin1(list), cut, true, clsRegistry::MainKeyName());
    const modKeptEdits::NotKept whole{QStringLiteral("2026/12/14 09:30:00"), QStringLiteral("/docs/whole.qvkel"),
                                      QString::fromUtf8("'/docs' にファイルを作成できません。")};
    registry.SaveFormSetting(nullptr, QString::fromLatin1(list) + QLatin1Char('2'),
                             QString::fromUtf8(R"(["2026/12/14 09:30:00","/docs/whole.qvkel","'/docs' にファイルを作成できません。"])"),
                             true, clsRegistry::MainKeyName());
    ASSERT_EQ(records(), QList<modKeptEdits::NotKept>{whole});
    const modKeptEdits::NotKept later{QStringLiteral("2026/12/14 10:00:02"), QStringLiteral("/docs/office.qvkel"),
                                      QString::fromUtf8("'/tmp' にファイルを作成できません。"),
                                      QStringLiteral("2026/12/14 10:00:00")};
    modKeptEdits::AddNotKept(registry, list, later);
    const QList<modKeptEdits::NotKept> written = recordsOnDisk();
    EXPECT_EQ(written, QList<modKeptEdits::NotKept>({whole, later}));
    EXPECT_EQ(written.value(1).KeptTime(), later.First);
}

// The version of the source file that kept edits were made on goes with
// their entry, every field of it (with a digest or none), and goes with it
// when the entry is removed. An entry without one (a document never saved)
// reads back without one, and so does one whose value is cut short (a
// settings file cut where it was written) or names another kept file (an
// earlier version of the program rewrote the list, which knows no such
// value, and left it beside another entry).
TEST_F(modKeptEditsTest, AnEntryKeepsTheVersionItsEditsWereMadeOn)
{
    const char* list = modKeptEdits::DocumentValueName;
    clsRegistry& registry = clsRegistry::Program();
    FileVersion read;
    read.device = 2049;
    read.inode = 1311;
    read.size = 40960;
    read.modifiedNs = 1765870000123456789;
    read.changedNs = 1765870000987654321;
    read.digest = FileVersion::DigestOf("the document's bytes");
    FileVersion stampOnly = read;
    stampOnly.digest.clear();
    const QList<modKeptEdits::Entry> entries{
        {QStringLiteral("/docs/office.unsaved-20261214-100000.qvdat"), QStringLiteral("/docs/office.qvkel"), false, read},
        {QStringLiteral("/docs/my plans/plan.unsaved-20261214-100001.qvdat"), QStringLiteral("/docs/my plans/plan.qvkel"),
         false, stampOnly},
        {QString::fromUtf8("/tmp/物件1.unsaved-20261214-100002.qvdat"), QString()},
    };
    for (const modKeptEdits::Entry& entry : entries)
        modKeptEdits::Add(registry, list, entry);
    EXPECT_EQ(modKeptEdits::List(registry, list), entries);

    const auto value = [&](int n) {
        return registry.GetFormSetting(nullptr, QString::fromLatin1(list) + QStringLiteral("Version")
                                                    + (n > 1 ? QString::number(n) : QString()),
                                       QString(), true, clsRegistry::MainKeyName());
    };
    const auto setValue = [&](int n, const QString& text) {
        registry.SaveFormSetting(nullptr, QString::fromLatin1(list) + QStringLiteral("Version")
                                              + (n > 1 ? QString::number(n) : QString()),
                                 text, true, clsRegistry::MainKeyName());
    };
    // Removed with its entry: the second one's version moves up with it.
    modKeptEdits::Remove(registry, list, entries[0].Kept);
    EXPECT_EQ(modKeptEdits::List(registry, list), entries.mid(1));
    EXPECT_TRUE(value(3).isEmpty()) << value(3).toStdString();

    const QString whole = value(1);
    ASSERT_FALSE(whole.isEmpty());
    // Its size, digest, device, inode and times, without the kept file.
    const QString fields = whole.section(QLatin1Char(' '), 0, 5);
    for (const QString& text : {whole.left(whole.size() / 2), fields, fields + QLatin1Char(' ') + entries[0].Kept}) {
        SCOPED_TRACE(text.toStdString());
        setValue(1, text);
        const QList<modKeptEdits::Entry> listed = modKeptEdits::List(registry, list);
        ASSERT_EQ(listed.size(), 2);
        EXPECT_EQ(listed[0].Kept, entries[1].Kept);
        EXPECT_FALSE(listed[0].Version.has_value());
    }
}

} // namespace
