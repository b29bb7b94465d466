// replay_main.cpp -- plays kept fuzz inputs against one mission library (QV_FUZZ_LIBRARY,
// QV_FUZZ_MAP) without the fuzzer: each file named, or every file of each folder named.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "mission_fuzz.h"

namespace {

// Every file named on the command line, or found directly in a folder named there, is read whole
// and played as one input. main selects the mission library once, before the first play, because
// PlayInput opens whichever library is selected. All inputs run in this one process, so an entry
// that aborts ends the run at that file.
void Replay(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    std::printf("%s (%zu bytes)\n", file.string().c_str(), bytes.size());
    // Flushed before the play: an abort drops buffered output, and with it the name of the input
    // that caused it.
    std::fflush(stdout);
    qvfuzz::PlayInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    qvfuzz::SelectMission(QV_FUZZ_LIBRARY, qvfuzz::MissionMap::QV_FUZZ_MAP);
    int played = 0;
    for (int k = 1; k < argc; ++k) {
        const std::filesystem::path named = argv[k];
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(named)) {
            for (const auto& entry : std::filesystem::directory_iterator(named)) {
                if (entry.is_regular_file()) files.push_back(entry.path());
            }
            // A directory is listed in no set order, so sorting keeps the order of play the same
            // between runs.
            std::sort(files.begin(), files.end());
        } else {
            files.push_back(named);
        }
        for (const auto& file : files) {
            Replay(file);
            ++played;
        }
    }
    std::printf("%d inputs played\n", played);
    return 0;
}
