// test_objectives.cpp -- mission 1's loss and win tests, the ending sequences, the objective
// panel by phase, and the attack waves' draws, units, rallies and targets.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

// Runs mission 1 in a test world and checks the journal of host calls that a tick produces,
// together with the mission's saved fields. The fixture's steps place, remove or capture objects
// and move the clock; the loss, win and panel checks come on multiples of 167 ticks, so a change
// shows only at the next such pass. The loss and bonus tables restart the mission for each case.
// The wave tables do not: RunWave takes one mission from wave to wave, so the clock, the raid APC
// and the ConYards carry over and the order of the cases matters.
constexpr int kPass = 167;

// Entries are matched as parts of journal lines, in this order. The base note is left open after
// its bracket, so its argument is not checked.
const std::vector<std::string> kLossSequence = {
    "WhichTeamGroup(6)", "NoteGameoverByLastTeamWithBase(", "IFace_Activate(\"lostb\")",
    "AudioMessage(\"hlose.wav\", false)", "DoGameover(30)",
};
// The first entry is the lookup by name that detects the win. The two status lines are expected
// with status.2 before status.1, since the match is by order.
const std::vector<std::string> kWinSequence = {
    "GetHandle(\"unnamed_ovmcv1\")",
    "AddToMessagesBox(\"Well done. Quenar MCV has been built\")",
    "IFace_SetString(\"status.2\", \"succeed\")",
    "IFace_SetString(\"status.1\", \"succeed\")",
    "IFace_Activate(\"win1\")",
    "AudioMessage(\"hwin.wav\", false)",
    "DoGameover(30)",
};

// The steps are public because the loss table's lambdas reach the fixture through a
// Mission1Objectives reference, which is a base of the test's own class; C++ does not allow access
// to protected members through it.
class Mission1Objectives : public Mission1JobTest {
public:
    // Scenario steps, also for the loss table's arrangements.
    using Mission1JobTest::Build;
    using Mission1JobTest::RunTick;
    using Mission1JobTest::RunUpTo;
    // Takes the index of a handle field and reads the handle when called, so a case can name the
    // captured ConYard, whose field is filled only by Capture.
    void Remove(int handleIndex) { mission().Library().RemoveAsHost(HandleField(handleIndex)); }
    // The engineer captures the Quenar ConYard at the next upkeep pass.
    void Capture()
    {
        Build("sveng", 1, Offset("cony6", 0.0f));
        // RunUpTo stops before the tick it is given, so the + 1 includes the upkeep pass itself:
        // from the start, NextPass gives 61 and the last call made is the one at 61.
        RunUpTo(NextPass(61) + 1);
        // A fatal assertion in a helper leaves only the helper. The calling test goes on and
        // reports its own failures as well.
        ASSERT_NE(HandleField(M1_HANDLE(playerConYard)), 0);
    }
    // Tulvashi soldiers until the reserve is empty.
    void SpendReserveDownTo(int left)
    {
        while (IntField(M1_INT(tulvashiReserve)) > left) Build("svsold", 1, Offset("bar5", 30.0f));
    }
    Handle QuenarMcv(TeamNumber team)
    {
        // The label is what the win test looks up with GetHandle, so placing the object under this
        // name is enough to win at the next pass.
        return standin::Place("ovmcv", team, Offset("qenbase", 100.0f), "unnamed_ovmcv1");
    }
};

struct LossCase {
    const char* what;
    // Gets a freshly set-up mission and may move the clock itself; the test then runs the next
    // 167-tick pass.
    std::function<void(Mission1Objectives&)> arrange;
    bool lost;
};

