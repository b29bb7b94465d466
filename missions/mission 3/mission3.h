// mission3.h -- the mission-3 object: its four registered blocks, field by field at their
// indices, and its operations.
#pragma once

#include "mission.h"
#include "players.h"
#include "harvestcycle.h"

struct Mission3Ints {
    using Element = int;
    int timeLimitMinutes;   // 0
    int timeLimitTicks;     // 1
    int tick;               // 2
    int killLimit;          // 3
    int scoreAiKills;       // 4
    int countAiKills;       // 5
    int spawnTick[16];      // 6-21, by team
    int reserved22;         // 22
    int harvestLoad[11];    // 23-33, by refinery slot
    int harvestState[11];   // 34-44, by refinery slot
    int aiLevel;            // 45
    int waveInterval;       // 46
    int nextWaveTick;       // 47
    int fogColor[3];        // 48-50
    int sunColor[3];        // 51-53
    int spriteColor[3];     // 54-56, sky sprite 0
    int spriteAlpha;        // 57, sky sprite 1
    int spriteSize;         // 58, sky sprite 0
    int rockZoneRadius[2];  // 59-60, zone 1; entry 0 reserved
    int wormState[4];       // 61-64, by worm slot
    int wormMisses[4];      // 65-68
    int wormOnTick;         // 69
    int wormOffTick;        // 70
    int domeAmbient[3];     // 71-73
    int skyAmbient[3];      // 74-76
};
QV_BLOCK(Mission3Ints, int, 77);
QV_FIELD(Mission3Ints, timeLimitMinutes, 0);
QV_FIELD(Mission3Ints, timeLimitTicks, 1);
QV_FIELD(Mission3Ints, tick, 2);
QV_FIELD(Mission3Ints, killLimit, 3);
QV_FIELD(Mission3Ints, scoreAiKills, 4);
QV_FIELD(Mission3Ints, countAiKills, 5);
QV_FIELD(Mission3Ints, spawnTick, 6);
QV_FIELD(Mission3Ints, reserved22, 22);
QV_FIELD(Mission3Ints, harvestLoad, 23);
QV_FIELD(Mission3Ints, harvestState, 34);
QV_FIELD(Mission3Ints, aiLevel, 45);
QV_FIELD(Mission3Ints, waveInterval, 46);
QV_FIELD(Mission3Ints, nextWaveTick, 47);
QV_FIELD(Mission3Ints, fogColor, 48);
QV_FIELD(Mission3Ints, sunColor, 51);
QV_FIELD(Mission3Ints, spriteColor, 54);
QV_FIELD(Mission3Ints, spriteAlpha, 57);
QV_FIELD(Mission3Ints, spriteSize, 58);
QV_FIELD(Mission3Ints, rockZoneRadius, 59);
QV_FIELD(Mission3Ints, wormState, 61);
QV_FIELD(Mission3Ints, wormMisses, 65);
QV_FIELD(Mission3Ints, wormOnTick, 69);
QV_FIELD(Mission3Ints, wormOffTick, 70);
QV_FIELD(Mission3Ints, domeAmbient, 71);
QV_FIELD(Mission3Ints, skyAmbient, 74);

struct Mission3Bools {
    using Element = bool;
    bool setupDone;          // 0
    bool spawnpointSet[16];  // 1-16, by team; entry 0 reserved
    bool missionOver;        // 17
    bool reserved18[17];     // 18-34
    bool commanderAlive;     // 35
    bool radarAlive;         // 36
    bool fugitivesSent;      // 37
    bool mcvPhase;           // 38
    bool maulParked;         // 39
    bool wormInTransit[4];   // 40-43, by worm slot
    bool wormActive;         // 44
    bool skyFrozen;          // 45
};
QV_BLOCK(Mission3Bools, bool, 46);
QV_FIELD(Mission3Bools, setupDone, 0);
QV_FIELD(Mission3Bools, spawnpointSet, 1);
QV_FIELD(Mission3Bools, missionOver, 17);
QV_FIELD(Mission3Bools, reserved18, 18);
QV_FIELD(Mission3Bools, commanderAlive, 35);
QV_FIELD(Mission3Bools, radarAlive, 36);
QV_FIELD(Mission3Bools, fugitivesSent, 37);
QV_FIELD(Mission3Bools, mcvPhase, 38);
QV_FIELD(Mission3Bools, maulParked, 39);
QV_FIELD(Mission3Bools, wormInTransit, 40);
QV_FIELD(Mission3Bools, wormActive, 44);
QV_FIELD(Mission3Bools, skyFrozen, 45);

