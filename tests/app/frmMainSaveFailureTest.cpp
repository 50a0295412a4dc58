// Saves that fail through the real main window: the document's folder gone,
// the temporary folder full. A failed save never costs an edit, and the
// program goes on working with the document.

#include "MainWindowFixture.h"

#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "platform/DaoRecordset.h"
#include "support/FileSizeLimit.h"

namespace {

QString generalText(qint32 id)
{
    clsDocumentGeneral general;
    return general.ValueText(id);
}

// Item 201 of the general data of the master data, as stored there.
QString masterItem(DaoRecordset rs)
{
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 201);
    return rs.NoMatch() ? QString() : rs.Value(QStringLiteral("Value")).ToText();
}

void setGeneralText(qint32 id, const QString& text)
{
    clsDocumentGeneral general;
    general.SetValueText(id, text);
    clsDataDocument::Current()->DataAccess().SetModified(true);
}

TEST_F(MainWindowTest, ADocumentWhoseFolderVanishedKeepsItsEditsAndSavesElsewhere)
{
    frmMain& w = start();
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("stick"))));
    saveAs(QStringLiteral("stick/office.qvkel"));
    w.ShowDocumentPage(6);
    setGeneralText(gdiAreaPointName, QStringLiteral("港区"));
    ASSERT_TRUE(QDir().rename(path(QStringLiteral("stick")), path(QStringLiteral("pulled"))));

    messages.Answer({MessageBoxService::Cancel});
    w.CommandDo(QStringLiteral("Save"));
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().Modified());
    // The document stays open and editable: pages switch and store.
    w.ShowDocumentPage(1);
    w.ShowDocumentPage(6);
    EXPECT_EQ(w.DocumentPageType(), 6);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区"));

    const QString elsewhere = saveAs(QStringLiteral("office.qvkel"));
    EXPECT_EQ(document()->DataAccess().FileName(), elsewhere);
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_EQ(prompts().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w.close());
    // The saved file holds the edit.
    window.reset();
    start(elsewhere);
    EXPECT_EQ(generalText(gdiAreaPointName), QStringLiteral("港区"));
}

TEST_F(MainWindowTest, MasterDataEditsThatCannotBeSavedAtExitAreKeptAndOfferedAtTheNextStart)
{
    frmMain& w = start();
    clsDataMaster& master = *clsDataMaster::Current();
    {
        DaoRecordset rs = master.rs一般データ.Clone();
        rs.SetIndex(QStringLiteral("Main"));
        rs.Seek(QStringLiteral("="), 201);
        ASSERT_FALSE(rs.NoMatch());
        rs.Edit();
        rs.SetValue(QStringLiteral("Value"), QStringLiteral("13,14"));
        master.RecordUpdate(rs);
        rs.Close();
    }
    // The per-user folder is gone at exit: neither the file nor a copy
    // beside it can be written.
    const QString folder = w.UserDataFolder();
    const QString masterFile = master.DataAccess().FileName();
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(".away")));
    messages.Answer({MessageBoxService::Cancel});
    ASSERT_TRUE(w.close());
    window.reset();
    const QStringList kept = QDir(tempFolder()).entryList({QStringLiteral("KelMaster.unsaved-*.qvdat")});
    ASSERT_EQ(kept.size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    const QString keptFile = QDir(tempFolder()).filePath(kept.first());
    EXPECT_TRUE(prompts().last().contains(keptFile)) << prompts().last().toStdString();
    EXPECT_TRUE(prompts().last().endsWith(QStringLiteral("' に残しました。")));

    // The next start offers the kept edits; taking them opens the master
    // data with them, counted as modified, and the kept file goes.
    ASSERT_TRUE(QDir().rename(folder + QStringLiteral(".away"), folder));
    const qsizetype shown = prompts().size();
    messages.Answer({MessageBoxService::Yes});
    start();
    ASSERT_EQ(prompts().size(), shown + 1);
    EXPECT_TRUE(prompts().last().contains(keptFile)) << prompts().last().toStdString();
    ASSERT_TRUE(clsDataMaster::Current());
    EXPECT_EQ(masterItem(clsDataMaster::Current()->rs一般データ.Clone()), QStringLiteral("13,14"));
    EXPECT_TRUE(clsDataMaster::Current()->DataAccess().Modified());
    EXPECT_FALSE(QFileInfo::exists(keptFile));
    ASSERT_TRUE(window->close());
    window.reset();
    DaoDatabase saved = DaoDatabase::Open(masterFile, false, true);
    EXPECT_EQ(masterItem(saved.OpenRecordset(QString::fromUtf8("一般データ"))), QStringLiteral("13,14"));
    saved.Close();
    // Offered once only.
    start();
    EXPECT_EQ(prompts().size(), shown + 1);
}

TEST_F(MainWindowTest, AFirstStartOnAFullDiskSaysSoInsteadOfAMissingFile)
{
    frmMain& w = load();
    w.show();
    {
        FileSizeLimit full(1);
        EXPECT_FALSE(w.Activate());
    }
    const QString copy = w.UserDataFolder() + QStringLiteral("/KelMaster.qvdat");
    ASSERT_FALSE(prompts().isEmpty());
    EXPECT_TRUE(prompts().first().startsWith(QLatin1Char('\'') + copy + QStringLiteral("' が見つかりません。\n\n")))
        << prompts().first().toStdString();
    EXPECT_TRUE(prompts().first().contains(QStringLiteral("ディスクの空き領域が不足しているため")))
        << prompts().first().toStdString();
    EXPECT_TRUE(prompts().first().contains(copy)) << prompts().first().toStdString();
}

} // namespace
