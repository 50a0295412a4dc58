#pragma once
// The file commands on the open project document: open (named or through
// the open dialog), save, save as, the question whether a modified document
// is to be saved before it is replaced or closed, and the names of new
// documents ("物件" followed by a counter of the run).
//
// It works on the program's open document (clsDataDocument::Current) and
// tells its owner, the main window, about every step through its events
// (functions the owner assigns):
// - FileRefresh(Cancel&): the open page is to store its edits; Cancel stops
//   Save, SaveAs and SaveCheck without a question or dialog.
// - ProgressBerShow(ActionID, FileTitle, Progress&) / ProgressBerHide:
//   a read (1) or write (2) of the file starts / ended; the owner lends its
//   progress bar between the two.
// - ProgressBerAside(Aside): a message of a save (a question, a word on
//   its failure) is about to wait for its answer (true) / was answered
//   (false): the owner's word that the document is being saved does not
//   stand while the user answers.
// - FileCloseBefore(FileName): the open document is about to be closed or
//   written.
// - DocumentRelease(): the open document is about to be released (replaced
//   or reopened): the owner drops everything built on it (page, model), so
//   that nothing outlives the document it was built on.
// - FileOpenAfter(FileName), FileLoad(FileName): a document was opened and
//   is now the open one; FileLoad builds the owner's view of it.
// - FileSaveBefore(FileName, Cancel&): the owner stores its data into the
//   document; Cancel (storing failed) aborts the save, which writes nothing
//   and leaves the document modified.
// - FileSaveAfter(FileName): the document was written to FileName.
// - OwnerEvent(ItemData): passed through from RaiseOwnerEvent.
//
// Event orders: a successful open of another file ProgressBerShow,
// DocumentRelease and FileCloseBefore (old document), ProgressBerHide,
// FileOpenAfter, FileLoad; reopening the open file closes it first
// (FileCloseBefore, DocumentRelease) and, when the reopen fails, leaves no
// open document (NoDocument). A save: FileRefresh, ProgressBerShow, FileSaveBefore,
// FileCloseBefore, (write and reopen) FileSaveAfter, FileOpenAfter,
// ProgressBerHide.
//
// Messages: a missing file "'<path>' が見つかりません。" (error icon), said
// after a few rounds of looking again; a file in a folder the user may not
// enter "'<path>' のフォルダを開く権限がないため、開けません。" (error icon)
// at once, as it may well be there; a folder, named pipe or device at the
// path at once as what it is (RegularFile::NotRegularKindText); the
// save question "'<name>' の内容が変更されています。\n\n変更を保存しますか?"
// (Yes/No/Cancel, warning icon, Yes default); a save of a document opened
// read-only over its own file is refused before anything is stored or
// closed, with ReadOnlySaveText (error icon). A save over the document's
// file that another program changed since it was opened or last saved asks
// whether to write over that program's version
// (clsDataAccess::OverOtherVersionText, No the default; No writes
// nothing and keeps the edits); so does the first save of kept edits that
// recorded no version of the file, over any file there
// (clsDataAccess::OverUnknownVersionText); Save As onto it writes, the file dialog
// having asked whether to replace it. A document that opened
// read-only because another program was writing it
// (clsDataAccess::HeldForWriting) is said so once it is loaded
// ("'<path>' は、ほかのプログラムがこのファイルに書き込んでいるため、読み取り
// 専用で開きました。..." , warning icon). Open and write errors are the
// data-file handle's own messages.

#include "data/clsDataAccess.h"

#include <QString>

#include <functional>
#include <optional>

class ProgressBar;
class QWidget;
class clsRegistry;

class clsFileOperation
{
public:
    // The rounds of the open's budget (HeldFileWait) for which a file
    // missing at the open's first look is looked at again before it is said
    // to be missing: half a second and more.
    static constexpr int MissingFileRounds = 25;

