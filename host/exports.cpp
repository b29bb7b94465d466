// exports.cpp -- every function of the host contract, answered from the stand-in's world and
// journaled one line per call.
#include <cstring>
#include <strings.h>

#include "arith.h"
#include "runtime.h"

using namespace standin;
using namespace standin::detail;

namespace {

// Null becomes the empty string because the world stores these texts as std::string, which must
// not be built from a null pointer. Callers pass the original pointer to the journal, so a null
// argument is logged as it came even though the world keeps "".
const char* OrEmpty(const char* text)
{
    return text != nullptr ? text : "";
}

// A handle with no object reads as team 0, the same answer as an object that really is on team 0.
// A caller that must tell the two apart has to check Any itself, as IsAlly does.
TeamNumber TeamOf(Handle h)
{
    const ObjectState* object = Any(h);
    return object != nullptr ? object->team : 0;
}

// Null covers two cases: the handle has no object, or the object's team number has no TeamState.
// Callers therefore need only one test before using the team.
TeamState* TeamOfObject(Handle h)
{
    const ObjectState* object = Any(h);
    return object != nullptr ? Team(object->team) : nullptr;
}

// The scan goes by userOfTeam, which SetAsUser maintains, and not by the object's own team. An
// object that is no longer around is passed over, and 0 means the team has no player object.
Handle PlayerOf(TeamNumber team)
{
    for (const auto& [handle, object] : RT().world.objects) {
        if (object.around && object.userOfTeam == team) {
            return handle;
        }
    }
    return 0;
}

// Common end of the three BuildObject overloads. Each passes its own call text, so the journal
// shows the form that was used even though all of them arrive here with a full Matrix.
Handle Build(const std::string& call, const char* odf, TeamNumber team, const Matrix& where)
{
    // The script is consulted before NewObject, so a scripted answer leaves the world unchanged
    // and reports no creation. The handle it returns need not belong to an object.
    if (const std::optional<double> scripted = Scripted("BuildObject")) {
        return LoggedHandle(call, ScriptedInteger<Handle>(*scripted));  // a scripted build builds nothing
    }
    const Handle h = NewObject(odf, team, where);
    // The journal line comes before ReportCreated, so whatever is logged while the creation is
    // being reported follows the BuildObject line that caused it.
    LoggedHandle(call, h);
    ReportCreated(h);
    return h;
}

// Orders: the object's target follows an order aimed at an object and clears for a path.
void Order(const char* name, Handle h, Handle target, int priority)
{
    // Logged before the lookup, so an order to an unknown handle still leaves its line and then
    // changes nothing. Setters below such as SetTeamNum and SetSkill work in the same order.
    Log(Call(name, H{h}, H{target}, priority));
    if (ObjectState* object = Any(h)) {
        // Only the target is kept. The priority goes no further than the journal, and the object's
        // command field is not touched, so GetCurrentCommand does not follow from the order given.
        object->target = target;
    }
}

void OrderToPath(const char* name, Handle h, const char* path, int priority)
{
    Log(Call(name, H{h}, path, priority));
    if (ObjectState* object = Any(h)) {
        // 0 is the handle GetTarget also gives for an unknown object, so a path order leaves the
        // object reading as having no target.
        object->target = 0;
    }
}

// The pointer to member picks the counter, so AddKills, AddDeaths and AddScore share one body. A
// negative amount lowers the counter. When the handle leads to no team, the call is journaled and
// nothing is counted.
void AddToTeamOf(const char* name, Handle h, int amount, int TeamState::*field)
{
    Log(Call(name, H{h}, amount));
    if (TeamState* team = TeamOfObject(h)) {
        // A plain signed addition would be undefined on overflow; here 2147483647 plus 1 stays
        // 2147483647.
        team->*field = AddSat(team->*field, amount);  // the counters hold at the int range
    }
}

// Save-stream records: one per Write, consumed one per Read in order.
template <typename T>
bool WriteRecord(const char* form, SaveRecord::Type type, const T* data, int count, int elementSize)
{
    // The overloads share the name Write, so the pointer type is spelled into the journal text, as
    // in "Write(int*, 3)". The data itself is not logged.
    const std::string call = std::string("Write(") + form + ", " + std::to_string(count) + ")";
    Runtime& rt = RT();
    // A refused write adds no record, so it takes up no place in the sequence that reads consume.
    // Count 0 is accepted even with a null pointer and stores an empty record.
    if (!rt.writing || count < 0 || (count > 0 && data == nullptr)) {
        return Logged(call, false);
    }
    SaveRecord record;
    record.type = type;
    record.count = count;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
    // The bytes are copied, so the caller may change or free its data afterwards. Both factors are
    // widened before multiplying, which keeps the product out of int arithmetic: three 4-byte ints
    // give 12 bytes.
    record.bytes.assign(bytes, bytes + std::size_t(count) * std::size_t(elementSize));
    rt.written.push_back(std::move(record));
    return Logged(call, true);
}

// A Read takes the next record whatever it holds. It copies only a record of its own form and
// count; a missing or different record copies nothing and answers false.
template <typename T>
bool ReadRecord(const char* form, SaveRecord::Type type, T* data, int count, int elementSize)
{
    const std::string call = std::string("Read(") + form + ", " + std::to_string(count) + ")";
    Runtime& rt = RT();
    // Outside a load, or once the records are used up, the read fails without moving readPos.
    if (!rt.reading || rt.readPos >= rt.toRead.size()) {
        return Logged(call, false);
    }
    // The position moves on before the record is checked, so one mismatch does not shift the reads
    // after it. With records int x2 then float x1, a Read of int x3 fails, and the next Read of
    // float x1 still finds its record.
    const SaveRecord& record = rt.toRead[rt.readPos++];
    // A negative count is taken as 0 here, since converting it to size_t would give a huge number.
    // The test below then refuses it.
    const std::size_t size = std::size_t(count < 0 ? 0 : count) * std::size_t(elementSize);
    // The byte size is compared as well as the count, so the copy below cannot run past the record
    // even if its count and its bytes disagree. The caller's array is untouched on every path that
    // fails here.
    if (record.type != type || record.count != count || count < 0 || record.bytes.size() != size ||
        (count > 0 && data == nullptr)) {
        return Logged(call, false);
    }
    // Bools are converted one at a time, because copying a byte other than 0 or 1 straight into a
    // bool would make reading that bool undefined.
    if constexpr (std::is_same_v<T, bool>) {
        for (int i = 0; i < count; ++i) {
            data[i] = record.bytes[std::size_t(i)] != 0;  // any stored byte reads as a valid bool
        }
    } else if (size > 0) {
        // The size test above keeps an empty read away from memcpy, which must not be given a null
        // pointer even for zero bytes.
        std::memcpy(data, record.bytes.data(), size);
    }
    return Logged(call, true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Objects.

HOST_API bool IsAround(Handle h)
{
    // The test goes through Live, as Damage does, while the other getters and setters look objects
    // up through Any.
    return Logged(Call("IsAround", H{h}), Answer<bool>("IsAround", [&] { return Live(h) != nullptr; }));
}

// The object is placed at the path's first point, index 0. The journal keeps the path's name and
// not the position it resolved to.
HOST_API Handle BuildObject(const char* odf, TeamNumber team, const char* path)
{
    return Build(Call("BuildObject", odf, team, path), odf, team, Placement(PathPoint(path, 0)));
}

// A Vector gives only a position, so Placement supplies the full matrix that Build expects.
HOST_API Handle BuildObject(const char* odf, TeamNumber team, const Vector& where)
{
    return Build(Call("BuildObject", odf, team, where), odf, team, Placement(where));
}

// The matrix is used as given, so this is the overload through which a caller chooses the
// orientation.
HOST_API Handle BuildObject(const char* odf, TeamNumber team, const Matrix& where)
{
    return Build(Call("BuildObject", odf, team, where), odf, team, where);
}

HOST_API void RemoveObject(Handle h)
{
    Log(Call("RemoveObject", H{h}));
    // The false flag sets removal apart from the destruction by damage in Damage, which passes
    // true.
    Destroy(h, false);
}

// When several objects carry the label, the first in the map's order wins. Objects no longer
// around are skipped, a null label matches nothing, and 0 means not found.
HOST_API Handle GetHandle(const char* label)
{
    return LoggedHandle(Call("GetHandle", label), Answer<Handle>("GetHandle", [&] {
        for (const auto& [handle, object] : RT().world.objects) {
            if (object.around && label != nullptr && object.label == label) {
                return handle;
            }
        }
        return Handle{0};
    }));
}

// Slots come from a table keyed by team and slot, and not from the objects, so SetTeamNum does not
// move an object between slots. The stored handle is returned without checking that its object is
// still around.
HOST_API Handle GetObjectByTeamSlot(TeamNumber team, int slot)
{
    return LoggedHandle(Call("GetObjectByTeamSlot", team, slot), Answer<Handle>("GetObjectByTeamSlot", [&] {
        const auto& slots = RT().world.teamSlots;
        const auto found = slots.find({team, slot});
        return found != slots.end() ? found->second : Handle{0};
    }));
}

// Both overloads ask for their answer under the same name; only the journal text tells them apart.
// This one uses the world's local team.
HOST_API Handle GetPlayerHandle()
{
    return LoggedHandle(Call("GetPlayerHandle"),
                        Answer<Handle>("GetPlayerHandle", [] { return PlayerOf(RT().world.localTeam); }));
}

HOST_API Handle GetPlayerHandle(TeamNumber team)
{
    return LoggedHandle(Call("GetPlayerHandle", team), Answer<Handle>("GetPlayerHandle", [&] { return PlayerOf(team); }));
}

HOST_API void PreloadODF(const char* odf)
{
    Log(Call("PreloadODF", odf));
    RT().world.preloaded.push_back(OrEmpty(odf));
}

// The first byte decides what the call means. From 32 up, the argument is a name to compare with
// the object's ODF, ignoring case. Below 32 it is a query, and the buffer is overwritten with the
// answer. An empty string begins with byte 0, so it counts as query 0 and its buffer must be
// writable.
HOST_API bool IsOdf(Handle h, char* nameOrQuery)
{
    const ObjectState* object = Any(h);
    // The cast to unsigned char matters where char is signed: a byte above 127 would otherwise be
    // negative and the name would be mistaken for a query. A null pointer takes the comparison
    // branch and answers false by default.
    if (nameOrQuery == nullptr || static_cast<unsigned char>(nameOrQuery[0]) >= 32) {
        const bool same = Answer<bool>("IsOdf", [&] {
            return object != nullptr && nameOrQuery != nullptr && strcasecmp(object->odf.c_str(), nameOrQuery) == 0;
        });
        return Logged(Call("IsOdf", H{h}, static_cast<const char*>(nameOrQuery)), same);
    }
    // The query: selector 0 asks for the ODF name, 3 for the class label.
    const int selector = nameOrQuery[0];
    // The selector is logged as a number because the buffer holds a control byte and not a
    // readable name.
    const std::string call = "IsOdf(" + Text(H{h}) + ", query " + std::to_string(selector) + ")";
    const std::string* text = nullptr;
    // An unreadable ODF makes both queries fail, but the name comparison above does not look at
    // the flag. Any selector other than 0 or 3 leaves text null and fails too.
    if (object != nullptr && !object->odfUnreadable) {
        text = selector == 0 ? &object->odf : selector == 3 ? &object->classLabel : nullptr;
    }
    const bool answered = Answer<bool>("IsOdf", [&] { return text != nullptr; });
    // The two tests are separate because a true answer can come without any text to copy. In that
    // case the caller is told true and its buffer stays as it was.
    if (!answered || text == nullptr) {
        return Logged(call, answered);
    }
    constexpr std::size_t kBuffer = 32;  // the host never writes past the caller's 32 bytes
    const std::size_t length = text->size() < kBuffer ? text->size() : kBuffer;
    std::memcpy(nameOrQuery, text->data(), length);
    // A terminator is written only when there is room. A 31-character name ends with a zero in the
    // last byte, while one of 32 characters or more fills the buffer and has none, so the caller
    // must bound its own reading.
    if (length < kBuffer) {
        nameOrQuery[length] = '\0';
    }
    // The journal shows the text as cut to the buffer, which is what the caller received.
    Log(call + " -> true " + Text(std::string(*text, 0, length)));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Teams of objects, kinds and state.

HOST_API TeamNumber GetTeamNum(Handle h)
{
    return Logged(Call("GetTeamNum", H{h}), Answer<TeamNumber>("GetTeamNum", [&] { return TeamOf(h); }));
}

// Only the team changes. userOfTeam stays, so a player's object moved to another team is still
// found by GetPlayerHandle under the team it is the user of.
HOST_API void SetTeamNum(Handle h, TeamNumber team)
{
    Log(Call("SetTeamNum", H{h}, team));
    if (ObjectState* object = Any(h)) {
        object->team = team;
    }
}

// userOfTeam is -1 for an object that nobody uses, so team 0 counts as a real user.
HOST_API bool IsPlayer(Handle h)
{
    return Logged(Call("IsPlayer", H{h}), Answer<bool>("IsPlayer", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr && object->userOfTeam >= 0;
    }));
}

HOST_API bool IsPerson(Handle h)
{
    return Logged(Call("IsPerson", H{h}), Answer<bool>("IsPerson", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr && object->classLabel == "CLASS_ID_PERSON";
    }));
}

HOST_API bool IsFlying2(Handle h)
{
    return Logged(Call("IsFlying2", H{h}), Answer<bool>("IsFlying2", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr && object->flying;
    }));
}

HOST_API bool IsDeployed(Handle h)
{
    return Logged(Call("IsDeployed", H{h}), Answer<bool>("IsDeployed", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr && object->deployed;
    }));
}

