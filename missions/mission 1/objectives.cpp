// objectives.cpp -- mission 1's win and loss, its objective panel by phase, and the Quenar
// attack waves.
#include "draws.h"
#include "mission1.h"
#include "objectives.h"

#include "safeguards.h"

namespace {

// Phase 2, while the Tulvashi factory and the Quenar ConYard stand: all nine lines.
constexpr ObjectivePanel kCapturePhase = {
    {"Protect Tulvashi Pyramid", "ongoing", "tlv_rec.xsi"},
    {"Protect Velmorik Base", "ongoing", "hbcony.xsi"},
    {"Take Over Quenar ConYard", "Bring engineer close to ConYard", "obcony.xsi"},
};

// Phase 3, once the captured ConYard stands: line 2 and the model of line 3 stay as they are.
constexpr ObjectiveLine kBuildPhaseLine1 = {"Build Quenar MCV", "ongoing", "ovmcv.xsi"};
constexpr ObjectiveLine kBuildPhaseLine3 = {"Protect your Quenar ConYard", "ongoing", nullptr};

// A wave's rally: the new unit's patrol path and the team slot whose object, when it stands,
// becomes the raid APC's target (team 0: none).
struct Rally {
    const char* path;
    TeamNumber slotTeam;
    int slot;
};
constexpr Rally kRallies[] = {
    {"att71", 0, 0},  {"att72", 11, 6}, {"bar5", 0, 0},
    {"att81", 1, 2},  {"att82", 1, 10}, {"base61", 1, 6},
};
constexpr int kRallyCount = sizeof(kRallies) / sizeof(kRallies[0]);
// While the Quenar ConYard stands only the first three rallies are drawn.
constexpr int kNearRallyCount = 3;

// A wave's unit, always on team 7: its ODF, where it is built, and its weapon if any.
struct WaveUnit {
    const char* odf;
    const char* start;
    const char* weapon;
};
constexpr WaveUnit kWaveUnits[] = {
    {"ovctank", "att81", nullptr}, {"ovtrike", "att72", nullptr}, {"ovstank", "att71", "gmort_d"},
    {"ovstank", "att81", nullptr}, {"ovtrike", "att82", "g16mm"},
};
constexpr int kWaveUnitCount = sizeof(kWaveUnits) / sizeof(kWaveUnits[0]);

}  // namespace

// The loss tests and the win test are independent: both endings can run in one pass, the win
// first. A pass that ends the mission writes no phase lines after the ending.
void Mission1::CheckObjectives()
{
    if (bools.missionOver) return;
    bool lost = false;
    if (IsAround(handles.playerConYard)) bools.playerConYardSeen = true;
    // The allied ConYard is gone.
    if (!IsAround(handles.allyConYard)) lost = true;
    // The factory is gone before a captured ConYard stands.
    if (!IsAround(handles.tulvashiFactory) && !IsAround(handles.playerConYard)) lost = true;
    // The captured ConYard was lost.
    if (bools.playerConYardSeen && !IsAround(handles.playerConYard)) lost = true;
    // No way is left to capture the ConYard.
    if (!IsAround(handles.playerConYard) && ints.tulvashiReserve < 1 &&
        !IsAround(handles.engineer)) {
        lost = true;
    }
    // Any Quenar MCV wins, whichever team it is on.
    if (IsAround(GetHandle("unnamed_ovmcv1"))) DeclareWin();
    if (lost) DeclareLoss();
    if (bools.missionOver) return;

    if (IsAround(handles.tulvashiFactory) && IsAround(handles.enemyConYard)) {
        WriteObjectivePanel(kCapturePhase);
    }
    if (IsAround(handles.playerConYard)) WriteBuildPhasePanel();
}

void Mission1::WriteBuildPhasePanel()
{
    WriteObjectiveLine(1, kBuildPhaseLine1);
    WriteObjectiveLine(3, kBuildPhaseLine3);
}

// No score is given for the win.
void Mission1::DeclareWin()
{
    AddToMessagesBox("Well done. Quenar MCV has been built");
    SetObjectiveStatus(2, "succeed");
    SetObjectiveStatus(1, "succeed");
    FinishMission(Ending::Win1, bools.missionOver);
}

// The teams of the Quenar base's group get the victory score.
void Mission1::DeclareLoss()
{
    const int group = WhichTeamGroup(6);
    NoteGameoverByLastTeamWithBase(group);
    AwardTeamGroup(group, 10000);
    FinishMission(Ending::Loss, bools.missionOver);
}

// Squad tanks 3 and 4 are re-armed and sent back to their squads' paths; one random unit patrols
// a random rally path; the raid APC (rebuilt when missing) attacks the chosen target, if any.
void Mission1::LaunchAttackWave()
{
    char path[32];
    for (int i = 3; i <= 4; ++i) {
        const Handle& tank = handles.squadTank[i];
        if (!IsAround(tank)) continue;
        GiveWeapon(tank, "gmort_d");
        FormatText(path, "inf%i", i);
        Goto(tank, path, 1);
    }

    const int unit = DrawChoice(4.9f, kWaveUnitCount);
    int rally = DrawChoice(5.9f, kRallyCount);
    Handle target = 0;
    bool targetChosen = false;
    if (IsAround(handles.enemyConYard)) {
        rally = DrawChoice(2.9f, kNearRallyCount);
        target = handles.allyConYard;
        targetChosen = true;
        const Handle slotObject = GetObjectByTeamSlot(11, 9);
        if (IsAround(slotObject)) target = slotObject;
    }
    const Rally& r = kRallies[rally];
    if (r.slotTeam != 0) {
        const Handle slotObject = GetObjectByTeamSlot(r.slotTeam, r.slot);
        if (IsAround(slotObject)) {
            target = slotObject;
            targetChosen = true;
        }
    }

    const WaveUnit& u = kWaveUnits[unit];
    const Handle h = BuildObject(u.odf, 7, u.start);
    Patrol(h, r.path, 1);
    if (u.weapon != nullptr) GiveWeapon(h, u.weapon);

    if (!IsAround(handles.raidApc)) handles.raidApc = BuildObject("ovapc", 6, "qenbase");
    if (targetChosen) Attack(handles.raidApc, target, 1);
}
