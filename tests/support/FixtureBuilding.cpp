/*
 * Enters an office building into a new document through the model's own collections, computes its
 * room and system loads, and saves the document or loads the model of a saved one. Build goes from
 * data files to document to model, then enters constructions, templates and systems, whose IDs are
 * kept in Ids for the rooms that follow, and ends with the calculation and the write into the
 * tables. The master, user and document objects, the current heat schedules and the autumn switch
 * are program-wide, so two instances must not overlap: the end of one takes the data from the
 * other. A failed step returns false with its reason in m_Error, and in Build, Open and
 * Recalculate a message box shown along the way counts as a failure too.
 */
#include "support/FixtureBuilding.h"

#include "support/NewDocumentSteps.h"

#include "calc/AutumnSwitch.h"
#include "calc/CurrentIndoorHeatSchedules.h"
#include "calc/clsExpressionCalc.h"
#include "calc/clsLoadConditionData.h"
#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSets.h"
#include "data/clsDataAccess.h"
#include "data/clsDataDocument.h"
#include "data/clsDataMaster.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "data/modProjectModule.h"
#include "data/modUtilityMath.h"
#include "model/DraftDoorData.h"
#include "model/DraftWindowData.h"
#include "model/RoomLoadZone.h"
#include "model/WallLayerData.h"
#include "model/WallTypeID.h"
#include "model/clsIndoorHeatSchedules.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRoomWall.h"
#include "model/clsRoomWalls.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"
#include "platform/DaoRecordset.h"
#include "platform/ProgressBar.h"
#include "platform/ScriptedMessageBox.h"

#include <QFile>
#include <QStringList>

#include <array>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <type_traits>
#include <vector>

using modUtilityMath::NumberText;
using modUtilityMath::RoundOff;
using modUtilityMath::ValDouble;

namespace {

// Field, material and item names hold Japanese and Greek letters. Read as Latin-1, the two bytes
// of λ would become two characters and the field would not be found.
QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A number as a grid cell shows it with that many decimals.
QString Shown(double value, int decimals)
{
    // Rounds by the program's own rule first, so that the formatting has nothing left to round.
    // Trailing zeros stay: 12 with one decimal gives "12.0".
    return QString::number(RoundOff(value, decimals), 'f', decimals);
}

// Directions (code list 1001).
constexpr std::int32_t Horizontal = 2;
// The direction given to the piloti floors.
constexpr std::int32_t Shade = 1;
// Entries that face no outside direction (inner walls, floors between storeys, walls and slabs
// against the ground) carry 0, which is none of these values.
constexpr std::int32_t North = 3;
constexpr std::int32_t East = 5;
constexpr std::int32_t South = 7;
constexpr std::int32_t West = 9;

// A layer of a construction: a material of the master data by name and its
// thickness in mm (empty for a material of fixed resistance).
struct Layer
{
    // Must equal the Name in the master data character for character; a name that is not found
    // ends the build with an exception.
    const char* material;
    const char* thickness;
};

// The messages shown while a step ran, as one text.
QString shownText(const ScriptedMessageBox& messages)
{
    QStringList texts;
    for (const ScriptedMessageBox::Shown& m : messages.Messages())
        texts << m.prompt;
    return texts.join(QStringLiteral(" / "));
}

} // namespace

// The IDs the building refers to, given when the constructions, templates and
// systems are entered.
struct FixtureBuilding::Ids
{
    // 0 means not given yet. The building steps fill these in order, and buildRooms reads them, so
    // it has to come last.
    std::int32_t outerWall = 0, outerWallAlc = 0, roof = 0, roofLight = 0, piloti = 0, pilotiLight = 0;
    std::int32_t innerWall = 0, coreWall = 0, floor = 0, floorRaised = 0;
    std::int32_t basementWall = 0, basementWallLight = 0, slab = 0, slabHall = 0;
    std::int32_t glass = 0, glassReflective = 0, eaves = 0, eavesDeep = 0;
    std::int32_t officeTemplate = 0, meetingTemplate = 0;
    // Per storey (index 0 = ground floor): air-handling, perimeter and
    // interior system.
    std::array<std::int32_t, StoreyCount> ahu{}, perimeter{}, interior{};
    std::int32_t coreFactorID = 0; // temperature-difference factor of the core
};

// The two program-wide values are kept from before the first load, as loadModel overwrites both;
// the destructor puts them back.
FixtureBuilding::FixtureBuilding(const QString& ProgramFolder)
    : m_ProgramFolder(ProgramFolder), m_Ids(std::make_unique<Ids>()),
      m_SavedSchedules(CurrentIndoorHeatSchedules), m_SavedAutumn(AutumnSwitch)
{
}

FixtureBuilding::~FixtureBuilding()
{
    // The order matters: the snapshot was built on the document and on tables of the master data,
    // so it goes first, then the document, then the user and master data. dropModel also sets the
    // current schedules to null, so the saved pointer can be put back only after it.
    dropModel();
    clsDataDocument::SetCurrent(nullptr);
    clsDataUser::SetCurrent(nullptr);
    clsDataMaster::SetCurrent(nullptr);
    CurrentIndoorHeatSchedules = m_SavedSchedules;
    AutumnSwitch = m_SavedAutumn;
}

clsDataDocument* FixtureBuilding::Document() const
{
    // Ownership lies with the program-wide slot, not with this object. Null until newDocument or
    // Open has succeeded.
    return clsDataDocument::Current();
}

// --- Data files and model ----------------------------------------------------

