// test_objectives.cpp -- mission 3's radar phase and the MCV's arrival, the MCV's deployment,
// the service truck, the panel by phase, the fugitives and the win, and the attack waves.
#include <limits>
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

// Plays mission 3's objectives in stages and checks the logged engine calls and stored handles
// after chosen ticks. The chain runs from a player targeting the enemy radar, through the MCV's
// arrival and deployment, to a players' ConYard; the fall of the enemy yard separately starts the
// fugitives' flight and then the win. Tests change the world between passes, and the next pass
// reacts, so an effect that builds on another needs a further pass. Handles are often read before
// their object is removed, since the expected lines name them.
constexpr int kObjectives = 100;

class Mission3Objectives : public Mission3JobTest {
protected:
    Handle Radar() { return HandleField(M3_HANDLE(enemyRadar)); }

    // Gives a tick to hand to RunTick and runs nothing itself, so a test can alter the world
    // first.
    int NextObjectivesPass() { return NextPass(kObjectives); }

    // The MCV sets down `fromSite` away from the deployment site and is no longer an "hvmcv".
    void DeployMcv(Handle mcv, float fromSite)
    {
        standin::MoveTo(mcv, Offset("aboutp2", fromSite));
        // The odf is swapped in place and the handle stays the same, which is why the ConYard
        // field is later expected to hold the MCV's old handle.
        standin::Object(mcv).odf = "hbcony";
    }
};

TEST_F(Mission3Objectives, TargetingTheRadarStartsOneMcvPhase)
{
    StartAndSetUp();
    const Handle radar = Radar();
    // Two players target the radar in the same run, yet only one MCV may be built.
    standin::World().teams[2].userTarget = radar;
    standin::World().teams[3].userTarget = radar;
    const std::vector<std::string> lines = RunTick(NextRadarCall());
    const Handle mcv = HandleField(M3_HANDLE(playerMcv));
    const Handle nav = HandleField(M3_HANDLE(deployNav));
    const Handle ally = HandleField(M3_HANDLE(allyConYard));
    EXPECT_TRUE(BoolField(M3_BOOL(mcvPhase)));
    EXPECT_EQ(Count(lines, "BuildObject(\"hvmcv\""), 1u);
    EXPECT_EQ(Count(lines, "BuildObject(\"ovapc\", 1"), 5u);
    // Five polls are expected although two of them match, so the search does not stop at the first
    // hit.
    EXPECT_EQ(Count(lines, "GetUserTarget("), 5u);
    const Handle firstApc = AnsweredHandle(lines, "BuildObject(\"ovapc\", 1, \"base1\")");
    // The sequence is checked as one script. The two avsonic handles are not looked up, so
    // fragments such as ", ally, 1)" match just the end of their orders: the first goes for the
    // allied ConYard, the second for the MCV.
    EXPECT_TRUE(InOrder(
        lines, {"BuildObject(\"ovapc\", 1, \"base1\")", "Attack(" + H(firstApc) + ", " + H(radar) + ", 1)",
                "SetGroup(" + H(firstApc) + ", 4)", "BuildObject(\"hvmcv\", 1, \"startf10\")",
                "SetObjectiveName(" + H(mcv) + ", \"Protect MCV\")", "BuildObject(\"ibnav\", 1, \"aboutp2\")",
                "SetObjectiveName(" + H(nav) + ", \"Deploy MCV here\")", "IFace_Activate(\"MCV\")",
                "BuildObject(\"ovapc\", 1, \"startf10\")", "Goto(" + H(mcv) + ", \"aboutp2\", 0)",
                "BuildObject(\"ovapc\", 1, \"start1\")", "BuildObject(\"ovapc\", 1, \"base1\")",
                "BuildObject(\"ovapc\", 1, \"start1\")", "BuildObject(\"avsonic\", 6, \"abrep1\")",
                ", " + H(ally) + ", 1)", "BuildObject(\"avsonic\", 6, \"abrep1\")", ", " + H(mcv) + ", 1)"}));
    // Still targeted at the next run: no second phase.
    EXPECT_EQ(Count(RunTick(NextRadarCall()), "BuildObject(\"hvmcv\""), 0u);
}

