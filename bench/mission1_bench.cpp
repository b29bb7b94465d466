// mission1_bench.cpp -- an hour of mission 1 on the stand-in host, driven through the library's
// export: the mission's own cost per tick (mean and worst, set-up included) and the host calls
// per tick, with the stand-in's own cost per call measured apart and taken out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "mission1_map.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kHourTicks = 36000;  // ten ticks a second

double NanosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// One tick of the session: the host's acts delivered before it and the tick itself.
struct TickRecord {
    double ns = 0.0;  // inside the entry calls, stand-in included
    int hostCalls = 0;
    int plainEntries = 0;     // entry calls without arguments ("> OnTick()")
    int entriesWithArguments = 0;  // the others, the nested ones included
    std::vector<std::pair<int, int>> callsByKind;  // (kind, count)
    int waves = 0;         // the session's milestones, to show what the hour held
    int wormStrikes = 0;
    int captures = 0;
    int kills = 0;
};

// Host calls by the name of the function, as the journal writes them.
class CallKinds {
public:
    int Intern(const std::string& name)
    {
        const auto [it, added] = ids_.try_emplace(name, int(names_.size()));
        if (added) names_.push_back(name);
        return it->second;
    }
    const std::vector<std::string>& Names() const { return names_; }

private:
    std::map<std::string, int> ids_;
    std::vector<std::string> names_;
};

// Empties the journal and the stand-in's write-only records of messages and commands, which
// nothing reads back: growing them over an hour costs the stand-in, not the mission.
void ForgetRecords()
{
    standin::ClearJournal();
    standin::WorldState& world = standin::World();
    world.consoleCommands.clear();
    world.messages.clear();
    world.consoleLines.clear();
    world.audioMessages.clear();
    world.execFiles.clear();
    world.preloaded.clear();
}

// Tallies the journal of one tick and clears it, so an hour's journal never piles up.
void Tally(TickRecord& record, CallKinds& kinds)
{
    std::map<int, int> counts;
    for (const std::string& line : standin::Journal()) {
        if (line.rfind("> ", 0) == 0) {
            ++(line.ends_with("()") ? record.plainEntries : record.entriesWithArguments);
            record.kills += line.starts_with("> OnObjectKilled(");
            continue;
        }
        ++record.hostCalls;
        record.waves += line.starts_with("GetRandomFloat(4.9)");
        record.wormStrikes += line.starts_with("BuildObject(\"worm4\"");
        record.captures += line.starts_with("BuildObject(\"obcony\", 1,");
        ++counts[kinds.Intern(line.substr(0, line.find('(')))];
    }
    record.callsByKind.assign(counts.begin(), counts.end());
    ForgetRecords();
}

Handle UnitOfTeam(TeamNumber team)
{
    for (const auto& [h, object] : standin::World().objects) {
        if (object.around && object.userOfTeam == team) return h;
    }
    return 0;
}

Handle OldestOfTeam(TeamNumber team)
{
    for (const auto& [h, object] : standin::World().objects) {
        if (object.around && object.team == team) return h;
    }
    return 0;
}

Vector Offset(const char* path, float dx)
{
    const Vector p = qvtest::Mission1Point(path);
    return Vector{p.x + dx, p.y, p.z};
}

// Runs the host's act, an entry call, and adds its time to the tick's.
template <typename Act>
void Timed(TickRecord& record, Act act)
{
    const Clock::time_point start = Clock::now();
    act();
    record.ns += NanosecondsSince(start);
}

