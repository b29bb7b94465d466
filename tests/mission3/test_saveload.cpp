// test_saveload.cpp -- mission 3's saved state: the four blocks at their sizes, the objective
// file a loaded game reloads, the sky going on from its saved phase in a fresh library, the
// assault leaders' orders after a load, and the mission saved at telling moments, loaded into a
// freshly opened library and played on as a run that was never saved.
#include <cstdio>
#include <memory>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "continuity.h"
#include "mission3_map.h"

namespace qvtest {
namespace {

using Mission3SaveLoad = Mission3Test;

TEST_F(Mission3SaveLoad, TheSaveHoldsTheFourBlocksAtTheirSizes)
{
    MissionHarness& m = Started();
    const Snapshot& s = m.Snap();
    EXPECT_TRUE(s.roster.empty());
    EXPECT_EQ(s.bools.size(), 46u);
    EXPECT_EQ(s.floats.size(), 52u);
    EXPECT_EQ(s.handles.size(), 195u);
    EXPECT_EQ(s.ints.size(), 77u);
}

TEST_F(Mission3SaveLoad, ALoadedGameReloadsTheFirstMissionsObjectiveFileAndGoesOnWithTheSky)
{
    standin::SavedGame game;
    {
        // Closed before the load, so the loaded game meets a library opened afresh.
        standin::MissionLibrary first(QV_M3_LIBRARY);
        first.OnMissionStart();
        first.Ticks(401);  // past the restart window: the sky has stepped from 20
        game = first.Save();
    }
    const Snapshot saved = DecodeSnapshot(game.records);
    const float phase = saved.floats[M3_FLOAT(skyPhase)];
    ASSERT_LT(phase, 19.97f);

    standin::Reset();
    standin::MissionLibrary fresh(QV_M3_LIBRARY);
    fresh.Load(game);
    const std::vector<standin::Objective>& objectives = standin::World().objectives;
    ASSERT_FALSE(objectives.empty());
    EXPECT_EQ(objectives.back().file, "QV_m1.otf");

    // The next sky job (at tick 413) steps on from the saved phase.
    const int tick = saved.ints[M3_INT(tick)];
    ASSERT_EQ(tick, 401);
    standin::ClearJournal();
    for (int t = tick; t <= 413; ++t) fresh.OnTick();
    char elevation[64];
    std::snprintf(elevation, sizeof elevation, "IFace_ConsoleCmd(\"sprites.elev %f\", true)",
                  double(phase));
    EXPECT_EQ(LinesWith(standin::Journal(), elevation).size(), 2u);
    EXPECT_EQ(LinesWith(standin::Journal(), "weather.enable").size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Saved, loaded into a freshly opened library and played on.

const ContinuityMission kMission3{QV_M3_LIBRARY, LayMission3Map, M3_INT(tick)};
using Session = ContinuitySession;

// The standing orders' patrols of the assault leaders. A loaded library has no path copies for
// the leaders it restored, so it gives them no patrol; the run never saved gives one every pass.
bool IsLeaderPatrol(const std::string& line)
{
    static const std::regex patrol(R"(^Patrol\(#[0-9]+, "assault[0-9]", 1\)$)");
    return line.compare(0, 7, "Patrol(") == 0 && std::regex_match(line, patrol);
}

std::vector<std::string> Filtered(const std::vector<std::string>& lines, bool leaderPatrols)
{
    std::vector<std::string> kept;
    for (const std::string& line : lines) {
        if (IsLeaderPatrol(line) == leaderPatrols) kept.push_back(line);
    }
    return kept;
}

// Every line of `part` is found in `whole`, in order.
bool IsSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole)
{
    std::size_t at = 0;
    for (const std::string& line : part) {
        while (at < whole.size() && whole[at] != line) ++at;
        if (at == whole.size()) return false;
        ++at;
    }
    return true;
}

// Saved at 400 with the first wave's tank as the second assault leader: the run never saved
// patrols it on its copied path at the pass at 600; the loaded library, which copied no path,
// gives it no order, so it keeps the patrol the host restored with it.
TEST(Mission3AssaultLeaders, KeepTheOrderTheHostRestoredAfterALoad)
{
    const ContinuityRuns runs = PlayBothWays(
        kMission3, [](Session& s) { s.RunTo(1); }, 400, [](Session& s, int) { s.RunTo(601); });
    const Handle leader = DecodeSnapshot(runs.game.records).handles[M3_HANDLE(assaultLeaderB)];
    ASSERT_NE(leader, 0);
    const std::string patrol = "Patrol(#" + std::to_string(leader) + ", ";
    EXPECT_EQ(LinesWith(runs.neverSaved, patrol + "\"assault1\", 1)").size(), 1u);
    EXPECT_TRUE(LinesWith(runs.loaded, patrol).empty());
    EXPECT_TRUE(LinesWith(runs.loaded, ", \"\", 1)").empty());
    EXPECT_TRUE(SameLines(Filtered(runs.neverSaved, false), Filtered(runs.loaded, false)));
}

// The assault path itself is not saved either: after a load it holds what the loaded library
// last wrote. With the commander dead nothing draws it again, so a leader filed after the load
// copies an empty path and keeps the order it came with, where a run never saved sends it on
// "assault1".
TEST(Mission3AssaultLeaders, FiledAfterALoadWithTheCommanderDeadCopyNoPath)
{
    const auto arrange = [](Session& s) {
        s.RunTo(1);
        s.Library().RemoveAsHost(s.Fields().handles[M3_HANDLE(enemyCommander)]);
    };
    const auto playOn = [](Session& s, int) {
        s.Library().Kill(s.Fields().handles[M3_HANDLE(assaultLeaderB)], 0);
        s.RunTo(2101);  // the wave at 1951 files its tank as the new leader; a pass at 2100
    };
    const ContinuityRuns runs = PlayBothWays(kMission3, arrange, 320, playOn);
    EXPECT_FALSE(DecodeSnapshot(runs.game.records).bools[M3_BOOL(commanderAlive)]);
    const Handle leader = AnsweredHandle(runs.loaded, "BuildObject(\"avmtanku\", 6, \"zk_harv\")");
    ASSERT_NE(leader, 0);
    const std::string patrol = "Patrol(#" + std::to_string(leader % standin::kLoadStride) + ", ";
    EXPECT_EQ(LinesWith(runs.neverSaved, patrol + "\"assault1\", 1)").size(), 1u);
    EXPECT_TRUE(LinesWith(runs.loaded, patrol).empty());
    EXPECT_TRUE(SameLines(Filtered(runs.neverSaved, false), Filtered(runs.loaded, false)));
}

TEST_F(Mission3SaveLoad, SetUpGivesNoPatrolOnAnEmptyPath)
{
    MissionHarness& m = Start();
    m.Ticks(1);
    EXPECT_FALSE(m.CallsWith("Patrol(#0, \"backdoor\", 1)").empty()) << "the set-up's standing orders";
    EXPECT_TRUE(m.CallsWith(", \"\", 1)").empty());
}

constexpr int kUpkeep = 61;
constexpr int kPlayerSlot = 2;  // slot 1 holds the allied base's refinery
constexpr Vector kPlayerRefinery{-1000.0f, 0.0f, 3000.0f};
constexpr Vector kSpice{-500.0f, 0.0f, 2500.0f};
// Inside the worm's zone of open sand, far from everything else.
constexpr Vector kWormGround{-800.0f, 0.0f, -300.0f};
constexpr Vector kPreyGround{-780.0f, 0.0f, -300.0f};

Vector Offset(const char* path, float dx, float dz = 0.0f)
{
    const Vector p = Mission3Point(path);
    return Vector{p.x + dx, p.y, p.z + dz};
}

Handle Field(Session& s, int index) { return s.Fields().handles.at(std::size_t(index)); }

// Walks the players' harvest slot on before an upkeep pass: the hcar form is ordered at spice,
// the carry sets down at its beacon, the harvester is told to stop with a load.
void DriveHarvest(Session& s)
{
    const Snapshot f = s.Fields();
    const int state = f.ints[M3_INT(harvestState) + kPlayerSlot];
    const Handle h = f.handles[M3_HANDLE(harvestUnit) + kPlayerSlot];
    standin::ObjectState* unit = standin::Find(h);
    if (unit == nullptr || !unit->around) return;
    if (state == 1) unit->target = standin::Place("spice", 0, kSpice);
    if (state == 2) {
        standin::MoveTo(h, standin::Position(f.handles[M3_HANDLE(harvestTarget) + kPlayerSlot]));
        unit->deployed = true;
    }
    if (state == 4) {
        unit->scrap = 40;
        unit->command = static_cast<AiCommand>(21);
    }
}

// Runs to `tick`, walking the harvest on before every upkeep pass on the way.
void RunDriving(Session& s, int tick)
{
    while (s.Clock() < tick) {
        if (s.Clock() % kUpkeep == 0) DriveHarvest(s);
        s.RunTo(s.Clock() + 1);
    }
}

// After set-up the host reports the Corvanne squads of every role, a refinery of the players'
// and a maul.
void ArrangeOpening(Session& s)
{
    s.RunTo(1);
    standin::MissionLibrary& host = s.Library();
    host.BuildAsHost("avq1", 6, Offset("abcony1", 100.0f));
    host.BuildAsHost("avt1", 6, Offset("abcony1", -100.0f));
    host.BuildAsHost("avq2", 7, Offset("aboutp2", 100.0f));
    host.BuildAsHost("avt2", 7, Offset("aboutp2", -100.0f));
    host.BuildAsHost("avstank", 6, Offset("abstart1", -200.0f));
    host.BuildAsHost("avctank", 6, Offset("abstart1", -250.0f));
    host.BuildAsHost("avq3", 6, Offset("abstart1", -200.0f, 50.0f));
    host.BuildAsHost("avt3", 6, Offset("abstart1", -200.0f, -50.0f));
    host.BuildAsHost("avtr1", 6, Offset("abbar1", 100.0f));
    host.BuildAsHost("avtr2", 6, Offset("abbar1", 150.0f));
    host.BuildAsHost("avso1", 6, Offset("aboutp1", 100.0f));
    host.BuildAsHost("avso2", 6, Offset("aboutp1", 150.0f));
    host.BuildAsHost("avserv", 6, Offset("abrep1", 50.0f));
    host.BuildAsHost("hbref", 1, kPlayerRefinery);
    host.BuildAsHost("hvmaul", 1, Offset("base1", 300.0f));
}

struct SavePoint {
    const char* name;
    void (*arrange)(Session&, const SavePoint&);
    int saveTick;
    void (*expectAtSave)(const SavePoint&, const Snapshot&, const standin::WorldState&);
    int expected;           // the harvest or worm state looked for
    const char* afterLoad;  // a line the played-on stretch must hold
};

void ArrangeDriven(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    RunDriving(s, point.saveTick);
}

// The sky's long day, with the harvest left waiting.
void ArrangeUndriven(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    s.RunTo(point.saveTick);
}

// A player of team 1 targets the radar at once: the MCV sets out at tick 53.
void ArrangeMcvPhase(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    standin::World().teams[1].userTarget = Field(s, M3_HANDLE(enemyRadar));
    RunDriving(s, point.saveTick);
}

// The worm window opens at 6300; the worm, alone on the open sand with a tank 20 from it, gives
// its sign at 6314 and strikes at 6355, then one step every 41 ticks (states 3, 4, 5 from 6396,
// 6437, 6478).
void ArrangeWormStrike(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    s.RunTo(6290);
    standin::World().floorHeight = 7.0f;  // the strike position differs from the victim's
    standin::MoveTo(Field(s, M3_HANDLE(worm) + 1), kWormGround);
    standin::Place("hvtank", 1, kPreyGround);
    s.RunTo(point.saveTick);
}

// The radar falls before anyone targets it; the pass at 300 notes its loss, and from then on its
// guards react around the second assault leader.
void ArrangeRadarFallen(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    s.Library().RemoveAsHost(Field(s, M3_HANDLE(enemyRadar)));
    RunDriving(s, point.saveTick);
}

// The commander is gone; the pass at 300 changes the plan and sends six APCs and six soldiers.
void ArrangeCommanderEvent(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    s.Library().RemoveAsHost(Field(s, M3_HANDLE(enemyCommander)));
    RunDriving(s, point.saveTick);
}

void ExpectHarvestState(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M3_INT(harvestState) + kPlayerSlot], point.expected);
    EXPECT_NE(Standing(world, s.handles[M3_HANDLE(harvestUnit) + kPlayerSlot]), nullptr);
}

void ExpectRadarPhase(const SavePoint&, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_NE(Standing(world, s.handles[M3_HANDLE(enemyRadar)]), nullptr);
    EXPECT_NE(Standing(world, s.handles[M3_HANDLE(radarGuardQuad)]), nullptr);
    EXPECT_FALSE(s.bools[M3_BOOL(mcvPhase)]);
}

void ExpectRadarFallen(const SavePoint&, const Snapshot& s, const standin::WorldState&)
{
    EXPECT_FALSE(s.bools[M3_BOOL(radarAlive)]);
    EXPECT_FALSE(s.bools[M3_BOOL(mcvPhase)]);
}

void ExpectMcvPhase(const SavePoint&, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_TRUE(s.bools[M3_BOOL(mcvPhase)]);
    const standin::ObjectState* mcv = Standing(world, s.handles[M3_HANDLE(playerMcv)]);
    ASSERT_NE(mcv, nullptr);
    EXPECT_EQ(mcv->odf, "hvmcv");
    EXPECT_NE(Standing(world, s.handles[M3_HANDLE(deployNav)]), nullptr);
}

void ExpectWormStrike(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M3_INT(wormState) + 1], point.expected);
    EXPECT_TRUE(s.bools[M3_BOOL(wormActive)]);
    EXPECT_TRUE(StrikeStandsAt(world, s.handles[M3_HANDLE(wormStrike) + 1], kPreyGround.x, 7.0f));
}

