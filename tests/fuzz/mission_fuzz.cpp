// mission_fuzz.cpp -- plays a fuzz input against a mission library loaded through its export on
// the stand-in host. Each operation of the input takes its choices from the bytes that follow
// it; a spent input reads as zeros and ends the play.
#include "mission_fuzz.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "mission1_map.h"
#include "mission3_map.h"
#include "mission4_map.h"
#include "standin.h"

namespace qvfuzz {
namespace {

std::string g_libraryPath;
MissionMap g_map = MissionMap::Mission1;
// Kept open after an input, so a fuzzer can read the coverage of the library's code.
std::unique_ptr<standin::MissionLibrary> g_library;

// ---------------------------------------------------------------------------------------------
// The watch over one entry: host calls counted through the journal, time measured.

// Time is the process's processor time, so an entry on a busy machine is not taken for a slow
// one; a loop that never ends still runs past the limit.
const char* g_entryName = "";
std::clock_t g_entryStart;

[[noreturn]] void ReportSlowEntry(const char* what)
{
    std::fprintf(stderr, "slow entry: %s %s\n", g_entryName, what);
    std::fflush(stderr);
    std::abort();
}

double EntrySeconds()
{
    return static_cast<double>(std::clock() - g_entryStart) / CLOCKS_PER_SEC;
}

void WatchEntry()
{
    const std::size_t lines = standin::Journal().size();
    if (lines > kMostHostCalls) ReportSlowEntry("made more than 100000 host calls");
    if (lines % 1024 == 0 && EntrySeconds() > kLongestEntrySeconds) ReportSlowEntry("ran longer than a second");
}

// Runs one act of the host that enters the library (an entry, or a host act that reports one).
template <class Act>
void Watched(const char* name, Act act)
{
    standin::ClearJournal();
    g_entryName = name;
    g_entryStart = std::clock();
    act();
    if (EntrySeconds() > kLongestEntrySeconds) ReportSlowEntry("ran longer than a second");
    standin::ClearJournal();
}

// ---------------------------------------------------------------------------------------------
// Reading the input.

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Spent() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    bool Bool() { return (Byte() & 1) != 0; }
    std::uint32_t Word()
    {
        std::uint32_t w = 0;
        for (int k = 0; k < 4; ++k) w |= std::uint32_t(Byte()) << (8 * k);
        return w;
    }
    int Below(int n) { return n > 0 ? Byte() % n : 0; }
    std::size_t Index()
    {
        const std::size_t low = Byte();
        return low | std::size_t(Byte()) << 8;
    }

