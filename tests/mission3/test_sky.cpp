// test_sky.cpp -- mission 3's day-to-night sky: the frozen sky's commands, the restart before
// tick 140, the whole cycle from day to night with the stars once, and night as the end.
#include <cstdio>
#include <string>
#include <vector>

#include "mission3_map.h"

namespace qvtest {
namespace {

class Mission3Sky : public Mission3Test {
protected:
    float Phase() { return mission().Float(M3_FLOAT(skyPhase)); }

    // One spawn of team 2 steps the sky once; returns the console commands of that step.
    std::vector<std::string> SpawnStep()
    {
        standin::World().consoleCommands.clear();
        mission().Library().PlayerJoins(2, true);
        return standin::World().consoleCommands;
    }

    // The phase after n steps from 20, each a float widened to double, less 0.03, stored back.
    static float PhaseAfter(int n, float p = 20.0f)
    {
        for (int k = 0; k < n; ++k) p = static_cast<float>(double(p) - 0.03);
        return p;
    }
};

TEST_F(Mission3Sky, AFrozenSkySendsTheDuskSettingsThenOneEveningStep)
{
    standin::World().ifaceInts["weather.enable"] = 1;
    MissionHarness& m = Start();
    m.Ticks(1);  // the local spawn's step; the tick's job no longer runs
    const std::vector<std::string> expected = {
        "sky.fogColor 110 49 26", "sun.color 150 71 43", "sky.ambientColor 64 50 36",
        "sprites.select 0", "sprites.size 9", "sprites.elev 2.000000", "sprites.color 170 58 48 250",
        "sprites.select 1", "sprites.color 250 200 120 8", "sprites.elev 2.000000", "sun.angle 92",
        "sky.fogColor 109 48 25", "sun.color 119 57 37", "dome.ambient 37 31 17",
        "sky.ambientColor 27 22 17",
    };
    EXPECT_EQ(standin::World().consoleCommands, expected);
    EXPECT_EQ(LinesWith(m.Calls(), "IFace_ConsoleCmd(\"sun.angle 92\", true)").size(), 1u);
    EXPECT_TRUE(m.Bool(M3_BOOL(skyFrozen)));
    EXPECT_FLOAT_EQ(Phase(), PhaseAfter(1, 2.0f));
    EXPECT_EQ(m.Int(M3_INT(spriteSize)), 7);
    EXPECT_EQ(m.Int(M3_INT(spriteAlpha)), 7);  // 4 x 1.97
    // A later spawn repeats the same step from 2.
    m.Ticks(300);
    EXPECT_EQ(SpawnStep(), expected);
}

TEST_F(Mission3Sky, EveryCallBeforeTick140StartsAgainFrom20)
{
    MissionHarness& m = Start();
    m.Ticks(1);  // the spawn and the tick-0 job
    EXPECT_FLOAT_EQ(Phase(), PhaseAfter(1));
    EXPECT_EQ(LinesWith(m.Calls(), "\"sprites.elev 20.000000\"").size(), 4u);
    m.Ticks(118);  // the jobs at 59 and 118
    EXPECT_FLOAT_EQ(Phase(), PhaseAfter(1));
    m.Ticks(59);  // the job at 177 goes on from there
    EXPECT_FLOAT_EQ(Phase(), PhaseAfter(2));
    EXPECT_EQ(m.Int(M3_INT(spriteSize)), 5);
    EXPECT_EQ(m.Int(M3_INT(spriteAlpha)), 50);
}

// From 20 at a clock past 140: day, evening, the stars once, dusk, night.
TEST_F(Mission3Sky, TheCycleRunsFromDayToNightWithTheStarsOnce)
{
    MissionHarness& m = Started();
    m.Ticks(150);
    WithFloatField(M3_FLOAT(skyPhase), 20.0f);
    int starsAt = 0;
    int stars = 0;
    int firstEvening = 0;
    int firstNight = 0;
    int nights = 0;
    std::vector<std::string> crossing;
    for (int k = 1; k <= 780; ++k) {
        const std::vector<std::string> sent = SpawnStep();
        for (const std::string& command : sent) {
            if (command == "stars.color 250 250 250 200") {
                starsAt = k;
                ++stars;
            }
        }
        bool evening = false;
        bool night = false;
        for (const std::string& command : sent) {
            if (command.rfind("dome.ambient", 0) == 0) evening = true;
            if (command == "sky.fogRange 200 300") night = true;
        }
        if (evening && firstEvening == 0) firstEvening = k;
        if (night) {
            ++nights;
            if (firstNight == 0) {
                firstNight = k;
                crossing = sent;
            }
        }
    }
    EXPECT_EQ(stars, 1);
    EXPECT_EQ(starsAt, 661);
    EXPECT_EQ(firstEvening, 334);
    EXPECT_EQ(firstNight, 767);
    EXPECT_EQ(nights, 780 - 767 + 1);
    EXPECT_FLOAT_EQ(Phase(), PhaseAfter(767));
    EXPECT_LT(Phase(), -3.0f);

    // The crossing call sends the dusk sprites, alpha 0, then the night. The sprite colour is the
    // last evening step's (the last phase above 0).
    char elevation[48];
    std::snprintf(elevation, sizeof elevation, "sprites.elev %f", double(PhaseAfter(766)));
    const double dusk = PhaseAfter(666);
    ASSERT_GT(dusk, 0.0);
    ASSERT_LT(PhaseAfter(667), 0.0f);
    char colour[48];
    std::snprintf(colour, sizeof colour, "sprites.color %d %d %d 250", int(10.0 * dusk + 150.0),
                  int(24.0 * dusk + 10.0), int(19.0 * dusk + 10.0));
    const std::vector<std::string> expected = {
        "sprites.select 0", "sprites.size 8", elevation, colour,
        "sprites.select 1", "sprites.color 250 200 120 0", elevation,
        "sun.angle 87", "sprites.select 0", "sprites.color 0 0 0 0", "sprites.select 1",
        "sprites.color 0 0 0 0", "sky.fogColor 60 16 6", "sun.color 70 22 10",
        "sky.visibilityRange 300", "sky.fogRange 200 300",
    };
    EXPECT_EQ(crossing, expected);
    const std::vector<std::string> messages = LinesWith(m.Calls(), "AddToMessagesBox2(\"stars are on\"");
    EXPECT_EQ(messages.size(), 1u);
    // Night is final: the phase no longer moves and only the night goes out.
    const std::vector<std::string> after = SpawnStep();
    EXPECT_EQ(after, std::vector<std::string>(expected.begin() + 8, expected.end()));
    EXPECT_FLOAT_EQ(Phase(), PhaseAfter(767));
}

}  // namespace
}  // namespace qvtest
