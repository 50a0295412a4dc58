#pragma once
// The system picker: a small modal dialog in which the user chooses one
// system of the document's system tree, for the systems page (the new
// parent of a system that moves to another level, the system that collects
// load zones).
//
// Calling order: create, SetSeriesSets first (it builds the tree and drops
// earlier removals and the selection), then as needed SetWindowCaption, the
// help context, SetMessage, SetSeriesSetID and RemoveSeriesSet; show it
// modally (exec) with the main window as parent; read OK() and, when true,
// SeriesSetID(); destroy it.
//
// The picker never judges the choice: the opener removes beforehand what may
// not be chosen and checks the answer afterwards. OK is enabled only while a
// system is selected (a row that merely has the focus is no choice), so an
// OK always answers a system. OK and Cancel hide the window; the close box
// and Escape act as Cancel. Every showing starts with OK() false.
//
// Tree nodes: key "K" + system ID, text the name, the main window's picture
// "系統"; siblings in collection order, each followed by its own subtree,
// every node expanded; a system whose parent is missing is not shown.
//
// The window keeps its placement under its settings key ("系統の選択").

#include <QDialog>
#include <QIcon>

#include <cstdint>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsSeriesSets;

class frm系統の選択 : public QDialog
{
public:
    explicit frm系統の選択(QWidget* parent = nullptr);
    ~frm系統の選択() override;

    clsSeriesSets* SeriesSets() const { return m_seriesSets; }
    void SetSeriesSets(clsSeriesSets* Sets);
    // The ID of the selected node, 0 when none. Setting selects the node of
    // that ID; an ID without a node is ignored.
    std::int32_t SeriesSetID() const;
    void SetSeriesSetID(std::int32_t ID);
    // Removes the node of that ID with all its descendants; an ID without a
    // node is ignored.
    void RemoveSeriesSet(std::int32_t ID);
    QString WindowCaption() const;
    void SetWindowCaption(const QString& Caption);
    QString Message() const;
    void SetMessage(const QString& Text);
    // True when the window was closed with OK since it was last shown.
    bool OK() const { return m_ok; }

    // The main window's 16-pixel picture "系統" of a system; a null icon
    // without a main window or picture.
    static QIcon SeriesIcon();

    // The buttons' handlers, also for tests.
    void cmdOk_Click();
    void cmdCancel_Click();
    // Stores the placement; run once before the window goes (also by the
    // destructor).
    void Form_Unload();

    QTreeWidget* tvwTree = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    // OK is enabled exactly while a system is selected.
    void RefreshOk();
    void AddChildren(std::int32_t ParentID, QTreeWidgetItem* ParentNode);
    QTreeWidgetItem* NodeOf(std::int32_t ID) const;

    clsSeriesSets* m_seriesSets = nullptr;
    bool m_ok = false;
    bool m_reset = true;
    bool m_unloaded = false;
};
