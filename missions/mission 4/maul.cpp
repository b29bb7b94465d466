// maul.cpp -- mission 4's mauls, one slot served per turn: their animations by occupancy and the
// sandworm's marker for the local team's driver.
#include "maul.h"
#include "mission4.h"

#include "safeguards.h"

// A maul of the local team turns the marker off before it is judged again; another team's maul
// turns it off only while the worm is not exposed, so it cannot hide a marker that the local
// team's maul has put up. The team is asked before the slot's maul is known to stand. A slot
// outside 1 to 4 (a turn read back from a damaged save) is not served.
void Mission4::UpdateMaul(int k)
{
    if (k < 1 || k > kMauls) return;
    const Handle& worm = handles.worm[1];
    if (GetTeamNum(handles.maul[k]) == GetLocalPlayerTeamNumber() || !IsExposedToWorm(worm)) {
        SetObjectiveOff(worm);
    }
    ServeMaul(handles.maul[k], bools.maulParked[k], worm,
              [this](const Handle& h) { return IsExposedToWorm(h); });
}
