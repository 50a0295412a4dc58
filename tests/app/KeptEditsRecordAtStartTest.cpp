// The start reads the record of kept edits however long it is at a cost
// that does not grow with it: the entries of kept files that are gone leave
// it in one change of the settings, named in one word; many kept files are
// offered in one box that lists them before any box of one; and a file the
// record lists twice is offered once.

#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "data/DocumentTestSupport.h"
#include "data/RegistryListLock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

using modKeptEdits::Kind;
using modKeptEdits::Record;
using modKeptEdits::State;

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

class KeptEditsRecordAtStartTest : public MainWindowTest
{
protected:
    // The per-user master data file a start opens.
    QString masterFile()
    {
        const QString folder = load().UserDataFolder();
        window.reset();
        return QDir(folder).filePath(QStringLiteral("KelMaster.qvdat"));
    }
    // Count kept files of Kind in the temporary folder, the oldest first
    // (made, when Made, with a byte of content), recorded for Source.
    QStringList record(Kind kind, int count, const QString& source, bool made)
    {
        const QString base = kind == Kind::MasterData ? QStringLiteral("KelMaster") : QStringLiteral("office");
        QStringList files;
        for (int i = 0; i < count; ++i) {
            const QString file = QDir(tempFolder()).filePath(
                base + QStringLiteral(".unsaved-20261201-%1.qvdat").arg(100000 + i));
            if (made) {
                QFile f(file);
                EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                f.write("x");
                f.close();
                // The newest last, as their names say.
                EXPECT_TRUE(f.open(QIODevice::ReadWrite));
                EXPECT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 1), QTime(10, 0).addSecs(i)),
                                          QFileDevice::FileModificationTime));
            }
            files << file;
        }
        modKeptEdits::ChangeRecords(clsRegistry::Program(), [&](QList<Record>& all) {
            for (const QString& file : std::as_const(files))
                all << Record{kind, State::Kept, file, source};
        });
        return files;
    }
    static QList<modKeptEdits::Record> kept(const char* list)
    {
        return modKeptEdits::List(clsRegistry::Program(), list);
    }
    void end()
    {
        ASSERT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
    }
};

// Kept files the record names that are gone, the master data's and the
// documents' (in the temporary folder), leave it in one change of the
// settings, whose writes and locks at the start are as many with 100 of
// each as with one: the master data's named in one word, the documents'
// in one question, whose はい forgets them all. (With a change an entry,
// 100 of each already cost 200 writes of a settings file of 200 entries.)
TEST_F(KeptEditsRecordAtStartTest, GoneKeptFilesLeaveTheRecordInOneChangeHoweverMany)
{
    const QString master = masterFile();
    // A first start makes the per-user files and settings, which every
    // start after it finds made.
    start();
    end();
    std::map<int, std::pair<quint64, qsizetype>> cost;
    for (const int count : {1, 100}) {
        SCOPED_TRACE(count);
        record(Kind::MasterData, count, master, false);
        record(Kind::Document, count, QString(), false);
        ASSERT_EQ(kept(modKeptEdits::MasterValueName).size(), count);
        const qsizetype shown = prompts().size();
        messages.Answer({MessageBoxService::OK, MessageBoxService::Yes});
        RegistryListLock::Ways();
        const quint64 writes = clsRegistry::StoreWrites();
        start();
        cost[count] = {clsRegistry::StoreWrites() - writes, settingsLockAcquisitions(RegistryListLock::Ways())};
        ASSERT_EQ(prompts().size(), shown + 2) << prompts().mid(shown).join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(prompts()[shown].contains(S("の変更を残した次の %1 個のファイルが見つからないため、その記録を消しました。").arg(count)))
            << prompts()[shown].toStdString();
        EXPECT_TRUE(prompts()[shown + 1].contains(S("一時フォルダからなくなっています"))) << prompts()[shown + 1].toStdString();
        EXPECT_TRUE(kept(modKeptEdits::MasterValueName).isEmpty());
        EXPECT_TRUE(kept(modKeptEdits::DocumentValueName).isEmpty());
        end();
        if (HasFailure())
            return;
    }
    EXPECT_EQ(cost[100].first, cost[1].first);
    EXPECT_EQ(cost[100].second, cost[1].second);
}

