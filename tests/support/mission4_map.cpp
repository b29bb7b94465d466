// mission4_map.cpp -- the default mission-4 map: seven sand zones far apart, the players' palace
// base, the allied teams' sites, the Corvane palace and yard bases, the spice loading point and
// the assault paths.
#include "mission4_map.h"


namespace qvtest {

const std::vector<MapPoint>& Mission4Paths()
{
    static const std::vector<MapPoint> paths = {
        // The sand zones, radii 720, 805, 701, 730, 1220, 758, 1191.
        {"rock1", {-6000, 0, -6000}}, {"rock2", {0, 0, -6000}},   {"rock3", {6000, 0, -6000}},
        {"rock4", {-6000, 0, 6000}},  {"rock5", {0, 0, 6000}},    {"rock6", {6000, 0, 6000}},
        {"rock7", {12000, 0, 0}},
        // The players' base and the allied teams' sites and freighter stops.
        {"pal1", {0, 0, 0}},          {"hbter112", {150, 0, 0}},  {"ref1", {-300, 0, 200}},
        {"wep1", {200, 0, 300}},      {"radar1", {-200, 0, -300}}, {"gt11", {300, 0, -200}},
        {"cony2", {2000, 0, -2000}},  {"cony3", {2000, 0, 0}},    {"cony4", {2000, 0, 2000}},
        {"carry1", {400, 0, 0}},      {"carry2", {2300, 0, 0}},   {"carry3", {2300, 0, -2000}},
        {"carry4", {2300, 0, 2000}},
        // The Corvane palace (team 7) and yard (team 6) bases, the spice loading point.
        {"palace7", {-9000, 0, 0}},   {"fac7", {-9300, 0, 300}},  {"abcony", {-9000, 0, 3000}},
        {"rep6", {-9300, 0, 3300}},   {"radar6", {-8700, 0, 3300}}, {"fac61", {-9300, 0, 2700}},
        {"fac62", {-8700, 0, 2700}},  {"loadspice", {-6000, 0, 0}},
        {"stank1", {-8000, 0, 1500}}, {"stank2", {-8000, 0, -1500}},
        {"assault1", {-3000, 0, 0}},  {"assault2", {-3000, 0, 1500}},
        {"assault3", {-3000, 0, -1500}},
    };
    return paths;
}

Vector Mission4Point(const std::string& path)
{
    return PointOnMap(Mission4Paths(), path, "mission-4");
}

void LayMission4Map()
{
    for (const MapPoint& point : Mission4Paths()) standin::SetPath(point.path, {point.where});
    LaySoloSession();
    standin::WorldState& world = standin::World();
    for (int team = 1; team <= 5; ++team) world.teams[team].race = 'h';
    for (int team = 6; team <= 9; ++team) world.teams[team].race = 'a';
}

}  // namespace qvtest
