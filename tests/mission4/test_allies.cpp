// test_allies.cpp -- mission 4's allied-team job: the command object's removal, the spice
// freighter's legs and loads, the status panel, the purge and destroy orders, the allied
// assault, the enemy escorts and the palace shield.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

constexpr Vector kField{3000.0f, 0.0f, -3000.0f};

class Mission4Allies : public Mission4Test {
protected:
    // The base set-up has to run first, then the mission's own start. The worm is idled last, so
    // each test begins with the mission already set up and the worm idle.
    void SetUp() override
    {
        Mission4Test::SetUp();
        StartAndSetUp();
        IdleWorm();
    }

    Handle New(const char* odf, TeamNumber team, const Vector& where = kField) { return Build(odf, team, where); }

    // The next pass of the allied job, alone.
    std::vector<std::string> Pass() { return RunNextPass(100); }

    std::string Panel(const std::string& variable) { return standin::World().ifaceStrings[variable]; }
    int PanelInt(const std::string& variable) { return standin::World().ifaceInts[variable]; }
    int& Spice(int team) { return standin::World().teams[team].spice; }

    // Changes the saved blocks through a save and a load, which renumbers the world (see Now).
    void Edit(const std::function<void(std::vector<int>& ints, std::vector<int>& handles)>& edit)
    {
        LoadEdited(mission(), edit);
        // Counts the loads so that Now can rebuild handles. A test that calls LoadEdited directly,
        // without this step, would leave Now one stride behind.
        ++loads_;
        // Calls recorded during the save and the load are dropped, so they cannot be mistaken for
        // the work of the next pass.
        mission().ClearCalls();
    }

    // A handle of before the loads as the world numbers it now.
    Handle Now(Handle h) const { return h % standin::kLoadStride + loads_ * standin::kLoadStride; }

    // Files `h` as allied team t's MCV or yard.
    void HandTo(int team, Handle h)
    {
        Edit([&](std::vector<int>&, std::vector<int>& handles) {
            handles.at(std::size_t(M4_HANDLE(teamMcv) + team)) = h;
        });
    }

private:
    Handle loads_ = 0;
};

TEST_F(Mission4Allies, TheLastCommandObjectIsRemovedAtTheNextPass)
{
    const Handle first = New("mcv2", 1);
    const Handle second = New("attck3", 1);
    const std::vector<std::string> calls = Pass();
    EXPECT_EQ(LinesWith(calls, "RemoveObject(" + H4(second) + ")").size(), 1u);
    EXPECT_TRUE(LinesWith(calls, "RemoveObject(" + H4(first) + ")").empty());
    // The field still holds the removed object's handle, so the next pass must not take a filled
    // field as a reason to remove it again.
    EXPECT_EQ(HandleField(M4_HANDLE(commandObject)), second);
    EXPECT_TRUE(LinesWith(Pass(), "RemoveObject(" + H4(second) + ")").empty());
}

// One stock level of team 1 and what the pickup makes of it. The load is the store limited to
// 0..800 and the rest is store minus load, so 1000 gives 800 and 200, while -1 gives 0 and stays
// -1. A store of 800 or more is asked for once, a smaller one twice.
struct StoreCase {
    int store;
    int load;
    int rest;
    int queries;  // GetTeamSpice(1) at the collection
};

class Mission4Freight : public Mission4Allies, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(Mission4Freight, JobTwoCarriesUpTo800FromThePalaceToTeamTwo)
{
    const StoreCase& c = GetParam();
    const Handle freighter = New("hvdrav", 1, Mission4Point("carry1"));
    // The freighter already stands on the pickup point and is set down, so the first pass collects
    // at once instead of sending it there.
    standin::Object(freighter).deployed = true;
    New("carry2", 1);
    Spice(1) = c.store;
    Spice(2) = 40;

