#include "data/clsDataAccess.h"

#include "data/DataFileDamagedError.h"
#include "data/OtherVersionError.h"
#include "data/WorkingCopyError.h"
#include "data/WorkingCopyOwner.h"
#include "data/clsFileAccess.h"
#include "data/modDataAccess.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoWorkspace.h"
#include "platform/FileChangingError.h"
#include "platform/FileReadSeam.h"
#include "platform/HeldFileWait.h"
#include "platform/MessageBoxService.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

const QString kAppTitle = QStringLiteral("Kelvane");
const QString kCrLf = QStringLiteral("\r\n");

QString connectString(const QString& password)
{
    return password.isEmpty() ? QString() : QStringLiteral(";pwd=") + password;
}

// Whether two existing paths name the same file, as the file system reports
// their full paths (letter case counts).
bool sameFile(const QString& a, const QString& b)
{
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The description of an engine's error with its number, as the messages
// show it.
QString withNumber(const DaoError& e)
{
    return e.Number() > 0 ? e.Description() + QStringLiteral("(%1)").arg(e.Number()) : e.Description();
}

// Runs a step that makes (or, with what Write, writes into) the working
// copy: a full disk there is the temporary folder's failure (tempFolder).
void inTempFolder(const QString& tempFolder, const std::function<void()>& step,
                  WorkingCopyError::Step what = WorkingCopyError::Step::Make)
{
    try {
        step();
    } catch (const WorkingCopyError&) {
        throw;
    } catch (const DaoError& e) {
        if (e.Number() == DaoErr::DiskFull)
            throw WorkingCopyError(tempFolder, WorkingCopyError::Cause::NoSpace, withNumber(e), what);
        throw;
    }
}

// The tables and fields of the empty file that new files of this kind start
// from (with its format version): what a packed file of the kind may hold.
// None when there is no such file or it cannot be read.
clsFileAccess::Definitions templateDefinitions(DaoWorkspace& workspace, const QString& templatePath)
{
    clsFileAccess::Definitions known;
    if (templatePath.isEmpty() || !QFileInfo(templatePath).isFile())
        return known;
    try {
        DaoDatabase db = workspace.OpenDatabase(templatePath, false, true);
        for (const DaoTableDef& def : db.TableDefs()) {
            QStringList fields;
            for (const DaoField& field : def.Fields())
                fields << field.Name();
            known.AddTable(def.Name(), fields);
        }
        DaoRecordset info = db.OpenRecordset(QStringLiteral("Information"));
        info.MoveFirst();
        known.Version = info.Value(QStringLiteral("Version")).ToText();
        info.Close();
        db.Close();
    } catch (...) {
        return clsFileAccess::Definitions();
    }
    return known;
}

// The live handles of this process (all on the user-interface thread).
std::vector<const clsDataAccess*>& liveHandles()
{
    static std::vector<const clsDataAccess*> handles;
    return handles;
}

// The word of an open of a file of kept edits that the user declined at a
// start ("<name>.declined-<date>-<time>.qvdat", set aside beside where it
// was kept): what the file is, and how to take its edits back (a start
// offers such a file again as "<name>.unsaved-...", found in the temporary
// folder); "" for any other file.
QString declinedKeptFileText(const QString& FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype at = name.indexOf(QStringLiteral(".declined-"));
    if (at <= 0 || !name.endsWith(QStringLiteral(".qvdat")))
        return QString();
    const QString base = name.left(at);
    const QString back = base + QStringLiteral(".unsaved-") + name.mid(at + 10);
    const bool dataFile = base == QStringLiteral("KelMaster") || base == QStringLiteral("KelUserData");
    return QLatin1Char('\'') + FileName
           + QStringLiteral("' は、保存されていなかった変更を ") + kAppTitle
           + QStringLiteral(" が残したファイルで、起動時の確認で [いいえ] が選ばれたため、名前を変えて脇に置かれています。"
                            "[開く] では開けません。\n\n"
                            "この変更を取り戻すには、")
           + kAppTitle + QStringLiteral(" を終了してから、このファイルの名前を '") + back
           + QStringLiteral("' に変えて一時フォルダ '") + QDir::cleanPath(modDataAccess::SystemTempFolder())
           + QStringLiteral("' に移し、もう一度起動してください。起動時に、この内容で開くかどうかお尋ねします。")
           + (dataFile ? QStringLiteral("[はい] を選ぶと、") + base
                             + QStringLiteral(".qvdat がこの内容になり、次に保存するときに書き込まれます。")
                       : QStringLiteral("[はい] を選ぶと、新しい物件として開きます。元の物件に残すには、"
                                        "[ファイル] メニューの [名前を付けて保存] で元の物件ファイルに保存してください。"));
}

} // namespace

clsDataAccess::clsDataAccess() : m_FileAccess(std::make_unique<clsFileAccess>())
{
    liveHandles().push_back(this);
}

clsDataAccess::~clsDataAccess()
{
    try {
        FileClose();
    } catch (...) {
    }
    auto& handles = liveHandles();
    handles.erase(std::remove(handles.begin(), handles.end(), this), handles.end());
}

bool clsDataAccess::IsWorkingCopyOfThisProcess(const QString& Path)
{
    for (const clsDataAccess* handle : liveHandles()) {
        if (!handle->m_TempFileName.isEmpty() && sameFile(handle->m_TempFileName, Path))
            return true;
    }
    return false;
}

void clsDataAccess::InitClass(DaoWorkspace* Workspace, const QString& TempFolder, const QString& Prefix,
                              const QString& Template, const QString& AppName, bool PlainFile,
                              const QString& Password)
{
    m_Workspace = Workspace;
    m_TempFolder = TempFolder;
    m_Prefix = Prefix;
    m_Template = Template;
    m_AppName = AppName;
    m_PlainFile = PlainFile;
    m_Password = Password;
}

