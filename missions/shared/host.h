// host.h -- the contract with the host executable: its types, the functions it exports,
// the record it hands to GetMisnAPI and the record of entry points it receives back.
#pragma once

#include <cstddef>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Linkage. A mission library imports the host's functions from the executable by name; the
// stand-in host defines and exports them. GetMisnAPI is the mission library's one export.
// On Windows the functions are declared plainly: a DLL reaches them through the import
// library's thunks for kestrane.exe, code linked into a host program (the framework in a test
// program) calls the definitions there directly, which a dllimport reference could not, and the
// stand-in exports them through its export list under the names in host_exports.md.
#if defined(_WIN32)
#  define HOST_API
#  define MISSION_EXPORT __declspec(dllexport)
#else
#  define HOST_API __attribute__((visibility("default")))
#  define MISSION_EXPORT __attribute__((visibility("default")))
#endif

// ---------------------------------------------------------------------------------------------
// Host types.

// A game object issued by the host; 0 is no object.
using Handle = std::int32_t;
static_assert(sizeof(Handle) == 4, "Handle is a 32-bit integer on every target");

// 0 neutral, 1 to 5 players, higher numbers computer sides; per-team tables have 16 entries.
using TeamNumber = int;
constexpr int kTeamCount = 16;

// What OnSelfLoss, OnObjectKilled and OnOccupantKilled hand back to the host.
using KillReply = int;

struct Vector {
    float x;
    float y;  // height
    float z;
};

// An object's placement: orientation rows and position, passed whole to the host.
struct Matrix {
    Vector right;
    float rightw;
    Vector up;
    float upw;
    Vector front;
    float frontw;
    Vector posit;
    float positw;
};

//@@HOST_TYPES@@
// A unit's current order as the host reports it. The missions compare it with plain numbers;
// the names below are the values they test.
enum AiCommand : int {
    AiCommandNone = 0,         // no order: the unit is idle
    AiCommandEngaged = 4,      // the order that a guard keeps instead of a new attack
    AiCommandHarvestEnd = 21,  // the order that ends a harvester's work
};

// How the host picks a player's vehicle in GetPlayerODF; the missions pass 0.
enum RandomizeType : int {
    RandomizeNone = 0,
    RandomizeByRace = 1,
    RandomizeAny = 2,
};
//@@HOST_TYPES@@

// ---------------------------------------------------------------------------------------------
// The host's record of functions, copied by GetMisnAPI. Word k sits at byte 4k in the host's
// 32-bit process. Only seven words are ever called; the rest travel along unused.
struct HostServices {
    void (*unused0)();
    void (*unused1)();
    void (*unused2)();
    void (*unused3)();
    void (*addTeamSpice)(int team, int amount);                                // word 4 (0x10)
    void (*setTeamSpice)(int team, int amount);                                // word 5 (0x14)
    int (*getTeamSpice)(int team);                                             // word 6 (0x18)
    void (*unused7)();
    void (*unused8)();
    void (*unused9)();
    float (*distanceBetween)(const Handle& a, const Handle& b);                // word 10 (0x28)
    float (*distanceToPathPoint)(const Handle& h, const char* path, int point); // word 11 (0x2C)
    void (*unused12)();
    void (*unused13)();
    void (*unused14)();
    void (*unused15)();
    Handle (*nearestTargetOf)(Handle h);                                       // word 16 (0x40)
    Handle (*nearestEnemyOf)(Handle h);                                        // word 17 (0x44)
};

static_assert(sizeof(HostServices) == 18 * sizeof(void*), "HostServices holds 18 pointer words");
static_assert(offsetof(HostServices, addTeamSpice) == 4 * sizeof(void*));
static_assert(offsetof(HostServices, setTeamSpice) == 5 * sizeof(void*));
static_assert(offsetof(HostServices, getTeamSpice) == 6 * sizeof(void*));
static_assert(offsetof(HostServices, distanceBetween) == 10 * sizeof(void*));
static_assert(offsetof(HostServices, distanceToPathPoint) == 11 * sizeof(void*));
static_assert(offsetof(HostServices, nearestTargetOf) == 16 * sizeof(void*));
static_assert(offsetof(HostServices, nearestEnemyOf) == 17 * sizeof(void*));

