// harvest.cpp -- mission 4's 61-tick upkeep: the harvest cycle by team, turret upkeep, the allied
// MCVs from hand-over to construction yard, and the defence of the Corvane palace and yard.
#include "mission4.h"

#include "basejobs.h"
#include "harvestcycle.h"
#include "rebuild.h"

#include "safeguards.h"

namespace {

// An MCV nearer than this to its site stops there and may deploy.
constexpr int kSiteReach = 100;
// A yard nearer than this to its site becomes its team's own; one farther than kYardStray is
// damaged until it is destroyed.
constexpr int kYardSiteReach = 599;
constexpr int kYardStray = 600;
constexpr int kYardDamage = 63000;
constexpr int kRaiderReach = 600;
constexpr int kDefenceReach = 700;
constexpr float kDefenderLeash = 1000.0f;
constexpr float kTankRepairHealth = 0.4f;

// The names formatted with an allied team's number.
struct AllyNames {
    explicit AllyNames(int team)
    {
        FormatText(site, "cony%i", team);
        FormatText(status, "State.%i", team);
        FormatText(yard, "hbcony4%i", team);
    }
    char site[24];
    char status[24];
    char yard[24];
};

}  // namespace

void Mission4::RunPeriodicUpkeep()
{
    RunHarvestCycle(HarvestSlots{handles.refinery, handles.harvestUnit, handles.harvestTarget,
                                 handles.leavingCarryall, ints.harvestLoad, ints.harvestState});
    UpkeepTurrets(handles.miniTurret, handles.oldMiniTurret);
    HandOverNewMcv();
    for (int t = kFirstAlly; t <= kLastAlly; ++t) {
        if (IsAround(handles.teamMcv[t])) DriveAlliedMcv(t);
    }
    DefendPalaceAndYard();
    LeashDefenders();
}

// The first allied team without an MCV or yard gets the players' newest MCV; with none free the
// MCV waits for the next pass.
void Mission4::HandOverNewMcv()
{
    if (!IsAround(newMcv())) return;
    for (int t = kFirstAlly; t <= kLastAlly; ++t) {
        Handle& mcv = handles.teamMcv[t];
        if (IsAround(mcv)) continue;
        const AllyNames names(t);
        mcv = newMcv();
        SetObjectiveOn(mcv);
        char line[24];
        FormatText(line, "MCV%i", t);
        PrintConsoleMessage(line);
        SetTeamNum(mcv, t);
        Goto(mcv, names.site, 0);
        bools.mcvDeployOrdered[t] = false;
        IFace_SetString(names.status, "MCV");
        ints.allyOrder[t] = 0;
        newMcv() = 0;
        return;
    }
}

// An allied MCV travels to its site, stops there, deploys on its team's order; the yard it
// becomes is made the team's own at the site and destroyed away from it. The Corvane raiders go
// for whatever stands in the team's entry when it comes near.
void Mission4::DriveAlliedMcv(int t)
{
    Handle& mcv = handles.teamMcv[t];
    const AllyNames names(t);
    const int d = TruncateToInt(DistanceToPathPoint(mcv, names.site, 0));
    if (d > kSiteReach) {
        Goto(mcv, names.site, 1);
        bools.mcvAtSite[t] = false;
    }
    if (d < kSiteReach && !bools.mcvAtSite[t]) {
        bools.mcvAtSite[t] = true;
        Goto(mcv, names.site, 0);
    }
    if (ints.allyOrder[t] == 1 && d < kSiteReach && !bools.mcvDeployOrdered[t]) {
        bools.mcvDeployOrdered[t] = true;
        Deploy(mcv);
        Dropoff(mcv, names.site, 1);
    }
    if (IsOdf(mcv, "hbcony")) {
        const int d2 = TruncateToInt(DistanceToPathPoint(mcv, names.site, 0));
        if (d2 < kYardSiteReach) {
            RebuildInPlace(mcv, names.yard, t);
            AddTeamSpice(t, 10);
            IFace_SetString(names.status, "ConYard");
            ints.allyOrder[t] = 0;
        } else if (d2 > kYardStray) {
            Damage(mcv, kYardDamage);
        }
    }
    const Handle raiders[] = {handles.enemySonicPair[0], handles.enemySonicPair[1],
                              handles.enemyStankPair[0], handles.enemyStankPair[1]};
    for (const Handle& raider : raiders) {
        if (TruncateToInt(DistanceBetween(raider, mcv)) < kRaiderReach) Attack(raider, mcv, 1);
    }
}

// The palace guards go for the enemy nearest the palace, the palace tanks for the one nearest
// the yard. For the tanks it is the yard, not the enemy, that must stand.
void Mission4::DefendPalaceAndYard()
{
    const Handle nearPalace = NearestEnemyOf(handles.enemyPalace);
    if (TruncateToInt(DistanceBetween(nearPalace, handles.enemyPalace)) < kDefenceReach &&
        IsAround(nearPalace)) {
        Attack(handles.palaceGuard1, nearPalace, 1);
        Attack(handles.palaceGuard2, nearPalace, 1);
    }
    const Handle nearYard = NearestEnemyOf(handles.enemyConYard);
    if (TruncateToInt(DistanceBetween(nearYard, handles.enemyConYard)) < kDefenceReach &&
        IsAround(handles.enemyConYard)) {
        Attack(handles.palaceTank, nearYard, 1);
        Attack(handles.palaceEscortTank, nearYard, 1);
    }
}

// Defenders that stray are called back; the tanks also go for repair when badly hurt.
void Mission4::LeashDefenders()
{
    if (DistanceBetween(handles.palaceGuard2, handles.enemyPalace) > kDefenderLeash) {
        Retreat(handles.palaceGuard2, "palace7", 1);
    }
    if (DistanceBetween(handles.palaceGuard1, handles.enemyPalace) > kDefenderLeash) {
        Retreat(handles.palaceGuard1, "palace7", 1);
    }
    for (const Handle& tank : {handles.palaceTank, handles.palaceEscortTank}) {
        if (DistanceBetween(tank, handles.enemyConYard) > kDefenderLeash ||
            GetHealth(tank) < kTankRepairHealth) {
            Retreat(tank, "rep6", 1);
        }
    }
}