// expected 1: the evening (0 < phase < 10); 2: the night (phase below -3).
void ExpectSky(const SavePoint& point, const Snapshot& s, const standin::WorldState&)
{
    const float phase = s.floats[M3_FLOAT(skyPhase)];
    EXPECT_FALSE(s.bools[M3_BOOL(skyFrozen)]);
    if (point.expected == 1) {
        EXPECT_GT(phase, 0.0f);
        EXPECT_LT(phase, 10.0f);
    } else {
        EXPECT_LT(phase, -3.0f);
    }
}

void ExpectCommanderEvent(const SavePoint&, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_FALSE(s.bools[M3_BOOL(commanderAlive)]);
    int apcs = 0;
    for (const auto& [h, object] : world.objects) apcs += object.around && object.odf == "avapc";
    EXPECT_EQ(apcs, 6);
}

constexpr const char* kWin = "AddToMessagesBox(\"Well done, you made sure that nobody could escape\")";
// The explosions still to come go off at the strike, not at the origin.
constexpr const char* kStrikeExplosion = "BuildObject(\"sandexpl\", 15, (-780, 7, -300))";

const SavePoint kSavePoints[] = {
    {"HarvestWaiting", ArrangeDriven, 302, ExpectHarvestState, 1, "BuildObject(\"hvcarry\", 1, "},
    {"HarvestFlying", ArrangeDriven, 320, ExpectHarvestState, 2, "BuildObject(\"hvleave\", 1, "},
    {"HarvestLanded", ArrangeDriven, 380, ExpectHarvestState, 3, "BuildObject(\"hvpick\", 1, "},
    {"HarvestWorking", ArrangeDriven, 440, ExpectHarvestState, 4, "BuildObject(\"hvpick\", 1, "},
    {"HarvestPickedUp", ArrangeDriven, 500, ExpectHarvestState, 5, "SetScavengerCurScrap("},
    {"RadarPhase", ArrangeDriven, 200, ExpectRadarPhase, 0, "BuildObject(\"hvmcv\", 1, \"startf10\")"},
    {"RadarFallen", ArrangeRadarFallen, 320, ExpectRadarFallen, 0, "IFace_SetString(\"status.2\", \"successful\")"},
    {"McvPhase", ArrangeMcvPhase, 150, ExpectMcvPhase, 0, "IFace_Deactivate(\"MCV\")"},
    {"WormSwallowed", ArrangeWormStrike, 6370, ExpectWormStrike, 2, kStrikeExplosion},
    {"WormExploding1", ArrangeWormStrike, 6410, ExpectWormStrike, 3, kStrikeExplosion},
    {"WormExploding2", ArrangeWormStrike, 6450, ExpectWormStrike, 4, kStrikeExplosion},
    {"WormExploding3", ArrangeWormStrike, 6490, ExpectWormStrike, 5, kStrikeExplosion},
    {"SkyEvening", ArrangeUndriven, 37000, ExpectSky, 1, "AddToMessagesBox2(\"stars are on\""},
    {"SkyNight", ArrangeUndriven, 45500, ExpectSky, 2, "IFace_ConsoleCmd(\"sky.fogRange 200 300\", true)"},
    {"AfterCommanderEvent", ArrangeCommanderEvent, 320, ExpectCommanderEvent, 0, kWin},
};

