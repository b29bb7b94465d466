// queries_test.cpp -- the stand-in's answers that the mission tests lean on: the IsOdf query
// buffer, class labels, scripted answers, random numbers, positions near a centre, journal text.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "standin.h"

namespace {

class StandinQueries : public ::testing::Test {
protected:
    void SetUp() override { standin::Reset(); }
};

// This is the code of the letter Z, which occurs in no expected text and is no selector used
// below, so an untouched byte cannot pass for a written one.
constexpr unsigned char kUntouched = 0x5A;

struct OdfQueryCase {
    const char* what;
    std::string odf;
    int selector;
    bool unreadable;
    bool answer;
    std::string written;  // bytes from byte 0
    // Whether a zero byte follows the text; cases with no answer leave it false and do not use it.
    bool terminated;
};

TEST_F(StandinQueries, IsOdfQueryWritesAtMost32BytesAndTerminatesOnlyShorterTexts)
{
    // The lengths sit around the 32-byte limit: 31 characters leave room for the terminator, 32
    // fill the space exactly, and 40 must be cut to the first 32.
    const std::string name31(31, 'a');
    const std::string name32 = "hv" + std::string(30, 'b');
    const std::string name40 = "ob" + std::string(38, 'c');
    const OdfQueryCase cases[] = {
        {"short ODF name", "hbcony", 0, false, true, "hbcony", true},
        {"31 characters", name31, 0, false, true, name31, true},
        {"32 characters", name32, 0, false, true, name32, false},
        {"40 characters", name40, 0, false, true, name40.substr(0, 32), false},
        {"class label", "ovgrunt", 3, false, true, "CLASS_ID_PERSON", true},
        {"unreadable name", "hbcony", 0, true, false, "", false},
        {"unreadable label", "hbcony", 3, true, false, "", false},
        {"unknown selector", "hbcony", 5, false, false, "", false},
    };
    for (const OdfQueryCase& c : cases) {
        SCOPED_TRACE(c.what);
        standin::Reset();
        const Handle h = standin::Place(c.odf.c_str(), 1, Vector{});
        standin::Object(h).odfUnreadable = c.unreadable;
        // Eight bytes longer than the host may write, so an overrun lands inside the array and is
        // seen by the last loop.
        unsigned char buffer[40];
        std::memset(buffer, kUntouched, sizeof buffer);
        // The selector goes in through the same byte where the answer's text will begin, so a
        // successful query overwrites it.
        buffer[0] = static_cast<unsigned char>(c.selector);

        EXPECT_EQ(IsOdf(h, reinterpret_cast<char*>(buffer)), c.answer);

        std::size_t next = 0;
        if (c.answer) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), c.written.size()), c.written);
            next = c.written.size();
            // next moves past what was checked. For "hbcony" it becomes 6, then 7 after the
            // terminator, and bytes 7 to 39 must be untouched; for 32 characters it stays at 32.
            if (c.terminated) {
                EXPECT_EQ(buffer[next++], 0);
            }
            EXPECT_LE(next, 32u);
        } else {
            // A refused query must leave even the selector in place, so the untouched range starts
            // at byte 1.
            EXPECT_EQ(buffer[next++], c.selector);
        }
        for (std::size_t i = next; i < sizeof buffer; ++i) {
            EXPECT_EQ(buffer[i], kUntouched) << "byte " << i;
        }
    }
}

TEST_F(StandinQueries, IsOdfWithANameComparesTheWholeNameIgnoringCase)
{
    // "hbcon" and "hbcony41" share their start with the placed name, so a comparison of prefixes
    // in either direction would fail here. Handle 0 names no object and matches nothing.
    const Handle h = standin::Place("hbcony", 11, Vector{});
    EXPECT_TRUE(IsOdf(h, "hbcony"));
    EXPECT_TRUE(IsOdf(h, "HBCony"));
    EXPECT_FALSE(IsOdf(h, "hbcon"));
    EXPECT_FALSE(IsOdf(h, "hbcony41"));
    EXPECT_FALSE(IsOdf(0, "hbcony"));
}

