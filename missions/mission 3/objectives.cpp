// objectives.cpp -- mission 3's radar phase and the MCV's arrival, the service truck, the
// objective panel by phase, the fugitives and the win, the MCV's deployment, and the attack
// waves.
#include "mission3.h"
#include "objectives.h"

#include "safeguards.h"

namespace {

constexpr int kRadarAlarmRange = 700;
constexpr int kFallenRadarAlarmRange = 250;
constexpr float kRadarGuardStray = 1000.0f;
constexpr int kDeploySiteRange = 200;

// Base phase, while the players' ConYard stands: all nine lines.
constexpr ObjectivePanel kBasePhase = {
    {"Protect your base", "ongoing", "hbcony.xsi"},
    {"Destroy Corvanne ConYard", "ongoing", "abcony.xsi"},
    {"Kill Corvanne Commander", "ongoing", "zkr_pilot.xsi"},
};
constexpr ObjectiveLine kCommanderDead = {"Kill Corvanne Commander", "successful",
                                          "zkr_pilot.xsi"};
// MCV phase, line 2 written before line 1.
constexpr ObjectiveLine kMcvPhaseLine1 = {"Protect Velmorik MCV", "ongoing", "hvmcv.xsi"};
constexpr ObjectiveLine kMcvPhaseLine2 = {"Destroy Corvanne long range Radar", "ongoing",
                                          "aboutpl.xsi"};
constexpr ObjectiveLine kHuntLine = {"Hunt down fleeing Corvanne soldiers", "ongoing",
                                     "zkr_pilot.xsi"};

// The service truck's round of team 6's slots: a slot's object below the health bound is
// serviced, at once or only while the truck has no order.
struct ServiceCall {
    int slot;
    float health;
    bool whenIdle;
};
constexpr ServiceCall kServiceRound[] = {
    {3, 0.8f, false},
    {1, 0.8f, true},
    {2, 0.6f, true},
    {5, 0.6f, true},
};

// The APCs of the MCV phase come from these paths, after the first at "base1".
constexpr const char* kLaterApcStarts[] = {"start1", "base1", "start1"};

void SendApcAtRadar(const char* path, Handle radar)
{
    const Handle apc = BuildObject("ovapc", 1, path);
    Attack(apc, radar, 1);
    SetGroup(apc, 4);
}

}  // namespace

// Once the radar has fallen its guards react around the second assault leader and join it
// when they stray from the enemy ConYard. While it stands, the first player found targeting it
// starts the MCV phase; then the guards react around it and are leashed to it.
void Mission3::UpdateRadarPhase()
{
    const Handle quad = handles.radarGuardQuad;
    const Handle trooper = handles.radarGuardTrooper;
    if (!IsAround(handles.enemyRadar)) {
        SendGuardsAtNearestEnemy(handles.assaultLeaderB, kFallenRadarAlarmRange, quad, trooper,
                                 true);
        for (const Handle guard : {quad, trooper}) {
            if (DistanceBetween(guard, handles.enemyConYard) > kRadarGuardStray) {
                Follow(guard, handles.assaultLeaderB, 1);
            }
        }
        return;
    }
    for (TeamNumber t = 1; t <= 5; ++t) {
        if (GetUserTarget(t) == handles.enemyRadar && !bools.mcvPhase) StartMcvPhase();
    }
    SendGuardsAtNearestEnemy(handles.enemyRadar, kRadarAlarmRange, quad, trooper, true);
    LeashGuard(quad, handles.enemyRadar, "abrep2");
    LeashGuard(trooper, handles.enemyRadar, "abrep2");
}

// The players' MCV sets out for the radar's site with five APCs of team 1; two sonic tanks of
// team 6 go for the allied ConYard and the MCV.
void Mission3::StartMcvPhase()
{
    SendApcAtRadar("base1", handles.enemyRadar);
    bools.mcvPhase = true;
    Handle& mcv = handles.playerMcv;
    mcv = BuildObject("hvmcv", 1, "startf10");
    SetObjectiveOn(mcv);
    SetObjectiveName(mcv, "Protect MCV");
    Handle& nav = handles.deployNav;
    nav = BuildObject("ibnav", 1, "aboutp2");
    SetObjectiveOn(nav);
    SetObjectiveName(nav, "Deploy MCV here");
    IFace_Activate("MCV");
    SendApcAtRadar("startf10", handles.enemyRadar);
    Goto(mcv, "aboutp2", 0);
    for (const char* path : kLaterApcStarts) SendApcAtRadar(path, handles.enemyRadar);
    const Handle sonicA = BuildObject("avsonic", 6, "abrep1");
    Attack(sonicA, handles.allyConYard, 1);
    const Handle sonicB = BuildObject("avsonic", 6, "abrep1");
    Attack(sonicB, mcv, 1);
}

// No test of missionOver here: only the win ending depends on it.
void Mission3::CheckObjectives()
{
    ServiceEnemyBase();
    WriteObjectivePanelByPhase();
    if (!IsAround(handles.enemyConYard)) {
        if (!bools.fugitivesSent) SendFugitives();
        const bool anyFugitive = IsAround(handles.fugitive1) || IsAround(handles.fugitive2) ||
                                 IsAround(handles.fugitive3);
        if (!anyFugitive && bools.fugitivesSent && !bools.missionOver) DeclareWin();
    }
    DeployPlayerMcv();
}

