// mission4_bench.cpp -- an hour of mission 4 on the stand-in host, driven through the library's
// export: the mission's own cost per tick (mean and worst, set-up included) and the host calls
// per tick, with the stand-in's own cost per call measured apart and taken out.
#include <string>

#include "bench_support.h"
#include "mission4_map.h"

namespace {

using bench::TickRecord;
using bench::Timed;

Vector Offset(const char* path, float dx, float dz = 0.0f)
{
    return bench::Shifted(qvtest::Mission4Point(path), dx, dz);
}

// The freighter's jobs in turn, and each job's two stops: where it loads and where it unloads.
// Job n delivers to team n; job 1 fetches from team 3 for the palace.
struct FreighterTrip {
    int job;
    const char* loadAt;
    const char* unloadAt;
};
constexpr FreighterTrip kTrips[] = {
    {2, "carry1", "carry3"}, {3, "carry1", "carry2"}, {4, "carry1", "carry4"}, {1, "carry2", "carry1"}};
constexpr int kTripTicks = 1200;
constexpr int kFirstTrip = 2100;

// The session's events, by tick: an allied MCV built at the palace for each of teams 2 to 4,
// driven to its site and deployed on command, the allied teams set to build and attack with
// their units, the freighter's jobs to every team, the Corvane spice carrier's runs, refineries
// whose carryalls fly the harvest cycle, mauls taken and left by the player, a player who joins,
// prey for the worm in every sand zone in turn, the radar destroyed, player units and Corvane
// units killed. Neither Corvane base falls, so the mission never ends.
class Mission4Hour : public bench::HourSession {
public:
    const char* Library() const override { return QV_M4_LIBRARY; }

    std::vector<bench::Milestone> Milestones() const override
    {
        return {{"waves", "BuildObject(\"avmtanku\", 6, \"stank1\")"},
                {"worm_strikes", "BuildObject(\"worm4\""},
                {"blooms", "BuildObject(\"sp_dravmet\""},
                {"velmorik_landings", "BuildObject(\"hvleave\""},
                {"corvane_landings", "BuildObject(\"avleave\""},
                {"mcv_handovers", "PrintConsoleMessage(\"MCV"},
                {"freighter_deliveries", "IFace_SetString(\"state.5\", \"team"},
                {"carrier_payments", "AddTeamSpice(6,"}};
    }

    void Lay() override
    {
        qvtest::LayMission4Map();
        // Spice fields beside the harvest units' drop points, for the carryalls to fly to.
        standin::Place("spice", 0, Offset("ref1", -100.0f));
        standin::Place("spice", 0, Offset("loadspice", 100.0f));
        freighter_ = 0;
        carrier_ = 0;
        maul_ = 0;
        walker_ = 0;
    }

