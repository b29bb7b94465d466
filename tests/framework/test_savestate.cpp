// test_savestate.cpp -- saving a mission into the host's stream and loading it into a freshly
// loaded library.
#include <cstring>

#include "support.h"

namespace {

using standin::SaveRecord;
using SaveState = LoadedTestMission;

// Fills the host's string variables that describe a roster. Entries are numbered from 0 in the
// order given, so {"ivtank", "ivscout"} sets entry0 and entry1. The tests call it before
// OnMissionStart. Nothing is erased here: a shorter list after a longer one would leave the old
// tail in the map.
void SetRoster(std::initializer_list<const char*> entries)
{
    standin::World().stringVars["network.session.svar6"] = "roster";
    int i = 0;
    for (const char* entry : entries) {
        standin::World().stringVars["network.stratstarting.entry" + std::to_string(i++)] = entry;
    }
}

TEST_F(SaveState, NoStateWritesNothingAtAll)
{
    // A mission with a roster and three ticks behind it has something to save, so the empty record
    // list below is down to the no-state argument.
    SetRoster({"ivtank", "ivscout"});
    library->OnMissionStart();
    library->Ticks(3);
    EXPECT_TRUE(library->Save(true).records.empty());
}

TEST_F(SaveState, RecordsFollowTheRosterThenBoolsFloatsHandlesInts)
{
    SetRoster({"ivtank", "ivscout"});
    library->OnMissionStart();
    library->Ticks(3);
    const standin::SavedGame game = library->Save();
    // One count, one record for each of the two roster entries and four blocks: 1 + 2 + 4 = 7. The
    // block indices used below, 3 to 6, would shift with the roster size.
    ASSERT_EQ(game.records.size(), 7u);
    EXPECT_EQ(game.records[0].type, SaveRecord::Type::Int);
    EXPECT_EQ(game.records[0].AsInts(), std::vector<int>{2});
    EXPECT_EQ(game.records[1].type, SaveRecord::Type::Void);
    EXPECT_EQ(game.records[1].count, 16);
    // Reading the slot as a C string relies on a terminator within its 16 bytes.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(game.records[1].bytes.data())), "ivtank");
    EXPECT_EQ(game.records[3].type, SaveRecord::Type::Bool);
    EXPECT_EQ(game.records[3].count, BlockCount<TestBools>());
    EXPECT_EQ(game.records[4].type, SaveRecord::Type::Float);
    EXPECT_EQ(game.records[4].count, BlockCount<TestFloats>());
    EXPECT_EQ(game.records[5].type, SaveRecord::Type::Int);
    EXPECT_EQ(game.records[5].count, BlockCount<TestHandles>());
    EXPECT_EQ(game.records[6].type, SaveRecord::Type::Int);
    EXPECT_EQ(game.records[6].count, BlockCount<TestInts>());
}

TEST_F(SaveState, LoadIntoAFreshLibraryRestoresEveryElementAndRelinksHandles)
{
    // The repeated "ivtank" has to come back as an entry of its own. Three entries make 1 + 3 + 4
    // = 8 records.
    SetRoster({"ivtank", "ivscout", "ivtank"});
    library->OnMissionStart();
    library->Ticks(37);
    library->PlayerJoins(2, true, "second");
    const standin::SavedGame saved = library->Save();

    Reopen();
    standin::ClearJournal();
    const standin::LoadResult result = library->Load(saved);
    EXPECT_TRUE(result.loadState);
    EXPECT_TRUE(result.relinkHandles);
    EXPECT_EQ(standin::JournalWith("ConvertHandles(").size(), 1u);
    const standin::SavedGame again = library->Save();

    ASSERT_EQ(again.records.size(), saved.records.size());
    // Leaves out the last two records, handles and ints: of 8 records, k runs from 0 to 5. Handles
    // change on loading and cannot match byte for byte; ints are compared in decoded form below.
    // Adding 2 on the left keeps the unsigned size from wrapping.
    for (std::size_t k = 0; k + 2 < saved.records.size(); ++k) {
        EXPECT_EQ(again.records[k].bytes, saved.records[k].bytes) << "record " << k;
    }
    const Blocks before = BlocksOf(saved);
    const Blocks after = BlocksOf(again);
    EXPECT_EQ(after.ints, before.ints);
    EXPECT_TRUE(after.bools[0]);  // set-up does not run again
    ASSERT_EQ(after.handles.size(), before.handles.size());
    int live = 0;
    for (std::size_t k = 0; k < before.handles.size(); ++k) {
        // Zero means no object, so it must stay zero and not be moved by the relinking.
        if (before.handles[k] == 0) {
            EXPECT_EQ(after.handles[k], 0) << k;
            continue;
        }
        ++live;
        EXPECT_NE(after.handles[k], before.handles[k]) << k;
        // A relinked handle is the saved one plus a multiple of kLoadStride, so the remainder
        // gives the saved value back. This works only while saved handles are smaller than the
        // stride.
        EXPECT_EQ(after.handles[k] % standin::kLoadStride, before.handles[k]) << k;
    }
    // Without this floor, a save full of zero handles would pass the loop and prove nothing about
    // relinking.
    EXPECT_GE(live, 3);
}

TEST_F(SaveState, ALoadedGamePlaysOnAsIfNeverSaved)
{
    library->OnMissionStart();
    library->Ticks(40);
    const standin::SavedGame saved = library->Save();
    standin::ClearJournal();
    library->Ticks(60);
    const std::vector<std::string> unsaved = standin::Journal();

    // The host is emptied as well as the library, so the second run can build only on the saved
    // game.
    standin::Reset();
    Reopen();
    library->Load(saved);
    standin::ClearJournal();
    library->Ticks(60);
    // Only the loaded run has shifted handles, so only its journal is mapped back before the
    // comparison.
    EXPECT_EQ(standin::NormaliseHandles(standin::Journal()), unsaved);
}

TEST_F(SaveState, LoadWithNoStateReadsNothingAndStartsTheMissionAfresh)
{
    library->OnMissionStart();
    library->Ticks(12);
    const standin::SavedGame saved = library->Save();
    Reopen();
    standin::ClearJournal();
    library->Load(saved, true);
    EXPECT_GE(standin::JournalFind("ClearObjectives()"), 0);
    EXPECT_GE(standin::JournalFind("AddObjective(\"QV_test.otf\", -1, -1)"), 0);
    EXPECT_EQ(standin::JournalWith("ConvertHandles(").size(), 0u);

    // Taken before the tick below, while the state is still blank. Bool 0 is false too, so set-up
    // is still to come and that tick builds "stormy".
    const Blocks blank = Snapshot();
    for (int v : blank.ints) EXPECT_EQ(v, 0);
    for (bool v : blank.bools) EXPECT_FALSE(v);
    for (int v : blank.handles) EXPECT_EQ(v, 0);
    for (float v : blank.floats) EXPECT_EQ(v, 0.0f);

    standin::ClearJournal();
    library->OnTick();
    EXPECT_EQ(standin::JournalWith("BuildObject(\"stormy\"").size(), 1u);
}

// The count written to the stream, the number of 16-byte entries that really follow it, and the
// count the library should keep.
struct RosterCountCase {
    int savedCount;
    int entriesInStream;
    int loadedCount;
};

class RosterCount : public SaveState, public testing::WithParamInterface<RosterCountCase> {};

TEST_P(RosterCount, ASavedCountOutsideTheTableNeverWritesPastIt)
{
    library->OnMissionStart();
    library->Ticks(2);
    standin::SavedGame game = library->Save();
    // Replace the roster records with a count and that many entries.
    const RosterCountCase& c = GetParam();
    std::vector<SaveRecord> records;
    records.push_back(SaveRecord::Ints({c.savedCount}));
    for (int k = 0; k < c.entriesInStream; ++k) {
        std::vector<std::uint8_t> slot(16, 0);
        // Copies 15 characters, "ivtank" and nine X, so the name fills its slot and byte 15 keeps
        // the zero it was created with.
        std::memcpy(slot.data(), "ivtankXXXXXXXXXXXXXX", 15);
        records.push_back(SaveRecord::Bytes(slot));
    }
    // The four blocks are the stream's tail whatever the roster size, so they are found by
    // counting back from the end.
    const std::size_t blocks = game.records.size() - 4;
    records.insert(records.end(), game.records.begin() + blocks, game.records.end());
    game.records = records;

    Reopen();
    library->Load(game);
    const standin::SavedGame again = library->Save();
    ASSERT_FALSE(again.records.empty());
    EXPECT_EQ(again.records[0].AsInts(), std::vector<int>{c.loadedCount});
    EXPECT_EQ(again.records.size(), static_cast<std::size_t>(1 + c.loadedCount + 4));
    for (int k = 1; k <= c.loadedCount; ++k) {
        EXPECT_EQ(again.records[k].bytes[15], 0) << "entry " << k - 1 << " stays terminated";
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, RosterCount,
                         testing::Values(RosterCountCase{3, 3, 3}, RosterCountCase{32, 32, 32},
                                         RosterCountCase{40, 40, 32}, RosterCountCase{-5, 0, 0}));

TEST_F(SaveState, ALoadedRosterIsBuiltForAPlayerWhoJoinsLater)
{
    SetRoster({"ivtank", "ivscout"});
    standin::World().intVars["network.session.ivar7"] = 3;
    library->OnMissionStart();
    library->Ticks(2);
    const standin::SavedGame saved = library->Save();

    // With the roster variables gone from the host, the two objects built below can come only from
    // the saved entries.
    standin::World().stringVars.clear();
    Reopen();
    library->Load(saved);
    standin::ClearJournal();
    library->PlayerJoins(3, true, "late");
    EXPECT_EQ(standin::JournalWith("BuildObject(\"ivtank\", 3,").size(), 1u);
    EXPECT_EQ(standin::JournalWith("BuildObject(\"ivscout\", 3,").size(), 1u);
}

}  // namespace
