// test_harvest.cpp -- mission 1's 300-tick job: harvester supply and the carryall landing, the
// low-power warning, the Quenar income, the squad tanks, the worm window; and the rock zones.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

constexpr int kPass = 300;

class Mission1Harvest : public Mission1JobTest {
protected:
    // Puts the worm where nothing is near it, so it stays idle unless a test brings prey.
    Handle IdleWorm()
    {
        const Handle worm = HandleField(M1_HANDLE(worm) + 1);
        standin::MoveTo(worm, kRemote);
        return worm;
    }

    static constexpr Vector kRemote{9000.0f, 0.0f, 9000.0f};
};

TEST_F(Mission1Harvest, AlliedHarvesterComesByALandingCarryallOverTwoPasses)
{
    StartAndSetUp();
    const Handle refinery = Build("hbref", 11, Offset("cony5", 200.0f));
    ASSERT_EQ(HandleField(M1_HANDLE(refinery) + 1), refinery);

    std::vector<std::string> lines = RunTick(kPass);
    const Handle carryall = AnsweredHandle(lines, "BuildObject(\"hvcarryl\", 11, \"spiceblow\")");
    EXPECT_TRUE(InOrder(lines, {"AddToMessagesBox(\"1. create landing animation\")",
                                "BuildObject(\"hvcarryl\", 11, \"spiceblow\")",
                                "SetAnimation(" + H(carryall) + ", \"deploy\", 1)"}));
    EXPECT_TRUE(BoolField(M1_BOOL(carryallLanding) + 1));
    EXPECT_EQ(HandleField(M1_HANDLE(deliveryCarryall) + 1), carryall);
    EXPECT_TRUE(LinesWith(lines, "\"ovhharv\"").empty());

    lines = RunTick(2 * kPass);
    const Handle harvester = AnsweredHandle(lines, "BuildObject(\"hvharv\", 11, \"spiceblow\")");
    EXPECT_TRUE(InOrder(lines, {"RemoveObject(" + H(carryall) + ")",
                                "BuildObject(\"hvharv\", 11, \"spiceblow\")",
                                "SetSkill(" + H(harvester) + ", 3)",
                                "AddToMessagesBox(\"2. build harvester\")"}));
    EXPECT_TRUE(LinesWith(lines, "BuildObject(\"hvcarryl\"").empty());
    EXPECT_FALSE(BoolField(M1_BOOL(carryallLanding) + 1));
    EXPECT_EQ(HandleField(M1_HANDLE(allyHarvester) + 1), harvester);

    // Before the capture the standing harvester gets no order.
    lines = RunTick(3 * kPass);
    EXPECT_TRUE(LinesWith(lines, "Goto(" + H(harvester)).empty());
    EXPECT_TRUE(LinesWith(lines, "BuildObject(").empty());

    // Once the captured ConYard stands it is sent to the spice at every pass.
    Build("sveng", 1, Offset("cony6", 0.0f));
    RunUpTo(4 * kPass);
    ASSERT_NE(HandleField(M1_HANDLE(playerConYard)), 0);
    lines = RunOne();
    EXPECT_EQ(LinesWith(lines, "Goto(" + H(harvester) + ", \"spiceblow\", 1)").size(), 1u);
}

TEST_F(Mission1Harvest, HarvesterMissingRightAfterItsBuildStartsANewLandingInTheSamePass)
{
    StartAndSetUp();
    Build("hbref", 11, Offset("cony5", 200.0f));
    RunTick(kPass);
    RunUpTo(2 * kPass);
    standin::Script("BuildObject", {0});  // the harvester's build fails
    const std::vector<std::string> lines = RunOne();
    EXPECT_TRUE(InOrder(lines, {"BuildObject(\"hvharv\", 11, \"spiceblow\") -> #0",
                                "AddToMessagesBox(\"2. build harvester\")",
                                "AddToMessagesBox(\"1. create landing animation\")",
                                "BuildObject(\"hvcarryl\", 11, \"spiceblow\")"}));
    EXPECT_TRUE(BoolField(M1_BOOL(carryallLanding) + 1));
}

