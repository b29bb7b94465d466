// test_limits.cpp -- mission 4 with the difficulty used as given, host player counts beyond the
// 16 teams, and saved difficulties and ticks at the ends of the int range: the wave interval
// keeps its shortest value, the palace income saturates, the maul turns and waves stay in step.
#include <climits>
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

constexpr int kPass = 300;

// The session's difficulty and player count: the level kept, the first wave's interval and the
// palace income of every 300-tick pass.
struct LevelCase {
    int session;
    int players;
    int level;
    int interval;
    int income;
};

class Mission4Levels : public Mission4Test, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Mission4Levels, TheLevelAsGivenSetsTheWaveIntervalAndThePalaceIncome)
{
    const LevelCase& c = GetParam();
    standin::World().intVars["network.session.ivar21"] = c.session;
    standin::World().players = c.players;
    StartAndSetUp();
    EXPECT_EQ(IntField(M4_INT(aiLevel)), c.level);
    EXPECT_EQ(IntField(M4_INT(waveInterval)), c.interval);
    EXPECT_EQ(IntField(M4_INT(nextWaveTick)), c.interval);
    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(LinesWith(lines, "AddTeamSpice(7, ").size(), 1u);
    EXPECT_EQ(LinesWith(lines, "AddTeamSpice(7, " + std::to_string(c.income) + ")").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    BySessionValue, Mission4Levels,
    ::testing::Values(LevelCase{1, 2, 1, 5800, 100}, LevelCase{7, 2, 7, 657, 700},
                      LevelCase{11, 5, 11, 45, 1250},  // the formula's last positive value
                      LevelCase{12, 5, 12, 45, 1350},  // 0 by the formula
                      LevelCase{5, 14, 5, 45, 1100},
                      LevelCase{3, 20000000, 3, 400, 1000},
                      LevelCase{1, 100000000, 1, 4400, 800},
                      LevelCase{21474837, 0, 21474837, 45, 2147483600},  // still exact
                      LevelCase{21474837, 1, 21474837, 45, INT_MAX},
                      LevelCase{INT_MAX, 1, INT_MAX, 45, INT_MAX},
                      LevelCase{0, 1, 3, 1900, 250}, LevelCase{INT_MIN, 1, 3, 1900, 250}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A saved difficulty is used as set-up uses the session's, at every use: one below 1 counts as
// 3, any other as it is. The saved value itself stays.
struct SavedLevelCase {
    int saved;
    int interval;  // with one player
    int income;
};

class Mission4SavedLevel : public Mission4Test, public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(Mission4SavedLevel, TheNextWaveAndIncomeUseTheLevelAsSetUpWouldTakeIt)
{
    const SavedLevelCase& c = GetParam();
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [&](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M4_INT(aiLevel))) = c.saved;
        ints.at(std::size_t(M4_INT(nextWaveTick))) = 2;
    });
    const std::vector<std::string> wave = RunOne();  // the call at 1 launches the wave
    EXPECT_EQ(LinesWith(wave, "BuildObject(\"avmtanku\", 6, \"stank1\")").size(), 1u);
    EXPECT_EQ(IntField(M4_INT(waveInterval)), c.interval);
    EXPECT_EQ(IntField(M4_INT(nextWaveTick)), 2 + c.interval);
    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(LinesWith(lines, "AddTeamSpice(7, ").size(), 1u);
    EXPECT_EQ(LinesWith(lines, "AddTeamSpice(7, " + std::to_string(c.income) + ")").size(), 1u);
    EXPECT_EQ(IntField(M4_INT(aiLevel)), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    BySavedValue, Mission4SavedLevel,
    ::testing::Values(SavedLevelCase{7, 757, 650}, SavedLevelCase{0, 1900, 250},
                      SavedLevelCase{-1, 1900, 250}, SavedLevelCase{INT_MIN, 1900, 250},
                      SavedLevelCase{30000000, 45, INT_MAX}, SavedLevelCase{INT_MAX, 45, INT_MAX}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A saved next-wave tick at the top of the int range: the wave leaves when the clock reaches it
// and the next one is held at INT_MAX instead of wrapping round into the past.
TEST_F(Mission4Test, TheNextWaveTickIsHeldAtTheTopOfTheIntRange)
{
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M4_INT(tick))) = INT_MAX - 10;
        ints.at(std::size_t(M4_INT(nextWaveTick))) = INT_MAX - 9;
    });
    std::vector<std::string> lines = RunOne();
    EXPECT_EQ(LinesWith(lines, "BuildObject(\"avmtanku\"").size(), 1u);
    EXPECT_EQ(IntField(M4_INT(waveInterval)), 1900);
    EXPECT_EQ(IntField(M4_INT(nextWaveTick)), INT_MAX);
    lines = RunOne();
    EXPECT_TRUE(LinesWith(lines, "BuildObject(\"avmtanku\"").empty());
    EXPECT_EQ(IntField(M4_INT(nextWaveTick)), INT_MAX);
}

// The maul turn at saved ticks near either end of the int range: a turn is served when tick +
// turn is a multiple of 11, and a sum beyond INT_MAX is held there (no multiple of 11).
struct MaulTickCase {
    int tick;
    int turn;
    int next;  // the turn after the call
};

class Mission4MaulTicks : public Mission4Test, public ::testing::WithParamInterface<MaulTickCase> {};

TEST_P(Mission4MaulTicks, TheTurnIsServedOnlyOnAMultipleOfEleven)
{
    const MaulTickCase& c = GetParam();
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [&](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M4_INT(tick))) = c.tick;
        ints.at(std::size_t(M4_INT(maulTurn))) = c.turn;
    });
    RunOne();
    EXPECT_EQ(IntField(M4_INT(maulTurn)), c.next);
    EXPECT_EQ(IntField(M4_INT(tick)), c.tick + 1);
}

INSTANTIATE_TEST_SUITE_P(
    NearTheEnds, Mission4MaulTicks,
    ::testing::Values(MaulTickCase{INT_MAX - 5, 4, 1},  // INT_MAX - 1 is a multiple of 11
                      MaulTickCase{INT_MAX - 4, 4, 4}, MaulTickCase{INT_MAX - 2, 4, 4},
                      MaulTickCase{INT_MIN + 1, 1, 2},  // INT_MIN + 2 is a multiple of 11
                      MaulTickCase{INT_MIN + 1, 2, 2}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace qvtest
