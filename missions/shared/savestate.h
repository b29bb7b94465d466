// savestate.h -- saving, loading and relinking a mission object's registered blocks.
//
// The mission's part of a saved game, in stream order:
//   1. the starting-roster count               int record, 1 element
//   2. each roster entry below the count        void record, 16 bytes each
//   3. the bool block                           bool record, the block's count
//   4. the float block                          float record, the block's count
//   5. the handle block                         int record, the block's count
//   6. the int block                            int record, the block's count
// The counts come from the mission class, so a game loads only into the class that saved it.
// Markers, the worm's strike positions, the world table and the library globals are not saved.
#pragma once

#include "roster.h"

template <class T>
void WriteBlock(const SavedBlock<T>& block)
{
    if (block.first != nullptr) Write(block.first, block.count);
}

template <class T>
void ReadBlock(const SavedBlock<T>& block)
{
    if (block.first != nullptr) Read(block.first, block.count);
}

template <class M, class I, class B, class F, class H>
bool SharedMission<M, I, B, F, H>::SaveState(bool noState)
{
    WriteStartingRoster(noState);
    if (noState) return true;
    ForEachSavedBlock([](const auto& block) { WriteBlock(block); });
    return true;
}

template <class M, class I, class B, class F, class H>
bool SharedMission<M, I, B, F, H>::LoadState(bool noState)
{
    ReadStartingRoster(noState);
    ClearObjectives();
    AddObjective(M::kObjectiveFile, -1, -1.0f);
    if (noState) {
        // As new: set-up runs again on the next tick.
        ForEachSavedBlock([](const auto& block) { ZeroBlock(block); });
        return true;
    }
    ForEachSavedBlock([](const auto& block) { ReadBlock(block); });
    return true;
}

template <class M, class I, class B, class F, class H>
bool SharedMission<M, I, B, F, H>::RelinkHandles(bool noState)
{
    if (noState) return true;
    ConvertHandles(handleBlock.first, handleBlock.count);
    RecoverWormStrikes();
    return true;
}
