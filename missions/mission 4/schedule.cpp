// schedule.cpp -- mission 4's tick schedule, its one-time set-up, the spice blooms, the sandworm,
// and the library's factory.
#include "mission4.h"

#include <algorithm>
#include <iterator>

#include "arith.h"
#include "setup.h"
#include "safeguards.h"

MissionBase* CreateMission() { return Mission4::CreateMission(); }

namespace {

// The wave interval at difficulty 11 with five players, the largest the formula serves; a larger
// crowd or a higher level keeps it.
constexpr int kShortestWaveInterval = 45;

// The bases as the mission opens, in build order: registration lists worm targets in the order
// the objects are reported. A numbered row builds one object per path "<path><i>", i = 1..count.
struct Prebuilt {
    const char* odf;
    int team;
    const char* path;
    int count;                      // 0: the path as written
    Handle Mission4Handles::*kept;  // null: the handle is not kept
};

constexpr Prebuilt kPrebuilt[] = {
    {"hbter", 1, "hbter1", 11, nullptr},
    {"hbterm", 0, "hbter112", 0, &Mission4Handles::spawnTerminal},
    {"hbwind2", 1, "wind11", 0, nullptr},
    {"hbwind2", 1, "wind12", 0, nullptr},
    {"hbwind2", 1, "wind13", 0, nullptr},
    {"hbwep", 1, "wep1", 0, nullptr},
    {"hboutp", 1, "radar1", 0, nullptr},
    {"hbref4", 1, "ref1", 0, nullptr},
    {"hbrt", 1, "rt11", 0, nullptr},
    {"hbrt", 1, "rt12", 0, nullptr},
    {"hbfac34", 1, "gt11", 0, nullptr},
    {"hbpal4", 1, "pal1", 0, &Mission4Handles::playerPalace},
    {"abter", 7, "abter7", 36, nullptr},
    {"abwind2", 7, "wind7", 6, nullptr},
    {"abfac", 7, "fac7", 0, nullptr},
    {"abgt", 7, "abgt7", 4, nullptr},
    {"abrt", 7, "abrt7", 6, nullptr},
    {"aboutp", 7, "abradar", 2, nullptr},
    {"abpal4", 7, "palace7", 0, &Mission4Handles::enemyPalace},
    {"sp_ashld", 7, "palace7", 0, &Mission4Handles::palaceShield},
    {"abcony", 6, "abcony", 0, &Mission4Handles::enemyConYard},
    {"abwind2", 6, "wind6", 4, nullptr},
    {"abgt", 6, "gt6", 3, nullptr},
    {"abrt", 6, "rt6", 4, nullptr},
    {"aboutpl", 6, "radar6", 0, &Mission4Handles::enemyRadar},
    {"abter", 6, "ter61", 0, nullptr},
    {"abter", 6, "ter62", 0, nullptr},
    {"absilo3", 6, "ter63", 0, nullptr},
    {"absilo3", 6, "ter64", 0, nullptr},
    {"abrep", 6, "rep6", 0, nullptr},
    {"abfac", 6, "fac61", 0, nullptr},
    {"abfac2", 6, "fac62", 0, nullptr},
};

constexpr int kRockZoneRadius[] = {0, 720, 805, 701, 730, 1220, 758, 1191};  // zones 1..7
constexpr int kOpeningBlooms = 4;
constexpr int kFirstWormWindowTicks = 6000;
constexpr int kMaulTurnPeriod = 11;

// Teams 1 to 5 stand together against the Corvane teams 6 to 9.
constexpr int kLastFriendlyTeam = 5;
constexpr int kFirstCorvaneTeam = 6;
constexpr int kLastCorvaneTeam = 9;

}  // namespace

