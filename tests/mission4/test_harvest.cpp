// test_harvest.cpp -- mission 4's 61-tick upkeep: the harvest cycle by team, the allied MCVs from
// hand-over to yard, the raiders, the defence of the Corvane palace and yard, and the leashes.
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

// Exercises the upkeep job by placing units at chosen distances, running one pass and reading back
// the calls and the saved fields. Most cases sit just on either side of a limit, so the distances
// and health fractions are the substance of the tests. The MCV tests follow one chain: a hand-over
// files the MCV under a team, it travels to its site, an order deploys it, and the resulting yard
// is replaced by the team's own. Flags and orders saved between passes keep a step from repeating,
// so the order in which a test moves units, gives orders and runs passes matters.
constexpr int kUpkeep = 61;

class Mission4Upkeep : public Mission4Test {
protected:
    std::vector<std::string> RunUpkeep() { return RunNextPass(kUpkeep); }

    // Team 2's MCV at `distance` from its site, as a yard when `yard`.
    Handle Team2McvAt(float distance, bool yard = false)
    {
        const Handle mcv = HandleField(M4_HANDLE(teamMcv) + 2);
        standin::MoveTo(mcv, Offset("cony2", distance));
        if (yard) standin::Object(mcv).odf = "hbcony";
        return mcv;
    }
};

TEST_F(Mission4Upkeep, NewMcvGoesToTheFirstAlliedTeamWithoutOne)
{
    StartAndSetUp();
    Build("mcv2", 1, Offset("pal1", 50.0f));  // an order that the hand-over resets
    // Confirms that the order was filed before the hand-over. Otherwise the 0 expected afterwards
    // would prove nothing.
    ASSERT_EQ(IntField(M4_INT(allyOrder) + 2), 1);
    const Handle mcv = Build("hvmcv4", 1, Offset("pal1", 300.0f));
    const std::vector<std::string> lines = RunUpkeep();
    EXPECT_TRUE(InOrder(lines, {"SetObjectiveOn(" + H4(mcv) + ")", "PrintConsoleMessage(\"MCV2\")",
                                "SetTeamNum(" + H4(mcv) + ", 2)",
                                "Goto(" + H4(mcv) + ", \"cony2\", 0)",
                                "IFace_SetString(\"State.2\", \"MCV\")"}));
    EXPECT_EQ(HandleField(M4_HANDLE(teamMcv) + 2), mcv);
    // Entry 1 is the waiting place for an MCV that has not been given to a team. It must be empty
    // after a hand-over, and it holds the fifth MCV below until a team needs one.
    EXPECT_EQ(HandleField(M4_HANDLE(teamMcv) + 1), 0);
    EXPECT_EQ(IntField(M4_INT(allyOrder) + 2), 0);

    const Handle third = HandOverMcv();
    EXPECT_EQ(HandleField(M4_HANDLE(teamMcv) + 3), third);
    const Handle fourth = HandOverMcv();
    EXPECT_EQ(HandleField(M4_HANDLE(teamMcv) + 4), fourth);
    // Every team has one: the next MCV waits, and is offered again when team 3's is lost.
    const Handle waiting = HandOverMcv();
    EXPECT_EQ(HandleField(M4_HANDLE(teamMcv) + 1), waiting);
    // Losing team 3's MCV opens a gap between two supplied teams. One pass must fill it from entry
    // 1 and empty that entry, or the same MCV would be filed twice.
    mission().Library().RemoveAsHost(HandleField(M4_HANDLE(teamMcv) + 3));
    RunUpkeep();
    EXPECT_EQ(HandleField(M4_HANDLE(teamMcv) + 3), waiting);
    EXPECT_EQ(HandleField(M4_HANDLE(teamMcv) + 1), 0);
}

