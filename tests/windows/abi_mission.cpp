// abi_mission.cpp -- a DLL built as the mission DLLs are, calling host functions of
// abi_host.cpp (compiled for the Microsoft ABI) through the declarations of host.h and the
// import library made from the table of exported names. Every value that comes back is
// checked, and the stack pointer around each call that returns a Vector (the call whose
// hidden result pointer one side or the other pops).
// Its GetMisnAPI keeps the host's record of functions, which the calls use too, and offers
// entries 2, 9, 12 and 14 for the host to call.
//
// Built a second and a third time with a declaration deliberately unlike the host's, which the
// test must catch: QV_ABI_WRONG_POP declares that the callee pops the hidden pointer of a
// returned Vector, QV_ABI_WRONG_ARGS passes GetPositionNear's Vector by reference.
#include "host.h"

#include <cstdio>
#include <cstring>

#if defined(QV_ABI_WRONG_POP)
// The same function, declared as if the host popped the returned Vector's hidden pointer.
__attribute__((callee_pop_aggregate_return(1))) Vector WrongGetPositionNear(
    Vector centre, float minDistance, float maxDistance) asm("__Z15GetPositionNear6Vectorff");
#define GetPositionNear WrongGetPositionNear
#elif defined(QV_ABI_WRONG_ARGS)
// The same function, declared as if the host took the centre by reference.
Vector WrongGetPositionNear(const Vector& centre, float minDistance, float maxDistance) asm(
    "__Z15GetPositionNear6Vectorff");
#define GetPositionNear WrongGetPositionNear
#endif

