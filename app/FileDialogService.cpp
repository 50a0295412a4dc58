/*
 * Shows the open and save dialogs and hands their answers back as plain results. Current() picks
 * the installed service or the built-in Qt one; the Qt one sends both kinds of request through
 * run(), which lets CreateDialog set the dialog up, executes it and translates the outcome.
 * ProgramFileDialog adds the overwrite question in accept() and the widening of the window. The
 * filter texts are built by the same helper for the setup and for the result, so that the chosen
 * text can be traced back to its index in the request.
 */
#include "app/FileDialogService.h"

#include "platform/MessageBoxService.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QScreen>
#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <memory>

namespace {

FileDialogService* g_current = nullptr;

QStringList nameFilters(const FileDialogService::Request& r)
{
    QStringList list;
    for (const auto& f : r.Filters)
        list << QtFileDialogService::NameFilter(f);
    return list;
}

// Qt's file dialog with the program's overwrite question, and a list whose
// size, type and date columns show their texts whole.
class ProgramFileDialog final : public QFileDialog
{
public:
    ProgramFileDialog(QWidget* Owner, const QString& Title, bool ConfirmOverwrite)
        : QFileDialog(Owner, Title)
        , m_confirmOverwrite(ConfirmOverwrite)
    {
        // Qt's own question would show the path without the quotes of the
        // program's messages: the dialog asks through the message service.
        setOption(QFileDialog::DontUseNativeDialog, true);
        setOption(QFileDialog::DontConfirmOverwrite, true);
        // Qt builds these child widgets only for its own dialog, so the option that turns the
        // native one off has to be set before they are looked up. If a view of this name is not
        // found, the columns keep Qt's sizing.
        if (auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"))) {
            QHeaderView* header = tree->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            for (int c = 1; c < header->count(); ++c)
                header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
        }
        // The model reads folders in the background, so the texts that decide the column widths
        // are known only once a folder has loaded. The widening therefore runs again after each
        // load.
        if (auto* model = findChild<QFileSystemModel*>())
            connect(model, &QFileSystemModel::directoryLoaded, this, [this] { WidenToColumns(); });
    }

    void accept() override
    {
        if (acceptMode() == AcceptSave && m_confirmOverwrite) {
            const QStringList files = selectedFiles();
            // value(0) gives an empty name for an empty list, where first() would not be allowed.
            // A folder is left out of the question because accepting it makes Qt's dialog enter it
            // instead of returning it.
            const QFileInfo file(files.value(0));
            if (!files.isEmpty() && file.exists() && !file.isDir() &&
                MsgBox(QLatin1Char('\'') + QDir::toNativeSeparators(file.filePath()) +
                           QStringLiteral("' は既に存在します。\r\n\r\n上書きしますか?"),
                       MessageBoxService::YesNo | MessageBoxService::Exclamation | MessageBoxService::DefaultButton2,
                       windowTitle()) != MessageBoxService::Yes)
                return;
        }
        QFileDialog::accept();
    }

protected:
    void showEvent(QShowEvent* Event) override
    {
        // The base class goes first. Folders loaded before the dialog was visible changed nothing,
        // as WidenToColumns returns early then, so the call after it catches up.
        QFileDialog::showEvent(Event);
        WidenToColumns();
    }

private:
    // The size, type and date columns take their texts' widths; the window
    // grows so that the name column keeps room for a name beside them,
    // within the screen.
    void WidenToColumns()
    {
        auto* tree = findChild<QTreeView*>(QStringLiteral("treeView"));
        if (!tree || !isVisible())
            return;
        QHeaderView* header = tree->header();
        // The widths the columns sized to their contents take.
        const QAbstractItemView* view = tree;
        int others = 0;
        // The hints are read through the QAbstractItemView pointer because QTreeView declares its
        // own sizeHintForColumn protected. A column is at least as wide as its heading.
        for (int c = 1; c < header->count(); ++c)
            if (!header->isSectionHidden(c))
                others += std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c));
        // The name column is given 24 average characters. With 300 pixels for the other columns
        // and characters of 8, 492 are wanted; a viewport of 400 lacks 92, and the window grows by
        // that much.
        const int wanted = others + 24 * tree->fontMetrics().averageCharWidth();
        const int missing = wanted - tree->viewport()->width();
        if (missing <= 0)
            return;
        int width = this->width() + missing;
        if (const QScreen* screen = this->screen())
            width = std::min(width, screen->availableGeometry().width());
        // The limit to the screen can leave a width below the present one; the dialog only ever
        // grows here.
        if (width > this->width())
            resize(width, height());
    }

    bool m_confirmOverwrite;
};

FileDialogService::Result run(QWidget* owner, const FileDialogService::Request& r, bool save)
{
    const std::unique_ptr<QFileDialog> dialog = QtFileDialogService::CreateDialog(owner, r, save);
    QFileDialog& dlg = *dialog;
    const QStringList filters = nameFilters(r);
    // An override cursor set by the caller, such as a wait cursor, would also show over the
    // dialog. The arrow is stacked on top of it and taken off afterwards, so the caller's cursor
    // returns.
    QApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));
    const bool ok = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    QApplication::restoreOverrideCursor();
    FileDialogService::Result result;
    if (!ok)
        return result;
    result.Accepted = true;
    result.FileName = dlg.selectedFiles().first();
    // indexOf gives -1 when the dialog's filter is not in the list, for instance when the request
    // had none; the index is then 0.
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
        // Only the document's folder has to exist, not the file itself, so a document deleted
        // since it was opened still leads to its folder.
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

std::unique_ptr<QFileDialog> QtFileDialogService::CreateDialog(QWidget* Owner, const Request& r, bool Save)
{
    auto dlg = std::make_unique<ProgramFileDialog>(Owner, r.Title, Save && r.ConfirmOverwrite);
    dlg->setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg->setFileMode(Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    const QStringList filters = nameFilters(r);
    if (!filters.isEmpty()) {
        dlg->setNameFilters(filters);
        // An index outside the list is brought to its nearest end: 5 with two filters selects the
        // second.
        dlg->selectNameFilter(filters.value(qBound(0, r.FilterIndex, int(filters.size()) - 1)));
    }
    if (!r.DefaultSuffix.isEmpty())
        dlg->setDefaultSuffix(r.DefaultSuffix);
    // The folder is set before the file name, as a bare name is selected in the dialog's current
    // folder.
    dlg->setDirectory(FileDialogService::StartFolder(r.InitialFolder));
    if (!r.FileName.isEmpty())
        dlg->selectFile(r.FileName);
    return dlg;
}

QString QtFileDialogService::NameFilter(const QPair<QString, QString>& Filter)
{
    QString description = Filter.first;
    description.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
    QString patterns = Filter.second;
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // As a wildcard "*.*" matches only names that contain a dot; "*" also lists files without an
    // extension.
    if (patterns == QStringLiteral("*.*"))
        patterns = QStringLiteral("*");
    // Qt takes the patterns from the parentheses, so a description that has a parenthesis must
    // carry them itself, and Filter.second is then unused. Otherwise "Images" with "*.png;*.bmp"
    // becomes "Images (*.png *.bmp)".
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
