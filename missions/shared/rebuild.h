// rebuild.h -- rebuilding an object in place: a new object of another ODF where the old one stood.
#pragma once

#include "host.h"

// Replaces the object in `field` by a new `odf` object on `team` at the same position and
// orientation; `field` takes the new handle. Returns that placement, for whatever else is to
// stand there.
inline Matrix RebuildInPlace(Handle& field, const char* odf, TeamNumber team)
{
    Matrix placement{};
    GetPosition(field, placement);
    RemoveObject(field);
    field = BuildObject(odf, team, placement);
    return placement;
}
