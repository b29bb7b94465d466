// test_registration.cpp -- mission 3's filing of new objects: ten refinery slots and the unit
// left in a slot, the named Corvanne roles and the spare unit, the assault path copies, spice
// carriers, mauls, and the snipe objective in occupant kills.
#include <string>
#include <vector>

#include "mission3_map.h"

namespace qvtest {
namespace {

constexpr Vector kFar{-4000.0f, 0.0f, 4000.0f};  // outside the worm's zone

class Mission3Registration : public Mission3Test {
protected:
    // Objects go through BuildAsHost because these tests are about what the mission files on
    // hearing of a new object; the killers further down come from standin::Place instead.
    Handle Build(const char* odf, TeamNumber team, const Vector& where = kFar)
    {
        return mission().Library().BuildAsHost(odf, team, where);
    }

    Handle At(int index) { return mission().HandleAt(index); }
};

TEST_F(Mission3Registration, RefineriesTakeSlotsOneToTenAndAnEleventhIsNotFiled)
{
    MissionHarness& m = Started();
    // The allied "obref" of set-up holds slot 1.
    const Handle first = At(M3_HANDLE(refinery) + 1);
    ASSERT_EQ(standin::Object(first).odf, "obref");
    std::vector<Handle> built;
    // Slot 1 is taken, so nine builds fill slots 2 to 10 and built[k] belongs in slot k + 2:
    // built[3] is slot 5, the one freed below.
    for (int slot = 2; slot <= 10; ++slot) built.push_back(Build("hbref", 1));
    const Snapshot& s = m.Snap();
    EXPECT_EQ(s.handles[M3_HANDLE(refinery)], 0) << "slot 0 is never filled";
    for (int slot = 2; slot <= 10; ++slot) {
        EXPECT_EQ(s.handles[M3_HANDLE(refinery) + slot], built[std::size_t(slot - 2)]) << slot;
    }
    EXPECT_EQ(s.handles[M3_HANDLE(reserved11)], 0);
    EXPECT_TRUE(InOrder(m.Calls(), {"\"hbref odf -- 2 harvspawn\"", "\"hbref odf -- 10 harvspawn\""}));

    m.ClearCalls();
    // Refineries of both sides share the same slots. With ten taken, the newcomer must leave no
    // harvspawn message, no handle in slots 0 to 10 and nothing in reserved11.
    const Handle eleventh = Build("abref", 6);
    EXPECT_TRUE(LinesWith(m.Calls(), "harvspawn").empty());
    const Snapshot& after = m.Snap();
    for (int slot = 0; slot <= 10; ++slot) {
        EXPECT_NE(after.handles[M3_HANDLE(refinery) + slot], eleventh);
    }
    EXPECT_EQ(after.handles[M3_HANDLE(reserved11)], 0);

    // A freed slot is taken again, and its state starts over.
    mission().Library().RemoveAsHost(built[3]);  // slot 5
    m.ClearCalls();
    const Handle again = Build("abref", 6);
    EXPECT_EQ(At(M3_HANDLE(refinery) + 5), again);
    EXPECT_EQ(m.Int(M3_INT(harvestState) + 5), 0);
    EXPECT_EQ(LinesWith(m.Calls(), "\"abref odf -- 5 harvspawn\"").size(), 1u);
}

TEST_F(Mission3Registration, ALiveUnitLeftInTheSlotPassesToTheNewRefinerysTeam)
{
    Started();
    const Handle refinery = Build("hbref", 1);  // slot 2
    ASSERT_EQ(At(M3_HANDLE(refinery) + 2), refinery);
    mission().Library().Ticks(300);  // the economy pass puts a unit into the slot
    const Handle unit = At(M3_HANDLE(harvestUnit) + 2);
    ASSERT_NE(unit, 0);
    ASSERT_NE(mission().Int(M3_INT(harvestState) + 2), 0);
    mission().Library().RemoveAsHost(refinery);
    const Handle successor = Build("abref", 6);
    EXPECT_EQ(At(M3_HANDLE(refinery) + 2), successor);
    EXPECT_EQ(mission().Int(M3_INT(harvestState) + 2), 0);
    // The unit's handle stays in the slot while the state goes back to 0: the harvest starts over
    // with the same unit, now on the new refinery's team 6.
    EXPECT_EQ(At(M3_HANDLE(harvestUnit) + 2), unit);
    EXPECT_EQ(standin::Object(unit).team, 6);
}

// What a second newcomer of a role does while the first lives.
enum class Second { Spare, Ignored, Replaces };
struct RoleCase {
    const char* odf;
    int field;
    Second second;
};

class Mission3Roles : public Mission3Registration, public ::testing::WithParamInterface<RoleCase> {};

TEST_P(Mission3Roles, FileTheFirstAndTreatASecondByTheRole)
{
    Started();
    const RoleCase& c = GetParam();
    // The first wave's "avmtanku" already leads assault B: it makes way.
    if (At(c.field) != 0) mission().Library().RemoveAsHost(At(c.field));
    const Handle first = Build(c.odf, 6);
    EXPECT_EQ(At(c.field), first);
    EXPECT_EQ(At(M3_HANDLE(spareUnit)), 0);
    const Handle second = Build(c.odf, 6);
    switch (c.second) {
    case Second::Spare:
        EXPECT_EQ(At(c.field), first);
        EXPECT_EQ(At(M3_HANDLE(spareUnit)), second);
        break;
    case Second::Ignored:
        EXPECT_EQ(At(c.field), first);
        EXPECT_EQ(At(M3_HANDLE(spareUnit)), 0);
        break;
    case Second::Replaces:
        EXPECT_EQ(At(c.field), second);
        EXPECT_EQ(At(M3_HANDLE(spareUnit)), 0);
        break;
    }
    // Once the filed object is gone a newcomer takes the field again.
    mission().Library().RemoveAsHost(At(c.field));
    // For a replacing role the first unit still stands here without being filed, and only the
    // second was removed; the field must go to the third newcomer all the same.
    const Handle third = Build(c.odf, 6);
    EXPECT_EQ(At(c.field), third);
}

// The rows also probe the name match: "AVQ3" shows that case is ignored and "avt3x" that further
// letters may follow. avserv is the only role that ignores a second newcomer; avtr1 and avtr2 are
// the two that replace the first.
INSTANTIATE_TEST_SUITE_P(
    ByRole, Mission3Roles,
    ::testing::Values(RoleCase{"avq1", M3_HANDLE(conyardGuardQuad), Second::Spare},
                      RoleCase{"avq2", M3_HANDLE(radarGuardQuad), Second::Spare},
                      RoleCase{"AVQ3", M3_HANDLE(escortQuad), Second::Spare},
                      RoleCase{"avt1", M3_HANDLE(conyardGuardTrooper), Second::Spare},
                      RoleCase{"avt2", M3_HANDLE(radarGuardTrooper), Second::Spare},
                      RoleCase{"avt3x", M3_HANDLE(escortTrooper), Second::Spare},
                      RoleCase{"avctank", M3_HANDLE(escortTank), Second::Spare},
                      RoleCase{"avserv", M3_HANDLE(serviceTruck), Second::Ignored},
                      RoleCase{"avtr1", M3_HANDLE(backdoorLeader), Second::Replaces},
                      RoleCase{"avtr2", M3_HANDLE(backdoorFollower), Second::Replaces},
                      RoleCase{"avso1", M3_HANDLE(patrolSoldier1), Second::Spare},
                      RoleCase{"avso2", M3_HANDLE(patrolSoldier2), Second::Spare},
                      RoleCase{"avmtank", M3_HANDLE(assaultLeaderB), Second::Spare},
                      RoleCase{"avstank", M3_HANDLE(assaultLeaderA), Second::Spare}),
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

// The second avq1 becomes the spare unit, the first avso1 takes its own field, and the second
// avso1 overwrites the spare. One field serves all these roles, so the earlier surplus unit is no
// longer recorded.
TEST_F(Mission3Registration, TheSpareUnitIsTheLatestSurplusNewcomerOfAnyRole)
{
    Started();
    Build("avq1", 6);
    Build("avq1", 6);
    Build("avso1", 6);
    const Handle latest = Build("avso1", 6);
    EXPECT_EQ(At(M3_HANDLE(spareUnit)), latest);
    Build("hvtank", 6);  // no role: the spare unit stays
    EXPECT_EQ(At(M3_HANDLE(spareUnit)), latest);
}

// An assault leader filed takes a copy of the current assault path; a surplus one takes none.
// The leader's patrol orders, which the economy job renews every 300 ticks, show its copy.
class Mission3AssaultPaths : public Mission3Registration {
protected:
    // The assault path the upkeep drew last, from its console line.
    static std::string LatestPath()
    {
        // Each matching line overwrites the one before, so the last drawn path is left; the result
        // is empty if no line begins with "assault". The whole console line serves as the path
        // name, such as "assault1".
        std::string path;
        for (const std::string& line : standin::World().consoleLines) {
            if (line.rfind("assault", 0) == 0) path = line;
        }
        return path;
    }

    bool PatrolsOn(Handle leader, const std::string& path)
    {
        // The closing quote is part of the text, so "assault1" does not match a longer name.
        // Callers clear the journal before the ticks they mean to test, or older patrols would
        // count too.
        return !LinesWith(mission().Calls(),
                          "Patrol(#" + std::to_string(leader) + ", \"" + path + "\", 1)")
                    .empty();
    }
};

TEST_F(Mission3AssaultPaths, AFiledLeaderCopiesThePathAndASurplusOneCopiesNothing)
{
    MissionHarness& m = Started();
    const std::string copied = LatestPath();
    ASSERT_FALSE(copied.empty());
    const Handle leader = Build("avstank", 6);
    ASSERT_EQ(At(M3_HANDLE(assaultLeaderA)), leader);

    // Upkeep passes draw new paths while the commander lives; wait for one that differs.
    int ticks = 0;
    // A redraw may give the same path again, so several passes can be needed. The limit is 61 * 40
    // = 2440 ticks, forty steps; after that the ASSERT below fails instead of the loop running on.
    while (LatestPath() == copied && ticks < 61 * 40) {
        m.Ticks(61);
        ticks += 61;
    }
    ASSERT_NE(LatestPath(), copied);
    // Built only after the path has changed: had the surplus unit overwritten the leader's copy,
    // the leader would now patrol on the new path.
    const Handle surplus = Build("avstank", 6);
    EXPECT_EQ(At(M3_HANDLE(spareUnit)), surplus);
    m.ClearCalls();
    m.Ticks(300);
    EXPECT_TRUE(PatrolsOn(leader, copied));
    EXPECT_FALSE(PatrolsOn(leader, LatestPath()));
}

TEST_F(Mission3AssaultPaths, TheSecondLeaderKeepsACopyOfItsOwn)
{
    MissionHarness& m = Started();
    const std::string copied = LatestPath();
    // With the wave's leader in place the new tank would only become the spare unit. No tick runs
    // between reading the path and building, so the path noted above is the one the leader copies.
    mission().Library().RemoveAsHost(At(M3_HANDLE(assaultLeaderB)));  // the first wave's leader
    const Handle leader = Build("avmtank", 6);
    ASSERT_EQ(At(M3_HANDLE(assaultLeaderB)), leader);
    m.ClearCalls();
    m.Ticks(300);
    EXPECT_TRUE(PatrolsOn(leader, copied));
}

TEST_F(Mission3Registration, EveryNameBeginningLikeHvspiceJoinsTeamTwo)
{
    Started();
    // The four names share the first six letters "hvspic" in either case, and that is enough to
    // move them from team 6 to team 2. "hvspi" stops one letter short and keeps its team.
    for (const char* odf : {"hvspice", "hvspicx", "HVSPIC", "hvspice2"}) {
        const Handle h = Build(odf, 6);
        EXPECT_EQ(standin::Object(h).team, 2) << odf;
    }
    const Handle other = Build("hvspi", 6);
    EXPECT_EQ(standin::Object(other).team, 6);
}

TEST_F(Mission3Registration, EveryMaulPlaysItsAnimationButOnlyTheFirstLiveOneIsTracked)
{
    MissionHarness& m = Started();
    const Handle first = Build("hvmaul", 1);
    EXPECT_EQ(At(M3_HANDLE(maul)), first);
    m.ClearCalls();
    const Handle second = Build("hvmaul", 1);
    EXPECT_TRUE(InOrder(m.Calls(), {"SetAnimation(#" + std::to_string(second) + ", \"pellicort\", 0)",
                                    "StartAnimation(#" + std::to_string(second) + ")"}));
    EXPECT_EQ(At(M3_HANDLE(maul)), first);
    mission().Library().RemoveAsHost(first);
    // The third takes the field although the second still stands: a maul that came while another
    // was tracked does not block a later one.
    const Handle third = Build("hvmaul", 1);
    EXPECT_EQ(At(M3_HANDLE(maul)), third);
}

TEST_F(Mission3Registration, EveryObjectGetsSkillThreeLast)
{
    MissionHarness& m = Started();
    const Handle h = Build("avq1", 6);
    const std::vector<std::string> calls = m.Calls();
    ASSERT_FALSE(calls.empty());
    // avq1 also has a role to file, so SetSkill at the very end shows that the skill call comes
    // after that filing. A journaled call added behind it in the mission's handling of new objects
    // breaks this test.
    EXPECT_EQ(calls.back(), "SetSkill(#" + std::to_string(h) + ", 3)");
}

TEST_F(Mission3Registration, KillingTheSnipeTargetsOccupantCompletesTheOpeningEachTime)
{
    MissionHarness& m = Started();
    const Handle quad = At(M3_HANDLE(snipeTarget));
    const Handle killer = standin::Place("hvsnipe", 1, kFar);
    m.ClearCalls();
    const KillReply reply = m.Library().Kill(quad, killer, standin::KillEntry::Occupant, false);
    EXPECT_EQ(reply, 0);  // a computer-controlled victim, scored as team 0
    EXPECT_TRUE(InOrder(m.Calls(), {"IFace_SetString(\"status.1\", \"successful\")",
                                    "SetObjectiveName(#" + std::to_string(quad) + ", \"Quad\")",
                                    "SetObjectiveOff(#" + std::to_string(quad) + ")"}));
    EXPECT_EQ(standin::Object(quad).team, 0);
    m.ClearCalls();
    m.Library().Kill(quad, killer, standin::KillEntry::Occupant, false);
    // Killing the same handle again reports success again, so the mission keeps no once-only mark
    // for it.
    EXPECT_EQ(LinesWith(m.Calls(), "\"successful\"").size(), 1u);

    m.ClearCalls();
    const Handle other = Build("avquad", 7);
    // Another avquad completes nothing: the handle in snipeTarget decides, not the kind of unit.
    m.Library().Kill(other, killer, standin::KillEntry::Occupant, false);
    EXPECT_TRUE(LinesWith(m.Calls(), "\"successful\"").empty());
}

TEST_F(Mission3Registration, OutsideWorldZeroTheSnipeKillChangesNoObjective)
{
    MissionHarness& m = Started();
    const Handle quad = At(M3_HANDLE(snipeTarget));
    const Handle killer = standin::Place("hvsnipe", 1, kFar);
    standin::World().curWorld = 1;
    m.ClearCalls();
    // The library's callback is called directly with curWorld at 1. The objective calls must be
    // absent, while the victim still ends on team 0 and the reply is 2.
    EXPECT_EQ(m.Library().OnOccupantKilled(quad, killer), 2);
    EXPECT_TRUE(LinesWith(m.Calls(), "IFace_SetString(").empty());
    EXPECT_TRUE(LinesWith(m.Calls(), "SetObjectiveName(").empty());
    EXPECT_EQ(standin::Object(quad).team, 0);
}

}  // namespace
}  // namespace qvtest
