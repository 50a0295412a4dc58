#include "app/FileDialogService.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>

namespace {

FileDialogService* g_current = nullptr;

QStringList nameFilters(const FileDialogService::Request& r)
{
    QStringList list;
    for (const auto& f : r.Filters)
        list << QtFileDialogService::NameFilter(f);
    return list;
}

FileDialogService::Result run(QWidget* owner, const FileDialogService::Request& r, bool save)
{
    QFileDialog dlg(owner, r.Title);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !r.ConfirmOverwrite);
    const QStringList filters = nameFilters(r);
    if (!filters.isEmpty()) {
        dlg.setNameFilters(filters);
        dlg.selectNameFilter(filters.value(qBound(0, r.FilterIndex, int(filters.size()) - 1)));
    }
    if (!r.DefaultSuffix.isEmpty())
        dlg.setDefaultSuffix(r.DefaultSuffix);
    dlg.setDirectory(FileDialogService::StartFolder(r.InitialFolder));
    if (!r.FileName.isEmpty())
        dlg.selectFile(r.FileName);
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const bool ok = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    QApplication::restoreOverrideCursor();
    FileDialogService::Result result;
    if (!ok)
        return result;
    result.Accepted = true;
    result.FileName = dlg.selectedFiles().first();
    result.FilterIndex = std::max<int>(0, int(filters.indexOf(dlg.selectedNameFilter())));
    return result;
}

} // namespace

FileDialogService& FileDialogService::Current()
{
    static QtFileDialogService qt;
    return g_current ? *g_current : qt;
}

QString FileDialogService::StartFolder(const QString& Preferred, const QString& OpenDocument)
{
    if (!OpenDocument.isEmpty()) {
        const QFileInfo document(OpenDocument);
        if (document.absoluteDir().exists())
            return document.absolutePath();
    }
    if (!Preferred.isEmpty() && QFileInfo(Preferred).isDir())
        return QDir(Preferred).absolutePath();
    return QDir::homePath();
}

void FileDialogService::SetCurrent(FileDialogService* Service)
{
    g_current = Service;
}

QString QtFileDialogService::NameFilter(const QPair<QString, QString>& Filter)
{
    QString description = Filter.first;
    description.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    QString patterns = Filter.second;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    if (patterns == QStringLiteral("*.*"))
        patterns = QStringLiteral("*");
    if (description.contains(QLatin1Char('(')))
        return description;
    return description + QStringLiteral(" (") + patterns + QLatin1Char(')');
}

FileDialogService::Result QtFileDialogService::GetOpenFileName(QWidget* Owner, const Request& Request)
{
    return run(Owner, Request, false);
}

FileDialogService::Result QtFileDialogService::GetSaveFileName(QWidget* Owner, const Request& Request)
{
    return run(Owner, Request, true);
}
