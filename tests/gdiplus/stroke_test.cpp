// Stroking: pixel-centre geometry, aliased and anti-aliased pens, arrow caps.
#include <cmath>
#include <limits>

#include "gdiplus/GdiPlusTestSupport.h"

using namespace zo;

namespace {

constexpr ARGB Black = 0xFF000000;

TEST(BitmapTest, NewBitmapIsTransparentEverywhere) {
  TGPBitmap bitmap(17, 9);
  ASSERT_EQ(bitmap.GetLastStatus(), Ok);
  EXPECT_EQ(bitmap.GetWidth(), 17u);
  EXPECT_EQ(bitmap.GetHeight(), 9u);
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 17; ++x) {
      ARGB color = 1;
      ASSERT_EQ(bitmap.GetPixel(x, y, color), Ok);
      ASSERT_EQ(color, 0u) << x << "," << y;
    }
}

// An aliased pen of odd width on an integer coordinate covers exactly width rows (or columns)
// centred on it.
struct TAliasedCase {
  bool Vertical;
  Single Width;
  int First, Last;  // rows (columns when vertical) expected coloured
};

class AliasedLineTest : public testing::TestWithParam<TAliasedCase> {};

TEST_P(AliasedLineTest, CoversExactlyThePenWidth) {
  const TAliasedCase& c = GetParam();
  TGPBitmap bitmap(16, 16);
  TGPPen pen(Black, c.Width);
  const Status status = c.Vertical ? StrokeLine(bitmap, pen, 3, 2, 3, 13, false)
                                   : StrokeLine(bitmap, pen, 2, 3, 13, 3, false);
  ASSERT_EQ(status, Ok);
  const TAlphaExtent e = AlphaExtent(bitmap);
  ASSERT_FALSE(e.Empty);
  EXPECT_EQ(c.Vertical ? e.Left : e.Top, c.First);
  EXPECT_EQ(c.Vertical ? e.Right : e.Bottom, c.Last);
  // along the line: from about the start to about the end, never beyond
  EXPECT_GE(c.Vertical ? e.Top : e.Left, 2);
  EXPECT_LE(c.Vertical ? e.Top : e.Left, 3);
  EXPECT_GE(c.Vertical ? e.Bottom : e.Right, 12);
  EXPECT_LE(c.Vertical ? e.Bottom : e.Right, 13);
  // aliased: every coloured pixel is opaque
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const int a = AlphaAt(bitmap, x, y);
      EXPECT_TRUE(a == 0 || a == 255) << x << "," << y << " alpha " << a;
    }
}

INSTANTIATE_TEST_SUITE_P(Widths, AliasedLineTest,
                         testing::Values(TAliasedCase{false, 1, 3, 3}, TAliasedCase{false, 3, 2, 4},
                                         TAliasedCase{false, 5, 1, 5}, TAliasedCase{true, 3, 2, 4}));

// Anti-aliased: symmetric about the line's centre; partial alpha only in the fringe rows.
struct TAntiAliasedCase {
  Single Width;
  int FullFirst, FullLast;  // rows fully covered
  int Fringe;               // rows of partial alpha on each side
};

class AntiAliasedLineTest : public testing::TestWithParam<TAntiAliasedCase> {};

