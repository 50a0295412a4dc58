#include "calc/clsSeriesSets.h"
#include "data/NameCutLog.h"

#include "calc/RoomLoadError.h"
#include "calc/SeriesLoadRoom.h"
#include "calc/SeriesLoadRooms.h"
#include "calc/SeriesModelRooms.h"
#include "calc/SeriesRoomLists.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSetLoad.h"
#include "calc/modSeriesTables.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/IMainWindowOutput.h"
#include "model/clsRooms.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoWriteBatch.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgressBar.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <unordered_set>

using namespace modSeriesTables;

namespace {

constexpr std::int32_t RootID = 1;
const QString RootName = QStringLiteral("建物集計");
const QString FirstSystemName = QStringLiteral("系統 1");
constexpr int KeyAlreadyUsed = 457;

// One slot of a room that names a system not in the tree.
struct StaleSlot {
    QString number;
    QString name;
    std::int32_t seriesID;
};

QString staleSlotsMessage(const std::vector<StaleSlot>& stale)
{
    constexpr std::size_t listed = 20;
    QString text = QStringLiteral(
        "次の室の負荷の割り当て先の系統が見つからないため、その負荷を系統負荷に集計していません。"
        "室の系統の設定を確認してください。\r\n");
    for (std::size_t i = 0; i < stale.size() && i < listed; ++i) {
        text += QStringLiteral("\r\n[") + stale[i].number + QStringLiteral("] ") + stale[i].name
            + QStringLiteral(" (系統ID: ") + QString::number(stale[i].seriesID) + QLatin1Char(')');
    }
    if (stale.size() > listed)
        text += QStringLiteral("\r\nほか %1 件").arg(stale.size() - listed);
    return text;
}

} // namespace

clsSeriesSets::clsSeriesSets() = default;
clsSeriesSets::~clsSeriesSets() = default;

// --- The rooms ------------------------------------------------------------

clsRooms* clsSeriesSets::Rooms() const
{
    return m_ModelRooms ? m_ModelRooms->Rooms() : nullptr;
}

void clsSeriesSets::SetRooms(clsRooms* Value)
{
    m_ModelRooms = Value ? std::make_unique<SeriesModelRooms>(Value) : nullptr;
    m_Rooms = m_ModelRooms.get();
}

void clsSeriesSets::SetRooms(SeriesLoadRooms* Value)
{
    m_ModelRooms.reset();
    m_Rooms = Value;
}

void clsSeriesSets::SetRooms(std::nullptr_t)
{
    m_ModelRooms.reset();
    m_Rooms = nullptr;
}

// --- The list -------------------------------------------------------------

clsSeriesSets::SeriesSetPtr clsSeriesSets::Item(std::int32_t ID) const
{
    const auto it = m_Keys.find(ID);
    return it == m_Keys.end() ? nullptr : it->second;
}

void clsSeriesSets::Clear()
{
    m_Items.clear();
    m_Keys.clear();
}

clsSeriesSets::SeriesSetPtr clsSeriesSets::CreateSeriesSet()
{
    auto system = std::make_shared<clsSeriesSet>();
    system->SetParent(this);
    return system;
}