    std::vector<std::string> calls = Pass();
    EXPECT_EQ(Panel("state.5"), "palace");
    EXPECT_EQ(IntField(M4_INT(freighterLoad)), c.load);
    // The leg now names the next destination. Its number is not the number of the path point: leg
    // 2 flies to carry3, while leg 1 flies to carry1.
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), 2);
    EXPECT_EQ(Spice(1), c.rest);
    EXPECT_EQ(PanelInt("Spice.5"), c.load);
    EXPECT_EQ(LinesWith(calls, "GetTeamSpice(1)").size(), std::size_t(c.queries));

    // Far from team 2's site: the text goes before the order.
    calls = Pass();
    EXPECT_TRUE(InOrder(calls, {"IFace_SetString(\"state.5\", \"to team2\")", "Goto(" + H4(freighter) + ", \"carry3\", 1)"}));
    EXPECT_EQ(IntField(M4_INT(freighterLoad)), c.load);

    standin::MoveTo(freighter, Mission4Point("carry3"));
    Pass();
    EXPECT_EQ(Panel("state.5"), "team2");
    // The delivery adds to what team 2 already had: with a store of 500 it ends at 540. Starting
    // from 40 rather than 0 would expose a delivery that overwrites the balance.
    EXPECT_EQ(Spice(2), 40 + c.load);
    // Job, leg and load all return to 0, which leaves the freighter free for another order.
    EXPECT_EQ(IntField(M4_INT(freighterJob)), 0);
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), 0);
    EXPECT_EQ(IntField(M4_INT(freighterLoad)), 0);
}

// A store in debt gives no load and keeps its debt, also at the bottom of the int range.
INSTANTIATE_TEST_SUITE_P(Stores, Mission4Freight,
                         ::testing::Values(StoreCase{500, 500, 0, 2}, StoreCase{1000, 800, 200, 1},
                                           StoreCase{800, 800, 0, 1}, StoreCase{0, 0, 0, 2},
                                           StoreCase{-1, 0, -1, 2},
                                           StoreCase{-2147483548, 0, -2147483548, 2},
                                           StoreCase{INT_MIN, 0, INT_MIN, 2},
                                           StoreCase{INT_MAX, 800, INT_MAX - 800, 1}));

// The store is asked again when it held less than a load: an answer in debt then gives no load
// and is written back as it came.
TEST_F(Mission4Allies, AStoreAskedAgainInDebtGivesNoLoadAndKeepsItsDebt)
{
    const Handle freighter = New("hvdrav", 1, Mission4Point("carry1"));
    standin::Object(freighter).deployed = true;
    New("carry2", 1);
    // The answers are handed out in turn. The first, 100, is below a full load of 800 and so
    // causes the second question; the second, -5, is the one that decides the load.
    standin::Script("GetTeamSpice", {100, -5});
    const std::vector<std::string> calls = Pass();
    EXPECT_TRUE(InOrder(calls, {"GetTeamSpice(1) -> 100", "GetTeamSpice(1) -> -5",
                                "SetTeamSpice(1, -5)"}));
    EXPECT_EQ(IntField(M4_INT(freighterLoad)), 0);
    // An empty hold does not stop the job: the leg moves on to team 2 as it would with a load.
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), 2);
}

TEST_F(Mission4Allies, JobOneFetchesFromTeamThreesSiteForThePalace)
{
    const Handle freighter = New("hvdrav", 1, Mission4Point("carry2"));
    standin::Object(freighter).deployed = true;
    New("carry1", 1);
    Spice(3) = 900;
    Spice(1) = 10;
    Pass();
    EXPECT_EQ(Panel("state.5"), "team3");
    // Team 3 had 900 and a load is capped at 800, so 100 stays behind. The palace, which starts
    // with 10, later reaches 810.
    EXPECT_EQ(Spice(3), 100);
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), 1);

    const std::vector<std::string> calls = Pass();
    // The order comes before the text here, the reverse of the trip to team 2, so the two
    // sequences have to be checked separately.
    EXPECT_TRUE(InOrder(calls, {"Goto(" + H4(freighter) + ", \"carry1\", 1)", "IFace_SetString(\"state.5\", \"to palace\")"}));
    standin::MoveTo(freighter, Mission4Point("carry1"));
    Pass();
    EXPECT_EQ(Panel("state.5"), "palace");
    EXPECT_EQ(Spice(1), 810);
    EXPECT_EQ(IntField(M4_INT(freighterJob)), 0);
}

// A freighter `dx` from the palace point, and what one pass should do with it. Moving needs a
// truncated distance above 50, arriving needs one below 50 and a freighter that is set down; at
// exactly 50 neither happens.
struct ReachCase {
    float dx;
    bool deployed;
    bool moves;
    bool arrives;
};

