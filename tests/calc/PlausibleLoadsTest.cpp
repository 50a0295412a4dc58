// A new document made from the shipped data files, with one office room in
// Tokyo built as a user builds it, computes loads of the size and shape that
// a building-services engineer expects: the whole path from the master data
// through File > New, the design-conditions page, the constructions, the
// common indoor condition and the rooms page to the room-load run. The same
// office in other weather districts shows that each computes with its own
// climate.
#include "support/NewDocumentSteps.h"

#include "data/DataFilesTestSupport.h"

#include "calc/AutumnSwitch.h"
#include "calc/CurrentIndoorHeatSchedules.h"
#include "calc/clsExpressionCalc.h"
#include "calc/clsLoadConditionData.h"
#include "calc/clsRoomLoad.h"
#include "data/clsDataDocument.h"
#include "data/clsDataUser.h"
#include "data/clsDocumentGeneral.h"
#include "data/modUtilityMath.h"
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
#include "platform/ProgressBar.h"
#include "platform/ScriptedMessageBox.h"
#include "data/modProjectModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using modUtilityMath::RoundOff;
using modUtilityMath::ValDouble;

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// A number as a grid shows it with that many decimals.
QString Shown(double value, int decimals)
{
    return QString::number(RoundOff(value, decimals), 'f', decimals);
}

// The shipped master data, the empty user data and a new document made from
// the empty-document template by File > New, all open as the program's.
class NewDocument : public ::testing::Test
{
protected:
    void SetUp() override
    {
        master = &open<clsDataMaster>("KelMaster.qvdat");
        user = &open<clsDataUser>("KelUserData.qvdat");
        newDocument();
    }

    // File > New: a new open document from the empty-document template,
    // replacing the open one.
    void newDocument()
    {
        // a template copy of its own: the open document keeps its template in use
        const QString templateCopy = dir.filePath(QStringLiteral("KelDocument%1.qvdat").arg(++documents));
        QFile::copy(builtFile("KelDocument.qvdat"), templateCopy);
        auto created = std::make_unique<clsDataDocument>();
        ASSERT_TRUE(created->DataAccess().FileOpen(T("物件1"), true, false, templateCopy));
        clsDataDocument::SetCurrent(std::move(created));
        document = clsDataDocument::Current();
        newdocument::InitNewDocument(*document, *master, *user);
    }

    void TearDown() override
    {
        clsDataDocument::SetCurrent(nullptr);
        clsDataUser::SetCurrent(nullptr);
        clsDataMaster::SetCurrent(nullptr);
    }

    template <class DataFile>
    DataFile& open(const char* name)
    {
        const QString copy = dir.filePath(QLatin1String(name));
        QFile::copy(builtFile(name), copy);
        auto file = std::make_unique<DataFile>();
        EXPECT_TRUE(file->DataAccess().FileOpen(copy, false, false)) << name;
        DataFile::SetCurrent(std::move(file));
        return *DataFile::Current();
    }

    // The rows of a document table under DataID 0.
    static qint64 ownRows(const DaoRecordset& table)
    {
        DaoRecordset rs = table.Clone();
        qint64 n = 0;
        if (rs.RecordCount() > 0)
            for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                n += rs[T("DataID")].ToLong() == 0 ? 1 : 0;
        rs.Close();
        return n;
    }

    QTemporaryDir dir;
    int documents = 0;
    ScriptedMessageBox messages;
    clsDataMaster* master = nullptr;
    clsDataUser* user = nullptr;
    clsDataDocument* document = nullptr;
};

