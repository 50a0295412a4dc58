/*
 * Fixes the door dialog to its heating table and maps four named IDs to positions in the dialog's
 * ID list: door type 0, height 1, temperature difference 2, passer count 3. Both directions must
 * keep this order, since only the position identifies an ID.
 */
#include "pages/conditions/frmすきま風の扉開閉風量の選択_暖房.h"

frmすきま風の扉開閉風量の選択_暖房::frmすきま風の扉開閉風量の選択_暖房(QWidget* parent)
    : DoorOpeningDialog(DoorOpeningTable::Heating, parent)
{
}

void frmすきま風の扉開閉風量の選択_暖房::SetSelection(std::int32_t DoorTypeID, std::int32_t HeightID,
                                                       std::int32_t TempDiffID, std::int32_t PasserCountID)
{
    SelectIDs({DoorTypeID, HeightID, TempDiffID, PasserCountID});
}

void frmすきま風の扉開閉風量の選択_暖房::GetSelection(std::int32_t& DoorTypeID, std::int32_t& HeightID,
                                                       std::int32_t& TempDiffID, std::int32_t& PasserCountID,
                                                       QString& Note, QString& Value) const
{
    const auto ids = SelectedIDs();
    DoorTypeID = ids.at(0);
    HeightID = ids.at(1);
    TempDiffID = ids.at(2);
    PasserCountID = ids.at(3);
    Note = SelectedNote();
    Value = SelectedValue();
}
