// jobs_fixture.h -- a mission-1 fixture for the periodic jobs: set-up done, ticks run up to a
// chosen clock value, one tick's journal taken alone, objects put in as the host reports them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "mission1_map.h"

namespace qvtest {

// QV_m1 on the default map. A test may change the world before StartAndSetUp, and may start
// afresh as often as it likes: the library is closed first, so each start has fresh globals.
class Mission1JobTest : public ::testing::Test {
protected:
    void SetUp() override { Restart(); }

    // Closes the library and lays a fresh world and map.
    void Restart()
    {
        mission_.reset();
        standin::Reset();
        LayMission1Map();
    }

    // Opens the library, starts the mission and runs the set-up tick (clock 0).
    MissionHarness& StartAndSetUp()
    {
        mission_.reset();
        mission_ = std::make_unique<MissionHarness>(QV_M1_LIBRARY);
        mission_->Library().OnMissionStart();
        mission_->Ticks(1);
        return *mission_;
    }

    MissionHarness& mission() { return *mission_; }

    int Clock() { return mission().Int(M1_INT(tick)); }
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

    // A new object as the host reports it to the mission.
    Handle Build(const char* odf, TeamNumber team, const Vector& where)
    {
        return mission().Library().BuildAsHost(odf, team, where);
    }

    // Whether the object is in the world and not removed.
    static bool Stands(Handle h)
    {
        const standin::ObjectState* object = standin::Find(h);
        return object != nullptr && object->around;
    }

    // The next answers of a host query, any number of them.
    static void ScriptAnswers(const std::string& query, const std::vector<Handle>& answers)
    {
        for (const Handle answer : answers) standin::Script(query, {answer});
    }

    // Point 0 of a path of the map, moved by dx and dz.
    static Vector Offset(const std::string& path, float dx, float dz = 0.0f)
    {
        const Vector p = Mission1Point(path);
        return Vector{p.x + dx, p.y, p.z + dz};
    }

private:
    std::unique_ptr<MissionHarness> mission_;
};

// The journal line of a handle, as the stand-in writes it.
inline std::string H(Handle h)
{
    return "#" + std::to_string(h);
}

}  // namespace qvtest
