// continuity.h -- save-and-load continuity: one scenario played twice, once straight through and
// once saved at a chosen tick and loaded into a freshly opened library, and the two journals
// from the save point on compared line for line apart from the handle values.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "harness.h"

namespace qvtest {

// The mission under test: its library, its map and the clock's index in its int block.
struct ContinuityMission {
    std::string library;
    void (*layMap)();
    int tickIndex;
};

// One session of a mission, with its clock counted alongside.
class ContinuitySession {
public:
    // A fresh start: a new world, the map, the library opened and entry 1.
    explicit ContinuitySession(const ContinuityMission& mission);
    // A saved game loaded into a freshly opened library; the world comes only from the save.
    ContinuitySession(const ContinuityMission& mission, const standin::SavedGame& game);

    standin::MissionLibrary& Library() { return *library_; }
    int Clock() const { return clock_; }
    void RunTo(int tick);

    // The mission's blocks now; the save's own journal lines are taken out again.
    Snapshot Fields();

private:
    std::unique_ptr<standin::MissionLibrary> library_;
    int clock_ = 0;
};

// The world's object of that handle, standing; null otherwise.
const standin::ObjectState* Standing(const standin::WorldState& world, Handle h);

// The object that is the player unit of `team` now; 0 without one.
Handle PlayerUnitOf(TeamNumber team);

// The two runs of a scenario, from the save point on.
struct ContinuityRuns {
    standin::SavedGame game;              // what the save held
    std::vector<std::string> neverSaved;  // journal of the run never saved, handles normalised
    std::vector<std::string> loaded;      // journal of the loaded run, handles normalised
    Snapshot neverSavedEnd;               // the fields at the end of each run; handle lines
    Snapshot loadedEnd;                   // below compare the handle blocks
    std::vector<std::string> neverSavedEndHandles;
    std::vector<std::string> loadedEndHandles;
};

// Plays `arrange` from a fresh start up to `saveTick`, then `playOn(session, saveTick)`; once
// straight on, once after a save and a load into a freshly opened library. Handles of objects
// gone before the save (the host converts them to 0 on loading) read #0 in the run never saved.
ContinuityRuns PlayBothWays(const ContinuityMission& mission,
                            const std::function<void(ContinuitySession&)>& arrange, int saveTick,
                            const std::function<void(ContinuitySession&, int from)>& playOn);

// The same for a save point of a mission's table: `point.arrange(session, point)` leads up to
// `point.saveTick`, and `point.expectAtSave(point, snapshot, world)` checks that the mission
// really was in the intended state when it was saved.
template <class Point>
ContinuityRuns PlayBothWaysAt(const ContinuityMission& mission, const Point& point,
                              const std::function<void(ContinuitySession&, int from)>& playOn)
{
    ContinuityRuns runs = PlayBothWays(
        mission, [&point](ContinuitySession& s) { point.arrange(s, point); }, point.saveTick, playOn);
    const Snapshot atSave = DecodeSnapshot(runs.game.records);
    EXPECT_EQ(atSave.ints.at(std::size_t(mission.tickIndex)), point.saveTick);
    point.expectAtSave(point, atSave, runs.game.world);
    return runs;
}

// Passes when both runs end with the same fields, the handles compared as in the journals.
::testing::AssertionResult SameFieldsAtTheEnd(const ContinuityRuns& runs);

// Passes when the worm's strike effect stands at x and on the floor height of the world (set
// apart from the victim's height), so the explosions still to come go off there.
::testing::AssertionResult StrikeStandsAt(const standin::WorldState& world, Handle strike, float x, float floor);

// Passes when both journals hold the same lines; the failure shows the first difference.
::testing::AssertionResult SameLines(const std::vector<std::string>& neverSaved,
                                     const std::vector<std::string>& loaded);

}  // namespace qvtest
