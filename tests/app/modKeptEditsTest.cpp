// The one record of files that hold edits not yet in their source (kept,
// declined, a save's scratch file) reads the settings an earlier version
// wrote and moves them into its own layout; a file the user declined goes
// aside with its journal and is never found again as kept edits.
//
// The record of edits that a close could keep nowhere is written where
// nothing else fitted: on a settings file that can grow by only a few bytes
// (a full disk; here the process's file-size limit, which holds for root
// too, and under which a settings write is cut at the limit), it is on the
// disk whole or not at all, and the record this run holds is
// removed once its edits are kept or saved (a logout begun on a full disk
// and cancelled, then room freed and the document saved).

#include "app/modKeptEdits.h"
#include "data/DocumentTestSupport.h"
#include "data/RegistryListLock.h"
#include "data/clsRegistry.h"
#include "platform/DaoDatabase.h"
#include "platform/FileVersion.h"
#include "platform/ScriptedMessageBox.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class modKeptEditsTest : public ::testing::Test
{
protected:
    void SetUp() override { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini"))); }
    void TearDown() override { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString()); }
    static QList<modKeptEdits::Record> records()
    {
        return modKeptEdits::NotKeptList(clsRegistry::Program());
    }
    // The records as the settings file on disk holds them: read through
    // another name of its folder, since the settings class of this process
    // keeps the changes it could not write and shows them.
    QList<modKeptEdits::Record> recordsOnDisk()
    {
        const QString alias = dir.filePath(QStringLiteral("alias"));
        if (!QFileInfo(alias).isSymLink())
            QFile::link(dir.path(), alias);
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, alias + QStringLiteral("/registry.ini"));
        const QList<modKeptEdits::Record> read = records();
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        return read;
    }
    QTemporaryDir dir;
};

TEST_F(modKeptEditsTest, ARecordWrittenOnAFullDiskIsWholeOrAbsentAndGoesWithItsEdits)
{
    clsRegistry& registry = clsRegistry::Program();
    const modKeptEdits::Record record = modKeptEdits::Record::NotKeptAt(
        QStringLiteral("2026/12/14 10:00:00"), QStringLiteral("/docs/office.qvkel"),
        QString::fromUtf8("'/home/user/.local/share/Pravik/Kel/1.0' にファイルを作成できません。No space left on device\n"
                          "'/home/user' にファイルを作成できません。No space left on device\n"
                          "'/tmp' にファイルを作成できません。No space left on device"));
    // Records of other edits, which stay: an earlier run's, and another
    // document's of the same second.
    const QList<modKeptEdits::Record> others{
        modKeptEdits::Record::NotKeptAt(QStringLiteral("2026/12/01 09:00:00"), QStringLiteral("/docs/earlier.qvkel"),
                                        QString::fromUtf8("'/docs' にファイルを作成できません。")),
        modKeptEdits::Record::NotKeptAt(record.Time, QStringLiteral("/docs/other.qvkel"),
                                        QString::fromUtf8("'/docs' にファイルを作成できません。"))};
    for (const modKeptEdits::Record& other : others)
        modKeptEdits::AddNotKept(registry, other);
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
            modKeptEdits::AddNotKept(registry, record);
        }
        const QList<modKeptEdits::Record> written = recordsOnDisk();
        ASSERT_GE(written.size(), others.size());
        EXPECT_EQ(written.first(others.size()), others);
        EXPECT_TRUE(written == others || written == others + QList<modKeptEdits::Record>{record})
            << written.last().Time.toStdString() << " / " << written.last().Source.toStdString() << " / "
            << written.last().Why.toStdString();
        // Room freed, the edits saved: the record this run holds goes, and
        // the others stay.
        modKeptEdits::RemoveNotKept(registry, {record});
        EXPECT_EQ(recordsOnDisk(), others);
        if (HasFailure())
            return;
    }
}