TEST_F(Mission3Objectives, RadarDestroyedBeforeAnyoneTargetsItBringsNoMcv)
{
    StartAndSetUp();
    const Handle radar = Radar();
    standin::World().teams[1].userTarget = radar;
    mission().Library().RemoveAsHost(radar);
    const std::vector<std::string> lines = RunTick(NextRadarCall());
    // Team 1 still targets the removed radar, but the players' targets are not even asked for, so
    // a stale target cannot start the phase.
    EXPECT_EQ(Count(lines, "GetUserTarget("), 0u);
    EXPECT_FALSE(BoolField(M3_BOOL(mcvPhase)));
}

TEST_F(Mission3Objectives, FallenRadarsGuardsJoinTheSecondLeaderWhenFarFromTheYard)
{
    StartAndSetUp();
    const Handle quad = Build("avq2", 7, Offset("aboutp2", 10.0f));
    const Handle leader = HandleField(M3_HANDLE(assaultLeaderB));
    mission().Library().RemoveAsHost(Radar());
    const std::vector<std::string> lines = RunTick(NextRadarCall());
    // The quad is unhurt and only 10 from aboutp2, so neither distance from there nor damage
    // explains the new order; the radar's loss does.
    EXPECT_EQ(Count(lines, "Follow(" + H(quad) + ", " + H(leader) + ", 1)"), 1u);
    EXPECT_EQ(Count(lines, "Retreat(" + H(quad)), 0u);
}

TEST_F(Mission3Objectives, RadarGuardsAreLeashedWhileTheRadarStands)
{
    StartAndSetUp();
    // Each guard has one reason to retreat: the quad is unhurt but 1001 away, the trooper is 20
    // away but down to 0.3 of its health.
    const Handle quad = Build("avq2", 7, Offset("aboutp2", 1001.0f));
    const Handle trooper = Build("avt2", 7, Offset("aboutp2", 20.0f));
    standin::Object(trooper).health = 0.3f * standin::Object(trooper).maxHealth;
    const std::vector<std::string> lines = RunTick(NextRadarCall());
    EXPECT_TRUE(InOrder(lines, {"Retreat(" + H(quad) + ", \"abrep2\", 1)",
                                "Retreat(" + H(trooper) + ", \"abrep2\", 1)"}));
}

struct DeployCase {
    float fromSite;
    bool damaged;
};

class Mission3Deploy : public Mission3Objectives, public ::testing::WithParamInterface<DeployCase> {};

