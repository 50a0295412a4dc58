// The document life cycle through the real main window: open, save, save as,
// new and close with the save question; reopening the open file; a new
// document that cannot be filled; the recent-file list.

#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "data/GeneralDataItems.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityDB.h"
#include "model/clsRoomCommons.h"
#include "platform/Cp932Codec.h"
#include "platform/DaoRecordset.h"
#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "model/clsRooms.h"
#include "output/PrintSettings.h"
#include "support/FixtureBuilding.h"
#include "app/clsFileOperation.h"
#include "platform/HeldFileWait.h"
#include "platform/HeldForWriting.h"

#include <QMdiArea>
#include <QProgressBar>

#include <sys/stat.h>

namespace {

TEST_F(MainWindowTest, SaveAsThenOpenKeepsTheStoredPageAndListsTheFile)
{
    frmMain& w = start();
    w.ShowDocumentPage(6);
    const QString file = saveAs(QStringLiteral("office.qvkel"));
    ASSERT_TRUE(QFileInfo::exists(file));
    EXPECT_FALSE(document()->DataAccess().Modified());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("office.qvkel - Kelvane"));
    // The never-saved document proposed its generated name in the documents
    // folder, with the document filter only.
    ASSERT_EQ(files.Requests.size(), 1);
    EXPECT_TRUE(files.Requests[0].Save);
    EXPECT_EQ(files.Requests[0].Req.FileName, QStringLiteral("物件1"));
    EXPECT_EQ(files.Requests[0].Req.Filters.size(), 1);
    EXPECT_EQ(files.Requests[0].Req.DefaultSuffix, QStringLiteral("qvkel"));
    // The page stays across a save.
    EXPECT_EQ(w.DocumentPageType(), 6);
    ASSERT_EQ(action("mnuFileHistry(0)") ? 1 : 0, 1);
    EXPECT_EQ(action("mnuFileHistry(0)")->text(), QStringLiteral("&1 office.qvkel"));

    // A new document, then the saved one again from the recent-file list:
    // it shows the page it was saved with.
    w.mnuFileNew_Click();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("物件2 - Kelvane"));
    EXPECT_EQ(w.DocumentPageType(), 1);
    w.mnuFileHistry_Click(0);
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), file);
    EXPECT_EQ(w.DocumentPageType(), 6);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(QLatin1Char('|')).toStdString();
}

