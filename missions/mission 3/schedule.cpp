// schedule.cpp -- mission 3's tick schedule, its one-time set-up with the keshma's place, the
// sandworm and sandstorm, and the library's factory.
#include "mission3.h"

#include <iterator>

#include "arith.h"
#include "draws.h"
#include "setup.h"
#include "safeguards.h"

MissionBase* CreateMission() { return Mission3::CreateMission(); }

namespace {

// The bases as the mission opens, in build order: registration lists worm targets in the order
// the objects are reported. The snipe target is marked right after it is built.
struct Prebuilt {
    const char* odf;
    int team;
    const char* path;
    Handle Mission3Handles::*kept;  // null: the handle is not kept
};

constexpr int kSnipeTargetOrder = 2;  // index of "avquad" below

constexpr Prebuilt kPrebuilt[] = {
    {"obcony3", 2, "base1", &Mission3Handles::allyConYard},
    {"obref", 2, "start1", nullptr},
    {"avquad", 7, "spice", &Mission3Handles::snipeTarget},
    {"abter", 6, "abstart1", nullptr},
    {"avcons", 6, "abstart1", nullptr},
    {"abcony", 6, "abcony1", &Mission3Handles::enemyConYard},
    {"ascom", 6, "aboutp1", &Mission3Handles::enemyCommander},
    {"abfact", 6, "abfac1", nullptr},
    {"abbar", 6, "abbar1", nullptr},
    {"abrep", 6, "abrep1", nullptr},
    {"abwep", 6, "abix1", nullptr},
    {"aboutp", 6, "aboutp1", nullptr},
    {"abwind1", 6, "abwind11", nullptr},
    {"abwind1", 6, "abwind12", nullptr},
    {"abwind1", 6, "abwind13", nullptr},
    {"abwind1", 6, "abwind14", nullptr},
    {"abwind1", 6, "abwind15", nullptr},
    {"abwind1", 6, "abwind16", nullptr},
    {"abwind1", 6, "abwind17", nullptr},
    {"abgt", 6, "abgt11", nullptr},
    {"abgt", 6, "abgt12", nullptr},
    {"abgt", 6, "abgt13", nullptr},
    {"abrt", 6, "abrt11", nullptr},
    {"abrt", 6, "abrt12", nullptr},
    {"abrt", 6, "abrt13", nullptr},
    {"abrt", 6, "abrt14", nullptr},
    {"abrt", 6, "abrt15", nullptr},
    {"absilo2", 6, "absilo1", nullptr},
    {"absilo2", 6, "absilo2", nullptr},
    {"absilo2", 6, "absilo3", nullptr},
    {"absilo2", 6, "absilo4", nullptr},
    {"absilo2", 6, "absilo5", nullptr},
    {"abter", 6, "abter1", nullptr},
    {"abter", 6, "abter2", nullptr},
    {"abter", 6, "abter3", nullptr},
    {"aboutpl", 7, "aboutp2", &Mission3Handles::enemyRadar},
    {"abwind1", 7, "abwind21", nullptr},
    {"abwind1", 7, "abwind22", nullptr},
    {"abwind1", 7, "abwind23", nullptr},
    {"abwind1", 7, "abwind24", nullptr},
    {"abwind1", 7, "abwind25", nullptr},
    {"abwind1", 7, "abwind26", nullptr},
    {"abgt", 7, "abgt21", nullptr},
    {"abgt", 7, "abgt22", nullptr},
    {"abgt", 7, "abgt23", nullptr},
    {"abrt", 7, "abrt21", nullptr},
    {"abrt", 7, "abrt22", nullptr},
    {"abrt", 7, "abrt23", nullptr},
    {"abrt", 7, "abrt24", nullptr},
    {"abrep", 7, "abrep2", nullptr},
    {"rvmini", 6, "mturr1", nullptr},
    {"rvmini", 6, "mturr2", nullptr},
};

constexpr int kPlayerTeams = 5;
// The wave interval at difficulty 23 with five players, the largest the formula serves; a larger
// crowd or a higher level keeps it.
constexpr int kShortestWaveInterval = 10;
constexpr int kRockZoneRadius = 1265;  // zone 1
constexpr int kWormOnAfterSetup = 6000;
constexpr int kWormOffAfterSetup = 10000;
constexpr const char* kKeshmaLabel = "unnamed_keshma";

// The next map keshma still in the world, and its placement.
Handle NextKeshma(Matrix& where)
{
    const Handle h = GetHandle(kKeshmaLabel);
    GetPosition(h, where);
    return h;
}

void RemoveNextKeshmas(int count)
{
    for (int i = 0; i < count; ++i) RemoveObject(GetHandle(kKeshmaLabel));
}

}  // namespace

