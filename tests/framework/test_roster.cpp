// test_roster.cpp -- reading the starting roster from the session and building it for a team.
#include <string>

#include "support.h"

namespace {

// Puts roster names into the session's string variables, loads them with LoadStartingRoster and
// checks the globals it fills or the vehicles BuildStartingRoster makes from them. The roster is
// read once per library, so each test depends on the in-process fixture clearing those globals.
// The variables must be set before the load, and the load must come before the build.
class Roster : public InProcessMission {
protected:
    void Entries(std::initializer_list<const char*> names)
    {
        int i = 0;
        for (const char* name : names) {
            // A null name leaves its variable unset but still uses up its number, which is how a
            // test makes a gap.
            if (name != nullptr) {
                standin::World().stringVars["network.stratstarting.entry" + std::to_string(i)] = name;
            }
            ++i;
        }
    }

    // The group each built vehicle was put in, in build order.
    std::vector<std::pair<std::string, int>> Built()
    {
        std::vector<std::pair<std::string, int>> built;
        for (const auto& [handle, object] : standin::World().objects) {
            // The tests here build for team 4, so this filter leaves other objects out.
            if (object.team == 4) built.emplace_back(object.odf, object.group);
        }
        return built;
    }
};

TEST_F(Roster, AGapEndsTheRosterAndLongNamesAreCut)
{
    Entries({"ivtank", "ivscout", nullptr, "ivmisl", nullptr, "ivwalk"});
    standin::World().stringVars["network.stratstarting.entry1"] = "ivscoutwithaverylongname";
    LoadStartingRoster("ignored");
    // Entry 2 is missing, so the count stops at 2 although later entries exist.
    EXPECT_EQ(g_startingRosterCount, 2);
    EXPECT_STREQ(g_startingRoster[0], "ivtank");
    // The name is cut to 15 characters.
    EXPECT_STREQ(g_startingRoster[1], "ivscoutwithaver");
    EXPECT_STREQ(g_startingRoster[3], "ivmisl");  // read, but beyond the count

    // Read once while the library is loaded.
    standin::World().stringVars.clear();
    // The variables are gone by now, so a second read would have changed the count.
    LoadStartingRoster("again");
    EXPECT_EQ(g_startingRosterCount, 2);
}

TEST_F(Roster, NothingIsBuiltBeforeTheRosterIsRead)
{
    // A mask of -1 has every bit set, so the empty result comes from the unread roster and not
    // from the selection.
    BuildStartingRoster(4, 'a', -1, {0, 0, 0});
    EXPECT_TRUE(Built().empty());
}

struct BuildCase {
    const char* name;
    std::vector<const char*> entries;
    int mask;
    std::vector<std::pair<std::string, int>> built;
};

// GoogleTest finds this overload by the argument's type and prints the case name when a test
// fails.
void PrintTo(const BuildCase& c, std::ostream* out) { *out << c.name; }

class RosterBuild : public Roster, public testing::WithParamInterface<BuildCase> {};

TEST_P(RosterBuild, BuildsTheSelectedEntriesInGroupsByKind)
{
    const BuildCase& c = GetParam();
    int i = 0;
    for (const char* name : c.entries) {
        standin::World().stringVars["network.stratstarting.entry" + std::to_string(i++)] = name;
    }
    LoadStartingRoster("x");
    BuildStartingRoster(4, 'a', c.mask, {500, 0, 500});
    EXPECT_EQ(Built(), c.built);
    // One heading call is expected for each vehicle built.
    EXPECT_EQ(standin::JournalWith("SetRandomHeadingAngle(").size(), c.built.size());
}

using Pairs = std::vector<std::pair<std::string, int>>;
// Bit i of the mask selects entry i. Groups are numbered by the kinds actually built: 0b101 skips
// hvscout, so avmisl gets group 2. In the last case seven kinds fill groups 1 to 7, the eighth and
// ninth both fall into group 1, and the repeated hv2 returns to group 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, RosterBuild,
    testing::Values(
        BuildCase{"MaskZeroBuildsNothing", {"hvtank", "hvscout"}, 0, {}},
        BuildCase{"BitsBeyondTheCountBuildNothing", {"hvtank"}, 0b110, {}},
        BuildCase{"RaceLetterReplacedAndKindsGrouped",
                  {"hvtank", "hvscout", "hvtank", "hvmisl"}, 0b1111,
                  Pairs{{"avtank", 1}, {"avscout", 2}, {"avtank", 1}, {"avmisl", 3}}},
        BuildCase{"OnlySelectedEntries", {"hvtank", "hvscout", "hvmisl"}, 0b101,
                  Pairs{{"avtank", 1}, {"avmisl", 2}}},
        BuildCase{"EighthKindSharesGroupOne",
                  {"hv1", "hv2", "hv3", "hv4", "hv5", "hv6", "hv7", "hv8", "hv9", "hv2"}, 0x3FF,
                  Pairs{{"av1", 1}, {"av2", 2}, {"av3", 3}, {"av4", 4}, {"av5", 5}, {"av6", 6},
                        {"av7", 7}, {"av8", 1}, {"av9", 1}, {"av2", 2}}}),
    [](const testing::TestParamInfo<BuildCase>& info) { return std::string(info.param.name); });

}  // namespace
