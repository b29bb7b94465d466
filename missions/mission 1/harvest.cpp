// harvest.cpp -- mission 1's 300-tick job: harvester supply by refinery, the low-power warning,
// the Quenar income, the squad tanks' strikes, the worm window; and the rock zones that shelter
// objects from the worm.
#include "basejobs.h"
#include "mission1.h"
#include "setup.h"
#include "wormwindow.h"

#include "safeguards.h"

namespace {

constexpr int kRefinerySlots = 4;  // slots 0..3 are visited; 1..3 are ever filed
constexpr int kRockZones = 5;
constexpr int kAllyTeam = 11;
constexpr float kFactoryStrikeRange = 500.0f;
constexpr float kAllyYardStrikeRange = 350.0f;

}  // namespace

void Mission1::ManageHarvestAndWormWindow()
{
    SupplyHarvesters();
    WarnOnLowPower();
    if (IsAround(handles.enemyConYard)) {
        AddTeamSpice(6, (BoundDifficulty(ints.aiLevel) - 1) * 20);  // a saved level bounded too
    }
    SendSquadTanks();
    UpdateWormWindow(ints.tick, ints.wormOnTick, ints.wormOffTick, bools.wormActive,
                     ints.wormState[1]);
}

// The allied base gets its harvester by a landing carryall; the refineries of teams 1 and 6
// get theirs built at once. Other teams' refineries are left alone.
void Mission1::SupplyHarvesters()
{
    for (int slot = 0; slot < kRefinerySlots; ++slot) {
        if (!IsAround(handles.refinery[slot])) continue;
        const TeamNumber team = GetTeamNum(handles.refinery[slot]);
        if (team == kAllyTeam) DeliverAllyHarvester(slot);
        Handle& harvester = handles.harvestUnit[slot];
        if (!IsAround(harvester) && (team == 1 || team == 6)) {
            harvester = BuildObject("ovhharv", team, "spawnharv");
            JoinFirstEmptyGroup(harvester, team);
        }
    }
}

// Two passes: a carryall lands where the harvester is missing; at the next pass it is replaced
// by the harvester. A harvester that is still missing right after its build starts a new
// landing in the same pass.
void Mission1::DeliverAllyHarvester(int slot)
{
    Handle& harvester = handles.allyHarvester[slot];
    Handle& carryall = handles.deliveryCarryall[slot];
    bool& landing = bools.carryallLanding[slot];
    if (IsAround(harvester) && IsAround(handles.playerConYard)) Goto(harvester, "spiceblow", 1);
    if (IsAround(harvester)) return;
    if (landing) {
        landing = false;
        RemoveObject(carryall);
        harvester = BuildObject("hvharv", kAllyTeam, "spiceblow");
        SetSkill(harvester, 3);
        AddToMessagesBox("2. build harvester");
    }
    if (!landing && !IsAround(harvester)) {
        landing = true;
        AddToMessagesBox("1. create landing animation");
        carryall = BuildObject("hvcarryl", kAllyTeam, "spiceblow");
        SetAnimation(carryall, "deploy", 1);
    }
}

// Squad tanks 3 and 4 turn on the Tulvashi factory or the allied ConYard when close; with both
// in reach the ConYard's order comes last.
void Mission1::SendSquadTanks()
{
    for (int k = 3; k <= 4; ++k) {
        const Handle& tank = handles.squadTank[k];
        if (!IsAround(tank)) continue;
        if (DistanceBetween(tank, handles.tulvashiFactory) < kFactoryStrikeRange) {
            Attack(tank, handles.tulvashiFactory, 1);
        }
        if (DistanceBetween(tank, handles.allyConYard) < kAllyYardStrikeRange) {
            Attack(tank, handles.allyConYard, 1);
        }
    }
}

// The worm can take an object that stands outside all five rock zones; on a zone's edge counts
// as outside.
bool Mission1::IsExposedToWorm(Handle h)
{
    if (!IsAround(h)) return false;
    for (int zone = 1; zone <= kRockZones; ++zone) {
        if (IsInsideRockZone(h, zone, ints.rockZoneRadius[zone])) return false;
    }
    return true;
}
