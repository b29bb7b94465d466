// continuity.cpp -- one scenario played straight through and across a save and a load into a
// freshly opened library, and the comparison of the two journals.
#include "continuity.h"

#include <algorithm>
#include <cctype>

namespace qvtest {

// The map has to be laid after the reset, which would wipe it, and before the library starts the
// mission on it. The clock stays at its initial 0.
ContinuitySession::ContinuitySession(const ContinuityMission& mission)
{
    standin::Reset();
    mission.layMap();
    library_ = std::make_unique<standin::MissionLibrary>(mission.library);
    library_->OnMissionStart();
}

ContinuitySession::ContinuitySession(const ContinuityMission& mission, const standin::SavedGame& game)
{
    standin::Reset();
    library_ = std::make_unique<standin::MissionLibrary>(mission.library);
    library_->Load(game);
    // The clock is taken from the saved int block, so RunTo counts on from the save point and not
    // from 0.
    clock_ = DecodeSnapshot(game.records).ints.at(std::size_t(mission.tickIndex));
}

// Stops before the call made with the clock at `tick`; a tick already reached does nothing. The
// clock is counted only here, so ticks run directly through Library() would leave it behind.
void ContinuitySession::RunTo(int tick)
{
    for (; clock_ < tick; ++clock_) library_->OnTick();
}

Snapshot ContinuitySession::Fields()
{
    // The length is noted before the save and the journal cut back to it afterwards; otherwise the
    // lines of the save would show up as part of the scenario.
    const std::size_t kept = standin::Journal().size();
    const Snapshot snapshot = DecodeSnapshot(library_->Save().records);
    standin::TruncateJournal(kept);
    return snapshot;
}

// An object can still be listed with `around` false, and that counts as gone. The pointer leads
// into `world`, so it must not outlive the object's entry there.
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

namespace {

// Looks at each handle from 1 up to the last one given out and keeps those without a standing
// object. Handles given out later are not in the set, so an object built and lost after the save
// keeps its number.
std::set<Handle> GoneBefore(const standin::WorldState& world)
{
    std::set<Handle> gone;
    for (Handle h = 1; h < world.nextHandle; ++h) {
        if (Standing(world, h) == nullptr) gone.insert(h);
    }
    return gone;
}

// Rewrites "#N" to "#0" for each N in `gone`. With 7 gone, "(#7, #12)" becomes "(#0, #12)". It has
// to run before the handles are normalised, since `gone` holds the world's own numbers.
std::vector<std::string> WithGoneAsZero(const std::vector<std::string>& lines, const std::set<Handle>& gone)
{
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string text;
        text.reserve(line.size());
        std::size_t copied = 0;
        for (std::size_t at = line.find('#'); at != std::string::npos; at = line.find('#', at + 1)) {
            // At most nine digits are read, which keeps the number within the range of a long. A
            // '#' without digits, or with a handle not gone, is left as it is and copied along
            // with the text after it.
            std::size_t end = at + 1;
            while (end < line.size() && end - at <= 9 && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
            if (end == at + 1 || gone.count(Handle(std::stol(line.substr(at + 1, end - at - 1)))) == 0) continue;
            text.append(line, copied, at + 1 - copied);
            text += '0';
            copied = end;
        }
        // `copied` is still 0 only when nothing was replaced; otherwise the rest of the line after
        // the last replacement is added.
        out.push_back(copied == 0 ? line : text.append(line, copied, std::string::npos));
    }
    return out;
}

// Writes handles in the journal's "#N" form, so that the handle blocks can go through the same
// replacement and normalising as the journal lines.
std::vector<std::string> HandleLines(const std::vector<Handle>& handles)
{
    std::vector<std::string> lines;
    for (const Handle h : handles) lines.push_back("#" + std::to_string(h));
    return lines;
}

}  // namespace

// `arrange` is played twice from a fresh start, so it must lead to the same state each time. Each
// session lives in its own block and is closed before the next one opens the library.
ContinuityRuns PlayBothWays(const ContinuityMission& mission,
                            const std::function<void(ContinuitySession&)>& arrange, int saveTick,
                            const std::function<void(ContinuitySession&, int from)>& playOn)
{
    ContinuityRuns runs;
    std::set<Handle> gone;
    {
        ContinuitySession s(mission);
        arrange(s);
        s.RunTo(saveTick);
        // Must be read at the save point: objects lost later are still valid handles in the saved
        // game.
        gone = GoneBefore(standin::World());
        // The journal is not cleared in this run, so the part after the save point is cut out by
        // position. `playOn` must therefore not clear or shorten it.
        const std::size_t from = standin::Journal().size();
        playOn(s, saveTick);
        const std::vector<std::string> lines(standin::Journal().begin() + std::ptrdiff_t(from),
                                             standin::Journal().end());
        runs.neverSaved = standin::NormaliseHandles(WithGoneAsZero(lines, gone));
        runs.neverSavedEnd = s.Fields();
    }
    {
        // The scenario is played afresh for the save, so the first run is not saved until its end
        // fields are read.
        ContinuitySession s(mission);
        arrange(s);
        s.RunTo(saveTick);
        runs.game = s.Library().Save();
    }
    {
        ContinuitySession loaded(mission, runs.game);
        // Drops the lines written while loading, so the journal starts at the save point as in the
        // other run.
        standin::ClearJournal();
        playOn(loaded, saveTick);
        runs.loaded = standin::NormaliseHandles(standin::Journal());
        runs.loadedEnd = loaded.Fields();
    }
    // Only this run needs the gone handles set to 0, as the load has already done so in the other.
    runs.neverSavedEndHandles =
        standin::NormaliseHandles(WithGoneAsZero(HandleLines(runs.neverSavedEnd.handles), gone));
    runs.loadedEndHandles = standin::NormaliseHandles(HandleLines(runs.loadedEnd.handles));
    return runs;
}

::testing::AssertionResult SameFieldsAtTheEnd(const ContinuityRuns& runs)
{
    // Names the first block that differs. The handles are compared as normalised text because a
    // load renumbers the objects.
    const auto differ = [](const char* block) {
        return ::testing::AssertionFailure() << "the " << block << " differ at the end";
    };
    if (runs.loadedEnd.ints != runs.neverSavedEnd.ints) return differ("ints");
    if (runs.loadedEnd.bools != runs.neverSavedEnd.bools) return differ("bools");
    if (runs.loadedEnd.floats != runs.neverSavedEnd.floats) return differ("floats");
    if (runs.loadedEndHandles != runs.neverSavedEndHandles) return differ("handles");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult StrikeStandsAt(const standin::WorldState& world, Handle strike, float x, float floor)
{
    const standin::ObjectState* effect = Standing(world, strike);
    if (effect == nullptr) return ::testing::AssertionFailure() << "no strike effect stands";
    if (effect->odf != "worm4") return ::testing::AssertionFailure() << "the strike is a " << effect->odf;
    // Both coordinates are compared exactly, with no tolerance, and z is not checked.
    if (effect->placement.posit.x != x || effect->placement.posit.y != floor) {
        return ::testing::AssertionFailure() << "the strike stands at x " << effect->placement.posit.x
                                             << ", y " << effect->placement.posit.y;
    }
    return ::testing::AssertionSuccess();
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
    // Reached only when the shorter journal is the beginning of the longer one.
    if (neverSaved.size() != loaded.size()) {
        return ::testing::AssertionFailure() << "never saved: " << neverSaved.size()
                                             << " lines, loaded: " << loaded.size() << " lines";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace qvtest
