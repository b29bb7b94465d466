// maul.cpp -- mission 3's maul: its animations by occupancy and the worm's marker for its
// local driver.
#include "maul.h"
#include "mission3.h"

#include "safeguards.h"

// The marker goes off at every call and comes on again only while the conditions hold.
void Mission3::UpdateMaul()
{
    SetObjectiveOff(handles.worm[1]);
    ServeMaul(handles.maul, bools.maulParked, handles.worm[1],
              [this](Handle h) { return IsExposedToWorm(h); });
}
