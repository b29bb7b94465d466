// test_mission.h -- a small mission class that stands in for a real mission while the framework
// is tested: its own block layout, hooks that record their calls, and worm rules chosen per test.
#pragma once

#include "mission.h"

// Lays out the test mission's state as four blocks, each of one element type, so a value can be
// addressed by flat index as well as by name. QV_BLOCK states a block's length and QV_FIELD where
// a field starts; both must follow the struct when a field is added or moved. TestMission hands
// the blocks to SharedMission and supplies its constants and hooks.
struct TestInts {
    using Element = int;
    int timeLimitMinutes;  // 0
    int timeLimitTicks;    // 1
    int tick;              // 2
    int killLimit;         // 3
    int scoreAiKills;      // 4
    int countAiKills;      // 5
    int spawnTick[16];     // 6-21
    int wormState[4];      // 22-25
    int wormMisses[4];     // 26-29
    int setupRuns;         // 30
    int respawns;          // 31
    int exposureMode;      // 32: 0 exposed when around, 1 never exposed, 2 exposed but the worm
};
QV_BLOCK(TestInts, int, 33);
QV_FIELD(TestInts, tick, 2);
// An array element's index is the field's start plus the subscript: spawnTick[5] is 6 + 5 = 11,
// and the 16 entries end at 21, just before wormState.
QV_FIELD(TestInts, spawnTick, 6);
QV_FIELD(TestInts, wormState, 22);
QV_FIELD(TestInts, wormMisses, 26);
QV_FIELD(TestInts, setupRuns, 30);
QV_FIELD(TestInts, exposureMode, 32);

struct TestBools {
    using Element = bool;
    bool setupDone;         // 0
    bool wormInTransit[4];  // 1-4
    bool flag;              // 5
};
QV_BLOCK(TestBools, bool, 6);
QV_FIELD(TestBools, setupDone, 0);
QV_FIELD(TestBools, wormInTransit, 1);
QV_FIELD(TestBools, flag, 5);

struct TestFloats {
    using Element = float;
    // Flattened row by row: spawnPos[2][1] is element 2 * 3 + 1 = 7, and 16 * 3 = 48 gives extra
    // its index.
    float spawnPos[16][3];  // 0-47
    float extra;            // 48
};
QV_BLOCK(TestFloats, float, 49);
QV_FIELD(TestFloats, spawnPos, 0);
QV_FIELD(TestFloats, extra, 48);

struct TestHandles {
    using Element = Handle;
    Handle worm[4];           // 0-3
    Handle wormVictim[4];     // 4-7
    Handle wormStrike[4];     // 8-11
    Handle wormTargetsA[30];  // 12-41
    Handle wormTargetsB[30];  // 42-71
    Handle sandstorm;         // 72
    Handle lastUnit;          // 73
};
QV_BLOCK(TestHandles, Handle, 74);
QV_FIELD(TestHandles, worm, 0);
QV_FIELD(TestHandles, wormTargetsA, 12);
QV_FIELD(TestHandles, wormTargetsB, 42);
QV_FIELD(TestHandles, sandstorm, 72);
QV_FIELD(TestHandles, lastUnit, 73);

class TestMission final
    : public SharedMission<TestMission, TestInts, TestBools, TestFloats, TestHandles> {
public:
    static constexpr const char* kObjectiveFile = "QV_test.otf";
    static constexpr MessageStyle kMessages{false, 0};
    static constexpr WormRules kWormRules{{false, 0}, nullptr, "inf4", true, false};

    // Objects of this class alive in this copy of the framework: the world table's tests see
    // through it which objects were freed and when.
    static inline int liveObjects = 0;
    TestMission() { ++liveObjects; }
    ~TestMission() override { --liveObjects; }

    void OnTick() override;
    KillReply OnOccupantKilled(Handle victim, Handle killer) override;

    void SetupMission();
    Handle SpawnPlayerUnit(int team);
    KillReply RespawnPlayerUnit(Handle victim, int team);
    bool IsExposedToWorm(Handle h);
};
