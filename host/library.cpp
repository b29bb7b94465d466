// library.cpp -- a mission library as the game drives it: binding, the entry dispatcher generated
// from the entry table, the reports of removed and killed objects, the host's own acts, and
// saving and loading a game.
#include <initializer_list>
#include <stdexcept>

#include "arith.h"
#include "runtime.h"

namespace standin {

using namespace detail;

namespace {

// Drives a mission library: binds its export table, calls its entries and performs the host's own
// acts around them. The entry methods generated from the table all pass through Enter, which
// journals the call, marks this library as the running one and counts the nesting depth. Queued
// removals wait in the shared runtime until that depth is back at zero, then DeliverReports turns
// them into further entry calls. Save and Load open the record streams only around the state
// entries.
struct EntryArgument {
    bool isBool;
    long long value;
};

EntryArgument ArgumentOf(bool value)
{
    return EntryArgument{true, value ? 1 : 0};
}

EntryArgument ArgumentOf(int value)
{
    return EntryArgument{false, value};
}

// "> Name(arguments)": a parameter that the entry table declares as a Handle prints as #N.
std::string EntryLine(const char* name, const char* params, std::initializer_list<EntryArgument> args)
{
    std::string declared = params;  // as written in the table, e.g. "(Handle victim, Handle killer)"
    std::string line = std::string("> ") + name + "(";
    // Starts behind the opening parenthesis and walks the declared parameters in step with the
    // arguments. For "(Handle victim, Handle killer)" the first ends at the comma at index 14, the
    // next search starts at 15 and skips the space, and arguments 5 and 7 print as "#5, #7".
    std::size_t start = 1;
    const char* separator = "";
    for (const EntryArgument& arg : args) {
        const std::size_t end = declared.find_first_of(",)", start);
        const std::size_t first = declared.find_first_not_of(' ', start);
        const bool isHandle = declared.compare(first, 6, "Handle") == 0;
        start = end + 1;
        line += separator;
        separator = ", ";
        if (arg.isBool) {
            line += arg.value != 0 ? "true" : "false";
        } else {
            line += (isHandle ? "#" : "") + std::to_string(arg.value);
        }
    }
    return line + ")";
}

}  // namespace

// One entry call; its parameter list is applied to it straight from the entry table.
template <typename R, typename Fn>
struct EntryCall {
    MissionLibrary* library;
    const char* name;
    const char* params;
    Fn MissionExports::*field;

