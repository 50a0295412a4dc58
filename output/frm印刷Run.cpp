// frm印刷: the four output buttons, the checks of the template and the
// workbook and PDF files, the save dialogs and the hand-over to the main
// window.

#include "output/frm印刷.h"

#include "app/FileDialogService.h"
#include "app/IMainWindow.h"
#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsRegistry.h"
#include "model/clsRooms.h"
#include "output/OutputFileCheck.h"
#include "output/book/BookTemplateReader.h"
#include "platform/MessageBoxService.h"
#include "platform/modUtilityForm.h"

#include <QFile>
#include <QFileInfo>

// Turns the mode into the arguments of the main window's run. Print and BookFilePrint both print,
// but Print drops FileName while BookFilePrint writes the workbook as well. BookFile and Preview
// do not print, so a PDF name is not passed on for them. False comes back without a main window,
// and excelOut then skips its question about opening the file.
bool frm印刷::RunOutput(PrintRunMode Mode, const QString& FileName, const QString& PdfFileName)
{
    const clsRooms* rooms = ProjectModel::Current().Rooms.get();
    // Without a room collection the entries are built for 0 rooms.
    const PrintItemEntries entries = m_list.Entries(rooms ? rooms->Count() : 0, AutumnSwitch);
    const bool print = Mode == PrintRunMode::Print || Mode == PrintRunMode::BookFilePrint;
    const QString file = Mode == PrintRunMode::Print ? QString() : FileName;
    const QString progress = Mode == PrintRunMode::Print ? QStringLiteral("印刷中...")
                                                         : QStringLiteral("Excelファイル作成中...");
    IMainWindow* main = IMainWindow::Current();
    if (!main)
        return false;
    return main->RunPrintExcelBook(file, print, Mode, entries, progress, PrinterChoice::Current(m_services.Printers),
                                   print ? PdfFileName : QString());
}

// An empty result means the user has already been told why, so callers simply return. With no
// template set in m_services the built-in one is used. A path starting with ':' is a Qt resource,
// so it skips the test for a file held open.
QString frm印刷::GetTemplatePath()
{
    const QString path =
        m_services.TemplatePath.isEmpty() ? QString::fromLatin1(BookTemplateReader::BuiltInPath) : m_services.TemplatePath;
    if (!QFile::exists(path)) {
        MsgBox(QStringLiteral("'") + path + QStringLiteral("' が存在しません。\r\n\r\nファイルを確認して下さい。"),
               MessageBoxService::Exclamation);
        return QString();
    }
    // The template compiled into the program is never held by anyone.
    if (!path.startsWith(u':') && !OutputFileCheck::IsFileAvailable(path)) {
        MsgBox(QStringLiteral("'") + path + QStringLiteral("' は既に開いていますので出力できません。"),
               MessageBoxService::OKOnly | MessageBoxService::Exclamation);
        return QString();
    }
    return path;
}

QString frm印刷::NoProgramText(const QString& FileName)
{
    return QStringLiteral("出力したExcelファイルを開くプログラムがないため、表示できませんでした。\r\n\r\nファイルは '") +
           FileName + QStringLiteral("' に保存されています。");
}

QString frm印刷::SaveDialogTitle(bool Pdf)
{
    return Pdf ? QStringLiteral("PDFファイルの保存") : QStringLiteral("Excelファイルの保存");
}

// Chosen is empty on the first round and holds the refused overwrite name on later ones. An empty
// result means the user cancelled.
QString frm印刷::ShowSaveDialog(bool Pdf, const QString& Chosen)
{
    clsRegistry& registry = clsRegistry::Program();
    FileDialogService::Request request;
    request.Title = SaveDialogTitle(Pdf);
    QString base, documentFile;
    // Without a document base stays empty and the proposed name is only the suffix part. A new
    // document has no file of its own yet, so documentFile stays empty too.
    if (clsDataDocument* doc = clsDataDocument::Current()) {
        base = doc->DataAccess().FileBaseName();
        if (!doc->DataAccess().NewFile())
            documentFile = doc->DataAccess().FileName();
    }
    // The document's folder is proposed only when a file can be saved there
    // (a document opened from a read-only place).
    if (!documentFile.isEmpty() && !OutputFileCheck::FolderRefusal(documentFile).isEmpty())
        documentFile.clear();
    request.InitialFolder = FileDialogService::StartFolder(
        registry.GetFormSetting(nullptr, QStringLiteral("DocumentFolder"), clsRegistry::GetSpecialFolder(CSIDL_PERSONAL),
                                true, QStringLiteral("Option")),
        documentFile);
    // The overwrite question follows the checks of the chosen file
    // (GetOutputFileName), so that a file that cannot be written is
    // refused first.
    request.ConfirmOverwrite = false;
    if (Pdf) {
        request.FileName = base + QStringLiteral(".pdf");
        request.Filters = {{QStringLiteral("PDF ファイル (*.pdf)"), QStringLiteral("*.pdf")}};
        request.DefaultSuffix = QStringLiteral("pdf");
    } else {
        // With the default text, a document named A is proposed as "A 熱負荷計算書.xlsx"; the setting
        // ExcelFileNameAddText replaces the middle part.
        request.FileName = base +
                           registry.GetFormSetting(nullptr, QStringLiteral("ExcelFileNameAddText"),
                                                   QStringLiteral(" 熱負荷計算書"), true, QStringLiteral("Option")) +
                           QStringLiteral(".xlsx");
        request.Filters = {{QStringLiteral("Microsoft Excel ファイル (*.xlsx)"), QStringLiteral("*.xlsx")}};
        request.FilterIndex = 0;
        request.DefaultSuffix = QStringLiteral("xlsx");
    }
    // This must come after the proposals above, as it overrides them: "D:/out/B.pdf" gives the
    // folder "D:/out" and the name "B.pdf", so the user continues from the last choice.
    if (!Chosen.isEmpty()) {
        const QFileInfo chosen(Chosen);
        request.InitialFolder = chosen.absolutePath();
        request.FileName = chosen.fileName();
    }
    const FileDialogService::Result result = FileDialogService::Current().GetSaveFileName(this, request);
    return result.Accepted ? result.FileName : QString();
}

