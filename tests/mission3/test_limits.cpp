// test_limits.cpp -- mission 3 with the difficulty used as given, host player counts beyond the
// 16 teams, and saved difficulties and ticks at the ends of the int range: the wave interval
// keeps its shortest value, the income saturates, nothing overflows.
#include <climits>
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

constexpr int kPass = 300;

// The session's difficulty and player count: the level kept, the first wave's interval and the
// income of team 6 at the next 300-tick pass.
struct LevelCase {
    int session;
    int players;
    int level;
    int interval;
    int income;
};

class Mission3Levels : public Mission3JobTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(Mission3Levels, TheLevelAsGivenSetsTheWaveIntervalAndTheIncome)
{
    const LevelCase& c = GetParam();
    standin::World().intVars["network.session.ivar21"] = c.session;
    standin::World().players = c.players;
    StartAndSetUp();
    EXPECT_EQ(IntField(M3_INT(aiLevel)), c.level);
    EXPECT_EQ(IntField(M3_INT(waveInterval)), c.interval);
    EXPECT_EQ(IntField(M3_INT(nextWaveTick)), c.interval);
    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(Count(lines, "AddTeamSpice(6, "), 1u);
    EXPECT_EQ(Count(lines, "AddTeamSpice(6, " + std::to_string(c.income) + ")"), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    BySessionValue, Mission3Levels,
    ::testing::Values(LevelCase{1, 2, 1, 5900, 60}, LevelCase{3, 1, 3, 1950, 162},
                      LevelCase{8, 1, 8, 700, 492},
                      LevelCase{23, 5, 23, 10, 1602},     // the formula's last positive value
                      LevelCase{24, 5, 24, 10, 1668},     // 0 by the formula
                      LevelCase{5, 24, 5, 400, 744},      // 24 players count as 16
                      LevelCase{3, 20000000, 3, 1200, 612},
                      LevelCase{1, 100000000, 1, 5200, 480},
                      LevelCase{32537631, 1, 32537631, 10, 2147483610},  // still exact
                      LevelCase{32537631, 3, 32537631, 10, INT_MAX},
                      LevelCase{INT_MAX, 1, INT_MAX, 10, INT_MAX},
                      LevelCase{0, 1, 3, 1950, 162}, LevelCase{INT_MIN, 1, 3, 1950, 162}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A saved difficulty is used as set-up uses the session's, at every use: one below 1 counts as
// 3, any other as it is. The saved value itself stays.
struct SavedLevelCase {
    int saved;
    int interval;  // with one player
    int income;
};

class Mission3SavedLevel : public Mission3JobTest,
                           public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(Mission3SavedLevel, TheNextWaveAndIncomeUseTheLevelAsSetUpWouldTakeIt)
{
    const SavedLevelCase& c = GetParam();
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [&](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M3_INT(aiLevel))) = c.saved;
        ints.at(std::size_t(M3_INT(nextWaveTick))) = 2;
    });
    RunUpTo(2);  // the call at 1 launches the wave
    EXPECT_EQ(IntField(M3_INT(waveInterval)), c.interval);
    EXPECT_EQ(IntField(M3_INT(nextWaveTick)), 2 + c.interval);
    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(Count(lines, "AddTeamSpice(6, "), 1u);
    EXPECT_EQ(Count(lines, "AddTeamSpice(6, " + std::to_string(c.income) + ")"), 1u);
    EXPECT_EQ(IntField(M3_INT(aiLevel)), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    BySavedValue, Mission3SavedLevel,
    ::testing::Values(SavedLevelCase{8, 700, 492}, SavedLevelCase{0, 1950, 162},
                      SavedLevelCase{-1, 1950, 162}, SavedLevelCase{INT_MIN, 1950, 162},
                      SavedLevelCase{30000000, 10, 1979999964},
                      SavedLevelCase{INT_MAX, 10, INT_MAX}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A saved next-wave tick at the top of the int range: the wave leaves when the clock reaches it
// and the next one is held at INT_MAX instead of wrapping round into the past.
TEST_F(Mission3JobTest, TheNextWaveTickIsHeldAtTheTopOfTheIntRange)
{
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M3_INT(tick))) = INT_MAX - 10;
        ints.at(std::size_t(M3_INT(nextWaveTick))) = INT_MAX - 9;
    });
    std::vector<std::string> lines = RunOne();
    EXPECT_EQ(Count(lines, "BuildObject(\"avmtanku\""), 1u);
    EXPECT_EQ(IntField(M3_INT(waveInterval)), 1950);
    EXPECT_EQ(IntField(M3_INT(nextWaveTick)), INT_MAX);
    lines = RunOne();
    EXPECT_EQ(Count(lines, "BuildObject(\"avmtanku\""), 0u);
    EXPECT_EQ(IntField(M3_INT(nextWaveTick)), INT_MAX);
}

}  // namespace
}  // namespace qvtest