HOST_API void Deploy(Handle h)
{
    Log(Call("Deploy", H{h}));
    if (ObjectState* object = Any(h)) {
        object->deployed = true;
    }
}

// The answer is a fraction of the maximum: health 50 of 200 gives 0.25. Testing maxHealth first
// avoids a division by zero and makes such an object read as 0.
HOST_API float GetHealth(Handle h)
{
    return Logged(Call("GetHealth", H{h}), Answer<float>("GetHealth", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr && object->maxHealth > 0.0f ? object->health / object->maxHealth : 0.0f;
    }));
}

// This is the health itself converted to int, not the fraction that GetHealth gives.
HOST_API int GetCurHealth(Handle h)
{
    return Logged(Call("GetCurHealth", H{h}), Answer<int>("GetCurHealth", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr ? ToInt(object->health) : 0;
    }));
}

HOST_API void Damage(Handle h, int amount)
{
    Log(Call("Damage", H{h}, amount));
    // Live keeps an object that is no longer around from being damaged and destroyed again. A
    // negative amount raises the health, and nothing here caps it at maxHealth.
    if (ObjectState* object = Live(h)) {
        object->health -= static_cast<float>(amount);
        if (object->health <= 0.0f) {
            // Set to 0 before Destroy so that no negative health is seen while the object is being
            // destroyed: 10 less 25 is stored as 0, not -15.
            object->health = 0.0f;
            Destroy(h, true);
        }
    }
}

