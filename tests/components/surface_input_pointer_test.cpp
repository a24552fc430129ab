// The surface's pointer gestures, replayed through the headless window system: clearing the
// selection, band selection, group moves and Escape.
#include <gtest/gtest.h>

#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

using backend::Modifiers;
using backend::MouseButton;

// Replays mouse gestures on a surface and checks selection, mouse-through flags, positions, cursor
// and pointer confinement. A left press either arms a band, starts a group move or clears the
// selection, depending on Ctrl, SelectMode and what lies under the pointer. Many tests first
// band-select several elements, since that makes them mouse-through and lets later presses on them
// reach the surface. Input sent straight to Display is followed by Pump before results are read,
// and the shared ExpectPointerReleased check confirms that a finished gesture leaves nothing
// behind.
constexpr Modifiers Ctrl{false, true, false};

class SurfaceInputPointer : public SurfaceFixture {
 protected:
  // The surface fills the form's 400 x 300 client area.
  TRect SurfaceOnScreen() const {
    // Confinement is expressed in screen coordinates, so the client origin has to be added before
    // comparing.
    const TPoint o = Display->ClientOrigin();
    return {o.X, o.Y, o.X + 400, o.Y + 300};
  }

  // Ctrl makes the press arm a band whatever SelectMode says. The release is handled by the time
  // this returns, so callers check results without a Pump.
  void BandSelect(TPoint AFrom, TPoint ATo) { Input.DragQueued(AFrom, ATo, Ctrl); }

  // Returns the flags in the order of the arguments, so that one comparison covers the whole group
  // and a failure prints all of it.
  static std::vector<bool> SelectedOf(const std::vector<TzoBaseDragResize*>& AElements) {
    std::vector<bool> r;
    for (auto* e : AElements) r.push_back(e->Selected());
    return r;
  }
  static std::vector<bool> MousethroughOf(const std::vector<TzoBaseDragResize*>& AElements) {
    std::vector<bool> r;
    for (auto* e : AElements) r.push_back(e->Mousethrough());
    return r;
  }

  // Counts opaque black pixels from X0 up to but not including X1. Callers pick a row that no
  // element crosses, so what it finds belongs to the band.
  int DarkPixelsOnRow(Integer Y, Integer X0, Integer X1) const {
    int n = 0;
    for (Integer x = X0; x < X1; ++x)
      if (Display->PixelAt(x, Y) == 0xFF000000u) ++n;
    return n;
  }

  // The gesture has ended: pointer free, no capture, default cursor.
  void ExpectPointerReleased() {
    // Four separate states are checked because each could outlive the gesture by itself.
    EXPECT_FALSE(Display->Confinement().has_value());
    EXPECT_FALSE(Display->Captured());
    EXPECT_EQ(Screen->Cursor(), crDefault);
    EXPECT_FALSE(Surface->DragFlag());
  }
};

TEST_F(SurfaceInputPointer, PlainClickOnEmptySpaceClearsSelectionAndMousethrough) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);
  BandSelect({10, 10}, {150, 70});
  // Two hits in one band set the flag on both; without this start the later check for cleared
  // flags would prove nothing.
  ASSERT_EQ(MousethroughOf({a, b}), (std::vector<bool>{true, true}));
  // Takes the focus away first, so that finding it on the surface afterwards is the click's doing.
  Form->SetActiveControl(nullptr);

  Display->Click(300, 250);
  Pump();

  EXPECT_EQ(SelectedOf({a, b}), (std::vector<bool>{false, false}));
  EXPECT_EQ(MousethroughOf({a, b}), (std::vector<bool>{false, false}));
  // The grab handles must disappear with the selection.
  EXPECT_FALSE(a->GrabHandle(0)->Visible());
  EXPECT_EQ(Surface->RubberShape(), nullptr);
  EXPECT_EQ(Form->ActiveControl(), Surface);
  ExpectPointerReleased();
}

TEST_F(SurfaceInputPointer, CtrlClickWithoutMovingChangesNothingAndFreesThePointer) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);  // the only selected one

  Display->MouseDown(300, 250, MouseButton::Left, Ctrl);
  Pump();
  // The pointer is confined from the press on, before there is any band, so a release without
  // movement has to free it too.
  EXPECT_EQ(Display->Confinement(), SurfaceOnScreen());
  EXPECT_TRUE(Surface->DragFlag());
  EXPECT_EQ(Screen->Cursor(), crDefault);  // a band does not change the cursor

  Display->MouseUp(300, 250, MouseButton::Left, Ctrl);
  Pump();
  // No band was drawn, so the release does not evaluate one. Evaluating an empty band would have
  // deselected b.
  EXPECT_EQ(SelectedOf({a, b}), (std::vector<bool>{false, true}));
  EXPECT_EQ(MousethroughOf({a, b}), (std::vector<bool>{false, false}));
  EXPECT_EQ(Surface->RubberShape(), nullptr);
  ExpectPointerReleased();
}