void Mission4::OnTick()
{
    if (!bools.setupDone && ints.tick < 200) SetupMission();

    // The jobs see the tick before this call's clock step; 0 is a multiple of every period.
    if (ints.tick % 300 == 0) ManageHarvestAndWormWindow();
    if (ints.tick % 167 == 0) CheckObjectives();
    if (ints.tick % 100 == 0) UpdateAllies();
    // One maul per turn, in the order 1, 2, 3, 4; a saved turn outside them starts again at 1.
    if (ints.maulTurn < 1 || ints.maulTurn > kMauls) ints.maulTurn = 1;
    if (AddSat(ints.tick, ints.maulTurn) % kMaulTurnPeriod == 0) {
        UpdateMaul(ints.maulTurn);
        ints.maulTurn = ints.maulTurn % kMauls + 1;
    }
    if (ints.tick % 61 == 0) RunPeriodicUpkeep();
    if (bools.wormActive && ints.tick % 41 == 0) UpdateWorm(1);

    UpdateMissionClock();

    if (ints.tick >= ints.nextWaveTick) {
        // A saved level below 1 is taken as set-up takes the session's.
        AdvanceWaveTimer(ints, 6000, DifficultyAsGiven(ints.aiLevel), 100, kShortestWaveInterval);
        LaunchAttackWave();
    }
}

// A bloom at point 0 of a rock zone drawn from 1 to 7, named in the message box.
Handle Mission4::BuildSpiceBloom()
{
    // Added in a wider type: the host's draw may truncate to the top of the int range.
    const long long zone = TruncateToInt(GetRandomFloat(7.0f)) + 1LL;
    char path[16] = {};
    FormatText(path, "rock%lld", zone);
    const Handle bloom = BuildObject("sp_dravmet", 0, path);
    AddToMessagesBox(path);
    return bloom;
}

void Mission4::SetupMission()
{
    ClearBlocks();

    bools.setupDone = true;
    std::copy(std::begin(kRockZoneRadius), std::end(kRockZoneRadius), ints.rockZoneRadius);

    for (int a = 1; a <= kLastFriendlyTeam; ++a) {
        for (int b = a + 1; b <= kLastFriendlyTeam; ++b) Ally(a, b);
    }
    for (int a = 1; a <= kLastFriendlyTeam; ++a) {
        for (int b = kFirstCorvaneTeam; b <= kLastCorvaneTeam; ++b) UnAlly(a, b);
    }
    for (int a = kFirstCorvaneTeam; a <= kLastCorvaneTeam; ++a) {
        for (int b = a + 1; b <= kLastCorvaneTeam; ++b) Ally(a, b);
    }

    ints.aiLevel = ReadDifficultyAsGiven();
    ints.nextWaveTick = 0;  // the first wave leaves on the first tick

    for (int k = 0; k < kOpeningBlooms; ++k) handles.spiceBloom[k] = BuildSpiceBloom();

    for (const Prebuilt& object : kPrebuilt) {
        Handle h = 0;
        if (object.count == 0) {
            h = BuildObject(object.odf, object.team, object.path);
        }
        for (int i = 1; i <= object.count; ++i) {
            char path[64] = {};
            FormatText(path, "%s%i", object.path, i);
            h = BuildObject(object.odf, object.team, path);
        }
        if (object.kept != nullptr) handles.*object.kept = h;
    }

    SetTeamSpice(1, 6000);
    SetTeamSpice(6, 8000);
    SetTeamSpice(7, 1000);
    if (ints.aiLevel > 1) {
        SetPlan("QV_m46.aip", 6);
        SetPlan("QV_m47.aip", 7);
    }
    ints.maulTurn = 1;

    CreateWorm();
    ints.wormOnTick = ints.tick;
    ints.wormOffTick = AddSat(ints.tick, kFirstWormWindowTicks);

    PrintMissionBanner(4, "Defend the palace with the allied teams");

    ReadKillScoringSwitches(*this);
    RemoveDefaultPlayer();

    StartClockAndLocalPlayer(*this);
}

void Mission4::CreateWorm()
{
    handles.worm[1] = BuildObject("wormmove", 0, "loadspice");
    ints.wormState[1] = 0;
    bools.wormInTransit[1] = false;
}
