// worm.h -- the sandworm controller: hunt, worm sign, strike, explosions and clean-up, one step
// per call, and the families the worm never takes.
#pragma once

#include "arith.h"

// States of wormState[w].
enum WormState : int {
    // The order of the values matters: UpdateWorm steers and strikes only below kWormSwallowed,
    // and RecoverWormStrikes takes kWormSwallowed to kWormExploding3 as the range with explosions
    // still to come.
    kWormHunting = 0,
    kWormSignGiven = 1,
    kWormSwallowed = 2,
    kWormExploding1 = 3,
    kWormExploding2 = 4,
    kWormExploding3 = 5,
    kWormCleanUp = 6,
};

// Distances are truncated before they meet these limits: 49.9 counts as 49 and is in strike range,
// while 300.9 counts as 300 and is neither a miss nor close enough for a sign.
constexpr int kWormSignRange = 300;
constexpr int kWormStrikeRange = 50;
constexpr int kWormTransitArrival = 200;
constexpr int kWormMissLimit = 6;  // the seventh miss drops the victim
constexpr int kWormTargetCount = 30;

// The sandstorm object of a mission that has one; the worm's transit goal there.
template <class Mission>
Handle& SandstormOf(Mission& mission)
{
    // Checked only where a mission's rules make UpdateWorm use the sandstorm, so a mission with
    // both paths set compiles without the field.
    static_assert(requires { mission.handles.sandstorm; },
                  "a worm that travels to the sandstorm needs a sandstorm field");
    return mission.handles.sandstorm;
}

// Makes the nearest standing target of a list the victim; of equally near ones the first wins.
// True when a target was chosen.
inline bool ChooseNearestTarget(Handle (&targets)[kWormTargetCount], const char* listName,
                                Handle& worm, Handle& victim)
{
    bool chosen = false;
    // A target whose truncated distance is 99999 or more is never chosen.
    int best = 99999;
    char line[64];
    for (int i = 0; i < kWormTargetCount; ++i) {
        if (!IsAround(targets[i])) continue;
        const int d = TruncateToInt(DistanceBetween(worm, targets[i]));
        if (d < best) {
            // The victim is written at each improvement and left alone when no target stands.
            // Distances 400, 250, 300 set it at index 0, then at index 1, and print two lines.
            victim = targets[i];
            FormatText(line, "victim = %s_%i", listName, i);
            PrintConsoleMessage(line);
            best = d;
            chosen = true;
        }
    }
    return chosen;
}

