// scenario.cpp -- reading a scenario: words and quoted texts, one command a line, and the checks
// that catch a bad line before the session starts.
#include "scenario.h"

#include <charconv>
#include <climits>
#include <map>
#include <set>
#include <sstream>
#include <utility>

namespace sim {

namespace {

// Turns scenario text into a list of steps, or throws a ScenarioError that names the source and
// the line at the first mistake. ParseScenario walks the lines: SplitWords cuts one into words, a
// Reader hands these out in order, and the Parser fills a Step from them. One Parser serves the
// whole text and remembers the paths, the object names and whether a save was seen. The order of
// lines therefore matters: a path or object must be declared above the line that uses it.
constexpr int kLongestRun = 1000000;  // ticks in one run command: more than a day of play

// The host's queries that answer a float or a position; every other scripted query answers a
// handle, an int, a bool or a letter, and takes a number within the int range.
const std::set<std::string> kFloatQueries = {
    "DistanceBetween", "DistanceToPathPoint", "GetHealth", "GetPosition", "GetPosition2",
    "GetPositionNear", "GetRandomFloat", "GetSafestSpawnpoint", "GetSpawnpoint", "SetAnimation",
    "TerrainFindFloor",
};

// The words of a line; a word that starts with '#' begins a comment. A quoted text is one word,
// with \" \\ and \n inside it.
std::vector<std::string> SplitWords(const std::string& line, const std::string& source, int number,
                                    std::string& command)
{
    std::vector<std::string> words;
    std::size_t start = 0;  // where the command begins and ends, without its comment
    std::size_t end = 0;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // std::getline removes only the line feed, so in a file with CRLF line ends the '\r'
        // reaches this point and has to count as blank.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word would start, so a '#' inside a word, as in a#b, is kept as part
        // of it.
        if (c == '#') break;
        if (words.empty()) start = i;
        std::string word;
        // A quote opens a text only at the start of a word. The text may be empty, and "" still
        // counts as a word.
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < line.size() && !closed) {
                const char q = line[i++];
                if (q == '"') {
                    // A backslash that is the line's last character has nothing to escape; it is
                    // added as it stands, and the text then fails as not closed.
                    closed = true;
                } else if (q == '\\' && i < line.size()) {
                    const char e = line[i++];
                    // Only \n is translated; any other escaped character stands for itself, which
                    // is how \" gets into a text without ending it.
                    word += e == 'n' ? '\n' : e;
                } else {
                    word += q;
                }
            }
            if (!closed) throw ScenarioError(LineError(source, number, "a quoted text is not closed"));
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                word += line[i++];
            }
        }
        words.push_back(std::move(word));
        end = i;
    }
    // For "  run 5  # wait", start is 2 and end is 7, giving "run 5". On a blank or comment line
    // both are still 0 and the command is empty.
    command = line.substr(start, end - start);
    return words;
}

// The words of one line, taken in order, with the line's errors.
class Reader {
public:
    Reader(const std::string& source, int line, std::vector<std::string> words)
        : source_(source), line_(line), words_(std::move(words))
    {
    }

    // Being [[noreturn]] lets functions such as OnOff end with a call to Fail and no return value.
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw ScenarioError(LineError(source_, line_, message));
    }

    bool AtEnd() const { return next_ >= words_.size(); }
    // Valid only after a word has been taken; with next_ at 0 the index would wrap around.
    const std::string& Last() const { return words_[next_ - 1]; }  // the word just taken

    // The reference points into words_, which does not change after construction, so it holds for
    // as long as the Reader lives.
    const std::string& Word(const char* what)
    {
        if (AtEnd()) Fail(std::string("missing ") + what);
        return words_[next_++];
    }

    // The next word when it is `keyword`.
    bool Accept(const char* keyword)
    {
        // A word that does not match stays in place for the next call, which is what makes
        // optional keywords possible.
        if (AtEnd() || words_[next_] != keyword) return false;
        ++next_;
        return true;
    }

    // Looks ahead without taking the word. ParseWhere and the script command use it to choose
    // between a number and a name.
    bool NextIsNumber() const
    {
        double value = 0.0;
        return !AtEnd() && ParsesAs(words_[next_], value);
    }

    // The whole word must be used up: "5.0" stops at the point and fails, and so does "+5", since
    // from_chars takes no plus sign. Reading into a long long lets 3000000000 parse and then fail
    // the range check, so the cast to int loses nothing as long as the limits lie within int.
    int Int(const char* what, long long lowest = -2147483648LL, long long highest = 2147483647LL)
    {
        const std::string& word = Word(what);
        long long value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size()) {
            Fail("bad " + std::string(what) + " \"" + word + "\": not a whole number");
        }
        if (value < lowest || value > highest) {
            Fail("bad " + std::string(what) + " " + word + ": outside " + std::to_string(lowest) +
                 " to " + std::to_string(highest));
        }
        return static_cast<int>(value);
    }

    int Team(const char* what = "team") { return Int(what, 0, kTeamCount - 1); }

    double Number(const char* what)
    {
        const std::string& word = Word(what);
        double value = 0.0;
        if (!ParsesAs(word, value)) Fail("bad " + std::string(what) + " \"" + word + "\": not a number");
        return value;
    }

    bool OnOff()
    {
        const std::string& word = Word("on or off");
        if (word == "on") return true;
        if (word == "off") return false;
        Fail("expected on or off, not \"" + word + "\"");
    }

    void End() const
    {
        if (!AtEnd()) Fail("unexpected \"" + words_[next_] + "\"");
    }

