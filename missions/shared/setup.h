// setup.h -- pieces of the one-time set-up that every mission shares: the session difficulty
// and the console banner.
#pragma once

#include "host.h"
#include "text.h"

// Difficulty levels run from 1 to 5. Set-up holds 3 until it reads the session, so a session
// value below 1 is taken as 3, and one above 5 as 5: the wave timer divides by the level and the
// reserve and squad sizes are made for this range.
constexpr int kEasiestDifficulty = 1;
constexpr int kDefaultDifficulty = 3;
constexpr int kHardestDifficulty = 5;

constexpr int BoundDifficulty(int level)
{
    if (level < kEasiestDifficulty) return kDefaultDifficulty;
    if (level > kHardestDifficulty) return kHardestDifficulty;
    return level;
}

inline int ReadDifficulty()
{
    return BoundDifficulty(GetVarItemInt("network.session.ivar21"));
}

// One console line of at most 95 characters naming the campaign and the mission.
inline void PrintMissionBanner(int mission, const char* title)
{
    char banner[96] = {};
    FormatText(banner, "Quorvath campaign, mission %d: %s - by the Quorvath team", mission, title);
    PrintConsoleMessage(banner);
}