HOST_API void MakeInert(Handle h)
{
    Log(Call("MakeInert", H{h}));
    if (ObjectState* object = Any(h)) {
        object->inert = true;
    }
}

HOST_API void SetSkill(Handle h, int skill)
{
    Log(Call("SetSkill", H{h}, skill));
    if (ObjectState* object = Any(h)) {
        object->skill = skill;
    }
}

HOST_API void SetGroup(Handle h, int group)
{
    Log(Call("SetGroup", H{h}, group));
    if (ObjectState* object = Any(h)) {
        object->group = group;
    }
}

// Finds the smallest group from 1 up that no object of the team holds: with 1, 2 and 4 taken, the
// answer is 3. The loop ends because each object holds one group and there are finitely many
// objects. Objects no longer around free their group.
HOST_API int GetFirstEmptyGroup(TeamNumber team)
{
    return Logged(Call("GetFirstEmptyGroup", team), Answer<int>("GetFirstEmptyGroup", [&] {
        for (int group = 1;; ++group) {
            bool taken = false;
            for (const auto& [handle, object] : RT().world.objects) {
                taken = taken || (object.around && object.team == team && object.group == group);
            }
            if (!taken) {
                return group;
            }
        }
    }));
}

HOST_API void GiveWeapon(Handle h, const char* weapon)
{
    Log(Call("GiveWeapon", H{h}, weapon));
    if (ObjectState* object = Any(h)) {
        object->weapon = OrEmpty(weapon);
    }
}

