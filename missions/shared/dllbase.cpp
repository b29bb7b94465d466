// dllbase.cpp -- GetMisnAPI, the 17 entry points, the per-world mission objects and the base
// class defaults.
#include "dllbase.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "safeguards.h"

HostServices g_hostServices;
MissionExports g_missionExports;
MissionBase* g_activeMission;
int g_activeWorld;
MissionBase* g_worldMissions[kWorldCount];

namespace {

constexpr const char* kDllbaseFile = "missions/shared/dllbase.cpp";

void PrintAssertion(const char* expression, const char* file, int line)
{
    std::fprintf(stderr, "Assertion failed: %s, file %s, line %d\n", expression, file, line);
}

AssertionHandler g_assertionHandler = &PrintAssertion;

#if defined(NDEBUG)
#define QV_DEBUG_ASSERT(expression) ((void)0)
#else
#define QV_DEBUG_ASSERT(expression) \
    ((expression) ? (void)0 : ReportAssertion(#expression, kDllbaseFile, __LINE__))
#endif

// The operation every mission class must override reports as a failed "FALSE".
[[maybe_unused]] constexpr bool FALSE = false;

void EnsureActiveMission()
{
    if (g_activeMission == nullptr) g_activeMission = CreateMission();
}

// Entry point i calls operation i of the active object; without one it gives the base answer.
#define QV_FORWARD_TO_SLOT(n, Op, field, R, P, A)                      \
    R ForwardToSlot##n P                                               \
    {                                                                  \
        if constexpr (n == 1 || n == 3) EnsureActiveMission();         \
        if (g_activeMission == nullptr) return MissionBase::Default##Op A; \
        return g_activeMission->Op A;                                  \
    }
MISSION_ENTRY_TABLE(QV_FORWARD_TO_SLOT)
#undef QV_FORWARD_TO_SLOT

// Frees the mission objects still held when the library is unloaded.
struct MissionReaper {
    ~MissionReaper() { ReleaseMissionObjects(); }
} g_missionReaper;

}  // namespace

void ReleaseMissionObjects()
{
    MissionBase* held[kWorldCount + 1] = {g_activeMission, g_worldMissions[0], g_worldMissions[1],
                                          g_worldMissions[2]};
    for (int k = 0; k <= kWorldCount; ++k) {
        for (int j = 0; j < k && held[k] != nullptr; ++j) {
            if (held[j] == held[k]) held[k] = nullptr;
        }
        delete held[k];
    }
    g_activeMission = nullptr;
    for (MissionBase*& parked : g_worldMissions) parked = nullptr;
}

AssertionHandler SetAssertionHandler(AssertionHandler handler)
{
    AssertionHandler previous = g_assertionHandler;
    g_assertionHandler = handler != nullptr ? handler : &PrintAssertion;
    return previous;
}

void ReportAssertion(const char* expression, const char* file, int line)
{
    g_assertionHandler(expression, file, line);
}

extern "C" MISSION_EXPORT MissionExports* GetMisnAPI(const HostServices* host)
{
    std::memcpy(&g_hostServices, host, sizeof g_hostServices);
    std::memset(&g_missionExports, 0, sizeof g_missionExports);
    g_missionExports.services = &g_hostServices;
    g_missionExports.tagA = kMissionTagA;
    g_missionExports.tagB = kMissionTagB;
#define QV_PUBLISH_ENTRY(n, Op, field, R, P, A) g_missionExports.field = &ForwardToSlot##n;
    MISSION_ENTRY_TABLE(QV_PUBLISH_ENTRY)
#undef QV_PUBLISH_ENTRY
    g_missionExports.onMissionEnd = &EndMission;
    g_missionExports.onWorldSelected = &SwitchWorld;
    g_activeWorld = 0;
    return &g_missionExports;
}

namespace {
bool IsParked(const MissionBase* mission)
{
    for (const MissionBase* parked : g_worldMissions) {
        if (parked == mission) return true;
    }
    return false;
}
}  // namespace

void EndMission()
{
    ForwardToSlot8();
    MissionBase* ended = g_activeMission;
    if (ended == nullptr) return;
    delete ended;
    g_activeMission = nullptr;
    for (MissionBase*& parked : g_worldMissions) {
        if (parked == ended) parked = nullptr;
    }
}

void SwitchWorld(int world)
{
    // The table has exactly three worlds; any other index changes nothing.
    if (world < 0 || world >= kWorldCount) return;
    // Park the active object, null included, in the active world's entry. After a second
    // GetMisnAPI the active world reads 0 whatever world the active object came from, so the
    // entry may hold another object. The new active object comes from an entry, so one that no
    // entry holds any more could never be selected again, and is freed.
    MissionBase* const displaced = g_worldMissions[g_activeWorld];
    g_worldMissions[g_activeWorld] = g_activeMission;
    g_activeMission = g_worldMissions[world];
    g_activeWorld = world;
    if (displaced != nullptr && !IsParked(displaced)) delete displaced;
    EnsureActiveMission();
    ForwardToSlot15(world);
}

// ---------------------------------------------------------------------------------------------
// Base class defaults.

MissionBase::~MissionBase() = default;

void MissionBase::DefaultOnMissionStart() {}
bool MissionBase::DefaultSaveState(bool) { return true; }
bool MissionBase::DefaultLoadState(bool) { return true; }
bool MissionBase::DefaultRelinkHandles(bool) { return true; }
void MissionBase::DefaultOnObjectCreated(Handle) {}
void MissionBase::DefaultOnObjectRemoved(Handle) {}
void MissionBase::DefaultOnTick() {}
void MissionBase::DefaultOnMissionEnd() {}
bool MissionBase::DefaultOnPlayerJoined(int, int, bool) { return false; }
void MissionBase::DefaultOnHostNotice(int) {}
KillReply MissionBase::DefaultOnSelfLoss(Handle) { return 0; }
KillReply MissionBase::DefaultOnObjectKilled(Handle victim, Handle)
{
    return IsPlayer(victim) ? 0 : 2;
}
KillReply MissionBase::DefaultOnOccupantKilled(Handle victim, Handle)
{
    return IsPlayer(victim) ? 1 : 2;
}
const char* MissionBase::DefaultPickPlayerVehicle(int) { return "player"; }
void MissionBase::DefaultOnWorldSelected(int) {}
void MissionBase::DefaultOnHostEventA(int) {}
void MissionBase::DefaultOnHostEventB(int) {}

// The base operations give the base answers; every mission class must override
// OnPlayerJoined and PickPlayerVehicle, so a debug build reports a call that reaches the base.
#define QV_BASE_OPERATION(n, Op, field, R, P, A)                  \
    R MissionBase::Op P                                           \
    {                                                             \
        if constexpr (n == 9 || n == 14) QV_DEBUG_ASSERT(FALSE);  \
        return Default##Op A;                                     \
    }
MISSION_ENTRY_TABLE(QV_BASE_OPERATION)
#undef QV_BASE_OPERATION

// ---------------------------------------------------------------------------------------------
// The host record's functions, called through the library's copy.

void AddTeamSpice(int team, int amount) { g_hostServices.addTeamSpice(team, amount); }
void SetTeamSpice(int team, int amount) { g_hostServices.setTeamSpice(team, amount); }
int GetTeamSpice(int team) { return g_hostServices.getTeamSpice(team); }
float DistanceBetween(const Handle& a, const Handle& b)
{
    return g_hostServices.distanceBetween(a, b);
}
float DistanceToPathPoint(const Handle& h, const char* pathName, int pointIndex)
{
    return g_hostServices.distanceToPathPoint(h, pathName, pointIndex);
}
Handle NearestTargetOf(Handle h) { return g_hostServices.nearestTargetOf(h); }
Handle NearestEnemyOf(Handle h) { return g_hostServices.nearestEnemyOf(h); }

// ---------------------------------------------------------------------------------------------
// Small helpers.

Vector PositionOf(Handle h)
{
    Vector where{0.0f, 0.0f, 0.0f};
    GetPosition(h, where);
    return where;
}

float AbsF(float x) { return static_cast<float>(std::fabs(static_cast<double>(x))); }
float SqrtF(float x) { return static_cast<float>(std::sqrt(static_cast<double>(x))); }

namespace {
// The host's IsOdf query: a zeroed buffer whose first byte selects what the host writes back.
bool QueryOdf(Handle h, OdfName& out, char selector)
{
    std::memset(out, 0, sizeof out);
    out[0] = selector;
    if (!IsOdf(h, out)) {
        std::memset(out, 0, sizeof out);
        return false;
    }
    out[kOdfNameSize - 1] = '\0';
    return true;
}
}  // namespace

bool ReadOdfName(Handle h, OdfName& name) { return QueryOdf(h, name, 0); }
bool ReadClassLabel(Handle h, OdfName& label) { return QueryOdf(h, label, 3); }
