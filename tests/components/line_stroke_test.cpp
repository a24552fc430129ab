// The line's kept rasterisation against the slow, obvious ways: its extended bounds against the
// full off-screen scan, its picture on screen and in an export against a single direct stroke,
// and what a move repaints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

class LineStroke : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    // The surface is painted white before a line exists, so the picture tests can take a snapshot
    // of the bare background and stroke their expected line over it.
    Surface->SetColor(clWhite);
    Pump();
  }
  TzoGPResizeLine* Line(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    return Place<TzoGPResizeLine>(ALeft, ATop, AWidth, AHeight);
  }
};

// ---- extended bounds against the full scan --------------------------------------------------

struct StrokeLook {
  TRect Bounds;
  TzoLineType Type;
  Single Pen;
  bool StartArrow, EndArrow;
  Single ArrowHeight, ArrowWidth;
  ARGB Color;
  Integer Zoom;
  bool Reversed;  // end point left of and above the start point
};

// The text holds each field of the look, so a failing one can be rebuilt from the trace alone. The
// arrows print as two digits: 10 means a start arrowhead and no end arrowhead.
std::string Describe(const StrokeLook& ALook) {
  return std::to_string(ALook.Bounds.Left) + "," + std::to_string(ALook.Bounds.Top) + " " +
         std::to_string(ALook.Bounds.Width()) + "x" + std::to_string(ALook.Bounds.Height()) + " type " +
         std::to_string(ALook.Type) + " pen " + std::to_string(ALook.Pen) + " arrows " +
         std::to_string(ALook.StartArrow) + std::to_string(ALook.EndArrow) + " " + std::to_string(ALook.ArrowHeight) +
         "x" + std::to_string(ALook.ArrowWidth) + " colour " + std::to_string(ALook.Color) + " zoom " +
         std::to_string(ALook.Zoom) + (ALook.Reversed ? " reversed" : "");
}

void Apply(TzoGPResizeLine& ALine, const StrokeLook& ALook) {
  const TRect& ABounds = ALook.Bounds;
  // The start goes to the bottom right corner and the end to the top left. Setting the start point
  // also moves the box, so the bounds have to be set after these two calls to bring it back.
  if (ALook.Reversed) {
    ALine.SetLineStartPos({ABounds.Right, ABounds.Bottom});
    ALine.SetLineEndPos({ABounds.Left, ABounds.Top});
  }
  ALine.SetBounds(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height());
  ALine.SetPenWidth(ALook.Pen);
  ALine.SetArrowHeight(ALook.ArrowHeight);
  ALine.SetArrowWidth(ALook.ArrowWidth);
  ALine.SetStartArrow(ALook.StartArrow);
  ALine.SetEndArrow(ALook.EndArrow);
  ALine.SetPenColor(ALook.Color);
  ALine.SetZoomValue(ALook.Zoom);
  ALine.SetLineType(ALook.Type);
}

// Each dimension runs through its values while the others cycle, so every value meets several
// of the others without the whole product.
std::vector<StrokeLook> Looks() {
  const TzoLineType types[] = {ltNormal, ltHorz, ltVert};
  // Together with the zooms these reach both extremes: a pen of 1 at zoom 20 is raised to the
  // minimum of 1 pixel, and a pen of 50 at zoom 1500 is 750 pixels wide.
  const Single pens[] = {1.0f, 1.5f, 3.0f, 7.0f, 10.0f, 23.5f, 50.0f};
  const bool arrows[][2] = {{false, false}, {true, false}, {false, true}, {true, true}};
  const Single arrowSizes[][2] = {{4.5f, 3.3f}, {0.0f, 1.0f}, {10.0f, 6.0f}, {1.0f, 12.0f}};
  // The last colour has an alpha of 1. A partly covered edge pixel can then round to nothing, so
  // the coloured bounds depend on the colour and not just on the shape.
  const ARGB colors[] = {0xFF008000, 0x80FF0000, 0x01000000};
  const Integer zooms[] = {100, 20, 50, 150, 1500};
  // Lines of 1 x 1 and 2 x 2 and lines at negative positions among them.
  const TRect placements[] = {Bounds(60, 50, 90, 40), Bounds(-30, -20, 70, 60), Bounds(200, 100, 1, 1),
                              Bounds(30, 200, 2, 2), Bounds(-8, 120, 40, 3)};
  std::vector<StrokeLook> looks;
  // The divisors differ so that the lists move at different speeds. For i = 13 the look is the 2 x
  // 2 placement, ltHorz, pen 50, no arrowheads, arrow size 0 x 1, opaque green, zoom 20, reversed.
  for (int i = 0; i < 140; ++i) {
    looks.push_back({placements[(i / 4) % 5], types[i % 3], pens[i % 7], arrows[(i / 3) % 4][0], arrows[(i / 3) % 4][1], arrowSizes[(i / 7) % 4][0],
                     arrowSizes[(i / 7) % 4][1], colors[(i / 4) % 3], zooms[(i / 2) % 5], (i / 12) % 2 == 1});
  }
  return looks;
}

