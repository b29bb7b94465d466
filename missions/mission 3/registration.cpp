// registration.cpp -- mission 3's filing of new objects into their roles, the assault path
// copies, and the snipe objective in the scoring of killed occupants.
#include "mission3.h"

#include "registration.h"
#include "safeguards.h"

char g_assaultPath[kAssaultPathSize] = {};
char g_leaderAPath[kAssaultPathSize] = {};
char g_leaderBPath[kAssaultPathSize] = {};

namespace {

constexpr int kFirstRefinerySlot = 1;
constexpr int kLastRefinerySlot = 10;

// What a named role does with a newcomer while its field's object still lives.
enum class WhenFilled { Spare, Ignore, Replace };

struct Role {
    const char* prefix;
    Handle Mission3Handles::*field;
    WhenFilled whenFilled;
    char* pathCopy;  // the assault path copy a newly filed leader takes; null: none
};

const Role kRoles[] = {
    {"avq1", &Mission3Handles::conyardGuardQuad, WhenFilled::Spare, nullptr},
    {"avq2", &Mission3Handles::radarGuardQuad, WhenFilled::Spare, nullptr},
    {"avq3", &Mission3Handles::escortQuad, WhenFilled::Spare, nullptr},
    {"avt1", &Mission3Handles::conyardGuardTrooper, WhenFilled::Spare, nullptr},
    {"avt2", &Mission3Handles::radarGuardTrooper, WhenFilled::Spare, nullptr},
    {"avt3", &Mission3Handles::escortTrooper, WhenFilled::Spare, nullptr},
    {"avctank", &Mission3Handles::escortTank, WhenFilled::Spare, nullptr},
    {"avserv", &Mission3Handles::serviceTruck, WhenFilled::Ignore, nullptr},
    {"avtr1", &Mission3Handles::backdoorLeader, WhenFilled::Replace, nullptr},
    {"avtr2", &Mission3Handles::backdoorFollower, WhenFilled::Replace, nullptr},
    {"avso1", &Mission3Handles::patrolSoldier1, WhenFilled::Spare, nullptr},
    {"avso2", &Mission3Handles::patrolSoldier2, WhenFilled::Spare, nullptr},
    {"avmtank", &Mission3Handles::assaultLeaderB, WhenFilled::Spare, g_leaderBPath},
    {"avstank", &Mission3Handles::assaultLeaderA, WhenFilled::Spare, g_leaderAPath},
};

}  // namespace

void Mission3::OnObjectCreated(Handle h)
{
    OdfName name;
    ReadOdfName(h, name);

    RegisterRefinery(h, name);
    RegisterWormTarget(*this, h, name);
    RegisterRoles(h, name);
    // "hvspice" compared over its first six characters only.
    if (NameStartsWith(name, "hvspic")) SetTeamNum(h, 2);
    RegisterMiniTurret(*this, h, name);
    RegisterThumper(*this, h, name);
    RegisterMaul(h, name);

    SetSkill(h, 3);
}

// A live unit left in the slot passes to the new refinery's team; the slot's cycle starts over.
void Mission3::RegisterRefinery(Handle h, const OdfName& name)
{
    if (!NameStartsWith(name, "bref", NameFrom::Second)) return;
    const int slot = FileIntoFirstFree(handles.refinery, h, kFirstRefinerySlot, kLastRefinerySlot);
    if (slot < 0) return;
    ints.harvestState[slot] = 0;
    if (IsAround(handles.harvestUnit[slot])) {
        SetTeamNum(handles.harvestUnit[slot], GetTeamNum(handles.refinery[slot]));
    }
    PrintRefineryFiled(name, slot);
}

void Mission3::RegisterRoles(Handle h, const OdfName& name)
{
    for (const Role& role : kRoles) {
        if (!NameStartsWith(name, role.prefix)) continue;
        Handle& field = handles.*role.field;
        if (role.whenFilled != WhenFilled::Replace && IsAround(field)) {
            if (role.whenFilled == WhenFilled::Spare) handles.spareUnit = h;
            return;
        }
        field = h;
        if (role.pathCopy != nullptr) CopyBuffer(role.pathCopy, kAssaultPathSize, g_assaultPath);
        return;
    }
}

// Every maul plays its driving animation from the start; only the first live one is tracked.
void Mission3::RegisterMaul(Handle h, const OdfName& name)
{
    if (!NameStartsWith(name, "hvmaul")) return;
    SetAnimation(h, "pellicort", 0);
    StartAnimation(h);
    if (!IsAround(handles.maul)) handles.maul = h;
}

// The snipe target's occupant completes the opening objective each time it is killed.
KillReply Mission3::OnOccupantKilled(Handle victim, Handle killer)
{
    return ScoreKilledOccupant(*this, victim, killer, [this, victim] {
        if (victim != handles.snipeTarget) return;
        IFace_SetString("status.1", "successful");
        SetObjectiveName(handles.snipeTarget, "Quad");
        SetObjectiveOff(handles.snipeTarget);
    });
}
