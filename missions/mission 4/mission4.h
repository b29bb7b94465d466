// mission4.h -- the mission-4 object: its four registered blocks, field by field at their
// indices, and its operations.
#pragma once

#include "mission.h"
#include "objectives.h"
#include "players.h"

struct Mission4Ints {
    using Element = int;
    int timeLimitMinutes;    // 0
    int timeLimitTicks;      // 1
    int tick;                // 2
    int killLimit;           // 3
    int scoreAiKills;        // 4
    int countAiKills;        // 5
    int spawnTick[16];       // 6-21, by team
    int reserved22;          // 22
    int aiLevel;             // 23
    int waveInterval;        // 24
    int nextWaveTick;        // 25
    int rockZoneRadius[8];   // 26-33, zones 1..7; entry 0 reserved
    int wormState[4];        // 34-37, by worm slot
    int wormMisses[4];       // 38-41
    int freighterJob;        // 42, 0 idle, 1..4
    int freighterLeg;        // 43
    int freighterLoad;       // 44
    int allyOrder[5];        // 45-49, by allied team 2..4; entries 0 and 1 reserved
    int maulTurn;            // 50, maul 1..4 served next
    int wormOnTick;          // 51
    int wormOffTick;         // 52
    int harvestLoad[11];     // 53-63, by team 0..10
    int harvestState[11];    // 64-74, by team 0..10
};
QV_BLOCK(Mission4Ints, int, 75);
QV_FIELD(Mission4Ints, timeLimitMinutes, 0);
QV_FIELD(Mission4Ints, timeLimitTicks, 1);
QV_FIELD(Mission4Ints, tick, 2);
QV_FIELD(Mission4Ints, killLimit, 3);
QV_FIELD(Mission4Ints, scoreAiKills, 4);
QV_FIELD(Mission4Ints, countAiKills, 5);
QV_FIELD(Mission4Ints, spawnTick, 6);
QV_FIELD(Mission4Ints, reserved22, 22);
QV_FIELD(Mission4Ints, aiLevel, 23);
QV_FIELD(Mission4Ints, waveInterval, 24);
QV_FIELD(Mission4Ints, nextWaveTick, 25);
QV_FIELD(Mission4Ints, rockZoneRadius, 26);
QV_FIELD(Mission4Ints, wormState, 34);
QV_FIELD(Mission4Ints, wormMisses, 38);
QV_FIELD(Mission4Ints, freighterJob, 42);
QV_FIELD(Mission4Ints, freighterLeg, 43);
QV_FIELD(Mission4Ints, freighterLoad, 44);
QV_FIELD(Mission4Ints, allyOrder, 45);
QV_FIELD(Mission4Ints, maulTurn, 50);
QV_FIELD(Mission4Ints, wormOnTick, 51);
QV_FIELD(Mission4Ints, wormOffTick, 52);
QV_FIELD(Mission4Ints, harvestLoad, 53);
QV_FIELD(Mission4Ints, harvestState, 64);

struct Mission4Bools {
    using Element = bool;
    bool setupDone;            // 0
    bool spawnpointSet[16];    // 1-16, by team; entry 0 reserved
    bool missionOver;          // 17
    bool reserved18;           // 18
    bool maulParked[5];        // 19-23, by maul 1..4; entry 0 reserved
    bool wormInTransit[4];     // 24-27, by worm slot
    bool mcvDeployOrdered[5];  // 28-32, by allied team 2..4; entries 0 and 1 reserved
    bool carrierOutbound;      // 33
    bool wormActive;           // 34
    bool mcvAtSite[5];         // 35-39, by allied team 2..4; entries 0 and 1 reserved
};
QV_BLOCK(Mission4Bools, bool, 40);
QV_FIELD(Mission4Bools, setupDone, 0);
QV_FIELD(Mission4Bools, spawnpointSet, 1);
QV_FIELD(Mission4Bools, missionOver, 17);
QV_FIELD(Mission4Bools, reserved18, 18);
QV_FIELD(Mission4Bools, maulParked, 19);
QV_FIELD(Mission4Bools, wormInTransit, 24);
QV_FIELD(Mission4Bools, mcvDeployOrdered, 28);
QV_FIELD(Mission4Bools, carrierOutbound, 33);
QV_FIELD(Mission4Bools, wormActive, 34);
QV_FIELD(Mission4Bools, mcvAtSite, 35);