// A name longer than its field (as a foreign document may carry) is cut
// when the document is written; the save says so once, naming it, and the
// next save, of the names as stored, says nothing.
TEST_F(MainWindowTest, ASaveThatCutsNamesSaysWhichOnce)
{
    start();
    ProjectModel& model = ProjectModel::Current();
    ASSERT_TRUE(model.SeriesSets && model.SeriesSets->Count() > 0);
    const QString longName = QString(300, QChar(u'系'));
    model.SeriesSets->ItemByIndex(1)->SetName(longName);
    saveAs(QStringLiteral("long.qvkel"));
    QStringList cuts;
    for (const QString& p : prompts())
        if (p.contains(QStringLiteral("切り詰めて保存しました")))
            cuts << p;
    ASSERT_EQ(cuts.size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(cuts[0].contains(QStringLiteral("系統名: ") + longName.left(40) + QStringLiteral("…")));
    EXPECT_EQ(messages.Messages().last().style & 0x70, MessageBoxService::Information);
    EXPECT_EQ(model.SeriesSets->ItemByIndex(1)->Name(), longName.left(127));

    const auto shown = messages.Messages().size();
    window->mnuFileSave_Click();
    EXPECT_EQ(messages.Messages().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();
}

// A text written through the model in a form the file cannot store (an
// emoji, a wave dash) is stored as the file holds it, the save says so once
// and the window shows the text as stored without reopening. A document
// another tool wrote may carry such texts: opened, they take that form
// before the window shows them, with one word, and the document counts as
// changed.
TEST_F(MainWindowTest, TextsTheFileCannotStoreTakeItsFormWhenSavedOrOpenedWithOneWord)
{
    frmMain& w = start();
    ProjectModel& model = ProjectModel::Current();
    ASSERT_TRUE(model.SeriesSets && model.SeriesSets->Count() > 0);
    auto words = [&] {
        QStringList found;
        for (const QString& p : prompts())
            if (p.contains(QStringLiteral("保存できる形に改めました")))
                found << p;
        return found;
    };
    auto names = [&] {
        QStringList found;
        for (int i = 1; i <= model.SeriesSets->Count(); ++i)
            found << model.SeriesSets->ItemByIndex(i)->Name();
        return found;
    };
    model.SeriesSets->ItemByIndex(1)->SetName(QStringLiteral("空調🏢8〜18時"));
    saveAs(QStringLiteral("held.qvkel"));
    ASSERT_EQ(words().size(), 1) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(words()[0].contains(QStringLiteral("「空調🏢8〜18時」→「空調?8～18時」"))) << words()[0].toStdString();
    EXPECT_EQ(messages.Messages().last().style & 0x70, MessageBoxService::Information);
    EXPECT_TRUE(names().contains(QStringLiteral("空調?8～18時"))) << names().join('|').toStdString();
    EXPECT_FALSE(document()->DataAccess().Modified());
    const auto shown = messages.Messages().size();
    w.mnuFileSave_Click();
    EXPECT_EQ(messages.Messages().size(), shown) << prompts().join(QLatin1Char('|')).toStdString();

    // A document file another tool wrote, whose system name ends in a lead
    // byte without its second byte: the text read is not the text the file
    // would store again.
    model.SeriesSets->ItemByIndex(1)->SetName(QStringLiteral("外調機#"));
    w.mnuFileSave_Click();
    const QString file = document()->DataAccess().FileName();
    QByteArray bytes = fileBytes(file);
    const QByteArray name = Cp932Codec::encode(QStringLiteral("外調機#"));
    const qsizetype at = bytes.indexOf(name);
    ASSERT_GE(at, 0);
    bytes[at + name.size() - 1] = '\x82';
    writeBytes(file, bytes);
    w.mnuFileNew_Click();
    files.Answer({file});
    w.mnuFileOpen_Click();
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), file);
    ASSERT_EQ(words().size(), 2) << prompts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(words()[1].contains(QStringLiteral("→「外調機?」"))) << words()[1].toStdString();
    EXPECT_TRUE(names().contains(QStringLiteral("外調機?"))) << names().join('|').toStdString();
    EXPECT_TRUE(document()->DataAccess().Modified());
}

TEST_F(MainWindowTest, SaveQuestionAnswers)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("a.qvkel"));
    struct Case
    {
        const char* what;
        QList<MessageBoxService::Result> answers;
        QStringList dialog; // save-dialog answers
        bool replaced;      // the new document replaced the modified one
        bool saved;         // the modified one was written
    };
    const Case cases[] = {
        {"Cancel keeps the modified document", {MessageBoxService::Cancel}, {}, false, false},
        {"No drops the changes", {MessageBoxService::No}, {}, true, false},
        {"Yes saves first", {MessageBoxService::Yes}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.FileOperation()->FileOpen(file);
        ASSERT_TRUE(document());
        const QDateTime written = QFileInfo(file).lastModified();
        document()->DataAccess().SetModified(true);
        for (auto a : c.answers)
            messages.Answer({a});
        w.mnuFileNew_Click();
        ASSERT_TRUE(document());
        EXPECT_EQ(document()->DataAccess().NewFile(), c.replaced);
        EXPECT_EQ(QFileInfo(file).lastModified() != written, c.saved);
    }
    // Yes on a never-saved document whose save dialog is cancelled: the
    // document stays.
    document()->DataAccess().SetModified(true);
    const QString name = document()->DataAccess().FileName();
    messages.Answer({MessageBoxService::Yes});
    files.Answer({QString()});
    w.mnuFileNew_Click();
    EXPECT_EQ(document()->DataAccess().FileName(), name);
    EXPECT_TRUE(document()->DataAccess().Modified());
}