void clsDataAccess::CopyIntoWorkingCopy(const QString& Source, const QString& Target, const QString& TempFolder,
                                        DaoDatabase::JournalStep Journal, bool OwnOnly)
{
    try {
        if (OwnOnly)
            modDataAccess::CopyOwnFile(Source, Target);
        else
            DaoDatabase::CopyWhole(Source, Target, Journal);
    } catch (const DaoError& e) {
        if (e.Number() == DaoErr::FileNotFound || e.Number() == DaoErr::NotADatabase
            || e.Number() == DaoErr::FileInUse || e.Number() == DaoErr::CannotOpenFile)
            throw; // the source cannot be read, or not as a whole, or not now
        throw WorkingCopyError(QDir::cleanPath(TempFolder.isEmpty() ? modDataAccess::SystemTempFolder() : TempFolder),
                               e.Number() == DaoErr::DiskFull ? WorkingCopyError::Cause::NoSpace
                                                              : WorkingCopyError::Cause::Other,
                               withNumber(e));
    }
    QFile::setPermissions(Target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
}

// --- Errors and messages ----------------------------------------------------

QString clsDataAccess::ErrorText(const std::exception_ptr& error) const
{
    int number = -1;
    QString description;
    try {
        std::rethrow_exception(error);
    } catch (const DaoError& e) {
        number = e.Number();
        description = e.Description();
    } catch (const std::overflow_error&) {
        number = DaoErr::Overflow;
        description = DaoError::StandardDescription(DaoErr::Overflow);
    } catch (const std::bad_alloc&) {
        number = 7;
        description = QStringLiteral("メモリが不足しています。");
    } catch (const std::exception& e) {
        description = QString::fromLocal8Bit(e.what());
    } catch (...) {
        description = QStringLiteral("予期しないエラーが発生しました。");
    }
    // Errors the program raises itself carry a negative number and show
    // without it.
    if (number >= 0)
        description += QStringLiteral("(%1)").arg(number);
    return description;
}

namespace {

// False for an error that comes back unchanged however often the step is
// tried (a damaged file); true for those a user can mend meanwhile (a file
// held by another program, a full disk, a missing folder).
bool RetryCanHelp(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const DataFileDamagedError&) {
        return false;
    } catch (...) {
        return true;
    }
}

} // namespace

clsDataAccess::Failure clsDataAccess::FailureOf(const std::exception_ptr& Error)
{
    try {
        std::rethrow_exception(Error);
    } catch (const WorkingCopyError&) {
        return Failure::TempFolder;
    } catch (const DataFileDamagedError&) {
        return Failure::Damaged;
    } catch (const FileChangingError&) {
        return Failure::InUse; // another program rewrites it: not damage
    } catch (const DaoError& e) {
        switch (e.Number()) {
        case DaoErr::NotADatabase:
            return Failure::Damaged;
        case DaoErr::FileInUse:
        case DaoErr::TableInUse:
            return Failure::InUse;
        case DaoErr::FileNotFound:
            return Failure::NotFound;
        default:
            return Failure::Other;
        }
    } catch (...) {
        return Failure::Other;
    }
}

QString clsDataAccess::TempFolderName() const
{
    return QDir::cleanPath(m_TempFolder.isEmpty() ? modDataAccess::SystemTempFolder() : m_TempFolder);
}

int clsDataAccess::ShowMessage(const QString& Prompt, int Buttons, const QString& Title)
{
    // No word once a close request ended the wait of the open under way:
    // the program ends.
    if (!m_MessageEnabled || HeldFileWait::Ended())
        return 0;
    return MsgBox(Prompt, Buttons, Title);
}

bool clsDataAccess::RunStep(const std::function<void()>& step, const QString& suffix)
{
    for (;;) {
        // No step runs once a close request ended the wait of the open under
        // way: the open gives up (FileOpen).
        if (HeldFileWait::Ended())
            return false;
        try {
            step();
            return true;
        } catch (...) {
            m_LastFailure = FailureOf(std::current_exception());
            const QString text = ErrorText(std::current_exception()) + suffix;
            // Enter gives Cancel where trying again reads the same bytes.
            const int defaultButton =
                RetryCanHelp(std::current_exception()) ? MessageBoxService::DefaultButton1 : MessageBoxService::DefaultButton2;
            const int answer =
                ShowMessage(text, MessageBoxService::RetryCancel | MessageBoxService::Critical | defaultButton);
            if (answer != MessageBoxService::Retry)
                return false;
        }
    }
}

// --- Opening ----------------------------------------------------------------

QString clsDataAccess::HeldForWritingCause() const
{
    if (!m_ReadOnly || !m_HeldForWriting)
        return QString();
    if (m_LogHeldOpen)
        return QStringLiteral("起動時にほかのプログラムが '") + m_FileName
               + QStringLiteral("' を開いていたためです。そのプログラムがファイルを閉じてから ") + kAppTitle
               + QStringLiteral(" を起動し直すと、書き込める状態で開きます。");
    return QStringLiteral("起動時にほかのプログラムが '") + m_FileName
           + QStringLiteral("' に書き込んでいたためです。そのプログラムが書き込みを終えてから ") + kAppTitle
           + QStringLiteral(" を起動し直すと、書き込める状態で開きます。");
}

bool clsDataAccess::FileOpen(const QString& FileName, bool NewFile, bool ReadOnly, const QString& WorkFile)
{
    // Every step of the open that meets the file held by another opener
    // waits within this one budget. A close request that ended the wait
    // ends the open here, whatever its steps made of the file by then: no
    // step runs after it and nothing is said (RunStep, ShowMessage), and
    // the open gives up as Ended, with nothing left open.
    const HeldFileWait budget;
    const bool opened = openWithinBudget(FileName, NewFile, ReadOnly, WorkFile);
    if (!HeldFileWait::Ended())
        return opened;
    if (opened)
        dropHalfOpen();
    m_LastFailure = Failure::Ended;
    return false;
}

void clsDataAccess::dropHalfOpen()
{
    try {
        FileClose();
    } catch (...) {
    }
    m_Lock.Close();
}

