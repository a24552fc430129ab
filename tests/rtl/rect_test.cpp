// The rectangle operations beside TRect: which edges count, and what an empty rectangle adds.
#include <array>

#include <gtest/gtest.h>

#include <zo/rtl/Types.h>

namespace zo {
namespace {

struct TCombineCase {
  const char* Name;
  TRect A, B;
  // Bounding follows the edges even of an empty rectangle, while Union counts only pixels; the two
  // differ in the rows "empty far away" and "both empty".
  TRect Bounding, Union;
  // Edges decide here as well: (50, 50, 50, 60) holds no pixel, yet (0, 0, 10, 10) does not
  // enclose it, though it does enclose the empty (5, 5, 5, 5).
  bool AEnclosesB;
};

TEST(RectTest, BoundingUnionAndContainment) {
  // Bounding takes the smaller left and top and the larger right and bottom without sorting
  // corners first: (3, 3, 3, 9) with the inverted (7, 7, 1, 1) stays (3, 3, 3, 9).
  const TCombineCase cases[] = {
      {"apart", Rect(0, 0, 10, 10), Rect(20, 30, 25, 35), Rect(0, 0, 25, 35), Rect(0, 0, 25, 35), false},
      {"inside", Rect(0, 0, 10, 10), Rect(2, 3, 4, 5), Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), true},
      {"same edges", Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), true},
      {"one past the right edge", Rect(0, 0, 10, 10), Rect(5, 5, 11, 10), Rect(0, 0, 11, 10), Rect(0, 0, 11, 10),
       false},
      // An empty rectangle widens the bounding one by its edges but adds no pixel to the union.
      {"empty far away", Rect(0, 0, 10, 10), Rect(50, 50, 50, 60), Rect(0, 0, 50, 60), Rect(0, 0, 10, 10), false},
      {"empty inside", Rect(0, 0, 10, 10), Rect(5, 5, 5, 5), Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), true},
      {"inverted", Rect(0, 0, 10, 10), Rect(8, 8, 2, 2), Rect(0, 0, 10, 10), Rect(0, 0, 10, 10), true},
      {"both empty", Rect(3, 3, 3, 9), Rect(7, 7, 1, 1), Rect(3, 3, 3, 9), TRect{}, true},
      {"negative", Rect(-20, -20, -10, -10), Rect(-5, -30, 0, -25), Rect(-20, -30, 0, -10),
       Rect(-20, -30, 0, -10), false},
      {"extremes", Rect(INT32_MIN, INT32_MIN, 0, 0), Rect(0, 0, INT32_MAX, INT32_MAX),
       Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), false},
  };
  for (const TCombineCase& c : cases) {
    EXPECT_EQ(BoundingRect(c.A, c.B), c.Bounding) << c.Name;
    // Both operations must give the same result with the arguments swapped.
    EXPECT_EQ(BoundingRect(c.B, c.A), c.Bounding) << c.Name;
    EXPECT_EQ(UnionOf(c.A, c.B), c.Union) << c.Name;
    EXPECT_EQ(UnionOf(c.B, c.A), c.Union) << c.Name;
    EXPECT_EQ(c.A.Encloses(c.B), c.AEnclosesB) << c.Name;
    // Holds for empty and inverted inputs too, because both functions go by edges.
    EXPECT_TRUE(c.Bounding.Encloses(c.A) && c.Bounding.Encloses(c.B)) << c.Name;
  }
}

TEST(RectTest, NormalizedRectTakesCornersInAnyOrder) {
  const TRect expected = Rect(-3, 2, 7, 9);
  // The two diagonals, each in both directions. Only the first entry names std::array; the bare
  // braces after it take that type.
  for (const auto [x1, y1, x2, y2] : {std::array{-3, 2, 7, 9}, {7, 9, -3, 2}, {7, 2, -3, 9}, {-3, 9, 7, 2}})
    EXPECT_EQ(NormalizedRect(x1, y1, x2, y2), expected) << x1 << "," << y1 << " " << x2 << "," << y2;
}

}  // namespace
}  // namespace zo
