// test_maul.cpp -- mission 4's mauls served in turn: the animations by occupancy and the worm's
// marker, which only the local team's maul turns off while the worm is exposed.
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

class Mission4Maul : public Mission4Test {
protected:
    // The clock values at which slot k (1..4) is served: 10 k, then every 33 ticks.
    static int Turn(int k, int round = 0) { return 10 * k + 33 * round; }

    Handle Worm() { return HandleField(M4_HANDLE(worm) + 1); }

    // The worm where it is exposed: inside zone 2, far from every shelter. The worm window is
    // closed before tick 300, so it stays there.
    Handle ExposedWorm()
    {
        standin::MoveTo(Worm(), Offset("rock2", 100.0f));
        return Worm();
    }

    Handle MaulNearTheWorm(TeamNumber team, float distance)
    {
        const Vector worm = standin::Position(Worm());
        return Build("hvmaul", team, Vector{worm.x, worm.y, worm.z + distance});
    }

    static void Drive(Handle maul, bool driven)
    {
        standin::Object(maul).userOfTeam = driven ? standin::Object(maul).team : -1;
    }
};

TEST_F(Mission4Maul, AGoneSlotWithTheWormNotExposedOnlyTurnsTheMarkerOff)
{
    StartAndSetUp();
    const Handle worm = IdleWorm();
    const Handle maul = Build("hvmaul", 1, Offset("pal1", 200.0f));
    ASSERT_EQ(HandleField(M4_HANDLE(maul) + 1), maul);
    mission().Library().RemoveAsHost(maul);

    const std::vector<std::string> lines = RunTick(Turn(1));
    EXPECT_TRUE(InOrder(lines, {"GetTeamNum(" + H4(maul) + ")", "GetLocalPlayerTeamNumber()",
                                "SetObjectiveOff(" + H4(worm) + ")",
                                "IsAround(" + H4(maul) + ")"}));
    EXPECT_TRUE(LinesWith(lines, "IsPlayer(").empty());
    EXPECT_TRUE(LinesWith(lines, "SetAnimation(").empty());
}

TEST_F(Mission4Maul, MarkerPutUpByTheLocalMaulSurvivesAnotherTeamsTurn)
{
    StartAndSetUp();
    const Handle worm = ExposedWorm();
    const Handle local = MaulNearTheWorm(1, 400.0f);
    const Handle other = MaulNearTheWorm(2, 300.0f);
    ASSERT_EQ(HandleField(M4_HANDLE(maul) + 2), other);
    Drive(local, true);

    std::vector<std::string> lines = RunTick(Turn(1));
    EXPECT_TRUE(InOrder(lines, {"SetObjectiveOff(" + H4(worm) + ")",
                                "SetAnimation(" + H4(local) + ", \"pellicort\", 0)",
                                "StartAnimation(" + H4(local) + ")",
                                "SetObjectiveOn(" + H4(worm) + ")"}));
    EXPECT_FALSE(BoolField(M4_BOOL(maulParked) + 1));

    // The other team's turn, the worm exposed: the marker is left on and the parked maul as it is.
    lines = RunTick(Turn(2));
    EXPECT_TRUE(LinesWith(lines, "SetObjectiveOff(").empty());
    EXPECT_TRUE(LinesWith(lines, "SetAnimation(").empty());
    EXPECT_TRUE(BoolField(M4_BOOL(maulParked) + 2));

    // The local maul's next turn: off, then on again; "pellicort" is not started twice.
    lines = RunTick(Turn(1, 1));
    EXPECT_TRUE(InOrder(lines, {"SetObjectiveOff(" + H4(worm) + ")",
                                "SetObjectiveOn(" + H4(worm) + ")"}));
    EXPECT_TRUE(LinesWith(lines, "SetAnimation(").empty());
}

TEST_F(Mission4Maul, TheMarkerNeedsTheLocalTeamsDriverWithin500OfAnExposedWorm)
{
    struct Case {
        const char* name;
        TeamNumber team;
        float distance;
        bool exposed;
        bool marker;
    };
    const Case cases[] = {
        {"local driver at 499", 1, 499.0f, true, true},
        {"local driver at 500", 1, 500.0f, true, false},
        {"worm not exposed", 1, 100.0f, false, false},
        {"another team's driver", 2, 100.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        StartAndSetUp();
        if (c.exposed) {
            ExposedWorm();
        } else {
            standin::MoveTo(Worm(), Offset("pal1", 900.0f));
        }
        const Handle maul = MaulNearTheWorm(c.team, c.distance);
        Drive(maul, true);
        const std::vector<std::string> lines = RunTick(Turn(1));
        EXPECT_EQ(LinesWith(lines, "SetObjectiveOn(" + H4(Worm()) + ")").size(),
                  c.marker ? 1u : 0u);
        // Boarded while parked: "pellicort" once, whoever drives it.
        EXPECT_EQ(LinesWith(lines, "SetAnimation(" + H4(maul) + ", \"pellicort\", 0)").size(), 1u);
    }
}

TEST_F(Mission4Maul, DeployIsStartedOnlyWhenADriverHasLeft)
{
    StartAndSetUp();
    IdleWorm();
    const Handle maul = Build("hvmaul", 1, Offset("pal1", 200.0f));
    // Filed parked with "deploy" already running: never boarded, the job starts nothing.
    EXPECT_TRUE(BoolField(M4_BOOL(maulParked) + 1));
    EXPECT_TRUE(LinesWith(RunTick(Turn(1)), "SetAnimation(").empty());
    EXPECT_TRUE(LinesWith(RunTick(Turn(1, 1)), "SetAnimation(").empty());

    Drive(maul, true);
    EXPECT_EQ(LinesWith(RunTick(Turn(1, 2)), "\"pellicort\", 0)").size(), 1u);
    Drive(maul, false);
    std::vector<std::string> lines = RunTick(Turn(1, 3));
    EXPECT_TRUE(InOrder(lines, {"SetAnimation(" + H4(maul) + ", \"deploy\", 1)",
                                "StartAnimation(" + H4(maul) + ")"}));
    EXPECT_TRUE(BoolField(M4_BOOL(maulParked) + 1));
    EXPECT_TRUE(LinesWith(RunTick(Turn(1, 4)), "SetAnimation(").empty());
}

}  // namespace
}  // namespace qvtest
