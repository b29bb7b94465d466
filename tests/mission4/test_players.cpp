// test_players.cpp -- mission 4's player units: trikes and team 1's pruvek at the spawn terminal
// or the palace, the spawn panels, the allied panel reset, and infantry respawns dropped near
// the team's spawn point.
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

// Checks what a player gets on joining and after being killed: the unit and its place, the
// interface panels, and the height of a respawn's drop. PlayerUnit finds the unit a team is using,
// SpawnPos reads the stored spawn point, and KillUnitAt moves the unit before killing it. A team's
// spawn point is stored when the team is prepared and later respawns are measured from it. Answers
// scripted for GetPositionNear must be in place before the call that spawns the unit.
class Mission4Players : public Mission4Test {
protected:
    static Handle PlayerUnit(TeamNumber team)
    {
        Handle found = 0;
        for (const auto& [h, object] : standin::World().objects) {
            // Objects no longer around are skipped, so a killed unit is not returned. Without a
            // match the result is 0, and with several the last one in the container's order wins.
            if (object.around && object.userOfTeam == team) found = h;
        }
        return found;
    }

    Vector SpawnPos(TeamNumber team)
    {
        const Snapshot& s = mission().Snap();
        // Each team has three floats in a row, x, y and z, so team 1 begins at offset 3 and team 2
        // at offset 6.
        const std::size_t k = std::size_t(M4_FLOAT(spawnPos) + 3 * team);
        return Vector{s.floats[k], s.floats[k + 1], s.floats[k + 2]};
    }

    KillReply KillUnitAt(TeamNumber team, const Vector& where)
    {
        const Handle victim = PlayerUnit(team);
        // The move comes before the kill because the respawn's height is worked out from where the
        // victim stood.
        standin::MoveTo(victim, where);
        return mission().Library().Kill(victim, 0, standin::KillEntry::Occupant, false);
    }
};

TEST_F(Mission4Players, TeamOneStartsOnAPruvekNearTheSpawnTerminal)
{
    // Scripted before set-up, since team 1's unit is spawned during it. The unit is built at
    // exactly this point.
    standin::Script("GetPositionNear", {250.0, 0.0, 10.0});
    MissionHarness& m = StartAndSetUp();
    const std::vector<std::string> calls = m.Calls();
    const Handle unit = PlayerUnit(1);
    ASSERT_NE(unit, 0);
    EXPECT_EQ(standin::Object(unit).odf, "svpruvek");
    // The terminal stands at (150, 0, 0); the unit stands 50 to 150 from the ground below it.
    EXPECT_TRUE(InOrder(calls, {"IFace_Exec(\"guild.cfg\")", "IFace_Activate(\"guild\")",
                                "IFace_Activate(\"Pruvek\")", "GetPositionNear((150, 0, 0), 50, 150)",
                                "BuildObject(\"svpruvek\", 1, (250, 0, 10))", "SetRandomHeadingAngle(",
                                "IFace_SetString(\"befehl.1\", \"Build MCV\")",
                                "IFace_SetString(\"status.1\", \"ongoing\")",
                                "IFace_SetString(\"model.1\", \"hvmcv.xsi\")",
                                "IFace_SetString(\"befehl.3\", \"Build MCV\")",
                                "IFace_SetString(\"model.3\", \"hvmcv.xsi\")", "SetAsUser("}));
    EXPECT_TRUE(LinesWith(calls, "IFace_Activate(\"Mission\")").empty());
    // The stored point is the terminal's own position, not the scripted (250, 0, 10) where the
    // unit was placed.
    const Vector spawn = SpawnPos(1);
    EXPECT_EQ(spawn.x, 150.0f);
    EXPECT_EQ(spawn.z, 0.0f);
}

TEST_F(Mission4Players, ALocalPlayerOfAnotherTeamGetsATrikeAndOnlyTheGuildPanel)
{
    standin::World().localTeam = 2;
    MissionHarness& m = StartAndSetUp();
    const std::vector<std::string> calls = m.Calls();
    EXPECT_EQ(LinesWith(calls, "IFace_Activate(\"guild\")").size(), 1u);
    EXPECT_TRUE(LinesWith(calls, "IFace_Activate(\"Pruvek\")").empty());
    EXPECT_EQ(LinesWith(calls, "BuildObject(\"svtrike\", 2,").size(), 1u);
}

TEST_F(Mission4Players, EverySpawnSetsTheAlliedLinesBack)
{
    MissionHarness& m = StartAndSetUp();
    standin::World().ifaceStrings["befehl.2"] = "Harvest Spice";
    standin::World().ifaceStrings["model.2"] = "hvhharv.xsi";
    m.ClearCalls();
    m.Library().PlayerJoins(3, true);  // not the local team: no panels, still the reset
    const std::vector<std::string> calls = m.Calls();
    EXPECT_TRUE(LinesWith(calls, "IFace_Activate(").empty());
    for (int n = 1; n <= 3; ++n) {
        const std::string line = std::to_string(n);
        EXPECT_EQ(standin::World().ifaceStrings["befehl." + line], "Build MCV");
        EXPECT_EQ(standin::World().ifaceStrings["status." + line], "ongoing");
        EXPECT_EQ(standin::World().ifaceStrings["model." + line], "hvmcv.xsi");
    }
    EXPECT_EQ(standin::Object(PlayerUnit(3)).odf, "svtrike");
}