HOST_API void SetAsUser(Handle h, TeamNumber team)
{
    Log(Call("SetAsUser", H{h}, team));
    ObjectState* object = Any(h);
    // Returning before the loop matters: an unknown handle must not take the team's present user
    // away.
    if (object == nullptr) {
        return;
    }
    // Clearing the old user first keeps one user per team, which PlayerOf relies on as it returns
    // the first match. If the object already was the user, the loop clears it and the last line
    // sets it again. An object that served another team leaves that team without a user.
    for (auto& [handle, other] : RT().world.objects) {
        if (other.userOfTeam == team) {
            other.userOfTeam = -1;
        }
    }
    object->userOfTeam = team;
}

HOST_API void AddPilotByHandle(Handle h)
{
    Log(Call("AddPilotByHandle", H{h}));
    if (ObjectState* object = Any(h)) {
        object->pilot = true;
    }
}

HOST_API int GetScavengerCurScrap(Handle h)
{
    return Logged(Call("GetScavengerCurScrap", H{h}), Answer<int>("GetScavengerCurScrap", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr ? object->scrap : 0;
    }));
}

HOST_API void SetScavengerCurScrap(Handle h, int scrap)
{
    Log(Call("SetScavengerCurScrap", H{h}, scrap));
    if (ObjectState* object = Any(h)) {
        object->scrap = scrap;
    }
}

HOST_API void SetScavengerMaxScrap(Handle h, int scrap)
{
    Log(Call("SetScavengerMaxScrap", H{h}, scrap));
    if (ObjectState* object = Any(h)) {
        object->maxScrap = scrap;
    }
}

// Choosing an animation also clears animationStarted, so StartAnimation has to follow each
// SetAnimation for the object to count as animating. The default result is 1 whatever the name,
// and even for an unknown handle.
HOST_API float SetAnimation(Handle h, const char* name, int mode)
{
    if (ObjectState* object = Any(h)) {
        object->animation = OrEmpty(name);
        object->animationMode = mode;
        object->animationStarted = false;
    }
    return Logged(Call("SetAnimation", H{h}, name, mode), Answer<float>("SetAnimation", [] { return 1.0f; }));
}

HOST_API void StartAnimation(Handle h)
{
    Log(Call("StartAnimation", H{h}));
    if (ObjectState* object = Any(h)) {
        object->animationStarted = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Positions and the ground.

HOST_API void GetPosition(Handle h, Vector& out)
{
    // The answer is stored in out before logging because the journal line prints it.
    out = AnswerVector("GetPosition", [&] { return standin::Position(h); });
    Log(Call("GetPosition", H{h}) + " -> " + Text(out));
}

// This overload reads the placement directly and does not go through an answer lookup as the
// Vector one does. An unknown handle gives a default Matrix.
HOST_API void GetPosition(Handle h, Matrix& out)
{
    const ObjectState* object = Any(h);
    out = object != nullptr ? object->placement : Matrix{};
    Log(Call("GetPosition", H{h}) + " -> " + Text(out));
}

HOST_API void GetPosition2(Handle h, Vector& out)
{
    // The answer is asked for under its own name, so it is looked up separately from
    // GetPosition's; the default is the same position.
    out = AnswerVector("GetPosition2", [&] { return standin::Position(h); });
    Log(Call("GetPosition2", H{h}) + " -> " + Text(out));
}

HOST_API void SetPosition(Handle h, const char* path)
{
    Log(Call("SetPosition", H{h}, path));
    if (ObjectState* object = Any(h)) {
        // Only the position row is replaced, so the object keeps its orientation and its velocity.
        object->placement.posit = PathPoint(path, 0);
    }
}

HOST_API void SetVectorPosition(Handle h, const Vector& where)
{
    Log(Call("SetVectorPosition", H{h}, where));
    if (ObjectState* object = Any(h)) {
        object->placement.posit = where;
    }
}

HOST_API void SetVelocity(Handle h, const Vector& velocity)
{
    Log(Call("SetVelocity", H{h}, velocity));
    if (ObjectState* object = Any(h)) {
        // The velocity is only recorded; storing it does not move the object.
        object->velocity = velocity;
    }
}

HOST_API void SetRandomHeadingAngle(Handle h)
{
    Log(Call("SetRandomHeadingAngle", H{h}));  // turns nothing and draws no random number
}

// Results are predictable, with no random draw. For centre (100, 5, 200) and distances 20 and 40,
// the middle is 30: direction 0 gives (130, 5, 200) and direction 1 gives (100, 5, 230). The
// height is the centre's, not the ground's. The call counter belongs to the world, so all callers
// advance the same turn.
HOST_API Vector GetPositionNear(Vector centre, float minDistance, float maxDistance)
{
    // A quarter circle further round at each call, at the middle distance: +x, +z, -x, -z.
    const Vector near = AnswerVector("GetPositionNear", [&] {
        static const float kDirections[4][2] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 0.0f}, {0.0f, -1.0f}};
        const float* direction = kDirections[RT().world.nearCalls++ % 4];
        const float distance = (minDistance + maxDistance) / 2.0f;
        return Vector{centre.x + direction[0] * distance, centre.y, centre.z + direction[1] * distance};
    });
    return Logged(Call("GetPositionNear", centre, minDistance, maxDistance), near);
}