    template <typename... Args>
    R operator()(Args... args) const
    {
        return library->template Enter<R>(name, params, field, args...);
    }
};

// A null export table or a null field is journaled and answered with R(), such as false for a
// bool, so a mission may leave entries out.
template <typename R, typename Fn, typename... Args>
R MissionLibrary::Enter(const char* name, const char* params, Fn MissionExports::*field, Args... args)
{
    Log(EntryLine(name, params, {ArgumentOf(args)...}));
    const Fn entry = exports_ != nullptr ? exports_->*field : nullptr;
    if (entry == nullptr) {
        Log("  no such entry");
        return R();
    }
    Runtime& rt = RT();
    // Entries can nest, so the previous library is kept and put back on leaving.
    MissionLibrary* const outer = rt.library;
    rt.library = this;
    ++rt.depth;
    // The depth must drop before DeliverReports, which returns at once while it is above zero. A
    // nested entry going from 2 to 1 therefore delivers nothing; the outermost, going from 1 to 0,
    // does.
    const auto leave = [&] {
        --rt.depth;
        rt.library = outer;
        DeliverReports();
    };
    if constexpr (std::is_void_v<R>) {
        entry(args...);
        leave();
    } else {
        const R result = entry(args...);
        leave();
        return result;
    }
}

// A is the row's argument list with its parentheses, so writing it after the braces calls the
// EntryCall. #P passes the parameter list as text, from which EntryLine tells handles from plain
// integers.
#define STANDIN_ENTRY_DEFINITION(n, Op, field, R, P, A)                                          \
    R MissionLibrary::Op P                                                                       \
    {                                                                                            \
        return EntryCall<R, decltype(MissionExports::field)>{this, #Op, #P, &MissionExports::field} A; \
    }
MISSION_ENTRY_TABLE(STANDIN_ENTRY_DEFINITION)
#undef STANDIN_ENTRY_DEFINITION

MissionLibrary::MissionLibrary(const std::string& path)
{
    std::string error;
    module_ = OpenModule(path, error);
    if (module_ == nullptr) {
        throw std::runtime_error("cannot open mission library " + path + ": " + error);
    }
    getMisnAPI_ = reinterpret_cast<MissionExports* (*)(const HostServices*)>(FindExport(module_, "GetMisnAPI"));
    if (getMisnAPI_ == nullptr) {
        // The destructor does not run when a constructor throws, so the module is closed by hand
        // here.
        CloseModule(module_);
        throw std::runtime_error("mission library " + path + " has no GetMisnAPI");
    }
    // The record must be filled before Bind, which passes its address to the mission.
    services_ = MakeHostServices();
    Bind();
}

MissionLibrary::MissionLibrary(MissionExports* (*getMisnAPI)(const HostServices*))
    : getMisnAPI_(getMisnAPI)
{
    services_ = MakeHostServices();
    Bind();
}

MissionLibrary::~MissionLibrary()
{
    Runtime& rt = RT();
    if (rt.library == this) {
        rt.library = nullptr;
    }
    rt.reports.clear();  // nobody is left to report them to
    if (module_ != nullptr) CloseModule(module_);
}

MissionExports* MissionLibrary::Bind()
{
    Log("> GetMisnAPI()");
    exports_ = getMisnAPI_(&services_);
    return exports_;
}

void MissionLibrary::DeliverReports()
{
    Runtime& rt = RT();
    // The entries called below come back here through Enter. The flag stops that recursion, and
    // reports they add are picked up by the running loop.
    if (rt.depth > 0 || rt.delivering) {
        return;
    }
    rt.delivering = true;
    while (!rt.reports.empty()) {
        const PendingReport report = rt.reports.front();
        rt.reports.pop_front();
        if (report.killed) {
            OnObjectKilled(report.h, 0);
        }
        OnObjectRemoved(report.h);
        // Erased only after the removal entry, so the mission can still look the object up while
        // it is being told.
        rt.world.objects.erase(report.h);
    }
    rt.delivering = false;
}

Handle MissionLibrary::BuildAsHost(const char* odf, TeamNumber team, const Vector& where)
{
    const Handle h = NewObject(odf, team, Placement(where));
    OnObjectCreated(h);
    return h;
}

Handle MissionLibrary::BuildAsHost(const char* odf, TeamNumber team, const char* path)
{
    return BuildAsHost(odf, team, PathPoint(path, 0));
}

void MissionLibrary::RemoveAsHost(Handle h)
{
    // Outside any entry nothing else would send the report; inside one this call returns and the
    // outermost entry sends it.
    Destroy(h, false);
    DeliverReports();
}

KillReply MissionLibrary::Kill(Handle victim, Handle killer, KillEntry entry, bool remove)
{
    const KillReply reply = entry == KillEntry::Object ? OnObjectKilled(victim, killer)
                                                       : OnOccupantKilled(victim, killer);
    // The kill entry has already been called, so the removal is queued as a plain one; a kill
    // would be reported twice otherwise.
    if (remove) {
        RemoveAsHost(victim);
    }
    return reply;
}

bool MissionLibrary::PlayerJoins(TeamNumber team, bool giveVehicle, const char* name)
{
    WorldState& world = RT().world;
    // The count grows before the entry runs, and also when the team has no state; only the name
    // needs one.
    world.players = AddSat(world.players, 1);
    if (TeamState* state = Team(team); state != nullptr && name != nullptr) {
        state->playerName = name;
    }
    return OnPlayerJoined(world.players, team, giveVehicle);
}

void MissionLibrary::Ticks(int count)
{
    for (int i = 0; i < count; ++i) {
        OnTick();
    }
}

SavedGame MissionLibrary::Save(bool noState)
{
    Runtime& rt = RT();
    SavedGame game;
    game.world = rt.world;
    // Objects whose removal is still unreported are left out of the copy: Load empties the report
    // queue, so nothing would erase them later.
    std::erase_if(game.world.objects, [](const auto& entry) { return !entry.second.around; });
    rt.written.clear();
    rt.writing = true;
    game.saveResult = SaveState(noState);
    rt.writing = false;
    game.records = std::move(rt.written);
    rt.written.clear();
    return game;
}

LoadResult MissionLibrary::Load(const SavedGame& game, bool noState)
{
    Runtime& rt = RT();
    rt.loadMap.clear();
    // The map must be empty and the generation new for each load. Saved handle 100007 becomes
    // 200007 in the second load.
    rt.world = Renumbered(game.world, ++rt.loadGeneration, rt.loadMap);
    RenumberScriptedObjects(rt.loadGeneration);
    // Pending reports carry handles from before the load, which the renumbered world no longer
    // uses.
    rt.reports.clear();
    rt.toRead = game.records;
    rt.readPos = 0;
    rt.reading = true;
    LoadResult result;
    result.loadState = LoadState(noState);
    rt.reading = false;
    rt.toRead.clear();
    // Runs with the record stream closed but the handle map still filled, since relinking needs
    // it.
    result.relinkHandles = RelinkHandles(noState);
    return result;
}

}  // namespace standin
