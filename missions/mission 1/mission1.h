// mission1.h -- the mission-1 object: its four registered blocks, field by field at their
// indices, and its operations.
#pragma once

#include "mission.h"
#include "players.h"

struct Mission1Ints {
    using Element = int;
    int timeLimitMinutes;    // 0
    int timeLimitTicks;      // 1
    int tick;                // 2
    int killLimit;           // 3
    int scoreAiKills;        // 4
    int countAiKills;        // 5
    int startingRosterMask;  // 6
    int spawnTick[16];       // 7-22, by team
    int aiLevel;             // 23
    int rockZoneRadius[6];   // 24-29, zones 1..5; entry 0 reserved
    int wormState[4];        // 30-33, by worm slot
    int wormMisses[4];       // 34-37
    int captureCountdown;    // 38
    int waveInterval;        // 39
    int nextWaveTick;        // 40
    int tulvashiReserve;     // 41
    int wormOnTick;          // 42
    int wormOffTick;         // 43
};
QV_BLOCK(Mission1Ints, int, 44);
QV_FIELD(Mission1Ints, timeLimitMinutes, 0);
QV_FIELD(Mission1Ints, timeLimitTicks, 1);
QV_FIELD(Mission1Ints, tick, 2);
QV_FIELD(Mission1Ints, killLimit, 3);
QV_FIELD(Mission1Ints, scoreAiKills, 4);
QV_FIELD(Mission1Ints, countAiKills, 5);
QV_FIELD(Mission1Ints, startingRosterMask, 6);
QV_FIELD(Mission1Ints, spawnTick, 7);
QV_FIELD(Mission1Ints, aiLevel, 23);
QV_FIELD(Mission1Ints, rockZoneRadius, 24);
QV_FIELD(Mission1Ints, wormState, 30);
QV_FIELD(Mission1Ints, wormMisses, 34);
QV_FIELD(Mission1Ints, captureCountdown, 38);
QV_FIELD(Mission1Ints, waveInterval, 39);
QV_FIELD(Mission1Ints, nextWaveTick, 40);
QV_FIELD(Mission1Ints, tulvashiReserve, 41);
QV_FIELD(Mission1Ints, wormOnTick, 42);
QV_FIELD(Mission1Ints, wormOffTick, 43);

struct Mission1Bools {
    using Element = bool;
    bool setupDone;               // 0
    bool spawnpointSet[16];       // 1-16, by team; entry 0 reserved
    bool missionOver;             // 17
    bool buildingStartingRoster;  // 18
    bool carryallLanding[30];     // 19-48, by refinery slot; slots 0..3 used
    bool stormEnabled;            // 49
    bool wormInTransit[4];        // 50-53, by worm slot
    bool reserved54;              // 54
    bool playerConYardSeen;       // 55
    bool wormActive;              // 56
};
QV_BLOCK(Mission1Bools, bool, 57);
QV_FIELD(Mission1Bools, setupDone, 0);
QV_FIELD(Mission1Bools, spawnpointSet, 1);
QV_FIELD(Mission1Bools, missionOver, 17);
QV_FIELD(Mission1Bools, buildingStartingRoster, 18);
QV_FIELD(Mission1Bools, carryallLanding, 19);
QV_FIELD(Mission1Bools, stormEnabled, 49);
QV_FIELD(Mission1Bools, wormInTransit, 50);
QV_FIELD(Mission1Bools, reserved54, 54);
QV_FIELD(Mission1Bools, playerConYardSeen, 55);
QV_FIELD(Mission1Bools, wormActive, 56);

struct Mission1Floats {
    using Element = float;
    float spawnPos[16][3];  // 0-47, by team: x, y, z
    float reserved48[4];    // 48-51
};
QV_BLOCK(Mission1Floats, float, 52);
QV_FIELD(Mission1Floats, spawnPos, 0);
QV_FIELD(Mission1Floats, reserved48, 48);

