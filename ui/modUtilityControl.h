#pragma once
// Small services for controls: look-ups by item data and text, drop-down
// height, select-all, enabling with colour, the selected count of a list and
// the size of the scroll bars. Number fields have no key filter: their whole
// text is judged when the entry ends (modNumberEntry).
//
// Item data of combo boxes and list widgets is the item's Qt::UserRole value.
// An image combo is a QComboBox whose property "imageCombo" is true; its items
// are keyed by the text under ImageComboKeyRole ("K" followed by the ID).

#include <QString>
#include <Qt>

class QAbstractItemView;
class QComboBox;
class QWidget;

namespace modUtilityControl {

constexpr int ImageComboKeyRole = Qt::UserRole + 1;

// Item data of the selected entry of a combo box or list widget; 0 when the
// list is empty or nothing is selected.
qint32 GetItemData(const QWidget* List);
// Combo box or list widget: 0-based index of the first entry with that item
// data, -1 when none; image combo: 1-based index of the item keyed "K" & ID,
// 0 when none; any other control: -1.
int FindItemData(const QWidget* Control, qint32 ID);
// 0-based index of the first entry whose text equals Text exactly; -1 when none.
int FindListText(const QComboBox* Combo, const QString& Text);
// Makes the drop-down list Rows entries tall.
void SetComboDropDownRows(QComboBox* Combo, int Rows);
void SelectAllText(QWidget* Control);
// Enables or disables a control; text boxes, lists, combo boxes and pictures
// also take the window background when enabled and the button face when not.
void SetControlEnabled(QWidget* Control, bool Enabled);
int ListViewSelectedCount(const QAbstractItemView* ListView);
// A tool tip that shows Text as written: a tip that looks like markup is
// otherwise drawn as rich text, so a name holding "<b>" would come out bold.
// The empty text stays empty (no tip).
QString PlainToolTip(const QString& Text);

// Bar 1: width of a vertical scroll bar; any other value: height of a
// horizontal one; in twips.
int ScrollBarSize(int Bar);

} // namespace modUtilityControl