bool FixtureBuilding::openDataFiles()
{
    // Lets Open follow Build on the same instance without copying and opening the files again. If
    // just one of the two is there, both are opened anew.
    if (clsDataMaster::Current() && clsDataUser::Current())
        return true;
    // Takes the new data object by value, so one that fails to open is destroyed on return and the
    // program-wide slot keeps what it had.
    auto open = [&](const char* name, auto file) {
        const QString copy = m_Folder.filePath(QLatin1String(name));
        // QFile::copy does not overwrite, so a copy left by an earlier call would make it fail.
        QFile::remove(copy);
        if (!QFile::copy(m_ProgramFolder + QLatin1Char('/') + QLatin1String(name), copy)) {
            m_Error = QStringLiteral("%1 is not in %2").arg(QLatin1String(name), m_ProgramFolder);
            return false;
        }
        // The copy takes over the permissions of its source; from a read-only program folder it
        // would come out read-only.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        if (!file->DataAccess().FileOpen(copy, false, false)) {
            m_Error = QStringLiteral("%1 does not open").arg(QLatin1String(name));
            return false;
        }
        // The class is taken from the argument: for a clsDataMaster pointer, *file has the type
        // clsDataMaster&, and without the reference it names the class whose static SetCurrent
        // receives the object.
        std::remove_reference_t<decltype(*file)>::SetCurrent(std::move(file));
        return true;
    };
    // Stops at the first failure, so m_Error names the file that failed first.
    return open("KelMaster.qvdat", std::make_unique<clsDataMaster>())
        && open("KelUserData.qvdat", std::make_unique<clsDataUser>());
}

bool FixtureBuilding::newDocument()
{
    // The program's template is copied as well, so the document is made from a file in this
    // object's own folder and the original stays untouched.
    const QString templateCopy = m_Folder.filePath(QStringLiteral("KelDocument.qvdat"));
    QFile::remove(templateCopy);
    if (!QFile::copy(m_ProgramFolder + QStringLiteral("/KelDocument.qvdat"), templateCopy)) {
        m_Error = QStringLiteral("KelDocument.qvdat is not in ") + m_ProgramFolder;
        return false;
    }
    QFile::setPermissions(templateCopy, QFile::ReadOwner | QFile::WriteOwner);
    auto created = std::make_unique<clsDataDocument>();
    if (!created->DataAccess().FileOpen(T("物件1"), true, false, templateCopy)) {
        m_Error = QStringLiteral("the new document does not open");
        return false;
    }
    // Has to come before the next line, where Document() reads the current document and the result
    // is dereferenced.
    clsDataDocument::SetCurrent(std::move(created));
    newdocument::InitNewDocument(*Document(), *clsDataMaster::Current(), *clsDataUser::Current());
    return true;
}

// The model of the open document, as the main window builds it at the load
// of a document: heat schedules, constructions, common templates (a document
// without one gets the first), rooms, systems.
void FixtureBuilding::loadModel()
{
    // The old model goes as a whole before new parts are made. Replacing the collections one by
    // one would leave the old rooms with pointers to walls and templates already destroyed.
    dropModel();
    clsDataDocument& document = *Document();
    clsDocumentGeneral general;
    AutumnSwitch = general.ValueBoolean(212);
    // The evaluator is made just when there is none; it holds nothing that is loaded from the
    // document here.
    if (!m_Model.ExpressionCalc)
        m_Model.ExpressionCalc = std::make_unique<clsExpressionCalc>();
    m_Model.IndoorHeatSchedules = std::make_unique<clsIndoorHeatSchedules>();
    m_Model.IndoorHeatSchedules->Load(document.rs室内発熱スケジュール, document.rs室内発熱スケジュール詳細);
    // A bare pointer to schedules the model owns; dropModel sets it to null when they go.
    CurrentIndoorHeatSchedules = m_Model.IndoorHeatSchedules.get();
    m_Model.Walls = std::make_unique<clsWalls>();
    m_Model.Walls->Load();
    m_Model.RoomCommons = std::make_unique<clsRoomCommons>();
    m_Model.RoomCommons->Load();
    if (m_Model.RoomCommons->Count() == 0) {
        // Modification marking is off while the template is added, so that loading a document does
        // not by itself mark it as changed. It must be switched on again afterwards, or later
        // edits would go unmarked.
        document.DataAccess().SetModifiedEnabled(false);
        auto first = m_Model.RoomCommons->NewItem();
        m_Model.RoomCommons->Update(first);
        first->SetName(T("共通室内条件(1)"));
        document.DataAccess().SetModifiedEnabled(true);
    }
    // The rooms get the evaluator, the constructions and the templates as plain pointers before
    // Load, since the records to be loaded refer to them. All of them stay owned by m_Model.
    m_Model.Rooms = std::make_unique<clsRooms>();
    m_Model.Rooms->SetExpressionCalc(m_Model.ExpressionCalc.get());
    m_Model.Rooms->SetWalls(m_Model.Walls.get());
    m_Model.Rooms->SetRoomCommons(m_Model.RoomCommons.get());
    // The sensible-heat increase factors before the rooms: a new factor
    // flags every room of the collection for recalculation, which a
    // document just opened must not be.
    m_Model.Rooms->SetInnerSHIncreaseCoefficient(1, general.ValueDouble(205));
    m_Model.Rooms->SetInnerSHIncreaseCoefficient(2, general.ValueDouble(206));
    m_Model.Rooms->Load();
    m_Model.SeriesSets = std::make_unique<clsSeriesSets>();
    m_Model.SeriesSets->Load();
    m_Model.SeriesSets->SetRooms(m_Model.Rooms.get());
}

void FixtureBuilding::dropModel()
{
    // The rooms hold a plain pointer to the snapshot, so it is taken from them before the snapshot
    // is destroyed. On the first load there are no rooms yet, hence the test.
    if (m_Model.Rooms)
        m_Model.Rooms->SetLoadConditionData(nullptr);
    m_Snapshot.reset();
    m_Model.Clear();
    CurrentIndoorHeatSchedules = nullptr;
}

