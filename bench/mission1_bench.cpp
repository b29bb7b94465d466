// mission1_bench.cpp -- an hour of mission 1 on the stand-in host, driven through the library's
// export: the mission's own cost per tick (mean and worst, set-up included) and the host calls
// per tick, with the stand-in's own cost per call measured apart and taken out.
#include "bench_support.h"
#include "mission1_map.h"

namespace {

using bench::TickRecord;
using bench::Timed;

Vector Offset(const char* path, float dx)
{
    return bench::Shifted(qvtest::Mission1Point(path), dx);
}

// The session's events, by tick: refineries for the harvest supply, an engineer who captures
// the Quenar ConYard, players who join, prey for the worm, player units and Quenar units killed.
class Mission1Hour : public bench::HourSession {
public:
    const char* Library() const override { return QV_M1_LIBRARY; }

    std::vector<bench::Milestone> Milestones() const override
    {
        return {{"waves", "GetRandomFloat(4.9)"},
                {"worm_strikes", "BuildObject(\"worm4\""},
                {"captures", "BuildObject(\"obcony\", 1,"}};
    }

    void Lay() override
    {
        qvtest::LayMission1Map();
        engineer_ = 0;
    }

    void ActBeforeTick(standin::MissionLibrary& library, int tick, TickRecord& record) override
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
            Timed(record, [&] { engineer_ = library.BuildAsHost("sveng", 1, Offset("cony6", 100.0f)); });
            return;
        case 200:
            if (standin::Find(engineer_) != nullptr) standin::MoveTo(engineer_, Offset("cony6", 10.0f));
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
        bench::ActRoutinely(
            library, tick, record,
            [&] {
                // Open sand far from the worm's old victim, with a tank next to it, a new spot
                // each time.
                const Vector spot{-2500.0f, 0.0f, 2500.0f - 200.0f * float(tick / 3000)};
                bench::OfferPrey(library, record, "wormmove", spot, "ovtank", 7);
            },
            // Player units of teams 1 to 3 in turn; the oldest Quenar units of team 7.
            [&] { return qvtest::PlayerUnitOf(1 + (tick / 1800) % 3); }, [] { return bench::OldestOfTeam(7); });
    }

private:
    Handle engineer_ = 0;
};

}  // namespace

QV_HOUR_BENCHMARK(Mission1Hour);
