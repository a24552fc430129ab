/*
 * Checks how a form arranges, scales and scrolls its children, starting from a client area of 400
 * by 300. Tests set bounds and alignment, change the form's size and read the resulting rectangles
 * directly, without pumping. Failing calls are covered too: a refused size or a throwing handler
 * must leave the form able to lay out again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

class Layout : public HeadlessFixture {};

TEST_F(Layout, AlignsTopThenRightOuterMostFirstThenClient) {
  auto make = [&](TAlign a, TRect bounds) {
    auto* c = new TCustomControl(Form);
    c->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
    c->SetParent(Form);
    c->SetAlign(a);
    return c;
  };
  // Holds alignment back until all four controls have their bounds, as the order among the
  // right-aligned ones comes from their positions: the one reaching 400 goes outside the one
  // ending at 305, though it was created later.
  Form->DisableAlign();
  auto* splitter = make(alRight, Bounds(300, 30, 5, 10));
  auto* top = make(alTop, Bounds(0, 0, 10, 30));
  auto* right = make(alRight, Bounds(305, 30, 95, 10));
  auto* client = make(alClient, {});
  Form->EnableAlign();
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 400, 30));
  EXPECT_EQ(right->BoundsRect(), Rect(305, 30, 400, 300));
  EXPECT_EQ(splitter->BoundsRect(), Rect(300, 30, 305, 300));
  EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 300, 300));
  Form->SetClientSize(500, 400);
  EXPECT_EQ(top->BoundsRect(), Rect(0, 0, 500, 30));
  EXPECT_EQ(right->BoundsRect(), Rect(405, 30, 500, 400));
  EXPECT_EQ(client->BoundsRect(), Rect(0, 30, 400, 400));
}

TEST_F(Layout, ScaleByScalesTheFarEdgesAndKeepsThePosition) {
  auto* c = new TGraphicControl(Form);
  c->SetParent(Form);
  c->SetBounds(7, 3, 11, 5);
  c->ScaleBy(150, 100);
  // Edges 7 and 18 scale to 10.5 and 27, and 3 and 8 to 4.5 and 12. With halves rounded up, the
  // differences are 16 and 7.
  EXPECT_EQ(c->BoundsRect(), Bounds(7, 3, 16, 7));
}

TEST_F(Layout, ScrollByOffsetsEveryChild) {
  auto* a = new TGraphicControl(Form);
  a->SetParent(Form);
  a->SetBounds(10, 10, 5, 5);
  auto* w = new TCustomControl(Form);
  w->SetParent(Form);
  w->SetBounds(50, 50, 5, 5);
  Form->ScrollBy(-3, 4);
  EXPECT_EQ(a->BoundsRect(), Bounds(7, 14, 5, 5));
  EXPECT_EQ(w->BoundsRect(), Bounds(47, 54, 5, 5));
}

TEST_F(Layout, AbsurdFormSizeFailsClearly) {
  EXPECT_THROW(Form->SetClientSize(100000, 100000), Exception);
  EXPECT_THROW(Form->SetClientSize(-1, 10), Exception);
  EXPECT_THROW(Form->SetClientSize(10, backend::MaxClientSize + 1), Exception);
  // The refused calls must leave the old width in place.
  EXPECT_EQ(Form->ClientWidth(), 400);
  // The form takes what its window can take.
  Form->SetClientSize(backend::MaxClientSize, 1);
  EXPECT_EQ(Form->ClientWidth(), backend::MaxClientSize);
}

}  // namespace

namespace {

class LayoutAfterAnException : public HeadlessFixture {};

TEST_F(LayoutAfterAnException, ThrowingOnResizeDoesNotStopLaterAlignment) {
  auto* client = new TCustomControl(Form);
  client->SetParent(Form);
  client->SetAlign(alClient);
  bool fail = true;
  client->SetOnResize([&](TObject*) {
    if (fail) throw Exception("resize failed");
  });
  // The handler's exception passes through the alignment to the caller. Any state the alignment
  // holds must be released on the way, or the next resize would arrange nothing.
  EXPECT_THROW(Form->SetClientSize(500, 400), Exception);
  fail = false;
  Form->SetClientSize(320, 200);
  EXPECT_EQ(client->BoundsRect(), Rect(0, 0, 320, 200));
}

}  // namespace
