#include "model/clsRoomCommons.h"
#include "data/NameCutLog.h"

#include "data/clsDataDocument.h"
#include "data/modUtilityString.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCondition.h"
#include "model/modModelList.h"
#include "model/modModelRecord.h"
#include "model/modUniqueName.h"
#include "platform/DaoRecordset.h"

#include <set>
#include <stdexcept>

namespace {

constexpr std::int32_t templateDataType = 1;

} // namespace

clsRoomCommons::clsRoomCommons(QObject* parent) : QObject(parent) {}

clsRoomCommons::~clsRoomCommons() = default;

qsizetype clsRoomCommons::indexOf(std::int32_t ID) const { return modModelList::IndexOf(m_items, ID); }

clsRoomCommons::Item_t clsRoomCommons::Item(std::int32_t ID) const { return modModelList::ByID(m_items, ID); }

clsRoomCommons::Item_t clsRoomCommons::ItemByIndex(std::int32_t Index) const
{
    return modModelList::ByPosition(m_items, Index, "template position out of range");
}

void clsRoomCommons::Clear() { m_items.clear(); }

clsRoomCommons::Item_t clsRoomCommons::NewItem()
{
    auto t = std::make_shared<clsRoomCommon>();
    t->SetParent(this);
    return t;
}

bool clsRoomCommons::Update(const Item_t& Common, std::int32_t Before, std::int32_t After)
{
    bool created = false;
    if (Common->ID() != 0) {
        modModelList::PutStored(m_items, Common, Before, After);
        emit UpdateItem(Common->ID());
    } else {
        clsDataDocument& document = modModelRecord::OpenDocument();
        DaoRecordset rooms = document.rs室管理.Clone();
        rooms.AddNew();
        const std::int32_t id = modModelRecord::Long(rooms, QStringLiteral("ID"));
        rooms.SetValue(QStringLiteral("DataTypeID"), templateDataType);
        // The template keeps the name as stored.
        if (const QString stored = NameCutLog::Cut(QStringLiteral("共通室内条件名"), Common->Name(), modUniqueName::MaxNameBytes);
            stored != Common->Name())
            Common->SetName(stored);
        rooms.SetValue(QStringLiteral("Name"), Common->Name());
        rooms.Update();
        rooms.Close();
        Common->SetID(id);
        modModelList::PutNew(m_items, Common, Before, After);
        created = true;
        emit CreateItem(id);
    }

    modModelList::SaveFirstChange(Common);
    return created;
}

void clsRoomCommons::Remove(std::int32_t ID)
{
    const qsizetype i = indexOf(ID);
    if (i < 0)
        throw std::out_of_range("template ID not in the collection");
    m_items[std::size_t(i)]->Delete();
    m_items.erase(m_items.begin() + i);
    emit RemoveItem(ID);
}

QString clsRoomCommons::GetUniqueName(const QString& Name, bool IncrementNumber) const
{
    return modModelList::UniqueName(m_items, Name, IncrementNumber);
}

bool clsRoomCommons::FindName(const QString& Name, std::int32_t& ID, QString& FoundName) const
{
    return modModelList::FindByName(m_items, Name, ID, FoundName);
}

void clsRoomCommons::Load()
{
    clsDataDocument& document = modModelRecord::OpenDocument();
    Clear();
    DaoRecordset rooms = document.rs室管理.Clone();
    rooms.SetIndex(QStringLiteral("Order"));
    rooms.Seek(QStringLiteral(">="), templateDataType);
    if (!rooms.NoMatch()) {
        for (; !rooms.Eof() && modModelRecord::Long(rooms, QStringLiteral("DataTypeID")) == templateDataType;
             rooms.MoveNext()) {
            Item_t t = NewItem();
            t->SetID(modModelRecord::Long(rooms, QStringLiteral("ID")));
            t->SetName(modModelRecord::Text(rooms, QStringLiteral("Name")));
            t->Load();
            m_items.push_back(t);
        }
    }
    rooms.Close();
}

void clsRoomCommons::Save()
{
    clsDataDocument* document = clsDataDocument::Current();
    if (!document)
        return;
    DaoRecordset rooms = document->rs室管理.Clone();
    rooms.SetIndex(QStringLiteral("Main"));
    std::set<std::int32_t> kept;
    std::int32_t order = 1;
    for (const Item_t& t : m_items) {
        if (t->ID() == 0)
            continue;
        rooms.Seek(QStringLiteral("="), t->ID());
        if (rooms.NoMatch()) {
            // Its row is gone: written anew under its ID, so that the rooms
            // linked to it keep their template.
            rooms.AddNew();
            rooms.SetValue(QStringLiteral("ID"), t->ID());
            rooms.SetValue(QStringLiteral("DataTypeID"), templateDataType);
            t->RoomCondition()->SetChanged(true);
        } else {
            rooms.Edit();
        }
        rooms.SetValue(QStringLiteral("Order"), order);
        if (const QString stored = NameCutLog::Cut(QStringLiteral("共通室内条件名"), t->Name(), modUniqueName::MaxNameBytes);
            stored != t->Name())
            t->SetName(stored);
        rooms.SetValue(QStringLiteral("Name"), t->Name());
        rooms.Update();
        t->Save();
        kept.insert(t->ID());
        ++order;
    }

    rooms.SetIndex(QStringLiteral("Order"));
    rooms.Seek(QStringLiteral(">="), templateDataType);
    if (!rooms.NoMatch()) {
        while (!rooms.Eof() && modModelRecord::Long(rooms, QStringLiteral("DataTypeID")) == templateDataType) {
            const std::int32_t id = modModelRecord::Long(rooms, QStringLiteral("ID"));
            if (!kept.count(id)) {
                clsRoomCondition scratch;
                scratch.SetRoomID(id);
                scratch.Delete();
                rooms.Delete();
            }
            rooms.MoveNext();
        }
    }
    rooms.Close();
}

void clsRoomCommons::SetLoadCalcNeedFlag(bool Value)
{
    for (const Item_t& t : m_items)
        t->RoomCondition()->SetLoadCalcNeedFlag(Value);
}
