// reports_test.cpp -- how the stand-in reports objects to a loaded mission library: new objects
// from inside BuildObject, removals and kills after the entry returns, the host's own acts, and
// the HostServices record with its nearest-enemy and distance rules.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "standin.h"

namespace {

class StandinReports : public ::testing::Test {
protected:
    void SetUp() override
    {
        Open();
        library->OnMissionStart();  // #1 "hbcony" of team 11, #2 "ovgrunt" of team 7
        standin::ClearJournal();
    }

    // A fresh world and a freshly loaded probe, its globals as at load.
    void Open()
    {
        // Without this the assignment below would construct the new library while the old one
        // still lives, since make_unique runs before the old pointer is released.
        library.reset();
        standin::Reset();
        library = std::make_unique<standin::MissionLibrary>(PROBE_MISSION_PATH);
    }

    std::unique_ptr<standin::MissionLibrary> library;
};

TEST_F(StandinReports, ObjectsBuiltDuringAnEntryAreReportedFromInsideTheBuild)
{
    // SetUp has already run the start and dropped its journal, so the world is reopened to watch
    // OnMissionStart from handle #1 again.
    Open();
    standin::ClearJournal();
    library->OnMissionStart();
    const std::vector<std::string> expected = {
        "> OnMissionStart()",
        "BuildObject(\"hbcony\", 11, \"cony5\") -> #1",
        "> OnObjectCreated(#1)",
        "IsOdf(#1, query 0) -> true \"hbcony\"",
        "BuildObject(\"ovgrunt\", 7, (10, 0, 0)) -> #2",
        "> OnObjectCreated(#2)",
        "IsOdf(#2, query 0) -> true \"ovgrunt\"",
    };
    EXPECT_EQ(standin::Journal(), expected);
}

struct RemovalCase {
    const char* what;
    int command;  // the probe's OnHostNotice command
    Handle gone;
    std::vector<std::string> journal;
};

TEST_F(StandinReports, RemovalsAreAtOnceButReportedAfterTheEntryWithTheNameStillReadable)
{
    // In both cases IsAround is false before the entry ends, yet name and team still answer inside
    // the later reports. A kill gives two reports, killed and then removed, with #0 as the killer
    // here.
    const RemovalCase cases[] = {
        {"RemoveObject", 1, 1,
         {"> OnHostNotice(1)", "RemoveObject(#1)", "IsAround(#1) -> false", "> OnObjectRemoved(#1)",
          "IsOdf(#1, query 0) -> true \"hbcony\""}},
        {"Damage to zero", 2, 2,
         {"> OnHostNotice(2)", "Damage(#2, 5000)", "IsAround(#2) -> false", "> OnObjectKilled(#2, #0)",
          "GetTeamNum(#2) -> 7", "> OnObjectRemoved(#2)", "IsOdf(#2, query 0) -> true \"ovgrunt\""}},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case removes #1, so the second needs both objects and an empty journal again;
        // the framework runs SetUp once per test, not per case.
        SetUp();
        library->OnHostNotice(c.command);
        EXPECT_EQ(standin::Journal(), c.journal);
        EXPECT_EQ(standin::Find(c.gone), nullptr);
    }
}

TEST_F(StandinReports, DamageShortOfZeroOnlyLowersHealth)
{
    // The probe's command deals 5000, so 6000 leaves 1000 and a ratio of 1/6. The maximum is
    // raised too because the ratio is taken against it.
    standin::Object(2).health = standin::Object(2).maxHealth = 6000.0f;
    library->OnHostNotice(2);
    EXPECT_EQ(standin::JournalEntries(), std::vector<std::string>{"> OnHostNotice(2)"});
    EXPECT_TRUE(IsAround(2));
    EXPECT_EQ(GetCurHealth(2), 1000);
    EXPECT_FLOAT_EQ(GetHealth(2), 1.0f / 6.0f);
}

TEST_F(StandinReports, HostActsReachTheirEntries)
{
    const Handle built = library->BuildAsHost("svsold", 1, Vector{});
    EXPECT_EQ(built, 3);
    // The last argument selects OnOccupantKilled; the next call omits it and reaches
    // OnObjectKilled. Both are followed by OnObjectRemoved.
    EXPECT_EQ(library->Kill(2, built, standin::KillEntry::Occupant), 0);  // the probe's default
    EXPECT_EQ(library->Kill(1, built), 2);
    EXPECT_TRUE(library->PlayerJoins(3, true, "Ann") == false);  // the probe's default
    const std::vector<std::string> entries = standin::JournalEntries();
    const std::vector<std::string> expected = {
        "> OnObjectCreated(#3)",     "> OnOccupantKilled(#2, #3)", "> OnObjectRemoved(#2)",
        "> OnObjectKilled(#1, #3)",  "> OnObjectRemoved(#1)",      "> OnPlayerJoined(2, 3, true)",
    };
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(standin::World().players, 2);
    EXPECT_FALSE(IsAround(1));
    EXPECT_FALSE(IsAround(2));
}

TEST_F(StandinReports, TheLibraryCallsTheSevenServicesAtTheirWordsAndTheRestJournalOnly)
{
    library->OnHostNotice(3);
    const std::vector<std::string> expected = {
        "> OnHostNotice(3)",
        "AddTeamSpice(6, 40)",
        "DistanceBetween(#1, #2) -> 10",
        "NearestEnemyOf(#1) -> #2",
        "unused host service",
    };
    EXPECT_EQ(standin::Journal(), expected);
    EXPECT_EQ(standin::World().teams[6].spice, 40);
}

TEST_F(StandinReports, NearestEnemySkipsAlliesTeamZeroAndItselfAndPrefersTheLowerHandleOnTies)
{
    // Only the world is emptied; the library stays loaded because the services record is taken
    // from it.
    standin::Reset();
    const Handle self = standin::Place("ovstank", 1, Vector{});
    standin::Place("stormy", 0, Vector{1.0f, 0.0f, 0.0f});    // team 0
    const Handle ally = standin::Place("hvtank", 2, Vector{2.0f, 0.0f, 0.0f});
    standin::SetAllied(1, 2, true);
    const Handle far = standin::Place("avtank", 6, Vector{0.0f, 0.0f, 50.0f});
    const Handle tieA = standin::Place("avtank", 7, Vector{0.0f, 30.0f, 0.0f});
    standin::Place("avtank", 8, Vector{0.0f, -30.0f, 0.0f});  // as near as tieA
    const HostServices& services = library->Services();

    EXPECT_EQ(services.nearestEnemyOf(self), tieA);
    EXPECT_EQ(services.nearestTargetOf(self), tieA);
    // The alliance set once for teams 1 and 2 must hold from this side too: self is 2 away, nearer
    // than either object at 30.
    EXPECT_NE(services.nearestEnemyOf(ally), self);
    RemoveObject(tieA);
    EXPECT_NE(services.nearestEnemyOf(self), tieA);
    EXPECT_EQ(services.distanceBetween(self, far), 50.0f);
    const Handle missing = 12345;
    EXPECT_EQ(services.distanceBetween(self, missing), standin::kMissingDistance);
    EXPECT_EQ(services.nearestEnemyOf(missing), 0);
    // A scripted answer overrides the rule: far, at 50, is returned although an enemy at 30 still
    // stands.
    standin::Script("NearestEnemyOf", {far});
    EXPECT_EQ(services.nearestEnemyOf(self), far);
}

}  // namespace
