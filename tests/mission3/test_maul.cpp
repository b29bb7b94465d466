// test_maul.cpp -- mission 3's maul: its animations by occupancy and the worm's marker for a
// local driver near an exposed worm.
#include <string>
#include <vector>

#include "jobs_fixture.h"

namespace qvtest {
namespace {

// Runs the maul job one call at a time and compares the engine calls it logs with the mission's
// stored fields. Every test sets the mission up first, then places a maul, driver or worm, and
// only then asks for the next maul call, because the job reads the world during that call. The
// fixture supplies the worm's handle and the stepping. The tests fall into two groups: animations,
// which depend on the remembered parked flag, and the marker, which is cleared and decided anew.
constexpr int kMaulPeriod = 11;

class Mission3Maul : public Mission3JobTest {
protected:
    Handle Worm() { return HandleField(M3_HANDLE(worm) + 1); }

    std::vector<std::string> NextMaulCall()
    {
        return RunNextPass(kMaulPeriod);
    }

    // The worm in the open sand, 500 inside the zone's edge.
    void WormOnOpenSand() { standin::MoveTo(Worm(), Vector{700.0f, 0.0f, 0.0f}); }
};

TEST_F(Mission3Maul, WithoutAMaulOnlyTheMarkerGoesOff)
{
    StartAndSetUp();
    const std::vector<std::string> lines = NextMaulCall();
    // The marker is cleared even with no maul in play, so one left on from earlier cannot outlive
    // the maul.
    EXPECT_EQ(Count(lines, "SetObjectiveOff(" + H(Worm()) + ")"), 1u);
    EXPECT_EQ(Count(lines, "SetAnimation("), 0u);
    EXPECT_EQ(Count(lines, "SetObjectiveOn("), 0u);
}

TEST_F(Mission3Maul, AnimationsChangeOncePerChangeOfOccupancy)
{
    StartAndSetUp();
    const Handle maul = Build("hvmaul", 1, Vector{-1000.0f, 0.0f, 3000.0f});
    ASSERT_EQ(HandleField(M3_HANDLE(maul)), maul);
    const std::string deploy = "SetAnimation(" + H(maul) + ", \"deploy\", 1)";
    const std::string pellicort = "SetAnimation(" + H(maul) + ", \"pellicort\", 0)";

    std::vector<std::string> lines = NextMaulCall();
    EXPECT_TRUE(InOrder(lines, {deploy, "StartAnimation(" + H(maul) + ")"}));
    EXPECT_TRUE(BoolField(M3_BOOL(maulParked)));
    // Occupancy has not changed since the last call, so the parked flag suppresses a restart of
    // the animation.
    EXPECT_EQ(Count(NextMaulCall(), "SetAnimation("), 0u);

    standin::Object(maul).userOfTeam = 1;
    lines = NextMaulCall();
    EXPECT_EQ(Count(lines, pellicort), 1u);
    EXPECT_FALSE(BoolField(M3_BOOL(maulParked)));
    EXPECT_EQ(Count(NextMaulCall(), "SetAnimation("), 0u);

    // Here -1 stands for an empty seat. Leaving turns the flag back, so deploy is ordered a second
    // time.
    standin::Object(maul).userOfTeam = -1;
    EXPECT_EQ(Count(NextMaulCall(), deploy), 1u);
}

TEST_F(Mission3Maul, BoardedBeforeEverParkedStartsNoAnimation)
{
    StartAndSetUp();
    const Handle maul = Build("hvmaul", 1, Vector{-1000.0f, 0.0f, 3000.0f});
    // The driver boards before the first call, so the parked flag was never set and there is no
    // change to react to.
    standin::Object(maul).userOfTeam = 1;
    EXPECT_EQ(Count(NextMaulCall(), "SetAnimation("), 0u);
    EXPECT_EQ(standin::Object(maul).animation, "pellicort");  // from its registration
}

TEST_F(Mission3Maul, SecondMaulIsAnimatedButNotTracked)
{
    StartAndSetUp();
    const Handle first = Build("hvmaul", 1, Vector{-1000.0f, 0.0f, 3000.0f});
    const Handle second = Build("hvmaul", 1, Vector{-1100.0f, 0.0f, 3000.0f});
    EXPECT_EQ(HandleField(M3_HANDLE(maul)), first);
    EXPECT_EQ(standin::Object(second).animation, "pellicort");
    // The field keeps the first handle, so the later call passes over the second maul although it
    // too stands empty.
    EXPECT_EQ(Count(NextMaulCall(), "SetAnimation(" + H(second)), 0u);
}

struct MarkerCase {
    float distance;  // from the maul to the worm
    TeamNumber team;  // the maul's team; the local player is team 1
    bool wormOnSand;
    bool marked;
};

class Mission3MaulMarker : public Mission3Maul, public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(Mission3MaulMarker, LocalDriverSeesTheNearExposedWorm)
{
    const MarkerCase c = GetParam();
    StartAndSetUp();
    if (c.wormOnSand) WormOnOpenSand();
    const Vector worm = standin::Position(Worm());
    // The offset runs along z alone, so on open sand the separation is exactly the case's
    // distance: 499 is marked, 500 is not.
    const Handle maul = Build("hvmaul", c.team, Vector{worm.x, 0.0f, worm.z + c.distance});
    // The driver belongs to the maul's own team. In the team 3 case the seat is therefore taken,
    // but not by the local player.
    standin::Object(maul).userOfTeam = c.team;
    const std::vector<std::string> lines = NextMaulCall();
    EXPECT_EQ(Count(lines, "SetObjectiveOn(" + H(Worm()) + ")"), c.marked ? 1u : 0u);
    // Clearing comes before the occupancy test, so a marked worm is switched off and on again
    // within one call.
    EXPECT_TRUE(InOrder(lines, {"SetObjectiveOff(" + H(Worm()) + ")", "IsAround(" + H(maul) + ")"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, Mission3MaulMarker,
                         ::testing::Values(MarkerCase{499.0f, 1, true, true},
                                           MarkerCase{500.0f, 1, true, false},  // strictly below
                                           MarkerCase{100.0f, 3, true, false},  // another team
                                           MarkerCase{100.0f, 1, false, false}));  // worm off sand

TEST_F(Mission3Maul, GoneWormShowsNoMarker)
{
    StartAndSetUp();
    WormOnOpenSand();
    const Handle maul = Build("hvmaul", 1, Vector{700.0f, 0.0f, 100.0f});
    standin::Object(maul).userOfTeam = 1;
    // The handle is copied before the removal, so the expected lines do not depend on what the
    // field holds afterwards.
    const Handle worm = Worm();
    mission().Library().RemoveAsHost(worm);
    const std::vector<std::string> lines = NextMaulCall();
    // The maul is 100 away with a local driver, which would mark a living worm; only the worm's
    // absence prevents it.
    EXPECT_EQ(Count(lines, "SetObjectiveOn("), 0u);
    EXPECT_EQ(Count(lines, "SetObjectiveOff(" + H(worm) + ")"), 1u);
}

}  // namespace
}  // namespace qvtest
