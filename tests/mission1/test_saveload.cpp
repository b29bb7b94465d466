// test_saveload.cpp -- mission 1 saved at telling moments (a carryall landing, a capture under
// way, a worm strike), loaded into a freshly opened library and played on: from the load on,
// the host sees what it sees in a run that was never saved.
#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "mission1_map.h"

namespace qvtest {
namespace {

// One mission-1 session on the default map, with the mission's clock counted alongside.
class Session {
public:
    // A fresh start: a new world, the map, the library opened and entry 1.
    Session()
    {
        standin::Reset();
        LayMission1Map();
        library_ = std::make_unique<standin::MissionLibrary>(QV_M1_LIBRARY);
        library_->OnMissionStart();
    }

    // A saved game loaded into a freshly opened library; the world comes only from the save.
    explicit Session(const standin::SavedGame& game)
    {
        standin::Reset();
        library_ = std::make_unique<standin::MissionLibrary>(QV_M1_LIBRARY);
        library_->Load(game);
        clock_ = DecodeSnapshot(game.records).ints[M1_INT(tick)];
    }

    standin::MissionLibrary& Library() { return *library_; }

    void RunTo(int tick)
    {
        for (; clock_ < tick; ++clock_) library_->OnTick();
    }

    // The mission's blocks now; the save's own journal lines are taken out again.
    Snapshot Fields()
    {
        const std::size_t kept = standin::Journal().size();
        const Snapshot snapshot = DecodeSnapshot(library_->Save().records);
        standin::TruncateJournal(kept);
        return snapshot;
    }

private:
    std::unique_ptr<standin::MissionLibrary> library_;
    int clock_ = 0;
};

Vector Offset(const char* path, float dx, float dz = 0.0f)
{
    const Vector p = Mission1Point(path);
    return Vector{p.x + dx, p.y, p.z + dz};
}

// The world's object of that handle, standing; null otherwise.
const standin::ObjectState* Standing(const standin::WorldState& world, Handle h)
{
    const auto found = world.objects.find(h);
    return found != world.objects.end() && found->second.around ? &found->second : nullptr;
}

Handle PlayerUnitOf(TeamNumber team)
{
    for (const auto& [h, object] : standin::World().objects) {
        if (object.around && object.userOfTeam == team) return h;
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// The moments to save at, each reached from a fresh start.

// A team-11 refinery: the pass at 300 lands a carryall, the pass at 600 brings the harvester.
void ArrangeCarryallLanding(Session& s)
{
    s.RunTo(1);
    s.Library().BuildAsHost("hbref", 11, Offset("cony5", 200.0f));
}

// An engineer found outside the radius at 61 arms the countdown with 12; inside from 122 on, it
// counts down once a pass and captures at the twelfth (793).
void ArrangeCapture(Session& s)
{
    s.RunTo(1);
    const Handle engineer = s.Library().BuildAsHost("sveng", 1, Offset("cony6", 100.0f));
    s.RunTo(62);
    standin::MoveTo(engineer, Offset("cony6", 10.0f));
}

// The same with a starting roster in the session: the player who joins after the load gets it.
void ArrangeCaptureWithRoster(Session& s)
{
    standin::WorldState& world = standin::World();
    world.stringVars["network.session.svar6"] = "1";
    world.stringVars["network.stratstarting.entry0"] = "svtank";
    world.stringVars["network.stratstarting.entry1"] = "svscout";
    world.intVars["network.session.ivar7"] = 3;
    ArrangeCapture(s);
}

// The worm alone on open sand with a tank 20 from it: the worm sign at 328, the strike at 369,
// then one step of the sequence every 41 ticks (states 3, 4, 5, 6 from 410, 451, 492, 533).
constexpr Vector kWormGround{-2500.0f, 0.0f, 2500.0f};
constexpr Vector kPreyGround{-2480.0f, 0.0f, 2500.0f};

void ArrangeWormStrike(Session& s)
{
    s.RunTo(1);
    standin::World().floorHeight = 7.0f;  // the strike position differs from the victim's
    standin::MoveTo(s.Fields().handles[M1_HANDLE(worm) + 1], kWormGround);
    standin::Place("ovtank", 7, kPreyGround);
}

struct SavePoint;
using SaveCheck = void (*)(const SavePoint&, const Snapshot&, const standin::WorldState&);

struct SavePoint {
    const char* name;
    void (*arrange)(Session&);
    int saveTick;
    SaveCheck expectAtSave;  // the mission really is in the intended state
    int expected;            // the capture countdown or the worm state looked for
    const char* afterLoad;   // a line the played-on stretch must hold
};

void ExpectLanding(const SavePoint&, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_TRUE(s.bools[M1_BOOL(carryallLanding) + 1]);
    const standin::ObjectState* carryall = Standing(world, s.handles[M1_HANDLE(deliveryCarryall) + 1]);
    ASSERT_NE(carryall, nullptr);
    EXPECT_EQ(carryall->odf, "hvcarryl");
    EXPECT_EQ(Standing(world, s.handles[M1_HANDLE(allyHarvester) + 1]), nullptr);
}

void ExpectCaptureUnderWay(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M1_INT(captureCountdown)], point.expected);
    const standin::ObjectState* engineer = Standing(world, s.handles[M1_HANDLE(engineer)]);
    ASSERT_NE(engineer, nullptr);
    EXPECT_EQ(engineer->odf, "sveng");
    const Vector yard = Mission1Point("cony6");
    EXPECT_LE(std::hypot(engineer->placement.posit.x - yard.x, engineer->placement.posit.z - yard.z), 50.0);
    EXPECT_NE(Standing(world, s.handles[M1_HANDLE(enemyConYard)]), nullptr);
    EXPECT_EQ(s.handles[M1_HANDLE(playerConYard)], 0);
}

void ExpectWormStrike(const SavePoint& point, const Snapshot& s, const standin::WorldState& world)
{
    EXPECT_EQ(s.ints[M1_INT(wormState) + 1], point.expected);
    EXPECT_TRUE(s.bools[M1_BOOL(wormActive)]);
    const standin::ObjectState* strike = Standing(world, s.handles[M1_HANDLE(wormStrike) + 1]);
    ASSERT_NE(strike, nullptr);
    EXPECT_EQ(strike->odf, "worm4");
    EXPECT_EQ(strike->placement.posit.x, kPreyGround.x);
    EXPECT_EQ(strike->placement.posit.y, 7.0f);
}

// The explosions still to come go off at the strike, not at the origin.
constexpr const char* kStrikeExplosion = "BuildObject(\"sandexpl\", 15, (-2480, 7, 2500))";

const SavePoint kSavePoints[] = {
    {"CarryallLanding", ArrangeCarryallLanding, 450, ExpectLanding, 0,
     "AddToMessagesBox(\"2. build harvester\")"},
    {"CaptureCountdown", ArrangeCapture, 330, ExpectCaptureUnderWay, 8,
     "BuildObject(\"obcony\", 1, \"cony6\")"},
    {"CaptureWithStartingRoster", ArrangeCaptureWithRoster, 330, ExpectCaptureUnderWay, 8,
     "BuildObject(\"svscout\", 2, "},
    {"WormSwallowed", ArrangeWormStrike, 380, ExpectWormStrike, 2, kStrikeExplosion},
    {"WormExploding1", ArrangeWormStrike, 420, ExpectWormStrike, 3, kStrikeExplosion},
    {"WormExploding2", ArrangeWormStrike, 460, ExpectWormStrike, 4, kStrikeExplosion},
    {"WormExploding3", ArrangeWormStrike, 500, ExpectWormStrike, 5, kStrikeExplosion},
};

void PrintTo(const SavePoint& point, std::ostream* out)
{
    *out << point.name << " at tick " << point.saveTick;
}

// ---------------------------------------------------------------------------------------------
// The stretch played after the save point, the same in both runs: scripted wave draws, the
// local player's unit killed, a second player joining, then on past the next attack wave.
constexpr int kPlayOnTicks = 1200;

void PlayOn(Session& s, int from)
{
    standin::QueueRandom({0.99f, 0.0f, 0.5f, 0.75f, 0.25f, 0.6f});
    s.RunTo(from + 40);
    const Handle unit = PlayerUnitOf(1);
    ASSERT_NE(unit, 0);
    s.Library().Kill(unit, 0);
    s.RunTo(from + 90);
    s.Library().PlayerJoins(2, true, "Player2");
    s.RunTo(from + kPlayOnTicks);
}

// Handles of objects gone before the save: the host converts them to 0 on loading, so a run that
// was never saved names them where a loaded one names no object.
std::set<Handle> GoneBefore(const standin::WorldState& world)
{
    std::set<Handle> gone;
    for (Handle h = 1; h < world.nextHandle; ++h) {
        if (Standing(world, h) == nullptr) gone.insert(h);
    }
    return gone;
}

std::vector<std::string> WithGoneAsZero(const std::vector<std::string>& lines, const std::set<Handle>& gone)
{
    static const std::regex handle("#([0-9]{1,9})");
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string text;
        std::size_t last = 0;
        for (auto m = std::sregex_iterator(line.begin(), line.end(), handle); m != std::sregex_iterator(); ++m) {
            text.append(line, last, std::size_t(m->position()) - last);
            text += gone.count(Handle(std::stol((*m)[1].str()))) != 0 ? "#0" : m->str();
            last = std::size_t(m->position() + m->length());
        }
        out.push_back(text + line.substr(last));
    }
    return out;
}

::testing::AssertionResult SameLines(const std::vector<std::string>& neverSaved,
                                     const std::vector<std::string>& loaded)
{
    const std::size_t common = std::min(neverSaved.size(), loaded.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (neverSaved[i] == loaded[i]) continue;
        ::testing::AssertionResult failure = ::testing::AssertionFailure();
        failure << "first difference at line " << i << " of " << neverSaved.size() << "\n";
        for (std::size_t k = i > 3 ? i - 3 : 0; k < i; ++k) failure << "    both:        " << loaded[k] << "\n";
        failure << "    never saved: " << neverSaved[i] << "\n    loaded:      " << loaded[i];
        return failure;
    }
    if (neverSaved.size() != loaded.size()) {
        return ::testing::AssertionFailure() << "never saved: " << neverSaved.size()
                                             << " lines, loaded: " << loaded.size() << " lines";
    }
    return ::testing::AssertionSuccess();
}

std::vector<std::string> HandleLines(const std::vector<Handle>& handles)
{
    std::vector<std::string> lines;
    for (const Handle h : handles) lines.push_back("#" + std::to_string(h));
    return lines;
}

class Mission1SaveLoad : public ::testing::TestWithParam<SavePoint> {};

TEST_P(Mission1SaveLoad, PlaysOnAsARunThatWasNeverSaved)
{
    const SavePoint& point = GetParam();

    // The run that is never saved.
    std::vector<std::string> neverSaved;
    Snapshot neverSavedEnd;
    std::set<Handle> gone;
    {
        Session s;
        point.arrange(s);
        s.RunTo(point.saveTick);
        gone = GoneBefore(standin::World());
        const std::size_t from = standin::Journal().size();
        PlayOn(s, point.saveTick);
        neverSaved.assign(standin::Journal().begin() + std::ptrdiff_t(from), standin::Journal().end());
        neverSavedEnd = s.Fields();
    }

    // The same scenario saved at the moment, loaded afresh and played on alike.
    standin::SavedGame game;
    {
        Session s;
        point.arrange(s);
        s.RunTo(point.saveTick);
        game = s.Library().Save();
    }
    const Snapshot atSave = DecodeSnapshot(game.records);
    ASSERT_EQ(atSave.ints[M1_INT(tick)], point.saveTick);
    point.expectAtSave(point, atSave, game.world);
    if (HasFatalFailure()) return;

    Session loaded(game);
    standin::ClearJournal();
    PlayOn(loaded, point.saveTick);
    const std::vector<std::string> loadedLines = standin::Journal();
    const Snapshot loadedEnd = loaded.Fields();

    EXPECT_FALSE(LinesWith(loadedLines, point.afterLoad).empty()) << "not played after the load: " << point.afterLoad;
    EXPECT_TRUE(LinesWith(loadedLines, "BuildObject(\"sandexpl\", 15, (0, 0, 0))").empty());
    EXPECT_EQ(LinesWith(loadedLines, "GetRandomFloat(4.9) -> 4.851").size(), 1u) << "the scripted wave draw";
    EXPECT_TRUE(SameLines(standin::NormaliseHandles(WithGoneAsZero(neverSaved, gone)),
                          standin::NormaliseHandles(loadedLines)));

    // Both runs end the stretch with the same fields.
    EXPECT_EQ(loadedEnd.ints, neverSavedEnd.ints);
    EXPECT_EQ(loadedEnd.bools, neverSavedEnd.bools);
    EXPECT_EQ(loadedEnd.floats, neverSavedEnd.floats);
    EXPECT_EQ(standin::NormaliseHandles(HandleLines(loadedEnd.handles)),
              standin::NormaliseHandles(WithGoneAsZero(HandleLines(neverSavedEnd.handles), gone)));
}

INSTANTIATE_TEST_SUITE_P(AtTellingMoments, Mission1SaveLoad, ::testing::ValuesIn(kSavePoints),
                         [](const ::testing::TestParamInfo<SavePoint>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvtest
