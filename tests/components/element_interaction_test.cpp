/*
 * Drives drag-and-resize elements on a design surface through simulated mouse input and checks
 * bounds, selection, handle marks and pixels. AddElement hands back an element that is already
 * selected, so its eight handles and rubber band can be used at once. Display events are queued,
 * and Pump has to run before their effects, including those of painting, can be checked. GrabIndex
 * tells which handle is dragging, with -1 for none, and mouse positions are in the coordinates of
 * the surface.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

using backend::Modifiers;

class ElementInteraction : public SurfaceFixture {
 protected:
  static TRect BoundsOf(TControl* C) { return C->BoundsRect(); }
};

TEST_F(ElementInteraction, HandlePositionsFollowTheBounds) {
  auto* e = AddElement(10, 20, 100, 50);
  // Handles run clockwise from the top left corner, corners even and sides odd, each centred on
  // its point of the bounds. With size 8 the offset is 4: handle 0 lies at 10 - 4 = 6 and 20 - 4 =
  // 16, and handle 1 at 10 + 50 - 4 = 56.
  const TPoint expected[8] = {{6, 16}, {56, 16}, {106, 16}, {106, 41}, {106, 66}, {56, 66}, {6, 66}, {6, 41}};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(e->GrabHandle(i)->BoundsRect(), Bounds(expected[i].X, expected[i].Y, 8, 8)) << i;
    EXPECT_TRUE(e->GrabHandle(i)->Visible()) << i;
  }
  EXPECT_EQ(e->RubberBand()->BoundsRect(), Rect(10, 20, 110, 70));
  EXPECT_TRUE(e->RubberBand()->Visible());
  e->SetGrabHandleSize(7);
  e->SetSelected(false);
  e->SetSelected(true);
  // Half of 7 is rounded down to 3, so the point is 10 - 3 = 7 and 20 - 3 = 17.
  EXPECT_EQ(e->GrabPoint(0), (TPoint{7, 17}));
}

TEST_F(ElementInteraction, MarksShowExactlyWhenTheyShould) {
  auto* e = AddElement(10, 20, 100, 50);
  struct Case {
    const char* Name;
    bool Selected, Visible, MoveOnly, DispOnly, Corner, Horz, Vert;
    bool Band;
    std::vector<int> Handles;
  };
  const std::vector<Case> cases = {
      {"plain", true, true, false, false, false, false, false, true, {0, 1, 2, 3, 4, 5, 6, 7}},
      {"corners", true, true, false, false, true, false, false, true, {0, 2, 4, 6}},
      {"sides", true, true, false, false, false, true, false, true, {3, 7}},
      {"top and bottom", true, true, false, false, false, false, true, true, {1, 5}},
      {"move only", true, true, true, false, false, false, false, true, {}},
      {"display only", true, true, false, true, false, false, false, false, {}},
      {"invisible", true, false, false, false, false, false, false, false, {}},
      {"unselected", false, true, false, false, true, false, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Each case starts unselected, so the flags are set first and the selection then has to show
    // the marks they allow.
    e->SetSelected(false);
    e->SetVisible(c.Visible);
    e->SetMoveOnly(c.MoveOnly);
    e->SetGrabCornerOnly(c.Corner);
    e->SetGrabHorzOnly(c.Horz);
    e->SetGrabVertOnly(c.Vert);
    if (c.Selected) e->SetSelected(true);
    // This comes after the selection because turning display-only on removes it; the case checks
    // that marks already shown go away.
    e->SetDispOnly(c.DispOnly);
    Pump();
    EXPECT_EQ(e->RubberBand()->Visible(), c.Band);
    std::vector<int> shown;
    for (int i = 0; i < 8; ++i)
      if (e->GrabHandle(i)->Visible()) shown.push_back(i);
    EXPECT_EQ(shown, c.Handles);
    // The next case needs a clean start. MoveOnly is missing here because each case sets it
    // anyway.
    e->SetDispOnly(false);
    e->SetGrabCornerOnly(false);
    e->SetGrabHorzOnly(false);
    e->SetGrabVertOnly(false);
  }
}

TEST_F(ElementInteraction, HandleForwardsPressesInParentCoordinates) {
  auto* e = AddElement(10, 20, 100, 50);
  std::vector<TPoint> downs;
  e->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, Integer X, Integer Y) { downs.push_back({X, Y}); });
  Display->MouseDown(108, 69);  // (2, 3) inside handle 4
  Pump();
  ASSERT_EQ(downs.size(), 1u);
  // The element gets the press as 106 + 2 and 66 + 3, not as the handle's own (2, 3) nor relative
  // to the element's corner.
  EXPECT_EQ(downs[0], (TPoint{108, 69}));
  EXPECT_EQ(e->GrabIndex(), 4);
  Display->MouseUp(108, 69);
  Pump();
}

TEST_F(ElementInteraction, DragsMoveAndResize) {
  struct Case {
    const char* Name;
    Integer Zoom;
    TRect Start;
    TPoint From, To;
    TRect Expected;
  };
  // At zoom 200 positions and sizes snap to even numbers. The move by (3, -13) gives (13, 7),
  // which goes down to (12, 6), while the resize by -99 leaves width 1, which goes up to 2 so that
  // the element does not vanish. At zoom 50 the same move stays at (13, 7). At zoom 100 a resize
  // by -100 would give width 0 and is held at 1.
  const std::vector<Case> cases = {
      {"resize by handle 4", 100, Bounds(10, 20, 100, 50), {108, 69}, {118, 74}, Bounds(10, 20, 110, 55)},
      {"move by the body", 100, Bounds(10, 20, 100, 50), {50, 40}, {53, 47}, Bounds(13, 27, 100, 50)},
      {"move snaps at zoom 200", 200, Bounds(10, 20, 100, 50), {50, 40}, {53, 27}, Bounds(12, 6, 100, 50)},
      {"resize to width 1 snaps up at 200", 200, Bounds(10, 20, 100, 50), {108, 45}, {9, 45}, Bounds(10, 20, 2, 50)},
      {"zoom 50 does not snap", 50, Bounds(10, 20, 100, 50), {50, 40}, {53, 27}, Bounds(13, 7, 100, 50)},
      {"width 0 becomes 1", 100, Bounds(10, 20, 100, 50), {108, 45}, {8, 45}, Bounds(10, 20, 1, 50)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    auto* e = AddElement(c.Start.Left, c.Start.Top, c.Start.Width(), c.Start.Height());
    e->SetZoomValue(c.Zoom);
    Input.DragPumped(c.From, c.To);
    EXPECT_EQ(BoundsOf(e), c.Expected);
    // The release must end the gesture completely: no active handle, no body drag and no confined
    // pointer.
    EXPECT_EQ(e->GrabIndex(), -1);
    EXPECT_FALSE(e->IsInSelfRect());
    EXPECT_FALSE(Display->Confinement());
  }
}

TEST_F(ElementInteraction, CrossingTheOppositeEdgeMirrorsAndRenumbers) {
  auto* e = AddElement(10, 20, 100, 50);
  Display->MouseDown(108, 45);  // handle 3
  Display->MouseMove(0, 45);
  Pump();
  // The drag of -108 turns width 100 into -8. The fixed left edge at 10 becomes the right edge, so
  // the element spans 2 to 10 and the active handle changes from 3 to its opposite, 7.
  EXPECT_EQ(e->Left(), 2);
  EXPECT_EQ(e->Width(), 8);
  EXPECT_TRUE(e->InverseHolz());
  EXPECT_EQ(e->GrabIndex(), 7);
  Display->MouseMove(1, 45);  // the drag goes on with the left edge
  Pump();
  // Handle 7 now moves the left edge by 1 while the right edge stays at 10, so the width shrinks
  // from 8 to 7.
  EXPECT_EQ(e->Left(), 3);
  EXPECT_EQ(e->Width(), 7);
  Display->MouseUp(1, 45);
  Pump();
}

TEST_F(ElementInteraction, PaintNormalisesNegativeExtents) {
  struct Case {
    const char* Name;
    bool Drag;  // a resize by handle 3, or 0, is in progress
    int Handle;
    TRect Set;  // left, top, width, height as stored before the paint
    TRect Expected;
    int GrabIndexAfter;
    bool Holz, Vert;
  };
  // A negative width moves the left edge: 200 - 30 = 170 with width 30. Height works alike: 100 -
  // 40 = 60. The active handle follows the mirroring, 3 to 7 across one axis and 0 to 4 across
  // both.
  const std::vector<Case> cases = {
      {"horizontal, selected", true, 3, {200, 20, -30, 50}, Bounds(170, 20, 30, 50), 7, true, false},
      {"both, selected", true, 0, {200, 100, -30, -40}, Bounds(170, 60, 30, 40), 4, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    auto* e = AddElement(200, 100, 50, 50);
    // Handle 3 covers x 246 to 253 and y 121 to 128, handle 0 covers 196 to 203 and 96 to 103, so
    // each press lands inside its square.
    const TPoint press = c.Handle == 3 ? TPoint{252, 125} : TPoint{198, 98};
    Display->MouseDown(press.X, press.Y);
    Pump();
    ASSERT_EQ(e->GrabIndex(), c.Handle);
    // Setting the bounds in the middle of the gesture stores the negative extents directly; the
    // Pump that follows paints and so normalises them.
    e->SetBounds(c.Set.Left, c.Set.Top, c.Set.Right, c.Set.Bottom);
    Pump();
    EXPECT_EQ(BoundsOf(e), c.Expected);
    EXPECT_EQ(e->GrabIndex(), c.GrabIndexAfter);
    EXPECT_EQ(e->InverseHolz(), c.Holz);
    EXPECT_EQ(e->InverseVert(), c.Vert);
    Display->MouseUp(press.X, press.Y);
    Pump();
  }
}

TEST_F(ElementInteraction, GrabRectangleReachesOnePixelBeforeTheSquare) {
  auto* e = AddElement(50, 50, 100, 100);
  const TPoint gp = e->GrabPoint(0);
  TzoBaseGrabHandle* h0 = e->GrabHandle(0);
  struct Case { TPoint Local; int Expected; };
  for (const Case c : {Case{{-1, -1}, 0}, Case{{-2, -1}, -1}, Case{{-1, -2}, -1}}) {
    // The handle is called directly because these points lie outside its window, where a press
    // through Display would not reach it. One pixel before the square on both axes still grabs;
    // two pixels on either axis miss.
    h0->MouseDown(mbLeft, {}, c.Local.X, c.Local.Y);
    EXPECT_EQ(e->GrabIndex(), c.Expected) << c.Local.X << "," << c.Local.Y << " of " << gp.X;
    h0->MouseUp(mbLeft, {}, c.Local.X, c.Local.Y);
    e->SetSelected(true);
  }
}

TEST_F(ElementInteraction, NarrowElementHandleOneStartsResizeByHandleZero) {
  auto* e = AddElement(50, 50, 30, 100);
  const TRect h1 = e->GrabHandle(1)->BoundsRect();
  // Handle 1 starts at 50 + 15 - 4 = 61, so the press is at (62, 50). That is beyond handle 0's
  // own square, which ends at x 53, yet on so narrow an element handle 0 takes the resize.
  Display->MouseDown(h1.Left + 1, h1.Top + 4);
  Pump();
  EXPECT_EQ(e->GrabIndex(), 0);
  Display->MouseUp(h1.Left + 1, h1.Top + 4);
  Pump();
}

TEST_F(ElementInteraction, MoveOnlyMovesButNeverResizes) {
  auto* e = AddElement(10, 20, 100, 50);
  e->SetMoveOnly(true);
  Input.DragPumped({108, 45}, {118, 45});  // where handle 3 would be: the body
  // The 10 pixels to the right change Left from 10 to 20 and leave the width at 100.
  EXPECT_EQ(BoundsOf(e), Bounds(20, 20, 100, 50));
}

TEST_F(ElementInteraction, PressWithoutCtrlDeselectsOthersAndConfines) {
  auto* a = AddElement(10, 10, 40, 40);
  auto* b = AddElement(100, 10, 40, 40);
  auto* c = AddElement(200, 10, 40, 40);
  // Adding an element takes the selection from the earlier ones, whereas SetSelected leaves the
  // others alone, so the selection is arranged after all three exist.
  a->SetSelected(true);
  b->SetSelected(true);
  b->SetMousethrough(true);
  c->SetSelected(false);
  Display->MouseDown(220, 30);
  Pump();
  EXPECT_TRUE(c->Selected());
  EXPECT_FALSE(a->Selected());
  EXPECT_FALSE(b->Selected());
  EXPECT_FALSE(a->Mousethrough() || b->Mousethrough() || c->Mousethrough());
  const TPoint o = Display->ClientOrigin();
  ASSERT_TRUE(Display->Confinement());
  // The confinement is in screen coordinates, hence the client origin is added to the 400 by 300
  // surface.
  EXPECT_EQ(*Display->Confinement(), Bounds(o.X, o.Y, 400, 300));
  Display->MouseUp(220, 30);
  Pump();
  EXPECT_FALSE(Display->Confinement());
}

TEST_F(ElementInteraction, CtrlPressMakesBothMousethrough) {
  auto* a = AddElement(10, 10, 40, 40);
  auto* b = AddElement(100, 10, 40, 40);
  auto* c = AddElement(200, 10, 40, 40);
  a->SetSelected(true);
  b->SetSelected(true);
  c->SetSelected(false);
  // The middle modifier is Ctrl. The press adds c to the selection instead of replacing it, and
  // does not confine the pointer.
  Display->MouseDown(220, 30, backend::MouseButton::Left, Modifiers{false, true, false});
  Pump();
  EXPECT_TRUE(c->Selected());
  EXPECT_TRUE(a->Selected());
  EXPECT_TRUE(b->Selected());
  EXPECT_TRUE(c->Mousethrough());
  EXPECT_TRUE(a->Mousethrough());   // the first selected other in control order
  EXPECT_FALSE(b->Mousethrough());
  EXPECT_FALSE(Display->Confinement());
  Display->MouseUp(220, 30);
  Pump();
}

TEST_F(ElementInteraction, CtrlPressWithNoOtherSelectedOnlySelects) {
  auto* a = AddElement(10, 10, 40, 40);
  a->SetSelected(false);
  Display->MouseDown(20, 20, backend::MouseButton::Left, Modifiers{false, true, false});
  Pump();
  EXPECT_TRUE(a->Selected());
  EXPECT_FALSE(a->Mousethrough());
  Display->MouseUp(20, 20);
  Pump();
}

TEST_F(ElementInteraction, RightButtonPressDoesNothingAndItsReleaseEndsALeftDrag) {
  auto* e = AddElement(10, 20, 100, 50);
  e->SetZoomValue(200);
  Display->MouseDown(50, 40, backend::MouseButton::Right);
  Pump();
  EXPECT_FALSE(e->IsInSelfRect());
  Display->MouseUp(50, 40, backend::MouseButton::Right);
  Display->MouseDown(50, 40);
  Display->MouseMove(53, 47);
  // Releasing the right button ends the drag although the left one went down. The move by (3, 7)
  // gives (13, 27), snapped at zoom 200 to (12, 26), and the later moves change nothing.
  Display->MouseUp(53, 47, backend::MouseButton::Right);
  Pump();
  EXPECT_EQ(BoundsOf(e), Bounds(12, 26, 100, 50));
  EXPECT_FALSE(e->IsInSelfRect());
  Display->MouseMove(60, 60);
  Display->MouseUp(60, 60);
  Pump();
  EXPECT_EQ(BoundsOf(e), Bounds(12, 26, 100, 50));
}

TEST_F(ElementInteraction, DrawGeometry) {
  auto* e = AddElement(10, 0, 100, 50);
  TGPBitmap bitmap(10, 10);
  struct Case { bool InverseDisp; bool Holz; TRect Expected; };
  // Mirroring comes from a crossing drag; test the two states the geometry distinguishes.
  e->DrawRoutine(nullptr, &bitmap, 10, 20);
  // The rectangle takes its corner from the arguments and its size from the element, 100 by 50;
  // the 10 by 10 bitmap does not affect it.
  EXPECT_EQ(e->DrawRect(), Rect(10, 20, 110, 70));
  EXPECT_EQ(e->DrawWidth(), 100);
  EXPECT_EQ(e->DrawHeight(), 50);
  Display->MouseDown(108, 25);  // handle 3
  Display->MouseMove(0, 25);    // across the left edge
  Pump();
  Display->MouseUp(0, 25);
  Pump();
  ASSERT_TRUE(e->InverseHolz());
  // The crossing drag shrank the element to width 8; this restores the size while the mirrored
  // state stays.
  e->SetBounds(0, 0, 100, 50);
  // Mirrored drawing needs both flags. It swaps left and right, 110 and 10, so the width becomes
  // 10 - 110 = -100.
  for (const Case c : {Case{true, true, Rect(110, 20, 10, 70)}, Case{false, true, Rect(10, 20, 110, 70)}}) {
    e->SetInverseDisp(c.InverseDisp);
    e->DrawRoutine(nullptr, &bitmap, 10, 20);
    EXPECT_EQ(e->DrawRect(), c.Expected) << c.InverseDisp;
  }
  e->SetInverseDisp(true);
  e->DrawRoutine(nullptr, &bitmap, 10, 20);
  EXPECT_EQ(e->DrawLeft(), 110);
  EXPECT_EQ(e->DrawWidth(), -100);
  const TRect before = e->DrawRect();
  // Without a bitmap the call leaves the last geometry as it was.
  e->DrawRoutine(nullptr, nullptr, 0, 0);
  EXPECT_EQ(e->DrawRect(), before);
  e->ResetInverseDisp();
  e->DrawRoutine(nullptr, &bitmap, 10, 20);
  EXPECT_EQ(e->DrawRect(), Rect(10, 20, 110, 70));
}

TEST_F(ElementInteraction, MarksInThePresentedPicture) {
  AddElement(40, 50, 100, 60);
  // Handle 0 covers (36..43, 46..53): a 2-pixel black frame around white.
  EXPECT_EQ(Display->PixelAt(36, 46), 0xFF000000u);
  EXPECT_EQ(Display->PixelAt(37, 47), 0xFF000000u);
  EXPECT_EQ(Display->PixelAt(39, 49), 0xFFFFFFFFu);
  // The rubber band: dotted black along the top edge between the handles.
  int black = 0, white = 0;
  // Handle 0 ends at x 43 and handle 1 starts at 86, so these 30 pixels hold only the band. The
  // loose limits check for a mix of dots and gaps without fixing where the pattern starts.
  for (Integer x = 50; x < 80; ++x) (Display->PixelAt(x, 50) == 0xFF000000u ? black : white)++;
  EXPECT_GT(black, 10);
  EXPECT_GT(white, 10);
  EXPECT_EQ(Display->PixelAt(60, 51), 0xFFFFFFFFu);  // inside the band: the surface shows
}

}  // namespace