TEST_P(Mission3Deploy, DeployedMcvBecomesThePlayersConYard)
{
    const DeployCase c = GetParam();
    StartAndSetUp();
    const Handle mcv = SendMcv();
    const Handle nav = HandleField(M3_HANDLE(deployNav));
    ASSERT_NE(mcv, 0);
    DeployMcv(mcv, c.fromSite);
    const std::vector<std::string> lines = RunTick(NextObjectivesPass());
    // A distance of exactly 200 is still accepted; 201 costs 10000 damage. The steps checked below
    // are expected in both cases.
    EXPECT_EQ(Count(lines, "Damage(" + H(mcv) + ", 10000)"), c.damaged ? 1u : 0u);
    EXPECT_TRUE(InOrder(lines, {"SetPlan(\"QV_m31.aip\", 6)", "SetTeamSpice(1, 10)",
                                "RemoveObject(" + H(nav) + ")", "IFace_Deactivate(\"MCV\")"}));
    EXPECT_EQ(HandleField(M3_HANDLE(playerConYard)), mcv);
    // The handle moves from one field to the other, so the same object is not held as both MCV and
    // ConYard.
    EXPECT_EQ(HandleField(M3_HANDLE(playerMcv)), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Mission3Deploy,
                         ::testing::Values(DeployCase{200.0f, false}, DeployCase{201.0f, true}));

TEST_F(Mission3Objectives, BasePhaseMovesTheSpawnsToTheConYardAndShowsItsLines)
{
    StartAndSetUp();
    const Handle mcv = SendMcv();
    DeployMcv(mcv, 0.0f);
    // This pass turns the MCV into the ConYard. The spawns and panel lines are checked after the
    // following one.
    RunTick(NextObjectivesPass());
    const std::vector<std::string> lines = RunTick(NextObjectivesPass());
    const Vector at = standin::Position(mcv);
    for (int t = 0; t <= 5; ++t) {
        // Positions lie flat, three floats per team: for team 2, x is at offset 6 and z at offset
        // 8.
        EXPECT_FLOAT_EQ(mission().Float(M3_FLOAT(spawnPos) + 3 * t), at.x) << "team " << t;
        EXPECT_FLOAT_EQ(mission().Float(M3_FLOAT(spawnPos) + 3 * t + 2), at.z) << "team " << t;
    }
    EXPECT_TRUE(InOrder(lines, {"IFace_SetString(\"befehl.1\", \"Protect your base\")",
                                "IFace_SetString(\"befehl.2\", \"Destroy Corvanne ConYard\")",
                                "IFace_SetString(\"befehl.3\", \"Kill Corvanne Commander\")",
                                "IFace_SetString(\"model.3\", \"zkr_pilot.xsi\")"}));
    // With the MCV phase over, its health is no longer sent to the panel.
    EXPECT_EQ(Count(lines, "MCV.health"), 0u);
}

TEST_F(Mission3Objectives, McvPhaseLinesComeSecondLineFirstWithTheMcvsHealth)
{
    StartAndSetUp();
    const Handle mcv = SendMcv();
    // The panel gets the health itself as an integer, not a share of the maximum: 750.0 goes out
    // as 750.
    standin::Object(mcv).health = 750.0f;
    const std::vector<std::string> lines = RunTick(NextObjectivesPass());
    EXPECT_TRUE(InOrder(lines, {"IFace_SetString(\"befehl.2\", \"Destroy Corvanne long range Radar\")",
                                "IFace_SetString(\"model.2\", \"aboutpl.xsi\")",
                                "IFace_SetString(\"befehl.1\", \"Protect Velmorik MCV\")",
                                "IFace_SetString(\"model.1\", \"hvmcv.xsi\")",
                                "IFace_SetInteger(\"MCV.health\", 750)"}));
}

TEST_F(Mission3Objectives, CommanderAndRadarLinesTurnSuccessfulAfterTheEconomyNotesTheirLoss)
{
    StartAndSetUp();
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(enemyCommander)));
    mission().Library().RemoveAsHost(Radar());
    // Both flags are cleared by the 300-tick pass; the panel follows at the next objectives pass.
    EXPECT_EQ(Count(RunTick(200), "successful"), 0u);
    // The output of tick 300 is left unchecked; the result is looked for at 400, when the flags
    // have surely been updated.
    RunTick(300);
    const std::vector<std::string> lines = RunTick(400);
    EXPECT_TRUE(InOrder(lines, {"IFace_SetString(\"befehl.3\", \"Kill Corvanne Commander\")",
                                "IFace_SetString(\"status.3\", \"successful\")",
                                "IFace_SetString(\"status.2\", \"successful\")"}));
}