HOST_API Vector GetSpawnpoint(TeamNumber team)
{
    return Logged(Call("GetSpawnpoint", team), AnswerVector("GetSpawnpoint", [&] {
        const TeamState* state = Team(team);
        return state != nullptr ? state->spawnpoint : Vector{};
    }));
}

HOST_API Vector GetSafestSpawnpoint()
{
    return Logged(Call("GetSafestSpawnpoint"),
                  AnswerVector("GetSafestSpawnpoint", [] { return RT().world.safestSpawnpoint; }));
}

// The ground is flat: x and z appear in the journal but do not affect the default answer.
HOST_API float TerrainFindFloor(float x, float z)
{
    return Logged(Call("TerrainFindFloor", x, z), Answer<float>("TerrainFindFloor", [] { return RT().world.floorHeight; }));
}

// The result is a fraction times the range, so 0.25 with range 8 gives 2, and a negative range
// gives values at or below zero for fractions from 0 up.
HOST_API float GetRandomFloat(float range)
{
    const float value = Answer<float>("GetRandomFloat", [&] {
        Runtime& rt = RT();
        float fraction;
        // Queued fractions are used first, one per call, and leave randomState alone. The
        // generated sequence therefore carries on from where it stood once the queue is empty.
        if (!rt.randomFractions.empty()) {
            fraction = rt.randomFractions.front();
            rt.randomFractions.pop_front();
        } else {
            rt.world.randomState = rt.world.randomState * 1664525u + 1013904223u;
            // With a 32-bit state, dropping the low 8 bits leaves 24, which a float holds exactly.
            // The largest, 16777215, divided by 16777216 is still below 1, so rounding cannot push
            // the fraction up to 1.
            fraction = static_cast<float>(rt.world.randomState >> 8) / 16777216.0f;
        }
        return fraction * range;
    });
    return Logged(Call("GetRandomFloat", range), value);
}

// ---------------------------------------------------------------------------------------------
// Orders.

HOST_API void Goto(Handle h, Handle target, int priority)
{
    Order("Goto", h, target, priority);
}

HOST_API void Goto(Handle h, const char* path, int priority)
{
    OrderToPath("Goto", h, path, priority);
}

HOST_API void Attack(Handle h, Handle target, int priority)
{
    Order("Attack", h, target, priority);
}

HOST_API void Follow(Handle h, Handle leader, int priority)
{
    Order("Follow", h, leader, priority);
}

HOST_API void Patrol(Handle h, const char* path, int priority)
{
    OrderToPath("Patrol", h, path, priority);
}

HOST_API void Retreat(Handle h, Handle target, int priority)
{
    Order("Retreat", h, target, priority);
}

HOST_API void Retreat(Handle h, const char* path, int priority)
{
    OrderToPath("Retreat", h, path, priority);
}

HOST_API void Dropoff(Handle h, const char* path, int priority)
{
    OrderToPath("Dropoff", h, path, priority);
}

HOST_API void Service(Handle h, Handle target, int priority)
{
    Order("Service", h, target, priority);
}

HOST_API void SetPlan(const char* aipFile, TeamNumber team)
{
    Log(Call("SetPlan", aipFile, team));
    if (TeamState* state = Team(team)) {
        // Each call replaces the team's plan, so only the latest file name is kept.
        state->plan = OrEmpty(aipFile);
    }
}

HOST_API AiCommand GetCurrentCommand(Handle h)
{
    // The command is answered and logged as an int and cast back to AiCommand only on return. An
    // unknown handle reads as AiCommandNone.
    const int command = Answer<int>("GetCurrentCommand", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr ? int(object->command) : int(AiCommandNone);
    });
    return static_cast<AiCommand>(Logged(Call("GetCurrentCommand", H{h}), command));
}

