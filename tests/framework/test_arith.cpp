// test_arith.cpp -- saturating int arithmetic at and beyond the int range.
#include <gtest/gtest.h>

#include <climits>

#include "arith.h"

namespace {

// Runs AddSat, SubSat and MulSat over one table of operand pairs and checks ClampInt on its own.
// Each row carries the expected result of all three operations, so a pair that overflows in one is
// also checked in the others.
struct ArithCase {
    int a;
    int b;
    int sum;
    int difference;
    int product;
};

class SaturatingArithmetic : public testing::TestWithParam<ArithCase> {};

TEST_P(SaturatingArithmetic, ExactInRangeAndHeldAtTheBoundBeyondIt)
{
    const ArithCase& c = GetParam();
    EXPECT_EQ(AddSat(c.a, c.b), c.sum);
    EXPECT_EQ(SubSat(c.a, c.b), c.difference);
    EXPECT_EQ(MulSat(c.a, c.b), c.product);
}

// In the last row the true product is -4294967296, whose low 32 bits are zero: a wrapped product
// would read 0 instead of INT_MIN. In the third, 0 - INT_MIN is one more than INT_MAX.
INSTANTIATE_TEST_SUITE_P(
    Values, SaturatingArithmetic,
    testing::Values(ArithCase{7, 3, 10, 4, 21}, ArithCase{-7, 3, -4, -10, -21},
                    ArithCase{0, INT_MIN, INT_MIN, INT_MAX, 0},
                    ArithCase{INT_MAX, 1, INT_MAX, INT_MAX - 1, INT_MAX},
                    ArithCase{INT_MIN, -1, INT_MIN, INT_MIN + 1, INT_MAX},
                    ArithCase{INT_MIN, 1, INT_MIN + 1, INT_MIN, INT_MIN},
                    ArithCase{-2147483548, 800, -2147482748, INT_MIN, INT_MIN},
                    ArithCase{30000000, 100, 30000100, 29999900, INT_MAX},
                    ArithCase{-30000000, 1500, -29998500, -30001500, INT_MIN},
                    ArithCase{65536, -65536, 0, 131072, INT_MIN}));

// Both bounds are inclusive.
TEST(SaturatingArithmetic, ClampHoldsAValueInsideItsBounds)
{
    EXPECT_EQ(ClampInt(-1, 0, 16), 0);
    EXPECT_EQ(ClampInt(0, 0, 16), 0);
    EXPECT_EQ(ClampInt(16, 0, 16), 16);
    EXPECT_EQ(ClampInt(INT_MAX, 0, 16), 16);
    EXPECT_EQ(ClampInt(INT_MIN, 0, 16), 0);
}

}  // namespace