TEST_F(Mission4Players, TeamsPreparedAfterTheTerminalFallSpawnAtThePalace)
{
    MissionHarness& m = StartAndSetUp();
    const Handle palace = HandleField(M4_HANDLE(playerPalace));
    // Moved well away from the terminal, so the x value alone tells which building a spawn point
    // came from.
    standin::MoveTo(palace, Vector{-500.0f, 0.0f, 40.0f});
    m.Library().PlayerJoins(2, true);
    m.Library().RemoveAsHost(HandleField(M4_HANDLE(spawnTerminal)));
    m.Library().PlayerJoins(3, true);
    EXPECT_EQ(SpawnPos(1).x, 150.0f);  // prepared while the terminal stood
    EXPECT_EQ(SpawnPos(2).x, 150.0f);
    // Only team 3 was prepared after the terminal fell. The points stored earlier for teams 1 and
    // 2 are not recalculated.
    EXPECT_EQ(SpawnPos(3).x, -500.0f);
    EXPECT_EQ(SpawnPos(3).z, 40.0f);
}

// Team 2's spawn point is the terminal at (150, 0, 0): the height is 0.3 times the victim's
// horizontal distance from it, kept within 100..400, and 200 when the victim lies on an axis.
struct DropCase {
    TeamNumber team;
    Vector victim;
    // Added to the height of the point GetPositionNear returns: with a scripted y of 5 and a
    // height of 300 the unit is built at 305.
    float height;
    const char* odf;
};

class Mission4Respawns : public Mission4Players, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Mission4Respawns, ARespawnComesDownNearItsSpawnPointWithNoMessage)
{
    const DropCase& c = GetParam();
    MissionHarness& m = StartAndSetUp();
    // Team 1 already has its unit from set-up, so only other teams need to join.
    if (c.team != 1) m.Library().PlayerJoins(c.team, true);
    m.ClearCalls();
    // Scripted after the join, so that the respawn and not the joining unit receives this point.
    standin::Script("GetPositionNear", {160.0, 5.0, 20.0});
    EXPECT_EQ(KillUnitAt(c.team, c.victim), 2);

    const std::vector<std::string> calls = m.Calls();
    const std::string build = "BuildObject(\"" + std::string(c.odf) + "\", " + std::to_string(c.team) +
                              ", (160, " + JournalFloat(5.0f + c.height) + ", 20))";
    EXPECT_TRUE(InOrder(calls, {"GetPosition2(", "GetPositionNear((150, 0, 0), 15, 20)", build,
                                "SetAsUser(", "AddPilotByHandle(", "SetRandomHeadingAngle("}));
    EXPECT_TRUE(LinesWith(calls, "Distance away").empty());
    EXPECT_TRUE(LinesWith(calls, "AddToMessagesBox(").empty());
    EXPECT_EQ(m.Int(M4_INT(spawnTick) + c.team), m.Int(M4_INT(tick)));
}

// From (150, 0, 0), the victim at (750, 0, 800) is 600 and 800 away, so 1000 in all and a height
// of 300. At (210, 0, 80) the distance is 100, and 30 is raised to 100. At (2550, 0, 3200) it is
// 4000, and 1200 is cut to 400. In the last case z differs by only 0.005, which still counts as
// lying on the axis and gives 200 where the formula would give 300.
INSTANTIATE_TEST_SUITE_P(
    ByVictimPosition, Mission4Respawns,
    ::testing::Values(DropCase{1, {750, 0, 800}, 300.0f, "svpruvek"},
                      DropCase{2, {750, 0, 800}, 300.0f, "svgrunt"},
                      DropCase{2, {210, 0, 80}, 100.0f, "svgrunt"},
                      DropCase{2, {2550, 0, 3200}, 400.0f, "svgrunt"},
                      DropCase{2, {1150, 0, 0.005f}, 200.0f, "svgrunt"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Mission4Players, ARespawnOfATeamBeyondTheTablesComesDownAtTheSafestSpawnpoint)
{
    MissionHarness& m = StartAndSetUp();
    // Team 16 lies beyond the per-team tables, so there is no stored spawn point to use and the
    // library's safest one is asked for.
    const Handle victim = standin::Place("svgrunt", 16, Vector{900.0f, 0.0f, 900.0f});
    standin::World().safestSpawnpoint = Vector{-50.0f, 0.0f, 70.0f};
    const Handle player = PlayerUnit(1);
    // The player is taken off team 1's unit and put on the victim, so that the victim is the
    // occupied unit when it is killed.
    standin::Object(player).userOfTeam = -1;
    standin::Object(victim).userOfTeam = 16;
    m.ClearCalls();
    m.Library().Kill(victim, 0, standin::KillEntry::Occupant, false);
    EXPECT_TRUE(InOrder(m.Calls(), {"GetSafestSpawnpoint()", "GetPositionNear((-50, 0, 70), 15, 20)",
                                    "BuildObject(\"svgrunt\", 16,"}));
}

}  // namespace
}  // namespace qvtest
