// maul.h -- the maul job the missions share: the maul's animations by occupancy, and the
// sandworm's objective marker for the local driver while the worm is near and exposed.
#pragma once

#include "dllbase.h"
#include "host.h"

// A driver sees the worm's marker only while the worm is closer than this to the maul.
constexpr float kMaulWormSightRange = 500.0f;

// Serves one maul, after the mission's own rule for turning the marker off. With a player
// driving it: "pellicort" (mode 0) once when it was parked, then the marker on when the worm is
// near, exposed and the maul is the local player's team's. Without one: "deploy" (mode 1) once,
// and the maul counts as parked. A maul that is gone is left alone. `exposed` is the mission's
// exposure rule, asked only after the distance test holds.
template <class Exposed>
void ServeMaul(const Handle& maul, bool& parked, const Handle& worm, Exposed exposed)
{
    if (!IsAround(maul)) return;
    if (IsPlayer(maul)) {
        if (parked) {
            parked = false;
            SetAnimation(maul, "pellicort", 0);
            StartAnimation(maul);
        }
        if (DistanceBetween(maul, worm) < kMaulWormSightRange && exposed(worm) &&
            GetTeamNum(maul) == GetLocalPlayerTeamNumber()) {
            SetObjectiveOn(worm);
        }
        return;
    }
    if (!parked) {
        SetAnimation(maul, "deploy", 1);
        StartAnimation(maul);
        parked = true;
    }
}
