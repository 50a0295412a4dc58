/*
 * Answers questions about the system tree by walking parent IDs up and scanning the collection for
 * children down; nothing is stored or changed. Depth and Children are the base, on which the level
 * checks, the sibling order and the choices around a deletion are built. The walks that follow a
 * chain or subtree remember the IDs they met, so they end even when parents form a loop. The
 * deletion questions must be asked while the system is still in the collection, as an unknown ID
 * yields 0.
 */
#include "pages/data/SeriesTreeRules.h"

#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"

#include <algorithm>
#include <limits>
#include <set>

namespace {

// The siblings of a system (the systems of its parent) in collection order,
// itself included.
std::vector<std::int32_t> siblingsOf(const clsSeriesSets& Sets, std::int32_t ID)
{
    // An unknown ID has no siblings and gives an empty list.
    const auto system = Sets.Item(ID);
    if (!system)
        return {};
    return SeriesTreeRules::Children(Sets, system->ParentID());
}

} // namespace

std::int32_t SeriesTreeRules::Depth(const clsSeriesSets& Sets, std::int32_t ID)
{
    std::int32_t depth = 0;
    std::set<std::int32_t> seen{ID};
    auto system = Sets.Item(ID);
    while (system && system->ParentID() != 0) {
        const std::int32_t parent = system->ParentID();
        // Stops a loop of parents: if 5 and 6 name each other as parent, the depth of 5 is 1.
        if (!seen.insert(parent).second)
            break;
        system = Sets.Item(parent);
        // A parent missing from the collection is not counted, since depth grows only after it is
        // found.
        if (!system)
            break;
        ++depth;
    }
    return depth;
}

std::vector<std::int32_t> SeriesTreeRules::Children(const clsSeriesSets& Sets, std::int32_t ID)
{
    std::vector<std::int32_t> out;
    for (const auto& s : Sets)
        if (s->ParentID() == ID && s->ID() != ID)
            out.push_back(s->ID());
    return out;
}

std::int32_t SeriesTreeRules::MaxLeafDepth(const clsSeriesSets& Sets, std::int32_t ID)
{
    // Breadth-first over the subtree; a system met twice is not walked again.
    std::int32_t deepest = Depth(Sets, ID);
    std::set<std::int32_t> seen{ID};
    std::vector<std::pair<std::int32_t, std::int32_t>> level{{ID, deepest}};
    while (!level.empty()) {
        std::vector<std::pair<std::int32_t, std::int32_t>> next;
        for (const auto& [id, depth] : level) {
            deepest = std::max(deepest, depth);
            for (std::int32_t child : Children(Sets, id))
                if (seen.insert(child).second)
                    next.emplace_back(child, depth + 1);
        }
        level = std::move(next);
    }
    return deepest;
}

bool SeriesTreeRules::CanCreateMore(const clsSeriesSets& Sets)
{
    return Sets.Count() < MaxSeriesCount;
}

bool SeriesTreeRules::CanHaveChild(const clsSeriesSets& Sets, std::int32_t ParentID)
{
    // Parents at depth 0 and 1 pass, depth 2 is refused. An unknown ID also has depth 0, so the
    // caller must pass an existing parent.
    return Depth(Sets, ParentID) < LevelLimit - 1;
}

QString SeriesTreeRules::DefaultName(const clsSeriesSets& Sets)
{
    std::set<QString> names;
    for (const auto& s : Sets)
        names.insert(s->Name());
    // At most Count names are taken, so the search ends within Count + 1.
    for (std::int32_t n = 1; n < std::numeric_limits<std::int32_t>::max(); ++n) {
        const QString name = QStringLiteral("系統 ") + QString::number(n);
        if (names.find(name) == names.end())
            return name;
    }
    return QString();
}

SeriesTreeRules::NameCheck SeriesTreeRules::CheckName(const clsSeriesSets& Sets, std::int32_t ID,
                                                      const QString& Name)
{
    // Blanks alone (a blank, U+3000, a tab: what a spreadsheet's cell or a
    // slip of the keys gives) name nothing either, as for every other name.
    if (Name.trimmed().isEmpty())
        return NameCheck::Empty;
    for (const auto& s : Sets)
        if (s->ID() != ID && s->Name() == Name)
            return NameCheck::Taken;
    return NameCheck::Ok;
}