TEST_F(SurfaceInputPointer, OtherButtonsStartNoGesture) {
  auto* a = AddElement(20, 20, 40, 40);
  for (MouseButton button : {MouseButton::Right, MouseButton::Middle}) {
    // Cleared in each round, as the release of the previous button focused the surface.
    Form->SetActiveControl(nullptr);
    // Ctrl is held on purpose: with the left button this same press would arm a band.
    Display->MouseDown(300, 250, button, Ctrl);
    Pump();
    EXPECT_FALSE(Surface->DragFlag());
    EXPECT_FALSE(Display->Confinement().has_value());
    EXPECT_EQ(Form->ActiveControl(), nullptr);
    Display->MouseUp(300, 250, button, Ctrl);
    Pump();
    EXPECT_TRUE(a->Selected());  // not cleared either
    EXPECT_EQ(Form->ActiveControl(), Surface);  // every release focuses the surface
  }
}

// Which left presses on empty space arm a band: Ctrl or SelectMode; anything else clears.
struct ArmCase {
  // Used as the test's name suffix, so it has to stay unique in the table and free of spaces and
  // punctuation.
  const char* Name;
  bool Ctrl;
  bool SelectMode;
  bool ExpectBand;
};

// Covers the four combinations of Ctrl and SelectMode with the same press, move and release.
class SurfaceInputArm : public SurfaceInputPointer, public ::testing::WithParamInterface<ArmCase> {};

TEST_P(SurfaceInputArm, PressOnEmptySpace) {
  const ArmCase& c = GetParam();
  auto* a = AddElement(100, 100, 40, 40);
  Surface->SetSelectMode(c.SelectMode);
  const Modifiers mods{false, c.Ctrl, false};

  Display->MouseDown(50, 50, MouseButton::Left, mods);
  // Ends inside the element at (100, 100), so an armed band overlaps it by 20 x 20 pixels.
  Display->MouseMove(120, 120, mods);
  Pump();
  // The shape and the confinement must agree: a press that arms no band may not hold the pointer
  // either.
  EXPECT_EQ(Surface->RubberShape() != nullptr, c.ExpectBand);
  EXPECT_EQ(Display->Confinement().has_value(), c.ExpectBand);
  Display->MouseUp(120, 120, MouseButton::Left, mods);
  Pump();

  // A band over the element selects it; a plain press deselected it and the move did nothing.
  EXPECT_EQ(a->Selected(), c.ExpectBand);
  EXPECT_FALSE(a->Mousethrough());  // a single hit does not make it mouse-through
  EXPECT_EQ(a->Left(), 100);
  EXPECT_EQ(Surface->RubberShape(), nullptr);
  ExpectPointerReleased();
}