    // An int: small values, the values that break arithmetic, or any 32 bits.
    int Int()
    {
        static constexpr int kInteresting[] = {
            0, 1, -1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 15, 16, 17, 23, 24, 30, 31, 32, 50, 100, 200,
            1000, 3000, 9000, 30000, 36000, 2000000, 20000000, 30000000, 100000000,
            INT_MAX, INT_MAX - 1, INT_MAX - 100, INT_MAX - 5000, INT_MIN, INT_MIN + 1, INT_MIN + 100};
        constexpr int kCount = int(sizeof kInteresting / sizeof kInteresting[0]);
        const int pick = Byte();
        if (pick < kCount) return kInteresting[pick];
        if (pick < 200) return pick - 100;
        return static_cast<int>(Word());
    }
    // A team: -1 to 16, the int range's end, or any int.
    int Team()
    {
        const int pick = Byte() % 24;
        if (pick <= 17) return pick - 1;
        if (pick <= 19) return INT_MAX;
        return Int();
    }
    // A fraction of a random draw or a float answer: ordinary values, the edges of [0, 1), NaN,
    // the infinities, or any 32 bits.
    float Fraction()
    {
        static const float kFractions[] = {
            0.0f, 0.25f, 0.5f, 0.75f, 0.99999994f, 1.0f, 1.5f, 2.0f, 5.0f, -1.0f, -3.0f, 1e9f, -1e9f,
            std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
            -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::max(),
            std::numeric_limits<float>::denorm_min()};
        constexpr int kCount = int(sizeof kFractions / sizeof kFractions[0]);
        const int pick = Byte();
        if (pick < kCount) return kFractions[pick];
        if (pick < 160) return float(pick - kCount) / 142.0f;
        const std::uint32_t bits = Word();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // A number for a scripted answer: an int, a float, or a distance.
    double Number()
    {
        switch (Byte() % 4) {
        case 0: return Int();
        case 1: return Fraction();
        case 2: return double(Byte()) * 10.0;
        default: return double(Fraction()) * 1000.0;
        }
    }
    // A text: a name the missions know, empty, long, with odd bytes, or raw bytes.
    std::string Name()
    {
        static const char* const kNames[] = {
            "ovgrunt", "avgrunt", "hvgrunt", "svgrunt", "fvgrunt", "svsold", "ibnav", "avharv",
            "hvharv", "ovhharv", "avhcar", "hvhcar", "vhcar", "avcarry", "hvcarry", "avmaul2",
            "hvmaul", "avpick", "hvpick", "avleave", "hvleave", "hvmcv", "vmcv", "hvmcv4",
            "avtrike", "hvtrike", "ovtrike", "svtrike", "avquad", "avmtank", "avmtanku", "avstank",
            "hvstank", "ovstank", "avctank", "hvctank", "ovctank", "avapc", "ovapc", "avsonic",
            "avserv", "avcons", "hvcons", "hvmech", "keshma", "sveng", "ovsnip", "ovtroop",
            "abcony", "hbcony", "obcony", "abfac", "hbfac", "sbfac", "abbar", "abrt", "hbrt",
            "obrt", "abgt", "obgt", "abradar", "abrep", "hbrep", "abter", "hbter", "abwind1",
            "hbwind2", "obwind", "absilo1", "obsilo2", "abpal4", "hbpal4", "obref", "hbref4",
            "bref", "abwep", "hbwep", "rvmini", "mturr1", "fbthump", "thump", "spice",
            "spiceblow", "worm4", "sandworm", "sandworm2", "stormy", "estorm1", "freezvic",
            "sandexpl", "teamc", "team2", "team3", "team4", "killc", "killm", "palace", "guild",
            "mcv", "player", "", "A", "x"};
        constexpr int kCount = int(sizeof kNames / sizeof kNames[0]);
        const int pick = Byte();
        if (pick < kCount) return kNames[pick];
        switch (pick % 4) {
        case 0: {
            const std::size_t length = std::size_t(Byte()) * 8 + 1;
            return std::string(length, char('a' + Byte() % 26));
        }
        case 1: return std::string(2000, 'n');
        case 2: return std::string("%s%n%d\x01\xff") + kNames[Byte() % kCount];
        default: {
            std::string raw(Byte() % 40, '\0');
            for (char& c : raw) c = static_cast<char>(Byte());
            return raw;
        }
        }
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The host's side of the play.

// The ticks an input may still play, so that a long input stays well within the fuzzer's time
// limit per input; a saved tick that the input alters reaches the late schedule instead.
constexpr int kMostTicksPerInput = 10000;
int g_ticksLeft = 0;

// Every handle the play has seen, for stale ones after a removal or a load.
std::vector<Handle> g_seen;

Handle PickHandle(Input& in)
{
    const standin::WorldState& world = standin::World();
    switch (in.Byte() % 8) {
    case 0:
    case 1:
    case 2: {  // an object of the world
        if (world.objects.empty()) return 0;
        auto it = world.objects.begin();
        std::advance(it, in.Byte() % world.objects.size());
        return it->first;
    }
    case 3:  // one seen before, perhaps removed or renumbered since
        return g_seen.empty() ? 0 : g_seen[in.Byte() % g_seen.size()];
    case 4: {  // a foreign one: of another load, or of no object at all
        const Handle past = world.nextHandle + in.Byte();
        return past + standin::kLoadStride * (in.Byte() % 3);
    }
    case 5: return 0;
    default: return static_cast<Handle>(in.Int());
    }
}

Vector PickPoint(Input& in)
{
    // Each coordinate in turn: the order of reading is the order of the input's bytes.
    const float x = in.Fraction() * 2000.0f - 1000.0f;
    const float y = in.Fraction() * 50.0f;
    const float z = in.Fraction() * 2000.0f - 1000.0f;
    return Vector{x, y, z};
}

void RememberHandle(Handle h)
{
    if (h != 0 && g_seen.size() < 4096) g_seen.push_back(h);
}

standin::ObjectState* PickObject(Input& in)
{
    return standin::Find(PickHandle(in));
}

// The host functions whose answers a script can give, as the stand-in names them.
const char* const kQueries[] = {
    "CountPlayers", "GetTeamNum", "GetHandle", "BuildObject", "IsAround", "GetCurHealth",
    "GetHealth", "GetKills", "GetLocalPlayerTeamNumber", "GetObjectByTeamSlot", "GetPlayerHandle",
    "GetPosition", "GetPosition2", "GetPositionNear", "GetRaceOfTeam", "GetRandomFloat",
    "GetSafestSpawnpoint", "GetScavengerCurScrap", "GetSpawnpoint", "GetTarget", "GetUserTarget",
    "GetVarItemInt", "IFace_GetInteger", "ImServer", "IsAlly", "IsDeployed", "IsFlying2",
    "IsNetworkOn", "IsOdf", "IsPerson", "IsPlayer", "IsTeamplayOn", "SetAnimation",
    "TerrainFindFloor", "WhichTeamGroup", "GetCurWorld", "GetCurrentCommand", "GetFirstEmptyGroup"};
constexpr int kQueryCount = int(sizeof kQueries / sizeof kQueries[0]);

void ScriptAnswers(Input& in)
{
    const char* query = kQueries[in.Below(kQueryCount)];
    const int count = 1 + in.Below(4);
    for (int k = 0; k < count; ++k) standin::Script(query, {in.Number()});
}

// Session values and the world's state the missions read.
void ChangeWorld(Input& in)
{
    standin::WorldState& world = standin::World();
    switch (in.Byte() % 14) {
    case 0: world.players = in.Int(); break;
    case 1: world.localTeam = in.Team(); break;
    case 2: world.curWorld = in.Int() % 4; break;
    case 3:
        world.networkOn = in.Bool();
        world.server = in.Bool();
        world.teamplay = in.Bool();
        break;
    case 4: {
        const std::string name = "network.session.ivar" + std::to_string(in.Below(32));
        world.intVars[name] = in.Int();
        break;
    }
    case 5:
    case 6: {
        const std::string name = in.Bool() ? "network.session.svar" + std::to_string(in.Below(8))
                                           : "network.stratstarting.entry" + std::to_string(in.Below(34));
        world.stringVars[name] = in.Name();
        break;
    }
    case 7: {  // a player's name, perhaps unterminated
        standin::TeamState& team = world.teams[in.Below(kTeamCount)];
        team.playerName = in.Name();
        // An unterminated name fills a buffer at least as long as the missions ever read.
        team.playerNameUnterminated = in.Bool();
        if (team.playerNameUnterminated && team.playerName->size() < 1024) team.playerName->resize(1024, 'u');
        if (in.Below(4) == 0) team.playerName.reset();
        break;
    }
    case 8: {
        standin::TeamState& team = world.teams[in.Below(kTeamCount)];
        team.spice = in.Int();
        team.kills = in.Int();
        team.group = in.Int();
        break;
    }
    case 9: {
        standin::TeamState& team = world.teams[in.Below(kTeamCount)];
        team.commander = in.Team();
        team.firstAllied = in.Team();
        team.lastAllied = in.Team();
        team.race = static_cast<char>(in.Byte());
        team.playerOdf = in.Name();
        break;
    }
    case 10: {
        const int a = in.Below(kTeamCount);
        const int b = in.Below(kTeamCount);
        standin::SetAllied(a, b, in.Bool());
        break;
    }
    case 11:
        if (standin::ObjectState* object = PickObject(in)) {
            object->team = in.Team();
            object->health = in.Fraction() * 1000.0f;
            object->scrap = in.Int();
            object->userOfTeam = in.Below(3) == 0 ? in.Team() : object->userOfTeam;
        }
        break;
    case 12:
        if (standin::ObjectState* object = PickObject(in)) {
            object->odf = in.Name();
            object->classLabel = in.Bool() ? in.Name() : standin::ClassLabelFor(object->odf);
            object->odfUnreadable = in.Below(4) == 0;
            object->flying = in.Bool();
            object->deployed = in.Bool();
        }
        break;
    default:
        if (standin::ObjectState* object = PickObject(in)) standin::MoveTo(object->handle, PickPoint(in));
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// Saved games: altered, then loaded into this library or a freshly loaded one.

void OpenLibrary()
{
    g_library.reset();
    g_library = std::make_unique<standin::MissionLibrary>(g_libraryPath);
#if defined(QV_LIBFUZZER)
    // The fuzzer counts coverage at the library's first address; a library loaded elsewhere
    // would leave it reading unmapped counters.
    static const MissionExports* first = g_library->Exports();
    if (g_library->Exports() != first) {
        std::fprintf(stderr, "the mission library was loaded at another address\n");
        std::abort();
    }
#endif
}

void AlterRecords(Input& in, std::vector<standin::SaveRecord>& records)
{
    const int changes = in.Below(4);
    for (int k = 0; k < changes && !records.empty(); ++k) {
        standin::SaveRecord& record = records[in.Byte() % records.size()];
        switch (in.Byte() % 5) {
        case 0:  // an int or handle at any index
            if (record.type == standin::SaveRecord::Type::Int && record.count > 0) {
                const std::size_t at = in.Index() % std::size_t(record.count);
                const int value = in.Int();
                std::memcpy(record.bytes.data() + at * sizeof(int), &value, sizeof value);
            }
            break;
        case 1:  // a float at any index
            if (record.type == standin::SaveRecord::Type::Float && record.count > 0) {
                const std::size_t at = std::size_t(in.Byte()) % std::size_t(record.count);
                const float fraction = in.Fraction();
                const float value = fraction * float(in.Int());
                std::memcpy(record.bytes.data() + at * sizeof(float), &value, sizeof value);
            }
            break;
        case 2:  // any byte
            if (!record.bytes.empty()) {
                const std::size_t at = in.Index() % record.bytes.size();
                record.bytes[at] = in.Byte();
            }
            break;
        case 3:  // a record of another count: a foreign game
            record.count += in.Bool() ? 1 : -1;
            record.bytes.resize(std::size_t(record.count < 0 ? 0 : record.count) *
                                (record.type == standin::SaveRecord::Type::Void ? 1 : 4));
            break;
        default:  // truncated
            records.resize(in.Byte() % (records.size() + 1));
            break;
        }
    }
}

void SaveAndLoad(Input& in)
{
    const bool saveNoState = in.Below(8) == 0;
    const bool loadNoState = in.Below(8) == 0;
    const bool fresh = in.Bool();
    standin::SavedGame game;
    Watched("SaveState", [&] { game = g_library->Save(saveNoState); });
    AlterRecords(in, game.records);
    if (fresh) OpenLibrary();
    Watched("LoadState", [&] { g_library->Load(game, loadNoState); });
    for (const auto& [handle, object] : standin::World().objects) RememberHandle(handle);
}

// ---------------------------------------------------------------------------------------------
// The operations.

void PlayOperation(Input& in)
{
    standin::MissionLibrary& library = *g_library;
    switch (in.Byte() % 24) {
    case 0: Watched("OnMissionStart", [&] { library.OnMissionStart(); }); break;
    case 1:
    case 2:
    case 3:
    case 4: {
        const int ticks = 1 + in.Byte();
        for (int k = 0; k < ticks && g_ticksLeft > 0; ++k, --g_ticksLeft) {
            Watched("OnTick", [&] { library.OnTick(); });
        }
        break;
    }
    case 5: ScriptAnswers(in); break;
    case 6: {
        const int count = 1 + in.Below(4);
        for (int k = 0; k < count; ++k) standin::QueueRandom({in.Fraction()});
        break;
    }
    case 7: {
        const std::string odf = in.Name();
        const int team = in.Team();
        const Vector where = PickPoint(in);
        Watched("OnObjectCreated", [&] { RememberHandle(library.BuildAsHost(odf.c_str(), team, where)); });
        break;
    }
    case 8: {
        const Handle h = PickHandle(in);
        Watched("OnObjectRemoved", [&] { library.RemoveAsHost(h); });
        break;
    }
    case 9: {
        const Handle victim = PickHandle(in);
        const Handle killer = in.Below(4) == 0 ? victim : PickHandle(in);
        const standin::KillEntry entry = in.Bool() ? standin::KillEntry::Object : standin::KillEntry::Occupant;
        const bool remove = in.Bool();
        Watched("OnObjectKilled", [&] { library.Kill(victim, killer, entry, remove); });
        break;
    }
    case 10: {
        const int team = in.Team();
        const bool giveVehicle = in.Bool();
        const std::string name = in.Name();
        Watched("OnPlayerJoined", [&] { library.PlayerJoins(team, giveVehicle, name.c_str()); });
        break;
    }
    case 11: {
        const int pick = in.Below(8);
        const int world = pick < 3 ? pick : (pick < 6 ? pick - 3 : in.Int());
        Watched("OnWorldSelected", [&] { library.OnWorldSelected(world); });
        break;
    }
    case 12: Watched("GetMisnAPI", [&] { library.Bind(); }); break;
    case 13: Watched("OnMissionEnd", [&] { library.OnMissionEnd(); }); break;
    case 14: SaveAndLoad(in); break;
    case 15:
    case 16:
    case 17: ChangeWorld(in); break;
    case 18: {
        const std::string odf = in.Name();
        const std::string label = in.Bool() ? odf : in.Name();
        const int team = in.Team();
        const Vector where = PickPoint(in);
        RememberHandle(standin::Place(odf.c_str(), team, where, label.c_str()));
        break;
    }
    case 19: {
        const Handle h = PickHandle(in);
        Watched("OnObjectCreated", [&] { library.OnObjectCreated(h); });
        break;
    }
    case 20: {
        const Handle h = PickHandle(in);
        const Handle other = PickHandle(in);
        switch (in.Byte() % 5) {
        case 0: Watched("OnSelfLoss", [&] { library.OnSelfLoss(h); }); break;
        case 1: Watched("OnOccupantKilled", [&] { library.OnOccupantKilled(h, other); }); break;
        case 2: Watched("OnObjectKilled", [&] { library.OnObjectKilled(h, other); }); break;
        case 3: Watched("OnObjectRemoved", [&] { library.OnObjectRemoved(h); }); break;
        default: Watched("PickPlayerVehicle", [&] { library.PickPlayerVehicle(in.Team()); }); break;
        }
        break;
    }
    case 21: {
        const int value = in.Int();
        switch (in.Byte() % 3) {
        case 0: Watched("OnHostNotice", [&] { library.OnHostNotice(value); }); break;
        case 1: Watched("OnHostEventA", [&] { library.OnHostEventA(value); }); break;
        default: Watched("OnHostEventB", [&] { library.OnHostEventB(value); }); break;
        }
        break;
    }
    case 22: {  // the save entries with no stream open
        const bool noState = in.Bool();
        switch (in.Byte() % 3) {
        case 0: Watched("SaveState", [&] { library.SaveState(noState); }); break;
        case 1: Watched("LoadState", [&] { library.LoadState(noState); }); break;
        default: Watched("RelinkHandles", [&] { library.RelinkHandles(noState); }); break;
        }
        break;
    }
    default:
        Watched("DeliverReports", [&] { library.DeliverReports(); });
        break;
    }
}

void LayMap()
{
    switch (g_map) {
    case MissionMap::Mission1: qvtest::LayMission1Map(); break;
    case MissionMap::Mission3: qvtest::LayMission3Map(); break;
    case MissionMap::Mission4: qvtest::LayMission4Map(); break;
    }
}

}  // namespace

void SelectMission(const char* libraryPath, MissionMap map)
{
    g_libraryPath = libraryPath;
    g_map = map;
    standin::WatchJournal(&WatchEntry);
}

void PlayInput(const std::uint8_t* data, std::size_t size)
{
    g_library.reset();
    standin::Reset();
    g_seen.clear();
    g_ticksLeft = kMostTicksPerInput;
    LayMap();
    OpenLibrary();
    Input in(data, size);
    while (!in.Spent()) PlayOperation(in);
}

}  // namespace qvfuzz