void clsSeriesSets::Append(const SeriesSetPtr& System)
{
    if (m_Keys.count(System->ID()))
        throw DaoError(KeyAlreadyUsed, QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。"));
    m_Items.push_back(System);
    m_Keys.emplace(System->ID(), System);
}

void clsSeriesSets::RemoveFromList(std::int32_t ID)
{
    m_Items.erase(std::remove_if(m_Items.begin(), m_Items.end(),
                                 [ID](const SeriesSetPtr& s) { return s->ID() == ID; }),
                  m_Items.end());
    m_Keys.erase(ID);
}

clsSeriesSets::SeriesSetPtr clsSeriesSets::Add(std::int32_t ParentID, const QString& Name, std::int32_t ID)
{
    DaoRecordset table = SeriesTable();
    SeriesSetPtr system;
    std::int32_t position = 0;
    if (ID != 0) {
        system = Item(ID);
        table.Seek(QStringLiteral("="), ID);
        const bool rowExists = !table.NoMatch();
        if (rowExists) {
            table.Edit();
        } else {
            table.AddNew();
            table.SetValue(QStringLiteral("ID"), ID);
        }
        if (system) {
            position = IndexOf(ID);
        } else {
            system = CreateSeriesSet();
            system->SetID(ID);
            Append(system);
            position = Count();
        }
    } else {
        system = CreateSeriesSet();
        table.AddNew();
        system->SetID(table.Value(QStringLiteral("ID")).ToLong());
        Append(system);
        position = Count();
    }
    system->SetParentID(ParentID);
    system->SetName(Name);
    table.SetValue(QStringLiteral("Order"), position);
    table.SetValue(QStringLiteral("ParentID"), ParentID);
    table.SetValue(QStringLiteral("Name"), Name);
    table.Update();
    table.Close();
    return system;
}

void clsSeriesSets::Remove(std::int32_t ID)
{
    const SeriesSetPtr system = Item(ID);
    if (!system)
        return;
    system->DeleteLoad();
    RemoveFromList(ID);
    std::vector<std::int32_t> children;
    for (auto it = m_Items.rbegin(); it != m_Items.rend(); ++it) {
        if ((*it)->ParentID() == ID)
            children.push_back((*it)->ID());
    }
    for (const std::int32_t child : children)
        Remove(child);
}

clsSeriesSets::SeriesSetPtr clsSeriesSets::ItemByIndex(std::int32_t Index) const
{
    if (Index < 1 || Index > Count())
        RaiseSubscriptOutOfRange();
    return m_Items[std::size_t(Index - 1)];
}

std::int32_t clsSeriesSets::IndexOf(std::int32_t ID) const
{
    for (std::size_t i = 0; i < m_Items.size(); ++i) {
        if (m_Items[i]->ID() == ID)
            return std::int32_t(i + 1);
    }
    return Count() + 1;
}

void clsSeriesSets::Move(std::int32_t ID, std::int32_t Position)
{
    const SeriesSetPtr system = Item(ID);
    if (!system)
        return;
    m_Items.erase(std::find(m_Items.begin(), m_Items.end(), system));
    if (Position < 1 || Position > Count())
        m_Items.push_back(system);
    else
        m_Items.insert(m_Items.begin() + (Position - 1), system);
}

bool clsSeriesSets::FindByName(const QString& Name, std::int32_t& ID, QString& FoundName) const
{
    for (const SeriesSetPtr& system : m_Items) {
        if (system->Name() == Name) {
            ID = system->ID();
            FoundName = system->Name();
            return true;
        }
    }
    ID = 0;
    FoundName.clear();
    return false;
}

void clsSeriesSets::SetPrintSelectedAll(bool Value)
{
    for (const SeriesSetPtr& system : m_Items)
        system->SetPrintSelected(Value);
}

// --- Tree walks -----------------------------------------------------------

std::int32_t clsSeriesSets::ChildCount(const clsSeriesSet& System) const
{
    return std::int32_t(std::count_if(m_Items.begin(), m_Items.end(), [&](const SeriesSetPtr& s) {
        return s->ParentID() == System.ID();
    }));
}

clsSeriesSets::SeriesSetPtr clsSeriesSets::FirstChild(const clsSeriesSet& System) const
{
    for (const SeriesSetPtr& s : m_Items) {
        if (s->ParentID() == System.ID())
            return s;
    }
    return nullptr;
}

clsSeriesSets::SeriesSetPtr clsSeriesSets::NextSibling(const clsSeriesSet& System) const
{
    auto it = std::find_if(m_Items.begin(), m_Items.end(), [&](const SeriesSetPtr& s) { return s.get() == &System; });
    if (it == m_Items.end())
        return nullptr;
    for (++it; it != m_Items.end(); ++it) {
        if ((*it)->ParentID() == System.ParentID())
            return *it;
    }
    return nullptr;
}

clsSeriesSets::SeriesSetPtr clsSeriesSets::FirstLeaf() const
{
    if (m_Items.empty())
        return nullptr;
    SeriesSetPtr node = m_Items.front();
    // Each step goes down to a first child; the limit guards a circle.
    for (std::int32_t steps = Count(); node && steps > 0 && node->ChildCount() > 0; --steps)
        node = node->NextNode();
    return node;
}

void clsSeriesSets::AddTreeNode(const SeriesSetPtr& System, const std::vector<std::int32_t>& NotedIDs,
                                std::vector<SeriesSetPtr>& NewList,
                                std::unordered_map<std::int32_t, bool>& Placed) const
{
    NewList.push_back(System);
    Placed[System->ID()] = true;
    for (const std::int32_t id : NotedIDs) {
        const SeriesSetPtr child = Item(id);
        if (child && child->ParentID() == System->ID() && !Placed.count(id))
            AddTreeNode(child, NotedIDs, NewList, Placed);
    }
}

QList<std::int32_t> clsSeriesSets::SortByTree()
{
    QList<std::int32_t> reattached;
    const SeriesSetPtr root = Item(RootID);
    if (!root)
        return reattached; // nothing to hang the tree on: the list stays as it is
    std::vector<std::int32_t> noted;
    noted.reserve(m_Items.size());
    for (const SeriesSetPtr& s : m_Items)
        noted.push_back(s->ID());

    std::vector<SeriesSetPtr> newList;
    std::unordered_map<std::int32_t, bool> placed;
    for (;;) {
        newList.clear();
        placed.clear();
        AddTreeNode(root, noted, newList, placed);
        if (newList.size() == m_Items.size())
            break;
        // The first system in the noted order that the root does not reach:
        // walk up its parents to the top of its branch, which is the system
        // whose parent is missing, or the first one met twice when the
        // parents run in a circle; that system goes under the root.
        const auto first = std::find_if(noted.begin(), noted.end(), [&](std::int32_t id) { return !placed.count(id); });
        SeriesSetPtr top = Item(*first);
        std::unordered_set<std::int32_t> seen{top->ID()};
        for (;;) {
            const SeriesSetPtr parent = Item(top->ParentID());
            if (!parent)
                break;
            if (!seen.insert(parent->ID()).second) {
                top = parent;
                break;
            }
            top = parent;
        }
        top->SetParentID(RootID);
        reattached.append(top->ID());
    }
    m_Items = std::move(newList);
    return reattached;
}

// --- Storage --------------------------------------------------------------

void clsSeriesSets::Load()
{
    Clear();
    DaoRecordset table = SeriesTable();
    table.SetIndex(QStringLiteral("Order"));
    table.Seek(QStringLiteral(">="), 0);
    bool anyRow = false;
    while (!table.Eof()) {
        anyRow = true;
        const SeriesSetPtr system = CreateSeriesSet();
        system->SetID(LongValue(table, QStringLiteral("ID")));
        system->SetParentID(LongValue(table, QStringLiteral("ParentID")));
        system->SetName(TextValue(table, QStringLiteral("Name")));
        system->SetRoomSpace(DoubleValue(table, QStringLiteral("RoomSpace")));
        system->SetRoomVolume(DoubleValue(table, QStringLiteral("RoomVolume")));
        system->SetRoomHumanCount(DoubleValue(table, QStringLiteral("RoomHumanCount")));
        system->SetFreshAirValue(DoubleValue(table, QStringLiteral("FreshAirValue")));
        for (int season = 1; season <= 3; ++season)
            system->SetLoadMaxTime(season, LongValue(table, QStringLiteral("LoadMaxTime%1").arg(season)));
        system->ClearChanged();
        Append(system);
        table.MoveNext();
    }
    table.Close();

    QStringList notes;
    if (!anyRow) {
        Add(0, RootName, RootID);
        Add(RootID, FirstSystemName, 2);
    } else if (const SeriesSetPtr root = Item(RootID)) {
        root->SetParentID(0);
    } else {
        Add(0, RootName, RootID);
        notes << QStringLiteral("最上位の系統がなかったため、'") + RootName + QStringLiteral("' を作り直しました。");
    }
    const QList<std::int32_t> reattached = SortByTree();
    if (!reattached.isEmpty()) {
        QString text = QStringLiteral("親の系統が見つからない次の系統を、'") + Item(RootID)->Name()
            + QStringLiteral("' の下に移しました。");
        for (const std::int32_t id : reattached)
            text += QStringLiteral("\r\n'") + Item(id)->Name() + QLatin1Char('\'');
        notes << text;
    }
    if (!notes.isEmpty())
        MsgBox(notes.join(QStringLiteral("\r\n\r\n")), MessageBoxService::Exclamation);
}

void clsSeriesSets::Save()
{
    if (!DocumentOpen())
        return;
    DaoRecordset table = SeriesTable();
    // One batch of the file for the rows of every system and its loads.
    const DaoWriteBatch batch(table);
    std::unordered_set<std::int32_t> written;
    std::int32_t order = 1;
    for (const SeriesSetPtr& system : m_Items) {
        table.Seek(QStringLiteral("="), system->ID());
        if (table.NoMatch())
            continue;
        table.Edit();
        table.SetValue(QStringLiteral("Order"), order);
        table.SetValue(QStringLiteral("ParentID"), system->ParentID());
        // The system keeps the name as stored.
        if (const QString stored = NameCutLog::Cut(QStringLiteral("系統名"), system->Name(), 255); stored != system->Name())
            system->SetName(stored);
        table.SetValue(QStringLiteral("Name"), system->Name());
        table.SetValue(QStringLiteral("RoomSpace"), system->RoomSpace());
        table.SetValue(QStringLiteral("RoomVolume"), system->RoomVolume());
        table.SetValue(QStringLiteral("RoomHumanCount"), system->RoomHumanCount());
        table.SetValue(QStringLiteral("FreshAirValue"), system->FreshAirValue());
        for (int season = 1; season <= 3; ++season)
            table.SetValue(QStringLiteral("LoadMaxTime%1").arg(season), system->LoadMaxTime(season));
        table.Update();
        system->SaveLoad();
        written.insert(system->ID());
        ++order;
    }

    table.SetIndex(QStringLiteral("Order"));
    if (table.RecordCount() > 0)
        table.MoveFirst();
    while (table.RecordCount() > 0 && !table.Eof()) {
        const std::int32_t id = LongValue(table, QStringLiteral("ID"));
        if (!written.count(id)) {
            const SeriesSetPtr scratch = CreateSeriesSet();
            scratch->SetID(id);
            scratch->DeleteLoad();
            table.Delete();
        }
        table.MoveNext();
    }
    table.Close();
}

// --- The system-load run --------------------------------------------------

void clsSeriesSets::AddRoomIDs(SeriesRoomLists& RoomLists, std::int32_t SeriesID, const QString& RoomIDs)
{
    std::vector<std::int32_t> ids;
    if (!RoomIDs.isEmpty()) {
        for (const QString& piece : RoomIDs.split(QLatin1Char(',')))
            ids.push_back(modUtilityMath::ValLongClamped(piece));
    }
    RoomLists.Merge(SeriesID, ids);
}

void clsSeriesSets::SumChildLoads(clsSeriesSet& System, SeriesRoomLists& RoomLists)
{
    std::unordered_map<std::int32_t, bool> visited;
    SumChildLoads(System, RoomLists, visited);
}

void clsSeriesSets::SumChildLoads(clsSeriesSet& System, SeriesRoomLists& RoomLists,
                                  std::unordered_map<std::int32_t, bool>& Visited)
{
    Visited[System.ID()] = true;
    if (ChildCount(System) != 0) {
        // A copy of the list: the walk must not depend on changes below.
        const std::vector<SeriesSetPtr> items = m_Items;
        for (const SeriesSetPtr& child : items) {
            if (child->ParentID() != System.ID() || Visited.count(child->ID()))
                continue;
            SumChildLoads(*child, RoomLists, Visited);
            System.SeriesSetLoad().AddChildLoad(*child);
            RoomLists.Merge(System.ID(), RoomLists.RoomIDs(child->ID()));
        }
    }
    if (!RoomLists.Contains(System.ID()))
        return;
    if (!m_Rooms)
        DaoError::Raise(DaoErr::ObjectNotSet);
    for (const std::int32_t roomID : RoomLists.RoomIDs(System.ID())) {
        SeriesLoadRoom* room = m_Rooms->Item(roomID);
        if (!room)
            DaoError::Raise(DaoErr::ObjectNotSet);
        const double m = modUtilityMath::ValDouble(room->IdenticalRooms());
        System.SetRoomSpace(System.RoomSpace() + m * modUtilityMath::ValDouble(room->Space()));
        System.SetRoomVolume(System.RoomVolume() + m * modUtilityMath::ValDouble(room->Volume()));
        System.SetRoomHumanCount(System.RoomHumanCount() + m * room->RoomHumanCount());
        System.SetFreshAirValue(System.FreshAirValue() + m * room->FreshAirVolume());
    }
}

bool clsSeriesSets::CalculateLoads(ProgressBar& Progress)
{
    QString step;
    std::vector<StaleSlot> stale;
    try {
        if (!m_Rooms)
            DaoError::Raise(DaoErr::ObjectNotSet);
        Progress.SetValue(0);
        Progress.SetMin(0);
        Progress.SetMax(m_Rooms->Count() + 1);

        step = QStringLiteral("系統負荷の初期化");
        for (const SeriesSetPtr& system : m_Items)
            system->SeriesSetLoad().Clear();
        SeriesRoomLists roomLists;
        // The slots read the eaves' sunlit ratios: worked out here as the
        // room-load run does, since no room-load run may have come before
        // (a reopened document).
        step = QStringLiteral("庇のSG計算");
        m_Rooms->PrepareSlotCalculation();
        Progress.SetValue(Progress.Value() + 1);

        const std::int32_t roomCount = m_Rooms->Count();
        for (std::int32_t r = 0; r < roomCount; ++r) {
            SeriesLoadRoom& room = m_Rooms->At(r);
            step = QStringLiteral("系統負荷集計 - [") + room.Number() + QStringLiteral("] ") + room.Name();
            const std::int32_t slotCount = room.SeriesIndexCount();
            for (std::int32_t i = 0; i < slotCount; ++i) {
                const std::int32_t seriesID = room.SeriesID(i);
                if (seriesID == 0)
                    continue;
                const SeriesSetPtr system = Item(seriesID);
                if (!system) {
                    stale.push_back({room.Number(), room.Name(), seriesID});
                    continue;
                }
                system->SeriesSetLoad().AddRoomLoad(room, i);
                roomLists.Merge(seriesID, {room.ID()});
            }
            if (Progress.Max() > Progress.Value())
                Progress.SetValue(Progress.Value() + 1);
        }

        step = QStringLiteral("系統負荷集計 - 子系統・各種合計値");
        const SeriesSetPtr root = Item(RootID);
        if (!root)
            DaoError::Raise(DaoErr::ObjectNotSet);
        SumChildLoads(*root, roomLists);
        m_Rooms->SetSeriesLoadCalcNeedFlag(false);
        MarkDocumentModified();
    } catch (...) {
        int number = 0;
        QString description;
        RoomLoadError::Describe(std::current_exception(), number, description);
        MsgBox(QStringLiteral("系統負荷集計中にエラーが発生しました。\r\n\r\n処理項目: ") + step
                   + QStringLiteral("\r\nエラー情報: ") + description + QLatin1Char('(') + QString::number(number)
                   + QLatin1Char(')'),
               MessageBoxService::Critical);
        // An output run that started the calculation stops instead of
        // printing half-built totals.
        if (clsRooms* rooms = Rooms()) {
            if (IMainWindowOutput* mainWindow = rooms->MainWindow())
                mainWindow->SetCancelOutput(true);
        }
        return false;
    }
    if (!stale.empty())
        MsgBox(staleSlotsMessage(stale), MessageBoxService::Exclamation);
    return true;
}