// The slots' objects are taken as the host gives them, without a presence test.
void Mission3::ServiceEnemyBase()
{
    const Handle truck = handles.serviceTruck;
    if (!IsAround(truck)) return;
    for (const ServiceCall& call : kServiceRound) {
        const Handle o = GetObjectByTeamSlot(6, call.slot);
        // Only a health the host reports below the bound calls for service.
        if (!(GetHealth(o) < call.health)) continue;
        if (call.whenIdle && static_cast<int>(GetCurrentCommand(truck)) != 0) continue;
        Service(truck, o, 1);
    }
}

// The lines of every phase that holds, in this order; lines a phase does not name keep their
// text. The base phase also moves the spawn positions of teams 0 to 5 to the players' ConYard.
void Mission3::WriteObjectivePanelByPhase()
{
    const bool baseStands = IsAround(handles.playerConYard);
    if (baseStands) {
        const Vector p = PositionOf(handles.playerConYard);
        for (int t = 0; t <= 5; ++t) {
            floats.spawnPos[t][0] = p.x;
            floats.spawnPos[t][1] = p.y;
            floats.spawnPos[t][2] = p.z;
        }
        WriteObjectivePanel(kBasePhase);
    }
    if (!bools.commanderAlive) WriteObjectiveLine(3, kCommanderDead);
    if (bools.mcvPhase && !baseStands) {
        WriteObjectiveLine(2, kMcvPhaseLine2);
        WriteObjectiveLine(1, kMcvPhaseLine1);
        IFace_SetInteger("MCV.health", GetCurHealth(handles.playerMcv));
    }
    if (!bools.radarAlive && !baseStands) SetObjectiveStatus(2, "successful");
    if (bools.fugitivesSent) {
        SetObjectiveStatus(2, "successful");
        WriteObjectiveLine(3, kHuntLine);
    }
}

// Three soldiers flee from the fallen ConYard to the keshma, each with a follower built there.
void Mission3::SendFugitives()
{
    bools.fugitivesSent = true;
    const Handle keshma = handles.keshmaObject;
    handles.fugitive1 = BuildObject("avgrunt", 6, "aboutp1");
    Retreat(handles.fugitive1, keshma, 1);
    SetObjectiveOn(handles.fugitive1);
    handles.fugitive2 = BuildObject("avgrunt", 6, "aboutp1");
    Retreat(handles.fugitive2, keshma, 1);
    handles.fugitive3 = BuildObject("avgrunt", 6, "aboutp1");
    Goto(handles.fugitive3, keshma, 1);
    const Vector p = PositionOf(keshma);
    SetObjectiveOn(keshma);
    for (const Handle fugitive : {handles.fugitive1, handles.fugitive2, handles.fugitive3}) {
        const Handle follower = BuildObject("fvgrunt", 6, p);
        Follow(follower, fugitive, 1);
    }
}

// The players of teams 1 to 4 get the victory score.
void Mission3::DeclareWin()
{
    AddToMessagesBox("Well done, you made sure that nobody could escape");
    AwardPlayers(10000);
    FinishMission(Ending::Win2, bools.missionOver);
}

// The MCV has deployed once it is no longer an "hvmcv": it becomes the players' ConYard, and is
// punished when it was set down away from the marked site.
void Mission3::DeployPlayerMcv()
{
    Handle& mcv = handles.playerMcv;
    if (!IsAround(mcv) || IsOdf(mcv, "hvmcv")) return;
    const int d = TruncateToInt(DistanceToPathPoint(mcv, "aboutp2", 0));
    if (d > kDeploySiteRange) Damage(mcv, 10000);
    SetPlan("QV_m31.aip", 6);
    SetTeamSpice(1, 10);
    handles.playerConYard = mcv;
    mcv = 0;
    RemoveObject(handles.deployNav);
    IFace_Deactivate("MCV");
}

// One keshma guard comes back per wave, and the pair patrols from the wave that refills the
// second; a maul goes for the players' ConYard and a tank for the allied one.
void Mission3::LaunchAttackWave()
{
    const Vector p = PositionOf(handles.keshmaObject);
    Handle& guard1 = handles.keshmaGuard1;
    Handle& guard2 = handles.keshmaGuard2;
    if (!IsAround(guard2) && IsAround(guard1)) {
        guard2 = BuildObject("fvgrunt", 8, p);
        Patrol(guard1, "aboutp2", 1);
        Patrol(guard2, "aboutp2", 1);
    }
    if (!IsAround(guard1)) guard1 = BuildObject("fvgrunt", 8, p);
    if (IsAround(handles.playerConYard)) {
        const Handle maul = BuildObject("avmaul2", 6, "zk_harv");
        SetAnimation(maul, "pellicort", 0);
        StartAnimation(maul);
        Attack(maul, handles.playerConYard, 1);
    }
    if (IsAround(handles.allyConYard)) {
        const Handle tank = BuildObject("avmtanku", 6, "zk_harv");
        Attack(tank, handles.allyConYard, 1);
    }
}
