#pragma once
// The program's real main window with the fixture document open, for the
// views of the main window and of the document pages and their dialogs
// (which reach the main window as IMainWindow::Current, as in the program).
//
// The data files of the build are put beside the gallery program (the main
// window opens them from its own folder), message boxes are answered with
// their safe default and written to stderr, and no update check runs. The
// window opens at a fixed size so that the pictures of two runs compare.
// Only one may live at a time (the data files are program-wide).

#include <QImage>

#include <memory>

class DocumentPage;
class GalleryContext;
class ScriptedMessageBox;
class frmMain;

class GalleryMainWindow
{
public:
    explicit GalleryMainWindow(GalleryContext& Context);
    ~GalleryMainWindow();
    GalleryMainWindow(const GalleryMainWindow&) = delete;
    GalleryMainWindow& operator=(const GalleryMainWindow&) = delete;

    // The window, or nullptr when it could not be opened with the document
    // (the failure is then recorded in the context).
    frmMain* Window() const { return m_window.get(); }
    explicit operator bool() const { return m_window != nullptr; }

    // Shows a page (1-8) and returns it, nullptr when it is not of type Page.
    template <class Page>
    Page* ShowPage(int PageType)
    {
        return dynamic_cast<Page*>(showPage(PageType));
    }
    // The whole window as it is now drawn.
    QImage Grab() const;

private:
    DocumentPage* showPage(int PageType);

    std::unique_ptr<ScriptedMessageBox> m_messages;
    std::unique_ptr<frmMain> m_window;
};
