// allies.cpp -- mission 4's allied-team job: the command objects' orders carried out, the spice
// freighter's legs between the palace store and the allied teams, the allied status panel, the
// allied assault, the enemy escorts and the palace shield.
#include "mission4.h"

#include <algorithm>

#include "arith.h"
#include "safeguards.h"

namespace {

// Leg n takes the freighter to the site of team n. Team 2's site is "carry3" and team 3's
// "carry2".
struct FreighterLeg {
    const char* path;
    const char* moving;
    const char* arrived;
};

constexpr FreighterLeg kLegs[] = {
    {nullptr, nullptr, nullptr},
    {"carry1", "to palace", "palace"},
    {"carry3", "to team2", "team2"},
    {"carry2", "to team3", "team3"},
    {"carry4", "to team4", "team4"},
};
constexpr int kLastLeg = 4;

// The freighter moves while farther than this from its site and acts once set down nearer.
constexpr int kFreighterArrival = 50;
constexpr int kFreighterCapacity = 800;

constexpr int kAttackOrder = 3;
constexpr int kDestroyConstructorOrder = 6;
constexpr int kPurgeOrder = 7;
constexpr int kDestroyingDamage = 63000;

// An allied unit attacks a base building it has in sight within this.
constexpr float kAssaultRange = 500.0f;
constexpr int kLastFriendlyTeam = 4;
constexpr const char* kAssaultTargets[] = {"abrt", "abgt", "abpal4", "abcony"};

// The escort follows the first of its leaders that stands, the second only when the first is gone.
void KeepOnLeader(Handle escort, const Handle (&leaders)[2])
{
    if (!IsAround(escort)) return;
    Follow(escort, leaders[0], 1);
    if (!IsAround(leaders[0])) Follow(escort, leaders[1], 1);
}

}  // namespace

void Mission4::UpdateAllies()
{
    if (IsAround(handles.commandObject)) RemoveObject(handles.commandObject);
    if (ints.freighterJob != 0) RunFreighterLeg();
    WriteFreighterLine();
    WriteAlliedLines();
    CarryOutAlliedOrders();
    LeadAlliedAssault();
    KeepOnLeader(handles.enemyTrike, handles.enemySonicPair);
    KeepOnLeader(handles.enemyEscortTank, handles.enemyStankPair);
    DropPalaceShield();
}

// At most one arrival per call: a collecting leg sets the delivering leg for a later call. A
// saved leg outside 1..4 does nothing.
void Mission4::RunFreighterLeg()
{
    const int leg = ints.freighterLeg;
    if (leg < 1 || leg > kLastLeg) return;
    const FreighterLeg& site = kLegs[leg];
    const Handle freighter = handles.spiceFreighter;
    const int d = TruncateToInt(DistanceToPathPoint(freighter, site.path, 0));
    if (d > kFreighterArrival) {
        if (leg == 1) {
            Goto(freighter, site.path, 1);
            IFace_SetString("state.5", site.moving);
        } else {
            IFace_SetString("state.5", site.moving);
            Goto(freighter, site.path, 1);
        }
        return;
    }
    if (d == kFreighterArrival || !IsDeployed(freighter)) return;

    IFace_SetString("state.5", site.arrived);
    switch (leg) {
    case 1:
        if (ints.freighterLoad > 0) {
            DeliverFreight(1);
        } else {
            CollectFreight(1);
            ints.freighterLeg = ints.freighterJob;
        }
        break;
    case 3:
        if (ints.freighterLoad > 0) {
            DeliverFreight(3);
        } else {
            CollectFreight(3);
            ints.freighterLeg = 1;
        }
        break;
    default: DeliverFreight(leg); break;
    }
}

// The whole load goes into the team's store, also an empty one, and the job ends.
void Mission4::DeliverFreight(int team)
{
    AddTeamSpice(team, ints.freighterLoad);
    ints.freighterLoad = 0;
    ints.freighterLeg = 0;
    ints.freighterJob = 0;
}

// A full load, or the whole store when it holds less. A store in debt gives no load and is
// written back as it was.
void Mission4::CollectFreight(int team)
{
    int rest = SubSat(GetTeamSpice(team), kFreighterCapacity);
    ints.freighterLoad = kFreighterCapacity;
    if (rest < 0) {
        const int store = GetTeamSpice(team);
        ints.freighterLoad = std::max(store, 0);
        rest = std::min(store, 0);
    }
    SetTeamSpice(team, rest);
}

