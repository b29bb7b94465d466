// bench_support.cpp -- the hour, the tally of its journal, the stand-in's own cost and the
// counters, for every mission's benchmark.
#include "bench_support.h"

#include <algorithm>
#include <functional>
#include <map>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

double NanosecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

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
void Tally(TickRecord& record, CallKinds& kinds, const std::vector<Milestone>& milestones)
{
    std::map<int, int> counts;
    record.milestones.assign(milestones.size(), 0);
    for (const std::string& line : standin::Journal()) {
        if (line.rfind("> ", 0) == 0) {
            ++(line.ends_with("()") ? record.plainEntries : record.entriesWithArguments);
            record.kills += line.starts_with("> OnObjectKilled(") || line.starts_with("> OnOccupantKilled(");
            continue;
        }
        ++record.hostCalls;
        for (std::size_t m = 0; m < milestones.size(); ++m) record.milestones[m] += line.starts_with(milestones[m].line);
        ++counts[kinds.Intern(line.substr(0, line.find('(')))];
    }
    record.callsByKind.assign(counts.begin(), counts.end());
    ForgetRecords();
}

// An hour from the fresh start, each tick timed inside the entry calls only.
std::vector<TickRecord> PlayHour(HourSession& session, CallKinds& kinds, const std::vector<Milestone>& milestones)
{
    standin::Reset();
    session.Lay();
    standin::MissionLibrary library(session.Library());
    standin::ClearJournal();
    std::vector<TickRecord> ticks(kHourTicks);
    for (int tick = 0; tick < kHourTicks; ++tick) {
        TickRecord& record = ticks[std::size_t(tick)];
        session.ActBeforeTick(library, tick, record);
        Timed(record, [&] { library.OnTick(); });
        Tally(record, kinds, milestones);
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
    // The kinds that make up nearly all of an hour's calls and of the set-up tick in the three
    // missions; the builds come last, as they make the world larger for the searches.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"IsAround", [&] { benchmark::DoNotOptimize(IsAround(a)); }},
        {"GetLocalPlayerTeamNumber", [] { benchmark::DoNotOptimize(GetLocalPlayerTeamNumber()); }},
        {"IFace_ConsoleCmd", [] { IFace_ConsoleCmd("sky.visibilityRange 450", true); }},
        {"DistanceBetween", [&] { benchmark::DoNotOptimize(services.distanceBetween(a, b)); }},
        {"DistanceToPathPoint", [&] { benchmark::DoNotOptimize(services.distanceToPathPoint(a, "rock1", 0)); }},
        {"NearestEnemyOf", [&] { benchmark::DoNotOptimize(services.nearestEnemyOf(a)); }},
        {"NearestTargetOf", [&] { benchmark::DoNotOptimize(services.nearestTargetOf(a)); }},
        {"SetTimerBox", [] { SetTimerBox("Mission Time 00:00:01"); }},
        {"GetPlayerHandle", [] { benchmark::DoNotOptimize(GetPlayerHandle(1)); }},
        {"IFace_SetString", [] { IFace_SetString("status.1", "ongoing"); }},
        {"IFace_SetInteger", [] { IFace_SetInteger("Spice.2", 800); }},
        {"IFace_GetInteger", [] { benchmark::DoNotOptimize(IFace_GetInteger("MCV.health")); }},
        {"Attack", [&] { Attack(a, b, 1); }},
        {"Retreat", [&] { Retreat(a, b, 1); }},
        {"Goto", [&] { Goto(a, b, 1); }},
        {"Follow", [&] { Follow(a, b, 1); }},
        {"Patrol", [&] { Patrol(a, "rock1", 1); }},
        {"GetTeamNum", [&] { benchmark::DoNotOptimize(GetTeamNum(a)); }},
        {"GetTeamSpice", [&] { benchmark::DoNotOptimize(services.getTeamSpice(2)); }},
        {"GetTarget", [&] { benchmark::DoNotOptimize(GetTarget(a)); }},
        {"GetUserTarget", [] { benchmark::DoNotOptimize(GetUserTarget(1)); }},
        {"SetSkill", [&] { SetSkill(a, 3); }},
        {"SetObjectiveOff", [&] { SetObjectiveOff(a); }},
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

}  // namespace

// Every run of the hour makes the same calls, so each tick's figure is its fastest run: what the
// rest of the machine adds to a run is left out. The stand-in's costs are the lowest measured.
void RunHour(benchmark::State& state, HourSession& session)
{
    const std::vector<Milestone> milestones = session.Milestones();
    CallKinds kinds;
    std::vector<TickRecord> best;
    StandinCosts costs;
    for (auto _ : state) {
        std::vector<TickRecord> ticks = PlayHour(session, kinds, milestones);
        state.PauseTiming();
        // The stand-in is measured in the world the hour leaves: the same map and objects.
        standin::MissionLibrary library(session.Library());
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
    std::vector<int> reached(milestones.size(), 0);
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
        for (std::size_t m = 0; m < milestones.size(); ++m) reached[m] += record.milestones[m];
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
    for (std::size_t m = 0; m < milestones.size(); ++m) state.counters[milestones[m].counter] = reached[m];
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

Handle OldestOfTeam(TeamNumber team)
{
    for (const auto& [h, object] : standin::World().objects) {
        if (object.around && object.team == team) return h;
    }
    return 0;
}

Handle NewestOfTeam(TeamNumber team, const std::string& prefix)
{
    const auto& objects = standin::World().objects;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (it->second.around && it->second.team == team && it->second.odf.starts_with(prefix)) return it->first;
    }
    return 0;
}

Handle NewestOf(const std::string& odf)
{
    const auto& objects = standin::World().objects;
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if (it->second.around && it->second.odf == odf) return it->first;
    }
    return 0;
}

Vector Shifted(const Vector& p, float dx, float dz)
{
    return Vector{p.x + dx, p.y, p.z + dz};
}

void OfferPrey(standin::MissionLibrary& library, TickRecord& record, const char* wormOdf, const Vector& spot,
               const char* preyOdf, TeamNumber preyTeam)
{
    const Handle worm = NewestOf(wormOdf);
    if (worm == 0) return;
    standin::MoveTo(worm, spot);
    Timed(record, [&] { library.BuildAsHost(preyOdf, preyTeam, Shifted(spot, 20.0f)); });
}

void PlayHarvestHost(bool finishWork)
{
    auto& objects = standin::World().objects;
    const auto nearestSpice = [&](const Vector& p) {
        Handle nearest = 0;
        float best = 0.0f;
        for (const auto& [h, object] : objects) {
            if (!object.around || object.odf != "spice") continue;
            const Vector& q = object.placement.posit;
            const float d = (q.x - p.x) * (q.x - p.x) + (q.z - p.z) * (q.z - p.z);
            if (nearest == 0 || d < best) {
                nearest = h;
                best = d;
            }
        }
        return nearest;
    };
    constexpr int kWorkDoneCommand = 21;
    for (auto& [h, object] : objects) {
        if (!object.around || object.odf.size() < 2) continue;
        const std::string form = object.odf.substr(1);  // the side's letter left out
        if (form == "vhcar") object.target = nearestSpice(object.placement.posit);
        if (form == "vcarry") object.deployed = true;
        if (form == "vharv" && finishWork) object.command = static_cast<AiCommand>(kWorkDoneCommand);
    }
}

void BoardVehicle(TeamNumber team, Handle vehicle)
{
    standin::ObjectState* target = standin::Find(vehicle);
    if (target == nullptr || !target->around) return;
    if (standin::ObjectState* unit = standin::Find(qvtest::PlayerUnitOf(team))) unit->userOfTeam = -1;
    target->userOfTeam = team;
}

}  // namespace bench