TEST_F(MainWindowTest, EventOrderOfOpenAndSave)
{
    frmMain& w = start();
    useRecordingPages();
    QStringList& log = pageLog;
    bool& refuse = refusePage;
    w.ShowDocumentPage(3);
    const QString file = saveAs(QStringLiteral("b.qvkel"));
    // The page stored its data first, and stayed.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Load 3"), QStringLiteral("DataUpdate 3")}));
    log.clear();
    // A refusing page stops the save without a dialog.
    refuse = true;
    const qsizetype asked = files.Requests.size();
    w.mnuFileSaveAs_Click();
    EXPECT_EQ(files.Requests.size(), asked);
    EXPECT_EQ(log, QStringList{QStringLiteral("DataUpdate 3")});
    // ... and the open of another file.
    log.clear();
    w.FileOperation()->Open(file);
    EXPECT_EQ(log, QStringList{QStringLiteral("DataUpdate 3")});
    EXPECT_EQ(w.DocumentPageType(), 3);
    refuse = false;
    log.clear();
    // Opening the open file again: it is closed first, then opened and its
    // stored page shown.
    w.FileOperation()->Open(file);
    EXPECT_EQ(log, (QStringList{QStringLiteral("DataUpdate 3"), QStringLiteral("Unload 3"), QStringLiteral("Load 3")}));
    EXPECT_EQ(document()->DataAccess().FileName(), file);
}

TEST_F(MainWindowTest, AFailedReopenShowsTheNoDocumentState)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("c.qvkel"));
    // The file on disk becomes unreadable for this program while it is open.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("not a document");
    }
    messages.Answer({MessageBoxService::Cancel, MessageBoxService::Cancel, MessageBoxService::Cancel});
    w.FileOperation()->Open(file);
    EXPECT_FALSE(document());
    EXPECT_FALSE(w.CurrentPage());
    EXPECT_EQ(w.DocumentPageType(), 0);
    EXPECT_FALSE(ProjectModel::Current().IsLoaded());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Kelvane"));
    EXPECT_FALSE(action("mnuFileSave")->isEnabled());
    EXPECT_FALSE(action("tlbView/K1")->isEnabled());
    EXPECT_FALSE(action("mnuViewDocumentPage(1)")->isEnabled());
    // Save does nothing then; New works.
    w.CommandDo(QStringLiteral("Save"));
    w.CommandDo(QStringLiteral("New"));
    ASSERT_TRUE(document());
    EXPECT_EQ(w.DocumentPageType(), 1);
}

TEST_F(MainWindowTest, OpeningAMissingFileKeepsTheOpenDocument)
{
    frmMain& w = start();
    clsDataDocument* before = document();
    w.FileOperation()->Open(path(QStringLiteral("gone.qvkel")));
    EXPECT_EQ(document(), before);
    EXPECT_EQ(prompts().last(), QStringLiteral("'") + path(QStringLiteral("gone.qvkel")) + QStringLiteral("' が見つかりません。"));
    EXPECT_EQ(w.DocumentPageType(), 1);
}

