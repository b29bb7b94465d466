// mission3_map.h -- the default map and session of mission 3 on the stand-in host, the index of
// every mission-3 field, and a test fixture that opens QV_m3 on that map.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "mission3.h"

// Block indices of mission 3's fields, for the harness: Int(M3_INT(nextWaveTick)),
// Handle(M3_HANDLE(refinery) + slot).
#define M3_INT(field) QV_BLOCK_INDEX(Mission3Ints, field)
#define M3_BOOL(field) QV_BLOCK_INDEX(Mission3Bools, field)
#define M3_FLOAT(field) QV_BLOCK_INDEX(Mission3Floats, field)
#define M3_HANDLE(field) QV_BLOCK_INDEX(Mission3Handles, field)

namespace qvtest {

// Every path mission 3 names, with one point each; "sandworm2" is the storm's patrol loop.
const std::vector<MapPoint>& Mission3Paths();
Vector Mission3Point(const std::string& path);  // point 0 of a path of the map

// Where the map's three keshmas stand, labelled "unnamed_keshma", placed in this order.
const std::vector<Vector>& Mission3Keshmas();

// The default session: one player on team 1 (local), offline, difficulty 3, no scoring
// switches; Velmorik players with their spawn points, team 2 allied Velmorik, Corvane teams 6
// to 8. The keshmas are placed too.
void LayMission3Map();

#if defined(QV_M3_LIBRARY)
// Opens QV_m3 (its path comes from the test program as QV_M3_LIBRARY) on the default map; a
// test changes the world before Start() or between calls.
class Mission3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        LayMission3Map();
    }

    // Opens the library and starts the mission afresh (entry 1); set-up runs on the first tick.
    MissionHarness& Start()
    {
        mission_ = std::make_unique<MissionHarness>(QV_M3_LIBRARY);
        mission_->Library().OnMissionStart();
        return *mission_;
    }

    // The mission after its first tick, with the journal cleared.
    MissionHarness& Started()
    {
        MissionHarness& m = Start();
        m.Ticks(1);
        m.ClearCalls();
        return m;
    }

    MissionHarness& mission() { return *mission_; }

    // Puts h into the handle field at `index` through a saved and loaded game, which renumbers
    // every object; returns h's number after the load.
    Handle WithHandleField(int index, Handle h)
    {
        LoadEdited(*mission_, [&](std::vector<int>&, std::vector<int>& handles) {
            handles.at(std::size_t(index)) = h;
        });
        mission_->ClearCalls();
        return mission_->HandleAt(index);
    }

    // The same for the float field at `index`.
    void WithFloatField(int index, float value)
    {
        LoadEditedFloats(*mission_, [&](std::vector<float>& floats) { floats.at(std::size_t(index)) = value; });
        mission_->ClearCalls();
    }

private:
    std::unique_ptr<MissionHarness> mission_;
};
#endif

}  // namespace qvtest