bool FixtureBuilding::Build()
{
    // Stands in for the message boxes during the whole build, so a step that shows one does not
    // wait for an answer; what was shown is looked at in the end.
    ScriptedMessageBox messages;
    try {
        if (!openDataFiles() || !newDocument())
            return false;
        loadModel();
        // The design page is gone through with AreaPointID before anything is computed, because
        // the run later takes its snapshot from the document and from the site and temperature
        // tables of the master data. When the visit returns true, the rooms are flagged for
        // calculation.
        if (newdocument::VisitDesignPage(*Document(), *clsDataMaster::Current(), *clsDataUser::Current(),
                                         AreaPointID))
            m_Model.Rooms->SetLoadCalcNeedFlag(true);
        // Constructions, templates and systems come before the rooms, which take their IDs from
        // m_Ids; with the rooms first, those IDs would still be 0.
        buildConstructions();
        buildTemplates();
        buildSystems();
        buildRooms();
        if (!run())
            return false;
        // Reached only after both load runs succeeded. This fills the document's tables; a file is
        // written by Save.
        saveModel();
    } catch (const std::exception& e) {
        // The texts thrown here are built from UTF-8 literals, some with Japanese material names,
        // so they are read back as UTF-8.
        m_Error = QString::fromUtf8(e.what());
        return false;
    }
    // A build that ran to its end but showed a message is still a failure: a user would have been
    // stopped by it.
    if (!messages.Messages().isEmpty()) {
        m_Error = shownText(messages);
        return false;
    }
    return true;
}

bool FixtureBuilding::Save(const QString& FileName)
{
    ScriptedMessageBox messages;
    bool written = false;
    // FileSaveAs answers twice, by its return value and through written, and both must be true.
    // Without a document the test stops before the call, and the error then carries no message
    // text. A message shown during a successful save does not make it fail.
    if (!Document() || !Document()->DataAccess().FileSaveAs(FileName, written, false, true) || !written) {
        m_Error = QStringLiteral("the document was not written: ") + shownText(messages);
        return false;
    }
    return true;
}

bool FixtureBuilding::Open(const QString& FileName)
{
    ScriptedMessageBox messages;
    // The earlier model and document are given up before the file is tried, so a failed Open does
    // not bring them back. The model goes first because its snapshot was built on the document.
    dropModel();
    clsDataDocument::SetCurrent(nullptr);
    if (!openDataFiles())
        return false;
    auto opened = std::make_unique<clsDataDocument>();
    if (!opened->DataAccess().FileOpen(FileName, false, false)) {
        m_Error = QStringLiteral("the document does not open: ") + shownText(messages);
        return false;
    }
    // Made current only once it is open, and before loadModel, which reads the current document.
    clsDataDocument::SetCurrent(std::move(opened));
    try {
        // Loads without computing: there is no snapshot and no new result until Recalculate is
        // called.
        loadModel();
    } catch (const std::exception& e) {
        m_Error = QString::fromUtf8(e.what());
        return false;
    }
    if (!messages.Messages().isEmpty()) {
        m_Error = shownText(messages);
        return false;
    }
    return true;
}

// Works on ProjectModel::Current() and not on m_Model, so this building's model must have been
// lent to it (see CurrentProjectModel) before the call; Rooms and SeriesSets are dereferenced
// without a test.
void FixtureBuilding::ChooseWholeBook()
{
    // Holds until the next loadModel, which reads the switch from the document again.
    AutumnSwitch = true;
    clsDocumentGeneral general;
    // A list is given as one text with commas: four entries for value 203, a single one for value
    // 204.
    general.SetValueText(203, QStringLiteral("9,12,14,16"));
    general.SetValueText(204, QStringLiteral("9"));
    for (const auto& room : *ProjectModel::Current().Rooms)
        room->SetPrintSelect(true);
    for (const auto& system : *ProjectModel::Current().SeriesSets)
        system->SetPrintSelected(true);
}

bool FixtureBuilding::Recalculate()
{
    ScriptedMessageBox messages;
    // All rooms are flagged, so the run computes the whole building and not just rooms changed
    // since the last run.
    m_Model.Rooms->SetLoadCalcNeedFlag(true);
    if (!run())
        return false;
    if (!messages.Messages().isEmpty()) {
        m_Error = shownText(messages);
        return false;
    }
    return true;
}

// Tool > Recalculate: a snapshot of the document's inputs, the room-load run
// over the flagged rooms and the system-load run. The snapshot is kept for
// the detail getters of the rooms.
bool FixtureBuilding::run()
{
    clsDataMaster& master = *clsDataMaster::Current();
    // The assignment below destroys the old snapshot, so the rooms must have let go of it by then.
    m_Model.Rooms->SetLoadConditionData(nullptr);
    m_Snapshot = std::make_unique<clsLoadConditionData>(*Document(), &master.rs地点, &master.rs設計用温湿度);
    m_Model.Rooms->SetLoadConditionData(m_Snapshot.get());
    RecordingProgressBar bar;
    m_Model.Rooms->LoadCalc(&bar);
    // The result of LoadCalc is read from the flags: a room that was computed is no longer
    // counted, so any number other than 0 means that the run stopped early or skipped rooms.
    if (const std::int32_t left = m_Model.Rooms->LoadCalcNeedCount(); left != 0) {
        m_Error = QStringLiteral("the room-load run left %1 rooms uncomputed").arg(left);
        return false;
    }
    // The systems come second because they are computed from the rooms handed to them here, whose
    // loads the run above has just brought up to date.
    m_Model.SeriesSets->SetRooms(m_Model.Rooms.get());
    if (!m_Model.SeriesSets->CalculateLoads(bar)) {
        m_Error = QStringLiteral("the system-load run failed");
        return false;
    }
    return true;
}

// File > Save writes what the pages hold into the document's tables.
void FixtureBuilding::saveModel()
{
    m_Model.Walls->Save();
    m_Model.RoomCommons->Save();
    m_Model.Rooms->Save();
    m_Model.SeriesSets->Save();
    // Marks the document as changed explicitly, so it counts as unsaved until Save writes it.
    Document()->DataAccess().SetModified(true);
}

// --- Constructions -----------------------------------------------------------

