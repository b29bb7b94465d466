// test_harvest.cpp -- mission 3's 61-tick upkeep: the five-state harvest cycle by refinery slot
// and the Corvane squads' standing orders, reactions and leashes.
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

constexpr int kUpkeep = 61;
constexpr int kSupply = 300;

class Mission3Harvest : public Mission3JobTest {
protected:
    // A refinery of `team` filed after set-up (slot 1 holds the allied base's), and the unit the
    // supply job builds for it at tick 300. Returns the slot.
    int RefineryWithUnit(TeamNumber team)
    {
        StartAndSetUp();
        Build(team > 5 ? "abref" : "hbref", team, Vector{-1000.0f, 0.0f, 3000.0f});
        RunUpTo(kSupply + 1);
        for (int slot = 1; slot <= 10; ++slot) {
            const Handle unit = HandleField(M3_HANDLE(harvestUnit) + slot);
            if (unit != 0 && standin::Object(unit).team == team) return slot;
        }
        ADD_FAILURE() << "no harvest unit for team " << team;
        return 0;
    }

    Handle Unit(int slot) { return HandleField(M3_HANDLE(harvestUnit) + slot); }
    int State(int slot) { return IntField(M3_INT(harvestState) + slot); }

    // The next upkeep pass from now on, alone.
    std::vector<std::string> NextUpkeep() { return RunNextPass(kUpkeep); }

    // Walks the slot's cycle on, one pass per state, until it is in `state` (1 to 5): the hcar
    // form is ordered at spice, the carry sets down, the harvester gets command 21.
    void CycleTo(int slot, int state)
    {
        for (int pass = 0; pass < 8 && State(slot) < state; ++pass) {
            standin::ObjectState& unit = standin::Object(Unit(slot));
            if (State(slot) == 1) unit.target = standin::Place("spice", 0, kSpice);
            if (State(slot) == 2) unit.deployed = true;
            if (State(slot) == 4) unit.command = static_cast<AiCommand>(21);
            NextUpkeep();
        }
        ASSERT_EQ(State(slot), state);
    }

    static constexpr Vector kSpice{-500.0f, 0.0f, 2500.0f};
};

struct CycleCase {
    TeamNumber team;
    const char* prefix;  // race letters of the forms
};

class Mission3HarvestCycle : public Mission3Harvest,
                             public ::testing::WithParamInterface<CycleCase> {};

