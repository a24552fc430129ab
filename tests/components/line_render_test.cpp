// The line element's drawing: the segment on screen, pen and arrowheads, the cropped copy and
// the extended bounds, checked against the pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

constexpr ARGB White = 0xFFFFFFFF;
bool Blank(ARGB AColor) { return AColor == White; }
// Green and alpha are ignored: dark green 0xFF008000 counts as ink, because its red and blue are
// both 0, while pure red 0xFFFF0000 does not. A grey edge pixel of 0x80 or lighter is no ink
// either.
bool Ink(ARGB AColor) { return (AColor & 0xFF) < 128 && ((AColor >> 16) & 0xFF) < 128; }

// The smallest rectangle holding every pixel the predicate accepts; (0, 0, 0, 0) if none.
TRect BoundsWhere(Integer AWidth, Integer AHeight, const std::function<bool(Integer, Integer)>& AHit) {
  // Left and top start at the largest value so that the first hit sets them. Until then the
  // rectangle is inverted and means nothing, which is why a flag records whether there was a hit.
  TRect r{std::numeric_limits<Integer>::max(), std::numeric_limits<Integer>::max(), 0, 0};
  bool any = false;
  for (Integer y = 0; y < AHeight; ++y)
    for (Integer x = 0; x < AWidth; ++x)
      if (AHit(x, y)) {
        any = true;
        // Right and bottom are exclusive, so a single hit at (4, 7) gives (4, 7, 5, 8), a
        // rectangle one pixel wide and high.
        r = BoundingRect(r, Bounds(x, y, 1, 1));
      }
  return any ? r : TRect{};
}

// An alpha of 1 is enough to count, so the faintest smoothed edge pixel belongs to the bounds. The
// tests compare these bounds exactly with the extended size, with no tolerance for such edges.
TRect AlphaBounds(const TGPBitmap& ABitmap) {
  return BoundsWhere(static_cast<Integer>(ABitmap.GetWidth()), static_cast<Integer>(ABitmap.GetHeight()),
                     [&](Integer x, Integer y) {
                       ARGB c = 0;
                       ABitmap.GetPixel(x, y, c);
                       return (c >> 24) != 0;
                     });
}

class LineRender : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    // The picture tests take each pixel that is not white for part of the line, so the surface has
    // to be white and painted before a line is placed on it.
    Surface->SetColor(clWhite);
    Pump();
  }
  TzoGPResizeLine* PlacedLine(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    return Place<TzoGPResizeLine>(ALeft, ATop, AWidth, AHeight);
  }
  // Hides the selection marks so that only the line shows, and repaints.
  void ShowLinesOnly() {
    Surface->DeSelectAllCtrls();
    Pump();
  }
  // Where the presented picture is not the white surface, inside its bevel.
  TRect PresentedInkBounds() const {
    constexpr Integer Border = 3;
    // The scan runs in coordinates that start inside the bevel. Each pixel is read at its display
    // position, 3 further right and down, and the result is shifted back by the same amount.
    TRect r = BoundsWhere(Form->ClientWidth() - 2 * Border, Form->ClientHeight() - 2 * Border,
                          [&](Integer x, Integer y) { return !Blank(Display->PixelAt(x + Border, y + Border)); });
    // An empty result is returned unshifted. Shifted, it would become (3, 3, 3, 3) and no longer
    // equal the zero rectangle that stands for no ink.
    return r == TRect{} ? r : r.Offset(Border, Border);
  }
  // The cropped copy, as the demo takes it: a bitmap of exactly the extended size.
  static std::unique_ptr<TGPBitmap> CroppedCopy(TzoGPResizeLine* ALine) {
    // Reading the extended size measures the line if need be, so the copy can be taken before the
    // line has ever been painted.
    auto bitmap = std::make_unique<TGPBitmap>(ALine->ExtendWidth(), ALine->ExtendHeight());
    ALine->DrawRoutine(nullptr, bitmap.get(), 0, 0);
    return bitmap;
  }
};

// ---- on screen ------------------------------------------------------------------------------

