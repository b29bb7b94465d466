// roster.h -- the starting-vehicle roster a network session names, kept while the library is
// loaded and carried in every saved game.
#pragma once

#include "host.h"

constexpr int kRosterCapacity = 32;
constexpr int kRosterNameSize = 16;

extern char g_startingRoster[kRosterCapacity][kRosterNameSize];
extern int g_startingRosterCount;
extern bool g_startingRosterLoaded;

// Reads "network.stratstarting.entry0" onward once per loaded library; the argument is unused.
void LoadStartingRoster(const char* sessionValue);
// Builds the entries selected by mask around where for one team, grouped by vehicle kind.
void BuildStartingRoster(int team, char raceLetter, int mask, Vector where);
void WriteStartingRoster(bool noState);
void ReadStartingRoster(bool noState);
