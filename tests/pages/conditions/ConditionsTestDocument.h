#pragma once
// The world of the common-conditions page and the infiltration dialogs in
// tests: the shipped master data and a new document opened as the program's,
// its model built as a document load builds it (heat schedules, templates
// with a first template when there is none, rooms linked to the templates),
// the recording main window and scripted message boxes.

#include "pages/PageTestDocument.h"
#include "support/FakeMainWindow.h"

#include "calc/ProjectModel.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "platform/ScriptedMessageBox.h"

#include <QTemporaryDir>

#include <memory>

class ConditionsTestDocument
{
public:
    ConditionsTestDocument()
    {
        PageTestDocument::OpenDataFile<clsDataMaster>(dir, "KelMaster.qvdat", masterOpened);
        documentOpened = PageTestDocument::OpenNewDocument(dir);
        BuildModel();
        Document().DataAccess().SetModified(false);
    }

    ~ConditionsTestDocument()
    {
        ProjectModel::Current().Clear();
        clsDataDocument::SetCurrent(nullptr);
        clsDataMaster::SetCurrent(nullptr);
    }

    // The model of the open document, as a document load builds it.
    void BuildModel()
    {
        PageTestDocument::ModelParts parts;
        parts.schedules = true;
        parts.firstTemplate = QStringLiteral("事務室");
        PageTestDocument::BuildModel(parts);
    }

    // Saves the templates into the document and rebuilds the model from it.
    void SaveAndRebuild()
    {
        ProjectModel::Current().RoomCommons->Save();
        BuildModel();
    }

    // A template appended to the collection.
    std::shared_ptr<clsRoomCommon> AddTemplate(const QString& Name)
    {
        auto t = Commons().NewItem();
        t->SetName(Name);
        Commons().Update(t);
        return t;
    }

    // A room linked to a template.
    std::shared_ptr<clsRoom> AddRoom(std::int32_t TemplateID)
    {
        auto room = ProjectModel::Current().Rooms->NewItem();
        room->SetNumber(QStringLiteral("101"));
        room->SetConditionClassID(TemplateID);
        ProjectModel::Current().Rooms->Update(room);
        return room;
    }

    clsDataDocument& Document() const { return *clsDataDocument::Current(); }
    clsRoomCommons& Commons() const { return *ProjectModel::Current().RoomCommons; }
    bool Modified() const { return Document().DataAccess().Modified(); }
    void ClearModified() { Document().DataAccess().SetModified(false); }

    QTemporaryDir dir;
    FakeMainWindow main;
    ScriptedMessageBox messages;
    bool masterOpened = false;
    bool documentOpened = false;
};
