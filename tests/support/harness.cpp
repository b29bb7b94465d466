// harness.cpp -- loading a mission library for a test, snapshots of its fields and the journal
// without them.
#include "harness.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace qvtest {

using standin::SaveRecord;

// Checks the record count and types before handing anything out, so a changed save layout ends in
// an exception and not in shifted fields.
Snapshot DecodeSnapshot(const std::vector<SaveRecord>& records)
{
    // Stream order: roster count, roster entries, then the bool, float, handle and int blocks.
    if (records.empty() || records[0].type != SaveRecord::Type::Int || records[0].count != 1) {
        throw std::runtime_error("a mission save starts with the roster count");
    }
    const int count = records[0].AsInts().at(0);
    // One count record, the entries and four blocks make count + 5, so three entries need 8
    // records. The sign is tested first because a negative count would turn into a huge unsigned
    // number.
    if (count < 0 || records.size() != std::size_t(count) + 5) {
        throw std::runtime_error("a mission save holds the roster entries and four blocks");
    }
    Snapshot snapshot;
    for (int i = 0; i < count; ++i) {
        const SaveRecord& entry = records[std::size_t(i) + 1];
        if (entry.type != SaveRecord::Type::Void) throw std::runtime_error("roster entry expected");
        std::string name(reinterpret_cast<const char*>(entry.bytes.data()), entry.bytes.size());
        // The name ends at the first zero byte; without one the whole entry is taken.
        snapshot.roster.push_back(name.substr(0, name.find('\0')));
    }
    // Block k follows the count and the entries: with three entries the int block, k = 3, is
    // record 7, the last.
    const auto block = [&](int k, SaveRecord::Type type) -> const SaveRecord& {
        const SaveRecord& record = records[std::size_t(count) + 1 + std::size_t(k)];
        if (record.type != type) throw std::runtime_error("a block record is out of order");
        return record;
    };
    snapshot.bools = block(0, SaveRecord::Type::Bool).AsBools();
    snapshot.floats = block(1, SaveRecord::Type::Float).AsFloats();
    // Handles and ints are both saved as Int records, so the type check cannot tell them apart;
    // only their order does.
    snapshot.handles = block(2, SaveRecord::Type::Int).AsInts();
    snapshot.ints = block(3, SaveRecord::Type::Int).AsInts();
    return snapshot;
}

MissionHarness::MissionHarness(const std::string& libraryPath)
    : library_(std::make_unique<standin::MissionLibrary>(libraryPath))
{
}

// The reference points at the one stored snapshot, which the next call overwrites. That includes
// Int, Bool, Float and HandleAt, since each of them takes a new snapshot.
const Snapshot& MissionHarness::Snap()
{
    const std::size_t first = standin::Journal().size();
    const standin::SavedGame game = library_->Save(false);
    // Noted before decoding, so the lines stay hidden even when the decoding throws.
    hidden_.emplace_back(first, standin::Journal().size());
    last_ = DecodeSnapshot(game.records);
    return last_;
}

