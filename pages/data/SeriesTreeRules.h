#pragma once
// The rules of the systems page's tree of air-conditioning systems, worked
// out on the system collection alone (no widgets):
// - the root (ID 1) is never deleted or moved; it may be renamed;
// - at most three levels: the depth of a system is its number of ancestors
//   (root 0) and depth 2 is the deepest allowed;
// - at most 1000 systems, the root included;
// - names are never empty and unique among all systems (exact comparison,
//   case and width sensitive); new systems are named "系統 " and the smallest
//   number n = 1, 2, 3 ... that no system has as its whole name;
// - only systems without children collect load zones (the page keeps this
//   when it creates, moves and deletes systems and assigns zones).
//
// Walks follow ParentID within the collection; a system whose chain of
// parents does not end at a top-level system counts the systems it reaches
// before the chain repeats.

#include <QString>

#include <cstdint>
#include <vector>

class clsSeriesSets;

class SeriesTreeRules
{
public:
    static constexpr std::int32_t RootID = 1;
    static constexpr std::int32_t MaxSeriesCount = 1000;
    // The number of levels; a system at depth LevelLimit - 1 gets no children.
    static constexpr std::int32_t LevelLimit = 3;

    // The result of a name check.
    enum class NameCheck { Ok, Empty, Taken };

    // Ancestors of the system (root 0); 0 for a system not in the collection.
    static std::int32_t Depth(const clsSeriesSets& Sets, std::int32_t ID);
    // The depth of the system when it has no children, else the largest
    // value over its children.
    static std::int32_t MaxLeafDepth(const clsSeriesSets& Sets, std::int32_t ID);
    // The IDs of the children in collection order.
    static std::vector<std::int32_t> Children(const clsSeriesSets& Sets, std::int32_t ID);

    // Whether another system may be created (fewer than MaxSeriesCount).
    static bool CanCreateMore(const clsSeriesSets& Sets);
    // Whether a child may be created under Parent (depth below LevelLimit - 1).
    static bool CanHaveChild(const clsSeriesSets& Sets, std::int32_t ParentID);
    // "系統 n" with the smallest free n; empty when every n up to 2147483646
    // is taken.
    static QString DefaultName(const clsSeriesSets& Sets);
    // The check of a new name for the system ID: empty or blanks alone is
    // Empty, another system's name exactly Taken.
    static NameCheck CheckName(const clsSeriesSets& Sets, std::int32_t ID, const QString& Name);
    // Whether the subtree of ID fits under NewParent within the levels: the
    // depth of the new parent plus the height of the subtree stays below
    // LevelLimit - 1.
    static bool FitsUnder(const clsSeriesSets& Sets, std::int32_t ID, std::int32_t NewParentID);
    // Whether NewParent lies in the subtree of ID (the system itself
    // included).
    static bool IsInSubtree(const clsSeriesSets& Sets, std::int32_t ID, std::int32_t OtherID);

    // The system that collects the zones of the subtree of ID when ID is
    // deleted: the parent when ID is its only child; else the previous
    // sibling when ID is the last of its siblings, otherwise the next one;
    // a system so found that has children hands over to its first child
    // (down to a system without children). 0 for the root or an unknown ID.
    static std::int32_t DeleteTarget(const clsSeriesSets& Sets, std::int32_t ID);
    // The system to select once ID is deleted: the previous sibling when ID
    // was the last of two or more siblings, else the next sibling, else the
    // parent. 0 for the root or an unknown ID.
    static std::int32_t SelectionAfterDelete(const clsSeriesSets& Sets, std::int32_t ID);
    // The previous and next sibling of ID in collection order; 0 when none.
    static std::int32_t PreviousSibling(const clsSeriesSets& Sets, std::int32_t ID);
    static std::int32_t NextSibling(const clsSeriesSets& Sets, std::int32_t ID);

    // The messages of the rules.
    static QString LimitMessage();      // 1000 systems reached
    static QString LevelMessage();      // three levels exceeded
    static QString EmptyNameMessage();
    static QString TakenNameMessage(const QString& Name);
};
