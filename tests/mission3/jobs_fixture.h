// jobs_fixture.h -- the mission-3 fixture for the periodic jobs: the shared job fixture on QV_m3
// and its default map, with a few journal helpers.
#pragma once

#include <string>
#include <vector>

#include "job_fixture.h"
#include "mission3_map.h"

namespace qvtest {

struct Mission3Map {
    static const char* Library() { return QV_M3_LIBRARY; }
    static void Lay() { LayMission3Map(); }
    static Vector Point(const std::string& path) { return Mission3Point(path); }
    static constexpr int kTickIndex = M3_INT(tick);
};

class Mission3JobTest : public MissionJobTest<Mission3Map> {
protected:
    // The call after whose clock step the radar job runs next: it runs on multiples of 53 of
    // the advanced clock.
    int NextRadarCall() { return (Clock() + 53) / 53 * 53 - 1; }

    // A player of team 1 targets the enemy radar and the radar job starts the MCV phase; the
    // journal of that call is left in the harness. Returns the MCV.
    Handle SendMcv()
    {
        standin::World().teams[1].userTarget = HandleField(M3_HANDLE(enemyRadar));
        RunTick(NextRadarCall());
        const Handle mcv = HandleField(M3_HANDLE(playerMcv));
        EXPECT_NE(mcv, 0);
        return mcv;
    }

    static bool Stands(Handle h)
    {
        const standin::ObjectState* object = standin::Find(h);
        return object != nullptr && object->around;
    }

    static std::size_t Count(const std::vector<std::string>& lines, const std::string& text)
    {
        return LinesWith(lines, text).size();
    }
};

// The journal line of a handle, as the stand-in writes it.
inline std::string H(Handle h) { return "#" + std::to_string(h); }

}  // namespace qvtest
