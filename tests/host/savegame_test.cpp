// savegame_test.cpp -- saved games in the stand-in: the records of the save stream and the rules
// by which Read consumes them, the renumbered world of a load, and ConvertHandles.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "standin.h"

namespace {

using standin::MissionLibrary;
using standin::SavedGame;
using standin::SaveRecord;

// Starts and saves a probe, sometimes alters the saved game, and loads it into another library. A
// saved game carries typed stream records for the probe's own state and a copy of the world, and
// the tests change either part. Results are read from the probe's console lines, the restored
// world and the journal. Handles are renumbered on load, so saved 1 becomes 100001, and the
// probe's stored handles must go through ConvertHandles to follow.
class StandinSaveGame : public ::testing::Test {
protected:
    void SetUp() override { standin::Reset(); }

    // A probe started and saved; the library that saved it is closed again.
    static SavedGame StartAndSave()
    {
        MissionLibrary library(PROBE_MISSION_PATH);
        library.OnMissionStart();
        return library.Save();
    }

    // The front line shows the probe's state as read. The world is not reset between calls, so
    // callers using front() rely on no console line of an earlier load surviving.
    static std::vector<std::string> ConsoleAfterLoad(const SavedGame& game)
    {
        MissionLibrary library(PROBE_MISSION_PATH);
        standin::ClearJournal();
        library.Load(game);
        return standin::World().consoleLines;
    }
};

TEST_F(StandinSaveGame, SaveCapturesTheTypedRecordsInOrder)
{
    const SavedGame game = StartAndSave();
    // An assertion that stops the test, since the lines below index up to record 4.
    ASSERT_EQ(game.records.size(), 5u);
    EXPECT_EQ(game.records[0].type, SaveRecord::Type::Int);
    EXPECT_EQ(game.records[0].AsInts(), std::vector<int>{3});
    EXPECT_EQ(game.records[1].AsInts(), (std::vector<int>{1, 2, 999}));
    EXPECT_EQ(game.records[2].type, SaveRecord::Type::Bool);
    EXPECT_EQ(game.records[2].AsBools(), std::vector<bool>{true});
    EXPECT_EQ(game.records[3].type, SaveRecord::Type::Float);
    EXPECT_EQ(game.records[3].AsFloats(), std::vector<float>{2.5f});
    EXPECT_EQ(game.records[4].type, SaveRecord::Type::Void);
    EXPECT_EQ(game.records[4].count, 16);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(game.records[4].bytes.data())), "svtrike");
    EXPECT_TRUE(game.saveResult);

    MissionLibrary library(PROBE_MISSION_PATH);
    EXPECT_TRUE(library.Save(true).records.empty());
}

TEST_F(StandinSaveGame, StreamCallsOutsideSavingAndLoadingAnswerFalse)
{
    int value = 5;
    // No library is saving or loading here, so both calls fail, and the failed Read leaves the
    // caller's 5 untouched.
    EXPECT_FALSE(Write(&value, 1));
    EXPECT_FALSE(Read(&value, 1));
    EXPECT_EQ(value, 5);
}

struct RecordFault {
    const char* what;
    std::function<void(std::vector<SaveRecord>&)> change;
    const char* state;  // the probe's view after LoadState
};

TEST_F(StandinSaveGame, EachReadTakesTheNextRecordAndCopiesOnlyAMatchingOne)
{
    // A value of -7, false or "unread" is what the probe holds when a Read copies nothing. A
    // mismatched record is still used up: with a float in place of the first int, that value stays
    // -7 but the handles after it arrive intact. A count must match exactly, so 15 bytes do not
    // fill a name of 16. A bool byte of 2 reads as true, and a surplus record is ignored.
    const RecordFault faults[] = {
        {"intact", [](auto&) {}, "state 3 #1 #2 #999 true 2.5 svtrike"},
        {"truncated after two", [](auto& r) { r.resize(2); }, "state 3 #1 #2 #999 false -7 unread"},
        {"first of another type", [](auto& r) { r[0] = SaveRecord::Floats({3.0f}); },
         "state -7 #1 #2 #999 true 2.5 svtrike"},
        {"handles of another count", [](auto& r) { r[1] = SaveRecord::Ints({1, 2}); },
         "state 3 #-7 #-7 #-7 true 2.5 svtrike"},
        {"name of 15 bytes", [](auto& r) { r[4] = SaveRecord::Bytes(std::vector<std::uint8_t>(15, 'x')); },
         "state 3 #1 #2 #999 true 2.5 unread"},
        {"bool byte 2", [](auto& r) { r[2].bytes[0] = 2; }, "state 3 #1 #2 #999 true 2.5 svtrike"},
        {"one appended", [](auto& r) { r.push_back(SaveRecord::Ints({8})); },
         "state 3 #1 #2 #999 true 2.5 svtrike"},
    };
    const SavedGame saved = StartAndSave();
    for (const RecordFault& fault : faults) {
        SCOPED_TRACE(fault.what);
        // Each fault alters a fresh copy, so the faults do not add up.
        SavedGame game = saved;
        fault.change(game.records);
        const std::vector<std::string> console = ConsoleAfterLoad(game);
        ASSERT_FALSE(console.empty());
        EXPECT_EQ(console.front(), fault.state);
    }
}