bool clsDataAccess::openWithinBudget(const QString& FileName, bool NewFile, bool ReadOnly, const QString& WorkFile)
{
    m_LastFailure = Failure::None;
    m_HeldForWriting = false;
    m_LogHeldOpen = false;
    QString fileName = FileName;
    bool newFile = NewFile;
    bool readOnly = ReadOnly;
    QString source;
    bool plain;
    // An existing file whose content comes from WorkFile: WorkFile is the
    // source that is checked, copied and named in the messages, FileName the
    // file that saves write.
    const bool contentOfWorkFile = !newFile && !WorkFile.isEmpty();
    if (newFile) {
        source = WorkFile.isEmpty() ? m_Template : WorkFile;
        plain = true;
    } else if (contentOfWorkFile) {
        source = WorkFile;
        plain = true;
    } else {
        source = FileName;
        plain = m_PlainFile;
    }
    const QString suffix = kCrLf + kCrLf + QFileInfo(source).absoluteFilePath();
    auto giveUp = [this] {
        if (m_LastFailure == Failure::None)
            m_LastFailure = Failure::Other; // a step that said why itself
        dropHalfOpen();
        return false;
    };

    // A half-done write of another program (its journal beside the source)
    // is played back before anything reads the source, and before the lock
    // below, which would keep the engine from playing it back: the engine
    // does it once here (DaoDatabase::PlayBackJournal, tried within the
    // budget when another opener holds the file), and the later steps of
    // this open rely on it (JournalStep::Settled). When the journal stays
    // (the file or its folder cannot be written, another opener holds the
    // file), the source is read only from a copy in which it was played
    // back; the file itself is then opened read-only, since a save would
    // leave the journal beside the file written. A journal that gives no
    // sound database leaves the source as it is, called damaged. So it goes
    // with the log of a file in write-ahead-log mode: played in, unless
    // another program has the file open (its file being written), which is
    // then read from a copy of one commit and opened read-only.
    // Content of a WorkFile is read only through the descriptor its copy
    // checks, which deals with its journal (makeCopy).
    bool journalStays = false;
    bool journalOfAWriter = false;
    bool logHeldOpen = false;
    if (plain && !contentOfWorkFile
        && !RunStep([&] { journalStays = !DaoDatabase::PlayBackJournal(source, &journalOfAWriter, &logHeldOpen); },
                    suffix))
        return giveUp();
    if (journalStays && source == FileName) {
        readOnly = true;
        // Another program writing the file all through the wait (the
        // journal is that of its write under way), or having it open in
        // write-ahead-log mode, is the cause, said so.
        m_HeldForWriting = journalOfAWriter || logHeldOpen;
        m_LogHeldOpen = logHeldOpen;
    }
    // The same for the log of the file that saves write when its content
    // comes from WorkFile: a save would put a file beside that log.
    if (contentOfWorkFile && !readOnly && DaoDatabase::HasLog(FileName)) {
        bool logOfAWriter = false;
        bool logStays = false;
        if (!RunStep([&] { logStays = !DaoDatabase::PlayBackJournal(FileName, &logOfAWriter, &logHeldOpen); },
                     suffix))
            return giveUp();
        if (logStays) {
            readOnly = true;
            m_HeldForWriting = logOfAWriter || logHeldOpen;
            m_LogHeldOpen = logHeldOpen;
        }
    }

    // Writable or read-only is decided by taking the lock of the one writer
    // of the file that saves write, before anything is read: whoever gets it
    // writes, every other opener reads (a test first and a lock later would
    // let two openers both decide to write). Another program that is
    // writing the file (at its commit) lets go within moments: it is tried
    // again within the budget; the one writer of another instance is not.
    // A writer that commits over and over lets go between two commits for
    // a moment, which a look just after a refused try may meet: a try
    // refused with no writer in sight is made once more at once before the
    // file is taken for another instance's. A file that the file system
    // does not let this process write is read-only, decided here as well:
    // the check below does not look again, so that a file made writable in
    // between never turns the open writable past this lock.
    if (!newFile && !readOnly && FileShareLock::IsReadOnlyFile(FileName)) {
        readOnly = true;
    } else if (!newFile && !readOnly) {
        bool lookedAgain = false;
        while (!m_Lock.OpenSoleWriter(FileName)) {
            const bool writing = FileShareLock::IsHeldForWriting(FileName);
            if (!writing && !std::exchange(lookedAgain, true))
                continue;
            lookedAgain = false;
            // A file that the open found and that is gone now is being
            // replaced by another program: waited for as one held.
            const bool replaced = !writing && !RegularFile::Exists(FileName) && HeldFileWait::WasFound(FileName);
            if (!(writing || replaced) || !HeldFileWait::Round(FileName)) {
                readOnly = true;
                m_HeldForWriting = writing;
                break;
            }
        }
    }
    // A program that has opened the file in write-ahead-log mode since its
    // log was dealt with writes it past that lock: it is that program's
    // file being written, read from a copy of one commit.
    if (m_Lock.IsOpen() && DaoDatabase::HasLog(FileName)) {
        m_Lock.Close();
        readOnly = true;
        m_HeldForWriting = true;
        m_LogHeldOpen = !DaoDatabase::LogWrittenByAnother(FileName);
        journalStays = journalStays || source == FileName;
    }
    // A wait above that a close request ended is no read-only open: the
    // next step does not run.

    // The version of the file that saves write: a later save writes over
    // it only while it holds the bytes this open read, so that a change by
    // another program (during the open as well) is never written over
    // unsaid. Its stamp is taken before anything of its content is read;
    // its digest is that of the bytes read (the packed document's read, the
    // plain file's copy), or, when the content comes from WorkFile, of the
    // file as it stands.
    std::optional<FileVersion> fileVersion = newFile ? std::nullopt : FileVersion::Of(FileName);
    if (fileVersion && contentOfWorkFile)
        fileVersion = FileVersion::Take(FileName);
    // The plain file's copy holds its bytes as they stood, unless a journal
    // or a log was played into it (the file is then opened read-only).
    const auto copiedVersion = [&] {
        if (!fileVersion || contentOfWorkFile)
            return;
        const std::optional<FileVersion> copied = FileVersion::Take(m_TempFileName);
        fileVersion->size = copied ? copied->size : -1;
        fileVersion->digest = copied ? copied->digest : QByteArray();
    };

    // The working copy, made from the source.
    const auto makeCopy = [&] {
        if (!RunStep([&] { m_TempFileName = WorkingCopyOwner::MakeOwnedCopy(m_Prefix, m_TempFolder); }, suffix))
            return false;
        const DaoDatabase::JournalStep journal =
            journalStays ? DaoDatabase::JournalStep::Settle : DaoDatabase::JournalStep::Settled;
        if (!RunStep([&] { CopyIntoWorkingCopy(source, m_TempFileName, m_TempFolder, journal, contentOfWorkFile); },
                     suffix))
            return false;
        copiedVersion();
        return true;
    };
    const bool copyFirst = contentOfWorkFile || (journalStays && WorkFile.isEmpty());
    if (copyFirst && !makeCopy())
        return giveUp();

    QString version;
    QString dataName;
    bool ok = false;
    // A source whose content is only copied is checked read-only: it stays
    // as it is. So is a new file's (the template, read by every instance
    // that makes a new file): checked writable, the engine would hold it
    // for itself meanwhile and make every other reader of it wait.
    bool sourceReadOnly = readOnly || contentOfWorkFile || newFile;
    const QString content = copyFirst ? m_TempFileName : source;
    if (FileCheckBefore)
        FileCheckBefore();
    if (!RunStep([&] { FileCheck(source, plain, sourceReadOnly, version, dataName, ok, content); }, suffix))
        return giveUp();
    if (!ok)
        return giveUp();
    if (FileCheckAfter)
        FileCheckAfter();
    if (!contentOfWorkFile)
        readOnly = sourceReadOnly;
    else if (!m_Lock.HoldsFile(FileName))
        readOnly = true;
    if (readOnly)
        m_Lock.Close();

    if (copyFirst) {
        // Made before the check.
    } else if (WorkFile.isEmpty() || contentOfWorkFile) {
        if (plain) {
            if (!makeCopy())
                return giveUp();
        } else {
            if (!RunStep([&] { m_TempFileName = WorkingCopyOwner::MakeOwnedCopy(m_Prefix, m_TempFolder); }, suffix))
                return giveUp();
            bool unpacked = false;
            const clsFileAccess::Definitions known = templateDefinitions(*m_Workspace, m_Template);
            if (!RunStep(
                    [&] {
                        inTempFolder(TempFolderName(), [&] {
                            FileVersion read;
                            unpacked = m_FileAccess->FileToDatabase(source, m_TempFileName, m_ProgressBar, &known,
                                                                    &read);
                            if (fileVersion && !contentOfWorkFile)
                                fileVersion = read;
                        });
                    },
                    suffix))
                return giveUp();
            if (!unpacked)
                return giveUp();
        }
    } else {
        // The adopted copy is owned before it is touched.
        if (!RunStep(
                [&] {
                    if (!WorkingCopyOwner::Claim(WorkFile)) {
                        WorkingCopyOwner::RequireOwnersFolder(QFileInfo(WorkFile).absolutePath());
                        DaoError::Raise(DaoErr::FileInUse, WorkFile);
                    }
                },
                suffix))
            return false;
        if (!RunStep([&] { inTempFolder(TempFolderName(), [&] { CompactFile(WorkFile); }); }, suffix)) {
            WorkingCopyOwner::Release(WorkFile);
            return false;
        }
        m_TempFileName = WorkFile;
        if (newFile && !dataName.isEmpty())
            fileName = dataName;
    }

    bool cancel = false;
    if (!RunStep(
            [&] {
                cancel = false;
                if (FileLoadBefore)
                    inTempFolder(TempFolderName(), [&] {
                        FileLoadBefore(contentOfWorkFile ? source : fileName, m_TempFileName, newFile, version,
                                       cancel, m_ProgressBar);
                    });
            },
            suffix))
        return giveUp();
    if (cancel) {
        // The owner refused the file's format version: a file this program
        // cannot use as it stands.
        m_LastFailure = Failure::Damaged;
        return giveUp();
    }
    // A copy a handler put in place (an upgrade) is owned as the first one was.
    WorkingCopyOwner::Claim(m_TempFileName);

    m_FileName = fileName;
    m_DisplayFileName.clear();
    m_NewFile = newFile;
    m_ReadOnly = newFile ? false : readOnly;
    m_FileVersion = fileVersion;
    RecordTime();
    if (!RunStep([&] { DatabaseOpen(); }, suffix))
        return giveUp();
    m_LastFailure = Failure::None;
    return true;
}

