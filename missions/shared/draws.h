// draws.h -- random choices from the host's draws, kept inside the tables they index.
#pragma once

#include <algorithm>

#include "host.h"
#include "text.h"

// GetRandomFloat(range) truncated toward zero, held to 0 .. choices - 1 whatever the host
// returns (its range itself, more, a negative value, NaN).
inline int DrawChoice(float range, int choices)
{
    return std::clamp(TruncateToInt(GetRandomFloat(range)), 0, choices - 1);
}
