// A save of kept edits the user took (a document's, the per-user master
// data's, the user data's) ended, as a kill or a power cut ends it, at each
// of its steps on the disk in turn (FileStepSeam: the scratch file made,
// written, forced to the disk, renamed into place, a file removed, the
// settings written), until a run completes without reaching the step: the
// next start, answered はい throughout, and its save leave every edit in the
// file, the kept edit and the run's own one wherever the scratch file had
// been written; nothing is offered after, no scratch file stays, and no
// word names another program (none wrote) or a kept file not found.
//
// Each run is this test program started again in a child routine, on this
// test's folders restored as they stood before the first.

#include "DocumentAzimuthEdit.h"
#include "MainWindowFixture.h"

#include "app/modKeptEdits.h"
#include "data/GeneralDataItems.h"
#include "app/modUserDataFiles.h"
#include "data/clsFileAccess.h"
#include "platform/DaoRecordset.h"
#include "platform/FileStepSeam.h"
#include "platform/FileVersion.h"
#include "support/ScriptedFileDialog.h"
#include "support/TestChild.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

QString S(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The kept edit and the run's edit: fields of the first row of Information,
// which every kind of data file has.
const QString kKeptField = QStringLiteral("User");
const QString kKeptValue = QStringLiteral("kept");
const QString kRunField = QStringLiteral("comment");
const QString kRunFieldValue = QStringLiteral("run");

QString informationField(DaoDatabase db, const QString& Field)
{
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("Information"));
    rs.MoveFirst();
    const QString value = rs.Value(Field).ToText();
    rs.Close();
    return value;
}

void setInformationIn(const QString& File, const QString& Field, const QString& Value)
{
    DaoDatabase db = DaoDatabase::Open(File);
    DaoRecordset rs = db.OpenRecordset(QStringLiteral("Information"));
    rs.MoveFirst();
    rs.Edit();
    rs.SetValue(Field, Value);
    rs.Update();
    rs.Close();
    db.Close();
}

// Answers every message はい (the offers, the save's questions) and records
// what they said.
class YesToAll final : public MessageBoxService
{
public:
    YesToAll() : m_previous(&MessageBoxService::Current()) { MessageBoxService::SetCurrent(this); }
    ~YesToAll() override { MessageBoxService::SetCurrent(m_previous); }
    Result Show(const QString& Prompt, int, const QString&) override
    {
        said << Prompt;
        return Yes;
    }
    QStringList said;

private:
    MessageBoxService* m_previous;
};

// <folder> <kind> [<name>]: the program on the test's folders takes the kept
// edits offered (はい to everything), makes the run's edit and saves that
// file (kind "saveas": the document under the name given);
// a step of the save may end the process (FileStepSeam). The steps reached
// when the save completed, their kinds (numbers) said as text.
KEL_TEST_CHILD_ROUTINE(SaveTakenKeptEdits)
{
    const QDir folder(Args.value(0));
    const QString kind = Args.value(1);
    qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    qputenv("TMPDIR", QFile::encodeName(folder.filePath(QStringLiteral("tmp"))));
    clsRegistry::SetStorageFile(HKEY_CURRENT_USER, folder.filePath(QStringLiteral("registry.ini")));
    modMain::InitSettings();
    auto* yes = new YesToAll; // kept until the process ends
    auto* window = new frmMain(clsRegistry::Program());
    window->setLocaleCheck([] { return true; });
    window->show();
    if (!window->Activate())
        return -2;
    if (kind == QLatin1String("document") || kind == QLatin1String("saveas")) {
        if (!clsDataDocument::Current() || !clsDataDocument::Current()->DataAccess().Modified()) {
            TestChild::Say(yes->said.join(QLatin1Char('|')));
            return -3;
        }
        TypeAzimuthCorrection(*window, QStringLiteral("9"));
        if (kind == QLatin1String("saveas")) {
            auto* files = new ScriptedFileDialog; // kept until the process ends
            files->Answer({Args.value(2)});
            window->mnuFileSaveAs_Click();
        } else {
            window->CommandDo(QStringLiteral("Save"));
        }
    } else {
        clsDataAccess& access = kind == QLatin1String("master") ? clsDataMaster::Current()->DataAccess()
                                                                : clsDataUser::Current()->DataAccess();
        if (!access.Modified()) {
            TestChild::Say(yes->said.join(QLatin1Char('|')));
            return -3;
        }
        DaoRecordset rs = access.Database().OpenRecordset(QStringLiteral("Information"));
        rs.MoveFirst();
        rs.Edit();
        rs.SetValue(kRunField, kRunFieldValue);
        access.RecordUpdate(rs);
        rs.Close();
        window->SaveDataFiles();
    }
    QStringList trail;
    for (const FileStepSeam::Step step : FileStepSeam::Trail())
        trail << QString::number(int(step));
    TestChild::Say(trail.join(QLatin1Char(',')));
    return FileStepSeam::Reached();
}

