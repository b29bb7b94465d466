// journal.cpp -- the stand-in host's journal of calls and the text forms of its lines.
#include <cctype>
#include <cstdio>

#include "runtime.h"

namespace standin {
namespace detail {

// Renders argument and result values as the text that journal lines are made of, and keeps those
// lines in the shared runtime state. Each Text overload handles one kind of value, and the
// composite forms are built from the simpler ones. Log stores a line first and then calls the
// watcher, so the watcher finds that line at the end of the journal. Journal hands out the live
// list by reference, while the filtering functions return copies that later logging leaves alone.
std::string Text(int value)
{
    return std::to_string(value);
}

std::string Text(float value)
{
    char text[32];
    // %g keeps six significant digits, so 0.5 prints as 0.5 and 1e30f as 1e+30; floats that differ
    // only beyond those digits give the same text.
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string Text(bool value)
{
    return value ? "true" : "false";
}

std::string Text(char value)
{
    const unsigned char c = static_cast<unsigned char>(value);
    // The quote and the backslash take the hex form too, so a single quote prints as '\x27' and
    // cannot be taken for the closing one.
    if (std::isprint(c) && value != '\'' && value != '\\') {
        return std::string("'") + value + "'";
    }
    char text[16];
    std::snprintf(text, sizeof text, "'\\x%02X'", unsigned(c));
    return text;
}

std::string Text(const std::string& text)
{
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
        case '\n': quoted += "\\n"; break;
        case '\r': quoted += "\\r"; break;
        case '\t': quoted += "\\t"; break;
        case '"': quoted += "\\\""; break;
        case '\\': quoted += "\\\\"; break;
        default:
            if (std::isprint(static_cast<unsigned char>(c))) {
                quoted += c;
            } else {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\x%02X", unsigned(static_cast<unsigned char>(c)));
                quoted += escaped;
            }
        }
    }
    return quoted + "\"";
}

std::string Text(const char* text)
{
    // A std::string must not be built from null, hence the test first. The bare word also stays
    // distinct from the quoted text "null".
    return text != nullptr ? Text(std::string(text)) : "null";
}

std::string Text(H handle)
{
    return "#" + std::to_string(handle.h);
}

std::string Text(Hex value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", unsigned(value.value));
    return text;
}

std::string Text(const Vector& v)
{
    return "(" + Text(v.x) + ", " + Text(v.y) + ", " + Text(v.z) + ")";
}

std::string Text(const Matrix& m)
{
    return "M" + Text(m.posit);
}

namespace {
void (*g_journalWatch)() = nullptr;
}  // namespace

void Log(std::string line)
{
    RT().journal.push_back(std::move(line));
    if (g_journalWatch != nullptr) g_journalWatch();
}

}  // namespace detail

void WatchJournal(void (*watch)())
{
    detail::g_journalWatch = watch;
}

const std::vector<std::string>& Journal()
{
    return detail::RT().journal;
}

void ClearJournal()
{
    detail::RT().journal.clear();
}

void TruncateJournal(std::size_t size)
{
    std::vector<std::string>& journal = detail::RT().journal;
    // Only ever shrinks: resize with a larger size would pad the journal with empty lines.
    if (journal.size() > size) journal.resize(size);
}

std::vector<std::string> JournalWith(std::string_view text)
{
    std::vector<std::string> lines;
    for (const std::string& line : Journal()) {
        if (line.find(text) != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> JournalEntries()
{
    std::vector<std::string> lines;
    for (const std::string& line : Journal()) {
        if (line.starts_with("> ")) {
            lines.push_back(line);
        }
    }
    return lines;
}

int JournalFind(std::string_view text, std::size_t from)
{
    const auto& lines = Journal();
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) {
            return int(i);
        }
    }
    return -1;
}

// Copies each line character by character and reduces the digits that follow a '#'. With a stride
// of 100000, "#200007" becomes "#7"; a '#' without digits stays as it is.
std::vector<std::string> NormaliseHandles(const std::vector<std::string>& lines)
{
    std::vector<std::string> normalised;
    normalised.reserve(lines.size());
    for (const std::string& line : lines) {
        std::string out;
        for (std::size_t i = 0; i < line.size();) {
            out += line[i];
            if (line[i++] != '#') {
                continue;
            }
            std::size_t end = i;
            long long number = 0;
            // Eighteen digits always fit a long long. Digits beyond them are copied unchanged by
            // the outer loop.
            while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end])) &&
                   end - i < 18) {
                number = number * 10 + (line[end++] - '0');
            }
            if (end > i) {
                out += std::to_string(number % kLoadStride);
                i = end;
            }
        }
        normalised.push_back(std::move(out));
    }
    return normalised;
}

}  // namespace standin
