#pragma once
// The dependent cells of the indoor-condition groups: which item cells a
// condition locks and which texts the group displays write, computed from
// the condition's values (as read, so a room's inherited values count). The
// pages apply the states to the cells of a list row or a page grid.
//
// - infiltration: the air changes (16, 17) are open only for method 1 and
//   show their values then, the air volumes (18, 19) only for method 0;
//   all four are empty otherwise;
// - lighting per lamp kind: a non-zero density locks the heat per room,
//   else a non-zero heat per room locks the density;
// - occupants: the first non-zero of density, floor area per occupant and
//   occupants per room stays open and locks the other two; the six heat
//   values are locked while the work state is a row of 人体発生熱;
//   all nine values are written;
// - fresh air: as lighting, per person before per room;
// - heat exchanger: the four efficiencies are open and shown only while the
//   exchanger applies (1).

#include <QString>

#include <cstdint>
#include <vector>

class clsRoomCondition;

class RoomConditionCells
{
public:
    struct CellState {
        std::int32_t Item = 0;
        bool Locked = false;
        // The group display writes Text into the cell.
        bool WriteText = false;
        QString Text;
    };
    using States = std::vector<CellState>;

    static States Draft(const clsRoomCondition& Condition);
    static States Light(const clsRoomCondition& Condition);
    static States Human(const clsRoomCondition& Condition);
    static States FreshAir(const clsRoomCondition& Condition);
    static States HeatExchange(const clsRoomCondition& Condition);
};