// Copies the folder From into To, whole (To is emptied first).
void copyFolder(const QString& From, const QString& To)
{
    QDir(To).removeRecursively();
    QDir().mkpath(To);
    QDirIterator it(From, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        const QString to = QDir(To).filePath(QDir(From).relativeFilePath(from));
        if (it.fileInfo().isDir())
            QDir().mkpath(to);
        else
            QFile::copy(from, to);
    }
}

class KilledAtEveryFileStepTest : public MainWindowTest
{
protected:
    // The kept edits of the kind, as a run whose edits could not be saved
    // leaves them (made on the file as it stands); the file whose edits
    // they are.
    QString keepEdits(const QString& Kind)
    {
        start();
        QString file;
        const char* list = modKeptEdits::DocumentValueName;
        const bool document = Kind == QLatin1String("document") || Kind == QLatin1String("saveas");
        if (document) {
            file = saveAs(QStringLiteral("office.qvkel"));
        } else {
            const bool master = Kind == QLatin1String("master");
            file = master ? clsDataMaster::Current()->DataAccess().FileName()
                          : clsDataUser::Current()->DataAccess().FileName();
            list = master ? modKeptEdits::MasterValueName : modKeptEdits::UserDataValueName;
        }
        EXPECT_TRUE(window->close());
        window.reset();
        DropOpenDataFiles();
        const QString kept = QFileInfo(file).dir().filePath(QFileInfo(file).completeBaseName()
                                                            + QStringLiteral(".unsaved-20261214-100000.qvdat"));
        if (document)
            EXPECT_TRUE(clsFileAccess().FileToDatabase(file, kept, nullptr));
        else
            EXPECT_TRUE(QFile::copy(file, kept));
        setInformationIn(kept, kKeptField, kKeptValue);
        modKeptEdits::Add(clsRegistry::Program(), modKeptEdits::Record::KeptFile(modKeptEdits::KindOf(list), kept, file, FileVersion::Take(file)));
        return file;
    }

    // The record's entries of File, of any state.
    static QList<modKeptEdits::Record> entriesOf(const QString& File)
    {
        QList<modKeptEdits::Record> of;
        for (const modKeptEdits::Record& r : modKeptEdits::Records(clsRegistry::Program()))
            if (QFileInfo(r.Source).absoluteFilePath() == QFileInfo(File).absoluteFilePath())
                of << r;
        return of;
    }