void clsDataAccess::FileCheck(const QString& FileName, bool PlainFile, bool& ReadOnly, QString& Version,
                              QString& DataName, bool& Ok, const QString& Content)
{
    Version.clear();
    Ok = false;
    bool right = false;
    // A folder, named pipe or device is never opened (the engine's open
    // would wait for ever on a pipe).
    RegularFile::RequireRegularOrMissing(FileName);
    // The file this handle holds as its writer (FileOpen took the lock) is
    // writable; the engine only reads it, as its writable open would meet
    // that very lock.
    const bool held = m_Lock.IsSoleWriter() && m_Lock.HoldsFile(FileName);
    // Whether the file can be written is looked at only while the open has
    // not decided it: the file held is writable, and one found read-only or
    // not locked stays read-only (FileOpen decided so, and looking again
    // could only make the same open decide twice).
    const auto lookAtWriting = [&] {
        if (!held && !ReadOnly && !FileShareLock::CanOpenForWrite(FileName))
            ReadOnly = true;
    };
    if (PlainFile) {
        // FileOpen dealt with the journal beside the content just before
        // (none is left beside it, or the content is a copy in which it was
        // played back).
        const auto open = [&](bool readOnly) {
            return DaoDatabase::Open(Content, true, readOnly, connectString(m_Password),
                                     DaoDatabase::JournalStep::Settled);
        };
        lookAtWriting();
        DaoDatabase db;
        std::exception_ptr openError;
        if (held) {
            try {
                db = open(true);
            } catch (...) {
                openError = std::current_exception();
            }
        } else if (!ReadOnly) {
            try {
                db = open(false);
            } catch (...) {
                ReadOnly = true;
            }
        }
        if (ReadOnly && !held) {
            try {
                db = open(true);
            } catch (...) {
                openError = std::current_exception();
            }
        }
        if (openError) {
            m_LastFailure = FailureOf(openError);
            if (::access(QFile::encodeName(FileName).constData(), R_OK) != 0 && errno == EACCES)
                m_LastFailure = Failure::NotPermitted;
            // A copy checked in the file's place is named as the file.
            QString text = ErrorText(openError);
            if (Content != FileName)
                text.replace(Content, FileName);
            ShowMessage(text, MessageBoxService::OKOnly | MessageBoxService::Critical);
            return;
        }
        try {
            DaoRecordset rs = db.OpenRecordset(QStringLiteral("Information"));
            rs.MoveFirst();
            DataName = rs.Value(QStringLiteral("Name")).ToText();
            if (rs.Value(QStringLiteral("AppName")).ToText() == m_AppName) {
                Version = rs.Value(QStringLiteral("Version")).ToText();
                right = true;
            }
            rs.Close();
        } catch (...) {
            right = false;
        }
        try {
            db.Close();
        } catch (...) {
        }
    } else {
        QString appName;
        QString name;
        right = m_FileAccess->ReadHeader(FileName, appName, Version, name) && appName == m_AppName;
        if (right)
            lookAtWriting();
    }
    // A document this user may not read is no damaged file nor another
    // program's: it is said to lack the right to be read.
    const auto mayNotRead = [&] {
        return FileReadSeam::Refuses(FileName)
               || (::access(QFile::encodeName(FileName).constData(), R_OK) != 0 && errno == EACCES);
    };
    if (!right && !PlainFile && mayNotRead()) {
        m_LastFailure = Failure::NotPermitted;
        ShowMessage(NotReadableText(FileName), MessageBoxService::OKOnly | MessageBoxService::Critical);
        return;
    }
    if (!right && !PlainFile && !declinedKeptFileText(FileName).isEmpty()) {
        m_LastFailure = Failure::Damaged;
        ShowMessage(declinedKeptFileText(FileName), MessageBoxService::OKOnly | MessageBoxService::Exclamation);
        return;
    }
    if (!right) {
        m_LastFailure = Failure::Damaged;
        ShowMessage(QStringLiteral("'") + FileName + QStringLiteral("' にアクセスできません。") + kCrLf + kCrLf
                        + kAppTitle + QStringLiteral("のファイルではありません。"),
                    MessageBoxService::OKOnly | MessageBoxService::Critical);
        return;
    }
    Ok = true;
}