TEST_F(LineRender, NewLineDrawsItsDiagonalOnTheExtensionControl) {
  auto* line = PlacedLine(10, 20, 100, 100);
  ShowLinesOnly();
  // The control reaches 150 pixels past the line on each side: 10 - 150 = -140, 20 - 150 = -130,
  // and 100 + 2 * 150 = 400 for both sizes.
  EXPECT_EQ(line->ExtendCtrl()->BoundsRect(), Bounds(-140, -130, 400, 400));
  for (const TPoint p : {TPoint{11, 21}, TPoint{60, 70}, TPoint{109, 119}}) EXPECT_TRUE(Ink(Display->PixelAt(p.X, p.Y)));
  // The first two points continue the diagonal past its ends, which catches a stroke that is too
  // long. The other two lie in the empty corners of the box.
  for (const TPoint p : {TPoint{5, 15}, TPoint{115, 125}, TPoint{100, 30}, TPoint{20, 110}})
    EXPECT_TRUE(Blank(Display->PixelAt(p.X, p.Y)));
  // Zoom 100 anti-aliases: the stroke's edge has pixels between white and black.
  bool grey = false;
  // Row 70 crosses the diagonal at x = 60. A 3-pixel pen at 45 degrees covers about 2.1 pixels to
  // each side along a row, so a reach of 4 takes in both edges.
  for (Integer dx = -4; dx <= 4; ++dx) {
    const ARGB c = Display->PixelAt(60 + dx, 70);
    grey = grey || (!Blank(c) && !Ink(c));
  }
  EXPECT_TRUE(grey);
}

TEST_F(LineRender, ArrowheadsReachBeyondTheLinesRectangle) {
  auto* line = PlacedLine(40, 200, 200, 4);
  // With the default pen of 3 a head is 13.5 long and 9.9 wide. Twelve pixels from its tip it
  // reaches about 4.4 to each side of the line, so the probes, 2.2 pixels off, are inside it but
  // outside the bare pen's 1.5.
  line->SetStartArrow(true);
  line->SetEndArrow(true);
  ShowLinesOnly();
  // Rows above and below the line's own rectangle (rows 200 to 203).
  EXPECT_TRUE(Ink(Display->PixelAt(52, 198)));
  EXPECT_TRUE(Ink(Display->PixelAt(228, 206)));
  // Halfway along, the line passes y = 202. Both probes are 4 pixels away, out of reach of the pen
  // and far from either head.
  EXPECT_TRUE(Blank(Display->PixelAt(140, 198)));
  EXPECT_TRUE(Blank(Display->PixelAt(140, 206)));
}

TEST_F(LineRender, PropertyChangesRepaint) {
  auto* line = PlacedLine(10, 20, 100, 100);
  ShowLinesOnly();
  // Nothing invalidates the surface by hand here. The setter itself must ask for the repaint, or
  // the next pump would leave the old black pixels on display.
  line->SetPenColor(0xFFFF0000);
  Pump();
  EXPECT_EQ(Display->PixelAt(60, 70), 0xFFFF0000u);
  // The probe for this step lies outside the earlier pen, which reached 1.5 pixels to each side,
  // and inside the new one, which reaches 6. It can therefore turn red only through the new width.
  line->SetPenWidth(12.0f);
  Pump();
  EXPECT_EQ(Display->PixelAt(62, 68), 0xFFFF0000u);  // 2.8 pixels off the centre line
}

TEST_F(LineRender, ZoomOtherThan100DrawsAliased) {
  auto* line = PlacedLine(10, 20, 100, 100);
  line->SetZoomValue(200);
  ShowLinesOnly();
  // The window is a little larger than the line's box. Smoothing would leave blended pixels along
  // the stroke, so a pixel has to be exactly the background or exactly the pen colour.
  for (Integer y = 15; y < 130; ++y)
    for (Integer x = 5; x < 120; ++x) {
      const ARGB c = Display->PixelAt(x, y);
      ASSERT_TRUE(Blank(c) || c == 0xFF000000u) << x << "," << y;
    }
}

