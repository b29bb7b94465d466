// setup.h -- pieces of the one-time set-up that every mission shares: the session difficulty,
// the attack-wave timer it drives, and the console banner.
#pragma once

#include <algorithm>

#include "arith.h"
#include "host.h"
#include "text.h"

// Set-up holds difficulty 3 until it reads the session, so a session value below 1 is taken as
// 3: the wave timer divides by the level.
constexpr int kEasiestDifficulty = 1;
constexpr int kDefaultDifficulty = 3;
constexpr int kHardestDifficulty = 5;

// Mission 1's levels run from 1 to 5, and one above 5 is taken as 5: its reserve, squad sizes
// and first tick are made for this range.
constexpr int BoundDifficulty(int level)
{
    if (level < kEasiestDifficulty) return kDefaultDifficulty;
    if (level > kHardestDifficulty) return kHardestDifficulty;
    return level;
}

// Missions 3 and 4 use any level from 1 up as given.
constexpr int DifficultyAsGiven(int level)
{
    return level < kEasiestDifficulty ? kDefaultDifficulty : level;
}

inline int ReadDifficulty()
{
    return BoundDifficulty(GetVarItemInt("network.session.ivar21"));
}

inline int ReadDifficultyAsGiven()
{
    return DifficultyAsGiven(GetVarItemInt("network.session.ivar21"));
}

// The attack-wave timer: the interval is dividend / level less perPlayer for each player, and
// never below `shortest`, so a crowd or a high level never launches a wave on every tick. The
// next wave's tick moves on by it and is held at the top of the int range. `level` is 1 or more.
template <class Ints>
void AdvanceWaveTimer(Ints& ints, int dividend, int level, int perPlayer, int shortest)
{
    const int crowd = MulSat(perPlayer, CountPlayersBounded());
    ints.waveInterval = std::max(SubSat(dividend / level, crowd), shortest);
    ints.nextWaveTick = AddSat(ints.nextWaveTick, ints.waveInterval);
}

// One console line of at most 95 characters naming the campaign and the mission.
inline void PrintMissionBanner(int mission, const char* title)
{
    char banner[96] = {};
    FormatText(banner, "Quorvath campaign, mission %d: %s - by the Quorvath team", mission, title);
    PrintConsoleMessage(banner);
}

// The session's kill-scoring switches: computer players' kills scored, and counted.
template <class M>
void ReadKillScoringSwitches(M& mission)
{
    mission.ints.scoreAiKills = GetVarItemInt("network.session.ivar14") != 0 ? 1 : 0;
    mission.ints.countAiKills = GetVarItemInt("network.session.ivar15") != 0 ? 1 : 0;
}

// The host's default player object gives way to the mission's own units.
inline void RemoveDefaultPlayer()
{
    const Handle defaultPlayer = GetPlayerHandle();
    if (defaultPlayer != 0) RemoveObject(defaultPlayer);
}

// The last steps of every set-up: the server (or an offline game) starts the clock at 0 and
// derives the time limit, then the local player gets its unit.
template <class M>
void StartClockAndLocalPlayer(M& mission)
{
    if (ImServer() || !IsNetworkOn()) {
        mission.ints.tick = 0;
        if (mission.ints.timeLimitTicks == 0) {
            mission.ints.timeLimitTicks = mission.ints.timeLimitMinutes * 600;
        }
    }
    const int team = GetLocalPlayerTeamNumber();
    const Handle unit = mission.SpawnPlayerUnit(team);
    SetAsUser(unit, team);
    AddPilotByHandle(unit);
}
