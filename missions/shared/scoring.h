// scoring.h -- the mission clock and kill scoring with the spawn-kill rule.
#pragma once

#include "arith.h"

// A spawn or respawn fewer ticks ago than this protects the team: killing it turns the score.
constexpr int kSpawnKillTicks = 50;

template <class M, class I, class B, class F, class H>
void SharedMission<M, I, B, F, H>::UpdateMissionClock()
{
    ints.tick = AddSat(ints.tick, 1);
    if (ints.tick % 10 != 0) return;
    const int seconds = ints.tick / 10;
    const int hours = seconds / 3600;
    const int minutes = (seconds / 60) % 60;
    const int secs = seconds % 60;
    if (hours != 0) {
        FormatText(g_messageText, "Mission Time %d:%02d:%02d\n", hours, minutes, secs);
    } else {
        FormatText(g_messageText, "Mission Time %d:%02d\n", minutes, secs);
    }
    SetTimerBox(g_messageText);
}

template <class M, class I, class B, class F, class H>
KillReply SharedMission<M, I, B, F, H>::OnSelfLoss(Handle h)
{
    if (GetTeamNum(h) == 0) return 2;
    AddDeaths(h, 1);
    AddKills(h, -1);
    AddScore(h, -7);
    return 0;
}

template <class M, class I, class B, class F, class H>
KillReply SharedMission<M, I, B, F, H>::OnObjectKilled(Handle victim, Handle killer)
{
    const bool notPlayer = !IsPlayer(victim);
    const bool isPerson = IsPerson(victim);
    if (GetCurWorld() != 0) return 0;
    if (GetTeamNum(victim) == 0) return 0;
    return ScoreKill(victim, killer, isPerson, notPlayer);
}

template <class M, class I, class B, class F, class H>
KillReply SharedMission<M, I, B, F, H>::ScoreKill(Handle victim, Handle killer, bool isPerson,
                                                  bool notPlayer)
{
    const int t = GetTeamNum(victim);
    int m = 1;
    if (victim != killer && t >= 1 && t < kTeamCount && ints.spawnTick[t] > 0 &&
        SubSat(ints.tick, ints.spawnTick[t]) < kSpawnKillTicks) {
        m = -1;
        // Each host name is read no further than the message buffer holds, so any name that fits
        // is shown whole and an unterminated one is never read past it; a missing one is empty.
        const char* killerName = GetPlayerName(killer);
        const char* victimName = GetPlayerName(victim);
        FormatText(g_messageText, "Spawn kill by %.*s on %.*s\n", kMessageTextSize - 1,
                   killerName != nullptr ? killerName : "", kMessageTextSize - 1,
                   victimName != nullptr ? victimName : "");
        ShowMessage(M::kMessages, g_messageText);
    }

    const bool changesKills = !notPlayer || ints.countAiKills != 0;
    const bool changesScore = !notPlayer || ints.scoreAiKills != 0;
    // An enemy kill counts for the killer; a self-kill or an allied kill counts against it.
    const int sign = (victim != killer && !IsAlly(victim, killer)) ? m : -m;
    if (changesKills) AddKills(killer, sign);
    if (changesScore) AddScore(killer, (isPerson ? 10 : 5) * sign);

    AddDeaths(victim, m);
    AddScore(victim, (isPerson ? -5 : -2) * m);

    if (ints.killLimit != 0 && GetKills(killer) >= ints.killLimit) {
        NoteGameoverByKillLimit(killer);
        DoGameover(10.0f);
    }

    if (t == 0) return 0;
    if (notPlayer) return isPerson ? 2 : 0;
    return isPerson ? self().RespawnPlayerUnit(victim, t) : 0;
}