template <class M, class I, class B, class F, class H>
void SharedMission<M, I, B, F, H>::UpdateWorm(int w)
{
    if (w < 0 || w >= kWormSlots) return;
    Handle& worm = handles.worm[w];
    Handle& victim = handles.wormVictim[w];
    int& state = ints.wormState[w];
    int& misses = ints.wormMisses[w];
    bool& inTransit = bools.wormInTransit[w];
    const WormRules& rules = M::kWormRules;

    if (!IsAround(worm)) {
        PrintConsoleMessage("no worm around");
        return;
    }

    // The strike sequence; each call advances it by one step at most.
    const auto explode = [w] { BuildObject("sandexpl", 15, g_wormStrikePos[w]); };
    // The states are tested from last to first, so a state set in one block is not seen by the
    // blocks below it. In rising order one call would run the whole sequence. A strike on call n
    // explodes on calls n+1 to n+4, and call n+5 removes the effect and may already hunt again.
    if (state == kWormCleanUp) {
        RemoveObject(handles.wormStrike[w]);
        state = kWormHunting;
    }
    if (state == kWormExploding3) {
        state = kWormCleanUp;
        explode();
    }
    if (state == kWormExploding2) {
        state = kWormExploding3;
        explode();
    }
    if (state == kWormExploding1) {
        explode();
        state = kWormExploding2;
    }
    if (state == kWormSwallowed) {
        Damage(victim, 24000);
        explode();
        state = kWormExploding1;
    }

    // Losing the victim also takes back a given sign, so the next victim gets a sign of its own.
    // While explosions remain no new victim is sought.
    if (!IsAround(victim)) {
        misses = 0;
        if (state == kWormSignGiven) state = kWormHunting;
        if (state == kWormHunting) {
            // The worm wears team 15 just for the enemy lookup and goes back to team 0 straight
            // after it.
            SetTeamNum(worm, 15);
            const Handle candidate = NearestEnemyOf(worm);
            // Only the nearest enemy is considered; if it is refused, the search goes on to the
            // target lists, not to the next enemy.
            if (IsWormPrey(candidate) && self().IsExposedToWorm(candidate)) {
                victim = candidate;
                PrintConsoleMessage("victim = Randomvic");
                inTransit = false;
            }
            SetTeamNum(worm, 0);

            if (!IsAround(victim) &&
                ChooseNearestTarget(handles.wormTargetsA, "TargetA", worm, victim)) {
                inTransit = false;
            }
            // List B is the last resort and is skipped in transit, so a travelling worm can be
            // diverted by an enemy or by list A, but not by list B.
            if (!IsAround(victim) && !inTransit) {
                ChooseNearestTarget(handles.wormTargetsB, "TargetB", worm, victim);
            }
        }
    }

    // The state test matters because the victim may still be around after the strike; without it
    // the worm would chase it between explosions.
    if (IsAround(victim) && state < kWormSwallowed) {
        Goto(worm, victim, 1);
        const int d = TruncateToInt(DistanceBetween(worm, victim));
        if (d > kWormSignRange) {
            // Misses add up over the whole chase and are not cleared when the victim comes back
            // into range.
            misses = AddSat(misses, 1);
            if (misses > kWormMissLimit) victim = 0;
        }
        if (d < kWormStrikeRange) {
            const bool exposed = self().IsExposedToWorm(victim);
            // The sign is given further down, so it always comes at least one call before the
            // strike.
            if (exposed && !IsFlying2(victim) && state == kWormSignGiven) {
                SetVelocity(victim, Vector{0.0f, 0.0f, 0.0f});
                Vector p = PositionOf(victim);
                BuildObject("freezvic", 0, p);
                // The freeze object was built at the victim's own height; the strike effect and
                // the later explosions use the terrain floor below it.
                p.y = TerrainFindFloor(p.x, p.z);
                handles.wormStrike[w] = BuildObject("worm4", 15, p);
                g_wormStrikePos[w] = p;
                state = kWormSwallowed;
                SetVectorPosition(worm, GetPositionNear(p, 100.0f, 150.0f));
            }
            if (!exposed) {
                // Shares its counter with the far misses: four far steps and three sheltered ones
                // drop the victim. Only a drop made here sends the worm into transit.
                misses = AddSat(misses, 1);
                if (misses > kWormMissLimit) {
                    victim = 0;
                    inTransit = true;
                    PrintConsoleMessage("set worm in transit");
                }
            }
        }
        // Here it is the worm's own position that must be exposed, not the victim's.
        if (d < kWormSignRange && state == kWormHunting && self().IsExposedToWorm(worm)) {
            ShowMessage(rules.sign, "Burrowmark");
            BuildObject("estorm1", 11, PositionOf(worm));
            AudioMessage("burrowmark.wav", false);
            state = kWormSignGiven;
        }
    }

    // Transit: the arrival distance is measured on every step.
    int arrival;
    // Chosen at compile time, so the branch that needs a sandstorm field is not built for a
    // mission with an arrival path.
    if constexpr (M::kWormRules.arrivalPath != nullptr) {
        arrival = TruncateToInt(DistanceToPathPoint(worm, rules.arrivalPath, 0));
    } else {
        arrival = TruncateToInt(DistanceBetween(worm, SandstormOf(self())));
    }
    if (inTransit) {
        if constexpr (M::kWormRules.transitPath != nullptr) {
            Goto(worm, rules.transitPath, 1);
        } else {
            Goto(worm, SandstormOf(self()), 1);
        }
        if (arrival < kWormTransitArrival) inTransit = false;
    }
}

// Refuses by name prefix and accepts whatever is left, so an unlisted family is prey. UpdateWorm
// asks this about the nearest enemy but takes targets from the two lists without it.
template <class M, class I, class B, class F, class H>
bool SharedMission<M, I, B, F, H>::IsWormPrey(Handle h)
{
    if (!IsAround(h)) return false;
    OdfName name;
    ReadOdfName(h, name);  // an unreadable name stays empty, and empty is prey
    const WormRules& rules = M::kWormRules;
    if (NameStartsWith(name, "vmaul", NameFrom::Second)) return false;
    if (!rules.spareHarvestCarriers && NameStartsWith(name, "vhcar", NameFrom::Second)) return false;
    if (NameStartsWith(name, "vcarry", NameFrom::Second)) return false;
    if (NameStartsWith(name, "vpick", NameFrom::Second)) return false;
    if (NameStartsWith(name, "vleave", NameFrom::Second)) return false;
    if (NameStartsWith(name, "fvgrunt", NameFrom::First)) return false;
    if (NameStartsWith(name, "ibnav", NameFrom::First)) return false;
    if (!rules.spareMcv && NameStartsWith(name, "vmcv", NameFrom::Second)) return false;
    return true;
}

template <class M, class I, class B, class F, class H>
void SharedMission<M, I, B, F, H>::RecoverWormStrikes()
{
    // The strike positions are not saved; the strike effect stands where the strike was, so a
    // loaded game's remaining explosions go off there instead of at the origin.
    for (int w = 0; w < kWormSlots; ++w) {
        const int state = ints.wormState[w];
        // kWormCleanUp is left out because only the removal of the effect remains then, and that
        // needs no position.
        if (state >= kWormSwallowed && state <= kWormExploding3 && IsAround(handles.wormStrike[w])) {
            g_wormStrikePos[w] = PositionOf(handles.wormStrike[w]);
        }
    }
}
