// The surface's keyboard: arrow keys nudge, Shift+arrow keys resize the selected elements,
// with the minimum size, the left and top edge rules and the scrolling near the far edges.
#include <gtest/gtest.h>

#include <vector>

#include <zo/vcl/ExtCtrls.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

using backend::Modifiers;
using backend::MouseButton;

// Sends key presses to a surface through its fixture and compares the elements' bounds with exact
// rectangles. Most tests share one path: AddElement places an element, which also selects it,
// FocusSurface moves the keyboard focus without touching that selection, and Press delivers the
// key. The order matters, because placing another element drops the earlier selection and a plain
// click would clear it. Where several elements must be selected together, a Ctrl drag does it
// after all are placed. The parameterised suites hold their numbers in tables, and the single
// tests cover focus, key consumption and running gestures.
constexpr Modifiers Plain{};
constexpr Modifiers Shift{true, false, false};
constexpr Modifiers Ctrl{false, true, false};
constexpr Modifiers ShiftCtrl{true, true, false};

class SurfaceInputKeys : public SurfaceFixture {
 protected:
  // A Ctrl+click on empty space focuses the surface and leaves the selection as it is.
  void FocusSurface(TPoint AEmpty = {200, 295}) {
    // Ctrl is what saves the selection here, as a plain click on empty space clears it. The
    // default point must stay free of elements: the nearest ones in the tables end at x = 182,
    // left of 200.
    Display->Click(AEmpty.X, AEmpty.Y, MouseButton::Left, Ctrl);
    Pump();
    ASSERT_EQ(Form->ActiveControl(), Surface);
  }
  // Selects several elements at once, which AddElement cannot do since each new element takes the
  // selection for itself.
  void BandSelect(TPoint AFrom, TPoint ATo) { Input.DragQueued(AFrom, ATo, Ctrl); }
  void Press(std::uint16_t AKey, Modifiers AMods = {}) { Input.KeyClickPumped(AKey, AMods); }
};

// One selected element at 100 %: the step is one pixel.
struct StepCase {
  // Becomes the last part of the test's name, so within one table it must be unique and made of
  // letters and digits.
  const char* Name;
  std::uint16_t Key;
  Modifiers Mods;
  TRect Expected;
};

// Adds the parameter to the keyboard fixture, so the TEST_P body has both GetParam and the
// helpers.
class SurfaceInputStep : public SurfaceInputKeys, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SurfaceInputStep, OnePress) {
  const StepCase& c = GetParam();
  auto* e = AddElement(100, 100, 20, 20);
  FocusSurface();
  Press(c.Key, c.Mods);
  // The whole rectangle is compared, so a move that also resized, or a resize that also shifted
  // the corner, would fail.
  EXPECT_EQ(e->BoundsRect(), c.Expected);
  EXPECT_EQ(Form->ActiveControl(), Surface);
}