// The earlier versions' own list of edits kept nowhere, with a value cut
// short (a settings file cut where it was written) before a whole record:
// the whole one moves into the record at its first change, and the one
// cut short stays as it stands; the one the run's first failed keep began
// (the time its kept file carries) reads back as written.
TEST_F(modKeptEditsTest, EditsKeptNowhereOfAnEarlierVersionMoveIntoTheRecordAndAValueCutShortStays)
{
    const char* list = modKeptEdits::DocumentNotKeptValueName;
    clsRegistry& registry = clsRegistry::Program();
    const QString cut = QString::fromUtf8(R"(["2026/12/14 09:00:00","/docs/cut.qvkel","'/docs' にファイルを)");
    registry.SaveFormSetting(nullptr, QString::fromLatin1(list), cut, true, clsRegistry::MainKeyName());
    const modKeptEdits::Record whole = modKeptEdits::Record::NotKeptAt(
        QStringLiteral("2026/12/14 09:30:00"), QStringLiteral("/docs/whole.qvkel"),
        QString::fromUtf8("'/docs' にファイルを作成できません。"));
    registry.SaveFormSetting(nullptr, QString::fromLatin1(list) + QLatin1Char('2'),
                             QString::fromUtf8(R"(["2026/12/14 09:30:00","/docs/whole.qvkel","'/docs' にファイルを作成できません。"])"),
                             true, clsRegistry::MainKeyName());
    ASSERT_EQ(records(), QList<modKeptEdits::Record>{whole});
    const modKeptEdits::Record later = modKeptEdits::Record::NotKeptAt(
        QStringLiteral("2026/12/14 10:00:02"), QStringLiteral("/docs/office.qvkel"),
        QString::fromUtf8("'/tmp' にファイルを作成できません。"), QStringLiteral("2026/12/14 10:00:00"));
    modKeptEdits::AddNotKept(registry, later);
    const QList<modKeptEdits::Record> written = recordsOnDisk();
    EXPECT_EQ(written, QList<modKeptEdits::Record>({whole, later}));
    EXPECT_EQ(written.value(1).KeptTime(), later.First);
    // Moved: the earlier list's whole value is emptied, the cut one stays.
    EXPECT_EQ(registry.GetFormSetting(nullptr, QString::fromLatin1(list), QString(), true, clsRegistry::MainKeyName()),
              cut);
    EXPECT_TRUE(registry
                    .GetFormSetting(nullptr, QString::fromLatin1(list) + QLatin1Char('2'), QString(), true,
                                    clsRegistry::MainKeyName())
                    .isEmpty());
    EXPECT_TRUE(registry.GetFormSetting(nullptr, QStringLiteral("KeptEdits"), QString(), true, clsRegistry::MainKeyName())
                    .contains(QStringLiteral("\"state\":\"notkept\"")));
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
    const auto kept = [](const QString& file, const QString& source, const std::optional<FileVersion>& version) {
        return modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, file, source, version);
    };
    const QList<modKeptEdits::Record> entries{
        kept(QStringLiteral("/docs/office.unsaved-20261214-100000.qvdat"), QStringLiteral("/docs/office.qvkel"), read),
        kept(QStringLiteral("/docs/my plans/plan.unsaved-20261214-100001.qvdat"),
             QStringLiteral("/docs/my plans/plan.qvkel"), stampOnly),
        kept(QString::fromUtf8("/tmp/物件1.unsaved-20261214-100002.qvdat"), QString(), std::nullopt),
    };
    for (const modKeptEdits::Record& entry : entries)
        modKeptEdits::Add(registry, entry);
    EXPECT_EQ(modKeptEdits::List(registry, list), entries);
    // Removed with its entry.
    modKeptEdits::Remove(registry, list, entries[0].File);
    EXPECT_EQ(modKeptEdits::List(registry, list), entries.mid(1));

    // In the layout of an earlier version: the version in a companion
    // value, followed by the kept file's path.
    const auto setValue = [&](const char* part, const QString& text) {
        registry.SaveFormSetting(nullptr, QString::fromLatin1(list) + QLatin1String(part), text, true,
                                 clsRegistry::MainKeyName());
    };
    for (int n = 1; n <= 3; ++n)
        registry.SaveFormSetting(nullptr, QString::fromLatin1(modKeptEdits::RecordValueName)
                                              + (n > 1 ? QString::number(n) : QString()),
                                 QString(), true, clsRegistry::MainKeyName());
    ASSERT_TRUE(modKeptEdits::Records(registry).isEmpty());
    const QString whole = modKeptEdits::VersionLine(read, entries[0].File);
    setValue("", entries[0].File);
    setValue("Source", entries[0].Source);
    setValue("Version", whole);
    EXPECT_EQ(modKeptEdits::List(registry, list), entries.first(1));
    // Its size, digest, device, inode and times, without the kept file.
    const QString fields = whole.section(QLatin1Char(' '), 0, 5);
    for (const QString& text :
         {whole.left(whole.size() / 2), fields, fields + QLatin1Char(' ') + entries[1].File}) {
        SCOPED_TRACE(text.toStdString());
        setValue("Version", text);
        const QList<modKeptEdits::Record> listed = modKeptEdits::List(registry, list);
        ASSERT_EQ(listed.size(), 1);
        EXPECT_EQ(listed[0].File, entries[0].File);
        EXPECT_FALSE(listed[0].Version.has_value());
    }
}

