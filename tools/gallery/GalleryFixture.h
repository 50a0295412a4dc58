#pragma once
// The fixture document (GalleryContext::FixtureDocument) opened as the
// program's for one view, and, on request, its model lent to the program's
// model (ProjectModel::Current()) as the main window's model is while a
// document is open: the collections and the formula evaluator. The lent
// model goes back when the object goes, before the building closes; objects
// made on it (pages, dialogs) are to be declared after this one.

#include <memory>

class FixtureBuilding;
class GalleryContext;

class GalleryFixture
{
public:
    explicit GalleryFixture(GalleryContext& Context);
    ~GalleryFixture();
    GalleryFixture(const GalleryFixture&) = delete;
    GalleryFixture& operator=(const GalleryFixture&) = delete;

    // Opens the fixture document; false when it could not be made or
    // opened, the reason then noted in the context.
    bool Open();
    // Lends the model of the open building (a formula evaluator is made
    // when it has none).
    void Lend();
    FixtureBuilding& Building() { return *m_building; }

private:
    void swapModels();

    GalleryContext& m_context;
    std::unique_ptr<FixtureBuilding> m_building;
    bool m_lent = false;
};
