// test_scoring.cpp -- the mission clock and kill scoring with the spawn-kill rule.
#include <climits>
#include <string>

#include "support.h"

namespace {

using Clock = InProcessMission;

// UpdateMissionClock adds one to the tick first and then shows the time if the new tick is a
// multiple of ten. Ten ticks make a second: 599 becomes 600, which is 60 seconds or 1:00, while
// 598 becomes 599 and shows nothing.
struct ClockCase {
    int before;
    const char* shown;  // null: the timer box is not written
};

class ClockText : public Clock, public testing::WithParamInterface<ClockCase> {};

TEST_P(ClockText, ShowsTheMissionTimeEveryTenTicks)
{
    TestMission& mission = Started();
    // The tick is written straight into the mission after the start, so no case has to play
    // through thousands of ticks.
    mission.ints.tick = GetParam().before;
    standin::ClearJournal();
    mission.UpdateMissionClock();
    EXPECT_EQ(mission.ints.tick, GetParam().before + 1);
    const std::vector<std::string> shown = standin::JournalWith("SetTimerBox(");
    if (GetParam().shown == nullptr) {
        EXPECT_TRUE(shown.empty());
    } else {
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(standin::World().timerBox, GetParam().shown);
    }
}

// The cases sit on the changes of format. Minutes are not padded below an hour ("0:01"), and the
// hour field appears only at 36000 ticks. 36609 becomes 36610, so 3661 seconds: one hour, one
// minute and one second, with minutes and seconds both padded.
INSTANTIATE_TEST_SUITE_P(Ticks, ClockText,
                         testing::Values(ClockCase{8, nullptr}, ClockCase{9, "Mission Time 0:01\n"},
                                         ClockCase{598, nullptr},
                                         ClockCase{599, "Mission Time 1:00\n"},
                                         ClockCase{35989, "Mission Time 59:59\n"},
                                         ClockCase{35999, "Mission Time 1:00:00\n"},
                                         ClockCase{36609, "Mission Time 1:01:01\n"}));

// A saved tick at the ends of the int range: the clock holds at the end instead of overflowing.
TEST_F(Clock, ASavedTickAtTheEndOfTheIntRangeHoldsThere)
{
    TestMission& mission = Started();
    // INT_MAX - 8 steps to 2147483640, a multiple of ten: 214748364 seconds are 59652 hours with
    // 1164 seconds over, or 19:24. INT_MAX itself ends in 7, so a clock held there writes no time.
    // INT_MIN + 1 ends in 7 as well.
    struct { int before, after; const char* shown; } const cases[] = {
        {INT_MAX - 8, INT_MAX - 7, "Mission Time 59652:19:24\n"},
        {INT_MAX - 1, INT_MAX, nullptr},
        {INT_MAX, INT_MAX, nullptr},
        {INT_MIN, INT_MIN + 1, nullptr},
    };
    for (const auto& c : cases) {
        mission.ints.tick = c.before;
        standin::ClearJournal();
        mission.UpdateMissionClock();
        EXPECT_EQ(mission.ints.tick, c.after) << c.before;
        const std::vector<std::string> shown = standin::JournalWith("SetTimerBox(");
        EXPECT_EQ(shown.size(), c.shown != nullptr ? 1u : 0u) << c.before;
        if (c.shown != nullptr) {
            EXPECT_EQ(standin::World().timerBox, c.shown);
        }
    }
}

// One kill and what it does to the killer's and the victim's teams.
struct KillCase {
    // Also becomes the test's name suffix, so it has to be unique in the table and made of
    // letters, digits or underscores.
    const char* name;
    int victimTeam;
    // Makes the victim the user object of its team. In the table, only such victims who also count
    // as persons raise the respawn count.
    bool victimPlayer;
    // Picks the object placed: "svsold" for a person, "ivtank" for a vehicle. The points depend on
    // it, 10 and -5 against 5 and -2.
    bool victimPerson;
    int killerTeam;      // 0: the victim killed itself
    bool allied;         // killer's team allied with the victim's
    int spawnAgo;        // ticks since the victim's team spawned; 0: it never did
    bool aiSwitches;     // "network.session.ivar14" and "ivar15" set
    int world;
    // The host call the kill arrives through. An occupant's kill is scored as a person's even
    // though the object is a vehicle.
    standin::KillEntry entry;
    // expected
    int killerKills, killerScore, victimDeaths, victimScore;
    KillReply reply;
    // Compared with the mission's total and not with a difference, so it relies on the count being
    // zero after a fresh start.
    int respawns;
    bool spawnKillMessage;
};

// GoogleTest finds this by argument lookup and prints the case name; without it a failure would
// show the struct as raw bytes.
void PrintTo(const KillCase& c, std::ostream* out) { *out << c.name; }

constexpr standin::KillEntry kObject = standin::KillEntry::Object;
constexpr standin::KillEntry kOccupant = standin::KillEntry::Occupant;

class KillScoring : public InProcessMission, public testing::WithParamInterface<KillCase> {};

TEST_P(KillScoring, ScoresTheKillAndAnswersTheHost)
{
    const KillCase& c = GetParam();
    // Set before Started(), so that the switches are already in the host when the mission starts.
    if (c.aiSwitches) {
        standin::World().intVars["network.session.ivar14"] = 1;
        standin::World().intVars["network.session.ivar15"] = 1;
    }
    standin::World().teams[c.victimTeam].playerName = "Victim";
    standin::World().teams[2].playerName = "Killer";
    TestMission& mission = Started();
    mission.ints.tick = 1000;
    // Turns an age into a tick: 49 ticks ago is 951, 50 is 950. Zero is kept as the mark for a
    // team that never spawned and must not be turned into tick 1000, which would look like a spawn
    // at this very moment.
    mission.ints.spawnTick[c.victimTeam] = c.spawnAgo > 0 ? 1000 - c.spawnAgo : 0;
    if (c.allied) standin::SetAllied(c.victimTeam, c.killerTeam, true);

    const Handle victim = standin::Place(c.victimPerson ? "svsold" : "ivtank", c.victimTeam, {0, 0, 0});
    if (c.victimPlayer) standin::Object(victim).userOfTeam = c.victimTeam;
    // A self-kill passes the same handle twice, so killer and victim are one object and not merely
    // of one team.
    const Handle killer = c.killerTeam == 0 ? victim : standin::Place("ivtank", c.killerTeam, {5, 0, 5});
    standin::World().curWorld = c.world;

    // Copies, because Kill changes the teams in place. The references taken after the call see the
    // new totals, and the difference between the two is what the kill did.
    const standin::TeamState victimBefore = standin::World().teams[c.victimTeam];
    const int killerTeam = c.killerTeam == 0 ? c.victimTeam : c.killerTeam;
    const standin::TeamState killerBefore = standin::World().teams[killerTeam];
    standin::ClearJournal();

    EXPECT_EQ(library->Kill(victim, killer, c.entry), c.reply);

    const standin::TeamState& victimAfter = standin::World().teams[c.victimTeam];
    const standin::TeamState& killerAfter = standin::World().teams[killerTeam];
    // With one team in both roles its score changes by both shares. In SelfKillHasNoSpawnTest that
    // is -10 as killer and -5 as victim, so -15 in all; checking either share alone would fail.
    if (c.killerTeam == 0) {
        EXPECT_EQ(victimAfter.kills - victimBefore.kills, c.killerKills);
        EXPECT_EQ(victimAfter.score - victimBefore.score, c.killerScore + c.victimScore);
    } else {
        EXPECT_EQ(killerAfter.kills - killerBefore.kills, c.killerKills);
        EXPECT_EQ(killerAfter.score - killerBefore.score, c.killerScore);
        EXPECT_EQ(victimAfter.score - victimBefore.score, c.victimScore);
    }
    EXPECT_EQ(victimAfter.deaths - victimBefore.deaths, c.victimDeaths);
    EXPECT_EQ(mission.ints.respawns, c.respawns);
    const std::vector<std::string> messages = standin::JournalWith("AddToMessagesBox(\"Spawn kill");
    if (c.spawnKillMessage) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(standin::World().messages.back().text, "Spawn kill by Killer on Victim\n");
    } else {
        EXPECT_TRUE(messages.empty());
    }
}