TEST_F(LineStroke, ExtendRectEqualsTheFullScan) {
  for (const StrokeLook& look : Looks()) {
    SCOPED_TRACE(Describe(look));
    auto* line = Line(0, 0, 100, 100);
    Apply(*line, look);
    const TRect fast = line->ExtendRect();
    // The assertion ends the test at the first look that disagrees, and the trace above names it.
    ASSERT_EQ(fast, line->ReferenceExtendRect());
    // A move by whole pixels shifts the kept measure; it still agrees.
    line->SetBounds(line->Left() + 7, line->Top() - 3, line->Width(), line->Height());
    ASSERT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
    Surface->DeleteAllCtrls();
  }
}

// A small opaque line is measured at its first paint, with its pixels; the measure agrees with
// the one read before any paint.
TEST_F(LineStroke, ExtendRectFoundAtTheFirstPaintEqualsTheFullScan) {
  for (const StrokeLook& look : Looks()) {
    SCOPED_TRACE(Describe(look));
    auto* line = Line(0, 0, 100, 100);
    Apply(*line, look);
    // Painting comes before the first read here, so the extent may already have been found along
    // with the pixels. The previous test reads it with no pump after the settings.
    Pump();
    ASSERT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
    // A wider pen makes the kept measure stale. The next paint has to replace it, or the read
    // below would return the extent of the thinner line.
    line->SetPenWidth(line->PenWidth() + 1.0f);
    Pump();
    ASSERT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
    Surface->DeleteAllCtrls();
  }
}

// Random looks at any angle and up to 1,000 px, each measured after one change of its pen, its
// colour or its size, as an editor changes a line.
TEST_F(LineStroke, RandomLooksEqualTheFullScanAfterAChange) {
  // The fixed seed gives the same looks on each run of the same build, so a failure can be
  // repeated.
  std::mt19937 random(17);
  auto uniform = [&](double ALo, double AHi) { return std::uniform_real_distribution<double>(ALo, AHi)(random); };
  // About one side in eight is long. Width and height are drawn separately, so long flat and steep
  // lines occur too, and the cast cuts fractions off, so a side can be 0.
  auto size = [&] { return static_cast<Integer>(random() % 8 == 0 ? uniform(300, 1000) : uniform(0, 160)); };
  const TzoLineType types[] = {ltNormal, ltNormal, ltHorz, ltVert};
  const ARGB colors[] = {0xFF008000, 0x80FF0000, 0x01000000, 0x02FFFFFF, 0xFE000080};
  for (int i = 0; i < 120; ++i) {
    StrokeLook look{Bounds(static_cast<Integer>(uniform(-60, 300)), static_cast<Integer>(uniform(-60, 300)), size(), size()),
                    types[random() % 4],
                    static_cast<Single>(random() % 3 == 0 ? uniform(1, 4) : uniform(1, 30)),
                    random() % 2 == 0,
                    random() % 3 == 0,
                    static_cast<Single>(uniform(0, 10)),
                    static_cast<Single>(uniform(1, 8)),
                    colors[random() % 5],
                    random() % 4 == 0 ? 200 : 100,
                    random() % 2 == 0};
    SCOPED_TRACE(Describe(look));
    auto* line = Line(0, 0, 100, 100);
    Apply(*line, look);
    ASSERT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
    // The change alternates with i between width, colour and size. Flipping the lowest alpha bit
    // turns 0xFF into 0xFE and 0x80 into 0x81, but 0x01 into 0x00: that line becomes fully
    // transparent, and its empty measure must agree with the scan as well.
    switch (i % 3) {
      case 0: line->SetPenWidth(line->PenWidth() + 1.25f); break;
      case 1: line->SetPenColor(line->PenColor() ^ 0x01000000); break;
      case 2: line->SetBounds(line->Left(), line->Top(), line->Width() + 1, line->Height() + 1); break;
    }
    ASSERT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
    Surface->DeleteAllCtrls();
  }
}