// The session's events, by tick: refineries for the harvest supply, an engineer who captures
// the Quenar ConYard, players who join, prey for the worm, player units and Quenar units killed.
// Only the entry calls are timed, not the search of the world for the objects they name.
void ActBeforeTick(standin::MissionLibrary& library, int tick, TickRecord& record, Handle& engineer)
{
    switch (tick) {
    case 0:
        Timed(record, [&] { library.OnMissionStart(); });
        return;
    case 10:
        Timed(record, [&] { library.BuildAsHost("hbref", 11, Offset("cony5", 200.0f)); });
        Timed(record, [&] { library.BuildAsHost("obref", 1, Offset("bar5", 300.0f)); });
        return;
    case 100:
        Timed(record, [&] { engineer = library.BuildAsHost("sveng", 1, Offset("cony6", 100.0f)); });
        return;
    case 200:
        if (standin::Find(engineer) != nullptr) standin::MoveTo(engineer, Offset("cony6", 10.0f));
        return;
    case 3000:
        Timed(record, [&] { library.PlayerJoins(2, true, "Player2"); });
        return;
    case 12000:
        Timed(record, [&] { library.PlayerJoins(3, true, "Player3"); });
        return;
    default:
        break;
    }
    if (tick % 3000 == 1500) {
        // The stand-in never moves the worm: it is put on open sand, far from its old victim,
        // with a tank next to it, a new spot each time.
        for (const auto& [h, object] : standin::World().objects) {
            if (!object.around || object.odf != "wormmove") continue;
            const Vector spot{-2500.0f, 0.0f, 2500.0f - 200.0f * float(tick / 3000)};
            standin::MoveTo(h, spot);
            Timed(record, [&] { library.BuildAsHost("ovtank", 7, Vector{spot.x + 20.0f, spot.y, spot.z}); });
            break;
        }
    } else if (tick > 0 && tick % 1800 == 0) {
        // Player units of teams 1 to 3 in turn.
        if (const Handle unit = UnitOfTeam(1 + (tick / 1800) % 3)) {
            Timed(record, [&] { library.Kill(unit, 0); });
        }
    } else if (tick > 0 && tick % 450 == 0) {
        const Handle killer = UnitOfTeam(1);
        if (const Handle quenar = OldestOfTeam(7)) Timed(record, [&] { library.Kill(quenar, killer); });
    }
}

// An hour from the fresh start, each tick timed inside the entry calls only.
std::vector<TickRecord> PlayHour(CallKinds& kinds)
{
    standin::Reset();
    qvtest::LayMission1Map();
    standin::MissionLibrary library(QV_M1_LIBRARY);
    standin::ClearJournal();
    std::vector<TickRecord> ticks(kHourTicks);
    Handle engineer = 0;
    for (int tick = 0; tick < kHourTicks; ++tick) {
        TickRecord& record = ticks[std::size_t(tick)];
        ActBeforeTick(library, tick, record, engineer);
        Timed(record, [&] { library.OnTick(); });
        Tally(record, kinds);
    }
    return ticks;
}

// The times above hold the stand-in's work too. This measures its cost per call of each kind
// that comes often, and of an entry that does nothing, with trivial loops in the hour's final
// world; kinds not measured here are taken at the mean of those that are.
struct StandinCosts {
    std::vector<double> nsByKind;
    double entryNs = 0.0;               // an entry without arguments that does nothing
    double entryWithArgumentsNs = 0.0;  // one with an argument
    double meanNs = 0.0;  // per host call, weighted by the hour's calls
};

// The median over rounds, so that a round disturbed by the rest of the machine counts little.
template <typename Call>
double NanosecondsPerCall(Call call)
{
    constexpr int kRounds = 31;
    constexpr int kCallsPerRound = 400;
    std::vector<double> rounds;
    for (int round = 0; round < kRounds; ++round) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kCallsPerRound; ++i) call();
        rounds.push_back(NanosecondsSince(start) / kCallsPerRound);
        ForgetRecords();
    }
    std::nth_element(rounds.begin(), rounds.begin() + kRounds / 2, rounds.end());
    return rounds[kRounds / 2];
}

