// roster.cpp -- the starting-vehicle roster.
#include "roster.h"

#include <cstring>

#include "text.h"
#include "safeguards.h"

// These functions keep one table of vehicle names that is filled from session variables or from a
// saved game, then used to place a team's starting units. Building does nothing until one of those
// two sources has set the loaded flag, and that flag also stops a later session read from
// replacing the table. Saving and loading stream the count first, then that many fixed-size rows.
char g_startingRoster[kRosterCapacity][kRosterNameSize];
int g_startingRosterCount;
bool g_startingRosterLoaded;

void LoadStartingRoster(const char*)
{
    if (g_startingRosterLoaded) return;
    std::memset(g_startingRoster, 0, sizeof g_startingRoster);
    for (int i = 0; i < kRosterCapacity; ++i) {
        char name[128];
        FormatText(name, "network.stratstarting.entry%d", i);
        const char* value = GetVarItemStr(name);
        // A name longer than 15 characters is cut to fit. A null value leaves the row zeroed,
        // which the count below takes as the end.
        if (value != nullptr) CopyText(g_startingRoster[i], value);
    }
    // A gap ends the roster; later entries are ignored.
    g_startingRosterCount = 0;
    while (g_startingRosterCount < kRosterCapacity &&
           g_startingRoster[g_startingRosterCount][0] != '\0') {
        ++g_startingRosterCount;
    }
    g_startingRosterLoaded = true;
}

void BuildStartingRoster(int team, char raceLetter, int mask, Vector where)
{
    if (!g_startingRosterLoaded) return;
    constexpr int kGroups = 7;
    char groupName[kGroups + 1][20] = {};  // groups 1 to 7
    for (int i = 0; i < g_startingRosterCount; ++i) {
        // Bit i of the mask selects entry i, so mask 5 builds entries 0 and 2. The unsigned shift
        // keeps bit 31 usable for the last entry.
        if ((static_cast<unsigned>(mask) & (1u << i)) == 0) continue;
        const Vector p = GetPositionNear(where, 30.0f, 120.0f);
        char name[kRosterNameSize];
        CopyText(name, g_startingRoster[i]);
        // The race letter goes in before the group comparison, so entries that differ only in
        // their first character share a group.
        name[0] = raceLetter;
        const Handle h = BuildObject(name, team, p);
        SetRandomHeadingAngle(h);
        bool matched = false;
        for (int g = 1; g <= kGroups; ++g) {
            if (std::strcmp(groupName[g], name) == 0) {
                SetGroup(h, g);
                matched = true;
            }
        }
        if (matched) continue;
        int freeGroup = 0;
        for (int g = 1; g <= kGroups && freeGroup == 0; ++g) {
            if (groupName[g][0] == '\0') freeGroup = g;
        }
        if (freeGroup != 0) {
            CopyText(groupName[freeGroup], name);
            SetGroup(h, freeGroup);
        } else {
            // An eighth kind finds all seven names taken and joins group 1 without being
            // remembered.
            SetGroup(h, 1);
        }
    }
}

void WriteStartingRoster(bool noState)
{
    if (noState) return;
    Write(&g_startingRosterCount, 1);
    for (int i = 0; i < g_startingRosterCount && i < kRosterCapacity; ++i) {
        Write(static_cast<void*>(g_startingRoster[i]), kRosterNameSize);
    }
}

void ReadStartingRoster(bool noState)
{
    if (noState) return;
    Read(&g_startingRosterCount, 1);
    // A count outside 0 to 32 cannot come from a saved game of ours; keep it within the table
    // and read no further entries than the table holds.
    g_startingRosterCount = g_startingRosterCount < 0 ? 0 : g_startingRosterCount;
    g_startingRosterCount = g_startingRosterCount > kRosterCapacity ? kRosterCapacity
                                                                    : g_startingRosterCount;
    for (int i = 0; i < g_startingRosterCount; ++i) {
        Read(static_cast<void*>(g_startingRoster[i]), kRosterNameSize);
        // Name comparisons and copies run to a terminator, so one is forced whatever bytes the
        // stream gave.
        g_startingRoster[i][kRosterNameSize - 1] = '\0';
    }
    // The roster of a loaded game is the session's roster: later players still get it.
    g_startingRosterLoaded = true;
}
