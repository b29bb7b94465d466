// world.cpp -- the stand-in host's world: objects and their class labels, teams, paths, scripted
// answers and random numbers, and the single rule for reporting new and removed objects.
#include <cmath>
#include <limits>
#include <stdexcept>
#include <strings.h>

#include "runtime.h"

namespace standin {
namespace detail {

Runtime& RT()
{
    static Runtime runtime;
    return runtime;
}

ObjectState* Any(Handle h)
{
    auto& objects = RT().world.objects;
    const auto found = objects.find(h);
    return found == objects.end() ? nullptr : &found->second;
}

ObjectState* Live(Handle h)
{
    ObjectState* object = Any(h);
    return object != nullptr && object->around ? object : nullptr;
}

// Doubles as the range check for team numbers: a negative number or one from kTeamCount up gives
// null.
TeamState* Team(TeamNumber team)
{
    return team >= 0 && team < kTeamCount ? &RT().world.teams[team] : nullptr;
}

bool TeamsAllied(TeamNumber a, TeamNumber b)
{
    if (a == b) {
        return true;
    }
    // Both numbers are checked before they index the table; an out-of-range team is allied only
    // with itself.
    return Team(a) != nullptr && Team(b) != nullptr && RT().world.allied[a][b];
}

float Distance(const Vector& a, const Vector& b)
{
    // Widening before the subtraction keeps large coordinates from overflowing float when squared.
    // Offsets of 3, 4 and 0 give 5.
    const double dx = double(a.x) - b.x;
    const double dy = double(a.y) - b.y;
    const double dz = double(a.z) - b.z;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz));
}

Vector PathPoint(const char* path, int point)
{
    if (path == nullptr) {
        return Vector{};
    }
    const auto& paths = RT().world.paths;
    const auto found = paths.find(path);
    if (found == paths.end() || point < 0 || std::size_t(point) >= found->second.size()) {
        return Vector{};
    }
    return found->second[std::size_t(point)];
}

Handle NearestEnemy(Handle h)
{
    const ObjectState* self = Live(h);
    if (self == nullptr) {
        return 0;
    }
    Handle best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& [handle, other] : RT().world.objects) {
        // Objects on team 0 are never picked as enemies, though a searcher on team 0 can still
        // find some.
        if (!other.around || handle == h || other.team == 0 || TeamsAllied(self->team, other.team)) {
            continue;
        }
        const float d = Distance(self->placement.posit, other.placement.posit);
        // The strict comparison keeps the first object met when two are equally near.
        if (d < bestDistance) {
            best = handle;
            bestDistance = d;
        }
    }
    return best;
}

Matrix Placement(const Vector& where)
{
    Matrix m{};
    m.right = Vector{1.0f, 0.0f, 0.0f};
    m.up = Vector{0.0f, 1.0f, 0.0f};
    m.front = Vector{0.0f, 0.0f, 1.0f};
    m.posit = where;
    m.positw = 1.0f;
    return m;
}

Handle NewObject(const char* odf, TeamNumber team, const Matrix& where)
{
    WorldState& world = RT().world;
    const Handle h = world.nextHandle++;
    ObjectState& object = world.objects[h];
    object.handle = h;
    object.odf = odf != nullptr ? odf : "";
    // The label is fixed here, so a later change to the overrides doesn't reach existing objects;
    // the flying flag below depends on it.
    object.classLabel = ClassLabelFor(object.odf);
    object.flying = object.classLabel == "CLASS_ID_CRAFT";
    object.team = team;
    object.placement = where;
    return h;
}

void ReportCreated(Handle h)
{
    if (MissionLibrary* library = RT().library) {
        library->OnObjectCreated(h);
    }
}

void Destroy(Handle h, bool killed)
{
    // Going through Live makes a second call for the same object do nothing, so a removal is
    // queued only once.
    if (ObjectState* object = Live(h)) {
        object->around = false;
        RT().reports.push_back(PendingReport{h, killed});
    }
}