bool SeriesTreeRules::FitsUnder(const clsSeriesSets& Sets, std::int32_t ID, std::int32_t NewParentID)
{
    // A system at depth 1 with one child has height 2 - 1 = 1. Under the root 0 + 1 is below 2 and
    // fits; under a parent at depth 1 the sum is 2 and does not. Whether the new parent lies in
    // the moved subtree is not asked here but by IsInSubtree.
    const std::int32_t height = MaxLeafDepth(Sets, ID) - Depth(Sets, ID);
    return Depth(Sets, NewParentID) + height < LevelLimit - 1;
}

bool SeriesTreeRules::IsInSubtree(const clsSeriesSets& Sets, std::int32_t ID, std::int32_t OtherID)
{
    std::set<std::int32_t> seen;
    // Climbs from OtherID towards the top, which needs no walk over the whole subtree of ID.
    for (auto system = Sets.Item(OtherID); system; system = Sets.Item(system->ParentID())) {
        if (system->ID() == ID)
            return true;
        if (!seen.insert(system->ID()).second)
            break;
    }
    return false;
}

std::int32_t SeriesTreeRules::PreviousSibling(const clsSeriesSets& Sets, std::int32_t ID)
{
    const auto siblings = siblingsOf(Sets, ID);
    const auto it = std::find(siblings.begin(), siblings.end(), ID);
    // 0 covers both an ID that is not found and one that is first.
    return it == siblings.end() || it == siblings.begin() ? 0 : *(it - 1);
}

std::int32_t SeriesTreeRules::NextSibling(const clsSeriesSets& Sets, std::int32_t ID)
{
    const auto siblings = siblingsOf(Sets, ID);
    const auto it = std::find(siblings.begin(), siblings.end(), ID);
    return it == siblings.end() || it + 1 == siblings.end() ? 0 : *(it + 1);
}

std::int32_t SeriesTreeRules::DeleteTarget(const clsSeriesSets& Sets, std::int32_t ID)
{
    const auto system = Sets.Item(ID);
    if (!system || ID == RootID)
        return 0;
    const auto siblings = siblingsOf(Sets, ID);
    // The parent of an only child becomes a system without children.
    if (siblings.size() <= 1)
        return system->ParentID();
    // With at least two siblings one of the two neighbours exists, so target is a real system
    // here.
    std::int32_t target = siblings.back() == ID ? PreviousSibling(Sets, ID) : NextSibling(Sets, ID);
    // A sibling with children hands over to its first child, down to a
    // system without children (zones go only to those).
    std::set<std::int32_t> seen{ID};
    for (;;) {
        const auto children = Children(Sets, target);
        // If the next sibling 5 has the children 7 and 8, the target moves from 5 to 7 and stays
        // there if 7 has none. The seen set ends the descent should it come back to a system.
        if (children.empty() || !seen.insert(target).second)
            break;
        target = children.front();
    }
    return target;
}

std::int32_t SeriesTreeRules::SelectionAfterDelete(const clsSeriesSets& Sets, std::int32_t ID)
{
    const auto system = Sets.Item(ID);
    if (!system || ID == RootID)
        return 0;
    const auto siblings = siblingsOf(Sets, ID);
    // Chooses as DeleteTarget does but without the descent, so the sibling itself is selected even
    // when it has children.
    if (siblings.size() <= 1)
        return system->ParentID();
    if (siblings.back() == ID)
        return PreviousSibling(Sets, ID);
    return NextSibling(Sets, ID);
}

QString SeriesTreeRules::LimitMessage()
{
    // The number is taken from the constant, so the message follows a changed limit.
    return QStringLiteral("新規作成できませんでした。") + QStringLiteral("系統の最大数は ")
        + QString::number(MaxSeriesCount) + QStringLiteral(" です。");
}

QString SeriesTreeRules::LevelMessage()
{
    return QString::number(LevelLimit) + QStringLiteral(" 階層を超える系統は作成できません。");
}

QString SeriesTreeRules::EmptyNameMessage()
{
    return QStringLiteral("系統名は必ず入力してください。");
}

QString SeriesTreeRules::TakenNameMessage(const QString& Name)
{
    return QStringLiteral("系統名 '") + Name + QStringLiteral("' は既に登録済みです。変更してください。");
}