struct Mission3Floats {
    using Element = float;
    float spawnPos[16][3];  // 0-47, by team: x, y, z
    float reserved48[3];    // 48-50
    float skyPhase;         // 51
};
QV_BLOCK(Mission3Floats, float, 52);
QV_FIELD(Mission3Floats, spawnPos, 0);
QV_FIELD(Mission3Floats, reserved48, 48);
QV_FIELD(Mission3Floats, skyPhase, 51);

struct Mission3Handles {
    using Element = Handle;
    Handle refinery[11];            // 0-10, by refinery slot; slot 0 never filled
    Handle reserved11;              // 11
    Handle harvestUnit[11];         // 12-22, by refinery slot
    Handle leavingCarryall[11];     // 23-33, by refinery slot
    Handle harvestTarget[11];       // 34-44, by refinery slot
    Handle reserved45[3];           // 45-47
    Handle enemyRadar;              // 48
    Handle conyardGuardQuad;        // 49
    Handle radarGuardQuad;          // 50
    Handle escortQuad;              // 51
    Handle conyardGuardTrooper;     // 52
    Handle radarGuardTrooper;       // 53
    Handle escortTrooper;           // 54
    Handle escortTank;              // 55
    Handle patrolSoldier1;          // 56
    Handle patrolSoldier2;          // 57
    Handle serviceTruck;            // 58
    Handle backdoorLeader;          // 59
    Handle backdoorFollower;        // 60
    Handle assaultLeaderA;          // 61
    Handle enemyCommander;          // 62
    Handle assaultLeaderB;          // 63
    Handle keshmaObject;            // 64
    Handle keshmaGuard1;            // 65
    Handle keshmaGuard2;            // 66
    Handle fugitive1;               // 67
    Handle fugitive2;               // 68
    Handle fugitive3;               // 69
    Handle enemyConYard;            // 70
    Handle allyConYard;             // 71
    Handle playerMcv;               // 72
    Handle snipeTarget;             // 73
    Handle wormStrike[4];           // 74-77, by worm slot
    Handle wormVictim[4];           // 78-81
    Handle worm[4];                 // 82-85
    Handle sandstorm;               // 86
    Handle miniTurret[11];          // 87-97, by team 0..10
    Handle oldMiniTurret[11];       // 98-108
    Handle thumper[11];             // 109-119
    Handle oldThumper[11];          // 120-130
    Handle maul;                    // 131
    Handle wormTargetsA[30];        // 132-161
    Handle wormTargetsB[30];        // 162-191
    Handle playerConYard;           // 192
    Handle deployNav;               // 193
    Handle spareUnit;               // 194
};
QV_BLOCK(Mission3Handles, Handle, 195);
QV_FIELD(Mission3Handles, refinery, 0);
QV_FIELD(Mission3Handles, reserved11, 11);
QV_FIELD(Mission3Handles, harvestUnit, 12);
QV_FIELD(Mission3Handles, leavingCarryall, 23);
QV_FIELD(Mission3Handles, harvestTarget, 34);
QV_FIELD(Mission3Handles, reserved45, 45);
QV_FIELD(Mission3Handles, enemyRadar, 48);
QV_FIELD(Mission3Handles, conyardGuardQuad, 49);
QV_FIELD(Mission3Handles, radarGuardQuad, 50);
QV_FIELD(Mission3Handles, escortQuad, 51);
QV_FIELD(Mission3Handles, conyardGuardTrooper, 52);
QV_FIELD(Mission3Handles, radarGuardTrooper, 53);
QV_FIELD(Mission3Handles, escortTrooper, 54);
QV_FIELD(Mission3Handles, escortTank, 55);
QV_FIELD(Mission3Handles, patrolSoldier1, 56);
QV_FIELD(Mission3Handles, patrolSoldier2, 57);
QV_FIELD(Mission3Handles, serviceTruck, 58);
QV_FIELD(Mission3Handles, backdoorLeader, 59);
QV_FIELD(Mission3Handles, backdoorFollower, 60);
QV_FIELD(Mission3Handles, assaultLeaderA, 61);
QV_FIELD(Mission3Handles, enemyCommander, 62);
QV_FIELD(Mission3Handles, assaultLeaderB, 63);
QV_FIELD(Mission3Handles, keshmaObject, 64);
QV_FIELD(Mission3Handles, keshmaGuard1, 65);
QV_FIELD(Mission3Handles, keshmaGuard2, 66);
QV_FIELD(Mission3Handles, fugitive1, 67);
QV_FIELD(Mission3Handles, fugitive2, 68);
QV_FIELD(Mission3Handles, fugitive3, 69);
QV_FIELD(Mission3Handles, enemyConYard, 70);
QV_FIELD(Mission3Handles, allyConYard, 71);
QV_FIELD(Mission3Handles, playerMcv, 72);
QV_FIELD(Mission3Handles, snipeTarget, 73);
QV_FIELD(Mission3Handles, wormStrike, 74);
QV_FIELD(Mission3Handles, wormVictim, 78);
QV_FIELD(Mission3Handles, worm, 82);
QV_FIELD(Mission3Handles, sandstorm, 86);
QV_FIELD(Mission3Handles, miniTurret, 87);
QV_FIELD(Mission3Handles, oldMiniTurret, 98);
QV_FIELD(Mission3Handles, thumper, 109);
QV_FIELD(Mission3Handles, oldThumper, 120);
QV_FIELD(Mission3Handles, maul, 131);
QV_FIELD(Mission3Handles, wormTargetsA, 132);
QV_FIELD(Mission3Handles, wormTargetsB, 162);
QV_FIELD(Mission3Handles, playerConYard, 192);
QV_FIELD(Mission3Handles, deployNav, 193);
QV_FIELD(Mission3Handles, spareUnit, 194);