TEST_F(LineRender, LineMovedByDraggingDrawsAtItsNewPlace) {
  auto* line = PlacedLine(10, 20, 100, 100);
  line->SetEndArrow(true);
  ShowLinesOnly();
  // The press is at the middle of the box. The two moves add up to (100, 50), which takes the
  // corner from (10, 20) to (110, 70). Pumping after each step paints the place in between, so
  // leftovers from there would show at the end.
  Display->MouseDown(60, 70);
  Pump();
  Display->MouseMove(110, 95);
  Pump();
  Display->MouseMove(160, 120);
  Pump();
  Display->MouseUp(160, 120);
  Pump();
  ASSERT_EQ(line->BoundsRect(), Bounds(110, 70, 100, 100));
  // The press has selected the line again, and its selection marks would count as ink in the
  // comparison of bounds at the end.
  ShowLinesOnly();
  EXPECT_EQ(line->ExtendCtrl()->BoundsRect(), Bounds(-40, -80, 400, 400));
  EXPECT_TRUE(Ink(Display->PixelAt(160, 120)));
  EXPECT_TRUE(Blank(Display->PixelAt(60, 70)));
  // Nothing stale is left anywhere: what shows is exactly what the line colours now.
  EXPECT_EQ(PresentedInkBounds(), line->ExtendRect());
}

// ---- direction of the segment ---------------------------------------------------------------

struct SegmentCase {
  std::string Name;
  std::function<void(TzoGPResizeLine&)> Apply;  // on a line of 100 x 100 with InverseDisp off
  TRect Bounds;                                  // after the repaint
  bool StartRight, StartBottom;                  // the corner the segment starts from
  // GoogleTest finds this function by argument lookup and prints the case's name in a failure,
  // where it would otherwise dump the bytes of the struct.
  friend void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.Name; }
};

class LineSegment : public LineRender, public ::testing::WithParamInterface<SegmentCase> {};

// A thick pen with a start arrowhead only: a point 4.2 pixels off the segment, 15.6 pixels from
// an end, lies inside the arrowhead at the start and outside the plain pen at the end.
TEST_P(LineSegment, RunsBetweenTheExpectedCorners) {
  const SegmentCase& c = GetParam();
  auto* line = PlacedLine(0, 0, 100, 100);
  // Pen 5 makes the head 22.5 long and 16.5 wide. At 15.6 pixels from the tip it reaches about 5.7
  // to each side, beyond the probe's 4.2, while the bare pen reaches only 2.5.
  line->SetPenWidth(5.0f);
  line->SetStartArrow(true);
  c.Apply(*line);
  ShowLinesOnly();
  // The probes are computed from the expected box, so a line that lies elsewhere has to stop the
  // test here, before they give misleading failures.
  ASSERT_EQ(line->BoundsRect(), c.Bounds);
  const TRect& b = c.Bounds;
  const TPoint p0{c.StartRight ? b.Right : b.Left, c.StartBottom ? b.Bottom : b.Top};
  const TPoint p1{c.StartRight ? b.Left : b.Right, c.StartBottom ? b.Top : b.Bottom};
  // (sx, sy) points from start to end, and (3 * sy, -3 * sx) is at right angles to it. For a line
  // from (100, 100) to (200, 200) the start probe is (114, 108) and the end probe (186, 192), the
  // same point seen from the other end.
  const Integer sx = p1.X > p0.X ? 1 : -1, sy = p1.Y > p0.Y ? 1 : -1;
  EXPECT_TRUE(Ink(Display->PixelAt(p0.X + 11 * sx + 3 * sy, p0.Y + 11 * sy - 3 * sx))) << "arrowhead at the start";
  EXPECT_TRUE(Blank(Display->PixelAt(p1.X - 11 * sx - 3 * sy, p1.Y - 11 * sy + 3 * sx))) << "no arrowhead at the end";
  EXPECT_TRUE(Ink(Display->PixelAt((p0.X + p1.X) / 2, (p0.Y + p1.Y) / 2)));
  // The other diagonal's corners stay empty.
  EXPECT_TRUE(Blank(Display->PixelAt(p0.X + 10 * sx, p1.Y - 10 * sy)));
  EXPECT_TRUE(Blank(Display->PixelAt(p1.X - 10 * sx, p0.Y + 10 * sy)));
}

