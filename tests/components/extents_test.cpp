// Where the elements lie: the bounding rectangle of the selected ones and the far extent of all.
#include <gtest/gtest.h>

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

}  // namespace