// More kept files than a start offers one box each, the master data's or
// documents': one box lists them all; いいえ there sets them all aside for
// good (one word says where), キャンセル leaves them all for the next start,
// and はい goes on to a box each, the newest first.
TEST_F(KeptEditsRecordAtStartTest, ManyKeptFilesAreOfferedInOneBoxThatAnswersForAll)
{
    const QString master = masterFile();
    constexpr int many = modKeptEdits::OfferedOneByOneAtMost + 1;
    const struct
    {
        Kind kind;
        MessageBoxService::Result answer;
    } cases[] = {
        {Kind::MasterData, MessageBoxService::No},     {Kind::MasterData, MessageBoxService::Cancel},
        {Kind::MasterData, MessageBoxService::Yes},    {Kind::Document, MessageBoxService::No},
        {Kind::Document, MessageBoxService::Cancel},   {Kind::Document, MessageBoxService::Yes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.kind)) + " " + std::to_string(int(c.answer)));
        const char* list = c.kind == Kind::MasterData ? modKeptEdits::MasterValueName : modKeptEdits::DocumentValueName;
        const QStringList files = record(c.kind, many, c.kind == Kind::MasterData ? master : QString(), true);
        const qsizetype shown = prompts().size();
        if (c.answer == MessageBoxService::Yes)
            messages.Answer({c.answer, MessageBoxService::Cancel, MessageBoxService::Cancel, MessageBoxService::Cancel,
                             MessageBoxService::Cancel});
        else
            messages.Answer({c.answer});
        start();
        const QStringList said = prompts().mid(shown);
        const QString all = said.join(QLatin1Char('|'));
        ASSERT_FALSE(said.isEmpty());
        for (const QString& file : files)
            EXPECT_TRUE(said.first().contains(QLatin1Char('\'') + file + QLatin1Char('\''))) << all.toStdString();
        EXPECT_TRUE(said.first().endsWith(QLatin1Char('(') + modKeptEdits::ManyAnswersText() + QLatin1Char(')')))
            << all.toStdString();
        if (c.answer == MessageBoxService::No) {
            ASSERT_EQ(said.size(), 2) << all.toStdString();
            EXPECT_TRUE(said[1].contains(S("次の %1 個のファイルを、同じフォルダに名前に .declined- を付けて残しました").arg(many)))
                << all.toStdString();
            for (const QString& file : files)
                EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
            EXPECT_TRUE(kept(list).isEmpty());
            EXPECT_EQ(QDir(tempFolder()).entryList({QStringLiteral("*.declined-*")}, QDir::Files).size(), many);
        } else if (c.answer == MessageBoxService::Cancel) {
            EXPECT_EQ(said.size(), 1) << all.toStdString();
            EXPECT_EQ(kept(list).size(), many);
        } else {
            // A box each, the newest first (the master data's: its newest
            // is the one a はい would open).
            ASSERT_EQ(said.size(), many + 1) << all.toStdString();
            for (int i = 0; i < many; ++i)
                EXPECT_TRUE(said[i + 1].contains(QLatin1Char('\'') + files[many - 1 - i] + S("' に残っています。")))
                    << said[i + 1].toStdString();
            EXPECT_EQ(kept(list).size(), many);
        }
        end();
        // Cleared away for the next case.
        for (const QString& file : QDir(tempFolder()).entryList({QStringLiteral("*.unsaved-*"), QStringLiteral("*.declined-*")}, QDir::Files))
            QFile::remove(QDir(tempFolder()).filePath(file));
        modKeptEdits::ChangeRecords(clsRegistry::Program(), [](QList<Record>& all) { all.clear(); });
        if (HasFailure())
            return;
    }
}

// A kept document the record lists twice is offered once: いいえ sets it
// aside, said once, with no word of another Kel, and no later start asks
// about it.
TEST_F(KeptEditsRecordAtStartTest, AFileListedTwiceIsOfferedOnce)
{
    const QString keptFile = keepAnEditedDocument(QStringLiteral("office.qvkel"));
    ASSERT_FALSE(keptFile.isEmpty());
    clsRegistry& registry = clsRegistry::Program();
    const QString name = QString::fromLatin1(modKeptEdits::RecordValueName);
    const QString text = registry.GetFormSetting(nullptr, name, QString(), true, clsRegistry::MainKeyName());
    ASSERT_TRUE(text.contains(keptFile)) << text.toStdString();
    ASSERT_TRUE(registry.GetFormSetting(nullptr, name + QLatin1Char('2'), QString(), true, clsRegistry::MainKeyName()).isEmpty());
    registry.SaveFormSetting(nullptr, name + QLatin1Char('2'), text, true, clsRegistry::MainKeyName());

    qsizetype shown = prompts().size();
    messages.Answer({MessageBoxService::No, MessageBoxService::No});
    start();
    const QStringList said = prompts().mid(shown);
    const QString all = said.join(QLatin1Char('|'));
    ASSERT_EQ(said.size(), 2) << all.toStdString();
    EXPECT_TRUE(said[0].contains(QLatin1Char('\'') + keptFile + S("' に残っています。"))) << all.toStdString();
    EXPECT_TRUE(said[1].contains(S("の名前で同じフォルダに残しました"))) << all.toStdString();
    EXPECT_FALSE(all.contains(S("ほかの Kel"))) << all.toStdString();
    end();

    shown = prompts().size();
    start();
    EXPECT_EQ(prompts().size(), shown) << prompts().mid(shown).join(QLatin1Char('|')).toStdString();
    end();
}

} // namespace