// Only a No to the overwrite question repeats the loop. Cancel, a file held open and an unwritable
// file all end it with an empty name, which callers take as a stop.
QString frm印刷::GetOutputFileName(bool Pdf)
{
    QString name;
    for (;;) {
        // name is both input and result here, which is how the previous choice gets back into the
        // dialog.
        name = ShowSaveDialog(Pdf, name);
        if (name.isEmpty())
            return name;
        // A file that does not exist yet cannot be held open, so a new name skips this test.
        if (QFile::exists(name) && !OutputFileCheck::IsFileAvailable(name)) {
            MsgBox(QStringLiteral("'") + name + QStringLiteral("' は既に開いていますので出力できません。"),
                   MessageBoxService::Exclamation);
            return QString();
        }
        if (OutputFileCheck::RefusedUnwritable(name))
            return QString();
        // No to the overwrite question goes back to the save dialog.
        if (OutputFileCheck::OverwriteConfirmed(name, SaveDialogTitle(Pdf)))
            return name;
    }
}

// All checks and questions come before SavePrintSettings and hide, so a cancel or refusal leaves
// the dialog on screen with nothing saved.
void frm印刷::cmdPrint_Click()
{
    if (GetTemplatePath().isEmpty())
        return;
    QString pdf;
    // The PDF name is asked for only when the output goes to a PDF; the assignment inside the
    // condition runs after printsToPdf has returned true.
    if (printsToPdf() && (pdf = GetOutputFileName(true)).isEmpty())
        return;
    SavePrintSettings();
    hide();
    RunOutput(PrintRunMode::Print, QString(), pdf);
    Unload();
    done(QDialog::Accepted);
}

// Asks for the workbook name first, then checks the template, and asks for a PDF name last. Any of
// the three can stop the run while the dialog is still open.
void frm印刷::excelOut(PrintRunMode Mode)
{
    const QString file = GetOutputFileName();
    if (file.isEmpty())
        return;
    if (GetTemplatePath().isEmpty())
        return;
    QString pdf;
    // BookFile prints nothing, so it never asks for a PDF name, even when printsToPdf is true.
    if (Mode == PrintRunMode::BookFilePrint && printsToPdf() && (pdf = GetOutputFileName(true)).isEmpty())
        return;
    SavePrintSettings();
    hide();
    // The question depends on a successful run: if RunOutput returns false, MsgBox is not called.
    // The dialog closes in either case.
    if (RunOutput(Mode, file, pdf) &&
        MsgBox(QStringLiteral("出力したExcelファイルを表示しますか?"),
               MessageBoxService::YesNo | MessageBoxService::Information) == MessageBoxService::Yes) {
        modUtilityForm::SetBusyPointer(true);
        const bool opened = m_services.OpenFile(file);
        modUtilityForm::SetBusyPointer(false);
        // The workbook is written all the same; the user learns where it is.
        if (!opened)
            MsgBox(NoProgramText(file), MessageBoxService::Exclamation);
    }
    Unload();
    done(QDialog::Accepted);
}

void frm印刷::cmdExcelOut_Click()
{
    excelOut(PrintRunMode::BookFile);
}

void frm印刷::cmdPrintAndExcelOut_Click()
{
    excelOut(PrintRunMode::BookFilePrint);
}

// Unlike the other buttons, this one calls neither Unload nor done, because the dialog is to
// return after the preview.
void frm印刷::cmdPreview_Click()
{
    if (GetTemplatePath().isEmpty())
        return;
    SavePrintSettings();
    hide();
    RunOutput(PrintRunMode::Preview, QString(), QString());
    // Shown again, with all its choices, when ShowModal's loop comes round.
    mShowAgain = true;
}
