// Rectangle fills with a brush and rectangle outlines with a pen: exact pixels, errors.
#include <functional>
#include <limits>

#include "gdiplus/GdiPlusTestSupport.h"

using namespace zo;

namespace {

// Draws rectangles on a 16 by 16 bitmap that starts transparent and checks the outcome pixel by
// pixel. The table-driven tests take a rectangle from a case, draw it in red and hand
// ExpectExactly a predicate built on InBox, which decides for each pixel between alpha 255 and 0.
// The remaining tests cover coordinates near the ends of the integer range, blending of
// translucent fills, refused arguments and fully transparent colours.
constexpr ARGB Red = 0xFFFF0000;
constexpr int Side = 16;

// Every pixel of the bitmap is opaque where AInside holds and transparent elsewhere.
void ExpectExactly(const TGPBitmap& ABitmap, const std::function<bool(int, int)>& AInside) {
  // A failed ASSERT leaves only this helper, so one wrong pixel is reported instead of up to 256,
  // and the calling test carries on.
  for (int y = 0; y < Side; ++y)
    for (int x = 0; x < Side; ++x) ASSERT_EQ(AlphaAt(ABitmap, x, y), AInside(x, y) ? 255 : 0) << x << "," << y;
}

bool InBox(int X, int Y, int ALeft, int ATop, int ARight, int ABottom) {
  // Both ends are inclusive, so a box whose right is less than its left holds no pixel. The cases
  // use 0, 0, -1, -1 that way to expect nothing.
  return X >= ALeft && X <= ARight && Y >= ATop && Y <= ABottom;
}

struct TFillCase {
  const char* Name;
  TGPRect Rect;
  int Left, Top, Right, Bottom;  // inclusive pixels expected filled; Right < Left for none
};

class FillRectangleTest : public testing::TestWithParam<TFillCase> {};

TEST_P(FillRectangleTest, FillsExactlyItsPixels) {
  const TFillCase& c = GetParam();
  TGPBitmap bitmap(Side, Side);
  TGPGraphics graphics(&bitmap);
  const TGPSolidBrush brush(Red);
  ASSERT_EQ(graphics.FillRectangle(&brush, c.Rect), Ok);
  ExpectExactly(bitmap, [&](int x, int y) { return InBox(x, y, c.Left, c.Top, c.Right, c.Bottom); });
  // ExpectExactly looks at alpha alone, so one filled pixel is read back for its colour. Cases
  // that fill nothing have no such pixel.
  if (c.Right >= c.Left) {
    ARGB color = 0;
    bitmap.GetPixel(c.Left, c.Top, color);
    EXPECT_EQ(color, Red);
  }
}

// The last filled pixel is start + size - 1: "Inside" runs from 2 to 2 + 5 - 1 = 6.
// "CutAtTheEdges" spans columns -3 to 2 and rows 12 to 21, of which 0 to 2 and 12 to 15 lie on the
// bitmap. Empty and negative sizes still return Ok.
INSTANTIATE_TEST_SUITE_P(
    Rectangles, FillRectangleTest,
    testing::Values(TFillCase{"Inside", {2, 3, 5, 4}, 2, 3, 6, 6}, TFillCase{"OnePixel", {7, 7, 1, 1}, 7, 7, 7, 7},
                    TFillCase{"CutAtTheEdges", {-3, 12, 6, 10}, 0, 12, 2, 15},
                    TFillCase{"ZeroWidth", {4, 4, 0, 5}, 0, 0, -1, -1},
                    TFillCase{"NegativeHeight", {4, 4, 5, -2}, 0, 0, -1, -1}),
    [](const testing::TestParamInfo<TFillCase>& AInfo) { return AInfo.param.Name; });

// Rectangles reaching far beyond the bitmap, to the ends of the Integer range.
constexpr Integer Min = std::numeric_limits<Integer>::min(), Max = std::numeric_limits<Integer>::max();

TEST(FillRectangleTest, AnyRectangleFillsWhatOfItShows) {
  TGPBitmap bitmap(Side, Side);
  TGPGraphics graphics(&bitmap);
  const TGPSolidBrush brush(Red);
  ASSERT_EQ(graphics.FillRectangle(&brush, Min, 5, Max, 3), Ok);  // ends at x = -1: nothing
  ASSERT_EQ(graphics.FillRectangle(&brush, Max - 4, 0, 4, 4), Ok);
  ExpectExactly(bitmap, [](int, int) { return false; });
  // The right edge, Min / 2 + Max, is still far beyond column 15, so rows 5 to 7 fill across the
  // whole width. The bitmap is reused, which is why the two fills before this must have left it
  // clear.
  ASSERT_EQ(graphics.FillRectangle(&brush, Min / 2, 5, Max, 3), Ok);
  ExpectExactly(bitmap, [](int, int y) { return y >= 5 && y <= 7; });
}

TEST(DrawRectangleTest, AnyOutlineDrawsWhatOfItShows) {
  TGPBitmap bitmap(Side, Side);
  TGPGraphics graphics(&bitmap);
  const TGPPen pen(Red, 3);
  // Only the right side, along x = 5, runs through the bitmap.
  ASSERT_EQ(graphics.DrawRectangle(&pen, Min / 2, Min / 2, 5 - Min / 2, Max), Ok);
  // A pen 3 wide centred on column 5 covers columns 4 to 6. The top and bottom sides lie far
  // outside, so the band runs through every row.
  ExpectExactly(bitmap, [](int x, int) { return x >= 4 && x <= 6; });
}

TEST(FillRectangleTest, CompositesOverWhatIsThere) {
  TGPBitmap bitmap(Side, Side);
  TGPGraphics graphics(&bitmap);
  const TGPSolidBrush half(0x80FF0000);
  graphics.FillRectangle(&half, 0, 0, 4, 4);
  graphics.FillRectangle(&half, 2, 0, 4, 4);
  // Column 1 is covered by the first fill only, column 3 by both. Source-over gives 128 + 128 *
  // 127 / 255, about 192 or 0xC0; the tolerance of 1 allows for rounding.
  EXPECT_NEAR(AlphaAt(bitmap, 1, 1), 0x80, 1);
  EXPECT_NEAR(AlphaAt(bitmap, 3, 1), 0xC0, 1);
}

struct TOutlineCase {
  const char* Name;
  Single PenWidth;
  TGPRect Rect;
  int OuterLeft, OuterTop, OuterRight, OuterBottom;  // inclusive; the band between outer and inner
  int InnerLeft, InnerTop, InnerRight, InnerBottom;  // is coloured, nothing else
};

class DrawRectangleTest : public testing::TestWithParam<TOutlineCase> {};

TEST_P(DrawRectangleTest, ColoursExactlyTheBand) {
  const TOutlineCase& c = GetParam();
  TGPBitmap bitmap(Side, Side);
  TGPGraphics graphics(&bitmap);
  const TGPPen pen(Red, c.PenWidth);
  ASSERT_EQ(graphics.DrawRectangle(&pen, c.Rect), Ok);
  ExpectExactly(bitmap, [&](int x, int y) {
    // The outline runs along x and x + width, one pixel further than a fill reaches. In
    // "ThreePixels" the vertical sides are centred on 3 and 12, so they colour 2 to 4 and 11 to 13
    // and leave 5 to 10 inside.
    return InBox(x, y, c.OuterLeft, c.OuterTop, c.OuterRight, c.OuterBottom) &&
           !InBox(x, y, c.InnerLeft, c.InnerTop, c.InnerRight, c.InnerBottom);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Pens, DrawRectangleTest,
    testing::Values(TOutlineCase{"OnePixel", 1, {2, 3, 10, 6}, 2, 3, 12, 9, 3, 4, 11, 8},
                    TOutlineCase{"ThreePixels", 3, {3, 3, 9, 8}, 2, 2, 13, 12, 5, 5, 10, 9},
                    TOutlineCase{"NegativeWidth", 1, {8, 3, -4, 6}, 0, 0, -1, -1, 0, 0, -1, -1}),
    [](const testing::TestParamInfo<TOutlineCase>& AInfo) { return AInfo.param.Name; });

TEST(FillOperationsTest, RefuseWhatTheyCannotDraw) {
  TGPBitmap bitmap(Side, Side);
  TGPGraphics graphics(&bitmap);
  const TGPSolidBrush brush(Red);
  const TGPPen pen(Red, 1);
  EXPECT_EQ(graphics.FillRectangle(nullptr, 0, 0, 4, 4), InvalidParameter);
  EXPECT_EQ(graphics.DrawRectangle(nullptr, 0, 0, 4, 4), InvalidParameter);
  const TGPPen wide(Red, 1e30f);
  EXPECT_EQ(graphics.DrawRectangle(&wide, 2, 2, 4, 4), ValueOverflow);
  // Checked after all three refusals, so none of them may have drawn part of its shape.
  EXPECT_TRUE(AllTransparent(bitmap));

  // The brush and pen are valid here, so the failure can only come from the bitmap without pixels.
  // Any status but Ok passes.
  TGPBitmap none(0, 0);
  TGPGraphics onNothing(&none);
  EXPECT_NE(onNothing.FillRectangle(&brush, 0, 0, 4, 4), Ok);
  EXPECT_NE(onNothing.DrawRectangle(&pen, 0, 0, 4, 4), Ok);
}

TEST(FillOperationsTest, TransparentColoursLeaveThePixels) {
  TGPBitmap bitmap(Side, Side);
  TGPGraphics graphics(&bitmap);
  TGPSolidBrush brush(Red);
  // The brush starts opaque, so a fill that kept using the constructor's colour would show up
  // below.
  ASSERT_EQ(brush.SetColor(0x00FF0000), Ok);
  EXPECT_EQ(brush.GetColor(), 0x00FF0000u);
  const TGPPen pen(0x0000FF00, 2);
  EXPECT_EQ(graphics.FillRectangle(&brush, 1, 1, 8, 8), Ok);
  EXPECT_EQ(graphics.DrawRectangle(&pen, 1, 1, 8, 8), Ok);
  EXPECT_TRUE(AllTransparent(bitmap));
}

}  // namespace
