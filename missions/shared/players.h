// players.h -- the player-unit skeleton every mission shares: a team's first unit, the
// once-per-team spawn preparation, and the respawn dropped from a height near the spawn point.
#pragma once

#include <algorithm>

#include "mission.h"

// The mission class M gives its differences through these members, every one of them:
//   static constexpr PlayerUnitRules kPlayerUnits
//   void ShowSpawnPanels(int team)             panels for a spawn of the local team
//   const char* PlayerUnitOdf(int team)        what a first unit is built as
//   void OnPlayerUnitBuilt(Handle, int team)   after the first unit has its heading
//   SpawnCentre SpawnCentreFor(int team)       a team's spawn position, and the centre its
//                                              allied teams are placed around
//   void BuildTeamStart(int team, char race, Vector centre)  a team's starting units
//   const char* ChooseRespawn(int team, Vector& point)  what a respawn is built as; may move
//                                              the point it comes down near
//   void FinishRespawnDrop(Vector& drop, const char*& odf)  the last word on both
//   void OnRespawnUnitBuilt(Handle, int team)  after the respawn has become the user unit
// and the blocks' fields tick, spawnTick[16], spawnpointSet[16] and spawnPos[16][3].
// g_spawnPoint holds the position each operation works on; each sets it before reading it.

// Declares, inside a mission class, the three framework hooks and the skeleton's hooks above.
#define QV_PLAYER_UNIT_HOOKS                                   \
    Handle SpawnPlayerUnit(int team);                          \
    void PrepareTeamSpawn(int team);                           \
    KillReply RespawnPlayerUnit(Handle victim, int team);      \
    void ShowSpawnPanels(int team);                            \
    const char* PlayerUnitOdf(int team);                       \
    void OnPlayerUnitBuilt(Handle unit, int team);             \
    SpawnCentre SpawnCentreFor(int team);                      \
    void BuildTeamStart(int team, char race, Vector centre);   \
    const char* ChooseRespawn(int team, Vector& point);        \
    void FinishRespawnDrop(Vector& drop, const char*& odf);    \
    void OnRespawnUnitBuilt(Handle unit, int team);

struct PlayerUnitRules {
    bool spreadFirstUnit;          // a first unit stands near the ground point, not on it
    float spreadNearest;
    float spreadFarthest;
    bool reportRespawnDistance;    // the "Distance away" message of every measured respawn
};

struct SpawnCentre {
    Vector own;     // the team's spawn position
    Vector allies;  // the centre its allied teams are placed around
};

// A respawn comes down between these distances from its point, from a height of 0.3 times the
// victim's horizontal distance from its spawn point, kept between the two bounds; a victim
// reported on an axis is not measured.
constexpr float kRespawnNearest = 15.0f;
constexpr float kRespawnFarthest = 20.0f;
constexpr float kRespawnHeightPerDistance = 0.3f;
constexpr float kRespawnLowestDrop = 100.0f;
constexpr float kRespawnHighestDrop = 400.0f;
constexpr float kRespawnUnmeasuredDrop = 200.0f;
constexpr float kRespawnAxisBand = 0.01f;
// Allied teams of a prepared team are placed between these distances from its centre.
constexpr float kAlliedSpawnNearest = 30.0f;
constexpr float kAlliedSpawnFarthest = 60.0f;

template <class M>
Vector SpawnPosOf(const M& mission, int team)
{
    const float* p = mission.floats.spawnPos[team];
    return Vector{p[0], p[1], p[2]};
}

template <class M>
void StoreSpawnPos(M& mission, int team, const Vector& where)
{
    float* p = mission.floats.spawnPos[team];
    p[0] = where.x;
    p[1] = where.y;
    p[2] = where.z;
}

// The drop height of a respawn whose victim was last at p, for the spawn point `point`.
template <class M>
float RespawnDropHeight(const Vector& p, const Vector& point, int team)
{
    if (!(AbsF(p.x) > kRespawnAxisBand && AbsF(p.z) > kRespawnAxisBand)) {
        return kRespawnUnmeasuredDrop;
    }
    const float dx = p.x - point.x;
    const float dz = p.z - point.z;
    const float d = SqrtF(dx * dx + dz * dz);
    if constexpr (M::kPlayerUnits.reportRespawnDistance) {
        char text[1024];
        FormatText(text, "Distance away = %7.2f from (%3.2f %3.2f) (%3.2f %3.2f). TEAM:%i.",
                   double(d), double(p.x), double(p.z), double(point.x), double(point.z), team);
        AddToMessagesBox(text);
    }
    const float height = kRespawnHeightPerDistance * d;
    if (height < kRespawnLowestDrop) return kRespawnLowestDrop;
    if (height > kRespawnHighestDrop) return kRespawnHighestDrop;
    return height;
}