TEST_F(Mission4Upkeep, McvMovesOnFarFromItsSiteStopsOnceNearItAndDeploysOnItsOrder)
{
    StartAndSetUp();
    const Handle mcv = HandOverMcv();
    // The two orders differ only in the last argument: 1 sends the MCV on to its site, 0 is the
    // stop given once it is near.
    const std::string moveOn = "Goto(" + H4(mcv) + ", \"cony2\", 1)";
    const std::string stop = "Goto(" + H4(mcv) + ", \"cony2\", 0)";

    // The distance is truncated before it is compared with 100: 101 is far, 99 is near, and 100.9
    // counts as 100, which is neither.
    Team2McvAt(101.0f);
    std::vector<std::string> lines = RunUpkeep();
    EXPECT_EQ(LinesWith(lines, moveOn).size(), 1u);
    EXPECT_FALSE(BoolField(M4_BOOL(mcvAtSite) + 2));

    // 100.9 truncates to 100: neither order.
    Team2McvAt(100.9f);
    lines = RunUpkeep();
    EXPECT_TRUE(LinesWith(lines, "Goto(" + H4(mcv)).empty());

    // Near the site: one stop order; without the deploy order it waits.
    Team2McvAt(99.0f);
    lines = RunUpkeep();
    EXPECT_EQ(LinesWith(lines, stop).size(), 1u);
    EXPECT_TRUE(BoolField(M4_BOOL(mcvAtSite) + 2));
    lines = RunUpkeep();
    // The site flag set by the previous pass holds back a second stop order, although the MCV is
    // still within 100.
    EXPECT_TRUE(LinesWith(lines, "Goto(" + H4(mcv)).empty());
    EXPECT_TRUE(LinesWith(lines, "Deploy(").empty());

    // Building mcv2 gives team 2 the deploy order, which the MCV has been waiting for at its site.
    Build("mcv2", 1, Offset("pal1", 50.0f));
    lines = RunUpkeep();
    EXPECT_TRUE(InOrder(lines, {"Deploy(" + H4(mcv) + ")",
                                "Dropoff(" + H4(mcv) + ", \"cony2\", 1)"}));
    EXPECT_TRUE(BoolField(M4_BOOL(mcvDeployOrdered) + 2));
    // Once per hand-over.
    EXPECT_TRUE(LinesWith(RunUpkeep(), "Deploy(").empty());
}

TEST_F(Mission4Upkeep, DeployOrderGivenOnTheWayTakesEffectAtTheSite)
{
    StartAndSetUp();
    const Handle mcv = HandOverMcv();
    Build("mcv2", 1, Offset("pal1", 50.0f));
    Team2McvAt(400.0f);
    std::vector<std::string> lines = RunUpkeep();
    EXPECT_TRUE(LinesWith(lines, "Deploy(").empty());
    // The order is kept, not used up, while the MCV is still 400 away.
    EXPECT_EQ(IntField(M4_INT(allyOrder) + 2), 1);

    // The first pass within 100 stops it and deploys it.
    Team2McvAt(20.0f);
    lines = RunUpkeep();
    EXPECT_TRUE(InOrder(lines, {"Goto(" + H4(mcv) + ", \"cony2\", 0)", "Deploy(" + H4(mcv) + ")",
                                "Dropoff(" + H4(mcv) + ", \"cony2\", 1)"}));
}

TEST_F(Mission4Upkeep, YardBecomesTheTeamsOwnNearItsSiteAndIsDestroyedAwayFromIt)
{
    struct Case {
        float distance;
        bool rebuilt;
        bool damaged;
    };
    // The yard is rebuilt below 599 and destroyed above 600, with a gap between where nothing
    // happens. The fraction is cut off first: 600.9 counts as 600 and is spared, while 601 is
    // destroyed.
    const Case cases[] = {{598.9f, true, false}, {599.0f, false, false},
                          {600.9f, false, false}, {601.0f, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance));
        // Each case starts from a fresh mission, because a rebuilt yard or a cleared order would
        // otherwise carry over into the next.
        Restart();
        StartAndSetUp();
        HandOverMcv();
        Build("mcv2", 1, Offset("pal1", 50.0f));
        const Handle yard = Team2McvAt(c.distance, true);
        const std::vector<std::string> lines = RunUpkeep();
        const Handle rebuilt = AnsweredHandle(lines, "BuildObject(\"hbcony42\", 2, ");
        // AnsweredHandle gives 0 when no such build was recorded, so a single comparison covers
        // both outcomes.
        EXPECT_EQ(rebuilt != 0, c.rebuilt);
        EXPECT_EQ(LinesWith(lines, "Damage(" + H4(yard) + ", 63000)").size(), c.damaged ? 1u : 0u);
        if (c.rebuilt) {
            EXPECT_TRUE(InOrder(lines, {"RemoveObject(" + H4(yard) + ")",
                                        "BuildObject(\"hbcony42\", 2, ", "AddTeamSpice(2, 10)",
                                        "IFace_SetString(\"State.2\", \"ConYard\")"}));
            // The field must move to the new object, since the old yard has just been removed. The
            // deploy order is cleared in the same step.
            EXPECT_EQ(HandleField(M4_HANDLE(teamMcv) + 2), rebuilt);
            EXPECT_EQ(IntField(M4_INT(allyOrder) + 2), 0);
            // The rebuilt yard is no longer "hbcony": once per yard.
            EXPECT_TRUE(LinesWith(RunUpkeep(), "AddTeamSpice(2, 10)").empty());
        } else {
            EXPECT_TRUE(LinesWith(lines, "AddTeamSpice(2").empty());
        }
    }
}

