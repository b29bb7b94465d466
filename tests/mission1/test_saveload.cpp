// test_saveload.cpp -- mission 1 saved at telling moments (a carryall landing, a capture under
// way, a worm strike), loaded into a freshly opened library and played on: from the load on,
// the host sees what it sees in a run that was never saved.
#include <cmath>
#include <ostream>
#include <string>

#include "continuity.h"
#include "mission1_map.h"

namespace qvtest {
namespace {

const ContinuityMission kMission1{QV_M1_LIBRARY, LayMission1Map, M1_INT(tick)};
using Session = ContinuitySession;

Vector Offset(const char* path, float dx, float dz = 0.0f)
{
    const Vector p = Mission1Point(path);
    return Vector{p.x + dx, p.y, p.z + dz};
}

// ---------------------------------------------------------------------------------------------
// The moments to save at, each reached from a fresh start.

// A team-11 refinery: the pass at 300 lands a carryall, the pass at 600 brings the harvester.
void ArrangeCarryallLanding(Session& s)
{
    s.RunTo(1);
    s.Library().BuildAsHost("hbref", 11, Offset("cony5", 200.0f));
}

// An engineer found outside the radius at 61 arms the countdown with 12; inside from 122 on, it
// counts down once a pass and captures at the twelfth (793).
void ArrangeCapture(Session& s)
{
    s.RunTo(1);
    const Handle engineer = s.Library().BuildAsHost("sveng", 1, Offset("cony6", 100.0f));
    s.RunTo(62);
    standin::MoveTo(engineer, Offset("cony6", 10.0f));
}

// The same with a starting roster in the session: the player who joins after the load gets it.
void ArrangeCaptureWithRoster(Session& s)
{
    standin::WorldState& world = standin::World();
    world.stringVars["network.session.svar6"] = "1";
    world.stringVars["network.stratstarting.entry0"] = "svtank";
    world.stringVars["network.stratstarting.entry1"] = "svscout";
    world.intVars["network.session.ivar7"] = 3;
    ArrangeCapture(s);
}

// The worm alone on open sand with a tank 20 from it: the worm sign at 328, the strike at 369,
// then one step of the sequence every 41 ticks (states 3, 4, 5, 6 from 410, 451, 492, 533).
constexpr Vector kWormGround{-2500.0f, 0.0f, 2500.0f};
constexpr Vector kPreyGround{-2480.0f, 0.0f, 2500.0f};

void ArrangeWormStrike(Session& s)
{
    s.RunTo(1);
    standin::World().floorHeight = 7.0f;  // the strike position differs from the victim's
    standin::MoveTo(s.Fields().handles[M1_HANDLE(worm) + 1], kWormGround);
    standin::Place("ovtank", 7, kPreyGround);
}

struct SavePoint;
using SaveCheck = void (*)(const SavePoint&, const Snapshot&, const standin::WorldState&);

struct SavePoint {
    const char* name;
    void (*arrange)(Session&);
    int saveTick;
    SaveCheck expectAtSave;  // the mission really is in the intended state
    int expected;            // the capture countdown or the worm state looked for
    const char* afterLoad;   // a line the played-on stretch must hold
};

void ExpectLanding(const SavePoint&, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_TRUE(s.bools[M1_BOOL(carryallLanding) + 1]);
    const standin::ObjectState* carryall = Standing(world, s.handles[M1_HANDLE(deliveryCarryall) + 1]);
    ASSERT_NE(carryall, nullptr);
    EXPECT_EQ(carryall->odf, "hvcarryl");
    EXPECT_EQ(Standing(world, s.handles[M1_HANDLE(allyHarvester) + 1]), nullptr);
}

void ExpectCaptureUnderWay(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M1_INT(captureCountdown)], point.expected);
    const standin::ObjectState* engineer = Standing(world, s.handles[M1_HANDLE(engineer)]);
    ASSERT_NE(engineer, nullptr);
    EXPECT_EQ(engineer->odf, "sveng");
    const Vector yard = Mission1Point("cony6");
    EXPECT_LE(std::hypot(engineer->placement.posit.x - yard.x, engineer->placement.posit.z - yard.z), 50.0);
    EXPECT_NE(Standing(world, s.handles[M1_HANDLE(enemyConYard)]), nullptr);
    EXPECT_EQ(s.handles[M1_HANDLE(playerConYard)], 0);
}

