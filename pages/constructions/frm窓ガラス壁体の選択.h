#pragma once
// The room-wall picker ("窓ガラス・壁体の選択"): gives one wall entry of a room
// (clsRoomWall) its direction, its construction from the document's
// catalogue and, by the construction's kind, one further item: the eave of
// a window (kind 2), the unconditioned neighbour of an inner wall or a
// ceiling/floor (6, 7: a temperature-difference entry on tab 1 or a
// temperature entry on tab 2), the ground-temperature depth of an
// underground wall or slab (8, 9; "(外気接周長計算)" for the perimeter
// calculation), or whether an outer wall, roof or piloti floor (3-5)
// subtracts the window area of its direction.
//
// Two uses, both by the rooms page:
// - the picker, shown modally for one wall row at a time and hidden again;
//   in continuous mode ("設定して次へ" / "閉じる") it stays open after each
//   registration and the owner moves on to the next row (MoveNext);
// - a text source never shown: LoadRoomWall with an entry, then DirText,
//   WallText, GlassRoofText and SpecialText give the wall grid's texts.
//   Everything but moving the focus works while hidden.
//
// Lists are filled once, at construction, from the catalogue, the document
// tables and the autumn switch of that moment; only the construction list is
// refilled, per direction (each of the four direction groups remembers its
// last construction). Every item is keyed "K" + ID.
//
// The window stores nothing in the document and shows no message: what is
// chosen reaches an entry only through StoreRoomWall. Events are plain
// callbacks; one left empty leaves its argument false. OK outside continuous
// mode, Cancel, Esc and every close request hide the window (a close request
// never destroys it). Enter in a list applies the choice as OK does (it
// moves the focus on while OK is greyed); Enter on a button presses it.
// When the kind-dependent area shows another list or the other
// unconditioned-room tab (a click, or the next wall loaded in continuous
// mode) while the focus is in that area, the list shown takes the focus
// (else the construction list), never a button. In every list the item
// highlighted is the one the arrow keys move from and Enter takes, also
// an item that was greyed when it was chosen. The window keeps its
// placement, pane widths and column widths under the key
// "窓ガラス壁体の選択", and only when it was shown at least once.
//
// Sound readings: an entry naming an unconditioned room, a construction, an
// eave or a ground item that the lists lack selects nothing in that list (a
// missing unconditioned room or construction reads back as 0 through
// StoreRoomWall and as "" through the texts), never an item that is not
// the entry's.

#include <QDialog>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>

class QFrame;
class QPushButton;
class QSplitter;
class QTabBar;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;
class clsRoomWall;

class frm窓ガラス壁体の選択 : public QDialog
{
public:
    explicit frm窓ガラス壁体の選択(QWidget* Owner = nullptr);
    ~frm窓ガラス壁体の選択() override;

    // --- Events, in their order of declaration ---
    // Continuous mode, after EnabledMoveNext allowed it.
    std::function<void()> MoveNext;
    // Raised first by OK; Cancel true keeps the dialog open unregistered.
    std::function<void(bool& Cancel)> Regist;
    // Continuous mode, after Regist; Enabled true allows the move.
    std::function<void(bool& Enabled)> EnabledMoveNext;
    // Result true greys "窓ガラス面積を差引く".
    std::function<void(bool& Result)> OuterWallGlassCalcCheck;
    // Asks the owner to renew the state OuterWallGlassCalcCheck answers from.
    std::function<void()> SetOuterWallGlassCalcFlg;

    // --- Members for the owner ---
    // Shows the entry in the lists; nullptr keeps the current choice and only
    // renews the kind-dependent area, the greying and the OK button.
    void LoadRoomWall(const clsRoomWall* Wall);
    // Writes the current choice into the entry.
    void StoreRoomWall(clsRoomWall& Wall) const;
    QString DirText() const;
    QString WallText() const;
    QString GlassRoofText() const;
    QString SpecialText() const;
    bool ContinuousMode() const { return m_continuous; }
    void SetContinuousMode(bool Value);
    bool OK() const { return m_ok; }
    // The list that gets the focus when the dialog becomes active: 1 the
    // directions, 2 the constructions, 3 the eaves (else the directions), 4
    // the condition list that is shown.
    std::int32_t PageType() const { return m_pageType; }
    void SetPageType(std::int32_t Value);

    // The kind-dependent area in use: 0 none, 1 eaves, 2 unconditioned
    // room, 3 ground, 4 window-area rule.
    int SpecialArea() const { return m_area; }

    // --- User actions (also for tests and the gallery) ---
    // Selects the item with Key in List and acts as a click on it; false
    // when the list has no such item.
    bool ClickItem(QTreeWidget* List, const QString& Key);
    // A double-click at an item (nullptr: the empty part of the list).
    void DoubleClickItem(QTreeWidget* List, QTreeWidgetItem* Item);
    void SelectUnAirTab(int Tab); // 1 or 2
    void OkClick();
    void CancelClick();
    void ShowWallInfoClick();
    // The key of the selected item of a list, "" when it has none.
    static QString SelectedKey(const QTreeWidget* List);

    // --- Controls ---
    QSplitter* sprPane = nullptr;
    QTreeWidget* lvwDirList = nullptr;
    QTreeWidget* lvwWallList = nullptr;
    QWidget* fraSpecialPane = nullptr;
    QTreeWidget* lvwGlassRoofList = nullptr;
    QWidget* fraUnAirConRoom = nullptr;
    QTabBar* tabPageUnAir = nullptr;
    std::array<QWidget*, 2> fraUnAirConRoomPage{};
    QTreeWidget* lvwUnAirConRoomTempGapList = nullptr;
    QTreeWidget* lvwUnAirConRoomTempList = nullptr;
    QTreeWidget* lvwGroundList = nullptr;
    QTreeWidget* lvwOuterWallGlassCalcList = nullptr;
    QPushButton* cmdShowWallInfo = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;
    std::array<QFrame*, 2> linPageNavi{};

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void reject() override;

private:
    void buildControls();
    void fillLists();
    void fillWallList();
    void switchArea();
    void applyGlassCalcCheck();
    void refreshOkButton();
    void applyFocus();
    // The list of the kind-dependent area Area (see SpecialArea): the
    // unconditioned-room list of the tab shown, the ground list, the
    // window-area rules, or for a window the eave list when Eaves (its
    // direction shows eaves); nullptr for none.
    QTreeWidget* areaList(int Area, bool Eaves) const;
    void dirClicked();
    void wallClicked();
    std::int32_t selectedID(const QTreeWidget* List) const;

    bool m_ok = false;
    bool m_continuous = true;
    std::int32_t m_pageType = 1;
    bool m_pendingActivation = true;
    bool m_shownOnce = false;
    int m_group = -1;
    std::array<QString, 4> m_remembered;
    int m_area = 0;
};
