// objectives.h -- the objective panel's interface variables, the endings' closing steps and the
// victory scores.
#pragma once

#include "host.h"
#include "text.h"

// One line of the objective panel: its order text ("befehl.N"), its state ("status.N") and the
// model shown beside it ("model.N"). A null text leaves that variable as it is.
struct ObjectiveLine {
    const char* order;
    const char* status;
    const char* model;
};

constexpr int kObjectiveLines = 3;
using ObjectivePanel = ObjectiveLine[kObjectiveLines];

// Writes line n: "befehl.n", "status.n", then "model.n", skipping null texts.
inline void WriteObjectiveLine(int n, const ObjectiveLine& line)
{
    char variable[24];
    if (line.order != nullptr) {
        FormatText(variable, "befehl.%i", n);
        IFace_SetString(variable, line.order);
    }
    if (line.status != nullptr) {
        FormatText(variable, "status.%i", n);
        IFace_SetString(variable, line.status);
    }
    if (line.model != nullptr) {
        FormatText(variable, "model.%i", n);
        IFace_SetString(variable, line.model);
    }
}

inline void SetObjectiveStatus(int n, const char* status)
{
    WriteObjectiveLine(n, ObjectiveLine{nullptr, status, nullptr});
}

// Writes lines 1, 2 and 3 in that order.
inline void WriteObjectivePanel(const ObjectivePanel& panel)
{
    for (int n = 1; n <= kObjectiveLines; ++n) WriteObjectiveLine(n, panel[n - 1]);
}

// The screen an ending shows; a win plays "hwin.wav", the loss "hlose.wav".
enum class Ending { Win1, Win2, Loss };

// The closing steps every ending shares: its screen, its sound, the game over in 30 seconds,
// and the mission's flag. What comes before them (messages, status lines, scores) is the
// mission's own.
inline void FinishMission(Ending ending, bool& missionOver)
{
    switch (ending) {
    case Ending::Win1: IFace_Activate("win1"); break;
    case Ending::Win2: IFace_Activate("win2"); break;
    case Ending::Loss: IFace_Activate("lostb"); break;
    }
    AudioMessage(ending == Ending::Loss ? "hlose.wav" : "hwin.wav", false);
    DoGameover(30.0f);
    missionOver = true;
}

// Gives points to the player of every team 0 to 15 in `group`. A group below 0 is no group
// (outside a team game every team has one below 0), and then nobody is given anything.
inline void AwardTeamGroup(int group, int points)
{
    if (group < 0) return;
    for (TeamNumber t = 0; t < kTeamCount; ++t) {
        if (WhichTeamGroup(t) == group) AddScore(GetPlayerHandle(t), points);
    }
}

// Gives points to the players of teams 1 to 4, in that order.
inline void AwardPlayers(int points)
{
    for (TeamNumber t = 1; t <= 4; ++t) AddScore(GetPlayerHandle(t), points);
}
