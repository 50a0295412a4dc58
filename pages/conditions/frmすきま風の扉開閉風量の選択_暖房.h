#pragma once
// "煙突効果を考慮した片開き扉により入るすきま風量": infiltration per single-swing
// door with the chimney effect [L/s], by building height and temperature
// difference and by door type and passers per hour, chosen from the
// handbook table of the master data (DoorOpeningDialog). Help context 59.

#include "pages/conditions/DoorOpeningDialog.h"

class frmすきま風の扉開閉風量の選択_暖房 : public DoorOpeningDialog
{
public:
    explicit frmすきま風の扉開閉風量の選択_暖房(QWidget* parent = nullptr);

    void SetSelection(std::int32_t DoorTypeID, std::int32_t HeightID, std::int32_t TempDiffID,
                      std::int32_t PasserCountID);
    void GetSelection(std::int32_t& DoorTypeID, std::int32_t& HeightID, std::int32_t& TempDiffID,
                      std::int32_t& PasserCountID, QString& Note, QString& Value) const;
};