// A document another program deletes and writes anew is missing for a
// moment: an open that looks then waits for it for half a second of its
// waits, and says it is missing only when it stays away that long. The
// waits run on a clock of their own, which the other program's write
// follows: no real time passes.
TEST_F(MainWindowTest, AnOpenWaitsOutADocumentAnotherProgramDeletesAndWritesAnew)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("replaced.qvkel"));
    w.mnuFileNew_Click();
    ASSERT_TRUE(document());
    ASSERT_TRUE(document()->DataAccess().NewFile());
    const QString aside = path(QStringLiteral("replaced.aside"));
    ASSERT_TRUE(QFile::rename(file, aside));
    // The other program writes the file anew half a second after it
    // deleted it.
    constexpr qint64 writtenAfter = 500;
    {
        const CountedWaits* clock = nullptr;
        const CountedWaits waits([&] {
            if (clock->Waited() >= writtenAfter && QFileInfo::exists(aside))
                QFile::rename(aside, file);
        });
        clock = &waits;
        const qsizetype said = prompts().size();
        w.FileOperation()->Open(file);
        ASSERT_EQ(prompts().size(), said)
            << "the open gave up after " << waits.Waited() << " ms of waiting, the file was back after "
            << writtenAfter << " ms: " << prompts().join(QLatin1Char('|')).toStdString();
    }
    ASSERT_TRUE(document());
    EXPECT_EQ(document()->DataAccess().FileName(), file);
    EXPECT_FALSE(document()->DataAccess().NewFile());

    // A file that stays away is said to be missing after as long a wait,
    // within the open's budget.
    const CountedWaits waits;
    w.FileOperation()->Open(path(QStringLiteral("never.qvkel")));
    EXPECT_EQ(prompts().last(), QStringLiteral("'") + path(QStringLiteral("never.qvkel")) + QStringLiteral("' が見つかりません。"));
    EXPECT_GE(waits.Waited(), writtenAfter);
    EXPECT_LE(waits.Waited(), HeldFileWait::BudgetMilliseconds);
    EXPECT_EQ(document()->DataAccess().FileName(), file);
}

// A folder, a named pipe or a device (here a link to /dev/zero) where a
// document is looked for stands there for good: opened from the File menu
// or the command line, it is said at once (no round of waiting for a file
// missing for a moment) to be what it is, never missing, and the document
// open before stays.
TEST_F(MainWindowTest, APathThatIsNoFileIsSaidWhatItIsAtOnce)
{
    const QString folder = path(QStringLiteral("doc.qvkel"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString pipe = path(QStringLiteral("pipe.qvkel"));
    ASSERT_EQ(0, ::mkfifo(QFile::encodeName(pipe).constData(), 0600));
    const QString device = path(QStringLiteral("zero.qvkel"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));
    const struct
    {
        QString path;
        QString kind;
    } cases[] = {
        {folder, QStringLiteral("フォルダ")},
        {pipe, QStringLiteral("名前付きパイプ")},
        {device, QStringLiteral("デバイス")},
    };
    const CountedWaits waits;
    for (const bool menu : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE((menu ? "File > Open of " : "the command line of ") + c.path.toStdString());
            const qint64 waited = waits.Waited();
            const qsizetype said = prompts().size();
            if (menu) {
                frmMain& w = window ? *window : start();
                const QString before = document()->DataAccess().DisplayFileName();
                files.Answer({c.path});
                action("mnuFileOpen")->trigger();
                ASSERT_TRUE(document());
                EXPECT_EQ(document()->DataAccess().DisplayFileName(), before);
                EXPECT_EQ(w.DocumentPageType(), 1);
            } else {
                if (window)
                    window->close();
                window.reset();
                start(c.path);
                // The start goes on with a new document.
                ASSERT_TRUE(document());
                EXPECT_TRUE(document()->DataAccess().NewFile());
            }
            ASSERT_EQ(prompts().size(), said + 1) << prompts().join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(prompts().last(), QStringLiteral("'%1' はファイルではなく%2のため、開けません。").arg(c.path, c.kind));
            EXPECT_EQ(messages.Messages().last().style & 0x70, MessageBoxService::Critical);
            EXPECT_EQ(waits.Waited(), waited);
        }
    }
}

TEST_F(MainWindowTest, ANewDocumentThatCannotBeFilledIsDiscarded)
{
    frmMain& w = start();
    clsDataDocument* before = document();
    // Without master data the new document cannot be filled.
    clsDataMaster::SetCurrent(nullptr);
    w.mnuFileNew_Click();
    EXPECT_EQ(document(), before);
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("新しい文書を作成できませんでした。")));
    EXPECT_EQ(w.DocumentPageType(), 1);
    EXPECT_TRUE(ProjectModel::Current().IsLoaded());
    // The window is usable afterwards.
    EXPECT_TRUE(action("mnuFileNew")->isEnabled());
    EXPECT_FALSE(w.Busy());
}