void FixtureBuilding::buildConstructions()
{
    clsWalls& walls = *m_Model.Walls;
    clsDataMaster& master = *clsDataMaster::Current();

    // The constructions page: a construction of a kind with the page's
    // defaults (surface coefficients 23 outside, 9 inside; none on the
    // ground side), its layers from the master material list, and Rt and K
    // of every season from the layers.
    auto layered = [&](int kind, const char* name, int etdType, std::initializer_list<Layer> layers) {
        // Makes one construction from its list of layers and returns its ID. The order of the list
        // is the order of the layers, outside first for outer walls: OW-01 begins with its tiles
        // and ends with plasterboard.
        auto w = walls.NewItem();
        w->SetWallTypeID(kind);
        w->SetName(T(name));
        // The three kinds that meet the outside air. They alone get 23 as their first coefficient
        // and an ETD type; the others get 9 and leave etdType unused.
        const bool outer = kind == WallTypeOuterWall || kind == WallTypeRoof || kind == WallTypePilotiFloor;
        const bool ground = kind == WallTypeUndergroundWall || kind == WallTypeSlabOnGrade;
        if (outer)
            w->SetETDWallTypeID(etdType);
        for (int s = 1; s <= clsWall::SeasonCount; ++s) {
            w->Setα1(s, outer ? T("23") : T("9"));
            w->Setα2(s, ground ? QString() : T("9"));
        }
        double sumR = 0;
        for (const Layer& l : layers) {
            // A clone has its own position, so the search does not move the record that other
            // users of the shared table stand on.
            DaoRecordset materials = master.rs壁体材料.Clone();
            materials.SetIndex(T("Order"));
            // Finds the first material whose order number is 0 or more, then walks on by name. If
            // two materials have the same name, the one earlier in that order is taken.
            materials.Seek(T(">="), 0);
            while (!materials.Eof() && materials[T("Name")].Value().ToText() != T(l.material))
                materials.MoveNext();
            if (materials.Eof())
                throw std::runtime_error(std::string("no material ") + l.material + " in the master data");
            WallLayerData layer;
            layer.BelongID = 1;
            layer.MaterialID = materials[T("ID")].ToLong();
            layer.Name = T(l.material);
            layer.Thick = T(l.thickness);
            layer.λ = materials[T("λ")].Value().ToText();
            layer.R = materials[T("R")].Value().ToText();
            layer.PictureFileTitle = materials[T("PictureFileTitle")].Value().ToText();
            materials.Close();
            // The resistance is computed as soon as a thickness or a conductivity is given. When
            // both are empty, as is meant for an air space, the fixed resistance of the master
            // data stays.
            if (!layer.Thick.isEmpty() || !layer.λ.isEmpty())
                layer.R = Shown(modProjectModule::LayerResistance(layer.Thick, layer.λ), 4);
            // Adds the resistance as text already rounded to four decimals, so the total agrees
            // with the sum of the figures shown for the layers.
            sumR += ValDouble(layer.R);
            w->AddLayer(layer);
        }
        for (int s = 1; s <= clsWall::SeasonCount; ++s) {
            double totalR = 0;
            double k = 0;
            // Fills totalR and k by reference. The layers' sum is the same for all seasons and so
            // are the coefficients set above, so the seasons of one construction come out equal.
            modProjectModule::CalcUValue(ground, ValDouble(w->α1(s)), ValDouble(w->α2(s)), sumR, totalR, k);
            w->SetRt(s, Shown(totalR, 4));
            w->SetK(s, Shown(k, 2));
        }
        // Hands the construction to the collection; buildRooms later finds it there by the ID
        // returned here.
        walls.Update(w);
        return w->ID();
    };

    Ids& id = *m_Ids;
    // The air space is written with an empty thickness, which differs from "0": an empty text is
    // what lets its fixed resistance be used.
    id.outerWall = layered(WallTypeOuterWall, "OW-01 RC外壁", 3,
                           {{"タイル", "10"}, {"セメント・モルタル", "20"}, {"コンクリート", "150"},
                            {"押出法ポリスチレンフォーム保温板3種", "25"}, {"非密閉中空層", ""},
                            {"せっこうボード", "12.5"}});
    id.outerWallAlc = layered(WallTypeOuterWall, "OW-02 ALC外壁", 2,
                              {{"軽量気泡コンクリートパネル(ALCパネル)", "100"},
                               {"吹付け硬質ウレタンフォームA種1", "25"}, {"非密閉中空層", ""},
                               {"せっこうボード", "12.5"}});
    id.roof = layered(WallTypeRoof, "RW-01 RC屋根", 4,
                      {{"コンクリート", "60"}, {"押出法ポリスチレンフォーム保温板3種", "50"},
                       {"アスファルト類", "10"}, {"コンクリート", "150"}, {"非密閉中空層", ""},
                       {"ロックウール化粧吸音板", "12"}});
    id.roofLight = layered(WallTypeRoof, "RW-02 軽量屋根", 3,
                           {{"セメント・モルタル", "30"}, {"押出法ポリスチレンフォーム保温板3種", "50"},
                            {"軽量コンクリート(軽量1種)", "120"}, {"非密閉中空層", ""},
                            {"せっこうボード", "9.5"}});
    id.piloti = layered(WallTypePilotiFloor, "PLT-01 ピロティ床", 3,
                        {{"吹付けロックウール", "30"}, {"コンクリート", "150"}, {"セメント・モルタル", "30"},
                         {"ビニル系床材", "3"}});
    id.pilotiLight = layered(WallTypePilotiFloor, "PLT-02 ピロティ床 (断熱材)", 3,
                             {{"硬質ウレタンフォーム保温板2種1号", "25"}, {"コンクリート", "180"},
                              {"カーペット類", "7"}});
    // From here on the ETD type is 0: these kinds do not meet the outside air, and layered does
    // not pass the number on.
    id.innerWall = layered(WallTypeInnerWall, "IW-01 間仕切壁", 0,
                           {{"せっこうボード", "12.5"}, {"非密閉中空層", ""}, {"せっこうボード", "12.5"}});
    id.coreWall = layered(WallTypeInnerWall, "IW-02 コア壁 RC", 0,
                          {{"せっこうプラスター", "10"}, {"コンクリート", "150"}, {"せっこうプラスター", "10"}});
    id.floor = layered(WallTypeCeilingFloor, "CF-01 床・天井", 0,
                       {{"カーペット類", "7"}, {"コンクリート", "150"}, {"非密閉中空層", ""},
                        {"ロックウール化粧吸音板", "12"}});
    id.floorRaised = layered(WallTypeCeilingFloor, "CF-02 OAフロア", 0,
                             {{"カーペット類", "7"}, {"パーティクルボード", "30"}, {"非密閉中空層", ""},
                              {"コンクリート", "150"}, {"非密閉中空層", ""}, {"せっこうボード", "9.5"}});
    // The ground counts as part of the construction: 1000 mm of soil is the first layer of the
    // underground walls and the slabs, and its resistance goes into their sum.
    id.basementWall = layered(WallTypeUndergroundWall, "GW-01 地下外壁", 0,
                              {{"土壌", "1000"}, {"コンクリート", "200"}, {"押出法ポリスチレンフォーム保温板3種", "25"},
                               {"せっこうボード", "12.5"}});
    id.basementWallLight = layered(WallTypeUndergroundWall, "GW-02 地下外壁 (断熱なし)", 0,
                                   {{"土壌", "1000"}, {"コンクリート", "250"}, {"セメント・モルタル", "20"}});
    id.slab = layered(WallTypeSlabOnGrade, "GF-01 土間床", 0,
                      {{"土壌", "1000"}, {"砂利", "100"}, {"押出法ポリスチレンフォーム保温板3種", "25"},
                       {"コンクリート", "150"}, {"ビニル系床材", "3"}});
    id.slabHall = layered(WallTypeSlabOnGrade, "GF-02 土間床 (石張り)", 0,
                          {{"土壌", "1000"}, {"砂利", "100"}, {"コンクリート", "150"},
                           {"セメント・モルタル", "30"}, {"岩石", "30"}});

    // Window glass as the glass page sets it: a class of the master data
    // with a light blind closed in every season (SC of the blind column,
    // K with the blind).
    auto glass = [&](std::int32_t classID, const char* name) {
        DaoRecordset classes = master.rsガラス種別.Clone();
        // An exact search by class ID, unlike the walk by name for the materials; a missing class
        // ends the build.
        classes.SetIndex(T("Main"));
        classes.Seek(T("="), classID);
        if (classes.NoMatch())
            throw std::runtime_error("no glass class in the master data");
        auto g = walls.NewItem();
        g->SetWallTypeID(WallTypeWindowGlass);
        g->SetName(T(name));
        g->SetGlassClassID(classes[T("ID")].ToLong());
        g->SetGlassClassName(classes[T("Name")].Value().ToText());
        g->SetGlassTypeID(classes[T("GlassTypeID")].ToLong());
        g->SetNetGlassRate(T("0.85"));
        g->SetBlindTypeID(1);
        for (int s = 1; s <= clsWall::SeasonCount; ++s) {
            // Season 3 is winter (the templates give it 22 °C), and its SC is left unset. K is set
            // for all seasons.
            if (s != 3)
                g->SetSC(s, Shown(ValDouble(classes[T("SC2")].Value().ToText()), 2));
            g->SetK(s, Shown(ValDouble(classes[T("K2")].Value().ToText()), 2));
        }
        classes.Close();
        walls.Update(g);
        return g->ID();
    };
    id.glass = glass(1, "OG-01 透明ガラス");
    id.glassReflective = glass(10, "OG-02 熱線反射ガラス");

    // Eaves only (shape 4): height from the sill to the eaves H, eaves above
    // the window head h2, window height Lo and depth wo, in mm.
    auto eaves = [&](const char* name, const char* H, const char* h2, const char* Lo, const char* wo) {
        // The four measures go into values 4 to 7 in the order of the parameters, as text in mm.
        auto e = walls.NewItem();
        e->SetWallTypeID(WallTypeEaves);
        e->SetName(T(name));
        e->SetGlassRoofTypeID(4);
        e->SetGlassRoofValue(4, T(H));
        e->SetGlassRoofValue(5, T(h2));
        e->SetGlassRoofValue(6, T(Lo));
        e->SetGlassRoofValue(7, T(wo));
        walls.Update(e);
        return e->ID();
    };
    // The measures fit together: H is h2 plus Lo, here 300 + 1500 = 1800 and below 300 + 1800 =
    // 2100. The window heights are those of the rooms: 1.5 m for the meeting rooms under these
    // eaves, 1.8 m for the south offices under the deep ones. A change of a window height in
    // buildRooms has to be followed here.
    id.eaves = eaves("E-01 庇 600", "1800", "300", "1500", "600");
    id.eavesDeep = eaves("E-02 庇 1000", "2100", "300", "1800", "1000");
}

