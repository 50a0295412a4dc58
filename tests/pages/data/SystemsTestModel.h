#pragma once
// The model of the systems-page tests: a new document as the program's open
// document, and the program's model (ProjectModel::Current) holding an empty
// catalogue and template list, rooms built to measure, and the system tree
// of a new document (root 1 "建物集計" and its child 2 "系統 1"), to which
// every new room belongs whole. Messages are scripted (Messages).

#include "../../model/ModelTestDocument.h"
#include "pages/PageTestDocument.h"

#include "calc/ProjectModel.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "model/RoomLoadZone.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "platform/ScriptedMessageBox.h"

#include <QStringList>

#include <initializer_list>
#include <memory>

class SystemsTestModel
{
public:
    SystemsTestModel()
    {
        ProjectModel& model = ProjectModel::Current();
        model.Clear();
        model.Walls = std::make_unique<clsWalls>();
        model.RoomCommons = std::make_unique<clsRoomCommons>();
        model.Rooms = std::make_unique<clsRooms>();
        model.Rooms->SetWalls(model.Walls.get());
        model.Rooms->SetRoomCommons(model.RoomCommons.get());
        model.SeriesSets = std::make_unique<clsSeriesSets>();
        model.SeriesSets->SetRooms(model.Rooms.get());
        model.SeriesSets->Load();
        document().DataAccess().SetModified(false);
    }
    ~SystemsTestModel() { ProjectModel::Current().Clear(); }

    // Saves the model into the document as a save does, stores the document
    // in a file, opens that file and builds the model from it as a document
    // load does.
    bool saveAndReopen()
    {
        ProjectModel& model = ProjectModel::Current();
        PageTestDocument::ModelParts parts;
        parts.walls = true;
        PageTestDocument::SaveModel(parts);
        model.SeriesSets->Save();
        model.Clear();
        if (!file.saveAndReopen())
            return false;
        PageTestDocument::BuildModel(parts);
        model.SeriesSets = std::make_unique<clsSeriesSets>();
        model.SeriesSets->SetRooms(model.Rooms.get());
        model.SeriesSets->Load();
        return true;
    }

    static clsSeriesSets& sets() { return *ProjectModel::Current().SeriesSets; }
    static clsRooms& rooms() { return *ProjectModel::Current().Rooms; }
    clsDataDocument& document() { return file.document(); }
    bool modified() { return document().DataAccess().Modified(); }

    // A new system under Parent, the list put in tree order.
    static std::int32_t addSystem(std::int32_t Parent, const char* Name)
    {
        const std::int32_t id = sets().Add(Parent, QString::fromUtf8(Name), 0)->ID();
        sets().SortByTree();
        return id;
    }

    // A room with wall entries facing the given DirectionIDs (1 日影 ... 7 S
    // ... 10 NW), whole to system 2.
    static std::shared_ptr<clsRoom> addRoom(const char* Number, const char* Name, const char* Floor,
                                            std::initializer_list<int> Directions)
    {
        auto room = rooms().NewItem();
        room->SetNumber(QString::fromUtf8(Number));
        room->SetName(QString::fromUtf8(Name));
        room->SetFloorName(QString::fromUtf8(Floor));
        rooms().Update(room);
        for (int d : Directions) {
            auto entry = room->RoomWalls()->AddNew();
            entry->SetDirectionID(d);
        }
        room->AdjustDirectionSeriesIDs();
        return room;
    }

    // The systems of a room's fifteen zones: "0:2 1:2 ..." is too long to
    // read; this gives "v0,v1,v2,v3|directions with walls|v14".
    static QString zones(const clsRoom& Room)
    {
        QStringList directions;
        for (int z = RoomLoadZoneDirectionFirst; z <= RoomLoadZoneDirectionLast; ++z)
            if (Room.RoomWalls()->ExistsDirection(z - RoomLoadZoneDirectionOffset))
                directions << QString::number(Room.SeriesID(z));
        return QStringLiteral("%1,%2,%3,%4|%5|%6")
            .arg(Room.SeriesID(0))
            .arg(Room.SeriesID(1))
            .arg(Room.SeriesID(2))
            .arg(Room.SeriesID(3))
            .arg(directions.join(QLatin1Char(',')))
            .arg(Room.SeriesID(14));
    }

    ModelTestDocument file;
    ScriptedMessageBox messages;
};
