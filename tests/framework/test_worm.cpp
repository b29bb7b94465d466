// test_worm.cpp -- the sandworm controller through its states, misses, transit and prey rules.
#include <climits>
#include <string>

#include "support.h"
#include "wormwindow.h"

namespace {

constexpr Vector kWormAt{1000.0f, 0.0f, 1000.0f};  // the "att82" path of the test map

// Drives the worm with index 1 one update at a time, bypassing the mission's own timing. The
// helpers read the live mission, so each test has to call Ready() first; until then the worm
// handle is 0.
class Worm : public InProcessMission {
protected:
    TestMission& Ready()
    {
        TestMission& mission = Started();
        // A height other than 0 makes it visible which positions are taken from the floor: those
        // have 7 as their y.
        standin::World().floorHeight = 7.0f;
        worm = mission.handles.worm[1];
        return mission;
    }

    // A standing object at a distance from the worm along x.
    Handle At(const char* odf, int team, float distance)
    {
        // Only x differs from the worm's place, so the distance is the offset itself: 30 puts the
        // object at (1030, 0, 1000).
        return standin::Place(odf, team, {kWormAt.x + distance, 0.0f, kWormAt.z});
    }

    void Step()
    {
        // Cleared first, so that a count after Step covers this one update. A test that wants to
        // know about an earlier step has to look before it calls Step again.
        standin::ClearJournal();
        Mission().UpdateWorm(1);
        // Comes after the update, so that the checks see what the delivered reports have changed.
        library->DeliverReports();
    }

    int State() { return Mission().ints.wormState[1]; }
    Handle Victim() { return Mission().handles.wormVictim[1]; }
    std::size_t Count(const std::string& text) { return standin::JournalWith(text).size(); }

