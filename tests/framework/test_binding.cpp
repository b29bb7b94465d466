// test_binding.cpp -- the export, its record and the 17 entry points, through a loaded library;
// the world table's objects in this program, where their lifetimes can be seen.
#include <cstring>

#include "support.h"

namespace {

using Binding = LoadedTestMission;

TEST_F(Binding, RecordHoldsTheLibrarysCopyTheTagsAndEveryEntry)
{
    const MissionExports* record = library->Exports();
    ASSERT_NE(record, nullptr);
    const auto* words = reinterpret_cast<const std::uintptr_t*>(record);
    EXPECT_EQ(words[1], 0x4C89322Du);
    EXPECT_EQ(words[2], 0x7E475348u);
    // Word 0 is the library's own copy of the host's record, not the host's record itself.
    ASSERT_NE(record->services, nullptr);
    EXPECT_NE(record->services, &library->Services());
    EXPECT_EQ(std::memcmp(record->services, &library->Services(), sizeof(HostServices)), 0);
    for (int i = 1; i <= kMissionEntryCount; ++i) EXPECT_NE(words[2 + i], 0u) << "entry " << i;
}

TEST_F(Binding, SecondBindRebuildsTheRecordAndKeepsTheActiveObject)
{
    library->OnMissionStart();
    library->Ticks(5);
    const MissionExports* first = library->Exports();
    EXPECT_EQ(library->Bind(), first);
    library->Ticks(2);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 7);
    EXPECT_EQ(Snapshot().ints[kTestSetupRunsIndex], 1);
}

TEST_F(Binding, EntriesWithoutAMissionObjectTouchNothingAndGiveTheBaseAnswers)
{
    const Handle player = standin::Place("ivtank", 1, {0, 0, 0});
    standin::Object(player).userOfTeam = 1;
    const Handle other = standin::Place("ivtank", 6, {0, 0, 0});
    standin::ClearJournal();

    EXPECT_TRUE(library->SaveState(false));
    EXPECT_TRUE(library->RelinkHandles(false));
    library->OnObjectCreated(other);
    library->OnObjectRemoved(other);
    library->OnTick();
    library->OnMissionEnd();
    EXPECT_FALSE(library->OnPlayerJoined(1, 2, true));
    library->OnHostNotice(4);
    EXPECT_EQ(library->OnSelfLoss(other), 0);
    EXPECT_EQ(library->OnObjectKilled(player, other), 0);
    EXPECT_EQ(library->OnObjectKilled(other, player), 2);
    EXPECT_EQ(library->OnOccupantKilled(player, other), 1);
    EXPECT_EQ(library->OnOccupantKilled(other, player), 2);
    EXPECT_STREQ(library->PickPlayerVehicle(1), "player");
    library->OnHostEventA(1);
    library->OnHostEventB(1);

    // Only the base answers' own question reached the host; nothing was built or written.
    for (const std::string& line : standin::Journal()) {
        if (line.rfind("> ", 0) == 0) continue;
        EXPECT_EQ(line.rfind("IsPlayer(", 0), 0u) << line;
    }
    EXPECT_TRUE(library->Save().records.empty());
}

TEST_F(Binding, StartWithAnObjectActiveCreatesNothingNew)
{
    library->OnMissionStart();
    library->Ticks(3);
    library->OnMissionStart();
    library->Ticks(1);
    const Blocks blocks = Snapshot();
    EXPECT_EQ(blocks.ints[kTestTickIndex], 4);
    EXPECT_EQ(blocks.ints[kTestSetupRunsIndex], 1);
}

TEST_F(Binding, LoadWithNoObjectCreatesOneAndLoadsIntoIt)
{
    standin::ClearJournal();
    EXPECT_TRUE(library->LoadState(true));
    EXPECT_GE(standin::JournalFind("ClearObjectives()"), 0);
    EXPECT_GE(standin::JournalFind("AddObjective(\"QV_test.otf\", -1, -1)"), 0);
    library->OnTick();
    EXPECT_EQ(standin::JournalWith("BuildObject(\"stormy\"").size(), 1u);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 1);
}

