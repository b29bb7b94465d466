// mission3_bench.cpp -- an hour of mission 3 on the stand-in host, driven through the library's
// export: the mission's own cost per tick (mean and worst, set-up included) and the host calls
// per tick, with the stand-in's own cost per call measured apart and taken out.
#include "bench_support.h"
#include "mission3_map.h"

namespace {

using bench::TickRecord;
using bench::Timed;

Vector Offset(const char* path, float dx, float dz = 0.0f)
{
    return bench::Shifted(qvtest::Mission3Point(path), dx, dz);
}

// The Corvane units that the mission files into roles when the host builds them.
constexpr const char* kCorvaneRoles[] = {"avq1", "avq2", "avq3", "avt1", "avt2", "avt3", "avctank",
                                         "avtr1", "avtr2", "avso1", "avso2", "avmtank", "avstank"};

// The session's events, by tick: the opening's snipe, the radar targeted and the MCV phase, the
// commander's fall, the MCV deployed as the players' ConYard, refineries whose carryalls fly the
// harvest cycle, Corvane units the host builds into their roles, a player's maul taken and left,
// players who join, prey for the worm, player units and Corvane units killed. The sky runs by
// itself; the Corvane ConYard stands all hour, so the mission never ends.
class Mission3Hour : public bench::HourSession {
public:
    const char* Library() const override { return QV_M3_LIBRARY; }

    std::vector<bench::Milestone> Milestones() const override
    {
        return {{"waves", "BuildObject(\"avmtanku\""},
                {"worm_strikes", "BuildObject(\"worm4\""},
                {"velmorik_landings", "BuildObject(\"hvleave\""},
                {"corvane_landings", "BuildObject(\"avleave\""},
                {"sky_steps", "IFace_ConsoleCmd(\"sun.angle"}};
    }

    void Lay() override
    {
        qvtest::LayMission3Map();
        // Spice fields beside the harvest units' drop points, for the carryalls to fly to.
        standin::Place("spice", 0, Offset("spice", 0.0f, 100.0f));
        standin::Place("spice", 0, Offset("zk_harv", 100.0f));
        maul_ = 0;
        walker_ = 0;
    }

    void ActBeforeTick(standin::MissionLibrary& library, int tick, TickRecord& record) override
    {
        const Handle player = qvtest::PlayerUnitOf(1);
        switch (tick) {
        case 0:
            Timed(record, [&] { library.OnMissionStart(); });
            return;
        case 10:
            Timed(record, [&] { library.BuildAsHost("hbref", 1, Offset("base1", 200.0f)); });
            Timed(record, [&] { library.BuildAsHost("abref", 6, Offset("abstart1", -200.0f)); });
            return;
        case 100:
            if (const Handle quad = bench::NewestOf("avquad")) {
                Timed(record, [&] { library.Kill(quad, player, standin::KillEntry::Occupant); });
            }
            return;
        case 300:
            standin::World().teams[1].userTarget = bench::NewestOf("aboutpl");
            return;
        case 500:
            if (const Handle commander = bench::NewestOf("ascom")) {
                Timed(record, [&] { library.Kill(commander, player); });
            }
            return;
        case 800:
            if (const Handle mcv = bench::NewestOf("hvmcv")) standin::MoveTo(mcv, qvtest::Mission3Point("aboutp2"));
            if (const Handle radar = bench::NewestOf("aboutpl")) Timed(record, [&] { library.Kill(radar, player); });
            return;
        case 1000:
            // The MCV deploys on its site: the host makes it a ConYard.
            if (standin::ObjectState* mcv = standin::Find(bench::NewestOf("hvmcv"))) mcv->odf = "hbcony";
            return;
        case 3000:
            Timed(record, [&] { library.PlayerJoins(3, true, "Player3"); });
            return;
        case 12000:
            Timed(record, [&] { library.PlayerJoins(4, true, "Player4"); });
            return;
        default:
            break;
        }
        if (tick % 61 == 30) bench::PlayHarvestHost(tick % 610 == 335);
        if (tick % 6000 == 1200) {
            // The Corvane AI rebuilds the roles whose units are gone, and the players a maul.
            for (const char* role : kCorvaneRoles) {
                if (bench::NewestOfTeam(6, role) != 0) continue;
                Timed(record, [&] { library.BuildAsHost(role, 6, Offset("abfac1", -300.0f)); });
            }
            if (standin::Find(maul_) == nullptr || !standin::Find(maul_)->around) {
                Timed(record, [&] { maul_ = library.BuildAsHost("hvmaul", 1, Offset("base1", 300.0f)); });
            }
        } else if (tick % 6000 == 2500) {
            walker_ = player;
            bench::BoardVehicle(1, maul_);
        } else if (tick % 6000 == 4500) {
            bench::BoardVehicle(1, walker_);
        }
        bench::ActRoutinely(
            library, tick, record,
            [&] {
                // Open sand near the zone's centre, a new spot each time.
                const Vector spot{-600.0f + 40.0f * float(tick / 3000), 0.0f, 300.0f};
                bench::OfferPrey(library, record, "wormmove2", spot, "hvtank", 1);
            },
            // Player units of teams 1, 3 and 4 in turn; team 6's newest units.
            [&] {
                constexpr TeamNumber kPlayerTeams[] = {1, 3, 4};
                return qvtest::PlayerUnitOf(kPlayerTeams[(tick / 1800) % 3]);
            },
            [] { return bench::NewestOfTeam(6, "av"); });
    }

private:
    Handle maul_ = 0;
    Handle walker_ = 0;  // the player's unit while the player drives the maul
};

}  // namespace

QV_HOUR_BENCHMARK(Mission3Hour);