// The factory counts only until the capture; from then on the captured ConYard takes its place,
// and losing that loses the mission even with the factory standing. An empty reserve loses only
// when there is neither an engineer nor a captured ConYard.
TEST_F(Mission1Objectives, LossTestsByWhatIsLeftStanding)
{
    const LossCase cases[] = {
        {"everything stands", [](Mission1Objectives&) {}, false},
        {"allied ConYard gone", [](Mission1Objectives& t) { t.Remove(M1_HANDLE(allyConYard)); }, true},
        {"factory gone before the capture",
         [](Mission1Objectives& t) { t.Remove(M1_HANDLE(tulvashiFactory)); }, true},
        {"factory gone after the capture",
         [](Mission1Objectives& t) {
             t.Capture();
             t.Remove(M1_HANDLE(tulvashiFactory));
         },
         false},
        {"captured ConYard lost after a pass saw it, factory standing",
         [](Mission1Objectives& t) {
             t.Capture();
             // This runs the pass at 167 with the yard standing, so its loss is found at the
             // following pass, 334.
             t.RunTick(kPass);
             t.Remove(M1_HANDLE(playerConYard));
         },
         true},
        // Captured at 61 and destroyed at 100, before the pass at 167: the capture itself
        // counts as the yard having stood.
        {"captured ConYard lost before a pass saw it, factory standing",
         [](Mission1Objectives& t) {
             t.Capture();
             t.RunUpTo(100);
             t.Remove(M1_HANDLE(playerConYard));
         },
         true},
        {"reserve empty, no engineer, no captured ConYard",
         [](Mission1Objectives& t) { t.SpendReserveDownTo(0); }, true},
        {"reserve empty with an engineer alive",
         [](Mission1Objectives& t) {
             // One unit is left for the engineer built next, which brings the reserve to the state
             // the case is named for. It is placed by bar5 and not at cony6, where it would
             // capture the ConYard.
             t.SpendReserveDownTo(1);
             t.Build("sveng", 1, Offset("bar5", 50.0f));
         },
         false},
    };
    for (const LossCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        StartAndSetUp();
        c.arrange(*this);
        // The pass is worked out after the arrangement because that may have moved the clock: it
        // is 167 after a bare Capture, but 334 once a case has run tick 167 itself.
        const std::vector<std::string> lines = RunTick(NextPass(kPass));
        if (c.lost) {
            EXPECT_TRUE(InOrder(lines, kLossSequence));
        } else {
            EXPECT_TRUE(LinesWith(lines, "DoGameover").empty());
        }
        EXPECT_EQ(BoolField(M1_BOOL(missionOver)), c.lost);
    }
}

TEST_F(Mission1Objectives, WinEndingLeavesSucceedOnThePanelAndEndsTheChecks)
{
    StartAndSetUp();
    QuenarMcv(7);  // any team's MCV counts
    std::vector<std::string> lines = RunTick(kPass);
    EXPECT_TRUE(InOrder(lines, kWinSequence));
    EXPECT_TRUE(LinesWith(lines, "AddScore(").empty());
    EXPECT_TRUE(BoolField(M1_BOOL(missionOver)));
    // No phase lines after the ending: the two status lines are the pass's only panel writes.
    EXPECT_EQ(LinesWith(lines, "IFace_SetString(").size(), 2u);
    // The world keeps the last value written, so this shows that nothing replaced the result after
    // the ending set it.
    EXPECT_EQ(standin::World().ifaceStrings["status.1"], "succeed");
    EXPECT_EQ(standin::World().ifaceStrings["status.2"], "succeed");

    // Later passes test nothing and write nothing.
    lines = RunTick(2 * kPass);
    // Even the lookup of the MCV is gone, although it still stands: missionOver stops the test
    // itself and not just a second ending.
    EXPECT_TRUE(LinesWith(lines, "unnamed_ovmcv1").empty());
    EXPECT_TRUE(LinesWith(lines, "IFace_SetString(").empty());
}

TEST_F(Mission1Objectives, LossEndingWritesNoPhaseLinesAfterIt)
{
    StartAndSetUp();
    Remove(M1_HANDLE(allyConYard));
    const std::vector<std::string> lines = RunTick(kPass);
    ASSERT_TRUE(InOrder(lines, kLossSequence));
    // Unlike the win, the loss ending sets no status strings, so the whole pass must be without
    // panel writes.
    EXPECT_TRUE(LinesWith(lines, "IFace_SetString(").empty());
}