TEST_F(Mission3Objectives, FugitivesLeaveWhenTheYardFallsAndTheirEndWinsOnce)
{
    StartAndSetUp();
    const Handle keshma = HandleField(M3_HANDLE(keshmaObject));
    // Losing the enemy yard is the sole trigger here; the commander and the radar are left alone.
    mission().Library().RemoveAsHost(HandleField(M3_HANDLE(enemyConYard)));
    std::vector<std::string> lines = RunTick(NextObjectivesPass());
    const Handle f1 = HandleField(M3_HANDLE(fugitive1));
    const Handle f2 = HandleField(M3_HANDLE(fugitive2));
    const Handle f3 = HandleField(M3_HANDLE(fugitive3));
    EXPECT_TRUE(BoolField(M3_BOOL(fugitivesSent)));
    // The first two fugitives retreat while the third gets a plain Goto. Three fvgrunt follow, and
    // the fragments after them check only that their orders name f1, f2 and f3 in turn.
    EXPECT_TRUE(InOrder(lines, {"Retreat(" + H(f1) + ", " + H(keshma) + ", 1)", "SetObjectiveOn(" + H(f1) + ")",
                                "Retreat(" + H(f2) + ", " + H(keshma) + ", 1)",
                                "Goto(" + H(f3) + ", " + H(keshma) + ", 1)", "SetObjectiveOn(" + H(keshma) + ")",
                                "BuildObject(\"fvgrunt\", 6", ", " + H(f1) + ", 1)",
                                "BuildObject(\"fvgrunt\", 6", ", " + H(f2) + ", 1)",
                                "BuildObject(\"fvgrunt\", 6", ", " + H(f3) + ", 1)"}));
    // The hunt lines come from the next pass, whose pass also finds a fugitive alive.
    EXPECT_EQ(Count(lines, "Hunt down fleeing Corvanne soldiers"), 0u);
    // One fugitive is left alive on purpose: two losses out of three must not win.
    mission().Library().RemoveAsHost(f1);
    mission().Library().RemoveAsHost(f2);
    lines = RunTick(NextObjectivesPass());
    EXPECT_EQ(Count(lines, "IFace_SetString(\"befehl.3\", \"Hunt down fleeing Corvanne soldiers\")"), 1u);
    EXPECT_EQ(Count(lines, "BuildObject(\"avgrunt\""), 0u);
    EXPECT_EQ(Count(lines, "win2"), 0u);

    mission().Library().RemoveAsHost(f3);
    lines = RunTick(NextObjectivesPass());
    EXPECT_TRUE(InOrder(lines, {"AddToMessagesBox(\"Well done, you made sure that nobody could escape\")",
                                "AddScore(", "AddScore(", "AddScore(", "AddScore(",
                                "IFace_Activate(\"win2\")", "AudioMessage(\"hwin.wav\"", "DoGameover(30"}));
    // Four players are looked up, matching the four scores, whatever the number actually in the
    // game.
    EXPECT_EQ(Count(lines, "GetPlayerHandle("), 4u);
    EXPECT_TRUE(BoolField(M3_BOOL(missionOver)));
    // The fugitives are still gone at this pass, so only the missionOver flag keeps the ending
    // from running again.
    lines = RunTick(NextObjectivesPass());
    EXPECT_EQ(Count(lines, "DoGameover"), 0u);
    EXPECT_EQ(Count(lines, "Hunt down fleeing Corvanne soldiers"), 1u);  // the panel goes on
}

struct ServiceCase {
    int slot;
    float health;
    int truckCommand;
    bool serviced;
};

class Mission3Service : public Mission3Objectives,
                        public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(Mission3Service, TruckServicesDamagedSlotsOfTeamSix)
{
    const ServiceCase c = GetParam();
    StartAndSetUp();
    const Handle truck = Build("avserv", 6, Offset("abrep1", 10.0f));
    standin::Object(truck).command = static_cast<AiCommand>(c.truckCommand);
    const Handle o = standin::Place("avtank", 6, Offset("abrep1", 50.0f));
    // The case gives a share of the maximum, so 0.79 lies just below the 0.8 limit whatever the
    // tank's full health is. A NaN share stays NaN after the multiplication.
    standin::Object(o).health = c.health * standin::Object(o).maxHealth;
    // The object is entered into the slot table directly, so one tank can stand for any slot and
    // the slot number alone decides which rule applies.
    standin::World().teamSlots[{6, c.slot}] = o;
    const std::vector<std::string> lines = RunTick(NextObjectivesPass());
    EXPECT_EQ(Count(lines, "Service(" + H(truck) + ", " + H(o) + ", 1)"), c.serviced ? 1u : 0u);
}

