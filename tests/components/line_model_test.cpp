// The line element's data: defaults, parenting, setters, cross thickness and end points.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

// Checks how the line's setters, type, end points and size affect one another, and which helper
// controls a line brings to its surface. Tests of plain data create the line with an owner but no
// parent, so no extension control is involved. Tests of stacking and handles use a placed line.
// The tables hold small functions that change a fresh line; each case then compares the result and
// deletes the line, so no case inherits state from another.
class LineModel : public SurfaceFixture {
 protected:
  // A line owned by the form and placed on the surface (listed during its own SetParent).
  TzoGPResizeLine* PlacedLine() {
    auto* line = new TzoGPResizeLine(Form);
    line->SetParent(Surface);
    Pump();
    return line;
  }
  // Gives the indices of the visible handles in ascending order, so a result can be compared
  // directly with a literal list such as {3, 7}.
  static std::vector<int> ShownHandles(const TzoGPResizeLine* ALine) {
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i)
      if (ALine->GrabHandle(i)->Visible()) shown.push_back(i);
    return shown;
  }
};

TEST_F(LineModel, NewLineDefaults) {
  auto* line = new TzoGPResizeLine(Form);
  EXPECT_EQ(line->LineStartPos(), (TPoint{0, 0}));
  EXPECT_EQ(line->LineEndPos(), (TPoint{100, 100}));
  EXPECT_EQ(line->PenWidth(), 3.0f);
  EXPECT_EQ(line->PenColor(), 0xFF000000u);
  EXPECT_EQ(line->ArrowWidth(), 3.3f);  // the float, slightly below 3.3
  EXPECT_LT(static_cast<double>(line->ArrowWidth()), 3.3);
  EXPECT_EQ(line->ArrowHeight(), 4.5f);
  EXPECT_FALSE(line->StartArrow());
  EXPECT_FALSE(line->EndArrow());
  EXPECT_EQ(line->LineType(), ltNormal);
  EXPECT_EQ(line->ExtendCtrl(), nullptr);
  EXPECT_EQ(line->GPPen(), nullptr);
  EXPECT_EQ(line->GPPath(), nullptr);
}

TEST_F(LineModel, FirstParentListsTheLineAndStacksTheExtensionAboveIt) {
  auto* line = new TzoGPResizeLine(Form);
  line->SetParent(Surface);
  // The restacking ran the message loop, which delivered WM_ADDCTRL.
  ASSERT_EQ(Surface->CtrlList()->Count(), 1);
  EXPECT_EQ(Surface->CtrlList()->Items(0), line);
  TzoExtendResizeLine* extension = line->ExtendCtrl();
  ASSERT_NE(extension, nullptr);
  EXPECT_EQ(extension->Owner(), line);
  EXPECT_EQ(extension->Parent(), Surface);
  // A hit test result of 0 lets the mouse through to the control below. The extension lies above
  // the line and would otherwise take its clicks.
  EXPECT_EQ(extension->Perform(CM_HITTEST), 0);

  // Controls are listed from back to front, so the handles come last and stay on top of the line,
  // its extension and the rubber band.
  std::vector<TControl*> expected = {line, extension, line->RubberBand()};
  for (int i = 0; i < 8; ++i) expected.push_back(line->GrabHandle(i));
  std::vector<TControl*> order;
  for (int i = 0; i < Surface->ControlCount(); ++i) {
    TControl* c = Surface->Controls(i);
    if (c == line || c->Owner() == line) order.push_back(c);
  }
  EXPECT_EQ(order, expected);

  // A later parent change neither moves nor recreates the extension control.
  auto* other = new TCustomControl(Form);
  other->SetParent(Form);
  line->SetParent(other);
  line->SetParent(Surface);
  EXPECT_EQ(line->ExtendCtrl(), extension);
  EXPECT_EQ(extension->Parent(), Surface);
}

TEST_F(LineModel, DestroyingTheLineTakesTheExtensionAlong) {
  const int before = Surface->ControlCount();
  PlacedLine();
  // The 11 controls are the line, its extension, the rubber band and eight handles.
  EXPECT_EQ(Surface->ControlCount(), before + 11);
  Surface->DeleteCtrl(0);
  Pump();
  EXPECT_EQ(Surface->ControlCount(), before);
}

TEST_F(LineModel, ExtensionDestroyedFirstLeavesNoDanglingReference) {
  // A parent destroying its children deletes the top-most first, the extension before the line.
  auto* line = PlacedLine();
  delete line->ExtendCtrl();
  EXPECT_EQ(line->ExtendCtrl(), nullptr);
  // Without its extension the line has nothing to measure, so it reports an empty rectangle
  // instead of reaching for the deleted control.
  EXPECT_EQ(line->ExtendRect(), (TRect{0, 0, 0, 0}));
  Pump();
}