void clsDataAccess::DatabaseOpen(bool AfterSave)
{
    // A database that is still open (a save that failed before it closed
    // it) stays as it is: one database and at most one lock.
    if (m_Database.IsOpen())
        return;
    if (!m_NewFile && !m_ReadOnly && !m_Lock.HoldsFile(m_FileName)) {
        FileShareLock lock;
        bool taken = lock.OpenSoleWriter(m_FileName);
        // In an open, a file that the open found and that is gone for a
        // moment (another program replacing it) is waited for.
        while (!taken && !AfterSave && !RegularFile::Exists(m_FileName) && HeldFileWait::WasFound(m_FileName)
               && HeldFileWait::Round(m_FileName))
            taken = lock.OpenSoleWriter(m_FileName);
        if (taken) {
            m_Lock = std::move(lock);
        } else if (!AfterSave) {
            if (!QFileInfo::exists(m_FileName))
                DaoError::Raise(DaoErr::FileNotFound, m_FileName);
            DaoError::Raise(DaoErr::FileInUse, m_FileName);
        }
        // After a save the working copy opens again even when the file
        // cannot be locked (its folder is gone, or another program put a
        // file there): the edits stay open, and the next save writes a file
        // and holds that one.
    }
    try {
        try {
            m_Database = m_Workspace->OpenDatabase(m_TempFileName, true, false, connectString(m_Password));
        } catch (const DaoError& e) {
            // The working copy is the program's own file in the temporary
            // folder: one that cannot be opened for writing or grow is that
            // folder's failure.
            if (e.Number() == DaoErr::DiskFull)
                throw WorkingCopyError(TempFolderName(), WorkingCopyError::Cause::NoSpace, withNumber(e));
            if (e.Number() == DaoErr::CannotOpenFile)
                throw WorkingCopyError(TempFolderName(), WorkingCopyError::Cause::NotWritable, withNumber(e));
            throw;
        }
        if (FileOpenAfter)
            FileOpenAfter(m_Database);
    } catch (...) {
        try {
            if (m_Database.IsOpen())
                m_Database.Close();
        } catch (...) {
        }
        m_Database = DaoDatabase();
        m_Lock.Close();
        throw;
    }
}

void clsDataAccess::DatabaseClose(bool KeepLock)
{
    try {
        if (FileCloseBefore)
            FileCloseBefore(m_Database);
    } catch (...) {
    }
    // Closes its recordsets, last opened first. Writes that cannot be stored
    // any more (a save stores them before it gets here) are dropped with the
    // database, whose file is closed in any case.
    try {
        if (m_Database.IsOpen())
            m_Database.Close();
    } catch (...) {
        m_Database.Discard();
    }
    m_Database = DaoDatabase();
    if (!KeepLock)
        m_Lock.Close();
}

void clsDataAccess::FileClose()
{
    if (m_TempFileName.isEmpty())
        return;
    DatabaseClose();
    WorkingCopyOwner::Remove(m_TempFileName);
    m_TempFileName.clear();
}

void clsDataAccess::CompactFile(const QString& Path)
{
    QString scratch;
    try {
        scratch = modDataAccess::MakeTempFileName(QString(), m_TempFolder, QString());
        QFile::remove(scratch);
    } catch (...) {
    }
    bool compacted = false;
    if (!scratch.isEmpty()) {
        try {
            DaoDatabase::CompactDatabase(Path, scratch);
            compacted = true;
        } catch (...) {
        }
    }
    if (!compacted) {
        if (!scratch.isEmpty())
            QFile::remove(scratch);
    } else {
        if (!QFile::remove(Path) || !QFile::rename(scratch, Path))
            DaoError::Raise(DaoErr::CannotOpenFile, Path);
    }
    DaoDatabase db = m_Workspace->OpenDatabase(Path, true, false, connectString(m_Password));
    for (const DaoTableDef& def : db.TableDefs()) {
        if (def.Attributes() != 0)
            continue;
        DaoRecordset rs = db.OpenRecordset(def.Name());
        if (!(rs.Bof() && rs.Eof())) {
            rs.MoveFirst();
            rs.MoveLast();
        }
        rs.Requery();
        rs.Close();
    }
    db.Close();
}

