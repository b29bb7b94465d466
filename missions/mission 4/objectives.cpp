// objectives.cpp -- mission 4's loss with the players' palace and win with the Corvane palace,
// and the Corvane attack waves.
#include "draws.h"
#include "mission4.h"
#include "objectives.h"
#include "setup.h"

#include "safeguards.h"

namespace {

// After two hours of play every wave also brings four APCs against the palace.
constexpr int kLatePressureTick = 72000;
constexpr const char* kLateApcPaths[] = {"stank1", "stank2", "loadspice", "palace7"};

}  // namespace

// The loss is tested before the win; both endings run when both palaces are gone.
void Mission4::CheckObjectives()
{
    if (bools.missionOver) return;
    if (!IsAround(handles.playerPalace)) {
        AddToMessagesBox("You lost your base, you idiot!");
        FinishMission(Ending::Loss, bools.missionOver);
    }
    if (!IsAround(handles.enemyPalace)) {
        AwardPlayers(10000);
        FinishMission(Ending::Win1, bools.missionOver);
    }
}

void Mission4::LaunchAttackWave()
{
    RaidWithApc();

    char path[24];
    DrawAssaultPath(path);
    if (DifficultyAsGiven(ints.aiLevel) > 1) {
        const Handle tank = BuildObject("avmtanku", 6, "stank1");
        Goto(tank, path, 1);
    }
    Goto(handles.enemySonicPair[0], path, 1);
    Goto(handles.enemySonicPair[1], path, 1);
    DrawAssaultPath(path);
    Goto(handles.enemyStankPair[0], path, 1);
    Goto(handles.enemyStankPair[1], path, 1);

    RebuildPalaceTanks();
    SendEnemyMaul();

    if (ints.tick > kLatePressureTick) {
        for (const char* start : kLateApcPaths) {
            const Handle apc = BuildObject("avapc", 6, start);
            Attack(apc, handles.playerPalace, 1);
        }
    }
}

// The raid APC goes for the palace at the higher difficulties while an allied team lacks its
// MCV, for a random allied team's MCV or yard once all three stand, and for a labelled mech
// whenever one stands. The APC and its escort get their orders untested.
void Mission4::RaidWithApc()
{
    const bool allMcvsStand = IsAround(handles.teamMcv[2]) && IsAround(handles.teamMcv[3]) &&
                              IsAround(handles.teamMcv[4]);
    if (DifficultyAsGiven(ints.aiLevel) > 2 && CountPlayers() > 2 && !allMcvsStand) {
        Attack(handles.raidApc, handles.playerPalace, 1);
    }
    if (allMcvsStand) {
        const int team = kFirstAlly + DrawChoice(2.9f, kLastAlly - kFirstAlly + 1);
        Attack(handles.raidApc, handles.teamMcv[team], 1);
        char text[24];
        FormatText(text, "CarryAll attack: %i", team);
        ShowMessage(kMessages, text);
        Follow(handles.enemyMaulPair[1], handles.raidApc, 1);
    }
    const Handle mech = GetHandle("unnamed_hvmech");
    if (IsAround(mech)) {
        SetObjectiveOn(mech);
        Attack(handles.raidApc, mech, 1);
    }
}

// "assault<n>" with n drawn from 1 to 3, shown to the players. A draw of the range itself would
// name "assault4", which is the map's to hold. The 1 is added in double precision, where the sum
// is exact: in float a draw just below 1 would round up to 2.
void Mission4::DrawAssaultPath(char (&path)[24])
{
    FormatText(path, "assault%i", TruncateToInt(double(GetRandomFloat(3.0f)) + 1.0));
    ShowMessage(kMessages, path);
}

// While the Corvane yard stands, team 7's tank pair is rebuilt where it is missing; they start
// at the palace, or by the assault tanks at the hardest levels.
void Mission4::RebuildPalaceTanks()
{
    if (!IsAround(handles.enemyConYard)) return;
    const char* start = DifficultyAsGiven(ints.aiLevel) > 3 ? "stank1" : "palace7";
    if (!IsAround(handles.palaceTank)) handles.palaceTank = BuildObject("avstank", 7, start);
    if (!IsAround(handles.palaceEscortTank)) {
        handles.palaceEscortTank = BuildObject("avctank", 7, start);
    }
}

// The first enemy maul goes for the spice freighter, else for the first of the players' mauls
// that stands; with neither it gets no order.
void Mission4::SendEnemyMaul()
{
    Handle target = 0;
    for (int k = 1; k <= kMauls; ++k) {
        if (IsAround(handles.maul[k])) {
            target = handles.maul[k];
            break;
        }
    }
    if (IsAround(handles.spiceFreighter)) target = handles.spiceFreighter;
    if (target != 0) Attack(handles.enemyMaulPair[0], target, 1);
}
