// test_registration.cpp -- mission 1's filing of new objects: worm target lists, refinery
// slots, free entries and duplicates, mini-turrets and thumpers, the reserve, removals and
// occupant kills.
#include <algorithm>
#include <string>
#include <vector>

#include "mission1_map.h"

namespace qvtest {
namespace {

// Open sand far from every rock zone, and a point on the rock under the Tulvashi factory.
constexpr Vector kSand{0.0f, 0.0f, -2500.0f};
constexpr Vector kRock{600.0f, 0.0f, 500.0f};

class Mission1Registration : public Mission1Test {
protected:
    // The mission after its first tick, with the journal cleared.
    MissionHarness& Started()
    {
        MissionHarness& m = Start();
        m.Ticks(1);
        m.ClearCalls();
        return m;
    }

    Handle Build(const char* odf, TeamNumber team, const Vector& where)
    {
        return mission().Library().BuildAsHost(odf, team, where);
    }

    std::vector<Handle> ListA() { return Entries(M1_HANDLE(wormTargetsA), 30); }
    std::vector<Handle> ListB() { return Entries(M1_HANDLE(wormTargetsB), 30); }

    std::vector<Handle> Entries(int first, int count)
    {
        const Snapshot& s = mission().Snap();
        return std::vector<Handle>(s.handles.begin() + first, s.handles.begin() + first + count);
    }

