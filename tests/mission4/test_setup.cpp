// test_setup.cpp -- mission 4's first tick: the spice blooms before the bases, the prebuilt
// objects, alliances, stocks and plans, the worm; the maul turn and the wave timer.
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

using Mission4Setup = Mission4Test;

// The four queued fractions are what the set-up tick draws for the blooms, so they must be queued
// before StartAndSetUp runs it. 0.0 gives rock1, 0.5 gives 3.5, cut to 3, so rock4, 0.99 gives
// 6.93 and rock7, 0.3 gives 2.1 and rock3. InOrder wants each text in a later line than the one
// before, so the closing hbter entry proves that all four blooms and their messages come ahead of
// the first base building.
TEST_F(Mission4Setup, BloomsAreNamedBeforeTheFirstBaseIsBuilt)
{
    standin::QueueRandom({0.0f, 0.5f, 0.99f, 0.3f});
    MissionHarness& m = StartAndSetUp();
    const std::vector<std::string> calls = m.Calls();
    // Fractions of 7.0 truncated, plus one.
    EXPECT_TRUE(InOrder(calls, {"BuildObject(\"sp_dravmet\", 0, \"rock1\")", "AddToMessagesBox(\"rock1\")",
                                "BuildObject(\"sp_dravmet\", 0, \"rock4\")", "AddToMessagesBox(\"rock4\")",
                                "BuildObject(\"sp_dravmet\", 0, \"rock7\")", "AddToMessagesBox(\"rock7\")",
                                "BuildObject(\"sp_dravmet\", 0, \"rock3\")", "AddToMessagesBox(\"rock3\")",
                                "BuildObject(\"hbter\", 1, \"hbter11\")"}));
    // The k-th bloom line of the journal must have answered the handle kept in element k, so the
    // array follows the order of building.
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(HandleField(M4_HANDLE(spiceBloom) + k),
                  AnsweredHandle(calls, "BuildObject(\"sp_dravmet\"", k));
    }
}

// InOrder lets other calls stand between the expected ones, so this list fixes only the relative
// order of chosen buildings; the counts after it catch a building that is left out or built twice.
TEST_F(Mission4Setup, PrebuiltBasesAreBuiltInOrderAndTheNamedOnesKept)
{
    MissionHarness& m = StartAndSetUp();
    const std::vector<std::string> calls = m.Calls();
    EXPECT_TRUE(InOrder(calls, {
        "BuildObject(\"hbter\", 1, \"hbter11\")", "BuildObject(\"hbter\", 1, \"hbter111\")",
        "BuildObject(\"hbterm\", 0, \"hbter112\")", "BuildObject(\"hbwind2\", 1, \"wind13\")",
        "BuildObject(\"hbfac34\", 1, \"gt11\")", "BuildObject(\"hbpal4\", 1, \"pal1\")",
        "BuildObject(\"abter\", 7, \"abter71\")", "BuildObject(\"abter\", 7, \"abter736\")",
        "BuildObject(\"abwind2\", 7, \"wind76\")", "BuildObject(\"abgt\", 7, \"abgt74\")",
        "BuildObject(\"abrt\", 7, \"abrt76\")", "BuildObject(\"aboutp\", 7, \"abradar2\")",
        "BuildObject(\"abpal4\", 7, \"palace7\")", "BuildObject(\"sp_ashld\", 7, \"palace7\")",
        "BuildObject(\"abcony\", 6, \"abcony\")", "BuildObject(\"abwind2\", 6, \"wind64\")",
        "BuildObject(\"abgt\", 6, \"gt63\")", "BuildObject(\"abrt\", 6, \"rt64\")",
        "BuildObject(\"aboutpl\", 6, \"radar6\")", "BuildObject(\"absilo3\", 6, \"ter64\")",
        "BuildObject(\"abrep\", 6, \"rep6\")", "BuildObject(\"abfac2\", 6, \"fac62\")"}));
    // The closing quote in the text keeps hbterm out of the count of hbter, and the comma after
    // the team number ends that number.
    EXPECT_EQ(LinesWith(calls, "BuildObject(\"hbter\", 1,").size(), 11u);
    EXPECT_EQ(LinesWith(calls, "BuildObject(\"abter\", 7,").size(), 36u);
    // The quotes make this match the whole path name only.
    EXPECT_TRUE(LinesWith(calls, "\"abter737\"").empty());

    // Pairs a handle field, by its index in the handle block, with the text that finds the journal
    // line of the call that built it.
    struct Kept {
        int index;
        const char* build;
    };
    const Kept kept[] = {
        {M4_HANDLE(spawnTerminal), "BuildObject(\"hbterm\", 0, \"hbter112\")"},
        {M4_HANDLE(playerPalace), "BuildObject(\"hbpal4\", 1, \"pal1\")"},
        {M4_HANDLE(enemyPalace), "BuildObject(\"abpal4\", 7, \"palace7\")"},
        {M4_HANDLE(palaceShield), "BuildObject(\"sp_ashld\", 7, \"palace7\")"},
        {M4_HANDLE(enemyConYard), "BuildObject(\"abcony\", 6, \"abcony\")"},
        {M4_HANDLE(enemyRadar), "BuildObject(\"aboutpl\", 6, \"radar6\")"},
        {M4_HANDLE(worm) + 1, "BuildObject(\"wormmove\", 0, \"loadspice\")"},
    };
    for (const Kept& k : kept) {
        // AnsweredHandle gives 0 when no line matches, and a field never filled may hold 0 too, so
        // without this check the comparison below could pass on two zeros.
        EXPECT_NE(AnsweredHandle(calls, k.build), 0) << k.build;
        EXPECT_EQ(HandleField(k.index), AnsweredHandle(calls, k.build)) << k.build;
    }
    // The worm is not made inert.
    EXPECT_TRUE(LinesWith(calls, "MakeInert(" + H4(HandleField(M4_HANDLE(worm) + 1)) + ")").empty());
}

