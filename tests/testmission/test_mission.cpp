// test_mission.cpp -- the test mission's schedule and hooks.
#include "test_mission.h"

#include "safeguards.h"

// Runs a small mission through the framework: an early tick sets up blocks, objects and player,
// and each tick then updates the clock and, while the flag is up, the worm on every 41st. The
// spawn and respawn hooks leave ticks and counts in the blocks for a test to read, and the
// exposure hook obeys a mode kept there.
MissionBase* CreateMission() { return TestMission::CreateMission(); }

void TestMission::OnTick()
{
    if (!bools.setupDone && ints.tick < 200) SetupMission();
    if (bools.flag && ints.tick % 41 == 0) UpdateWorm(1);
    UpdateMissionClock();
}

KillReply TestMission::OnOccupantKilled(Handle victim, Handle killer)
{
    return ScoreKill(victim, killer, true, !IsPlayer(victim));
}

void TestMission::SetupMission()
{
    // ClearBlocks wipes this counter too, so it is carried across by hand: a second set-up leaves
    // 2, not 1. setupDone is set after the clearing for the same reason.
    const int runs = ints.setupRuns;
    ClearBlocks();
    bools.setupDone = true;
    ints.setupRuns = runs + 1;
    const char* roster = GetVarItemStr("network.session.svar6");
    if (roster != nullptr && roster[0] != '\0') LoadStartingRoster(roster);
    ints.scoreAiKills = GetVarItemInt("network.session.ivar14") != 0 ? 1 : 0;
    ints.countAiKills = GetVarItemInt("network.session.ivar15") != 0 ? 1 : 0;
    handles.sandstorm = BuildObject("stormy", 0, "spiceblow");
    handles.worm[1] = BuildObject("wormmove", 0, "att82");
    const int team = GetLocalPlayerTeamNumber();
    const Handle unit = SpawnPlayerUnit(team);
    SetAsUser(unit, team);
    AddPilotByHandle(unit);
}

Handle TestMission::SpawnPlayerUnit(int team)
{
    if (team < 0 || team >= kTeamCount) return 0;
    ints.spawnTick[team] = ints.tick;
    handles.lastUnit = BuildObject("ivtest", team, "spawn");
    BuildStartingRoster(team, 'i', GetVarItemInt("network.session.ivar7"), PositionOf(handles.lastUnit));
    return handles.lastUnit;
}

// Unlike the first spawn, a respawn brings no roster and leaves lastUnit as it was.
KillReply TestMission::RespawnPlayerUnit(Handle, int team)
{
    ints.respawns += 1;
    const Handle unit = BuildObject("ivtest", team, "spawn");
    SetAsUser(unit, team);
    AddPilotByHandle(unit);
    if (team >= 1 && team < kTeamCount) ints.spawnTick[team] = ints.tick;
    return 2;
}

bool TestMission::IsExposedToWorm(Handle h)
{
    if (!IsAround(h)) return false;
    switch (ints.exposureMode) {
    case 1: return false;
    // Everything around is exposed except the worm in slot 1, the one SetupMission builds.
    case 2: return h != handles.worm[1];
    default: return true;
    }
}