TEST_P(Mission3HarvestCycle, CarriesTheHarvesterToSpiceAndBackWithItsLoad)
{
    const CycleCase c = GetParam();
    const std::string v = c.prefix;
    const int slot = RefineryWithUnit(c.team);
    ASSERT_GT(slot, 1);
    const Handle hcar = Unit(slot);
    EXPECT_EQ(standin::Object(hcar).odf, v + "hcar");
    EXPECT_EQ(State(slot), 1);

    // Waiting without a spice target: nothing happens.
    std::vector<std::string> lines = NextUpkeep();
    EXPECT_EQ(State(slot), 1);
    EXPECT_TRUE(Stands(hcar));

    // Ordered at spice: a carry flies to a beacon of team 11 there.
    const Handle spice = standin::Place("spice", 0, Vector{-500.0f, 0.0f, 2500.0f});
    standin::Object(hcar).target = spice;
    lines = NextUpkeep();
    const Handle carry = Unit(slot);
    const Handle nav = HandleField(M3_HANDLE(harvestTarget) + slot);
    EXPECT_EQ(State(slot), 2);
    EXPECT_FALSE(Stands(hcar));
    EXPECT_EQ(standin::Object(carry).odf, v + "carry");
    EXPECT_EQ(standin::Object(nav).odf, "ibnav");
    EXPECT_EQ(standin::Object(nav).team, 11);
    EXPECT_TRUE(InOrder(lines, {"BuildObject(\"" + v + "carry\", " + std::to_string(c.team),
                                "BuildObject(\"ibnav\", 11", "Retreat(" + H(carry) + ", " + H(nav) + ", 1)"}));

    // Set down: the beacon goes, a harvester and a leaving carryall stand in its place.
    standin::MoveTo(carry, standin::Position(nav));
    standin::Object(carry).deployed = true;
    lines = NextUpkeep();
    const Handle harvester = Unit(slot);
    const Handle leaving = HandleField(M3_HANDLE(leavingCarryall) + slot);
    EXPECT_EQ(State(slot), 3);
    EXPECT_FALSE(Stands(nav));
    EXPECT_EQ(standin::Object(harvester).odf, v + "harv");
    EXPECT_EQ(standin::Object(harvester).skill, 3);
    EXPECT_EQ(standin::Object(leaving).odf, v + "leave");
    EXPECT_EQ(standin::Object(leaving).animation, "deploy");
    EXPECT_EQ(standin::Object(leaving).animationMode, 1);

    // A pass later the leaving carryall is gone and the harvester works.
    NextUpkeep();
    EXPECT_EQ(State(slot), 4);
    EXPECT_FALSE(Stands(leaving));

    // Sent on to another spice object it keeps harvesting.
    const Handle moreSpice = standin::Place("spice", 0, Vector{-600.0f, 0.0f, 2500.0f});
    standin::Object(harvester).target = moreSpice;
    standin::Object(harvester).scrap = 0;
    NextUpkeep();
    EXPECT_EQ(State(slot), 4);
    EXPECT_TRUE(Stands(harvester));

    // Aimed at something else: the pick-up takes it, with a load of at least 1.
    standin::Object(harvester).target = standin::Place("abwind1", 6, Vector{0, 0, 0});
    lines = NextUpkeep();
    const Handle pickUp = Unit(slot);
    EXPECT_EQ(State(slot), 5);
    EXPECT_EQ(IntField(M3_INT(harvestLoad) + slot), 1);
    EXPECT_EQ(standin::Object(pickUp).odf, v + "pick");
    EXPECT_EQ(standin::Object(pickUp).animation, "deploy");

    // Back to the hcar form holding that load.
    lines = NextUpkeep();
    const Handle back = Unit(slot);
    EXPECT_EQ(State(slot), 1);
    EXPECT_EQ(standin::Object(back).odf, v + "hcar");
    EXPECT_EQ(standin::Object(back).maxScrap, 1);
    EXPECT_EQ(standin::Object(back).scrap, 1);
    EXPECT_EQ(standin::Object(back).skill, 3);
}

// Team 5 takes the Velmorik forms, team 6 the Corvane ones.
INSTANTIATE_TEST_SUITE_P(BySide, Mission3HarvestCycle,
                         ::testing::Values(CycleCase{5, "hv"}, CycleCase{6, "av"}));

TEST_F(Mission3Harvest, CommandTwentyOneEndsTheHarvestAndTheLoadIsCarriedOver)
{
    const int slot = RefineryWithUnit(1);
    CycleTo(slot, 4);
    // The target is gone: that alone does not end the harvest.
    standin::Object(Unit(slot)).scrap = 7;
    NextUpkeep();
    EXPECT_EQ(State(slot), 4);
    standin::Object(Unit(slot)).command = static_cast<AiCommand>(21);
    NextUpkeep();
    EXPECT_EQ(State(slot), 5);
    EXPECT_EQ(IntField(M3_INT(harvestLoad) + slot), 7);
}

TEST_F(Mission3Harvest, PickedUpSlotRunsOnIntoTheSpiceStepInOnePass)
{
    const int slot = RefineryWithUnit(1);
    CycleTo(slot, 5);
    const Handle spice = standin::Place("spice", 0, Vector{-700.0f, 0.0f, 2500.0f});
    standin::Script("GetTarget", {spice});  // the new hcar form is already aimed at spice
    const std::vector<std::string> lines = NextUpkeep();
    EXPECT_EQ(State(slot), 2);
    EXPECT_TRUE(InOrder(lines, {"BuildObject(\"hvhcar\"", "GetTarget(", "BuildObject(\"hvcarry\"",
                                "BuildObject(\"ibnav\", 11"}));
}

