// test_players.cpp -- mission 3's player units: the pilot near its spawn point, the panels of a
// local spawn, the opening lines and the sky step of every spawn, respawns as infantry at the
// spawn point or the players' ConYard, and allied teams placed around the ConYard.
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "mission3_map.h"

namespace qvtest {
namespace {

// A vector as the journal prints it.
std::string V(const Vector& v)
{
    char text[96];
    // %g drops trailing zeros, so Vector{-1200, 0, -1800} becomes "(-1200, 0, -1800)". The tests
    // compare journal lines as text, so a change of this format breaks the expectations built on
    // V.
    std::snprintf(text, sizeof text, "(%g, %g, %g)", double(v.x), double(v.y), double(v.z));
    return text;
}

// The tests append these whole calls to their own expectations and pass the lot to InOrder, so the
// order of the entries is checked as well as their text. The third group blanks its first two
// strings with a single space, not with an empty string.
const std::vector<std::string> kOpeningLines = {
    "IFace_SetString(\"befehl.1\", \"Snipe Corvanne Quad\")",
    "IFace_SetString(\"status.1\", \"ongoing\")",
    "IFace_SetString(\"model.1\", \"avquad.xsi\")",
    "IFace_SetString(\"befehl.2\", \"Target Corvanne long range Radar\")",
    "IFace_SetString(\"status.2\", \"ongoing\")",
    "IFace_SetString(\"model.2\", \"aboutpl.xsi\")",
    "IFace_SetString(\"befehl.3\", \" \")",
    "IFace_SetString(\"status.3\", \" \")",
    "IFace_SetString(\"model.3\", \"tlvslogo.xsi\")",
};

class Mission3Players : public Mission3Test {
protected:
    // The team's newest player unit.
    static Handle PlayerUnit(TeamNumber team)
    {
        // The last match in iteration order wins, so "newest" relies on later objects coming later
        // in the table. Zero comes back when the team has no unit.
        Handle newest = 0;
        for (const auto& [h, object] : standin::World().objects) {
            if (object.around && object.userOfTeam == team) newest = h;
        }
        return newest;
    }

    // Kills the team's player unit standing at `where`; the new unit comes back.
    KillReply KillUnitAt(TeamNumber team, const Vector& where)
    {
        // The victim is looked up before the kill, because the kill may bring a new unit for the
        // same team, which PlayerUnit would then answer. It is moved first since the drop height
        // of the respawn depends on where it died.
        const Handle victim = PlayerUnit(team);
        standin::MoveTo(victim, where);
        const Handle killer = standin::Place("avtank", 6, Vector{0, 0, 0});
        return mission().Library().Kill(victim, killer, standin::KillEntry::Occupant, false);
    }