namespace {

using Report = void (*)(const char* line);
Report g_report;
int g_wrong;
HostServices g_services;

void Fail(const char* what, const char* got, const char* expected)
{
    char line[256];
    std::snprintf(line, sizeof line, "%s: got %s, expected %s", what, got, expected);
    g_report(line);
    ++g_wrong;
}

void CheckInt(const char* what, long long got, long long expected)
{
    if (got == expected) return;
    char g[32], e[32];
    std::snprintf(g, sizeof g, "%lld", got);
    std::snprintf(e, sizeof e, "%lld", expected);
    Fail(what, g, e);
}

void CheckFloat(const char* what, float got, float expected)
{
    if (std::memcmp(&got, &expected, sizeof got) == 0) return;
    char g[48], e[48];
    std::snprintf(g, sizeof g, "%.9g", static_cast<double>(got));
    std::snprintf(e, sizeof e, "%.9g", static_cast<double>(expected));
    Fail(what, g, e);
}

void CheckVector(const char* what, const Vector& got, float x, float y, float z)
{
    char name[96];
    std::snprintf(name, sizeof name, "%s.x", what);
    CheckFloat(name, got.x, x);
    std::snprintf(name, sizeof name, "%s.y", what);
    CheckFloat(name, got.y, y);
    std::snprintf(name, sizeof name, "%s.z", what);
    CheckFloat(name, got.z, z);
}

void CheckText(const char* what, const char* got, const char* expected)
{
    if (got == nullptr || expected == nullptr) {
        if (got != expected) Fail(what, got ? got : "null", expected ? expected : "null");
        return;
    }
    if (std::strcmp(got, expected) != 0) Fail(what, got, expected);
}


// The stack pointer where the code stands: a call that leaves it elsewhere than it found it
// pops what the caller does not know of, or leaves what the caller will not pop.
inline unsigned StackPointer()
{
    unsigned esp;
    asm volatile("movl %%esp, %0" : "=r"(esp));
    return esp;
}

void CheckStack(const char* what, unsigned before, unsigned after)
{
    CheckInt(what, static_cast<long long>(after) - static_cast<long long>(before), 0);
}

// One round of calls, each form of the contract; round makes every argument differ.
__attribute__((noinline)) void CallHost(int round)
{
    const float r = static_cast<float>(round);

    // Vectors by value, in and out.
    const Vector centre{1.5f + r, -2.25f, 3.0f};
    unsigned before = StackPointer();
    const Vector near = GetPositionNear(centre, 10.0f, 20.5f);
    CheckStack("stack moved by GetPositionNear", before, StackPointer());
    CheckVector("GetPositionNear", near, 11.5f + r, -22.75f, 6.0f);
    before = StackPointer();
    const Vector spawn = GetSpawnpoint(round);
    CheckStack("stack moved by GetSpawnpoint", before, StackPointer());
    CheckVector("GetSpawnpoint", spawn, round * 1.5f, -1.0f * round, 100.0f + round);
    before = StackPointer();
    const Vector safest = GetSafestSpawnpoint();
    CheckStack("stack moved by GetSafestSpawnpoint", before, StackPointer());
    CheckVector("GetSafestSpawnpoint", safest, 7.25f, -8.5f, 9.75f);

    // bool and float results.
    CheckInt("IsAround(4242)", IsAround(4242), 1);
    CheckInt("IsAround(4243)", IsAround(4243 + round), 0);
    CheckInt("IsAround(0)", IsAround(0), 0);
    CheckFloat("GetHealth", GetHealth(round + 3), (round + 3) / 8.0f);
    CheckFloat("TerrainFindFloor", TerrainFindFloor(r, 0.75f), r * 0.5f + 0.75f);

    // References out and in.
    Vector position{};
    GetPosition(round, position);
    CheckVector("GetPosition(Vector&)", position, r, r + 0.5f, r - 0.25f);
    Matrix placement{};
    GetPosition(round, placement);
    const float* cell = &placement.right.x;
    for (int i = 0; i < 16; ++i) {
        char what[48];
        std::snprintf(what, sizeof what, "GetPosition(Matrix&) cell %d", i);
        CheckFloat(what, cell[i], round * 16.0f + i);
    }
    const Vector where{1.0f, 2.0f, 3.0f + r};
    CheckInt("BuildObject(Vector&)", BuildObject("abc", 2, where), 2000 + 300 + 6 + round);
    CheckInt("BuildObject(Matrix&)", BuildObject("abcd", 3, placement),
             3000 + 400 + static_cast<int>(placement.posit.x) +
                 static_cast<int>(placement.front.z) + static_cast<int>(placement.positw));

    // Text in and out.
    char buffer[32] = {};
    CheckInt("IsOdf query 0", IsOdf(1, buffer), 1);
    CheckText("IsOdf query 0 name", buffer, "bvtank");
    std::memset(buffer, 0, sizeof buffer);
    buffer[0] = 3;
    CheckInt("IsOdf query 3", IsOdf(2, buffer), 1);
    CheckText("IsOdf query 3 label", buffer, "CLASS_ID_VEHICLE");
    CheckInt("IsOdf name", IsOdf(2, "avrecy"), 1);
    CheckInt("IsOdf other name", IsOdf(1, "avrecy"), 0);
    CheckText("GetVarItemStr", GetVarItemStr("network.session.svar6"), "roster on");
    CheckText("GetVarItemStr unknown", GetVarItemStr("network.session.svar7"), nullptr);
    CheckInt("AudioMessage", AudioMessage("hwin.wav", round % 2 == 1), 16 + round % 2);

    // Enum and char.
    CheckInt("GetCurrentCommand", GetCurrentCommand(round + 21), (round + 21) % 32);
    const char race = round % 2 == 0 ? 'q' : static_cast<char>(0xE9);
    SetMPTeamRace(round % 16, race);
    CheckInt("GetRaceOfTeam", GetRaceOfTeam(round % 16), race);

    // An int through a named variable; a pointer with a count.
    IFace_SetInteger("eng.convert", -round * 7);
    CheckInt("IFace_GetInteger", IFace_GetInteger("eng.convert"), -round * 7);
    float block[3] = {1.0f, 3.0f, 2.5f};
    CheckInt("Write(float*)", Write(block, 3), 1);
    CheckInt("Write(float*) short", Write(block, 2), 0);

    // Through the host's record of functions, as the framework's wrappers call it.
    const Handle a = 10 + round;
    const Handle b = 30;
    CheckFloat("distanceBetween", g_services.distanceBetween(a, b), (b - a) * 0.5f);
    CheckFloat("distanceToPathPoint", g_services.distanceToPathPoint(a, "cony6", 3),
               a + 50.0f + 0.75f);
    g_services.setTeamSpice(2, 100 + round);
    g_services.addTeamSpice(2, 5);
    CheckInt("getTeamSpice", g_services.getTeamSpice(2), 105 + round);
    CheckInt("nearestTargetOf", g_services.nearestTargetOf(a), a + 1);
    CheckInt("nearestEnemyOf", g_services.nearestEnemyOf(a), -a);

    // Calls whose arguments the test program reads back after the last round.
    IFace_ConsoleCmd("sky.fog 1", round % 2 == 0);
    AddToMessagesBox2("GameOver", 0xFFF21FD7u);
    DoGameover(30.0f + r);
}

MissionExports g_exports;

bool SaveStateEntry(bool noState) { return !noState; }
bool OnPlayerJoinedEntry(int id, int team, bool giveVehicle)
{
    return giveVehicle && team == 3 && id % 2 == 0;
}
KillReply OnObjectKilledEntry(Handle victim, Handle killer) { return killer - victim; }
const char* PickPlayerVehicleEntry(int team) { return team % 2 == 0 ? "even" : "odd"; }

}  // namespace

// The number of wrong values in rounds of calls, each reported as a line; after GetMisnAPI.
extern "C" __declspec(dllexport) int RunHostCalls(Report report, int rounds)
{
    g_report = report;
    g_wrong = 0;
    for (int round = 0; round < rounds && g_wrong < 20; ++round) CallHost(round);
    return g_wrong;
}

MissionExports* GetMisnAPI(const HostServices* host)
{
    std::memcpy(&g_services, host, sizeof g_services);
    g_exports.tagA = kMissionTagA;
    g_exports.tagB = kMissionTagB;
    g_exports.saveState = SaveStateEntry;
    g_exports.onPlayerJoined = OnPlayerJoinedEntry;
    g_exports.onObjectKilled = OnObjectKilledEntry;
    g_exports.pickPlayerVehicle = PickPlayerVehicleEntry;
    return &g_exports;
}