TEST_F(Mission4Upkeep, RaidersStrikeAnAlliedMcvBelow600)
{
    StartAndSetUp();
    const Handle near = Build("avso2", 6, Offset("pal1", 900.0f));
    const Handle far = Build("avso2", 6, Offset("pal1", 950.0f));
    // The second avso2 built takes the second entry of the pair, so both are on file before the
    // MCV appears.
    ASSERT_EQ(HandleField(M4_HANDLE(enemySonicPair) + 1), far);
    const Handle mcv = HandOverMcv();
    const Vector at = standin::Position(mcv);
    // The raiders stand 599.9 and 600 from the MCV, on different axes. The limit is exclusive, so
    // only the first attacks.
    standin::MoveTo(near, Vector{at.x + 599.9f, at.y, at.z});
    standin::MoveTo(far, Vector{at.x, at.y, at.z + 600.0f});
    const std::vector<std::string> lines = RunUpkeep();
    EXPECT_EQ(LinesWith(lines, "Attack(" + H4(near) + ", " + H4(mcv) + ", 1)").size(), 1u);
    EXPECT_TRUE(LinesWith(lines, "Attack(" + H4(far)).empty());
}

TEST_F(Mission4Upkeep, DefendersAttackWithin700AndAreLeashed)
{
    StartAndSetUp();
    const Handle palace = HandleField(M4_HANDLE(enemyPalace));
    const Handle guard1 = Build("avt1", 7, Offset("palace7", 100.0f));
    // Placed half a unit beyond the leash of 1000, this guard gets two orders in one pass: the
    // attack on the intruder, then the retreat to palace7.
    const Handle guard2 = Build("avq1", 7, Offset("palace7", 1000.5f));
    ASSERT_EQ(HandleField(M4_HANDLE(palaceGuard2)), guard2);
    const Handle tank = HandleField(M4_HANDLE(palaceTank));
    const Handle escort = HandleField(M4_HANDLE(palaceEscortTank));
    ASSERT_NE(tank, 0);
    standin::MoveTo(tank, Offset("abcony", 50.0f));
    standin::MoveTo(escort, Offset("abcony", 1000.0f));
    // Below 0.4 of its full health the tank withdraws to rep6, although it stands only 50 from the
    // yard. Exactly 0.4, set further down, no longer sends it back.
    standin::Object(tank).health = 0.39f * standin::Object(tank).maxHealth;
    const Handle intruder = Build("hvtank", 1, Offset("palace7", 0.0f, 699.5f));
    standin::MoveTo(intruder, Offset("palace7", 0.0f, 699.5f));

    std::vector<std::string> lines = RunUpkeep();
    EXPECT_TRUE(InOrder(lines, {"NearestEnemyOf(" + H4(palace) + ")",
                                "Attack(" + H4(guard1) + ", " + H4(intruder) + ", 1)",
                                "Attack(" + H4(guard2) + ", " + H4(intruder) + ", 1)",
                                "Retreat(" + H4(guard2) + ", \"palace7\", 1)",
                                "Retreat(" + H4(tank) + ", \"rep6\", 1)"}));
    EXPECT_TRUE(LinesWith(lines, "Retreat(" + H4(guard1)).empty());
    EXPECT_TRUE(LinesWith(lines, "Retreat(" + H4(escort)).empty()) << "exactly 1000 away";
    EXPECT_TRUE(LinesWith(lines, "Attack(" + H4(tank)).empty()) << "nothing near the yard";

    // At 700 the guards stay; an enemy near the yard sets the tanks on it.
    standin::MoveTo(intruder, Offset("palace7", 0.0f, 700.0f));
    standin::Object(tank).health = 0.4f * standin::Object(tank).maxHealth;
    // The tanks answer to enemies near the yard, not near the palace. The first intruder left them
    // idle; this one, 300 from abcony, draws both.
    const Handle raider = Build("hvtank", 1, Offset("abcony", 0.0f, 300.0f));
    lines = RunUpkeep();
    EXPECT_TRUE(LinesWith(lines, "Attack(" + H4(guard1)).empty());
    EXPECT_TRUE(InOrder(lines, {"Attack(" + H4(tank) + ", " + H4(raider) + ", 1)",
                                "Attack(" + H4(escort) + ", " + H4(raider) + ", 1)"}));
    EXPECT_TRUE(LinesWith(lines, "Retreat(" + H4(tank)).empty());
}

