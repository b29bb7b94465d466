// session.cpp -- playing a scenario's steps on the stand-in host: the world settings, the host's
// acts reported to the mission, saving and loading into a freshly opened library, and the names
// of objects across the renumbering of a load.
#include "session.h"

#include <exception>
#include <vector>

namespace sim {

namespace {

// Steps that only set up the world print no line of their own in the journal.
bool IsAct(Op op)
{
    switch (op) {
    case Op::Build: case Op::Move: case Op::Start: case Op::Run: case Op::Kill: case Op::Remove:
    case Op::Join: case Op::Save: case Op::Load: case Op::World: case Op::End:
        return true;
    default:
        return false;
    }
}

// The path is looked up when the step runs, so a path step has to come before the step that uses
// it. An unknown path or one without points gives a default Vector instead of an error.
Vector PointOf(const Where& where)
{
    if (where.path.empty()) return where.point;
    const auto& paths = standin::World().paths;
    const auto found = paths.find(where.path);
    return found != paths.end() && !found->second.empty() ? found->second.front() : Vector{};
}

const char* TextOf(bool value)
{
    return value ? "true" : "false";
}

}  // namespace

Session::Session(const std::string& libraryPath, std::ostream& out, bool printJournal)
    : libraryPath_(libraryPath), out_(out), printJournal_(printJournal)
{
    // The reset comes before the library is opened, because the opening already records the
    // binding's calls and a later reset would lose them.
    standin::Reset();
    library_ = std::make_unique<standin::MissionLibrary>(libraryPath_);
}

void Session::Play(const Scenario& scenario)
{
    PrintJournal();  // the binding's calls, held back until the scenario has been read
    // Resolve reads scenario_ and step_ without checking them, so both are set before Execute is
    // called. They only point into the caller's scenario, which must outlive the play.
    scenario_ = &scenario;
    for (const Step& step : scenario.steps) {
        step_ = &step;
        if (printJournal_ && IsAct(step.op)) {
            out_ << "== line " << step.line << ": " << step.command << '\n';
        }
        try {
            Execute(step);
        } catch (const ScenarioError&) {
            // This handler has to stand before the one for std::exception, which ScenarioError
            // also derives from. Otherwise a message that already names its line would get the
            // source and line a second time.
            throw;
        } catch (const std::exception& error) {  // a library that will not open again for a load
            throw ScenarioError(LineError(scenario.source, step.line, error.what()));
        }
        PrintJournal();
    }
    step_ = nullptr;
}

// The lines are printed once and dropped, so a long session keeps no journal in memory.
void Session::PrintJournal()
{
    if (printJournal_) {
        for (const std::string& line : standin::Journal()) out_ << line << '\n';
    }
    // Cleared even when nothing is printed, so a silent session does not pile up lines either.
    standin::ClearJournal();
}

void Session::Execute(const Step& step)
{
    standin::WorldState& world = standin::World();
    // Prints the journal first, so that the calls a step caused stand above the line with its
    // result.
    const auto result = [&](const std::string& text) {
        if (printJournal_) {
            PrintJournal();
            out_ << "== -> " << text << '\n';
        }
    };
    switch (step.op) {
    case Op::Int:
        world.intVars[step.name] = static_cast<int>(step.numbers[0]);
        break;
    case Op::String:
        world.stringVars[step.name] = step.text;
        break;
    case Op::Path: {
        std::vector<Vector> points;
        // Takes the numbers in threes and ignores an incomplete rest: of seven numbers, 0 to 2 and
        // 3 to 5 become points and the last is dropped. Adding to i, rather than subtracting from
        // the unsigned size, keeps an empty list from wrapping around.
        for (std::size_t i = 0; i + 2 < step.numbers.size(); i += 3) {
            points.push_back(Vector{static_cast<float>(step.numbers[i]), static_cast<float>(step.numbers[i + 1]),
                                    static_cast<float>(step.numbers[i + 2])});
        }
        standin::SetPath(step.name, std::move(points));
        break;
    }
    case Op::Place:
        names_[step.name] = standin::Place(step.text.c_str(), step.team, PointOf(step.where), step.object.c_str());
        break;
    case Op::Build: {
        const Handle h = library_->BuildAsHost(step.text.c_str(), step.team, PointOf(step.where));
        // BuildAsHost takes no label, so it is set once the call has returned. If the object is
        // already gone by then, the handle is still stored and Resolve reports the name as no
        // longer in the world.
        if (standin::ObjectState* object = standin::Find(h)) object->label = step.object;
        names_[step.name] = h;
        break;
    }
    case Op::Script:
        for (std::size_t i = 0; i < step.numbers.size(); ++i) {
            // The answers run parallel to the numbers and need an entry for each. A reference is
            // resolved here, not when the answer is used, so its object must already exist; "none"
            // gives handle 0.
            const standin::ScriptValue answer = step.answers[i].empty()
                                                    ? standin::ScriptValue(step.numbers[i])
                                                    : standin::ScriptValue::Object(Resolve(step.answers[i], true));
            standin::Script(step.name, {answer});
        }
        break;
    case Op::Random:
        for (const double value : step.numbers) standin::QueueRandom({static_cast<float>(value)});
        break;
    case Op::Network:
        world.networkOn = step.flag;
        break;
    case Op::Server:
        world.server = step.flag;
        break;
    case Op::Teamplay:
        world.teamplay = step.flag;
        break;
    case Op::Players:
        world.players = static_cast<int>(step.numbers[0]);
        break;
    case Op::Local:
        world.localTeam = step.team;
        break;
    case Op::Team: {
        standin::TeamState& team = world.teams[step.team];
        // The conversion is made only inside the setting that needs it, since settings such as
        // "race" use the text and may have no numbers.
        const auto number = [&](std::size_t i) { return static_cast<int>(step.numbers[i]); };
        if (step.name == "race") team.race = step.text[0];
        if (step.name == "name") team.playerName = step.text;
        if (step.name == "odf") team.playerOdf = step.text;
        if (step.name == "group") team.group = number(0);
        if (step.name == "spice") team.spice = number(0);
        if (step.name == "commander") team.commander = number(0);
        if (step.name == "allies") {
            team.firstAllied = number(0);
            team.lastAllied = number(1);
        }
        if (step.name == "spawn") {
            team.spawnpoint = Vector{static_cast<float>(step.numbers[0]), static_cast<float>(step.numbers[1]),
                                     static_cast<float>(step.numbers[2])};
        }
        break;
    }
    case Op::Slot:
        world.teamSlots[{step.team, static_cast<int>(step.numbers[0])}] = Resolve(step.object, true);
        break;
    case Op::Move:
        standin::MoveTo(Resolve(step.object, false), PointOf(step.where));
        break;
    case Op::Start:
        library_->OnMissionStart();
        break;
    case Op::Run:
        // The journal is printed after each tick, so a long run holds only one tick's lines at a
        // time. ticks_ is not reset by a load, and the summary shows the total.
        for (int i = 0; i < static_cast<int>(step.numbers[0]); ++i) {
            library_->OnTick();
            ++ticks_;
            PrintJournal();
        }
        break;
    case Op::Kill: {
        // The victim must be in the world, while the killer may be "none", which passes handle 0.
        const Handle victim = Resolve(step.object, false);
        const Handle killer = Resolve(step.other, true);
        const KillReply reply = library_->Kill(victim, killer, step.flag ? standin::KillEntry::Occupant
                                                                         : standin::KillEntry::Object,
                                               !step.keep);
        result("KillReply " + std::to_string(reply));
        break;
    }
    case Op::Remove:
        library_->RemoveAsHost(Resolve(step.object, false));
        break;
    case Op::Join: {
        // The flag means a join without vehicle, so it is passed negated. A null pointer stands
        // for no name, which keeps it distinct from a name that is given but empty.
        const bool answer = library_->PlayerJoins(step.team, !step.flag, step.named ? step.text.c_str() : nullptr);
        result(TextOf(answer));
        break;
    }
    case Op::Save:
        // Each save replaces the one before, and a load leaves it in place, so the same save can
        // be loaded again.
        saved_ = library_->Save();
        result(std::string("SaveState ") + TextOf(saved_->saveResult) + ", " +
               std::to_string(saved_->records.size()) + " records");
        break;
    case Op::Load:
        LoadIntoFreshLibrary();
        break;
    case Op::World:
        world.curWorld = static_cast<int>(step.numbers[0]);
        library_->OnWorldSelected(world.curWorld);
        break;
    case Op::End:
        library_->OnMissionEnd();
        break;
    }
}

// The library is closed and opened again, as the game does for a saved game, and every name
// follows its object to the number the load gave it.
void Session::LoadIntoFreshLibrary()
{
    // Closed explicitly first, because the assignment below would build the new library before
    // destroying the old one. The system loader could then hand back the module still in memory,
    // with its old globals.
    library_.reset();
    library_ = std::make_unique<standin::MissionLibrary>(libraryPath_);
    // A save step must have filled saved_ before this.
    const standin::LoadResult loaded = library_->Load(*saved_);

    std::map<Handle, Handle> restored;  // number before the load (mod the stride) -> after
    for (const auto& [handle, object] : standin::World().objects) {
        // A load changes a handle by whole strides, so the remainder identifies the object. With a
        // stride of 1000, say, 1005 and 2005 both give 5, and a name holding 1005 moves to 2005.
        restored[handle % standin::kLoadStride] = handle;
    }
    for (auto& [name, handle] : names_) {
        const auto found = restored.find(handle % standin::kLoadStride);
        // A name whose object did not come back gets 0, which Resolve reports as an error when the
        // name is next used.
        handle = found != restored.end() ? found->second : 0;
    }
    if (printJournal_) {
        PrintJournal();
        out_ << "== -> LoadState " << TextOf(loaded.loadState) << ", RelinkHandles "
             << TextOf(loaded.relinkHandles) << '\n';
    }
}

// none, player (the local team's unit), player:T, odf:NAME (the newest such object), a name
// given in the scenario, or a label.
Handle Session::Resolve(const std::string& ref, bool noneAllowed) const
{
    // Always throws; the Handle return type only lets it stand in return statements and in the
    // conditional expression below.
    const auto fail = [&](const std::string& message) -> Handle {
        throw ScenarioError(LineError(scenario_->source, step_->line, message));
    };
    if (ref == "none" && noneAllowed) return 0;
    const auto& objects = standin::World().objects;
    if (ref == "player" || ref.rfind("player:", 0) == 0) {
        // The team number starts after the seven characters of "player:", so "player:2" gives 2.
        // Text that is not a number makes std::stoi throw, which Play turns into a ScenarioError
        // with the line.
        const int team = ref == "player" ? standin::World().localTeam : std::stoi(ref.substr(7));
        for (const auto& [handle, object] : objects) {
            if (object.around && object.userOfTeam == team) return handle;
        }
        return fail("team " + std::to_string(team) + " has no player unit");
    }
    if (ref.rfind("odf:", 0) == 0) {
        const std::string odf = ref.substr(4);
        Handle newest = 0;
        for (const auto& [handle, object] : objects) {
            // Age is judged by the remainder, so strides added by loads do not count: with a
            // stride of 1000, 1007 is newer than 2005.
            if (object.around && object.odf == odf &&
                (newest == 0 || handle % standin::kLoadStride > newest % standin::kLoadStride)) {
                newest = handle;
            }
        }
        return newest != 0 ? newest : fail("no \"" + odf + "\" object is in the world");
    }
    // Scenario names go before labels. A known name whose object is gone fails here and does not
    // fall through to an object that has the same text as its label.
    if (const auto named = names_.find(ref); named != names_.end()) {
        const standin::ObjectState* object = standin::Find(named->second);
        if (named->second == 0 || object == nullptr || !object->around) {
            return fail("\"" + ref + "\" is no longer in the world");
        }
        return named->second;
    }
    for (const auto& [handle, object] : objects) {
        if (object.around && object.label == ref) return handle;
    }
    return fail("no object labelled \"" + ref + "\" is in the world");
}

}  // namespace sim
