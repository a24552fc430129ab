/*
 * Checks the state an element keeps outside a drag: defaults, flags that affect one another,
 * companion controls, stacking and hit testing. An element has no rubber band or handles until it
 * first gets a parent, and that step also posts a message. Only when Pump delivers the message is
 * the element listed on the surface and selected, which is why tests pump before relying on
 * either.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

class ElementModel : public SurfaceFixture {};

TEST_F(ElementModel, NewElementDefaults) {
  auto* e = new TzoBaseDragResize(Form);
  EXPECT_EQ(e->Width(), 100);
  EXPECT_EQ(e->Height(), 100);
  EXPECT_EQ(e->Cursor(), crSizeAll);
  EXPECT_EQ(e->ZoomValue(), 100);
  EXPECT_TRUE(e->AntiAliasing());
  EXPECT_EQ(e->GrabHandleSize(), 8);
  EXPECT_EQ(e->GrabBrushColor(), clWhite);
  EXPECT_EQ(e->GrabIndex(), -1);
  EXPECT_FALSE(e->Selected());
  EXPECT_EQ(e->RubberBand(), nullptr);
  EXPECT_EQ(Application->PendingMessages(), 0);
  // Handle settings before the first parent are not stored.
  e->SetGrabBrushColor(clRed);
  e->SetGrabHandleSize(12);
  EXPECT_EQ(e->GrabBrushColor(), clWhite);
  EXPECT_EQ(e->GrabHandleSize(), 8);
}

TEST_F(ElementModel, FirstParentCreatesCompanionsAndPostsOnce) {
  auto* e = new TzoBaseDragResize(Form);
  const int before = Surface->ControlCount();
  e->SetParent(Surface);
  // The ten new controls are the element, its rubber band and eight handles, all children of the
  // surface and hidden until the element is selected.
  EXPECT_EQ(Surface->ControlCount(), before + 10);
  ASSERT_NE(e->RubberBand(), nullptr);
  EXPECT_FALSE(e->RubberBand()->Visible());
  for (int i = 0; i < 8; ++i) {
    ASSERT_NE(e->GrabHandle(i), nullptr);
    EXPECT_FALSE(e->GrabHandle(i)->Visible());
    EXPECT_EQ(e->GrabHandle(i)->Owner(), e);
  }
  EXPECT_EQ(Application->PendingMessages(), 1);
  EXPECT_EQ(Surface->CtrlList()->Count(), 0);  // listed only when the loop delivers the message

  auto* other = new TCustomControl(Form);
  other->SetParent(Form);
  // Moving to another parent and back must not post again, or the element would be registered
  // twice.
  e->SetParent(other);
  e->SetParent(Surface);
  EXPECT_EQ(Application->PendingMessages(), 1);
  Pump();
  ASSERT_EQ(Surface->CtrlList()->Count(), 1);
  EXPECT_EQ(Surface->CtrlList()->Items(0), e);
  EXPECT_TRUE(e->Selected());
}

TEST_F(ElementModel, HandleCursorsByNumber) {
  auto* e = AddElement(10, 20, 100, 50);
  const TCursor expected[8] = {crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(e->GrabHandle(i)->Cursor(), expected[i]) << i;
}

TEST_F(ElementModel, ZoomSetterDrivesAntiAliasing) {
  auto* e = AddElement(0, 0, 10, 10);
  e->SetZoomValue(150);
  // A change to any zoom used here other than 100 turns antialiasing off, and a return to 100
  // turns it on, so a value set by hand lasts only until the zoom really changes.
  EXPECT_FALSE(e->AntiAliasing());
  e->SetZoomValue(100);
  EXPECT_TRUE(e->AntiAliasing());
  e->SetAntiAliasing(false);
  e->SetZoomValue(100);  // unchanged: no side effect
  EXPECT_FALSE(e->AntiAliasing());
}

TEST_F(ElementModel, GrabOnlyFlagsExcludeEachOther) {
  auto* e = AddElement(0, 0, 10, 10);
  e->SetGrabCornerOnly(true);
  e->SetGrabHorzOnly(true);
  // Turning one flag on clears the other two, so at most one is set.
  EXPECT_FALSE(e->GrabCornerOnly());
  EXPECT_TRUE(e->GrabHorzOnly());
  e->SetGrabCornerOnly(false);  // already False: nothing happens
  EXPECT_TRUE(e->GrabHorzOnly());
  e->SetGrabHorzOnly(false);
  EXPECT_FALSE(e->GrabCornerOnly() || e->GrabHorzOnly() || e->GrabVertOnly());
  e->SetGrabVertOnly(true);
  EXPECT_TRUE(e->GrabVertOnly());
  EXPECT_FALSE(e->GrabCornerOnly() || e->GrabHorzOnly());
}

TEST_F(ElementModel, DispOnlyUnselectsAndSwapsTheCursor) {
  auto* e = AddElement(0, 0, 50, 50);
  ASSERT_TRUE(e->Selected());
  e->SetDispOnly(true);
  EXPECT_FALSE(e->Selected());
  EXPECT_FALSE(e->RubberBand()->Visible());
  EXPECT_EQ(e->Cursor(), crDefault);
  e->SetDispOnly(false);
  EXPECT_EQ(e->Cursor(), crSizeAll);
  // Leaving display-only restores the cursor but not the selection, which has to be made again.
  EXPECT_FALSE(e->Selected());
  // A press does not select a display-only element.
  e->SetDispOnly(true);
  Display->Click(25, 25);
  Pump();
  EXPECT_FALSE(e->Selected());
}

TEST_F(ElementModel, MoveOnlyOffShowsAllHandlesUntilTheNextPaint) {
  auto* a = AddElement(0, 0, 50, 50);
  AddElement(100, 100, 50, 50);  // takes the selection
  ASSERT_FALSE(a->Selected());
  a->SetMoveOnly(true);
  // Turning move-only off shows the handles without looking at the selection. The paint in the
  // next Pump hides them again because the element is not selected.
  a->SetMoveOnly(false);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(a->GrabHandle(i)->Visible());
  Pump();
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(a->GrabHandle(i)->Visible());
}

TEST_F(ElementModel, RestackingCarriesTheCompanions) {
  auto* a = AddElement(0, 0, 50, 50);
  auto* b = AddElement(60, 0, 50, 50);
  // Each element owns ten consecutive places in the surface's control order: itself, its band,
  // then handles 0 to 7. With two elements the blocks start at 0 and 10.
  auto expectBlock = [&](TzoBaseDragResize* e, int first) {
    EXPECT_EQ(Surface->Controls(first), e);
    EXPECT_EQ(Surface->Controls(first + 1), e->RubberBand());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Surface->Controls(first + 2 + i), e->GrabHandle(i));
  };
  // The front is the end of the control order, so a's whole block moves behind b's in the list.
  // Moving the element alone would leave its marks among b's controls.
  a->BringToFront(nullptr);
  expectBlock(b, 0);
  expectBlock(a, 10);
  a->SendToBack(nullptr);
  expectBlock(a, 0);
  expectBlock(b, 10);
}

TEST_F(ElementModel, MousethroughLetsThePressFallToTheSurface) {
  auto* e = AddElement(10, 10, 50, 50);
  int surfacePresses = 0;
  Surface->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, Integer, Integer) { ++surfacePresses; });
  struct Case { bool Mousethrough; int SurfacePresses; };
  for (const Case c : {Case{false, 0}, Case{true, 1}}) {
    surfacePresses = 0;
    e->SetMousethrough(c.Mousethrough);
    // The hit test answers zero for a mousethrough element, so the same click at (30, 30) goes on
    // to the surface below.
    EXPECT_EQ(e->Perform(CM_HITTEST) != 0, !c.Mousethrough);
    Display->Click(30, 30);
    Pump();
    EXPECT_EQ(surfacePresses, c.SurfacePresses) << c.Mousethrough;
  }
}

TEST_F(ElementModel, ContextMenuOpensOnlyOnASelectedElement) {
  auto* menu = new TPopupMenu(Form);
  auto* item = new TMenuItem(menu);
  item->SetCaption("Item");
  menu->Items().Add(item);
  auto* a = AddElement(10, 10, 50, 50);
  auto* b = AddElement(100, 10, 50, 50);
  a->SetPopupMenu(menu);
  b->SetPopupMenu(menu);
  struct Case { TzoBaseDragResize* Element; bool Opens; bool Handled; };
  // Adding b took the selection from a. The request on a is therefore marked as handled and opens
  // nothing, while b opens the menu and leaves the flag false.
  for (const Case c : {Case{a, false, true}, Case{b, true, false}}) {
    bool handled = false;
    c.Element->DoContextPopup({5, 5}, handled);
    EXPECT_EQ(menu->IsOpen(), c.Opens);
    EXPECT_EQ(handled, c.Handled);
    EXPECT_FALSE(menu->AutoPopup());
    // Closing the menu keeps one case from making the next appear open.
    menu->CloseMenu();
  }
}

}  // namespace