// Two rules turn signs. An allied killer gets its share negated; a spawn kill, less than 50 ticks
// after the spawn, negates both shares. Together they cancel for the killer:
// AlliedSpawnKillTurnsBothSigns starts from 1 and 10, goes to -1 and -10 for the alliance and back
// to 1 and 10, while the victim's 1 and -5 become -1 and 5. With the switches off, a computer
// victim still takes its death and loss, but the killer gets nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, KillScoring,
    testing::Values(
        KillCase{"EnemyKillsPlayerPerson", 1, true, true, 2, false, 50, false, 0, kObject, 1, 10, 1, -5, 2, 1, false},
        KillCase{"SpawnKillAt49Ticks", 1, true, true, 2, false, 49, false, 0, kObject, -1, -10, -1, 5, 2, 1, true},
        KillCase{"SpawnTickZeroIsNeverCovered", 1, true, true, 2, false, 0, false, 0, kObject, 1, 10, 1, -5, 2, 1, false},
        KillCase{"SelfKillHasNoSpawnTest", 1, true, true, 0, false, 10, false, 0, kObject, -1, -10, 1, -5, 2, 1, false},
        KillCase{"AlliedKiller", 1, true, true, 2, true, 50, false, 0, kObject, -1, -10, 1, -5, 2, 1, false},
        KillCase{"AlliedSpawnKillTurnsBothSigns", 1, true, true, 2, true, 10, false, 0, kObject, 1, 10, -1, 5, 2, 1, true},
        KillCase{"PlayerVehicleIsNotRespawned", 1, true, false, 2, false, 50, false, 0, kObject, 1, 5, 1, -2, 0, 0, false},
        KillCase{"ComputerPersonSwitchesOff", 6, false, true, 2, false, 0, false, 0, kObject, 0, 0, 1, -5, 2, 0, false},
        KillCase{"ComputerPersonSwitchesOn", 6, false, true, 2, false, 0, true, 0, kObject, 1, 10, 1, -5, 2, 0, false},
        KillCase{"ComputerVehicleSwitchesOn", 6, false, false, 2, false, 0, true, 0, kObject, 1, 5, 1, -2, 0, 0, false},
        KillCase{"TeamZeroVictimScoresNothing", 0, false, true, 2, false, 0, true, 0, kObject, 0, 0, 0, 0, 0, 0, false},
        KillCase{"OtherWorldScoresNothing", 1, true, true, 2, false, 50, true, 1, kObject, 0, 0, 0, 0, 0, 0, false},
        KillCase{"OccupantCountsAsPerson", 1, true, false, 2, false, 50, false, 0, kOccupant, 1, 10, 1, -5, 2, 1, false}),
    [](const testing::TestParamInfo<KillCase>& info) { return std::string(info.param.name); });

