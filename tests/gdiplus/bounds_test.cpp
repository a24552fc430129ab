// Bounds without a full scan: a bitmap's opaque bounds read in place against a pixel-by-pixel
// scan, and a stroke's geometric bounds against the pixels it really colours.
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "gdiplus/GdiPlusTestSupport.h"

using namespace zo;

namespace {

// Pixel-by-pixel, within the area.
TGPRect ScannedBounds(const TGPBitmap& ABitmap, const TGPRect& AArea) {
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (int y = AArea.Y; y < AArea.Y + AArea.Height; ++y)
    for (int x = AArea.X; x < AArea.X + AArea.Width; ++x)
      if (AlphaAt(ABitmap, x, y) != 0) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  return left > right ? TGPRect() : TGPRect(left, top, right - left, bottom - top);
}

void Dot(TGPBitmap& ABitmap, int X, int Y, ARGB AColor) {
  TBitmapData data;
  ASSERT_EQ(ABitmap.LockBits(TGPRect(X, Y, 1, 1), ImageLockModeWrite, PixelFormat32bppARGB, data), Ok);
  *static_cast<ARGB*>(data.Scan0) = AColor;
  ASSERT_EQ(ABitmap.UnlockBits(data), Ok);
}

TEST(OpaqueBoundsTest, AgreeWithAFullScan) {
  std::mt19937 random(7);
  struct Size {
    int W, H;
  };
  // Odd widths end rows on a single pixel after the two-pixel steps.
  for (const Size size : {Size{1, 1}, Size{2, 1}, Size{7, 5}, Size{33, 17}, Size{64, 64}}) {
    for (int dots : {0, 1, 2, 5}) {
      SCOPED_TRACE(testing::Message() << size.W << "x" << size.H << ", " << dots << " dots");
      TGPBitmap bitmap(size.W, size.H);
      for (int i = 0; i < dots; ++i) {
        // Faint alpha 1 and full alpha alike.
        Dot(bitmap, static_cast<int>(random() % size.W), static_cast<int>(random() % size.H),
            i % 2 ? 0x01000000u : 0xFF123456u);
      }
      const TGPRect all(0, 0, size.W, size.H);
      TGPRect bounds;
      ASSERT_EQ(bitmap.GetOpaqueBounds(bounds), Ok);
      EXPECT_EQ(bounds, ScannedBounds(bitmap, all));
      const TGPRect inner(size.W / 3, size.H / 4, size.W - size.W / 3, size.H / 2 + 1);
      ASSERT_EQ(bitmap.GetOpaqueBounds(bounds, &inner), Ok);
      EXPECT_EQ(bounds, ScannedBounds(bitmap, inner));
    }
  }
}

TEST(OpaqueBoundsTest, RefusesWhatItCannotRead) {
  TGPBitmap none(0, 5);
  TGPRect bounds(1, 2, 3, 4);
  EXPECT_NE(none.GetOpaqueBounds(bounds), Ok);
  EXPECT_EQ(bounds, TGPRect());
  TGPBitmap bitmap(10, 10);
  for (const TGPRect outside : {TGPRect(-1, 0, 5, 5), TGPRect(6, 0, 5, 5), TGPRect(0, 0, 10, 11), TGPRect(0, 0, -1, 3)})
    EXPECT_EQ(bitmap.GetOpaqueBounds(bounds, &outside), InvalidParameter);
}

// ---- a stroke's bounds ----------------------------------------------------------------------

struct StrokeCase {
  const char* Name;
  double X1, Y1, X2, Y2;
  Single Pen;
  bool StartArrow, EndArrow;
  bool AntiAlias;
};

const StrokeCase StrokeCases[] = {
    {"diagonal with a start arrowhead", 20, 20, 90, 70, 3, true, false, true},
    {"steep, both arrowheads", 50, 10, 56, 110, 6, true, true, true},
    {"flat and thick, aliased", 10, 60, 110, 61, 9, false, false, false},
    {"short and wide arrowhead", 60, 60, 63, 58, 4, false, true, true},
};

TEST(StrokeBoundsTest, HoldEveryPixelTheStrokeColours) {
  for (const StrokeCase& c : StrokeCases) {
    SCOPED_TRACE(c.Name);
    TGPPen pen(0xFF000000, c.Pen);
    TGPAdjustableArrowCap cap(4.5f, 3.3f, true);
    if (c.StartArrow) pen.SetCustomStartCap(&cap);
    if (c.EndArrow) pen.SetCustomEndCap(&cap);
    TGPGraphicsPath path;
    path.AddLine(Single(c.X1), Single(c.Y1), Single(c.X2), Single(c.Y2));
    TGPBitmap bitmap(140, 140);
    {
      TGPGraphics graphics(&bitmap);
      if (c.AntiAlias) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
      ASSERT_EQ(graphics.DrawPath(&pen, &path), Ok);
    }
    auto expectHeld = [&](const TGPRect& AInk, const TGPRectF& ABounds) {
      if (AInk == TGPRect()) return;
      EXPECT_GE(AInk.X, std::floor(ABounds.X));
      EXPECT_GE(AInk.Y, std::floor(ABounds.Y));
      EXPECT_LE(AInk.X + AInk.Width, std::ceil(ABounds.X + ABounds.Width));
      EXPECT_LE(AInk.Y + AInk.Height, std::ceil(ABounds.Y + ABounds.Height));
    };
    TGPRectF bounds;
    ASSERT_EQ(path.GetBounds(bounds, &pen), Ok);
    const TGPRect ink = ScannedBounds(bitmap, TGPRect(0, 0, 140, 140));
    ASSERT_NE(ink, TGPRect());
    expectHeld(ink, bounds);
    // Not loose either: within two pixels of what is coloured.
    EXPECT_LE(ink.X - bounds.X, 2.0f);
    EXPECT_LE(bounds.X + bounds.Width - (ink.X + ink.Width), 2.0f);
    // A band of rows: what is coloured in them lies within that band's bounds.
    for (int top = 0; top < 140; top += 7) {
      const int rows = std::min(7, 140 - top);
      TGPRectF part;
      ASSERT_EQ(path.GetBounds(part, &pen, top, top + rows), Ok);
      expectHeld(ScannedBounds(bitmap, TGPRect(0, top, 140, rows)), part);
    }
  }
}

TEST(StrokeBoundsTest, ATransparentPenOrNoPenGivesNothing) {
  TGPGraphicsPath path;
  path.AddLine(0, 0, 50, 50);
  TGPPen clear(0x00FFFFFF, 5);
  TGPRectF bounds{1, 2, 3, 4};
  EXPECT_EQ(path.GetBounds(bounds, &clear), Ok);
  EXPECT_EQ(bounds.Width, 0.0f);
  EXPECT_EQ(bounds.X, 0.0f);
  EXPECT_EQ(path.GetBounds(bounds, nullptr), InvalidParameter);
}

}  // namespace