// The settings as an earlier version wrote them (a list of kept files per
// kind with its companion values, the dialog's edits among them, and the
// records of save's scratch files): each file is read with its kind, its
// source and its version, the kept ones listed by their kind; the first
// change of the record moves them all into its one list (one value a
// file, with its kind and state), the earlier values emptied, and a value
// of the one list cut short is no entry.
TEST_F(modKeptEditsTest, SettingsOfAnEarlierVersionAreReadAndMovedIntoTheOneRecord)
{
    clsRegistry& registry = clsRegistry::Program();
    const auto set = [&](const QString& name, const QString& text) {
        registry.SaveFormSetting(nullptr, name, text, true, clsRegistry::MainKeyName());
    };
    const auto value = [&](const QString& name) {
        return registry.GetFormSetting(nullptr, name, QString(), true, clsRegistry::MainKeyName());
    };
    FileVersion v;
    v.device = 2049;
    v.inode = 77;
    v.size = 4096;
    v.modifiedNs = 1765870000000000001;
    v.changedNs = 1765870000000000002;
    v.digest = FileVersion::DigestOf("bytes");
    const QString doc1 = QStringLiteral("/docs/a.unsaved-20261201-100000.qvdat");
    const QString doc2 = QStringLiteral("/docs/b.unsaved-20261201-100001.qvdat");
    const QString master = QStringLiteral("/u/KelMaster.unsaved-20261201-100002.qvdat");
    const QString user = QStringLiteral("/u/KelUserData.unsaved-20261201-100003.qvdat");
    const QString docScratch = QStringLiteral("/docs/~~~c.qvkel.AbCdEf");
    const QString masterScratch = QStringLiteral("/u/~~~KelMaster.qvdat.XyZ012");
    set(QStringLiteral("DocumentUnsavedFileName"), doc1);
    set(QStringLiteral("DocumentUnsavedFileNameSource"), QStringLiteral("/docs/a.qvkel"));
    set(QStringLiteral("DocumentUnsavedFileNameVersion"), modKeptEdits::VersionLine(v, doc1));
    set(QStringLiteral("DocumentUnsavedFileName2"), doc2);
    set(QStringLiteral("MasterUnsavedFileName"), master);
    set(QStringLiteral("MasterUnsavedFileNameSource"), QStringLiteral("/u/KelMaster.qvdat"));
    set(QStringLiteral("MasterUnsavedFileNameFromDialog"), master);
    set(QStringLiteral("UserDataUnsavedFileName"), user);
    set(QStringLiteral("UserDataUnsavedFileNameSource"), QStringLiteral("/u/KelUserData.qvdat"));
    set(QStringLiteral("DocumentSaveScratch"),
        QStringLiteral("[\"%1\",\"/docs/c.qvkel\",\"%2\"]").arg(docScratch, modKeptEdits::VersionLine(v, QString())));
    set(QStringLiteral("DocumentSaveScratch2"), QStringLiteral("[\"%1\",\"/u/KelMaster.qvdat\"]").arg(masterScratch));
    // The earlier versions' own lists beside the record: the version this
    // program last wrote of the master (after another program's write), and
    // edits kept nowhere.
    registry.RegSetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QStringLiteral("KelSavedVersions"),
                          QStringLiteral("[\"~%1\"]").arg(modKeptEdits::VersionLine(v, QStringLiteral("/u/KelMaster.qvdat"))));
    set(QStringLiteral("DocumentNotKept"), QStringLiteral("[\"2026/12/01 09:00:00\",\"/docs/e.qvkel\",\"no room\"]"));
    using modKeptEdits::Kind;
    using modKeptEdits::Record;
    using modKeptEdits::State;
    QList<Record> earlier{
        {Kind::Document, State::Kept, doc1, QStringLiteral("/docs/a.qvkel"), false, v},
        {Kind::Document, State::Kept, doc2, QString()},
        {Kind::MasterData, State::Kept, master, QStringLiteral("/u/KelMaster.qvdat"), true},
        {Kind::UserData, State::Kept, user, QStringLiteral("/u/KelUserData.qvdat")},
        {Kind::Document, State::Scratch, docScratch, QStringLiteral("/docs/c.qvkel"), false, v},
        {Kind::MasterData, State::Scratch, masterScratch, QStringLiteral("/u/KelMaster.qvdat")},
        Record::NotKeptAt(QStringLiteral("2026/12/01 09:00:00"), QStringLiteral("/docs/e.qvkel"), QStringLiteral("no room")),
    };
    Record& masterKept = earlier[2];
    masterKept.Saved = v;
    masterKept.SavedAfterAnother = true;
    EXPECT_EQ(modKeptEdits::Records(registry), earlier);
    EXPECT_EQ(modKeptEdits::List(registry, modKeptEdits::DocumentValueName), earlier.first(2));
    EXPECT_EQ(modKeptEdits::List(registry, modKeptEdits::MasterValueName), earlier.mid(2, 1));
    EXPECT_EQ(modKeptEdits::List(registry, modKeptEdits::UserDataValueName), earlier.mid(3, 1));

    // A change: everything in the one list, after the earlier entries.
    const QString added = QStringLiteral("/docs/d.unsaved-20261202-090000.qvdat");
    modKeptEdits::Add(registry, modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, added, QStringLiteral("/docs/d.qvkel"), v));
    const QList<Record> all = earlier + QList<Record>{{Kind::Document, State::Kept, added, QStringLiteral("/docs/d.qvkel"), false, v}};
    EXPECT_EQ(modKeptEdits::Records(registry), all);
    for (const char* name : {"DocumentUnsavedFileName", "DocumentUnsavedFileNameSource", "DocumentUnsavedFileNameVersion",
                             "DocumentUnsavedFileName2", "MasterUnsavedFileName", "MasterUnsavedFileNameSource",
                             "MasterUnsavedFileNameFromDialog", "UserDataUnsavedFileName",
                             "UserDataUnsavedFileNameSource", "DocumentSaveScratch", "DocumentSaveScratch2",
                             "DocumentNotKept"})
        EXPECT_TRUE(value(QLatin1String(name)).isEmpty()) << name;
    EXPECT_TRUE(registry.RegGetString(HKEY_CURRENT_USER, clsRegistry::SetupKeyName(), QStringLiteral("KelSavedVersions"))
                    .isEmpty());
    const QString third = value(QStringLiteral("KeptEdits3"));
    EXPECT_TRUE(third.contains(QStringLiteral("\"kind\":\"master\""))) << third.toStdString();
    EXPECT_TRUE(third.contains(QStringLiteral("\"state\":\"kept\""))) << third.toStdString();
    EXPECT_TRUE(third.contains(QStringLiteral("\"dialog\":true"))) << third.toStdString();
    EXPECT_TRUE(third.contains(QStringLiteral("\"savedafteranother\":true"))) << third.toStdString();
    EXPECT_TRUE(value(QStringLiteral("KeptEdits6")).contains(QStringLiteral("\"state\":\"scratch\"")));
    EXPECT_TRUE(value(QStringLiteral("KeptEdits7")).contains(QStringLiteral("\"state\":\"notkept\"")));
    EXPECT_TRUE(value(QStringLiteral("KeptEdits9")).isEmpty());

    // A value cut short (a settings file cut where it was written) is no
    // entry, and stays in its place at the next change.
    const QString second = value(QStringLiteral("KeptEdits2"));
    const QString cut = second.left(second.size() / 2);
    set(QStringLiteral("KeptEdits2"), cut);
    QList<Record> uncut = all;
    uncut.removeAt(1);
    EXPECT_EQ(modKeptEdits::Records(registry), uncut);
    modKeptEdits::Remove(registry, modKeptEdits::DocumentValueName, added);
    uncut.removeLast();
    EXPECT_EQ(modKeptEdits::Records(registry), uncut);
    EXPECT_EQ(value(QStringLiteral("KeptEdits2")), cut);
    EXPECT_FALSE(value(QStringLiteral("KeptEdits7")).isEmpty());
    EXPECT_TRUE(value(QStringLiteral("KeptEdits8")).isEmpty());
}

