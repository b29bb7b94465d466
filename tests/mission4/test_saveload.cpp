// test_saveload.cpp -- mission 4 saved at telling moments (the freighter on each leg of its jobs,
// a maul turn, spice blooms standing, an allied MCV's hand-over, a worm strike), loaded into a
// freshly opened library and played on: from the load on, the host sees what it sees in a run
// that was never saved.
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "continuity.h"
#include "mission4_map.h"

namespace qvtest {
namespace {

const ContinuityMission kMission4{QV_M4_LIBRARY, LayMission4Map, M4_INT(tick)};
using Session = ContinuitySession;

constexpr int kAllies = 100;
constexpr int kSupply = 300;
constexpr int kFreighterTeam = 1;

Vector Offset(const char* path, float dx, float dz = 0.0f)
{
    const Vector p = Mission4Point(path);
    return Vector{p.x + dx, p.y, p.z + dz};
}

Handle Field(Session& s, int index) { return s.Fields().handles.at(std::size_t(index)); }

bool Stands(Handle h) { return Standing(standin::World(), h) != nullptr; }

// The site of each freighter leg: leg n serves team n.
const char* LegPath(int leg)
{
    static const char* const kPaths[] = {nullptr, "carry1", "carry3", "carry2", "carry4"};
    return leg >= 1 && leg <= 4 ? kPaths[leg] : nullptr;
}

// Sets an object down at point 0 of a path.
void SetDownAt(Handle h, const char* path)
{
    standin::MoveTo(h, Mission4Point(path));
    standin::Object(h).deployed = true;
}

// Before an allied pass: the freighter of a running job is set down at its leg's site.
void DriveFreighter(Session& s)
{
    const Snapshot f = s.Fields();
    const Handle freighter = f.handles[M4_HANDLE(spiceFreighter)];
    const char* path = LegPath(f.ints[M4_INT(freighterLeg)]);
    if (f.ints[M4_INT(freighterJob)] != 0 && path != nullptr && Stands(freighter)) SetDownAt(freighter, path);
}

// Before a supply pass: the enemy spice carrier is set down where it is heading.
void DriveCarrier(Session& s)
{
    const Snapshot f = s.Fields();
    const Handle carrier = f.handles[M4_HANDLE(enemySpiceCarrier)];
    if (Stands(carrier)) SetDownAt(carrier, f.bools[M4_BOOL(carrierOutbound)] ? "loadspice" : "rep6");
}

// Runs to `tick`, driving the freighter and the carrier before their passes on the way.
void RunDriving(Session& s, int tick)
{
    while (s.Clock() < tick) {
        if (s.Clock() % kAllies == 0) DriveFreighter(s);
        if (s.Clock() % kSupply == 0) DriveCarrier(s);
        s.RunTo(s.Clock() + 1);
    }
}

// After set-up the host reports the players' freighter and two mauls, the Corvane palace guards,
// raiders with their escorts and the enemy spice carrier.
void ArrangeOpening(Session& s)
{
    s.RunTo(1);
    standin::MissionLibrary& host = s.Library();
    host.BuildAsHost("hvdrav", kFreighterTeam, Offset("pal1", 200.0f, 200.0f));
    host.BuildAsHost("hvmaul", 1, Offset("pal1", -200.0f));
    host.BuildAsHost("hvmaul", 1, Offset("pal1", -250.0f));
    host.BuildAsHost("avt1", 7, Offset("palace7", 100.0f));
    host.BuildAsHost("avq1", 7, Offset("palace7", -100.0f));
    host.BuildAsHost("avso2", 6, Offset("stank1", 50.0f));
    host.BuildAsHost("avtrike", 6, Offset("stank1", 80.0f));
    host.BuildAsHost("avstank", 6, Offset("stank2", 50.0f));
    host.BuildAsHost("avctank", 6, Offset("stank2", 80.0f));
    host.BuildAsHost("avspice", 7, Offset("rep6", 300.0f));
    standin::World().teams[3].spice = 1000;  // what job 1 fetches
}

struct SavePoint {
    const char* name;
    void (*arrange)(Session&, const SavePoint&);
    int saveTick;
    void (*expectAtSave)(const SavePoint&, const Snapshot&, const standin::WorldState&);
    int expected[2];        // what the point looks for (freighter job and leg, worm state, ...)
    const char* afterLoad;  // a line the played-on stretch must hold
};

// Freighter job n from a command object at tick 1; the pass at 100 sends the freighter to its
// first leg's site. For a save on the second leg it is set down there before the pass at 200.
void ArrangeFreighterJob(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    const int job = point.expected[0];
    s.Library().BuildAsHost(("carry" + std::to_string(job)).c_str(), kFreighterTeam, Offset("pal1", 0.0f, 100.0f));
    const int firstLeg = job == 1 ? 3 : 1;
    if (point.expected[1] != firstLeg) {
        s.RunTo(150);
        SetDownAt(Field(s, M4_HANDLE(spiceFreighter)), LegPath(firstLeg));
    }
    s.RunTo(point.saveTick);
}

// Maul 1 driven from tick 5: the turns serve maul 1 at 10, maul 2 at 20, then maul 3 is next.
void ArrangeMaulTurn(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    s.RunTo(5);
    standin::Object(Field(s, M4_HANDLE(maul) + 1)).userOfTeam = 1;
    s.RunTo(point.saveTick);
}

void ArrangeDriven(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    RunDriving(s, point.saveTick);
}

// The players build an allied MCV at tick 1; the pass at 61 hands it to team 2.
void ArrangeMcvHandOver(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    s.Library().BuildAsHost("hvmcv4", 1, Offset("pal1", 300.0f));
    RunDriving(s, point.saveTick);
}

// The same MCV brought to its site at 70 and told to deploy at 80: the pass at 122 stops it there
// and gives the deploy order; it is still an MCV when the game is saved.
void ArrangeMcvDeploying(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    s.Library().BuildAsHost("hvmcv4", 1, Offset("pal1", 300.0f));
    RunDriving(s, 70);
    standin::MoveTo(Field(s, M4_HANDLE(teamMcv) + 2), Offset("cony2", 30.0f));
    RunDriving(s, 80);
    s.Library().BuildAsHost("mcv2", 1, Offset("pal1", 0.0f, 100.0f));
    RunDriving(s, point.saveTick);
}

// The worm window is open from 300; the worm, alone in sand zone 2 with a tank 20 from it, gives
// its sign at 328 and strikes at 369, then one step every 41 ticks (states 3, 4, 5 from 410,
// 451, 492).
constexpr Vector kWormGround{-300.0f, 0.0f, -6000.0f};
constexpr Vector kPreyGround{-280.0f, 0.0f, -6000.0f};

void ArrangeWormStrike(Session& s, const SavePoint& point)
{
    ArrangeOpening(s);
    standin::World().floorHeight = 7.0f;  // the strike position differs from the victim's
    standin::MoveTo(Field(s, M4_HANDLE(worm) + 1), kWormGround);
    standin::Place("hvtank", 1, kPreyGround);
    s.RunTo(point.saveTick);
}

void ExpectFreighterLeg(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M4_INT(freighterJob)], point.expected[0]);
    EXPECT_EQ(s.ints[M4_INT(freighterLeg)], point.expected[1]);
    EXPECT_EQ(s.ints[M4_INT(freighterLoad)] > 0, point.expected[1] != 3 || point.expected[0] != 1);
    const standin::ObjectState* freighter = Standing(world, s.handles[M4_HANDLE(spiceFreighter)]);
    ASSERT_NE(freighter, nullptr);
    const Vector site = Mission4Point(LegPath(point.expected[1]));
    EXPECT_GT(std::hypot(freighter->placement.posit.x - site.x, freighter->placement.posit.z - site.z), 50.0)
        << "on its way";
}