TEST_F(Mission4Setup, TeamsOneToFiveStandTogetherAgainstTheCorvane)
{
    StartAndSetUp();
    const standin::WorldState& world = standin::World();
    for (int a = 1; a <= 9; ++a) {
        for (int b = 1; b <= 9; ++b) {
            if (a == b) continue;
            // True when both teams are in 1 to 5 or both in 6 to 9: 6 and 9 are allied, 5 and 6
            // are not. Both loops run over the full range, so each pair is checked in both
            // directions.
            const bool sameSide = (a <= 5) == (b <= 5);
            EXPECT_EQ(world.allied[a][b], sameSide) << a << " and " << b;
        }
    }
}

TEST_F(Mission4Setup, StocksRadiiAndTheFirstWindow)
{
    MissionHarness& m = StartAndSetUp();
    EXPECT_TRUE(InOrder(m.Calls(), {"SetTeamSpice(1, 6000)", "SetTeamSpice(6, 8000)",
                                    "SetTeamSpice(7, 1000)"}));
    const int radii[] = {720, 805, 701, 730, 1220, 758, 1191};
    // The field is indexed from 1 and the local table from 0, hence k - 1: element 1 must hold 720
    // and element 7 must hold 1191. Element 0 is not looked at.
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(IntField(M4_INT(rockZoneRadius) + k), radii[k - 1]);
    EXPECT_EQ(IntField(M4_INT(wormOnTick)), 0);
    EXPECT_EQ(IntField(M4_INT(wormOffTick)), 6000);
    EXPECT_TRUE(BoolField(M4_BOOL(setupDone)));
    EXPECT_FALSE(BoolField(M4_BOOL(missionOver)));
}

// A difficulty level and whether both teams 6 and 7 should be given a plan at it.
struct PlanCase {
    int level;
    bool plans;
};

class Mission4Plans : public Mission4Test, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(Mission4Plans, CorvanePlansOnlyAboveTheEasiestLevel)
{
    // Set before StartAndSetUp, so the set-up tick already runs at the level of this case.
    standin::World().intVars["network.session.ivar21"] = GetParam().level;
    MissionHarness& m = StartAndSetUp();
    const std::vector<std::string> calls = m.Calls();
    // Comparing presence with the expected flag also checks the negative case: at level 1 a
    // SetPlan line for either team is a failure.
    EXPECT_EQ(!LinesWith(calls, "SetPlan(\"QV_m46.aip\", 6)").empty(), GetParam().plans);
    EXPECT_EQ(!LinesWith(calls, "SetPlan(\"QV_m47.aip\", 7)").empty(), GetParam().plans);
    if (GetParam().plans) {
        EXPECT_TRUE(InOrder(calls, {"QV_m46.aip", "QV_m47.aip"}));
    }
}

