// basejobs.h -- pieces of the periodic base jobs that every mission shares: turret upkeep, the
// low-power warning and the group a new unit joins.
#pragma once

#include "host.h"
#include "rebuild.h"

// Turret tables are kept per team 0 to 10: the latest object of a kind and the one it displaced.
constexpr int kTurretTeams = 11;
using TurretTable = Handle[kTurretTeams];

// For each team 0 to 10: a displaced mini-turret is removed; the latest, while still a placed
// "mini-t", is rebuilt in place as "rvmini" on that team, and deployed whenever found
// undeployed. Then the same for thumpers when the mission has them: a displaced one is removed,
// a placed "thump" becomes an "fbthump" (no deploy step).
inline void UpkeepTurrets(TurretTable& miniTurret, TurretTable& oldMiniTurret,
                          TurretTable* thumper, TurretTable* oldThumper)
{
    for (TeamNumber t = 0; t < kTurretTeams; ++t) {
        if (IsAround(oldMiniTurret[t])) RemoveObject(oldMiniTurret[t]);
        if (IsAround(miniTurret[t])) {
            if (IsOdf(miniTurret[t], "mini-t")) RebuildInPlace(miniTurret[t], "rvmini", t);
            if (!IsDeployed(miniTurret[t])) Deploy(miniTurret[t]);
        }
        if (thumper == nullptr || oldThumper == nullptr) continue;
        if (IsAround((*oldThumper)[t])) RemoveObject((*oldThumper)[t]);
        if (IsAround((*thumper)[t]) && IsOdf((*thumper)[t], "thump")) {
            RebuildInPlace((*thumper)[t], "fbthump", t);
        }
    }
}

// The mini-turret half alone, for a mission without thumpers.
inline void UpkeepTurrets(TurretTable& miniTurret, TurretTable& oldMiniTurret)
{
    UpkeepTurrets(miniTurret, oldMiniTurret, nullptr, nullptr);
}

// The warning plays on every call while the local base's power balance is negative.
inline void WarnOnLowPower()
{
    if (IFace_GetInteger("control.base.power") < 0) AudioMessage("lowpower.wav", false);
}

// Puts a unit into its team's first empty group; an answer above 6 means group 1.
inline void JoinFirstEmptyGroup(Handle h, TeamNumber team)
{
    int group = GetFirstEmptyGroup(team);
    if (group > 6) group = 1;
    SetGroup(h, group);
}
