// harvest.cpp -- mission 3's 61-tick upkeep: the harvest cycle of every refinery slot, turret
// upkeep, and the standing orders and reactions of the Corvane squads.
#include <cstring>

#include "basejobs.h"
#include "draws.h"
#include "mission3.h"

#include "safeguards.h"

namespace {

constexpr int kAssaultPaths = 3;
constexpr int kYardAlarmRange = 600;
constexpr int kEscortAlarmRange = 250;
constexpr float kGuardLeash = 1000.0f;
constexpr float kGuardRetreatHealth = 0.4f;
constexpr float kEscortLeash = 300.0f;
// The order a guard is busy with when it is not to be sent elsewhere.
constexpr int kBusyCommand = 4;

}  // namespace

void Mission3::RunPeriodicUpkeep()
{
    RunHarvestCycle(Slots());
    UpkeepTurrets(handles.miniTurret, handles.oldMiniTurret, &handles.thumper,
                  &handles.oldThumper);
    OrderEnemySquads();
}

HarvestSlots Mission3::Slots()
{
    return HarvestSlots{handles.refinery,        handles.harvestUnit, handles.harvestTarget,
                        handles.leavingCarryall, ints.harvestLoad,    ints.harvestState};
}

// Only the enemy that a reaction finds is tested for presence; the squads' own roles get their
// orders whatever they hold.
void Mission3::OrderEnemySquads()
{
    if (IsAround(handles.assaultLeaderA)) Follow(handles.escortTank, handles.assaultLeaderA, 1);
    // While the commander lives the assault path is drawn anew at every pass.
    if (IsAround(handles.enemyCommander)) {
        FormatText(g_assaultPath, "assault%i", DrawChoice(2.9f, kAssaultPaths));
        PrintConsoleMessage(g_assaultPath);
    }
    Patrol(handles.patrolSoldier1, "base1", 1);
    Patrol(handles.patrolSoldier2, "aboutp2", 1);
    SendGuardsAtNearestEnemy(handles.enemyConYard, kYardAlarmRange, handles.conyardGuardQuad,
                             handles.conyardGuardTrooper, true);
    SendGuardsAtNearestEnemy(handles.assaultLeaderA, kEscortAlarmRange, handles.escortQuad,
                             handles.escortTrooper, false);
    LeashGuard(handles.conyardGuardQuad, handles.enemyConYard, "abrep1");
    LeashGuard(handles.conyardGuardTrooper, handles.enemyConYard, "abrep1");
    for (const Handle escort : {handles.escortQuad, handles.escortTrooper}) {
        if (DistanceBetween(escort, handles.assaultLeaderA) > kEscortLeash) {
            Follow(escort, handles.assaultLeaderA, 1);
        }
    }
}

void Mission3::SendGuardsAtNearestEnemy(Handle centre, int range, Handle quad, Handle trooper,
                                        bool spareBusyGuards)
{
    const Handle enemy = NearestEnemyOf(centre);
    const int d = TruncateToInt(DistanceBetween(enemy, centre));
    if (d >= range || !IsAround(enemy)) return;
    OdfName label;
    if (!ReadClassLabel(enemy, label)) return;
    const auto send = [&](Handle guard) {
        if (spareBusyGuards && static_cast<int>(GetCurrentCommand(guard)) == kBusyCommand) return;
        Attack(guard, enemy, 1);
    };
    if (std::strcmp(label, "CLASS_ID_VEHICLE") == 0 || std::strcmp(label, "CLASS_ID_CRAFT") == 0) {
        send(quad);
    } else if (std::strcmp(label, "CLASS_ID_PERSON") == 0) {
        send(trooper);
    }
}

void Mission3::LeashGuard(Handle guard, Handle centre, const char* path)
{
    if (DistanceBetween(guard, centre) > kGuardLeash || GetHealth(guard) < kGuardRetreatHealth) {
        Retreat(guard, path, 1);
    }
}
