#pragma once
// The perimeter-room picker (title "ペリメータ室の選択"): the perimeter rooms
// (zone 1) of the document in collection order, each with its number, name,
// floor, depth ("##0.0") and the directions in which it has windows, after a
// first entry "(なし)" for no perimeter room. The rooms page shows it modally
// to choose the perimeter room of an interior room.
//
// Calling order: LoadRooms, SetPerimeterRoomID, show, then OK and
// PerimeterRoomID. The room the choice is made for, when listed, is greyed
// out and cannot be chosen; OK is enabled only while a choosable entry is
// selected. OK and Cancel hide the window; a close request acts as Cancel.
// Showing it again resets OK. The window keeps its placement ("Window") and
// its column widths ("List") in the registry.

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QStatusBar;
class QTreeWidget;
class clsRoom;

class frmペリメータ室の選択 : public QDialog
{
public:
    explicit frmペリメータ室の選択(QWidget* Owner = nullptr);
    ~frmペリメータ室の選択() override;

    // Fills the list; RoomID is the room the choice is made for.
    void LoadRooms(std::int32_t RoomID);
    // Selects the entry of the room ID, "(なし)" when none is listed for it.
    void SetPerimeterRoomID(std::int32_t ID);
    // The room of the selected entry; 0 for "(なし)" or no selection.
    std::int32_t PerimeterRoomID() const;
    bool OK() const { return m_ok; }

    // The names (code list 1001) of the directions 1-10 in which Room has a
    // window, once each, in direction order, joined by ", ".
    static QString WindowDirections(const clsRoom& Room);

    QLabel* lblMessage = nullptr;
    QTreeWidget* lvwList = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    QStatusBar* sbStatus = nullptr;

    void OkClick();
    void CancelClick();

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void reject() override;

private:
    void RefreshOk();

    bool m_ok = false;
    bool m_hidden = true;
};
