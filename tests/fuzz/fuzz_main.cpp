// fuzz_main.cpp -- the libFuzzer target of one mission library (QV_FUZZ_LIBRARY, QV_FUZZ_MAP).
#include <cstddef>
#include <cstdint>

#include "mission_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qvfuzz::SelectMission(QV_FUZZ_LIBRARY, qvfuzz::MissionMap::QV_FUZZ_MAP);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    qvfuzz::PlayInput(data, size);
    return 0;
}
