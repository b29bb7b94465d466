// pe_fixture.cpp -- small DLLs that break one rule of a mission DLL's PE tables each, for the
// check of those tables to reject: a second export, an import from a DLL of our own, an
// import from kestrane.exe of a function the host does not export, and an import of a host
// function under GCC's name.
#include "host.h"

#if defined(QV_FIXTURE_HELPER)
// The DLL of our own that the foreign-import fixture imports from.
extern "C" __declspec(dllexport) int HelperValue()
{
    return 7;
}
#else

#if defined(QV_FIXTURE_FOREIGN_IMPORT)
extern "C" __declspec(dllimport) int HelperValue();
#elif defined(QV_FIXTURE_UNKNOWN_HOST_FUNCTION)
extern "C" int NotAHostFunction();
#endif

namespace {
MissionExports g_exports;
}

MissionExports* GetMisnAPI(const HostServices*)
{
#if defined(QV_FIXTURE_FOREIGN_IMPORT)
    g_exports.tagA = static_cast<std::uintptr_t>(HelperValue());
#elif defined(QV_FIXTURE_UNKNOWN_HOST_FUNCTION)
    g_exports.tagA = static_cast<std::uintptr_t>(NotAHostFunction());
#endif
    g_exports.tagB = IsAround(1) ? 1u : 0u;
    return &g_exports;
}

#if defined(QV_FIXTURE_EXTRA_EXPORT)
extern "C" __declspec(dllexport) int ExtraExport()
{
    return 1;
}
#endif

#endif