struct Mission1Handles {
    using Element = Handle;
    Handle refinery[4];           // 0-3, by slot
    Handle harvestUnit[4];        // 4-7, by refinery slot
    Handle allyHarvester[30];     // 8-37, by refinery slot; slots 0..3 used
    Handle deliveryCarryall[30];  // 38-67, by refinery slot; slots 0..3 used
    Handle wormStrike[4];         // 68-71, by worm slot
    Handle wormVictim[4];         // 72-75
    Handle worm[4];               // 76-79
    Handle miniTurret[11];        // 80-90, by team 0..10
    Handle oldMiniTurret[11];     // 91-101
    Handle thumper[11];           // 102-112
    Handle oldThumper[11];        // 113-123
    Handle sandstorm;             // 124
    Handle wormTargetsA[30];      // 125-154
    Handle wormTargetsB[30];      // 155-184
    Handle playerTrike[5];        // 185-189, by player team 1..4; entry 0 reserved
    Handle spareTrike;            // 190
    Handle enemyConYard;          // 191
    Handle engineer;              // 192
    Handle squadTank[5];          // 193-197, squads 1..4; entry 0 reserved
    Handle tulvashiFactory;       // 198
    Handle allyConYard;           // 199
    Handle playerConYard;         // 200
    Handle yardGuard[2];          // 201-202, first and second
    Handle raidApc;               // 203
};
QV_BLOCK(Mission1Handles, Handle, 204);
QV_FIELD(Mission1Handles, refinery, 0);
QV_FIELD(Mission1Handles, harvestUnit, 4);
QV_FIELD(Mission1Handles, allyHarvester, 8);
QV_FIELD(Mission1Handles, deliveryCarryall, 38);
QV_FIELD(Mission1Handles, wormStrike, 68);
QV_FIELD(Mission1Handles, wormVictim, 72);
QV_FIELD(Mission1Handles, worm, 76);
QV_FIELD(Mission1Handles, miniTurret, 80);
QV_FIELD(Mission1Handles, oldMiniTurret, 91);
QV_FIELD(Mission1Handles, thumper, 102);
QV_FIELD(Mission1Handles, oldThumper, 113);
QV_FIELD(Mission1Handles, sandstorm, 124);
QV_FIELD(Mission1Handles, wormTargetsA, 125);
QV_FIELD(Mission1Handles, wormTargetsB, 155);
QV_FIELD(Mission1Handles, playerTrike, 185);
QV_FIELD(Mission1Handles, spareTrike, 190);
QV_FIELD(Mission1Handles, enemyConYard, 191);
QV_FIELD(Mission1Handles, engineer, 192);
QV_FIELD(Mission1Handles, squadTank, 193);
QV_FIELD(Mission1Handles, tulvashiFactory, 198);
QV_FIELD(Mission1Handles, allyConYard, 199);
QV_FIELD(Mission1Handles, playerConYard, 200);
QV_FIELD(Mission1Handles, yardGuard, 201);
QV_FIELD(Mission1Handles, raidApc, 203);

class Mission1 final
    : public SharedMission<Mission1, Mission1Ints, Mission1Bools, Mission1Floats, Mission1Handles> {
public:
    static constexpr const char* kObjectiveFile = "QV_m1.otf";
    static constexpr MessageStyle kMessages{false, 0};
    // The worm heads for the sandstorm and arrives near "inf4"; it may take harvest carriers and
    // MCVs.
    static constexpr WormRules kWormRules{{false, 0}, nullptr, "inf4", true, true};

    // Schedule and set-up.
    void OnTick() override;
    void SetupMission();
    void CreateWorm();

    // Registration. The reserve's messages share one colour.
    static constexpr std::uint32_t kReserveColour = 0xFFF21FD7u;
    void OnObjectCreated(Handle h) override;
    void OnObjectRemoved(Handle h) override;
    KillReply OnOccupantKilled(Handle victim, Handle killer) override;
    void SpendReserveUnit();
    void ReplaceExhaustedFactory();
    void AnnounceReserveUsedUp();

    // Player units: the shared skeleton with mission 1's differences. A first unit stands on
    // the ground at its spawn position; every measured respawn reports its distance.
    static constexpr PlayerUnitRules kPlayerUnits{false, 0.0f, 0.0f, true};
    QV_PLAYER_UNIT_HOOKS
    void RunOutOfReserve(Handle unit, int team);

    // Upkeep and the engineer's capture.
    void RunPeriodicUpkeep();
private:
    void HandOutSpareTrike();
    void CheckEngineerCapture();
    void CompleteCapture();
    void ClearAroundCapturedYard();
    void LaunchCounterAttack();
    void OrderYardGuards();
public:

    // Harvest supply and the worm window.
    void ManageHarvestAndWormWindow();
    bool IsExposedToWorm(Handle h);
private:
    void SupplyHarvesters();
    void DeliverAllyHarvester(int slot);
    void SendSquadTanks();
public:

    // Objectives, endings and attack waves.
    void CheckObjectives();
    void LaunchAttackWave();
private:
    // The build-phase lines, written by the capture and by every objectives pass after it.
    void WriteBuildPhasePanel();
    void DeclareWin();
    void DeclareLoss();
public:

    // The sandstorm fog.
    void UpdateStormFog();
};