// Every read after each change of a cold editing cycle (the pen's alpha down to 1, its width,
// a resize step, the arrows), each undone again, for lines of each kind, size and place.
TEST_F(LineStroke, EachReadOfAnEditingCycleEqualsTheFullScan) {
  struct Row {
    const char* Name;
    TRect Bounds;
    TzoLineType Type;
    Single Pen;
    bool Arrows;
  };
  // The row far out starts at 2 to the power of 24, 16,777,216. From there on a Single no longer
  // holds every whole number, as 16,777,217 already rounds, so a measure worked out at the line's
  // real position could lose pixels.
  const Row rows[] = {
      {"diagonal", Bounds(10, 10, 100, 100), ltNormal, 3.0f, false},
      {"long diagonal", Bounds(10, 10, 1000, 1000), ltNormal, 3.0f, true},
      {"flat", Bounds(20, 40, 300, 17), ltNormal, 1.0f, true},
      {"horizontal", Bounds(20, 40, 150, 9), ltHorz, 1.5f, false},
      {"vertical", Bounds(20, 40, 9, 150), ltVert, 2.0f, true},
      {"one pixel", Bounds(50, 50, 1, 1), ltNormal, 1.0f, false},
      {"no size", Bounds(50, 50, 0, 0), ltNormal, 4.0f, true},
      {"far out", Bounds(1 << 24, -(1 << 24), 80, 60), ltNormal, 7.0f, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    auto* line = Line(row.Bounds.Left, row.Bounds.Top, row.Bounds.Width(), row.Bounds.Height());
    line->SetLineType(row.Type);
    line->SetPenWidth(row.Pen);
    line->SetStartArrow(row.Arrows);
    ASSERT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
    const ARGB alphas[] = {0xFE008000, 0x02008000, 0x01008000, 0xFF008000};
    for (int turn = 0; turn < 10; ++turn) {
      SCOPED_TRACE(turn);
      // Turns 0 to 4 make the changes and turns 5 to 9 take back the width, the size and the
      // arrowhead. A pen of 3 goes to 4 in turn 1 and returns to 3 in turn 6.
      const bool undo = turn / 5 % 2 == 1;
      switch (turn % 5) {
        case 0: line->SetPenColor(alphas[turn / 5 % 4]); break;
        case 1: line->SetPenWidth(line->PenWidth() + (undo ? -1.0f : 1.0f)); break;
        case 2: line->SetBounds(line->Left(), line->Top(), line->Width() + (undo ? -1 : 1), line->Height() + (undo ? -1 : 1)); break;
        case 3: line->SetEndArrow(!undo); break;
        // Over the ten turns the alpha runs 0xFE, 0x01, 0x02, 0xFF: turns 0 and 5 take the first
        // two entries of the list, turns 4 and 9 the last two.
        case 4: line->SetPenColor(alphas[2 + turn / 5 % 2]); break;
      }
      ASSERT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
    }
    Surface->DeleteAllCtrls();
  }
}

TEST_F(LineStroke, MirroredLineWithInverseDispEqualsTheFullScan) {
  auto* line = Line(100, 100, 80, 50);
  line->SetStartArrow(true);
  line->SetPenWidth(6.0f);
  line->SetInverseDisp(true);
  // The box from x = 180 with a width of -80 covers the same area as the one first placed, 100 to
  // 180. What changes is the corner where the segment starts.
  line->SetBounds(180, 100, -80, 50);
  Pump();  // the paint turns the extent positive and marks the line flipped
  ASSERT_TRUE(line->InverseHolz());
  EXPECT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
}

// ---- pictures against a single direct stroke ------------------------------------------------

struct PictureCase {
  const char* Name;
  TRect Bounds;
  Single Pen;
  bool StartArrow, EndArrow;
  ARGB Color;
  Integer Zoom;
  bool Kept;  // the screen composites kept pixels; else it strokes
};

// The rows lie on both sides of the choice between keeping pixels and stroking. The two
// translucent lines and the long thin one are stroked on each paint; the five others, all opaque,
// are kept.
const PictureCase PictureCases[] = {
    {"demo line", Bounds(40, 30, 120, 90), 10.0f, true, false, 0xFF008000, 100, true},
    {"translucent, both arrowheads", Bounds(150, 60, 90, 120), 6.0f, true, true, 0x80FF0000, 100, false},
    {"thin and flat", Bounds(20, 220, 300, 3), 1.0f, false, true, 0xFF0000FF, 100, true},
    {"aliased at zoom 200", Bounds(200, 40, 60, 150), 3.0f, true, false, 0xC0202020, 200, false},
    {"aliased and opaque at zoom 200", Bounds(280, 40, 40, 110), 3.0f, false, true, 0xFF202020, 200, true},
    {"long and thin, stroked", Bounds(15, 20, 360, 250), 2.0f, true, false, 0xFF800000, 100, false},
    {"1 px", Bounds(30, 250, 60, 45), 1.0f, false, false, 0xFF000000, 100, true},
    {"box fully covered", Bounds(250, 190, 40, 0), 10.0f, false, false, 0xFF008080, 100, true},
};

// The line as one stroke with bare drawing objects, from its start corner to its end corner in
// the target's coordinates (the origin of the line's parent at AOrigin).
void StrokeDirectly(TGPBitmap& ATarget, const PictureCase& ACase, TPoint AOrigin) {
  TGPPen pen(ACase.Color, 1.0f);
  // This is the line's own width rule written out again: pen times zoom / 100, at least 1, so a
  // pen of 3 at zoom 200 is 6 wide.
  pen.SetWidth(std::max(1.0f, ACase.Pen * static_cast<Single>(ACase.Zoom) / 100.0f));
  // The cap's height and width are multiples of the pen width, so one cap serves both ends and
  // grows with the pen.
  TGPAdjustableArrowCap cap(4.5f, 3.3f, true);
  if (ACase.StartArrow) pen.SetCustomStartCap(&cap);
  if (ACase.EndArrow) pen.SetCustomEndCap(&cap);
  TGPGraphicsPath path;
  // The segment always runs from the top left to the bottom right corner, so the cases may not use
  // reversed or mirrored lines. The box is not multiplied by the zoom, because a line's own zoom
  // scales just its pen.
  path.AddLine(ACase.Bounds.Left + AOrigin.X, ACase.Bounds.Top + AOrigin.Y, ACase.Bounds.Right + AOrigin.X,
               ACase.Bounds.Bottom + AOrigin.Y);
  TGPGraphics graphics(&ATarget);
  if (ACase.Zoom == 100) graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  graphics.DrawPath(&pen, &path);
}

class LinePicture : public LineStroke, public ::testing::WithParamInterface<PictureCase> {
 protected:
  TzoGPResizeLine* PlaceIt(const PictureCase& c) {
    auto* line = Line(c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(), c.Bounds.Height());
    line->SetPenWidth(c.Pen);
    line->SetStartArrow(c.StartArrow);
    line->SetEndArrow(c.EndArrow);
    line->SetPenColor(c.Color);
    line->SetZoomValue(c.Zoom);
    Surface->DeSelectAllCtrls();
    // All properties are set before this pump, so the line has been painted a single time on
    // return. The screen test relies on that when it expects no kept pixels yet.
    Pump();
    return line;
  }
  // What the window shows now, as an opaque bitmap.
  std::unique_ptr<TGPBitmap> Presented() const {
    const Integer w = Form->ClientWidth(), h = Form->ClientHeight();
    auto bitmap = std::make_unique<TGPBitmap>(w, h);
    TBitmapData data;
    // An ASSERT returns from a function without a value, so it cannot be used in this one, which
    // returns a bitmap.
    EXPECT_EQ(bitmap->LockBits(TGPRect(0, 0, w, h), ImageLockModeWrite, PixelFormat32bppARGB, data), Ok);
    // The stride is in bytes and a pixel takes four, so y * Stride / 4 is the index at which row y
    // begins.
    for (Integer y = 0; y < h; ++y)
      for (Integer x = 0; x < w; ++x)
        static_cast<std::uint32_t*>(data.Scan0)[y * data.Stride / 4 + x] = Display->PixelAt(x, y);
    // The written pixels are certain to be in the bitmap only after unlocking, so this has to come
    // before the bitmap is used.
    bitmap->UnlockBits(data);
    return bitmap;
  }
  void ExpectScreenEquals(const TGPBitmap& AExpected) const {
    int differing = 0;
    for (Integer y = 0; y < Form->ClientHeight(); ++y)
      for (Integer x = 0; x < Form->ClientWidth(); ++x) {
        ARGB expected = 0;
        AExpected.GetPixel(x, y, expected);
        // Each differing pixel is counted, but just the first three are reported, so a line that
        // is shifted as a whole does not flood the log.
        if (Display->PixelAt(x, y) != expected && ++differing <= 3)
          ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << Display->PixelAt(x, y) << " not " << expected;
      }
    EXPECT_EQ(differing, 0);
  }
};

TEST_P(LinePicture, ScreenIsOneStrokeOverTheBackground) {
  const PictureCase& c = GetParam();
  const TPoint origin = Surface->FormOrigin();
  // The snapshot is taken before the line is placed. It holds the background alone, over which the
  // direct stroke then blends translucent and smoothed pixels as the screen does.
  const std::unique_ptr<TGPBitmap> expected = Presented();
  auto* line = PlaceIt(c);
  StrokeDirectly(*expected, c, origin);
  ExpectScreenEquals(*expected);
  EXPECT_EQ(line->KeptPixelBytes(), 0u) << "painted once: stroked, nothing kept yet";

  // Painted again over the background: from the kept pixels where they pay, landing the same.
  Surface->Invalidate();
  Pump();
  ExpectScreenEquals(*expected);
  // The second paint is the one that may keep pixels. The comparison works both ways: a line that
  // should be stroked each time must still hold no bytes.
  EXPECT_EQ(line->KeptPixelBytes() > 0, c.Kept);

  // Dragged by a pixel and back: the repainted areas show the stroke once, nothing stale.
  const TPoint grip{c.Bounds.Left + c.Bounds.Width() / 2 + origin.X, c.Bounds.Top + c.Bounds.Height() / 2 + origin.Y};
  Display->MouseDown(grip.X, grip.Y);
  Display->MouseMove(grip.X + 1, grip.Y);
  // This pump paints the line one pixel to the right. Without it both moves would merge, and the
  // step back would have nothing to clean up.
  Pump();
  Display->MouseMove(grip.X, grip.Y);
  Display->MouseUp(grip.X, grip.Y);
  Pump();
  // A drag that does not end exactly where it began would make all the pixels differ, so the
  // position is checked first.
  ASSERT_EQ(line->BoundsRect(), c.Bounds);
  Surface->DeSelectAllCtrls();
  Pump();
  ExpectScreenEquals(*expected);
}

// Measured before it is ever painted (a host reading its extent): the first paint still strokes.
TEST_P(LinePicture, MeasuredBeforeItsFirstPaintIsStillOneStroke) {
  const PictureCase& c = GetParam();
  const TPoint origin = Surface->FormOrigin();
  const std::unique_ptr<TGPBitmap> expected = Presented();
  StrokeDirectly(*expected, c, origin);
  auto* line = Line(c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(), c.Bounds.Height());
  Surface->DeSelectAllCtrls();
  line->SetPenWidth(c.Pen);
  line->SetStartArrow(c.StartArrow);
  line->SetEndArrow(c.EndArrow);
  line->SetPenColor(c.Color);
  line->SetZoomValue(c.Zoom);
  // Both extents are read before the first pump. Measuring must not count as a paint: the pump
  // that follows still strokes and leaves no kept pixels, and only the one after the invalidation
  // may keep them.
  ASSERT_EQ(line->ExtendRect(), line->ReferenceExtendRect());
  Pump();
  ExpectScreenEquals(*expected);
  EXPECT_EQ(line->KeptPixelBytes(), 0u);
  Surface->Invalidate();
  Pump();
  ExpectScreenEquals(*expected);
  EXPECT_EQ(line->KeptPixelBytes() > 0, c.Kept);
}

TEST_P(LinePicture, ExportIsOneStrokeIntoATransparentBitmap) {
  const PictureCase& c = GetParam();
  auto* line = PlaceIt(c);
  line->SetSelected(true);
  // The surface exports what is selected, hence the selection just before. The returned bitmap
  // belongs to the caller, and the smart pointer frees it.
  std::unique_ptr<TGPBitmap> exported(Surface->GPBitmapFromSelectedCtrls());
  const TRect extend = line->ExtendRect();
  ASSERT_EQ(exported->GetWidth(), static_cast<UINT>(extend.Width()));
  ASSERT_EQ(exported->GetHeight(), static_cast<UINT>(extend.Height()));
  TGPBitmap expected(extend.Width(), extend.Height());
  // The negated corner of the extended rectangle serves as the origin, which moves the first
  // coloured column and row to 0. A new bitmap is transparent, so alpha is compared along with the
  // colour.
  StrokeDirectly(expected, c, {-extend.Left, -extend.Top});
  for (Integer y = 0; y < extend.Height(); ++y)
    for (Integer x = 0; x < extend.Width(); ++x) {
      ARGB got = 0, want = 0;
      exported->GetPixel(x, y, got);
      expected.GetPixel(x, y, want);
      ASSERT_EQ(got, want) << "at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, LinePicture, ::testing::ValuesIn(PictureCases), [](const auto& AInfo) {
  std::string name = AInfo.param.Name;
  // GoogleTest accepts only letters, digits and underscores in these names, so "1 px" becomes
  // "1_px". The cast is needed because isalnum is undefined for negative char values.
  std::replace_if(name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); }, '_');
  return name;
});