HOST_API Handle GetTarget(Handle h)
{
    return LoggedHandle(Call("GetTarget", H{h}), Answer<Handle>("GetTarget", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr ? object->target : Handle{0};
    }));
}

// This is the team's own userTarget, separate from the target that orders set on an object.
HOST_API Handle GetUserTarget(TeamNumber team)
{
    return LoggedHandle(Call("GetUserTarget", team), Answer<Handle>("GetUserTarget", [&] {
        const TeamState* state = Team(team);
        return state != nullptr ? state->userTarget : Handle{0};
    }));
}

// ---------------------------------------------------------------------------------------------
// Objective markers and the objective list.

HOST_API void SetObjectiveOn(Handle h)
{
    Log(Call("SetObjectiveOn", H{h}));
    if (ObjectState* object = Any(h)) {
        object->objective = true;
    }
}

HOST_API void SetObjectiveOff(Handle h)
{
    Log(Call("SetObjectiveOff", H{h}));
    if (ObjectState* object = Any(h)) {
        object->objective = false;
    }
}

HOST_API void SetObjectiveName(Handle h, const char* name)
{
    Log(Call("SetObjectiveName", H{h}, name));
    if (ObjectState* object = Any(h)) {
        object->objectiveName = OrEmpty(name);
    }
}

HOST_API void ClearObjectives()
{
    Log(Call("ClearObjectives"));
    RT().world.objectives.clear();
}

HOST_API void AddObjective(const char* otfFile, int colour, float showTime)
{
    Log(Call("AddObjective", otfFile, colour, showTime));
    // Entries are appended without looking for duplicates, so adding the same file twice lists it
    // twice until ClearObjectives.
    RT().world.objectives.push_back(Objective{OrEmpty(otfFile), colour, showTime});
}

// ---------------------------------------------------------------------------------------------
// Alliances, team groups and races.

HOST_API void Ally(TeamNumber a, TeamNumber b)
{
    Log(Call("Ally", a, b));
    SetAllied(a, b, true);
}

HOST_API void UnAlly(TeamNumber a, TeamNumber b)
{
    Log(Call("UnAlly", a, b));
    SetAllied(a, b, false);
}

HOST_API bool IsAlly(Handle a, Handle b)
{
    return Logged(Call("IsAlly", H{a}, H{b}), Answer<bool>("IsAlly", [&] {
        // Both handles are checked first because TeamOf gives 0 for an unknown one; without that,
        // an unknown handle would be judged as a member of team 0.
        return Any(a) != nullptr && Any(b) != nullptr && TeamsAllied(TeamOf(a), TeamOf(b));
    }));
}

HOST_API bool IsTeamplayOn()
{
    return Logged(Call("IsTeamplayOn"), Answer<bool>("IsTeamplayOn", [] { return RT().world.teamplay; }));
}

HOST_API int WhichTeamGroup(TeamNumber team)
{
    return Logged(Call("WhichTeamGroup", team), Answer<int>("WhichTeamGroup", [&] {
        const TeamState* state = Team(team);
        // -1 stands for no such team, so it cannot be confused with group 0.
        return state != nullptr ? state->group : -1;
    }));
}

namespace {
// A negative field means that nothing was set, and the team then stands for itself: team 3 with
// commander -1 gives 3, with commander 1 it gives 1. A team number without a TeamState is returned
// unchanged as well.
TeamNumber TeamOrItself(const char* query, TeamNumber team, TeamNumber TeamState::*field)
{
    return Logged(Call(query, team), Answer<TeamNumber>(query, [&] {
        const TeamState* state = Team(team);
        return state != nullptr && state->*field >= 0 ? state->*field : team;
    }));
}
}  // namespace

HOST_API TeamNumber GetCommanderTeam(TeamNumber team)
{
    return TeamOrItself("GetCommanderTeam", team, &TeamState::commander);
}

HOST_API TeamNumber GetFirstAlliedTeam(TeamNumber team)
{
    return TeamOrItself("GetFirstAlliedTeam", team, &TeamState::firstAllied);
}

HOST_API TeamNumber GetLastAlliedTeam(TeamNumber team)
{
    return TeamOrItself("GetLastAlliedTeam", team, &TeamState::lastAllied);
}

HOST_API char GetRaceOfTeam(TeamNumber team)
{
    return Logged(Call("GetRaceOfTeam", team), Answer<char>("GetRaceOfTeam", [&] {
        const TeamState* state = Team(team);
        return state != nullptr ? state->race : '\0';
    }));
}

HOST_API void SetMPTeamRace(int group, char race)
{
    Log(Call("SetMPTeamRace", group, race));
    // Stored by group in a table of its own. GetRaceOfTeam reads the race from the team's state,
    // so it does not change with this call.
    RT().world.mpTeamRaces[group] = race;
}

// ---------------------------------------------------------------------------------------------
// Players, scores and the end of the game.

HOST_API int CountPlayers()
{
    return Logged(Call("CountPlayers"), Answer<int>("CountPlayers", [] { return RT().world.players; }));
}