TEST_F(Mission1Objectives, WinAndLossInOnePassRunBothWinFirst)
{
    StartAndSetUp();
    QuenarMcv(6);
    Remove(M1_HANDLE(allyConYard));
    const std::vector<std::string> lines = RunTick(kPass);
    std::vector<std::string> both = kWinSequence;
    // Joining the two lists makes the order strict: the last win line has to come before the first
    // loss line.
    both.insert(both.end(), kLossSequence.begin(), kLossSequence.end());
    EXPECT_TRUE(InOrder(lines, both));
    // One DoGameover from each ending. The win sets missionOver, yet the loss test of the same
    // pass still runs.
    EXPECT_EQ(LinesWith(lines, "DoGameover(30)").size(), 2u);
    EXPECT_TRUE(BoolField(M1_BOOL(missionOver)));
}

struct BonusCase {
    const char* what;
    std::vector<std::pair<TeamNumber, int>> groups;  // teams with a group; the rest have none
    std::vector<TeamNumber> awarded;
};

// Team 6's group decides who is paid: each team sharing it gets 10000 points. The ending asks for
// team 6's group once; only if there is one does it go through the 16 teams, which makes 1 + 16 =
// 17 questions. Group 0 is a real group and must not be read as none.
TEST_F(Mission1Objectives, LossBonusGoesToTheQuenarGroupOnlyWhenThereIsOne)
{
    const BonusCase cases[] = {
        {"no team game", {}, {}},
        {"Quenar in group 1 with team 7", {{1, 0}, {2, 0}, {6, 1}, {7, 1}}, {6, 7}},
        {"group 0 counts", {{6, 0}, {1, 2}}, {6}},
    };
    for (const BonusCase& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        // The groups are set after Restart and before the mission starts, so each case begins with
        // its own teams.
        for (const auto& [team, group] : c.groups) standin::World().teams[team].group = group;
        StartAndSetUp();
        Remove(M1_HANDLE(allyConYard));
        const std::vector<std::string> lines = RunTick(kPass);
        ASSERT_TRUE(InOrder(lines, kLossSequence));
        std::vector<std::string> awarded;
        for (const TeamNumber team : c.awarded) {
            awarded.push_back("GetPlayerHandle(" + std::to_string(team) + ")");
            awarded.push_back("AddScore(");
        }
        // With no awards expected the ordered check below has nothing to match, so these counts
        // are what prove that no score was given.
        EXPECT_EQ(LinesWith(lines, "AddScore(").size(), c.awarded.size());
        EXPECT_EQ(LinesWith(lines, ", 10000)").size(), c.awarded.size());
        EXPECT_TRUE(InOrder(lines, awarded));
        // Without a group nobody's group is even asked.
        EXPECT_EQ(LinesWith(lines, "WhichTeamGroup(").size(), c.groups.empty() ? 1u : 17u);
    }
}

TEST_F(Mission1Objectives, PanelFollowsTheCaptureAndTheBuildPhase)
{
    StartAndSetUp();
    std::vector<std::string> lines = RunTick(kPass);
    EXPECT_TRUE(InOrder(lines, {
        "IFace_SetString(\"befehl.1\", \"Protect Tulvashi Pyramid\")",
        "IFace_SetString(\"status.1\", \"ongoing\")",
        "IFace_SetString(\"model.1\", \"tlv_rec.xsi\")",
        "IFace_SetString(\"befehl.2\", \"Protect Velmorik Base\")",
        "IFace_SetString(\"status.2\", \"ongoing\")",
        "IFace_SetString(\"model.2\", \"hbcony.xsi\")",
        "IFace_SetString(\"befehl.3\", \"Take Over Quenar ConYard\")",
        "IFace_SetString(\"status.3\", \"Bring engineer close to ConYard\")",
        "IFace_SetString(\"model.3\", \"obcony.xsi\")",
    }));
    // Three objectives with a text, a status and a model each make nine writes, so nothing else
    // was put on the panel.
    EXPECT_EQ(LinesWith(lines, "IFace_SetString(").size(), 9u);
    EXPECT_FALSE(BoolField(M1_BOOL(playerConYardSeen)));

    Capture();
    // The pass at 167 has already run, so the capture falls on upkeep tick 183 and the panel
    // changes at 334.
    lines = RunTick(NextPass(kPass));
    const std::vector<std::string> panel = LinesWith(lines, "IFace_SetString(");
    // The whole list is compared, not just its order: objective 2 and model.3 must not be written
    // again. The checks on the world below confirm that they keep their values from the first
    // pass.
    EXPECT_EQ(panel, (std::vector<std::string>{
        "IFace_SetString(\"befehl.1\", \"Build Quenar MCV\")",
        "IFace_SetString(\"status.1\", \"ongoing\")",
        "IFace_SetString(\"model.1\", \"ovmcv.xsi\")",
        "IFace_SetString(\"befehl.3\", \"Protect your Quenar ConYard\")",
        "IFace_SetString(\"status.3\", \"ongoing\")",
    }));
    EXPECT_TRUE(BoolField(M1_BOOL(playerConYardSeen)));
    EXPECT_EQ(standin::World().ifaceStrings["model.3"], "obcony.xsi");
    EXPECT_EQ(standin::World().ifaceStrings["befehl.2"], "Protect Velmorik Base");
}