// ---- what a move repaints -------------------------------------------------------------------

TEST_F(LineStroke, MoveRepaintsTheColouredBoxesInOnePass) {
  auto* line = Line(100, 80, 60, 40);
  line->SetStartArrow(true);
  Surface->DeSelectAllCtrls();
  Pump();
  struct Step {
    const char* Name;
    Integer DX, DY;
  };
  // The far step is larger than the 60 x 40 box, so the old and new boxes do not overlap. Both
  // must still reach the display in a single presentation.
  for (const Step& step : {Step{"one pixel", 1, 0}, Step{"far", 90, 70}}) {
    SCOPED_TRACE(step.Name);
    // The coloured pixels and the box are joined because either can reach beyond the other. With
    // the same union after the move, this gives the largest area that may be repainted.
    const TRect before = BoundingRect(line->ExtendRect(), line->BoundsRect());
    const int presents = Display->PresentCount();
    // The pen's address shows whether the line was measured again: a move by whole pixels should
    // go on using the same pen object.
    const TGPPen* pen = line->GPPen();
    line->SetBounds(line->Left() + step.DX, line->Top() + step.DY, line->Width(), line->Height());
    Pump();
    EXPECT_EQ(line->GPPen(), pen) << "a move measures nothing again";
    const TRect after = BoundingRect(line->ExtendRect(), line->BoundsRect());
    EXPECT_EQ(Display->PresentCount(), presents + 1);
    const TPoint o = Surface->FormOrigin();
    for (const TRect& r : Display->LastPresented()) {
      // The presented rectangles are in window coordinates, while the line's are relative to the
      // surface, so the origin is subtracted before comparing.
      const TRect local = r.Offset(-o.X, -o.Y);
      EXPECT_TRUE(BoundingRect(before, after).Encloses(local))
          << local.Left << "," << local.Top << " " << local.Width() << "x" << local.Height();
    }
  }
  // The extension control keeps its place around the line, 150 pixels out.
  EXPECT_EQ(line->ExtendCtrl()->BoundsRect(), Bounds(line->Left() - 150, line->Top() - 150, 360, 340));
}

