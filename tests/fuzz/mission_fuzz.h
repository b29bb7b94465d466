// mission_fuzz.h -- one fuzz input played against a mission library on the stand-in host: the
// input chooses the host's answers and the entries, in order.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qvfuzz {

// The mission library the inputs are played against and the map its session starts on.
enum class MissionMap { Mission1, Mission3, Mission4 };
void SelectMission(const char* libraryPath, MissionMap map);

// Plays one input from a freshly loaded library. A single entry that makes more than
// kMostHostCalls host calls or runs longer than kLongestEntrySeconds of processor time aborts
// the process, as a sanitizer finding does.
constexpr std::size_t kMostHostCalls = 100000;
constexpr double kLongestEntrySeconds = 1.0;
void PlayInput(const std::uint8_t* data, std::size_t size);

}  // namespace qvfuzz
