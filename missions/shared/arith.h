// arith.h -- int arithmetic on values the host or a saved game gives: results held at the int
// range instead of overflowing, and the bound of the host's player count.
#pragma once

#include <climits>

#include "host.h"

// a + b, a - b and a * b; a result beyond the int range is held at INT_MIN or INT_MAX.
constexpr int AddSat(int a, int b)
{
    int sum = 0;
    if (__builtin_add_overflow(a, b, &sum)) return b < 0 ? INT_MIN : INT_MAX;
    return sum;
}

constexpr int SubSat(int a, int b)
{
    int difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return b > 0 ? INT_MIN : INT_MAX;
    return difference;
}

constexpr int MulSat(int a, int b)
{
    int product = 0;
    if (__builtin_mul_overflow(a, b, &product)) return (a < 0) != (b < 0) ? INT_MIN : INT_MAX;
    return product;
}

constexpr int ClampInt(int value, int lowest, int highest)
{
    return value < lowest ? lowest : (value > highest ? highest : value);
}

// A game holds at most one player per team.
constexpr int kMostPlayers = kTeamCount;

// The host's player count, bounded to what a game can hold (0 to 16).
inline int CountPlayersBounded() { return ClampInt(CountPlayers(), 0, kMostPlayers); }
