#pragma once
// The frame shared by the room and system pickers of the print and
// file-output dialogs: a list (or tree) with a check box on every entry,
// "すべて選択", "すべて解除", "OK" and "キャンセル".
//
// Entries are keyed by the ID of their room or system; the opener presets
// and reads the ticks through SetTicked / IsTicked. The dialog never reads or
// writes the model's print flags. The instance is kept by its opener between
// showings: its ticks stay as the user left them.
//
// ShowModal shows the dialog with the given owner and returns OK: true only
// when this showing ended with "OK". "OK" and "すべて解除" are enabled while
// at least one entry is ticked, "すべて選択" while one is not; Ctrl+A in the
// list acts as "すべて選択". Closing the window acts as "キャンセル".
// A click on a column header sorts by that column, flipping the order when
// it already is the sort column (the first column at the start).
//
// Settings, under the window's own key (its name without "frm"): the
// placement "Window" and, for a list with columns, the column layout "List",
// restored when the window is made (without a stored placement it is
// centred on the screen) and stored when it goes.

#include <QDialog>
#include <QIcon>

#include <cstdint>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class PrintPickerDialog : public QDialog
{
public:
    bool OK() const { return mOK; }
    bool ShowModal(QWidget* Owner);

    bool IsTicked(std::int32_t ID) const;
    void SetTicked(std::int32_t ID, bool Ticked);
    // The entry of an ID, or nullptr.
    QTreeWidgetItem* ItemOf(std::int32_t ID) const;
    void TickAll(bool Ticked);
    void UpdateButtons();

    QTreeWidget* List() const { return mList; }
    QPushButton* AllSelectButton() const { return mAllSelect; }
    QPushButton* AllDeselectButton() const { return mAllDeselect; }
    QPushButton* OkButton() const { return mOk; }
    QPushButton* CancelButton() const { return mCancel; }

    ~PrintPickerDialog() override;

protected:
    PrintPickerDialog(QWidget* parent, const QString& Caption, int HelpContext, const QStringList& Headers);
    // Restores the placement and, with Columns, the column layout; run once
    // the window has its name, its entries and its default column widths.
    void RestoreSettings(bool Columns);
    // An image of the main window's 16-pixel image list (none without it).
    static QIcon SharedIcon(const QString& Key);
    // A new entry for an ID, under Parent (nullptr: at the top).
    QTreeWidgetItem* AddEntry(std::int32_t ID, const QStringList& Texts, QTreeWidgetItem* Parent = nullptr);
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void forEachItem(const std::function<void(QTreeWidgetItem*)>& f) const;

    QTreeWidget* mList;
    QPushButton* mAllSelect;
    QPushButton* mAllDeselect;
    QPushButton* mOk;
    QPushButton* mCancel;
    bool mOK = false;
    bool mSettingsRestored = false;
    bool mColumnSettings = false;
    int mSortColumn = 0;
    Qt::SortOrder mSortOrder = Qt::AscendingOrder;
};
