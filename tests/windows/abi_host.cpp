// abi_host.cpp -- host functions as the game's executable has them: compiled for the Microsoft
// ABI (clang, i686-pc-windows-msvc), built-in types only, no runtime. Each gives an answer that
// is a fixed function of every argument it receives, so a caller that passes or receives a
// value the wrong way sees a wrong answer; the functions without a result keep what they
// received for the test program to read. The host's record of functions is built here too,
// and one function calls a mission DLL's entry points the way such a host calls them.
#include "msvc_host_types.h"

// Code that uses floating point refers to this symbol, which the Microsoft runtime defines.
extern "C" int _fltused = 0;

namespace {

int Length(const char* text)
{
    int n = 0;
    while (text[n] != 0) ++n;
    return n;
}

bool Same(const char* a, const char* b)
{
    int i = 0;
    while (a[i] != 0 && a[i] == b[i]) ++i;
    return a[i] == b[i];
}

void Copy(char* to, const char* from, int size)
{
    int i = 0;
    for (; i + 1 < size && from[i] != 0; ++i) to[i] = from[i];
    to[i] = 0;
}

char g_races[16];
char g_interfaceVar[32];
int g_interfaceValue;
char g_lastText[64];
bool g_lastFlag;
unsigned int g_lastColour;
float g_lastSeconds;
int g_calls;

}  // namespace

// Vectors returned by value and passed by value.
Vector GetPositionNear(Vector centre, float minDistance, float maxDistance)
{
    ++g_calls;
    Vector near = {centre.x + minDistance, centre.y - maxDistance, centre.z * 2.0f};
    return near;
}

Vector GetSpawnpoint(int team)
{
    ++g_calls;
    Vector point = {team * 1.5f, -1.0f * team, 100.0f + team};
    return point;
}

Vector GetSafestSpawnpoint()
{
    ++g_calls;
    Vector point = {7.25f, -8.5f, 9.75f};
    return point;
}

// bool and float results, float arguments.
bool IsAround(int h)
{
    ++g_calls;
    return h == 4242;
}

float GetHealth(int h)
{
    ++g_calls;
    return h / 8.0f;
}

float TerrainFindFloor(float x, float z)
{
    ++g_calls;
    return x * 0.5f + z;
}

// References written and read.
void GetPosition(int h, Vector& out)
{
    ++g_calls;
    out.x = static_cast<float>(h);
    out.y = h + 0.5f;
    out.z = h - 0.25f;
}

void GetPosition(int h, Matrix& out)
{
    ++g_calls;
    float* cell = &out.right.x;
    for (int i = 0; i < 16; ++i) cell[i] = h * 16.0f + i;
}

int BuildObject(char* odf, int team, Vector& where)
{
    ++g_calls;
    return team * 1000 + Length(odf) * 100 + static_cast<int>(where.x + where.y + where.z);
}

int BuildObject(char* odf, int team, Matrix& where)
{
    ++g_calls;
    return team * 1000 + Length(odf) * 100 + static_cast<int>(where.posit.x) +
           static_cast<int>(where.front.z) + static_cast<int>(where.positw);
}

// Text in and out.
bool IsOdf(int h, char* nameOrQuery)
{
    ++g_calls;
    const char* name = h == 1 ? "bvtank" : "avrecy";
    if (nameOrQuery[0] == 0) {
        Copy(nameOrQuery, name, 32);
        return true;
    }
    if (nameOrQuery[0] == 3) {
        Copy(nameOrQuery, "CLASS_ID_VEHICLE", 32);
        return true;
    }
    return Same(nameOrQuery, name);
}

const char* GetVarItemStr(char* name)
{
    ++g_calls;
    return Same(name, "network.session.svar6") ? "roster on" : nullptr;
}

int AudioMessage(char* wavFile, bool purge)
{
    ++g_calls;
    return Length(wavFile) * 2 + (purge ? 1 : 0);
}

// An enum result; char results and arguments.
AiCommand GetCurrentCommand(int h)
{
    ++g_calls;
    return static_cast<AiCommand>(h % 32);
}

void SetMPTeamRace(int group, char race)
{
    ++g_calls;
    if (group >= 0 && group < 16) g_races[group] = race;
}

char GetRaceOfTeam(int team)
{
    ++g_calls;
    return team >= 0 && team < 16 ? g_races[team] : '?';
}

// An int through a named variable.
void IFace_SetInteger(char* var, int value)
{
    ++g_calls;
    Copy(g_interfaceVar, var, sizeof g_interfaceVar);
    g_interfaceValue = value;
}

int IFace_GetInteger(char* var)
{
    ++g_calls;
    return Same(var, g_interfaceVar) ? g_interfaceValue : -1;
}

// Calls whose arguments are kept for the test program.
void IFace_ConsoleCmd(char* command, bool echo)
{
    ++g_calls;
    Copy(g_lastText, command, sizeof g_lastText);
    g_lastFlag = echo;
}

