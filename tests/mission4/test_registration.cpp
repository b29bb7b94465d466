// test_registration.cpp -- mission 4's filing of new objects: refineries by team, the freighter
// and its jobs, the allied orders, the allied escorts, the Corvane roles, the team switches and
// the mauls.
#include <climits>
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

// Open ground away from every zone and base.
constexpr Vector kField{3000.0f, 0.0f, -3000.0f};

class Mission4Registration : public Mission4Test {
protected:
    void SetUp() override
    {
        Mission4Test::SetUp();
        StartAndSetUp();
        mission().ClearCalls();
    }

    Handle New(const char* odf, TeamNumber team = 1) { return Build(odf, team, kField); }

    // Returned by value, so a list kept by a test does not grow with later builds and must be
    // fetched again after them.
    std::vector<std::string> Calls() { return mission().Calls(); }
    std::string Panel(const std::string& variable) { return standin::World().ifaceStrings[variable]; }
};

TEST_F(Mission4Registration, ANewRefineryOfATeamReplacesTheOldOne)
{
    const Handle first = New("hbref4", 2);
    const Handle second = New("hbref4", 2);
    // The table is indexed by team number, so team 2's refinery is the entry at offset 2, and the
    // later build wins.
    EXPECT_EQ(HandleField(M4_HANDLE(refinery) + 2), second);
    EXPECT_NE(first, second);
    EXPECT_EQ(IntField(M4_INT(harvestState) + 2), 0);
    // Both builds log the spawn line, so replacing a refinery goes through the same filing as the
    // first one.
    EXPECT_EQ(LinesWith(Calls(), "PrintConsoleMessage(\"hbref4 odf -- 2 harvspawn\")").size(), 2u);
}

TEST_F(Mission4Registration, ARefineryBeyondTheTeamTablesIsNotFiled)
{
    // The whole handle list is copied and compared, so a write past the refinery table into some
    // neighbouring handle would show as well.
    const std::vector<Handle> before(mission().Snap().handles);
    New("hbref4", 12);
    EXPECT_EQ(mission().Snap().handles, before);
    EXPECT_TRUE(LinesWith(Calls(), "harvspawn").empty());
}

TEST_F(Mission4Registration, ANewFreighterStartsIdleAndShowsReady)
{
    New("carry2");
    // The job must be running first; otherwise the zeros expected below could simply be the values
    // left from the start.
    ASSERT_EQ(IntField(M4_INT(freighterJob)), 2);
    const Handle freighter = New("hvdrav");
    EXPECT_EQ(HandleField(M4_HANDLE(spiceFreighter)), freighter);
    EXPECT_EQ(IntField(M4_INT(freighterJob)), 0);
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), 0);
    EXPECT_EQ(IntField(M4_INT(freighterLoad)), 0);
    EXPECT_EQ(Panel("state.5"), "Ready");
    EXPECT_TRUE(InOrder(Calls(), {"IFace_SetString(\"state.5\", \"Ready\")", "IFace_SetInteger(\"Spice.5\", 0)"}));
}

// One carry object with the job and first leg it should start. Job 1 begins on leg 3 because it
// fetches from team 3 before going to the palace; jobs 2 to 4 begin on leg 1.
struct JobCase {
    const char* odf;
    int job;
    int leg;
};

class Mission4FreighterJobs : public Mission4Registration, public ::testing::WithParamInterface<JobCase> {};

TEST_P(Mission4FreighterJobs, ACarryObjectStartsItsJobOnlyWhileTheFreighterIsIdle)
{
    const Handle command = New(GetParam().odf);
    EXPECT_EQ(HandleField(M4_HANDLE(commandObject)), command);
    EXPECT_EQ(IntField(M4_INT(freighterJob)), GetParam().job);
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), GetParam().leg);

    // Another job while this one runs is neither read nor held.
    New(GetParam().job == 4 ? "carry3" : "carry4");
    EXPECT_EQ(HandleField(M4_HANDLE(commandObject)), command);
    // The second object's job differs from the running one in each case (carry3 after job 4,
    // carry4 otherwise), so an overwritten job could not go unnoticed.
    EXPECT_EQ(IntField(M4_INT(freighterJob)), GetParam().job);

    // A new freighter makes the next carry object count again.
    New("hvdrav");
    // The upper-case name must match too, just as "carry4x" in the cases below matches despite its
    // extra letter.
    const Handle next = New("CARRY1");
    EXPECT_EQ(HandleField(M4_HANDLE(commandObject)), next);
    EXPECT_EQ(IntField(M4_INT(freighterJob)), 1);
    EXPECT_EQ(IntField(M4_INT(freighterLeg)), 3);
}

