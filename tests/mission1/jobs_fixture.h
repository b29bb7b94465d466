// jobs_fixture.h -- a mission-1 fixture for the periodic jobs: set-up done, ticks run up to a
// chosen clock value, one tick's journal taken alone, objects put in as the host reports them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "job_fixture.h"
#include "mission1_map.h"

namespace qvtest {

struct Mission1Map {
    static const char* Library() { return QV_M1_LIBRARY; }
    static void Lay() { LayMission1Map(); }
    static Vector Point(const std::string& path) { return Mission1Point(path); }
    static constexpr int kTickIndex = M1_INT(tick);
};

// QV_m1 on the default map, with the jobs' helpers.
class Mission1JobTest : public MissionJobTest<Mission1Map> {
protected:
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
};

// The journal line of a handle, as the stand-in writes it.
inline std::string H(Handle h)
{
    return "#" + std::to_string(h);
}

}  // namespace qvtest
