// test_setup.cpp -- mission 1's first tick: the one-time set-up in order, the jobs of tick 0, the
// clock and the first attack wave; the difficulty and the wave interval.
#include <string>
#include <vector>

#include "mission1_map.h"

namespace qvtest {
namespace {

using Mission1Setup = Mission1Test;

// Runs a single tick and reads the call journal as one sequence. The expected entries are mostly
// fragments, such as "Attack(" with no arguments, so only the call and its place in the order are
// pinned there. Moving a set-up step, a job or the wave out of turn breaks the sequence even if
// the final state is the same.
TEST_F(Mission1Setup, TheFirstTickSetsUpThenRunsTheJobsOfTick0AndTheFirstWave)
{
    MissionHarness& m = Start();
    // Drops whatever opening the mission recorded, so the sequence below can only be met by calls
    // of the first tick.
    m.ClearCalls();
    m.Ticks(1);
    const std::vector<std::string> calls = m.Calls();

    // Some fragments appear twice on purpose. CountPlayers() is expected once ahead of the squads
    // and again just before GetRandomFloat(4.9), where the wave takes its draw.
    EXPECT_TRUE(InOrder(calls, {
        // S2, S5, then the 24 prebuilt objects, first and last
        "GetVarItemStr(\"network.session.svar6\") -> null",
        "Ally(1, 11)", "Ally(2, 11)", "Ally(3, 11)", "Ally(4, 11)", "Ally(5, 11)",
        "UnAlly(11, 6)", "UnAlly(11, 7)",
        "BuildObject(\"hbcony\", 11, \"cony5\")",
        "BuildObject(\"hbwind2\", 11, \"wind55\")", "BuildObject(\"hbrep\", 11, \"fac5\")",
        "BuildObject(\"hbter\", 11, \"base52\")", "BuildObject(\"hboutp\", 11, \"radar5\")",
        "BuildObject(\"hbfac\", 11, \"gt52\")", "BuildObject(\"obcony\", 6, \"cony6\")",
        "BuildObject(\"obrt\", 6, \"rt64\")", "BuildObject(\"obgt\", 6, \"gt65\")",
        "BuildObject(\"obwind\", 6, \"wind66\")", "BuildObject(\"obsilo2\", 6, \"silo63\")",
        "BuildObject(\"sbfac\", 1, \"bar5\")",
        // S8, S11, S12 (squad 1 shown), S13, S14, S15, S16
        "GetVarItemInt(\"network.session.ivar21\") -> 3",
        "IFace_SetString(\"befehl.1\", \"Protect Tulvashi Pyramid\")",
        "IFace_SetString(\"model.3\", \"tlvslogo.xsi\")",
        "CountPlayers()",
        "BuildObject(\"ovtroop\", 7, \"inf1\")", "BuildObject(\"ovstank\", 7, \"inf1\")", "GiveWeapon(",
        "NearestTargetOf(", "Attack(", "GetPosition(", "Patrol(", "GetPositionNear((1200, 0, -300), 10, 50)",
        "BuildObject(\"ovgrunt\", 7, ", "Follow(",
        "BuildObject(\"ovtroop\", 7, \"inf4\")",
        "SetTeamSpice(11, 10)", "SetTeamSpice(6, 1000)",
        "SetPlan(\"QV_m15.aip\", 11)", "SetPlan(\"QV_m16.aip\", 6)",
        "GetVarItemInt(\"network.session.ivar7\")", "GetVarItemInt(\"network.session.ivar14\")",
        "GetVarItemInt(\"network.session.ivar15\")", "GetPlayerHandle() -> #0",
        // S17, S19, S20, S21
        "BuildObject(\"stormy\", 0, \"spiceblow\")", "Patrol(", "BuildObject(\"wormmove\", 0, \"att82\")",
        "MakeInert(", "PrintConsoleMessage(\"Quorvath campaign, mission 1: ",
        "ImServer()", "IsNetworkOn()",
        "GetLocalPlayerTeamNumber()", "IFace_Exec(\"guild.cfg\")", "BuildObject(\"svgrunt\", 1, (600, 0, 500))",
        "SetAsUser(", "AddPilotByHandle(",
        // the jobs with tick 0: 300, 167, 13, 61; then the first wave
        "IFace_GetInteger(\"control.base.power\")",
        "IFace_SetString(\"befehl.3\", \"Take Over Quenar ConYard\")",
        "IFace_ConsoleCmd(\"sky.visibilityRange 450\", true)",
        "NearestEnemyOf(",
        "CountPlayers()", "GetRandomFloat(4.9)",
    }));
    // The briefing's third line is overwritten by the capture phase in the same tick.
    EXPECT_EQ(LinesWith(calls, "IFace_SetString(\"befehl.3\"").size(), 2u);

    // The worm window is still shut: no worm step.
    const Handle worm = AnsweredHandle(calls, "BuildObject(\"wormmove\"");
    // The sequence above does expect a NearestEnemyOf call, so the absence is checked with the
    // worm's own handle. A search made for another object does not count.
    EXPECT_TRUE(LinesWith(calls, "NearestEnemyOf(#" + std::to_string(worm) + ")").empty());
    EXPECT_TRUE(LinesWith(calls, "no worm around").empty());

    // One player at difficulty 3: 5000 / 3 - 200.
    EXPECT_EQ(m.Int(M1_INT(tick)), 1);
    // The division is in whole numbers: 5000 / 3 gives 1666, less 200 for the one player leaves
    // 1466. The first wave is counted from tick 0, so the next one is due at 1466 and not at 1467,
    // although the clock already reads 1.
    EXPECT_EQ(m.Int(M1_INT(waveInterval)), 1466);
    EXPECT_EQ(m.Int(M1_INT(nextWaveTick)), 1466);

    const Snapshot& s = m.Last();
    EXPECT_TRUE(s.bools[M1_BOOL(setupDone)]);
    EXPECT_TRUE(s.bools[M1_BOOL(stormEnabled)]);
    EXPECT_FALSE(s.bools[M1_BOOL(missionOver)]);
    EXPECT_FALSE(s.bools[M1_BOOL(wormActive)]);
    EXPECT_EQ(s.ints[M1_INT(wormOnTick)], 0);
    EXPECT_EQ(s.ints[M1_INT(wormOffTick)], 6000);
    // Six entries are read because the zones count from 1; entry 0 stays 0.
    EXPECT_EQ(std::vector<int>(s.ints.begin() + M1_INT(rockZoneRadius), s.ints.begin() + M1_INT(rockZoneRadius) + 6),
              (std::vector<int>{0, 400, 1000, 670, 670, 380}));
    EXPECT_EQ(s.handles[M1_HANDLE(allyConYard)], AnsweredHandle(calls, "BuildObject(\"hbcony\""));
    EXPECT_EQ(s.handles[M1_HANDLE(enemyConYard)], AnsweredHandle(calls, "BuildObject(\"obcony\""));
    EXPECT_EQ(s.handles[M1_HANDLE(tulvashiFactory)], AnsweredHandle(calls, "BuildObject(\"sbfac\""));
    EXPECT_EQ(s.handles[M1_HANDLE(sandstorm)], AnsweredHandle(calls, "BuildObject(\"stormy\""));
    EXPECT_EQ(s.handles[M1_HANDLE(worm) + 1], worm);
    // Squads count from 1 but the matches in the journal from 0, hence i - 1: squad 1 takes the
    // first "ovstank" answer and squad 4 the fourth. The fragment stops after "inf" so that it
    // fits all four start points.
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(s.handles[std::size_t(M1_HANDLE(squadTank) + i)],
                  AnsweredHandle(calls, "BuildObject(\"ovstank\", 7, \"inf", i - 1));
    }
    EXPECT_EQ(s.ints[M1_INT(spawnTick) + 1], 0);
    EXPECT_TRUE(s.bools[M1_BOOL(spawnpointSet) + 1]);
}

TEST_F(Mission1Setup, TheBannerIsOneLineNamingTheCampaignAndTheMission)
{
    MissionHarness& m = Start();
    m.Ticks(1);
    const std::vector<std::string> banner = m.CallsWith("Quorvath");
    ASSERT_EQ(banner.size(), 1u);
    const std::string prefix = "PrintConsoleMessage(\"";
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test. It has to be fatal, because the cut below counts on the prefix being there.
    ASSERT_EQ(banner[0].rfind(prefix, 0), 0u);
    // The 2 takes off the closing quote and parenthesis of the journal line, leaving just the
    // printed text for the length limit.
    const std::string text = banner[0].substr(prefix.size(), banner[0].size() - prefix.size() - 2);
    EXPECT_LE(text.size(), 95u);
    EXPECT_EQ(text.rfind("Quorvath campaign, mission 1: ", 0), 0u);
    EXPECT_NE(text.find("by the Quorvath team"), std::string::npos) << "not cut short: " << text;
}

// A networked machine that is not the server still runs its first tick and counts it, so the clock
// reads 1, while the time limit stays 0.
TEST_F(Mission1Setup, OnAClientTheClockStaysAndNoTimeLimitIsDerived)
{
    standin::World().networkOn = true;
    standin::World().server = false;
    MissionHarness& m = Start();
    m.Ticks(1);
    EXPECT_TRUE(InOrder(m.Calls(), {"ImServer() -> false", "IsNetworkOn() -> true", "GetLocalPlayerTeamNumber()"}));
    EXPECT_EQ(m.Int(M1_INT(timeLimitTicks)), 0);
    EXPECT_EQ(m.Int(M1_INT(tick)), 1);
}

// The difficulty sets the reserve, the opening squads and their followers, and team 6's plan.
// Values outside 1..5 are taken as 3 below and 5 above.
struct DifficultyCase {
    int session;
    int level;
    int reserve;        // before the local player's spawn takes one
    // Each squad is one "ovtroop" and one "ovstank"; level 1 opens with none.
    int squads;
    int followers;      // per squad, with one player
    bool quenarPlan;
};

class Mission1Difficulty : public Mission1Test, public ::testing::WithParamInterface<DifficultyCase> {};

TEST_P(Mission1Difficulty, SetsReserveSquadsFollowersAndPlans)
{
    const DifficultyCase& c = GetParam();
    standin::World().intVars["network.session.ivar21"] = c.session;
    MissionHarness& m = Start();
    m.Ticks(1);
    EXPECT_EQ(m.Int(M1_INT(aiLevel)), c.level);
    // The local player's unit is built in this same first tick and uses up one of the reserve: at
    // level 3, 25 becomes 24. The panel must be sent that reduced number exactly once.
    EXPECT_EQ(m.Int(M1_INT(tulvashiReserve)), c.reserve - 1);
    EXPECT_EQ(m.CallsWith("IFace_SetInteger(\"Tlv.count\", " + std::to_string(c.reserve - 1) + ")").size(), 1u);
    EXPECT_EQ(int(m.CallsWith("BuildObject(\"ovtroop\", 7, \"inf").size()), c.squads);
    EXPECT_EQ(int(m.CallsWith("BuildObject(\"ovstank\", 7, \"inf").size()), c.squads);
    // At level 3 with one player this is 4 squads x 2 followers = 8. The player's own unit is an
    // "svgrunt" of team 1 and does not match.
    EXPECT_EQ(int(m.CallsWith("BuildObject(\"ovgrunt\", 7, ").size()), c.squads * c.followers);
    EXPECT_EQ(m.CallsWith("SetPlan(\"QV_m15.aip\", 11)").size(), 1u);
    EXPECT_EQ(m.CallsWith("SetPlan(\"QV_m16.aip\", 6)").size(), c.quenarPlan ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    BySessionValue, Mission1Difficulty,
    ::testing::Values(DifficultyCase{1, 1, 45, 0, 0, false},
                      DifficultyCase{2, 2, 40, 4, 1, true},
                      DifficultyCase{3, 3, 25, 4, 2, true},
                      DifficultyCase{4, 4, 20, 4, 3, true},
                      DifficultyCase{5, 5, 15, 4, 4, true},
                      DifficultyCase{0, 3, 25, 4, 2, true},     // below 1: as set-up's 3
                      DifficultyCase{-7, 3, 25, 4, 2, true},
                      DifficultyCase{6, 5, 15, 4, 4, true},     // above 5: as 5
                      DifficultyCase{1000, 5, 15, 4, 4, true}),
    [](const auto& info) { return "session" + std::to_string(info.index); });

// waveInterval = 5000 / level - 200 x players (4000 / level once the Quenar ConYard is gone),
// never below 200 ticks.
struct WaveCase {
    int session;
    int players;
    // False removes the yard after the first wave, so only the second interval uses the 4000
    // formula.
    bool yardStanding;
    int interval;
};

class Mission1WaveInterval : public Mission1Test, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(Mission1WaveInterval, FollowsTheFormulaAndNeverFallsBelow200)
{
    const WaveCase& c = GetParam();
    standin::World().intVars["network.session.ivar21"] = c.session;
    standin::World().players = c.players;
    MissionHarness& m = Start();
    m.Ticks(1);
    if (!c.yardStanding) {
        // The first wave left with the yard standing; the next one measures without it.
        m.Library().RemoveAsHost(m.HandleAt(M1_HANDLE(enemyConYard)));
        // Read before the clock runs on, since the next wave overwrites the field.
        const int previous = m.Int(M1_INT(nextWaveTick));
        // The clock already stands at 1, so one tick less brings it exactly to the due time. With
        // session 3 and two players, the first wave sets 1266; 1265 more ticks reach it, and the
        // wave without the yard sets 1266 + 933 = 2199.
        m.Ticks(previous - 1);
        ASSERT_EQ(m.Int(M1_INT(tick)), previous);
        EXPECT_EQ(m.Int(M1_INT(nextWaveTick)), previous + c.interval);
    } else {
        EXPECT_EQ(m.Int(M1_INT(nextWaveTick)), c.interval);
    }
    EXPECT_EQ(m.Int(M1_INT(waveInterval)), c.interval);
    // This is what the floor of 200 protects. With an interval of 0 or less the next wave would
    // already be due, and one would leave on every tick.
    EXPECT_GT(m.Int(M1_INT(nextWaveTick)), m.Int(M1_INT(tick)));
}

INSTANTIATE_TEST_SUITE_P(
    ByDifficultyAndPlayers, Mission1WaveInterval,
    ::testing::Values(WaveCase{1, 2, true, 4600},
                      WaveCase{3, 2, true, 1266},
                      WaveCase{5, 2, true, 600},
                      WaveCase{3, 2, false, 933},
                      WaveCase{5, 4, true, 200},    // the shortest positive interval
                      WaveCase{5, 5, true, 200},    // 0 by the formula
                      WaveCase{4, 5, false, 200},   // 0 by the formula
                      WaveCase{5, 5, false, 200},   // -200 by the formula
                      WaveCase{0, 1, true, 1466},   // difficulty below 1 taken as 3
                      WaveCase{9, 1, true, 800}),   // above 5 taken as 5
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Difficulty 5 with five players gives 1000 - 1000 = 0 by the formula, so the floor alone spaces
// the waves here.
TEST_F(Mission1Setup, AWaveLeavesAtEachIntervalNotOnEveryTick)
{
    standin::World().intVars["network.session.ivar21"] = 5;
    standin::World().players = 5;
    MissionHarness& m = Start();
    m.ClearCalls();
    // The first tick plus two intervals of 200. Each wave makes one draw, so three draws mean
    // three waves; a wave on every tick would give 401.
    m.Ticks(401);
    // Waves at ticks 1, 201 and 401.
    EXPECT_EQ(m.CallsWith("GetRandomFloat(4.9)").size(), 3u);
}

}  // namespace
}  // namespace qvtest
