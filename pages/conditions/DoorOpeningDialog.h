#pragma once
// The body of the two door-opening dialogs: the handbook table of a
// DoorOpeningTable in a read-only grid whose current cell is the choice,
// OK (also Enter and a double click on a data cell) and Cancel (also Esc and
// the close box, which only hide the dialog). The caller sets the choice
// last stored in its row (IDs that match no entry choose the first data
// cell), shows the dialog modally, reads OK and, after OK, the choice: its
// IDs, a note naming the entry and the value ("" for a cell that holds no
// number). The window position is kept under the dialog's own key.
// A table without any value (an empty master table) is shown with a note
// below it that the values are missing and where to enter the volume.

#include "pages/conditions/DoorOpeningTable.h"

#include <QDialog>

#include <cstdint>
#include <vector>

class FlexGrid;
class QLabel;
class QPushButton;
class clsEditManager;

class DoorOpeningDialog : public QDialog
{
public:
    DoorOpeningDialog(DoorOpeningTable::Kind Kind, QWidget* parent);
    ~DoorOpeningDialog() override;

    // True after OK.
    bool OK() const { return m_ok; }
    // The data cell of the IDs, else the first data cell.
    void SelectIDs(const std::vector<std::int32_t>& IDs);
    // The current cell's IDs, note and value.
    std::vector<std::int32_t> SelectedIDs() const;
    QString SelectedNote() const;
    QString SelectedValue() const;

    // Confirms as the OK button does.
    void ConfirmOK();

    FlexGrid* fgSheet = nullptr;
    QLabel* lblComment = nullptr;
    // Shown below the table when it holds no value.
    QLabel* lblNoValues = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    const DoorOpeningTable& Table() const { return m_table; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The width the title bar needs for the caption in the bold application
    // font beside its icon and buttons; the window is never narrower.
    int MinimumTitleWidth() const;
    void InitSheet();
    int dataRow() const;
    int dataCol() const;

    DoorOpeningTable m_table;
    clsEditManager* mclsEditManager = nullptr;
    QString m_key;
    bool m_ok = false;
};
