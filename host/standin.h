// standin.h -- the stand-in host's test-facing side: its in-memory world, the journal of calls,
// scripted answers, the mission-library loader with its entry dispatcher, and saved games.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host.h"

namespace standin {

// The distance the host reports when either object is missing.
inline constexpr float kMissingDistance = 1e30f;
// Objects restored by the n-th load are renumbered to (old mod kLoadStride) + n * kLoadStride.
inline constexpr Handle kLoadStride = 100000;

struct ObjectState {
    Handle handle = 0;
    std::string odf;
    std::string classLabel;
    std::string label;  // what GetHandle finds it by
    TeamNumber team = 0;
    Matrix placement{};
    Vector velocity{};
    float health = 1000.0f;
    float maxHealth = 1000.0f;
    bool deployed = false;
    AiCommand command = AiCommandNone;
    Handle target = 0;  // set by orders aimed at an object, cleared by orders to a path
    int group = 0;
    int skill = 0;
    bool inert = false;
    bool flying = false;
    int scrap = 0;
    int maxScrap = 0;
    std::string weapon;
    int userOfTeam = -1;  // the team whose player unit this is; -1 for none
    bool pilot = false;
    bool objective = false;
    std::string objectiveName;
    std::string animation;
    int animationMode = 0;
    bool animationStarted = false;
    bool odfUnreadable = false;  // the IsOdf query answers false
    bool around = true;          // false from its removal until that removal is reported
};

struct TeamState {
    int spice = 0;
    int kills = 0;
    int deaths = 0;
    int score = 0;
    int group = -1;         // WhichTeamGroup
    TeamNumber commander = -1;    // -1: the team itself
    TeamNumber firstAllied = -1;  // -1: the team itself
    TeamNumber lastAllied = -1;   // -1: the team itself
    char race = 'h';
    std::string plan;
    std::string playerOdf;
    std::optional<std::string> playerName;  // GetPlayerName gives null without one
    bool playerNameUnterminated = false;  // the name's characters come with no terminator after them
    Vector spawnpoint{};
    Handle userTarget = 0;
};

struct Message {
    std::string text;
    std::optional<std::uint32_t> colour;  // only from AddToMessagesBox2
};

struct Objective {
    std::string file;
    int colour = 0;
    float showTime = 0.0f;
};

// Everything a saved game copies. Tests set it up and inspect it directly.
struct WorldState {
    std::map<Handle, ObjectState> objects;
    Handle nextHandle = 1;
    TeamState teams[kTeamCount];
    bool allied[kTeamCount][kTeamCount] = {};
    std::map<int, char> mpTeamRaces;                    // SetMPTeamRace, by group
    std::map<std::pair<int, int>, Handle> teamSlots;    // GetObjectByTeamSlot(team, slot)
    std::map<std::string, std::vector<Vector>> paths;   // unknown paths and points: the origin
    std::map<std::string, int> intVars;                 // unknown: 0
    std::map<std::string, std::string> stringVars;      // unknown: null
    std::map<std::string, int> ifaceInts;               // unknown: 0
    std::map<std::string, std::string> ifaceStrings;
    std::set<std::string> activePanels;
    std::vector<std::string> execFiles;
    std::vector<std::string> consoleCommands;
    std::vector<Message> messages;
    std::vector<std::string> consoleLines;
    std::string timerBox;
    std::vector<std::string> audioMessages;
    std::vector<Objective> objectives;
    std::vector<std::string> preloaded;
    std::vector<float> gameOvers;          // the seconds of every DoGameover
    std::vector<std::string> gameOverNotes;  // "KillLimit #N", "LastTeamWithBase G"
    std::map<std::string, std::string> classLabels;  // overrides of the default table, by ODF
    bool networkOn = false;
    bool server = false;
    bool teamplay = false;
    int players = 1;
    TeamNumber localTeam = 1;
    int curWorld = 0;
    Vector safestSpawnpoint{};
    float floorHeight = 0.0f;  // TerrainFindFloor everywhere
    std::uint32_t randomState = 0x2545F491u;  // the default random sequence
    unsigned nearCalls = 0;  // GetPositionNear turns a quarter circle per call
    int sounds = 0;
};

// ---------------------------------------------------------------------------------------------
// The world.

// Starts afresh: empty world, journal, scripts, random queue and save streams.
void Reset();
WorldState& World();

// Puts an object into the world as a map object, reported to no mission.
Handle Place(const char* odf, TeamNumber team, const Vector& where, const char* label = "");
ObjectState* Find(Handle h);  // null when the world has no such object
ObjectState& Object(Handle h);  // the object, which must exist
Vector Position(Handle h);  // the zero vector for a missing object
void MoveTo(Handle h, const Vector& where);
void SetPath(const std::string& name, std::vector<Vector> points);
void SetAllied(TeamNumber a, TeamNumber b, bool allied);
// The class label an ODF gets when it is built: the test's override, else the default table.
std::string ClassLabelFor(const std::string& odf);

// ---------------------------------------------------------------------------------------------
// Scripted answers, consumed before the world's own answer.

// One scripted number: a handle, int, float or bool (non-zero is true). An answer made with
// Object() names an object: a load renumbers it as it renumbers the objects, so it still names
// that object when it is consumed after the load.
struct ScriptValue {
    ScriptValue(double v) : value(v) {}
    ScriptValue(int v) : value(v) {}
    static ScriptValue Object(Handle h)
    {
        ScriptValue answer(h);
        answer.object = true;
        return answer;
    }
    double value;
    bool object = false;
};
// The next answers of a query, by host function name; three numbers per answer for a Vector.
void Script(const std::string& query, std::initializer_list<ScriptValue> answers);
// The next fractions of GetRandomFloat(x), which answers fraction * x. Any value may come,
// also >= 1, negative, NaN or infinite. Without one, a fixed sequence in [0, 1) follows.
void QueueRandom(std::initializer_list<float> fractions);

// ---------------------------------------------------------------------------------------------
// The journal: one line per host call, HostServices call and entry call ("> " lines).

const std::vector<std::string>& Journal();
void ClearJournal();
// Calls watch after each line the journal takes; null stops it. Reset keeps it.
void WatchJournal(void (*watch)());
void TruncateJournal(std::size_t size);  // drops every line from index size on
std::vector<std::string> JournalWith(std::string_view text);  // the lines containing text
std::vector<std::string> JournalEntries();  // the "> " lines only
// Index of the first line from `from` on that contains text, or -1.
int JournalFind(std::string_view text, std::size_t from = 0);
// Handles #N become #(N mod kLoadStride), so a loaded run compares with one never saved.
std::vector<std::string> NormaliseHandles(const std::vector<std::string>& lines);

// ---------------------------------------------------------------------------------------------
// Saved games.

struct SaveRecord {
    enum class Type { Bool, Float, Int, Void };
    Type type = Type::Int;
    int count = 0;  // elements; bytes for Void
    std::vector<std::uint8_t> bytes;