// A team's first unit: panels, the team's spawn preparation (its group commander's in a team
// game), the unit on the ground at the team's spawn position. 0 for a team outside 0..15.
template <class M>
Handle SpawnPlayerUnitFor(M& mission, int team)
{
    IFace_Exec("guild.cfg");
    if (team == GetLocalPlayerTeamNumber()) mission.ShowSpawnPanels(team);
    const char* odf = mission.PlayerUnitOdf(team);
    if (team < 0 || team >= kTeamCount) return 0;

    mission.ints.spawnTick[team] = mission.ints.tick;
    const int group = WhichTeamGroup(team);
    if (IsTeamplayOn() && group >= 0) {
        mission.PrepareTeamSpawn(GetCommanderTeam(team));
    } else {
        mission.PrepareTeamSpawn(team);
    }

    // The spawning team's own position, also when its commander's team was prepared.
    const Vector own = SpawnPosOf(mission, team);
    g_spawnPoint = Vector{own.x, TerrainFindFloor(own.x, own.z), own.z};
    if constexpr (M::kPlayerUnits.spreadFirstUnit) {
        g_spawnPoint = GetPositionNear(g_spawnPoint, M::kPlayerUnits.spreadNearest,
                                       M::kPlayerUnits.spreadFarthest);
    }
    const Handle unit = BuildObject(odf, team, g_spawnPoint);
    SetRandomHeadingAngle(unit);
    mission.OnPlayerUnitBuilt(unit, team);
    if (team == 0) MakeInert(unit);
    return unit;
}

// Once per team 1..15: its race in a team game, its spawn position, its starting units, and in
// a team game the positions of its allied teams around its centre.
template <class M>
void PrepareTeamSpawnFor(M& mission, int team)
{
    if (team < 1 || team >= kTeamCount || mission.bools.spawnpointSet[team]) return;
    const char race = GetRaceOfTeam(team);
    if (IsTeamplayOn()) SetMPTeamRace(WhichTeamGroup(team), race);

    const SpawnCentre centre = mission.SpawnCentreFor(team);
    StoreSpawnPos(mission, team, centre.own);
    g_spawnPoint = centre.allies;
    mission.BuildTeamStart(team, race, g_spawnPoint);

    if (IsTeamplayOn()) {
        // Allied team numbers the host gives outside 0..15 are skipped.
        const int first = std::max(GetFirstAlliedTeam(team), 0);
        const int last = std::min(GetLastAlliedTeam(team), kTeamCount - 1);
        for (int t = first; t <= last; ++t) {
            if (t == team) continue;
            StoreSpawnPos(mission, t,
                          GetPositionNear(g_spawnPoint, kAlliedSpawnNearest, kAlliedSpawnFarthest));
        }
    }
    mission.bools.spawnpointSet[team] = true;
}

// A killed player's new unit, dropped near its team's spawn point (the host's safest spawn
// point for a team outside 1..15) and made that team's user unit. Always answers 2.
template <class M>
KillReply RespawnPlayerUnitFor(M& mission, Handle victim, int team)
{
    if (team >= 1 && team < kTeamCount) {
        g_spawnPoint = SpawnPosOf(mission, team);
        mission.ints.spawnTick[team] = mission.ints.tick;
    } else {
        g_spawnPoint = GetSafestSpawnpoint();
    }
    Vector p{0.0f, 0.0f, 0.0f};
    GetPosition2(victim, p);
    const float height = RespawnDropHeight<M>(p, g_spawnPoint, team);

    const char* odf = mission.ChooseRespawn(team, g_spawnPoint);
    Vector drop = GetPositionNear(g_spawnPoint, kRespawnNearest, kRespawnFarthest);
    drop.y += height;
    mission.FinishRespawnDrop(drop, odf);

    const Handle unit = BuildObject(odf, team, drop);
    SetAsUser(unit, team);
    AddPilotByHandle(unit);
    SetRandomHeadingAngle(unit);
    mission.OnRespawnUnitBuilt(unit, team);
    if (team == 0) MakeInert(unit);
    return 2;
}
