// players.cpp -- mission 3's player units: a pilot near the team's spawn point with the opening
// objective lines and a sky step at every spawn, and infantry respawns that come down at the
// players' ConYard once it stands.
#include "mission3.h"

#include "objectives.h"
#include "safeguards.h"

namespace {

constexpr ObjectivePanel kOpeningPanel = {
    {"Snipe Corvanne Quad", "ongoing", "avquad.xsi"},
    {"Target Corvanne long range Radar", "ongoing", "aboutpl.xsi"},
    {" ", " ", "tlvslogo.xsi"},
};

}  // namespace

Handle Mission3::SpawnPlayerUnit(int team) { return SpawnPlayerUnitFor(*this, team); }

void Mission3::PrepareTeamSpawn(int team) { PrepareTeamSpawnFor(*this, team); }

KillReply Mission3::RespawnPlayerUnit(Handle victim, int team)
{
    return RespawnPlayerUnitFor(*this, victim, team);
}

void Mission3::ShowSpawnPanels(int)
{
    IFace_Activate("guild");
    if (IsAround(handles.playerMcv)) IFace_Activate("MCV");
}

const char* Mission3::PlayerUnitOdf(int) { return "ospilo"; }

// Any team's spawn puts the opening lines back and steps the sky, frozen or not.
void Mission3::OnPlayerUnitBuilt(Handle, int)
{
    WriteObjectivePanel(kOpeningPanel);
    UpdateSky();
}

// A team keeps the host's spawn position; its allied teams gather around the players' ConYard
// while it stands.
SpawnCentre Mission3::SpawnCentreFor(int team)
{
    const Vector own = GetSpawnpoint(team);
    const Vector allies = IsAround(handles.playerConYard) ? PositionOf(handles.playerConYard) : own;
    return SpawnCentre{own, allies};
}

void Mission3::BuildTeamStart(int, char, Vector) {}

const char* Mission3::ChooseRespawn(int, Vector& point)
{
    if (!IsAround(handles.playerConYard)) return "ovgrunt";
    point = PositionOf(handles.playerConYard);
    return "hvgrunt";
}

void Mission3::FinishRespawnDrop(Vector&, const char*&) {}

void Mission3::OnRespawnUnitBuilt(Handle, int) {}
