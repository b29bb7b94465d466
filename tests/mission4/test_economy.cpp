// test_economy.cpp -- mission 4's 300-tick job: harvest units by team, the Corvane spice
// carrier's shuttle, the palace income, the worm window with its blooms; and the sand zones.
#include <climits>
#include <string>
#include <vector>

#include "mission4_map.h"

namespace qvtest {
namespace {

constexpr int kPass = 300;

class Mission4Economy : public Mission4Test {
protected:
    // A carrier of team 7 set down `dx` from point 0 of `path`.
    Handle CarrierAt(const std::string& path, float dx)
    {
        const Handle carrier = HandleField(M4_HANDLE(enemySpiceCarrier));
        standin::MoveTo(carrier, Offset(path, dx));
        standin::Object(carrier).deployed = true;
        return carrier;
    }
};

TEST_F(Mission4Economy, MissingHarvestUnitsComeByTheRefineryTeamsSide)
{
    StartAndSetUp();
    const Handle ofTeam2 = Build("hbref", 2, Offset("cony3", 300.0f));
    const Handle ofTeam6 = Build("abref", 6, Offset("abcony", 300.0f));
    Build("hbref", 0, Offset("cony4", 300.0f));
    ASSERT_EQ(HandleField(M4_HANDLE(refinery) + 2), ofTeam2);
    ASSERT_EQ(HandleField(M4_HANDLE(refinery) + 6), ofTeam6);

    const std::vector<std::string> lines = RunTick(kPass);
    const Handle unit2 = AnsweredHandle(lines, "BuildObject(\"hvhcar\", 2, \"ref1\")");
    const Handle unit6 = AnsweredHandle(lines, "BuildObject(\"avhcar\", 6, \"loadspice\")");
    EXPECT_NE(unit2, 0);
    EXPECT_NE(unit6, 0);
    EXPECT_EQ(HandleField(M4_HANDLE(harvestUnit) + 2), unit2);
    EXPECT_EQ(HandleField(M4_HANDLE(harvestUnit) + 6), unit6);
    EXPECT_EQ(IntField(M4_INT(harvestState) + 2), 1);
    EXPECT_EQ(IntField(M4_INT(harvestState) + 6), 1);
    // Team 0's refinery is not served; team 1's unit from the set-up pass still stands.
    EXPECT_TRUE(LinesWith(lines, "BuildObject(\"hvhcar\", 0,").empty());
    EXPECT_EQ(IntField(M4_INT(harvestState) + 0), 0);
    EXPECT_EQ(LinesWith(lines, "BuildObject(\"hvhcar\"").size(), 1u);
    EXPECT_EQ(IntField(M4_INT(harvestState) + 1), 1);
}

TEST_F(Mission4Economy, CarrierTurnsHomeOnlyWhenSetDownBelow100FromTheLoadingPoint)
{
    struct Case {
        float distance;
        bool deployed;
        bool turns;
    };
    const Case cases[] = {{99.0f, true, true}, {100.0f, true, false}, {50.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("distance " + std::to_string(c.distance));
        Restart();
        StartAndSetUp();
        Build("avspice", 7, Offset("stank1", 0.0f));
        ASSERT_TRUE(BoolField(M4_BOOL(carrierOutbound)));
        const Handle carrier = CarrierAt("loadspice", c.distance);
        standin::Object(carrier).deployed = c.deployed;

        const std::vector<std::string> lines = RunTick(kPass);
        const std::string toLoad = "Goto(" + H4(carrier) + ", \"loadspice\", 1)";
        const std::string toBase = "Goto(" + H4(carrier) + ", \"rep6\", 1)";
        EXPECT_EQ(LinesWith(lines, toLoad).size(), 1u);
        EXPECT_EQ(BoolField(M4_BOOL(carrierOutbound)), !c.turns);
        if (c.turns) {
            // Sent home at the arrival, and again by the homeward step of the same pass.
            EXPECT_TRUE(InOrder(lines, {toLoad, toBase,
                                        "AddToMessagesBox2(\"ZKspice picked up load\", 0xFF31B9C3)",
                                        toBase}));
        } else {
            EXPECT_TRUE(LinesWith(lines, toBase).empty());
            EXPECT_TRUE(LinesWith(lines, "ZKspice").empty());
        }
        EXPECT_TRUE(LinesWith(lines, "AddTeamSpice(6").empty());
    }
}

TEST_F(Mission4Economy, CarrierPaysTeamSixOncePerLoad)
{
    standin::World().players = 2;
    StartAndSetUp();
    const Handle carrier = Build("avspice", 7, Offset("stank1", 0.0f));
    CarrierAt("loadspice", 10.0f);
    RunTick(kPass);
    ASSERT_FALSE(BoolField(M4_BOOL(carrierOutbound)));

    CarrierAt("rep6", 99.0f);
    std::vector<std::string> lines = RunTick(2 * kPass);
    EXPECT_TRUE(InOrder(lines, {"Goto(" + H4(carrier) + ", \"rep6\", 1)",
                                "AddTeamSpice(6, " + std::to_string(3 * 1500 + 375 * 2) + ")",
                                "Goto(" + H4(carrier) + ", \"loadspice\", 1)",
                                "AddToMessagesBox2(\"ZKspice has just delivered\", 0xFF31B9C3)"}));
    EXPECT_TRUE(BoolField(M4_BOOL(carrierOutbound)));

    // Still set down at the base: outbound now, so nothing is paid until it has loaded again.
    lines = RunTick(3 * kPass);
    EXPECT_TRUE(LinesWith(lines, "AddTeamSpice(6").empty());
    EXPECT_TRUE(LinesWith(lines, "Goto(" + H4(carrier) + ", \"rep6\"").empty());
}

// The payment with the level as given, from the session or from a saved game (one below 1
// counts as 3), and with player counts beyond the 16 teams counted as 16; it saturates at the
// top of the int range.
struct PaymentCase {
    int session;
    bool saved;  // the level goes into the saved game after set-up at difficulty 3
    int players;
    int payment;
};

class Mission4CarrierPayment : public Mission4Economy,
                               public ::testing::WithParamInterface<PaymentCase> {};

TEST_P(Mission4CarrierPayment, IsTheLevelTimes1500And375PerPlayer)
{
    const PaymentCase& c = GetParam();
    if (!c.saved) standin::World().intVars["network.session.ivar21"] = c.session;
    standin::World().players = c.players;
    MissionHarness& m = StartAndSetUp();
    if (c.saved) {
        LoadEdited(m, [&](std::vector<int>& ints, std::vector<int>&) {
            ints.at(std::size_t(M4_INT(aiLevel))) = c.session;
        });
    }
    Build("avspice", 7, Offset("stank1", 0.0f));
    CarrierAt("loadspice", 10.0f);
    RunTick(kPass);
    CarrierAt("rep6", 10.0f);
    const std::vector<std::string> lines = RunTick(2 * kPass);
    EXPECT_EQ(LinesWith(lines, "AddTeamSpice(6, ").size(), 1u);
    EXPECT_EQ(LinesWith(lines, "AddTeamSpice(6, " + std::to_string(c.payment) + ")").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    ByLevelAndPlayers, Mission4CarrierPayment,
    ::testing::Values(PaymentCase{7, false, 2, 11250}, PaymentCase{1, false, 100000000, 7500},
                      PaymentCase{1431655, false, 1, 2147482875},  // still exact
                      PaymentCase{1431655, false, 4, INT_MAX},
                      PaymentCase{INT_MAX, false, 1, INT_MAX},
                      PaymentCase{30000000, true, 1, INT_MAX}, PaymentCase{0, true, 1, 4875},
                      PaymentCase{INT_MIN, true, 1, 4875}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Mission4Economy, PalaceIncomeIsPaidEveryPassByDifficultyAndPlayers)
{
    struct Case {
        int level;
        int players;
        int income;
    };
    const Case cases[] = {{1, 1, 50}, {3, 1, 250}, {5, 3, 550}};
    for (const Case& c : cases) {
        SCOPED_TRACE("difficulty " + std::to_string(c.level));
        Restart();
        standin::World().intVars["network.session.ivar21"] = c.level;
        standin::World().players = c.players;
        StartAndSetUp();
        const std::string income = "AddTeamSpice(7, " + std::to_string(c.income) + ")";
        EXPECT_EQ(mission().CallsWith(income).size(), 1u);
        // Paid again at the next pass, with the palace gone or not.
        mission().Library().RemoveAsHost(HandleField(M4_HANDLE(enemyPalace)));
        EXPECT_EQ(LinesWith(RunTick(kPass), income).size(), 1u);
    }
}

TEST_F(Mission4Economy, WindowOpensOnceWithThreeBloomsAndItsCloseRemovesAllFourEntries)
{
    StartAndSetUp();
    IdleWorm();
    const Handle openingFourth = HandleField(M4_HANDLE(spiceBloom) + 3);
    ASSERT_NE(openingFourth, 0);
    EXPECT_FALSE(BoolField(M4_BOOL(wormActive)));

    RunUpTo(kPass);
    standin::QueueRandom({0.0f, 0.5f, 0.99f});
    std::vector<std::string> lines = RunOne();
    EXPECT_TRUE(InOrder(lines, {"BuildObject(\"sp_dravmet\", 0, \"rock1\")",
                                "AddToMessagesBox(\"rock1\")",
                                "BuildObject(\"sp_dravmet\", 0, \"rock4\")",
                                "AddToMessagesBox(\"rock4\")",
                                "BuildObject(\"sp_dravmet\", 0, \"rock7\")",
                                "AddToMessagesBox(\"rock7\")"}));
    EXPECT_TRUE(BoolField(M4_BOOL(wormActive)));
    Handle blooms[4];
    for (int k = 0; k < 4; ++k) blooms[k] = HandleField(M4_HANDLE(spiceBloom) + k);
    EXPECT_EQ(blooms[0], AnsweredHandle(lines, "BuildObject(\"sp_dravmet\"", 0));
    EXPECT_EQ(blooms[2], AnsweredHandle(lines, "BuildObject(\"sp_dravmet\"", 2));
    EXPECT_EQ(blooms[3], openingFourth);

    // Later passes inside the span build nothing more.
    EXPECT_TRUE(LinesWith(RunTick(2 * kPass), "sp_dravmet").empty());
    EXPECT_TRUE(LinesWith(RunTick(6000), "sp_dravmet").empty());

    lines = RunTick(6300);
    std::vector<std::string> expected = {"PrintConsoleMessage(\"Worm is deactivated\")"};
    for (const Handle bloom : blooms) expected.push_back("RemoveObject(" + H4(bloom) + ")");
    expected.push_back("AddToMessagesBox(\"removed spiceblow\")");
    EXPECT_TRUE(InOrder(lines, expected));
    EXPECT_FALSE(BoolField(M4_BOOL(wormActive)));

    // The next window's blooms go into entries 0..2 again; entry 3 keeps the removed bloom.
    const int nextOpen = IntField(M4_INT(wormOnTick));
    RunUpTo((nextOpen / kPass + 1) * kPass);
    lines = RunOne();
    EXPECT_EQ(LinesWith(lines, "BuildObject(\"sp_dravmet\"").size(), 3u);
    EXPECT_EQ(HandleField(M4_HANDLE(spiceBloom) + 3), openingFourth);
}

// The worm's exposure, read through the maul turns: with no maul of the local team, each turn
// turns the worm's marker off exactly when the worm is not exposed. The window is still closed,
// so the worm does not move.
class Mission4Exposure : public Mission4Economy {
protected:
    bool Exposed(const Vector& where)
    {
        standin::MoveTo(HandleField(M4_HANDLE(worm) + 1), where);
        mission().ClearCalls();
        mission().Ticks(11);  // at least one turn
        lastCalls_ = mission().Calls();
        return LinesWith(lastCalls_, "SetObjectiveOff(" + H4(HandleField(M4_HANDLE(worm) + 1)))
            .empty();
    }
    std::vector<std::string> lastCalls_;
};

TEST_F(Mission4Exposure, InsideAZoneUnlessItsShelterStandsWithin150)
{
    StartAndSetUp();
    const Handle refinery1 = HandleField(M4_HANDLE(refinery) + 1);
    ASSERT_NE(refinery1, 0);
    standin::MoveTo(refinery1, kRemote);

    EXPECT_FALSE(Exposed(Offset("pal1", 500.0f))) << "in no zone";
    EXPECT_TRUE(Exposed(Offset("rock2", 100.0f)));
    EXPECT_TRUE(Exposed(Offset("rock2", 804.0f)));
    EXPECT_FALSE(Exposed(Offset("rock2", 805.0f))) << "on the edge";
    EXPECT_TRUE(Exposed(Offset("rock7", 1190.0f)));

    // Zone 5's shelter is team 1's refinery.
    const Handle worm = HandleField(M4_HANDLE(worm) + 1);
    const std::string toRefinery = "DistanceBetween(" + H4(worm) + ", " + H4(refinery1) + ")";
    standin::MoveTo(refinery1, Offset("rock5", 100.0f, 100.0f));
    EXPECT_FALSE(Exposed(Offset("rock5", 100.0f)));
    EXPECT_FALSE(LinesWith(lastCalls_, toRefinery).empty());
    // Zone 2 decides before zone 5's shelter is looked at.
    standin::MoveTo(refinery1, Offset("rock2", 200.0f));
    EXPECT_TRUE(Exposed(Offset("rock2", 100.0f)));
    EXPECT_TRUE(LinesWith(lastCalls_, toRefinery).empty());
}

TEST_F(Mission4Exposure, AnAlliedMcvSheltersFromItsZoneOn)
{
    StartAndSetUp();
    const Handle mcv = HandOverMcv();
    ASSERT_EQ(HandleField(M4_HANDLE(teamMcv) + 2), mcv);

    standin::MoveTo(mcv, Offset("rock2", 0.0f, 100.0f));
    EXPECT_FALSE(Exposed(Offset("rock2", 100.0f))) << "100 from team 2's MCV";
    standin::MoveTo(mcv, Offset("rock2", 0.0f, 150.0f));
    EXPECT_TRUE(Exposed(Offset("rock2", 0.0f))) << "150 from it";
    // Zone 1 decides before zone 2's shelter is looked at; in a later zone it shelters too.
    standin::MoveTo(mcv, Offset("rock1", 0.0f, 100.0f));
    EXPECT_TRUE(Exposed(Offset("rock1", 0.0f)));
    standin::MoveTo(mcv, Offset("rock3", 0.0f, 100.0f));
    EXPECT_FALSE(Exposed(Offset("rock3", 0.0f)));
}

}  // namespace
}  // namespace qvtest