    Handle worm = 0;
};

TEST_F(Worm, WithoutAWormOnlyTheConsoleHearsOfIt)
{
    TestMission& mission = Ready();
    At("ivtank", 6, 30.0f);
    // The prey is in range, but the exact journal below shows that without a worm no search is
    // made. The message is repeated on each step.
    mission.handles.worm[1] = 0;
    for (int k = 0; k < 3; ++k) {
        Step();
        EXPECT_EQ(standin::Journal(),
                  (std::vector<std::string>{"IsAround(#0) -> false",
                                            "PrintConsoleMessage(\"no worm around\")"}));
    }
}

TEST_F(Worm, HuntsSignsStrikesExplodesFourTimesAndCleansUp)
{
    Ready();
    const Handle prey = At("ivtank", 6, 30.0f);

    Step();  // chosen, within striking range but no sign yet: the sign comes first
    EXPECT_EQ(Victim(), prey);
    EXPECT_EQ(Count("PrintConsoleMessage(\"victim = Randomvic\")"), 1u);
    EXPECT_GE(standin::JournalFind("SetTeamNum(#" + std::to_string(worm) + ", 15)"), 0);
    EXPECT_GE(standin::JournalFind("SetTeamNum(#" + std::to_string(worm) + ", 0)"), 0);
    EXPECT_EQ(Count("AddToMessagesBox(\"Burrowmark\")"), 1u);
    EXPECT_EQ(Count("BuildObject(\"estorm1\", 11,"), 1u);
    EXPECT_EQ(Count("AudioMessage(\"burrowmark.wav\", false)"), 1u);
    EXPECT_EQ(Count("BuildObject(\"worm4\""), 0u);
    EXPECT_EQ(State(), kWormSignGiven);

    Step();  // the strike
    EXPECT_EQ(State(), kWormSwallowed);
    EXPECT_EQ(Count("SetVelocity(#" + std::to_string(prey) + ", (0, 0, 0))"), 1u);
    // The freeze effect takes the prey's own position, y 0, while the strike effect in the next
    // check stands on the floor, y 7.
    EXPECT_EQ(Count("BuildObject(\"freezvic\", 0, (1030, 0, 1000))"), 1u);
    EXPECT_EQ(Count("BuildObject(\"worm4\", 15, (1030, 7, 1000))"), 1u);
    EXPECT_EQ(Count("SetVectorPosition(#" + std::to_string(worm)), 1u);
    const Handle strike = Mission().handles.wormStrike[1];
    EXPECT_TRUE(standin::Find(strike) != nullptr);

    // Each of these four steps sets off one explosion, and the fourth is the one that moves the
    // state on to clean-up. The position stays that of the strike throughout.
    const int expected[] = {kWormExploding1, kWormExploding2, kWormExploding3, kWormCleanUp};
    for (int next : expected) {
        Step();
        EXPECT_EQ(State(), next);
        EXPECT_EQ(Count("BuildObject(\"sandexpl\", 15, (1030, 7, 1000))"), 1u);
    }
    EXPECT_EQ(standin::Find(prey), nullptr);  // 24000 damage destroyed it

    // The host answers the next search with no enemy. Without that, the clean-up step could take a
    // new victim at once and leave the hunting state.
    standin::Script("NearestEnemyOf", {0});
    Step();
    EXPECT_EQ(State(), kWormHunting);
    EXPECT_EQ(Count("RemoveObject(#" + std::to_string(strike) + ")"), 1u);
    EXPECT_EQ(Count("sandexpl"), 0u);
}

TEST_F(Worm, AVictimThatSurvivesIsChasedAgainAfterTheSequence)
{
    Ready();
    const Handle prey = At("ivtank", 6, 30.0f);
    // Far above the 24000 damage of the four explosions, so the victim outlives the sequence.
    standin::Object(prey).health = 1e6f;
    for (int k = 0; k < 6; ++k) Step();  // sign, strike, three explosions, the fourth
    EXPECT_EQ(State(), kWormCleanUp);
    EXPECT_EQ(Count("Goto(#"), 0u);
    Step();  // clean-up, then the chase goes on, with a new sign at 125 from the victim
    EXPECT_EQ(State(), kWormSignGiven);
    EXPECT_EQ(Victim(), prey);
    EXPECT_EQ(Count("Goto(#" + std::to_string(worm) + ", #" + std::to_string(prey) + ", 1)"), 1u);
    EXPECT_EQ(Count("Burrowmark"), 1u);
}

TEST_F(Worm, AVictimBetweenFiftyAndThreeHundredGetsTheSignButIsNeverStruck)
{
    Ready();
    // 120 is near enough for the sign but beyond the striking range of 50. Waiting in this band is
    // no miss, so the worm keeps its victim however long it takes.
    At("ivtank", 6, 120.0f);
    for (int k = 0; k < 10; ++k) Step();
    EXPECT_EQ(State(), kWormSignGiven);
    EXPECT_EQ(Mission().ints.wormMisses[1], 0);
    EXPECT_EQ(standin::JournalWith("worm4").size(), 0u);
}

TEST_F(Worm, AFlyingVictimWithinRangeIsNotStruckAndCountsNoMiss)
{
    Ready();
    const Handle prey = At("ivtank", 6, 20.0f);
    // At 20 the victim would be struck on the second step if it stood on the ground. Flying holds
    // the strike back without costing a miss.
    standin::Object(prey).flying = true;
    for (int k = 0; k < 5; ++k) Step();
    EXPECT_EQ(State(), kWormSignGiven);
    EXPECT_EQ(Mission().ints.wormMisses[1], 0);
    EXPECT_EQ(Victim(), prey);
}

TEST_F(Worm, SevenFarMissesDropTheVictimWithoutTransit)
{
    TestMission& mission = Ready();
    // 400 lies beyond the 300 within which a sign is given, so each step counts as a miss.
    const Handle target = At("ibrefin", 6, 400.0f);
    mission.handles.wormTargetsA[4] = target;
    for (int k = 1; k <= 6; ++k) {
        Step();
        EXPECT_EQ(mission.ints.wormMisses[1], k);
        EXPECT_EQ(Victim(), target);
    }
    Step();
    // The count is left at 7 when the victim is dropped. The search on the next step starts it
    // anew, and that step's own miss makes it 1.
    EXPECT_EQ(mission.ints.wormMisses[1], 7);
    EXPECT_EQ(Victim(), 0);
    // Misses from afar only drop the victim; transit follows when the misses happen within
    // striking range.
    EXPECT_FALSE(mission.bools.wormInTransit[1]);
    Step();  // searched again from nothing
    EXPECT_EQ(mission.ints.wormMisses[1], 1);
    EXPECT_EQ(Victim(), target);
}

TEST_F(Worm, ASavedMissCountAtTheEndOfTheIntRangeDropsTheVictimWithoutOverflow)
{
    TestMission& mission = Ready();
    const Handle target = At("ibrefin", 6, 400.0f);
    mission.handles.wormTargetsA[4] = target;
    // The victim has to be chosen before the count is set, since a search starts the count again
    // and would wipe out INT_MAX.
    Step();
    ASSERT_EQ(Victim(), target);
    mission.ints.wormMisses[1] = INT_MAX;
    Step();
    EXPECT_EQ(mission.ints.wormMisses[1], INT_MAX);
    EXPECT_EQ(Victim(), 0);
}

// The next window from a tick: the draws in single precision; a tick at the end of the int range
// holds the window's ends there instead of overflowing.
TEST(WormWindow, NextWindowFromTheTick)
{
    // This test has no fixture to do it, so it clears the host and any queued random numbers
    // itself.
    standin::Reset();
    // The rest draw is taken first and the hunt draw second. In the third row only the end of the
    // window passes the int range and is held; in the fourth both do, which leaves an empty
    // window.
    struct { int tick; float rest, hunt; int on, off; } const cases[] = {
        {1000, 0.5f, 0.25f, 5000, 10500},
        {0, 0.0f, 0.99999994f, 5000, 11000},  // 10999.9998 rounds up in single precision
        {INT_MAX - 4000, 0.5f, 0.5f, 2147482624, INT_MAX},  // 2^31 - 1000 in single precision
        {INT_MAX, 0.0f, 0.0f, INT_MAX, INT_MAX},
        {INT_MIN, 0.0f, 0.0f, -2147478656, -2147474688},  // the nearest floats
    };
    for (const auto& c : cases) {
        standin::QueueRandom({c.rest, c.hunt});
        int on = 0;
        int off = 0;
        DrawNextWormWindow(c.tick, on, off);
        EXPECT_EQ(on, c.on) << c.tick;
        EXPECT_EQ(off, c.off) << c.tick;
    }
}

TEST_F(Worm, SevenShelteredMissesAtStrikingRangeSendTheWormIntoTransit)
{
    TestMission& mission = Ready();
    mission.ints.exposureMode = 1;  // nothing is exposed
    // At 10 the building is well within striking range, so shelter alone causes these misses. That
    // is what separates this case from the far misses, which end without transit.
    const Handle building = At("ibrefin", 6, 10.0f);
    const Handle vehicle = At("ivtank", 6, 900.0f);
    mission.handles.wormTargetsA[0] = building;
    mission.handles.wormTargetsB[0] = vehicle;
    for (int k = 0; k < 6; ++k) Step();
    EXPECT_EQ(mission.ints.wormMisses[1], 6);
    Step();
    // The vehicle in the second list is not taken in its place, because a worm in transit does not
    // turn to that list.
    EXPECT_EQ(Victim(), 0);
    EXPECT_TRUE(mission.bools.wormInTransit[1]);
    EXPECT_EQ(Count("PrintConsoleMessage(\"set worm in transit\")"), 1u);
    EXPECT_EQ(Count("Goto(#" + std::to_string(worm) + ", #" + std::to_string(mission.handles.sandstorm) + ", 1)"), 1u);
    EXPECT_EQ(Count("Burrowmark"), 0u);
}

TEST_F(Worm, TransitEndsOnArrivalAndSkipsTheSecondList)
{
    TestMission& mission = Ready();
    const Handle vehicle = At("ivtank", 6, 900.0f);
    mission.handles.wormTargetsB[2] = vehicle;
    mission.bools.wormInTransit[1] = true;
    // Three answers of no enemy, enough for the three steps of this test, so a victim can come
    // only from the target lists.
    standin::Script("NearestEnemyOf", {0, 0, 0});  // no prey nearby
    Step();
    EXPECT_EQ(Victim(), 0);
    EXPECT_EQ(Count("DistanceToPathPoint(#" + std::to_string(worm) + ", \"inf4\", 0)"), 1u);
    EXPECT_EQ(Count("Goto(#" + std::to_string(worm) + ", #" + std::to_string(mission.handles.sandstorm) + ", 1)"), 1u);
    EXPECT_TRUE(mission.bools.wormInTransit[1]);

    standin::MoveTo(worm, {2150.0f, 0.0f, 0.0f});  // within 200 of "inf4"
    // Arrival is noticed in this step and clears the flag. The second list is searched on the step
    // after, which is why the victim appears only then.
    Step();
    EXPECT_FALSE(mission.bools.wormInTransit[1]);
    Step();
    EXPECT_EQ(Victim(), vehicle);
    EXPECT_EQ(Count("PrintConsoleMessage(\"victim = TargetB_2\")"), 1u);
}

TEST_F(Worm, EquallyNearTargetsOfTheFirstListGoToTheLowerIndex)
{
    TestMission& mission = Ready();
    // 500.9 and 500.2 differ only in the fraction, and the farther one has the higher index. The
    // object at 800 must lose to both.
    mission.handles.wormTargetsA[7] = At("ibrefin", 6, 500.9f);
    mission.handles.wormTargetsA[3] = At("ibrefin", 6, 500.2f);
    mission.handles.wormTargetsA[9] = At("ibrefin", 6, 800.0f);
    standin::Script("NearestEnemyOf", {0});
    Step();
    EXPECT_EQ(Victim(), mission.handles.wormTargetsA[3]);
    EXPECT_EQ(Count("PrintConsoleMessage(\"victim = TargetA_3\")"), 1u);
    // Only the final choice is announced, not a candidate met on the way.
    EXPECT_EQ(Count("TargetA_7"), 0u);
}

TEST_F(Worm, AnObjectWhoseNameCannotBeReadIsPrey)
{
    Ready();
    // Read from its second letter this name is "vmaul", an excluded family, so the object is taken
    // only because its name cannot be read.
    const Handle prey = At("ivmaul", 6, 100.0f);
    standin::Object(prey).odfUnreadable = true;
    Step();
    EXPECT_EQ(Victim(), prey);
    EXPECT_EQ(Count("victim = Randomvic"), 1u);
}

struct PreyCase {
    const char* odf;
    bool prey;
};

class WormPrey : public Worm, public testing::WithParamInterface<PreyCase> {};

// Some families are compared from the second letter, so "hvmaul" and "AVMAUL2" are spared but
// "vmaul" is not. Others are compared from the first: "ibnav" is spared and "obnav" is prey, as
// are "fvgrunt" and "hvgrunt". Case makes no difference.
TEST_P(WormPrey, ExcludedFamiliesAreNeverTaken)
{
    TestMission& mission = Ready();
    const Handle h = At(GetParam().odf, 6, 100.0f);
    EXPECT_EQ(mission.IsWormPrey(h), GetParam().prey) << GetParam().odf;
}

// The test mission spares "vhcar" and takes no "vmcv".
INSTANTIATE_TEST_SUITE_P(
    Names, WormPrey,
    testing::Values(PreyCase{"hvmaul", false}, PreyCase{"AVMAUL2", false}, PreyCase{"hvcarry", false},
                    PreyCase{"ovpick", false}, PreyCase{"hvleave", false},
                    PreyCase{"fvgrunt", false}, PreyCase{"FVGRUNT9", false},
                    PreyCase{"ibnav", false}, PreyCase{"hvmcv", false}, PreyCase{"hvhcar", true},
                    PreyCase{"hvgrunt", true}, PreyCase{"vmaul", true}, PreyCase{"ivtank", true},
                    PreyCase{"obnav", true}));

TEST_F(Worm, AMissingObjectIsNoPrey)
{
    TestMission& mission = Ready();
    EXPECT_FALSE(mission.IsWormPrey(0));
    // A handle that is not zero but names no object is refused as well.
    EXPECT_FALSE(mission.IsWormPrey(987654));
}

// The strike positions are not saved; a game loaded mid-sequence explodes at the strike effect.
using WormAfterLoad = LoadedTestMission;

TEST_F(WormAfterLoad, RemainingExplosionsGoOffWhereTheStrikeWas)
{
    library->OnMissionStart();
    library->OnTick();
    standin::World().floorHeight = 3.0f;
    standin::Place("ivtank", 6, {1030.0f, 0.0f, 1000.0f});
    // Turn the worm on through the saved state: the test mission's flag is bool 5.
    standin::SavedGame game = library->Save();
    std::vector<bool> bools = BlocksOf(game).bools;
    bools[5] = true;
    // The blocks end the stream in the order bools, floats, handles, ints, so the bools are fourth
    // from the end whatever the roster size.
    game.records[game.records.size() - 4] = standin::SaveRecord::Bools(bools);
    Reopen();
    library->Load(game);
    // 41 ticks carry the worm one step further, so 123 ticks give the three steps named here.
    library->Ticks(41 * 3);  // sign, strike, first explosion
    const standin::SavedGame midway = library->Save();
    // The int block is flat: the byte offset of wormState divided by the size of an int is the
    // index of its first element, and 1 more is this worm's. The check makes sure the save falls
    // in the middle of the sequence.
    ASSERT_EQ(BlocksOf(midway).ints[offsetof(TestInts, wormState) / sizeof(int) + 1], kWormExploding1);

    // Empties the host and then the library, so the strike position cannot survive in memory and
    // has to be found from the reloaded strike effect.
    standin::Reset();
    Reopen();
    library->Load(midway);
    standin::ClearJournal();
    library->Ticks(41 * 2);
    // The second and third explosions, at the floor height of 3 at which the strike was made.
    EXPECT_EQ(standin::JournalWith("BuildObject(\"sandexpl\", 15, (1030, 3, 1000))").size(), 2u);
    // The origin is where explosions would go if the unsaved position were used as it stands after
    // loading.
    EXPECT_TRUE(standin::JournalWith("BuildObject(\"sandexpl\", 15, (0, 0, 0))").empty());
}

}  // namespace