void AddToMessagesBox2(char* text, unsigned int colour)
{
    ++g_calls;
    Copy(g_lastText, text, sizeof g_lastText);
    g_lastColour = colour;
}

void DoGameover(float seconds)
{
    ++g_calls;
    g_lastSeconds = seconds;
}

// A pointer to floats with a count.
bool Write(float* data, int count)
{
    ++g_calls;
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) sum += data[i];
    return count == 3 && sum == 6.5f;
}

// The words of the host's record of functions (HostServices) that the missions call.
namespace {

int g_spice[16];

void AddTeamSpice(int team, int amount)
{
    ++g_calls;
    if (team >= 0 && team < 16) g_spice[team] += amount;
}

void SetTeamSpice(int team, int amount)
{
    ++g_calls;
    if (team >= 0 && team < 16) g_spice[team] = amount;
}

int GetTeamSpice(int team)
{
    ++g_calls;
    return team >= 0 && team < 16 ? g_spice[team] : -1;
}

float DistanceBetween(const int& a, const int& b)
{
    ++g_calls;
    return (b - a) * 0.5f;
}

float DistanceToPathPoint(const int& h, const char* path, int point)
{
    ++g_calls;
    return h + Length(path) * 10.0f + point * 0.25f;
}

int NearestTargetOf(int h)
{
    ++g_calls;
    return h + 1;
}

int NearestEnemyOf(int h)
{
    ++g_calls;
    return -h;
}

}  // namespace

// The record, 18 words, the unused ones null.
extern "C" const void* AbiHostServices()
{
    static void* record[18];
    record[4] = reinterpret_cast<void*>(&AddTeamSpice);
    record[5] = reinterpret_cast<void*>(&SetTeamSpice);
    record[6] = reinterpret_cast<void*>(&GetTeamSpice);
    record[10] = reinterpret_cast<void*>(&DistanceBetween);
    record[11] = reinterpret_cast<void*>(&DistanceToPathPoint);
    record[16] = reinterpret_cast<void*>(&NearestTargetOf);
    record[17] = reinterpret_cast<void*>(&NearestEnemyOf);
    return record;
}

// What the test program reads back.
extern "C" const char* AbiLastText() { return g_lastText; }
extern "C" int AbiLastFlag() { return g_lastFlag ? 1 : 0; }
extern "C" unsigned int AbiLastColour() { return g_lastColour; }
extern "C" float AbiLastSeconds() { return g_lastSeconds; }
extern "C" int AbiCalls() { return g_calls; }

// The host's side of the entry points: the record a mission DLL's GetMisnAPI returns, read at
// the byte offsets of the game's process, each entry called with the host's own code. The host
// keeps its stack aligned to 4 bytes only, so the calls are made below frames of several sizes.
// Returns the number of wrong answers; the DLL's entries answer as abi_mission.cpp says.
namespace {

int DriveEntries(const char* base, int round)
{
    auto entry = [base](int i) { return *reinterpret_cast<void* const*>(base + 12 + 4 * (i - 1)); };
    using SaveState = bool (*)(bool);
    using OnPlayerJoined = bool (*)(int, int, bool);
    using OnObjectKilled = int (*)(int, int);
    using PickPlayerVehicle = const char* (*)(int);
    int wrong = 0;
    if (reinterpret_cast<SaveState>(entry(2))(true) != false) ++wrong;
    if (reinterpret_cast<SaveState>(entry(2))(false) != true) ++wrong;
    if (reinterpret_cast<OnPlayerJoined>(entry(9))(round, 3, true) != (round % 2 == 0)) ++wrong;
    if (reinterpret_cast<OnPlayerJoined>(entry(9))(round, 3, false) != false) ++wrong;
    if (reinterpret_cast<OnObjectKilled>(entry(12))(round, 1000) != 1000 - round) ++wrong;
    const char* odf = reinterpret_cast<PickPlayerVehicle>(entry(14))(round);
    if (odf == nullptr || !Same(odf, round % 2 == 0 ? "even" : "odd")) ++wrong;
    return wrong;
}

// The entries called below a frame that holds Words words of its own.
template <int Words>
__attribute__((noinline)) int DriveBelow(const char* base, int round)
{
    volatile int held[Words];
    for (int i = 0; i < Words; ++i) held[i] = round + i;
    int wrong = DriveEntries(base, round);
    for (int i = 0; i < Words; ++i) wrong += held[i] != round + i ? 1 : 0;
    return wrong;
}

}  // namespace

extern "C" int AbiDriveEntries(const void* record)
{
    int wrong = 0;
    for (int round = 0; round < 64; ++round) {
        const char* base = static_cast<const char*>(record);
        wrong += DriveBelow<1>(base, round) + DriveBelow<2>(base, round) +
                 DriveBelow<3>(base, round) + DriveBelow<4>(base, round);
    }
    return wrong;
}
