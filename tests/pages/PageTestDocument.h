#pragma once
// What the page tests' document worlds share: private copies of the shipped
// data files (master data, user data, the empty-document template) opened as
// the program's, the settings kept in a private file, and the program's model
// (ProjectModel::Current) built from the open document and saved into it as
// a document load and a save do. Each world picks the parts of the model it
// needs; the parts are built and saved in the same order every time.

#include "data/DataFilesTestSupport.h"

#include "calc/ProjectModel.h"
#include "calc/clsExpressionCalc.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsRegistry.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRooms.h"
#include "model/clsWalls.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <memory>

class PageTestDocument
{
public:
    // An object opens the settings in a file of Dir and the shipped master
    // and user data as the program's; its end closes them again. Declared
    // after the world's other members, so that it opens last and closes
    // first.
    explicit PageTestDocument(const QTemporaryDir& Dir)
    {
        OpenSettings(Dir);
        OpenDataFile<clsDataMaster>(Dir, "KelMaster.qvdat");
        OpenDataFile<clsDataUser>(Dir, "KelUserData.qvdat");
    }
    ~PageTestDocument()
    {
        clsDataUser::SetCurrent(nullptr);
        clsDataMaster::SetCurrent(nullptr);
        CloseSettings();
    }
    PageTestDocument(const PageTestDocument&) = delete;
    PageTestDocument& operator=(const PageTestDocument&) = delete;

    // The parts of the model a world builds and saves.
    struct ModelParts
    {
        bool schedules = false;      // indoor heat schedules
        bool expressionCalc = false; // the formula evaluator (built, not linked)
        bool walls = false;          // the construction catalogue, linked to the rooms
        bool commons = true;         // the common-condition templates
        bool rooms = true;
        // When not empty: the template made when the document has none.
        QString firstTemplate;
    };

    // The settings kept in a file of Dir; CloseSettings returns them to the
    // program's own store.
    static void OpenSettings(const QTemporaryDir& Dir)
    {
        clsRegistry::SetStorageFile(HKEY_CURRENT_USER, Dir.filePath(QStringLiteral("registry.ini")));
    }
    static void CloseSettings() { clsRegistry::SetStorageFile(HKEY_CURRENT_USER, QString()); }

    // A copy in Dir of a shipped data file (clsDataMaster, clsDataUser),
    // opened and installed as the program's. Expects the open to succeed.
    template <class DataFile>
    static DataFile* OpenDataFile(const QTemporaryDir& Dir, const char* Name)
    {
        bool opened = false;
        DataFile* file = OpenDataFile<DataFile>(Dir, Name, opened);
        EXPECT_TRUE(opened) << Name;
        return file;
    }
    // The same, telling whether the open succeeded instead of expecting it.
    template <class DataFile>
    static DataFile* OpenDataFile(const QTemporaryDir& Dir, const char* Name, bool& Opened)
    {
        const QString copy = Dir.filePath(QLatin1String(Name));
        QFile::copy(builtFile(Name), copy);
        auto file = std::make_unique<DataFile>();
        Opened = file->DataAccess().FileOpen(copy, false, false);
        DataFile::SetCurrent(std::move(file));
        return DataFile::Current();
    }

    // A new document "物件1" from a copy in Dir of the empty-document
    // template, installed as the program's open document. True when opened.
    static bool OpenNewDocument(const QTemporaryDir& Dir)
    {
        const QString templateCopy = Dir.filePath(QStringLiteral("KelDocument.qvdat"));
        QFile::copy(builtFile("KelDocument.qvdat"), templateCopy);
        auto created = std::make_unique<clsDataDocument>();
        const bool opened = created->DataAccess().FileOpen(QStringLiteral("物件1"), true, false, templateCopy);
        clsDataDocument::SetCurrent(std::move(created));
        return opened;
    }

    // The model read afresh from the open document.
    static void BuildModel(const ModelParts& Parts)
    {
        ProjectModel& m = ProjectModel::Current();
        clsDataDocument& document = *clsDataDocument::Current();
        m.Clear();
        if (Parts.schedules) {
            m.IndoorHeatSchedules = std::make_unique<clsIndoorHeatSchedules>();
            m.IndoorHeatSchedules->Load(document.rs室内発熱スケジュール, document.rs室内発熱スケジュール詳細);
        }
        if (Parts.expressionCalc)
            m.ExpressionCalc = std::make_unique<clsExpressionCalc>();
        if (Parts.walls)
            m.Walls = std::make_unique<clsWalls>();
        if (Parts.commons)
            m.RoomCommons = std::make_unique<clsRoomCommons>();
        if (Parts.rooms)
            m.Rooms = std::make_unique<clsRooms>();
        if (Parts.walls)
            m.Walls->Load();
        if (Parts.commons) {
            m.RoomCommons->Load();
            if (!Parts.firstTemplate.isEmpty() && m.RoomCommons->Count() == 0) {
                auto first = m.RoomCommons->NewItem();
                first->SetName(Parts.firstTemplate);
                m.RoomCommons->Update(first);
            }
        }
        if (Parts.rooms) {
            if (Parts.walls)
                m.Rooms->SetWalls(m.Walls.get());
            if (Parts.commons)
                m.Rooms->SetRoomCommons(m.RoomCommons.get());
            m.Rooms->Load();
        }
    }

    // The model's parts stored into the open document, as a save does.
    static void SaveModel(const ModelParts& Parts)
    {
        ProjectModel& m = ProjectModel::Current();
        clsDataDocument& document = *clsDataDocument::Current();
        if (Parts.schedules)
            m.IndoorHeatSchedules->Save(document.rs室内発熱スケジュール, document.rs室内発熱スケジュール詳細);
        if (Parts.walls)
            m.Walls->Save();
        if (Parts.commons)
            m.RoomCommons->Save();
        if (Parts.rooms)
            m.Rooms->Save();
    }
};