void PrintTo(const SavePoint& point, std::ostream* out)
{
    *out << point.name << " at tick " << point.saveTick;
}

// The stretch played after the save point, the same in both runs: the local player's unit
// killed, a second player joining, the radar targeted, the maul boarded and left, the MCV set
// down at its site, the second assault leader killed (the next wave's tank takes its place),
// the enemy ConYard destroyed and the fugitives caught, with the harvest walked on throughout.
constexpr int kPlayOnTicks = 3000;

void PlayOn(Session& s, int from)
{
    RunDriving(s, from + 40);
    const Handle unit = PlayerUnitOf(1);
    ASSERT_NE(unit, 0);
    s.Library().Kill(unit, 0);
    RunDriving(s, from + 90);
    s.Library().PlayerJoins(2, true, "Player2");
    RunDriving(s, from + 150);
    standin::World().teams[1].userTarget = Field(s, M3_HANDLE(enemyRadar));
    RunDriving(s, from + 400);
    const Handle maul = Field(s, M3_HANDLE(maul));
    if (standin::Find(maul) != nullptr) standin::Object(maul).userOfTeam = 1;
    RunDriving(s, from + 700);
    if (standin::Find(maul) != nullptr) standin::Object(maul).userOfTeam = -1;
    const Handle mcv = Field(s, M3_HANDLE(playerMcv));
    if (Standing(standin::World(), mcv) != nullptr) {
        standin::MoveTo(mcv, Offset("aboutp2", 50.0f));
        standin::Object(mcv).odf = "hbcony";
    }
    RunDriving(s, from + 1200);
    const Handle leader = Field(s, M3_HANDLE(assaultLeaderB));
    if (Standing(standin::World(), leader) != nullptr) s.Library().Kill(leader, 0);
    RunDriving(s, from + 1500);
    s.Library().Kill(Field(s, M3_HANDLE(enemyConYard)), 0);
    RunDriving(s, from + 2200);
    for (const int fugitive : {M3_HANDLE(fugitive1), M3_HANDLE(fugitive2), M3_HANDLE(fugitive3)}) {
        const Handle h = Field(s, fugitive);
        if (Standing(standin::World(), h) != nullptr) s.Library().Kill(h, 0);
    }
    RunDriving(s, from + kPlayOnTicks);
}