TEST_F(MainWindowTest, RecentFiles)
{
    frmMain& w = start();
    clsRegistry& reg = clsRegistry::Program();
    for (int i = 1; i <= 10; ++i)
        w.AddRecentFile(QStringLiteral("/data/Doc%1.qvkel").arg(i));
    QStringList list;
    reg.GetFileHistory(list);
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list.first(), QStringLiteral("/data/Doc10.qvkel"));
    EXPECT_EQ(list.last(), QStringLiteral("/data/Doc2.qvkel"));
    // An entry differing in ASCII case moves to the top without a duplicate.
    w.AddRecentFile(QStringLiteral("/DATA/doc5.QVKEL"));
    reg.GetFileHistory(list);
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list.first(), QStringLiteral("/DATA/doc5.QVKEL"));
    EXPECT_EQ(list.count(QStringLiteral("/data/Doc5.qvkel")), 0);
    // Full-width letters count as different.
    w.AddRecentFile(QStringLiteral("/data/Ｄoc6.qvkel"));
    reg.GetFileHistory(list);
    ASSERT_EQ(list.size(), 9);
    EXPECT_EQ(list.first(), QStringLiteral("/data/Ｄoc6.qvkel"));
    EXPECT_EQ(list.count(QStringLiteral("/data/Ｄoc6.qvkel")), 1);
    // The menu: separator and nine numbered entries.
    EXPECT_TRUE(action("mnuFileHistry(8)"));
    EXPECT_EQ(action("mnuFileHistry(0)")->text(), QStringLiteral("&1 Ｄoc6.qvkel"));
    // An empty list hides them all.
    reg.FileHistoryClear();
    w.RefreshRecentFileMenu();
    EXPECT_FALSE(action("mnuFileHistry(0)"));
    // A deleted file stays listed and is reported when chosen.
    w.AddRecentFile(path(QStringLiteral("deleted.qvkel")));
    w.mnuFileHistry_Click(0);
    EXPECT_EQ(prompts().last(), QStringLiteral("'") + path(QStringLiteral("deleted.qvkel")) + QStringLiteral("' が見つかりません。"));
    reg.GetFileHistory(list);
    EXPECT_EQ(list, QStringList{path(QStringLiteral("deleted.qvkel"))});
}

TEST_F(MainWindowTest, AStoreThatFailsAbortsTheSave)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("s.qvkel"));
    const QByteArray before = fileBytes(file);
    document()->DataAccess().SetModified(true);
    // The document's general settings can no longer be written.
    document()->rs一般データ.Close();
    w.mnuFileSave_Click();
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("文書を保存できませんでした。")));
    EXPECT_EQ(fileBytes(file), before);
    ASSERT_TRUE(document());
    EXPECT_TRUE(document()->DataAccess().Modified());
    EXPECT_FALSE(w.Busy());
    EXPECT_FALSE(w.StatusProgress()->isVisible());
    // The page still cannot store its edits when the program closes: that is
    // reported, and dropping the changes lets the program close.
    messages.Answer({MessageBoxService::OK, MessageBoxService::No});
    EXPECT_TRUE(w.close());
}

TEST_F(MainWindowTest, TheOpenDialogRemembersItsFilterWithinTheRun)
{
    frmMain& w = start();
    const QString file = saveAs(QStringLiteral("f.qvkel"));
    files.FilterIndexAnswer = 1;
    files.Answer({QString()}); // cancelled: nothing remembered
    w.mnuFileOpen_Click();
    files.Answer({file});
    w.mnuFileOpen_Click();
    files.Answer({QString()});
    w.mnuFileOpen_Click();
    ASSERT_EQ(files.Requests.size(), 4);
    EXPECT_EQ(files.Requests[1].Req.FilterIndex, 0);
    EXPECT_EQ(files.Requests[2].Req.FilterIndex, 0);
    EXPECT_EQ(files.Requests[3].Req.FilterIndex, 1);
    EXPECT_EQ(files.Requests[3].Req.Filters.size(), 2);
    EXPECT_EQ(files.Requests[3].Req.Filters[0].first, QStringLiteral("Kelvane ファイル (*.qvkel)"));
    // The save dialog always starts with the document filter, in the folder
    // of the saved file.
    files.Answer({QString()});
    w.mnuFileSaveAs_Click();
    EXPECT_EQ(files.Requests.last().Req.FilterIndex, 0);
    EXPECT_EQ(files.Requests.last().Req.FileName, QStringLiteral("f.qvkel"));
    EXPECT_EQ(files.Requests.last().Req.InitialFolder, QFileInfo(file).absolutePath());
}

