// upkeep.cpp -- mission 1's 61-tick upkeep: the spare trike, turret upkeep, the engineer's
// capture of the Quenar ConYard with the counter-attack it sets off, and the yard guards.
#include <algorithm>
#include <climits>

#include "arith.h"
#include "basejobs.h"
#include "mission1.h"
#include "objectives.h"
#include "setup.h"

#include "safeguards.h"

namespace {

constexpr int kCaptureRadius = 50;
constexpr int kCaptureSteps = 12;
// The clearing around the captured yard stops when the host names the object it has just
// damaged again (it still counts it as around), and in any case after this many rounds.
constexpr int kClearingRounds = 64;
constexpr int kClearingDamage = 63999;
constexpr float kGuardLeash = 700.0f;

// The countdown as "eng.convert" shows it: countdown / 0.1 in double precision, toward zero.
int CountdownTenths(int countdown)
{
    const double tenths = countdown / 0.1;
    return static_cast<int>(std::clamp(tenths, static_cast<double>(INT_MIN),
                                       static_cast<double>(INT_MAX)));
}

}  // namespace

void Mission1::RunPeriodicUpkeep()
{
    HandOutSpareTrike();
    UpkeepTurrets(handles.miniTurret, handles.oldMiniTurret, &handles.thumper,
                  &handles.oldThumper);
    CheckEngineerCapture();
    OrderYardGuards();
}

// The first player team 1 to 4 that is in the game and has no trike receives the spare.
void Mission1::HandOutSpareTrike()
{
    Handle& trike = handles.spareTrike;
    if (!IsAround(trike)) return;
    for (TeamNumber t = 1; t <= 4; ++t) {
        if (!IsAround(GetPlayerHandle(t)) || IsAround(handles.playerTrike[t])) continue;
        handles.playerTrike[t] = trike;
        SetTeamNum(trike, t);
        JoinFirstEmptyGroup(trike, t);
        trike = 0;
        return;
    }
}

// One capture step per pass while the engineer stands within the radius of the yard's point;
// a pass that finds it outside re-arms the countdown.
void Mission1::CheckEngineerCapture()
{
    if (!IsAround(handles.engineer) || !IsAround(handles.enemyConYard)) return;
    int& countdown = ints.captureCountdown;
    const int d = TruncateToInt(DistanceToPathPoint(handles.engineer, "cony6", 0));
    if (d > kCaptureRadius) {
        countdown = kCaptureSteps;
        return;
    }
    const int shown = CountdownTenths(countdown);
    IFace_SetInteger("eng.convert", shown);
    countdown = SubSat(countdown, 1);
    char line[128];
    FormatText(line, "time %i -- iface: %i", countdown, shown);
    PrintConsoleMessage(line);
    if (countdown <= 0) CompleteCapture();
}

void Mission1::CompleteCapture()
{
    Goto(handles.engineer, "cony6", 1);
    RemoveObject(handles.enemyConYard);
    handles.playerConYard = BuildObject("obcony", 1, "cony6");
    // The capture counts as the yard having stood: lost before an objectives pass has seen it,
    // it still ends the game at the next one.
    bools.playerConYardSeen = true;
    Goto(handles.engineer, "cony1", 1);
    ClearAroundCapturedYard();
    // The Quenar rebuild at their base. enemyConYard keeps the removed yard's handle, so the
    // capture and the guards' orders never run again.
    BuildObject("obcony", 6, "qenbase");
    LaunchCounterAttack();
    SetTeamSpice(1, 10);
    IFace_Deactivate("Engineer");
    WriteBuildPhasePanel();
    RemoveObject(handles.engineer);
}

void Mission1::ClearAroundCapturedYard()
{
    Handle damaged = 0;
    for (int round = 0; round < kClearingRounds; ++round) {
        const Handle enemy = NearestEnemyOf(handles.playerConYard);
        if (!IsAround(enemy) || enemy == damaged) return;
        Damage(enemy, kClearingDamage);
        damaged = enemy;
    }
}

// Two troops patrol to the Quenar base with two tanks behind them and snipers around the
// first troop; none of them is kept.
void Mission1::LaunchCounterAttack()
{
    const Handle troopA = BuildObject("ovtroop", 7, "att82");
    Patrol(troopA, "base61", 1);
    const Vector centre = PositionOf(troopA);
    const Handle troopB = BuildObject("ovtroop", 7, "att71");
    Patrol(troopB, "base61", 1);
    const Handle tankA = BuildObject("ovstank", 7, "att72");
    GiveWeapon(tankA, "gmort_d");
    Follow(tankA, troopB, 1);
    const Handle tankB = BuildObject("ovstank", 7, "att81");
    Follow(tankB, tankA, 1);
    // players + aiLevel - 2 snipers, none when that is below 1; a saved level is bounded.
    const int players = CountPlayersBounded();
    for (int k = 1; k < players + BoundDifficulty(ints.aiLevel) - 1; ++k) {
        const Handle sniper = BuildObject("ovsnip", 7, GetPositionNear(centre, 10.0f, 50.0f));
        Follow(sniper, troopB, 1);
    }
}

// The guards go for whatever threatens the yard and are pulled back when they stray. Their
// handles are not tested: the orders go out whatever the entries hold.
void Mission1::OrderYardGuards()
{
    if (!IsAround(handles.enemyConYard)) return;
    const Handle enemy = NearestEnemyOf(handles.enemyConYard);
    if (IsAround(enemy)) {
        Attack(handles.yardGuard[0], enemy, 1);
        Attack(handles.yardGuard[1], enemy, 1);
    }
    for (const Handle& guard : handles.yardGuard) {
        if (DistanceBetween(guard, handles.enemyConYard) > kGuardLeash) {
            Retreat(guard, handles.enemyConYard, 1);
        }
    }
}
