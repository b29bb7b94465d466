// test_upkeep.cpp -- mission 1's 61-tick upkeep: the engineer's capture of the Quenar ConYard and
// what it sets off, the spare trike, turret upkeep and the yard guards.
#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

// Drives the upkeep job one pass at a time, at multiples of 61, and checks the host calls in its
// journal together with the mission fields it leaves behind. Most tests set up the map, place a
// unit and run a single pass; an engineer beside the Quenar yard then completes the capture at
// once, because the countdown still stands at 0. Tests that script a host answer run up to the
// pass first and script it just before the call that needs it. Loops over cases call Restart, so
// that no state carries over from one case to the next.
constexpr int kPass = 61;

class Mission1Upkeep : public Mission1JobTest {
protected:
    // The capture measures the engineer against the path point "cony6", so dx is also his distance
    // from the point.
    Handle EngineerAt(float dx) { return Build("sveng", 1, Offset("cony6", dx)); }

    // An object the host keeps reporting as around, whatever damage it takes.
    static Handle Indestructible(const Vector& where)
    {
        const Handle h = standin::Place("ovtank", 7, where);
        // Next to the largest float a damage of 63999 is lost in rounding, so the health stays
        // where it is.
        standin::Object(h).health = std::numeric_limits<float>::max();
        return h;
    }
};

// Collects the numbers sent to the panel, in journal order. The prefix is searched for within the
// line, as other text may come before it, and stoi stops at the first character after the number.
std::vector<int> EngConvertValues(const std::vector<std::string>& lines)
{
    std::vector<int> values;
    const std::string prefix = "IFace_SetInteger(\"eng.convert\", ";
    for (const std::string& line : LinesWith(lines, prefix)) {
        values.push_back(std::stoi(line.substr(line.find(prefix) + prefix.size())));
    }
    return values;
}

TEST_F(Mission1Upkeep, CaptureCountsDownInsideTheRadiusAndRearmsOutside)
{
    StartAndSetUp();
    const Handle yard = HandleField(M1_HANDLE(enemyConYard));
    const Handle engineer = EngineerAt(100.0f);

    // Outside the radius the countdown is armed with 12 and nothing is shown.
    EXPECT_TRUE(EngConvertValues(RunTick(kPass)).empty());
    // Arming shows up in the field alone; the panel hears of the countdown once the engineer is
    // inside.
    EXPECT_EQ(IntField(M1_INT(captureCountdown)), 12);

    // 50.9 away truncates to 50, still inside: three steps.
    standin::MoveTo(engineer, Offset("cony6", 50.9f));
    std::vector<std::string> lines;
    for (int pass = 2; pass <= 4; ++pass) {
        for (const std::string& line : RunTick(pass * kPass)) lines.push_back(line);
    }
    // A pass inside takes one off the countdown and then shows ten times the new value plus ten:
    // 12 becomes 11 and shows 120, and after three passes it is 9 and shows 100.
    EXPECT_EQ(EngConvertValues(lines), (std::vector<int>{120, 110, 100}));
    EXPECT_TRUE(InOrder(lines, {"\"time 11 -- iface: 120\"", "\"time 10 -- iface: 110\"",
                                "\"time 9 -- iface: 100\""}));
    EXPECT_EQ(IntField(M1_INT(captureCountdown)), 9);

    // 51 is outside: the countdown starts again from 12.
    standin::MoveTo(engineer, Offset("cony6", 51.0f));
    EXPECT_TRUE(EngConvertValues(RunTick(5 * kPass)).empty());
    EXPECT_EQ(IntField(M1_INT(captureCountdown)), 12);

    // Twelve passes in a row inside: the twelfth completes the capture.
    standin::MoveTo(engineer, Offset("cony6", 10.0f));
    lines.clear();
    // Passes 6 to 16 are eleven steps, from 12 down to 1, so the last value shown is 20 and the
    // yard still stands. Pass 17 reaches 0, shows 10 and captures.
    for (int pass = 6; pass <= 16; ++pass) {
        for (const std::string& line : RunTick(pass * kPass)) lines.push_back(line);
    }
    EXPECT_EQ(EngConvertValues(lines),
              (std::vector<int>{120, 110, 100, 90, 80, 70, 60, 50, 40, 30, 20}));
    EXPECT_TRUE(Stands(yard));
    const std::vector<std::string> last = RunTick(17 * kPass);
    EXPECT_EQ(EngConvertValues(last), (std::vector<int>{10}));
    EXPECT_TRUE(InOrder(last, {"\"time 0 -- iface: 10\"", "RemoveObject(" + H(yard) + ")"}));
    EXPECT_FALSE(Stands(yard));
}

