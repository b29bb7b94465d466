// test_economy.cpp -- mission 3's 300-tick job: harvest units by refinery team, the Corvane
// income, the commander's death, the radar's loss, the loss of the game, the standing patrols;
// and the open sand where the worm can take an object.
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

// Checks the 300-tick job by changing the world, running one pass and counting the host calls in
// its journal. Losses are staged with RemoveAsHost before the pass, and the job notices them when
// it next runs. A second pass then shows which reactions happen once and which repeat. Tests that
// need the MCV call SendMcv first, because it needs the enemy radar and runs calls of its own. The
// last group uses the maul's job to show whether the worm stands on open sand.
constexpr int kPass = 300;

class Mission3Economy : public Mission3JobTest {};

// One refinery owner and the harvest unit expected for it: what is built, on which path, and the
// state it starts in.
struct SupplyCase {
    TeamNumber team;
    const char* odf;
    const char* path;
    int state;
};

class Mission3Supply : public Mission3Economy, public ::testing::WithParamInterface<SupplyCase> {};

TEST_P(Mission3Supply, MissingUnitIsBuiltByTheRefinerysTeam)
{
    const SupplyCase c = GetParam();
    StartAndSetUp();
    // Teams above 5 get the "abref" refinery and the others "hbref"; the unit expected next
    // depends on the team that owns it.
    Build(c.team > 5 ? "abref" : "hbref", c.team, Vector{-1000.0f, 0.0f, 3000.0f});
    const std::vector<std::string> lines = RunTick(kPass);
    const std::string build = "BuildObject(\"" + std::string(c.odf) + "\", " +
                              std::to_string(c.team) + ", \"" + c.path + "\")";
    EXPECT_EQ(Count(lines, build), 1u);
    // The refinery built here is served from entry 2 of the harvest arrays, so unit and state are
    // read at the same index.
    EXPECT_EQ(HandleField(M3_HANDLE(harvestUnit) + 2), AnsweredHandle(lines, build));
    EXPECT_EQ(IntField(M3_INT(harvestState) + 2), c.state);
    // A standing unit is not replaced.
    EXPECT_EQ(Count(RunTick(2 * kPass), "BuildObject(\"" + std::string(c.odf)), 0u);
}

INSTANTIATE_TEST_SUITE_P(ByTeam, Mission3Supply,
                         ::testing::Values(SupplyCase{1, "hvhcar", "hharv", 1},
                                           SupplyCase{2, "ovhharv", "hharv", 10},
                                           SupplyCase{5, "hvhcar", "hharv", 1},
                                           SupplyCase{7, "avhcar", "zk_harv", 1}));

struct IncomeCase {
    int aiLevel;
    int players;
    int income;
};