// Slot 3 is serviced below 0.8 even when the truck has command 5, while slot 1 at the same health
// needs an idle truck. Slot 2 is passed over at 0.61 and slot 5 is served at 0.59. Any ordered
// comparison with NaN is false, so the last case holds only if damage is tested as health below a
// limit, not as the negation of health at or above it.
INSTANTIATE_TEST_SUITE_P(Cases, Mission3Service,
                         ::testing::Values(ServiceCase{3, 0.79f, 5, true},   // whatever it does
                                           ServiceCase{3, 0.8f, 0, false},
                                           ServiceCase{1, 0.79f, 0, true},
                                           ServiceCase{1, 0.79f, 5, false},  // busy
                                           ServiceCase{2, 0.61f, 0, false},
                                           ServiceCase{5, 0.59f, 0, true},
                                           ServiceCase{4, 0.1f, 0, false},  // not in the round
                                           // a health the host cannot state is no damage
                                           ServiceCase{3, std::numeric_limits<float>::quiet_NaN(),
                                                       0, false}));

TEST_F(Mission3Objectives, WavesRefillOneKeshmaGuardEachAndHitTheStandingYards)
{
    StartAndSetUp();  // the first wave has left on the set-up call
    const Handle guard1 = HandleField(M3_HANDLE(keshmaGuard1));
    ASSERT_NE(guard1, 0);
    EXPECT_EQ(HandleField(M3_HANDLE(keshmaGuard2)), 0);
    const int interval = IntField(M3_INT(waveInterval));
    const Handle ally = HandleField(M3_HANDLE(allyConYard));

    // The wave leaves in the call one before its stored tick, hence the minus 1.
    std::vector<std::string> lines = RunTick(IntField(M3_INT(nextWaveTick)) - 1);
    // Read after the wave, because the field was still 0 before it. With the pair complete, both
    // guards get their patrol order, the older one included.
    const Handle guard2 = HandleField(M3_HANDLE(keshmaGuard2));
    EXPECT_TRUE(InOrder(lines, {"BuildObject(\"fvgrunt\", 8", "Patrol(" + H(guard1) + ", \"aboutp2\", 1)",
                                "Patrol(" + H(guard2) + ", \"aboutp2\", 1)"}));
    // The tank is held in no field the test reads, so its handle is taken from the answer logged
    // for its BuildObject call.
    const Handle tank = AnsweredHandle(lines, "BuildObject(\"avmtanku\", 6, \"zk_harv\")");
    EXPECT_EQ(Count(lines, "Attack(" + H(tank) + ", " + H(ally) + ", 1)"), 1u);
    EXPECT_EQ(Count(lines, "avmaul2"), 0u);  // no players' ConYard yet
    EXPECT_GT(interval, 0);

    // Both gone: one guard comes back, with no order.
    mission().Library().RemoveAsHost(guard1);
    mission().Library().RemoveAsHost(guard2);
    const Handle mcv = SendMcv();
    DeployMcv(mcv, 0.0f);
    // The ConYard must be taken over before the next wave leaves, or that wave would have no
    // players' yard to attack.
    RunTick(NextObjectivesPass());
    lines = RunTick(IntField(M3_INT(nextWaveTick)) - 1);
    // Both guard places are empty, but a wave fills only one, and the patrol waits until the pair
    // is complete.
    EXPECT_EQ(Count(lines, "BuildObject(\"fvgrunt\", 8"), 1u);
    EXPECT_EQ(Count(lines, "Patrol("), 0u);
    const Handle maul = AnsweredHandle(lines, "BuildObject(\"avmaul2\", 6, \"zk_harv\")");
    // The maul is sent at the MCV's handle, which now names the players' ConYard, and its
    // animation is started before the attack order.
    EXPECT_TRUE(InOrder(lines, {"SetAnimation(" + H(maul) + ", \"pellicort\", 0)", "StartAnimation(" + H(maul) + ")",
                                "Attack(" + H(maul) + ", " + H(mcv) + ", 1)"}));
}

}  // namespace
}  // namespace qvtest
