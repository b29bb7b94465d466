// test_saveload.cpp -- mission 3's saved state: the four blocks at their sizes, the objective
// file a loaded game reloads, and the sky going on from its saved phase in a fresh library.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "mission3_map.h"

namespace qvtest {
namespace {

using Mission3SaveLoad = Mission3Test;

TEST_F(Mission3SaveLoad, TheSaveHoldsTheFourBlocksAtTheirSizes)
{
    MissionHarness& m = Started();
    const Snapshot& s = m.Snap();
    EXPECT_TRUE(s.roster.empty());
    EXPECT_EQ(s.bools.size(), 46u);
    EXPECT_EQ(s.floats.size(), 52u);
    EXPECT_EQ(s.handles.size(), 195u);
    EXPECT_EQ(s.ints.size(), 77u);
}

TEST_F(Mission3SaveLoad, ALoadedGameReloadsTheFirstMissionsObjectiveFileAndGoesOnWithTheSky)
{
    standin::SavedGame game;
    {
        // Closed before the load, so the loaded game meets a library opened afresh.
        standin::MissionLibrary first(QV_M3_LIBRARY);
        first.OnMissionStart();
        first.Ticks(401);  // past the restart window: the sky has stepped from 20
        game = first.Save();
    }
    const Snapshot saved = DecodeSnapshot(game.records);
    const float phase = saved.floats[M3_FLOAT(skyPhase)];
    ASSERT_LT(phase, 19.97f);

    standin::Reset();
    standin::MissionLibrary fresh(QV_M3_LIBRARY);
    fresh.Load(game);
    const std::vector<standin::Objective>& objectives = standin::World().objectives;
    ASSERT_FALSE(objectives.empty());
    EXPECT_EQ(objectives.back().file, "QV_m1.otf");

    // The next sky job (at tick 413) steps on from the saved phase.
    const int tick = saved.ints[M3_INT(tick)];
    ASSERT_EQ(tick, 401);
    standin::ClearJournal();
    for (int t = tick; t <= 413; ++t) fresh.OnTick();
    char elevation[64];
    std::snprintf(elevation, sizeof elevation, "IFace_ConsoleCmd(\"sprites.elev %f\", true)",
                  double(phase));
    EXPECT_EQ(LinesWith(standin::Journal(), elevation).size(), 2u);
    EXPECT_EQ(LinesWith(standin::Journal(), "weather.enable").size(), 1u);
}

}  // namespace
}  // namespace qvtest
