/*
 * Keeps the table of views and takes the pictures they return. Registration objects fill one
 * shared table, and each view is later called with a GalleryContext that builds the fixture
 * document on demand and holds a failure text until TakeFailure empties it. Both grab functions
 * run the event loop themselves, hand the drawn window to the inspector if one is set, and then
 * take the picture.
 */
#include "Gallery.h"

#include "support/FixtureBuilding.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

void Gallery::Add(const QString& Name, View Make)
{
    m_views[Name] = std::move(Make);
}

Gallery& Gallery::Registered()
{
    // Constructed at the first call, so registration objects in other source files can use it
    // during static initialisation, whatever order they run in.
    static Gallery gallery;
    return gallery;
}

GalleryRegistration::GalleryRegistration(void (*Register)(Gallery&))
{
    Register(Gallery::Registered());
}

GalleryContext::GalleryContext(const QString& ProgramFolder, const QString& WorkFolder)
    : m_programFolder(ProgramFolder), m_workFolder(WorkFolder)
{
}

QString GalleryContext::FixtureDocument()
{
    if (!m_fixtureTried) {
        // Set before the attempt, so a failed build is not repeated; later calls find m_fixture
        // empty and record the kept error again for their own view.
        m_fixtureTried = true;
        // The building's data files are released again before any view
        // opens its own.
        FixtureBuilding building(m_programFolder);
        const QString path = m_workFolder + QStringLiteral("/事務所ビル.qvkel");
        if (building.Build() && building.Save(path))
            m_fixture = path;
        else
            m_fixtureError = building.Error();
    }
    if (m_fixture.isEmpty())
        Fail(QStringLiteral("the fixture document could not be made: ") + m_fixtureError);
    return m_fixture;
}

namespace {

std::function<void(QWidget&)>& inspector()
{
    static std::function<void(QWidget&)> inspect;
    return inspect;
}

// Lets the event loop run for a while (layouts, fonts, timers of the window).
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

QImage GalleryContext::GrabShown(QWidget& Window)
{
    Window.show();
    Window.raise();
    Window.activateWindow();
    QElapsedTimer clock;
    clock.start();
    // The native window handle may not exist at first, hence the null test. After 3000 ms the grab
    // goes ahead even if the window was never exposed.
    while (clock.elapsed() < 3000 && !(Window.windowHandle() && Window.windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    settle(200);
    if (inspector())
        inspector()(Window);
    return Window.grab().toImage();
}

void GalleryContext::SetInspector(std::function<void(QWidget& Window)> Inspect)
{
    inspector() = std::move(Inspect);
}

QImage GalleryContext::GrabModal(const std::function<void()>& Open)
{
    QImage shot;
    QWidget* seen = nullptr;
    int ticks = 0;
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            // Only ticks without a visible modal window count: at 100 ms each, the 51st gives up
            // after about 5 seconds and shot stays null.
            if (++ticks > 50)
                timer.stop();
            return;
        }
        if (modal != seen) { // drawn by the next tick
            seen = modal;
            return;
        }
        // Stopped before settle, whose event processing could otherwise run this handler again
        // from inside itself.
        timer.stop();
        settle(200);
        if (inspector())
            inspector()(*modal);
        shot = modal->grab().toImage();
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
    });
    timer.start();
    Open();
    timer.stop();
    return shot;
}

QImage GalleryContext::Fail(const QString& Why)
{
    // The first reason wins, so a general message from a caller does not hide the specific one
    // recorded before it.
    if (m_failure.isEmpty())
        m_failure = Why;
    return QImage();
}

QString GalleryContext::TakeFailure()
{
    QString failure = m_failure;
    m_failure.clear();
    return failure;
}