StandinCosts MeasureStandin(standin::MissionLibrary& library, CallKinds& kinds,
                            const std::vector<TickRecord>& ticks)
{
    Handle a = 0;
    Handle b = 0;
    for (const auto& [h, object] : standin::World().objects) {
        if (!object.around) continue;
        (a == 0 ? a : b) = h;
        if (b != 0) break;
    }
    const HostServices& services = library.Services();
    // The kinds that make up nearly all of an hour's calls and of the set-up tick; the builds
    // come last, as they make the world larger for the searches.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"IsAround", [&] { benchmark::DoNotOptimize(IsAround(a)); }},
        {"GetLocalPlayerTeamNumber", [] { benchmark::DoNotOptimize(GetLocalPlayerTeamNumber()); }},
        {"IFace_ConsoleCmd", [] { IFace_ConsoleCmd("sky.visibilityRange 450", true); }},
        {"DistanceBetween", [&] { benchmark::DoNotOptimize(services.distanceBetween(a, b)); }},
        {"DistanceToPathPoint", [&] { benchmark::DoNotOptimize(services.distanceToPathPoint(a, "rock1", 0)); }},
        {"NearestEnemyOf", [&] { benchmark::DoNotOptimize(services.nearestEnemyOf(a)); }},
        {"SetTimerBox", [] { SetTimerBox("Mission Time 00:00:01"); }},
        {"GetPlayerHandle", [] { benchmark::DoNotOptimize(GetPlayerHandle(1)); }},
        {"IFace_SetString", [] { IFace_SetString("status.1", "ongoing"); }},
        {"Attack", [&] { Attack(a, b, 1); }},
        {"Retreat", [&] { Retreat(a, b, 1); }},
        {"Goto", [&] { Goto(a, b, 1); }},
        {"GetTeamNum", [&] { benchmark::DoNotOptimize(GetTeamNum(a)); }},
        {"SetSkill", [&] { SetSkill(a, 3); }},
        {"IsOdf", [&] {
             char name[32] = {};
             benchmark::DoNotOptimize(IsOdf(a, name));
         }},
        {"PrintConsoleMessage", [] { PrintConsoleMessage("TargetA_0"); }},
        {"BuildObject", [] { benchmark::DoNotOptimize(BuildObject("sandexpl", 15, Vector{0.0f, 0.0f, 0.0f})); }},
    };
    StandinCosts costs;
    costs.nsByKind.assign(kinds.Names().size(), -1.0);
    for (const auto& [name, call] : calls) {
        const int kind = kinds.Intern(name);
        if (std::size_t(kind) >= costs.nsByKind.size()) costs.nsByKind.resize(std::size_t(kind) + 1, -1.0);
        costs.nsByKind[std::size_t(kind)] = NanosecondsPerCall(call);
    }
    // This library holds no mission object: its entries answer at once.
    costs.entryNs = NanosecondsPerCall([&] { library.OnMissionEnd(); });
    costs.entryWithArgumentsNs = NanosecondsPerCall([&] { library.OnHostNotice(0); });

    // The mean over the hour's calls of the measured kinds stands in for the others.
    double measuredNs = 0.0;
    double measuredCalls = 0.0;
    double allCalls = 0.0;
    for (const TickRecord& record : ticks) {
        for (const auto& [kind, count] : record.callsByKind) {
            allCalls += count;
            const double ns = costs.nsByKind[std::size_t(kind)];
            if (ns < 0.0) continue;
            measuredNs += ns * count;
            measuredCalls += count;
        }
    }
    const double fallback = measuredCalls > 0.0 ? measuredNs / measuredCalls : 0.0;
    for (double& ns : costs.nsByKind) {
        if (ns < 0.0) ns = fallback;
    }
    double hourNs = 0.0;
    for (const TickRecord& record : ticks) {
        for (const auto& [kind, count] : record.callsByKind) hourNs += costs.nsByKind[std::size_t(kind)] * count;
    }
    costs.meanNs = allCalls > 0.0 ? hourNs / allCalls : 0.0;
    return costs;
}

double StandinNs(const TickRecord& record, const StandinCosts& costs)
{
    double ns = record.plainEntries * costs.entryNs + record.entriesWithArguments * costs.entryWithArgumentsNs;
    for (const auto& [kind, count] : record.callsByKind) ns += costs.nsByKind[std::size_t(kind)] * count;
    return ns;
}