class Mission3Continuity : public ::testing::TestWithParam<SavePoint> {};

TEST_P(Mission3Continuity, PlaysOnAsARunThatWasNeverSaved)
{
    const SavePoint& point = GetParam();
    const ContinuityRuns runs = PlayBothWaysAt(kMission3, point, PlayOn);
    EXPECT_FALSE(LinesWith(runs.loaded, point.afterLoad).empty()) << "not played after the load: " << point.afterLoad;
    EXPECT_FALSE(LinesWith(runs.loaded, kWin).empty());
    EXPECT_TRUE(LinesWith(runs.loaded, "BuildObject(\"sandexpl\", 15, (0, 0, 0))").empty());
    // Apart from the leaders' patrols the journals match; the loaded run names no empty path
    // and gives a leader no patrol that the run never saved does not give too.
    EXPECT_TRUE(SameLines(Filtered(runs.neverSaved, false), Filtered(runs.loaded, false)));
    EXPECT_TRUE(LinesWith(runs.loaded, ", \"\", 1)").empty());
    EXPECT_TRUE(IsSubsequence(Filtered(runs.loaded, true), Filtered(runs.neverSaved, true)));
    EXPECT_TRUE(SameFieldsAtTheEnd(runs));
}

INSTANTIATE_TEST_SUITE_P(AtTellingMoments, Mission3Continuity, ::testing::ValuesIn(kSavePoints),
                         [](const ::testing::TestParamInfo<SavePoint>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