HOST_API TeamNumber GetLocalPlayerTeamNumber()
{
    return Logged(Call("GetLocalPlayerTeamNumber"),
                  Answer<TeamNumber>("GetLocalPlayerTeamNumber", [] { return RT().world.localTeam; }));
}

// Null means that the handle leads to no team or the team has no name set. An ordinary name is
// returned as a pointer into the world's string, so it holds only while that string is left
// unchanged.
HOST_API const char* GetPlayerName(Handle h)
{
    const TeamState* team = TeamOfObject(h);
    const char* name = team != nullptr && team->playerName ? team->playerName->c_str() : nullptr;
    // A non-null name implies a non-null team, so the second test may read through team.
    if (name == nullptr || !team->playerNameUnterminated) return Logged(Call("GetPlayerName", H{h}), name);
    // Exactly the name's characters, so reading past them is an overflow the sanitizers see.
    const std::string& text = *team->playerName;
    auto& given = RT().unterminatedNames;
    // Each call makes a new block owned by unterminatedNames, so pointers given earlier stay
    // usable for as long as that list keeps its entries.
    given.push_back(std::make_unique<char[]>(text.size()));
    std::memcpy(given.back().get(), text.data(), text.size());
    Log(Call("GetPlayerName", H{h}) + " -> unterminated " + Text(text));
    return given.back().get();
}

// The randomize argument is only journaled; the same stored name comes back either way. The
// pointer refers to the team's own string, and is null for an unknown team.
HOST_API const char* GetPlayerODF(TeamNumber team, RandomizeType randomize)
{
    const TeamState* state = Team(team);
    return Logged(Call("GetPlayerODF", team, int(randomize)), state != nullptr ? state->playerOdf.c_str() : nullptr);
}

HOST_API void AddKills(Handle h, int kills)
{
    AddToTeamOf("AddKills", h, kills, &TeamState::kills);
}

HOST_API void AddDeaths(Handle h, int deaths)
{
    AddToTeamOf("AddDeaths", h, deaths, &TeamState::deaths);
}

HOST_API void AddScore(Handle h, int points)
{
    AddToTeamOf("AddScore", h, points, &TeamState::score);
}

HOST_API int GetKills(Handle h)
{
    return Logged(Call("GetKills", H{h}), Answer<int>("GetKills", [&] {
        const TeamState* team = TeamOfObject(h);
        return team != nullptr ? team->kills : 0;
    }));
}

HOST_API void NoteGameoverByKillLimit(Handle h)
{
    Log(Call("NoteGameoverByKillLimit", H{h}));
    // Game-over notes share one list in call order, and the leading word tells which rule ended
    // the game. The number after it is a handle here but a team group in
    // NoteGameoverByLastTeamWithBase.
    RT().world.gameOverNotes.push_back("KillLimit " + Text(H{h}));
}

HOST_API void NoteGameoverByLastTeamWithBase(int group)
{
    Log(Call("NoteGameoverByLastTeamWithBase", group));
    RT().world.gameOverNotes.push_back("LastTeamWithBase " + std::to_string(group));
}

HOST_API void DoGameover(float seconds)
{
    Log(Call("DoGameover", seconds));
    // Every call is kept, not just the first, so a mission that ends the game twice shows two
    // entries.
    RT().world.gameOvers.push_back(seconds);
}

// ---------------------------------------------------------------------------------------------
// The session.

HOST_API bool IsNetworkOn()
{
    return Logged(Call("IsNetworkOn"), Answer<bool>("IsNetworkOn", [] { return RT().world.networkOn; }));
}

HOST_API bool ImServer()
{
    return Logged(Call("ImServer"), Answer<bool>("ImServer", [] { return RT().world.server; }));
}

HOST_API int GetCurWorld()
{
    return Logged(Call("GetCurWorld"), Answer<int>("GetCurWorld", [] { return RT().world.curWorld; }));
}

HOST_API int GetVarItemInt(const char* name)
{
    return Logged(Call("GetVarItemInt", name), Answer<int>("GetVarItemInt", [&] {
        const auto& vars = RT().world.intVars;
        // A null name is caught before find, which would have to build its string key from it. An
        // unset variable reads as 0.
        const auto found = name != nullptr ? vars.find(name) : vars.end();
        return found != vars.end() ? found->second : 0;
    }));
}