TEST_P(AntiAliasedLineTest, IsSymmetricWithFringeOnlyAtTheEdges) {
  const TAntiAliasedCase& c = GetParam();
  TGPBitmap bitmap(20, 12);
  TGPPen pen(Black, c.Width);
  ASSERT_EQ(StrokeLine(bitmap, pen, 2, 5, 17, 5, true), Ok);
  const int column = 10;
  for (int k = 0; k <= 5; ++k) EXPECT_NEAR(AlphaAt(bitmap, column, 5 - k), AlphaAt(bitmap, column, 5 + k), 1) << k;
  for (int y = 0; y < 12; ++y) {
    const int a = AlphaAt(bitmap, column, y);
    if (y >= c.FullFirst && y <= c.FullLast)
      EXPECT_EQ(a, 255) << "row " << y;
    else if (y >= c.FullFirst - c.Fringe && y <= c.FullLast + c.Fringe)
      EXPECT_TRUE(a > 0 && a < 255) << "row " << y << " alpha " << a;
    else
      EXPECT_EQ(a, 0) << "row " << y;
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, AntiAliasedLineTest,
                         testing::Values(TAntiAliasedCase{3, 4, 6, 0},   // edges on pixel borders
                                         TAntiAliasedCase{2, 5, 5, 1},   // half a row on each side
                                         TAntiAliasedCase{4, 4, 6, 1}));

// A filled arrow cap on a 3-pixel pen: 4.5 x 3 = 13.5 long, 3.3 x 3 = 9.9 wide, tip on the
// point. Each segment is a single pixel long, so all colour belongs to the cap. Anti-aliased, a
// pixel is coloured exactly when the shape overlaps it, so the expected pixel ranges follow
// from the continuous extents (coordinates + 0.5: integer coordinates are pixel centres).
struct TArrowCase {
  const char* Name;
  bool StartCap;
  int X1, Y1, X2, Y2;
  int TipX, TipY;    // the point the arrow tip lies on
  int DirX, DirY;    // where the arrow points
};

class ArrowCapTest : public testing::TestWithParam<TArrowCase> {};

int FirstPixel(double lo) { return static_cast<int>(std::floor(lo)); }
int LastPixel(double hi) { return static_cast<int>(std::ceil(hi)) - 1; }

TEST_P(ArrowCapTest, HasTheScaledSizeAndItsTipOnThePoint) {
  const TArrowCase& c = GetParam();
  TGPBitmap bitmap(64, 64);
  TGPPen pen(Black, 3.0f);
  {
    TGPAdjustableArrowCap cap(4.5f, 3.3f, true);
    ASSERT_EQ(c.StartCap ? pen.SetCustomStartCap(&cap) : pen.SetCustomEndCap(&cap), Ok);
  }  // the pen keeps its own copy
  ASSERT_EQ(StrokeLine(bitmap, pen, c.X1, c.Y1, c.X2, c.Y2, true), Ok);

  const double length = 4.5 * 3, halfWidth = 3.3f * 3 / 2.0;
  const double tipX = c.TipX + 0.5, tipY = c.TipY + 0.5;
  const double baseX = tipX - c.DirX * length, baseY = tipY - c.DirY * length;
  const double minX = c.DirX ? std::min(tipX, baseX) : tipX - halfWidth;
  const double maxX = c.DirX ? std::max(tipX, baseX) : tipX + halfWidth;
  const double minY = c.DirY ? std::min(tipY, baseY) : tipY - halfWidth;
  const double maxY = c.DirY ? std::max(tipY, baseY) : tipY + halfWidth;

  const TAlphaExtent e = AlphaExtent(bitmap);
  EXPECT_EQ(e.Left, FirstPixel(minX));
  EXPECT_EQ(e.Right, LastPixel(maxX));
  EXPECT_EQ(e.Top, FirstPixel(minY));
  EXPECT_EQ(e.Bottom, LastPixel(maxY));

  // filled: opaque at the centroid, area of the triangle
  const double centroidX = tipX - c.DirX * length * 2 / 3, centroidY = tipY - c.DirY * length * 2 / 3;
  EXPECT_EQ(AlphaAt(bitmap, static_cast<int>(centroidX), static_cast<int>(centroidY)), 255);
  EXPECT_NEAR(CoveredArea(bitmap), length * halfWidth, 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Directions, ArrowCapTest,
    testing::Values(TArrowCase{"EndRight", false, 30, 20, 31, 20, 31, 20, 1, 0},
                    TArrowCase{"EndLeft", false, 31, 20, 30, 20, 30, 20, -1, 0},
                    TArrowCase{"EndDown", false, 20, 30, 20, 31, 20, 31, 0, 1},
                    TArrowCase{"StartPointsAwayFromEnd", true, 31, 20, 30, 20, 31, 20, 1, 0},
                    TArrowCase{"StartUp", true, 20, 30, 20, 31, 20, 30, 0, -1}),
    [](const testing::TestParamInfo<TArrowCase>& AInfo) { return AInfo.param.Name; });

TEST(ArrowCapTest, StrokeStopsAtTheBaseWithoutASeam) {
  // End point x = 60.2: the base falls inside a pixel column, shared by stroke and cap.
  TGPBitmap bitmap(80, 40);
  TGPPen pen(Black, 3.0f);
  TGPAdjustableArrowCap cap(4.5f, 3.3f);
  ASSERT_EQ(pen.SetCustomEndCap(&cap), Ok);
  ASSERT_EQ(StrokeLine(bitmap, pen, 10, 20, 60.2f, 20, true), Ok);
  const double base = 60.7 - 13.5;  // 47.2
  const int baseColumn = static_cast<int>(base);
  EXPECT_EQ(AlphaAt(bitmap, baseColumn, 20), 255);   // stroke and cap meet without a seam
  EXPECT_EQ(AlphaAt(bitmap, baseColumn - 1, 18), 0);  // behind the base only the 3-pixel stroke
  EXPECT_EQ(AlphaAt(bitmap, baseColumn - 1, 19), 255);
  EXPECT_EQ(AlphaAt(bitmap, baseColumn + 1, 17), 255);  // the cap is wider than the stroke
  const TAlphaExtent e = AlphaExtent(bitmap);
  EXPECT_EQ(e.Right, 60);  // the tip at 60.7 ends in column 60
  EXPECT_EQ(AlphaAt(bitmap, 60, 19), 0);  // and stays sharp: the stroke does not reach it
  EXPECT_EQ(e.Left, 10);
}

TEST(ArrowCapTest, CapsScaleWithThePen) {
  TGPBitmap bitmap(120, 60);
  TGPPen pen(Black, 6.0f);
  TGPAdjustableArrowCap cap(4.5f, 3.3f);
  ASSERT_EQ(pen.SetCustomEndCap(&cap), Ok);
  ASSERT_EQ(StrokeLine(bitmap, pen, 80, 30, 81, 30, true), Ok);
  const TAlphaExtent e = AlphaExtent(bitmap);
  EXPECT_EQ(e.Width(), LastPixel(81.5) - FirstPixel(81.5 - 27) + 1);
  EXPECT_EQ(e.Height(), LastPixel(30.5 + 9.9) - FirstPixel(30.5 - 9.9) + 1);
}

TEST(StrokeTest, TransparentColourColoursNothing) {
  for (bool antiAlias : {false, true}) {
    TGPBitmap bitmap(40, 40);
    TGPPen pen(0x00FF0000, 5.0f);
    TGPAdjustableArrowCap cap(4.5f, 3.3f);
    pen.SetCustomStartCap(&cap);
    pen.SetCustomEndCap(&cap);
    EXPECT_EQ(StrokeLine(bitmap, pen, 5, 5, 35, 30, antiAlias), Ok);
    EXPECT_TRUE(AllTransparent(bitmap)) << "anti-alias " << antiAlias;
  }
}

TEST(StrokeTest, ZeroLengthSegmentDrawsNothing) {
  TGPBitmap bitmap(20, 20);
  TGPPen pen(Black, 3.0f);
  TGPAdjustableArrowCap cap(4.5f, 3.3f);
  pen.SetCustomEndCap(&cap);
  EXPECT_EQ(StrokeLine(bitmap, pen, 10, 10, 10, 10, true), Ok);
  EXPECT_TRUE(AllTransparent(bitmap));
}

TEST(StrokeTest, HugeGeometryIsRefusedAndDrawsNothing) {
  TGPBitmap bitmap(20, 20);
  TGPPen pen(Black, 1e7f);
  EXPECT_EQ(StrokeLine(bitmap, pen, 2, 10, 18, 10, true), ValueOverflow);
  TGPPen thin(Black, 1.0f);
  EXPECT_EQ(StrokeLine(bitmap, thin, -2e7f, 10, 2e7f, 10, false), ValueOverflow);
  EXPECT_TRUE(AllTransparent(bitmap));
}

TEST(StrokeTest, ConsecutiveLinesFormOneFigure) {
  TGPBitmap bitmap(20, 20);
  TGPGraphics graphics(&bitmap);
  TGPGraphicsPath path;
  path.AddLine(2, 2, 10, 2);
  path.AddLine(10, 2, 10, 10);
  EXPECT_EQ(path.GetPointCount(), 3);
  path.AddLine(12, 12, 15, 12);  // joined to the figure's last point
  EXPECT_EQ(path.GetPointCount(), 5);
  TGPPen pen(Black, 1.0f);
  ASSERT_EQ(graphics.DrawPath(&pen, &path), Ok);
  EXPECT_EQ(AlphaAt(bitmap, 6, 2), 255);
  EXPECT_EQ(AlphaAt(bitmap, 10, 6), 255);
  EXPECT_EQ(AlphaAt(bitmap, 11, 11), 255);  // on the joining segment
}

TEST(PenTest, WidthRule) {
  const Single bad[] = {0.0f, -1.0f, std::numeric_limits<Single>::quiet_NaN(),
                        std::numeric_limits<Single>::infinity(), -std::numeric_limits<Single>::infinity()};
  for (Single width : bad) {
    TGPPen pen(Black, width);
    EXPECT_EQ(pen.GetWidth(), 1.0f) << width;
    ASSERT_EQ(pen.SetWidth(2.5f), Ok);
    EXPECT_EQ(pen.SetWidth(width), InvalidParameter) << width;
    EXPECT_EQ(pen.GetWidth(), 2.5f) << width;
  }
  TGPPen pen(0x80112233, 0.5f);
  EXPECT_EQ(pen.GetWidth(), 0.5f);
  EXPECT_EQ(pen.GetColor(), 0x80112233u);
}

TEST(PenTest, RefusesMissingOrInvalidCaps) {
  TGPPen pen(Black, 3.0f);
  TGPAdjustableArrowCap nanCap(std::numeric_limits<Single>::quiet_NaN(), 3.3f);
  TGPAdjustableArrowCap negativeCap(4.5f, -1.0f);
  EXPECT_EQ(nanCap.GetLastStatus(), InvalidParameter);
  EXPECT_EQ(pen.SetCustomStartCap(&nanCap), InvalidParameter);
  EXPECT_EQ(pen.SetCustomEndCap(&negativeCap), InvalidParameter);
  EXPECT_EQ(pen.SetCustomEndCap(nullptr), InvalidParameter);
  // with no cap set, the stroke runs to its end points
  TGPBitmap bitmap(30, 10);
  ASSERT_EQ(StrokeLine(bitmap, pen, 5, 5, 25, 5, false), Ok);
  EXPECT_EQ(AlphaExtent(bitmap).Height(), 3);
}

TEST(GraphicsTest, SmoothingModes) {
  TGPBitmap bitmap(4, 4);
  TGPGraphics graphics(&bitmap);
  EXPECT_EQ(graphics.GetSmoothingMode(), SmoothingModeDefault);
  EXPECT_EQ(graphics.SetSmoothingMode(SmoothingModeAntiAlias), Ok);
  EXPECT_EQ(graphics.SetSmoothingMode(SmoothingModeInvalid), InvalidParameter);
  EXPECT_EQ(graphics.GetSmoothingMode(), SmoothingModeAntiAlias);
}

}  // namespace
