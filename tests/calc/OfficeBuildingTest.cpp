// The fixture building, a three-storey office of 40 rooms in Tokyo made
// through the model, saves as a document, reopens with every part it was
// given, and carries room and system loads of the size a building-services
// engineer expects; computing the reopened document again gives the stored
// loads back.
#include "support/FixtureBuilding.h"

#include "calc/clsSeriesSet.h"
#include "calc/clsSeriesSetLoad.h"
#include "calc/clsSeriesSets.h"
#include "calc/clsRoomLoad.h"
#include "data/modUtilityMath.h"
#include "model/WallTypeID.h"
#include "model/clsRoom.h"
#include "model/clsRoomCommon.h"
#include "model/clsRoomCommons.h"
#include "model/clsRoomCondition.h"
#include "model/clsRooms.h"
#include "model/clsWall.h"
#include "model/clsWalls.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

using modUtilityMath::RoundOff;
using modUtilityMath::ValDouble;

QString T(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The building is made and saved once; each test reopens the saved document.
class OfficeBuilding : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        file = folder->filePath(QStringLiteral("office.qvkel"));
        FixtureBuilding made(QStringLiteral(KEL_PROGRAM_DIR));
        built = made.Build() && made.Save(file);
        error = new QString(made.Error());
    }
    static void TearDownTestSuite()
    {
        delete folder;
        delete error;
    }

    void SetUp() override
    {
        ASSERT_TRUE(built) << error->toStdString();
        building = std::make_unique<FixtureBuilding>(QStringLiteral(KEL_PROGRAM_DIR));
        ASSERT_TRUE(building->Open(file)) << building->Error().toStdString();
    }

    clsRooms& rooms() { return *building->Model().Rooms; }
    clsSeriesSets& systems() { return *building->Model().SeriesSets; }

    // Cooling: room sensible + latent + outdoor air of slot 0 at an hour.
    static double total(const RoomLoadRecord& r)
    {
        return double(r.InnerTotalSH) + r.InnerTotalLH + r.FreshAirSH + r.FreshAirLH;
    }
    static double peak(const clsRoom& room, int season)
    {
        const int hour = room.LoadMaxTime(0, season);
        return hour == 0 ? 0.0 : total(room.RoomLoad()->Record(0, season, hour));
    }
    static double systemTotal(clsSeriesSet& system, int season, int hour)
    {
        clsSeriesSetLoad& load = system.SeriesSetLoad();
        load.SetActiveSeasonID(season);
        load.SetActiveTime(hour);
        return load.TotalLoad(3);
    }

    static inline QTemporaryDir* folder = nullptr;
    static inline QString file;
    static inline bool built = false;
    static inline QString* error = nullptr;
    std::unique_ptr<FixtureBuilding> building;
};

TEST_F(OfficeBuilding, ReopensWithEveryPartItWasGiven)
{
    EXPECT_EQ(rooms().Count(), FixtureBuilding::RoomCount);

    // At least two constructions of each of the nine kinds, with the values
    // the constructions page computes.
    std::map<int, int> kinds;
    for (const auto& wall : *building->Model().Walls)
        ++kinds[wall->WallTypeID()];
    for (int kind = WallTypeEaves; kind <= WallTypeSlabOnGrade; ++kind)
        EXPECT_GE(kinds[kind], 2) << "construction kind " << kind;
    std::int32_t outerWall = 0;
    QString found;
    ASSERT_TRUE(building->Model().Walls->FindName(T("OW-01 RC外壁"), outerWall, found));
    EXPECT_EQ(building->Model().Walls->Item(outerWall)->K(1), T("0.76"));

    ASSERT_EQ(building->Model().RoomCommons->Count(), 2);
    EXPECT_EQ(building->Model().RoomCommons->ItemByIndex(1)->Name(), T("事務室"));
    EXPECT_EQ(building->Model().RoomCommons->ItemByIndex(2)->Name(), T("会議室"));

    // Volumes as the rooms page computes them; both infiltration methods;
    // the meeting rooms on their own template.
    int perimeter = 0, interior = 0, meeting = 0;
    for (const auto& room : rooms()) {
        SCOPED_TRACE(room->Number().toStdString());
        const double ceiling = room->FloorName() == QStringLiteral("1F") ? 3.0 : 2.7;
        EXPECT_DOUBLE_EQ(ValDouble(room->Volume()), RoundOff(ValDouble(room->Space()) * ceiling, 1));
        EXPECT_FALSE(room->VolumeEditFlag());
        perimeter += room->DirHeatStoreZoneID() == 1;
        interior += room->DirHeatStoreZoneID() == 2;
        meeting += room->ConditionClassID() == building->Model().RoomCommons->ItemByIndex(2)->ID();
        const clsRoomCondition& c = *room->RoomCondition();
        if (room->Name() == T("エントランスホール")) {
            EXPECT_EQ(c.DraftCalcTypeID(), 2);
            EXPECT_EQ(c.DraftDoorCount(2), 1);
            EXPECT_EQ(c.DraftWindowCount(2), 1);
        } else {
            EXPECT_EQ(c.DraftCalcTypeID(), 1);
        }
    }
    EXPECT_EQ(perimeter, 25);
    EXPECT_EQ(interior, 15);
    EXPECT_EQ(meeting, 6);

    // The systems: the building total, an air-handling system per storey,
    // and under each a perimeter and an interior system.
    ASSERT_EQ(systems().Count(), 1 + 3 * 3);
    for (const auto& system : systems()) {
        if (system->ID() == 1)
            continue;
        const auto parent = systems().Item(system->ParentID());
        ASSERT_TRUE(parent);
        if (parent->ID() == 1)
            EXPECT_EQ(systems().ChildCount(*system), 2) << system->Name().toStdString();
        else
            EXPECT_EQ(parent->ParentID(), 1) << system->Name().toStdString();
    }
}

