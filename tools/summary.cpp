// summary.cpp -- what a player would have seen at the end of a session: the message box, the
// objective panel, the timer box, the panels shown and the ending.
#include <cstdio>
#include <string>
#include <vector>

#include "session.h"

namespace sim {

namespace {

// A host text on one line: a trailing line break dropped, other breaks shown as \n.
std::string OneLine(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    std::string line;
    for (const char c : text) line += c == '\n' ? std::string("\\n") : std::string(1, c);
    return line;
}

std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(value));
    return text;
}

// Names in order, a run of the same name shown once with its count.
std::string Runs(const std::vector<std::string>& names)
{
    std::string text;
    for (std::size_t i = 0; i < names.size();) {
        std::size_t end = i + 1;
        while (end < names.size() && names[end] == names[i]) ++end;
        if (!text.empty()) text += ", ";
        text += names[i];
        if (end - i > 1) text += " (x" + std::to_string(end - i) + ")";
        i = end;
    }
    return text.empty() ? "none" : text;
}

std::string Seconds(float seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(seconds));
    return text;
}

}  // namespace

void Session::PrintSummary() const
{
    const standin::WorldState& world = standin::World();
    const auto iface = [&](const std::string& name) {
        const auto found = world.ifaceStrings.find(name);
        return found != world.ifaceStrings.end() ? found->second : std::string("-");
    };

    out_ << "==== What the player saw after " << ticks_ << " ticks\n";
    out_ << "Message box:" << (world.messages.empty() ? " empty" : "") << '\n';
    for (const standin::Message& message : world.messages) {
        out_ << "  " << (message.colour ? "[" + Hex(*message.colour) + "] " : "") << OneLine(message.text) << '\n';
    }
    out_ << "Objective panel:\n";
    for (const char* line : {"1", "2", "3"}) {
        out_ << "  " << line << ". " << iface(std::string("befehl.") + line) << " | "
             << iface(std::string("status.") + line) << " | " << iface(std::string("model.") + line) << '\n';
    }
    out_ << "Timer box: " << (world.timerBox.empty() ? "empty" : OneLine(world.timerBox)) << '\n';
    std::vector<std::string> panels(world.activePanels.begin(), world.activePanels.end());
    out_ << "Panels shown: " << Runs(panels) << '\n';
    out_ << "Audio: " << Runs(world.audioMessages) << '\n';

    if (world.gameOvers.empty()) {
        out_ << "Ending: none, the game goes on\n";
        return;
    }
    std::vector<std::string> gameOvers;
    for (const float seconds : world.gameOvers) gameOvers.push_back(Seconds(seconds) + " s");
    std::vector<std::string> endings;
    for (const char* panel : {"win1", "win2", "lostb"}) {
        if (world.activePanels.count(panel) != 0) endings.push_back(panel);
    }
    out_ << "Ending: game over in " << Runs(gameOvers) << "; panels " << Runs(endings) << "; notes "
         << Runs(world.gameOverNotes) << '\n';
}

}  // namespace sim