void ExpectMaulTurn(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M4_INT(maulTurn)], point.expected[0]);
    EXPECT_FALSE(s.bools[M4_BOOL(maulParked) + 1]) << "boarded";
    EXPECT_TRUE(s.bools[M4_BOOL(maulParked) + 2]);
    EXPECT_NE(Standing(world, s.handles[M4_HANDLE(maul) + 2]), nullptr);
}

void ExpectBlooms(const SavePoint&, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_TRUE(s.bools[M4_BOOL(wormActive)]);
    for (int k = 0; k < 4; ++k) {
        const standin::ObjectState* bloom = Standing(world, s.handles[M4_HANDLE(spiceBloom) + k]);
        ASSERT_NE(bloom, nullptr) << "bloom " << k;
        EXPECT_EQ(bloom->odf, "sp_dravmet");
    }
}

// expected[0] 1: the new MCV filed, not yet handed over; 2: handed to team 2 and on its way, or
// (expected[1] 1) stopped at its site with the deploy order given.
void ExpectMcvHandOver(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    const Handle offered = s.handles[M4_HANDLE(teamMcv) + 1];
    const Handle team2 = s.handles[M4_HANDLE(teamMcv) + 2];
    const standin::ObjectState* mcv = Standing(world, point.expected[0] == 1 ? offered : team2);
    ASSERT_NE(mcv, nullptr);
    EXPECT_EQ(mcv->odf, "hvmcv4");
    EXPECT_EQ(mcv->team, point.expected[0] == 1 ? 1 : 2);
    EXPECT_EQ(point.expected[0] == 1 ? team2 : offered, 0);
    EXPECT_EQ(s.bools[M4_BOOL(mcvAtSite) + 2], point.expected[1] == 1);
    EXPECT_EQ(s.bools[M4_BOOL(mcvDeployOrdered) + 2], point.expected[1] == 1);
}

