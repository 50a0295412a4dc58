#pragma once
// The world of the constructions-page tests: the shipped master data, the
// empty user data and a new document from the empty-document template, all
// open as the program's; the document's model (catalogue, common templates,
// rooms) in the program's ProjectModel as the main window builds it; a
// recording main window, scripted message boxes and settings in a private
// file. SaveAndReopen stores the model, writes the document into a file,
// opens that file and builds the model again, as File > Save and Open do.

#include "model/ModelTestDocument.h"
#include "pages/PageTestDocument.h"
#include "support/FakeMainWindow.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "ui/modEditFlexGrid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>

#include <memory>

class ConstructionsTestDocument
{
public:
    ConstructionsTestDocument()
    {
        savedAutumn = AutumnSwitch;
        AutumnSwitch = false;
        Rebuild();
        QGuiApplication::clipboard()->clear();
        modEditFlexGrid::CopyRowsClear();
        modEditFlexGrid::CopiedDataTitle.clear();
    }

    ~ConstructionsTestDocument()
    {
        ProjectModel::Current().Clear();
        ProjectModel::Current().Walls.reset();
        AutumnSwitch = savedAutumn;
    }

    // The model read afresh from the open document.
    void Rebuild() { PageTestDocument::BuildModel(parts()); }

    bool SaveAndReopen()
    {
        PageTestDocument::SaveModel(parts());
        if (!file.saveAndReopen())
            return false;
        Rebuild();
        return true;
    }

    clsWalls& walls() const { return *ProjectModel::Current().Walls; }
    clsRooms& rooms() const { return *ProjectModel::Current().Rooms; }
    clsDataDocument& document() const { return file.document(); }

    // A construction of a kind put into the catalogue.
    std::shared_ptr<clsWall> AddWall(int kind, const QString& name)
    {
        auto w = walls().NewItem();
        w->SetWallTypeID(kind);
        w->SetName(name);
        walls().Update(w);
        return w;
    }

    // A room whose one wall entry uses a construction (and an eave).
    std::shared_ptr<clsRoom> AddRoomUsing(int wallID, int glassRoofID = 0)
    {
        auto room = rooms().NewItem();
        room->SetNumber(QStringLiteral("101"));
        rooms().Update(room);
        auto entry = room->RoomWalls()->AddNew();
        entry->SetWallID(wallID);
        entry->SetDirectionID(7);
        entry->SetGlassRoofID(glassRoofID);
        return room;
    }

    QTemporaryDir dir;
    FakeMainWindow main;
    ModelTestDocument file;
    // Installed after the document's own, so that it answers.
    ScriptedMessageBox messages;
    // The settings, master and user data: opened last, closed first.
    PageTestDocument dataFiles{dir};

private:
    // The catalogue, the common templates and the rooms linked to both.
    static PageTestDocument::ModelParts parts()
    {
        PageTestDocument::ModelParts p;
        p.walls = true;
        return p;
    }

    bool savedAutumn = false;
};
