// mission4_map.h -- the default map and session of mission 4 on the stand-in host, the index of
// every mission-4 field, and a test fixture that opens QV_m4 on that map.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "harness.h"
#include "job_fixture.h"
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
struct Mission4Map {
    static const char* Library() { return QV_M4_LIBRARY; }
    static void Lay() { LayMission4Map(); }
    static Vector Point(const std::string& path) { return Mission4Point(path); }
    static constexpr int kTickIndex = M4_INT(tick);
};

// QV_m4 on the default map, with the jobs' helpers and mission 4's own.
class Mission4Test : public MissionJobTest<Mission4Map> {
protected:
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
};
#endif

}  // namespace qvtest