// The countdown starts the mission at 0 and gets its 12 from a pass with the engineer outside.
// Found inside first, it goes from 0 to -1, shows 0 and counts as run out. The tests below use
// this to capture in one pass.
TEST_F(Mission1Upkeep, EngineerFirstFoundInsideWithTheCountdownAtZeroCapturesAtOnce)
{
    StartAndSetUp();
    EngineerAt(20.0f);
    const std::vector<std::string> lines = RunTick(kPass);
    EXPECT_EQ(EngConvertValues(lines), (std::vector<int>{0}));
    EXPECT_TRUE(InOrder(lines, {"\"time -1 -- iface: 0\"", "BuildObject(\"obcony\", 1, \"cony6\")"}));
}

TEST_F(Mission1Upkeep, CaptureCompletesInOrderAndNeverRunsAgain)
{
    StartAndSetUp();
    const Handle yard = HandleField(M1_HANDLE(enemyConYard));
    const Handle engineer = EngineerAt(0.0f);
    const std::vector<std::string> lines = RunTick(kPass);

    // The handles of new objects are known only from the host's answers in the journal, so they
    // are picked out first and then used to spell the expected orders.
    const Handle captured = AnsweredHandle(lines, "BuildObject(\"obcony\", 1, \"cony6\")");
    const Handle troopA = AnsweredHandle(lines, "BuildObject(\"ovtroop\", 7, \"att82\")");
    const Handle troopB = AnsweredHandle(lines, "BuildObject(\"ovtroop\", 7, \"att71\")");
    const Handle tankA = AnsweredHandle(lines, "BuildObject(\"ovstank\", 7, \"att72\")");
    const Handle tankB = AnsweredHandle(lines, "BuildObject(\"ovstank\", 7, \"att81\")");
    ASSERT_NE(captured, 0);
    // The order matters in several places: the old yard goes before the new one is built on the
    // same point, and a leader exists before its follower gets the order. The second tank follows
    // the first, which follows the second troop on its patrol. The engineer is removed last, after
    // he has been given his orders.
    EXPECT_TRUE(InOrder(lines, {
        "Goto(" + H(engineer) + ", \"cony6\", 1)",
        "RemoveObject(" + H(yard) + ")",
        "BuildObject(\"obcony\", 1, \"cony6\")",
        "Goto(" + H(engineer) + ", \"cony1\", 1)",
        "NearestEnemyOf(" + H(captured) + ")",
        "BuildObject(\"obcony\", 6, \"qenbase\")",
        "BuildObject(\"ovtroop\", 7, \"att82\")",
        "Patrol(" + H(troopA) + ", \"base61\", 1)",
        "GetPosition(" + H(troopA) + ")",
        "BuildObject(\"ovtroop\", 7, \"att71\")",
        "Patrol(" + H(troopB) + ", \"base61\", 1)",
        "BuildObject(\"ovstank\", 7, \"att72\")",
        "GiveWeapon(" + H(tankA) + ", \"gmort_d\")",
        "Follow(" + H(tankA) + ", " + H(troopB) + ", 1)",
        "BuildObject(\"ovstank\", 7, \"att81\")",
        "Follow(" + H(tankB) + ", " + H(tankA) + ", 1)",
        "CountPlayers()",
        "SetTeamSpice(1, 10)",
        "IFace_Deactivate(\"Engineer\")",
        "IFace_SetString(\"befehl.1\", \"Build Quenar MCV\")",
        "IFace_SetString(\"status.1\", \"ongoing\")",
        "IFace_SetString(\"model.1\", \"ovmcv.xsi\")",
        "IFace_SetString(\"befehl.3\", \"Protect your Quenar ConYard\")",
        "IFace_SetString(\"status.3\", \"ongoing\")",
        "RemoveObject(" + H(engineer) + ")",
    }));
    // The capture's panel leaves line 2 and the model of line 3 alone.
    EXPECT_TRUE(LinesWith(lines, "\"befehl.2\"").empty());
    EXPECT_TRUE(LinesWith(lines, "\"model.3\"").empty());
    // The host's own state is read as well, since the journal line shows the call but not its
    // effect.
    EXPECT_EQ(standin::World().teams[1].spice, 10);
    EXPECT_EQ(HandleField(M1_HANDLE(playerConYard)), captured);
    // The new Quenar yard is not kept: the field still names the removed one.
    EXPECT_EQ(HandleField(M1_HANDLE(enemyConYard)), yard);

    // A new engineer at the yard's point starts no second capture, and the guards get no orders.
    EngineerAt(0.0f);
    // The whole yard part of the job is skipped from now on: the distance to the point is not even
    // asked, although an engineer stands on it.
    const std::vector<std::string> later = RunTick(2 * kPass);
    EXPECT_TRUE(LinesWith(later, "eng.convert").empty());
    EXPECT_TRUE(LinesWith(later, "DistanceToPathPoint").empty());
    EXPECT_TRUE(LinesWith(later, "Retreat(").empty());
}

