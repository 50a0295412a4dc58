#pragma once
// The open and save dialogs of the document file commands reach the program
// through this interface, so that every file command runs in tests with
// scripted answers (tests/support/ScriptedFileDialog.h).
//
// A request carries the dialog's title, the folder it opens in, the proposed
// file name, the filters as pairs of a description and a pattern list
// ("Kelvane ファイル (*.qvkel)", "*.qvkel"), the 0-based filter chosen at the
// start, the default extension (without dot) appended to a typed name that
// has none, and whether the save dialog asks before overwriting. The open
// dialog only returns an existing file; the save dialog only a file in an
// existing folder. A cancelled dialog gives Accepted false.

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QFileDialog;
class QWidget;

class FileDialogService
{
public:
    struct Request
    {
        QString Title;
        QString InitialFolder;
        QString FileName;
        QList<QPair<QString, QString>> Filters;
        int FilterIndex = 0;
        QString DefaultSuffix;
        bool ConfirmOverwrite = true;
    };
    struct Result
    {
        bool Accepted = false;
        QString FileName;
        int FilterIndex = 0;
    };

    virtual ~FileDialogService() = default;
    virtual Result GetOpenFileName(QWidget* Owner, const Request& Request) = 0;
    virtual Result GetSaveFileName(QWidget* Owner, const Request& Request) = 0;

    // The folder a file dialog opens in: the folder of OpenDocument (the
    // file of the open document, "" for a document never saved) when there
    // is one, else Preferred when that folder exists, else the home folder;
    // never the program folder, which is the current folder of the run.
    static QString StartFolder(const QString& Preferred, const QString& OpenDocument = QString());

    // The program's service: the Qt file dialogs unless another one is
    // installed.
    static FileDialogService& Current();
    // Installs a service (not owned); nullptr restores the Qt dialogs.
    static void SetCurrent(FileDialogService* Service);
};

// The Qt file dialogs (Qt's own, never the desktop's). The save dialog's
// overwrite question is the program's message: "'<path>' は既に存在します。"
// and "上書きしますか?", through the message service; No keeps the dialog
// open. The list's size, type and date columns take the widths of their
// texts, and the dialog widens (within the screen) to keep room for names.
class QtFileDialogService final : public FileDialogService
{
public:
    Result GetOpenFileName(QWidget* Owner, const Request& Request) override;
    Result GetSaveFileName(QWidget* Owner, const Request& Request) override;
    // The dialog a request shows, set up and not yet shown (also for the
    // gallery's picture of it).
    static std::unique_ptr<QFileDialog> CreateDialog(QWidget* Owner, const Request& Request, bool Save);
    // The Qt name filter of a description and pattern pair: the description
    // with "(*.*)" written "(*)", followed by the patterns in parentheses
    // when the description does not show them already.
    static QString NameFilter(const QPair<QString, QString>& Filter);
};
