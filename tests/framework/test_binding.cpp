// test_binding.cpp -- the export, its record and the 17 entry points, through a loaded library.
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

TEST_F(Binding, ASecondBindNeverCostsAWorldItsObject)
{
    library->OnMissionStart();
    library->Ticks(5);
    library->OnWorldSelected(1);
    library->Ticks(2);
    library->Bind();  // the active world reads 0 again; world 1's object stays active
    library->Ticks(1);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 3);

    library->OnWorldSelected(2);
    library->Ticks(4);
    library->OnWorldSelected(0);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 5);
    library->OnWorldSelected(1);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 3);
    library->OnWorldSelected(2);
    EXPECT_EQ(Snapshot().ints[kTestTickIndex], 4);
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

}  // namespace