struct Mission4Floats {
    using Element = float;
    float spawnPos[16][3];  // 0-47, by team: x, y, z
    float reserved48[4];    // 48-51
};
QV_BLOCK(Mission4Floats, float, 52);
QV_FIELD(Mission4Floats, spawnPos, 0);
QV_FIELD(Mission4Floats, reserved48, 48);

struct Mission4Handles {
    using Element = Handle;
    Handle reserved0[6];          // 0-5
    Handle enemyPalace;           // 6
    Handle palaceShield;          // 7
    Handle enemyRadar;            // 8
    Handle playerPalace;          // 9
    Handle teamMcv[5];            // 10-14, allied teams 2..4; entry 1 is the new MCV; 0 reserved
    Handle refinery[11];          // 15-25, by team 0..10
    Handle harvestUnit[11];       // 26-36
    Handle harvestTarget[11];     // 37-47
    Handle leavingCarryall[11];   // 48-58
    Handle wormStrike[4];         // 59-62, by worm slot
    Handle wormVictim[4];         // 63-66
    Handle worm[4];               // 67-70
    Handle miniTurret[11];        // 71-81, by team 0..10
    Handle oldMiniTurret[11];     // 82-92
    Handle maul[5];               // 93-97, mauls 1..4; entry 0 reserved
    Handle wormTargetsA[30];      // 98-127
    Handle wormTargetsB[30];      // 128-157
    Handle enemyConYard;          // 158
    Handle reserved159;           // 159
    Handle spiceFreighter;        // 160
    Handle commandObject;         // 161
    Handle enemySonicPair[2];     // 162-163
    Handle enemyTrike;            // 164
    Handle enemyStankPair[2];     // 165-166
    Handle enemyEscortTank;       // 167
    Handle palaceTank;            // 168
    Handle palaceEscortTank;      // 169
    Handle spawnTerminal;         // 170
    Handle enemyMaulPair[2];      // 171-172
    Handle enemySpiceCarrier;     // 173
    Handle raidApc;               // 174
    Handle palaceGuard1;          // 175
    Handle palaceGuard2;          // 176
    Handle allyTankPair[2];       // 177-178
    Handle allyEscortPair[2];     // 179-180
    Handle mechPair[2];           // 181-182
    Handle spiceBloom[4];         // 183-186
};
QV_BLOCK(Mission4Handles, Handle, 187);
QV_FIELD(Mission4Handles, reserved0, 0);
QV_FIELD(Mission4Handles, enemyPalace, 6);
QV_FIELD(Mission4Handles, palaceShield, 7);
QV_FIELD(Mission4Handles, enemyRadar, 8);
QV_FIELD(Mission4Handles, playerPalace, 9);
QV_FIELD(Mission4Handles, teamMcv, 10);
QV_FIELD(Mission4Handles, refinery, 15);
QV_FIELD(Mission4Handles, harvestUnit, 26);
QV_FIELD(Mission4Handles, harvestTarget, 37);
QV_FIELD(Mission4Handles, leavingCarryall, 48);
QV_FIELD(Mission4Handles, wormStrike, 59);
QV_FIELD(Mission4Handles, wormVictim, 63);
QV_FIELD(Mission4Handles, worm, 67);
QV_FIELD(Mission4Handles, miniTurret, 71);
QV_FIELD(Mission4Handles, oldMiniTurret, 82);
QV_FIELD(Mission4Handles, maul, 93);
QV_FIELD(Mission4Handles, wormTargetsA, 98);
QV_FIELD(Mission4Handles, wormTargetsB, 128);
QV_FIELD(Mission4Handles, enemyConYard, 158);
QV_FIELD(Mission4Handles, reserved159, 159);
QV_FIELD(Mission4Handles, spiceFreighter, 160);
QV_FIELD(Mission4Handles, commandObject, 161);
QV_FIELD(Mission4Handles, enemySonicPair, 162);
QV_FIELD(Mission4Handles, enemyTrike, 164);
QV_FIELD(Mission4Handles, enemyStankPair, 165);
QV_FIELD(Mission4Handles, enemyEscortTank, 167);
QV_FIELD(Mission4Handles, palaceTank, 168);
QV_FIELD(Mission4Handles, palaceEscortTank, 169);
QV_FIELD(Mission4Handles, spawnTerminal, 170);
QV_FIELD(Mission4Handles, enemyMaulPair, 171);
QV_FIELD(Mission4Handles, enemySpiceCarrier, 173);
QV_FIELD(Mission4Handles, raidApc, 174);
QV_FIELD(Mission4Handles, palaceGuard1, 175);
QV_FIELD(Mission4Handles, palaceGuard2, 176);
QV_FIELD(Mission4Handles, allyTankPair, 177);
QV_FIELD(Mission4Handles, allyEscortPair, 179);
QV_FIELD(Mission4Handles, mechPair, 181);
QV_FIELD(Mission4Handles, spiceBloom, 183);