using KillLimit = InProcessMission;

TEST_F(KillLimit, EndsTheGameWhenTheKillerReachesIt)
{
    TestMission& mission = Started();
    const Handle victim = standin::Place("ivtank", 6, {0, 0, 0});
    const Handle killer = standin::Place("ivtank", 2, {5, 0, 5});
    // The victim's team has no player name, as for a computer team.
    standin::World().teams[6].playerName = std::nullopt;
    standin::World().teams[2].kills = 2;
    // Without this the killer would get no kills for a victim on a computer team, and the limit
    // could not be reached.
    mission.ints.countAiKills = 1;

    // Zero means no limit. This kill raises the count from 2 to 3 and the game goes on.
    mission.ints.killLimit = 0;
    library->Kill(victim, killer, standin::KillEntry::Object, false);
    EXPECT_TRUE(standin::World().gameOvers.empty());

    // The next kill brings the count to exactly 4, so reaching the limit is enough; it need not be
    // passed.
    mission.ints.killLimit = 4;
    library->Kill(victim, killer, standin::KillEntry::Object, false);
    EXPECT_EQ(standin::World().teams[2].kills, 4);
    const int note = standin::JournalFind("NoteGameoverByKillLimit(#" + std::to_string(killer) + ")");
    ASSERT_GE(note, 0);
    // The search starts at the note, so this also proves the order: the host is told of the reason
    // first and the game is ended afterwards.
    EXPECT_GT(standin::JournalFind("DoGameover(10)", note), note);
}

TEST_F(KillLimit, MissingPlayerNamesShowAsEmpty)
{
    TestMission& mission = Started();
    mission.ints.tick = 500;
    // 500 - 480 is 20 ticks, inside the 50 of the spawn-kill rule, so a message is sure to be
    // written.
    mission.ints.spawnTick[3] = 480;
    const Handle victim = standin::Place("svsold", 3, {0, 0, 0});
    standin::Object(victim).userOfTeam = 3;
    const Handle killer = standin::Place("ivtank", 4, {5, 0, 5});
    library->Kill(victim, killer);
    ASSERT_FALSE(standin::World().messages.empty());
    // Both names come out empty and the fixed text stays, which leaves two spaces after "by" and
    // one before the line break.
    EXPECT_EQ(standin::World().messages.back().text, "Spawn kill by  on \n");
}

// The spawn-kill test on saved ticks far apart: the difference is taken without overflow, so a
// tick far before the spawn still counts as just after it and one far after it never does.
TEST_F(KillLimit, SpawnKillTestOnTicksAtTheEndsOfTheIntRange)
{
    TestMission& mission = Started();
    const Handle victim = standin::Place("svsold", 3, {0, 0, 0});
    standin::Object(victim).userOfTeam = 3;
    const Handle killer = standin::Place("ivtank", 4, {5, 0, 5});
    // In 32 bits, INT_MIN - 100 would wrap to 2147483548 and look long after the spawn; taken
    // wider it is negative and so below 50. The last row has a difference of exactly 49, the
    // largest that still counts.
    struct { int tick, spawnTick; bool spawnKill; } const cases[] = {
        {INT_MIN, 100, true},
        {INT_MIN + 5, INT_MAX, true},
        {INT_MAX, 1, false},
        {INT_MAX, INT_MAX - 49, true},
    };
    for (const auto& c : cases) {
        mission.ints.tick = c.tick;
        mission.ints.spawnTick[3] = c.spawnTick;
        // Emptied for each case, so the size afterwards is the number of messages from this one
        // kill.
        standin::World().messages.clear();
        library->Kill(victim, killer, standin::KillEntry::Object, false);
        EXPECT_EQ(standin::World().messages.size(), c.spawnKill ? 1u : 0u) << c.tick << " " << c.spawnTick;
    }
}