private:
    // from_chars rejects a leading plus sign, so it is skipped here. Words such as "inf" and "nan"
    // do count as numbers, and callers that need a finite value must check for that.
    static bool ParsesAs(const std::string& word, double& value)
    {
        const char* first = word.data();
        if (!word.empty() && word[0] == '+') ++first;
        const auto [end, error] = std::from_chars(first, word.data() + word.size(), value);
        return !word.empty() && error == std::errc() && end == word.data() + word.size();
    }

    // Held by reference: the source string must outlive the Reader.
    const std::string& source_;
    int line_;
    std::vector<std::string> words_;
    std::size_t next_ = 0;
};

// What the lines before the current one declared: the names that later lines may use.
class Parser {
public:
    // Expects a step whose line and command are already set, and returns it with the fields of its
    // command filled in. All words must be used up by then.
    Step Parse(Reader& in, Step step);

private:
    void ParseWhere(Reader& in, Step& step);
    void ParseObject(Reader& in, Step& step);
    void ParseTeamSetting(Reader& in, Step& step);
    void CheckReference(Reader& in, const std::string& ref, bool noneAllowed) const;

    std::set<std::string> paths_;
    std::map<std::string, int> names_;  // object names and labels, with the line that gave them
    // Never cleared, so one save allows any number of later loads.
    bool saved_ = false;
};

void Parser::ParseWhere(Reader& in, Step& step)
{
    // The first word decides: once it reads as a number, y and z must follow. A path whose name
    // reads as a number can be declared but not reached from here.
    if (in.NextIsNumber()) {
        step.where.point.x = static_cast<float>(in.Number("x"));
        step.where.point.y = static_cast<float>(in.Number("y"));
        step.where.point.z = static_cast<float>(in.Number("z"));
        return;
    }
    step.where.path = in.Word("position (x y z or a path)");
    if (paths_.count(step.where.path) == 0) in.Fail("unknown path \"" + step.where.path + "\"");
}

// place|build NAME ODF TEAM WHERE [label LABEL]
void Parser::ParseObject(Reader& in, Step& step)
{
    step.name = in.Word("object name");
    // CheckReference gives "none", "player", "player:T" and "odf:NAME" meanings of their own, so
    // an object with such a name could not be referred to. Any colon is refused, not just these
    // prefixes.
    if (step.name == "none" || step.name == "player" || step.name.find(':') != std::string::npos) {
        in.Fail("\"" + step.name + "\" cannot name an object");
    }
    if (const auto taken = names_.find(step.name); taken != names_.end()) {
        in.Fail("the name \"" + step.name + "\" is already taken on line " + std::to_string(taken->second));
    }
    names_[step.name] = step.line;
    step.text = in.Word("ODF name");
    step.team = in.Team();
    ParseWhere(in, step);
    if (in.Accept("label")) {
        step.object = in.Word("label");
        names_.emplace(step.object, step.line);
    }
}

