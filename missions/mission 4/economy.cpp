// economy.cpp -- mission 4's 300-tick job: harvest units rebuilt by team, the low-power warning,
// the Corvane spice carrier's shuttle and the palace income, the worm window with its spice
// blooms; and the open-sand zones where the worm takes what no shelter covers.
#include "mission4.h"

#include "arith.h"
#include "basejobs.h"
#include "harvestcycle.h"
#include "setup.h"
#include "wormwindow.h"

#include "safeguards.h"

namespace {

// A carrier set down nearer than this to a stop has arrived there.
constexpr int kCarrierReach = 100;
// Each window's opening builds blooms into the first entries; its close removes all of them.
constexpr int kWindowBlooms = 3;

}  // namespace

void Mission4::ManageHarvestAndWormWindow()
{
    // Team 0's refinery is not served; Corvane units come down at their loading point.
    ReplaceMissingHarvestUnits(
        HarvestSlots{handles.refinery, handles.harvestUnit, handles.harvestTarget,
                     handles.leavingCarryall, ints.harvestLoad, ints.harvestState},
        1, [](TeamNumber team) {
            return team < 6 ? HarvestSupply{"hvhcar", "ref1", kHarvestWaiting}
                            : HarvestSupply{"avhcar", "loadspice", kHarvestWaiting};
        });
    WarnOnLowPower();
    ShuttleSpiceCarrier();
    AddTeamSpice(7, AddSat(MulSat(DifficultyAsGiven(ints.aiLevel) - 1, 100),
                           50 * CountPlayersBounded()));
    OpenWormWindow();
    if (CloseWormWindow(ints.tick, ints.wormOnTick, ints.wormOffTick, bools.wormActive,
                        ints.wormState[1])) {
        for (const Handle& bloom : handles.spiceBloom) RemoveObject(bloom);
        AddToMessagesBox("removed spiceblow");
    }
}

// The carrier loads at "loadspice" and pays team 6 when it sets down at "rep6"; each arrival
// turns it round, and one that has just loaded heads home in the same pass.
void Mission4::ShuttleSpiceCarrier()
{
    const Handle& carrier = handles.enemySpiceCarrier;
    if (!IsAround(carrier)) return;
    const int toLoad = TruncateToInt(DistanceToPathPoint(carrier, "loadspice", 0));
    if (bools.carrierOutbound) {
        Goto(carrier, "loadspice", 1);
        if (IsDeployed(carrier) && toLoad < kCarrierReach) {
            bools.carrierOutbound = false;
            Goto(carrier, "rep6", 1);
            ShowMessage(kMessages, "ZKspice picked up load");
        }
    }
    if (!bools.carrierOutbound) {
        Goto(carrier, "rep6", 1);
        const int toBase = TruncateToInt(DistanceToPathPoint(carrier, "rep6", 0));
        if (IsDeployed(carrier) && toBase < kCarrierReach) {
            AddTeamSpice(6, AddSat(MulSat(DifficultyAsGiven(ints.aiLevel), 1500),
                                   375 * CountPlayersBounded()));
            Goto(carrier, "loadspice", 1);
            ShowMessage(kMessages, "ZKspice has just delivered");
            bools.carrierOutbound = true;
        }
    }
}

// Once per window, inside its span: the worm hunts and three blooms come up. Blooms still held
// from before stay on the map untracked.
void Mission4::OpenWormWindow()
{
    if (ints.tick <= ints.wormOnTick || ints.tick >= ints.wormOffTick || bools.wormActive) return;
    bools.wormActive = true;
    for (int k = 0; k < kWindowBlooms; ++k) handles.spiceBloom[k] = BuildSpiceBloom();
}

// Zone k is open sand around point 0 of "rock<k>". Zones 1 to 4 are sheltered by the new MCV
// and the allied teams' MCVs or yards, zones 5 to 7 by the refineries of teams 1 to 3. The first
// decision in zone order wins, so an object in a lower zone is exposed even next to a higher
// zone's shelter.
bool Mission4::IsExposedToWorm(Handle h)
{
    SandZone zones[kRockZones];
    for (int k = 1; k <= kRockZones; ++k) {
        const Handle shelter =
            k <= kLastAlly ? handles.teamMcv[k] : handles.refinery[k - kLastAlly];
        zones[k - 1] = SandZone{k, ints.rockZoneRadius[k], shelter};
    }
    return IsExposedOnOpenSand(h, zones, kRockZones);
}