TEST_F(Mission4Upkeep, HarvestCycleRunsUnderTheRefineryTeamWithItsSidesForms)
{
    StartAndSetUp();
    Build("abref", 6, Offset("abcony", 400.0f));
    // The 300-tick job supplies the harvest unit for team 6's refinery, so it has to run before
    // the upkeep has anything to work with.
    RunTick(300);
    const Handle hcar = HandleField(M4_HANDLE(harvestUnit) + 6);
    ASSERT_NE(hcar, 0);
    ASSERT_EQ(IntField(M4_INT(harvestState) + 6), 1);

    // Ordered at a spice object: flown there as a carry to a beacon on team 11.
    const Handle spice = standin::Place("spice", 0, Offset("loadspice", 300.0f));
    // The cycle is started by the unit's own target. With a spice object there, the pass replaces
    // the unit by a carry and moves the state from 1 to 2.
    standin::Object(hcar).target = spice;
    const std::vector<std::string> lines = RunUpkeep();
    const Handle carry = AnsweredHandle(lines, "BuildObject(\"avcarry\", 6, ");
    const Handle beacon = AnsweredHandle(lines, "BuildObject(\"ibnav\", 11, ");
    EXPECT_NE(carry, 0);
    EXPECT_NE(beacon, 0);
    EXPECT_TRUE(InOrder(lines, {"RemoveObject(" + H4(hcar) + ")", "BuildObject(\"avcarry\", 6, ",
                                "BuildObject(\"ibnav\", 11, ",
                                "Retreat(" + H4(carry) + ", " + H4(beacon) + ", 1)"}));
    EXPECT_EQ(IntField(M4_INT(harvestState) + 6), 2);
    EXPECT_EQ(HandleField(M4_HANDLE(harvestUnit) + 6), carry);
    // The field holds the beacon, not the spice object: the beacon is what the carry has been sent
    // to.
    EXPECT_EQ(HandleField(M4_HANDLE(harvestTarget) + 6), beacon);
}

TEST_F(Mission4Upkeep, PlacedMiniTurretBecomesADeployedRvminiAndThereAreNoThumpers)
{
    StartAndSetUp();
    const Handle placed = Build("mini-t", 3, Offset("cony3", 300.0f));
    ASSERT_EQ(HandleField(M4_HANDLE(miniTurret) + 3), placed);
    const std::vector<std::string> lines = RunUpkeep();
    const Handle turret = AnsweredHandle(lines, "BuildObject(\"rvmini\", 3, ");
    ASSERT_NE(turret, 0);
    EXPECT_TRUE(InOrder(lines, {"RemoveObject(" + H4(placed) + ")", "BuildObject(\"rvmini\", 3, ",
                                "Deploy(" + H4(turret) + ")"}));
    // The entry now names the replacement, because the placed mini-t has been removed and its
    // handle is no longer of use.
    EXPECT_EQ(HandleField(M4_HANDLE(miniTurret) + 3), turret);
    EXPECT_TRUE(LinesWith(lines, "\"thump\"").empty());
}

}  // namespace
}  // namespace qvtest