INSTANTIATE_TEST_SUITE_P(SurfaceInputArm, SurfaceInputArm,
                         ::testing::Values(ArmCase{"Plain", false, false, false}, ArmCase{"Ctrl", true, false, true},
                                           ArmCase{"SelectMode", false, true, true},
                                           ArmCase{"CtrlAndSelectMode", true, true, true}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Band selection by overlap. Both elements start band-selected (selected and mouse-through).
struct BandCase {
  const char* Name;
  TPoint From, To;
  std::vector<bool> Selected, Mousethrough;
};

// Each case begins with both flags set on both elements, so a band has to clear them actively on
// what it misses.
class SurfaceInputBand : public SurfaceInputPointer, public ::testing::WithParamInterface<BandCase> {};

TEST_P(SurfaceInputBand, SelectsWhatTheBandOverlaps) {
  const BandCase& c = GetParam();
  auto* a = AddElement(100, 100, 50, 50);
  auto* b = AddElement(250, 150, 60, 60);
  // Spans a, which ends at (150, 150), and b, which ends at (310, 210), with room to spare.
  BandSelect({90, 90}, {320, 220});
  ASSERT_EQ(SelectedOf({a, b}), (std::vector<bool>{true, true}));
  ASSERT_EQ(MousethroughOf({a, b}), (std::vector<bool>{true, true}));

  BandSelect(c.From, c.To);

  EXPECT_EQ(SelectedOf({a, b}), c.Selected);
  EXPECT_EQ(MousethroughOf({a, b}), c.Mousethrough);
  // Bands must not move anything, even when they begin or end over an element.
  EXPECT_EQ(a->BoundsRect(), Bounds(100, 100, 50, 50));
  EXPECT_EQ(b->BoundsRect(), Bounds(250, 150, 60, 60));
  EXPECT_EQ(Surface->RubberShape(), nullptr);
  ExpectPointerReleased();
}

// a covers x from 100 up to 150. A band from 20 to 100 ends where a starts and misses it, while
// one to 101 shares a single column and selects it. An element that is hit keeps a mouse-through
// flag it already had, even as the only hit; one that is missed loses both flags. OverBoth needs
// just 5 columns of a and 10 of b.
INSTANTIATE_TEST_SUITE_P(
    SurfaceInputBand, SurfaceInputBand,
    ::testing::Values(
        // Covering only a corner of a: it stays selected and keeps its mouse-through flag.
        BandCase{"CornerOfOne", {60, 60}, {110, 110}, {true, false}, {true, false}},
        // The same band dragged upwards from its bottom-left corner.
        BandCase{"CornerOfOneUpwards", {60, 110}, {110, 60}, {true, false}, {true, false}},
        // Touching along an edge is no overlap.
        BandCase{"RightEdgeOnLeftEdge", {20, 110}, {100, 130}, {false, false}, {false, false}},
        BandCase{"RightEdgeOnePastLeftEdge", {20, 110}, {101, 130}, {true, false}, {true, false}},
        BandCase{"BottomEdgeOnTopEdge", {110, 20}, {130, 100}, {false, false}, {false, false}},
        // Zero width: overlaps nothing although it crosses a.
        BandCase{"ZeroWidth", {120, 60}, {120, 180}, {false, false}, {false, false}},
        BandCase{"OverBoth", {145, 90}, {260, 160}, {true, true}, {true, true}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

TEST_F(SurfaceInputPointer, BandIsCreatedLazilyDottedAndReused) {
  // Gives the surface a known colour, so that the gaps of the dotted frame and the inside of the
  // band can be recognised by pixel.
  Surface->SetColor(clSilver);
  AddElement(300, 200, 40, 40);
  Display->MouseDown(50, 50, MouseButton::Left, Ctrl);
  // A move message to the very point of the press must not create the shape.
  Display->MouseMove(50, 50, Ctrl);  // no movement yet
  Pump();
  EXPECT_EQ(Surface->RubberShape(), nullptr);

  Display->MouseMove(150, 120, Ctrl);
  Pump();
  TShape* band = Surface->RubberShape();
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(band->Owner(), Surface);
  EXPECT_EQ(band->Parent(), Surface);
  // Spans from the press at (50, 50) to the pointer at (150, 120), hence 100 x 70.
  EXPECT_EQ(band->BoundsRect(), Bounds(50, 50, 100, 70));
  EXPECT_EQ(band->Pen().Width(), 2);
  EXPECT_EQ(band->Pen().Style(), psDot);
  EXPECT_EQ(band->Brush().Style(), bsClear);

  // On screen: a dotted two-pixel frame, the surface showing through inside.
  int dark = 0, light = 0;
  for (Integer x = 50; x < 150; ++x) {
    const std::uint32_t top = Display->PixelAt(x, 50);
    // The pen is two pixels wide, so rows 50 and 51 have to show the same dots and gaps.
    EXPECT_EQ(Display->PixelAt(x, 51), top) << x;
    if (top == 0xFF000000u) ++dark;
    else if (top == 0xFFC0C0C0u) ++light;
  }
  // Both colours are required: a solid line would have no light pixels and a missing one no dark
  // ones.
  EXPECT_GT(dark, 10);
  EXPECT_GT(light, 10);
  EXPECT_EQ(Display->PixelAt(100, 85), 0xFFC0C0C0u);
  // Row 52 is the first below the two-pixel frame, so the frame grows no thicker inwards.
  EXPECT_EQ(Display->PixelAt(100, 52), 0xFFC0C0C0u);

  // Up and left of the start point: the same shape, spanning from the fixed start.
  Display->MouseMove(20, 30, Ctrl);
  Pump();
  EXPECT_EQ(Surface->RubberShape(), band);
  // The start point is now the bottom right corner: from (20, 30) to (50, 50) is 30 x 20, with no
  // negative size.
  EXPECT_EQ(band->BoundsRect(), Bounds(20, 30, 30, 20));

  Display->MouseUp(20, 30, MouseButton::Left, Ctrl);
  Pump();
  EXPECT_EQ(Surface->RubberShape(), nullptr);
  // This pixel lay on the top edge of the first band, so it also shows that the surface was
  // repainted.
  EXPECT_EQ(Display->PixelAt(100, 50), 0xFFC0C0C0u);
  ExpectPointerReleased();
}

TEST_F(SurfaceInputPointer, ThreeElementBandThenGroupMove) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);
  auto* c = AddElement(180, 20, 40, 40);
  BandSelect({10, 10}, {230, 70});
  ASSERT_EQ(SelectedOf({a, b, c}), (std::vector<bool>{true, true, true}));
  // The group move depends on this flag; without it b would take the press itself.
  ASSERT_EQ(MousethroughOf({a, b, c}), (std::vector<bool>{true, true, true}));

  // A plain press on b's body reaches the surface (b is mouse-through) and moves all three.
  Display->MouseDown(120, 40);
  Pump();
  EXPECT_TRUE(Surface->PtInAnyCtrlRect());
  EXPECT_EQ(Screen->Cursor(), crSizeAll);
  // Checks the cursor the window system really shows, not just the one the application asked for.
  EXPECT_EQ(Display->Cursor(), crSizeAll);
  EXPECT_EQ(Display->Confinement(), SurfaceOnScreen());

  // The two moves add (7, -5) and (6, 2), together (13, -3), which takes a from (20, 20) to (33,
  // 17). Measuring both from the press point would count the first move twice.
  Display->MouseMove(127, 35);
  Display->MouseMove(133, 37);  // applied as the delta since the last move
  Pump();
  EXPECT_EQ(a->BoundsRect(), Bounds(33, 17, 40, 40));
  EXPECT_EQ(b->BoundsRect(), Bounds(113, 17, 40, 40));
  EXPECT_EQ(c->BoundsRect(), Bounds(193, 17, 40, 40));
  // The first handle starts 4 pixels left of its element and has to follow without a new
  // selection.
  EXPECT_EQ(b->GrabHandle(0)->Left(), 113 - 4);  // the marks travel along
  EXPECT_EQ(Display->Cursor(), crSizeAll);

  Display->MouseUp(133, 37);
  Pump();
  // At 100 % the grid is 1: the release keeps the positions.
  EXPECT_EQ(a->BoundsRect(), Bounds(33, 17, 40, 40));
  EXPECT_EQ(c->BoundsRect(), Bounds(193, 17, 40, 40));
  EXPECT_EQ(SelectedOf({a, b, c}), (std::vector<bool>{true, true, true}));
  EXPECT_EQ(MousethroughOf({a, b, c}), (std::vector<bool>{true, true, true}));
  ExpectPointerReleased();
}

TEST_F(SurfaceInputPointer, GroupMoveIsNotKeptInsideTheSurface) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);
  BandSelect({10, 10}, {150, 70});
  // The pointer moves by (-30, -40), so a lands at 20 - 30 = -10 and 20 - 40 = -20. Confinement
  // limits the pointer, not the elements.
  Input.DragQueued({30, 40}, {0, 0});
  EXPECT_EQ(a->BoundsRect(), Bounds(-10, -20, 40, 40));
  EXPECT_EQ(b->BoundsRect(), Bounds(70, -20, 40, 40));
}

TEST_F(SurfaceInputPointer, PressOnUnselectedElementCollapsesTheSelection) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);
  auto* c = AddElement(200, 100, 40, 40);
  BandSelect({10, 10}, {150, 70});
  ASSERT_EQ(SelectedOf({a, b, c}), (std::vector<bool>{true, true, false}));

  // c's right edge: outside what c takes itself, but on c for the surface (edges included).
  Input.DragQueued({240, 120}, {245, 125});

  EXPECT_EQ(SelectedOf({a, b, c}), (std::vector<bool>{false, false, true}));
  // The former group loses its mouse-through flag too, so its elements take their own presses
  // again.
  EXPECT_EQ(MousethroughOf({a, b, c}), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(c->BoundsRect(), Bounds(205, 105, 40, 40));
  EXPECT_EQ(a->BoundsRect(), Bounds(20, 20, 40, 40));
  EXPECT_EQ(b->BoundsRect(), Bounds(100, 20, 40, 40));
  ExpectPointerReleased();
}

