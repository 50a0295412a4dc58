// Master-data edits saved by a run that was then killed (a crash, a power
// cut) count as the user's edits: an updated program master takes the
// copy's place at the next start only with the edited copy kept beside it,
// as after a run that ended by its exit.

#include "MainWindowFixture.h"

#include "app/modMasterDataDialog.h"
#include "app/modUserDataFiles.h"
#include "platform/DaoRecordset.h"
#include "support/TestChild.h"

#include <QTimer>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Item 201 of the general data (the calculation hours' default) of a closed
// master file.
QString generalItem(const QString& file)
{
    DaoDatabase db = DaoDatabase::Open(file, false, true);
    DaoRecordset rs = db.OpenRecordset(S("一般データ"));
    rs.SetIndex(QStringLiteral("Main"));
    rs.Seek(QStringLiteral("="), 201);
    const QString item = rs.NoMatch() ? QString() : rs.Value(QStringLiteral("Value")).ToText();
    rs.Close();
    db.Close();
    return item;
}

// <folder>: the program on the test's folders (home, temporary folder,
// settings) saves an edit of item 201 in the master-data dialog and closes
// it; 1 once that is done. The run then waits, its window open, to be
// killed.
KEL_TEST_CHILD_ROUTINE(SaveMasterEditThenWait)
{
    const QDir folder(Args.value(0));
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, folder.filePath(QStringLiteral("registry.ini")));
    modMain::InitSettings();
    auto* messages = new ScriptedMessageBox; // kept with the window until the kill
    Q_UNUSED(messages);
    auto* window = new frmMain(clsRegistry::Program());
    window->setLocaleCheck([] { return true; });
    frmMain::Services services;
    services.MasterDataDialog = modMasterDataDialog::Run;
    window->setServices(std::move(services));
    window->show();
    if (!window->Activate())
        return 0;
    bool saved = false;
    // What the dialog's save leaves (a row written, the master data
    // modified), then its Close command.
    QTimer::singleShot(0, [&saved] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog)
            return;
        DaoRecordset rs = clsDataMaster::Current()->rs一般データ.Clone();
        rs.SetIndex(QStringLiteral("Main"));
        rs.Seek(QStringLiteral("="), 201);
        rs.Edit();
        rs.SetValue(QStringLiteral("Value"), QStringLiteral("13,14"));
        saved = clsDataMaster::Current()->DataAccess().RecordUpdate(rs);
        rs.Close();
        dialog->findChild<QAction*>(QStringLiteral("mnuFileClose"))->trigger();
    });
    window->mnuToolMasterData_Click();
    return saved ? 1 : 0;
}

TEST_F(MainWindowTest, MasterEditsSavedByAKilledRunAreKeptBesideAnUpdatedMaster)
{
    {
        TestChild run(QStringLiteral("SaveMasterEditThenWait"), {dir.path()});
        ASSERT_EQ(run.start(), 1);
        run.kill();
    }
    // The edit is in the per-user copy, as the save said.
    start();
    const QString copy = clsDataMaster::Current()->DataAccess().FileName();
    ASSERT_TRUE(window->close());
    window.reset();
    EXPECT_EQ(generalItem(copy), QStringLiteral("13,14"));
    const QByteArray edited = fileBytes(copy);

    // The program's master counts as newer at the next start.
    clsRegistry::Program().RegSetString(HKEY_CURRENT_USER, QStringLiteral("Setup"), QStringLiteral("KelMaster.qvdat"),
                                        QStringLiteral("2001/02/03 04:05:06"));
    const qsizetype before = prompts().size();
    start();
    ASSERT_EQ(prompts().size(), before + 1) << prompts().join(QLatin1Char('|')).toStdString();
    const QStringList kept = QDir(QFileInfo(copy).absolutePath())
                                 .entryList({QStringLiteral("KelMaster.old-*.qvdat")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString keptFile = QFileInfo(copy).absolutePath() + QLatin1Char('/') + kept.first();
    EXPECT_TRUE(prompts().last().contains(QLatin1Char('\'') + keptFile + S("' に残しました。")))
        << prompts().last().toStdString();
    EXPECT_EQ(fileBytes(keptFile), edited);
    EXPECT_EQ(fileBytes(copy), fileBytes(QCoreApplication::applicationDirPath() + S("/KelMaster.qvdat")));
}

} // namespace