// team T race C | name TEXT | group G | commander T | allies FIRST LAST | spawn X Y Z |
// spice N | odf ODF
void Parser::ParseTeamSetting(Reader& in, Step& step)
{
    // The setting's keyword goes into step.name; its value goes into step.text for words and into
    // step.numbers for numbers.
    step.team = in.Team();
    step.name = in.Word("team setting");
    if (step.name == "race") {
        step.text = in.Word("race letter");
        if (step.text.size() != 1) in.Fail("a race is one letter, not \"" + step.text + "\"");
    } else if (step.name == "name" || step.name == "odf") {
        step.text = in.Word(step.name.c_str());
    } else if (step.name == "group" || step.name == "spice") {
        step.numbers = {double(in.Int(step.name.c_str()))};
    } else if (step.name == "commander") {
        step.numbers = {double(in.Team("commander team"))};
    } else if (step.name == "allies") {
        const int first = in.Team("first allied team");
        step.numbers = {double(first), double(in.Team("last allied team"))};
    } else if (step.name == "spawn") {
        // Each Number call takes the next word, so these statements must stay in the order x, y,
        // z.
        const double x = in.Number("x");
        const double y = in.Number("y");
        step.numbers = {x, y, in.Number("z")};
    } else {
        in.Fail("unknown team setting \"" + step.name + "\"");
    }
}

// none (where allowed), player, player:T, odf:NAME, or a name or label of an earlier line.
void Parser::CheckReference(Reader& in, const std::string& ref, bool noneAllowed) const
{
    if (ref == "none") {
        if (!noneAllowed) in.Fail("\"none\" is no object here");
        return;
    }
    if (ref == "player") return;
    if (ref.rfind("player:", 0) == 0) {
        int team = -1;
        // 7 is the length of "player:". In "player:3" the digits run to the end and pass;
        // "player:" has no digits and "player:3x" leaves a letter over, so both fail.
        const char* first = ref.data() + 7;
        const auto [end, error] = std::from_chars(first, ref.data() + ref.size(), team);
        if (error != std::errc() || end != ref.data() + ref.size() || team < 0 || team >= kTeamCount) {
            in.Fail("bad player team in \"" + ref + "\"");
        }
        return;
    }
    if (ref.rfind("odf:", 0) == 0) {
        // 4 is the length of "odf:". Only an empty name is refused; whether an object with that
        // ODF exists is not checked here.
        if (ref.size() == 4) in.Fail("\"odf:\" needs an ODF name");
        return;
    }
    // Names are never taken out of names_, so a name still passes on lines after the object's kill
    // or remove.
    if (names_.count(ref) == 0) in.Fail("unknown object \"" + ref + "\"");
}