TEST_F(Mission3Harvest, CarryIsSentAgainOnlyWhenFartherThanTwoHundredFromItsBeacon)
{
    const int slot = RefineryWithUnit(1);
    CycleTo(slot, 2);
    const Handle carry = Unit(slot);
    const Handle nav = HandleField(M3_HANDLE(harvestTarget) + slot);
    const Vector at = standin::Position(nav);
    const std::string order = "Retreat(" + H(carry) + ", " + H(nav) + ", 1)";

    standin::MoveTo(carry, Vector{at.x + 200.0f, at.y, at.z});
    EXPECT_EQ(Count(NextUpkeep(), order), 0u);
    standin::MoveTo(carry, Vector{at.x + 201.0f, at.y, at.z});
    EXPECT_EQ(Count(NextUpkeep(), order), 1u);
    EXPECT_EQ(State(slot), 2);
}

// A slot whose unit is gone is not rebuilt from nowhere; the supply job replaces the unit and
// restarts the slot at state 1.
TEST_F(Mission3Harvest, MissingUnitWaitsForTheSupplyJob)
{
    const int slot = RefineryWithUnit(1);
    CycleTo(slot, 5);
    mission().Library().RemoveAsHost(Unit(slot));

    std::vector<std::string> lines = NextUpkeep();
    EXPECT_EQ(State(slot), 5);
    EXPECT_EQ(Count(lines, "BuildObject(\"hvhcar\""), 0u);

    lines = RunTick(2 * kSupply);
    EXPECT_EQ(Count(lines, "BuildObject(\"hvhcar\", 1, \"hharv\")"), 1u);
    EXPECT_EQ(State(slot), 1);
}

// Squads: the enemy ConYard's guards, the escort and their leashes.
class Mission3Squads : public Mission3JobTest {
protected:
    void SetUpSquads()
    {
        StartAndSetUp();
        const Vector yard = standin::Position(HandleField(M3_HANDLE(enemyConYard)));
        quad = Build("avq1", 6, Vector{yard.x + 10.0f, 0.0f, yard.z});
        trooper = Build("avt1", 6, Vector{yard.x - 10.0f, 0.0f, yard.z});
        ASSERT_EQ(HandleField(M3_HANDLE(conyardGuardQuad)), quad);
        ASSERT_EQ(HandleField(M3_HANDLE(conyardGuardTrooper)), trooper);
    }

    Handle quad = 0;
    Handle trooper = 0;
};

struct AlarmCase {
    const char* odf;
    float distance;
    int guardCommand;
    bool quadAttacks;
    bool trooperAttacks;
};

class Mission3YardAlarm : public Mission3Squads, public ::testing::WithParamInterface<AlarmCase> {};

