// economy.cpp -- mission 3's 300-tick job: harvest units for the refineries, the low-power
// warning, the Corvane income, the commander's death, the radar's loss, the loss of the game,
// standing patrols and the worm window; and the open sand where the worm hunts.
#include "arith.h"
#include "basejobs.h"
#include "mission3.h"
#include "objectives.h"
#include "setup.h"
#include "wormwindow.h"

#include "safeguards.h"

namespace {

constexpr TeamNumber kAllyTeam = 2;
constexpr int kCommanderRaidRounds = 6;
constexpr int kSandZoneRadiusIndex = 1;

// A missing unit: team 2 gets an ordinary harvester the host runs; the other teams get the hcar
// form that starts the carryall cycle.
HarvestSupply SupplyFor(TeamNumber team)
{
    if (team == kAllyTeam) return {"ovhharv", "hharv", kHarvestLeftToHost};
    if (team < 6) return {"hvhcar", "hharv", kHarvestWaiting};
    return {"avhcar", "zk_harv", kHarvestWaiting};
}

// A leader's path copy is empty until it is filed in this library: after a load into a freshly
// opened one, and before any leader was filed. No order names an empty path, so the leader keeps
// the order the host restored with it.
void PatrolAssaultPath(Handle leader, const char* path)
{
    if (path[0] != '\0') Patrol(leader, path, 1);
}

}  // namespace

void Mission3::ManageHarvestAndWormWindow()
{
    ReplaceMissingHarvestUnits(Slots(), 0, SupplyFor);
    WarnOnLowPower();
    AddTeamSpice(6, AddSat(MulSat(DifficultyAsGiven(ints.aiLevel) - 1, 66),
                           30 * CountPlayersBounded()));
    if (!IsAround(handles.enemyCommander) && bools.commanderAlive) OnCommanderDeath();
    if (!IsAround(handles.enemyRadar) && bools.radarAlive) bools.radarAlive = false;
    if (!bools.missionOver) CheckBaseLoss();
    GiveStandingOrders();
    UpdateWormWindow(ints.tick, ints.wormOnTick, ints.wormOffTick, bools.wormActive,
                     ints.wormState[1]);
}

// Once: team 6 changes plan and takes the first assault path; while the radar stands (and the
// mission is not over), six APCs and six soldiers come from around the keshma.
void Mission3::OnCommanderDeath()
{
    SetPlan("QV_m32.aip", 6);
    CopyText(g_assaultPath, "assault1");
    if (!bools.missionOver && IsAround(handles.enemyRadar)) {
        for (int round = 0; round < kCommanderRaidRounds; ++round) {
            Vector p = GetPositionNear(PositionOf(handles.keshmaObject), 30.0f, 100.0f);
            const Handle apc = BuildObject("avapc", 6, p);
            Attack(apc, handles.allyConYard, 1);
            p = GetPositionNear(p, 30.0f, 100.0f);
            const Handle soldier = BuildObject("avso1", 6, p);
            Attack(soldier, IsAround(handles.playerMcv) ? handles.playerMcv : handles.allyConYard,
                   1);
        }
    }
    bools.commanderAlive = false;
}

// The game is lost when the players' ConYard, their MCV and the allied ConYard are all gone.
void Mission3::CheckBaseLoss()
{
    if (IsAround(handles.playerConYard) || IsAround(handles.playerMcv) ||
        IsAround(handles.allyConYard)) {
        return;
    }
    AddToMessagesBox("You lost your base, you idiot!");
    FinishMission(Ending::Loss, bools.missionOver);
}

// Renewed at every pass, whether or not the units stand; an assault leader only with a path.
void Mission3::GiveStandingOrders()
{
    Patrol(handles.backdoorLeader, "backdoor", 1);
    Follow(handles.backdoorFollower, handles.backdoorLeader, 1);
    PatrolAssaultPath(handles.assaultLeaderA, g_leaderAPath);
    PatrolAssaultPath(handles.assaultLeaderB, g_leaderBPath);
    Patrol(handles.spareUnit, "backdoor", 1);
}

// The single zone is open sand; the players' MCV shelters whatever stands close to it.
bool Mission3::IsExposedToWorm(Handle h)
{
    const SandZone zones[] = {
        {1, ints.rockZoneRadius[kSandZoneRadiusIndex], handles.playerMcv},
    };
    return IsExposedOnOpenSand(h, zones, 1);
}
