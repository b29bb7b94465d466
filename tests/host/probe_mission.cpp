// probe_mission.cpp -- a tiny mission library that drives the stand-in host through its loading,
// reports, HostServices record and save stream, and prints what it sees on the host console.
#include <cstdarg>
#include <cstdio>
#include <type_traits>

#include "host.h"

// The entries the probe does not use keep their parameters unnamed in effect.
#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace {

// GetMisnAPI copies the host's services and hands back an export table whose entries share the
// small state below. OnMissionStart sets that state, SaveState writes it, LoadState reads it back
// and RelinkHandles converts its handles, so a load has to come before a relink. Both of these
// print what they hold, which lets the handles be compared before and after conversion. The
// remaining entries make host calls when an event, a tick or a numbered notice arrives.
HostServices g_services;
MissionExports g_exports;
Handle g_handles[3];  // saved, then relinked
int g_count;
bool g_flag;
float g_value;
char g_name[16];

__attribute__((format(printf, 1, 2))) void Say(const char* format, ...)
{
    // Longer texts are cut to 159 characters and still terminated.
    char text[160];
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PrintConsoleMessage(text);
}

void ReadName(Handle h)
{
    // Byte 0 selects the question, and zero asks for the ODF name, which is written over the
    // buffer. A name of 32 characters or more fills it without a terminator, so the result is not
    // a C string in every case.
    char odf[32] = {};
    IsOdf(h, odf);
}

void OnMissionStart()
{
    g_handles[0] = BuildObject("hbcony", 11, "cony5");
    g_handles[1] = BuildObject("ovgrunt", 7, Vector{10.0f, 0.0f, 0.0f});
    g_handles[2] = 999;  // no object has this handle
    g_count = 3;
    g_flag = true;
    g_value = 2.5f;
    std::snprintf(g_name, sizeof g_name, "%s", "svtrike");
}

void OnObjectCreated(Handle h)
{
    ReadName(h);
}

void OnObjectRemoved(Handle h)
{
    ReadName(h);
}

KillReply OnObjectKilled(Handle victim, Handle killer)
{
    GetTeamNum(victim);
    return 2;
}

void OnTick()
{
    BuildObject("avtrike", 6, "cony5");
    GetTeamNum(g_handles[0]);
}

// The test's commands.
void OnHostNotice(int command)
{
    switch (command) {
    case 1:
        // The handle stays in g_handles after the removal, so IsAround is asked about an object
        // that has just gone.
        RemoveObject(g_handles[0]);
        IsAround(g_handles[0]);
        break;
    case 2:
        Damage(g_handles[1], 5000);
        IsAround(g_handles[1]);
        break;
    case 3:
        // These calls go through the record copied in GetMisnAPI, not through the host's exported
        // functions.
        g_services.addTeamSpice(6, 40);
        g_services.distanceBetween(g_handles[0], g_handles[1]);
        g_services.nearestEnemyOf(g_handles[0]);
        g_services.unused0();
        break;
    default:
        break;
    }
}

bool SaveState(bool noState)
{
    if (!noState) {
        // The order, types and counts here must match the reads in LoadState.
        Write(&g_count, 1);
        Write(g_handles, 3);
        Write(&g_flag, 1);
        Write(&g_value, 1);
        Write(g_name, 16);
    }
    return true;
}

bool LoadState(bool noState)
{
    // Marker values show which fields the stream filled. With noState set nothing is read, and the
    // line printed is "state -7 #-7 #-7 #-7 false -7 unread".
    g_count = -7;
    g_handles[0] = g_handles[1] = g_handles[2] = -7;
    g_flag = false;
    g_value = -7.0f;
    std::snprintf(g_name, sizeof g_name, "%s", "unread");
    if (!noState) {
        Read(&g_count, 1);
        Read(g_handles, 3);
        Read(&g_flag, 1);
        Read(&g_value, 1);
        Read(g_name, 16);
        // The 16 bytes read may hold no terminator, and %s below needs one.
        g_name[15] = '\0';
    }
    Say("state %d #%d #%d #%d %s %g %s", g_count, g_handles[0], g_handles[1], g_handles[2],
        g_flag ? "true" : "false", double(g_value), g_name);
    return true;
}

bool RelinkHandles(bool noState)
{
    if (!noState) {
        ConvertHandles(g_handles, 3);
    }
    Say("handles #%d #%d #%d", g_handles[0], g_handles[1], g_handles[2]);
    return true;
}

template <typename T>
T Nothing()
{
    // A void entry returns nothing and any other a value-initialised result, so one macro body
    // serves every signature in the table.
    if constexpr (!std::is_void_v<T>) {
        return T{};
    }
}

#define PROBE_DEFAULT_ENTRY(n, Op, field, R, P, A) \
    R Default##Op P { return Nothing<R>(); }
MISSION_ENTRY_TABLE(PROBE_DEFAULT_ENTRY)
#undef PROBE_DEFAULT_ENTRY

}  // namespace

extern "C" MISSION_EXPORT MissionExports* GetMisnAPI(const HostServices* host)
{
    g_services = *host;
#define PROBE_FILL_ENTRY(n, Op, field, R, P, A) g_exports.field = Default##Op;
    // The defaults go in first; filling them after the assignments below would overwrite the
    // probe's own entries.
    MISSION_ENTRY_TABLE(PROBE_FILL_ENTRY)
#undef PROBE_FILL_ENTRY
    g_exports.services = &g_services;
    g_exports.tagA = kMissionTagA;
    g_exports.tagB = kMissionTagB;
    g_exports.onMissionStart = OnMissionStart;
    g_exports.saveState = SaveState;
    g_exports.loadState = LoadState;
    g_exports.relinkHandles = RelinkHandles;
    g_exports.onObjectCreated = OnObjectCreated;
    g_exports.onObjectRemoved = OnObjectRemoved;
    g_exports.onTick = OnTick;
    g_exports.onHostNotice = OnHostNotice;
    g_exports.onObjectKilled = OnObjectKilled;
    return &g_exports;
}