    static SaveRecord Bools(const std::vector<bool>& values);
    static SaveRecord Floats(const std::vector<float>& values);
    static SaveRecord Ints(const std::vector<int>& values);
    static SaveRecord Bytes(const std::vector<std::uint8_t>& values);
    std::vector<int> AsInts() const;
    std::vector<float> AsFloats() const;
    std::vector<bool> AsBools() const;
};

struct SavedGame {
    std::vector<SaveRecord> records;  // what SaveState wrote, in order
    WorldState world;                 // the world when the game was saved
    bool saveResult = false;
};

struct LoadResult {
    bool loadState = false;
    bool relinkHandles = false;
};

// ---------------------------------------------------------------------------------------------
// A mission library loaded as the game loads it.

enum class KillEntry { Object = 12, Occupant = 13 };

class MissionLibrary {
public:
    // Opens the library, looks up GetMisnAPI and binds it. Throws std::runtime_error when the
    // library or its export cannot be found.
    explicit MissionLibrary(const std::string& path);
    // Binds a mission linked into this program through its GetMisnAPI.
    explicit MissionLibrary(MissionExports* (*getMisnAPI)(const HostServices*));
    ~MissionLibrary();  // closes the library, so its globals start afresh at the next open
    MissionLibrary(const MissionLibrary&) = delete;
    MissionLibrary& operator=(const MissionLibrary&) = delete;

    MissionExports* Bind();  // calls GetMisnAPI again with the host's record
    MissionExports* Exports() const { return exports_; }
    const HostServices& Services() const { return services_; }

    // The 17 entries, each journaled as "> Name(arguments)". Removals and kills that happen
    // during an entry are reported (entries 12 and 6) after the outermost entry returns.
#define STANDIN_ENTRY_DECLARATION(n, Op, field, R, P, A) R Op P;
    MISSION_ENTRY_TABLE(STANDIN_ENTRY_DECLARATION)
#undef STANDIN_ENTRY_DECLARATION

    // The host's own acts, reported to the mission as the game reports them.
    Handle BuildAsHost(const char* odf, TeamNumber team, const Vector& where);  // entry 5
    Handle BuildAsHost(const char* odf, TeamNumber team, const char* path);
    void RemoveAsHost(Handle h);  // entry 6
    // Entry 12 or 13 while the victim stands, then (when remove) its removal and entry 6.
    KillReply Kill(Handle victim, Handle killer, KillEntry entry = KillEntry::Object,
                   bool remove = true);
    // One more player (CountPlayers grows), named when a name is given; entry 9.
    bool PlayerJoins(TeamNumber team, bool giveVehicle, const char* name = nullptr);
    void Ticks(int count);  // entry 7, count times
    void DeliverReports();  // reports queued outside any entry

    // Entry 2 with the save stream open; the records and a copy of the world come back.
    SavedGame Save(bool noState = false);
    // Restores the saved world with every object renumbered, then entry 3 with the saved
    // records to read and entry 4, where ConvertHandles maps the saved handles.
    LoadResult Load(const SavedGame& game, bool noState = false);

private:
    template <typename R, typename Fn, typename... Args>
    R Enter(const char* name, const char* params, Fn MissionExports::*field, Args... args);
    template <typename R, typename Fn>
    friend struct EntryCall;

    void* module_ = nullptr;
    MissionExports* (*getMisnAPI_)(const HostServices*) = nullptr;
    HostServices services_{};
    MissionExports* exports_ = nullptr;
};

}  // namespace standin
