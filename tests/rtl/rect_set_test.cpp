/*
 * Checks how a set of rectangles folds each new one into those it already holds. Table rows give
 * an allowance and a sequence of adds, which one parameterized test replays in order before
 * comparing what is kept. Two separate tests cover the collapse to a single box once the set is
 * full, and taking the contents out, which leaves the set empty.
 */
#include <zo/rtl/RectSet.h>

#include <gtest/gtest.h>

namespace zo {
namespace {

struct JoinCase {
  const char* Name;
  long long Allowance;
  std::vector<TRect> Added;
  // Compared as a vector, so the order counts as well as the rectangles.
  std::vector<TRect> Kept;
};

class RectSetJoin : public ::testing::TestWithParam<JoinCase> {};

TEST_P(RectSetJoin, JoinsOnlyWhereTheUnionIsSmallerThanTheSum) {
  TRectSet set(GetParam().Allowance);
  for (const TRect& r : GetParam().Added) set.Add(r);
  EXPECT_EQ(set.Rects(), GetParam().Kept);
}

constexpr long long Near = TRectSet::NearbyAllowance;

// With no allowance a join must save pixels. OverlappingJoin has 100 + 100 against a union of 150,
// so it joins; DiagonalOverlapStaysApart has 200 against 18 x 18 = 324, so it does not. In
// JoinCascades the third rectangle joins the first (180 against 220), and that result then joins
// the second (240 against 280).
INSTANTIATE_TEST_SUITE_P(Rows, RectSetJoin, ::testing::Values(
    JoinCase{"EmptyAddsNothing", 0, {Rect(5, 5, 5, 9), Rect(3, 3, 1, 1)}, {}},
    JoinCase{"InsideAddsNothing", 0, {Rect(0, 0, 10, 10), Rect(2, 2, 5, 5)}, {Rect(0, 0, 10, 10)}},
    JoinCase{"EnclosingReplaces", 0, {Rect(2, 2, 5, 5), Rect(0, 0, 10, 10)}, {Rect(0, 0, 10, 10)}},
    JoinCase{"OverlappingJoin", 0, {Rect(0, 0, 10, 10), Rect(5, 0, 15, 10)}, {Rect(0, 0, 15, 10)}},
    // Side by side the union equals the sum: joining would save nothing.
    JoinCase{"TouchingStayApart", 0, {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)}, {Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)}},
    JoinCase{"DiagonalOverlapStaysApart", 0, {Rect(0, 0, 10, 10), Rect(8, 8, 18, 18)}, {Rect(0, 0, 10, 10), Rect(8, 8, 18, 18)}},
    // The joined rectangle takes in a third that neither part alone would have.
    JoinCase{"JoinCascades", 0, {Rect(0, 0, 10, 10), Rect(14, 0, 24, 10), Rect(6, 0, 18, 10)}, {Rect(0, 0, 24, 10)}},
    JoinCase{"JoinedKeepsTheFirstPartnersPlace", 0, {Rect(0, 0, 10, 10), Rect(1000, 0, 1010, 10), Rect(5, 0, 15, 10)},
             {Rect(0, 0, 15, 10), Rect(1000, 0, 1010, 10)}},
    JoinCase{"FarOffCoordinatesDoNotOverflow", 0, {Rect(INT32_MIN, 0, INT32_MAX, 10), Rect(0, 5, 10, 15)},
             {Rect(INT32_MIN, 0, INT32_MAX, 10), Rect(0, 5, 10, 15)}},
    JoinCase{"NearbyPiecesJoinWithTheAllowance", Near, {Rect(0, 0, 10, 10), Rect(20, 0, 30, 10)}, {Rect(0, 0, 30, 10)}},
    // 100 x 100 squares 100 apart: the union would repaint 20,000 pixels more than the two.
    JoinCase{"LargeNeighboursStayApartEvenWithIt", Near, {Rect(0, 0, 100, 100), Rect(200, 0, 300, 100)},
             {Rect(0, 0, 100, 100), Rect(200, 0, 300, 100)}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST(RectSet, PastTheCapBecomesTheBoundingBox) {
  TRectSet set;
  const int n = static_cast<int>(TRectSet::Cap);
  // Neighbours are 1000 apart, so a union covers at least 10,100 pixels against 200 for the pair
  // and each add takes a place of its own.
  for (int i = 0; i < n; ++i) set.Add(Bounds(1000 * i, 0, 10, 10));
  ASSERT_EQ(set.Rects().size(), TRectSet::Cap);
  set.Add(Bounds(0, 1000, 10, 10));
  // The right edge comes from the last rectangle of the row and the bottom, 1010, from the extra
  // one, which starts at 1000 and is 10 high.
  EXPECT_EQ(set.Rects(), std::vector<TRect>{Rect(0, 0, 1000 * (n - 1) + 10, 1010)});
}

TEST(RectSet, TakeHandsOutAndEmpties) {
  TRectSet set;
  set.Add(Rect(1, 2, 3, 4));
  EXPECT_EQ(set.Extent(), Rect(1, 2, 3, 4));
  EXPECT_EQ(set.Take(), std::vector<TRect>{Rect(1, 2, 3, 4)});
  EXPECT_TRUE(set.Empty());
  // Once taken, the old extent is gone too: an empty set reports a default rectangle.
  EXPECT_EQ(set.Extent(), TRect{});
}

}  // namespace
}  // namespace zo