INSTANTIATE_TEST_SUITE_P(
    Corners, LineSegment,
    ::testing::Values(
        SegmentCase{"TopLeftToBottomRight", [](auto& l) { l.SetBounds(100, 100, 100, 100); },
                    Rect(100, 100, 200, 200), false, false},
        SegmentCase{"EndLeftOfStart",
                    [](auto& l) {
                      // The expected box begins at the start point and keeps its size of 100 x
                      // 100; it is not the area between the two points. The end point only decides
                      // the direction: being further left, it makes the segment start at the right
                      // edge.
                      l.SetLineStartPos({200, 100});
                      l.SetLineEndPos({100, 200});
                    },
                    Rect(200, 100, 300, 200), true, false},
        SegmentCase{"EndAboveStart",
                    [](auto& l) {
                      // The end is above the start here, so the segment rises from the bottom left
                      // corner, although the box itself hangs down from the start point.
                      l.SetLineStartPos({100, 150});
                      l.SetLineEndPos({200, 50});
                    },
                    Rect(100, 150, 200, 250), false, true},
        SegmentCase{"EndLeftOfAndAboveStart",
                    [](auto& l) {
                      l.SetLineStartPos({200, 150});
                      l.SetLineEndPos({100, 50});
                    },
                    Rect(200, 150, 300, 250), true, true},
        SegmentCase{"MirroredHorizontally",
                    [](auto& l) {
                      // The switch must be on before the bounds get a negative width. Bounds of
                      // (200, 100, -100, 100) then become the box from 100 to 200 with the start
                      // on the right; with the switch off, the last case gets the same box
                      // unmirrored.
                      l.SetInverseDisp(true);
                      l.SetBounds(200, 100, -100, 100);
                    },
                    Rect(100, 100, 200, 200), true, false},
        SegmentCase{"MirroredVertically",
                    [](auto& l) {
                      l.SetInverseDisp(true);
                      l.SetBounds(100, 200, 100, -100);
                    },
                    Rect(100, 100, 200, 200), false, true},
        SegmentCase{"MirroredBothWays",
                    [](auto& l) {
                      l.SetInverseDisp(true);
                      l.SetBounds(200, 200, -100, -100);
                    },
                    Rect(100, 100, 200, 200), true, true},
        SegmentCase{"MirroredWithEndLeftOfStart",
                    [](auto& l) {
                      l.SetLineStartPos({200, 100});
                      l.SetLineEndPos({100, 200});
                      l.SetInverseDisp(true);
                      // Two reversals cancel out. The end point left of the start puts the start
                      // on the right, and the negative width mirrors it back to the left.
                      l.SetBounds(300, 100, -100, 100);
                    },
                    Rect(200, 100, 300, 200), false, false},
        SegmentCase{"MirroredWithoutInverseDisp", [](auto& l) { l.SetBounds(200, 100, -100, 100); },
                    Rect(100, 100, 200, 200), false, false}),
    [](const auto& p) { return p.param.Name; });

// ---- pen and arrowheads ---------------------------------------------------------------------

TEST_F(LineRender, PenWidthFollowsTheZoom) {
  struct Case {
    Single Pen;
    Integer Zoom;
    Single Expected;
  };
  // The expected width is pen times zoom / 100, but at least 1. So 3.3 at 300 gives 9.9, 10 at 20
  // gives 2, while 1.5 at 50 would be 0.75 and is raised to 1, as is any pen at zoom 0.
  const Case cases[] = {{3.0f, 0, 1.0f},   {3.0f, 100, 3.0f}, {3.0f, 200, 6.0f}, {10.0f, 0, 1.0f},
                        {1.5f, 50, 1.0f}, {10.0f, 20, 2.0f}, {3.3f, 300, 9.9f}};
  auto* line = PlacedLine(10, 20, 100, 100);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pen " << c.Pen << ", zoom " << c.Zoom);
    line->SetPenWidth(c.Pen);
    line->SetZoomValue(c.Zoom);
    Pump();
    // The pen exists once the line has been drawn or measured, hence the pump before it is read.
    ASSERT_NE(line->GPPen(), nullptr);
    EXPECT_FLOAT_EQ(line->GPPen()->GetWidth(), c.Expected);
  }
}