class Mission3Income : public Mission3Economy, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(Mission3Income, TeamSixIsPaidEveryPass)
{
    const IncomeCase c = GetParam();
    // Level and player count are given to the host before the start, as the income depends on
    // both.
    standin::World().intVars["network.session.ivar21"] = c.aiLevel;
    standin::World().players = c.players;
    StartAndSetUp();
    // Also after the enemy ConYard has fallen.
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(enemyConYard)));
    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(Count(lines, "AddTeamSpice(6, " + std::to_string(c.income) + ")"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mission3Income,
                         ::testing::Values(IncomeCase{3, 1, 162}, IncomeCase{1, 2, 60},
                                           IncomeCase{5, 4, 384}));

// The raid needs a living radar and goes out on the pass that finds the commander gone. The MCV is
// sent first, so the soldiers have it as their target while the carriers go for the allied yard.
TEST_F(Mission3Economy, CommanderDeathSendsSixRaidsFromTheKeshmaOnce)
{
    StartAndSetUp();
    const Handle mcv = SendMcv();
    const Handle ally = HandleField(M3_HANDLE(allyConYard));
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(enemyCommander)));
    std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(Count(lines, "SetPlan(\"QV_m32.aip\", 6)"), 1u);
    EXPECT_EQ(Count(lines, "BuildObject(\"avapc\", 6"), 6u);
    EXPECT_EQ(Count(lines, "BuildObject(\"avso1\", 6"), 6u);
    // The text begins at the target and leaves out the attacker, so one count covers all six
    // soldiers.
    EXPECT_EQ(Count(lines, ", " + H(mcv) + ", 1)"), 6u);  // each soldier attacks the MCV
    const Handle apc = AnsweredHandle(lines, "BuildObject(\"avapc\", 6");
    EXPECT_EQ(Count(lines, "Attack(" + H(apc) + ", " + H(ally) + ", 1)"), 1u);
    EXPECT_FALSE(BoolField(M3_BOOL(commanderAlive)));
    // Leaders filed from now on take the first assault path.
    const Handle leader = Build("avstank", 6, Vector{0.0f, 0.0f, 3000.0f});
    lines = RunTick(2 * kPass);
    // The commander is still gone at this pass, so it is the cleared commanderAlive that prevents
    // a second raid.
    EXPECT_EQ(Count(lines, "BuildObject(\"avapc\""), 0u);
    EXPECT_EQ(Count(lines, "Patrol(" + H(leader) + ", \"assault1\", 1)"), 1u);
}

TEST_F(Mission3Economy, CommanderDeathWithoutMcvSendsTheSoldiersAtTheAlliedYard)
{
    StartAndSetUp();
    const Handle ally = HandleField(M3_HANDLE(allyConYard));
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(enemyCommander)));
    const std::vector<std::string> lines = RunTick(kPass);
    // Index 5 is the sixth and last soldier, counted from 0.
    const Handle soldier = AnsweredHandle(lines, "BuildObject(\"avso1\", 6", 5);
    EXPECT_EQ(Count(lines, "Attack(" + H(soldier) + ", " + H(ally) + ", 1)"), 1u);
}

// Both losses are in place before the pass. The plan is changed for the commander's death alone,
// but the raid is left out because the radar no longer stands.
TEST_F(Mission3Economy, CommanderDeathAfterTheRadarFellBringsNoRaid)
{
    StartAndSetUp();
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(enemyRadar)));
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(enemyCommander)));
    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(Count(lines, "SetPlan(\"QV_m32.aip\", 6)"), 1u);
    EXPECT_EQ(Count(lines, "BuildObject(\"avapc\""), 0u);
    EXPECT_FALSE(BoolField(M3_BOOL(commanderAlive)));
    EXPECT_FALSE(BoolField(M3_BOOL(radarAlive)));
}

TEST_F(Mission3Economy, LosingTheAlliedYardBeforeTheMcvEndsTheGameOnce)
{
    StartAndSetUp();
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(allyConYard)));
    std::vector<std::string> lines = RunTick(kPass);
    // The last two texts are left open, so the arguments after the sound file and after the 30 are
    // not checked.
    EXPECT_TRUE(InOrder(lines, {"AddToMessagesBox(\"You lost your base, you idiot!\")",
                                "IFace_Activate(\"lostb\")", "AudioMessage(\"hlose.wav\"",
                                "DoGameover(30"}));
    EXPECT_TRUE(BoolField(M3_BOOL(missionOver)));
    // The yard is still missing at the second pass, and missionOver keeps the loss from being
    // declared again.
    lines = RunTick(2 * kPass);
    EXPECT_EQ(Count(lines, "DoGameover"), 0u);
}

TEST_F(Mission3Economy, StandingMcvKeepsTheGameGoingWithoutTheAlliedYard)
{
    StartAndSetUp();
    // The MCV must be there before the yard falls; the same loss without it ends the game, as the
    // test above shows.
    SendMcv();
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(allyConYard)));
    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(Count(lines, "DoGameover"), 0u);
    EXPECT_FALSE(BoolField(M3_BOOL(missionOver)));
}