class Mission4FreighterReach : public Mission4Allies, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(Mission4FreighterReach, TheFreighterMovesBeyond50AndActsOnlySetDownWithin50)
{
    const ReachCase& c = GetParam();
    const Handle freighter = New("hvdrav", 1, Offset("carry1", c.dx));
    standin::Object(freighter).deployed = c.deployed;
    New("carry3", 1);
    Spice(1) = 300;
    mission().ClearCalls();
    const std::vector<std::string> calls = Pass();
    EXPECT_EQ(!LinesWith(calls, "Goto(" + H4(freighter) + ", \"carry1\", 1)").empty(), c.moves);
    EXPECT_EQ(!LinesWith(calls, "\"to palace\"").empty(), c.moves);
    EXPECT_EQ(!LinesWith(calls, "IFace_SetString(\"state.5\", \"palace\")").empty(), c.arrives);
    // The store of 300 is less than a full load, so an arrival takes all of it. Without an arrival
    // the hold stays empty and leg 1, the way to the palace, remains in force.
    EXPECT_EQ(IntField(M4_INT(freighterLoad)), c.arrives ? 300 : 0);
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), c.arrives ? 3 : 1);
}

// The distance is truncated: 50.9 counts as 50, which neither moves nor arrives.
INSTANTIATE_TEST_SUITE_P(Distances, Mission4FreighterReach,
                         ::testing::Values(ReachCase{51.0f, true, true, false},
                                           ReachCase{50.9f, true, false, false},
                                           ReachCase{50.0f, true, false, false},
                                           ReachCase{49.9f, false, false, false},
                                           ReachCase{49.9f, true, false, true},
                                           ReachCase{0.0f, true, false, true}));

TEST_F(Mission4Allies, AFreighterWithinReachWaitsUntilItStandsDeployed)
{
    const Handle freighter = New("hvdrav", 1, Mission4Point("carry1"));
    New("carry4", 1);
    Spice(1) = 2000;
    Pass();
    EXPECT_EQ(Spice(1), 2000);
    // Within reach but not set down, the pass changes neither the store nor the panel text.
    EXPECT_EQ(Panel("state.5"), "Ready");
    standin::Object(freighter).deployed = true;
    Pass();
    EXPECT_EQ(Spice(1), 1200);
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), 4);
}

TEST_F(Mission4Allies, ALostFreighterShowsNotAvailableAndKeepsItsJob)
{
    const Handle freighter = New("hvdrav", 1, Offset("carry1", 500.0f));
    New("carry2", 1);
    // The freighter is lost after the order was given. The pass must report the loss and show no
    // spice, yet leave job 2 filed.
    mission().Library().RemoveAsHost(freighter);
    Pass();
    EXPECT_EQ(Panel("state.5"), "n/a");
    EXPECT_EQ(PanelInt("Spice.5"), 0);
    EXPECT_EQ(IntField(M4_INT(freighterJob)), 2);
}

TEST_F(Mission4Allies, EachTeamsSpiceIsShown)
{
    Spice(2) = 12;
    Spice(3) = 34;
    Spice(4) = 56;
    Pass();
    EXPECT_EQ(PanelInt("Spice.2"), 12);
    EXPECT_EQ(PanelInt("Spice.3"), 34);
    EXPECT_EQ(PanelInt("Spice.4"), 56);
}

// What a team has and what its panel line should say. In `order` and `model` the value "before"
// means that the pass must leave the line untouched.
struct LineCase {
    int team;
    const char* odf;  // null: no MCV or yard
    bool enemyYardStands;
    const char* order;
    const char* model;
};

