// scenario.h -- the session runner's scenario: one command a line, parsed and checked before
// anything runs.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "host.h"

namespace sim {

// A scenario that cannot be read or played; the message carries its source and line.
class ScenarioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class Op {
    // The world and the session.
    Int, String, Path, Place, Build, Script, Random, Network, Server, Teamplay, Players, Local,
    Team, Slot, Move,
    // The timeline.
    Start, Run, Kill, Remove, Join, Save, Load, World, End,
};

// A position: point 0 of a path of the scenario, or three coordinates.
struct Where {
    std::string path;  // empty: the point
    Vector point{};
};

struct Step {
    int line = 0;
    std::string command;  // the line as written, without its comment
    Op op = Op::Run;
    std::string name;     // variable, path, query, object name or team setting
    std::string text;     // value, ODF name, label or player name
    std::vector<double> numbers;
    std::vector<std::string> answers;  // scripted answers: an object reference, or empty for the number
    Where where;
    std::string object;   // object references: the victim, the moved object, the slot's object
    std::string other;    // the killer
    int team = 0;
    bool flag = false;    // on/off; the occupant entry; a join without vehicle
    bool keep = false;    // a killed object stays in the world
    bool named = false;   // a joining player has a name
};

struct Scenario {
    std::string source;  // the file name, or the name of a built-in session
    std::vector<Step> steps;
};

// Reads a scenario from its text; throws ScenarioError naming `source` and the line.
Scenario ParseScenario(const std::string& text, const std::string& source);

// The message of an error on a line of a scenario.
std::string LineError(const std::string& source, int line, const std::string& message);

}  // namespace sim