TEST_F(Mission1Harvest, RefineriesOfTeamsOneAndSixGetAHarvesterAtOnceOthersNone)
{
    StartAndSetUp();
    const Handle ofTeam1 = Build("obref", 1, Offset("bar5", 300.0f));
    const Handle ofTeam6 = Build("obref", 6, Offset("cony6", 300.0f));
    const Handle ofTeam7 = Build("obref", 7, Offset("att71", 300.0f));
    ASSERT_EQ(HandleField(M1_HANDLE(refinery) + 3), ofTeam7);
    RunUpTo(kPass);
    standin::Script("GetFirstEmptyGroup", {7, 3});
    std::vector<std::string> lines = RunOne();
    const Handle first = AnsweredHandle(lines, "BuildObject(\"ovhharv\", 1, \"spawnharv\")");
    const Handle second = AnsweredHandle(lines, "BuildObject(\"ovhharv\", 6, \"spawnharv\")");
    EXPECT_TRUE(InOrder(lines, {"GetTeamNum(" + H(ofTeam1) + ")", "GetFirstEmptyGroup(1)",
                                "SetGroup(" + H(first) + ", 1)", "GetTeamNum(" + H(ofTeam6) + ")",
                                "GetFirstEmptyGroup(6)", "SetGroup(" + H(second) + ", 3)",
                                "GetTeamNum(" + H(ofTeam7) + ")"}));
    EXPECT_EQ(LinesWith(lines, "BuildObject(\"ovhharv\"").size(), 2u);
    EXPECT_TRUE(LinesWith(lines, "\"hvcarryl\"").empty());
    EXPECT_EQ(HandleField(M1_HANDLE(harvestUnit) + 1), first);
    EXPECT_EQ(HandleField(M1_HANDLE(harvestUnit) + 2), second);

    // Standing harvesters are not replaced; a lost one is, at the next pass.
    mission().Library().RemoveAsHost(first);
    lines = RunTick(2 * kPass);
    EXPECT_EQ(LinesWith(lines, "BuildObject(\"ovhharv\"").size(), 1u);
    EXPECT_EQ(LinesWith(lines, "BuildObject(\"ovhharv\", 1, ").size(), 1u);
}

TEST_F(Mission1Harvest, LowPowerWarnsOnEveryPassWhileTheBalanceIsNegative)
{
    const int balances[] = {-1, 0, 5, -300};
    StartAndSetUp();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE("power " + std::to_string(balances[k]));
        standin::World().ifaceInts["control.base.power"] = balances[k];
        const std::vector<std::string> lines = RunTick((k + 1) * kPass);
        EXPECT_EQ(LinesWith(lines, "AudioMessage(\"lowpower.wav\", false)").size(),
                  balances[k] < 0 ? 1u : 0u);
    }
}

TEST_F(Mission1Harvest, QuenarIncomeScalesWithDifficultyWhileTheirConYardStands)
{
    const int incomes[] = {0, 20, 40, 60, 80};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE("difficulty " + std::to_string(level));
        Restart();
        standin::World().intVars["network.session.ivar21"] = level;
        StartAndSetUp();
        const std::string income = "AddTeamSpice(6, " + std::to_string(incomes[level - 1]) + ")";
        EXPECT_EQ(mission().CallsWith(income).size(), 1u);
        // After the capture the Quenar ConYard is gone and nothing is paid.
        Build("sveng", 1, Offset("cony6", 0.0f));
        RunTick(61);
        EXPECT_TRUE(LinesWith(RunTick(kPass), "AddTeamSpice(6").empty());
    }
}

