#include "model/clsRooms.h"

#include "calc/RangeError.h"
#include "calc/RoomLoadError.h"
#include "calc/clsRoomLoad.h"
#include "data/GeneralDataItems.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
#include "data/modUtilityString.h"
#include "model/IMainWindowOutput.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsWalls.h"
#include "model/modModelList.h"
#include "model/modModelRecord.h"
#include "model/modUniqueName.h"
#include "platform/DaoError.h"
#include "platform/DaoRecordset.h"
#include "platform/DaoWriteBatch.h"
#include "platform/MessageBoxService.h"
#include "platform/ProgressBar.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QRegularExpression>

#include <set>
#include <stdexcept>

namespace {

constexpr std::int32_t roomDataType = 2;
constexpr std::int32_t firstTemplateID = 1;

// The 室管理 name of a room: number, a blank and name, at most 255 bytes.
QString managementName(const clsRoom& Room)
{
    return modUtilityString::LeftAnsi(Room.Number() + QLatin1Char(' ') + Room.Name(),
                                      modUniqueName::MaxNameBytes);
}

// "description(number)" of an error of the run, as the error message shows it.
QString errorInformation(const std::exception_ptr& Error)
{
    int number = 0;
    QString description;
    RoomLoadError::Describe(Error, number, description);
    return description + QStringLiteral("(%1)").arg(number);
}

// A floor name that is a number as a whole (blanks at the ends ignored).
bool floorNumber(const QString& Text, double& Value)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString t = Text.trimmed();
    if (!number.match(t).hasMatch())
        return false;
    bool ok = false;
    Value = t.toDouble(&ok);
    return ok;
}

bool isBlank(const QString& Text) { return Text.trimmed().isEmpty(); }

} // namespace

clsRooms::clsRooms(QObject* parent) : QObject(parent) {}

clsRooms::~clsRooms()
{
    for (const Item_t& room : m_items)
        if (room->Parent() == this)
            room->SetParent(nullptr);
}

qsizetype clsRooms::indexOf(std::int32_t ID) const
{
    if (!m_byID.count(ID))
        return -1;
    return modModelList::IndexOf(m_items, ID);
}

void clsRooms::insertAt(qsizetype Position, const Item_t& Room)
{
    m_items.insert(m_items.begin() + Position, Room);
    m_byID[Room->ID()] = Room;
}

void clsRooms::eraseAt(qsizetype Position)
{
    m_byID.erase(m_items[std::size_t(Position)]->ID());
    m_items.erase(m_items.begin() + Position);
}

clsRooms::Item_t clsRooms::Item(std::int32_t ID) const
{
    const auto found = m_byID.find(ID);
    return found == m_byID.end() ? nullptr : found->second;
}

clsRooms::Item_t clsRooms::ItemByIndex(std::int32_t Index) const
{
    return modModelList::ByPosition(m_items, Index, "room position out of range");
}

void clsRooms::Clear()
{
    m_items.clear();
    m_byID.clear();
}

clsRooms::Item_t clsRooms::NewItem()
{
    auto room = std::make_shared<clsRoom>();
    room->SetParent(this);
    if (m_roomCommons) {
        if (m_roomCommons->Item(firstTemplateID))
            room->SetConditionClassID(firstTemplateID);
        else if (m_roomCommons->Count() > 0)
            room->SetConditionClassID(m_roomCommons->ItemByIndex(1)->ID());
    }
    return room;
}

bool clsRooms::Update(const Item_t& Room, std::int32_t Before, std::int32_t After)
{
    // The room index is kept in step through insertAt and eraseAt.
    const auto indexOfID = [this](std::int32_t ID) { return indexOf(ID); };
    const auto insert = [this](qsizetype Position, const Item_t& Put) { insertAt(Position, Put); };

    bool created = false;
    if (Room->ID() != 0) {
        modModelList::PutStored(
            m_items, Room, Before, After, indexOfID, [this](qsizetype Position) { eraseAt(Position); }, insert);
        Room->SetParent(this);
        emit UpdateItem(Room->ID());
    } else {
        clsDataDocument& document = modModelRecord::OpenDocument();
        DaoRecordset rooms = document.rs室管理.Clone();
        rooms.AddNew();
        const std::int32_t id = modModelRecord::Long(rooms, QStringLiteral("ID"));
        rooms.SetValue(QStringLiteral("DataTypeID"), roomDataType);
        rooms.SetValue(QStringLiteral("Name"), managementName(*Room));
        rooms.Update();
        rooms.Close();
        Room->SetParent(this);
        Room->SetID(id);
        modModelList::PutNew(m_items, Room, Before, After, indexOfID, insert);
        created = true;
        emit CreateItem(id);
        m_seriesLoadCalcNeedFlag = true;
    }

    modModelList::SaveFirstChange(Room);
    return created;
}