// The start arrowhead of a horizontal line, measured in the cropped copy by the coverage of each
// column: 4.5 pen widths long and 3.3 wide, scaled with the zoom like the pen.
TEST_F(LineRender, ArrowheadSizeScalesWithThePen) {
  for (const Integer zoom : {100, 200}) {
    SCOPED_TRACE(zoom);
    auto* line = PlacedLine(50, 100, 200, 6);
    line->SetLineType(ltHorz);
    line->SetStartArrow(true);
    line->SetZoomValue(zoom);
    const std::unique_ptr<TGPBitmap> copy = CroppedCopy(line);
    const Integer w = static_cast<Integer>(copy->GetWidth()), h = static_cast<Integer>(copy->GetHeight());
    std::vector<double> coverage(static_cast<size_t>(w));
    for (Integer x = 0; x < w; ++x)
      for (Integer y = 0; y < h; ++y) {
        ARGB c = 0;
        copy->GetPixel(x, y, c);
        // Summing alpha as a fraction gives the coloured height of the column in pixels, partly
        // covered edges included: one full pixel and two half covered ones add up to 2.
        coverage[static_cast<size_t>(x)] += (c >> 24) / 255.0;
      }
    const double pen = 3.0 * zoom / 100;
    // The middle column is far from the head, so it shows the bare pen: 3 pixels at zoom 100 and 6
    // at zoom 200.
    EXPECT_NEAR(coverage[static_cast<size_t>(w / 2)], pen, 0.01);
    Integer base = 0;
    // Columns run from left to right and a later wide one replaces an earlier one, so base ends on
    // the last column of the head. The half pixel of slack keeps rounding in the bare shaft from
    // counting as wide.
    for (Integer x = 0; x < w; ++x)
      if (coverage[static_cast<size_t>(x)] > pen + 0.5) base = x;
    // The tip is the centre of column 0; the base the far edge of the last wide column.
    EXPECT_NEAR(base + 0.5, 4.5 * pen, 1.0);
    EXPECT_NEAR(*std::max_element(coverage.begin(), coverage.end()), 3.3 * pen, 1.0);
    Surface->DeleteAllCtrls();
  }
}

// ---- extended bounds ------------------------------------------------------------------------

struct ExtendCase {
  const char* Name;
  std::function<void(TzoGPResizeLine&)> Apply;  // on a line placed at (50, 60), 100 x 100
  TRect Expected;                               // (0, 0, 0, 0): only compared with the picture
};