class Mission4AlliedLines : public Mission4Allies, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Mission4AlliedLines, EachTeamsLineShowsWhatItsMcvOrYardDoes)
{
    const LineCase& c = GetParam();
    if (c.odf != nullptr) HandTo(c.team, standin::Place(c.odf, c.team, kField));
    // The handle is read from the field only now, because the load inside HandTo has renumbered
    // the world.
    if (!c.enemyYardStands) mission().Library().RemoveAsHost(HandleField(M4_HANDLE(enemyConYard)));
    // Panel lines are numbered one below the team: team 2 writes befehl.1 and team 4 writes
    // befehl.3.
    const std::string n = std::to_string(c.team - 1);
    // Planted markers tell a line that was not written from one written with other text. Team 4
    // holding hbcony42, a yard with team 2's digit, must leave both in place.
    standin::World().ifaceStrings["befehl." + n] = "before";
    standin::World().ifaceStrings["model." + n] = "before";
    Pass();
    EXPECT_EQ(Panel("befehl." + n), c.order);
    EXPECT_EQ(Panel("model." + n), c.model);
    if (std::string(c.order) != "before") {
        EXPECT_EQ(Panel("status." + n), "ongoing");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, Mission4AlliedLines,
    ::testing::Values(LineCase{3, nullptr, true, "Build MCV", "hvmcv.xsi"},
                      LineCase{3, "hvmcv4", true, "Deploy MCV", "hbcony.xsi"},
                      LineCase{3, "hbcony43", true, "Harvest Spice", "hvhharv.xsi"},
                      LineCase{2, "hbcony42", true, "Attack Corvane", "abcony.xsi"},
                      LineCase{2, "hbcony42", false, "Attack Corvane", "zk_palace3.xsi"},
                      LineCase{4, "hbcony44", false, "Attack Corvane", "zk_palace3.xsi"},
                      LineCase{4, "hbcony42", true, "before", "before"}));

TEST_F(Mission4Allies, APurgeWaitsForItsTeamsMcv)
{
    New("killm3", 1);
    std::vector<std::string> calls = Pass();
    EXPECT_TRUE(LinesWith(calls, "Damage(").empty());
    // With no MCV filed for team 3 the order stays pending as 7. It is cleared to 0 only in the
    // pass that deals the damage.
    EXPECT_EQ(IntField(M4_INT(allyOrder) + 3), 7);

    const Handle yard = standin::Place("hbcony43", 3, kField);
    HandTo(3, yard);
    calls = Pass();
    // HandTo has reloaded the world since the yard was placed, so the call carries the translated
    // handle.
    EXPECT_EQ(LinesWith(calls, "Damage(" + H4(Now(yard)) + ", 63000)").size(), 1u);
    EXPECT_EQ(IntField(M4_INT(allyOrder) + 3), 0);
}

TEST_F(Mission4Allies, DestroyingTheConstructorFindsItByItsLabel)
{
    New("killc4", 1);
    Pass();
    EXPECT_EQ(IntField(M4_INT(allyOrder) + 4), 6);
    // The constructor is placed only after a pass has found nothing. No saved field is filled in
    // for it, so the label is the only link the test provides, and order 6 has to survive until
    // then.
    const Handle constructor = standin::Place("hvcons4", 4, kField, "unnamed_hvcons44");
    const std::vector<std::string> calls = Pass();
    EXPECT_TRUE(InOrder(calls, {"GetHandle(\"unnamed_hvcons44\")", "Damage(" + H4(constructor) + ", 63000)"}));
    EXPECT_EQ(IntField(M4_INT(allyOrder) + 4), 0);
}

// A candidate target and whether the tank should fire on it. The distance must be below 500, so
// 499 is attacked and 500 is not, and a building of team 4, an ally, is spared even at 100.
struct TargetCase {
    const char* odf;
    TeamNumber team;
    float distance;
    bool attacked;
};

class Mission4Assault : public Mission4Allies, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Mission4Assault, AnAlliedTankAttacksANearHostileBaseBuilding)
{
    const TargetCase& c = GetParam();
    // The order names team 2, yet the tank that carries it out belongs to team 3.
    New("attck2", 1);
    const Vector at{5000.0f, 0.0f, 5000.0f};
    const Handle tank = New("hvstank", 3, at);
    const Handle target = standin::Place(c.odf, c.team, Vector{at.x + c.distance, 0.0f, at.z});
    // Scripting the answer fixes which object the tank is offered, so the case tests the checks on
    // that target and not the search for it.
    standin::Script("NearestTargetOf", {double(target)});
    const std::vector<std::string> calls = Pass();
    EXPECT_EQ(!LinesWith(calls, "Attack(" + H4(tank) + ", " + H4(target) + ", 1)").empty(), c.attacked);
    // A rejected target, such as the one at 500, also leaves the tank without a marching order.
    EXPECT_TRUE(LinesWith(calls, "Goto(" + H4(tank) + ",").empty());
}

INSTANTIATE_TEST_SUITE_P(Targets, Mission4Assault,
                         ::testing::Values(TargetCase{"abrt", 6, 499.0f, true},
                                           TargetCase{"abrt", 6, 500.0f, false},
                                           TargetCase{"abrt", 4, 100.0f, false},
                                           TargetCase{"abgt", 7, 300.0f, true},
                                           TargetCase{"abpal4", 9, 10.0f, true},
                                           TargetCase{"abcony", 5, 10.0f, true}));