    // The run ended at a step (or completed): the next start takes
    // whatever is offered and saves it. Nothing is left to offer after
    // (no entry of the file, no kept or scratch file beside it or in the
    // temporary folder), and the file holds every edit (the run's own one
    // when RunEdit).
    // A save under another name (SavedAs): once that file is in place it
    // holds every edit, and nothing is offered; before, File holds the kept
    // edit (the next start's save is of the file the edits were made on).
    void checkTheNextStart(const QString& Kind, const QString& File, bool RunEdit, const QString& SavedAs = {})
    {
        const bool document = Kind == QLatin1String("document") || Kind == QLatin1String("saveas");
        const bool savedAs = !SavedAs.isEmpty() && QFileInfo::exists(SavedAs);
        QStringList said;
        {
            YesToAll yes;
            frmMain& w = start();
            if (document) {
                clsDataDocument* doc = clsDataDocument::Current();
                if (doc && doc->DataAccess().Modified() && !SavedAs.isEmpty() && doc->DataAccess().NewFile()) {
                    // The edits of a save under another name that ended
                    // before its file was in place open as a new document
                    // (that file is not there): saved under that name.
                    files.Answer({SavedAs});
                    w.mnuFileSaveAs_Click();
                } else if (doc && doc->DataAccess().Modified()) {
                    w.CommandDo(QStringLiteral("Save"));
                }
            } else {
                w.SaveDataFiles();
            }
            EXPECT_TRUE(w.close());
            window.reset();
            DropOpenDataFiles();
            said = yes.said;
        }
        const QStringList offers = said.filter(S("に残っています"));
        EXPECT_LE(offers.size(), savedAs ? 0 : 1) << said.join(QLatin1Char('|')).toStdString();
        for (const QString& word : said) {
            EXPECT_FALSE(word.contains(S("ほかのプログラム"))) << word.toStdString();
            // Only the name saved as, which such a save never put in place.
            EXPECT_FALSE(word.contains(S("見つから"))
                         && (SavedAs.isEmpty() || !word.contains(QLatin1Char('\'') + SavedAs + S("' が見つからないため"))))
                << word.toStdString();
        }
        EXPECT_TRUE(entriesOf(File).isEmpty()) << said.join(QLatin1Char('|')).toStdString();
        if (!SavedAs.isEmpty()) {
            EXPECT_TRUE(entriesOf(SavedAs).isEmpty()) << said.join(QLatin1Char('|')).toStdString();
        }
        for (const QString& folder : {QFileInfo(File).absolutePath(), tempFolder()}) {
            QStringList left;
            for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("~~~*"), QStringLiteral("*.unsaved-*")},
                                                                 QDir::Files | QDir::Hidden)) {
                // A scratch file made for the name saved as, ended before the
                // settings recorded it: empty, it holds no edit, and goes at
                // the next save under that name, as any save's does.
                if (!SavedAs.isEmpty() && f.size() == 0
                    && f.fileName().startsWith(QStringLiteral("~~~") + QFileInfo(SavedAs).fileName()))
                    continue;
                left << f.fileName();
            }
            EXPECT_TRUE(left.isEmpty()) << QDir(folder).entryList(QDir::Files | QDir::Hidden).join(QLatin1Char(' ')).toStdString();
        }

        // The file that holds the edits: the one saved under another name,
        // once there (by the run, or by the next start from the run's
        // scratch file).
        const QString holder = !SavedAs.isEmpty() && QFileInfo::exists(SavedAs) ? SavedAs : File;
        if (!SavedAs.isEmpty() && holder == File)
            RunEdit = false;
        QString database = holder;
        if (document) {
            database = path(QStringLiteral("unpacked.qvdat"));
            QFile::remove(database);
            ASSERT_TRUE(clsFileAccess().FileToDatabase(holder, database, nullptr));
        }
        DaoDatabase db = DaoDatabase::Open(database, false, true);
        EXPECT_EQ(informationField(db, kKeptField), kKeptValue);
        if (document) {
            DaoRecordset rs = db.OpenRecordset(S("一般データ"));
            rs.SetIndex(QStringLiteral("Main"));
            rs.Seek(QStringLiteral("="), int(gdiAzimuthCorrection));
            const QString azimuth = rs.NoMatch() ? QString() : rs.Value(QStringLiteral("Value")).ToText();
            rs.Close();
            EXPECT_EQ(azimuth.toDouble() == 9.0, RunEdit) << azimuth.toStdString();
        } else {
            EXPECT_EQ(informationField(db, kRunField) == kRunFieldValue, RunEdit);
        }
        db.Close();
    }
};

TEST_F(KilledAtEveryFileStepTest, EveryEditIsInTheFileOnceAfterAKillAtAnyStepOfTheSave)
{
    for (const char* name : {"document", "saveas", "master", "userdata"}) {
        const QString kind = QString::fromLatin1(name);
        SCOPED_TRACE(kind.toStdString());
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(home());
        QDir().mkpath(tempFolder());
        const QString file = keepEdits(kind);
        // Outside the test's folder (its temporary folder among it).
        QTemporaryDir before(QFileInfo(dir.path()).absolutePath() + QStringLiteral("/KelStepsBefore-XXXXXX"));
        copyFolder(dir.path(), before.path());
        // The whole save, then ended at each of its steps in turn.
        int steps = 0;
        int written = 0;
        for (int end = 0; end == 0 || end <= steps; ++end) {
            SCOPED_TRACE(end);
            copyFolder(before.path(), dir.path());
            clsRegistry::SetStorageFile(HKEY_CURRENT_USER, path(QStringLiteral("registry.ini")));
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QString::fromLatin1(FileStepSeam::EnvName), QString::number(end));
            const QString savedAs = kind == QLatin1String("saveas") ? path(QStringLiteral("office-2.qvkel")) : QString();
            TestChild run(QStringLiteral("SaveTakenKeptEdits"), {dir.path(), kind, savedAs}, env);
            const int reached = run.start();
            if (end == 0) {
                ASSERT_GT(reached, 0) << run.Text().toStdString() << run.Output().toStdString();
                steps = reached;
                const QStringList trail = run.Text().split(QLatin1Char(','));
                written = int(trail.indexOf(QString::number(int(FileStepSeam::Step::Write)))) + 1;
                ASSERT_GT(written, 0) << run.Text().toStdString();
                run.release();
            } else {
                ASSERT_EQ(reached, -1);
                ASSERT_TRUE(run.endsWith(FileStepSeam::EndedExitCode)) << run.Why().toStdString();
            }
            // The bytes of the scratch file are in it once its write was
            // made (a kill keeps what the process wrote).
            checkTheNextStart(kind, file, end == 0 || end > written, savedAs);
            if (HasFailure())
                return;
        }
    }
}

} // namespace
