// test_storm.cpp -- mission 1's sandstorm fog: the local player's view by distance to the storm,
// the teams it serves, the storm pulled back after the end, and no storm at all.
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

constexpr int kPass = 13;

class Mission1Storm : public Mission1JobTest {
protected:
    Handle Storm() { return HandleField(M1_HANDLE(sandstorm)); }

    static Handle UserUnitOf(TeamNumber team)
    {
        // The first match in the host's own object order is taken, and 0 stands for no such unit.
        for (const auto& [h, object] : standin::World().objects) {
            if (object.around && object.userOfTeam == team) return h;
        }
        return 0;
    }

    std::vector<std::string> FogCommands(const std::vector<std::string>& lines)
    {
        return LinesWith(lines, "IFace_ConsoleCmd(");
    }
};

std::vector<std::string> Commands(const std::vector<std::string>& texts)
{
    std::vector<std::string> lines;
    for (const std::string& text : texts) lines.push_back("IFace_ConsoleCmd(\"" + text + "\", true)");
    return lines;
}

// The view from 450 on does not continue the formula: halving 450 and adding 20 would give a fog
// start of 225 and a dome of 470, not 200 and 0.
const std::vector<std::string> kClearView = {"sky.visibilityRange 450", "sky.fogRange 200 450",
                                             "dome.height 0"};

struct FogCase {
    float distance;
    std::vector<std::string> commands;
};

TEST_F(Mission1Storm, ViewClosesInWithTheDistanceToTheStorm)
{
    // Below 450 the distance is cut to a whole number, the fog starts at half of it, cut again,
    // and the dome is 20 higher. So 449.99 becomes 449, the fog starts at 224 and the dome is 469.
    const FogCase cases[] = {
        {0.0f, {"sky.visibilityRange 0", "sky.fogRange 0 0", "dome.height 20"}},
        {1.0f, {"sky.visibilityRange 1", "sky.fogRange 0 1", "dome.height 21"}},
        {449.0f, {"sky.visibilityRange 449", "sky.fogRange 224 449", "dome.height 469"}},
        {449.99f, {"sky.visibilityRange 449", "sky.fogRange 224 449", "dome.height 469"}},
        {450.0f, kClearView},
        {2000.0f, kClearView},
    };
    StartAndSetUp();
    const Handle storm = Storm();
    const Handle player = UserUnitOf(1);
    ASSERT_NE(player, 0);
    for (const FogCase& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance));
        // The storm's position is read again for each case, since it may have moved in the calls
        // before. Shifting the player on x alone makes c.distance the whole distance.
        const Vector s = standin::Position(storm);
        standin::MoveTo(player, Vector{s.x + c.distance, s.y, s.z});
        const std::vector<std::string> lines = RunTick(NextPass(kPass));
        EXPECT_TRUE(InOrder(lines, {"GetPlayerHandle(1) -> " + H(player),
                                    "DistanceBetween(" + H(player) + ", " + H(storm) + ")"}));
        EXPECT_EQ(FogCommands(lines), Commands(c.commands));
    }
}

struct LocalTeamCase {
    TeamNumber team;
    bool served;
};

TEST_F(Mission1Storm, OnlyALocalPlayerOfTeamsOneToFourIsServed)
{
    const LocalTeamCase cases[] = {{0, false}, {5, false}, {9, false}, {3, true}, {4, true}};
    StartAndSetUp();
    for (const LocalTeamCase& c : cases) {
        SCOPED_TRACE("local team " + std::to_string(c.team));
        standin::World().localTeam = c.team;
        const std::vector<std::string> lines = RunTick(NextPass(kPass));
        // The local team is asked once for each team 1 to 4.
        EXPECT_EQ(LinesWith(lines, "GetLocalPlayerTeamNumber()").size(), 4u);
        if (c.served) {
            // A team without a unit: the host's distance for a missing object decides.
            EXPECT_EQ(LinesWith(lines, "GetPlayerHandle(" + std::to_string(c.team) + ")").size(), 1u);
            EXPECT_EQ(FogCommands(lines), Commands(kClearView));
        } else {
            // The team is checked before the player is looked up, so an unserved team leaves
            // neither a lookup nor a command.
            EXPECT_TRUE(LinesWith(lines, "GetPlayerHandle(").empty());
            EXPECT_TRUE(FogCommands(lines).empty());
        }
    }
}

TEST_F(Mission1Storm, AfterTheEndTheStormIsPutBackAtTheQuenarBaseBeforeEachMeasure)
{
    StartAndSetUp();
    const Handle storm = Storm();
    const Handle player = UserUnitOf(1);
    standin::Place("ovmcv", 6, Offset("qenbase", 500.0f), "unnamed_ovmcv1");
    // RunUpTo stops before the call it is given, so 168 is needed to take in the pass at 167.
    RunUpTo(168);  // the objectives pass at 167 declares the win
    ASSERT_TRUE(BoolField(M1_BOOL(missionOver)));
    standin::MoveTo(player, Offset("qenbase", 100.0f));
    // The second round shows that the storm is put back at each pass and not just once at the win.
    for (int k = 0; k < 2; ++k) {
        standin::MoveTo(storm, Offset("spiceblow", 0.0f));  // wherever it roamed
        const std::vector<std::string> lines = RunTick(NextPass(kPass));
        EXPECT_TRUE(InOrder(lines, {"SetPosition(" + H(storm) + ", \"qenbase\")",
                                    "DistanceBetween(" + H(player) + ", " + H(storm) + ") -> 100"}));
        EXPECT_EQ(FogCommands(lines),
                  Commands({"sky.visibilityRange 100", "sky.fogRange 50 100", "dome.height 120"}));
    }
}

TEST_F(Mission1Storm, WithoutTheStormNothingIsSent)
{
    StartAndSetUp();
    const Handle storm = Storm();
    mission().Library().RemoveAsHost(storm);
    const std::vector<std::string> lines = RunTick(NextPass(kPass));
    // The job ends at this answer: it does not ask for the local team, and it sends no clear view
    // in place of the fog.
    EXPECT_EQ(LinesWith(lines, "IsAround(" + H(storm) + ") -> false").size(), 1u);
    EXPECT_TRUE(FogCommands(lines).empty());
    EXPECT_TRUE(LinesWith(lines, "GetLocalPlayerTeamNumber()").empty());
}

}  // namespace
}  // namespace qvtest
