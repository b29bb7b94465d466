// mission1_map.h -- the default map and session of mission 1 on the stand-in host, the index of
// every mission-1 field, and a test fixture that opens QV_m1 on that map.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "mission1.h"

// Block indices of mission 1's fields, for the harness: Int(M1_INT(nextWaveTick)),
// Bool(M1_BOOL(spawnpointSet) + team).
#define M1_INT(field) QV_BLOCK_INDEX(Mission1Ints, field)
#define M1_BOOL(field) QV_BLOCK_INDEX(Mission1Bools, field)
#define M1_FLOAT(field) QV_BLOCK_INDEX(Mission1Floats, field)
#define M1_HANDLE(field) QV_BLOCK_INDEX(Mission1Handles, field)

namespace qvtest {

// Every path mission 1 names, with one point each; "sandworm" is the storm's patrol loop.
const std::vector<MapPoint>& Mission1Paths();
Vector Mission1Point(const std::string& path);  // point 0 of a path of the map

// The default session: one player on team 1 (local), offline, difficulty 3, no scoring
// switches, no starting roster; Tulvashi players, Quenar teams 6 and 7, Velmorik team 11.
void LayMission1Map();

#if defined(QV_M1_LIBRARY)
// Opens QV_m1 (its path comes from the test program as QV_M1_LIBRARY) on the default map; a
// test changes the world before Start() or between calls.
class Mission1Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        standin::Reset();
        LayMission1Map();
    }

    // Opens the library and starts the mission afresh (entry 1); set-up runs on the first tick.
    MissionHarness& Start()
    {
        mission_ = std::make_unique<MissionHarness>(QV_M1_LIBRARY);
        mission_->Library().OnMissionStart();
        return *mission_;
    }

    MissionHarness& mission() { return *mission_; }

private:
    std::unique_ptr<MissionHarness> mission_;
};
#endif

}  // namespace qvtest
