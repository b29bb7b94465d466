// test_base.cpp -- the base class defaults, the shared join and vehicle operations, the missing
// mission object, and the host record's wrappers.
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "support.h"

namespace {

// Checks what the mission entries answer from the base class, from a mission class and with no
// mission object at all. An assertion handler installed for each test collects reports in a global
// list, so a test can tell a base default that asserts from an answer given quietly. Later tests
// make the nothrow allocation fail and swap one host service, and both must be put back before the
// test ends.
struct ReportedAssertion {
    std::string expression;
    std::string file;
};
std::vector<ReportedAssertion> g_reported;

void RecordAssertion(const char* expression, const char* file, int)
{
    g_reported.push_back({expression, file});
}

#if defined(NDEBUG)
// With NDEBUG no report is expected, so the tests multiply by this count instead of naming a fixed
// number.
constexpr std::size_t kAssertionsPerCall = 0;
#else
constexpr std::size_t kAssertionsPerCall = 1;
#endif

// The handler is swapped after the mission fixture is set up and restored before it is torn down,
// so it is in place only while the library is.
class BaseClass : public InProcessMission {
protected:
    void SetUp() override
    {
        InProcessMission::SetUp();
        g_reported.clear();
        previous = SetAssertionHandler(&RecordAssertion);
    }
    void TearDown() override
    {
        SetAssertionHandler(previous);
        InProcessMission::TearDown();
    }
    AssertionHandler previous = nullptr;
};

TEST_F(BaseClass, OperationsEveryMissionMustOverrideReportAndAnswerTheDefault)
{
    MissionBase base;
    EXPECT_FALSE(base.OnPlayerJoined(1, 2, true));
    EXPECT_STREQ(base.PickPlayerVehicle(3), "player");
    EXPECT_FALSE(base.OnPlayerJoined(1, 2, false));
    // Three calls are made above, two joins and one vehicle pick. With NDEBUG the list is empty
    // and the loop below checks nothing.
    ASSERT_EQ(g_reported.size(), 3 * kAssertionsPerCall);
    for (const ReportedAssertion& r : g_reported) {
        EXPECT_EQ(r.expression, "FALSE");
        EXPECT_EQ(r.file, "missions/shared/dllbase.cpp");
    }
    EXPECT_TRUE(standin::JournalWith("BuildObject").empty());
}

TEST_F(BaseClass, KillDefaultsAnswerByWhetherTheVictimIsAPlayer)
{
    MissionBase base;
    const Handle player = standin::Place("ivtank", 1, {0, 0, 0});
    // This mark is what makes the object a player; the other one has none.
    standin::Object(player).userOfTeam = 1;
    const Handle other = standin::Place("ivtank", 6, {0, 0, 0});
    EXPECT_EQ(base.OnObjectKilled(player, other), 0);
    EXPECT_EQ(base.OnObjectKilled(other, player), 2);
    EXPECT_EQ(base.OnOccupantKilled(player, other), 1);
    EXPECT_EQ(base.OnOccupantKilled(other, player), 2);
    EXPECT_EQ(base.OnSelfLoss(player), 0);
    EXPECT_TRUE(base.SaveState(false) && base.LoadState(false) && base.RelinkHandles(false));
}

// OnMissionStart is never called here, so there is no object to forward to. The answers match the
// base defaults, yet nothing is reported.
TEST_F(BaseClass, WithoutAMissionObjectTheEntriesAnswerWithoutTheAssertion)
{
    EXPECT_FALSE(library->OnPlayerJoined(1, 2, true));
    EXPECT_STREQ(library->PickPlayerVehicle(2), "player");
    EXPECT_TRUE(g_reported.empty());
    EXPECT_EQ(g_activeMission, nullptr);
}

TEST_F(BaseClass, MissionClassesTakeTheSharedJoinAndVehiclePick)
{
    standin::World().teams[4].playerOdf = "ivscout";
    library->OnMissionStart();
    EXPECT_STREQ(library->PickPlayerVehicle(4), "ivscout");
    EXPECT_GE(standin::JournalFind("GetPlayerODF(4, 0)"), 0);
    EXPECT_TRUE(g_reported.empty());
}

TEST_F(BaseClass, AJoinBeforeTheFirstTickRunsTheSetUpOnce)
{
    library->OnMissionStart();
    EXPECT_TRUE(library->PlayerJoins(2, true, "two"));
    library->Ticks(3);
    EXPECT_TRUE(library->PlayerJoins(3, false, "three"));
    // Two joins and three ticks follow the start, yet the set-up has run once: the first join ran
    // it and the ticks did not repeat it.
    EXPECT_EQ(Mission().ints.setupRuns, 1);
    // The local player's unit at set-up and the joining team's unit; none for team 3.
    EXPECT_EQ(standin::JournalWith("BuildObject(\"ivtest\"").size(), 2u);
    const Handle joined = Mission().handles.lastUnit;
    EXPECT_EQ(standin::Object(joined).team, 2);
    EXPECT_EQ(standin::Object(joined).userOfTeam, 2);
    EXPECT_TRUE(standin::Object(joined).pilot);
}

// A nothrow allocation that fails on request, standing in for memory running out.
bool g_failNothrowNew = false;

}  // namespace