void clsRooms::Remove(std::int32_t ID)
{
    const qsizetype i = indexOf(ID);
    if (i < 0)
        throw std::out_of_range("room ID not in the collection");
    const Item_t room = m_items[std::size_t(i)];
    room->Delete();
    eraseAt(i);
    room->SetParent(nullptr);
    // An interior room linked to the removed room as its perimeter room
    // would otherwise point at a room that no longer exists.
    for (const Item_t& other : m_items)
        if (PerimeterRoomID(*other) == ID)
            other->SetDirHeatStorePerimeterRoomIDs(QString());
    emit RemoveItem(ID);
    m_seriesLoadCalcNeedFlag = true;
}

std::int32_t clsRooms::PerimeterRoomID(const clsRoom& Room)
{
    try {
        return modUtilityMath::ValLong(Room.DirHeatStorePerimeterRoomIDs());
    } catch (const std::overflow_error&) {
        return 0;
    }
}

QString clsRooms::GetUniqueNumber(const QString& Number) const
{
    return modUtilityString::UniqueName(Number, true,
                                        [this](const QString& candidate) { return ItemByNumber(candidate) != nullptr; });
}

clsRooms::Item_t clsRooms::ItemByNumber(const QString& Number) const
{
    for (const Item_t& room : m_items)
        if (modUtilityString::NameMatches(Number, room->Number()))
            return room;
    return nullptr;
}

bool clsRooms::FindNumber(const QString& Number, std::int32_t& ID, QString& FoundNumber) const
{
    const Item_t room = ItemByNumber(Number);
    ID = room ? room->ID() : 0;
    FoundNumber = room ? room->Number() : QString();
    return room != nullptr;
}

void clsRooms::Load()
{
    clsDataDocument& document = modModelRecord::OpenDocument();
    Clear();
    DaoRecordset rooms = document.rs室管理.Clone();
    rooms.SetIndex(QStringLiteral("Order"));
    rooms.Seek(QStringLiteral(">="), roomDataType);
    if (!rooms.NoMatch()) {
        for (; !rooms.Eof() && modModelRecord::Long(rooms, QStringLiteral("DataTypeID")) == roomDataType;
             rooms.MoveNext()) {
            Item_t room = NewItem();
            room->SetID(modModelRecord::Long(rooms, QStringLiteral("ID")));
            room->Load();
            insertAt(qsizetype(m_items.size()), room);
        }
    }
    rooms.Close();

    clsDocumentGeneral general;
    const QString stored = general.ValueText(gdiSeriesLoadCalcNeed);
    m_seriesLoadCalcNeedFlag = stored.isEmpty() || general.ValueDouble(gdiSeriesLoadCalcNeed) != 0;
}

void clsRooms::Save()
{
    clsDataDocument* document = clsDataDocument::Current();
    if (!document)
        return;
    DaoRecordset rooms = document->rs室管理.Clone();
    // One batch of the file for every row of every room: saving a large
    // document row by row is many times slower.
    const DaoWriteBatch batch(rooms);
    rooms.SetIndex(QStringLiteral("Main"));
    std::set<std::int32_t> kept;
    std::int32_t order = 1;
    for (const Item_t& room : m_items) {
        if (room->ID() == 0)
            continue;
        rooms.Seek(QStringLiteral("="), room->ID());
        if (rooms.NoMatch())
            continue;
        rooms.Edit();
        rooms.SetValue(QStringLiteral("Order"), order);
        rooms.SetValue(QStringLiteral("Name"), managementName(*room));
        rooms.Update();
        room->Save();
        kept.insert(room->ID());
        ++order;
    }

    rooms.SetIndex(QStringLiteral("Order"));
    rooms.Seek(QStringLiteral(">="), roomDataType);
    if (!rooms.NoMatch()) {
        while (!rooms.Eof() && modModelRecord::Long(rooms, QStringLiteral("DataTypeID")) == roomDataType) {
            const std::int32_t id = modModelRecord::Long(rooms, QStringLiteral("ID"));
            if (!kept.count(id)) {
                clsRoom scratch;
                scratch.SetID(id);
                scratch.Delete();
                rooms.Delete();
            }
            rooms.MoveNext();
        }
    }
    rooms.Close();

    clsDocumentGeneral general;
    general.SetValueLong(gdiSeriesLoadCalcNeed, m_seriesLoadCalcNeedFlag ? 1 : 0);
}