TEST_F(MainWindowTest, FileDialogsOpenInTheDocumentsFolderOrTheOpenDocumentsElseAtHome)
{
    frmMain& w = start();
    const QString documents = clsRegistry::GetSpecialFolder(CSIDL_PERSONAL);
    ASSERT_FALSE(QFileInfo::exists(documents));
    auto lastFolder = [this] { return files.Requests.last().Req.InitialFolder; };
    // A new account without a documents folder: home, not the program folder.
    files.Answer({QString()});
    w.mnuFileOpen_Click();
    EXPECT_EQ(lastFolder(), home());
    files.Answer({QString()});
    w.mnuFileSaveAs_Click();
    EXPECT_EQ(lastFolder(), home());
    // The documents folder once it exists.
    ASSERT_TRUE(QDir().mkpath(documents));
    files.Answer({QString()});
    w.mnuFileOpen_Click();
    EXPECT_EQ(lastFolder(), documents);
    // A saved document: its own folder.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("work"))));
    saveAs(QStringLiteral("work/a.qvkel"));
    files.Answer({QString()});
    w.mnuFileOpen_Click();
    EXPECT_EQ(lastFolder(), path(QStringLiteral("work")));
}

TEST_F(MainWindowTest, ANewDocumentTakesTheMasterRowsThenTheUsersOwn)
{
    frmMain& w = start();
    // A user row with the ID of a master row.
    clsDataMaster& master = *clsDataMaster::Current();
    clsDataUser& user = *clsDataUser::Current();
    DaoRecordset source = master.rs人体発生熱.Clone();
    source.MoveFirst();
    const int masterID = source.Value(QStringLiteral("ID")).ToLong();
    DaoRecordset own = user.rs人体発生熱.Clone();
    own.AddNew();
    modUtilityDB::CopyFields(source, own);
    own.Update();
    own.Close();
    int masterRows = 0;
    for (source.MoveFirst(); !source.Eof(); source.MoveNext())
        ++masterRows;
    source.Close();

    w.mnuFileNew_Click();
    ASSERT_TRUE(document());
    EXPECT_FALSE(document()->DataAccess().Modified());
    DaoRecordset rows = document()->rs人体発生熱.Clone();
    int count = 0, withMasterID = 0;
    for (rows.MoveFirst(); !rows.Eof(); rows.MoveNext()) {
        ++count;
        withMasterID += rows.Value(QStringLiteral("ID")).ToLong() == masterID;
    }
    rows.Close();
    EXPECT_EQ(count, masterRows + 1);
    EXPECT_EQ(withMasterID, 1);
    // The creation date is today's.
    DaoRecordset info = document()->rsInformation.Clone();
    info.MoveFirst();
    EXPECT_EQ(info.Value(QStringLiteral("CreateDate")).ToDateTime().date(), QDate::currentDate());
    info.Close();
}