TEST_F(Mission4Allies, WithoutABaseBuildingInSightTheAssaultHeadsForTheYardThenThePalace)
{
    New("attck4", 1);
    const Handle mech = New("hvmech", 4, Offset("abcony", 100.0f));
    const Handle yard = HandleField(M4_HANDLE(enemyConYard));
    standin::Script("NearestTargetOf", {0.0});
    std::vector<std::string> calls = Pass();
    // Both orders go out in the same pass, and the attack on the yard must be the later one.
    EXPECT_TRUE(InOrder(calls, {"Goto(" + H4(mech) + ", \"abcony\", 1)", "Attack(" + H4(mech) + ", " + H4(yard) + ", 1)"}));
    EXPECT_TRUE(LinesWith(calls, "\"palace7\"").empty());

    mission().Library().RemoveAsHost(yard);
    standin::Script("NearestTargetOf", {0.0});
    calls = Pass();
    // The march to abcony is still ordered with the yard gone; the order to palace7 has to follow
    // it in the same pass.
    EXPECT_TRUE(InOrder(calls, {"Goto(" + H4(mech) + ", \"abcony\", 1)", "Goto(" + H4(mech) + ", \"palace7\", 1)"}));
    // The palace is only a destination here. The text stops before the closing part of the call,
    // so an attack with any last argument would be caught.
    EXPECT_TRUE(LinesWith(calls, "Attack(" + H4(mech) + ", " + H4(HandleField(M4_HANDLE(enemyPalace)))).empty());
}

TEST_F(Mission4Allies, EscortsFollowTheirTanksWhileTeamTwoAttacks)
{
    New("attck2", 1);
    const Handle tank = New("hvstank", 3, Offset("abcony", 2000.0f));
    const Handle escort = New("hvctank", 3, Offset("abcony", 2100.0f));
    const std::vector<std::string> calls = Pass();
    // The escort is told to follow before its tank looks for a target.
    EXPECT_TRUE(InOrder(calls, {"Follow(" + H4(escort) + ", " + H4(tank) + ", 1)", "NearestTargetOf(" + H4(tank) + ")"}));
}

TEST_F(Mission4Allies, CorvaneEscortsFollowTheFirstLeaderThatStands)
{
    const Handle sonic1 = New("avso2", 6);
    const Handle sonic2 = New("avso2", 6);
    const Handle trike = New("avtrike", 6);
    std::vector<std::string> calls = Pass();
    EXPECT_EQ(LinesWith(calls, "Follow(" + H4(trike) + ", " + H4(sonic1) + ", 1)").size(), 1u);
    EXPECT_TRUE(LinesWith(calls, "Follow(" + H4(trike) + ", " + H4(sonic2) + ", 1)").empty());

    mission().Library().RemoveAsHost(sonic1);
    // The pass still issues the order for the lost leader, then the one for the second. The test
    // therefore checks the sequence, with sonic2 last.
    calls = Pass();
    EXPECT_TRUE(InOrder(calls, {"Follow(" + H4(trike) + ", " + H4(sonic1) + ", 1)",
                                "Follow(" + H4(trike) + ", " + H4(sonic2) + ", 1)"}));
}

TEST_F(Mission4Allies, ASavedLegOutsideTheFourSitesDoesNothing)
{
    const Handle freighter = New("hvdrav", 1, Offset("carry1", 500.0f));
    New("carry2", 1);
    Edit([](std::vector<int>& ints, std::vector<int>&) {
        // Leg 7 has no site. The freighter stands 500 from carry1, a distance at which a valid leg
        // to that point would produce a Goto, so silence here comes from the leg alone.
        ints.at(std::size_t(M4_INT(freighterLeg))) = 7;
    });
    const std::vector<std::string> calls = Pass();
    EXPECT_TRUE(LinesWith(calls, "DistanceToPathPoint(" + H4(Now(freighter))).empty());
    EXPECT_TRUE(LinesWith(calls, "Goto(" + H4(Now(freighter))).empty());
    EXPECT_EQ(IntField(M4_INT(freighterJob)), 2);
    // The odd leg is left as loaded, neither reset nor replaced, and the job stays filed beside
    // it.
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), 7);
}

TEST_F(Mission4Allies, TheShieldFallsWithTheRadar)
{
    // The handle is taken while the shield stands, so that all three passes are compared against
    // the same object: kept with the radar up, removed once after its loss, then left alone.
    const Handle shield = HandleField(M4_HANDLE(palaceShield));
    EXPECT_TRUE(LinesWith(Pass(), "RemoveObject(" + H4(shield) + ")").empty());
    mission().Library().RemoveAsHost(HandleField(M4_HANDLE(enemyRadar)));
    EXPECT_EQ(LinesWith(Pass(), "RemoveObject(" + H4(shield) + ")").size(), 1u);
    EXPECT_TRUE(LinesWith(Pass(), "RemoveObject(" + H4(shield) + ")").empty());
}

}  // namespace
}  // namespace qvtest