    // Owner: the parent of the file dialogs. Registry: the settings (the
    // folder option "DocumentFolder" of the key Option).
    clsFileOperation(QWidget* Owner, clsRegistry& Registry);
    ~clsFileOperation();

    // Sets the new-document counter to 1.
    void InitClass();

    // The save question, then FileName, or the open dialog for an empty one.
    void Open(const QString& FileName);
    // Opens FileName without a question or a dialog; true when it is now the
    // open document. A WorkFile (a plain database) gives the content in
    // place of FileName's, which saves then write (clsDataAccess::FileOpen):
    // edits made on the version Known of FileName (none when it is not
    // known), which a save over FileName then compares the file with
    // (clsDataAccess::SetKnownVersion).
    bool FileOpen(const QString& FileName, const QString& WorkFile = QString(),
                  const std::optional<FileVersion>& Known = std::nullopt);
    // Why the last FileOpen failed (None after one that opened).
    clsDataAccess::Failure LastOpenFailure() const { return m_lastOpenFailure; }
    void Save();
    void SaveAs();
    // True when the caller may replace or close the open document. Refused
    // (when given) tells whether the open page refused to store an entry
    // (its word shown, no question asked).
    bool SaveCheck(bool* Refused = nullptr);
    // FileRefresh; true when not cancelled. A page that fails to store its
    // edits is reported and counts as cancelled; Failed (when given) then
    // tells the failure from the page's own refusal.
    bool Refresh(bool* Failed = nullptr);
    void RaiseOwnerEvent(int ItemData);
    // "物件" + the counter; counts up.
    QString NewFileName();

    // The application title used in the dialogs' filters.
    static QString AppTitle() { return QStringLiteral("Kelvane"); }
    // The proposed name of a never-saved document: its project name without
    // \ / : * ? " < > |, or its display name when that leaves nothing.
    static QString ProposedFileName(const QString& ProjectName, const QString& DisplayName);
    // Another process of this program (of this user) that has FileName open,
    // preferably the one that holds it as its writer; 0 when none is seen.
    static qint64 OtherInstanceHolding(const QString& FileName);
    // The refusal to save a document opened read-only over its own file,
    // with the reason as it stands now (the file's append-only attribute;
    // the other Kel window that holds the file, by its process id; the
    // file's permissions; another program) and the way to keep the changes
    // (名前を付けて保存).
    static QString ReadOnlySaveText(const QString& FileName);
    // The file the document is being written to while its save writes it
    // (under its own name or another); "" otherwise.
    QString SavingTo() const { return m_savingTo; }

    std::function<void(const QString&)> FileOpenAfter;
    std::function<void(const QString&)> FileCloseBefore;
    std::function<void()> DocumentRelease;
    std::function<void(const QString&)> FileLoad;
    // No document is open any more (the reopen of the open file failed).
    std::function<void()> NoDocument;
    std::function<void(const QString&, bool&)> FileSaveBefore;
    std::function<void(const QString&)> FileSaveAfter;
    std::function<void(bool&)> FileRefresh;
    std::function<void(int)> OwnerEvent;
    std::function<void(int, const QString&, ProgressBar*&)> ProgressBerShow;
    std::function<void(int, ProgressBar*&)> ProgressBerHide;
    std::function<void(bool)> ProgressBerAside;

private:
    // Other: what the save does with the document's file that another
    // program changed since it was opened or last saved.
    bool FileSave(const QString& FileName, clsDataAccess::OtherVersion Other);
    QString DocumentFolder() const;
    void raiseCloseBefore(const QString& FileName);
    void raiseRelease();

    QWidget* m_owner;
    clsRegistry& m_registry;
    ProgressBar* m_progress = nullptr;
    clsDataAccess::Failure m_lastOpenFailure = clsDataAccess::Failure::None;
    int m_newFileCounter = 1;
    int m_openFilterIndex = 0;
    QString m_savingTo;
};