TEST_F(StandinQueries, BuiltObjectsTakeTheirClassLabelFromTheTableOrTheTestsOverride)
{
    const std::pair<const char*, const char*> table[] = {
        {"sveng", "CLASS_ID_PERSON"},    {"fvgrunt", "CLASS_ID_PERSON"}, {"ovsnip", "CLASS_ID_PERSON"},
        {"hvcarryl", "CLASS_ID_CRAFT"},  {"hbcony", "CLASS_ID_BUILDING"}, {"ibnav", "CLASS_ID_BUILDING"},
        {"ovstank", "CLASS_ID_VEHICLE"}, {"stormy", "CLASS_ID_OBJECT"},
    };
    for (const auto& [odf, label] : table) {
        SCOPED_TRACE(odf);
        // The test lays no path called "nowhere"; the label depends on the ODF name alone.
        const Handle h = BuildObject(odf, 6, "nowhere");
        EXPECT_EQ(standin::Object(h).classLabel, label);
        EXPECT_EQ(IsPerson(h), std::string(label) == "CLASS_ID_PERSON");
        EXPECT_EQ(IsFlying2(h), std::string(label) == "CLASS_ID_CRAFT");
    }
    // The override is looked up when an object is built, so it is set before the build. It wins
    // over the CLASS_ID_OBJECT that the table gave "stormy" above.
    standin::World().classLabels["stormy"] = "CLASS_ID_VEHICLE";
    EXPECT_EQ(standin::Object(BuildObject("stormy", 0, "nowhere")).classLabel, "CLASS_ID_VEHICLE");
}

TEST_F(StandinQueries, ScriptedAnswersComeFirstInOrderAndOnlyForTheirQuery)
{
    standin::World().ifaceInts["control.base.power"] = 3;
    const Handle h = standin::Place("hvcarry", 1, Vector{});
    // With flying off, the object's own answer is false, so the first true from IsFlying2 can come
    // only from the script and the second call shows the script used up.
    standin::Object(h).flying = false;
    standin::Script("IFace_GetInteger", {-5, 7});
    standin::Script("IsFlying2", {1});
    // A vector answer takes three numbers from the script, in the order x, y, z.
    standin::Script("GetPositionNear", {1, 2, 3});

    EXPECT_FALSE(IsDeployed(h));
    EXPECT_TRUE(IsFlying2(h));
    EXPECT_FALSE(IsFlying2(h));
    EXPECT_EQ(IFace_GetInteger("control.base.power"), -5);
    EXPECT_EQ(IFace_GetInteger("control.base.power"), 7);
    EXPECT_EQ(IFace_GetInteger("control.base.power"), 3);
    const Vector scripted = GetPositionNear(Vector{}, 10.0f, 20.0f);
    EXPECT_EQ(scripted.x, 1.0f);
    EXPECT_EQ(scripted.y, 2.0f);
    EXPECT_EQ(scripted.z, 3.0f);
    // Index 3 follows one IsDeployed line and two IsFlying2 lines; Place and Script leave no line
    // of their own.
    EXPECT_EQ(standin::JournalFind("IFace_GetInteger(\"control.base.power\") -> -5"), 3);
}

TEST_F(StandinQueries, ScriptedNumbersBeyondAnIntegerAnswerClampToIt)
{
    standin::Script("IFace_GetInteger", {std::nan(""), 1e20, -1e20, 41.9});
    EXPECT_EQ(IFace_GetInteger("x"), 0);
    EXPECT_EQ(IFace_GetInteger("x"), std::numeric_limits<int>::max());
    EXPECT_EQ(IFace_GetInteger("x"), std::numeric_limits<int>::min());
    EXPECT_EQ(IFace_GetInteger("x"), 41);
    // The same clamp applies where the answer is an enumeration.
    standin::Script("GetCurrentCommand", {1e12});
    EXPECT_EQ(static_cast<int>(GetCurrentCommand(0)), std::numeric_limits<int>::max());
}

TEST_F(StandinQueries, ScriptedBuildYieldsItsHandleAndBuildsNothing)
{
    // The scripted 0 acts as a failed build. The next build still gets handle 1, so the scripted
    // one used up no handle number.
    standin::Script("BuildObject", {0});
    EXPECT_EQ(BuildObject("hbcony", 11, "cony5"), 0);
    EXPECT_TRUE(standin::World().objects.empty());
    EXPECT_EQ(BuildObject("hbcony", 11, "cony5"), 1);
}

TEST_F(StandinQueries, RandomFloatIsTheQueuedFractionTimesTheRangeWhateverTheFraction)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A scripted answer is returned as it stands, not multiplied by the range, and takes nothing
    // from the queue. The queued fractions follow: 0.5 * 4 gives 2, 1.0 gives 4, which is the
    // range itself, and -0.25 gives -1.
    standin::Script("GetRandomFloat", {3.5});
    standin::QueueRandom({0.5f, 1.0f, -0.25f, nan, inf});
    EXPECT_EQ(GetRandomFloat(4.0f), 3.5f);
    EXPECT_EQ(GetRandomFloat(4.0f), 2.0f);
    EXPECT_EQ(GetRandomFloat(4.0f), 4.0f);
    EXPECT_EQ(GetRandomFloat(4.0f), -1.0f);
    EXPECT_TRUE(std::isnan(GetRandomFloat(4.0f)));
    EXPECT_EQ(GetRandomFloat(4.0f), inf);
    EXPECT_EQ(standin::JournalFind("GetRandomFloat(4) -> 2"), 1);
}

