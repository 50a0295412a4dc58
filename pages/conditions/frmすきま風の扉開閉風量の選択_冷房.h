#pragma once
// "扉の開閉による室内人員１人当りのすきま風量": infiltration per occupant of a
// room through opened doors [L/(人・s)], by room type and door type, chosen
// from the handbook table of the master data (DoorOpeningDialog). Help
// context 58.

#include "pages/conditions/DoorOpeningDialog.h"

class frmすきま風の扉開閉風量の選択_冷房 : public DoorOpeningDialog
{
public:
    explicit frmすきま風の扉開閉風量の選択_冷房(QWidget* parent = nullptr);

    void SetSelection(std::int32_t RoomTypeID, std::int32_t DoorTypeID);
    void GetSelection(std::int32_t& RoomTypeID, std::int32_t& DoorTypeID, QString& Note, QString& Value) const;
};
