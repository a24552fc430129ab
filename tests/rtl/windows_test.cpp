// Integer and rectangle helpers.
#include <gtest/gtest.h>

#include <limits>

#include <zo/rtl/Windows.h>

using namespace zo;

namespace {

struct TMulDivCase {
  Integer A, B, C, Expected;
};

class MulDivTest : public testing::TestWithParam<TMulDivCase> {};

TEST_P(MulDivTest, RoundsHalvesAwayFromZeroWithoutOverflow) {
  const TMulDivCase& c = GetParam();
  EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << " * " << c.B << " / " << c.C;
}

constexpr Integer Max = std::numeric_limits<Integer>::max();
constexpr Integer Min = std::numeric_limits<Integer>::min();

// 10 * 3 / 4 is 7.5 and gives 8, and with one sign flipped -8, so halves move away from zero. The
// result -1 has two meanings: failure, for a zero divisor or a quotient out of range such as Min /
// -1 = 2^31, and an ordinary answer, as for -2 * 1 / 3 = -0.67. A caller cannot tell them apart by
// the value.
INSTANTIATE_TEST_SUITE_P(
    Table, MulDivTest,
    testing::Values(TMulDivCase{10, 3, 4, 8},     // 7.5
                    TMulDivCase{-10, 3, 4, -8},   // -7.5
                    TMulDivCase{10, -3, 4, -8}, TMulDivCase{10, 3, -4, -8},
                    TMulDivCase{-10, -3, 4, 8}, TMulDivCase{-10, -3, -4, -8},
                    TMulDivCase{5, 1, 2, 3}, TMulDivCase{-5, 1, 2, -3},
                    TMulDivCase{7, 1, 3, 2},      // 2.33
                    TMulDivCase{2, 1, 3, 1},      // 0.67
                    TMulDivCase{-2, 1, 3, -1}, TMulDivCase{1, 1, 3, 0}, TMulDivCase{0, 5, 7, 0},
                    TMulDivCase{Max, 2, 2, Max},  // the product needs 33 bits
                    TMulDivCase{Max, Max, Max, Max}, TMulDivCase{Min, Min, Min, Min},
                    TMulDivCase{Min, 1, 1, Min},
                    TMulDivCase{Max, 2, 1, -1},   // result out of range
                    TMulDivCase{Min, -1, 1, -1}, TMulDivCase{5, 5, 0, -1}));

struct TIntersectCase {
  const char* Name;
  TRect A, B;
  BOOL Expected;
  // All zero when there is no overlap.
  TRect Dest;
};

TEST(IntersectRectTest, OverlapOfPositiveSizeOnly) {
  // The overlap takes the larger left and top and the smaller right and bottom. In "negative
  // coordinates" that is (-5, -10, 0, -5); in "touching edge" left and right are both 10, so the
  // width is 0 and it does not count.
  const TIntersectCase cases[] = {
      {"overlap", Rect(0, 0, 10, 10), Rect(5, 5, 15, 15), 1, Rect(5, 5, 10, 10)},
      {"contained", Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), 1, Rect(2, 3, 4, 5)},
      {"touching edge", Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), 0, Rect(0, 0, 0, 0)},
      {"touching corner", Rect(0, 0, 10, 10), Rect(10, 10, 20, 20), 0, Rect(0, 0, 0, 0)},
      {"disjoint", Rect(0, 0, 10, 10), Rect(30, 30, 40, 40), 0, Rect(0, 0, 0, 0)},
      {"empty source", Rect(5, 5, 5, 20), Rect(0, 0, 10, 10), 0, Rect(0, 0, 0, 0)},
      {"negative coordinates", Rect(-10, -10, 0, 0), Rect(-5, -20, 5, -5), 1, Rect(-5, -10, 0, -5)},
  };
  for (const TIntersectCase& c : cases) {
    // Starts with other values, so that a call without overlap is seen to clear the destination
    // and not just leave it alone.
    TRect dest = Rect(1, 2, 3, 4);
    EXPECT_EQ(IntersectRect(dest, c.A, c.B), c.Expected) << c.Name;
    EXPECT_EQ(dest, c.Dest) << c.Name;
    // The sources are swapped here to show that their order does not matter.
    EXPECT_EQ(IntersectionOf(c.B, c.A), c.Dest) << c.Name;
    // BOOL is an integer type, hence the comparison with 0 before it is matched against a bool.
    EXPECT_EQ(c.A.Intersects(c.B), c.Expected != 0) << c.Name;
    EXPECT_EQ(c.B.Intersects(c.A), c.Expected != 0) << c.Name;
  }
}

}  // namespace