void ExpectWormStrike(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M4_INT(wormState) + 1], point.expected[0]);
    EXPECT_TRUE(s.bools[M4_BOOL(wormActive)]);
    EXPECT_TRUE(StrikeStandsAt(world, s.handles[M4_HANDLE(wormStrike) + 1], kPreyGround.x, 7.0f));
}

constexpr const char* kWin = "IFace_Activate(\"win1\")";
constexpr const char* kStrikeExplosion = "BuildObject(\"sandexpl\", 15, (-280, 7, -6000))";

const SavePoint kSavePoints[] = {
    {"FreighterToTeam3", ArrangeFreighterJob, 150, ExpectFreighterLeg, {1, 3}, "IFace_SetString(\"state.5\", \"team3\")"},
    {"FreighterToPalace", ArrangeFreighterJob, 250, ExpectFreighterLeg, {1, 1}, "IFace_SetString(\"state.5\", \"palace\")"},
    {"FreighterToTeam2", ArrangeFreighterJob, 250, ExpectFreighterLeg, {2, 2}, "AddTeamSpice(2, 800)"},
    {"FreighterToTeam3WithLoad", ArrangeFreighterJob, 250, ExpectFreighterLeg, {3, 3}, "AddTeamSpice(3, 800)"},
    {"FreighterToTeam4", ArrangeFreighterJob, 250, ExpectFreighterLeg, {4, 4}, "AddTeamSpice(4, 800)"},
    {"MaulTurn", ArrangeMaulTurn, 25, ExpectMaulTurn, {3, 0}, "\"pellicort\", 0)"},
    {"BloomsStanding", ArrangeDriven, 3400, ExpectBlooms, {0, 0}, "AddToMessagesBox(\"removed spiceblow\")"},
    {"McvOffered", ArrangeMcvHandOver, 30, ExpectMcvHandOver, {1, 0}, "IFace_SetString(\"State.2\", \"ConYard\")"},
    {"McvOnItsWay", ArrangeMcvHandOver, 100, ExpectMcvHandOver, {2, 0}, "IFace_SetString(\"State.2\", \"ConYard\")"},
    {"McvDeploying", ArrangeMcvDeploying, 150, ExpectMcvHandOver, {2, 1}, "IFace_SetString(\"State.2\", \"ConYard\")"},
    {"WormSwallowed", ArrangeWormStrike, 380, ExpectWormStrike, {2, 0}, kStrikeExplosion},
    {"WormExploding1", ArrangeWormStrike, 420, ExpectWormStrike, {3, 0}, kStrikeExplosion},
    {"WormExploding2", ArrangeWormStrike, 460, ExpectWormStrike, {4, 0}, kStrikeExplosion},
    {"WormExploding3", ArrangeWormStrike, 500, ExpectWormStrike, {5, 0}, kStrikeExplosion},
};