TEST_F(SurfaceInputPointer, LowestIndexWinsWhereElementsOverlap) {
  auto* a = AddElement(50, 50, 60, 60);
  auto* b = AddElement(80, 80, 60, 60);  // above a
  BandSelect({40, 40}, {150, 150});
  // A new element takes the selection; a and b stay mouse-through, so presses on them reach
  // the surface.
  auto* c = AddElement(250, 200, 30, 30);
  ASSERT_EQ(SelectedOf({a, b, c}), (std::vector<bool>{false, false, true}));
  ASSERT_EQ(MousethroughOf({a, b, c}), (std::vector<bool>{true, true, false}));

  // The point (95, 95) lies in both a and b. Although b is drawn on top, a comes first in the
  // list, so a alone is selected and moved by 10.
  Input.DragQueued({95, 95}, {105, 95});

  EXPECT_EQ(SelectedOf({a, b, c}), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(MousethroughOf({a, b, c}), (std::vector<bool>{false, false, false}));
  EXPECT_EQ(a->BoundsRect(), Bounds(60, 50, 60, 60));
  EXPECT_EQ(b->BoundsRect(), Bounds(80, 80, 60, 60));
}

TEST_F(SurfaceInputPointer, PressBesideEveryElementDuringMultiSelectionClearsIt) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);
  BandSelect({10, 10}, {150, 70});
  // The drag goes on for 10 pixels after the press cleared the selection, to show that nothing is
  // left to be moved.
  Input.DragQueued({300, 250}, {310, 260});
  EXPECT_EQ(SelectedOf({a, b}), (std::vector<bool>{false, false}));
  EXPECT_EQ(MousethroughOf({a, b}), (std::vector<bool>{false, false}));
  EXPECT_EQ(a->BoundsRect(), Bounds(20, 20, 40, 40));
}