// Each row differs from (100, 100, 20, 20) by at most one pixel in one value. Shift turns the move
// into a change of width or height with the top left corner fixed; Ctrl makes no difference, alone
// or with Shift. Delete and letters leave the element as it is.
INSTANTIATE_TEST_SUITE_P(
    SurfaceInputStep, SurfaceInputStep,
    ::testing::Values(StepCase{"Right", VK_RIGHT, Plain, Bounds(101, 100, 20, 20)},
                      StepCase{"Left", VK_LEFT, Plain, Bounds(99, 100, 20, 20)},
                      StepCase{"Up", VK_UP, Plain, Bounds(100, 99, 20, 20)},
                      StepCase{"Down", VK_DOWN, Plain, Bounds(100, 101, 20, 20)},
                      StepCase{"ShiftRight", VK_RIGHT, Shift, Bounds(100, 100, 21, 20)},
                      StepCase{"ShiftLeft", VK_LEFT, Shift, Bounds(100, 100, 19, 20)},
                      StepCase{"ShiftUp", VK_UP, Shift, Bounds(100, 100, 20, 19)},
                      StepCase{"ShiftDown", VK_DOWN, Shift, Bounds(100, 100, 20, 21)},
                      StepCase{"CtrlRight", VK_RIGHT, Ctrl, Bounds(101, 100, 20, 20)},
                      StepCase{"ShiftCtrlLeft", VK_LEFT, ShiftCtrl, Bounds(100, 100, 19, 20)},
                      StepCase{"OtherKey", 'A', Plain, Bounds(100, 100, 20, 20)},
                      StepCase{"Delete", VK_DELETE, Plain, Bounds(100, 100, 20, 20)}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// The step and the minimum size follow the zoom: zoom div 100, at least 1.
struct ZoomStepCase {
  const char* Name;
  Integer Zoom;
  Integer Size;     // width and height at 100 %
  TRect Start;      // after zooming
  std::uint16_t Key;
  Modifiers Mods;
  TRect Expected;
};

// Takes a start rectangle as well as a result, so a scaling error is told apart from a wrong key
// step.
class SurfaceInputZoomStep : public SurfaceInputKeys, public ::testing::WithParamInterface<ZoomStepCase> {};

TEST_P(SurfaceInputZoomStep, OnePress) {
  const ZoomStepCase& c = GetParam();
  auto* e = AddElement(40, 30, c.Size, c.Size);
  // The zoom is set after placing, so the coordinates given to AddElement are scaled with it: at
  // 300 an element at (40, 30) sized 20 ends up at (120, 90) sized 60.
  Surface->SetZoomValue(c.Zoom);
  ASSERT_EQ(e->BoundsRect(), c.Start);
  FocusSurface();
  Press(c.Key, c.Mods);
  EXPECT_EQ(e->BoundsRect(), c.Expected);
}

// The division drops the remainder: 150 gives a step of 1, 250 gives 2 and 300 gives 3. In the
// small cases the size 4 becomes 10 at 250 and is raised to 10 * 2 = 20, while 5 becomes 15 at 300
// and is raised to 10 * 3 = 30.
INSTANTIATE_TEST_SUITE_P(
    SurfaceInputZoomStep, SurfaceInputZoomStep,
    ::testing::Values(
        ZoomStepCase{"At150", 150, 20, Bounds(60, 45, 30, 30), VK_RIGHT, Plain, Bounds(61, 45, 30, 30)},
        ZoomStepCase{"At250", 250, 20, Bounds(100, 75, 50, 50), VK_RIGHT, Plain, Bounds(102, 75, 50, 50)},
        ZoomStepCase{"At300", 300, 20, Bounds(120, 90, 60, 60), VK_RIGHT, Plain, Bounds(123, 90, 60, 60)},
        ZoomStepCase{"At300Up", 300, 20, Bounds(120, 90, 60, 60), VK_UP, Plain, Bounds(120, 87, 60, 60)},
        ZoomStepCase{"At300ShiftRight", 300, 20, Bounds(120, 90, 60, 60), VK_RIGHT, Shift, Bounds(120, 90, 63, 60)},
        // The minimum is ten steps.
        ZoomStepCase{"At250Small", 250, 4, Bounds(100, 75, 10, 10), VK_RIGHT, Plain, Bounds(102, 75, 20, 20)},
        ZoomStepCase{"At300Small", 300, 5, Bounds(120, 90, 15, 15), VK_RIGHT, Plain, Bounds(123, 90, 30, 30)}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(SurfaceInputKeys, ShiftLeftStopsAtTheMinimumWidth) {
  auto* e = AddElement(100, 100, 12, 20);
  FocusSurface();
  // The width goes from 12 to 11 to 10, and the third press changes nothing: neither the width nor
  // the left edge gives way.
  for (Integer expected : {11, 10, 10}) {
    Press(VK_LEFT, Shift);
    EXPECT_EQ(e->BoundsRect(), Bounds(100, 100, expected, 20));
  }
}

// The minimum of ten steps applies to both sides on every press, plain moves included.
struct MinimumCase {
  Integer Width, Height, ExpectedWidth, ExpectedHeight;
};

// Runs at 100 %, where the step is 1 and the minimum side is therefore 10.
class SurfaceInputMinimum : public SurfaceInputKeys, public ::testing::WithParamInterface<MinimumCase> {};

TEST_P(SurfaceInputMinimum, PlainRightMove) {
  const MinimumCase& c = GetParam();
  auto* e = AddElement(100, 100, c.Width, c.Height);
  FocusSurface();
  Press(VK_RIGHT);
  // The left edge moves by one whether or not a side had to grow, so the growth goes to the right
  // and downwards.
  EXPECT_EQ(e->BoundsRect(), Bounds(101, 100, c.ExpectedWidth, c.ExpectedHeight));
}

// Each side is raised on its own: 20 x 4 becomes 20 x 10 and 3 x 25 becomes 10 x 25. Sides of
// exactly 10 or 11 stay, which pins the limit.
INSTANTIATE_TEST_SUITE_P(SurfaceInputMinimum, SurfaceInputMinimum,
                         ::testing::Values(MinimumCase{20, 4, 20, 10}, MinimumCase{3, 25, 10, 25},
                                           MinimumCase{10, 10, 10, 10}, MinimumCase{11, 11, 11, 11}));

// Left and Up stop when the selection's far edge is above or left of 10.
struct EdgeCase {
  const char* Name;
  TRect Start;
  std::uint16_t Key;
  TRect Expected;
};

// Starts partly outside the surface, with negative coordinates, because a 10 pixel element reaches
// the limit only there.
class SurfaceInputEdge : public SurfaceInputKeys, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(SurfaceInputEdge, NearTheLeftOrTopEdge) {
  const EdgeCase& c = GetParam();
  auto* e = AddElement(c.Start.Left, c.Start.Top, c.Start.Width(), c.Start.Height());
  FocusSurface();
  Press(c.Key);
  EXPECT_EQ(e->BoundsRect(), c.Expected);
}

// The far edge is position plus size: -1 + 10 = 9 blocks the move, while 0 + 10 = 10 still allows
// one that ends at -1. An element can thus leave the surface by a pixel but not go on from there.
INSTANTIATE_TEST_SUITE_P(
    SurfaceInputEdge, SurfaceInputEdge,
    ::testing::Values(EdgeCase{"RightEdgeAt9", Bounds(-1, 100, 10, 10), VK_LEFT, Bounds(-1, 100, 10, 10)},
                      EdgeCase{"RightEdgeAt10", Bounds(0, 100, 10, 10), VK_LEFT, Bounds(-1, 100, 10, 10)},
                      EdgeCase{"BottomEdgeAt9", Bounds(100, -1, 10, 10), VK_UP, Bounds(100, -1, 10, 10)},
                      EdgeCase{"BottomEdgeAt10", Bounds(100, 0, 10, 10), VK_UP, Bounds(100, -1, 10, 10)},
                      // The rule blocks only the move: the other direction still goes.
                      EdgeCase{"RightEdgeAt9Down", Bounds(-1, 100, 10, 10), VK_DOWN, Bounds(-1, 101, 10, 10)}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(SurfaceInputKeys, EdgeRuleUsesTheWholeSelection) {
  // a alone would stop, but the selection reaches x = 40.
  auto* a = AddElement(-5, 100, 10, 10);
  // Placing b deselects a, hence the band that follows to select both.
  auto* b = AddElement(30, 150, 10, 10);
  BandSelect({0, 90}, {50, 170});
  ASSERT_TRUE(a->Selected() && b->Selected());
  // a's own right edge is at -5 + 10 = 5, below the limit of 10, yet it moves along with b.
  Press(VK_LEFT);
  EXPECT_EQ(a->BoundsRect(), Bounds(-6, 100, 10, 10));
  EXPECT_EQ(b->BoundsRect(), Bounds(29, 150, 10, 10));
}

// Near the right or bottom edge every child is scrolled by one step per selected element, and
// each selected element then moves one step on.
struct ScrollCase {
  const char* Name;
  std::vector<TRect> Selected;
  std::uint16_t Key;
  TPoint Other;                    // where the unselected element at (10, 10) ends
  std::vector<TPoint> SelectedAt;  // where the selected ones end
};

// Keeps one element outside the selection as a gauge: it moves only by scrolling, while the
// selected ones combine scroll and step.
class SurfaceInputScroll : public SurfaceInputKeys, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(SurfaceInputScroll, NearTheFarEdges) {
  const ScrollCase& c = GetParam();
  auto* other = AddElement(10, 10, 20, 20);
  std::vector<TzoBaseDragResize*> selected;
  // Starts inside out, with the left and top at the far corner, so that the edges of the result
  // come from the elements alone.
  TRect band{400, 300, 0, 0};
  for (const TRect& r : c.Selected) {
    selected.push_back(AddElement(r.Left, r.Top, r.Width(), r.Height()));
    band = BoundingRect(band, {r.Left - 2, r.Top - 2, r.Right + 2, r.Bottom + 2});
  }
  // A single element is already selected by being placed. For several, the band is held to the
  // last pixel of the 400 x 300 surface so that the release stays on it.
  if (selected.size() > 1) BandSelect({band.Left, band.Top}, {std::min(band.Right, 399), std::min(band.Bottom, 299)});
  FocusSurface();
  // If the gauge element were selected too, its own step would hide how far it was scrolled.
  ASSERT_FALSE(other->Selected());
  for (auto* e : selected) ASSERT_TRUE(e->Selected());

  Press(c.Key);

  EXPECT_EQ(other->BoundsRect(), Bounds(c.Other.X, c.Other.Y, 20, 20));
  for (size_t i = 0; i < selected.size(); ++i) {
    const TRect& r = c.Selected[i];
    EXPECT_EQ(selected[i]->BoundsRect(), Bounds(c.SelectedAt[i].X, c.SelectedAt[i].Y, r.Width(), r.Height())) << i;
  }
}

// Two selected elements scroll everything by 2 and then step by 1, so 375 - 2 + 1 = 374 while the
// other goes from 10 to 8. The limit is the size less 30: a left edge at 370 moves plainly to 371,
// but one at 371 scrolls by 1, steps by 1 and stays at 371. The Left key gives the same 374
// without scrolling, which only the other element reveals.
INSTANTIATE_TEST_SUITE_P(
    SurfaceInputScroll, SurfaceInputScroll,
    ::testing::Values(ScrollCase{"TwoNearRightEdge",
                                 {Bounds(375, 150, 15, 12), Bounds(385, 170, 12, 12)},
                                 VK_RIGHT,
                                 {8, 10},
                                 {{374, 150}, {384, 170}}},
                      ScrollCase{"TwoNearBottomEdge",
                                 {Bounds(150, 275, 12, 12), Bounds(170, 285, 12, 12)},
                                 VK_DOWN,
                                 {10, 8},
                                 {{150, 274}, {170, 284}}},
                      ScrollCase{"LeftEdgeAtWidthLess30", {Bounds(370, 150, 20, 20)}, VK_RIGHT, {10, 10}, {{371, 150}}},
                      ScrollCase{"LeftEdgeBeyond", {Bounds(371, 150, 20, 20)}, VK_RIGHT, {9, 10}, {{371, 150}}},
                      ScrollCase{"TopEdgeBeyond", {Bounds(150, 271, 20, 20)}, VK_DOWN, {10, 9}, {{150, 271}}},
                      ScrollCase{"LeftKeyNeverScrolls",
                                 {Bounds(375, 150, 15, 12), Bounds(385, 170, 12, 12)},
                                 VK_LEFT,
                                 {10, 10},
                                 {{374, 150}, {384, 170}}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(SurfaceInputKeys, AsksForTheArrowKeysOnly) {
  // The comparison is for equality, so asking for Tab or for all keys as well would fail.
  EXPECT_EQ(Surface->Perform(WM_GETDLGCODE), DLGC_WANTARROWS);

  // With another control to move to, arrows still reach the surface and Tab moves on.
  auto* next = new TPanel(Form);
  next->SetParent(Form);
  next->SetBounds(390, 0, 10, 10);
  next->SetTabStop(true);
  // Both controls need a tab stop, or Tab would have no step from the surface to the panel to
  // show.
  Surface->SetTabStop(true);
  auto* e = AddElement(100, 100, 20, 20);
  FocusSurface();
  Press(VK_DOWN);
  EXPECT_EQ(Form->ActiveControl(), Surface);
  EXPECT_EQ(e->Top(), 101);
  Press(VK_TAB);
  EXPECT_EQ(Form->ActiveControl(), next);
}

TEST_F(SurfaceInputKeys, EmptyListIgnoresEveryKey) {
  int events = 0;
  // The handler only counts, to prove that the keys arrive even though they have no effect.
  Surface->SetOnKeyDown([&](TObject*, std::uint16_t&, TShiftState) { ++events; });
  // A band on the empty surface: not even Escape ends it.
  Display->MouseDown(50, 50, MouseButton::Left, Ctrl);
  Display->MouseMove(100, 100, Ctrl);
  Pump();
  ASSERT_NE(Surface->RubberShape(), nullptr);
  for (std::uint16_t key : {VK_ESCAPE, VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, std::uint16_t{'A'}}) Press(key);
  // Six keys, six events: the band survives because the keys are ignored, not because they were
  // lost.
  EXPECT_EQ(events, 6);
  EXPECT_NE(Surface->RubberShape(), nullptr);
  EXPECT_TRUE(Surface->DragFlag());
  EXPECT_TRUE(Display->Confinement().has_value());

  // Ends the gesture, which no key did, and shows that the band and the pointer's confinement go
  // with the release.
  Display->MouseUp(100, 100, MouseButton::Left, Ctrl);
  Pump();
  EXPECT_EQ(Surface->RubberShape(), nullptr);
  EXPECT_FALSE(Display->Confinement().has_value());
}

TEST_F(SurfaceInputKeys, NothingSelectedMovesNothing) {
  // At 4 x 4 it is below the minimum of 10, so the final check also shows that unselected elements
  // are not enlarged.
  auto* e = AddElement(100, 100, 4, 4);
  Display->Click(300, 250);  // clears the selection and focuses the surface
  Pump();
  ASSERT_FALSE(e->Selected());
  for (std::uint16_t key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
    Press(key);
    Press(key, Shift);
  }
  EXPECT_EQ(e->BoundsRect(), Bounds(100, 100, 4, 4));
}

TEST_F(SurfaceInputKeys, ArrowDuringAGroupMoveRestoresTheDefaultCursor) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);
  BandSelect({10, 10}, {150, 70});
  // The band left both elements mouse-through, so this press on b reaches the surface and starts a
  // group move.
  Display->MouseDown(120, 40);
  Pump();
  ASSERT_EQ(Screen->Cursor(), crSizeAll);
  Press(VK_RIGHT);
  EXPECT_EQ(Screen->Cursor(), crDefault);
  EXPECT_EQ(a->Left(), 21);
  EXPECT_EQ(b->Left(), 101);
  // Released where it was pressed, so the pointer adds no movement to the key's single step.
  Display->MouseUp(120, 40);
  Pump();
}

TEST_F(SurfaceInputKeys, KeyIsNotConsumed) {
  AddElement(100, 100, 20, 20);
  for (std::uint16_t key : {VK_RIGHT, VK_ESCAPE}) {
    // KeyDown takes the key by reference, and a handler consumes it by setting it to 0. The copy
    // keeps the original value for the comparison.
    std::uint16_t k = key;
    Surface->KeyDown(k, {});
    EXPECT_EQ(k, key);
  }
}

}  // namespace
