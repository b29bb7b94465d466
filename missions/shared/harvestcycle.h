// harvestcycle.h -- the five-state harvest cycle that carryalls fly for each refinery slot, and
// the replacement of a slot's missing unit that starts it.
#pragma once

#include "dllbase.h"
#include "host.h"
#include "rebuild.h"

constexpr int kHarvestSlots = 11;

// A slot's state. The cycle serves 1 to 5; any other state is passed over.
constexpr int kHarvestFiled = 0;       // refinery filed, no unit yet
constexpr int kHarvestWaiting = 1;     // hcar form, waiting to be sent to spice
constexpr int kHarvestFlying = 2;      // a carry flies the harvester to a beacon at the spice
constexpr int kHarvestLanded = 3;      // harvester down, the leaving carryall still stands
constexpr int kHarvestWorking = 4;     // the harvester works
constexpr int kHarvestPickedUp = 5;    // a pick-up carryall has taken the harvester
constexpr int kHarvestLeftToHost = 10; // an ordinary harvester the host runs by itself

// The slot fields of a mission's blocks, each an array by slot.
struct HarvestSlots {
    Handle (&refinery)[kHarvestSlots];
    Handle (&unit)[kHarvestSlots];
    Handle (&target)[kHarvestSlots];
    Handle (&leavingCarryall)[kHarvestSlots];
    int (&load)[kHarvestSlots];
    int (&state)[kHarvestSlots];
};

// The forms a slot's unit takes, by the side of the refinery's team.
struct HarvestForms {
    const char* harvester;
    const char* carry;
    const char* pickUp;
    const char* leave;
    const char* hcar;
};
constexpr HarvestForms kVelmorikHarvestForms{"hvharv", "hvcarry", "hvpick", "hvleave", "hvhcar"};
constexpr HarvestForms kCorvaneHarvestForms{"avharv", "avcarry", "avpick", "avleave", "avhcar"};

// Teams above 5 are the Corvane's.
inline const HarvestForms& HarvestFormsFor(TeamNumber team)
{
    return team > 5 ? kCorvaneHarvestForms : kVelmorikHarvestForms;
}

// A harvester whose order aims at anything but spice, or whose command is 21, has finished.
constexpr int kHarvestDoneCommand = 21;
// A carry farther than this from its beacon is sent there again.
constexpr float kCarryRecallDistance = 200.0f;

// Rebuilds the slot's unit in place as `odf` on the refinery's team. A unit that is gone is
// left alone, and the step that wanted it waits until the supply job replaces the unit.
inline bool RebuildHarvestUnit(Handle& unit, const char* odf, TeamNumber team)
{
    if (!IsAround(unit)) return false;
    RebuildInPlace(unit, odf, team);
    return true;
}

// One pass over slot i, whose refinery stands. The states are tested in the order 5, 4, 3, 2,
// 1, each seeing what the tests before it left: a slot going from 5 to 1 runs on into the
// state-1 step; every other change waits for the next pass.
inline void RunHarvestSlot(const HarvestSlots& slots, int i)
{
    const TeamNumber team = GetTeamNum(slots.refinery[i]);
    const HarvestForms& forms = HarvestFormsFor(team);
    Handle& unit = slots.unit[i];
    Handle& target = slots.target[i];
    int& load = slots.load[i];
    int& state = slots.state[i];

    if (state == kHarvestPickedUp && RebuildHarvestUnit(unit, forms.hcar, team)) {
        SetScavengerMaxScrap(unit, load);
        SetScavengerCurScrap(unit, load);
        SetSkill(unit, 3);
        state = kHarvestWaiting;
    }
    if (state == kHarvestWorking) {
        target = GetTarget(unit);
        load = GetScavengerCurScrap(unit);
        const int command = static_cast<int>(GetCurrentCommand(unit));
        const bool done =
            (IsAround(target) && !IsOdf(target, "spice")) || command == kHarvestDoneCommand;
        if (done) {
            if (load < 1) load = 1;
            if (RebuildHarvestUnit(unit, forms.pickUp, team)) {
                SetAnimation(unit, "deploy", 1);
                state = kHarvestPickedUp;
            }
        }
    }
    if (state == kHarvestLanded) {
        state = kHarvestWorking;
        RemoveObject(slots.leavingCarryall[i]);
    }
    if (state == kHarvestFlying) {
        if (DistanceBetween(unit, target) > kCarryRecallDistance) Retreat(unit, target, 1);
        if (IsDeployed(unit) && IsAround(unit)) {
            RemoveObject(target);
            const Matrix placement = RebuildInPlace(unit, forms.harvester, team);
            SetSkill(unit, 3);
            Handle& carryall = slots.leavingCarryall[i];
            carryall = BuildObject(forms.leave, team, placement);
            SetAnimation(carryall, "deploy", 1);
            state = kHarvestLanded;
        }
    }
    if (state == kHarvestWaiting) {
        target = GetTarget(unit);
        if (IsOdf(target, "spice") && IsAround(unit)) {
            state = kHarvestFlying;
            RebuildInPlace(unit, forms.carry, team);
            Matrix spice{};
            GetPosition(target, spice);
            target = BuildObject("ibnav", 11, spice);
            Retreat(unit, target, 1);
        }
    }
}

// The cycle of every slot 0 to 10 whose refinery stands.
inline void RunHarvestCycle(const HarvestSlots& slots)
{
    for (int i = 0; i < kHarvestSlots; ++i) {
        if (IsAround(slots.refinery[i])) RunHarvestSlot(slots, i);
    }
}

// What a refinery's missing unit is replaced by: its ODF, the path it is built at, and the state
// the slot's cycle takes.
struct HarvestSupply {
    const char* odf;
    const char* path;
    int state;
};

// For each slot from `firstSlot` to 10 whose refinery stands: when its unit is gone, a new one
// is built on the refinery's team as `supplyFor(team)` says, and the slot takes that state even
// when the build failed (the next pass tries again).
template <class SupplyFor>
void ReplaceMissingHarvestUnits(const HarvestSlots& slots, int firstSlot, SupplyFor supplyFor)
{
    for (int i = firstSlot < 0 ? 0 : firstSlot; i < kHarvestSlots; ++i) {
        if (!IsAround(slots.refinery[i])) continue;
        const TeamNumber team = GetTeamNum(slots.refinery[i]);
        if (IsAround(slots.unit[i])) continue;
        const HarvestSupply supply = supplyFor(team);
        slots.unit[i] = BuildObject(supply.odf, team, supply.path);
        slots.state[i] = supply.state;
    }
}
