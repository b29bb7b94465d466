// test_setup.cpp -- mission 3's first tick: the one-time set-up in order, the keshma's place,
// the jobs of tick 0 and their periods, the radar job on the advanced clock, the difficulty and
// the wave interval.
#include <string>
#include <vector>

#include "mission3_map.h"

namespace qvtest {
namespace {

using Mission3Setup = Mission3Test;

// Pins the set-up at three levels: the order of the engine calls, the calls that must be absent,
// and the state left in the snapshot, whose handles are matched against the objects the log says
// were built.
TEST_F(Mission3Setup, TheFirstTickSetsUpInItsOrderThenRunsTheJobsOfTick0AndTheFirstWave)
{
    MissionHarness& m = Start();
    // Drops whatever the start logged, so the sequence below is that of the first tick alone.
    m.ClearCalls();
    m.Ticks(1);
    const std::vector<std::string> calls = m.Calls();

    // The entries are fragments of log lines and a selection, not the full log: two abwind1 builds
    // are named here while the count further down is 13. Moving a set-up step past another in the
    // mission breaks this list even when the end state is the same.
    EXPECT_TRUE(InOrder(calls, {
        // alliances, difficulty before the buildings, preloads
        "Ally(1, 2)", "Ally(1, 3)", "Ally(1, 4)", "Ally(1, 5)", "Ally(2, 3)", "Ally(2, 4)",
        "Ally(2, 5)", "Ally(3, 4)", "Ally(3, 5)", "Ally(4, 5)", "Ally(6, 7)", "Ally(6, 8)",
        "Ally(7, 8)",
        "GetVarItemInt(\"network.session.ivar21\") -> 3",
        "PreloadODF(\"hvcons\")", "PreloadODF(\"avcons\")",
        // the prebuilt objects, the snipe target marked right after it is built
        "BuildObject(\"obcony3\", 2, \"base1\")", "BuildObject(\"obref\", 2, \"start1\")",
        "BuildObject(\"avquad\", 7, \"spice\")", "SetObjectiveOn(",
        "\"Snipe Corvanne Quad\")", "Attack(",
        "BuildObject(\"abter\", 6, \"abstart1\")", "BuildObject(\"abcony\", 6, \"abcony1\")",
        "BuildObject(\"ascom\", 6, \"aboutp1\")", "BuildObject(\"abwind1\", 6, \"abwind17\")",
        "BuildObject(\"abrt\", 6, \"abrt15\")", "BuildObject(\"absilo2\", 6, \"absilo5\")",
        "BuildObject(\"abter\", 6, \"abter3\")", "BuildObject(\"aboutpl\", 7, \"aboutp2\")",
        "BuildObject(\"abwind1\", 7, \"abwind26\")", "BuildObject(\"abrt\", 7, \"abrt24\")",
        "BuildObject(\"abrep\", 7, \"abrep2\")", "BuildObject(\"rvmini\", 6, \"mturr1\")",
        "BuildObject(\"rvmini\", 6, \"mturr2\")",
        // the keshma, spice, plan, worm and storm, banner, scoring, default player, clock
        "GetHandle(\"unnamed_keshma\")", "GetRandomFloat(2)", "BuildObject(\"keshma\", 8, M(",
        "SetTeamSpice(2, 1000)", "SetTeamSpice(6, 2000)", "SetPlan(\"QV_m31.aip\", 6)",
        "BuildObject(\"stormy\", 0, \"sandworm2\")", "\"sandworm2\", 1)", "MakeInert(",
        "BuildObject(\"wormmove2\", 0, \"aboutp2\")", "MakeInert(",
        "PrintConsoleMessage(\"Quorvath campaign, mission 3: ",
        "GetVarItemInt(\"network.session.ivar14\")", "GetVarItemInt(\"network.session.ivar15\")",
        "GetPlayerHandle() -> #0", "ImServer()", "IsNetworkOn()",
        // the local player
        "GetLocalPlayerTeamNumber()", "IFace_Exec(\"guild.cfg\")", "BuildObject(\"ospilo\", 1, ",
        "SetAsUser(", "AddPilotByHandle(",
    }));
    EXPECT_TRUE(LinesWith(calls, "network.session.ivar7").empty());
    EXPECT_TRUE(LinesWith(calls, "network.session.svar6").empty());
    // The text "Ally(1, 2)" also sits inside "UnAlly(1, 2)", so this check keeps a broken alliance
    // from passing as one that was made.
    EXPECT_TRUE(LinesWith(calls, "UnAlly(").empty());
    EXPECT_EQ(LinesWith(calls, "BuildObject(\"abwind1\"").size(), 13u);

    const Snapshot& s = m.Snap();
    EXPECT_TRUE(s.bools[M3_BOOL(setupDone)]);
    EXPECT_TRUE(s.bools[M3_BOOL(commanderAlive)]);
    EXPECT_TRUE(s.bools[M3_BOOL(radarAlive)]);
    EXPECT_FALSE(s.bools[M3_BOOL(fugitivesSent)]);
    EXPECT_FALSE(s.bools[M3_BOOL(mcvPhase)]);
    EXPECT_FALSE(s.bools[M3_BOOL(missionOver)]);
    EXPECT_FALSE(s.bools[M3_BOOL(skyFrozen)]);
    // The macro gives the index of the field's first element, so + 1 reads the second element of
    // an array field; the worm handle below is read the same way.
    EXPECT_EQ(s.ints[M3_INT(rockZoneRadius) + 1], 1265);
    EXPECT_EQ(s.ints[M3_INT(aiLevel)], 3);
    EXPECT_EQ(s.ints[M3_INT(tick)], 1);
    EXPECT_EQ(s.ints[M3_INT(wormOnTick)], 6000);
    EXPECT_EQ(s.ints[M3_INT(wormOffTick)], 10000);
    // Handles are compared with the answer recorded in the log rather than with fixed numbers, so
    // adding a build earlier in the set-up does not upset these checks.
    EXPECT_EQ(s.handles[M3_HANDLE(allyConYard)], AnsweredHandle(calls, "BuildObject(\"obcony3\""));
    EXPECT_EQ(s.handles[M3_HANDLE(snipeTarget)], AnsweredHandle(calls, "BuildObject(\"avquad\""));
    EXPECT_EQ(s.handles[M3_HANDLE(enemyConYard)], AnsweredHandle(calls, "BuildObject(\"abcony\""));
    EXPECT_EQ(s.handles[M3_HANDLE(enemyCommander)], AnsweredHandle(calls, "BuildObject(\"ascom\""));
    EXPECT_EQ(s.handles[M3_HANDLE(enemyRadar)], AnsweredHandle(calls, "BuildObject(\"aboutpl\""));
    EXPECT_EQ(s.handles[M3_HANDLE(keshmaObject)], AnsweredHandle(calls, "BuildObject(\"keshma\""));
    EXPECT_EQ(s.handles[M3_HANDLE(sandstorm)], AnsweredHandle(calls, "BuildObject(\"stormy\""));
    EXPECT_EQ(s.handles[M3_HANDLE(worm) + 1], AnsweredHandle(calls, "BuildObject(\"wormmove2\""));
    const Handle quad = s.handles[M3_HANDLE(snipeTarget)];
    EXPECT_EQ(standin::Object(quad).objectiveName, "Snipe Corvanne Quad");
    // The quad's target must be the con yard, which is why obcony3 has to be built before the
    // Attack call in the sequence above.
    EXPECT_EQ(standin::Object(quad).target, s.handles[M3_HANDLE(allyConYard)]);
}

// Each job's own first call marks when it ran.
struct JobMark {
    const char* name;
    // Must be text that the job logs on each run and that no other work logs in the ticks watched;
    // otherwise the ticks found would not match the period.
    const char* line;
    int period;
};
const JobMark kJobs[] = {
    {"maul", "SetObjectiveOff(", 11},
    {"sky", "IFace_GetInteger(\"weather.enable\")", 59},
    {"upkeep", "\"abrep1\", 1)", 61},
};

// The ticks (the clock before the call's step) at which the lines containing `line` came.
std::vector<int> TicksWith(MissionHarness& m, const char* line, int ticks)
{
    std::vector<int> seen;
    // Steps one tick at a time with an emptied log, so a hit belongs to exactly one tick. The
    // index counts from 0 at the time of the call, not from the mission's start, and a caller that
    // has already run ticks must add them.
    for (int t = 0; t < ticks; ++t) {
        m.ClearCalls();
        m.Ticks(1);
        if (!LinesWith(m.Calls(), line).empty()) seen.push_back(t);
    }
    return seen;
}

class Mission3JobPeriods : public Mission3Test, public ::testing::WithParamInterface<JobMark> {};

TEST_P(Mission3JobPeriods, RunOnTheMultiplesOfTheirPeriods)
{
    const JobMark& job = GetParam();
    MissionHarness& m = Started();  // tick 0 done
    std::vector<int> expected;
    // Starts at 1 because tick 0, a multiple of every period, has already run. For the period of
    // 59 this gives 59, 118 and 177.
    for (int t = 1; t < 200; ++t) {
        if (t % job.period == 0) expected.push_back(t);
    }
    std::vector<int> seen;
    // The clock stands at 1 when the loop begins, so index 0 is tick 1 and the 199 calls cover
    // ticks 1 to 199.
    for (int t : TicksWith(m, job.line, 199)) seen.push_back(t + 1);
    EXPECT_EQ(seen, expected) << job.name;
}

// The job's name becomes part of the test's name, so it must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(ByJob, Mission3JobPeriods, ::testing::ValuesIn(kJobs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mission3Setup, TheRadarJobRunsAfterTheClockStepOnMultiplesOf53)
{
    MissionHarness& m = Start();
    m.ClearCalls();
    m.Ticks(1);
    EXPECT_TRUE(LinesWith(m.Calls(), "GetUserTarget(").empty()) << "not on the set-up call";
    m.ClearCalls();
    // Leaves the clock at 52, one short of the first multiple.
    m.Ticks(51);  // calls starting at ticks 1..51
    EXPECT_TRUE(LinesWith(m.Calls(), "GetUserTarget(").empty());
    m.ClearCalls();
    m.Ticks(1);  // the call starting at 52 advances to 53
    EXPECT_FALSE(LinesWith(m.Calls(), "GetUserTarget(").empty());
    EXPECT_EQ(m.Int(M3_INT(tick)), 53);
    m.ClearCalls();
    // Goes from 53 to 106, a span that holds one further multiple, 106 itself, hence a single
    // call.
    m.Ticks(53);
    EXPECT_EQ(LinesWith(m.Calls(), "GetUserTarget(1)").size(), 1u);
}

TEST_F(Mission3Setup, SkyFrozenStopsTheTickCallsOnly)
{
    // Has to be set before the first tick, since the flag is already expected after that one call.
    standin::World().ifaceInts["weather.enable"] = 1;
    MissionHarness& m = Start();
    m.Ticks(1);
    EXPECT_TRUE(m.Bool(M3_BOOL(skyFrozen)));
    m.ClearCalls();
    // Covers ticks 1 to 200, where the sky job would otherwise have read the setting at 59, 118
    // and 177.
    m.Ticks(200);
    EXPECT_TRUE(LinesWith(m.Calls(), "weather.enable").empty());
}

// The keshma stays at the first, second or third map keshma as the draw gives 1, 2 or 0; the
// map's own are all removed. A draw outside 0..2 is held to that range.
struct KeshmaCase {
    // Share of the range asked for: GetRandomFloat(2) turns 0.5 into 1.0, which is then cut to a
    // whole number.
    float fraction;
    // Index from 0 into the map's keshma positions; draws 1, 2 and 0 give 0, 1 and 2.
    int place;
    // Expected GetHandle calls for the map's keshmas. In the table it is 5 less the draw: 5, 4 and
    // 3 for draws 0, 1 and 2.
    int fetches;
};

class Mission3Keshma : public Mission3Test, public ::testing::WithParamInterface<KeshmaCase> {};

TEST_P(Mission3Keshma, StandsWhereTheDrawPutsItAndNoMapKeshmaRemains)
{
    const KeshmaCase& c = GetParam();
    // Queued before the start so that the draw made during set-up finds it.
    standin::QueueRandom({c.fraction});
    MissionHarness& m = Start();
    m.Ticks(1);
    const Handle keshma = m.HandleAt(M3_HANDLE(keshmaObject));
    // Ends the case here if the object is gone, because the reads below need it.
    ASSERT_NE(standin::Find(keshma), nullptr);
    const standin::ObjectState& built = standin::Object(keshma);
    EXPECT_EQ(built.odf, "keshma");
    EXPECT_EQ(built.team, 8);
    const Vector at = standin::Position(keshma);
    const Vector expected = Mission3Keshmas()[std::size_t(c.place)];
    EXPECT_FLOAT_EQ(at.x, expected.x);
    EXPECT_FLOAT_EQ(at.z, expected.z);
    for (const auto& [h, object] : standin::World().objects) {
        // A record may keep its label after removal, so the label counts as a fault only while the
        // object is still around.
        EXPECT_FALSE(object.around && object.label == "unnamed_keshma") << "#" << h;
    }
    EXPECT_EQ(LinesWith(m.Calls(), "GetHandle(\"unnamed_keshma\")").size(), std::size_t(c.fetches));
}

INSTANTIATE_TEST_SUITE_P(
    ByDraw, Mission3Keshma,
    ::testing::Values(KeshmaCase{0.5f, 0, 4},    // r = 1: the first
                      KeshmaCase{0.999f, 0, 4},  // 1.998 truncates to 1
                      KeshmaCase{1.0f, 1, 3},    // r = 2: the second
                      KeshmaCase{0.0f, 2, 5},    // r = 0: the third
                      KeshmaCase{0.49f, 2, 5},
                      KeshmaCase{7.0f, 1, 3},    // beyond the range: held to 2
                      KeshmaCase{-1.0f, 2, 5}),  // below it: held to 0
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// The plan for team 6 comes only above level 2; a session level below 1 is taken as 3, so the
// wave interval never divides by 0, and any level from 1 up is used as given.
struct LevelCase {
    int session;
    int level;
    bool plan;
    int players;
    int interval;
};

class Mission3Difficulty : public Mission3Test, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Mission3Difficulty, SetsThePlanAndTheWaveInterval)
{
    const LevelCase& c = GetParam();
    // Level and player count must be in place before the first tick, which reads them once to fix
    // the plan and the interval.
    standin::World().intVars["network.session.ivar21"] = c.session;
    standin::World().players = c.players;
    MissionHarness& m = Start();
    m.Ticks(1);
    EXPECT_EQ(m.Int(M3_INT(aiLevel)), c.level);
    EXPECT_EQ(!LinesWith(m.Calls(), "SetPlan(\"QV_m31.aip\", 6)").empty(), c.plan);
    // Also rules out a plan under another name or for another team, which the line above would
    // miss.
    EXPECT_EQ(LinesWith(m.Calls(), "SetPlan(").size(), c.plan ? 1u : 0u);
    EXPECT_EQ(m.Int(M3_INT(waveInterval)), c.interval);
    // The first wave leaves at tick 0, so the next is due one whole interval later, with nothing
    // added for the tick just run.
    EXPECT_EQ(m.Int(M3_INT(nextWaveTick)), c.interval);
}

// The intervals fit 6000 divided by the level in whole numbers, less 50 per player: level 5 with 5
// players gives 1200 - 250 = 950, and level 9 with one gives 666 - 50 = 616. Levels 0 and -4
// become 3, so 2000 - 50 = 1950.
INSTANTIATE_TEST_SUITE_P(
    ByLevelAndPlayers, Mission3Difficulty,
    ::testing::Values(LevelCase{1, 1, false, 2, 5900}, LevelCase{2, 2, false, 2, 2900},
                      LevelCase{3, 3, true, 2, 1900}, LevelCase{5, 5, true, 2, 1100},
                      LevelCase{5, 5, true, 5, 950}, LevelCase{0, 3, true, 1, 1950},
                      LevelCase{-4, 3, true, 1, 1950}, LevelCase{9, 9, true, 1, 616}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(Mission3Setup, TheNextWaveLeavesOnceItsTickIsReached)
{
    MissionHarness& m = Start();
    m.Ticks(1);
    const int next = m.Int(M3_INT(nextWaveTick));
    // Level 3 and one player by default; the tick counts below rest on this value.
    ASSERT_EQ(next, 1950);
    m.ClearCalls();
    // The clock is at 1, so 1948 more calls bring it to 1949 and the wave must still be waiting.
    m.Ticks(next - 2);  // up to the call that advances to next - 1
    EXPECT_TRUE(LinesWith(m.Calls(), "BuildObject(\"avmtanku\"").empty());
    m.ClearCalls();
    m.Ticks(1);
    EXPECT_EQ(LinesWith(m.Calls(), "BuildObject(\"avmtanku\"").size(), 1u);
    // The interval is added to the tick just reached: 1950 + 1950 = 3900.
    EXPECT_EQ(m.Int(M3_INT(nextWaveTick)), 2 * next);
}

TEST_F(Mission3Setup, OnAClientTheTimeLimitIsNotDerived)
{
    // Network on and server off together make this machine a client; both are set before the start
    // so that set-up sees them.
    standin::World().networkOn = true;
    standin::World().server = false;
    MissionHarness& m = Start();
    m.Ticks(1);
    // Shows that the tick did run on the client, so the 0 below is not merely the result of a call
    // that did nothing.
    EXPECT_EQ(m.Int(M3_INT(tick)), 1);
    EXPECT_EQ(m.Int(M3_INT(timeLimitTicks)), 0);
}

}  // namespace
}  // namespace qvtest
