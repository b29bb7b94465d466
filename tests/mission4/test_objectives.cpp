// test_objectives.cpp -- mission 4's endings with the two palaces, and the Corvane attack waves:
// the raid APC's target, the assault paths, the palace tanks, the enemy maul, the late APCs.
#include <cmath>
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

// Runs mission 4 call by call and checks the lines each call journals: which ending is declared
// once a palace is gone, and what each attack wave builds and orders. Difficulty, player count and
// the draws meant for set-up have to be in place before StartAndSetUp. Objects are then removed or
// built and the clock is advanced to the call of interest. InOrder checks the sequence and
// LinesWith the number of lines, so a surplus order shows up as well as a lacking one. The first
// wave leaves during set-up, and later ones are reached through nextWaveTick.
constexpr int kObjectivesPass = 167;

const std::vector<std::string> kLossLines = {
    "AddToMessagesBox(\"You lost your base, you idiot!\")", "IFace_Activate(\"lostb\")",
    "AudioMessage(\"hlose.wav\", false)", "DoGameover(30)"};
// Each player's lookup has to be followed by a score before the win panel appears. "AddScore(" is
// left open, so the amount awarded is not checked here.
const std::vector<std::string> kWinLines = {
    "GetPlayerHandle(1)", "AddScore(", "GetPlayerHandle(2)", "AddScore(", "GetPlayerHandle(3)",
    "AddScore(", "GetPlayerHandle(4)", "AddScore(", "IFace_Activate(\"win1\")",
    "AudioMessage(\"hwin.wav\", false)", "DoGameover(30)"};

