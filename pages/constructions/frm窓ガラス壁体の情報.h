#pragma once
// The construction information viewer ("窓ガラス・壁体の情報"): a read-only
// window that lists every construction of the open catalogue (kinds 1-9 in
// order, catalogue order within a kind) and shows, for the one the user
// selects, its main properties and a figure: the eave shape for eaves, the
// layer section for walls, roofs and floors, none for window glass.
//
// Use: NewClass(Owner, Wall) before the window is shown, then a modal show;
// Esc and the close box close it. It keeps its placement, pane sizes and
// column widths under the key "窓ガラス壁体の情報".

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QSplitter;
class QTreeWidget;
class QWidget;
class clsWall;

class frm窓ガラス壁体の情報 : public QDialog
{
public:
    explicit frm窓ガラス壁体の情報(QWidget* Owner = nullptr);
    ~frm窓ガラス壁体の情報() override;

    // The start construction (nullptr: none); fills the list and shows it.
    void NewClass(QWidget* Owner, const std::shared_ptr<clsWall>& Wall);

    // One property row: text, icon key ("" none), value.
    struct InfoRow {
        QString Text;
        QString Icon;
        QString Value;
    };
    // The rows of a construction as the window lists them; Autumn adds the
    // autumn transmittance.
    static std::vector<InfoRow> InfoRows(const clsWall& Wall, bool Autumn);

    // Shows a construction (nullptr clears); nothing when it is shown already.
    void SelectWall(const std::shared_ptr<clsWall>& Wall);
    const std::shared_ptr<clsWall>& CurrentWall() const { return m_current; }

    QSplitter* sptPage = nullptr;
    QSplitter* sptInfo = nullptr;
    QTreeWidget* lvwWallList = nullptr;
    QTreeWidget* lvwInfoList = nullptr;
    QWidget* picImageBase = nullptr;
    QLabel* picImage = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void fillList();
    void showProperties();
    void drawFigure();
    void placeFigure();

    QWidget* m_owner = nullptr;
    std::shared_ptr<clsWall> m_start;
    std::shared_ptr<clsWall> m_current;
    bool m_filled = false;
};
