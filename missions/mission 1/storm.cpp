// storm.cpp -- mission 1's sandstorm fog: the local player's view closes in as the storm nears.
#include "mission1.h"

#include "safeguards.h"

namespace {

constexpr int kStormReach = 450;

}  // namespace

// Only for a local player on team 1 to 4. After the mission's end the storm is put back at the
// Quenar base on every call before the distance is measured.
void Mission1::UpdateStormFog()
{
    if (!IsAround(handles.sandstorm)) return;
    if (bools.missionOver) SetPosition(handles.sandstorm, "qenbase");
    for (TeamNumber t = 1; t <= 4; ++t) {
        if (GetLocalPlayerTeamNumber() != t) continue;
        const Handle player = GetPlayerHandle(t);
        const int d = TruncateToInt(DistanceBetween(player, handles.sandstorm));
        if (d < kStormReach) {
            char command[256];
            FormatText(command, "sky.visibilityRange %i", d);
            IFace_ConsoleCmd(command, true);
            FormatText(command, "sky.fogRange %i %i", d / 2, d);
            IFace_ConsoleCmd(command, true);
            FormatText(command, "dome.height %i", d + 20);
            IFace_ConsoleCmd(command, true);
        } else {
            IFace_ConsoleCmd("sky.visibilityRange 450", true);
            IFace_ConsoleCmd("sky.fogRange 200 450", true);
            IFace_ConsoleCmd("dome.height 0", true);
        }
    }
}