// Peak loads per m² of floor against the planning figures of Japanese
// practice for offices (see PlausibleLoadsTest): cooling 60-250 W/m² for the
// offices, up to 350 W/m² for the meeting rooms with 0.5 occupants per m²;
// perimeter rooms need heating, 10-250 W/m².
TEST_F(OfficeBuilding, StoredRoomLoadsArePlausible)
{
    for (const auto& room : rooms()) {
        SCOPED_TRACE(room->Number().toStdString() + " " + room->Name().toStdString());
        EXPECT_FALSE(room->LoadCalcNeedFlag());
        const double area = ValDouble(room->Space());
        const double cooling = peak(*room, 1) / area;
        const double heating = peak(*room, 3) / area;
        if (room->Name().startsWith(T("事務室"))) {
            EXPECT_GE(cooling, 60);
            EXPECT_LE(cooling, 250);
        } else if (room->Name().startsWith(T("会議室"))) {
            EXPECT_GE(cooling, 100);
            EXPECT_LE(cooling, 350);
        } else {
            EXPECT_GT(cooling, 0);
        }
        if (room->DirHeatStoreZoneID() == 1) {
            EXPECT_GE(heating, 10);
            EXPECT_LE(heating, 250);
        }
    }
}

// Every storey's air-handling system carries exactly the sum of its
// perimeter and interior systems at every hour, the building total the sum
// of the storeys; the building's cooling peak lies in the office range.
// Computing the reopened document again gives the stored peaks back.
TEST_F(OfficeBuilding, SystemLoadsAddUpAndComeBackWhenComputedAgain)
{
    const auto root = systems().Item(1);
    ASSERT_TRUE(root);
    double floorArea = 0;
    for (const auto& room : rooms())
        floorArea += ValDouble(room->Space());
    const int rootPeak = root->LoadMaxTime(1);
    ASSERT_NE(rootPeak, 0);
    const double buildingCooling = systemTotal(*root, 1, rootPeak) / floorArea;
    EXPECT_GE(buildingCooling, 60);
    EXPECT_LE(buildingCooling, 250);

    for (int season : {1, 3}) {
        for (int hour = 8; hour <= 18; ++hour) {
            double storeys = 0;
            for (const auto& system : systems()) {
                if (system->ParentID() != 1)
                    continue;
                double children = 0;
                for (auto child = system->FirstChild(); child; child = child->NextSibling())
                    children += systemTotal(*child, season, hour);
                EXPECT_NEAR(systemTotal(*system, season, hour), children, 1.0)
                    << system->Name().toStdString() << " season " << season << " hour " << hour;
                storeys += systemTotal(*system, season, hour);
            }
            EXPECT_NEAR(systemTotal(*root, season, hour), storeys, 1.0) << "season " << season << " hour " << hour;
        }
    }

    std::map<std::int32_t, std::array<int, 2>> stored;
    for (const auto& system : systems())
        stored[system->ID()] = {system->LoadMaxTime(1), system->LoadMaxTime(3)};
    std::map<std::int32_t, double> storedRooms;
    for (const auto& room : rooms())
        storedRooms[room->ID()] = peak(*room, 1);

    ASSERT_TRUE(building->Recalculate()) << building->Error().toStdString();
    for (const auto& system : systems())
        EXPECT_EQ((std::array<int, 2>{system->LoadMaxTime(1), system->LoadMaxTime(3)}), stored[system->ID()])
            << system->Name().toStdString();
    for (const auto& room : rooms())
        EXPECT_EQ(peak(*room, 1), storedRooms[room->ID()]) << room->Number().toStdString();
}

} // namespace