    static bool Holds(const std::vector<Handle>& list, Handle h)
    {
        for (const Handle entry : list) {
            if (entry == h) return true;
        }
        return false;
    }
};

TEST_F(Mission1Registration, ListAHoldsTheExposedBuildingsInBuildOrder)
{
    MissionHarness& m = Start();
    m.Ticks(1);
    const std::vector<std::string> calls = m.Calls();
    // The Velmorik outpost and five Quenar outposts stand on sand; everything else of the bases
    // stands on rock or is a "bter" building.
    const std::vector<Handle> expected = {
        AnsweredHandle(calls, "BuildObject(\"hboutp\", 11, \"radar5\")"),
        AnsweredHandle(calls, "BuildObject(\"obgt\", 6, \"gt65\")"),
        AnsweredHandle(calls, "BuildObject(\"obrt\", 6, \"rt62\")"),
        AnsweredHandle(calls, "BuildObject(\"obgt\", 6, \"gt64\")"),
        AnsweredHandle(calls, "BuildObject(\"obsilo2\", 6, \"silo62\")"),
        AnsweredHandle(calls, "BuildObject(\"obsilo2\", 6, \"silo63\")"),
    };
    std::vector<Handle> listed = ListA();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(expected[i], 0);
        EXPECT_EQ(listed[i], expected[i]) << "entry " << i;
    }
    for (std::size_t i = expected.size(); i < listed.size(); ++i) EXPECT_EQ(listed[i], 0);
    EXPECT_TRUE(InOrder(calls, {"PrintConsoleMessage(\"TargetA_0\")", "PrintConsoleMessage(\"TargetA_1\")",
                                "PrintConsoleMessage(\"TargetA_2\")", "PrintConsoleMessage(\"TargetA_3\")",
                                "PrintConsoleMessage(\"TargetA_4\")", "PrintConsoleMessage(\"TargetA_5\")"}));
    EXPECT_TRUE(LinesWith(calls, "TargetA_6").empty());
}

struct NameCase {
    const char* odf;
    Vector where;
    bool inListA;
    bool inListB;
};

class Mission1NameTests : public Mission1Registration,
                          public ::testing::WithParamInterface<NameCase> {};

TEST_P(Mission1NameTests, FileTheObjectIntoTheListsItsNameAndPlaceGive)
{
    Started();
    const NameCase& c = GetParam();
    const Handle h = Build(c.odf, 6, c.where);
    EXPECT_EQ(Holds(ListA(), h), c.inListA);
    EXPECT_EQ(Holds(ListB(), h), c.inListB);
}

INSTANTIATE_TEST_SUITE_P(
    ByName, Mission1NameTests,
    ::testing::Values(
        NameCase{"obwind", kSand, true, false},       // a building on sand
        NameCase{"oBWIND", kSand, true, false},       // the second character in upper case
        NameCase{"obwind", kRock, false, false},      // a building on rock
        NameCase{"ibnav", kSand, false, false},       // nav beacons never
        NameCase{"hBNAV2", kSand, false, false},
        NameCase{"hbter", kSand, false, false},       // nor "bter" buildings
        NameCase{"b", kSand, false, false},           // no second character
        NameCase{"bbwind", kSand, true, false},       // only the second character counts
        NameCase{"ovtrike", kRock, false, true},      // the five vehicle families, anywhere
        NameCase{"hvmech", kRock, false, true},
        NameCase{"avsonic", kSand, false, true},
        NameCase{"xVQuad", kSand, false, true},
        NameCase{"ovhharv", kSand, false, true},
        NameCase{"vtrike", kSand, false, false},      // tested from the second character
        NameCase{"ovtank", kSand, false, false},
        NameCase{"ovhhar", kSand, false, false}),     // shorter than the family's name
    [](const auto& info) { return std::string("case") + std::to_string(info.index); });

TEST_F(Mission1Registration, RefineriesTakeSlotsOneToThreeAndAFreedSlotAgain)
{
    MissionHarness& m = Started();
    const Handle first = Build("obref", 6, kRock);
    const Handle second = Build("hbref", 11, kRock);
    const Handle third = Build("sbref", 1, kRock);
    const Handle fourth = Build("obref", 6, kRock);
    EXPECT_EQ(m.CallsWith("harvspawn"),
              (std::vector<std::string>{"PrintConsoleMessage(\"obref odf -- 1 harvspawn\")",
                                        "PrintConsoleMessage(\"hbref odf -- 2 harvspawn\")",
                                        "PrintConsoleMessage(\"sbref odf -- 3 harvspawn\")"}));
    EXPECT_EQ(Entries(M1_HANDLE(refinery), 4), (std::vector<Handle>{0, first, second, third}));
    EXPECT_FALSE(Holds(Entries(M1_HANDLE(refinery), 4), fourth));

    // The next harvest pass gives the team-6 refinery of slot 1 its harvester.
    m.Ticks(300);  // the clock stands at 1: this runs the pass at 300
    const Handle harvester = m.HandleAt(M1_HANDLE(harvestUnit) + 1);
    ASSERT_NE(harvester, 0);

    m.Library().RemoveAsHost(first);
    m.ClearCalls();
    const Handle replacement = Build("obref", 6, kRock);
    EXPECT_EQ(m.HandleAt(M1_HANDLE(refinery) + 1), replacement);
    EXPECT_EQ(m.HandleAt(M1_HANDLE(harvestUnit) + 1), 0);
    EXPECT_EQ(m.CallsWith("harvspawn"),
              std::vector<std::string>{"PrintConsoleMessage(\"obref odf -- 1 harvspawn\")"});
}

TEST_F(Mission1Registration, AListedHandleIsNotListedAgainEvenInADeadEntry)
{
    MissionHarness& m = Started();
    const Handle building = Build("obwind", 6, kSand);
    const Handle vehicle = Build("ovtrike", 7, kSand);
    const std::vector<Handle> a = ListA();
    const std::vector<Handle> b = ListB();
    m.ClearCalls();

    // Reported again while they live, and again once they are no longer around.
    m.Library().OnObjectCreated(building);
    m.Library().OnObjectCreated(vehicle);
    standin::Object(building).around = false;
    standin::Object(vehicle).around = false;
    m.Library().OnObjectCreated(building);
    m.Library().OnObjectCreated(vehicle);
    EXPECT_EQ(ListA(), a);
    EXPECT_EQ(ListB(), b);
    EXPECT_TRUE(m.CallsWith("TargetA_").empty());
    EXPECT_TRUE(m.CallsWith("TargetB_").empty());

    // The dead entry is free for a new object: the first free entry takes it.
    const int deadEntry = int(std::find(a.begin(), a.end(), building) - a.begin());
    const Handle newcomer = Build("obwind", 6, kSand);
    EXPECT_EQ(ListA()[std::size_t(deadEntry)], newcomer);
    EXPECT_EQ(m.CallsWith("TargetA_"),
              std::vector<std::string>{"PrintConsoleMessage(\"TargetA_" + std::to_string(deadEntry) + "\")"});
}

TEST_F(Mission1Registration, AFullListTakesNothingAndSaysNothing)
{
    MissionHarness& m = Started();
    const std::vector<Handle> opening = ListA();
    const int listed = int(std::count_if(opening.begin(), opening.end(), [](Handle h) { return h != 0; }));
    for (int i = listed; i < 30; ++i) Build("obwind", 6, kSand);
    const std::vector<Handle> full = ListA();
    ASSERT_EQ(std::count(full.begin(), full.end(), 0), 0);
    m.ClearCalls();
    const Handle extra = Build("obwind", 6, kSand);
    EXPECT_FALSE(Holds(ListA(), extra));
    EXPECT_TRUE(m.CallsWith("TargetA_").empty());
}

// Role fields that take the first free of their entries, and only objects of their kind.
TEST_F(Mission1Registration, RolesTakeTheirFirstFreeEntry)
{
    MissionHarness& m = Start();
    m.Ticks(1);
    const std::vector<std::string> opening = m.Calls();

    // The guards are the first two "ovgrunt" of the opening squads (team 7).
    const Handle guard0 = m.HandleAt(M1_HANDLE(yardGuard));
    const Handle guard1 = m.HandleAt(M1_HANDLE(yardGuard) + 1);
    EXPECT_EQ(guard0, AnsweredHandle(opening, "BuildObject(\"ovgrunt\"", 0));
    EXPECT_EQ(guard1, AnsweredHandle(opening, "BuildObject(\"ovgrunt\"", 1));
    m.Library().RemoveAsHost(guard0);
    const Handle playerGrunt = Build("ovgrunt", 2, kSand);  // any team's soldier will do
    const Handle spareGrunt = Build("ovgrunt", 6, kSand);
    EXPECT_EQ(m.HandleAt(M1_HANDLE(yardGuard)), playerGrunt);
    EXPECT_EQ(m.HandleAt(M1_HANDLE(yardGuard) + 1), guard1);
    EXPECT_NE(m.HandleAt(M1_HANDLE(yardGuard)), spareGrunt);

    // Squads 3 and 4 are refilled by team-6 tanks only, the first free entry first.
    const Handle squad3 = m.HandleAt(M1_HANDLE(squadTank) + 3);
    const Handle squad4 = m.HandleAt(M1_HANDLE(squadTank) + 4);
    m.Library().RemoveAsHost(squad3);
    const Handle team7Tank = Build("ovstank", 7, kSand);
    EXPECT_EQ(m.HandleAt(M1_HANDLE(squadTank) + 3), squad3);
    const Handle team6Tank = Build("ovstank", 6, kSand);
    const Handle surplusTank = Build("ovstank", 6, kSand);
    EXPECT_EQ(Entries(M1_HANDLE(squadTank), 5)[3], team6Tank);
    EXPECT_EQ(Entries(M1_HANDLE(squadTank), 5)[4], squad4);
    EXPECT_FALSE(Holds(Entries(M1_HANDLE(squadTank), 5), team7Tank));
    EXPECT_FALSE(Holds(Entries(M1_HANDLE(squadTank), 5), surplusTank));

    // One spare trike of team 11 is kept while it stands.
    Build("hvtrike", 1, kSand);
    EXPECT_EQ(m.HandleAt(M1_HANDLE(spareTrike)), 0);
    const Handle spare = Build("hvtrike", 11, kSand);
    Build("hvtrike", 11, kSand);
    EXPECT_EQ(m.HandleAt(M1_HANDLE(spareTrike)), spare);
}

class Mission1Turrets : public Mission1Registration {
protected:
    // The base slot objects the mini-turret rule measures from, both on the sand point's x axis.
    void PlaceBaseSlots(const Vector& player, const Vector& ally)
    {
        standin::World().teamSlots[{1, 6}] = standin::Place("sbbarr", 1, player);
        standin::World().teamSlots[{11, 6}] = standin::Place("hbbarr", 11, ally);
    }
    Handle Newest(int field, int team) { return mission().HandleAt(field + team); }
};

TEST_F(Mission1Turrets, MiniTurretsMoreThan150FromBothBaseSlotsAreFiledByTeam)
{
    MissionHarness& m = Started();
    PlaceBaseSlots(Vector{kSand.x + 150.0f, 0.0f, kSand.z}, Vector{kSand.x - 400.0f, 0.0f, kSand.z});
    const Handle atTheLimit = Build("mini-t", 3, kSand);
    EXPECT_EQ(Newest(M1_HANDLE(miniTurret), 3), 0);
    EXPECT_TRUE(m.CallsWith("DistanceBetween(#" + std::to_string(atTheLimit) + ", #").size() == 1)
        << "the second slot object is measured only when the first passes";

    const Vector clear{kSand.x - 10.0f, 0.0f, kSand.z + 200.0f};
    const Handle first = Build("mini-t", 3, clear);
    const Handle second = Build("mini-turret", 3, clear);
    EXPECT_EQ(Newest(M1_HANDLE(miniTurret), 3), second);
    EXPECT_EQ(Newest(M1_HANDLE(oldMiniTurret), 3), first);
    const Handle third = Build("MINI-T", 3, clear);
    EXPECT_EQ(Newest(M1_HANDLE(miniTurret), 3), third);
    EXPECT_EQ(Newest(M1_HANDLE(oldMiniTurret), 3), second);

    // A newest one that died is replaced without touching the displaced one.
    m.Library().RemoveAsHost(third);
    const Handle fourth = Build("mini-t", 3, clear);
    EXPECT_EQ(Newest(M1_HANDLE(miniTurret), 3), fourth);
    EXPECT_EQ(Newest(M1_HANDLE(oldMiniTurret), 3), second);
}

TEST_F(Mission1Turrets, ThumpersOnSandAreFiledByTeamAndNotOnRock)
{
    Started();
    Build("thump", 4, kRock);
    EXPECT_EQ(Newest(M1_HANDLE(thumper), 4), 0);
    const Handle first = Build("thumper", 4, kSand);
    const Handle second = Build("Thump", 4, kSand);
    EXPECT_EQ(Newest(M1_HANDLE(thumper), 4), second);
    EXPECT_EQ(Newest(M1_HANDLE(oldThumper), 4), first);
}

// The tables hold teams 0 to 10; filing a team beyond them would overwrite the sandstorm and
// the first worm target list, so those objects are not filed.
TEST_F(Mission1Turrets, MiniTurretsAndThumpersOfTeamsBeyondTheTablesAreNotFiled)
{
    MissionHarness& m = Started();
    const Snapshot before = m.Snap();
    for (const TeamNumber team : {11, 12, 13, 14, 15}) {
        Build("mini-t", team, kSand);
        Build("thump", team, kSand);
    }
    const Snapshot after = m.Snap();
    // The four tables and the sandstorm stay as they were; list A may only gain entries.
    for (int i = M1_HANDLE(miniTurret); i <= M1_HANDLE(sandstorm); ++i) {
        EXPECT_EQ(after.handles[std::size_t(i)], before.handles[std::size_t(i)]) << "handle " << i;
    }
    for (int i = M1_HANDLE(wormTargetsA); i < M1_HANDLE(wormTargetsA) + 30; ++i) {
        const Handle was = before.handles[std::size_t(i)];
        if (was != 0) {
            EXPECT_EQ(after.handles[std::size_t(i)], was) << "handle " << i;
        }
    }
}

class Mission1Reserve : public Mission1Registration {
protected:
    // Difficulty 5: 15 units, one taken by the local player's spawn at set-up.
    MissionHarness& StartedAt5()
    {
        standin::World().intVars["network.session.ivar21"] = 5;
        return Started();
    }
    int Reserve() { return mission().Int(M1_INT(tulvashiReserve)); }
    void SpendTo(int left)
    {
        while (Reserve() > left) Build("svsold", 1, kRock);
    }
};

TEST_F(Mission1Reserve, EveryEngineerAndSoldierIsSpentEvenBeyondAnEmptyReserve)
{
    MissionHarness& m = StartedAt5();
    ASSERT_EQ(Reserve(), 14);
    SpendTo(1);
    const Handle factory = m.HandleAt(M1_HANDLE(tulvashiFactory));
    m.ClearCalls();

    const Handle engineer = Build("sveng", 1, kRock);
    EXPECT_EQ(Reserve(), 0);
    EXPECT_EQ(m.HandleAt(M1_HANDLE(engineer)), engineer);
    const std::string removed = "RemoveObject(#" + std::to_string(factory) + ")";
    EXPECT_TRUE(InOrder(m.Calls(), {"IFace_Activate(\"Engineer\")", "IFace_SetInteger(\"Tlv.count\", 0)",
                                    "AddToMessagesBox2(\"Built one more Tulvashi\", 0xFFF21FD7)",
                                    "AddToMessagesBox2(\"You have used up all your Tulvashi\", 0xFFF21FD7)",
                                    "IsOdf(#" + std::to_string(factory) + ", \"sbfac\") -> true", removed,
                                    "BuildObject(\"sbfac2\", 1, \"bar5\")"}));
    const Handle exhausted = m.HandleAt(M1_HANDLE(tulvashiFactory));
    EXPECT_EQ(exhausted, AnsweredHandle(m.Calls(), "BuildObject(\"sbfac2\", 1, \"bar5\")"));

    m.ClearCalls();
    Build("svsold", 1, kRock);
    EXPECT_EQ(Reserve(), -1);
    EXPECT_TRUE(InOrder(m.Calls(), {"IFace_SetInteger(\"Tlv.count\", -1)", "Built one more Tulvashi",
                                    "You have used up all your Tulvashi"}));
    EXPECT_TRUE(m.CallsWith("BuildObject(\"sbfac2\"").empty()) << "an exhausted factory stays";
    EXPECT_EQ(m.HandleAt(M1_HANDLE(tulvashiFactory)), exhausted);
}

TEST_F(Mission1Registration, RemovingAnEngineerClosesItsPanelAndNothingElseDoes)
{
    MissionHarness& m = Started();
    const Handle engineer = Build("sveng", 1, kRock);
    const Handle soldier = Build("svsold", 1, kRock);
    m.ClearCalls();
    m.Library().RemoveAsHost(soldier);
    EXPECT_TRUE(m.CallsWith("IFace_Deactivate").empty());
    m.Library().RemoveAsHost(engineer);
    EXPECT_EQ(m.CallsWith("IFace_Deactivate"), std::vector<std::string>{"IFace_Deactivate(\"Engineer\")"});
    EXPECT_EQ(m.HandleAt(M1_HANDLE(engineer)), engineer) << "the engineer field keeps its handle";
}

struct OccupantCase {
    bool player;
    int world;
    KillReply reply;
    bool movedToTeam0;
};

class Mission1OccupantKills : public Mission1Registration,
                              public ::testing::WithParamInterface<OccupantCase> {};

TEST_P(Mission1OccupantKills, ComputerVictimsPassToTeam0BeforeTheyAreScored)
{
    MissionHarness& m = Started();
    const OccupantCase& c = GetParam();
    const Handle victim = Build("ovgrunt", 7, kSand);
    const Handle killer = Build("svgrunt", 2, kSand);
    standin::Object(killer).userOfTeam = 2;
    if (c.player) standin::Object(victim).userOfTeam = 7;
    standin::World().curWorld = c.world;
    m.ClearCalls();
    EXPECT_EQ(m.Library().Kill(victim, killer, standin::KillEntry::Occupant, false), c.reply);
    EXPECT_EQ(!m.CallsWith("SetTeamNum(#" + std::to_string(victim) + ", 0)").empty(), c.movedToTeam0);
    // Scored in world 0 only: a team-0 victim changes nobody's kills.
    EXPECT_EQ(m.CallsWith("AddDeaths").size(), c.world == 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ByVictim, Mission1OccupantKills,
                         ::testing::Values(OccupantCase{false, 0, 0, true},   // scored as team 0
                                           OccupantCase{false, 1, 2, true},   // other worlds: 2
                                           OccupantCase{true, 1, 2, false},
                                           OccupantCase{true, 0, 2, false}));  // a respawn

}  // namespace
}  // namespace qvtest