// いいえ to an offer sets the kept file aside for good under a name of its
// own, its journal with it (none left beside the old name, where it would
// belong to nothing), and its entry is a declined one of the new name; and
// no later look for kept files the record does not name finds it, though
// the name still matches (a document whose own name holds ".unsaved-"),
// also when the settings did not take the entry.
TEST_F(modKeptEditsTest, ADeclinedFileGoesAsideWithItsJournalAndIsNeverFoundAgain)
{
    clsRegistry& registry = clsRegistry::Program();
    const QDir folder(dir.path());
    const QString kept = folder.filePath(QStringLiteral("plan.unsaved-a.unsaved-20261201-100000.qvdat"));
    const QString journal = DaoDatabase::JournalName(kept);
    for (const QString& file : {kept, journal}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.toUtf8());
    }
    const QString pattern = QStringLiteral("*.unsaved-*.qvdat");
    ASSERT_EQ(modKeptEdits::Unlisted(registry, folder.path(), pattern), QStringList{kept});
    modKeptEdits::Add(registry, modKeptEdits::Record::KeptFile(modKeptEdits::Kind::Document, kept, folder.filePath(QStringLiteral("plan.unsaved-a.qvkel"))));
    ScriptedMessageBox messages;
    ASSERT_TRUE(modKeptEdits::SetDeclinedAside(registry, modKeptEdits::DocumentValueName, kept));
    const QString aside = folder.filePath(QStringLiteral("plan.declined-a.unsaved-20261201-100000.qvdat"));
    EXPECT_FALSE(QFileInfo::exists(kept));
    EXPECT_FALSE(QFileInfo::exists(journal));
    QFile moved(DaoDatabase::JournalName(aside));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), journal.toUtf8());
    ASSERT_EQ(messages.Messages().size(), 1);
    EXPECT_TRUE(messages.Messages().first().prompt.contains(DaoDatabase::JournalName(aside)))
        << messages.Messages().first().prompt.toStdString();
    ASSERT_EQ(modKeptEdits::Records(registry).size(), 1);
    EXPECT_EQ(modKeptEdits::Records(registry).first().state, modKeptEdits::State::Declined);
    EXPECT_EQ(modKeptEdits::Records(registry).first().File, aside);
    EXPECT_TRUE(modKeptEdits::List(registry, modKeptEdits::DocumentValueName).isEmpty());
    EXPECT_TRUE(modKeptEdits::Unlisted(registry, folder.path(), pattern).isEmpty());
    // The settings lost the entry: the name alone says it was declined.
    modKeptEdits::ChangeRecords(registry, [](QList<modKeptEdits::Record>& all) { all.clear(); });
    EXPECT_TRUE(modKeptEdits::Unlisted(registry, folder.path(), pattern).isEmpty());
}