INSTANTIATE_TEST_SUITE_P(Jobs, Mission4FreighterJobs,
                         ::testing::Values(JobCase{"carry1", 1, 3}, JobCase{"carry2", 2, 1},
                                           JobCase{"carry3", 3, 1}, JobCase{"carry4x", 4, 1}));

struct OrderCase {
    const char* odf;
    // The team is the digit that ends the odf, not the builder's team: the test builds each
    // command object on team 1.
    int team;
    int order;
    const char* state;  // null: no "State.<team>" text
    const char* plan;   // null: no plan
};

class Mission4AlliedOrders : public Mission4Registration, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(Mission4AlliedOrders, ACommandObjectGivesItsTeamTheOrder)
{
    const OrderCase& c = GetParam();
    const Handle command = New(c.odf);
    EXPECT_EQ(HandleField(M4_HANDLE(commandObject)), command);
    // The other allied teams are checked too, so an order cannot spill over: after "attck2" entry
    // 2 holds 3 while entries 3 and 4 stay 0.
    for (int t = 2; t <= 4; ++t) {
        EXPECT_EQ(IntField(M4_INT(allyOrder) + t), t == c.team ? c.order : 0) << "team " << t;
    }
    const std::vector<std::string> calls = Calls();
    const std::string variable = "State." + std::to_string(c.team);
    if (c.state != nullptr) {
        EXPECT_EQ(Panel(variable), c.state);
    } else {
        // The search leaves out the team number, so a state text for any team fails the case, as
        // with "killc2".
        EXPECT_TRUE(LinesWith(calls, "\"State.").empty());
    }
    if (c.plan != nullptr) {
        // Exactly one plan call is wanted, for the ordered team. State text and plan are checked
        // apart because "killm4" sets the first without the second.
        EXPECT_EQ(LinesWith(calls, "SetPlan(\"" + std::string(c.plan) + "\", " + std::to_string(c.team) + ")").size(), 1u);
    } else {
        EXPECT_TRUE(LinesWith(calls, "SetPlan(").empty());
    }
    // The command object stays until the allied job removes it.
    EXPECT_TRUE(LinesWith(calls, "RemoveObject(" + H4(command) + ")").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Orders, Mission4AlliedOrders,
    ::testing::Values(OrderCase{"mcv3", 3, 1, "MCV(d)", nullptr},
                      OrderCase{"buildb4", 4, 2, "Build Base", "QV_m44.aip"},
                      OrderCase{"attck2", 2, 3, "Attack", "QV_m42a.aip"},
                      OrderCase{"human3", 3, 9, "Human", "QV_m40.aip"},
                      OrderCase{"killm4", 4, 7, "purge", nullptr},
                      OrderCase{"killc2", 2, 6, nullptr, nullptr}));

class Mission4Escorts : public Mission4Registration {
protected:
    Handle Team(Handle h) { return standin::Object(h).team; }
    std::string Weapon(Handle h) { return standin::Object(h).weapon; }
};

TEST_F(Mission4Escorts, WhileTeamTwoAttacksTeamThreesTanksJoinAndASurplusGoesToThePlayers)
{
    // This sets team 2's order to 3, the state in which team 3's new tanks are paired up.
    New("attck2");
    const Handle a = New("hvstank", 3);
    const Handle b = New("hvstank", 3);
    const Handle c = New("hvstank", 3);
    EXPECT_EQ(HandleField(M4_HANDLE(allyTankPair)), a);
    EXPECT_EQ(HandleField(M4_HANDLE(allyTankPair) + 1), b);
    // The weapon goes to the surplus tank as well, so arming does not depend on finding a free
    // entry.
    for (const Handle h : {a, b, c}) EXPECT_EQ(Weapon(h), "gmort_d");
    EXPECT_EQ(Team(a), 3);
    // Both entries are taken by a and b, so the third tank changes from team 3 to team 1.
    EXPECT_EQ(Team(c), 1);

    // This tank type has a pair of its own, so the full pair above does not turn e1 and e2 away;
    // only e3 is surplus. None of the weapon handling above applies to e1.
    const Handle e1 = New("hvctank", 3);
    const Handle e2 = New("hvctank", 3);
    const Handle e3 = New("hvctank", 3);
    EXPECT_EQ(HandleField(M4_HANDLE(allyEscortPair)), e1);
    EXPECT_EQ(HandleField(M4_HANDLE(allyEscortPair) + 1), e2);
    EXPECT_EQ(Team(e3), 1);
    EXPECT_EQ(Weapon(e1), "");
}

TEST_F(Mission4Escorts, WithoutTeamTwosAttackNoTankIsTouched)
{
    // Team 2 does hold an order here, number 2 instead of 3, so the test tells an attack from just
    // any order.
    New("buildb2");
    const Handle tank = New("hvstank", 3);
    const Handle mech = New("hvmech", 5);
    EXPECT_EQ(HandleField(M4_HANDLE(allyTankPair)), 0);
    EXPECT_EQ(HandleField(M4_HANDLE(mechPair)), 0);
    EXPECT_TRUE(LinesWith(Calls(), "GiveWeapon(" + H4(tank) + ",").empty());
    EXPECT_EQ(Team(tank), 3);
    EXPECT_EQ(Team(mech), 5);
}

TEST_F(Mission4Escorts, WhileTeamFourAttacksMechsOfAnyTeamJoin)
{
    New("attck4");
    const Handle a = New("hvmech", 5);
    const Handle b = New("hvmech", 2);
    const Handle c = New("hvmech", 4);
    EXPECT_EQ(HandleField(M4_HANDLE(mechPair)), a);
    EXPECT_EQ(HandleField(M4_HANDLE(mechPair) + 1), b);
    // Being on the attacking team gives no precedence: the pair went to teams 5 and 2 in order of
    // building, and team 4's own mech is the surplus.
    EXPECT_EQ(Team(c), 1);
    EXPECT_EQ(HandleField(M4_HANDLE(allyTankPair)), 0);
}

TEST_F(Mission4Registration, CorvaneRolesTakeTheirFirstFreeEntries)
{
    const Handle s1 = New("avstank", 6);
    const Handle s2 = New("avstank", 6);
    New("avstank", 6);
    New("avstank", 7);
    EXPECT_EQ(HandleField(M4_HANDLE(enemyStankPair)), s1);
    EXPECT_EQ(HandleField(M4_HANDLE(enemyStankPair) + 1), s2);
    EXPECT_EQ(standin::Object(s1).weapon, "gmort_d");
    // Only the first of the pair is armed, unlike the allied tanks, where each one gets the
    // weapon.
    EXPECT_EQ(standin::Object(s2).weapon, "");

    // Built first and on team 9, this one must be passed over; if it were filed, the team 2 guard
    // below would not hold the entry.
    New("avt1", 9);
    const Handle guard = New("avt1", 2);
    EXPECT_EQ(HandleField(M4_HANDLE(palaceGuard1)), guard);
    EXPECT_EQ(standin::Object(guard).weapon, "g16mm");
    const Handle q = New("avq1", 3);
    EXPECT_EQ(HandleField(M4_HANDLE(palaceGuard2)), q);

    const Handle apc = New("avapc", 7);
    New("avapc", 7);
    EXPECT_EQ(HandleField(M4_HANDLE(raidApc)), apc);
    // The second carrier of this type neither replaces the first nor gets an objective marker,
    // hence a single call for two builds.
    EXPECT_EQ(LinesWith(Calls(), "SetObjectiveOn(").size(), 1u);

    const Handle carrier = New("avspice", 7);
    EXPECT_EQ(HandleField(M4_HANDLE(enemySpiceCarrier)), carrier);
    EXPECT_TRUE(BoolField(M4_BOOL(carrierOutbound)));
}

TEST_F(Mission4Registration, ASecondTrikeWhileTheFirstLivesDrawsNothing)
{
    // One draw is queued for the first trike; 0.75 comes out as 1.5 on the mission's scale, above
    // the limit for handing out the weapon.
    standin::QueueRandom({0.75f});
    const Handle trike = New("avtrike", 6);
    EXPECT_EQ(HandleField(M4_HANDLE(enemyTrike)), trike);
    EXPECT_EQ(standin::Object(trike).weapon, "g16mm");  // 1.5 > 1.0
    // Dropping the first trike's own draw from the log lets the check below speak for the second
    // trike alone.
    mission().ClearCalls();
    New("avtrike", 6);
    EXPECT_EQ(HandleField(M4_HANDLE(enemyTrike)), trike);
    EXPECT_TRUE(mission().CallsWith("GetRandomFloat").empty());
}

TEST_F(Mission4Registration, EveryPalaceMaulPlaysPellicortFiledOrNot)
{
    const Handle m1 = New("avmaul2", 7);
    const Handle m2 = New("avmaul2", 7);
    const Handle m3 = New("avmaul2", 7);
    EXPECT_EQ(HandleField(M4_HANDLE(enemyMaulPair)), m1);
    EXPECT_EQ(HandleField(M4_HANDLE(enemyMaulPair) + 1), m2);
    // m3 finds both entries taken, yet its animation must be set and then started like the others,
    // so the animation must not hang on the filing.
    for (const Handle h : {m1, m2, m3}) {
        EXPECT_TRUE(InOrder(Calls(), {"SetAnimation(" + H4(h) + ", \"pellicort\", 0)", "StartAnimation(" + H4(h) + ")"}));
    }
}

TEST_F(Mission4Registration, AFifthMaulIsNeitherFiledNorDeployed)
{
    Handle mauls[4];
    for (int k = 0; k < 4; ++k) mauls[k] = New("hvmaul");
    const Handle fifth = New("hvmaul");
    const std::vector<std::string> calls = Calls();
    for (int k = 1; k <= 4; ++k) {
        // Slots count from 1, so the first maul built sits at offset 1 and the fourth at offset 4;
        // offset 0 stays empty, as checked below.
        EXPECT_EQ(HandleField(M4_HANDLE(maul) + k), mauls[k - 1]);
        EXPECT_TRUE(BoolField(M4_BOOL(maulParked) + k));
        EXPECT_EQ(LinesWith(calls, "PrintConsoleMessage(\"Orni_" + std::to_string(k) + "\")").size(), 1u);
        EXPECT_TRUE(InOrder(calls, {"SetAnimation(" + H4(mauls[k - 1]) + ", \"deploy\", 1)"}));
    }
    EXPECT_EQ(HandleField(M4_HANDLE(maul)), 0);
    EXPECT_TRUE(LinesWith(calls, "SetAnimation(" + H4(fifth) + ",").empty());
    EXPECT_TRUE(LinesWith(calls, "Orni_5").empty());
}

TEST_F(Mission4Registration, AComsObjectBringsItsTeamsPlayerToTeamOne)
{
    const Handle player = standin::Place("hvtrike", 3, kField);
    // The player starts on team 3, the same team as the object, so ending on team 1 can only come
    // from a move.
    standin::Script("GetPlayerHandle", {double(player)});
    New("coms", 3);
    EXPECT_EQ(standin::Object(player).team, 1);
}

struct SwitchCase {
    int from;
    std::vector<int> manned;  // teams whose player stands
    int to;                   // 0: nobody moves
};

class Mission4TeamSwitch : public Mission4Registration, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Mission4TeamSwitch, TheBuildersPlayerMovesToTheFirstFreeHumanTeam)
{
    const SwitchCase& c = GetParam();
    // GetPlayerHandle answers by team: the builder's player, then each candidate tried.
    const Handle player = standin::Place("hvtrike", c.from, kField);
    std::vector<Handle> byTeam(16, 0);
    // The builder's team is used as an index here, so cases must keep it within 0 to 15; teams
    // outside that range have their own test below.
    byTeam[std::size_t(c.from)] = player;
    for (const int t : c.manned) byTeam[std::size_t(t)] = standin::Place("hvtrike", t, kField);
    std::vector<int> order;
    // Candidates run upward from the builder's team to 4, then from 2 up to the team below the
    // builder's. From team 3 that gives 4, 2; from team 4 it gives 2, 3; team 1 is a candidate
    // only when the builder is on team 0.
    for (int k = c.from + 1; k <= 4; ++k) order.push_back(k);
    if (c.from != 1) {
        for (int k = 2; k <= std::min(c.from - 1, 4); ++k) order.push_back(k);
    }
    // The scripted answers follow the order the candidates are asked in, up to the free one.
    std::vector<standin::ScriptValue> answers{double(player)};
    for (const int k : order) {
        answers.push_back(double(byTeam[std::size_t(k)]));
        // The search ends at the first free team, so no answer is prepared beyond it and the
        // number of answers equals the number of calls expected.
        if (byTeam[std::size_t(k)] == 0) break;
    }
    for (const standin::ScriptValue& a : answers) standin::Script("GetPlayerHandle", {a});
    mission().ClearCalls();
    New("teamc", c.from);