TEST_F(Binding, EachWorldKeepsItsOwnObject)
{
    library->OnMissionStart();
    library->Ticks(5);

    standin::ClearJournal();
    library->OnWorldSelected(1);  // never visited: a fresh object, set up on its first tick
    library->Ticks(2);
    EXPECT_EQ(standin::JournalWith("BuildObject(\"stormy\"").size(), 1u);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 2);

    library->OnWorldSelected(0);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 5);
    library->OnWorldSelected(0);  // the same world: parked and taken back
    library->Ticks(1);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 6);

    library->OnWorldSelected(1);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 2);
}

TEST_F(Binding, WorldOutsideTheTableChangesNothing)
{
    library->OnMissionStart();
    library->Ticks(4);
    for (int world : {3, -1, 1000000}) {
        standin::ClearJournal();
        library->OnWorldSelected(world);
        EXPECT_EQ(standin::Journal().size(), 1u) << world;  // only the entry's own line
        EXPECT_EQ(Snapshot().ints[kTestTickIndex], 4) << world;
    }
}

TEST_F(Binding, EndDestroysTheObjectAndClearsItFromTheWorldTable)
{
    library->OnMissionStart();
    library->Ticks(3);
    library->OnWorldSelected(1);
    library->Ticks(1);
    library->OnWorldSelected(0);  // table: world 0 and world 1 each hold an object
    library->OnMissionEnd();      // destroys world 0's object

    EXPECT_TRUE(library->Save().records.empty());  // no object is active

    library->OnWorldSelected(1);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 1);
    standin::ClearJournal();
    library->OnWorldSelected(0);  // its entry was cleared: a fresh object, not the destroyed one
    library->OnTick();
    EXPECT_EQ(standin::JournalWith("BuildObject(\"stormy\"").size(), 1u);

    library->OnMissionEnd();
    standin::ClearJournal();
    library->OnMissionStart();
    library->OnTick();
    EXPECT_EQ(standin::JournalWith("BuildObject(\"stormy\"").size(), 1u);
}

// After a second bind the active world reads 0 while world 0 holds its own object; an object
// started then is parked in world 0's entry, and the one it displaces, which no world can select
// any more, is freed. Under the sanitizer build a lost object fails the run.
TEST_F(Binding, AnEndedWorldsSuccessorTakesWorldZerosEntryAndNoObjectIsLost)
{
    library->OnMissionStart();
    library->Ticks(5);
    for (int round = 0; round < 3; ++round) {
        library->OnWorldSelected(2);
        library->Ticks(2);
        library->Bind();
        library->OnMissionEnd();  // ends world 2's object; world 0 still holds its own
        if (round % 2 == 0) {
            library->OnMissionStart();
        } else {
            EXPECT_TRUE(library->LoadState(true));
        }
        library->Ticks(3);
        library->OnWorldSelected(1);  // the new object is parked in world 0's entry
        library->Ticks(1);
        EXPECT_EQ(Snapshot().ints[kTestTickIndex], round + 1);
        library->OnWorldSelected(0);
        EXPECT_EQ(Snapshot().ints[kTestTickIndex], 3) << round;
    }
    Reopen();
    EXPECT_TRUE(library->Save().records.empty());
}

TEST_F(Binding, ObjectsParkedInOtherWorldsAreFreedWhenTheLibraryUnloads)
{
    // Under the sanitizer build a leaked mission object fails the run.
    library->OnMissionStart();
    library->OnWorldSelected(1);
    library->OnTick();
    library->OnWorldSelected(2);
    library->OnTick();
    Reopen();
    EXPECT_TRUE(library->Save().records.empty());
}

using WorldTable = InProcessMission;

