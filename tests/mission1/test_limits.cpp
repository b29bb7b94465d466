// test_limits.cpp -- mission 1 with host answers and saved values no real game gives: player
// counts beyond the 16 teams, and saved difficulties, ticks and counts at the ends of the int
// range. Each is computed without overflow and keeps the set-up and the waves bounded.
#include <climits>
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

// The set-up's squads and the first wave with the host's player count: a count beyond the 16
// teams is taken as 16, one below 0 as 0.
struct CrowdCase {
    int players;
    int session;
    int gruntsPerSquad;
    int interval;
};

class Mission1Crowd : public Mission1JobTest, public ::testing::WithParamInterface<CrowdCase> {};

TEST_P(Mission1Crowd, SquadsAndWaveIntervalCountAtMostSixteenPlayers)
{
    const CrowdCase& c = GetParam();
    standin::World().players = c.players;
    standin::World().intVars["network.session.ivar21"] = c.session;
    MissionHarness& m = StartAndSetUp();
    EXPECT_EQ(int(m.CallsWith("BuildObject(\"ovgrunt\", 7, ").size()), 4 * c.gruntsPerSquad);
    EXPECT_EQ(int(m.CallsWith("Follow(").size()), 4 * c.gruntsPerSquad);
    EXPECT_EQ(IntField(M1_INT(waveInterval)), c.interval);
    EXPECT_EQ(IntField(M1_INT(nextWaveTick)), c.interval);
}

INSTANTIATE_TEST_SUITE_P(
    ByPlayerCount, Mission1Crowd,
    ::testing::Values(CrowdCase{16, 3, 17, 200}, CrowdCase{2000000, 3, 17, 200},
                      CrowdCase{20000000, 5, 19, 200}, CrowdCase{100000000, 1, 0, 1800},
                      CrowdCase{INT_MAX, 2, 16, 200}, CrowdCase{-5, 3, 1, 1666},
                      CrowdCase{INT_MIN, 4, 2, 1250}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A saved difficulty outside 1..5 is bounded at each use as the session's is: the income of the
// next 300-tick pass and the interval of the next wave. The saved value itself stays.
struct SavedLevelCase {
    int saved;
    int income;
    int interval;
};

class Mission1SavedLevel : public Mission1JobTest,
                           public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(Mission1SavedLevel, IncomeAndWaveIntervalUseTheBoundedLevel)
{
    const SavedLevelCase& c = GetParam();
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [&](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M1_INT(aiLevel))) = c.saved;
        ints.at(std::size_t(M1_INT(nextWaveTick))) = 2;
    });
    RunUpTo(2);  // the call at 1 launches the wave
    EXPECT_EQ(IntField(M1_INT(waveInterval)), c.interval);
    EXPECT_EQ(IntField(M1_INT(nextWaveTick)), 2 + c.interval);
    const std::vector<std::string> lines = RunTick(300);
    EXPECT_EQ(LinesWith(lines, "AddTeamSpice(6, ").size(), 1u);
    EXPECT_EQ(LinesWith(lines, "AddTeamSpice(6, " + std::to_string(c.income) + ")").size(), 1u);
    EXPECT_EQ(IntField(M1_INT(aiLevel)), c.saved);
}

INSTANTIATE_TEST_SUITE_P(
    BySavedValue, Mission1SavedLevel,
    ::testing::Values(SavedLevelCase{4, 60, 1050}, SavedLevelCase{0, 40, 1466},
                      SavedLevelCase{-1, 40, 1466}, SavedLevelCase{INT_MIN, 40, 1466},
                      SavedLevelCase{6, 80, 800}, SavedLevelCase{30000000, 80, 800},
                      SavedLevelCase{INT_MAX, 80, 800}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// A saved next-wave tick at the top of the int range: the wave leaves when the clock reaches it
// and the next one is held at INT_MAX instead of wrapping round into the past.
TEST_F(Mission1JobTest, TheNextWaveTickIsHeldAtTheTopOfTheIntRange)
{
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M1_INT(tick))) = INT_MAX - 10;
        ints.at(std::size_t(M1_INT(nextWaveTick))) = INT_MAX - 9;
    });
    std::vector<std::string> lines = RunOne();
    EXPECT_EQ(LinesWith(lines, "GetRandomFloat(4.9)").size(), 1u);
    EXPECT_EQ(IntField(M1_INT(waveInterval)), 1466);
    EXPECT_EQ(IntField(M1_INT(nextWaveTick)), INT_MAX);
    lines = RunOne();
    EXPECT_TRUE(LinesWith(lines, "GetRandomFloat(4.9)").empty());
    EXPECT_EQ(IntField(M1_INT(nextWaveTick)), INT_MAX);
}

// A saved reserve at the bottom of the int range stays there as units are spent from it.
TEST_F(Mission1JobTest, ASavedReserveAtTheBottomOfTheRangeStaysThereWhenSpent)
{
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M1_INT(tulvashiReserve))) = INT_MIN + 1;
    });
    m.ClearCalls();
    Build("svsold", 1, Offset("bar5", 300.0f));
    Build("svsold", 1, Offset("bar5", 300.0f));
    EXPECT_TRUE(InOrder(m.Calls(), {"IFace_SetInteger(\"Tlv.count\", -2147483648)",
                                    "IFace_SetInteger(\"Tlv.count\", -2147483648)"}));
    EXPECT_EQ(IntField(M1_INT(tulvashiReserve)), INT_MIN);
}

}  // namespace
}  // namespace qvtest