TEST_F(StandinSaveGame, LoadRenumbersTheWorldAndConvertHandlesMapsSavedHandles)
{
    SavedGame game = StartAndSave();
    // Old handles are planted in an object's target, a team's user target and a team slot, to show
    // that the load rewrites references inside the world as well.
    game.world.objects.at(2).target = 1;
    game.world.teams[1].userTarget = 2;
    game.world.teamSlots[{11, 6}] = 1;

    MissionLibrary library(PROBE_MISSION_PATH);
    const standin::LoadResult result = library.Load(game);
    EXPECT_TRUE(result.loadState);
    EXPECT_TRUE(result.relinkHandles);
    EXPECT_EQ(standin::Find(1), nullptr);
    ASSERT_NE(standin::Find(100001), nullptr);
    EXPECT_EQ(standin::Object(100001).odf, "hbcony");
    EXPECT_EQ(standin::Object(100002).target, 100001);
    EXPECT_EQ(GetUserTarget(1), 100002);
    EXPECT_EQ(GetObjectByTeamSlot(11, 6), 100001);
    // The saved 1 and 2 become the restored objects; 999 named no object and becomes 0.
    EXPECT_EQ(standin::World().consoleLines.back(), "handles #100001 #100002 #0");
    EXPECT_EQ(BuildObject("avtrike", 6, "cony5"), 100003);  // numbered after the restored ones

    // Only handles from the saved game are mapped. The already converted 100001 becomes 0, so
    // converting the same array twice would lose its handles; the call still answers true.
    int handles[] = {100001, 0, 1, 2};
    EXPECT_TRUE(ConvertHandles(handles, 4));
    EXPECT_EQ(handles[0], 0);
    EXPECT_EQ(handles[1], 0);
    EXPECT_EQ(handles[2], 100001);
    EXPECT_EQ(handles[3], 100002);
}

TEST_F(StandinSaveGame, ALoadedRunMatchesARunNeverSavedOnceHandlesAreNormalised)
{
    // The inner scope closes the first library before the world is reset for the saved run.
    std::vector<std::string> neverSaved;
    {
        MissionLibrary library(PROBE_MISSION_PATH);
        library.OnMissionStart();
        standin::ClearJournal();
        library.Ticks(2);
        neverSaved = standin::Journal();
    }
    standin::Reset();
    const SavedGame game = StartAndSave();
    MissionLibrary library(PROBE_MISSION_PATH);
    library.Load(game);
    standin::ClearJournal();
    library.Ticks(2);
    // The raw journals must differ, because the loaded run names objects from 100001 up; otherwise
    // the normalised comparison below would prove nothing.
    EXPECT_NE(standin::Journal(), neverSaved);
    EXPECT_EQ(standin::NormaliseHandles(standin::Journal()), neverSaved);
}

TEST_F(StandinSaveGame, ASecondLoadRenumbersFromTheFirstLoadsHandles)
{
    SavedGame second;
    {
        MissionLibrary library(PROBE_MISSION_PATH);
        // The argument is evaluated first, so another library starts, saves and closes while this
        // one is already loaded.
        library.Load(StartAndSave());
        library.OnTick();  // builds #3
        second = library.Save();
    }
    // The third handle, 999, became 0 in the first load and is saved as 0 from then on.
    EXPECT_EQ(second.records[1].AsInts(), (std::vector<int>{100001, 100002, 0}));
    MissionLibrary library(PROBE_MISSION_PATH);
    library.Load(second);
    // The second load adds 100000 again: 100001 becomes 200001, and the object built by the tick,
    // saved as 100003, becomes 200003.
    EXPECT_NE(standin::Find(200001), nullptr);
    EXPECT_NE(standin::Find(200003), nullptr);
    EXPECT_EQ(standin::World().consoleLines.back(), "handles #200001 #200002 #0");
    EXPECT_EQ(BuildObject("avtrike", 6, "cony5"), 200004);
}

TEST_F(StandinSaveGame, LoadWithoutStateStillRestoresTheRenumberedWorld)
{
    MissionLibrary library(PROBE_MISSION_PATH);
    // With true passed both entries still run and succeed, but the probe neither reads a record
    // nor converts a handle. It keeps its load-time values while the objects return under new
    // numbers.
    const standin::LoadResult result = library.Load(StartAndSave(), true);
    EXPECT_TRUE(result.loadState);
    EXPECT_TRUE(result.relinkHandles);
    EXPECT_EQ(standin::JournalFind("Read("), -1);
    EXPECT_EQ(standin::JournalFind("ConvertHandles("), -1);
    EXPECT_EQ(standin::World().consoleLines.front(), "state -7 #-7 #-7 #-7 false -7 unread");
    EXPECT_NE(standin::Find(100002), nullptr);
}

}  // namespace
