// jobs_fixture.h -- a mission-3 fixture for the periodic jobs: set-up done, ticks run up to a
// chosen clock value, one tick's journal taken alone, objects put in as the host reports them.
#pragma once

#include <string>
#include <vector>

#include "mission3_map.h"

namespace qvtest {

class Mission3JobTest : public Mission3Test {
protected:
    // Opens the library, starts the mission and runs the set-up tick (clock 0).
    MissionHarness& StartAndSetUp()
    {
        MissionHarness& m = Start();
        m.Ticks(1);
        return m;
    }

    int Clock() { return mission().Int(M3_INT(tick)); }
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

    // The call made with the clock at `tick`, alone: what the host saw during it.
    std::vector<std::string> RunTick(int tick)
    {
        RunUpTo(tick);
        mission().ClearCalls();
        mission().Ticks(1);
        return mission().Calls();
    }

    // A new object as the host reports it to the mission.
    Handle Build(const char* odf, TeamNumber team, const Vector& where)
    {
        return mission().Library().BuildAsHost(odf, team, where);
    }

    static bool Stands(Handle h)
    {
        const standin::ObjectState* object = standin::Find(h);
        return object != nullptr && object->around;
    }

    // Point 0 of a path of the map, moved by dx and dz.
    static Vector Offset(const std::string& path, float dx, float dz = 0.0f)
    {
        const Vector p = Mission3Point(path);
        return Vector{p.x + dx, p.y, p.z + dz};
    }

    static std::size_t Count(const std::vector<std::string>& lines, const std::string& text)
    {
        return LinesWith(lines, text).size();
    }
};

inline std::string H(Handle h) { return "#" + std::to_string(h); }

}  // namespace qvtest
