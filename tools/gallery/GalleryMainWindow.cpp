/*
 * Opens the real main window on the fixture document and keeps it for page views and grabs. The
 * constructor puts the data files in place, starts the window and checks which document it opened;
 * m_window is set only when all of that succeeds. The other methods test m_window, so a failed
 * start leads to null results.
 */
#include "GalleryMainWindow.h"

#include "Gallery.h"

#include "app/DocumentPage.h"
#include "app/frmMain.h"
#include "app/modMain.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsRegistry.h"
#include "platform/ScriptedMessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Copies a data file of the build beside the gallery program when it is
// missing there or older.
bool provide(const QString& ProgramFolder, const QString& Name)
{
    const QFileInfo source(QDir(ProgramFolder).filePath(Name));
    const QString target = QDir(QCoreApplication::applicationDirPath()).filePath(Name);
    const QFileInfo current(target);
    // Equal size is required as well as a date that is not older, so a newer target of another
    // length is still replaced.
    if (current.exists() && current.lastModified() >= source.lastModified() && current.size() == source.size())
        return true;
    // QFile::copy does not overwrite an existing file, so the old one has to go first.
    QFile::remove(target);
    return QFile::copy(source.filePath(), target);
}

void settle(int Milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < Milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents();
    }
}

} // namespace

GalleryMainWindow::GalleryMainWindow(GalleryContext& Context)
{
    const QString document = Context.FixtureDocument();
    if (document.isEmpty())
        return;
    for (const char* name : {"KelMaster.qvdat", "KelUserData.qvdat", "KelDocument.qvdat"}) {
        if (!provide(Context.ProgramFolder(), QString::fromLatin1(name))) {
            Context.Fail(QStringLiteral("%1 could not be put beside the gallery").arg(QLatin1String(name)));
            return;
        }
    }
    // The wall-material pictures, which the main window reads from its folder.
    for (const QString& picture : QDir(Context.ProgramFolder()).entryList({QStringLiteral("*.svg")}, QDir::Files))
        provide(Context.ProgramFolder(), picture);
    modMain::InitSettings();
    // Made before the window, so that messages shown while it starts are caught too.
    m_messages = std::make_unique<ScriptedMessageBox>();
    auto window = std::make_unique<frmMain>(clsRegistry::Program());
    window->setLocaleCheck([] { return true; });
    window->setCommandLine(QLatin1Char('"') + document + QLatin1Char('"'));
    window->resize(1280, 860);
    window->show();
    const bool started = window->Activate();
    // A true result from Activate is not enough: the current document must also be the fixture
    // file itself.
    if (!started || !clsDataDocument::Current()
        || clsDataDocument::Current()->DataAccess().FileName() != document) {
        Context.Fail(QStringLiteral("the main window did not open the fixture document"));
        return;
    }
    // Set again after Activate, so the picture size does not depend on what happened to the window
    // during opening.
    window->resize(1280, 860);
    m_window = std::move(window);
    settle(200);
}

GalleryMainWindow::~GalleryMainWindow()
{
    if (m_window) {
        // Nothing of a gallery run is kept: the document is closed unsaved.
        if (clsDataDocument::Current())
            clsDataDocument::Current()->DataAccess().SetModified(false);
        m_window->hide();
    }
    // The window goes before the messages are read, so those shown while it closes are printed as
    // well. m_messages is null when the constructor returned early, hence the empty list.
    m_window.reset();
    for (const auto& m : m_messages ? m_messages->Messages() : QList<ScriptedMessageBox::Shown>())
        std::fprintf(stderr, "gallery: main window message: %s\n", qPrintable(m.prompt));
}

DocumentPage* GalleryMainWindow::showPage(int PageType)
{
    // A null page passes through the dynamic_cast in ShowPage as null, so callers need only one
    // test.
    if (!m_window)
        return nullptr;
    m_window->ShowDocumentPage(PageType);
    settle(200);
    return m_window->CurrentPage();
}

QImage GalleryMainWindow::Grab() const
{
    if (!m_window)
        return QImage();
    return GalleryContext::GrabShown(*m_window);
}