// ---------------------------------------------------------------------------------------------
// The 17 entry points, in slot order. Every list of them (the mission base class, the export
// record, the forwarders, the stand-in host's dispatcher) is generated from this one table.
// X(index, Operation, recordField, Result, (parameters), (arguments))
#define MISSION_ENTRY_TABLE(X)                                                                   \
    X(1, OnMissionStart, onMissionStart, void, (), ())                                           \
    X(2, SaveState, saveState, bool, (bool noState), (noState))                                  \
    X(3, LoadState, loadState, bool, (bool noState), (noState))                                  \
    X(4, RelinkHandles, relinkHandles, bool, (bool noState), (noState))                          \
    X(5, OnObjectCreated, onObjectCreated, void, (Handle h), (h))                                \
    X(6, OnObjectRemoved, onObjectRemoved, void, (Handle h), (h))                                \
    X(7, OnTick, onTick, void, (), ())                                                           \
    X(8, OnMissionEnd, onMissionEnd, void, (), ())                                               \
    X(9, OnPlayerJoined, onPlayerJoined, bool, (int id, int team, bool giveVehicle),             \
      (id, team, giveVehicle))                                                                   \
    X(10, OnHostNotice, onHostNotice, void, (int value), (value))                                \
    X(11, OnSelfLoss, onSelfLoss, KillReply, (Handle h), (h))                                    \
    X(12, OnObjectKilled, onObjectKilled, KillReply, (Handle victim, Handle killer),             \
      (victim, killer))                                                                          \
    X(13, OnOccupantKilled, onOccupantKilled, KillReply, (Handle victim, Handle killer),         \
      (victim, killer))                                                                          \
    X(14, PickPlayerVehicle, pickPlayerVehicle, const char*, (int team), (team))                 \
    X(15, OnWorldSelected, onWorldSelected, void, (int world), (world))                          \
    X(16, OnHostEventA, onHostEventA, void, (int value), (value))                                \
    X(17, OnHostEventB, onHostEventB, void, (int value), (value))

#define MISSION_ENTRY_COUNT_ONE(n, Op, field, R, P, A) +1
constexpr int kMissionEntryCount = 0 MISSION_ENTRY_TABLE(MISSION_ENTRY_COUNT_ONE);
#undef MISSION_ENTRY_COUNT_ONE
static_assert(kMissionEntryCount == 17, "the host drives a mission through 17 entry points");

constexpr std::uint32_t kMissionTagA = 0x4C89322Du;
constexpr std::uint32_t kMissionTagB = 0x7E475348u;

// The record GetMisnAPI returns: the library's copy of HostServices, two interface tag words,
// then entry points 1 to 17 (entry i at byte 12 + 4(i - 1) in the host's 32-bit process).
struct MissionExports {
    const HostServices* services;
    std::uintptr_t tagA;
    std::uintptr_t tagB;
#define MISSION_EXPORT_FIELD(n, Op, field, R, P, A) R(*field) P;
    MISSION_ENTRY_TABLE(MISSION_EXPORT_FIELD)
#undef MISSION_EXPORT_FIELD
};