// One wave: the host's draw fractions, the team slots holding a standing object, and what the
// wave builds and attacks.
struct WaveCase {
    const char* what;
    std::vector<float> draws;                      // unit, rally (and the near rally)
    std::vector<std::pair<TeamNumber, int>> slots;
    const char* odf;
    const char* start;
    const char* weapon;  // null: none
    const char* rally;
    std::pair<TeamNumber, int> target;  // {0, 0}: the allied ConYard; {-1, -1}: no attack
    // Removes the raid APC before the wave, which must then build a new one at qenbase and send
    // that one to attack.
    bool apcLost;
};

// RunWave has no branch for this value: it starts from the allied ConYard and changes the target
// only when a listed slot matches, and no case lists slot {0, 0}.
constexpr std::pair<TeamNumber, int> kAllyYard{0, 0};
constexpr std::pair<TeamNumber, int> kNoTarget{-1, -1};
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

class Mission1Waves : public Mission1Objectives {
protected:
    void RunWave(const WaveCase& c)
    {
        SCOPED_TRACE(c.what);
        // Objects placed for the previous case would otherwise remain in their slots and could be
        // chosen as targets.
        standin::World().teamSlots.clear();
        std::vector<Handle> slotObjects;
        for (const auto& slot : c.slots) {
            const Handle h = standin::Place("hvtank", slot.first, Offset("spiceblow", 100.0f));
            standin::World().teamSlots[slot] = h;
            slotObjects.push_back(h);
        }
        Handle apc = HandleField(M1_HANDLE(raidApc));
        if (c.apcLost) mission().Library().RemoveAsHost(apc);
        // A wave leaves on the call made one tick before nextWaveTick, so the clock stops there
        // and RunOne makes exactly that call. The draws are queued only afterwards, so no earlier
        // tick can use them up.
        RunUpTo(IntField(M1_INT(nextWaveTick)) - 1);
        for (const float f : c.draws) standin::QueueRandom({f});
        const std::vector<std::string> lines = RunOne();

        // Three draws while the Quenar ConYard stands, two once it is gone. An equal count also
        // means that no queued draw is left over for the next case.
        EXPECT_EQ(LinesWith(lines, "GetRandomFloat(").size(), c.draws.size());
        const std::string build =
            std::string("BuildObject(\"") + c.odf + "\", 7, \"" + c.start + "\")";
        const Handle unit = AnsweredHandle(lines, build);
        ASSERT_NE(unit, 0) << build;
        std::vector<std::string> steps{build, "Patrol(" + H(unit) + ", \"" + c.rally + "\", 1)"};
        if (c.weapon != nullptr) {
            steps.push_back("GiveWeapon(" + H(unit) + ", \"" + c.weapon + "\")");
        } else {
            // Limited to this unit's handle because the squad tanks are given weapons in the same
            // tick.
            EXPECT_TRUE(LinesWith(lines, "GiveWeapon(" + H(unit)).empty());
        }
        EXPECT_TRUE(InOrder(lines, steps));

        if (c.apcLost) {
            EXPECT_EQ(LinesWith(lines, "BuildObject(\"ovapc\", 6, \"qenbase\")").size(), 1u);
            // The field now holds the replacement, and the attack order must go to it and not to
            // the removed APC.
            apc = HandleField(M1_HANDLE(raidApc));
        } else {
            EXPECT_TRUE(LinesWith(lines, "\"ovapc\"").empty());
        }
        const std::vector<std::string> attacks = LinesWith(lines, "Attack(" + H(apc) + ", ");
        if (c.target == kNoTarget) {
            EXPECT_TRUE(attacks.empty());
            return;
        }
        Handle target = HandleField(M1_HANDLE(allyConYard));
        for (std::size_t k = 0; k < c.slots.size(); ++k) {
            if (c.slots[k] == c.target) target = slotObjects[k];
        }
        EXPECT_EQ(attacks, (std::vector<std::string>{"Attack(" + H(apc) + ", " + H(target) + ", 1)"}));
    }
};