TEST_F(LineRender, ExtendRectIsWhatThePictureShows) {
  const std::vector<ExtendCase> cases = {
      // A 3-pixel pen on y = 63 covers rows 62 to 64; the ends are pixel centres.
      {"horizontal line's rows", [](auto& l) { l.SetLineType(ltHorz); }, Rect(50, 62, 151, 65)},
      {"start arrowhead widens the start side",
       [](auto& l) {
         // The head is 9.9 wide around y = 66, so it spans 61.05 to 70.95. That touches rows 61 to
         // 71, and the exclusive bottom is 72.
         l.SetLineType(ltHorz);
         l.SetStartArrow(true);
       },
       Rect(50, 61, 151, 72)},
      {"vertical line with pen 10", [](auto& l) {
         // A pen of 10 colours eleven columns, 51 to 61. Its edges fall on the centres of the two
         // outer columns, which are therefore half covered and still count.
         l.SetLineType(ltVert);
         l.SetPenWidth(10.0f);
       },
       Rect(51, 60, 62, 161)},
      {"diagonal", [](auto&) {}, {}},
      {"demo line: green, pen 10, start arrow",
       [](auto& l) {
         l.SetPenColor(0xFF008000);
         l.SetPenWidth(10.0f);
         l.SetStartArrow(true);
       },
       {}},
      {"aliased at zoom 200 with both arrows",
       [](auto& l) {
         l.SetZoomValue(200);
         l.SetStartArrow(true);
         l.SetEndArrow(true);
       },
       {}},
      {"thick pen on a flat line reaches beyond the bounds",
       [](auto& l) {
         l.SetBounds(50, 100, 150, 2);
         l.SetPenWidth(9.0f);
       },
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case gets a new line, because settings such as the pen width or the zoom would
    // otherwise carry over into the next one.
    auto* line = PlacedLine(50, 60, 100, 100);
    c.Apply(*line);
    ShowLinesOnly();
    const TRect extend = line->ExtendRect();
    if (c.Expected != TRect{}) {
      EXPECT_EQ(extend, c.Expected);
    }
    EXPECT_EQ(extend, PresentedInkBounds());
    EXPECT_EQ(line->ExtendLeft(), extend.Left);
    EXPECT_EQ(line->ExtendTop(), extend.Top);
    EXPECT_EQ(line->ExtendRight(), extend.Right);
    EXPECT_EQ(line->ExtendBottom(), extend.Bottom);
    EXPECT_EQ(line->ExtendWidth(), extend.Width());
    EXPECT_EQ(line->ExtendHeight(), extend.Height());
    // An index just outside the valid range, on either side, answers 0.
    EXPECT_EQ(line->GetExtendValue(6), 0);
    EXPECT_EQ(line->GetExtendValue(-1), 0);
    Surface->DeleteAllCtrls();
    Pump();
  }
}

TEST_F(LineRender, StartArrowheadLiesAtTheStartEnd) {
  auto* line = PlacedLine(50, 60, 100, 100);
  line->SetLineType(ltHorz);
  line->SetStartArrow(true);  // height 12, the line on y = 66
  ShowLinesOnly();
  // Ten pixels from the tip the head reaches about 3.7 above the line, so a probe 3 above it is
  // coloured. The same probe near the other end sees only the pen, which reaches 1.5.
  EXPECT_TRUE(Ink(Display->PixelAt(60, 63)));
  EXPECT_TRUE(Blank(Display->PixelAt(140, 63)));
  EXPECT_TRUE(Ink(Display->PixelAt(140, 66)));
}

TEST_F(LineRender, TransparentPenGivesAnEmptyRectAtTheExtensionsCorner) {
  auto* line = PlacedLine(50, 60, 100, 100);
  line->SetPenColor(0x00000000);
  // The empty rectangle sits at the extension control's corner, 50 - 150 = -100 and 60 - 150 =
  // -90. It differs from the zero rectangle that a line without a parent or one too large gives.
  EXPECT_EQ(line->ExtendRect(), Rect(-100, -90, -100, -90));
  EXPECT_EQ(line->ExtendWidth(), 0);
  // Nothing to copy: a bitmap target stays untouched.
  TGPBitmap target(20, 20);
  line->DrawRoutine(nullptr, &target, 0, 0);
  EXPECT_EQ(AlphaBounds(target), TRect{});
}

// The off-screen bitmap is sized from the current bounds, not from the extension control's size
// at the previous drawing.
TEST_F(LineRender, FirstReadOfExtendRectIsCorrect) {
  struct Case {
    const char* Name;
    bool HiddenSurface;  // no paint pass has sized the extension control
    TRect Bounds, Expected;
  };
  const Case cases[] = {
      {"never drawn", true, Bounds(50, 60, 100, 6), Rect(50, 62, 151, 65)},
      {"grown beyond the last drawing", false, Bounds(10, 100, 350, 6), Rect(10, 102, 361, 105)},
      {"moved since the last drawing", false, Bounds(300, 250, 100, 6), Rect(300, 252, 401, 255)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface->SetVisible(!c.HiddenSurface);
    Pump();
    auto* line = new TzoGPResizeLine(Form);
    line->SetParent(Surface);
    line->SetLineType(ltHorz);
    line->SetBounds(c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(), c.Bounds.Height());
    // The line is read right after its bounds are set, with no pump in between. The second read
    // must give the same answer, whether it is measured again or kept.
    EXPECT_EQ(line->ExtendRect(), c.Expected);
    EXPECT_EQ(line->ExtendRect(), c.Expected);
    Surface->DeleteAllCtrls();
  }
}

// ---- the cropped copy -----------------------------------------------------------------------

TEST_F(LineRender, CroppedCopyFillsABitmapOfTheExtendedSize) {
  auto* line = PlacedLine(50, 60, 100, 100);
  line->SetPenColor(0xFF008000);
  line->SetPenWidth(10.0f);
  line->SetStartArrow(true);
  const TRect extend = line->ExtendRect();
  const std::unique_ptr<TGPBitmap> copy = CroppedCopy(line);
  ASSERT_EQ(copy->GetWidth(), static_cast<UINT>(extend.Width()));
  ASSERT_EQ(copy->GetHeight(), static_cast<UINT>(extend.Height()));
  EXPECT_EQ(AlphaBounds(*copy), Rect(0, 0, extend.Width(), extend.Height()));
  ARGB centre = 0;
  // The box's centre is (100, 110) on the surface. Subtracting the corner of the extended
  // rectangle turns it into a position in the copy.
  copy->GetPixel(100 - extend.Left, 110 - extend.Top, centre);
  EXPECT_EQ(centre, 0xFF008000u);
}

struct PlacementCase {
  std::string Name;
  bool OnCanvas;  // a VCL bitmap's canvas, else a GDI+ bitmap
  Integer DX, DY;
  friend void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.Name; }
};

class LinePlacement : public LineRender, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(LinePlacement, CopyLandsAtTheOffsets) {
  const PlacementCase& c = GetParam();
  auto* line = PlacedLine(50, 60, 100, 100);
  line->SetStartArrow(true);
  const Integer w = line->ExtendWidth(), h = line->ExtendHeight();
  const Integer size = 140;
  // The copy is expected with its corner at the offsets, cut to the 140 x 140 target. With the
  // offset (17, 9) it still fits whole; with (-5, -4) the left and top become 0 and the right edge
  // is w - 5.
  TRect expected = Bounds(c.DX, c.DY, w, h);
  expected = {std::max(expected.Left, 0), std::max(expected.Top, 0), std::min(expected.Right, size),
              std::min(expected.Bottom, size)};
  if (c.OnCanvas) {
    TBitmap target;
    target.SetSize(size, size);
    line->DrawRoutine(&target.Canvas(), nullptr, c.DX, c.DY);
    EXPECT_EQ(BoundsWhere(size, size, [&](Integer x, Integer y) { return (target.PixelARGB(x, y) >> 24) != 0; }),
              expected);
  } else {
    TGPBitmap target(size, size);
    line->DrawRoutine(nullptr, &target, c.DX, c.DY);
    EXPECT_EQ(AlphaBounds(target), expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Offsets, LinePlacement,
                         ::testing::Values(PlacementCase{"BitmapAtOrigin", false, 0, 0},
                                           PlacementCase{"BitmapShifted", false, 17, 9},
                                           PlacementCase{"BitmapPartlyOutside", false, -5, -4},
                                           PlacementCase{"CanvasAtOrigin", true, 0, 0},
                                           PlacementCase{"CanvasShifted", true, 17, 9},
                                           PlacementCase{"CanvasPartlyOutside", true, -5, -4}),
                         [](const auto& p) { return p.param.Name; });

// ---- degenerate lines -----------------------------------------------------------------------

TEST_F(LineRender, LineTooLargeToRenderOffScreenMeasuresNothing) {
  struct Case {
    const char* Name;
    Integer Width, Height;
  };
  // The second width still fits when added to the left edge of 5, but adding the 150-pixel margin
  // on each side would go past 32 bits.
  const Case cases[] = {
      {"bitmap beyond the platform's limit", 70000, 70000},
      {"extent beyond 32 bits", std::numeric_limits<Integer>::max() - 10, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* line = PlacedLine(5, 5, c.Width, c.Height);
    EXPECT_EQ(line->ExtendRect(), TRect{});
    TGPBitmap target(30, 30);
    line->DrawRoutine(nullptr, &target, 0, 0);
    EXPECT_EQ(AlphaBounds(target), TRect{});
    Pump();  // painting it on screen is safe too
    Surface->DeleteAllCtrls();
    Pump();
  }
}

TEST_F(LineRender, LineWithoutParentDrawsAndMeasuresNothing) {
  auto* line = new TzoGPResizeLine(Form);
  EXPECT_EQ(line->ExtendRect(), TRect{});
  TGPBitmap target(200, 200);
  line->DrawRoutine(nullptr, &target, 0, 0);
  line->DrawRoutine(&line->Canvas(), nullptr, 0, 0);
  EXPECT_EQ(AlphaBounds(target), TRect{});
  // Neither the measuring nor the drawing calls above may create a pen or a path, since without a
  // parent there is nothing to draw on.
  EXPECT_EQ(line->GPPen(), nullptr);
  EXPECT_EQ(line->GPPath(), nullptr);
}

TEST_F(LineRender, DrawingWithoutTargetStillMovesTheExtension) {
  auto* line = PlacedLine(10, 20, 100, 100);
  line->SetBounds(40, 50, 60, 70);
  // The call has no target and nothing is pumped, so the control's new place comes from this call
  // or the setter alone: 40 - 150, 50 - 150, 60 + 300 and 70 + 300.
  line->DrawRoutine(nullptr, nullptr, 0, 0);
  EXPECT_EQ(line->ExtendCtrl()->BoundsRect(), Bounds(-110, -100, 360, 370));
  EXPECT_NE(line->GPPen(), nullptr);
  EXPECT_NE(line->GPPath(), nullptr);
}

}  // namespace