TEST_F(Mission1Harvest, SquadTanksStrikeTheFactoryBelow500AndTheAlliedYardBelow350)
{
    StartAndSetUp();
    const Handle tank3 = HandleField(M1_HANDLE(squadTank) + 3);
    const Handle tank4 = HandleField(M1_HANDLE(squadTank) + 4);
    const Handle factory = HandleField(M1_HANDLE(tulvashiFactory));
    const Handle allyYard = HandleField(M1_HANDLE(allyConYard));
    const Vector p{5000.0f, 0.0f, 5000.0f};
    standin::MoveTo(tank4, p);
    standin::MoveTo(factory, Vector{p.x + 400.0f, 0.0f, p.z});
    standin::MoveTo(allyYard, Vector{p.x, 0.0f, p.z + 349.0f});
    standin::MoveTo(tank3, Vector{p.x + 900.0f, 0.0f, p.z});  // exactly 500 from the factory

    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_TRUE(InOrder(lines, {"Attack(" + H(tank4) + ", " + H(factory) + ", 1)",
                                "Attack(" + H(tank4) + ", " + H(allyYard) + ", 1)"}));
    EXPECT_TRUE(LinesWith(lines, "Attack(" + H(tank3)).empty());
}

TEST_F(Mission1Harvest, WormWindowOpensAfterItsTickAndDrawsTheNextOneWhenItCloses)
{
    StartAndSetUp();
    const Handle worm = IdleWorm();
    const std::string step = "SetTeamNum(" + H(worm) + ", 15)";
    EXPECT_FALSE(BoolField(M1_BOOL(wormActive)));  // the set-up tick's 0 > 0 fails

    // Open from the pass at 300; the worm is first stepped at 328, the next multiple of 41.
    mission().ClearCalls();
    RunUpTo(328);
    EXPECT_TRUE(mission().CallsWith(step).empty());
    EXPECT_TRUE(BoolField(M1_BOOL(wormActive)));
    EXPECT_EQ(LinesWith(RunOne(), step).size(), 1u);

    // 6000 is not past the close tick; 6300 is. Draws of the range itself and of 0.
    EXPECT_TRUE(LinesWith(RunTick(6000), "Worm is deactivated").empty());
    RunUpTo(6300);
    standin::QueueRandom({1.0f, 0.0f});
    std::vector<std::string> lines = RunOne();
    EXPECT_TRUE(InOrder(lines, {"GetRandomFloat(2000) -> 2000", "GetRandomFloat(2000) -> 0",
                                "PrintConsoleMessage(\"Worm is deactivated\")"}));
    EXPECT_EQ(IntField(M1_INT(wormOnTick)), 6300 + 5000 - 2000);
    EXPECT_EQ(IntField(M1_INT(wormOffTick)), 6300 + 9000);
    EXPECT_FALSE(BoolField(M1_BOOL(wormActive)));

    // Closed until the first pass past 9300: no worm step in between.
    mission().ClearCalls();
    RunUpTo(9601);
    EXPECT_TRUE(mission().CallsWith(step).empty());
    EXPECT_TRUE(mission().CallsWith("Worm is deactivated").empty());
    EXPECT_TRUE(BoolField(M1_BOOL(wormActive)));

    // The next close draws from its own tick: 15300 is not past, 15600 is.
    EXPECT_TRUE(LinesWith(RunTick(15300), "Worm is deactivated").empty());
    RunUpTo(15600);
    standin::QueueRandom({0.0f, 1.0f});
    lines = RunOne();
    EXPECT_EQ(LinesWith(lines, "Worm is deactivated").size(), 1u);
    EXPECT_EQ(IntField(M1_INT(wormOnTick)), 15600 + 5000);
    EXPECT_EQ(IntField(M1_INT(wormOffTick)), 15600 + 9000 + 2000);
}