// %g keeps six significant digits, so 0.1f prints as 0.1 and 1234567 as 1.23457e+06; values that
// differ only beyond that print alike.
std::string JournalFloat(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

namespace {
// Saves the mission, hands `edit` the records and the roster's length, and loads the result.
void LoadEditedRecords(MissionHarness& mission,
                       const std::function<void(std::vector<SaveRecord>& records, std::size_t roster)>& edit)
{
    // This save does not go through Snap(), so the journal lines it writes are not hidden from
    // Calls().
    standin::SavedGame game = mission.Library().Save(false);
    DecodeSnapshot(game.records);  // checks the shape
    // The roster length is passed on because the position of each block depends on it.
    edit(game.records, std::size_t(game.records[0].AsInts()[0]));
    mission.Library().Load(game);
}
}  // namespace

void LoadEdited(MissionHarness& mission,
                const std::function<void(std::vector<int>& ints, std::vector<int>& handles)>& edit)
{
    LoadEditedRecords(mission, [&](std::vector<SaveRecord>& records, std::size_t roster) {
        // After the count and the roster entries come bools at +1, floats at +2, handles at +3 and
        // ints at +4. The callback takes the ints first, the reverse of the record order.
        SaveRecord& handleRecord = records[roster + 3];
        SaveRecord& intRecord = records[roster + 4];
        std::vector<int> handles = handleRecord.AsInts();
        std::vector<int> ints = intRecord.AsInts();
        edit(ints, handles);
        // The callback worked on decoded copies, so they must be written back as new records to
        // reach the load.
        handleRecord = SaveRecord::Ints(handles);
        intRecord = SaveRecord::Ints(ints);
    });
}

void LoadEditedFloats(MissionHarness& mission, const std::function<void(std::vector<float>& floats)>& edit)
{
    LoadEditedRecords(mission, [&](std::vector<SaveRecord>& records, std::size_t roster) {
        std::vector<float> floats = records[roster + 2].AsFloats();
        edit(floats);
        records[roster + 2] = SaveRecord::Floats(floats);
    });
}

std::vector<std::string> MissionHarness::Calls() const
{
    const std::vector<std::string>& journal = standin::Journal();
    std::vector<std::string> lines;
    std::size_t next = 0;
    for (const auto& [first, last] : hidden_) {
        for (std::size_t i = next; i < first && i < journal.size(); ++i) lines.push_back(journal[i]);
        next = last;
    }
    for (std::size_t i = next; i < journal.size(); ++i) lines.push_back(journal[i]);
    return lines;
}

std::vector<std::string> MissionHarness::CallsWith(const std::string& text) const
{
    return LinesWith(Calls(), text);
}

// The hidden ranges are positions in the journal, so they must go with it; left behind, they would
// hide lines of later calls.
void MissionHarness::ClearCalls()
{
    standin::ClearJournal();
    hidden_.clear();
}

// The first entry with the name wins, and `map` serves only for the message.
Vector PointOnMap(const std::vector<MapPoint>& paths, const std::string& path, const char* map)
{
    for (const MapPoint& point : paths) {
        if (path == point.path) return point.where;
    }
    throw std::out_of_range(std::string("the ") + map + " map has no path " + path);
}

// Writes into the current world, so it belongs after a reset; a test that wants another level or
// more players sets them afterwards.
void LaySoloSession()
{
    standin::WorldState& world = standin::World();
    world.intVars["network.session.ivar21"] = 3;
    world.intVars["network.session.ivar14"] = 0;
    world.intVars["network.session.ivar15"] = 0;
    world.teams[1].playerName = "Player1";
    world.players = 1;
    world.localTeam = 1;
    world.networkOn = false;
    world.server = false;
}

// A plain substring search, so an empty text matches each line and a short name also matches
// longer ones unless its closing quote is included.
std::vector<std::string> LinesWith(const std::vector<std::string>& lines, const std::string& text)
{
    std::vector<std::string> found;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
}

::testing::AssertionResult InOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& expected)
{
    // Takes the earliest matching line each time, so an order that exists is not missed. An empty
    // `expected` passes.
    std::size_t at = 0;
    for (const std::string& text : expected) {
        while (at < lines.size() && lines[at].find(text) == std::string::npos) ++at;
        if (at == lines.size()) {
            return ::testing::AssertionFailure() << "not found in order: " << text;
        }
        // Moves past the matched line, so the same text listed twice needs two lines.
        ++at;
    }
    return ::testing::AssertionSuccess();
}

Handle AnsweredHandle(const std::vector<std::string>& lines, const std::string& text, int nth)
{
    for (const std::string& line : LinesWith(lines, text)) {
        // Counts down over the matching lines: nth = 2 skips two and answers from the third.
        if (nth-- > 0) continue;
        // The last arrow in the line is the answer's: "-> #57" gives 57 after its four leading
        // characters are skipped. A line without an arrow gives 0, the same as no line at all.
        const std::size_t arrow = line.rfind("-> #");
        return arrow == std::string::npos ? 0 : Handle(std::stol(line.substr(arrow + 4)));
    }
    return 0;
}

}  // namespace qvtest
