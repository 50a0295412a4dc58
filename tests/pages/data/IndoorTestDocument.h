#pragma once
// The world of the indoor-data tests: the shipped master data, the empty
// user data and a new document filled from them as File > New does, open as
// the program's; the model (schedules, constructions, common conditions,
// rooms, formula evaluator) in the program's ProjectModel; a recording main
// window and scripted message boxes.

#include "data/DataFilesTestSupport.h"
#include "model/ModelTestDocument.h"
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
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, dir.filePath(QStringLiteral("registry.ini")));
        open<clsDataMaster>("KelMaster.qvdat");
        open<clsDataUser>("KelUserData.qvdat");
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
        clsDataUser::SetCurrent(nullptr);
        clsDataMaster::SetCurrent(nullptr);
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString());
    }

    void Rebuild()
    {
        ProjectModel& model = ProjectModel::Current();
        model.Clear();
        model.IndoorHeatSchedules = std::make_unique<clsIndoorHeatSchedules>();
        model.IndoorHeatSchedules->Load(document().rs室内発熱スケジュール, document().rs室内発熱スケジュール詳細);
        model.ExpressionCalc = std::make_unique<clsExpressionCalc>();
        model.Walls = std::make_unique<clsWalls>();
        model.RoomCommons = std::make_unique<clsRoomCommons>();
        model.Rooms = std::make_unique<clsRooms>();
        model.Walls->Load();
        model.RoomCommons->Load();
        model.Rooms->SetWalls(model.Walls.get());
        model.Rooms->SetRoomCommons(model.RoomCommons.get());
        model.Rooms->Load();
    }

    bool SaveAndReopen()
    {
        ProjectModel& model = ProjectModel::Current();
        model.IndoorHeatSchedules->Save(document().rs室内発熱スケジュール, document().rs室内発熱スケジュール詳細);
        model.Walls->Save();
        model.RoomCommons->Save();
        model.Rooms->Save();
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

private:
    template <class DataFile>
    void open(const char* name)
    {
        const QString copy = dir.filePath(QLatin1String(name));
        QFile::copy(builtFile(name), copy);
        auto data = std::make_unique<DataFile>();
        EXPECT_TRUE(data->DataAccess().FileOpen(copy, false, false)) << name;
        DataFile::SetCurrent(std::move(data));
    }

    bool savedAutumn = false;
};