    const std::vector<std::string> calls = Calls();
    // For a builder on team 4 with team 2 manned, the calls are for teams 4, 2 and 3: three
    // answers, three calls.
    EXPECT_EQ(LinesWith(calls, "GetPlayerHandle(").size(), answers.size());
    if (c.to == 0) {
        EXPECT_EQ(LinesWith(calls, "AddToMessagesBox2(\"no other human team available\", 0xFFF21FD7)").size(), 1u);
        EXPECT_EQ(standin::Object(player).team, c.from);
    } else {
        const std::string text = "player team " + std::to_string(c.from) + " switched to team " + std::to_string(c.to);
        EXPECT_EQ(LinesWith(calls, "AddToMessagesBox2(\"" + text + "\", 0xFFF21FD7)").size(), 1u);
        EXPECT_EQ(standin::Object(player).team, c.to);
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, Mission4TeamSwitch,
                         ::testing::Values(SwitchCase{1, {2, 3, 4}, 0}, SwitchCase{3, {}, 4},
                                           SwitchCase{4, {2}, 3}, SwitchCase{5, {2, 3, 4}, 0},
                                           SwitchCase{2, {3, 4}, 0}, SwitchCase{0, {}, 1}));

// A "teamc" object on a team at either end of the int range, with every candidate manned: the
// candidates are teams 0 to 4 below the 16 teams and 2 to 4 above them, each tried once.
TEST_F(Mission4Registration, ATeamSwitchFromATeamAtEitherEndOfTheRangeTriesOnlyTeams)
{
    // At INT_MAX adding one to the team would overflow, and at INT_MIN subtracting one would,
    // which is undefined for int; -1 is the nearest team below the range.
    const struct {
        int from;
        std::vector<int> tried;
    } cases[] = {{INT_MAX, {2, 3, 4}}, {INT_MIN, {0, 1, 2, 3, 4}}, {-1, {0, 1, 2, 3, 4}}};
    // One object answers each query, so every candidate looks manned and the search has to run to
    // its end.
    const Handle manned = standin::Place("hvtrike", 1, kField);
    for (const auto& c : cases) {
        SCOPED_TRACE("team " + std::to_string(c.from));
        mission().ClearCalls();
        // The bound is inclusive because the builder's own player is asked for first: INT_MAX
        // needs four answers, INT_MIN six.
        for (std::size_t k = 0; k <= c.tried.size(); ++k) {
            standin::Script("GetPlayerHandle", {double(manned)});
        }
        New("teamc", c.from);
        const std::vector<std::string> calls = Calls();
        std::vector<std::string> expected{"GetPlayerHandle(" + std::to_string(c.from) + ")"};
        for (const int k : c.tried) expected.push_back("GetPlayerHandle(" + std::to_string(k) + ")");
        expected.push_back("AddToMessagesBox2(\"no other human team available\", 0xFFF21FD7)");
        EXPECT_TRUE(InOrder(calls, expected));
        // The order check alone would let repeated or extra queries pass; the count rules them
        // out.
        EXPECT_EQ(LinesWith(calls, "GetPlayerHandle(").size(), c.tried.size() + 1);
        EXPECT_TRUE(LinesWith(calls, "SetTeamNum(").empty());
    }
}

TEST_F(Mission4Registration, EveryNewObjectEndsAtSkillThree)
{
    const Handle h = New("avspice", 6);  // of no role on team 6
    // On team 6 this object fills no role, so the skill must be set outside the role handling; on
    // team 7 the same odf becomes the enemy carrier.
    EXPECT_EQ(standin::Object(h).skill, 3);
    EXPECT_EQ(HandleField(M4_HANDLE(enemySpiceCarrier)), 0);
}

}  // namespace
}  // namespace qvtest
