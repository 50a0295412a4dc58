#pragma once
// The protocol between the main window and a document page (pages 1-8).
//
// Life cycle: the main window creates a new instance of the page's class for
// every switch, calls Load() (the page's load handler: it builds its
// controls, creates its edit manager and registers it with
// IMainWindow::Current()->setEditManager, reads its data from the model and
// the document, and sets its help context), then shows it as the single
// document page. Before the page is replaced or a save, print, output or
// recalculation starts, the main window calls DataUpdate: the page commits
// a pending edit and stores its data into the model and the document, or
// sets Cancel, which stops the operation and keeps the page. Unload() runs
// just before the page is destroyed (without asking it to store anything).
// When the document's edits are kept for a later start with no one there to
// answer (the session's end, the session manager's commit request), the
// main window calls StoreAllItCan instead: the page never refuses then.
//
// Broadcasts: MasterDataChanged after the master-data dialog changed data
// (pages reload their lists), EnvironmentColorChanged after the options
// dialog changed the option colours (pages re-colour their grids).

#include <QStringList>
#include <QWidget>

class DocumentPage : public QWidget
{
    Q_OBJECT

public:
    explicit DocumentPage(QWidget* parent = nullptr);
    ~DocumentPage() override;

    // The page's load handler; see above.
    virtual void Load() {}
    // Runs once before the page is destroyed.
    virtual void Unload() {}
    // Commit and store, or refuse with Cancel = true. A page without data
    // of its own never refuses.
    virtual void DataUpdate(bool& Cancel) { Cancel = false; }
    // Commits and stores every entry the page can store, with no question:
    // an entry the page would refuse is stored as it was before (the page
    // may go on showing what was typed) and the rest is stored as
    // DataUpdate stores it. Returns the entries left at their earlier
    // values, named as the page shows them (none when all were stored). A
    // message the page shows on the way is the caller's to route. This base
    // asks DataUpdate and names the whole page when it refuses.
    virtual QStringList StoreAllItCan();
    virtual void MasterDataChanged() {}
    virtual void EnvironmentColorChanged() {}

    // The help context of the page (and of its current tab, where the page
    // has tabs with contexts of their own).
    int HelpContextID() const { return m_helpContextID; }
    void SetHelpContextID(int ID) { m_helpContextID = ID; }

private:
    int m_helpContextID = 0;
};