// Replaces the nothrow form for the whole program, so it has to stand outside the unnamed
// namespace. It takes its memory from the ordinary operator new, which keeps the usual delete
// valid, and turns the exception into null because it is noexcept.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_failNothrowNew) return nullptr;
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

namespace {

TEST_F(BaseClass, NoMemoryForTheMissionObjectLeavesTheEntriesWithoutOne)
{
    g_failNothrowNew = true;
    library->OnMissionStart();
    // Loading still answers true although no object could be made.
    EXPECT_TRUE(library->LoadState(false));
    library->OnWorldSelected(1);
    // Cleared before the checks, so nothing after this line meets the forced failure.
    g_failNothrowNew = false;
    EXPECT_EQ(g_activeMission, nullptr);
    library->OnTick();
    EXPECT_FALSE(library->OnPlayerJoined(1, 1, true));
    EXPECT_TRUE(standin::JournalWith("BuildObject").empty());
    library->OnMissionStart();  // memory is back: the next start creates the object
    EXPECT_NE(g_activeMission, nullptr);
}

// Records the handle addresses the host's DistanceBetween receives.
const Handle* g_seenA = nullptr;
const Handle* g_seenB = nullptr;
float RecordDistance(const Handle& a, const Handle& b)
{
    g_seenA = &a;
    g_seenB = &b;
    return 12.5f;
}

TEST_F(BaseClass, WrappersHandTheHostTheAddressesOfTheCallersHandles)
{
    HostServices services = library->Services();
    services.distanceBetween = &RecordDistance;
    // Binds a changed copy of the host record, so DistanceBetween reaches RecordDistance.
    GetMisnAPI(&services);
    const Handle first = 7;
    const Handle second = 9;
    EXPECT_EQ(DistanceBetween(first, second), 12.5f);
    // Equal addresses show that the wrapper passes the caller's handles through; a copy made on
    // the way would have another address.
    EXPECT_EQ(g_seenA, &first);
    EXPECT_EQ(g_seenB, &second);
    // Binds again so that RecordDistance does not stay in use.
    library->Bind();
}

// The inputs have exact roots, so plain equality is enough.
TEST(SmallHelpers, AbsAndSqrtInDoublePrecision)
{
    EXPECT_EQ(AbsF(-3.25f), 3.25f);
    EXPECT_EQ(AbsF(2.0f), 2.0f);
    EXPECT_EQ(SqrtF(2.25f), 1.5f);
    EXPECT_EQ(SqrtF(16777216.0f), 4096.0f);
}

}  // namespace