// Names are read no further than the message buffer holds: any name that fits is shown whole,
// a longer or unterminated one is cut where the buffer ends (under the sanitizers, a read past an
// unterminated name fails the run).
TEST_F(KillLimit, PlayerNamesAreReadNoFurtherThanTheMessageBuffer)
{
    // One place of the buffer goes to the terminator, so this is the longest text a message can
    // show.
    constexpr std::size_t kShown = kMessageTextSize - 1;
    // 19 characters. A name that is too long therefore shows kShown - 19 of its own, and the
    // closing line break is lost with the rest. The name of 100 fits and keeps its line break.
    const std::string opening = "Spawn kill by k on ";
    struct NameCase {
        std::string victimName;
        bool unterminated;
        std::string expected;
    } const cases[] = {
        {std::string(100, 'v'), false, opening + std::string(100, 'v') + "\n"},
        {std::string(2000, 'v'), false, opening + std::string(kShown - opening.size(), 'v')},
        {std::string(kShown, 'v'), true, opening + std::string(kShown - opening.size(), 'v')},
        {std::string(kShown + 1, 'v'), true, opening + std::string(kShown - opening.size(), 'v')},
    };
    TestMission& mission = Started();
    const Handle victim = standin::Place("svsold", 3, {0, 0, 0});
    standin::Object(victim).userOfTeam = 3;
    const Handle killer = standin::Place("ivtank", 4, {5, 0, 5});
    standin::World().teams[4].playerName = "k";
    for (const NameCase& c : cases) {
        mission.ints.tick = 500;
        mission.ints.spawnTick[3] = 480;
        standin::World().teams[3].playerName = c.victimName;
        // Makes the host hand out the name without a closing zero, so that only the reader's own
        // bound can stop it.
        standin::World().teams[3].playerNameUnterminated = c.unterminated;
        standin::World().messages.clear();
        library->Kill(victim, killer, standin::KillEntry::Object, false);
        ASSERT_EQ(standin::World().messages.size(), 1u);
        EXPECT_EQ(standin::World().messages.back().text, c.expected)
            << c.victimName.size() << (c.unterminated ? " unterminated" : "");
    }

    // An unterminated killer's name, read first, is bounded the same way.
    standin::World().teams[4].playerName = std::string(kShown, 'k');
    standin::World().teams[4].playerNameUnterminated = true;
    standin::World().teams[3].playerName = "v";
    standin::World().teams[3].playerNameUnterminated = false;
    mission.ints.tick = 500;
    standin::World().messages.clear();
    library->Kill(victim, killer, standin::KillEntry::Object, false);
    ASSERT_EQ(standin::World().messages.size(), 1u);
    // "Spawn kill by " takes 14 characters and the killer's name fills the rest. Nothing of " on
    // v" or the line break is left.
    EXPECT_EQ(standin::World().messages.back().text, "Spawn kill by " + std::string(kShown - 14, 'k'));
}

using SelfLoss = InProcessMission;

TEST_F(SelfLoss, TeamZeroIsAnsweredAndOthersLoseSeven)
{
    Started();
    const Handle neutral = standin::Place("ivtank", 0, {0, 0, 0});
    const Handle own = standin::Place("ivtank", 3, {0, 0, 0});
    standin::ClearJournal();
    // A loss on team 0 is answered with 2 and leaves the scores alone; a loss on another team is
    // scored and answered with 0.
    EXPECT_EQ(library->OnSelfLoss(neutral), 2);
    // JournalWith finds text anywhere in an entry, so this rules out AddDeaths, AddKills and
    // AddScore at once.
    EXPECT_TRUE(standin::JournalWith("Add").empty());
    EXPECT_EQ(library->OnSelfLoss(own), 0);
    EXPECT_EQ(standin::World().teams[3].deaths, 1);
    EXPECT_EQ(standin::World().teams[3].kills, -1);
    EXPECT_EQ(standin::World().teams[3].score, -7);
    // The totals above show that the three calls were made; what is left to prove is their order:
    // deaths, kills, score.
    const int deaths = standin::JournalFind("AddDeaths(");
    EXPECT_LT(deaths, standin::JournalFind("AddKills("));
    EXPECT_LT(standin::JournalFind("AddKills("), standin::JournalFind("AddScore("));
}

}  // namespace