    void ActBeforeTick(standin::MissionLibrary& library, int tick, TickRecord& record) override
    {
        const Handle player = qvtest::PlayerUnitOf(1);
        const auto build = [&](const char* odf, TeamNumber team, const Vector& where) {
            Handle h = 0;
            Timed(record, [&] { h = library.BuildAsHost(odf, team, where); });
            return h;
        };
        const auto command = [&](const std::string& name) { build(name.c_str(), 1, Offset("pal1", 50.0f)); };
        switch (tick) {
        case 0:
            Timed(record, [&] { library.OnMissionStart(); });
            return;
        case 10:
            build("abref", 6, Offset("abcony", 300.0f));
            carrier_ = build("avspice", 7, Offset("rep6", 10.0f));
            if (standin::ObjectState* carrier = standin::Find(carrier_)) carrier->deployed = true;
            return;
        case 1600:
            command("buildb3");
            return;
        case 1700:
            command("attck4");
            return;
        case 1800:
            command("attck2");
            return;
        case 1900:
            for (int i = 0; i < 2; ++i) {
                build("hvmech", 4, Offset("cony4", 40.0f * float(i)));
                build("hvstank", 3, Offset("cony3", 40.0f * float(i)));
                build("hvctank", 3, Offset("cony3", 40.0f * float(i), 40.0f));
            }
            return;
        case 2000:
            freighter_ = build("hvdrav", 1, qvtest::Mission4Point("carry1"));
            // It sets down wherever it is sent.
            if (standin::ObjectState* freighter = standin::Find(freighter_)) freighter->deployed = true;
            return;
        case 3000:
            Timed(record, [&] { library.PlayerJoins(5, true, "Player5"); });
            return;
        case 4000:
            if (const Handle radar = bench::NewestOf("aboutpl")) Timed(record, [&] { library.Kill(radar, player); });
            return;
        default:
            break;
        }
        // An MCV for each allied team: built, driven to the team's site with the order to deploy,
        // and made a ConYard there by the host.
        if (tick >= 100 && tick < 1600 && tick % 500 == 100) {
            build("hvmcv4", 1, Offset("pal1", 300.0f));
        } else if (tick >= 100 && tick < 1600 && tick % 500 == 200) {
            const TeamNumber team = 2 + tick / 500;
            const std::string site = "cony" + std::to_string(team);
            if (const Handle mcv = bench::NewestOfTeam(team, "hvmcv4")) standin::MoveTo(mcv, Offset(site.c_str(), 10.0f));
            command("mcv" + std::to_string(team));
        } else if (tick >= 100 && tick < 1600 && tick % 500 == 400) {
            const TeamNumber team = 2 + tick / 500;
            if (standin::ObjectState* mcv = standin::Find(bench::NewestOfTeam(team, "hvmcv4"))) mcv->odf = "hbcony";
        }
        if (tick >= kFirstTrip) {
            const FreighterTrip& trip = kTrips[((tick - kFirstTrip) / kTripTicks) % std::size(kTrips)];
            const int at = (tick - kFirstTrip) % kTripTicks;
            if (at == 0) command("carry" + std::to_string(trip.job));
            if (at == 150 && standin::Find(freighter_)) standin::MoveTo(freighter_, qvtest::Mission4Point(trip.loadAt));
            if (at == 600 && standin::Find(freighter_)) standin::MoveTo(freighter_, qvtest::Mission4Point(trip.unloadAt));
        }
        if (standin::Find(carrier_) != nullptr && tick % 600 == 150) standin::MoveTo(carrier_, Offset("loadspice", 10.0f));
        if (standin::Find(carrier_) != nullptr && tick % 600 == 450) standin::MoveTo(carrier_, Offset("rep6", 10.0f));
        if (tick % 61 == 30) bench::PlayHarvestHost(tick % 610 == 335);
        if (tick % 6000 == 2500 && (standin::Find(maul_) == nullptr || !standin::Find(maul_)->around)) {
            maul_ = build("hvmaul", 1, Offset("pal1", -300.0f));
            build("hvmaul", 2, Offset("cony2", 100.0f));
        } else if (tick % 6000 == 2700) {
            walker_ = player;
            bench::BoardVehicle(1, maul_);
        } else if (tick % 6000 == 4700) {
            bench::BoardVehicle(1, walker_);
        }
        bench::ActRoutinely(
            library, tick, record,
            [&] {
                // In every sand zone in turn.
                const std::string zone = "rock" + std::to_string(1 + (tick / 3000) % 7);
                bench::OfferPrey(library, record, "wormmove", Offset(zone.c_str(), 100.0f, 100.0f), "hvtank", 1);
            },
            // Player units of teams 1 and 5 in turn.
            [&] { return qvtest::PlayerUnitOf((tick / 1800) % 2 == 0 ? 1 : 5); },
            [&] {
                // Every other time team 7's newest APC or maul when it has one (never its spice
                // carrier), else team 6's newest unit.
                Handle corvane = 0;
                if ((tick / 450) % 2 == 1) {
                    corvane = bench::NewestOfTeam(7, "avapc");
                    if (corvane == 0) corvane = bench::NewestOfTeam(7, "avmaul");
                }
                return corvane != 0 ? corvane : bench::NewestOfTeam(6, "av");
            });
    }

private:
    Handle freighter_ = 0;
    Handle carrier_ = 0;
    Handle maul_ = 0;
    Handle walker_ = 0;  // the player's unit while the player drives the maul
};

}  // namespace

QV_HOUR_BENCHMARK(Mission4Hour);
