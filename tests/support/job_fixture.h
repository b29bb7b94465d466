// job_fixture.h -- a test fixture for a mission's periodic jobs: the library opened on its map,
// set-up done, ticks run up to a chosen clock value, one tick's journal taken alone, objects put
// in as the host reports them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace qvtest {

// Map names the mission's library and map: static const char* Library(), static void Lay(),
// static Vector Point(const std::string& path) and static constexpr int kTickIndex (the clock's
// index in the int block). A test may change the world before StartAndSetUp, and may start
// afresh as often as it likes: the library is closed first, so each start has fresh globals.
template <class Map>
class MissionJobTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }

    // Closes the library and lays a fresh world and map.
    void Restart()
    {
        mission_.reset();
        standin::Reset();
        Map::Lay();
    }

    // Opens the library, starts the mission and runs the set-up tick (clock 0).
    MissionHarness& StartAndSetUp()
    {
        mission_.reset();
        mission_ = std::make_unique<MissionHarness>(Map::Library());
        mission_->Library().OnMissionStart();
        mission_->Ticks(1);
        return *mission_;
    }

    MissionHarness& mission() { return *mission_; }

    int Clock() { return mission().Int(Map::kTickIndex); }
    int IntField(int index) { return mission().Int(index); }
    bool BoolField(int index) { return mission().Bool(index); }
    Handle HandleField(int index) { return mission().HandleAt(index); }

    // Runs ticks until the next one is the call made with the clock at `tick`.
    void RunUpTo(int tick)
    {
        const int now = Clock();
        ASSERT_LE(now, tick) << "the clock has passed " << tick;
        mission().Ticks(tick - now);
    }

    // Runs one tick and returns what the host saw during it.
    std::vector<std::string> RunOne()
    {
        mission().ClearCalls();
        mission().Ticks(1);
        return mission().Calls();
    }

    // The first clock value from now on that is a multiple of `period`.
    int NextPass(int period)
    {
        const int now = Clock();
        return (now + period - 1) / period * period;
    }

    // The call made with the clock at `tick`, alone.
    std::vector<std::string> RunTick(int tick)
    {
        RunUpTo(tick);
        return RunOne();
    }

    // The next call of a job of `period`, alone.
    std::vector<std::string> RunNextPass(int period) { return RunTick(NextPass(period)); }

    // A new object as the host reports it to the mission.
    Handle Build(const char* odf, TeamNumber team, const Vector& where)
    {
        return mission().Library().BuildAsHost(odf, team, where);
    }

    // Point 0 of a path of the map, moved by dx and dz.
    static Vector Offset(const std::string& path, float dx, float dz = 0.0f)
    {
        const Vector p = Map::Point(path);
        return Vector{p.x + dx, p.y, p.z + dz};
    }

private:
    std::unique_ptr<MissionHarness> mission_;
};

}  // namespace qvtest