// Size across the line for the fixed types, from the unzoomed pen width.
struct ThicknessCase {
  const char* Name;
  std::function<void(TzoGPResizeLine&)> Apply;
  Integer Width, Height;
};

TEST_F(LineModel, CrossThickness) {
  // A new line is 100 by 100 with pen 3. The expected thickness is the truncated pen width plus 3,
  // so pen 3 gives 6 and pen 2.9 gives 5. With an arrowhead the pen is first multiplied by the
  // arrow width: 3 times 3.3 is 9.9, cut to 9, plus 3 gives 12.
  const std::vector<ThicknessCase> cases = {
      {"horizontal", [](auto& l) { l.SetLineType(ltHorz); }, 100, 6},
      {"vertical", [](auto& l) { l.SetLineType(ltVert); }, 6, 100},
      {"horizontal, start arrow",
       [](auto& l) {
         l.SetLineType(ltHorz);
         l.SetStartArrow(true);
       },
       100, 12},
      {"arrow first, then horizontal",
       [](auto& l) {
         l.SetEndArrow(true);
         l.SetLineType(ltHorz);
       },
       100, 12},
      {"vertical, end arrow",
       [](auto& l) {
         l.SetLineType(ltVert);
         l.SetEndArrow(true);
       },
       12, 100},
      {"pen 10 with arrow: 35, the stored arrow width is below 3.3",
       [](auto& l) {
         l.SetLineType(ltHorz);
         l.SetStartArrow(true);
         // Ten times the stored float is just under 33, so it truncates to 32 and the height is
         // 35. The product must be kept in more than single precision: rounded to a float it
         // becomes exactly 33, and the height would be 36.
         l.SetPenWidth(10.0f);
       },
       100, 35},
      {"pen 10 without arrow",
       [](auto& l) {
         l.SetLineType(ltHorz);
         l.SetPenWidth(10.0f);
       },
       100, 13},
      {"fractional pen truncates",
       [](auto& l) {
         l.SetLineType(ltVert);
         l.SetPenWidth(2.9f);
       },
       5, 100},
      {"arrow width counts without arrowhead",
       [](auto& l) {
         l.SetLineType(ltHorz);
         // SetArrowWidth applies the arrow formula even with both arrowheads off: 3 times 4 plus 3
         // is 15. The next case shows that SetStartArrow(false) goes back to the pen alone, so the
         // size depends on which setter ran last.
         l.SetArrowWidth(4.0f);
       },
       100, 15},
      {"arrow width, then arrowhead off again",
       [](auto& l) {
         l.SetLineType(ltHorz);
         l.SetArrowWidth(4.0f);
         l.SetStartArrow(false);  // unchanged flag, thickness applied anyway
       },
       100, 6},
      {"arrow height does not touch the size",
       [](auto& l) {
         l.SetLineType(ltHorz);
         l.SetArrowHeight(20.0f);
       },
       100, 6},
      {"normal line keeps its size",
       [](auto& l) {
         l.SetStartArrow(true);
         l.SetPenWidth(10.0f);
       },
       100, 100},
      {"invalid arrow index still applies thickness",
       [](auto& l) {
         l.SetLineType(ltHorz);
         // The height is moved off 6 first, otherwise the case would pass even if SetArrow ignored
         // the bad index entirely.
         l.SetHeight(50);  // through SetBounds, accepted
         l.SetArrow(7, true);
       },
       100, 6},
      {"width 0: horizontal type changes nothing of the size",
       [](auto& l) {
         l.SetWidth(0);
         l.SetLineType(ltHorz);
       },
       0, 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* line = new TzoGPResizeLine(Form);
    c.Apply(*line);
    EXPECT_EQ(line->Width(), c.Width);
    EXPECT_EQ(line->Height(), c.Height);
    delete line;
  }
}

TEST_F(LineModel, HugePenWidthIsDefined) {
  // Products beyond any integer range are clamped before converting; the size wraps as 32-bit
  // integer arithmetic does, but nothing is undefined.
  auto* line = new TzoGPResizeLine(Form);
  line->SetLineType(ltHorz);
  line->SetStartArrow(true);
  // Three times this value is already beyond the range of Single, so the thickness is computed
  // from an oversized product here and again at each pen width below. The line is horizontal with
  // an arrowhead so that the product is used at all.
  line->SetArrowWidth(std::numeric_limits<Single>::max());
  line->SetPenWidth(std::numeric_limits<Single>::max());
  EXPECT_EQ(line->PenWidth(), std::numeric_limits<Single>::max());
  line->SetPenWidth(std::numeric_limits<Single>::infinity());
  EXPECT_TRUE(std::isinf(line->PenWidth()));
}

// Read returns a double so that one table can hold floats, sizes and colours. A double represents
// each of these exactly, which makes the plain equality check valid; an expected 3.3 must be
// written as double(3.3f).
struct SetterCase {
  const char* Name;
  std::function<void(TzoGPResizeLine&)> Write;
  std::function<double(const TzoGPResizeLine&)> Read;
  double Expected;
};

TEST_F(LineModel, SettersIgnoreOutOfRangeValues) {
  // Every comparison with NaN is false. A range check has to accept values that are at least the
  // minimum; one that rejects values below it would let NaN through.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto pen = [](const TzoGPResizeLine& l) { return double(l.PenWidth()); };
  auto arrowWidth = [](const TzoGPResizeLine& l) { return double(l.ArrowWidth()); };
  auto arrowHeight = [](const TzoGPResizeLine& l) { return double(l.ArrowHeight()); };
  auto height = [](const TzoGPResizeLine& l) { return double(l.Height()); };
  const std::vector<SetterCase> cases = {
      {"pen 0.5", [](auto& l) { l.SetPenWidth(0.5f); }, pen, 3.0},
      {"pen just below 1", [](auto& l) { l.SetPenWidth(0.999f); }, pen, 3.0},
      {"pen NaN", [=](auto& l) { l.SetPenWidth(nan); }, pen, 3.0},
      {"pen 1", [](auto& l) { l.SetPenWidth(1.0f); }, pen, 1.0},
      {"ignored pen leaves the thickness", [](auto& l) { l.SetPenWidth(0.5f); }, height, 6.0},
      {"arrow width 0.9", [](auto& l) { l.SetArrowWidth(0.9f); }, arrowWidth, double(3.3f)},
      {"arrow width NaN", [=](auto& l) { l.SetArrowWidth(nan); }, arrowWidth, double(3.3f)},
      {"arrow width 1", [](auto& l) { l.SetArrowWidth(1.0f); }, arrowWidth, 1.0},
      {"arrow height -1", [](auto& l) { l.SetArrowHeight(-1.0f); }, arrowHeight, 4.5},
      {"arrow height NaN", [=](auto& l) { l.SetArrowHeight(nan); }, arrowHeight, 4.5},
      {"arrow height 0", [](auto& l) { l.SetArrowHeight(0.0f); }, arrowHeight, 0.0},
      {"pen colour with alpha 0",
       [](auto& l) { l.SetPenColor(0x00FFFFFF); },
       [](const TzoGPResizeLine& l) { return double(l.PenColor()); }, double(0x00FFFFFFu)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* line = new TzoGPResizeLine(Form);
    line->SetLineType(ltHorz);
    c.Write(*line);
    EXPECT_EQ(c.Read(*line), c.Expected);
    delete line;
  }
}

TEST_F(LineModel, LineTypeSetsGrabRestrictions) {
  auto* line = PlacedLine();
  // Handles show only on a selected line, so without the selection the lists below would say
  // nothing about the type.
  ASSERT_TRUE(line->Selected());
  line->SetLineType(ltHorz);
  EXPECT_TRUE(line->GrabHorzOnly());
  EXPECT_EQ(ShownHandles(line), (std::vector<int>{3, 7}));
  line->SetLineType(ltVert);
  EXPECT_TRUE(line->GrabVertOnly());
  EXPECT_FALSE(line->GrabHorzOnly());
  EXPECT_EQ(ShownHandles(line), (std::vector<int>{1, 5}));
  line->SetLineType(ltNormal);
  EXPECT_FALSE(line->GrabHorzOnly());
  EXPECT_FALSE(line->GrabVertOnly());
  EXPECT_EQ(ShownHandles(line).size(), 8u);
}

// End points map to bounds anchored at the start point, extended by the absolute differences.
struct EndPointCase {
  const char* Name;
  std::function<void(TzoGPResizeLine&)> Apply;
  TPoint Start, End;
  TRect Bounds;  // Left, Top, Width, Height
};

TEST_F(LineModel, EndPointsMapToBounds) {
  const std::vector<EndPointCase> cases = {
      {"end on a new line derives the start from the size",
       [](auto& l) { l.SetLineEndPos({300, 200}); }, {200, 100}, {300, 200}, {200, 100, 100, 100}},
      {"start left of and above the end",
       [](auto& l) { l.SetLineStartPos({20, 30}); }, {20, 30}, {100, 100}, {20, 30, 80, 70}},
      {"start right of the end: anchored at the start",
       [](auto& l) {
         // On a new line this derives the start (0, 50) from the size. The start set next replaces
         // it, and the bounds begin there although the end lies to its left.
         l.SetLineEndPos({100, 150});
         l.SetLineStartPos({200, 50});
       },
       {200, 50}, {100, 150}, {200, 50, 100, 100}},
      {"start below the end",
       [](auto& l) { l.SetLineStartPos({40, 180}); }, {40, 180}, {100, 100}, {40, 180, 60, 80}},
      {"start with x 0 ignored", [](auto& l) { l.SetLineStartPos({0, 10}); }, {0, 0}, {100, 100}, {0, 0, 100, 100}},
      {"start with y 0 ignored", [](auto& l) { l.SetLineStartPos({10, 0}); }, {0, 0}, {100, 100}, {0, 0, 100, 100}},
      {"end with negative x ignored",
       [](auto& l) { l.SetLineEndPos({-5, 10}); }, {0, 0}, {100, 100}, {0, 0, 100, 100}},
      {"unchanged start ignored",
       [](auto& l) {
         l.SetLineStartPos({50, 50});
         // Moves the bounds away from the end points. If the repeated start were not ignored, it
         // would set them back to (50, 50) with size 50 by 50.
         l.SetBounds(1, 2, 3, 4);
         l.SetLineStartPos({50, 50});
       },
       {50, 50}, {100, 100}, {1, 2, 3, 4}},
      {"equal x: a vertical normal line gets width 0",
       [](auto& l) {
         l.SetLineStartPos({50, 50});
         l.SetLineEndPos({50, 200});
       },
       {50, 50}, {50, 200}, {50, 50, 0, 150}},
      {"differences wrap as 32-bit arithmetic, then Abs",
       [](auto& l) {
         l.SetBounds(0, 0, std::numeric_limits<Integer>::max(), 100);
         // The start x becomes -2147483637. The distance from there to 1000 is 2147484637, which
         // wraps to -2147482659, and its absolute value is the expected width 2147482659.
         l.SetLineEndPos({10, 100});  // derives start x = 10 - MaxInt
         l.SetLineEndPos({1000, 100});
       },
       {10 - std::numeric_limits<Integer>::max(), 0}, {1000, 100},
       {10 - std::numeric_limits<Integer>::max(), 0, 2147482659, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* line = new TzoGPResizeLine(Form);
    c.Apply(*line);
    EXPECT_EQ(line->LineStartPos(), c.Start);
    EXPECT_EQ(line->LineEndPos(), c.End);
    // The table keeps width and height in Right and Bottom, so the rectangle has to be rebuilt
    // through Bounds before comparing.
    EXPECT_EQ(line->BoundsRect(), Bounds(c.Bounds.Left, c.Bounds.Top, c.Bounds.Right, c.Bounds.Bottom));
    delete line;
  }
}

TEST_F(LineModel, RewritingTheEndPointResetsTheTypeOnly) {
  auto* line = PlacedLine();
  line->SetLineType(ltHorz);
  const TRect before = line->BoundsRect();
  // Writing an end point, even the same one, makes the type ltNormal but leaves the grab
  // restriction and the handles of the horizontal line. Only SetLineType(ltNormal) is shown to
  // lift those.
  line->SetLineEndPos(line->LineEndPos());
  EXPECT_EQ(line->LineType(), ltNormal);
  EXPECT_TRUE(line->GrabHorzOnly());
  EXPECT_EQ(ShownHandles(line), (std::vector<int>{3, 7}));
  EXPECT_EQ(line->BoundsRect(), before);
}

TEST_F(LineModel, FixedTypesRefuseAZeroExtent) {
  struct Case {
    const char* Name;
    TzoLineType Type;
    Integer Width, Height;
    bool Accepted;
  };
  const Case cases[] = {
      {"horizontal, width 0", ltHorz, 0, 6, false},   {"horizontal, height 0", ltHorz, 50, 0, false},
      {"vertical, width 0", ltVert, 0, 50, false},    {"vertical, height 0", ltVert, 6, 0, false},
      {"normal, width 0", ltNormal, 0, 50, true},     {"normal, height 0", ltNormal, 50, 0, true},
      {"horizontal, negative width", ltHorz, -20, 6, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* line = new TzoGPResizeLine(Form);
    line->SetLineType(c.Type);
    // Taken after SetLineType, which has already changed the thickness. A refused SetBounds must
    // leave the position alone too, so (30, 40) is not applied either. Only zero is refused: a
    // width of -20 goes through.
    const TRect before = line->BoundsRect();
    line->SetBounds(30, 40, c.Width, c.Height);
    EXPECT_EQ(line->BoundsRect(), c.Accepted ? Bounds(30, 40, c.Width, c.Height) : before);
    delete line;
  }
}

}  // namespace