void PrintTo(const SavePoint& point, std::ostream* out)
{
    *out << point.name << " at tick " << point.saveTick;
}

// The stretch played after the save point, the same in both runs: the local player's unit
// killed, a second player joining, the mauls boarded and left, an allied MCV brought to team 2's
// site, deployed on its order and made team 2's yard, team 2 sent to attack with team 3's tanks,
// a freighter job to team 3, and at the end the radar and the enemy palace destroyed; the
// freighter and the enemy carrier set down at their stops throughout.
constexpr int kPlayOnTicks = 3000;

void PlayOn(Session& s, int from)
{
    standin::MissionLibrary& host = s.Library();
    RunDriving(s, from + 40);
    const Handle unit = PlayerUnitOf(1);
    ASSERT_NE(unit, 0);
    host.Kill(unit, 0);
    RunDriving(s, from + 60);
    if (!Stands(Field(s, M4_HANDLE(teamMcv) + 1)) && !Stands(Field(s, M4_HANDLE(teamMcv) + 2))) {
        host.BuildAsHost("hvmcv4", 1, Offset("pal1", 300.0f));
    }
    RunDriving(s, from + 90);
    host.PlayerJoins(2, true, "Player2");
    RunDriving(s, from + 150);
    for (int k = 1; k <= 2; ++k) {
        const Handle maul = Field(s, M4_HANDLE(maul) + k);
        if (Stands(maul)) standin::Object(maul).userOfTeam = k == 1 ? -1 : 1;
    }
    RunDriving(s, from + 200);
    const Handle mcv = Field(s, M4_HANDLE(teamMcv) + 2);
    ASSERT_TRUE(Stands(mcv)) << "team 2's MCV";
    standin::MoveTo(mcv, Offset("cony2", 30.0f));
    RunDriving(s, from + 300);
    host.BuildAsHost("mcv2", 1, Offset("pal1", 0.0f, 100.0f));
    RunDriving(s, from + 450);
    standin::Object(mcv).odf = "hbcony";
    RunDriving(s, from + 600);
    host.BuildAsHost("attck2", 1, Offset("pal1", 0.0f, 100.0f));
    RunDriving(s, from + 700);
    host.BuildAsHost("hvstank", 3, Offset("cony3", 50.0f));
    host.BuildAsHost("hvctank", 3, Offset("cony3", 80.0f));
    RunDriving(s, from + 1000);
    host.BuildAsHost("carry3", 1, Offset("pal1", 0.0f, 100.0f));
    RunDriving(s, from + 2400);
    host.Kill(Field(s, M4_HANDLE(enemyRadar)), 0);
    RunDriving(s, from + 2600);
    host.Kill(Field(s, M4_HANDLE(enemyPalace)), 0);
    RunDriving(s, from + kPlayOnTicks);
}

class Mission4SaveLoad : public ::testing::TestWithParam<SavePoint> {};

TEST_P(Mission4SaveLoad, PlaysOnAsARunThatWasNeverSaved)
{
    const SavePoint& point = GetParam();
    const ContinuityRuns runs = PlayBothWaysAt(kMission4, point, PlayOn);
    EXPECT_FALSE(LinesWith(runs.loaded, point.afterLoad).empty()) << "not played after the load: " << point.afterLoad;
    EXPECT_FALSE(LinesWith(runs.loaded, kWin).empty());
    EXPECT_FALSE(LinesWith(runs.loaded, "ConYard").empty());
    EXPECT_TRUE(LinesWith(runs.loaded, "BuildObject(\"sandexpl\", 15, (0, 0, 0))").empty());
    EXPECT_TRUE(SameLines(runs.neverSaved, runs.loaded));
    EXPECT_TRUE(SameFieldsAtTheEnd(runs));
}

INSTANTIATE_TEST_SUITE_P(AtTellingMoments, Mission4SaveLoad, ::testing::ValuesIn(kSavePoints),
                         [](const ::testing::TestParamInfo<SavePoint>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
