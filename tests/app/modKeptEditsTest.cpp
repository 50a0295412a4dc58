// The record of edits that a close could keep nowhere is written where
// nothing else fitted: on a settings file that can grow by only a few bytes
// (a full disk; here the process's file-size limit, which holds for root
// too, and under which a settings write is cut at the limit), it is on the
// disk whole or not at all, and the record this run holds is
// removed once its edits are kept or saved (a logout begun on a full disk
// and cancelled, then room freed and the document saved).

#include "app/modKeptEdits.h"
#include "data/clsRegistry.h"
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
    // An earlier run's record, which stays.
    const modKeptEdits::NotKept earlier{QStringLiteral("2026/12/01 09:00:00"), QStringLiteral("/docs/earlier.qvkel"),
                                        QString::fromUtf8("'/docs' にファイルを作成できません。")};
    modKeptEdits::AddNotKept(registry, list, earlier);
    ASSERT_EQ(records(), QList<modKeptEdits::NotKept>{earlier});
    const QString settings = clsRegistry::StorageFile(HKEY_CURRENT_USER);
    const qint64 size = QFileInfo(settings).size();
    ASSERT_GT(size, 0);
    const modKeptEdits::NotKept record{
        QStringLiteral("2026/12/14 10:00:00"), QStringLiteral("/docs/office.qvkel"),
        QString::fromUtf8("'/home/user/.local/share/Pravik/Kel/1.0' にファイルを作成できません。No space left on device\n"
                          "'/home/user' にファイルを作成できません。No space left on device\n"
                          "'/tmp' にファイルを作成できません。No space left on device")};
    // The room the settings file may grow by: none, the time's value alone,
    // less than the whole record, all of it.
    for (const qint64 room : {0, 40, 60, 100, 200, 400, 4000}) {
        SCOPED_TRACE(room);
        {
            FileSizeLimit full(rlim_t(size + room));
            modKeptEdits::AddNotKept(registry, list, record);
        }
        const QList<modKeptEdits::NotKept> written = recordsOnDisk();
        ASSERT_FALSE(written.isEmpty());
        EXPECT_EQ(written.first(), earlier);
        EXPECT_TRUE(written.size() == 1 || written == QList<modKeptEdits::NotKept>({earlier, record}))
            << written.last().Time.toStdString() << " / " << written.last().Source.toStdString() << " / "
            << written.last().Why.toStdString();
        // Room freed, the edits saved: the record this run holds goes, and
        // the earlier run's stays.
        modKeptEdits::RemoveNotKept(registry, list, {record});
        EXPECT_EQ(recordsOnDisk(), QList<modKeptEdits::NotKept>{earlier});
        if (HasFailure())
            return;
    }
}

} // namespace
