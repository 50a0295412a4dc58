#pragma once
// The world of the indoor-data tests: the shipped master data, the empty
// user data and a new document filled from them as File > New does, open as
// the program's; the model (schedules, constructions, common conditions,
// rooms, formula evaluator) in the program's ProjectModel; a recording main
// window and scripted message boxes.

#include "model/ModelTestDocument.h"
#include "pages/PageTestDocument.h"
#include "support/FakeMainWindow.h"
#include "support/NewDocumentSteps.h"

#include "calc/AutumnSwitch.h"
#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"
#include "platform/widgets/FlexGrid.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

class IndoorTestDocument
{
public:
    IndoorTestDocument()
    {
        newdocument::InitNewDocument(file.document(), *clsDataMaster::Current(), *clsDataUser::Current());
        savedAutumn = AutumnSwitch;
        AutumnSwitch = false;
        Rebuild();
    }

    ~IndoorTestDocument()
    {
        ProjectModel::Current().Clear();
        ProjectModel::Current().Walls.reset();
        ProjectModel::Current().IndoorHeatSchedules.reset();
        ProjectModel::Current().ExpressionCalc.reset();
        AutumnSwitch = savedAutumn;
    }

    void Rebuild() { PageTestDocument::BuildModel(parts()); }

    bool SaveAndReopen()
    {
        PageTestDocument::SaveModel(parts());
        if (!file.saveAndReopen())
            return false;
        Rebuild();
        return true;
    }

    clsIndoorHeatSchedules& schedules() const { return *ProjectModel::Current().IndoorHeatSchedules; }
    clsDataDocument& document() const { return file.document(); }

    // Types a text into a cell as the user does: edit, type, commit.
    static void type(FlexGrid* g, int row, int col, const QString& text)
    {
        g->Select(row, col);
        g->EditCell();
        g->setEditText(text);
        g->CommitEdit();
    }

    QTemporaryDir dir;
    FakeMainWindow main;
    ModelTestDocument file;
    ScriptedMessageBox messages;
    // The settings, master and user data: opened last, closed first.
    PageTestDocument dataFiles{dir};

private:
    // Schedules, the formula evaluator, the catalogue, the common templates
    // and the rooms linked to both.
    static PageTestDocument::ModelParts parts()
    {
        PageTestDocument::ModelParts p;
        p.schedules = true;
        p.expressionCalc = true;
        p.walls = true;
        return p;
    }

    bool savedAutumn = false;
};
