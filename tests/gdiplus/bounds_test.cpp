// Bounds without a full scan: a bitmap's opaque bounds read in place against a pixel-by-pixel
// scan, a stroke's geometric bounds against the pixels it really colours, and the pixel bounds
// found from the edges against a full rendering.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <random>
#include <vector>

#include "gdiplus/GdiPlusTestSupport.h"

using namespace zo;

namespace {

// Pixel-by-pixel, within the area.
TGPRect ScannedBounds(const TGPBitmap& ABitmap, const TGPRect& AArea) {
  // Right and bottom are exclusive here, unlike in TAlphaExtent: a single dot at (3, 4) gives left
  // 3, right 4 and so a width of 1.
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (int y = AArea.Y; y < AArea.Y + AArea.Height; ++y)
    for (int x = AArea.X; x < AArea.X + AArea.Width; ++x)
      if (AlphaAt(ABitmap, x, y) != 0) {
        left = std::min(left, x), right = std::max(right, x + 1);
        top = std::min(top, y), bottom = std::max(bottom, y + 1);
      }
  // Left exceeds right only when no pixel was found. That has to be tested before the subtraction,
  // as INT32_MIN - INT32_MAX overflows.
  return left > right ? TGPRect() : TGPRect(left, top, right - left, bottom - top);
}

void Dot(TGPBitmap& ABitmap, int X, int Y, ARGB AColor) {
  TBitmapData data;
  // The lock covers a single pixel, so Scan0 points straight at it and no stride is needed.
  ASSERT_EQ(ABitmap.LockBits(TGPRect(X, Y, 1, 1), ImageLockModeWrite, PixelFormat32bppARGB, data), Ok);
  *static_cast<ARGB*>(data.Scan0) = AColor;
  ASSERT_EQ(ABitmap.UnlockBits(data), Ok);
}

TEST(OpaqueBoundsTest, AgreeWithAFullScan) {
  // A fixed seed keeps the random sequence the same from run to run, so a failure can be repeated.
  std::mt19937 random(7);
  struct Size {
    int W, H;
  };
  // Odd widths end rows on a single pixel after the two-pixel steps.
  for (const Size size : {Size{1, 1}, Size{2, 1}, Size{7, 5}, Size{33, 17}, Size{64, 64}}) {
    for (int dots : {0, 1, 2, 5}) {
      SCOPED_TRACE(testing::Message() << size.W << "x" << size.H << ", " << dots << " dots");
      TGPBitmap bitmap(size.W, size.H);
      // Two dots may land on the same pixel. That does no harm, since the expected box is scanned
      // from the bitmap and not worked out from the dots.
      for (int i = 0; i < dots; ++i) {
        // Faint alpha 1 and full alpha alike.
        Dot(bitmap, static_cast<int>(random() % size.W), static_cast<int>(random() % size.H),
            i % 2 ? 0x01000000u : 0xFF123456u);
      }
      const TGPRect all(0, 0, size.W, size.H);
      TGPRect bounds;
      ASSERT_EQ(bitmap.GetOpaqueBounds(bounds), Ok);
      EXPECT_EQ(bounds, ScannedBounds(bitmap, all));
      // A part away from the origin, so that dots outside it must be ignored: for 7 x 5 it starts
      // at (2, 1) and measures 5 x 3. It ends at the right edge, and even for 1 x 1 it stays
      // inside the bitmap.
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
  // The box was filled beforehand, so this shows that a failed call empties it.
  EXPECT_EQ(bounds, TGPRect());
  TGPBitmap bitmap(10, 10);
  // Against the 10 x 10 bitmap these start left of it, end at column 6 + 5 = 11, are one row too
  // high, and have a negative width.
  for (const TGPRect outside : {TGPRect(-1, 0, 5, 5), TGPRect(6, 0, 5, 5), TGPRect(0, 0, 10, 11), TGPRect(0, 0, -1, 3)})
    EXPECT_EQ(bitmap.GetOpaqueBounds(bounds, &outside), InvalidParameter);
}

// ---- a stroke's bounds ----------------------------------------------------------------------

struct StrokeCase {
  const char* Name;
  double X1, Y1, X2, Y2;
  // The width of the stroke; the test builds the pen object from it.
  Single Pen;
  bool StartArrow, EndArrow;
  bool AntiAlias;
};

// The last line is about 3.6 pixels long, much shorter than its own arrowhead: caps scale with the
// pen, so a height of 4.5 at pen width 4 makes a head 18 pixels long.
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
    // The arguments are height, width and filled, the first two in pen widths. One cap serves both
    // ends.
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
      // A band without ink cannot break its bounds, so it passes. For the whole stroke the
      // ASSERT_NE below makes sure that there is ink.
      if (AInk == TGPRect()) return;
      // The bounds are fractional and are rounded outwards to whole pixels: bounds that start at
      // 17.4 hold a pixel in column 17, since they cover part of it.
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
    // Together with the left side above, this keeps the bounds from passing by being far too wide.
    // Looseness is checked horizontally only.
    EXPECT_LE(bounds.X + bounds.Width - (ink.X + ink.Width), 2.0f);
    // A band of rows: what is coloured in them lies within that band's bounds.
    for (int top = 0; top < 140; top += 7) {
      // The height of 140 divides into 20 full bands of 7 rows, so min shortens none of them; it
      // matters once the height is not a multiple of 7.
      const int rows = std::min(7, 140 - top);
      TGPRectF part;
      // The end row is exclusive, which matches the rows scanned on the next line.
      ASSERT_EQ(path.GetBounds(part, &pen, top, top + rows), Ok);
      expectHeld(ScannedBounds(bitmap, TGPRect(0, top, 140, rows)), part);
    }
  }
}

TEST(StrokeBoundsTest, ATransparentPenOrNoPenGivesNothing) {
  TGPGraphicsPath path;
  path.AddLine(0, 0, 50, 50);
  // A pen of alpha 0 is valid and colours nothing, so the result is Ok with an empty box, whereas
  // a missing pen is an error.
  TGPPen clear(0x00FFFFFF, 5);
  TGPRectF bounds{1, 2, 3, 4};
  EXPECT_EQ(path.GetBounds(bounds, &clear), Ok);
  EXPECT_EQ(bounds.Width, 0.0f);
  EXPECT_EQ(bounds.X, 0.0f);
  EXPECT_EQ(path.GetBounds(bounds, nullptr), InvalidParameter);
}

// ---- a stroke's pixel bounds against a full rendering ---------------------------------------

struct PixelBoundsLook {
  std::vector<TGPPoint> Points;  // two: a segment; more: a polyline, stroked with mitred joins
  Single Pen;
  bool StartArrow, EndArrow, FilledArrows;
  // In pen widths, as the cap takes them: a height of 4.5 with a pen of 3 makes a head 13.5 pixels
  // long.
  Single ArrowHeight, ArrowWidth;
  ARGB Color;
  bool AntiAlias;
  Integer Width, Height;
};

// Prints every parameter, so a failing random stroke can be read off the trace without replaying
// the sequence.
std::ostream& operator<<(std::ostream& AOut, const PixelBoundsLook& ALook) {
  for (const TGPPoint& p : ALook.Points) AOut << "(" << p.X << "," << p.Y << ") ";
  return AOut << "pen " << ALook.Pen << " arrows " << ALook.StartArrow << ALook.EndArrow << ALook.FilledArrows << " "
              << ALook.ArrowHeight << "x" << ALook.ArrowWidth << " colour " << std::hex << ALook.Color << std::dec
              << (ALook.AntiAlias ? " smooth " : " aliased ") << ALook.Width << "x" << ALook.Height;
}

// The slow, obvious way: draw into a fresh bitmap of the size and scan it.
TGPRect RenderedBounds(const TGPGraphicsPath& APath, const TGPPen& APen, const PixelBoundsLook& ALook) {
  TGPBitmap bitmap(ALook.Width, ALook.Height);
  TGPGraphics graphics(&bitmap);
  if (ALook.AntiAlias) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  // The status is not passed on. A stroke that is refused leaves the bitmap clear, and the result
  // is then the empty box.
  graphics.DrawPath(&APen, &APath);
  TGPRect bounds;
  bitmap.GetOpaqueBounds(bounds);
  return bounds;
}

TEST(PixelBoundsTest, EqualAFullRenderingOfRandomStrokes) {
  // The seed fixes the generator, but the standard does not fix how uniform_real_distribution
  // turns its output into numbers, so another standard library may produce other strokes.
  std::mt19937 random(2024);
  auto uniform = [&](double ALo, double AHi) { return std::uniform_real_distribution<double>(ALo, AHi)(random); };
  // All arguments are evaluated before one is chosen, so a uniform() call among them advances the
  // generator even when its value is not picked.
  auto pick = [&](auto... AValues) {
    const std::vector<std::common_type_t<decltype(AValues)...>> values{AValues...};
    return values[random() % values.size()];
  };
  for (int i = 0; i < 1500; ++i) {
    PixelBoundsLook look;
    look.Width = pick(40, 160, 400);
    look.Height = pick(40, 160, 400);
    // Any angle and length, from a point to a few hundred pixels, partly outside the bitmap now and then.
    const int points = pick(2, 2, 2, 3, 4);
    TGPPoint p{static_cast<Integer>(uniform(-20, look.Width + 20)), static_cast<Integer>(uniform(-20, look.Height + 20))};
    for (int k = 0; k < points; ++k) {
      look.Points.push_back(p);
      // Each further point is a polar step from the last one, rounded to whole pixels. Length 0
      // repeats the point, which brings segments of no length into the test.
      const double angle = uniform(0, 2 * M_PI), length = pick(0.0, 1.0, 3.0, uniform(1, 60), uniform(60, 300));
      p = {p.X + static_cast<Integer>(std::lround(length * std::cos(angle))),
           p.Y + static_cast<Integer>(std::lround(length * std::sin(angle)))};
    }
    look.Pen = pick(1.0f, 1.5f, 3.0f, 7.3f, 20.0f, static_cast<Single>(uniform(1, 40)));
    // About one stroke in two has a start arrow and one in three an end arrow; one in five is
    // given hollow heads.
    look.StartArrow = random() % 2, look.EndArrow = random() % 3 == 0, look.FilledArrows = random() % 5 != 0;
    look.ArrowHeight = pick(0.0f, 1.0f, 4.5f, 10.0f, static_cast<Single>(uniform(0, 12)));
    look.ArrowWidth = pick(1.0f, 3.3f, 8.0f, static_cast<Single>(uniform(1, 12)));
    // The faintest pens are the hard ones: at alpha 1 a pixel covered by a small share can end up
    // at alpha 0 and drop out of the box. The pen's alpha therefore helps to decide where the
    // sides lie.
    look.Color = pick(0xFF008000u, 0x80FF0000u, 0x02000000u, 0x01000000u, 0xFE0000FFu);
    look.AntiAlias = random() % 4 != 0;
    SCOPED_TRACE(testing::Message() << look);

    TGPPen pen(look.Color, look.Pen);
    TGPAdjustableArrowCap cap(look.ArrowHeight, look.ArrowWidth, look.FilledArrows);
    if (look.StartArrow) pen.SetCustomStartCap(&cap);
    if (look.EndArrow) pen.SetCustomEndCap(&cap);
    TGPGraphicsPath path;
    // Each line starts where the last one ended, which makes the path one connected polyline.
    for (std::size_t k = 0; k + 1 < look.Points.size(); ++k)
      path.AddLine(look.Points[k].X, look.Points[k].Y, look.Points[k + 1].X, look.Points[k + 1].Y);
    TGPRect bounds, reach;
    ASSERT_EQ(path.GetPixelBounds(bounds, &pen, look.AntiAlias ? SmoothingModeAntiAlias : SmoothingModeNone, look.Width,
                                  look.Height, &reach),
              Ok);
    const TGPRect rendered = RenderedBounds(path, pen, look);
    // The box must match exactly, with no tolerance. ASSERT stops at the first stroke that
    // differs, and the trace above describes it.
    ASSERT_EQ(bounds, rendered);
    if (rendered == TGPRect()) continue;
    // The reach may be larger than the coloured box but must enclose it on all four sides. It is
    // not checked when nothing is coloured.
    EXPECT_LE(reach.X, rendered.X);
    EXPECT_LE(reach.Y, rendered.Y);
    EXPECT_GE(reach.X + reach.Width, rendered.X + rendered.Width);
    EXPECT_GE(reach.Y + reach.Height, rendered.Y + rendered.Height);
  }
}

// Segments of each kind at sub-pixel offsets, with every pen and alpha: the box's sides are
// decided by a few faint pixels, found from the outline or rendered.
TEST(PixelBoundsTest, EqualAFullRenderingOfSegmentsOfEachKind) {
  struct Row {
    const char* Name;
    float X1, Y1, X2, Y2;
    bool StartArrow, EndArrow;
    Single ArrowHeight, ArrowWidth;
  };
  const Row rows[] = {
      {"horizontal", 12, 60, 140, 60, false, false, 0, 0},
      {"vertical", 60, 12, 60, 140, false, false, 0, 0},
      {"diagonal", 12, 12, 140, 140, false, false, 0, 0},
      {"near horizontal", 12, 60, 148, 62, false, false, 0, 0},
      {"steep", 60, 148, 63, 12, false, false, 0, 0},
      {"one pixel", 70, 70, 71, 70, false, false, 0, 0},
      {"a point", 70, 70, 70, 70, false, false, 0, 0},
      {"arrows", 30, 40, 120, 130, true, true, 4.5f, 3.3f},
      {"one long arrow", 140, 30, 20, 90, false, true, 10.0f, 1.0f},
      {"sliver arrows", 30, 80, 130, 79, true, true, 0.003f, 6.0f},
      {"short with a sliver arrow", 59, 33, 61, 33, true, false, 0.0031123f, 5.8648f},
      {"sliver arrow at the edge", 72, 6, 71, 6, false, true, 0.0026653f, 9.0675f},
      {"through the edge", -5, 40, 100, -3, true, false, 4.5f, 3.3f},
      {"along the edge", 0, 0, 159, 0, false, false, 0, 0},
  };
  const Single pens[] = {1.0f, 1.3f, 2.0f, 2.5f, 5.7f, 9.7f, 30.0f};
  const ARGB alphas[] = {1, 2, 5, 0x4D, 0xFE, 0xFF};
  const float shifts[] = {0.0f, 0.3f, 0.55f, 0.875f};
  // The loops make 14 x 7 x 6 x 4 = 2352 strokes, each rendered in full for comparison.
  for (const Row& row : rows)
    for (const Single width : pens)
      for (const ARGB alpha : alphas)
        for (const float shift : shifts) {
          SCOPED_TRACE(testing::Message() << row.Name << " pen " << width << " alpha " << alpha << " shift " << shift);
          // RenderedBounds reads only the size and the smoothing from this; pen and path are
          // passed separately, so the other fields can stay zero.
          PixelBoundsLook look{};
          look.Width = look.Height = 160;
          look.AntiAlias = true;
          TGPPen pen(alpha << 24 | 0x204080, width);
          TGPAdjustableArrowCap cap(row.ArrowHeight, row.ArrowWidth, true);
          if (row.StartArrow) pen.SetCustomStartCap(&cap);
          if (row.EndArrow) pen.SetCustomEndCap(&cap);
          TGPGraphicsPath path;
          // Y moves half as far as X, so the two axes get different fractions: a shift of 0.3 puts
          // the horizontal line's start at (12.3, 60.15).
          path.AddLine(row.X1 + shift, row.Y1 + shift / 2, row.X2 + shift, row.Y2 + shift / 2);
          TGPRect bounds;
          ASSERT_EQ(path.GetPixelBounds(bounds, &pen, SmoothingModeAntiAlias, look.Width, look.Height), Ok);
          ASSERT_EQ(bounds, RenderedBounds(path, pen, look));
        }
}

TEST(PixelBoundsTest, RefusesWhatNoBitmapCouldShow) {
  TGPGraphicsPath path;
  path.AddLine(0, 0, 50, 50);
  TGPPen pen(0xFF000000, 3);
  // Both boxes start non-empty, so the checks below show that a refusal clears them.
  TGPRect bounds(1, 2, 3, 4), reach(1, 2, 3, 4);
  struct Case {
    const char* Name;
    const TGPPen* Pen;
    Integer Width, Height;
    Status Expected;
  };
  TGPGraphicsPath far;
  // Here the pen and the bitmap size are fine and only the end point lies too far out, which is
  // why the status is an overflow and not an invalid parameter.
  far.AddLine(0, 0, 5000000, 10);
  for (const Case& c : {Case{"no pen", nullptr, 100, 100, InvalidParameter}, Case{"no size", &pen, 0, 100, InvalidParameter},
                        Case{"wider than a bitmap", &pen, 40000, 100, InvalidParameter}}) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(path.GetPixelBounds(bounds, c.Pen, SmoothingModeAntiAlias, c.Width, c.Height, &reach), c.Expected);
    EXPECT_EQ(bounds, TGPRect());
    EXPECT_EQ(reach, TGPRect());
  }
  // Beyond the drawing range DrawPath draws nothing; so the bounds say.
  EXPECT_EQ(far.GetPixelBounds(bounds, &pen, SmoothingModeAntiAlias, 100, 100, &reach), ValueOverflow);
  EXPECT_EQ(bounds, TGPRect());
}

}  // namespace