// --- Common templates --------------------------------------------------------

void FixtureBuilding::buildTemplates()
{
    clsRoomCommons& commons = *m_Model.RoomCommons;
    clsDataDocument& document = *Document();

    std::int32_t scheduleID = 0;
    QString found;
    // scheduleID is filled by reference; found has to be passed, but is not used afterwards.
    if (!m_Model.IndoorHeatSchedules->FindName(T("事務室"), scheduleID, found))
        throw std::runtime_error("no heat schedule 事務室 in the new document");
    // Looks up an occupant activity by its exact name. 0 serves as "not found", and if the name
    // came twice the later record would count.
    auto workState = [&](const char* name) {
        DaoRecordset heat = document.rs人体発生熱.Clone();
        std::int32_t id = 0;
        // Moving to the first record of an empty recordset is an error in DAO, so the count is
        // asked first.
        if (heat.RecordCount() > 0)
            for (heat.MoveFirst(); !heat.Eof(); heat.MoveNext())
                if (heat[T("Name")].Value().ToText() == T(name))
                    id = heat[T("ID")].ToLong();
        heat.Close();
        if (id == 0)
            throw std::runtime_error(std::string("no occupant heat ") + name + " in the new document");
        return id;
    };
    const std::int32_t officeWork = workState("事務所業務");

    // Office hours 8-18 h, closed on the pause days of an office; 26 °C /
    // 50 % in summer, 22 °C / 40 % in winter; 0.2 air changes.
    auto common = [&](clsRoomCondition& c, const char* density, const char* light, const char* appliances) {
        // Value 1 is the start of the air conditioning and value 2 its end.
        c.SetAirConditioningTime(1, T("8"));
        c.SetAirConditioningTime(2, T("18"));
        c.SetAirConditioningPauseDayID(3);
        c.SetAirConditioningTypeID(0);
        c.SetIndoorHeatScheduleID(scheduleID);
        // Seasons 1 and 2 share the summer condition; season 3 below is winter.
        for (int s = 1; s <= 2; ++s) {
            c.SetRoomTempDB(s, T("26"));
            c.SetRoomTempRH(s, T("50"));
        }
        c.SetRoomTempDB(3, T("22"));
        c.SetRoomTempRH(3, T("40"));
        // Type 1 goes with the air changes set in the next two lines. The entrance hall switches
        // to type 2 and enters doors and windows instead.
        c.SetDraftCalcTypeID(1);
        c.SetDraftVentilationCount(1, T("0.2"));
        c.SetDraftVentilationCount(2, T("0.2"));
        c.SetLightDensity(1, T(light));
        c.SetHumanDensity(T(density));
        c.SetHumanWorkStateID(officeWork);
        c.SetApplianceValue(1, 1, T(appliances));
        c.SetFreshAirValue(1, T("25"));
        c.SetHeatExchangeAppStateID(0);
    };

    // The index starts at 1. loadModel has made sure that this template exists, so it is renamed
    // and filled instead of adding a second one beside it.
    auto office = commons.ItemByIndex(1);
    office->SetName(T("事務室"));
    common(*office->RoomCondition(), "0.15", "15", "15");
    commons.Update(office);
    m_Ids->officeTemplate = office->ID();

    // Differs from the office by a density of 0.5 against 0.15 and an appliance value of 5 against
    // 15; hours, temperatures and fresh air come from the same function.
    auto meeting = commons.NewItem();
    meeting->SetName(T("会議室"));
    common(*meeting->RoomCondition(), "0.5", "15", "5");
    commons.Update(meeting);
    m_Ids->meetingTemplate = meeting->ID();
}