// A new document prints the usual cooling hours and, for heating, the hour
// of each room's maximum load (no heating hour chosen); an hour the user
// chooses is kept with the document.
TEST_F(MainWindowTest, ANewDocumentPrintsTheHeatingPeakUntilAnHourIsChosen)
{
    frmMain& w = start();
    w.mnuFileNew_Click();
    ASSERT_TRUE(document());
    {
        clsDocumentGeneral general;
        const PrintSettings settings = PrintSettings::Load(general);
        EXPECT_EQ(settings.CoolingHours, QStringLiteral("9,12,14,16"));
        EXPECT_EQ(settings.HeatingHours, QString());
        PrintSettings chosen = settings;
        chosen.HeatingHours = QStringLiteral("10");
        chosen.Save(general);
    }
    document()->DataAccess().SetModified(true);
    const QString file = saveAs(QStringLiteral("heating.qvkel"));
    w.mnuFileNew_Click();
    {
        clsDocumentGeneral general;
        EXPECT_EQ(PrintSettings::Load(general).HeatingHours, QString()) << "the next new document";
    }
    files.Answer({file});
    w.mnuFileOpen_Click();
    ASSERT_EQ(document()->DataAccess().FileName(), file);
    clsDocumentGeneral general;
    EXPECT_EQ(PrintSettings::Load(general).HeatingHours, QStringLiteral("10"));
}

} // namespace

TEST_F(MainWindowTest, AReopenedComputedDocumentKeepsItsResultsCurrent)
{
    // The fixture building is saved with every room and system computed; its
    // sensible-heat factors are 1, not the model's start value.
    const QString file = path(QStringLiteral("office.qvkel"));
    {
        FixtureBuilding made(QStringLiteral(KEL_PROGRAM_DIR));
        ASSERT_TRUE(made.Build() && made.Save(file)) << made.Error().toStdString();
    }
    DropOpenDataFiles();
    start(file);
    ASSERT_TRUE(document());
    const clsRooms& rooms = *ProjectModel::Current().Rooms;
    EXPECT_EQ(rooms.Count(), FixtureBuilding::RoomCount);
    EXPECT_EQ(rooms.LoadCalcNeedCount(), 0);
    EXPECT_FALSE(document()->DataAccess().Modified());
}

// The edits of a document that a session's end leaves unsaved are kept
// beside the document, where its user looks for it; only a document never
// saved has no folder of its own and keeps them in the per-user folder.
TEST_F(MainWindowTest, ASessionEndKeepsADocumentsEditsBesideItAndANewOnesInThePerUserFolder)
{
    QDir().mkpath(path(QStringLiteral("projects")));
    const struct
    {
        const char* what;
        const char* saved; // the document's file in the folder "projects" ("" for a new one)
        const char* base;  // the kept file's name begins with it
    } cases[] = {
        {"a saved document", "office.qvkel", "office.unsaved-"},
        {"a new document", "", "物件1.unsaved-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmMain& w = start();
        const QString userFolder = w.UserDataFolder();
        QString folder = userFolder;
        if (*c.saved != 0) {
            saveAs(QStringLiteral("projects/") + QLatin1String(c.saved));
            folder = path(QStringLiteral("projects"));
        }
        clsDocumentGeneral general;
        general.SetValueText(gdiAzimuthCorrection, QStringLiteral("7.0"));
        document()->DataAccess().SetModified(true);
        w.CloseUnattended();
        ASSERT_FALSE(w.isVisible());
        const QList<modKeptEdits::Record> kept = modKeptEdits::List(clsRegistry::Program(), modKeptEdits::DocumentValueName);
        ASSERT_EQ(kept.size(), 1);
        const QFileInfo keptFile(kept.first().File);
        EXPECT_TRUE(keptFile.isFile());
        EXPECT_EQ(keptFile.absolutePath(), QDir(folder).absolutePath());
        EXPECT_TRUE(keptFile.fileName().startsWith(QString::fromUtf8(c.base))) << keptFile.fileName().toStdString();
        // Nothing of it elsewhere.
        const QStringList inUserFolder = QDir(userFolder).entryList({QStringLiteral("*.unsaved-*")}, QDir::Files);
        EXPECT_EQ(inUserFolder.size(), folder == userFolder ? 1 : 0) << inUserFolder.join(QLatin1Char(' ')).toStdString();
        window.reset();
        // Taken away for the next case.
        QFile::remove(keptFile.absoluteFilePath());
        modKeptEdits::Remove(clsRegistry::Program(), modKeptEdits::DocumentValueName, kept.first().File);
    }
}