std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b)
{
    // The first list is taken by value, so appending to it leaves the shared kLossLines unchanged
    // for the other cases.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// RunNextWave reads nextWaveTick afresh on every use, so repeated calls step from wave to wave. A
// wave leaves in the call that starts one tick below nextWaveTick: with 1900 stored, that is the
// call at 1899.
class Mission4Objectives : public Mission4Test {
protected:
    // The call that launches the next wave, alone.
    std::vector<std::string> RunNextWave() { return RunTick(IntField(M4_INT(nextWaveTick)) - 1); }
};

TEST_F(Mission4Objectives, EndingsByPalace)
{
    struct Case {
        const char* name;
        bool playerPalaceLost;
        bool enemyPalaceLost;
        std::vector<std::string> lines;
    };
    // With both palaces gone, one pass declares both endings, the loss lines before the win lines.
    const Case cases[] = {
        {"loss", true, false, kLossLines},
        {"win", false, true, kWinLines},
        {"both, the loss first", true, true, Joined(kLossLines, kWinLines)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartAndSetUp();
        if (c.playerPalaceLost) {
            mission().Library().RemoveAsHost(HandleField(M4_HANDLE(playerPalace)));
        }
        if (c.enemyPalaceLost) {
            mission().Library().RemoveAsHost(HandleField(M4_HANDLE(enemyPalace)));
        }
        const std::vector<std::string> lines = RunTick(kObjectivesPass);
        EXPECT_TRUE(InOrder(lines, c.lines));
        // The two flags add up as 0 or 1 each, so the case with both palaces gone expects two
        // DoGameover lines from the same pass.
        EXPECT_EQ(LinesWith(lines, "DoGameover(").size(),
                  std::size_t(c.playerPalaceLost) + std::size_t(c.enemyPalaceLost));
        EXPECT_EQ(LinesWith(lines, "AddScore(").size(), c.enemyPalaceLost ? 4u : 0u);
        EXPECT_EQ(LinesWith(lines, "You lost your base").size(), c.playerPalaceLost ? 1u : 0u);
        EXPECT_TRUE(BoolField(M4_BOOL(missionOver)));
        // Decided for good: the next pass tests nothing.
        EXPECT_TRUE(LinesWith(RunTick(2 * kObjectivesPass), "IFace_Activate(").empty());
    }
}

TEST_F(Mission4Objectives, BothPalacesStandingNothingIsDeclared)
{
    StartAndSetUp();
    // This is the same call that declares the endings in EndingsByPalace, so the silence comes
    // from the standing palaces and not from a pass that has yet to run.
    const std::vector<std::string> lines = RunTick(kObjectivesPass);
    EXPECT_TRUE(LinesWith(lines, "DoGameover(").empty());
    EXPECT_FALSE(BoolField(M4_BOOL(missionOver)));
}

TEST_F(Mission4Objectives, RaidApcGoesForThePalaceAtHighDifficultyWhileAnAllyLacksItsMcv)
{
    struct Case {
        int level;
        int players;
        bool attacksPalace;
    };
    // The second and third cases each lower one value of the first, which shows that difficulty 3
    // alone or three players alone is not enough.
    const Case cases[] = {{3, 3, true}, {3, 2, false}, {2, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.level) + ", players " +
                     std::to_string(c.players));
        Restart();
        standin::World().intVars["network.session.ivar21"] = c.level;
        standin::World().players = c.players;
        StartAndSetUp();
        const Handle apc = Build("avapc", 7, Offset("palace7", 200.0f));
        // The order is given to the unit filed in raidApc, so the case means nothing unless the
        // APC just built was filed there.
        ASSERT_EQ(HandleField(M4_HANDLE(raidApc)), apc);
        // Two MCVs are handed over and one ally still lacks its own. A third would bring in the
        // drawn target and its "CarryAll attack" message, as the next test shows.
        HandOverMcv();
        HandOverMcv();
        const std::vector<std::string> lines = RunNextWave();
        const std::string toPalace =
            "Attack(" + H4(apc) + ", " + H4(HandleField(M4_HANDLE(playerPalace))) + ", 1)";
        EXPECT_EQ(LinesWith(lines, toPalace).size(), c.attacksPalace ? 1u : 0u);
        EXPECT_TRUE(LinesWith(lines, "CarryAll attack").empty());
        // Counts the APC's attack orders on any target. Together with the count above it proves
        // that no second target is ordered, and that the APC gets no attack order at all when the
        // palace is not chosen.
        EXPECT_EQ(LinesWith(lines, "Attack(" + H4(apc)).size(), c.attacksPalace ? 1u : 0u);
    }
}

TEST_F(Mission4Objectives, WithAllAlliedMcvsTheApcTakesADrawnOneButALabelledMechFirst)
{
    StartAndSetUp();
    const Handle apc = Build("avapc", 7, Offset("palace7", 200.0f));
    const Handle escort = Build("avmaul2", 7, Offset("palace7", 250.0f));
    Build("avmaul2", 7, Offset("palace7", 260.0f));
    // The second avmaul2 goes into the second slot of the pair. It is the one expected to follow
    // the APC, so it must be a different unit from the first.
    const Handle second = HandleField(M4_HANDLE(enemyMaulPair) + 1);
    ASSERT_NE(second, 0);
    ASSERT_NE(second, escort);
    HandOverMcv();
    const Handle mcv3 = HandOverMcv();
    HandOverMcv();
    // The second MCV handed over belongs to team 3, so the drawn team number indexes teamMcv
    // directly.
    ASSERT_EQ(HandleField(M4_HANDLE(teamMcv) + 3), mcv3);

    // The draw of 2.9 * 0.5 gives team 3.
    RunUpTo(IntField(M4_INT(nextWaveTick)) - 1);
    // Queued only after the clock stands right before the wave, so that no earlier call can use up
    // the value.
    standin::QueueRandom({0.5f});
    std::vector<std::string> lines = RunOne();
    EXPECT_TRUE(InOrder(lines, {"GetRandomFloat(2.9)",
                                "Attack(" + H4(apc) + ", " + H4(mcv3) + ", 1)",
                                "AddToMessagesBox2(\"CarryAll attack: 3\", 0xFF31B9C3)",
                                "Follow(" + H4(second) + ", " + H4(apc) + ", 1)"}));

    // A labelled mech: the message still names the drawn team, the last order is the mech's.
    const Handle mech = standin::Place("hvmech", 4, Offset("cony4", 100.0f), "unnamed_hvmech");
    RunUpTo(IntField(M4_INT(nextWaveTick)) - 1);
    // 2.9 * 0.99 is 2.871, which gives team 4. Both draws fit cutting off the fraction and adding
    // 2, and as the draw stays below 2.9 the team cannot exceed 4.
    standin::QueueRandom({0.99f});
    lines = RunOne();
    EXPECT_TRUE(InOrder(lines, {"AddToMessagesBox2(\"CarryAll attack: 4\", 0xFF31B9C3)",
                                "SetObjectiveOn(" + H4(mech) + ")",
                                "Attack(" + H4(apc) + ", " + H4(mech) + ", 1)"}));
    // The APC may get more than one attack order in this call. The last one counts, so only that
    // one is compared with the mech.
    const std::vector<std::string> orders = LinesWith(lines, "Attack(" + H4(apc));
    ASSERT_FALSE(orders.empty());
    EXPECT_NE(orders.back().find(H4(mech)), std::string::npos);
}

TEST_F(Mission4Objectives, FirstWaveSendsTeamSixAlongTwoDrawnAssaultPaths)
{
    struct Case {
        int level;
        bool buildsTank;
    };
    for (const Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE("difficulty " + std::to_string(c.level));
        Restart();
        standin::World().intVars["network.session.ivar21"] = c.level;
        // Four blooms at set-up, then the two paths of the first wave.
        standin::QueueRandom({0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.7f});
        StartAndSetUp();
        // The first wave has already left during set-up, so its lines are in the journal of
        // StartAndSetUp and no tick is run.
        const std::vector<std::string> lines = mission().Calls();
        const std::string sonic0 = H4(HandleField(M4_HANDLE(enemySonicPair) + 0));
        const std::string stank0 = H4(HandleField(M4_HANDLE(enemyStankPair) + 0));
        std::vector<std::string> expected = {
            "AddToMessagesBox2(\"assault1\", 0xFF31B9C3)"};
        if (c.buildsTank) {
            expected.push_back("BuildObject(\"avmtanku\", 6, \"stank1\")");
            // The tank's handle is not known here, so only the end of its Goto line is matched,
            // between the build and the order to the first sonic.
            expected.push_back("\"assault1\", 1)");
        }
        expected.push_back("Goto(" + sonic0 + ", \"assault1\", 1)");
        expected.push_back("AddToMessagesBox2(\"assault3\", 0xFF31B9C3)");
        expected.push_back("Goto(" + stank0 + ", \"assault3\", 1)");
        EXPECT_TRUE(InOrder(lines, expected));
        EXPECT_EQ(LinesWith(lines, "BuildObject(\"avmtanku\"").size(), c.buildsTank ? 1u : 0u);
        // The leading comma and the closing 1 keep the message naming the path out of the count.
        // Without the tank two units are sent along "assault1", and the tank makes three.
        EXPECT_EQ(LinesWith(lines, ", \"assault1\", 1)").size(), c.buildsTank ? 3u : 2u);
        EXPECT_EQ(LinesWith(lines, ", \"assault3\", 1)").size(), 2u);
    }
}

TEST_F(Mission4Objectives, AssaultDrawJustBelowOneStaysOnTheFirstPath)
{
    // Four blooms at set-up, then the two paths of the first wave: the largest float below 1
    // plus 1 is below 2, so the first path is "assault1".
    standin::Script("GetRandomFloat", {0.0, 0.0, 0.0, 0.0, double(std::nextafter(1.0f, 0.0f)),
                                       2.5});
    StartAndSetUp();
    const std::vector<std::string> lines = mission().Calls();
    EXPECT_TRUE(InOrder(lines, {"AddToMessagesBox2(\"assault1\", 0xFF31B9C3)",
                                "AddToMessagesBox2(\"assault3\", 0xFF31B9C3)"}));
    // The sum is 2 - 2^-24, which a float cannot hold: added in float it would round to 2.0 and
    // select "assault2". This line notices if the addition loses that precision.
    EXPECT_TRUE(LinesWith(lines, "\"assault2\"").empty());
}

TEST_F(Mission4Objectives, PalaceTanksAreRebuiltWhileTheCorvaneYardStands)
{
    for (const int level : {3, 4}) {
        SCOPED_TRACE("difficulty " + std::to_string(level));
        Restart();
        standin::World().intVars["network.session.ivar21"] = level;
        StartAndSetUp();
        // Difficulty 3 still starts the tanks at "palace7", and 4 is the first to use "stank1".
        const char* start = level > 3 ? "stank1" : "palace7";
        const std::vector<std::string> first = mission().Calls();
        const Handle tank = AnsweredHandle(first, "BuildObject(\"avstank\", 7, \"" +
                                                      std::string(start) + "\")");
        const Handle escort = AnsweredHandle(first, "BuildObject(\"avctank\", 7, \"" +
                                                        std::string(start) + "\")");
        // Without this, a failed build would go unnoticed, as a 0 answer would equal an empty
        // palaceTank field.
        EXPECT_NE(tank, 0);
        EXPECT_EQ(HandleField(M4_HANDLE(palaceTank)), tank);
        EXPECT_EQ(HandleField(M4_HANDLE(palaceEscortTank)), escort);

        // Only the missing one is rebuilt.
        mission().Library().RemoveAsHost(tank);
        std::vector<std::string> lines = RunNextWave();
        EXPECT_EQ(LinesWith(lines, "BuildObject(\"avstank\", 7,").size(), 1u);
        EXPECT_TRUE(LinesWith(lines, "BuildObject(\"avctank\", 7,").empty());

        // Without the yard nothing is rebuilt.
        mission().Library().RemoveAsHost(HandleField(M4_HANDLE(palaceTank)));
        mission().Library().RemoveAsHost(HandleField(M4_HANDLE(enemyConYard)));
        lines = RunNextWave();
        EXPECT_TRUE(LinesWith(lines, "BuildObject(\"avstank\", 7,").empty());
    }
}

TEST_F(Mission4Objectives, EnemyMaulGoesForTheFreighterElseTheFirstStandingMaul)
{
    StartAndSetUp();
    const Handle enemyMaul = Build("avmaul2", 7, Offset("palace7", 250.0f));
    const std::string order = "Attack(" + H4(enemyMaul) + ", ";
    // No maul and no freighter: no order.
    EXPECT_TRUE(LinesWith(RunNextWave(), order).empty());

    const Handle maul1 = Build("hvmaul", 1, Offset("pal1", 200.0f));
    Build("hvmaul", 1, Offset("pal1", 220.0f));
    const Handle maul3 = Build("hvmaul", 1, Offset("pal1", 240.0f));
    // The mauls are filed in the order built, in slots 1 to 3. With the first two removed, the
    // search has to pass two gone slots before it finds maul3.
    ASSERT_EQ(HandleField(M4_HANDLE(maul) + 3), maul3);
    mission().Library().RemoveAsHost(maul1);
    mission().Library().RemoveAsHost(HandleField(M4_HANDLE(maul) + 2));
    std::vector<std::string> lines = RunNextWave();
    EXPECT_EQ(LinesWith(lines, order).size(), 1u);
    EXPECT_EQ(LinesWith(lines, order + H4(maul3) + ", 1)").size(), 1u);

    // maul3 still stands, so the changed target shows that the freighter takes precedence over a
    // maul.
    const Handle freighter = Build("hvdrav", 1, Offset("carry1", 0.0f));
    lines = RunNextWave();
    EXPECT_EQ(LinesWith(lines, order).size(), 1u);
    EXPECT_EQ(LinesWith(lines, order + H4(freighter) + ", 1)").size(), 1u);
}

TEST_F(Mission4Objectives, LateApcsComeWithEveryWaveAfterTick72000)
{
    struct Case {
        int waveTick;
        bool late;
    };
    // The limit itself is excluded: a wave at 72000 brings no APCs, one at 72001 does.
    for (const Case c : {Case{72000, false}, Case{72001, true}}) {
        SCOPED_TRACE("wave at " + std::to_string(c.waveTick));
        Restart();
        StartAndSetUp();
        LoadEdited(mission(), [&](std::vector<int>& ints, std::vector<int>&) {
            // The clock is set one below the wave's tick because the launching call raises it to
            // that tick, which the assertion after RunOne confirms.
            ints[M4_INT(tick)] = c.waveTick - 1;
            ints[M4_INT(nextWaveTick)] = c.waveTick;
        });
        const std::vector<std::string> lines = RunOne();
        ASSERT_EQ(IntField(M4_INT(tick)), c.waveTick);
        const std::vector<std::string> apcs = LinesWith(lines, "BuildObject(\"avapc\", 6, ");
        if (!c.late) {
            EXPECT_TRUE(apcs.empty());
            continue;
        }
        const std::string palace = H4(HandleField(M4_HANDLE(playerPalace)));
        std::vector<std::string> expected;
        for (const char* start : {"stank1", "stank2", "loadspice", "palace7"}) {
            const std::string build = "BuildObject(\"avapc\", 6, \"" + std::string(start) + "\")";
            expected.push_back(build);
            // Each attack order is tied to the handle its own build returned, so an order given to
            // the wrong APC fails.
            const Handle apc = AnsweredHandle(lines, build);
            expected.push_back("Attack(" + H4(apc) + ", " + palace + ", 1)");
        }
        EXPECT_TRUE(InOrder(lines, expected));
        // InOrder alone would accept further builds between the expected ones, so the total is
        // checked too.
        EXPECT_EQ(apcs.size(), 4u);
    }
}

}  // namespace
}  // namespace qvtest
