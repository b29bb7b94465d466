// mission3_map.cpp -- the default mission-3 map: the allied base, the Corvane main base and radar
// outpost, the keshmas, the open sand of the worm's zone and the storm's loop.
#include "mission3_map.h"

namespace qvtest {

const std::vector<MapPoint>& Mission3Paths()
{
    // rock1 is the centre of the worm's zone of open sand; the bases stand outside it.
    static const std::vector<MapPoint> paths = {
        {"rock1", {0, 0, 0}},
        {"base1", {-2500, 0, -2500}},  {"start1", {-2300, 0, -2600}}, {"spice", {-1800, 0, -2000}},
        {"abstart1", {2500, 0, 2500}}, {"abcony1", {2600, 0, 2600}},  {"aboutp1", {2700, 0, 2400}},
        {"abfac1", {2800, 0, 2500}},   {"abbar1", {2500, 0, 2800}},   {"abrep1", {2400, 0, 2700}},
        {"abix1", {2900, 0, 2700}},
        {"abwind11", {2300, 0, 2300}}, {"abwind12", {2350, 0, 2300}}, {"abwind13", {2400, 0, 2300}},
        {"abwind14", {2450, 0, 2300}}, {"abwind15", {2500, 0, 2300}}, {"abwind16", {2550, 0, 2300}},
        {"abwind17", {2600, 0, 2300}},
        {"abgt11", {2200, 0, 2200}},   {"abgt12", {2250, 0, 2200}},   {"abgt13", {2300, 0, 2200}},
        {"abrt11", {2200, 0, 2400}},   {"abrt12", {2200, 0, 2450}},   {"abrt13", {2200, 0, 2500}},
        {"abrt14", {2200, 0, 2550}},   {"abrt15", {2200, 0, 2600}},
        {"absilo1", {3000, 0, 2300}},  {"absilo2", {3000, 0, 2350}},  {"absilo3", {3000, 0, 2400}},
        {"absilo4", {3000, 0, 2450}},  {"absilo5", {3000, 0, 2500}},
        {"abter1", {2700, 0, 2900}},   {"abter2", {2750, 0, 2900}},   {"abter3", {2800, 0, 2900}},
        {"aboutp2", {2500, 0, -2500}},
        {"abwind21", {2400, 0, -2400}}, {"abwind22", {2450, 0, -2400}}, {"abwind23", {2500, 0, -2400}},
        {"abwind24", {2550, 0, -2400}}, {"abwind25", {2600, 0, -2400}}, {"abwind26", {2650, 0, -2400}},
        {"abgt21", {2400, 0, -2600}},  {"abgt22", {2450, 0, -2600}},  {"abgt23", {2500, 0, -2600}},
        {"abrt21", {2300, 0, -2500}},  {"abrt22", {2300, 0, -2550}},  {"abrt23", {2300, 0, -2600}},
        {"abrt24", {2300, 0, -2650}},  {"abrep2", {2600, 0, -2600}},
        {"mturr1", {2000, 0, 2000}},   {"mturr2", {2100, 0, 2000}},
        {"assault0", {500, 0, 500}},   {"assault1", {-500, 0, 500}},  {"assault2", {500, 0, -500}},
        {"zk_harv", {1500, 0, -1500}},
        {"sandworm2", {200, 0, 200}},
    };
    return paths;
}

// For "sandworm2" this gives (200, 0, 200), only the first of the three points LayMission3Map
// lays.
Vector Mission3Point(const std::string& path)
{
    return PointOnMap(Mission3Paths(), path, "mission-3");
}

const std::vector<Vector>& Mission3Keshmas()
{
    static const std::vector<Vector> keshmas = {
        {-2800, 0, 2800}, {-3000, 0, 2600}, {-2600, 0, 3000}};
    return keshmas;
}

void LayMission3Map()
{
    for (const MapPoint& point : Mission3Paths()) {
        // The table holds one point per path, so the loop's other two corners are added here.
        // Building a std::string makes this a comparison of text.
        if (std::string(point.path) == "sandworm2") {
            standin::SetPath(point.path, {point.where, {600, 0, -400}, {-400, 0, -600}});
        } else {
            standin::SetPath(point.path, {point.where});
        }
    }
    for (const Vector& where : Mission3Keshmas()) standin::Place("keshma", 0, where, "unnamed_keshma");

    // Missions 1 and 4 call LaySoloSession; this session is written out, so a change to that
    // helper does not reach it.
    standin::WorldState& world = standin::World();
    world.intVars["network.session.ivar21"] = 3;
    world.intVars["network.session.ivar14"] = 0;
    world.intVars["network.session.ivar15"] = 0;
    for (int team = 1; team <= 5; ++team) {
        world.teams[team].race = 'h';
        // The points stand 100 apart along x, from -1900 for team 1 to -1500 for team 5, so teams
        // can be told apart by position.
        world.teams[team].spawnpoint = Vector{-2000.0f + 100.0f * float(team), 0.0f, -2200.0f};
    }
    // Has to follow the loop, which gives team 2 'h' as well; its spawn point at x = -1800 stays.
    world.teams[2].race = 'o';
    for (int team = 6; team <= 8; ++team) world.teams[team].race = 'a';
    world.teams[1].playerName = "Player1";
    world.players = 1;
    world.localTeam = 1;
    world.networkOn = false;
    world.server = false;
}

}  // namespace qvtest
