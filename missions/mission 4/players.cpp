// players.cpp -- mission 4's player units: trikes at the spawn terminal (the palace once it is
// gone), infantry respawns, team 1's pruvek, and the allied panel reset at every spawn.
#include "mission4.h"

#include "safeguards.h"

// The spawn centre is the neutral terminal while it stands, else the players' palace.
Handle Mission4::SpawnPlayerUnit(int team)
{
    g_spawnPoint = PositionOf(handles.playerPalace);
    if (IsAround(handles.spawnTerminal)) g_spawnPoint = PositionOf(handles.spawnTerminal);
    return SpawnPlayerUnitFor(*this, team);
}

void Mission4::PrepareTeamSpawn(int team) { PrepareTeamSpawnFor(*this, team); }

KillReply Mission4::RespawnPlayerUnit(Handle victim, int team)
{
    return RespawnPlayerUnitFor(*this, victim, team);
}

void Mission4::ShowSpawnPanels(int team)
{
    IFace_Activate("guild");
    if (team == GetLocalPlayerTeamNumber() && team == 1) IFace_Activate("Pruvek");
}

const char* Mission4::PlayerUnitOdf(int team) { return team == 1 ? "svpruvek" : "svtrike"; }

// Every spawn, of any team, sets the allied teams' lines back until their job writes them again.
void Mission4::OnPlayerUnitBuilt(Handle, int)
{
    for (int n = 1; n <= kObjectiveLines; ++n) WriteObjectiveLine(n, kAllyWithoutMcv);
}

// A team takes the centre its first spawn worked out, and its allied teams stand around it.
SpawnCentre Mission4::SpawnCentreFor(int) { return SpawnCentre{g_spawnPoint, g_spawnPoint}; }

void Mission4::BuildTeamStart(int, char, Vector) {}

const char* Mission4::ChooseRespawn(int team, Vector&) { return team == 1 ? "svpruvek" : "svgrunt"; }

void Mission4::FinishRespawnDrop(Vector&, const char*&) {}

void Mission4::OnRespawnUnitBuilt(Handle, int) {}