TEST_F(LineStroke, DragStepIsOnePaintPass) {
  auto* line = Line(100, 80, 60, 40);
  line->SetEndArrow(true);
  Pump();
  Display->MouseDown(130, 100);
  // The press may repaint by itself, for example for the selection. Pumping here keeps that paint
  // out of the count for the first step.
  Pump();
  for (int i = 1; i <= 5; ++i) {
    const int presents = Display->PresentCount();
    Display->MouseMove(130 + i, 100);
    Pump();
    EXPECT_EQ(Display->PresentCount(), presents + 1) << "step " << i;
  }
  Display->MouseUp(135, 100);
  Pump();
  EXPECT_EQ(line->Left(), 105);
}

// ---- the largest zoom -----------------------------------------------------------------------

// 400 x 400 at 1500 % is 6,000 x 6,000 px with a pen of 45: drawn on screen and exported whole.
TEST_F(LineStroke, ALargeLineAtTheLargestZoomIsDrawnAndExported) {
  auto* line = Line(10, 10, 400, 400);
  line->SetPenColor(0xFF0000C0);
  Surface->DeSelectAllCtrls();
  // Zooming the surface scales the box as well as the pen, unlike a line's own zoom: 10 becomes
  // 150, 400 becomes 6,000 and the pen of 3 becomes 45.
  Surface->SetZoomValue(1500);
  Pump();
  ASSERT_EQ(line->BoundsRect(), Bounds(150, 150, 6000, 6000));
  const TRect extend = line->ExtendRect();
  ASSERT_EQ(extend, line->ReferenceExtendRect());
  // Half the pen is 22.5 pixels. At the end of a 45-degree line that reaches 22.5 / 1.414, about
  // 15.9, beyond the corner both across and down, so at least 15 must show on each side.
  EXPECT_LE(extend.Left, 150 - 15);
  EXPECT_GE(extend.Right, 6150 + 15);

  const TPoint o = Surface->FormOrigin();
  struct Probe {
    const char* Name;
    Integer X, Y;  // surface coordinates
    bool Coloured;
  };
  // A point with coordinates d apart is d / 1.414 from the diagonal. (236, 264) is 19.8 away and
  // inside the pen's 22.5; (250, 190) is 42.4 away and outside.
  const Probe probes[] = {{"on the diagonal", 250, 250, true}, {"20 px across it", 236, 264, true},
                          {"40 px off it", 250, 190, false}, {"further along", 290, 290, true}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.Name);
    EXPECT_EQ(Display->PixelAt(p.X + o.X, p.Y + o.Y) == 0xFF0000C0, p.Coloured);
  }

  line->SetSelected(true);
  std::unique_ptr<TGPBitmap> exported(Surface->GPBitmapFromSelectedCtrls());
  // A bitmap of more than 6,000 x 6,000 pixels takes about 145 MB at four bytes each, so
  // allocating it can fail. The status is checked before the size and the pixels are read.
  ASSERT_EQ(exported->GetLastStatus(), Ok);
  ASSERT_EQ(exported->GetWidth(), static_cast<UINT>(extend.Width()));
  ASSERT_EQ(exported->GetHeight(), static_cast<UINT>(extend.Height()));
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.Name);
    ARGB pixel = 0;
    ASSERT_EQ(exported->GetPixel(p.X - extend.Left, p.Y - extend.Top, pixel), Ok);
    EXPECT_EQ(pixel == 0xFF0000C0, p.Coloured);
  }
  // The value starts at 1, so a read that fails and writes nothing cannot pass for the transparent
  // 0 expected in the top right corner.
  ARGB corner = 1;
  exported->GetPixel(extend.Width() - 1, 0, corner);
  EXPECT_EQ(corner, 0u);
}