struct SniperCase {
    int players;
    int aiLevel;
    int snipers;
};

TEST_F(Mission1Upkeep, CounterAttackBringsPlayersPlusDifficultyLessTwoSnipers)
{
    // A player count beyond the 16 teams counts as 16.
    const SniperCase cases[] = {{1, 1, 0}, {1, 2, 1}, {2, 3, 3}, {4, 5, 7}, {2000000, 3, 17}};
    for (const SniperCase& c : cases) {
        SCOPED_TRACE("players " + std::to_string(c.players) + ", difficulty " +
                     std::to_string(c.aiLevel));
        Restart();
        // Players and difficulty are set between Restart and the start of the mission, so the
        // mission finds them there from its first call.
        standin::World().players = c.players;
        standin::World().intVars["network.session.ivar21"] = c.aiLevel;
        StartAndSetUp();
        EngineerAt(0.0f);
        const std::vector<std::string> lines = RunTick(kPass);
        const std::vector<std::string> snipers = LinesWith(lines, "BuildObject(\"ovsnip\", 7, ");
        ASSERT_EQ(static_cast<int>(snipers.size()), c.snipers);
        // Each sniper stands near the first troop and follows the second.
        const Handle troopB = AnsweredHandle(lines, "BuildObject(\"ovtroop\", 7, \"att71\")");
        for (int k = 0; k < c.snipers; ++k) {
            // The last argument picks the match to read, counted from 0, so the loop goes through
            // the snipers in the order they were built.
            const Handle sniper = AnsweredHandle(lines, "BuildObject(\"ovsnip\", 7, ", k);
            EXPECT_EQ(LinesWith(lines, "Follow(" + H(sniper) + ", " + H(troopB) + ", 1)").size(), 1u);
        }
        // The host is asked for a place once per sniper; they do not share one answer.
        EXPECT_EQ(LinesWith(lines, "GetPositionNear((2500, 0, 1000), 10, 50)").size(),
                  static_cast<std::size_t>(c.snipers));
    }
}