// Levels 1 and 2 sit on either side of the limit.
INSTANTIATE_TEST_SUITE_P(Levels, Mission4Plans,
                         ::testing::Values(PlanCase{1, false}, PlanCase{2, true}, PlanCase{5, true}));

TEST_F(Mission4Setup, TheMaulTurnServesEachMaulInTurn)
{
    StartAndSetUp();
    EXPECT_EQ(IntField(M4_INT(maulTurn)), 1);  // no turn on the set-up call
    // The turn after the call made at each clock value.
    const struct {
        // The rows stand in pairs around a change: still 1 after the call at 9, 2 after the one at
        // 10, and back from 4 to 1 at 40. The ticks must ascend, because RunUpTo fails when the
        // clock has already passed its target.
        int tick;
        int next;
    } turns[] = {{9, 1}, {10, 2}, {19, 2}, {20, 3}, {30, 4}, {39, 4}, {40, 1}, {43, 2}, {53, 3}};
    for (const auto& turn : turns) {
        // RunUpTo stops before the call at its argument, so tick + 1 makes the call at tick the
        // last one made.
        RunUpTo(turn.tick + 1);
        EXPECT_EQ(IntField(M4_INT(maulTurn)), turn.next) << "after the call at " << turn.tick;
    }
}

TEST_F(Mission4Setup, ASavedMaulTurnOutsideTheFourMaulsStartsAgainAtTheFirst)
{
    MissionHarness& m = StartAndSetUp();
    // The edit is loaded before the clock reaches 10, so the first turn after it meets the bad
    // value 9.
    RunUpTo(5);
    LoadEdited(m, [](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M4_INT(maulTurn))) = 9;
    });
    RunUpTo(11);  // the call at 10 serves maul 1
    EXPECT_EQ(IntField(M4_INT(maulTurn)), 2);
}

TEST_F(Mission4Setup, ASavedDifficultyBelowOneTimesTheWavesAsTheMiddleOne)
{
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [&](std::vector<int>& ints, std::vector<int>&) {
        // Level 0 is below the range; the expected interval further down uses 3 in its place.
        ints.at(std::size_t(M4_INT(aiLevel))) = 0;
        // The next wave is moved to one tick ahead, which spares the test a whole interval of
        // ticks. Clock() takes a snapshot of its own here, which leaves the saved game being
        // edited as it is.
        ints.at(std::size_t(M4_INT(nextWaveTick))) = Clock() + 1;
    });
    const int due = IntField(M4_INT(nextWaveTick));
    RunUpTo(due);
    // 6000 divided by level 3, less 100 for the single player, is 1900, and the next wave is set
    // that far after the one just due.
    EXPECT_EQ(IntField(M4_INT(waveInterval)), 6000 / 3 - 100);
    EXPECT_EQ(IntField(M4_INT(nextWaveTick)), due + 1900);
}

// The intervals follow 6000 / level - 100 * players in whole numbers: level 5 with 2 players gives
// 1200 - 200 = 1000.
struct WaveCase {
    int level;
    int players;
    int interval;
};

class Mission4Waves : public Mission4Test, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(Mission4Waves, TheFirstWaveLeavesAtOnceAndSetsTheNextOne)
{
    standin::World().intVars["network.session.ivar21"] = GetParam().level;
    standin::World().players = GetParam().players;
    StartAndSetUp();
    EXPECT_EQ(IntField(M4_INT(waveInterval)), GetParam().interval);
    // The first wave leaves at clock 0, so the next wave's tick equals the interval itself.
    EXPECT_EQ(IntField(M4_INT(nextWaveTick)), GetParam().interval);
}

// A crowd too large for the formula keeps the interval of difficulty 11 with five players.
INSTANTIATE_TEST_SUITE_P(Intervals, Mission4Waves,
                         ::testing::Values(WaveCase{1, 2, 5800}, WaveCase{3, 2, 1800},
                                           WaveCase{5, 2, 1000}, WaveCase{5, 11, 100},
                                           WaveCase{5, 14, 45}, WaveCase{0, 1, 1900}));

}  // namespace
}  // namespace qvtest