TEST_F(Mission3Economy, StandingOrdersGoOutEveryPassInOrder)
{
    StartAndSetUp();
    const Handle leader = Build("avtr1", 6, Vector{0.0f, 0.0f, 3000.0f});
    const Handle follower = Build("avtr2", 6, Vector{0.0f, 0.0f, 3050.0f});
    // The first wave's tank leads the second assault; no first leader and no spare unit yet.
    const Handle leaderB = HandleField(M3_HANDLE(assaultLeaderB));
    const std::vector<std::string> lines = RunTick(kPass);
    // A follower's order comes after its leader's. The assault path is left open after its common
    // beginning, since the test does not fix which one is used. An empty handle with a path still
    // gets its patrol call, which is why #0 appears on "backdoor".
    EXPECT_TRUE(InOrder(lines, {"Patrol(" + H(leader) + ", \"backdoor\", 1)",
                                "Follow(" + H(follower) + ", " + H(leader) + ", 1)",
                                "Patrol(" + H(leaderB) + ", \"assault",
                                "Patrol(#0, \"backdoor\", 1)"}));
    // The first leader, never filed, has no path to patrol and gets no order.
    EXPECT_EQ(Count(lines, "Patrol(#0, \"\", 1)"), 0u);
}

TEST_F(Mission3Economy, WormWindowFirstOpensAtTheFirstPassAfterSixThousand)
{
    StartAndSetUp();
    // 6000 is itself a pass, the twentieth, and does not open the window: the clock must be past
    // 6000, so the next pass at 6300 is the first that can.
    RunTick(6000);
    EXPECT_FALSE(BoolField(M3_BOOL(wormActive)));
    RunTick(6300);
    EXPECT_TRUE(BoolField(M3_BOOL(wormActive)));
}

// Exposure, seen through the maul's marker: a local driver near the worm sees it only while
// the worm stands exposed.
struct ExposureCase {
    float wormFromZone;  // distance of the worm from point 0 of rock1
    float mcvFromWorm;   // 0: no MCV
    bool exposed;
};

class Mission3Exposure : public Mission3Economy,
                         public ::testing::WithParamInterface<ExposureCase> {};

// Two limits are tested from both sides. The zone holds the worm at 1264 but not at 1265, and the
// MCV shelters it at 149 but not at 150.
TEST_P(Mission3Exposure, OpenSandInsideTheZoneUnlessTheMcvShelters)
{
    const ExposureCase c = GetParam();
    StartAndSetUp();
    const Handle worm = HandleField(M3_HANDLE(worm) + 1);
    if (c.mcvFromWorm > 0.0f) {
        // SendMcv runs the mission up to the radar job, so the worm is put in place only
        // afterwards.
        const Handle mcv = SendMcv();
        standin::MoveTo(mcv, Vector{c.wormFromZone, 0.0f, c.mcvFromWorm});
    }
    standin::MoveTo(worm, Vector{c.wormFromZone, 0.0f, 0.0f});
    // The maul is 100 from the worm in all cases, on the side away from the MCV, so its own
    // distance cannot change the outcome.
    const Handle maul = Build("hvmaul", 1, Vector{c.wormFromZone, 0.0f, -100.0f});
    // The marker is meant for a local driver, so the maul has to be the unit that team 1's player
    // is in.
    standin::Object(maul).userOfTeam = 1;
    const std::vector<std::string> lines = RunNextPass(11);  // the maul's job
    EXPECT_EQ(Count(lines, "SetObjectiveOn(" + H(worm) + ")"), c.exposed ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mission3Exposure,
                         ::testing::Values(ExposureCase{1264.0f, 0.0f, true},
                                           ExposureCase{1265.0f, 0.0f, false},
                                           ExposureCase{500.0f, 149.0f, false},
                                           ExposureCase{500.0f, 150.0f, true}));

}  // namespace
}  // namespace qvtest
