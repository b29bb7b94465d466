// test_players.cpp -- mission 1's player units: spawns by team, team games with a commander,
// the starting roster, respawn drops and the "Distance away" text, and the reserve running out.
#include <string>
#include <vector>

#include "mission1_map.h"

namespace qvtest {
namespace {

// Checks how player units enter, return and use up the Tulvashi reserve, by sending joins, builds
// and kills to the mission as the host would. Most tests take a mission past its first tick, clear
// the journal, cause one event, and then compare the ordered host calls with the saved fields.
// World settings are made before the start so that the first tick sees them, while scripted
// GetPositionNear answers replace the random spread and make exact coordinates testable. The
// reserve links the tests: its value decides which unit is built, where it appears and whether the
// game ends.
std::string H(Handle h) { return "#" + std::to_string(h); }

class Mission1Players : public Mission1Test {
protected:
    // The mission after its first tick at the given difficulty, with the journal cleared.
    MissionHarness& Started(int difficulty = 3)
    {
        standin::World().intVars["network.session.ivar21"] = difficulty;
        MissionHarness& m = Start();
        // The first tick builds team 1's unit, which the kill tests need as their victim. Clearing
        // the journal afterwards leaves only the calls of the event under test.
        m.Ticks(1);
        m.ClearCalls();
        return m;
    }

    // SpendTo loops on this value, so each soldier reported has to lower it; if one did not, the
    // loop would never end.
    int Reserve() { return mission().Int(M1_INT(tulvashiReserve)); }

    // Tulvashi soldiers reported by the host take the reserve down to `left`.
    void SpendTo(int left)
    {
        while (Reserve() > left) mission().Library().BuildAsHost("svsold", 1, Mission1Point("bar5"));
        // Removes the lines written while spending, so that reserve messages found later belong to
        // the event under test.
        mission().ClearCalls();
    }

    static Handle PlayerUnit(TeamNumber team)
    {
        for (const auto& [h, object] : standin::World().objects) {
            // Objects no longer around are passed over. In the test with two kills, the second
            // search must find the respawned unit and not the first victim.
            if (object.around && object.userOfTeam == team) return h;
        }
        return 0;
    }

    // Kills team 1's player unit standing at `where`; the new unit comes back.
    KillReply KillLocalUnitAt(const Vector& where)
    {
        const Handle victim = PlayerUnit(1);
        // The drop height depends on where the victim stands, so it has to be moved before the
        // kill.
        standin::MoveTo(victim, where);
        const Handle killer = mission().HandleAt(M1_HANDLE(yardGuard));
        return mission().Library().Kill(victim, killer, standin::KillEntry::Occupant, false);
    }

    Vector SpawnPos(TeamNumber team)
    {
        const Snapshot& s = mission().Snap();
        // Each team has three floats in a row, x, y and z: team 2 starts at spawnPos + 6. The team
        // is not checked here, so callers must pass 0 to 15.
        const std::size_t k = std::size_t(M1_FLOAT(spawnPos) + 3 * team);
        return Vector{s.floats[k], s.floats[k + 1], s.floats[k + 2]};
    }
};

// The drop height is 0.3 times the victim's horizontal distance from the spawn point (the
// Tulvashi factory at (600, 500)), kept within 100..400, and 200 unmeasured when the victim
// lies within 0.01 of an axis.
struct DropCase {
    Vector victim;
    // Height above the ground point that GetPositionNear returns, not an absolute y.
    float height;
    const char* message;  // null: none
};

class Mission1RespawnDrops : public Mission1Players, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Mission1RespawnDrops, DropFromAHeightByDistanceAndReportIt)
{
    MissionHarness& m = Started();
    const DropCase& c = GetParam();
    const int reserve = Reserve();
    // The ground height of 5 shows that the drop is added to it: a drop of 300 must build the unit
    // at y = 305.
    standin::Script("GetPositionNear", {10.0, 5.0, 20.0});
    EXPECT_EQ(KillLocalUnitAt(c.victim), 2);

