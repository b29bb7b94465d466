// mission4_map.h -- the default map and session of mission 4 on the stand-in host, the index of
// every mission-4 field, and a test fixture that opens QV_m4 on that map.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "mission1_map.h"
#include "mission4.h"

// Block indices of mission 4's fields, for the harness: Int(M4_INT(maulTurn)),
// Handle(M4_HANDLE(teamMcv) + team).
#define M4_INT(field) QV_BLOCK_INDEX(Mission4Ints, field)
#define M4_BOOL(field) QV_BLOCK_INDEX(Mission4Bools, field)
#define M4_FLOAT(field) QV_BLOCK_INDEX(Mission4Floats, field)
#define M4_HANDLE(field) QV_BLOCK_INDEX(Mission4Handles, field)

namespace qvtest {

// Every path mission 4's tests place something at, with one point each. The seven sand zones lie
// far apart; the players' base, the allied sites and the Corvane bases stand outside all of them.
const std::vector<MapPoint>& Mission4Paths();
Vector Mission4Point(const std::string& path);  // point 0 of a path of the map

// The default session: one player on team 1 (local), offline, difficulty 3; Velmorik teams 1
// to 5, Corvane teams 6 to 9.
void LayMission4Map();

// The journal line of a handle, as the stand-in writes it.
inline std::string H4(Handle h)
{
    return "#" + std::to_string(h);
}

#if defined(QV_M4_LIBRARY)
// QV_m4 on the default map. A test may change the world before StartAndSetUp, and may start
// afresh as often as it likes: the library is closed first, so each start has fresh globals.
class Mission4Test : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }

    void Restart()
    {
        mission_.reset();
        standin::Reset();
        LayMission4Map();
    }

    // Opens the library, starts the mission and runs the set-up tick (clock 0).
    MissionHarness& StartAndSetUp()
    {
        mission_.reset();
        mission_ = std::make_unique<MissionHarness>(QV_M4_LIBRARY);
        mission_->Library().OnMissionStart();
        mission_->Ticks(1);
        return *mission_;
    }

    MissionHarness& mission() { return *mission_; }

    int Clock() { return mission().Int(M4_INT(tick)); }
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
        const Vector p = Mission4Point(path);
        return Vector{p.x + dx, p.y, p.z + dz};
    }

    // A new MCV of the players, handed to the next allied team without one at the next upkeep.
    Handle HandOverMcv()
    {
        const Handle mcv = Build("hvmcv4", 1, Offset("pal1", 300.0f));
        RunUpTo(NextPass(61) + 1);
        return mcv;
    }

    // Puts the worm far from everything, so it stays idle unless a test brings prey.
    Handle IdleWorm()
    {
        const Handle worm = HandleField(M4_HANDLE(worm) + 1);
        standin::MoveTo(worm, kRemote);
        return worm;
    }

    static constexpr Vector kRemote{20000.0f, 0.0f, 20000.0f};

private:
    std::unique_ptr<MissionHarness> mission_;
};
#endif

}  // namespace qvtest
