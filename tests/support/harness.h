// harness.h -- a mission library loaded into the stand-in host for a test: ticks, the journal of
// what the host saw, and the mission's fields read back through a saved snapshot.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "standin.h"

namespace qvtest {

// A mission object's part of a saved game, decoded: the starting roster, then its four blocks.
struct Snapshot {
    std::vector<std::string> roster;
    std::vector<bool> bools;
    std::vector<float> floats;
    std::vector<Handle> handles;
    std::vector<int> ints;
};

// Decodes the records SaveState wrote; throws std::runtime_error when they do not have the
// shape of a mission's save.
Snapshot DecodeSnapshot(const std::vector<standin::SaveRecord>& records);

// Block index of a field (or of an array's first element) of a block struct.
#define QV_BLOCK_INDEX(Block, field) \
    static_cast<int>(offsetof(Block, field) / sizeof(Block::Element))

class MissionHarness {
public:
    // Opens the library as the game does (its GetMisnAPI binds it). The world is the test's: set
    // it up before, or change it between calls.
    explicit MissionHarness(const std::string& libraryPath);

    standin::MissionLibrary& Library() { return *library_; }
    void Ticks(int count) { library_->Ticks(count); }

    // Saves through entry 2 and decodes the records. The snapshot's own journal lines are left
    // out of Calls().
    const Snapshot& Snap();
    const Snapshot& Last() const { return last_; }  // the latest snapshot

    // Fields of a fresh snapshot, by block index.
    int Int(int index) { return Field(Snap().ints, index); }
    bool Bool(int index) { return Field(Snap().bools, index); }
    float Float(int index) { return Field(Snap().floats, index); }
    Handle HandleAt(int index) { return Field(Snap().handles, index); }

    // The journal without the snapshots' lines, and the same for the lines containing text.
    std::vector<std::string> Calls() const;
    std::vector<std::string> CallsWith(const std::string& text) const;
    // Clears the journal (and the record of snapshot lines with it).
    void ClearCalls();

private:
    template <typename T>
    static T Field(const std::vector<T>& block, int index)
    {
        if (index < 0 || std::size_t(index) >= block.size()) {
            throw std::out_of_range("no field at index " + std::to_string(index));
        }
        return block[std::size_t(index)];
    }

    std::unique_ptr<standin::MissionLibrary> library_;
    Snapshot last_;
    std::vector<std::pair<std::size_t, std::size_t>> hidden_;  // [first, last) journal lines
};

// One named path of a mission's test map, with its point 0.
struct MapPoint {
    const char* path;
    Vector where;
};

// Point 0 of the named path of a map; throws std::out_of_range naming `map` when it has none.
Vector PointOnMap(const std::vector<MapPoint>& paths, const std::string& path, const char* map);

// Saves the mission, lets `edit` change the saved int and handle blocks, and loads the result:
// the way to give a mission a state its own play would not reach. The load renumbers the world's
// objects (standin::kLoadStride).
void LoadEdited(MissionHarness& mission,
                const std::function<void(std::vector<int>& ints, std::vector<int>& handles)>& edit);
// The same for the saved float block.
void LoadEditedFloats(MissionHarness& mission, const std::function<void(std::vector<float>& floats)>& edit);

// A float as the journal prints it.
std::string JournalFloat(float value);

// The session every mission map starts from: difficulty 3 and no scoring switches; one named
// player on team 1, the local team, offline.
void LaySoloSession();

// The lines of `lines` that contain `text`, in order.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text);

// Passes when each expected text is found in a line of `lines`, in the given order, each in a
// later line than the one before; the failure names the first text that was not found.
::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected);

// The handle a journaled call answered ("... -> #N") in the n-th line (from 0) containing text;
// 0 when there is no such line.
Handle AnsweredHandle(const std::vector<std::string>& lines, const std::string& text, int nth = 0);

}  // namespace qvtest