void Mission3::OnTick()
{
    if (!bools.setupDone && ints.tick < 200) SetupMission();

    // The jobs see the tick before this call's clock step; 0 is a multiple of every period.
    if (ints.tick % 300 == 0) ManageHarvestAndWormWindow();
    if (ints.tick % 100 == 0) CheckObjectives();
    if (ints.tick % 11 == 0) UpdateMaul();
    if (ints.tick % 61 == 0) RunPeriodicUpkeep();
    if (!bools.skyFrozen && ints.tick % 59 == 0) UpdateSky();
    if (bools.wormActive && ints.tick % 41 == 0) UpdateWorm(1);

    UpdateMissionClock();

    if (ints.tick >= ints.nextWaveTick) {
        // A saved level below 1 is taken as set-up takes the session's.
        AdvanceWaveTimer(ints, 6000, DifficultyAsGiven(ints.aiLevel), 50, kShortestWaveInterval);
        LaunchAttackWave();
    }

    // The radar job alone sees the advanced clock.
    if (ints.tick % 53 == 0) UpdateRadarPhase();
}

void Mission3::SetupMission()
{
    ClearBlocks();
    bools.setupDone = true;
    ints.rockZoneRadius[1] = kRockZoneRadius;

    for (int a = 1; a <= kPlayerTeams; ++a) {
        for (int b = a + 1; b <= kPlayerTeams; ++b) Ally(a, b);
    }
    Ally(6, 7);
    Ally(6, 8);
    Ally(7, 8);

    ints.aiLevel = ReadDifficultyAsGiven();
    ints.nextWaveTick = 0;  // the first wave leaves on the first tick

    PreloadODF("hvcons");
    PreloadODF("avcons");
    for (int i = 0; i < int(std::size(kPrebuilt)); ++i) {
        const Prebuilt& object = kPrebuilt[i];
        const Handle h = BuildObject(object.odf, object.team, object.path);
        if (object.kept != nullptr) handles.*object.kept = h;
        if (i == kSnipeTargetOrder) {
            SetObjectiveOn(handles.snipeTarget);
            SetObjectiveName(handles.snipeTarget, "Snipe Corvanne Quad");
            Attack(handles.snipeTarget, handles.allyConYard, 1);
        }
    }
    PlaceKeshma();

    SetTeamSpice(2, 1000);
    SetTeamSpice(6, 2000);
    if (ints.aiLevel > 2) SetPlan("QV_m31.aip", 6);

    bools.commanderAlive = true;
    bools.radarAlive = true;

    CreateWorm();
    ints.wormOnTick = AddSat(ints.tick, kWormOnAfterSetup);
    ints.wormOffTick = AddSat(ints.tick, kWormOffAfterSetup);

    PrintMissionBanner(3, "Snipe the Corvanne Quad");

    ReadKillScoringSwitches(*this);
    RemoveDefaultPlayer();
    StartClockAndLocalPlayer(*this);
}

// The map holds several keshmas; one draw picks the first, second or third place for the one
// that stays, and the map's own are removed. Each removal lets the next fetch yield the next.
void Mission3::PlaceKeshma()
{
    Matrix where{};
    handles.keshmaObject = NextKeshma(where);
    switch (DrawChoice(2.0f, 3)) {
    case 1:
        RemoveNextKeshmas(3);
        break;
    case 2:
        RemoveObject(handles.keshmaObject);
        handles.keshmaObject = NextKeshma(where);
        RemoveObject(handles.keshmaObject);
        RemoveNextKeshmas(1);
        break;
    default:
        RemoveObject(handles.keshmaObject);
        RemoveNextKeshmas(1);
        handles.keshmaObject = NextKeshma(where);
        RemoveNextKeshmas(2);
        break;
    }
    handles.keshmaObject = BuildObject("keshma", 8, where);
}

void Mission3::CreateWorm()
{
    handles.sandstorm = BuildObject("stormy", 0, "sandworm2");
    Patrol(handles.sandstorm, "sandworm2", 1);
    MakeInert(handles.sandstorm);
    handles.worm[1] = BuildObject("wormmove2", 0, "aboutp2");
    MakeInert(handles.worm[1]);
    ints.wormState[1] = 0;
    bools.wormInTransit[1] = false;
}