using modKeptEdits::Kind;
using modKeptEdits::Record;
using modKeptEdits::State;

QString recordValue(int n)
{
    return clsRegistry::Program().GetFormSetting(
        nullptr, QString::fromLatin1(modKeptEdits::RecordValueName) + (n > 1 ? QString::number(n) : QString()), QString(),
        true, clsRegistry::MainKeyName());
}

void setRecordValue(int n, const QString& text)
{
    clsRegistry::Program().SaveFormSetting(
        nullptr, QString::fromLatin1(modKeptEdits::RecordValueName) + (n > 1 ? QString::number(n) : QString()), text,
        true, clsRegistry::MainKeyName());
}

// A change of the record is one read and one write of the settings file
// under one lock, however many entries it moves or removes: the first of
// 200 removed (which moves the other 199 up one value each), then the 199
// left removed at once.
TEST_F(modKeptEditsTest, AChangeOfTheRecordIsOneWriteOfTheSettingsHoweverManyEntriesItMoves)
{
    clsRegistry& registry = clsRegistry::Program();
    QStringList files;
    for (int i = 0; i < 200; ++i)
        files << QStringLiteral("/u/KelMaster.unsaved-20261201-%1.qvdat").arg(100000 + i);
    modKeptEdits::ChangeRecords(registry, [&](QList<Record>& all) {
        for (const QString& file : std::as_const(files))
            all << Record{Kind::MasterData, State::Kept, file, QStringLiteral("/u/KelMaster.qvdat")};
    });
    ASSERT_EQ(modKeptEdits::Records(registry).size(), 200);
    const struct
    {
        const char* what;
        std::function<void()> change;
        QStringList left;
    } cases[] = {
        {"the first removed", [&] { modKeptEdits::Remove(registry, modKeptEdits::MasterValueName, files.first()); },
         files.mid(1)},
        {"the rest removed at once", [&] { modKeptEdits::RemoveAll(registry, modKeptEdits::MasterValueName, files); }, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegistryListLock::Ways();
        const quint64 writes = clsRegistry::StoreWrites();
        c.change();
        EXPECT_EQ(clsRegistry::StoreWrites() - writes, 1u);
        const QStringList ways = RegistryListLock::Ways();
        EXPECT_EQ(settingsLockAcquisitions(ways), 1) << ways.join(QStringLiteral("; ")).toStdString();
        QStringList left;
        for (const Record& r : modKeptEdits::Records(registry))
            left << r.File;
        EXPECT_EQ(left, c.left);
        EXPECT_EQ(recordValue(int(c.left.size()) + 1), QString());
    }
}

// A file listed twice (two instances recorded it at once, or the settings
// were edited) is one entry, the later one's, in the later one's place, and
// a change of the record writes it once.
TEST_F(modKeptEditsTest, AFileListedTwiceIsOneEntryAndWrittenOnce)
{
    clsRegistry& registry = clsRegistry::Program();
    const QString a = QStringLiteral("/docs/a.unsaved-20261201-100000.qvdat");
    const QString b = QStringLiteral("/docs/b.unsaved-20261201-100001.qvdat");
    const QString c = QStringLiteral("/docs/c.unsaved-20261201-100002.qvdat");
    const QString aDeclined = QStringLiteral("/docs/a.declined-20261201-100000.qvdat");
    setRecordValue(1, QStringLiteral(R"({"kind":"document","state":"kept","file":"%1","source":"/docs/a.qvkel"})").arg(a));
    setRecordValue(2, QStringLiteral(R"({"kind":"document","state":"kept","file":"%1","source":"/docs/b.qvkel"})").arg(b));
    setRecordValue(3, QStringLiteral(R"({"kind":"document","state":"scratch","file":"%1","source":"/docs/a.qvkel"})").arg(a));
    setRecordValue(4, QStringLiteral(R"({"kind":"document","state":"kept","file":"%1","source":"/docs/b.qvkel"})").arg(b));
    const QList<Record> read{{Kind::Document, State::Scratch, a, QStringLiteral("/docs/a.qvkel")},
                             {Kind::Document, State::Kept, b, QStringLiteral("/docs/b.qvkel")}};
    EXPECT_EQ(modKeptEdits::Records(registry), read);
    EXPECT_EQ(modKeptEdits::List(registry, modKeptEdits::DocumentValueName).size(), 1);
    // A change; one that lists a file twice itself writes it once.
    modKeptEdits::ChangeRecords(registry, [&](QList<Record>& all) {
        all << Record{Kind::Document, State::Kept, c, QString()} << Record{Kind::Document, State::Declined, aDeclined, QString()}
            << Record{Kind::Document, State::Declined, aDeclined, QString()};
    });
    QStringList written;
    for (int n = 1; n <= 6; ++n)
        written << recordValue(n);
    EXPECT_EQ(written.count(QString()), 2) << written.join(QLatin1Char('\n')).toStdString();
    for (const QString& file : {a, b, c, aDeclined})
        EXPECT_EQ(written.filter(QLatin1Char('"') + file + QLatin1Char('"')).size(), 1) << file.toStdString();
    EXPECT_EQ(modKeptEdits::Records(registry).size(), 4);
}

// Values this version cannot read (cut short where a settings file was
// cut, a state or a kind a later version may know, no object at all) stay
// as they stand at every change of the record by any instance, among the
// entries they stood among, while the readable ones change; they are named
// once a run. An entry that holds a field this version does not know is
// written back as it stands while nothing of it changes.
TEST_F(modKeptEditsTest, ValuesThisVersionCannotReadStayAsTheyStandAtEveryChange)
{
    clsRegistry& registry = clsRegistry::Program();
    // Names of this test's folder: the values of one run are its own.
    const QString a = dir.filePath(QStringLiteral("a.unsaved-20261201-100000.qvdat"));
    const QString b = dir.filePath(QStringLiteral("b.unsaved-20261201-100001.qvdat"));
    const QString c = dir.filePath(QStringLiteral("c.unsaved-20261201-100002.qvdat"));
    const QString aText = QStringLiteral(R"({"kind":"document","state":"kept","file":"%1","source":""})").arg(a);
    // A later version's field: the entry is read, and kept whole.
    const QString bText = QStringLiteral(R"({"kind":"master","state":"kept","file":"%1","source":"/u/KelMaster.qvdat","later":[1,2]})").arg(b);
    const QString whole = QStringLiteral(R"({"kind":"document","state":"kept","file":"%1","source":"/docs/x.qvkel"})").arg(dir.filePath(QStringLiteral("x")));
    const QString unreadable[] = {
        whole.left(whole.size() - 9),
        QString(whole).replace(QStringLiteral("\"kept\""), QStringLiteral("\"Kept\"")),
        QString(whole).replace(QStringLiteral("\"kept\""), QStringLiteral("\"saved\"")),
        QString(whole).replace(QStringLiteral("\"document\""), QStringLiteral("\"drawing\"")),
        QString(whole).replace(QStringLiteral("\"file\""), QStringLiteral("\"path\"")),
        QStringLiteral("[\"%1\"]").arg(dir.path()),
    };
    for (const QString& text : unreadable) {
        SCOPED_TRACE(text.toStdString());
        setRecordValue(1, aText);
        setRecordValue(2, text);
        setRecordValue(3, bText);
        setRecordValue(4, QString());
        ASSERT_EQ(modKeptEdits::Records(registry).size(), 2);
        EXPECT_EQ(modKeptEdits::Unreadable(registry), QStringList{QStringLiteral("KeptEdits2: ") + text});
        {
            ScriptedMessageBox messages;
            modKeptEdits::SayUnreadable(registry);
            modKeptEdits::SayUnreadable(registry);
            ASSERT_EQ(messages.Messages().size(), 1);
            EXPECT_TRUE(messages.Messages().first().prompt.contains(QStringLiteral("KeptEdits2: ") + text))
                << messages.Messages().first().prompt.toStdString();
        }
        // Another instance's change: the entry before it removed, one added.
        modKeptEdits::ChangeRecords(registry, [&](QList<Record>& all) {
            all.removeIf([&](const Record& r) { return r.File == a; });
            all << Record{Kind::Document, State::Kept, c, QString()};
        });
        EXPECT_EQ(recordValue(1).toStdString(), text.toStdString());
        EXPECT_EQ(recordValue(2).toStdString(), bText.toStdString());
        EXPECT_TRUE(recordValue(3).contains(c)) << recordValue(3).toStdString();
        EXPECT_EQ(recordValue(4).toStdString(), "");
        // One added before it, one after it changed, the rest removed.
        modKeptEdits::ChangeRecords(registry, [&](QList<Record>& all) {
            all.prepend(Record{Kind::Document, State::Kept, a, QString()});
            all.last().state = State::Declined;
        });
        EXPECT_EQ(recordValue(1).toStdString(), text.toStdString());
        EXPECT_TRUE(recordValue(2).contains(a)) << recordValue(2).toStdString();
        EXPECT_EQ(recordValue(3).toStdString(), bText.toStdString());
        EXPECT_TRUE(recordValue(4).contains(QStringLiteral("\"declined\""))) << recordValue(4).toStdString();
        modKeptEdits::ChangeRecords(registry, [](QList<Record>& all) { all.clear(); });
        EXPECT_EQ(recordValue(1).toStdString(), text.toStdString());
        EXPECT_EQ(recordValue(2).toStdString(), "");
        EXPECT_EQ(modKeptEdits::Unreadable(registry), QStringList{QStringLiteral("KeptEdits: ") + text});
        if (HasFailure())
            return;
    }
}

} // namespace