// The assault path that assault leaders copy when they are filed, and the copies they took;
// not saved. Defined with the registration.
constexpr int kAssaultPathSize = 12;
extern char g_assaultPath[kAssaultPathSize];
extern char g_leaderAPath[kAssaultPathSize];
extern char g_leaderBPath[kAssaultPathSize];

class Mission3 final
    : public SharedMission<Mission3, Mission3Ints, Mission3Bools, Mission3Floats, Mission3Handles> {
public:
    // A loaded game reloads the first mission's objective file.
    static constexpr const char* kObjectiveFile = "QV_m1.otf";
    static constexpr MessageStyle kMessages{false, 0};
    // The worm heads for the sandstorm and arrives there; it spares no family.
    static constexpr WormRules kWormRules{{false, 0}, nullptr, nullptr, false, false};

    // Schedule and set-up.
    void OnTick() override;
    void SetupMission();
    void CreateWorm();
private:
    void PlaceKeshma();
public:

    // Registration.
    void OnObjectCreated(Handle h) override;
    KillReply OnOccupantKilled(Handle victim, Handle killer) override;
private:
    void RegisterRefinery(Handle h, const OdfName& name);
    void RegisterRoles(Handle h, const OdfName& name);
    void RegisterMaul(Handle h, const OdfName& name);
public:

    // Player units: the shared skeleton with mission 3's differences. A first unit stands near
    // its ground point; respawns report no distance.
    static constexpr PlayerUnitRules kPlayerUnits{true, 10.0f, 15.0f, false};
    QV_PLAYER_UNIT_HOOKS

    // Harvest cycle and enemy squads.
    void RunPeriodicUpkeep();
private:
    HarvestSlots Slots();
    void OrderEnemySquads();
    // The nearest enemy of `centre`, closer than `range` (truncated), is attacked by the quad
    // when it is a vehicle or craft and by the trooper when it is a person; with
    // `spareBusyGuards`, a guard whose command is 4 is left alone.
    void SendGuardsAtNearestEnemy(Handle centre, int range, Handle quad, Handle trooper,
                                  bool spareBusyGuards);
    // The guard retreats to `path` when it strays beyond 1000 of `centre` or is badly hurt.
    static void LeashGuard(Handle guard, Handle centre, const char* path);
public:

    // Economy, the commander's death and the worm window.
    void ManageHarvestAndWormWindow();
    bool IsExposedToWorm(Handle h);
private:
    void OnCommanderDeath();
    void CheckBaseLoss();
    void GiveStandingOrders();
public:

    // Objectives, the radar phase and attack waves.
    void UpdateRadarPhase();
    void CheckObjectives();
    void LaunchAttackWave();
private:
    void StartMcvPhase();
    void ServiceEnemyBase();
    void WriteObjectivePanelByPhase();
    void SendFugitives();
    void DeclareWin();
    void DeployPlayerMcv();
public:

    // The day-to-night sky.
    void UpdateSky();

    // The maul.
    void UpdateMaul();
};
