// players.cpp -- mission 1's player units: Tulvashi infantry from the limited reserve, spawned at
// the Tulvashi factory and dropped back near it, and what an empty reserve brings.
#include "mission1.h"

#include "safeguards.h"

Handle Mission1::SpawnPlayerUnit(int team) { return SpawnPlayerUnitFor(*this, team); }

void Mission1::PrepareTeamSpawn(int team) { PrepareTeamSpawnFor(*this, team); }

KillReply Mission1::RespawnPlayerUnit(Handle victim, int team)
{
    return RespawnPlayerUnitFor(*this, victim, team);
}

void Mission1::ShowSpawnPanels(int) { IFace_Activate("Mission"); }

const char* Mission1::PlayerUnitOdf(int)
{
    return ints.tulvashiReserve < 1 ? "hvgrunt" : "svgrunt";
}

// A spawn takes a unit only while there is one; taking the last one already empties the reserve.
void Mission1::OnPlayerUnitBuilt(Handle unit, int team)
{
    if (ints.tulvashiReserve >= 1) SpendReserveUnit();
    if (ints.tulvashiReserve < 1) RunOutOfReserve(unit, team);
}

// Every team spawns around the Tulvashi factory.
SpawnCentre Mission1::SpawnCentreFor(int)
{
    const Vector centre = PositionOf(handles.tulvashiFactory);
    return SpawnCentre{centre, centre};
}

void Mission1::BuildTeamStart(int team, char race, Vector centre)
{
    bools.buildingStartingRoster = true;
    BuildStartingRoster(team, race, ints.startingRosterMask, centre);
    bools.buildingStartingRoster = false;
}

// While the captured ConYard stands, respawns come down near it.
const char* Mission1::ChooseRespawn(int, Vector& point)
{
    if (IsAround(handles.playerConYard)) point = PositionOf(handles.playerConYard);
    return "svgrunt";
}

// With the reserve empty a respawn is Velmorik infantry standing at the allied ConYard.
void Mission1::FinishRespawnDrop(Vector& drop, const char*& odf)
{
    if (ints.tulvashiReserve >= 1) return;
    odf = "hvgrunt";
    drop = PositionOf(handles.allyConYard);
}

// A respawn finds the reserve empty before it spends; taking the last unit ends nothing yet.
void Mission1::OnRespawnUnitBuilt(Handle unit, int team)
{
    if (ints.tulvashiReserve < 1) RunOutOfReserve(unit, team);
    if (ints.tulvashiReserve > 0) SpendReserveUnit();
}

// Other teams get a jet pack; team 1 loses the game, every time it comes to this.
void Mission1::RunOutOfReserve(Handle unit, int team)
{
    AnnounceReserveUsedUp();
    if (team != 1) {
        GiveWeapon(unit, "igjetp");
    } else {
        AudioMessage("hlose.wav", false);
        DoGameover(30.0f);
        bools.missionOver = true;
        NoteGameoverByKillLimit(unit);
        AddToMessagesBox2("GameOver", kReserveColour);
    }
    ReplaceExhaustedFactory();
}