// --- Saving -----------------------------------------------------------------

std::optional<FileVersion> clsDataAccess::WorkingCopyTime() const
{
    // Every field of the stamp (times to the nanosecond, size, the file),
    // so that a change right after the recording is not easily mistaken
    // for none.
    return m_TempFileName.isEmpty() ? std::nullopt : FileVersion::Of(m_TempFileName);
}

void clsDataAccess::RecordTime()
{
    m_RecordedTime = WorkingCopyTime();
}

QString clsDataAccess::OverOtherVersionText(const QString& FileName, bool Unreadable)
{
    if (Unreadable)
        return QLatin1Char('\'') + FileName
               + QStringLiteral("' は読み取りが許可されていないため、開いた後か最後に保存した後でほかのプログラムによって"
                                "変更されたかどうかを確かめられません。\n\n"
                                "上書き保存すると、ほかのプログラムが保存した内容があれば、この文書の内容で置き換えられます。"
                                "両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                                "別の名前を付けて保存してください。\n\n"
                                "上書き保存しますか?");
    return QLatin1Char('\'') + FileName
           + QStringLiteral("' は、開いた後か最後に保存した後でほかのプログラムによって変更されています。\n\n"
                            "上書き保存すると、ほかのプログラムが保存した内容は、この文書の内容で置き換えられます。"
                            "両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                            "別の名前を付けて保存してください。\n\n"
                            "上書き保存しますか?");
}

QString clsDataAccess::OverUnknownVersionText(const QString& FileName)
{
    return QLatin1Char('\'') + FileName
           + QStringLiteral("' は、この文書の変更がどの時点の内容に対するものかの記録がないため、ほかのプログラムによって"
                            "変更されたかどうかを確かめられません。\n\n"
                            "上書き保存すると、ほかのプログラムが保存した内容があれば、この文書の内容で置き換えられます。"
                            "両方を残すには、[いいえ] を選んでから [ファイル] メニューの [名前を付けて保存] で"
                            "別の名前を付けて保存してください。\n\n"
                            "上書き保存しますか?");
}

QString clsDataAccess::NotReadableText(const QString& FileName)
{
    return QLatin1Char('\'') + FileName + QStringLiteral("' は読み取りが許可されていないため、開けません。");
}

namespace {

// The version a handle knows when none was recorded with the content it
// opened: no file's (a file that is there always has a size), so that a
// save takes any file there for another version and writes only a missing
// one.
const FileVersion kNoVersionKnown{};

} // namespace

std::optional<FileVersion> clsDataAccess::KnownVersion() const
{
    if (m_FileVersion == kNoVersionKnown)
        return std::nullopt;
    return m_FileVersion;
}

void clsDataAccess::SetKnownVersion(const std::optional<FileVersion>& Known)
{
    if (m_NewFile)
        return;
    m_FileVersion = Known ? Known : kNoVersionKnown;
}

bool clsDataAccess::askOverOtherVersion(const QString& FileName, bool Unreadable)
{
    const QString text = m_FileVersion == kNoVersionKnown ? OverUnknownVersionText(FileName)
                         : m_OtherVersionQuestion        ? m_OtherVersionQuestion(FileName, Unreadable)
                                                         : OverOtherVersionText(FileName, Unreadable);
    return ShowMessage(text, MessageBoxService::YesNo | MessageBoxService::Exclamation | MessageBoxService::DefaultButton2)
           == MessageBoxService::Yes;
}