// A second bind made in world 1, which was never left: the active world reads 0, world 0's entry
// holds world 0's earlier object and world 1's is empty.
TEST_F(WorldTable, ASecondBindInWorldOneParksTheActiveObjectInWorldZero)
{
    library->OnMissionStart();
    library->Ticks(5);
    library->OnWorldSelected(1);
    library->Ticks(20);
    const standin::SavedGame game = library->Save();
    library->Ticks(7);
    library->Bind();
    library->Load(game);  // into the active object: world 1's, back at tick 20
    MissionBase* const loaded = g_activeMission;
    ASSERT_EQ(TestMission::liveObjects, 2);

    // Parked in world 0's entry and taken straight back; world 0's earlier object, which no
    // entry holds any more, is freed at once.
    library->OnWorldSelected(0);
    EXPECT_EQ(g_activeMission, loaded);
    EXPECT_EQ(TestMission::liveObjects, 1);
    library->Ticks(1);
    EXPECT_EQ(Mission().ints.tick, 21);
    EXPECT_EQ(Mission().ints.setupRuns, 1);

    // World 1's entry was never written: a fresh object, set up on its first tick.
    standin::ClearJournal();
    library->OnWorldSelected(1);
    EXPECT_NE(g_activeMission, loaded);
    EXPECT_EQ(TestMission::liveObjects, 2);
    library->Ticks(3);
    EXPECT_EQ(standin::JournalWith("BuildObject(\"stormy\"").size(), 1u);
    EXPECT_EQ(Mission().ints.tick, 3);
    MissionBase* const worldOne = g_activeMission;

    // Ending the loaded object clears world 0's entry: world 0 starts afresh, world 1 keeps its own.
    library->OnWorldSelected(0);
    EXPECT_EQ(Mission().ints.tick, 21);
    library->OnMissionEnd();
    EXPECT_EQ(TestMission::liveObjects, 1);
    standin::ClearJournal();
    library->OnWorldSelected(0);
    library->Ticks(2);
    EXPECT_EQ(standin::JournalWith("BuildObject(\"stormy\"").size(), 1u);
    EXPECT_EQ(Mission().ints.tick, 2);
    library->OnWorldSelected(1);
    EXPECT_EQ(g_activeMission, worldOne);
    EXPECT_EQ(Mission().ints.tick, 3);
    EXPECT_EQ(TestMission::liveObjects, 2);

    ReleaseMissionObjects();
    EXPECT_EQ(TestMission::liveObjects, 0);
}

// The same bind, then an end before any switch.
TEST_F(WorldTable, AnEndRightAfterASecondBindLeavesWorldZeroAFreshObject)
{
    library->OnMissionStart();
    library->Ticks(5);
    library->OnWorldSelected(1);
    library->Ticks(2);
    library->Bind();
    library->OnMissionEnd();  // ends world 1's object; world 0's earlier one is still held
    EXPECT_EQ(TestMission::liveObjects, 1);

    // World 0's entry takes the null active object: its earlier object is freed, a fresh one
    // is made and set up on its first tick.
    standin::ClearJournal();
    library->OnWorldSelected(0);
    EXPECT_EQ(TestMission::liveObjects, 1);
    library->OnTick();
    EXPECT_EQ(standin::JournalWith("BuildObject(\"stormy\"").size(), 1u);
    EXPECT_EQ(Mission().ints.tick, 1);

    library->OnWorldSelected(1);  // world 1's object was ended: a fresh one
    EXPECT_EQ(Mission().ints.tick, 0);
    EXPECT_EQ(TestMission::liveObjects, 2);

    ReleaseMissionObjects();
    EXPECT_EQ(TestMission::liveObjects, 0);
}

// A bind in world 1 after world 1 was left once: world 0's entry then takes world 1's object,
// which both entries hold. Switching and ending free each object once.
TEST_F(WorldTable, AnObjectHeldInTwoEntriesIsFreedOnce)
{
    for (const bool endIt : {false, true}) {
        SCOPED_TRACE(endIt ? "ended" : "unloaded");
        library->OnMissionStart();
        library->OnWorldSelected(1);
        library->Ticks(4);
        library->OnWorldSelected(0);
        library->OnWorldSelected(1);
        MissionBase* const worldOne = g_activeMission;
        library->Bind();
        library->OnWorldSelected(0);
        EXPECT_EQ(g_worldMissions[0], worldOne);
        EXPECT_EQ(g_worldMissions[1], worldOne);
        EXPECT_EQ(TestMission::liveObjects, 1);

        library->OnWorldSelected(2);  // world 0's entry keeps the same object: nothing is freed
        EXPECT_EQ(TestMission::liveObjects, 2);
        library->OnWorldSelected(1);
        EXPECT_EQ(Mission().ints.tick, 4);
        if (endIt) {
            library->OnMissionEnd();
            EXPECT_EQ(g_worldMissions[0], nullptr);
            EXPECT_EQ(g_worldMissions[1], nullptr);
            EXPECT_EQ(TestMission::liveObjects, 1);
        }
        ResetLibraryGlobals();  // frees what is held, as an unload does
        EXPECT_EQ(TestMission::liveObjects, 0);
    }
}

}  // namespace