TEST_F(SurfaceInputPointer, ReleaseSnapsAGroupMoveToTheGrid) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);
  Surface->SetZoomValue(250);  // grid 2
  ASSERT_EQ(a->BoundsRect(), Bounds(50, 50, 100, 100));
  ASSERT_EQ(b->BoundsRect(), Bounds(250, 50, 100, 100));
  // Reaches past b's right edge at 350, so both zoomed elements are in the band.
  BandSelect({5, 5}, {360, 160});

  // Leaves a at (13, -3) and b at (213, -3); division truncates toward zero.
  Display->MouseDown(100, 100);
  // The delta is (-37, -53): 50 - 37 = 13 and 50 - 53 = -3. Odd results are chosen so that
  // snapping to a grid of 2 has something to change.
  Display->MouseMove(63, 47);
  Pump();
  ASSERT_EQ(a->BoundsRect(), Bounds(13, -3, 100, 100));
  ASSERT_EQ(b->BoundsRect(), Bounds(213, -3, 100, 100));
  Display->MouseUp(63, 47);
  Pump();
  // 13 / 2 * 2 gives 12, and -3 / 2 * 2 gives -2, not -4, because the quotient -1.5 becomes -1.
  // The size stays as it was.
  EXPECT_EQ(a->BoundsRect(), Bounds(12, -2, 100, 100));
  EXPECT_EQ(b->BoundsRect(), Bounds(212, -2, 100, 100));
  ExpectPointerReleased();
}

TEST_F(SurfaceInputPointer, EscapeCancelsAGroupMoveWithoutSnapping) {
  auto* a = AddElement(10, 10, 20, 20);
  auto* b = AddElement(50, 10, 20, 20);
  Surface->SetZoomValue(200);  // grid 2
  ASSERT_EQ(a->BoundsRect(), Bounds(20, 20, 40, 40));
  ASSERT_EQ(b->BoundsRect(), Bounds(100, 20, 40, 40));
  BandSelect({10, 10}, {150, 70});

  Display->MouseDown(120, 40);
  // Moves by (7, 3) to the odd position (27, 23), which a snap to the grid of 2 would turn into
  // (26, 22).
  Display->MouseMove(127, 43);
  Pump();
  Display->KeyPress(VK_ESCAPE);
  Pump();
  // Escape neither snaps nor takes the move back: the elements stay where the pointer had brought
  // them.
  EXPECT_EQ(a->BoundsRect(), Bounds(27, 23, 40, 40));
  EXPECT_EQ(b->BoundsRect(), Bounds(107, 23, 40, 40));
  ExpectPointerReleased();

  // The rest of the gesture does nothing.
  Display->MouseMove(200, 150);
  // The button was still down during Escape, so its release arrives later and must not snap the
  // positions either.
  Display->MouseUp(200, 150);
  Pump();
  EXPECT_EQ(a->BoundsRect(), Bounds(27, 23, 40, 40));
  EXPECT_EQ(b->BoundsRect(), Bounds(107, 23, 40, 40));
  EXPECT_EQ(SelectedOf({a, b}), (std::vector<bool>{true, true}));
  EXPECT_EQ(MousethroughOf({a, b}), (std::vector<bool>{true, true}));
  ExpectPointerReleased();
}

