// schedule.cpp -- mission 1's tick schedule, its one-time set-up, the sandworm and sandstorm,
// and the library's factory.
#include "mission1.h"

#include <algorithm>
#include <iterator>

#include "arith.h"
#include "objectives.h"
#include "setup.h"
#include "safeguards.h"

MissionBase* CreateMission() { return Mission1::CreateMission(); }

namespace {

// The shortest interval the wave formula gives while it is positive; a shorter or negative one
// would launch a wave on every tick.
constexpr int kShortestWaveInterval = 200;

// The bases as the mission opens, in build order: registration lists worm targets in the order
// the objects are reported.
struct Prebuilt {
    const char* odf;
    int team;
    const char* path;
    Handle Mission1Handles::*kept;  // null: the handle is not kept
};

constexpr Prebuilt kPrebuilt[] = {
    {"hbcony", 11, "cony5", &Mission1Handles::allyConYard},
    {"hbwind2", 11, "wind51", nullptr},
    {"hbwind2", 11, "wind52", nullptr},
    {"hbwind2", 11, "wind53", nullptr},
    {"hbwind2", 11, "wind54", nullptr},
    {"hbwind2", 11, "wind55", nullptr},
    {"hbrep", 11, "fac5", nullptr},
    {"hbter", 11, "base51", nullptr},
    {"hbter", 11, "base52", nullptr},
    {"hboutp", 11, "radar5", nullptr},
    {"hbfac", 11, "gt52", nullptr},
    {"obcony", 6, "cony6", &Mission1Handles::enemyConYard},
    {"obwind", 6, "wind62", nullptr},
    {"obwind", 6, "wind63", nullptr},
    {"obwind", 6, "wind64", nullptr},
    {"obrt", 6, "rt64", nullptr},
    {"obwind", 6, "wind65", nullptr},
    {"obgt", 6, "gt65", nullptr},
    {"obrt", 6, "rt62", nullptr},
    {"obgt", 6, "gt64", nullptr},
    {"obwind", 6, "wind66", nullptr},
    {"obsilo2", 6, "silo62", nullptr},
    {"obsilo2", 6, "silo63", nullptr},
    {"sbfac", 1, "bar5", &Mission1Handles::tulvashiFactory},
};

constexpr ObjectivePanel kBriefing = {
    {"Protect Tulvashi Pyramid", "ongoing", "tlv_rec.xsi"},
    {"Protect Velmorik Base", "ongoing", "hbcony.xsi"},
    {"retrieving orders", "please wait...", "tlvslogo.xsi"},
};

constexpr int kRockZoneRadius[] = {0, 400, 1000, 670, 670, 380};  // zones 1..5
constexpr int kOpeningSquads = 4;
constexpr int kFirstWormWindowTicks = 6000;

}  // namespace

void Mission1::OnTick()
{
    if (!bools.setupDone && ints.tick < 200) SetupMission();

    // The jobs see the tick before this call's clock step; 0 is a multiple of every period.
    if (ints.tick % 300 == 0) ManageHarvestAndWormWindow();
    if (ints.tick % 167 == 0) CheckObjectives();
    if (bools.stormEnabled && ints.tick % 13 == 0) UpdateStormFog();
    if (ints.tick % 61 == 0) RunPeriodicUpkeep();
    if (bools.wormActive && ints.tick % 41 == 0) UpdateWorm(1);

    UpdateMissionClock();

    if (ints.tick >= ints.nextWaveTick) {
        // The level comes bounded from set-up; a saved game is bounded again before it divides.
        AdvanceWaveTimer(ints, IsAround(handles.enemyConYard) ? 5000 : 4000,
                         BoundDifficulty(ints.aiLevel), 200, kShortestWaveInterval);
        LaunchAttackWave();
    }
}

void Mission1::SetupMission()
{
    ClearBlocks();

    const char* roster = GetVarItemStr("network.session.svar6");
    if (roster != nullptr && roster[0] != '\0') LoadStartingRoster(roster);

    bools.setupDone = true;
    std::copy(std::begin(kRockZoneRadius), std::end(kRockZoneRadius), ints.rockZoneRadius);

    for (int team = 1; team <= 5; ++team) Ally(team, 11);
    UnAlly(11, 6);
    UnAlly(11, 7);

    for (const Prebuilt& object : kPrebuilt) {
        const Handle h = BuildObject(object.odf, object.team, object.path);
        if (object.kept != nullptr) handles.*object.kept = h;
    }

    bools.stormEnabled = true;
    ints.aiLevel = ReadDifficulty();
    ints.nextWaveTick = 0;  // the first wave leaves on the first tick
    ints.tulvashiReserve = (10 - ints.aiLevel) * 5 - (ints.aiLevel > 2 ? 10 : 0);

    WriteObjectivePanel(kBriefing);

    const int players = CountPlayersBounded();
    if (ints.aiLevel != 1) {
        for (int i = 1; i <= kOpeningSquads; ++i) {
            char path[32] = {};
            FormatText(path, "inf%i", i);
            const Handle troop = BuildObject("ovtroop", 7, path);
            Handle& tank = handles.squadTank[i];
            tank = BuildObject("ovstank", 7, path);
            GiveWeapon(tank, "gmort_d");
            Attack(tank, NearestTargetOf(tank), 1);
            const Vector p = PositionOf(troop);
            Patrol(troop, "cony5", 1);
            for (int k = 0; k < players + ints.aiLevel - 2; ++k) {
                const Handle grunt = BuildObject("ovgrunt", 7, GetPositionNear(p, 10.0f, 50.0f));
                Follow(grunt, troop, 1);
            }
        }
    }

    SetTeamSpice(11, 10);
    SetTeamSpice(6, 1000);
    SetPlan("QV_m15.aip", 11);
    if (ints.aiLevel > 1) SetPlan("QV_m16.aip", 6);

    ints.startingRosterMask = GetVarItemInt("network.session.ivar7");
    ReadKillScoringSwitches(*this);
    RemoveDefaultPlayer();

    CreateWorm();
    ints.wormOnTick = ints.tick;
    ints.wormOffTick = AddSat(ints.tick, kFirstWormWindowTicks);

    PrintMissionBanner(1, "Capture the Quenar ConYard");

    StartClockAndLocalPlayer(*this);
}

void Mission1::CreateWorm()
{
    if (bools.stormEnabled) {
        handles.sandstorm = BuildObject("stormy", 0, "spiceblow");
        Patrol(handles.sandstorm, "sandworm", 1);
    }
    handles.worm[1] = BuildObject("wormmove", 0, "att82");
    MakeInert(handles.worm[1]);
    ints.wormState[1] = 0;
    bools.wormInTransit[1] = false;
}
