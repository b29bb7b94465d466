// wormwindow.h -- the worm window that gates the sandworm controller, and the rock zones the
// missions' exposure rules measure.
#pragma once

#include "arith.h"
#include "host.h"
#include "dllbase.h"
#include "text.h"

// Draws the next window from `tick`: it opens 3000 to 5000 ticks later and closes 9000 to 11000
// ticks later. Each sum is taken in single precision and truncated to a whole tick; a tick near
// the end of the int range holds there.
inline void DrawNextWormWindow(int tick, int& onTick, int& offTick)
{
    const float rest = GetRandomFloat(2000.0f);
    onTick = TruncateToInt(static_cast<float>(AddSat(tick, 5000)) - rest);
    const float hunt = GetRandomFloat(2000.0f);
    offTick = TruncateToInt(static_cast<float>(AddSat(tick, 9000)) + hunt);
    PrintConsoleMessage("Worm is deactivated");
}

// Past `offTick` with the worm idle (state 0) the window shuts; an open one draws the next
// window first. Returns whether it drew one.
inline bool CloseWormWindow(int tick, int& onTick, int& offTick, bool& active, int wormState)
{
    if (tick <= offTick || wormState != 0) return false;
    const bool drew = active;
    if (active) DrawNextWormWindow(tick, onTick, offTick);
    active = false;
    return drew;
}

// The window opens on every pass past `onTick`, then the close is tried.
inline void UpdateWormWindow(int tick, int& onTick, int& offTick, bool& active, int wormState)
{
    if (tick > onTick) active = true;
    CloseWormWindow(tick, onTick, offTick, active, wormState);
}

// Whether the object stands strictly inside zone k: within `radius` of point 0 of the path
// "rock<k>".
inline bool IsInsideRockZone(const Handle& h, int zone, int radius)
{
    char path[24];
    FormatText(path, "rock%i", zone);
    return DistanceToPathPoint(h, path, 0) < static_cast<float>(radius);
}

// A zone of open sand where the worm hunts, and the object that shelters whatever stands close
// to it there.
struct SandZone {
    int zone;        // k of the path "rock<k>"
    int radius;
    Handle shelter;  // 0 when the zone has none
};
constexpr float kShelterRange = 150.0f;

// The open-sand rule: the zones are looked at in turn, and in each a standing shelter within
// range decides "not exposed", then standing inside the zone decides "exposed"; the first
// decision wins. An object in no zone, or one that is gone, is not exposed.
inline bool IsExposedOnOpenSand(const Handle& h, const SandZone* zones, int count)
{
    if (!IsAround(h)) return false;
    for (int k = 0; k < count; ++k) {
        const SandZone& zone = zones[k];
        if (IsAround(zone.shelter) && DistanceBetween(h, zone.shelter) < kShelterRange) {
            return false;
        }
        if (IsInsideRockZone(h, zone.zone, zone.radius)) return true;
    }
    return false;
}