TEST_P(Mission3YardAlarm, NearestEnemyOfTheYardIsAttackedByKind)
{
    const AlarmCase c = GetParam();
    SetUpSquads();
    const Vector yard = standin::Position(HandleField(M3_HANDLE(enemyConYard)));
    const Handle enemy = standin::Place(c.odf, 1, Vector{yard.x, 0.0f, yard.z + c.distance});
    standin::Object(quad).command = static_cast<AiCommand>(c.guardCommand);
    standin::Object(trooper).command = static_cast<AiCommand>(c.guardCommand);
    const std::vector<std::string> lines = RunTick(2 * kUpkeep);
    EXPECT_EQ(Count(lines, "Attack(" + H(quad) + ", " + H(enemy) + ", 1)"), c.quadAttacks ? 1u : 0u);
    EXPECT_EQ(Count(lines, "Attack(" + H(trooper) + ", " + H(enemy) + ", 1)"),
              c.trooperAttacks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mission3YardAlarm,
    ::testing::Values(AlarmCase{"hvtank", 599.5f, 0, true, false},   // truncated 599: in reach
                      AlarmCase{"hvtank", 600.0f, 0, false, false},  // 600: out of reach
                      AlarmCase{"hvcarry", 300.0f, 0, true, false},  // craft: the quad
                      AlarmCase{"hvgrunt", 300.0f, 0, false, true},  // person: the trooper
                      AlarmCase{"hvtank", 300.0f, 4, false, false},  // busy guards stay
                      AlarmCase{"hbpgen", 300.0f, 0, false, false})); // a building: nobody

struct LeashCase {
    float distance;
    float health;
    bool retreats;
};

class Mission3GuardLeash : public Mission3Squads, public ::testing::WithParamInterface<LeashCase> {};

TEST_P(Mission3GuardLeash, StrayOrHurtGuardRetreatsToTheRepairBay)
{
    const LeashCase c = GetParam();
    SetUpSquads();
    const Vector yard = standin::Position(HandleField(M3_HANDLE(enemyConYard)));
    standin::MoveTo(quad, Vector{yard.x + c.distance, 0.0f, yard.z});
    standin::Object(quad).health = c.health * standin::Object(quad).maxHealth;
    const std::vector<std::string> lines = RunTick(2 * kUpkeep);
    EXPECT_EQ(Count(lines, "Retreat(" + H(quad) + ", \"abrep1\", 1)"), c.retreats ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mission3GuardLeash,
                         ::testing::Values(LeashCase{1000.0f, 0.4f, false},
                                           LeashCase{1000.5f, 1.0f, true},
                                           LeashCase{10.0f, 0.39f, true}));

TEST_F(Mission3Squads, EscortReactsWithoutCommandTestAndIsLeashedToItsLeader)
{
    SetUpSquads();
    const Handle leader = Build("avstank", 6, Vector{0.0f, 0.0f, 3000.0f});
    const Handle escortQuad = Build("avq3", 6, Vector{0.0f, 0.0f, 3301.0f});
    const Handle escortTrooper = Build("avt3", 6, Vector{0.0f, 0.0f, 3100.0f});
    const Handle tank = Build("avctank", 6, Vector{0.0f, 0.0f, 3050.0f});
    standin::Object(escortQuad).command = static_cast<AiCommand>(4);
    const Handle enemy = standin::Place("hvtank", 1, Vector{249.0f, 0.0f, 3000.0f});
    const std::vector<std::string> lines = RunTick(2 * kUpkeep);
    EXPECT_TRUE(InOrder(lines, {"Follow(" + H(tank) + ", " + H(leader) + ", 1)",
                                "Attack(" + H(escortQuad) + ", " + H(enemy) + ", 1)",
                                "Follow(" + H(escortQuad) + ", " + H(leader) + ", 1)"}));
    EXPECT_EQ(Count(lines, "Follow(" + H(escortTrooper)), 0u);
}

TEST_F(Mission3Squads, AssaultPathIsDrawnWhileTheCommanderLives)
{
    SetUpSquads();
    RunUpTo(2 * kUpkeep);
    standin::QueueRandom({1.0f});  // the draw gives 2.9 itself: path 2
    std::vector<std::string> lines = RunTick(2 * kUpkeep);
    EXPECT_EQ(Count(lines, "PrintConsoleMessage(\"assault2\")"), 1u);
    EXPECT_TRUE(InOrder(lines, {"Patrol(" + H(HandleField(M3_HANDLE(patrolSoldier1))) + ", \"base1\", 1)",
                                "Patrol(" + H(HandleField(M3_HANDLE(patrolSoldier2))) + ", \"aboutp2\", 1)"}));
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(enemyCommander)));
    lines = RunTick(3 * kUpkeep);
    EXPECT_EQ(Count(lines, "PrintConsoleMessage(\"assault"), 0u);
    EXPECT_EQ(Count(lines, "GetRandomFloat"), 0u);
}

}  // namespace
}  // namespace qvtest