// --- Systems -------------------------------------------------------------------

void FixtureBuilding::buildSystems()
{
    clsSeriesSets& systems = *m_Model.SeriesSets;
    Ids& id = *m_Ids;
    for (int storey = 0; storey < StoreyCount; ++storey) {
        // Storey 0 is called "1F". Its air-handling system takes over the system with ID 2 that
        // the new document already has; the other calls pass 0 and add a new one.
        const QString floor = QStringLiteral("%1F ").arg(storey + 1);
        // The new document's first system becomes the ground floor's.
        id.ahu[storey] = systems.Add(1, floor + T("空調機"), storey == 0 ? 2 : 0)->ID();
        // The perimeter and interior systems hang below the air-handling system of their storey,
        // so its ID must have been given first.
        id.perimeter[storey] = systems.Add(id.ahu[storey], floor + T("ペリメータ"), 0)->ID();
        id.interior[storey] = systems.Add(id.ahu[storey], floor + T("インテリア"), 0)->ID();
    }
    // Sorted once, after all systems are in: the perimeter and interior systems then stand with
    // the air-handling system they belong to.
    systems.SortByTree();
}

// --- Rooms ---------------------------------------------------------------------

void FixtureBuilding::buildRooms()
{
    clsRooms& rooms = *m_Model.Rooms;
    Ids& id = *m_Ids;

    // The stair and toilet core behind the concrete walls: an unconditioned
    // space taken at half the indoor-outdoor temperature difference.
    {
        // The factor is found by the text 0.5 in its name, since its ID is not known beforehand.
        // Without it the core walls would refer to ID 0, so its absence ends the build.
        DaoRecordset factors = Document()->rs非空調室条件_隣室温度差係数.Clone();
        if (factors.RecordCount() > 0)
            for (factors.MoveFirst(); !factors.Eof(); factors.MoveNext())
                if (factors[T("Name")].Value().ToText().contains(T("0.5")))
                    id.coreFactorID = factors[T("ID")].ToLong();
        factors.Close();
        if (id.coreFactorID == 0)
            throw std::runtime_error("no temperature-difference factor 0.5 in the new document");
    }

    // One line of a room's wall list. Lengths are in metres; for floors, ceilings and roofs, width
    // and height hold the room's width and depth. Eaves 0 means none.
    struct Entry
    {
        std::int32_t wall;
        std::int32_t direction;
        double width;
        double height;
        std::int32_t eaves = 0;
        bool core = false; // against the unconditioned core
    };
    // Decides three things in add: the roof construction on the top storey, the heat-storage zone,
    // and which systems serve the room.
    enum class Kind { Perimeter, Interior };

    // The interior offices look up the ID of a south office here, so the south offices have to be
    // added before them.
    std::map<QString, std::int32_t> numbers; // room number -> ID
    // Makes one room, from its measures and walls to its systems, and returns it. The wall list is
    // taken by value because floor and ceiling are appended to it. The function own changes what
    // differs from the template; it runs once the walls are in and before the room is handed to
    // the collection.
    auto add = [&](int storey, const QString& number, const char* name, int tmpl, double width, double depth, Kind kind,
                   std::vector<Entry> entries, const std::function<void(clsRoom&)>& own = {}) {
        const bool ground = storey == 0;
        const bool top = storey == StoreyCount - 1;
        const double storeyHeight = ground ? 4.2 : 3.8;
        const double ceiling = ground ? 3.0 : 2.7;
        auto room = rooms.NewItem();
        room->SetNumber(number);
        room->SetName(T(name));
        room->SetFloorName(QStringLiteral("%1F").arg(storey + 1));
        room->SetFloorHeight(Shown(storeyHeight, 1));
        // The floor area: an office of 12 m by 6 m gives 72.
        room->SetSpace(NumberText(RoundOff(width * depth, 2)));
        room->SetCeilingHeight(Shown(ceiling, 1));
        // The office template is the first in the collection and is left to the new room's
        // default; just another one has to be set.
        if (tmpl != id.officeTemplate)
            room->SetConditionClassID(tmpl);

        // Floor and ceiling: the ground slab or the floor over the storey
        // below; the roof or the floor of the storey above.
        if (ground)
            entries.push_back({std::string(name).find("エントランス") != std::string::npos ? id.slabHall : id.slab, 0,
                               width, depth});
        else
            entries.push_back({storey == 1 ? id.floor : id.floorRaised, 0, width, depth});
        // Top-storey rooms have the roof as their ceiling, the heavy one over perimeter rooms and
        // the light one over interior rooms. Below that the ceiling is the ordinary floor
        // construction, without a direction.
        if (top)
            entries.push_back({kind == Kind::Perimeter ? id.roof : id.roofLight, Horizontal, width, depth});
        else
            entries.push_back({id.floor, 0, width, depth});

        for (const Entry& e : entries) {
            auto entry = room->RoomWalls()->AddNew();
            entry->SetWallID(e.wall);
            entry->SetDirectionID(e.direction);
            entry->SetWidth(Shown(e.width, 1));
            entry->SetHeight(Shown(e.height, 1));
            // The gross area to one decimal: 12 m by 3.8 m gives 45.6. Space starts with the same
            // figure.
            entry->SetSpaceSubTotal(NumberText(RoundOff(e.width * e.height, 1)));
            entry->SetSpace(entry->SpaceSubTotal());
            if (e.eaves != 0)
                entry->SetGlassRoofID(e.eaves);
            // The kind is looked up through the ID, so a construction must be in the collection
            // before a room can use it.
            const std::int32_t kindOf = m_Model.Walls->Item(e.wall)->WallTypeID();
            if (kindOf == WallTypeOuterWall || kindOf == WallTypeRoof)
                entry->SetOuterWallGlassCalcID(1);
            // Says that the other side of the wall is the unconditioned core and gives it the 0.5
            // factor found above; other inner walls keep the defaults of a new entry.
            if (e.core) {
                entry->SetUnAirConRoomTypeIndex(0);
                entry->SetUnAirConRoomID(0, id.coreFactorID);
            }
        }
        // Runs after the whole list is in, since walls and windows are taken together and a list
        // may name the window before its wall, as the north offices do.
        room->RoomWalls()->CalcOuterWallGlassSpace();

        // An empty function tests as false, so rooms that follow their template pass no function.
        if (own)
            own(*room);

        // Directional heat storage: perimeter rooms 6 m deep; the interior
        // offices are linked to the south office in front of them below.
        room->SetDirHeatStoreZoneID(kind == Kind::Perimeter ? 1 : 2);
        if (kind == Kind::Perimeter)
            room->SetDirHeatStoreDepth(T("6"));

        // Systems: the directions of a perimeter room to the perimeter
        // system, the rest to the interior system.
        room->AdjustDirectionSeriesIDs();
        if (kind == Kind::Perimeter) {
            // A perimeter room belongs to two systems: the room as a whole to the interior one,
            // its directions to the perimeter one.
            room->SetSeriesID(RoomLoadZoneWhole, id.interior[storey]);
            room->SetSeriesID(RoomLoadZoneDirections, id.perimeter[storey]);
        } else {
            room->SetSeriesID(RoomLoadZoneWhole, id.interior[storey]);
        }
        // Comes after the system IDs are set, because the indexes are built from them.
        room->BuildSeriesIndexes();
        room->Volume(); // the rooms page shows the volume it computes
        rooms.Update(room);
        numbers[number] = room->ID();
        return room;
    };

    for (int storey = 0; storey < StoreyCount; ++storey) {
        const bool ground = storey == 0;
        // The same heights as in add, needed here for the wall entries: outer walls take the
        // storey height, inner walls the ceiling height. A change in one place has to be made in
        // the other.
        const double h = ground ? 4.2 : 3.8;
        const double ceiling = ground ? 3.0 : 2.7;
        const int f = storey + 1;
        // The storey counted from 1, then two digits: storey 0 with n = 1 gives 101, storey 1 with
        // n = 12 gives 212.
        auto num = [&](int n) { return QStringLiteral("%1%2").arg(f).arg(n, 2, 10, QLatin1Char('0')); };

        // South offices: 12 m of facade, a 10 m x 1.8 m window under the deep
        // eaves; the ground floor's first is the entrance hall.
        for (int i = 0; i < 3; ++i) {
            // The wall is entered with its full 12 m and the window in it as an entry of its own.
            std::vector<Entry> e{{id.outerWall, South, 12, h},
                                 {id.glass, South, 10, 1.8, id.eavesDeep},
                                 {id.innerWall, 0, 12, ceiling}}; // the corridor
            // The first office stands at the corner and has a second facade to the west, as long
            // as the room is deep.
            if (i == 0)
                e.push_back({id.outerWallAlc, West, 6, h});
            if (ground && i == 0) {
                add(storey, num(1), "エントランスホール", id.officeTemplate, 12, 6, Kind::Perimeter, e, [&](clsRoom& r) {
                    // Doors and windows: the door-opening method for the
                    // entrance doors, the crack-length method for the
                    // windows.
                    clsRoomCondition& c = *r.RoomCondition();
                    c.SetHumanDensity(T("0.1"));
                    c.SetApplianceValue(1, 1, T("2"));
                    c.SetDraftCalcTypeID(2);
                    DraftDoorData door;
                    door.Value = T("165");
                    door.DoorCount = T("1");
                    door.Note = T("風除室付き両開き扉");
                    c.DraftDoorAdd(2, door);
                    c.SetDraftWindowCalcTypeID(2);
                    DraftWindowData window;
                    window.ShapeID = 1;
                    window.AirtightnessID = 2;
                    window.WindVelocityID1 = 1;
                    window.WindVelocityID2 = 3;
                    window.Value1 = T("0.97");
                    window.Value2 = T("4.18");
                    window.Quantity = T("40");
                    c.DraftWindowAdd(2, window);
                });
                // The hall has taken number 101; going on would add an office with the same
                // number.
                continue;
            }
            if (storey == 1 && i == 0)
                e.push_back({id.piloti, Shade, 12, 3}); // over the entrance canopy
            add(storey, num(i + 1), "事務室", id.officeTemplate, 12, 6, Kind::Perimeter, e);
        }
        // North offices: a 10 m x 1.5 m window, no eaves; the ground floor is
        // banked with earth to 1.2 m.
        for (int i = 0; i < 3; ++i) {
            std::vector<Entry> e{{id.glass, North, 10, 1.5}, {id.innerWall, 0, 12, ceiling}};
            if (ground) {
                // The facade is split at the top of the earth bank: 4.2 - 1.2 = 3.0 m of outer
                // wall and 1.2 m of basement wall, which together give the storey height again.
                e.push_back({id.outerWall, North, 12, h - 1.2});
                e.push_back({id.basementWall, 0, 12, 1.2});
            } else {
                e.push_back({id.outerWall, North, 12, h});
            }
            if (i == 2)
                e.push_back({id.outerWallAlc, East, 6, h});
            add(storey, num(i + 4), "事務室", id.officeTemplate, 12, 6, Kind::Perimeter, e);
        }
        // Meeting rooms east and west: reflective glass under the shallow
        // eaves.
        add(storey, num(7), "会議室 (東)", id.meetingTemplate, 6, 12, Kind::Perimeter,
            {{id.outerWallAlc, East, 12, h}, {id.glassReflective, East, 8, 1.5, id.eaves},
             {id.innerWall, 0, 12, ceiling}});
        {
            std::vector<Entry> e{{id.glassReflective, West, 8, 1.5, id.eaves}, {id.innerWall, 0, 12, ceiling}};
            if (ground) {
                // The same split at 1.2 m as for the north offices, here with the basement wall
                // that has no insulation.
                e.push_back({id.outerWallAlc, West, 12, h - 1.2});
                e.push_back({id.basementWallLight, 0, 12, 1.2});
            } else {
                e.push_back({id.outerWallAlc, West, 12, h});
            }
            if (storey == 1)
                e.push_back({id.pilotiLight, Shade, 6, 4}); // over the bicycle shelter
            add(storey, num(8), "会議室 (西)", id.meetingTemplate, 6, 12, Kind::Perimeter, e);
        }
        // Interior offices, the corridor, the kitchenette and the store.
        for (int i = 0; i < 2; ++i) {
            auto room = add(storey, num(9 + i), "事務室 (内部)", id.officeTemplate, 12, 8, Kind::Interior,
                            {{id.innerWall, 0, 12, ceiling}, {id.innerWall, 0, 8, ceiling}});
            // Office 9 is linked to south office 2 and office 10 to south office 3 of the same
            // storey (109 to 102, 110 to 103), which leaves out number 1, on the ground floor the
            // entrance hall. The link is given as text.
            room->SetDirHeatStorePerimeterRoomIDs(QString::number(numbers[num(i + 2)]));
            room->SetDirHeatStoreDepth(T("8"));
            // add has already handed the room to the collection without the link and the depth, so
            // it is updated once more.
            rooms.Update(room);
        }
        // Of the corridor's walls, 12 m lie against the core and 24 m against rooms. Its own
        // settings replace the office's 15 for lighting and appliances by 8 and 0 and take away
        // the fresh air.
        add(storey, num(11), "廊下", id.officeTemplate, 24, 2, Kind::Interior,
            {{id.coreWall, 0, 12, ceiling, 0, true}, {id.innerWall, 0, 24, ceiling}}, [&](clsRoom& r) {
                clsRoomCondition& c = *r.RoomCondition();
                c.SetHumanDensity(T("0.05"));
                c.SetLightDensity(1, T("8"));
                c.SetApplianceValue(1, 1, T("0"));
                c.SetFreshAirValue(1, T("0"));
            });
        add(storey, num(12), "給湯室", id.officeTemplate, 6, 2, Kind::Interior,
            {{id.coreWall, 0, 2, ceiling, 0, true}, {id.innerWall, 0, 6, ceiling}}, [&](clsRoom& r) {
                clsRoomCondition& c = *r.RoomCondition();
                c.SetHumanDensity(T("0.1"));
                // Takes the place of the office template's 15; lighting and fresh air stay those
                // of an office.
                c.SetApplianceValue(1, 1, T("100"));
            });
        add(storey, num(13), "倉庫", id.officeTemplate, 6, 2, Kind::Interior,
            {{id.coreWall, 0, 2, ceiling, 0, true}, {id.innerWall, 0, 6, ceiling}}, [&](clsRoom& r) {
                clsRoomCondition& c = *r.RoomCondition();
                // Nobody stays in the store, so it has no occupants, appliances or fresh air, just
                // a low lighting value.
                c.SetHumanDensity(T("0"));
                c.SetLightDensity(1, T("5"));
                c.SetApplianceValue(1, 1, T("0"));
                c.SetFreshAirValue(1, T("0"));
            });
        // The one room the ground floor has beyond the thirteen of the other storeys.
        if (ground) {
            // The guard room beside the entrance, west facade.
            add(storey, num(14), "守衛室", id.officeTemplate, 3, 4, Kind::Perimeter,
                {{id.outerWallAlc, West, 4, h}, {id.glass, West, 2, 1.2}, {id.innerWall, 0, 3, ceiling}},
                [&](clsRoom& r) { r.RoomCondition()->SetHumanDensity(T("0.2")); });
        }
    }
    // The loop adds 13 rooms a storey and the guard room, so three storeys would give 3 x 13 + 1 =
    // 40. RoomCount has to follow when the layout changes; the exception ends the build otherwise.
    if (rooms.Count() != RoomCount)
        throw std::logic_error("the building has not the planned number of rooms");
}
