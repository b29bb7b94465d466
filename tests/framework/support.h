// support.h -- fixtures for the framework tests: the test mission as a loaded library, and the
// same mission linked into this program for tests that look inside the mission object.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "roster.h"
#include "standin.h"
#include "test_mission.h"

// A small map for the test mission.
inline void PlaceTestMap()
{
    standin::SetPath("spawn", {{100.0f, 0.0f, 100.0f}});
    standin::SetPath("spiceblow", {{-500.0f, 0.0f, -500.0f}});
    standin::SetPath("att82", {{1000.0f, 0.0f, 1000.0f}});
    standin::SetPath("inf4", {{2000.0f, 0.0f, 0.0f}});
}

// The test mission's block records in a saved game: bools, floats, handles, ints, after the
// roster's records.
struct Blocks {
    std::vector<bool> bools;
    std::vector<float> floats;
    std::vector<int> handles;
    std::vector<int> ints;
};

inline Blocks BlocksOf(const standin::SavedGame& game)
{
    Blocks blocks;
    const std::size_t n = game.records.size();
    if (n < 4) return blocks;
    blocks.bools = game.records[n - 4].AsBools();
    blocks.floats = game.records[n - 3].AsFloats();
    blocks.handles = game.records[n - 2].AsInts();
    blocks.ints = game.records[n - 1].AsInts();
    return blocks;
}

constexpr int kTestTickIndex = offsetof(TestInts, tick) / sizeof(int);
constexpr int kTestSetupRunsIndex = offsetof(TestInts, setupRuns) / sizeof(int);

// The test mission as the game loads it: a shared library opened by path.
class LoadedTestMission : public testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        PlaceTestMap();
        library = std::make_unique<standin::MissionLibrary>(QV_TEST_LIBRARY);
    }
    void TearDown() override { library.reset(); }

    // Opens the library afresh, as the game does for a saved game it loads.
    void Reopen()
    {
        library.reset();
        library = std::make_unique<standin::MissionLibrary>(QV_TEST_LIBRARY);
    }

    // The mission's fields by index, read through a save that leaves the journal as it was.
    Blocks Snapshot()
    {
        const std::size_t kept = standin::Journal().size();
        Blocks blocks = BlocksOf(library->Save());
        standin::TruncateJournal(kept);
        return blocks;
    }

    std::unique_ptr<standin::MissionLibrary> library;
};

// The test mission linked into this program and bound through the same export.
class InProcessMission : public testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        PlaceTestMap();
        ResetLibraryGlobals();
        library = std::make_unique<standin::MissionLibrary>(&GetMisnAPI);
    }
    void TearDown() override
    {
        library.reset();
        ResetLibraryGlobals();
    }

    TestMission& Mission() { return *static_cast<TestMission*>(g_activeMission); }

    // Starts the mission and runs its set-up tick.
    TestMission& Started()
    {
        library->OnMissionStart();
        library->OnTick();
        return Mission();
    }

    // What a freshly loaded library holds: no objects, zero globals.
    static void ResetLibraryGlobals()
    {
        ReleaseMissionObjects();
        g_activeWorld = 0;
        std::memset(g_startingRoster, 0, sizeof g_startingRoster);
        g_startingRosterCount = 0;
        g_startingRosterLoaded = false;
        for (Vector& p : g_wormStrikePos) p = Vector{0.0f, 0.0f, 0.0f};
    }

    std::unique_ptr<standin::MissionLibrary> library;
};