int ToInt(float value)
{
    if (std::isnan(value)) {
        return 0;
    }
    // The limit is 2^31, which float holds exactly, unlike the largest int. Casting an
    // out-of-range float is undefined, so both ends are clamped first; in range, -2.7 becomes -2.
    if (value >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (value <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(value);
}

std::optional<double> Scripted(const char* query)
{
    auto& scripts = RT().scripts;
    const auto found = scripts.find(query);
    // A queue that has run dry counts the same as a query that was never scripted.
    if (found == scripts.end() || found->second.empty()) {
        return std::nullopt;
    }
    const double value = found->second.front().value;
    found->second.pop_front();
    return value;
}

}  // namespace detail

using namespace detail;

void Reset()
{
    // Object pointers and references obtained earlier must not be used after this, since the old
    // world's contents are replaced.
    RT() = Runtime{};
}

WorldState& World()
{
    return RT().world;
}

Handle Place(const char* odf, TeamNumber team, const Vector& where, const char* label)
{
    const Handle h = NewObject(odf, team, Placement(where));
    Object(h).label = label != nullptr ? label : "";
    return h;
}

ObjectState* Find(Handle h)
{
    return Any(h);
}

ObjectState& Object(Handle h)
{
    // Destroyed objects can still be read and changed through this; only an unknown handle throws.
    ObjectState* object = Any(h);
    if (object == nullptr) {
        throw std::out_of_range("the stand-in world has no object #" + std::to_string(h));
    }
    return *object;
}

Vector Position(Handle h)
{
    const ObjectState* object = Any(h);
    return object != nullptr ? object->placement.posit : Vector{};
}

void MoveTo(Handle h, const Vector& where)
{
    Object(h).placement.posit = where;
}

void SetPath(const std::string& name, std::vector<Vector> points)
{
    RT().world.paths[name] = std::move(points);
}

void SetAllied(TeamNumber a, TeamNumber b, bool allied)
{
    if (Team(a) != nullptr && Team(b) != nullptr) {
        // TeamsAllied reads just one direction, so both entries must be kept equal.
        RT().world.allied[a][b] = allied;
        RT().world.allied[b][a] = allied;
    }
}

std::string ClassLabelFor(const std::string& odf)
{
    const auto& overrides = RT().world.classLabels;
    // An override wins over the name lists and the letter rule.
    if (const auto found = overrides.find(odf); found != overrides.end()) {
        return found->second;
    }
    // The persons and flying craft among the ODFs the missions use; otherwise the second
    // character tells a building ('b') from a vehicle ('v').
    static const char* const kPersons[] = {"sveng", "svsold", "svgrunt", "hvgrunt", "ovgrunt",
                                           "fvgrunt", "avgrunt", "ospilo", "ovsnip", "ascom",
                                           "avt1", "avt2", "avt3"};
    static const char* const kCraft[] = {"hvcarry", "hvcarryl", "avcarry", "hvpick", "avpick",
                                         "hvleave", "avleave", "hvhcar", "avhcar"};
    // The lists must be tried before the letter rule: "svsold" has 'v' second and would otherwise
    // be labelled a vehicle.
    for (const char* person : kPersons) {
        if (strcasecmp(odf.c_str(), person) == 0) {
            return "CLASS_ID_PERSON";
        }
    }
    for (const char* craft : kCraft) {
        if (strcasecmp(odf.c_str(), craft) == 0) {
            return "CLASS_ID_CRAFT";
        }
    }
    // Names shorter than two characters fall through to the plain object label. "obcony" gives a
    // building, "ovtrike" a vehicle.
    const char kind = odf.size() > 1 ? odf[1] : '\0';
    if (kind == 'b' || kind == 'B') {
        return "CLASS_ID_BUILDING";
    }
    if (kind == 'v' || kind == 'V') {
        return "CLASS_ID_VEHICLE";
    }
    return "CLASS_ID_OBJECT";
}

void Script(const std::string& query, std::initializer_list<ScriptValue> answers)
{
    auto& queue = RT().scripts[query];
    // Repeated calls for one query add to its pending answers instead of replacing them.
    queue.insert(queue.end(), answers.begin(), answers.end());
}

void QueueRandom(std::initializer_list<float> fractions)
{
    auto& queue = RT().randomFractions;
    queue.insert(queue.end(), fractions.begin(), fractions.end());
}

}  // namespace standin
