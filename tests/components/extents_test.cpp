// Where the elements lie: the bounding rectangle of the selected ones and the far extent of all.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

constexpr Integer MaxInt = std::numeric_limits<Integer>::max();

struct PlacedElement {
  TRect Bounds;
  bool Selected;
};

struct ExtentCase {
  const char* Name;
  std::vector<PlacedElement> Elements;
  TRect SelectedRect;
  TPoint Range;
};

class Extents : public SurfaceFixture, public ::testing::WithParamInterface<ExtentCase> {};

TEST_P(Extents, OfPlainElements) {
  const ExtentCase& c = GetParam();
  std::vector<TzoBaseDragResize*> elements;
  for (const PlacedElement& p : c.Elements)
    elements.push_back(AddElement(p.Bounds.Left, p.Bounds.Top, p.Bounds.Width(), p.Bounds.Height()));
  for (size_t i = 0; i < elements.size(); ++i) elements[i]->SetSelected(c.Elements[i].Selected);

  EXPECT_EQ(Surface->SelectedCtrlsRect(), c.SelectedRect);
  EXPECT_EQ(Surface->LocatedCtrlsRange(), c.Range);
}

INSTANTIATE_TEST_SUITE_P(
    Extents, Extents,
    ::testing::Values(
        ExtentCase{"Empty", {}, {MaxInt, MaxInt, 0, 0}, {0, 0}},
        ExtentCase{"NoneSelected", {{Bounds(10, 20, 30, 40), false}}, {MaxInt, MaxInt, 0, 0}, {40, 60}},
        // The maxima start at 0, so right and bottom never fall below it.
        ExtentCase{"OneAtNegativePosition", {{Bounds(-50, -40, 20, 10), true}}, {-50, -40, 0, 0}, {0, 0}},
        ExtentCase{"TwoSelected",
                   {{Bounds(10, 10, 40, 40), true}, {Bounds(100, 5, 20, 20), true}},
                   {10, 5, 120, 50},
                   {120, 50}},
        // Only selected elements count for the rectangle; every element counts for the range.
        ExtentCase{"UnselectedFurtherOut",
                   {{Bounds(10, 10, 40, 40), true}, {Bounds(200, 150, 30, 30), false}},
                   {10, 10, 50, 50},
                   {230, 180}},
        ExtentCase{"AllNegative",
                   {{Bounds(-100, -100, 20, 20), true}, {Bounds(-60, -30, 10, 10), false}},
                   {-100, -100, 0, 0},
                   {0, 0}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

class ExtentsOfLines : public SurfaceFixture {
 protected:
  // A horizontal line from (100, 150) to (300, 150), 10 pixels wide.
  TzoGPResizeLine* AddLine() {
    auto* line = new TzoGPResizeLine(Form);
    line->SetParent(Surface);
    line->SetPenWidth(10);
    line->SetLineStartPos({100, 150});
    line->SetLineEndPos({300, 150});
    Pump();
    return line;
  }
};

TEST_F(ExtentsOfLines, ASelectedLineCountsByThePixelsItColours) {
  auto* line = AddLine();
  ASSERT_EQ(line->BoundsRect(), Bounds(100, 150, 200, 0));
  ASSERT_TRUE(line->Selected());
  const TRect plain = Surface->SelectedCtrlsRect();
  EXPECT_EQ(plain, line->ExtendRect());
  EXPECT_LT(plain.Top, 150);
  EXPECT_GT(plain.Bottom, 150);
  EXPECT_EQ(Surface->LocatedCtrlsRange(), (TPoint{plain.Right, plain.Bottom}));

  // An arrowhead at the start is wider than the pen: the rectangle grows across the line.
  line->SetStartArrow(true);
  Pump();
  const TRect arrowed = Surface->SelectedCtrlsRect();
  EXPECT_EQ(arrowed, line->ExtendRect());
  EXPECT_LT(arrowed.Top, plain.Top);
  EXPECT_GT(arrowed.Bottom, plain.Bottom);
  EXPECT_EQ(Surface->LocatedCtrlsRange(), (TPoint{arrowed.Right, arrowed.Bottom}));
}

TEST_F(ExtentsOfLines, LinesAndPlainElementsTogether) {
  auto* line = AddLine();
  auto* e = AddElement(20, 200, 30, 30);
  Surface->SelectAllCtrls();
  const TRect ext = line->ExtendRect();
  EXPECT_EQ(Surface->SelectedCtrlsRect(), (TRect{20, ext.Top, ext.Right, 230}));
  e->SetSelected(false);
  EXPECT_EQ(Surface->SelectedCtrlsRect(), ext);
  EXPECT_EQ(Surface->LocatedCtrlsRange(), (TPoint{ext.Right, 230}));
}

// Lines read for the range and the selection's rectangle before they are ever painted or
// measured (a paste, an open): both are what measuring every line gives.
struct RangeLine {
  TRect Bounds;
  Single Pen;
  ARGB Color;
  bool StartArrow;
  bool MeasuredFirst;
};

struct RangeCase {
  const char* Name;
  std::vector<RangeLine> Lines;
};

class RangeOfUnmeasuredLines : public SurfaceFixture, public ::testing::WithParamInterface<RangeCase> {
 protected:
  std::vector<TzoGPResizeLine*> PlaceAll() {
    Surface->DeleteAllCtrls();
    std::vector<TzoGPResizeLine*> lines;
    for (const RangeLine& l : GetParam().Lines) {
      auto* line = new TzoGPResizeLine(Form);
      line->SetPenWidth(l.Pen);
      line->SetPenColor(l.Color);
      line->SetStartArrow(l.StartArrow);
      line->SetBounds(l.Bounds.Left, l.Bounds.Top, l.Bounds.Width(), l.Bounds.Height());
      line->SetParent(Surface);
      if (l.MeasuredFirst) line->ExtendRect();
      lines.push_back(line);
    }
    Surface->SelectAllCtrls();
    return lines;
  }
};

TEST_P(RangeOfUnmeasuredLines, EqualsTheFarthestMeasuredExtent) {
  std::vector<TzoGPResizeLine*> lines = PlaceAll();
  const TPoint range = Surface->LocatedCtrlsRange();
  TPoint measured{0, 0};
  for (TzoGPResizeLine* line : lines) {
    const TRect e = line->ExtendRect();
    measured = {std::max(measured.X, e.Right), std::max(measured.Y, e.Bottom)};
  }
  EXPECT_EQ(range, measured);

  lines = PlaceAll();
  const TRect selected = Surface->SelectedCtrlsRect();
  TRect bounding{MaxInt, MaxInt, 0, 0};
  for (TzoGPResizeLine* line : lines) bounding = BoundingRect(bounding, line->ExtendRect());
  EXPECT_EQ(selected, bounding);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RangeOfUnmeasuredLines,
    ::testing::Values(
        RangeCase{"CopiesInsideTheOriginals",
                  {{Bounds(10, 10, 300, 200), 3, 0xFF008000, true, true},
                   {Bounds(20, 20, 100, 80), 3, 0xFF008000, true, false},
                   {Bounds(200, 150, 100, 40), 9, 0x80FF0000, false, false}}},
        RangeCase{"TheNewestReachesFurthest",
                  {{Bounds(10, 10, 100, 100), 3, 0xFF008000, true, true},
                   {Bounds(100, 100, 120, 60), 12, 0xFF000080, true, false}}},
        // A thin line's reach passes its pixels by a margin: the range comes from the pixels.
        RangeCase{"AThinLineJustBeyond",
                  {{Bounds(10, 10, 200, 100), 1, 0xFF000000, false, true},
                   {Bounds(150, 50, 60, 51), 1, 0xFF000000, false, false}}},
        // Its bounds inside what the others reach, its thick pen beyond it.
        RangeCase{"APenBeyondItsBounds",
                  {{Bounds(10, 10, 200, 100), 1, 0xFF000000, false, true},
                   {Bounds(150, 20, 60, 90), 12, 0xFF000000, false, false}}},
        RangeCase{"NothingColouredFurthestOut",
                  {{Bounds(10, 10, 100, 100), 3, 0xFF008000, false, false},
                   {Bounds(400, 300, 80, 80), 3, 0x00008000, true, false}}},
        // A copy pasted up and left of the others: the rectangle grows on those sides.
        RangeCase{"ACopyUpAndLeft",
                  {{Bounds(100, 100, 200, 100), 4, 0xFF008000, true, true},
                   {Bounds(96, 97, 50, 50), 4, 0xFF008000, true, false},
                   {Bounds(150, 120, 50, 50), 4, 0xFF008000, true, false}}},
        // A line that colours nothing stands at its extension's corner.
        RangeCase{"NothingColouredLeftOfAll",
                  {{Bounds(100, 100, 100, 50), 1, 0xFF000000, false, false},
                   {Bounds(110, 110, 50, 30), 20, 0x00000000, true, false}}},
        RangeCase{"NothingMeasuredAtAll",
                  {{Bounds(5, 300, 40, 2), 2, 0x01000000, false, false},
                   {Bounds(50, 5, 3, 90), 7, 0xFFFFFFFF, true, false}}},
        RangeCase{"AtTheLargestCoordinates",
                  {{Bounds(10, 10, 100, 100), 3, 0xFF008000, false, true},
                   {Bounds(MaxInt - 60, MaxInt - 60, 50, 50), 5, 0xFF008000, true, false}}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