    Vector SpawnPos(TeamNumber team)
    {
        const Snapshot& s = mission().Snap();
        // The block holds x, y and z side by side for each team: team 4 starts at offset 12 and
        // takes floats 12, 13 and 14 from spawnPos. The index is not checked against the number of
        // teams.
        const std::size_t k = std::size_t(M3_FLOAT(spawnPos) + 3 * team);
        return Vector{s.floats[k], s.floats[k + 1], s.floats[k + 2]};
    }
};

TEST_F(Mission3Players, TheLocalPilotStandsNearItsSpawnPointWithTheOpeningLinesAndASkyStep)
{
    MissionHarness& m = Start();
    m.Ticks(1);
    const Vector spawn = standin::World().teams[1].spawnpoint;
    const std::vector<std::string> calls = m.Calls();
    std::vector<std::string> expected = {
        "IFace_Exec(\"guild.cfg\")", "IFace_Activate(\"guild\")",
        "GetSpawnpoint(1)", "TerrainFindFloor(",
        "GetPositionNear(" + V(Vector{spawn.x, 0.0f, spawn.z}) + ", 10, 15)",
        "BuildObject(\"ospilo\", 1, ", "SetRandomHeadingAngle(",
    };
    expected.insert(expected.end(), kOpeningLines.begin(), kOpeningLines.end());
    expected.push_back("IFace_GetInteger(\"weather.enable\")");
    expected.push_back("SetAsUser(");
    expected.push_back("AddPilotByHandle(");
    EXPECT_TRUE(InOrder(calls, expected));
    EXPECT_TRUE(LinesWith(calls, "IFace_Activate(\"MCV\")").empty());
    EXPECT_TRUE(LinesWith(calls, "IFace_Activate(\"Mission\")").empty());
    const Vector own = SpawnPos(1);
    EXPECT_FLOAT_EQ(own.x, spawn.x);
    EXPECT_FLOAT_EQ(own.z, spawn.z);
    // spawnpointSet has one flag per team and is indexed by the team itself, unlike spawnPos with
    // its three floats per team.
    EXPECT_TRUE(m.Bool(M3_BOOL(spawnpointSet) + 1));
    EXPECT_NE(PlayerUnit(1), 0);
    EXPECT_EQ(standin::Object(PlayerUnit(1)).odf, "ospilo");
}

TEST_F(Mission3Players, ALocalPlayerGetsTheMcvPanelOnlyWhileTheMcvStands)
{
    MissionHarness& m = Started();
    const Handle mcv = WithHandleField(M3_HANDLE(playerMcv), standin::Place("hvmcv", 1, {0, 0, 0}));
    ASSERT_NE(mcv, 0);
    m.Library().PlayerJoins(1, true);
    EXPECT_TRUE(InOrder(m.Calls(), {"IFace_Activate(\"guild\")", "IFace_Activate(\"MCV\")",
                                    "BuildObject(\"ospilo\", 1, "}));

    m.Library().RemoveAsHost(mcv);
    // Clearing here limits the counts to the second join. The guild panel must appear exactly
    // once, which shows that the join ran and that the missing MCV panel is due to the removed
    // MCV.
    m.ClearCalls();
    m.Library().PlayerJoins(1, true);
    EXPECT_EQ(LinesWith(m.Calls(), "IFace_Activate(\"guild\")").size(), 1u);
    EXPECT_TRUE(LinesWith(m.Calls(), "IFace_Activate(\"MCV\")").empty());
}

TEST_F(Mission3Players, AnyTeamsSpawnPutsTheOpeningLinesBackAndStepsTheSkyEvenWhenFrozen)
{
    standin::World().ifaceInts["weather.enable"] = 1;
    MissionHarness& m = Started();
    ASSERT_TRUE(m.Bool(M3_BOOL(skyFrozen)));
    standin::World().teams[3].spawnpoint = Vector{-1000.0f, 0.0f, -1000.0f};
    m.Library().PlayerJoins(3, true);
    const std::vector<std::string> calls = m.Calls();
    EXPECT_TRUE(LinesWith(calls, "IFace_Activate(").empty()) << "not the local team";
    std::vector<std::string> expected = {"BuildObject(\"ospilo\", 3, ", "SetRandomHeadingAngle("};
    expected.insert(expected.end(), kOpeningLines.begin(), kOpeningLines.end());
    expected.push_back("IFace_GetInteger(\"weather.enable\")");
    expected.push_back("IFace_ConsoleCmd(\"sun.angle 92\", true)");
    EXPECT_TRUE(InOrder(calls, expected));
}

TEST_F(Mission3Players, ATeamOutsideTheTablesGetsNoUnit)
{
    MissionHarness& m = Started();
    m.Library().PlayerJoins(16, true);
    const std::vector<std::string> calls = m.Calls();
    // The guild.cfg line shows that the join was handled; only then do the missing unit and
    // opening lines mean that team 16 was turned away.
    EXPECT_FALSE(LinesWith(calls, "IFace_Exec(\"guild.cfg\")").empty());
    EXPECT_TRUE(LinesWith(calls, "BuildObject(").empty());
    EXPECT_TRUE(LinesWith(calls, "IFace_SetString(").empty());
}

// The drop height is 0.3 times the victim's horizontal distance from its spawn point, within
// 100..400, and 200 unmeasured near an axis; no distance message in this mission.
struct DropCase {
    float dx;     // the victim's offset in x from the spawn point
    float x;      // or, when dx is NaN, its absolute x
    float height;
};

class Mission3RespawnDrops : public Mission3Players, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Mission3RespawnDrops, AnInfantryRespawnComesDownNearTheSpawnPoint)
{
    MissionHarness& m = Started();
    const DropCase& c = GetParam();
    const Vector spawn = SpawnPos(1);
    m.Ticks(60);  // past the spawn-kill window
    m.ClearCalls();
    // NaN is unequal to itself, so this comparison picks the absolute x only for the NaN case,
    // where x = 0.005 lies next to the axis. With dx = 1000 the victim stands at spawn.x + 1000; z
    // stays the spawn point's, so the distance is dx alone.
    const float x = c.dx == c.dx ? spawn.x + c.dx : c.x;
    EXPECT_EQ(KillUnitAt(1, Vector{x, 0.0f, spawn.z}), 2);
    const std::vector<std::string> calls = m.Calls();
    EXPECT_TRUE(InOrder(calls, {"GetPositionNear(" + V(spawn) + ", 15, 20)",
                                "BuildObject(\"ovgrunt\", 1, ", "SetAsUser(", "AddPilotByHandle(",
                                "SetRandomHeadingAngle("}));
    const std::vector<std::string> built = LinesWith(calls, "BuildObject(\"ovgrunt\", 1, ");
    ASSERT_EQ(built.size(), 1u);
    char height[32];
    // The commas on both sides make the height match as the middle coordinate: ", 300, " is not
    // found in "1300" or "300.5".
    std::snprintf(height, sizeof height, ", %g, ", double(c.height));
    EXPECT_NE(built[0].find(height), std::string::npos) << built[0];
    EXPECT_TRUE(LinesWith(calls, "Distance away").empty());
}

// 1000 * 0.3 gives 300, inside the range; 100 * 0.3 gives 30, raised to 100; 2000 * 0.3 gives 600,
// cut to 400. The last row is the unmeasured 200.
INSTANTIATE_TEST_SUITE_P(
    ByDistance, Mission3RespawnDrops,
    ::testing::Values(DropCase{1000.0f, 0.0f, 300.0f}, DropCase{100.0f, 0.0f, 100.0f},
                      DropCase{2000.0f, 0.0f, 400.0f},
                      DropCase{std::numeric_limits<float>::quiet_NaN(), 0.005f, 200.0f}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(Mission3Players, ASpawnKillIsToldInThePlainMessageBox)
{
    MissionHarness& m = Started();
    m.Ticks(100);
    // This join starts a new spawn-kill window after the 100 ticks, so the kill 10 ticks later
    // falls inside it, and KillUnitAt picks the unit this join built.
    m.Library().PlayerJoins(1, true);
    m.Ticks(10);  // within the spawn-kill window of that spawn
    m.ClearCalls();
    KillUnitAt(1, Vector{0.0f, 0.0f, 0.0f});
    const std::vector<std::string> told = LinesWith(m.Calls(), "Spawn kill by ");
    ASSERT_EQ(told.size(), 1u);
    // rfind with position 0 matches only at the start of the line, and the opening bracket keeps
    // AddToMessagesBox2 from passing.
    EXPECT_EQ(told[0].rfind("AddToMessagesBox(", 0), 0u) << told[0];
}

TEST_F(Mission3Players, OnceThePlayersConYardStandsRespawnsAreVelmorikInfantryThere)
{
    MissionHarness& m = Started();
    const Vector yardAt{-1200.0f, 0.0f, -1800.0f};
    const Handle yard = WithHandleField(M3_HANDLE(playerConYard), standin::Place("hbcony", 1, yardAt));
    ASSERT_NE(yard, 0);
    m.Ticks(60);
    m.ClearCalls();
    const Vector spawn = SpawnPos(1);
    // The victim dies 1000 from the spawn point, not from the yard: the search moves to the yard,
    // yet the height is still 0.3 * 1000 = 300.
    EXPECT_EQ(KillUnitAt(1, Vector{spawn.x + 1000.0f, 0.0f, spawn.z}), 2);
    const std::vector<std::string> calls = m.Calls();
    EXPECT_TRUE(InOrder(calls, {"GetPositionNear(" + V(yardAt) + ", 15, 20)",
                                "BuildObject(\"hvgrunt\", 1, "}));
    const std::vector<std::string> built = LinesWith(calls, "BuildObject(\"hvgrunt\", 1, ");
    ASSERT_EQ(built.size(), 1u);
    EXPECT_NE(built[0].find(", 300, "), std::string::npos) << built[0];
    EXPECT_TRUE(LinesWith(calls, "\"ovgrunt\"").empty());
}

TEST_F(Mission3Players, InATeamGameAlliedTeamsGatherAroundTheStandingConYard)
{
    standin::WorldState& world = standin::World();
    // Team play and the team ranges are set before Started so that the mission's set-up already
    // sees them. Teams 4 and 5 form one group with 4 as commander.
    world.teamplay = true;
    for (TeamNumber t = 4; t <= 5; ++t) {
        world.teams[t].group = 1;
        world.teams[t].commander = 4;
        world.teams[t].firstAllied = 4;
        world.teams[t].lastAllied = 5;
    }
    MissionHarness& m = Started();
    const Vector yardAt{-1200.0f, 0.0f, -1800.0f};
    WithHandleField(M3_HANDLE(playerConYard), standin::Place("hbcony", 1, yardAt));
    m.Library().PlayerJoins(5, true);
    EXPECT_TRUE(InOrder(m.Calls(), {"GetSpawnpoint(4)", "GetPositionNear(" + V(yardAt) + ", 30, 60)",
                                    "BuildObject(\"ospilo\", 5, "}));
    // The commander's team keeps the host's spawn position; its ally stands around the yard.
    const Vector own = SpawnPos(4);
    EXPECT_FLOAT_EQ(own.x, world.teams[4].spawnpoint.x);
    EXPECT_FLOAT_EQ(own.z, world.teams[4].spawnpoint.z);
    const Vector ally = SpawnPos(5);
    // 45 is the middle of the radii 30 and 60. Adding the absolute differences gives the distance
    // only for an offset along one axis, so this check depends on how the host's GetPositionNear
    // places its answer.
    EXPECT_NEAR(std::abs(ally.x - yardAt.x) + std::abs(ally.z - yardAt.z), 45.0f, 0.01f);
    EXPECT_TRUE(m.Bool(M3_BOOL(spawnpointSet) + 4));
    // The ally has a stored position but no set flag; only the commander's flag is raised.
    EXPECT_FALSE(m.Bool(M3_BOOL(spawnpointSet) + 5));
}

}  // namespace
}  // namespace qvtest
