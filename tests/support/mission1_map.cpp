// mission1_map.cpp -- the default mission-1 map: the two bases on their rock, the Quenar outposts
// on open sand, the squads' and waves' paths, the spice field and the storm's loop.
#include "mission1_map.h"

#include <stdexcept>

namespace qvtest {

const std::vector<MapPoint>& Mission1Paths()
{
    // Rock zones: rock1 under the Tulvashi factory, rock2 under the Velmorik base, rock3 under
    // the Quenar base, rock4 under the Quenar rear base, rock5 at the engineer's retreat. The
    // Velmorik outpost and five Quenar outposts stand on sand.
    static const std::vector<MapPoint> paths = {
        {"rock1", {600, 0, 500}},     {"rock2", {-1500, 0, -1200}}, {"rock3", {1800, 0, 1600}},
        {"rock4", {2700, 0, 2700}},   {"rock5", {-400, 0, 1000}},
        {"bar5", {600, 0, 500}},
        {"cony5", {-1500, 0, -1200}}, {"wind51", {-1700, 0, -1000}}, {"wind52", {-1750, 0, -1150}},
        {"wind53", {-1800, 0, -1300}}, {"wind54", {-1700, 0, -1450}}, {"wind55", {-1550, 0, -1500}},
        {"fac5", {-1250, 0, -1000}},  {"base51", {-1300, 0, -1400}}, {"base52", {-1150, 0, -1300}},
        {"radar5", {-2700, 0, -1250}}, {"gt52", {-1100, 0, -700}},
        {"cony6", {1800, 0, 1600}},   {"wind62", {1950, 0, 1450}},   {"wind63", {2000, 0, 1550}},
        {"wind64", {2050, 0, 1700}},  {"rt64", {2350, 0, 1900}},     {"wind65", {1650, 0, 1850}},
        {"gt65", {1300, 0, 2100}},    {"rt62", {2400, 0, 1200}},     {"gt64", {2200, 0, 2200}},
        {"wind66", {1600, 0, 1400}},  {"silo62", {1100, 0, 1300}},   {"silo63", {1150, 0, 1100}},
        {"qenbase", {2700, 0, 2700}}, {"base61", {1500, 0, 1300}},   {"spawnharv", {1600, 0, 1000}},
        {"cony1", {-400, 0, 1000}},
        {"inf1", {1200, 0, -300}},    {"inf2", {1500, 0, 200}},      {"inf3", {900, 0, 1100}},
        {"inf4", {1300, 0, 700}},
        {"att71", {2600, 0, 700}},    {"att72", {2300, 0, 300}},     {"att81", {2700, 0, 1300}},
        {"att82", {2500, 0, 1000}},
        {"spiceblow", {-300, 0, -500}}, {"sandworm", {-300, 0, -500}},
    };
    return paths;
}

Vector Mission1Point(const std::string& path)
{
    return PointOnMap(Mission1Paths(), path, "mission-1");
}

void LayMission1Map()
{
    for (const MapPoint& point : Mission1Paths()) {
        if (std::string(point.path) == "sandworm") {
            standin::SetPath(point.path, {point.where, {400, 0, -1200}, {-800, 0, -200}});
        } else {
            standin::SetPath(point.path, {point.where});
        }
    }
    LaySoloSession();
    standin::WorldState& world = standin::World();
    world.intVars["network.session.ivar7"] = 0;
    for (int team = 1; team <= 5; ++team) world.teams[team].race = 's';
    world.teams[6].race = 'o';
    world.teams[7].race = 'o';
    world.teams[11].race = 'h';
}

}  // namespace qvtest