static_assert(sizeof(MissionExports) == 20 * sizeof(void*), "MissionExports holds 20 words");
static_assert(offsetof(MissionExports, tagA) == 1 * sizeof(void*));
static_assert(offsetof(MissionExports, tagB) == 2 * sizeof(void*));
#define MISSION_EXPORT_OFFSET(n, Op, field, R, P, A) \
    static_assert(offsetof(MissionExports, field) == (2 + n) * sizeof(void*), #Op " is misplaced");
MISSION_ENTRY_TABLE(MISSION_EXPORT_OFFSET)
#undef MISSION_EXPORT_OFFSET

// The game's 32-bit process: the byte sizes and offsets the host relies on.
#if defined(_WIN32) && !defined(_WIN64)
static_assert(sizeof(void*) == 4 && sizeof(std::uintptr_t) == 4, "a 32-bit target");
static_assert(sizeof(HostServices) == 72, "HostServices is 72 bytes");
static_assert(offsetof(HostServices, addTeamSpice) == 0x10);
static_assert(offsetof(HostServices, setTeamSpice) == 0x14);
static_assert(offsetof(HostServices, getTeamSpice) == 0x18);
static_assert(offsetof(HostServices, distanceBetween) == 0x28);
static_assert(offsetof(HostServices, distanceToPathPoint) == 0x2C);
static_assert(offsetof(HostServices, nearestTargetOf) == 0x40);
static_assert(offsetof(HostServices, nearestEnemyOf) == 0x44);
static_assert(sizeof(MissionExports) == 80, "MissionExports is 80 bytes");
static_assert(offsetof(MissionExports, services) == 0);
static_assert(offsetof(MissionExports, tagA) == 4);
static_assert(offsetof(MissionExports, tagB) == 8);
#define MISSION_EXPORT_OFFSET_32(n, Op, field, R, P, A) \
    static_assert(offsetof(MissionExports, field) == 12 + 4 * (n - 1), #Op " is not at 12 + 4(i - 1)");
MISSION_ENTRY_TABLE(MISSION_EXPORT_OFFSET_32)
#undef MISSION_EXPORT_OFFSET_32
#endif

// The library's one export, under this plain, undecorated name.
extern "C" MISSION_EXPORT MissionExports* GetMisnAPI(const HostServices* host);

// ---------------------------------------------------------------------------------------------
// Functions the host executable exports by name.

//@@HOST_FUNCTIONS@@
// Objects: existence, creation, removal and lookup. A handle of 0 is never around.
HOST_API bool IsAround(Handle h);
HOST_API Handle BuildObject(const char* odf, TeamNumber team, const char* path);  // at point 0
HOST_API Handle BuildObject(const char* odf, TeamNumber team, const Vector& where);
HOST_API Handle BuildObject(const char* odf, TeamNumber team, const Matrix& where);
HOST_API void RemoveObject(Handle h);
HOST_API Handle GetHandle(const char* label);  // one labelled object still in the world
HOST_API Handle GetObjectByTeamSlot(TeamNumber team, int slot);
HOST_API Handle GetPlayerHandle();  // the local player's object
HOST_API Handle GetPlayerHandle(TeamNumber team);
HOST_API void PreloadODF(const char* odf);

// ODF names and class labels. With a name, IsOdf tells whether the object is of that ODF.
// As a query, the caller zeroes a 32-byte buffer and puts a selector in byte 0 (0: the ODF
// name, 3: the class label); the host writes at most 32 bytes from byte 0, with a terminator
// only when the text is shorter, and returns true. On false the buffer is not to be used.
HOST_API bool IsOdf(Handle h, char* nameOrQuery);
// The name form: the host only reads a name, whose first byte is never a selector.
inline bool IsOdf(Handle h, const char* odf) { return IsOdf(h, const_cast<char*>(odf)); }

// Teams of objects, kinds and state.
HOST_API TeamNumber GetTeamNum(Handle h);
HOST_API void SetTeamNum(Handle h, TeamNumber team);
HOST_API bool IsPlayer(Handle h);  // a player drives or is the object
HOST_API bool IsPerson(Handle h);
HOST_API bool IsFlying2(Handle h);
HOST_API bool IsDeployed(Handle h);
HOST_API void Deploy(Handle h);
HOST_API float GetHealth(Handle h);  // a fraction of full health
HOST_API int GetCurHealth(Handle h);  // health points
HOST_API void Damage(Handle h, int amount);
HOST_API void MakeInert(Handle h);
HOST_API void SetSkill(Handle h, int skill);
HOST_API void SetGroup(Handle h, int group);
HOST_API int GetFirstEmptyGroup(TeamNumber team);
HOST_API void GiveWeapon(Handle h, const char* weapon);
HOST_API void SetAsUser(Handle h, TeamNumber team);  // the object becomes that team's player unit
HOST_API void AddPilotByHandle(Handle h);
HOST_API int GetScavengerCurScrap(Handle h);
HOST_API void SetScavengerCurScrap(Handle h, int scrap);
HOST_API void SetScavengerMaxScrap(Handle h, int scrap);
HOST_API float SetAnimation(Handle h, const char* name, int mode);  // then StartAnimation
HOST_API void StartAnimation(Handle h);

// Positions and the ground.
HOST_API void GetPosition(Handle h, Vector& out);  // a missing object gives the zero vector
HOST_API void GetPosition(Handle h, Matrix& out);
HOST_API void GetPosition2(Handle h, Vector& out);
HOST_API void SetPosition(Handle h, const char* path);
HOST_API void SetVectorPosition(Handle h, const Vector& where);
HOST_API void SetVelocity(Handle h, const Vector& velocity);
HOST_API void SetRandomHeadingAngle(Handle h);
HOST_API Vector GetPositionNear(Vector centre, float minDistance, float maxDistance);
HOST_API Vector GetSpawnpoint(TeamNumber team);
HOST_API Vector GetSafestSpawnpoint();
HOST_API float TerrainFindFloor(float x, float z);  // ground height there
HOST_API float GetRandomFloat(float range);  // from 0 to range

// Orders. The last argument is the order's priority: 1, or 0 where a mission says so.
HOST_API void Goto(Handle h, Handle target, int priority);
HOST_API void Goto(Handle h, const char* path, int priority);
HOST_API void Attack(Handle h, Handle target, int priority);
HOST_API void Follow(Handle h, Handle leader, int priority);
HOST_API void Patrol(Handle h, const char* path, int priority);
HOST_API void Retreat(Handle h, Handle target, int priority);
HOST_API void Retreat(Handle h, const char* path, int priority);
HOST_API void Dropoff(Handle h, const char* path, int priority);
HOST_API void Service(Handle h, Handle target, int priority);
HOST_API void SetPlan(const char* aipFile, TeamNumber team);
HOST_API AiCommand GetCurrentCommand(Handle h);
HOST_API Handle GetTarget(Handle h);  // what the object's current order aims at
HOST_API Handle GetUserTarget(TeamNumber team);  // what that team's player has targeted

// Objective markers on objects, and the objective list.
HOST_API void SetObjectiveOn(Handle h);
HOST_API void SetObjectiveOff(Handle h);
HOST_API void SetObjectiveName(Handle h, const char* name);
HOST_API void ClearObjectives();
HOST_API void AddObjective(const char* otfFile, int colour, float showTime);

// Alliances, team groups and races.
HOST_API void Ally(TeamNumber a, TeamNumber b);
HOST_API void UnAlly(TeamNumber a, TeamNumber b);
HOST_API bool IsAlly(Handle a, Handle b);  // the two objects' teams are allied
HOST_API bool IsTeamplayOn();
HOST_API int WhichTeamGroup(TeamNumber team);  // below 0 when the team has no group
HOST_API TeamNumber GetCommanderTeam(TeamNumber team);
HOST_API TeamNumber GetFirstAlliedTeam(TeamNumber team);
HOST_API TeamNumber GetLastAlliedTeam(TeamNumber team);  // inclusive
HOST_API char GetRaceOfTeam(TeamNumber team);
HOST_API void SetMPTeamRace(int group, char race);

// Players, scores and the end of the game.
HOST_API int CountPlayers();
HOST_API TeamNumber GetLocalPlayerTeamNumber();
HOST_API const char* GetPlayerName(Handle h);  // may be null
HOST_API const char* GetPlayerODF(TeamNumber team, RandomizeType randomize);
HOST_API void AddKills(Handle h, int kills);
HOST_API void AddDeaths(Handle h, int deaths);
HOST_API void AddScore(Handle h, int points);
HOST_API int GetKills(Handle h);
HOST_API void NoteGameoverByKillLimit(Handle h);
HOST_API void NoteGameoverByLastTeamWithBase(int group);
HOST_API void DoGameover(float seconds);  // the game ends after that many seconds

// The session: network state, worlds and session variables.
HOST_API bool IsNetworkOn();
HOST_API bool ImServer();
HOST_API int GetCurWorld();
HOST_API int GetVarItemInt(const char* name);
HOST_API const char* GetVarItemStr(const char* name);  // null when the host has no value

// Interface panels, variables and console commands.
HOST_API void IFace_Exec(const char* cfgFile);
HOST_API void IFace_Activate(const char* panel);
HOST_API void IFace_Deactivate(const char* panel);
HOST_API void IFace_SetInteger(const char* var, int value);
HOST_API void IFace_SetString(const char* var, const char* text);
HOST_API int IFace_GetInteger(const char* var);
HOST_API void IFace_ConsoleCmd(const char* command, bool echo);

// Messages and sounds.
HOST_API void AddToMessagesBox(const char* text);
HOST_API void AddToMessagesBox2(const char* text, std::uint32_t colour);  // 0xAARRGGBB
HOST_API void PrintConsoleMessage(const char* text);
HOST_API void SetTimerBox(const char* text);
HOST_API int AudioMessage(const char* wavFile, bool purge);

// The save stream, valid only while the host runs SaveState (Write) or LoadState (Read).
// Counts are in elements, in bytes for void*. ConvertHandles rewrites n saved handles in
// place into the handles of the restored objects; call it from RelinkHandles.
HOST_API bool Write(bool* data, int count);
HOST_API bool Write(float* data, int count);
HOST_API bool Write(int* data, int count);
HOST_API bool Write(void* data, int bytes);
HOST_API bool Read(bool* data, int count);
HOST_API bool Read(float* data, int count);
HOST_API bool Read(int* data, int count);
HOST_API bool Read(void* data, int bytes);
HOST_API bool ConvertHandles(int* handles, int n);
//@@HOST_FUNCTIONS@@