void ExpectWormStrike(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M1_INT(wormState) + 1], point.expected);
    EXPECT_TRUE(s.bools[M1_BOOL(wormActive)]);
    EXPECT_TRUE(StrikeStandsAt(world, s.handles[M1_HANDLE(wormStrike) + 1], kPreyGround.x, 7.0f));
}

// The explosions still to come go off at the strike, not at the origin.
constexpr const char* kStrikeExplosion = "BuildObject(\"sandexpl\", 15, (-2480, 7, 2500))";

const SavePoint kSavePoints[] = {
    {"CarryallLanding", ArrangeCarryallLanding, 450, ExpectLanding, 0,
     "AddToMessagesBox(\"2. build harvester\")"},
    {"CaptureCountdown", ArrangeCapture, 330, ExpectCaptureUnderWay, 8,
     "BuildObject(\"obcony\", 1, \"cony6\")"},
    {"CaptureWithStartingRoster", ArrangeCaptureWithRoster, 330, ExpectCaptureUnderWay, 8,
     "BuildObject(\"svscout\", 2, "},
    {"WormSwallowed", ArrangeWormStrike, 380, ExpectWormStrike, 2, kStrikeExplosion},
    {"WormExploding1", ArrangeWormStrike, 420, ExpectWormStrike, 3, kStrikeExplosion},
    {"WormExploding2", ArrangeWormStrike, 460, ExpectWormStrike, 4, kStrikeExplosion},
    {"WormExploding3", ArrangeWormStrike, 500, ExpectWormStrike, 5, kStrikeExplosion},
};

void PrintTo(const SavePoint& point, std::ostream* out)
{
    *out << point.name << " at tick " << point.saveTick;
}

// ---------------------------------------------------------------------------------------------
// The stretch played after the save point, the same in both runs: scripted wave draws, the
// local player's unit killed, a second player joining, then on past the next attack wave.
constexpr int kPlayOnTicks = 1200;

void PlayOn(Session& s, int from)
{
    standin::QueueRandom({0.99f, 0.0f, 0.5f, 0.75f, 0.25f, 0.6f});
    s.RunTo(from + 40);
    const Handle unit = PlayerUnitOf(1);
    ASSERT_NE(unit, 0);
    s.Library().Kill(unit, 0);
    s.RunTo(from + 90);
    s.Library().PlayerJoins(2, true, "Player2");
    s.RunTo(from + kPlayOnTicks);
}

class Mission1SaveLoad : public ::testing::TestWithParam<SavePoint> {};

TEST_P(Mission1SaveLoad, PlaysOnAsARunThatWasNeverSaved)
{
    const SavePoint& point = GetParam();
    const ContinuityRuns runs = PlayBothWays(kMission1, point.arrange, point.saveTick, PlayOn);

    // The mission really was in the intended state when it was saved.
    const Snapshot atSave = DecodeSnapshot(runs.game.records);
    ASSERT_EQ(atSave.ints[M1_INT(tick)], point.saveTick);
    point.expectAtSave(point, atSave, runs.game.world);

    EXPECT_FALSE(LinesWith(runs.loaded, point.afterLoad).empty()) << "not played after the load: " << point.afterLoad;
    EXPECT_TRUE(LinesWith(runs.loaded, "BuildObject(\"sandexpl\", 15, (0, 0, 0))").empty());
    EXPECT_EQ(LinesWith(runs.loaded, "GetRandomFloat(4.9) -> 4.851").size(), 1u) << "the scripted wave draw";
    EXPECT_TRUE(SameLines(runs.neverSaved, runs.loaded));
    EXPECT_TRUE(SameFieldsAtTheEnd(runs));
}

INSTANTIATE_TEST_SUITE_P(AtTellingMoments, Mission1SaveLoad, ::testing::ValuesIn(kSavePoints),
                         [](const ::testing::TestParamInfo<SavePoint>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