// ---- absurd lines ---------------------------------------------------------------------------

TEST_F(LineStroke, AbsurdLinesStayBounded) {
  struct Case {
    const char* Name;
    TRect Bounds;
    Single Pen;
    Integer Zoom;
    bool Measured;  // else the zero rectangle and nothing drawn
  };
  const Case cases[] = {
      {"100,000 px long", Bounds(10, 10, 100000, 50), 3.0f, 100, false},
      {"pen of a million", Bounds(10, 10, 100, 100), 1e6f, 100, true},
      {"long diagonal at zoom 1500", Bounds(10, 10, 15000, 15000), 3.0f, 1500, true},
      {"beyond a bitmap's side", Bounds(10, 10, 32500, 40), 3.0f, 100, false},
      {"long flat line at zoom 1500", Bounds(10, 10, 15000, 6), 3.0f, 1500, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* line = Line(c.Bounds.Left, c.Bounds.Top, c.Bounds.Width(), c.Bounds.Height());
    line->SetPenWidth(c.Pen);
    // This zoom widens the pen and leaves the box at the size given: the 15,000-pixel lines get a
    // pen of 45, not a length of 225,000.
    line->SetZoomValue(c.Zoom);
    const TRect extend = line->ExtendRect();
    // A line is either measured or gives the zero rectangle, and the drawing below has to agree:
    // the 30 x 30 target shows colour exactly when there was a measure.
    EXPECT_EQ(extend != TRect{}, c.Measured);
    TGPBitmap target(30, 30);
    line->DrawRoutine(nullptr, &target, 0, 0);
    TGPRect ink;
    target.GetOpaqueBounds(ink);
    EXPECT_EQ(ink != TGPRect(), c.Measured);
    // Nothing is compared after this pump. It makes the line go through a normal paint as well,
    // where an absurd size must neither crash nor hang.
    Pump();
    Surface->DeleteAllCtrls();
    Pump();
  }
}

}  // namespace
