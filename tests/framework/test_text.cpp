// test_text.cpp -- bounded formatting, the name tests and float truncation.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>

#include "text.h"

namespace {

struct TruncateCase {
    float value;
    int expected;
};

class TruncateToIntTest : public testing::TestWithParam<TruncateCase> {};

// A plain cast of a float outside the int range, or of a NaN, is undefined in C++. TruncateToInt
// has to clamp to INT_MAX or INT_MIN and turn a NaN into 0.
TEST_P(TruncateToIntTest, TruncatesTowardZeroAndIsDefinedEverywhere)
{
    EXPECT_EQ(TruncateToInt(GetParam().value), GetParam().expected);
}

// 2147483520 is the largest float below 2^31 and still converts exactly; the next one, 2147483648,
// is the first to be clamped.
INSTANTIATE_TEST_SUITE_P(
    Values, TruncateToIntTest,
    testing::Values(TruncateCase{0.0f, 0}, TruncateCase{4.9f, 4}, TruncateCase{-4.9f, -4},
                    TruncateCase{299.999f, 299}, TruncateCase{-0.5f, 0},
                    TruncateCase{2147483520.0f, 2147483520}, TruncateCase{2147483648.0f, INT_MAX},
                    TruncateCase{1e30f, INT_MAX}, TruncateCase{-1e30f, INT_MIN},
                    TruncateCase{INFINITY, INT_MAX}, TruncateCase{-INFINITY, INT_MIN},
                    TruncateCase{NAN, 0}, TruncateCase{FLT_MAX, INT_MAX}));

struct NameCase {
    const char* name;
    const char* prefix;
    // Where in the name the comparison starts. From Second, "hvmaul" is read as "vmaul" and
    // matches, while "vmaul" is read as "maul" and does not.
    NameFrom from;
    bool expected;
};

class NameStartsWithTest : public testing::TestWithParam<NameCase> {};

TEST_P(NameStartsWithTest, ComparesWithoutCaseOverThePrefix)
{
    const NameCase& c = GetParam();
    EXPECT_EQ(NameStartsWith(c.name, c.prefix, c.from), c.expected) << c.name << " / " << c.prefix;
}

// The short names guard the edges: skipping the first character of "" must not step over its
// terminator, and a null name is simply no match.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameStartsWithTest,
    testing::Values(NameCase{"hvmaul", "vmaul", NameFrom::Second, true},
                    NameCase{"HVMAUL2", "vmaul", NameFrom::Second, true},
                    NameCase{"vmaul", "vmaul", NameFrom::Second, false},
                    NameCase{"ibnav", "ibnav", NameFrom::First, true},
                    NameCase{"IBNAVX", "ibnav", NameFrom::First, true},
                    NameCase{"ibna", "ibnav", NameFrom::First, false},
                    NameCase{"", "vmcv", NameFrom::Second, false},
                    NameCase{"h", "vmcv", NameFrom::Second, false},
                    NameCase{nullptr, "vmcv", NameFrom::First, false},
                    NameCase{"obcony", "bcony", NameFrom::Second, true},
                    NameCase{"obcony", "bcony", NameFrom::First, false}));

TEST(FormatText, NeverWritesPastTheBufferAndAlwaysTerminates)
{
    char guard[40];
    std::memset(guard, 'X', sizeof guard);
    // Views the first 8 bytes as an array of their own, so FormatText gets a size of 8 while the
    // other 32 bytes stand guard behind it.
    char(&small)[8] = *reinterpret_cast<char(*)[8]>(guard);
    const int length = FormatText(small, "victim = TargetA_%i", 29);
    // The full text would be 19 characters. The result is the length kept, 7, which with the
    // terminator fills the 8 bytes.
    EXPECT_EQ(length, 7);
    EXPECT_STREQ(small, "victim ");
    for (std::size_t k = 8; k < sizeof guard; ++k) EXPECT_EQ(guard[k], 'X') << k;
}

TEST(CopyText, CutsLongTextAndTreatsMissingTextAsEmpty)
{
    char slot[16];
    CopyText(slot, "abcdefghijklmnopqrstuvwxyz");
    // 15 letters and a terminator fill the slot.
    EXPECT_STREQ(slot, "abcdefghijklmno");
    // The slot still holds the letters from the first call, so the empty result shows that null
    // overwrites old text.
    CopyText(slot, nullptr);
    EXPECT_STREQ(slot, "");
}

}  // namespace
