// A half-done write of another program in the per-user master (its writer
// killed before the commit, the journal beside the file): the start reads
// the master as it was before that write, says nothing, and a save of the
// master data stores none of it.

#include "MainWindowFixture.h"

#include "platform/DaoDatabase.h"
#include "platform/DaoRecordset.h"
#include "platform/HalfDoneWrite.h"

namespace {

TEST_F(MainWindowTest, AHalfDoneWriteInThePerUserMasterIsUndoneAtTheStart)
{
    const QString master = start().UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
    ASSERT_TRUE(window->close());
    window.reset();
    // A table large enough that the write reaches the file before its
    // commit.
    const QString table = QString::fromUtf8("ガラス窓標準日射熱取得");
    const QString field = QStringLiteral("Value5");
    ASSERT_TRUE(leaveHalfDoneWrite(master, table, field));
    ASSERT_GT(halfDoneRowsAsTheyStand(master, table, field), 0);

    const qsizetype shown = prompts().size();
    start();
    EXPECT_EQ(prompts().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(clsDataMaster::Current());
    int halfDone = 0;
    int rows = 0;
    DaoRecordset rs = clsDataMaster::Current()->rsガラス窓標準日射熱取得.Clone();
    for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext(), ++rows)
        halfDone += rs.Value(field).ToText() == QLatin1String(kHalfDoneText);
    rs.Close();
    EXPECT_GT(rows, 0);
    EXPECT_EQ(halfDone, 0);
    EXPECT_FALSE(QFileInfo::exists(DaoDatabase::JournalName(master)));

    bool written = false;
    ASSERT_TRUE(clsDataMaster::Current()->DataAccess().FileSaveAs(master, written, false, true));
    EXPECT_TRUE(written);
    EXPECT_EQ(halfDoneRowsAsTheyStand(master, table, field), 0);
}

} // namespace