class Mission4 final
    : public SharedMission<Mission4, Mission4Ints, Mission4Bools, Mission4Floats, Mission4Handles> {
public:
    static constexpr const char* kObjectiveFile = "QV_m4.otf";
    static constexpr MessageStyle kMessages{true, 0xFF31B9C3u};
    // The worm signs in colour, heads for "rock7" and arrives near its point 0; it may take
    // MCVs but not harvest carriers.
    static constexpr WormRules kWormRules{{true, 0xFFF21FD7u}, "rock7", "rock7", false, true};

    // The allied teams steered by command objects, and the rock zones of the worm.
    static constexpr int kFirstAlly = 2;
    static constexpr int kLastAlly = 4;
    static constexpr int kRockZones = 7;
    static constexpr int kMauls = 4;
    // An allied team's panel line while it has no MCV.
    static constexpr ObjectiveLine kAllyWithoutMcv{"Build MCV", "ongoing", "hvmcv.xsi"};
    // The newest allied MCV, not yet handed to a team, shares the allied MCV table as entry 1.
    Handle& newMcv() { return handles.teamMcv[1]; }

    // Schedule and set-up. A spice bloom stands at point 0 of a rock zone drawn from 1 to 7.
    void OnTick() override;
    void SetupMission();
    void CreateWorm();
    Handle BuildSpiceBloom();

    // Registration and the command objects. Team messages share one colour.
    static constexpr std::uint32_t kTeamMessageColour = 0xFFF21FD7u;
    void OnObjectCreated(Handle h) override;
    KillReply OnOccupantKilled(Handle victim, Handle killer) override;
private:
    void FileRefinery(Handle h, const OdfName& name);
    void FileSpiceFreighter(Handle h, const OdfName& name);
    void ReadFreighterJob(Handle h, const OdfName& name);
    void ReadAlliedOrder(Handle h, const OdfName& name);
    void FileAlliedEscorts(Handle h, const OdfName& name);
    void FileEnemyRoles(Handle h, const OdfName& name);
    void SwitchPlayerTeam(Handle h);
    void FileMaul(Handle h, const OdfName& name);
public:

    // Player units: the shared skeleton with mission 4's differences. The spawn centre passes
    // from SpawnPlayerUnit to PrepareTeamSpawn through g_spawnPoint.
    static constexpr PlayerUnitRules kPlayerUnits{true, 50.0f, 150.0f, false};
    QV_PLAYER_UNIT_HOOKS

    // Harvest cycle, turret upkeep, allied MCVs and the enemy's defence.
    void RunPeriodicUpkeep();
private:
    void HandOverNewMcv();
    void DriveAlliedMcv(int t);
    void DefendPalaceAndYard();
    void LeashDefenders();
public:

    // Spice economy, the enemy spice carrier and the worm window.
    void ManageHarvestAndWormWindow();
    bool IsExposedToWorm(Handle h);
private:
    void ShuttleSpiceCarrier();
    void OpenWormWindow();
public:

    // Objectives, endings and attack waves.
    void CheckObjectives();
    void LaunchAttackWave();
private:
    void RaidWithApc();
    void DrawAssaultPath(char (&path)[24]);
    void RebuildPalaceTanks();
    void SendEnemyMaul();
public:

    // Allied teams and the spice freighter.
    void UpdateAllies();
private:
    void RunFreighterLeg();
    void DeliverFreight(int team);
    void CollectFreight(int team);
    void WriteFreighterLine();
    void WriteAlliedLines();
    void CarryOutAlliedOrders();
    void LeadAlliedAssault();
    void AssaultWith(Handle unit);
    void DropPalaceShield();
public:

    // The mauls, one served per turn.
    void UpdateMaul(int k);
};