// A missing variable gives null, not an empty string, so callers can tell unset from empty. A
// found one points into the stored string and lasts only as long as that entry is unchanged.
HOST_API const char* GetVarItemStr(const char* name)
{
    const auto& vars = RT().world.stringVars;
    const auto found = name != nullptr ? vars.find(name) : vars.end();
    return Logged(Call("GetVarItemStr", name), found != vars.end() ? found->second.c_str() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Interface panels, variables and console commands.

HOST_API void IFace_Exec(const char* cfgFile)
{
    Log(Call("IFace_Exec", cfgFile));
    RT().world.execFiles.push_back(OrEmpty(cfgFile));
}

HOST_API void IFace_Activate(const char* panel)
{
    Log(Call("IFace_Activate", panel));
    RT().world.activePanels.insert(OrEmpty(panel));
}

HOST_API void IFace_Deactivate(const char* panel)
{
    Log(Call("IFace_Deactivate", panel));
    // Deactivating a panel that is not active changes nothing.
    RT().world.activePanels.erase(OrEmpty(panel));
}

HOST_API void IFace_SetInteger(const char* var, int value)
{
    Log(Call("IFace_SetInteger", var, value));
    RT().world.ifaceInts[OrEmpty(var)] = value;
}

HOST_API void IFace_SetString(const char* var, const char* text)
{
    Log(Call("IFace_SetString", var, text));
    RT().world.ifaceStrings[OrEmpty(var)] = OrEmpty(text);
}

// Uses find and not the [] of IFace_SetInteger, so reading an unset variable gives 0 without
// creating it. Strings live in a separate table, and a value set by IFace_SetString is not seen
// here.
HOST_API int IFace_GetInteger(const char* var)
{
    return Logged(Call("IFace_GetInteger", var), Answer<int>("IFace_GetInteger", [&] {
        const auto& ints = RT().world.ifaceInts;
        const auto found = ints.find(OrEmpty(var));
        return found != ints.end() ? found->second : 0;
    }));
}

HOST_API void IFace_ConsoleCmd(const char* command, bool echo)
{
    Log(Call("IFace_ConsoleCmd", command, echo));
    // The command is recorded and not carried out, and echo appears only in the journal.
    RT().world.consoleCommands.push_back(OrEmpty(command));
}

// ---------------------------------------------------------------------------------------------
// Messages and sounds.

HOST_API void AddToMessagesBox(const char* text)
{
    Log(Call("AddToMessagesBox", text));
    // The empty colour marks a message sent without one, which keeps it distinct from any colour
    // value given to AddToMessagesBox2.
    RT().world.messages.push_back(Message{OrEmpty(text), std::nullopt});
}

HOST_API void AddToMessagesBox2(const char* text, std::uint32_t colour)
{
    Log(Call("AddToMessagesBox2", text, Hex{colour}));
    RT().world.messages.push_back(Message{OrEmpty(text), colour});
}

HOST_API void PrintConsoleMessage(const char* text)
{
    Log(Call("PrintConsoleMessage", text));
    RT().world.consoleLines.push_back(OrEmpty(text));
}

HOST_API void SetTimerBox(const char* text)
{
    Log(Call("SetTimerBox", text));
    // There is a single timer text, so each call replaces the last, and null blanks it.
    RT().world.timerBox = OrEmpty(text);
}

HOST_API int AudioMessage(const char* wavFile, bool purge)
{
    RT().world.audioMessages.push_back(OrEmpty(wavFile));
    // The counter is raised before it is returned, so each sound gets the next number, and a first
    // sound after 0 gets 1. The purge flag is only journaled.
    return Logged(Call("AudioMessage", wavFile, purge), ++RT().world.sounds);
}

// ---------------------------------------------------------------------------------------------
// The save stream.

HOST_API bool Write(bool* data, int count)
{
    return WriteRecord("bool*", SaveRecord::Type::Bool, data, count, int(sizeof(bool)));
}

HOST_API bool Write(float* data, int count)
{
    return WriteRecord("float*", SaveRecord::Type::Float, data, count, int(sizeof(float)));
}

HOST_API bool Write(int* data, int count)
{
    return WriteRecord("int*", SaveRecord::Type::Int, data, count, int(sizeof(int)));
}

// The count is in bytes here, hence the element size of 1. The record has its own type, so three
// ints written as 12 raw bytes must be read back through the void* form with 12; Read(int*, 3)
// would refuse them.
HOST_API bool Write(void* data, int bytes)
{
    return WriteRecord("void*", SaveRecord::Type::Void, static_cast<const std::uint8_t*>(data), bytes, 1);
}

HOST_API bool Read(bool* data, int count)
{
    return ReadRecord("bool*", SaveRecord::Type::Bool, data, count, int(sizeof(bool)));
}

HOST_API bool Read(float* data, int count)
{
    return ReadRecord("float*", SaveRecord::Type::Float, data, count, int(sizeof(float)));
}

HOST_API bool Read(int* data, int count)
{
    return ReadRecord("int*", SaveRecord::Type::Int, data, count, int(sizeof(int)));
}

HOST_API bool Read(void* data, int bytes)
{
    return ReadRecord("void*", SaveRecord::Type::Void, static_cast<std::uint8_t*>(data), bytes, 1);
}

// The array is rewritten in place through the map from saved to restored handles. Convert each
// array only once: a second pass would look up the new handles as if they were saved ones and
// could turn them into 0 or into other objects.
HOST_API bool ConvertHandles(int* handles, int n)
{
    const std::string call = "ConvertHandles(int*, " + std::to_string(n) + ")";
    // Nothing is changed when the arguments are refused. A count of 0 succeeds even with a null
    // array.
    if (n < 0 || (n > 0 && handles == nullptr)) {
        return Logged(call, false);
    }
    // A saved handle becomes its restored object's handle; 0 and unknown handles become 0.
    const auto& map = RT().loadMap;
    for (int i = 0; i < n; ++i) {
        const auto found = map.find(handles[i]);
        handles[i] = found != map.end() ? found->second : 0;
    }
    return Logged(call, true);
}
