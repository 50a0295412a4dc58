/*
 * Fixes the door dialog to its cooling table and turns the dialog's ID list into two named IDs,
 * room type first and door type second, in both directions.
 */
#include "pages/conditions/frmすきま風の扉開閉風量の選択_冷房.h"

frmすきま風の扉開閉風量の選択_冷房::frmすきま風の扉開閉風量の選択_冷房(QWidget* parent)
    : DoorOpeningDialog(DoorOpeningTable::Cooling, parent)
{
}

void frmすきま風の扉開閉風量の選択_冷房::SetSelection(std::int32_t RoomTypeID, std::int32_t DoorTypeID)
{
    SelectIDs({RoomTypeID, DoorTypeID});
}

void frmすきま風の扉開閉風量の選択_冷房::GetSelection(std::int32_t& RoomTypeID, std::int32_t& DoorTypeID, QString& Note,
                                                       QString& Value) const
{
    const auto ids = SelectedIDs();
    RoomTypeID = ids.at(0);
    DoorTypeID = ids.at(1);
    Note = SelectedNote();
    Value = SelectedValue();
}