    const std::vector<std::string> calls = m.Calls();
    const std::string build = "BuildObject(\"svgrunt\", 1, (10, " +
                              JournalFloat(5.0f + c.height) + ", 20))";
    EXPECT_TRUE(InOrder(calls, {"GetPosition2(", "GetPositionNear((600, 0, 500), 15, 20)", build,
                                "SetAsUser(", "AddPilotByHandle(", "SetRandomHeadingAngle(",
                                "IFace_SetInteger(\"Tlv.count\", " + std::to_string(reserve - 1) + ")"}));
    const std::vector<std::string> reports = LinesWith(calls, "Distance away");
    if (c.message == nullptr) {
        EXPECT_TRUE(reports.empty());
    } else {
        // The whole text is compared, including the padding of the distance to seven characters,
        // which is why 500.00 has an extra space before it.
        EXPECT_EQ(reports, std::vector<std::string>{std::string("AddToMessagesBox(\"") + c.message + "\")"});
    }
    EXPECT_EQ(Reserve(), reserve - 1);
    // Team 1's entry in the spawn tick table takes the current tick.
    EXPECT_EQ(m.Int(M1_INT(spawnTick) + 1), m.Int(M1_INT(tick)));
}

// 1000 away gives 300 and 500 gives 150; 100 would give 30 and is raised to 100; 2000 would give
// 600 and is cut to 400. The last two victims have an x of 0.005 and a z of -0.009, both within
// 0.01 of an axis, so they get 200 and no message. The first victim stands at y = 7 but is still
// reported at 1000.00, because height is left out of the distance.
INSTANTIATE_TEST_SUITE_P(
    ByVictimPosition, Mission1RespawnDrops,
    ::testing::Values(
        DropCase{{1600, 7, 500}, 300.0f,
                 "Distance away = 1000.00 from (1600.00 500.00) (600.00 500.00). TEAM:1."},
        DropCase{{600, 0, 1000}, 150.0f,
                 "Distance away =  500.00 from (600.00 1000.00) (600.00 500.00). TEAM:1."},
        DropCase{{700, 0, 500}, 100.0f,
                 "Distance away =  100.00 from (700.00 500.00) (600.00 500.00). TEAM:1."},
        DropCase{{2600, 0, 500}, 400.0f,
                 "Distance away = 2000.00 from (2600.00 500.00) (600.00 500.00). TEAM:1."},
        DropCase{{0.005f, 0, 500}, 200.0f, nullptr},
        DropCase{{1600, 0, -0.009f}, 200.0f, nullptr}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Mission1Players, WhileTheCapturedConYardStandsRespawnsComeDownNearIt)
{
    MissionHarness& m = Started();
    m.Library().BuildAsHost("sveng", 1, Mission1Point("cony6"));
    m.Ticks(61);  // the upkeep pass at tick 61 finds the engineer at the yard and captures it
    const Handle yard = m.HandleAt(M1_HANDLE(playerConYard));
    ASSERT_NE(yard, 0);
    m.ClearCalls();
    // A point beside the captured yard at (1800, 0, 1600), so the build line shows that the unit
    // comes down there and not at the factory.
    standin::Script("GetPositionNear", {1810.0, 0.0, 1600.0});
    KillLocalUnitAt(Vector{1600, 0, 500});
    // The height is still measured from the team's spawn point: 1000 away, so 300.
    EXPECT_TRUE(InOrder(m.Calls(), {"TEAM:1.", "GetPosition(" + H(yard) + ") -> (1800, 0, 1600)",
                                    "GetPositionNear((1800, 0, 1600), 15, 20)",
                                    "BuildObject(\"svgrunt\", 1, (1810, 300, 1600))"}));
}

TEST_F(Mission1Players, ATeam1SpawnThatTakesTheLastUnitEndsTheGame)
{
    MissionHarness& m = Started(5);
    SpendTo(1);
    // Read before the join, because the ending removes this factory and builds sbfac2 in its
    // place.
    const Handle factory = m.HandleAt(M1_HANDLE(tulvashiFactory));
    m.Library().PlayerJoins(1, true);
    const std::vector<std::string> calls = m.Calls();
    const Handle unit = AnsweredHandle(calls, "BuildObject(\"svgrunt\", 1, ");
    ASSERT_NE(unit, 0);
    // The whole ending runs inside the spawn: the reserve reaches 0, the game is declared over and
    // the factory is replaced before the new unit is made the player's.
    EXPECT_TRUE(InOrder(calls, {"SetRandomHeadingAngle(" + H(unit) + ")", "IFace_SetInteger(\"Tlv.count\", 0)",
                                "Built one more Tulvashi", "You have used up all your Tulvashi",
                                "AudioMessage(\"hlose.wav\", false)", "DoGameover(30)",
                                "NoteGameoverByKillLimit(" + H(unit) + ")",
                                "AddToMessagesBox2(\"GameOver\", 0xFFF21FD7)", "RemoveObject(" + H(factory) + ")",
                                "BuildObject(\"sbfac2\", 1, \"bar5\")", "SetAsUser(" + H(unit) + ", 1)"}));
    // The last Tulvashi unit is still a svgrunt; the jet pack goes with the hvgrunt that is built
    // once the reserve is empty.
    EXPECT_TRUE(LinesWith(calls, "igjetp").empty());
    EXPECT_EQ(Reserve(), 0);
    EXPECT_TRUE(m.Bool(M1_BOOL(missionOver)));
}

TEST_F(Mission1Players, WithTheReserveEmptyOtherTeamsGetVelmorikInfantryWithAJetPack)
{
    MissionHarness& m = Started(5);
    SpendTo(0);
    m.Library().PlayerJoins(2, true);
    const std::vector<std::string> calls = m.Calls();
    const Handle unit = AnsweredHandle(calls, "BuildObject(\"hvgrunt\", 2, ");
    ASSERT_NE(unit, 0);
    EXPECT_TRUE(InOrder(calls, {"You have used up all your Tulvashi", "GiveWeapon(" + H(unit) + ", \"igjetp\")"}));
    EXPECT_TRUE(LinesWith(calls, "Built one more Tulvashi").empty());
    // Only the spawning team differs from a losing case: team 2 finding the reserve empty gets the
    // message and a unit, but the game goes on.
    EXPECT_TRUE(LinesWith(calls, "DoGameover").empty());
    EXPECT_TRUE(LinesWith(calls, "BuildObject(\"sbfac2\"").empty()) << "the factory was replaced before";
    EXPECT_EQ(Reserve(), 0);
    EXPECT_FALSE(m.Bool(M1_BOOL(missionOver)));
}

// On a respawn the reserve is judged as it stood before the unit was built. With 1 left, the unit
// is a svgrunt, the reserve drops to 0 and nothing ends; the next respawn finds 0, builds a
// hvgrunt and ends the game. A join differs: there, taking the last unit ends the game at once.
TEST_F(Mission1Players, ARespawnTakingTheLastUnitEndsNothingTheNextOneEndsTheGame)
{
    MissionHarness& m = Started(5);
    SpendTo(1);
    KillLocalUnitAt(Vector{1600, 0, 500});
    EXPECT_EQ(Reserve(), 0);
    EXPECT_EQ(m.CallsWith("BuildObject(\"svgrunt\", 1, ").size(), 1u);
    EXPECT_TRUE(m.CallsWith("You have used up").empty());
    EXPECT_TRUE(m.CallsWith("DoGameover").empty());
    EXPECT_FALSE(m.Bool(M1_BOOL(missionOver)));

    m.ClearCalls();
    KillLocalUnitAt(Vector{1600, 0, 500});
    const std::vector<std::string> calls = m.Calls();
    // Exactly at the allied ConYard, with no spread and no height.
    const Handle unit = AnsweredHandle(calls, "BuildObject(\"hvgrunt\", 1, (-1500, 0, -1200))");
    ASSERT_NE(unit, 0);
    // The spread point is still asked for first, but the unit is built at the allied ConYard's own
    // position instead.
    EXPECT_TRUE(InOrder(calls, {"GetPositionNear(", "GetPosition(" + H(m.HandleAt(M1_HANDLE(allyConYard))) + ")",
                                "BuildObject(\"hvgrunt\", 1, (-1500, 0, -1200))", "AddPilotByHandle(",
                                "You have used up all your Tulvashi", "DoGameover(30)",
                                "NoteGameoverByKillLimit(" + H(unit) + ")"}));
    EXPECT_TRUE(LinesWith(calls, "Built one more Tulvashi").empty());
    // The hvgrunt is not taken from the reserve, so the count stays at 0 and does not go negative.
    EXPECT_EQ(Reserve(), 0);
    EXPECT_TRUE(m.Bool(M1_BOOL(missionOver)));
}

TEST_F(Mission1Players, SpawnsOfTeamsOutside0To15BuildNothing)
{
    MissionHarness& m = Started();
    const int reserve = Reserve();
    // The nearest values on either side of the valid range 0 to 15.
    for (const TeamNumber team : {-1, 16}) {
        m.ClearCalls();
        // The join is still accepted. The spawn gives handle 0, and the calls that follow are made
        // with #0.
        EXPECT_TRUE(m.Library().PlayerJoins(team, true));
        const std::vector<std::string> calls = m.Calls();
        EXPECT_TRUE(InOrder(calls, {"IFace_Exec(\"guild.cfg\")", "SetAsUser(#0, " + std::to_string(team) + ")",
                                    "AddPilotByHandle(#0)"}));
        EXPECT_TRUE(LinesWith(calls, "BuildObject(").empty());
        EXPECT_TRUE(LinesWith(calls, "IFace_Activate(\"Mission\")").empty()) << "not the local team";
    }
    EXPECT_EQ(Reserve(), reserve);
}

TEST_F(Mission1Players, ATeam0SpawnTakesAUnitAtTheUnpreparedOriginAndIsInert)
{
    MissionHarness& m = Started();
    const int reserve = Reserve();
    m.Library().PlayerJoins(0, true);
    const std::vector<std::string> calls = m.Calls();
    const Handle unit = AnsweredHandle(calls, "BuildObject(\"svgrunt\", 0, (0, 0, 0))");
    ASSERT_NE(unit, 0);
    // The unit is made inert before it is handed to the player.
    EXPECT_TRUE(InOrder(calls, {"Built one more Tulvashi", "MakeInert(" + H(unit) + ")", "SetAsUser(" + H(unit) + ", 0)"}));
    EXPECT_TRUE(LinesWith(calls, "GetRaceOfTeam").empty()) << "team 0 is never prepared";
    // Although inert, the unit is still taken from the reserve.
    EXPECT_EQ(Reserve(), reserve - 1);
    EXPECT_FALSE(m.Bool(M1_BOOL(spawnpointSet)));
}

TEST_F(Mission1Players, InATeamGameTheCommandersTeamIsPreparedForItsGroup)
{
    standin::WorldState& world = standin::World();
    // Teamplay, groups and commander are set before the mission starts. Teams 2 to 4 form group 1
    // under team 2.
    world.teamplay = true;
    for (const TeamNumber team : {2, 3, 4}) {
        world.teams[team].group = 1;
        world.teams[team].commander = 2;
        world.teams[team].firstAllied = 2;
        world.teams[team].lastAllied = 4;
    }
    MissionHarness& m = Started();
    // Six numbers make two points, used in team order: the first for team 3, the second for team
    // 4. Team 2 needs none because it keeps the factory's position.
    standin::Script("GetPositionNear", {700.0, 0.0, 560.0, 640.0, 0.0, 450.0});
    m.Library().PlayerJoins(3, true);
    const std::vector<std::string> calls = m.Calls();
    EXPECT_TRUE(InOrder(calls, {"WhichTeamGroup(3) -> 1", "IsTeamplayOn() -> true", "GetCommanderTeam(3) -> 2",
                                "GetRaceOfTeam(2) -> 's'", "SetMPTeamRace(1, 's')",
                                "GetFirstAlliedTeam(2) -> 2", "GetLastAlliedTeam(2) -> 4",
                                "GetPositionNear((600, 0, 500), 30, 60) -> (700, 0, 560)",
                                "GetPositionNear((600, 0, 500), 30, 60) -> (640, 0, 450)",
                                "TerrainFindFloor(700, 560)", "BuildObject(\"svgrunt\", 3, (700, 0, 560))"}));
    EXPECT_EQ(LinesWith(calls, "GetPositionNear(").size(), 2u) << "the commander's team places no one on itself";
    // Only the commander's team is marked as prepared, although team 3 joined. Team 4's join below
    // finds that mark, skips the preparation and uses the position already stored for it.
    EXPECT_TRUE(m.Bool(M1_BOOL(spawnpointSet) + 2));
    EXPECT_FALSE(m.Bool(M1_BOOL(spawnpointSet) + 3));
    EXPECT_EQ(SpawnPos(2).x, 600.0f);
    EXPECT_EQ(SpawnPos(2).z, 500.0f);
    EXPECT_EQ(SpawnPos(4).x, 640.0f);
    EXPECT_EQ(SpawnPos(4).z, 450.0f);
    EXPECT_EQ(m.Int(M1_INT(spawnTick) + 3), m.Int(M1_INT(tick)));

    // The next player of the group is not prepared again.
    m.ClearCalls();
    m.Library().PlayerJoins(4, true);
    EXPECT_TRUE(m.CallsWith("GetRaceOfTeam").empty());
    EXPECT_EQ(m.CallsWith("BuildObject(\"svgrunt\", 4, (640, 0, 450))").size(), 1u);
}

TEST_F(Mission1Players, AlliedTeamNumbersOutside0To15AreSkipped)
{
    standin::World().teamplay = true;
    standin::World().teams[5].group = 2;
    MissionHarness& m = Started();
    // The host answers with a range from -3 to 40, far wider than the table of 16 teams.
    standin::Script("GetFirstAlliedTeam", {-3});
    standin::Script("GetLastAlliedTeam", {40});
    m.Library().PlayerJoins(5, true);
    // Teams 0..15 but 5 itself: fifteen placements, none outside the table.
    EXPECT_EQ(m.CallsWith("GetPositionNear((600, 0, 500), 30, 60)").size(), 15u);
    const Snapshot& s = m.Snap();
    // These four floats belong to no team's position and must still be 0 after a team range that
    // ran to 40.
    for (int i = M1_FLOAT(reserved48); i < M1_FLOAT(reserved48) + 4; ++i) EXPECT_EQ(s.floats[std::size_t(i)], 0.0f);
}

TEST_F(Mission1Players, ATeamsStartingRosterIsBuiltOnceAroundTheFactory)
{
    standin::WorldState& world = standin::World();
    world.stringVars["network.session.svar6"] = "on";
    world.stringVars["network.stratstarting.entry0"] = "ivtank";
    world.stringVars["network.stratstarting.entry1"] = "ivscout";
    world.stringVars["network.stratstarting.entry2"] = "ivtank";
    // Bit n switches entry n on: 0b101 takes entries 0 and 2, the two tanks, and leaves out the
    // scout in entry 1. The leading i of an entry is replaced by the team's race letter, so ivtank
    // is built as svtank.
    world.intVars["network.session.ivar7"] = 0b101;
    // Started is not used here because it clears the journal after the first tick, and that is
    // when the roster is built.
    MissionHarness& m = Start();
    m.Ticks(1);
    const std::vector<std::string> first = m.Calls();
    EXPECT_TRUE(InOrder(first, {"GetRaceOfTeam(1) -> 's'", "GetPositionNear((600, 0, 500), 30, 120)",
                                "BuildObject(\"svtank\", 1, ", "GetPositionNear((600, 0, 500), 30, 120)",
                                "BuildObject(\"svtank\", 1, ", "BuildObject(\"svgrunt\", 1, (600, 0, 500))"}));
    EXPECT_TRUE(LinesWith(first, "svscout").empty());
    // The flag is down again once the roster is finished, so later builds are not taken for part
    // of it.
    EXPECT_FALSE(m.Bool(M1_BOOL(buildingStartingRoster)));

    m.ClearCalls();
    m.Library().PlayerJoins(1, true);
    EXPECT_TRUE(m.CallsWith("svtank").empty());
    EXPECT_EQ(m.CallsWith("BuildObject(\"svgrunt\", 1, (600, 0, 500))").size(), 1u);
}

TEST_F(Mission1Players, ARespawnForATeamBeyondTheTablesUsesTheSafestSpawnpoint)
{
    MissionHarness& m = Started();
    standin::World().safestSpawnpoint = Vector{-900, 0, 300};
    const Handle victim = PlayerUnit(1);
    standin::MoveTo(victim, Vector{1600, 0, 500});
    // Changed only after PlayerUnit has found the victim. 16 is the first team number without an
    // entry in the spawn tables, so the mission has to ask the host for a position.
    standin::Object(victim).team = 16;
    // A copy and not a reference, so that it keeps the values from before the kill while Snap is
    // read again afterwards.
    const Snapshot before = m.Snap();
    m.ClearCalls();
    EXPECT_EQ(m.Library().Kill(victim, m.HandleAt(M1_HANDLE(yardGuard)), standin::KillEntry::Occupant, false), 2);
    EXPECT_TRUE(InOrder(m.Calls(), {"GetSafestSpawnpoint() -> (-900, 0, 300)", "TEAM:16.",
                                    "GetPositionNear((-900, 0, 300), 15, 20)", "BuildObject(\"svgrunt\", 16, "}));
    const Snapshot& after = m.Snap();
    // No team's spawn tick may change: team 16 has no entry, and its respawn must not be recorded
    // under another team.
    for (int t = 0; t < 16; ++t) {
        EXPECT_EQ(after.ints[std::size_t(M1_INT(spawnTick) + t)], before.ints[std::size_t(M1_INT(spawnTick) + t)]);
    }
}

}  // namespace
}  // namespace qvtest