Step Parser::Parse(Reader& in, Step step)
{
    // Built once, on the first call. The lookup is case-sensitive.
    static const std::map<std::string, Op> kCommands = {
        {"int", Op::Int},           {"string", Op::String},   {"path", Op::Path},
        {"place", Op::Place},       {"build", Op::Build},     {"script", Op::Script},
        {"random", Op::Random},     {"network", Op::Network}, {"server", Op::Server},
        {"teamplay", Op::Teamplay}, {"players", Op::Players}, {"local", Op::Local},
        {"team", Op::Team},         {"slot", Op::Slot},       {"move", Op::Move},
        {"start", Op::Start},       {"run", Op::Run},         {"kill", Op::Kill},
        {"remove", Op::Remove},     {"join", Op::Join},       {"save", Op::Save},
        {"load", Op::Load},         {"world", Op::World},     {"end", Op::End},
    };
    const std::string& command = in.Word("command");
    const auto found = kCommands.find(command);
    if (found == kCommands.end()) in.Fail("unknown command \"" + command + "\"");
    step.op = found->second;

    switch (step.op) {
    case Op::Int:  // int NAME VALUE
        step.name = in.Word("variable name");
        // A double holds every 32-bit int exactly, so ints can share step.numbers with real
        // values.
        step.numbers = {double(in.Int("value"))};
        break;
    case Op::String:  // string NAME TEXT
        step.name = in.Word("variable name");
        step.text = in.Word("text");
        break;
    case Op::Path:  // path NAME X Y Z [X Y Z ...]
        step.name = in.Word("path name");
        // Points are read in threes, so "path a 1 2 3 4" fails with a missing y.
        while (!in.AtEnd()) {
            step.numbers.push_back(in.Number("x"));
            step.numbers.push_back(in.Number("y"));
            step.numbers.push_back(in.Number("z"));
        }
        if (step.numbers.empty()) in.Fail("a path needs at least one point");
        paths_.insert(step.name);
        break;
    case Op::Place:
    case Op::Build:
        ParseObject(in, step);
        break;
    case Op::Script:  // script QUERY ANSWER [ANSWER ...], each a number or an object
        step.name = in.Word("query name");
        // The body runs before the test for the end, so a script line without an answer fails with
        // "missing answer".
        do {
            if (in.NextIsNumber()) {
                const double answer = in.Number("answer");
                // The range test is negated as a whole because every comparison with NaN is false:
                // written this way, "nan" is refused along with numbers that are too large. A
                // fraction within the range passes.
                if (kFloatQueries.count(step.name) == 0 && !(answer >= INT_MIN && answer <= INT_MAX)) {
                    in.Fail("an answer of " + step.name + " must lie within the int range, not " + in.Last());
                }
                step.numbers.push_back(answer);
                step.answers.emplace_back();
            } else {
                // Both vectors grow by one for each answer, so index i means the same answer in
                // each. The answers "5 none" give numbers {5, 0} and answers {"", "none"}; a
                // non-empty string marks an object.
                step.numbers.push_back(0.0);
                step.answers.push_back(in.Word("answer"));
                CheckReference(in, step.answers.back(), true);
            }
        } while (!in.AtEnd());
        break;
    case Op::Random:  // random FRACTION [FRACTION ...]
        // As with script, the first value is compulsory and the rest are optional.
        do {
            step.numbers.push_back(in.Number("fraction"));
        } while (!in.AtEnd());
        break;
    case Op::Network:
    case Op::Server:
    case Op::Teamplay:
        step.flag = in.OnOff();
        break;
    case Op::Players:  // players N
        step.numbers = {double(in.Int("player count", 0))};
        break;
    case Op::Local:  // local TEAM
        // Read with Int and not Team, as in join, so numbers outside the range of teams are
        // accepted too.
        step.team = in.Int("team");
        break;
    case Op::Team:
        ParseTeamSetting(in, step);
        break;
    case Op::Slot:  // slot TEAM SLOT OBJECT
        step.team = in.Team();
        step.numbers = {double(in.Int("slot"))};
        step.object = in.Word("object");
        // "none" is accepted for a slot, whereas move, remove and the victim of a kill must name
        // an object.
        CheckReference(in, step.object, true);
        break;
    case Op::Move:  // move OBJECT WHERE
        step.object = in.Word("object");
        CheckReference(in, step.object, false);
        ParseWhere(in, step);
        break;
    case Op::Run:  // run N
        step.numbers = {double(in.Int("tick count", 0, kLongestRun))};
        break;
    case Op::Kill:  // kill VICTIM by KILLER [occupant] [keep]
        step.object = in.Word("victim");
        CheckReference(in, step.object, false);
        // Word is used here instead of Accept because "by" is compulsory: a line that ends early
        // is reported as missing it.
        if (in.Word("\"by\"") != "by") in.Fail("expected \"by\" after the victim");
        step.other = in.Word("killer");
        CheckReference(in, step.other, true);
        // The order is fixed. In "keep occupant" the first test finds no match, the second takes
        // keep, and End then rejects occupant.
        step.flag = in.Accept("occupant");
        step.keep = in.Accept("keep");
        break;
    case Op::Remove:  // remove OBJECT
        step.object = in.Word("object");
        CheckReference(in, step.object, false);
        break;
    case Op::Join:  // join TEAM [name NAME] [novehicle]
        step.team = in.Int("team");
        if (in.Accept("name")) {
            step.text = in.Word("player name");
            // Tells a join without a name from one whose quoted name is empty, since step.text is
            // empty in both.
            step.named = true;
        }
        step.flag = in.Accept("novehicle");
        break;
    case Op::World:  // world N
        step.numbers = {double(in.Int("world"))};
        break;
    case Op::Save:
        saved_ = true;
        break;
    case Op::Load:
        if (!saved_) in.Fail("load without an earlier save");
        break;
    case Op::Start:
    case Op::End:
        break;
    }
    // The cases leave the switch with break rather than return so that they all pass through this
    // check: "start now" fails here on the extra word.
    in.End();
    return step;
}

}  // namespace

std::string LineError(const std::string& source, int line, const std::string& message)
{
    return source + ", line " + std::to_string(line) + ": " + message;
}

Scenario ParseScenario(const std::string& text, const std::string& source)
{
    Scenario scenario;
    scenario.source = source;
    // Declared outside the loop, because a new Parser for each line would forget the names, paths
    // and save of earlier lines.
    Parser parser;
    std::istringstream lines(text);
    std::string line;
    // The count goes up in the loop header, so lines skipped by continue are counted too and
    // errors give the line's real place in the text.
    for (int number = 1; std::getline(lines, line); ++number) {
        Step step;
        step.line = number;
        std::vector<std::string> words = SplitWords(line, source, number, step.command);
        if (words.empty()) continue;
        Reader in(source, number, std::move(words));
        // An error leaves by exception, so a caller gets either every step or no scenario at all.
        scenario.steps.push_back(parser.Parse(in, std::move(step)));
    }
    return scenario;
}

}  // namespace sim
