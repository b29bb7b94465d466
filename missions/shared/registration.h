// registration.h -- the filing steps every mission's OnObjectCreated shares: the refinery's
// console line, the two worm target lists, and the per-team mini-turret and thumper tables.
#pragma once

#include "filing.h"
#include "mission.h"

// A mini-turret stands too near a base when it is within this of slot 6 of team 1 or team 11.
constexpr float kMiniTurretBaseClearance = 150.0f;

// "%s odf -- %i harvspawn": the refinery's whole ODF name and the slot (or team) it took.
inline void PrintRefineryFiled(const OdfName& name, int slot)
{
    char line[64] = {};
    FormatText(line, "%s odf -- %i harvspawn", name, slot);
    PrintConsoleMessage(line);
}

// Files h into the first free entry of a worm target list with the console line "<label>_<i>";
// a full list files nothing and prints nothing.
template <std::size_t N>
void ListWormTarget(Handle (&list)[N], Handle h, const char* label)
{
    const int entry = FileIntoFirstFree(list, h);
    if (entry < 0) return;
    char line[24];
    FormatText(line, "%s_%i", label, entry);
    PrintConsoleMessage(line);
}

// The worm targets of a new object: buildings the worm can reach go to list A (not nav beacons
// and not "bter" buildings), vehicles of five families to list B wherever they stand. A handle
// already in either list, live or not, is not listed again.
template <class M>
void RegisterWormTarget(M& mission, Handle h, const OdfName& name)
{
    auto& handles = mission.handles;
    if (IsListed(handles.wormTargetsA, h) || IsListed(handles.wormTargetsB, h)) return;
    if (NameStartsWith(name, "b", NameFrom::Second) &&
        !NameStartsWith(name, "bnav", NameFrom::Second) &&
        !NameStartsWith(name, "bter", NameFrom::Second) && mission.IsExposedToWorm(h)) {
        ListWormTarget(handles.wormTargetsA, h, "TargetA");
    }
    static constexpr const char* kFamiliesB[] = {"vmech", "vsonic", "vquad", "vtrike", "vhharv"};
    for (const char* family : kFamiliesB) {
        if (NameStartsWith(name, family, NameFrom::Second)) {
            ListWormTarget(handles.wormTargetsB, h, "TargetB");
            break;
        }
    }
}

// A "mini-t" farther than the clearance from both base slot objects becomes its team's newest
// mini-turret; one of a team beyond the tables is not filed.
template <class M>
void RegisterMiniTurret(M& mission, Handle h, const OdfName& name)
{
    if (!NameStartsWith(name, "mini-t")) return;
    const Handle playerBase = GetObjectByTeamSlot(1, 6);
    const Handle allyBase = GetObjectByTeamSlot(11, 6);
    if (!(DistanceBetween(h, playerBase) > kMiniTurretBaseClearance)) return;
    if (!(DistanceBetween(h, allyBase) > kMiniTurretBaseClearance)) return;
    FileAsNewest(mission.handles.miniTurret, mission.handles.oldMiniTurret, GetTeamNum(h), h);
}

// A "thump" the worm can reach becomes its team's newest thumper; one of a team beyond the
// tables is not filed.
template <class M>
void RegisterThumper(M& mission, Handle h, const OdfName& name)
{
    if (!NameStartsWith(name, "thump") || !mission.IsExposedToWorm(h)) return;
    FileAsNewest(mission.handles.thumper, mission.handles.oldThumper, GetTeamNum(h), h);
}

struct NoStepBeforeScoring {
    void operator()() const {}
};

// A killed occupant: a computer-controlled victim passes to team 0 first, in every world, and is
// scored so; outside world 0 nothing is scored and the host is told 2. A mission's own step for
// world 0 runs just before the scoring.
template <class M, class BeforeScoring = NoStepBeforeScoring>
KillReply ScoreKilledOccupant(M& mission, Handle victim, Handle killer,
                              BeforeScoring beforeScoring = {})
{
    const bool notPlayer = !IsPlayer(victim);
    if (notPlayer) SetTeamNum(victim, 0);
    if (GetCurWorld() != 0) return 2;
    beforeScoring();
    return mission.ScoreKill(victim, killer, true, notPlayer);
}
