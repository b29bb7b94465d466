// runtime.h -- the stand-in host's internals shared by its sources: the world with its journal,
// scripted answers, pending reports and save streams, and the text forms of journal lines.
#pragma once

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "standin.h"

namespace standin::detail {

// A removal to report after the outermost entry returns; a kill reports entry 12 first.
struct PendingReport {
    Handle h;
    bool killed;
};

struct Runtime {
    WorldState world;
    std::vector<std::string> journal;
    std::map<std::string, std::deque<ScriptValue>> scripts;
    std::deque<float> randomFractions;
    MissionLibrary* library = nullptr;  // the library whose entry is running
    int depth = 0;                      // entries running, nested ones included
    bool delivering = false;
    std::deque<PendingReport> reports;
    bool writing = false;  // SaveState runs: Write records
    std::vector<SaveRecord> written;
    bool reading = false;  // LoadState runs: Read consumes records
    std::vector<SaveRecord> toRead;
    std::size_t readPos = 0;
    std::map<Handle, Handle> loadMap;  // saved handle -> restored handle, for ConvertHandles
    int loadGeneration = 0;
    std::vector<std::unique_ptr<char[]>> unterminatedNames;  // every one given out, until Reset
};

Runtime& RT();

// ---------------------------------------------------------------------------------------------
// Journal text: handles #N, floats %g, Vectors (x, y, z), bools true/false, texts quoted.

struct H {
    Handle h;
};
struct Hex {
    std::uint32_t value;
};

std::string Text(int value);
std::string Text(float value);
std::string Text(bool value);
std::string Text(char value);
std::string Text(const char* text);  // quoted and escaped; null prints as null
std::string Text(const std::string& text);
std::string Text(H handle);
std::string Text(Hex value);
std::string Text(const Vector& v);
std::string Text(const Matrix& m);  // its position, as M(x, y, z)

template <typename... Args>
std::string Call(const char* name, const Args&... args)
{
    std::string line = name;
    line += '(';
    const char* separator = "";
    ((line += separator, line += Text(args), separator = ", "), ...);
    static_cast<void>(separator);
    line += ')';
    return line;
}

void Log(std::string line);

template <typename R>
R Logged(const std::string& call, R result)
{
    Log(call + " -> " + Text(result));
    return result;
}

inline Handle LoggedHandle(const std::string& call, Handle result)
{
    Log(call + " -> " + Text(H{result}));
    return result;
}

// ---------------------------------------------------------------------------------------------
// Scripted answers: the next scripted number of a query, if any.
std::optional<double> Scripted(const char* query);

// A scripted number as an integer answer: NaN gives 0, values beyond the type clamp to it.
template <typename I>
I ScriptedInteger(double value)
{
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(std::numeric_limits<I>::min())) return std::numeric_limits<I>::min();
    if (value >= static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

template <typename T, typename Model>
T Answer(const char* query, Model model)
{
    if (const std::optional<double> value = Scripted(query)) {
        if constexpr (std::is_same_v<T, bool>) {
            return *value != 0.0;
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(ScriptedInteger<std::underlying_type_t<T>>(*value));
        } else if constexpr (std::is_integral_v<T>) {
            return ScriptedInteger<T>(*value);
        } else {
            return static_cast<T>(*value);
        }
    }
    return model();
}

// Three scripted numbers make one Vector answer (missing ones count as 0).
template <typename Model>
Vector AnswerVector(const char* query, Model model)
{
    if (const std::optional<double> x = Scripted(query)) {
        const std::optional<double> y = Scripted(query);
        const std::optional<double> z = Scripted(query);
        return Vector{static_cast<float>(*x), static_cast<float>(y.value_or(0.0)),
                      static_cast<float>(z.value_or(0.0))};
    }
    return model();
}

// ---------------------------------------------------------------------------------------------
// The world as the host functions see it.

ObjectState* Live(Handle h);  // an object that is around
ObjectState* Any(Handle h);   // around, or removed and its removal not yet reported
TeamState* Team(TeamNumber team);  // null outside 0..15
bool TeamsAllied(TeamNumber a, TeamNumber b);  // a team is allied with itself
float Distance(const Vector& a, const Vector& b);
Vector PathPoint(const char* path, int point);
Handle NearestEnemy(Handle h);  // nearest object around of a team not allied with h's, not 0
Matrix Placement(const Vector& where);  // unrotated, at where

Handle NewObject(const char* odf, TeamNumber team, const Matrix& where);  // reports nothing
// The one place that decides how a new object is reported: to entry 5 of the library whose
// entry is running, from inside the call that built it.
void ReportCreated(Handle h);
// The object is not around from now on; its removal (after entry 12 for a kill) is reported
// when the outermost entry returns.
void Destroy(Handle h, bool killed);

// A host float as an int, toward zero; NaN gives 0 and values beyond the int range clamp.
int ToInt(float value);

// The number a saved handle takes in load `generation`.
Handle RenumberedHandle(Handle saved, int generation);

// The saved world with every object renumbered for load `generation`; `map` receives each
// saved handle's new number.
WorldState Renumbered(const WorldState& saved, int generation, std::map<Handle, Handle>& map);

// The pending scripted answers that name objects, renumbered for load `generation`.
void RenumberScriptedObjects(int generation);

// The seven HostServices functions at their words, the rest journaling "unused host service".
HostServices MakeHostServices();

// The platform's dynamic libraries.
void* OpenModule(const std::string& path, std::string& error);
void* FindExport(void* module, const char* name);
void CloseModule(void* module);

}  // namespace standin::detail