void Mission4::WriteFreighterLine()
{
    if (IsAround(handles.spiceFreighter)) {
        IFace_SetInteger("Spice.5", ints.freighterLoad);
    } else {
        IFace_SetInteger("Spice.5", 0);
        IFace_SetString("state.5", "n/a");
    }
}

// Line t - 1 of the panel shows what allied team t does: an MCV to deploy, a yard that harvests
// (team 3) or attacks (teams 2 and 4), or an MCV still to build. Another object leaves the line.
void Mission4::WriteAlliedLines()
{
    for (int team = kFirstAlly; team <= kLastAlly; ++team) {
        const int line = team - 1;
        const Handle mcv = handles.teamMcv[team];
        if (!IsAround(mcv)) {
            WriteObjectiveLine(line, kAllyWithoutMcv);
            continue;
        }
        char yard[24] = {};
        FormatText(yard, "hbcony4%i", team);
        const bool isMcv = IsOdf(mcv, "hvmcv4");
        const bool isYard = IsOdf(mcv, yard);
        if (isMcv) {
            WriteObjectiveLine(line, ObjectiveLine{"Deploy MCV", "ongoing", "hbcony.xsi"});
        } else if (isYard && team == 3) {
            WriteObjectiveLine(line, ObjectiveLine{"Harvest Spice", "ongoing", "hvhharv.xsi"});
        } else if (isYard) {
            WriteObjectiveLine(line, ObjectiveLine{"Attack Corvane", "ongoing", "abcony.xsi"});
            if (!IsAround(handles.enemyConYard)) {
                WriteObjectiveLine(line, ObjectiveLine{nullptr, nullptr, "zk_palace3.xsi"});
            }
        }
    }
}

// Each team's spice is shown; a purge or a constructor's destruction waits for its object.
void Mission4::CarryOutAlliedOrders()
{
    for (int team = kFirstAlly; team <= kLastAlly; ++team) {
        char variable[24] = {};
        FormatText(variable, "Spice.%i", team);
        IFace_SetInteger(variable, GetTeamSpice(team));

        int& order = ints.allyOrder[team];
        if (order == kPurgeOrder && IsAround(handles.teamMcv[team])) {
            Damage(handles.teamMcv[team], kDestroyingDamage);
            order = 0;
        }
        if (order == kDestroyConstructorOrder) {
            char label[24] = {};
            FormatText(label, "unnamed_hvcons4%i", team);
            const Handle constructor = GetHandle(label);
            if (IsAround(constructor)) {
                Damage(constructor, kDestroyingDamage);
                order = 0;
            }
        }
    }
}

// While team 2 attacks, team 3's tanks lead with their escorts behind; while team 4 attacks, the
// mechs go in.
void Mission4::LeadAlliedAssault()
{
    for (int j = 0; j < 2; ++j) {
        if (ints.allyOrder[2] == kAttackOrder) {
            if (IsAround(handles.allyEscortPair[j])) {
                Follow(handles.allyEscortPair[j], handles.allyTankPair[j], 1);
            }
            if (IsAround(handles.allyTankPair[j])) AssaultWith(handles.allyTankPair[j]);
        }
        if (ints.allyOrder[4] == kAttackOrder && IsAround(handles.mechPair[j])) {
            AssaultWith(handles.mechPair[j]);
        }
    }
}

// A base building in sight is attacked when near and hostile; without one the unit heads for
// the enemy ConYard and, once it is gone, for the palace.
void Mission4::AssaultWith(Handle unit)
{
    const Handle target = NearestTargetOf(unit);
    for (const char* odf : kAssaultTargets) {
        if (!IsOdf(target, odf)) continue;
        if (DistanceBetween(unit, target) < kAssaultRange && GetTeamNum(target) > kLastFriendlyTeam) {
            Attack(unit, target, 1);
        }
        return;
    }
    Goto(unit, "abcony", 1);
    if (DistanceBetween(unit, handles.enemyConYard) < kAssaultRange) {
        Attack(unit, handles.enemyConYard, 1);
    }
    if (!IsAround(handles.enemyConYard)) {
        Goto(unit, "palace7", 1);
        if (DistanceBetween(unit, handles.enemyPalace) < kAssaultRange) {
            Attack(unit, handles.enemyPalace, 1);
        }
    }
}

// The shield falls with the enemy radar.
void Mission4::DropPalaceShield()
{
    if (!IsAround(handles.enemyRadar) && IsAround(handles.palaceShield)) {
        RemoveObject(handles.palaceShield);
    }
}
