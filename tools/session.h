// session.h -- a scenario played on the stand-in host against one mission library: the journal
// printed as it grows, and the summary of what a player saw.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "scenario.h"
#include "standin.h"

namespace sim {

class Session {
public:
    // Starts a fresh stand-in world and opens the library through its export; throws
    // std::runtime_error with the loader's reason when it will not load. The calls of the
    // binding are printed when the play begins.
    Session(const std::string& libraryPath, std::ostream& out, bool printJournal);

    // Plays the steps in order; a step that cannot run throws ScenarioError with its line.
    void Play(const Scenario& scenario);
    void PrintSummary() const;

private:
    void Execute(const Step& step);
    void LoadIntoFreshLibrary();
    Handle Resolve(const std::string& ref, bool noneAllowed) const;
    void PrintJournal();

    std::string libraryPath_;
    std::ostream& out_;
    bool printJournal_;
    std::unique_ptr<standin::MissionLibrary> library_;
    std::map<std::string, Handle> names_;  // the scenario's object names
    std::optional<standin::SavedGame> saved_;
    long long ticks_ = 0;
    const Step* step_ = nullptr;  // the step running, for its errors
    const Scenario* scenario_ = nullptr;
};

}  // namespace sim