TEST_F(Mission1Waves, DrawsPickUnitRallyAndTargetAndStayInsideTheirTables)
{
    StartAndSetUp();
    standin::MoveTo(HandleField(M1_HANDLE(worm) + 1), Vector{9000.0f, 0.0f, 9000.0f});

    // While the Quenar ConYard stands a third draw picks one of the first three rallies, and
    // the allied ConYard, or the object in its slot 9, is the first choice of target.
    const WaveCase nearCases[] = {
        {"slot 6 of team 11 beats the allied ConYard", {0.4f, 0.9f, 0.5f}, {{11, 6}},
         "ovtrike", "att72", nullptr, "att72", {11, 6}, false},
        {"slot 9 of team 11 replaces the allied ConYard", {1.0f, 0.0f, 1.0f}, {{11, 9}},
         "ovtrike", "att82", "g16mm", "bar5", {11, 9}, false},
        {"no slot object: the allied ConYard", {0.0f, 0.0f, 0.0f}, {}, "ovctank", "att81",
         nullptr, "att71", kAllyYard, true},
        {"draws outside the tables", {-1.0f, 0.5f, 5.0f}, {}, "ovctank", "att81", nullptr, "bar5",
         kAllyYard, false},
    };
    for (const WaveCase& c : nearCases) RunWave(c);

    // Squad tanks 3 and 4 are re-armed and sent back with every wave.
    const Handle tank3 = HandleField(M1_HANDLE(squadTank) + 3);
    const Handle tank4 = HandleField(M1_HANDLE(squadTank) + 4);
    // No draws are queued for this wave: only the squad tanks' orders are checked, and that they
    // come before the wave's first draw.
    RunUpTo(IntField(M1_INT(nextWaveTick)) - 1);
    EXPECT_TRUE(InOrder(RunOne(), {"GiveWeapon(" + H(tank3) + ", \"gmort_d\")",
                                   "Goto(" + H(tank3) + ", \"inf3\", 1)",
                                   "GiveWeapon(" + H(tank4) + ", \"gmort_d\")",
                                   "Goto(" + H(tank4) + ", \"inf4\", 1)", "GetRandomFloat(4.9)"}));

    // From here a wave makes two draws, the second choosing among all the rallies, and the allied
    // ConYard is no longer the fallback target: when the rally's own slot is empty there is no
    // attack.
    Remove(M1_HANDLE(enemyConYard));
    const WaveCase farCases[] = {
        {"unit 2, rally 3 with its slot empty", {0.5f, 0.6f}, {}, "ovstank", "att71", "gmort_d",
         "att81", kNoTarget, false},
        {"unit 3, rally 4", {0.7f, 0.7f}, {{1, 10}}, "ovstank", "att81", nullptr, "att82", {1, 10},
         false},
        {"the host returns the range itself", {1.0f, 1.0f}, {{1, 6}}, "ovtrike", "att82", "g16mm",
         "base61", {1, 6}, true},
        {"draws above the range", {1.5f, 2.0f}, {}, "ovtrike", "att82", "g16mm", "base61",
         kNoTarget, false},
        {"NaN and a negative draw", {kNaN, -3.0f}, {{11, 6}}, "ovctank", "att81", nullptr, "att71",
         kNoTarget, false},
        {"rally 1", {0.2f, 0.2f}, {{11, 6}}, "ovctank", "att81", nullptr, "att72", {11, 6}, false},
        {"an infinite draw", {kInf, 0.45f}, {}, "ovtrike", "att82", "g16mm", "bar5", kNoTarget,
         false},
    };
    for (const WaveCase& c : farCases) RunWave(c);
}

}  // namespace
}  // namespace qvtest