TEST_F(SurfaceInputPointer, EscapeRemovesTheBandAndKeepsTheSelection) {
  auto* a = AddElement(100, 100, 40, 40);
  // Placed last, so b starts selected and a does not, the opposite of what the band over a would
  // give.
  auto* b = AddElement(200, 100, 40, 40);
  Display->MouseDown(50, 50, MouseButton::Left, Ctrl);
  Display->MouseMove(150, 150, Ctrl);
  Pump();
  ASSERT_NE(Surface->RubberShape(), nullptr);
  // Makes sure the band was visible on this row, or the count of zero after Escape would mean
  // nothing. The elements begin at y = 100, well below it.
  ASSERT_GT(DarkPixelsOnRow(50, 50, 150), 0);

  Display->KeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Surface->RubberShape(), nullptr);
  EXPECT_EQ(DarkPixelsOnRow(50, 50, 150), 0);
  ExpectPointerReleased();

  Display->MouseUp(150, 150, MouseButton::Left, Ctrl);
  Pump();
  // a was under the band but stays unselected, so the late release did not evaluate it.
  EXPECT_EQ(SelectedOf({a, b}), (std::vector<bool>{false, true}));
}

TEST_F(SurfaceInputPointer, ReleaseOfAnyButtonEndsTheGesture) {
  auto* a = AddElement(20, 20, 40, 40);
  auto* b = AddElement(100, 20, 40, 40);
  BandSelect({10, 10}, {150, 70});
  Display->MouseDown(120, 40);
  Display->MouseMove(125, 40);
  // A second button goes down while the left one is still held, in the middle of the group move.
  Display->MouseDown(125, 40, MouseButton::Right);
  Display->MouseUp(125, 40, MouseButton::Right);
  Pump();
  // The right button's release has ended the gesture although the left button is still down.
  ExpectPointerReleased();
  Display->MouseMove(140, 40);
  Display->MouseUp(140, 40);
  Pump();
  // Only the first move of 5 counts; the later one to x = 140 comes after the end of the gesture.
  EXPECT_EQ(a->Left(), 25);
  EXPECT_EQ(b->Left(), 105);
}

// A line is band-selected by its bounds, not by the pixels it colours: its thick pen reaches
// past its right edge (0, 0)-(100, 100) there.
struct LineBandCase {
  const char* Name;
  TPoint To;
  bool Selected;
};

// Tells the bounds of a line apart from the larger area that its pen colours.
class SurfaceInputLineBand : public SurfaceInputPointer, public ::testing::WithParamInterface<LineBandCase> {};

TEST_P(SurfaceInputLineBand, ByItsBounds) {
  auto* line = new TzoGPResizeLine(Form);
  line->SetParent(Surface);
  line->SetPenWidth(10);
  // The line joins the surface's list only once the pending messages are handled, so the count is
  // read after this.
  Pump();
  ASSERT_EQ(Surface->CtrlList()->Count(), 1);
  ASSERT_EQ(line->BoundsRect(), Bounds(0, 0, 100, 100));
  // Guards the first case: the pen has to reach beyond x = 101, or a band starting there would
  // miss the line for the wrong reason.
  ASSERT_GT(line->ExtendRect().Right, 101);

  // Drawn leftwards from an empty spot. Ending at 101 it overlaps the pen only, while ending at 99
  // it shares one column with the bounds, which stop at 100.
  BandSelect({120, 110}, GetParam().To);
  EXPECT_EQ(line->Selected(), GetParam().Selected);
}

INSTANTIATE_TEST_SUITE_P(SurfaceInputLineBand, SurfaceInputLineBand,
                         ::testing::Values(LineBandCase{"OnlyOverThePen", {101, 90}, false},
                                           LineBandCase{"OverTheBounds", {99, 90}, true}),
                         [](const auto& AInfo) { return std::string(AInfo.param.Name); });

}  // namespace
