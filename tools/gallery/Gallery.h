#pragma once
// The gallery: every window, page and dialog of the program as the user sees
// it, one PNG per view, for looking at the program before an issue closes
// (scripts/gallery.sh runs it under a virtual X display).
//
// A view is a name and a function that produces its picture. Each area adds
// its views in one source file of this folder, GalleryViews<Area>.cpp, with a
// registration function and a GalleryRegistration object that lists it:
//
//   static void registerViews(Gallery& G)
//   {
//       G.Add(QStringLiteral("options-general"), [](GalleryContext& C) { ... return picture; });
//   }
//   static const GalleryRegistration registration(registerViews);
//
// The build picks up every GalleryViews*.cpp of the folder; no list to edit.
// Views are taken in the order of their names; a name is the file name of
// the picture without ".png" (lower-case ASCII, words joined by "-").
//
// A view function returns its picture, or a null image with
// GalleryContext::Fail(why) when the view could not be made; the gallery
// goes on with the next view and reports the failures at the end.

#include <QImage>
#include <QString>

#include <functional>
#include <map>

class GalleryContext;
class QWidget;

class Gallery
{
public:
    using View = std::function<QImage(GalleryContext& Context)>;

    // Adds a view; a second view of the same name replaces the first.
    void Add(const QString& Name, View Make);
    const std::map<QString, View>& Views() const { return m_views; }

    // Every view of the registered areas.
    static Gallery& Registered();

private:
    std::map<QString, View> m_views;
};

// Lists an area's registration function with the gallery (one static object
// per GalleryViews*.cpp).
class GalleryRegistration
{
public:
    explicit GalleryRegistration(void (*Register)(Gallery&));
};

// What a view may use: the folders, the fixture document and the ways of
// taking a picture of a real window.
class GalleryContext
{
public:
    GalleryContext(const QString& ProgramFolder, const QString& WorkFolder);

    // The program folder (data files, update-check library).
    QString ProgramFolder() const { return m_programFolder; }
    // A private folder that lives as long as the gallery run.
    QString WorkFolder() const { return m_workFolder; }
    // The fixture building saved as a document (tests/support/
    // FixtureBuilding.h), made at the first call; empty when it could not be
    // made (the reason is then in the failure text).
    QString FixtureDocument();

    // Shows Window (a top-level widget) at its size hint or its own size,
    // waits until it is on screen and drawn, and grabs it; the window stays
    // shown for the caller to close.
    static QImage GrabShown(QWidget& Window);
    // Runs Open, which shows a modal window and returns when it is closed
    // (exec of a dialog, a library call that shows one); the modal window is
    // grabbed once it is drawn and then rejected (closed as by Esc). A null
    // image when no modal window appeared within a few seconds.
    static QImage GrabModal(const std::function<void()>& Open);
    // Called with every window that GrabShown or GrabModal is about to take
    // a picture of, once it is drawn (a test measures the window's texts
    // there); none when empty.
    static void SetInspector(std::function<void(QWidget& Window)> Inspect);

    // Records why the current view failed (returned with a null image).
    QImage Fail(const QString& Why);
    QString TakeFailure();

private:
    QString m_programFolder;
    QString m_workFolder;
    QString m_fixture;
    QString m_fixtureError;
    bool m_fixtureTried = false;
    QString m_failure;
};