bool clsDataAccess::FileSaveAs(const QString& FileName, bool& Written, bool OnlyIfChanged, bool Reopen,
                               OtherVersion Other)
{
    Written = false;
    m_DeclinedOverOtherVersion = false;
    m_ReplacedVersion.reset();
    int code = 0;
    // The version of the target this handle knows: that of the open file
    // (also when it is missing now: a file another program puts there
    // meanwhile is not written over), none of any other file, nor of the
    // open file that the user chose to write over whatever it holds.
    const bool toOpenFile =
        !m_NewFile && !m_FileName.isEmpty()
        && (sameFile(FileName, m_FileName)
            || QFileInfo(FileName).absoluteFilePath() == QFileInfo(m_FileName).absoluteFilePath());
    // The file is compared with it once, at the last moment, when the new
    // file is whole (modDataAccess::WriteFileReplacing): the question of
    // Ask comes then, and a refusal too.
    std::optional<FileVersion> version =
        toOpenFile && Other != OtherVersion::WriteOver ? m_FileVersion : std::nullopt;
    const std::optional<FileVersion> compared = version;
    // Whether the user was asked about another version and chose to write
    // over it: then what the write replaced is not the version known.
    bool overAnother = false;
    if (RegularFile::IsOtherThanRegular(FileName)) {
        code = 4;
    } else if (QFileInfo::exists(FileName)) {
        const bool isOpenFile = !m_NewFile && QFileInfo::exists(m_FileName) && sameFile(FileName, m_FileName);
        // Edits the engine still holds have not touched the working copy's
        // file yet: they count as changes as much as those it stored.
        const bool holdsEdits = m_Database.IsOpen() && m_Database.HasUnstoredWrites();
        if (OnlyIfChanged && !holdsEdits && WorkingCopyTime() == m_RecordedTime)
            code = 3;
        else if (m_ReadOnly && isOpenFile)
            code = 1;
        else if (FileShareLock::IsReadOnlyFile(FileName))
            code = 1;
        else if (!(isOpenFile && m_Lock.IsOpen()) && !FileShareLock::CanOpenForWrite(FileName))
            code = 2; // held by another opener
    }

    switch (code) {
    case 1:
        ShowMessage(modDataAccess::ReadOnlyFileText(FileName), MessageBoxService::OKOnly | MessageBoxService::Critical);
        return false;
    case 2:
        ShowMessage(QStringLiteral("'") + FileName + QStringLiteral("' は使用中です。保存できません。"),
                    MessageBoxService::OKOnly | MessageBoxService::Critical);
        return false;
    case 3:
        if (!Reopen)
            DatabaseClose();
        return false;
    case 4:
        ShowMessage(QStringLiteral("'") + FileName + QStringLiteral("' は通常のファイルではないため、保存できません。"),
                    MessageBoxService::OKOnly | MessageBoxService::Critical);
        return false;
    default:
        break;
    }

    // The working copy first stores the writes it holds in memory. When its
    // disk cannot take them, nothing is closed or written: the file stays
    // open with every edit and still modified, and the save fails with the
    // reason: the temporary folder's, as the file that cannot grow is the
    // working copy, not the one being saved.
    if (m_Database.IsOpen()
        && !RunStep([&] { inTempFolder(TempFolderName(), [&] { m_Database.Flush(); }, WorkingCopyError::Step::Write); },
                    QString()))
        return false;
    // A working copy removed meanwhile (by a cleaner of the temporary
    // folder) is written again from the open database, which holds it whole.
    if (m_Database.IsOpen() && !RunStep([&] { RestoreWorkingCopy(); }, QString()))
        return false;
    // The working copy is held open from here until the database opens it
    // again: should another program remove it in between, while no table
    // engine holds it, it is written again from what this keeper holds.
    // (Opened while the engine has the file open, closed only after the
    // engine closed it: closing another opener would drop the engine's
    // locks.)
    QFile keeper;
    const auto holdWorkingCopy = [&] {
        keeper.setFileName(m_TempFileName);
        if (!keeper.open(QIODevice::ReadOnly))
            keeper.setFileName(QString());
    };
    holdWorkingCopy();
    const auto reopen = [&] {
        RunStep([&] { RestoreClosedCopy(keeper); }, QString());
        keeper.close();
        return RunStep([&] { DatabaseOpen(true); }, QString());
    };
    // Marks of the document as modified from here on (a page that holds an
    // edit it has not stored yet) may stand for edits the file written
    // does not hold.
    const quint64 marksBefore = m_ModifiedMarks;
    // The database is closed so that the working copy can be written out;
    // the lock on the open file stays, and the replacement hands it to the
    // new file before the new file takes the name.
    DatabaseClose(true);
    bool written = false;
    // The user answered not to write over another program's version, or
    // it was refused: nothing was written, and the file stays open with
    // every edit, as before the save.
    bool keptTheirs = false;
    // The question comes once the new file is packed, and may wait long
    // while the windows go on (the box that takes the focus ends an entry,
    // whose page stores it; a logout keeps the edits): the document's
    // tables are open again for it, as after the save. What is stored
    // meanwhile is not in the file packed: the document stays modified.
    modDataAccess::OtherVersionAsk ask;
    if (Other == OtherVersion::Ask) {
        ask = [&](const OtherVersionError& e) {
            if (Reopen && !m_Database.IsOpen())
                reopen();
            keptTheirs = !askOverOtherVersion(FileName, e.Look() == FileVersion::Look::Unreadable);
            m_DeclinedOverOtherVersion = keptTheirs;
            overAnother = !keptTheirs;
            return !keptTheirs;
        };
    }
    // The stamp of the working copy as the pack read it: what changes it
    // later is not in the file written.
    std::optional<FileVersion> packedTime;
    const bool done = RunStep(
        [&] {
            // A try again after the question (the new file could not take
            // the file's place: its folder made read-only or gone while the
            // box waited) meets the tables open again: what was stored
            // meanwhile is stored in the working copy and packed with the
            // rest, the engine letting go of the copy first, as the pack
            // reads it alone. The version the user was asked about is the
            // one the file must still hold (version), or it is asked about
            // again.
            const bool reopened = m_Database.IsOpen();
            if (reopened) {
                inTempFolder(TempFolderName(), [&] { m_Database.Flush(); }, WorkingCopyError::Step::Write);
                RestoreWorkingCopy();
            }
            if (!keeper.isOpen())
                holdWorkingCopy();
            if (reopened)
                DatabaseClose(true);
            RestoreClosedCopy(keeper);
            packedTime = WorkingCopyTime();
            try {
                if (m_PlainFile)
                    written = modDataAccess::CopyFileReplacing(m_TempFileName, FileName, &m_Lock, &version, ask);
                else
                    written = m_FileAccess->DatabaseToFile(m_TempFileName, FileName, m_ProgressBar, &m_Lock,
                                                           &version, ask);
            } catch (const OtherVersionError& e) {
                // Not to be written over unasked: said as it is, with no
                // try again to offer (the other version stays there). The
                // box waits with the tables open again, as the question
                // does.
                if (Reopen && !m_Database.IsOpen())
                    reopen();
                ShowMessage(e.Description(), MessageBoxService::OKOnly | MessageBoxService::Critical);
                keptTheirs = true;
            }
        },
        QString());
    if (!done || keptTheirs) {
        // The owner gets its tables back; the user's file is as it was. A
        // failure to open the working copy again is reported like any other.
        reopen();
        return false;
    }
    if (!Reopen)
        m_Lock.Close();
    if (written) {
        m_FileName = FileName;
        m_DisplayFileName.clear();
        m_NewFile = false;
        m_ReadOnly = false;
        // Whatever changed since the pack keeps the document modified (the
        // tables are open while the question waits): a mark, writes the
        // engine stored in the working copy by itself, writes it still
        // holds. The time recorded is the one packed, so that a save with
        // OnlyIfChanged writes those stored.
        m_Modified = m_ModifiedMarks != marksBefore || WorkingCopyTime() != packedTime
                     || (m_Database.IsOpen() && m_Database.HasUnstoredWrites());
        m_FileVersion = version;
        m_RecordedTime = packedTime;
        if (!overAnother && compared != kNoVersionKnown)
            m_ReplacedVersion = compared;
        Written = true;
    }
    if (Reopen) {
        if (!reopen())
            return false;
    } else {
        RunStep([&] { RestoreClosedCopy(keeper); }, QString());
    }
    // A pack that refused a value wrote nothing: that is no success.
    return written;
}

void clsDataAccess::RestoreWorkingCopy()
{
    if (!m_Database.FileMoved())
        return;
    PutWorkingCopy(m_Database.Image());
}

