// main.cpp -- kestrane-sim: plays a scenario, or the library's built-in session, on the stand-in
// host and prints the journal of host calls and what a player saw.
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "builtin.h"
#include "scenario.h"
#include "session.h"

namespace {

constexpr const char* kUsage =
    "usage: kestrane-sim [--summary] LIBRARY [SCENARIO]\n"
    "  Plays SCENARIO, or the library's built-in session, on the stand-in host and prints the\n"
    "  journal of host calls, then what a player saw. --summary prints only the latter.\n";

int Fail(const std::string& message)
{
    std::cerr << "kestrane-sim: " << message << '\n';
    return 1;
}

sim::Scenario ReadScenario(const std::string& library, const std::string& path)
{
    if (path.empty()) {
        const std::string name = std::filesystem::path(library).stem().string();
        const char* text = sim::BuiltinSession(name);
        if (text == nullptr) {
            throw sim::ScenarioError("no built-in session for " + name + "; give a scenario file");
        }
        return sim::ParseScenario(text, "built-in session " + name);
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) throw sim::ScenarioError("cannot open scenario " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return sim::ParseScenario(text.str(), path);
}

}  // namespace

int main(int argc, char** argv)
{
    bool journal = true;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--summary") {
            journal = false;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg.size() > 1 && arg[0] == '-') {
            Fail("unknown option " + arg);
            std::cerr << kUsage;
            return 2;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty() || paths.size() > 2) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        // The library comes first: one that cannot be loaded is reported as such, with the
        // loader's reason, before its built-in session is looked for or a scenario is read.
        sim::Session session(paths[0], std::cout, journal);
        const sim::Scenario scenario = ReadScenario(paths[0], paths.size() > 1 ? paths[1] : "");
        session.Play(scenario);
        session.PrintSummary();
    } catch (const std::exception& error) {
        std::cout.flush();
        return Fail(error.what());
    }
    return 0;
}
