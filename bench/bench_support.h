// bench_support.h -- what the one-hour mission benchmarks share: an hour of a mission played on
// the stand-in host through the library's export, each tick timed inside its entry calls, the
// journal tallied per tick, the stand-in's own cost per call measured apart and taken out, and
// the figures reported as the benchmark's counters.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "continuity.h"
#include "standin.h"

namespace bench {

constexpr int kHourTicks = 36000;  // ten ticks a second

// A milestone of the hour, to show what it held: the journal lines that begin with `line`,
// counted and reported as the counter `counter`.
struct Milestone {
    const char* counter;
    const char* line;
};

// One tick of the session: the host's acts delivered before it and the tick itself.
struct TickRecord {
    double ns = 0.0;  // inside the entry calls, stand-in included
    int hostCalls = 0;
    int plainEntries = 0;          // entry calls without arguments ("> OnTick()")
    int entriesWithArguments = 0;  // the others, the nested ones included
    std::vector<std::pair<int, int>> callsByKind;  // (kind, count)
    std::vector<int> milestones;   // by the session's milestone
    int kills = 0;                 // kill reports, of objects and of occupants
};

// Runs the host's act, an entry call, and adds its time to the tick's.
template <typename Act>
void Timed(TickRecord& record, Act act)
{
    const auto start = std::chrono::steady_clock::now();
    act();
    record.ns += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The hour of one mission: its map and the host's acts by tick.
class HourSession {
public:
    virtual ~HourSession() = default;
    virtual const char* Library() const = 0;
    virtual std::vector<Milestone> Milestones() const = 0;
    // Lays the map in the fresh stand-in world of a new hour; the session forgets the last one.
    virtual void Lay() = 0;
    // The host's acts before `tick`. Only entry calls are timed (through Timed), not the search
    // of the world for the objects they name.
    virtual void ActBeforeTick(standin::MissionLibrary& library, int tick, TickRecord& record) = 0;
};

// Plays the hour once per benchmark iteration from the fresh start; each tick counts at its
// fastest run, and the stand-in's cost at its lowest measurement.
void RunHour(benchmark::State& state, HourSession& session);

// What every hour does at its regular times, each choice left to the session: `offerPrey()` at
// 1500 ticks past every 3000th, the unit `playerVictim()` names killed without a killer at every
// 1800th tick, and otherwise at every 450th the unit `enemyVictim()` names killed by the local
// team's player unit. A victim of 0 is no kill.
template <class Prey, class PlayerVictim, class EnemyVictim>
void ActRoutinely(standin::MissionLibrary& library, int tick, TickRecord& record, Prey offerPrey,
                  PlayerVictim playerVictim, EnemyVictim enemyVictim);

// The benchmark BM_<Session>: five runs of the hour of the HourSession class `Session`, and the
// program's main.
#define QV_HOUR_BENCHMARK(Session)                                                                 \
    static void BM_##Session(benchmark::State& state)                                              \
    {                                                                                              \
        Session session;                                                                           \
        bench::RunHour(state, session);                                                            \
    }                                                                                              \
    BENCHMARK(BM_##Session)->Unit(benchmark::kMillisecond)->Iterations(5);                         \
    BENCHMARK_MAIN()

// The world as the acts see it.
Handle OldestOfTeam(TeamNumber team);  // the team's object with the lowest handle, or 0
// The team's newest object (highest handle) whose ODF starts with `prefix`, or 0.
Handle NewestOfTeam(TeamNumber team, const std::string& prefix);
Handle NewestOf(const std::string& odf);  // the newest object of that ODF, of any team, or 0
Vector Shifted(const Vector& p, float dx, float dz = 0.0f);

// The stand-in never moves the worm: it is put at `spot`, with prey built next to it by the
// host (a timed entry). Nothing happens when the world has no such worm.
void OfferPrey(standin::MissionLibrary& library, TickRecord& record, const char* wormOdf, const Vector& spot,
               const char* preyOdf, TeamNumber preyTeam);

// The host's side of the carryall harvest cycle, run between the mission's passes: each hcar
// form aims at the nearest "spice" object, each carry has set down at its beacon, and, when
// `finishWork`, each working harvester has finished (its command is the one that ends the work).
// Nothing here is an entry call.
void PlayHarvestHost(bool finishWork);

// A player leaves the unit of `team` for `vehicle` (or back), as the host would record it.
void BoardVehicle(TeamNumber team, Handle vehicle);

template <class Prey, class PlayerVictim, class EnemyVictim>
void ActRoutinely(standin::MissionLibrary& library, int tick, TickRecord& record, Prey offerPrey,
                  PlayerVictim playerVictim, EnemyVictim enemyVictim)
{
    if (tick % 3000 == 1500) {
        offerPrey();
    } else if (tick > 0 && tick % 1800 == 0) {
        if (const Handle unit = playerVictim()) Timed(record, [&] { library.Kill(unit, 0); });
    } else if (tick > 0 && tick % 450 == 0) {
        const Handle killer = qvtest::PlayerUnitOf(1);
        if (const Handle enemy = enemyVictim()) Timed(record, [&] { library.Kill(enemy, killer); });
    }
}

}  // namespace bench