void clsRooms::LoadCalc(ProgressBar* Bar)
{
    // The run lets queued events run between rooms; one of them must not
    // start a second run over the same rooms.
    if (m_running)
        return;
    struct Running
    {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(m_running);

    QString step;
    try {
        if (Bar) {
            Bar->SetValue(0);
            Bar->SetMin(0);
            Bar->SetMax(LoadCalcNeedCount() + 1);
        }
        auto advance = [Bar]() {
            if (Bar && Bar->Max() > Bar->Value())
                Bar->SetValue(Bar->Value() + 1);
        };

        step = QStringLiteral("庇のSG計算");
        if (!m_walls || !m_loadConditionData)
            DaoError::Raise(DaoErr::ObjectNotSet);
        m_walls->CalcEavesSG(*m_loadConditionData);
        advance();

        // A copy of the list: the queued events may change the collection.
        const std::vector<Item_t> rooms = m_items;
        for (const Item_t& room : rooms) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            if (!room->LoadCalcNeedFlag())
                continue;
            step = QStringLiteral("室負荷計算 - [") + room->Number() + QStringLiteral("] ") + room->Name();
            if (!room->RoomLoad())
                DaoError::Raise(DaoErr::ObjectNotSet);
            room->RoomLoad()->Calculate(0);
            room->SetLoadCalcNeedFlag(false);
            // The room's other slots and the systems still hold the old loads.
            m_seriesLoadCalcNeedFlag = true;
            advance();
        }

        step.clear();
        if (m_roomCommons)
            m_roomCommons->SetLoadCalcNeedFlag(false);
        modModelRecord::OpenDocument().DataAccess().SetModified(true);
    } catch (...) {
        const QString text = QStringLiteral("室熱負荷計算中にエラーが発生しました。\r\n\r\n処理項目: ") + step +
                             QStringLiteral("\r\nエラー情報: ") + errorInformation(std::current_exception());
        MsgBox(text, MessageBoxService::OKOnly | MessageBoxService::Critical);
        if (m_mainWindow)
            m_mainWindow->SetCancelOutput(true);
    }
}

void clsRooms::InvalidateCalcValues()
{
    for (const Item_t& room : m_items)
        room->InvalidateCalcValues();
}

double clsRooms::InnerSHIncreaseCoefficient(std::int32_t Index) const
{
    if (Index < 1 || Index > 2)
        RangeError::raise("室内顕熱割増係数の Index", Index, 1, 2);
    return m_innerSHIncreaseCoefficient[Index - 1];
}

void clsRooms::SetInnerSHIncreaseCoefficient(std::int32_t Index, double Value)
{
    if (Index < 1 || Index > 2)
        RangeError::raise("室内顕熱割増係数の Index", Index, 1, 2);
    if (m_innerSHIncreaseCoefficient[Index - 1] == Value)
        return;
    m_innerSHIncreaseCoefficient[Index - 1] = Value;
    SetLoadCalcNeedFlag(true);
}

std::int32_t clsRooms::LoadCalcNeedCount() const
{
    std::int32_t count = 0;
    for (const Item_t& room : m_items)
        if (room->LoadCalcNeedFlag())
            ++count;
    return count;
}

void clsRooms::SetLoadCalcNeedFlag(bool Value)
{
    for (const Item_t& room : m_items)
        room->SetLoadCalcNeedFlag(Value);
}

void clsRooms::SetPrintSelect(bool Value)
{
    for (const Item_t& room : m_items)
        room->SetPrintSelect(Value);
}

namespace {

// A floor name as the floor order compares it, worked out once per name.
struct FloorKey
{
    explicit FloorKey(const QString& Name) : text(Name), numeric(floorNumber(Name, value)), blank(isBlank(Name)) {}
    QString text;
    double value = 0;
    bool numeric;
    bool blank;
};

int compareFloorKeys(const FloorKey& A, const FloorKey& B)
{
    if (A.numeric && B.numeric)
        return A.value < B.value ? -1 : (A.value > B.value ? 1 : 0);
    if (A.numeric)
        return -1;
    if (B.numeric)
        return 1;
    if (A.text == B.text)
        return 0;
    if (A.blank)
        return 1;
    if (B.blank)
        return -1;
    return A.text < B.text ? -1 : 1;
}

} // namespace

int clsRooms::CompareFloorName(const QString& A, const QString& B)
{
    return compareFloorKeys(FloorKey(A), FloorKey(B));
}

std::vector<std::int32_t> clsRooms::GetSortedIDs() const
{
    // A selection over the positions, as the printed lists have always been
    // ordered: rooms equal in floor and number keep the order the swaps
    // leave them in.
    std::vector<FloorKey> floors;
    floors.reserve(m_items.size());
    for (const Item_t& room : m_items)
        floors.emplace_back(room->FloorName());
    std::vector<std::size_t> order(m_items.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    for (std::size_t j = 0; j + 1 < order.size(); ++j) {
        std::size_t best = j;
        for (std::size_t k = j + 1; k < order.size(); ++k) {
            const int c = compareFloorKeys(floors[order[k]], floors[order[best]]);
            if (c == -1 || (c == 0 && m_items[order[k]]->Number() < m_items[order[best]]->Number()))
                best = k;
        }
        std::swap(order[j], order[best]);
    }
    std::vector<std::int32_t> ids;
    ids.reserve(order.size());
    for (std::size_t i : order)
        ids.push_back(m_items[i]->ID());
    return ids;
}