// A new document holds no weather district of its own, so the design page
// applies the district of a fresh installation (Tokyo) and stores its
// climate data as the document's. The master data's defaults once named the
// district themselves: the page then took the district as stored, showed
// the new document's empty climate tables and stored nothing, and every
// load was computed for 0 °C outdoors without sun.
TEST_F(NewDocument, TheDesignPageStoresTokyosClimateAsTheDocumentsOwn)
{
    EXPECT_TRUE(clsDocumentGeneral().ValueText(102).isEmpty());
    EXPECT_EQ(ownRows(document->rs設計用温湿度時刻別), 0);

    ASSERT_TRUE(newdocument::VisitDesignPage(*document, *master, *user));

    clsDocumentGeneral general;
    EXPECT_EQ(general.ValueLong(102), 13000);
    EXPECT_EQ(general.ValueText(103), T("東京"));
    EXPECT_DOUBLE_EQ(general.ValueDouble(104), 35.42);
    for (std::int32_t item = 303; item <= 308; ++item)
        EXPECT_EQ(general.ValueLong(item), 13000) << item;
    // Every family's grid went into the document: 6 hourly rows, 30 glass,
    // 4 sun-position and 22 sun-angle rows, 60 ETD rows, one ground row and
    // one (empty: the master data has none) heat-storage row.
    const std::pair<const DaoRecordset*, qint64> counts[] = {
        {&document->rs設計用温湿度, 1},      {&document->rs設計用温湿度時刻別, 6},
        {&document->rsガラス窓標準日射熱取得, 30}, {&document->rs太陽位置, 4},
        {&document->rs見掛けの太陽高度の正接と方位角, 22}, {&document->rs実効温度差ETD, 60},
        {&document->rs設計用地中温度, 1},    {&document->rs方位蓄熱負荷の特性値, 1}};
    for (const auto& [table, rows] : counts)
        EXPECT_EQ(ownRows(*table), rows) << table->Name().toStdString();

    // The page's daily-variation rule on Tokyo's design day gives the
    // master data's own hourly table of Tokyo, value for value.
    DaoRecordset mine = document->rs設計用温湿度時刻別.Clone();
    mine.SetIndex(T("Main"));
    DaoRecordset shipped = master->rs設計用温湿度時刻別.Clone();
    shipped.SetIndex(T("Main"));
    for (int season = 1; season <= 3; ++season) {
        for (int type = 1; type <= 2; ++type) {
            mine.Seek(T("="), 0, season, type);
            shipped.Seek(T("="), 13000, season, type);
            ASSERT_FALSE(mine.NoMatch() || shipped.NoMatch());
            for (int h = 1; h <= 24; ++h) {
                const QString field = QStringLiteral("Value%1").arg(h);
                EXPECT_DOUBLE_EQ(ValDouble(mine[field].Value().ToText()), ValDouble(shipped[field].Value().ToText()))
                    << "season " << season << " type " << type << " hour " << h;
            }
        }
    }
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// --- The office ------------------------------------------------------------

// A layer of a construction: a material of the master data by name and its
// thickness in mm (empty for a material of fixed resistance).
struct Layer
{
    const char* material;
    const char* thickness;
};

// A 10 m x 8 m office on a middle floor of a building (floor height
// 3.6 m, ceiling 2.7 m): the south facade is its only outer surface, with an
// 8 m x 1.5 m window under 600 mm eaves; the other three walls face offices
// and the corridor, all conditioned, and conditioned floors lie above and
// below. Indoor 26 °C / 50 % in summer and 22 °C / 40 % in winter from 8 to
// 18 h; 0.15 occupants per m² doing office work, fluorescent lighting
// 15 W/m², appliances 15 W/m², outdoor air 25 m³/h per occupant, 0.2 air
// changes of infiltration, the heat schedule of an office; no share of the
// internal gains counted against heating (the master data's default).
// build() puts it into the open new document in the weather district of a
// location and computes its loads.
class Office : public NewDocument
{
protected:
    void SetUp() override
    {
        NewDocument::SetUp();
        savedSchedules = CurrentIndoorHeatSchedules;
        savedAutumn = AutumnSwitch;
    }

    void TearDown() override
    {
        dropModel();
        CurrentIndoorHeatSchedules = savedSchedules;
        AutumnSwitch = savedAutumn;
        NewDocument::TearDown();
    }

    void build(std::int32_t district)
    {
        loadModel();
        if (newdocument::VisitDesignPage(*document, *master, *user, district))
            rooms->SetLoadCalcNeedFlag(true);
        buildConstructions();
        setCommonCondition();
        buildRoom();
        run();
    }

    // The same office in another district: a new document, built again.
    void rebuild(std::int32_t district)
    {
        dropModel();
        newDocument();
        build(district);
    }

    // The model of the document, as the main window builds it at the load of
    // a document (a new one included).
    void loadModel()
    {
        clsDocumentGeneral general;
        AutumnSwitch = general.ValueBoolean(212);
        schedules->Load(document->rs室内発熱スケジュール, document->rs室内発熱スケジュール詳細);
        CurrentIndoorHeatSchedules = schedules.get();
        walls->Load();
        commons->Load();
        if (commons->Count() == 0) {
            document->DataAccess().SetModifiedEnabled(false);
            auto first = commons->NewItem();
            commons->Update(first);
            first->SetName(T("共通室内条件(1)"));
            document->DataAccess().SetModifiedEnabled(true);
        }
        rooms->SetExpressionCalc(&evaluator);
        rooms->SetWalls(walls.get());
        rooms->SetRoomCommons(commons.get());
        rooms->Load();
        rooms->SetInnerSHIncreaseCoefficient(1, general.ValueDouble(205));
        rooms->SetInnerSHIncreaseCoefficient(2, general.ValueDouble(206));
    }

    // The constructions page: a new construction of a kind with the page's
    // defaults, its layers from the master material list, and Rt and K of
    // every season from the layers.
    int addLayered(int kind, const char* name, std::initializer_list<Layer> layers)
    {
        auto w = walls->NewItem();
        w->SetWallTypeID(kind);
        w->SetName(T(name));
        const bool outer = kind == WallTypeOuterWall || kind == WallTypeRoof || kind == WallTypePilotiFloor;
        const bool ground = kind == WallTypeUndergroundWall || kind == WallTypeSlabOnGrade;
        if (outer)
            w->SetETDWallTypeID(3);
        for (int s = 1; s <= 3; ++s) {
            w->Setα1(s, outer ? T("23") : T("9"));
            w->Setα2(s, ground ? QString() : T("9"));
        }
        double sumR = 0;
        for (const Layer& l : layers) {
            DaoRecordset materials = master->rs壁体材料.Clone();
            materials.SetIndex(T("Order"));
            materials.Seek(T(">="), 0);
            while (!materials.Eof() && materials[T("Name")].Value().ToText() != T(l.material))
                materials.MoveNext();
            EXPECT_FALSE(materials.Eof()) << l.material;
            if (materials.Eof())
                continue;
            WallLayerData layer;
            layer.BelongID = 1;
            layer.MaterialID = materials[T("ID")].ToLong();
            layer.Name = T(l.material);
            layer.Thick = T(l.thickness);
            layer.λ = materials[T("λ")].Value().ToText();
            layer.R = materials[T("R")].Value().ToText();
            layer.PictureFileTitle = materials[T("PictureFileTitle")].Value().ToText();
            materials.Close();
            if (!layer.Thick.isEmpty() || !layer.λ.isEmpty())
                layer.R = Shown(modProjectModule::LayerResistance(layer.Thick, layer.λ), 4);
            sumR += ValDouble(layer.R);
            w->AddLayer(layer);
        }
        for (int s = 1; s <= 3; ++s) {
            double totalR = 0;
            double k = 0;
            modProjectModule::CalcUValue(ground, ValDouble(w->α1(s)), ValDouble(w->α2(s)), sumR, totalR, k);
            w->SetRt(s, Shown(totalR, 4));
            w->SetK(s, Shown(k, 2));
        }
        walls->Update(w);
        return w->ID();
    }

    void buildConstructions()
    {
        // Concrete 150 mm insulated inside: the build-up of ETD wall type Ⅲ.
        outerWall = addLayered(WallTypeOuterWall, "OW-01",
                               {{"タイル", "10"}, {"セメント・モルタル", "20"}, {"コンクリート", "150"},
                                {"押出法ポリスチレンフォーム保温板3種", "25"}, {"非密閉中空層", ""},
                                {"せっこうボード", "12.5"}});
        innerWall = addLayered(WallTypeInnerWall, "IW-01",
                               {{"せっこうボード", "12.5"}, {"非密閉中空層", ""}, {"せっこうボード", "12.5"}});

        // A window glass of the first standard glass class (or the class
        // glassClass) with a light blind closed in every season (or none),
        // as the glass page sets its values.
        DaoRecordset classes = master->rsガラス種別.Clone();
        classes.SetIndex(T("Order"));
        classes.Seek(T(">="), 0);
        while (glassClass != 0 && !classes.Eof() && classes[T("ID")].ToLong() != glassClass)
            classes.MoveNext();
        EXPECT_FALSE(classes.Eof()) << glassClass;
        auto glass = walls->NewItem();
        glass->SetWallTypeID(WallTypeWindowGlass);
        glass->SetName(T("OG-01"));
        glass->SetGlassClassID(classes[T("ID")].ToLong());
        glass->SetGlassClassName(classes[T("Name")].Value().ToText());
        glass->SetGlassTypeID(classes[T("GlassTypeID")].ToLong());
        glass->SetNetGlassRate(T("0.85"));
        glass->SetBlindTypeID(blind ? 1 : 0);
        const QString sc = blind ? T("SC2") : T("SC1");
        const QString k = blind ? T("K2") : T("K1");
        for (int s = 1; s <= 3; ++s) {
            if (s != 3)
                glass->SetSC(s, Shown(ValDouble(classes[sc].Value().ToText()), 2));
            glass->SetK(s, Shown(ValDouble(classes[k].Value().ToText()), 2));
        }
        classes.Close();
        walls->Update(glass);
        window = glass->ID();

        // Eaves only, 600 mm deep, 300 mm above the top of the 1.5 m window.
        auto e = walls->NewItem();
        e->SetWallTypeID(WallTypeEaves);
        e->SetName(T("E-01"));
        e->SetGlassRoofTypeID(4);
        e->SetGlassRoofValue(4, T("1800"));
        e->SetGlassRoofValue(5, T("300"));
        e->SetGlassRoofValue(6, T("1500"));
        e->SetGlassRoofValue(7, T("600"));
        walls->Update(e);
        eaves = e->ID();
    }

    // The common indoor condition (page 5) that the office takes.
    void setCommonCondition()
    {
        std::int32_t scheduleID = 0;
        QString found;
        ASSERT_TRUE(schedules->FindName(T("事務室"), scheduleID, found));
        std::int32_t officeWork = 0;
        DaoRecordset heat = document->rs人体発生熱.Clone();
        if (heat.RecordCount() > 0)
            for (heat.MoveFirst(); !heat.Eof(); heat.MoveNext())
                if (heat[T("Name")].Value().ToText() == T("事務所業務"))
                    officeWork = heat[T("ID")].ToLong();
        heat.Close();
        ASSERT_NE(officeWork, 0);

        auto common = commons->ItemByIndex(1);
        clsRoomCondition& c = *common->RoomCondition();
        c.SetAirConditioningTime(1, T("8"));
        c.SetAirConditioningTime(2, T("18"));
        c.SetAirConditioningPauseDayID(3);
        c.SetAirConditioningTypeID(0);
        c.SetIndoorHeatScheduleID(scheduleID);
        for (int s = 1; s <= 2; ++s) {
            c.SetRoomTempDB(s, T("26"));
            c.SetRoomTempRH(s, T("50"));
        }
        c.SetRoomTempDB(3, T("22"));
        c.SetRoomTempRH(3, T("40"));
        c.SetDraftCalcTypeID(1);
        c.SetDraftVentilationCount(1, T("0.2"));
        c.SetDraftVentilationCount(2, T("0.2"));
        c.SetLightDensity(1, T("15"));
        c.SetHumanDensity(T("0.15"));
        c.SetHumanWorkStateID(officeWork);
        c.SetApplianceValue(1, 1, T("15"));
        c.SetFreshAirValue(1, T("25"));
        c.SetHeatExchangeAppStateID(0);
        commons->Update(common);
    }

    // The rooms page: a new room (linked to the common condition), its
    // dimensions and its wall entries with their areas.
    void buildRoom()
    {
        office = rooms->NewItem();
        office->SetNumber(T("301"));
        office->SetName(T("事務室"));
        office->SetFloorName(T("3"));
        office->SetFloorHeight(T("3.6"));
        office->SetSpace(T("80"));
        office->SetCeilingHeight(T("2.7"));
        ASSERT_EQ(office->Volume(), T("216"));
        auto add = [&](int wallID, int direction, double width, double height) {
            auto entry = office->RoomWalls()->AddNew();
            entry->SetWallID(wallID);
            entry->SetDirectionID(direction);
            entry->SetWidth(Shown(width, 1));
            entry->SetHeight(Shown(height, 1));
            entry->SetSpaceSubTotal(modUtilityMath::NumberText(RoundOff(width * height, 1)));
            entry->SetSpace(entry->SpaceSubTotal());
            return entry;
        };
        add(outerWall, 7, 10, 3.6)->SetOuterWallGlassCalcID(1);
        windowEntry = add(window, 7, 8, 1.5);
        windowEntry->SetGlassRoofID(eaves);
        add(innerWall, 0, 8, 2.7);  // east, to the next office
        add(innerWall, 0, 8, 2.7);  // west, to the next office
        add(innerWall, 0, 10, 2.7); // north, to the corridor
        office->RoomWalls()->CalcOuterWallGlassSpace();
        rooms->Update(office);
    }

    // Tool > Recalculate: a snapshot of the document's inputs, the room-load
    // run, the snapshot dropped.
    void run()
    {
        clsLoadConditionData snapshot(*document, &master->rs地点, &master->rs設計用温湿度);
        rooms->SetLoadConditionData(&snapshot);
        RecordingProgressBar bar;
        rooms->LoadCalc(&bar);
        // Keep a context for the detail getters of the tests.
        kept = std::make_unique<clsLoadConditionData>(*document, &master->rs地点, &master->rs設計用温湿度);
        rooms->SetLoadConditionData(kept.get());
    }

    // The model and its calculation context, dropped before its document.
    void dropModel()
    {
        rooms->SetLoadConditionData(nullptr);
        kept.reset();
        windowEntry.reset();
        office.reset();
        rooms = std::make_unique<clsRooms>();
        commons = std::make_unique<clsRoomCommons>();
        walls = std::make_unique<clsWalls>();
        CurrentIndoorHeatSchedules = savedSchedules;
        schedules = std::make_unique<clsIndoorHeatSchedules>();
    }

    const RoomLoadRecord& at(int season, int hour) const { return office->RoomLoad()->Record(0, season, hour); }
    double area() const { return ValDouble(office->Space()); }
    // Cooling: room sensible + latent + outdoor air; heating likewise (the
    // sensible-heat factors are 1).
    static double total(const RoomLoadRecord& r)
    {
        return double(r.InnerTotalSH) + r.InnerTotalLH + r.FreshAirSH + r.FreshAirLH;
    }

    clsExpressionCalc evaluator;
    std::unique_ptr<clsIndoorHeatSchedules> schedules = std::make_unique<clsIndoorHeatSchedules>();
    std::unique_ptr<clsWalls> walls = std::make_unique<clsWalls>();
    std::unique_ptr<clsRoomCommons> commons = std::make_unique<clsRoomCommons>();
    std::unique_ptr<clsRooms> rooms = std::make_unique<clsRooms>();
    std::unique_ptr<clsLoadConditionData> kept;
    std::shared_ptr<clsRoom> office;
    std::shared_ptr<clsRoomWall> windowEntry;
    int outerWall = 0, innerWall = 0, window = 0, eaves = 0;
    std::int32_t glassClass = 0; // the glass class by ID; 0 the first one
    bool blind = true;                // a light blind closed, or no blind
    clsIndoorHeatSchedules* savedSchedules = nullptr;
    bool savedAutumn = false;
};

class TokyoOffice : public Office
{
protected:
    void SetUp() override
    {
        Office::SetUp();
        build(13000);
    }
};

// The outer wall and the window took their values from the shipped data.
TEST_F(TokyoOffice, TheConstructionsTakeTheShippedValues)
{
    // 1/23 + 0.0077 + 0.0133 + 0.0938 + 0.8929 + 0.09 + 0.0568 + 1/9.
    EXPECT_EQ(walls->Item(outerWall)->K(1), T("0.76"));
    EXPECT_EQ(walls->Item(window)->SC(1), T("0.50"));
    EXPECT_EQ(walls->Item(window)->K(3), T("4.50"));
    EXPECT_EQ(office->RoomHumanCount(), 12);
    EXPECT_EQ(windowEntry->Space(), T("12"));
}

// Peak loads per m² of floor against the planning figures of Japanese
// practice for offices: the air-conditioner makers' unit loads for general
// offices, 105-230 W/m² cooling (Daikin, Panasonic, Mitsubishi Electric, as
// collected at yunotebook.com/kutyo-meyasu), and HASS 109's middle-floor
// office room, 110-150 kcal/(m²·h) = 128-174 W/m² cooling and 140
// kcal/(m²·h) = 163 W/m² heating (as quoted at arch-memo.com). Those are
// sizing figures with margins and older lighting; one south-facing room
// with 15 W/m² lamps and appliances lies at their low end, so the checked
// ranges open downwards: cooling including outdoor air 60-250 W/m², heating
// 30-200 W/m². The room's sensible heat alone must lie between what its
// internal gains give (about 45 W/m²: lamps 17, occupants 10, appliances
// 15) and 150 W/m². A load outside these ranges means a lost input (no
// outdoor air, no sun, no internal gain) or a unit slip (m³/h for L/s, kW
// for W).
TEST_F(TokyoOffice, PeakLoadsPerFloorAreaLieInThePlausibleRangeOfATokyoOffice)
{
    EXPECT_TRUE(messages.Messages().isEmpty());
    ASSERT_FALSE(office->LoadCalcNeedFlag());
    const int summerPeak = office->LoadMaxTime(0, 1);
    const int winterPeak = office->LoadMaxTime(0, 3);
    ASSERT_NE(summerPeak, 0);
    ASSERT_NE(winterPeak, 0);
    EXPECT_FALSE(at(1, summerPeak).IsZero());
    EXPECT_FALSE(at(3, winterPeak).IsZero());

    const double cooling = total(at(1, summerPeak)) / area();
    const double sensible = at(1, summerPeak).InnerTotalSH / area();
    const double heating = total(at(3, winterPeak)) / area();
    EXPECT_GE(cooling, 60) << "summer peak at " << summerPeak;
    EXPECT_LE(cooling, 250) << "summer peak at " << summerPeak;
    EXPECT_GE(sensible, 40);
    EXPECT_LE(sensible, 150);
    EXPECT_GE(heating, 30) << "winter peak at " << winterPeak;
    EXPECT_LE(heating, 200) << "winter peak at " << winterPeak;
    // Autumn is off in a new document: nothing is computed for it.
    EXPECT_EQ(office->LoadMaxTime(0, 2), 0);
}

// A south room under a Tokyo summer sky peaks after noon: the outdoor air
// is warmest at 14 h and the wall's ETD lags behind the sun. Heating peaks
// at the start of the day, when the outdoor air is coldest.
TEST_F(TokyoOffice, TheSummerPeakFallsInTheAfternoonAndTheWinterPeakInTheMorning)
{
    const int summerPeak = office->LoadMaxTime(0, 1);
    EXPECT_GE(summerPeak, 13);
    EXPECT_LE(summerPeak, 17);
    EXPECT_EQ(office->LoadMaxTime(0, 3), 8);
}

// Every component has the sign of the heat flow it stands for, at every
// calculation hour of summer and winter (summer: positive brings heat in;
// winter: positive is a loss, internal gains enter as 0 or less).
TEST_F(TokyoOffice, EveryComponentHasThePhysicalSignOfItsHeatFlow)
{
    clsRoomLoad& load = *office->RoomLoad();
    for (int hour = 8; hour <= 18; ++hour) {
        SCOPED_TRACE(testing::Message() << "hour " << hour);
        const RoomLoadRecord& s = at(1, hour);
        const RoomLoadRecord& w = at(3, hour);
        // The sun through the south window, alone: never negative, and
        // the window gains heat through the hot summer day.
        load.SetActiveSeasonID(1);
        load.SetActiveTime(hour);
        const clsRoomLoad::GlassSolarResult sun = load.GlassSolarDetail(*windowEntry);
        EXPECT_GE(sun.Load, 0);
        EXPECT_GT(sun.Gain, 0);
        EXPECT_GT(s.Glass, 0);
        EXPECT_GE(s.OuterWall, 0);
        // Conditioned neighbours exchange no heat.
        EXPECT_EQ(s.InnerWall, 0);
        EXPECT_EQ(w.InnerWall, 0);
        for (const std::int32_t gain : {s.Light, s.HumanSH, s.HumanLH, s.ApplianceSH, s.DraftSH, s.DraftLH,
                                         s.FreshAirSH, s.FreshAirLH})
            EXPECT_GE(gain, 0);
        EXPECT_GT(s.FreshAirLH, 0); // humid outdoor air
        // Winter: conduction, infiltration and outdoor air are losses.
        EXPECT_GT(w.Glass, 0);
        EXPECT_GT(w.OuterWall, 0);
        EXPECT_GT(w.DraftSH, 0);
        EXPECT_GT(w.FreshAirSH, 0);
        EXPECT_GT(w.FreshAirLH, 0); // dry outdoor air
        for (const std::int32_t gain : {w.Light, w.HumanSH, w.HumanLH, w.ApplianceSH, w.ApplianceLH})
            EXPECT_LE(gain, 0);
    }
    // Occupied office hours carry the full internal gains.
    EXPECT_GT(at(1, 10).Light, 0);
    EXPECT_GT(at(1, 10).HumanSH, 0);
    EXPECT_GT(at(1, 10).ApplianceSH, 0);
}

// The same office in Sapporo and in Naha, each district with its own design
// temperatures: the loads order as the climates do. Sapporo's January
// (daily minimum -6.4 °C against Tokyo's 1.2 °C) needs more heating and its
// summer (design 30.7 °C against 34.8 °C) less cooling; Naha's January
// (14.9 °C) needs less heating and its humid summer (humidity ratio 0.0226
// against 0.0205) more cooling. Asahikawa has no design values of its own
// and once took all of Sapporo's; with its own January (-11.7 °C) it needs
// more heating than Sapporo. Every peak stays within the planning ranges of
// an office, heating opened to 10-250 W/m² for the south and the north.
class OfficeAcrossClimates : public Office
{
};

TEST_F(OfficeAcrossClimates, HeatingAndCoolingPeaksOrderAsTheClimates)
{
    struct Peaks
    {
        double cooling = 0, heating = 0;
    };
    auto peaks = [&](std::int32_t district) {
        rebuild(district);
        const int summerPeak = office->LoadMaxTime(0, 1);
        const int winterPeak = office->LoadMaxTime(0, 3);
        EXPECT_NE(summerPeak, 0) << district;
        EXPECT_NE(winterPeak, 0) << district;
        Peaks p{total(at(1, summerPeak)) / area(), total(at(3, winterPeak)) / area()};
        EXPECT_GE(p.cooling, 60) << district;
        EXPECT_LE(p.cooling, 250) << district;
        EXPECT_GE(p.heating, 10) << district;
        EXPECT_LE(p.heating, 250) << district;
        return p;
    };
    const Peaks tokyo = peaks(13000);
    const Peaks sapporo = peaks(1000);
    const Peaks naha = peaks(47000);
    const Peaks asahikawa = peaks(1003);
    EXPECT_GT(sapporo.heating, tokyo.heating * 1.2);
    EXPECT_LT(sapporo.cooling, tokyo.cooling);
    EXPECT_GT(naha.cooling, tokyo.cooling);
    EXPECT_LT(naha.heating, tokyo.heating * 0.8);
    EXPECT_GT(asahikawa.heating, sapporo.heating);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

// The office glazed as engineers glaze it today, each window without a
// blind: clear single glass, clear double glazing and heat-shielding Low-E
// double glazing of the shipped glass classes. The window's solar gain at
// the summer peak and its conduction in summer and winter fall in that
// order, the heat-shielding Low-E taking away about half of the clear
// glass's sun and the double glazing about half of its conduction; every
// office stays within the planning range of cooling.
class OfficeGlazings : public Office
{
};

TEST_F(OfficeGlazings, SolarAndConductionLoadsFallFromSingleToDoubleToLowE)
{
    struct Window
    {
        double sun = 0, summerConduction = 0, winterConduction = 0;
    };
    auto window = [&](std::int32_t id) {
        glassClass = id;
        blind = false;
        rebuild(13000);
        clsRoomLoad& load = *office->RoomLoad();
        Window w;
        load.SetActiveSeasonID(1);
        load.SetActiveTime(14);
        w.sun = load.GlassSolarDetail(*windowEntry).Load;
        w.summerConduction = load.WallConductionDetail(*windowEntry).Load;
        load.SetActiveSeasonID(3);
        load.SetActiveTime(8);
        w.winterConduction = load.WallConductionDetail(*windowEntry).Load;
        const int summerPeak = office->LoadMaxTime(0, 1);
        EXPECT_LE(total(at(1, summerPeak)) / area(), 250) << id;
        EXPECT_GE(total(at(1, summerPeak)) / area(), 60) << id;
        return w;
    };
    const Window single = window(1); // clear float 3 mm
    const Window pair = window(12);  // clear double glazing 3 + A12 + 3
    const Window lowE = window(15);  // heat-shielding Low-E double glazing 6 + A12 + 6
    EXPECT_GT(single.sun, pair.sun);
    EXPECT_GT(pair.sun, lowE.sun);
    EXPECT_LT(lowE.sun, 0.6 * single.sun);
    EXPECT_GT(single.summerConduction, pair.summerConduction);
    EXPECT_GT(pair.summerConduction, lowE.summerConduction);
    EXPECT_GT(lowE.summerConduction, 0);
    EXPECT_GT(single.winterConduction, 1.8 * pair.winterConduction);
    EXPECT_GT(pair.winterConduction, 1.5 * lowE.winterConduction);
    EXPECT_GT(lowE.winterConduction, 0);
    EXPECT_TRUE(messages.Messages().isEmpty());
}

} // namespace