TEST_F(Mission1Harvest, BusyWormKeepsTheWindowOpenUntilItIsIdle)
{
    StartAndSetUp();
    const Handle worm = IdleWorm();
    // Prey next to the worm that survives the strike: the worm hunts it on and on.
    const Handle prey = standin::Place("ovgrunt", 7, Vector{kRemote.x + 10.0f, 0.0f, kRemote.z});
    standin::Object(prey).health = std::numeric_limits<float>::max();
    for (const int pass : {6300, 6600}) {
        RunUpTo(pass);
        ASSERT_NE(IntField(M1_INT(wormState) + 1), 0) << "the worm is busy at " << pass;
        EXPECT_TRUE(LinesWith(RunOne(), "Worm is deactivated").empty());
        EXPECT_TRUE(BoolField(M1_BOOL(wormActive)));
    }
    // Without the prey (and the worm signs it left, which it would hunt next) the worm is idle
    // again after its strike; the first pass that finds it idle closes the window and draws the
    // next one from its own tick.
    std::vector<Handle> nearby{prey};
    for (const auto& [h, object] : standin::World().objects) {
        if (object.around && object.odf == "estorm1") nearby.push_back(h);
    }
    for (const Handle h : nearby) mission().Library().RemoveAsHost(h);
    bool closed = false;
    for (int pass = 6900; pass <= 12000 && !closed; pass += kPass) {
        RunUpTo(pass);
        const bool idle = IntField(M1_INT(wormState) + 1) == 0;
        if (idle) standin::QueueRandom({0.5f, 0.5f});
        const std::vector<std::string> lines = RunOne();
        EXPECT_EQ(LinesWith(lines, "Worm is deactivated").size(), idle ? 1u : 0u) << pass;
        if (idle) {
            EXPECT_EQ(IntField(M1_INT(wormOnTick)), pass + 5000 - 1000);
            EXPECT_EQ(IntField(M1_INT(wormOffTick)), pass + 9000 + 1000);
            closed = true;
        }
    }
    EXPECT_TRUE(closed);
    (void)worm;
}

struct ZoneCase {
    const char* path;  // the zone's path
    float dx;          // from its point 0
    bool exposed;
};

TEST_F(Mission1Harvest, ObjectsInsideARockZoneAreShelteredAndTheEdgeIsOpenSand)
{
    const ZoneCase cases[] = {
        {"rock1", 399.5f, false},  {"rock1", 400.0f, true},  {"rock2", -999.0f, false},
        {"rock2", -1000.0f, true}, {"rock3", -669.0f, false}, {"rock3", -670.0f, true},
        {"rock4", 669.0f, false},  {"rock4", 670.0f, true},  {"rock5", -379.0f, false},
        {"rock5", -380.0f, true},
    };
    StartAndSetUp();
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " + " + std::to_string(c.dx));
        mission().ClearCalls();
        const Handle building = Build("obwind", 6, Offset(c.path, c.dx));
        const std::vector<std::string> lines = mission().Calls();
        EXPECT_EQ(LinesWith(lines, "PrintConsoleMessage(\"TargetA_").size(), c.exposed ? 1u : 0u);
        const std::vector<std::string> asked =
            LinesWith(lines, "DistanceToPathPoint(" + H(building) + ", \"rock");
        if (c.exposed) {
            // Every zone is asked, in order.
            EXPECT_EQ(asked.size(), 5u);
        } else {
            // The zones are asked in order up to the one that holds the object.
            ASSERT_FALSE(asked.empty());
            EXPECT_NE(asked.back().find(std::string("\"") + c.path + "\""), std::string::npos);
            EXPECT_EQ(asked.size(), static_cast<std::size_t>(c.path[4] - '0'));
        }
    }

    // A handle that is not around is never exposed, and nothing is measured for it.
    mission().ClearCalls();
    standin::Script("IsAround", {0});
    const Handle missing = Build("obwind", 6, Offset("rock1", 2000.0f));
    EXPECT_TRUE(mission().CallsWith("DistanceToPathPoint(" + H(missing)).empty());
    EXPECT_TRUE(mission().CallsWith("PrintConsoleMessage(\"TargetA_").empty());
}

}  // namespace
}  // namespace qvtest
