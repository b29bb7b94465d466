// services.cpp -- the HostServices record the stand-in hands to GetMisnAPI: the seven functions
// the missions call through it, and a journaling stand-in for every unused word.
#include "arith.h"
#include "runtime.h"

using namespace standin;
using namespace standin::detail;

namespace {

// Builds the table of functions a mission calls back into. The setters journal the call and then
// change the team's state, while the queries take a scripted answer if one is queued, otherwise
// work it out from the world, and journal call and result on one line. Slots without a function of
// their own share one that only leaves a journal line.
void UnusedService()
{
    Log("unused host service");
}

void AddTeamSpice(int team, int amount)
{
    Log(Call("AddTeamSpice", team, amount));
    // A team outside the valid range has no state: the call is still journaled but changes
    // nothing.
    if (TeamState* state = Team(team)) {
        state->spice = AddSat(state->spice, amount);  // the store holds at the int range
    }
}

void SetTeamSpice(int team, int amount)
{
    Log(Call("SetTeamSpice", team, amount));
    if (TeamState* state = Team(team)) {
        state->spice = amount;
    }
}

int GetTeamSpice(int team)
{
    // A scripted answer bypasses the lambda and leaves the stored amount alone: with 50 scripted
    // and 10 stored, this call returns 50 and the next unscripted one 10.
    return Logged(Call("GetTeamSpice", team), Answer<int>("GetTeamSpice", [&] {
        const TeamState* state = Team(team);
        return state != nullptr ? state->spice : 0;
    }));
}

float DistanceBetween(const Handle& a, const Handle& b)
{
    return Logged(Call("DistanceBetween", H{a}, H{b}), Answer<float>("DistanceBetween", [&] {
        // Any also finds an object whose removal is not yet reported, so a mission still gets a
        // real distance while handling that removal.
        const ObjectState* first = Any(a);
        const ObjectState* second = Any(b);
        return first != nullptr && second != nullptr
                   ? Distance(first->placement.posit, second->placement.posit)
                   : kMissingDistance;
    }));
}

float DistanceToPathPoint(const Handle& h, const char* path, int point)
{
    return Logged(Call("DistanceToPathPoint", H{h}, path, point), Answer<float>("DistanceToPathPoint", [&] {
        const ObjectState* object = Any(h);
        return object != nullptr ? Distance(object->placement.posit, PathPoint(path, point))
                                 : kMissingDistance;
    }));
}

Handle NearestTargetOf(Handle h)
{
    // Shares its search with NearestEnemyOf, but each has its own query name, so their answers are
    // scripted separately.
    return LoggedHandle(Call("NearestTargetOf", H{h}), Answer<Handle>("NearestTargetOf", [&] { return NearestEnemy(h); }));
}

Handle NearestEnemyOf(Handle h)
{
    return LoggedHandle(Call("NearestEnemyOf", H{h}), Answer<Handle>("NearestEnemyOf", [&] { return NearestEnemy(h); }));
}

}  // namespace

namespace standin::detail {

HostServices MakeHostServices()
{
    HostServices services{};
    // Collects the addresses of the unused members so that one loop can fill them; a call through
    // one is journaled instead of jumping through null.
    for (void (**word)() : {&services.unused0, &services.unused1, &services.unused2, &services.unused3,
                            &services.unused7, &services.unused8, &services.unused9, &services.unused12,
                            &services.unused13, &services.unused14, &services.unused15}) {
        *word = UnusedService;
    }
    services.addTeamSpice = AddTeamSpice;
    services.setTeamSpice = SetTeamSpice;
    services.getTeamSpice = GetTeamSpice;
    services.distanceBetween = DistanceBetween;
    services.distanceToPathPoint = DistanceToPathPoint;
    services.nearestTargetOf = NearestTargetOf;
    services.nearestEnemyOf = NearestEnemyOf;
    return services;
}

}  // namespace standin::detail