void clsDataAccess::PutWorkingCopy(const QByteArray& Image)
{
    // Under its own name when that is free (the records of working copies
    // name it), else under a new one; the folder is made again when it went
    // with the file. A write the folder cannot take is said as its failure.
    const auto writeFailure = [this](const DaoError& e) {
        return WorkingCopyError(TempFolderName(),
                                e.Number() == DaoErr::DiskFull ? WorkingCopyError::Cause::NoSpace
                                                               : WorkingCopyError::Cause::Other,
                                withNumber(e));
    };
    QDir().mkpath(QFileInfo(m_TempFileName).absolutePath());
    QString path = m_TempFileName;
    bool written = false;
    try {
        written = modDataAccess::WriteNewFile(path, Image);
    } catch (const DaoError& e) {
        throw writeFailure(e);
    }
    if (written) {
        WorkingCopyOwner::Claim(path); // its companion may have gone with it
    } else {
        // Another file took the name: a new one of our own.
        path = WorkingCopyOwner::MakeOwnedCopy(m_Prefix, m_TempFolder);
        try {
            modDataAccess::WriteFileReplacing(path, Image);
        } catch (const DaoError& e) {
            WorkingCopyOwner::Remove(path);
            throw writeFailure(e);
        } catch (...) {
            WorkingCopyOwner::Remove(path);
            throw;
        }
        WorkingCopyOwner::Release(m_TempFileName);
    }
    m_TempFileName = path;
}

void clsDataAccess::RestoreClosedCopy(QFile& Keeper)
{
    if (!Keeper.isOpen())
        return;
    struct stat held;
    struct stat named;
    if (::fstat(Keeper.handle(), &held) == 0 && ::stat(QFile::encodeName(m_TempFileName).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino)
        return;
    // The closed copy lost its name: the file the keeper holds is whole.
    if (!Keeper.seek(0))
        DaoError::Raise(DaoErr::FileNotFound, m_TempFileName);
    const QByteArray image = Keeper.readAll();
    if (Keeper.error() != QFileDevice::NoError)
        DaoError::Raise(DaoErr::FileNotFound, m_TempFileName);
    PutWorkingCopy(image);
    Keeper.close();
    Keeper.setFileName(m_TempFileName);
    Keeper.open(QIODevice::ReadOnly);
}

void clsDataAccess::WriteCopy(const QString& Path)
{
    if (m_Database.IsOpen())
        modDataAccess::WriteFileReplacing(Path, m_Database.Image());
    else if (!m_TempFileName.isEmpty())
        modDataAccess::CopyFileReplacing(m_TempFileName, Path);
    else
        DaoError::Raise(DaoErr::ObjectInvalid);
}

void clsDataAccess::KeepWorkingCopy(const QString& Path)
{
    if (m_TempFileName.isEmpty())
        DaoError::Raise(DaoErr::ObjectInvalid);
    if (m_Database.IsOpen()) {
        m_Database.Flush();
        RestoreWorkingCopy();
        DatabaseClose();
    }
    if (::rename(QFile::encodeName(m_TempFileName).constData(), QFile::encodeName(Path).constData()) != 0)
        throw DaoError(-1, QStringLiteral("'%1' を '%2' に残せません。%3")
                               .arg(m_TempFileName, Path, QString::fromLocal8Bit(std::strerror(errno))));
    // Owned until it has its new name; no clean-up takes it after that.
    WorkingCopyOwner::Release(m_TempFileName);
    m_TempFileName.clear();
}

// --- Properties and records -------------------------------------------------

void clsDataAccess::SetModified(bool value)
{
    if (!m_ModifiedEnabled)
        return;
    m_Modified = value;
    if (value)
        ++m_ModifiedMarks;
}

void clsDataAccess::SetFileName(const QString& value)
{
    if (m_NewFile)
        m_FileName = value;
}

QString clsDataAccess::DisplayFileName() const
{
    return m_DisplayFileName.isEmpty() ? m_FileName : m_DisplayFileName;
}

QString clsDataAccess::FileTitle() const
{
    const qsizetype slash = m_FileName.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? m_FileName.mid(slash + 1) : m_FileName;
}

QString clsDataAccess::FileBaseName() const
{
    const QString title = FileTitle();
    const qsizetype dot = title.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? title.left(dot) : title;
}

bool clsDataAccess::RecordUpdate(DaoRecordset& Recordset)
{
    switch (Recordset.EditMode()) {
    case Dao::dbEditAdd:
        SetModified(true);
        Recordset.Update();
        return true;
    case Dao::dbEditInProgress:
        break;
    default:
        return false;
    }
    if (m_Modified) {
        Recordset.Update();
        return true;
    }
    bool changed = false;
    {
        DaoRecordset stored = Recordset.Clone();
        stored.SetBookmark(Recordset.Bookmark());
        const int count = Recordset.FieldCount();
        for (int i = 0; i < count && !changed; ++i) {
            const DaoValue edited = Recordset.Value(i);
            const DaoValue old = stored.Value(i);
            if (edited.ValueKind() != old.ValueKind())
                changed = true; // Null against a value, or another type
            else if (edited.IsNull())
                changed = false;
            else if (edited.IsNumber())
                changed = edited.ToDouble() != old.ToDouble();
            else
                changed = edited != old; // texts compare exactly, letter case included
        }
        stored.Close();
    }
    if (!changed) {
        Recordset.CancelUpdate();
        return false;
    }
    SetModified(true);
    Recordset.Update();
    return true;
}

void clsDataAccess::RecordDelete(DaoRecordset& Recordset)
{
    Recordset.Delete();
    SetModified(true);
}

QString clsDataAccess::DataName() const
{
    try {
        if (!m_Database.IsOpen())
            return QString();
        DaoDatabase db = m_Database;
        DaoRecordset rs = db.OpenRecordset(QStringLiteral("Information"));
        rs.MoveFirst();
        const QString name = rs.Value(QStringLiteral("Name")).ToText();
        rs.Close();
        return name;
    } catch (...) {
        return QString();
    }
}

QDateTime clsDataAccess::FileDateTime() const
{
    if (m_FileName.isEmpty())
        return QDateTime();
    const QFileInfo info(m_FileName);
    if (!info.exists())
        return QDateTime();
    return info.lastModified();
}
