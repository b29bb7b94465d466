// filing.h -- filing object handles into role lists: the first free entry, the duplicate test
// and the per-team newest/previous pair.
#pragma once

#include <cstddef>

#include "host.h"

// An entry is free when the host does not report its object as around: a handle of 0, or an
// object that is gone. Filing overwrites a free entry; nothing clears an entry when its object
// dies, so later objects reuse such entries.

// Whether h stands in any entry of the list, live or not.
template <std::size_t N>
bool IsListed(const Handle (&list)[N], Handle h)
{
    for (const Handle entry : list) {
        if (entry == h) return true;
    }
    return false;
}

// Files h into the first free entry from first to last (inclusive, in index order) and returns
// that index; -1 when every entry there holds a live object, and h is not filed. The range is
// kept inside the list.
template <std::size_t N>
int FileIntoFirstFree(Handle (&list)[N], Handle h, int first = 0, int last = int(N) - 1)
{
    if (first < 0) first = 0;
    if (last > int(N) - 1) last = int(N) - 1;
    for (int i = first; i <= last; ++i) {
        if (!IsAround(list[i])) {
            list[i] = h;
            return i;
        }
    }
    return -1;
}

// Per-team tables of the newest object of a kind and the one it displaced: a live newest moves
// to previous (overwriting it), and h becomes the newest. A team outside the tables files
// nothing and gives false.
template <std::size_t N>
bool FileAsNewest(Handle (&newest)[N], Handle (&previous)[N], int team, Handle h)
{
    if (team < 0 || team >= int(N)) return false;
    if (IsAround(newest[team])) previous[team] = newest[team];
    newest[team] = h;
    return true;
}