TEST_F(StandinQueries, DefaultRandomSequenceIsFixedBelowTheRangeAndUntouchedByPositionsNear)
{
    std::vector<float> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(GetRandomFloat(2.0f));
        EXPECT_GE(first.back(), 0.0f);
        EXPECT_LT(first.back(), 2.0f);
    }
    // A generator stuck on one value would pass the range checks, so two draws are compared as
    // well.
    EXPECT_NE(first[0], first[1]);
    standin::Reset();
    // If these calls drew from the same sequence, the draws after them would start further along
    // and differ from the first run.
    for (int i = 0; i < 7; ++i) {
        GetPositionNear(Vector{}, 1.0f, 2.0f);
    }
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(GetRandomFloat(2.0f), first[std::size_t(i)]) << "draw " << i;
    }
}

TEST_F(StandinQueries, PositionsNearLieAtTheMiddleDistanceAndTurnAQuarterPerCall)
{
    const Vector centre{100.0f, 7.0f, -50.0f};
    // The middle of 30 and 120 is 75, added to the centre along +x, +z, -x and -z in turn: 100 +
    // 75 = 175, -50 + 75 = 25, 100 - 75 = 25, -50 - 75 = -125. Eight calls go round twice, and y
    // stays at the centre's height.
    const float expected[4][2] = {{175.0f, -50.0f}, {100.0f, 25.0f}, {25.0f, -50.0f}, {100.0f, -125.0f}};
    for (int call = 0; call < 8; ++call) {
        const Vector p = GetPositionNear(centre, 30.0f, 120.0f);
        EXPECT_EQ(p.x, expected[call % 4][0]) << "call " << call;
        EXPECT_EQ(p.y, 7.0f);
        EXPECT_EQ(p.z, expected[call % 4][1]) << "call " << call;
    }
}

TEST_F(StandinQueries, JournalLinesShowHandlesFloatsVectorsColoursAndEscapedText)
{
    // The one point of the path is where the object is built, which the GetPosition line below
    // shows.
    standin::SetPath("cony5", {Vector{1.5f, 0.0f, -2.0f}});
    const Handle h = BuildObject("hbcony", 11, "cony5");
    Vector p;
    GetPosition(h, p);
    SetTimerBox("Mission Time 0:01\n");
    AddToMessagesBox2("Say \"hi\"", 0xFFF21FD7u);
    EXPECT_EQ(GetVarItemStr("network.session.svar6"), nullptr);
    EXPECT_FALSE(IsAround(0));
    // The whole journal is compared, so an extra line fails too. Newlines and quotes inside a text
    // are escaped, which keeps each call on one line.
    const std::vector<std::string> expected = {
        "BuildObject(\"hbcony\", 11, \"cony5\") -> #1",
        "GetPosition(#1) -> (1.5, 0, -2)",
        "SetTimerBox(\"Mission Time 0:01\\n\")",
        "AddToMessagesBox2(\"Say \\\"hi\\\"\", 0xFFF21FD7)",
        "GetVarItemStr(\"network.session.svar6\") -> null",
        "IsAround(#0) -> false",
    };
    EXPECT_EQ(standin::Journal(), expected);
    ASSERT_EQ(standin::World().messages.size(), 1u);
    EXPECT_EQ(standin::World().messages[0].colour, 0xFFF21FD7u);
}

TEST_F(StandinQueries, NormaliserFoldsRenumberedHandlesOntoTheirOriginals)
{
    // Numbers from 100000 up lose their whole multiples of 100000: 100003 becomes 3 and 200017
    // becomes 17. 42 and 99999 lie below that and stay, as does the # inside the quoted text.
    const std::vector<std::string> lines = {"Goto(#100003, #200017, 1)", "GetHandle(\"a#b\") -> #0",
                                            "Attack(#42, #99999, 1)"};
    const std::vector<std::string> expected = {"Goto(#3, #17, 1)", "GetHandle(\"a#b\") -> #0",
                                               "Attack(#42, #99999, 1)"};
    EXPECT_EQ(standin::NormaliseHandles(lines), expected);
}

}  // namespace
