// scoring.h -- the mission clock and kill scoring with the spawn-kill rule.
#pragma once

// A spawn or respawn fewer ticks ago than this protects the team: killing it turns the score.
constexpr int kSpawnKillTicks = 50;

template <class M, class I, class B, class F, class H>
void SharedMission<M, I, B, F, H>::UpdateMissionClock()
{
    ints.tick += 1;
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
        ints.tick - ints.spawnTick[t] < kSpawnKillTicks) {
        m = -1;
        // The host's names are read no further than these copies hold; a missing one is empty.
        char killerName[64];
        char victimName[64];
        CopyText(killerName, GetPlayerName(killer));
        CopyText(victimName, GetPlayerName(victim));
        FormatText(g_messageText, "Spawn kill by %s on %s\n", killerName, victimName);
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
