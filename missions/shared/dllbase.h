// dllbase.h -- the mission base class, the binding globals, the host record's wrappers and the
// small helpers every mission uses.
#pragma once

#include "host.h"

// Base of every mission object. It holds no data; operation i is what entry point i calls.
// The static Default* functions are the base answers, also given when no mission object exists.
class MissionBase {
public:
    virtual ~MissionBase();

#define QV_DECLARE_OPERATION(n, Op, field, R, P, A) \
    virtual R Op P;                                 \
    static R Default##Op P;
    MISSION_ENTRY_TABLE(QV_DECLARE_OPERATION)
#undef QV_DECLARE_OPERATION
};

// The mission library's factory: a new, zeroed mission object, or null without memory.
// Each library defines it for its own mission class.
MissionBase* CreateMission();

// Binding state. The world table parks one object per world index 0 to 2.
constexpr int kWorldCount = 3;
extern HostServices g_hostServices;
extern MissionExports g_missionExports;
extern MissionBase* g_activeMission;
extern int g_activeWorld;
extern MissionBase* g_worldMissions[kWorldCount];

// Frees the active object and every parked one, each once, and empties the table; runs when
// the library unloads.
void ReleaseMissionObjects();

// The entry points the export record holds beside the plain forwarders.
void EndMission();
void SwitchWorld(int world);

// Debug assertions. A debug build reports a failed one through the handler; a release build
// compiles them out.
using AssertionHandler = void (*)(const char* expression, const char* file, int line);
AssertionHandler SetAssertionHandler(AssertionHandler handler);
void ReportAssertion(const char* expression, const char* file, int line);

// The host record's functions the missions call.
void AddTeamSpice(int team, int amount);
void SetTeamSpice(int team, int amount);
int GetTeamSpice(int team);
// The host takes the addresses of the caller's handle variables.
float DistanceBetween(const Handle& a, const Handle& b);
float DistanceToPathPoint(const Handle& h, const char* pathName, int pointIndex);
Handle NearestTargetOf(Handle h);
Handle NearestEnemyOf(Handle h);

Vector PositionOf(Handle h);
float AbsF(float x);
float SqrtF(float x);

// An ODF name or class label as the host's IsOdf query gives it: at most 31 characters,
// always terminated; empty when the host cannot say.
constexpr int kOdfNameSize = 32;
using OdfName = char[kOdfNameSize];
bool ReadOdfName(Handle h, OdfName& name);
bool ReadClassLabel(Handle h, OdfName& label);