// A saved difficulty outside 1..5 sets the snipers as the bounded level does.
TEST_F(Mission1Upkeep, CounterAttackAfterASavedLevelOutOfRangeUsesTheBoundedLevel)
{
    // With one player the count is the level less 1, so 4 snipers mean level 5 and 2 mean level 3.
    // A saved level that is too high is therefore cut to 5, while one below the range becomes 3
    // and not 1.
    const struct {
        int saved;
        int snipers;  // with one player
    } cases[] = {{INT_MAX, 4}, {INT_MIN, 2}, {0, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE("saved level " + std::to_string(c.saved));
        Restart();
        MissionHarness& m = StartAndSetUp();
        // The level is changed in the saved integers after setup, so it does not pass through the
        // host variable that the test above uses.
        LoadEdited(m, [&](std::vector<int>& ints, std::vector<int>&) {
            ints.at(std::size_t(M1_INT(aiLevel))) = c.saved;
        });
        EngineerAt(0.0f);
        const std::vector<std::string> lines = RunTick(kPass);
        EXPECT_EQ(LinesWith(lines, "BuildObject(\"ovsnip\", 7, ").size(), std::size_t(c.snipers));
    }
}

// A saved countdown at the bottom of the int range is shown clamped, stays there, and
// completes the capture.
TEST_F(Mission1Upkeep, ASavedCountdownAtTheBottomOfTheRangeCompletesTheCapture)
{
    MissionHarness& m = StartAndSetUp();
    LoadEdited(m, [](std::vector<int>& ints, std::vector<int>&) {
        ints.at(std::size_t(M1_INT(captureCountdown))) = INT_MIN;
    });
    EngineerAt(0.0f);
    const std::vector<std::string> lines = RunTick(kPass);
    // Neither one less than INT_MIN nor ten times it fits an int, so both the step and the value
    // shown must stop at the bottom of the range.
    EXPECT_EQ(EngConvertValues(lines), (std::vector<int>{INT_MIN}));
    EXPECT_EQ(LinesWith(lines, "\"time -2147483648 -- iface: -2147483648\"").size(), 1u);
    EXPECT_EQ(LinesWith(lines, "BuildObject(\"obcony\", 1, \"cony6\")").size(), 1u);
    EXPECT_EQ(IntField(M1_INT(captureCountdown)), INT_MIN);
}

TEST_F(Mission1Upkeep, ClearingAroundTheCapturedYardEndsOnNoEnemy)
{
    StartAndSetUp();
    EngineerAt(0.0f);
    const std::vector<std::string> lines = RunTick(kPass);
    const Handle captured = HandleField(M1_HANDLE(playerConYard));
    const std::vector<std::string> asked = LinesWith(lines, "NearestEnemyOf(" + H(captured) + ")");
    const std::vector<std::string> damage = LinesWith(lines, ", 63999)");
    // Without this check the next one would also hold for a single question answered with no
    // enemy, and no damage would have been tested.
    ASSERT_FALSE(damage.empty());
    // Every enemy named is damaged and the question put again, so the closing answer of no object
    // makes one question more than there are hits.
    EXPECT_EQ(asked.size(), damage.size() + 1);
    EXPECT_NE(asked.back().find("-> #0"), std::string::npos);
}

// Gives the expected number of questions and hits for a host that never answers with no enemy.
struct ClearingCase {
    const char* what;
    bool alternate;  // the host names two objects in turn, never one twice in a row
    std::size_t asked;
    std::size_t damaged;
};

TEST_F(Mission1Upkeep, ClearingEndsWhenTheHostKeepsNamingAnObjectItStillReportsAround)
{
    // A repeated answer ends the loop before a second hit, which makes two questions and one hit.
    // Two objects in turn never repeat, so there the limit of 64 rounds ends it, with a hit in
    // each round.
    const ClearingCase cases[] = {
        {"the same object named again", false, 2, 1},
        {"two objects named in turn", true, 64, 64},
    };
    for (const ClearingCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        StartAndSetUp();
        EngineerAt(0.0f);
        const Handle x = Indestructible(Offset("cony6", 30.0f));
        const Handle y = Indestructible(Offset("cony6", -30.0f));
        // The answers are scripted only after this, so that no earlier call can use them up.
        RunUpTo(kPass);
        std::vector<Handle> answers;
        // A hundred answers are more than the 64 rounds, so the loop cannot end because the script
        // has run out.
        for (int i = 0; i < 100; ++i) answers.push_back(c.alternate && i % 2 == 1 ? y : x);
        ScriptAnswers("NearestEnemyOf", answers);
        const std::vector<std::string> lines = RunOne();
        const Handle captured = HandleField(M1_HANDLE(playerConYard));
        EXPECT_EQ(LinesWith(lines, "NearestEnemyOf(" + H(captured) + ")").size(), c.asked);
        EXPECT_EQ(LinesWith(lines, "Damage(").size(), c.damaged);
        // The capture goes on to its end.
        EXPECT_EQ(LinesWith(lines, "SetTeamSpice(1, 10)").size(), 1u);
    }
}

TEST_F(Mission1Upkeep, SpareTrikeGoesToTheFirstPlayerTeamWithoutOne)
{
    StartAndSetUp();
    const Handle first = Build("hvtrike", 11, Offset("cony5", 40.0f));
    // Building the trike for team 11 is enough to file it as the spare; the upkeep pass then hands
    // it on.
    ASSERT_EQ(HandleField(M1_HANDLE(spareTrike)), first);
    standin::Script("GetFirstEmptyGroup", {6});
    std::vector<std::string> lines = RunTick(kPass);
    EXPECT_TRUE(InOrder(lines, {"SetTeamNum(" + H(first) + ", 1)", "GetFirstEmptyGroup(1)",
                                "SetGroup(" + H(first) + ", 6)"}));
    // The trike fields are indexed by team number, so the entry for team 1 is one past the first.
    EXPECT_EQ(HandleField(M1_HANDLE(playerTrike) + 1), first);
    EXPECT_EQ(HandleField(M1_HANDLE(spareTrike)), 0);

    // Team 1 has its trike and team 5 never gets one: the spare waits for the next pass.
    mission().Library().PlayerJoins(5, true);
    const Handle second = Build("hvtrike", 11, Offset("cony5", 60.0f));
    lines = RunTick(2 * kPass);
    // The closing bracket and the team are left out of the text, so a handover to any team would
    // be found.
    EXPECT_TRUE(LinesWith(lines, "SetTeamNum(" + H(second)).empty());
    EXPECT_EQ(HandleField(M1_HANDLE(spareTrike)), second);

    // A team-2 player joins: the spare goes there, and a group answer above 6 means group 1.
    mission().Library().PlayerJoins(2, true);
    RunUpTo(3 * kPass);
    standin::Script("GetFirstEmptyGroup", {7});
    lines = RunOne();
    EXPECT_TRUE(InOrder(lines, {"SetTeamNum(" + H(second) + ", 2)", "SetGroup(" + H(second) + ", 1)"}));
    EXPECT_EQ(HandleField(M1_HANDLE(playerTrike) + 2), second);

    // Once team 1's trike is gone, team 1 is served first again.
    mission().Library().RemoveAsHost(first);
    const Handle third = Build("hvtrike", 11, Offset("cony5", 80.0f));
    lines = RunTick(4 * kPass);
    EXPECT_EQ(LinesWith(lines, "SetTeamNum(" + H(third) + ", 1)").size(), 1u);
}

// A placed "mini-t" or "thump" is filed under its team when it is built, and the next pass swaps
// it for "rvmini" or "fbthump" on the same spot. The position has to be read before the old object
// is removed. Only the turret is then deployed, and its field is updated to the new handle so that
// later passes look after that one.
TEST_F(Mission1Upkeep, PlacedTurretsAndThumpersAreRebuiltInPlace)
{
    StartAndSetUp();
    const Vector turretSpot = Offset("spiceblow", 300.0f);
    const Handle placed = Build("mini-t", 3, turretSpot);
    ASSERT_EQ(HandleField(M1_HANDLE(miniTurret) + 3), placed);
    const Handle thump = Build("thump", 2, Offset("spiceblow", -300.0f));
    ASSERT_EQ(HandleField(M1_HANDLE(thumper) + 2), thump);

    std::vector<std::string> lines = RunTick(kPass);
    const Handle turret = AnsweredHandle(lines, "BuildObject(\"rvmini\", 3, ");
    const Handle fbthump = AnsweredHandle(lines, "BuildObject(\"fbthump\", 2, ");
    // Team by team: team 2's thumper comes before team 3's turret.
    EXPECT_TRUE(InOrder(lines, {"GetPosition(" + H(thump) + ")", "RemoveObject(" + H(thump) + ")",
                                "BuildObject(\"fbthump\", 2, M(", "GetPosition(" + H(placed) + ")",
                                "RemoveObject(" + H(placed) + ")", "BuildObject(\"rvmini\", 3, M(",
                                "IsDeployed(" + H(turret) + ")", "Deploy(" + H(turret) + ")"}));
    EXPECT_TRUE(LinesWith(lines, "Deploy(" + H(fbthump) + ")").empty());
    EXPECT_EQ(standin::Position(turret).x, turretSpot.x);
    EXPECT_EQ(standin::Position(turret).z, turretSpot.z);
    EXPECT_EQ(HandleField(M1_HANDLE(miniTurret) + 3), turret);
    EXPECT_EQ(HandleField(M1_HANDLE(thumper) + 2), fbthump);

    // A deployed "rvmini" is left alone; found undeployed it is deployed again, not rebuilt.
    lines = RunTick(2 * kPass);
    EXPECT_TRUE(LinesWith(lines, "Deploy(" + H(turret) + ")").empty());
    // Undeploying it by hand separates the two duties of the job: the order to deploy is repeated,
    // but nothing is built.
    standin::Object(turret).deployed = false;
    lines = RunTick(3 * kPass);
    EXPECT_EQ(LinesWith(lines, "Deploy(" + H(turret) + ")").size(), 1u);
    EXPECT_TRUE(LinesWith(lines, "\"rvmini\"").empty());

    // A newer "mini-t" displaces the turret, which goes at the next pass.
    const Handle newer = Build("mini-t", 3, Offset("spiceblow", 500.0f));
    lines = RunTick(4 * kPass);
    // The displaced turret is removed first, then the new "mini-t" goes through the same swap as
    // the first one did.
    EXPECT_TRUE(InOrder(lines, {"RemoveObject(" + H(turret) + ")", "RemoveObject(" + H(newer) + ")",
                                "BuildObject(\"rvmini\", 3, "}));
}

struct GuardCase {
    const char* what;
    bool enemyAround;
    float firstOffset;   // from the yard
    float secondOffset;
    bool firstRetreats;
    bool secondRetreats;
};

TEST_F(Mission1Upkeep, YardGuardsAttackThreatsAndArePulledBackBeyond700)
{
    // The limit is strict and the distance is not cut to a whole number: 700 stays, while 700.5 is
    // pulled back. The capture radius differs, as there 50.9 counts as 50. The last row shows that
    // a guard is called back even with no enemy to attack.
    const GuardCase cases[] = {
        {"both near", true, 100.0f, 699.0f, false, false},
        {"exactly 700 stays", true, 700.0f, 700.5f, false, true},
        {"no enemy around", false, 900.0f, 10.0f, true, false},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        StartAndSetUp();
        const Handle yard = HandleField(M1_HANDLE(enemyConYard));
        const Handle first = HandleField(M1_HANDLE(yardGuard));
        const Handle second = HandleField(M1_HANDLE(yardGuard) + 1);
        ASSERT_NE(first, 0);
        ASSERT_NE(second, 0);
        standin::MoveTo(first, Offset("cony6", c.firstOffset));
        // The second guard is shifted on the other axis, which keeps the two apart while each
        // offset remains the full distance from the point.
        standin::MoveTo(second, Offset("cony6", 0.0f, c.secondOffset));
        const Handle enemy = standin::Place("svgrunt", 1, Offset("cony6", 200.0f));
        RunUpTo(kPass);
        // The grunt stands there in all cases, so it is the host's answer that decides whether the
        // guards attack.
        standin::Script("NearestEnemyOf", {c.enemyAround ? enemy : 0});
        const std::vector<std::string> lines = RunOne();
        const std::size_t attacks = c.enemyAround ? 1 : 0;
        EXPECT_EQ(LinesWith(lines, "Attack(" + H(first) + ", " + H(enemy) + ", 1)").size(), attacks);
        EXPECT_EQ(LinesWith(lines, "Attack(" + H(second) + ", " + H(enemy) + ", 1)").size(), attacks);
        // Attack and Retreat do not exclude each other: in the 700 case the second guard is given
        // both in one pass.
        EXPECT_EQ(LinesWith(lines, "Retreat(" + H(first) + ", " + H(yard) + ", 1)").size(),
                  c.firstRetreats ? 1u : 0u);
        EXPECT_EQ(LinesWith(lines, "Retreat(" + H(second) + ", " + H(yard) + ", 1)").size(),
                  c.secondRetreats ? 1u : 0u);
    }
}

}  // namespace
}  // namespace qvtest
