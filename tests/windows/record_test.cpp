// record_test.cpp -- every mission DLL as the game's 32-bit process sees it: the words of its
// export record at their byte offsets, and a session saved and then loaded into a freshly
// loaded DLL.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "mission_libraries.h"
#include "standin.h"

namespace {

constexpr std::size_t kHostServicesBytes = 72;

// Copying with memcpy avoids any alignment or aliasing demand on the record. Nothing checks the
// bounds, so offset + 4 must lie within the record.
std::uint32_t WordAt(const void* record, std::size_t offset)
{
    std::uint32_t word;
    std::memcpy(&word, static_cast<const unsigned char*>(record) + offset, sizeof word);
    return word;
}

const void* Address(std::uint32_t word)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(word));
}

// The module whose image holds the address; null for none.
HMODULE ModuleAt(const void* address)
{
    HMODULE module = nullptr;
    // FROM_ADDRESS makes the second argument an address instead of a name, hence the cast.
    // UNCHANGED_REFCOUNT takes no reference, so no FreeLibrary is owed and the DLL can still be
    // unloaded later.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module)) {
        return nullptr;
    }
    return module;
}

DWORD ProtectionAt(const void* address)
{
    MEMORY_BASIC_INFORMATION info{};
    // A failed query gives 0, which equals none of the protections that IsCode and IsWritableData
    // accept.
    if (VirtualQuery(address, &info, sizeof info) != sizeof info) return 0;
    // The low byte holds the basic protection; modifiers such as PAGE_GUARD (0x100) are dropped so
    // that equality tests work.
    return info.Protect & 0xFF;
}

bool IsCode(const void* address)
{
    const DWORD protect = ProtectionAt(address);
    return protect == PAGE_EXECUTE || protect == PAGE_EXECUTE_READ;
}

bool IsWritableData(const void* address)
{
    const DWORD protect = ProtectionAt(address);
    // A writable data page of a loaded image can be reported as copy-on-write until its first
    // write, so both values count.
    return protect == PAGE_READWRITE || protect == PAGE_WRITECOPY;
}

std::string FileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ModuleFileName(HMODULE module)
{
    char path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
    return FileName(std::string(path, length));
}

class MissionDll : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        standin::Reset();
        library = std::make_unique<standin::MissionLibrary>(GetParam());
    }

    std::unique_ptr<standin::MissionLibrary> library;
};

TEST_P(MissionDll, RecordWordsSitAtTheGamesByteOffsets)
{
    const void* record = library->Exports();
    ASSERT_NE(record, nullptr);
    const HMODULE dll = ModuleAt(record);
    ASSERT_NE(dll, nullptr);
    ASSERT_NE(dll, GetModuleHandleA(nullptr)) << "the record lies in the host, not the DLL";
    EXPECT_EQ(ModuleFileName(dll), FileName(GetParam()));

    EXPECT_EQ(WordAt(record, 4), 0x4C89322Du);
    EXPECT_EQ(WordAt(record, 8), 0x7E475348u);

    // Word 0: the DLL's own copy of the host's record, not the host's record.
    const void* copy = Address(WordAt(record, 0));
    EXPECT_NE(copy, static_cast<const void*>(&library->Services()));
    EXPECT_EQ(ModuleAt(copy), dll);
    EXPECT_TRUE(IsWritableData(copy));
    EXPECT_EQ(std::memcmp(copy, &library->Services(), kHostServicesBytes), 0);

    // Entry i at 12 + 4(i - 1): 17 different functions of the DLL's code.
    std::set<std::uint32_t> entries;
    // Entry 1 is at byte 12 and entry 17 at 12 + 4 * 16 = 76, so the last word read ends at byte
    // 80.
    for (std::size_t i = 1; i <= 17; ++i) {
        const std::uint32_t entry = WordAt(record, 12 + 4 * (i - 1));
        EXPECT_EQ(ModuleAt(Address(entry)), dll) << "entry " << i;
        EXPECT_TRUE(IsCode(Address(entry))) << "entry " << i;
        entries.insert(entry);
    }
    EXPECT_EQ(entries.size(), 17u);
}

TEST_P(MissionDll, ASessionLoadedIntoAFreshDllPlaysOnAsIfNeverSaved)
{
    library->OnMissionStart();
    library->Ticks(60);
    const standin::SavedGame saved = library->Save();
    ASSERT_TRUE(saved.saveResult);
    ASSERT_FALSE(saved.records.empty());
    // Drops the lines from before the save, so that `unsaved` holds only the 60 ticks that the
    // loaded session must repeat.
    standin::ClearJournal();
    library->Ticks(60);
    const std::vector<std::string> unsaved = standin::Journal();
    // The DLL's calls by name reached this process's host (its journal), not another kestrane.exe.
    const auto isHostCall = [](const std::string& line) { return line.rfind("> ", 0) != 0; };
    const auto hostCalls = std::count_if(unsaved.begin(), unsaved.end(), isHostCall);
    // Without a host call here, two journals could agree while showing nothing about the host.
    ASSERT_GT(hostCalls, 0);

    // Unloaded, so the next load starts from the DLL's zeroed globals.
    library.reset();
    // Were the module still mapped, the next load would get the same image back with its old
    // globals, and the test would not show that the save restores them.
    EXPECT_EQ(GetModuleHandleA(FileName(GetParam()).c_str()), nullptr);
    standin::Reset();
    library = std::make_unique<standin::MissionLibrary>(GetParam());
    const standin::LoadResult loaded = library->Load(saved);
    EXPECT_TRUE(loaded.loadState);
    EXPECT_TRUE(loaded.relinkHandles);
    standin::ClearJournal();
    library->Ticks(60);
    // Only the reloaded run's journal goes through NormaliseHandles; the other is compared as it
    // was recorded.
    EXPECT_EQ(standin::NormaliseHandles(standin::Journal()), unsaved);
}

// GoogleTest allows only letters, digits and underscores in these names: "out/QV_m1.dll" becomes
// "QV_m1".
std::string LibraryName(const testing::TestParamInfo<const char*>& info)
{
    std::string name = FileName(info.param);
    name = name.substr(0, name.find('.'));
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryMissionDll, MissionDll, testing::ValuesIn(kMissionLibraries),
                         LibraryName);

}  // namespace