// Every run of the hour makes the same calls, so each tick's figure is its fastest run: what the
// rest of the machine adds to a run is left out. The stand-in's costs are the lowest measured.
void BM_Mission1Hour(benchmark::State& state)
{
    CallKinds kinds;
    std::vector<TickRecord> best;
    StandinCosts costs;
    for (auto _ : state) {
        std::vector<TickRecord> ticks = PlayHour(kinds);
        state.PauseTiming();
        // The stand-in is measured in the world the hour leaves: the same map and objects.
        standin::MissionLibrary library(QV_M1_LIBRARY);
        const StandinCosts measured = MeasureStandin(library, kinds, ticks);
        if (best.empty()) {
            best = std::move(ticks);
            costs = measured;
        } else {
            for (std::size_t t = 0; t < best.size(); ++t) best[t].ns = std::min(best[t].ns, ticks[t].ns);
            for (std::size_t k = 0; k < costs.nsByKind.size() && k < measured.nsByKind.size(); ++k) {
                costs.nsByKind[k] = std::min(costs.nsByKind[k], measured.nsByKind[k]);
            }
            costs.entryNs = std::min(costs.entryNs, measured.entryNs);
            costs.entryWithArgumentsNs = std::min(costs.entryWithArgumentsNs, measured.entryWithArgumentsNs);
            costs.meanNs = std::min(costs.meanNs, measured.meanNs);
        }
        state.ResumeTiming();
    }

    double tickNs = 0.0;
    double worstTickNs = 0.0;
    double missionNs = 0.0;
    double worstMissionNs = 0.0;
    std::size_t worstTick = 0;
    double worstLaterNs = 0.0;  // after the set-up tick
    std::size_t worstLaterTick = 1;
    double calls = 0.0;
    int maxCalls = 0;
    std::size_t maxCallsTick = 0;
    int maxLaterCalls = 0;
    int waves = 0;
    int wormStrikes = 0;
    int captures = 0;
    int kills = 0;
    for (std::size_t t = 0; t < best.size(); ++t) {
        const TickRecord& record = best[t];
        const double own = record.ns - StandinNs(record, costs);
        tickNs += record.ns;
        missionNs += own;
        calls += record.hostCalls;
        worstTickNs = std::max(worstTickNs, record.ns);
        if (record.hostCalls > maxCalls) {
            maxCalls = record.hostCalls;
            maxCallsTick = t;
        }
        if (own > worstMissionNs) {
            worstMissionNs = own;
            worstTick = t;
        }
        if (t > 0) {
            maxLaterCalls = std::max(maxLaterCalls, record.hostCalls);
            if (own > worstLaterNs) {
                worstLaterNs = own;
                worstLaterTick = t;
            }
        }
        waves += record.waves;
        wormStrikes += record.wormStrikes;
        captures += record.captures;
        kills += record.kills;
    }
    const double ticks = double(best.size());
    state.counters["ticks"] = ticks;
    state.counters["tick_us_mean"] = tickNs / ticks / 1000.0;
    state.counters["tick_us_worst"] = worstTickNs / 1000.0;
    state.counters["mission_us_mean"] = missionNs / ticks / 1000.0;
    state.counters["mission_us_worst"] = worstMissionNs / 1000.0;
    state.counters["worst_tick"] = double(worstTick);
    state.counters["worst_tick_calls"] = best[worstTick].hostCalls;
    state.counters["mission_us_worst_after_setup"] = worstLaterNs / 1000.0;
    state.counters["worst_tick_after_setup"] = double(worstLaterTick);
    state.counters["calls_max_after_setup"] = maxLaterCalls;
    state.counters["waves"] = waves;
    state.counters["worm_strikes"] = wormStrikes;
    state.counters["captures"] = captures;
    state.counters["kills"] = kills;
    state.counters["setup_us"] = best[0].ns / 1000.0;
    state.counters["setup_mission_us"] = (best[0].ns - StandinNs(best[0], costs)) / 1000.0;
    state.counters["calls_mean"] = calls / ticks;
    state.counters["calls_max"] = maxCalls;
    state.counters["calls_max_tick"] = double(maxCallsTick);
    state.counters["standin_ns_per_call"] = costs.meanNs;
    state.counters["standin_ns_per_entry"] = costs.entryNs;
    state.counters["standin_ns_per_entry_with_arguments"] = costs.entryWithArgumentsNs;
}
BENCHMARK(BM_Mission1Hour)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
