// The hint window: placed by its anchor inside the form, drawn above everything, never in the way.
#include <gtest/gtest.h>

#include <zo/vcl/HintWindow.h>
#include <zo/vcl/StdCtrls.h>
#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

class HintWindow : public HeadlessFixture {};

// Each row works out the corner by hand and compares it with what ActivateHint chose; the box must
// also have exactly the size HintSize gave for the same text.
TEST_F(HintWindow, SitsBelowItsAnchorOrAboveItAndInsideTheForm) {
  auto* hint = new THintWindow(Form);
  const TPoint size = hint->HintSize("Zoom in  (Ctrl++)");
  struct Row {
    TRect Anchor;
    TPoint Expected;  // the box's top-left corner
  };
  const Integer w = Form->ClientWidth(), h = Form->ClientHeight();
  // The gap to the anchor is 2 pixels: 10 + 24 + 2 = 36 in the first and third rows. In the second
  // the anchor ends 6 pixels above the form's bottom, so the box ends 2 pixels above the anchor's
  // top instead.
  for (const Row& r : {Row{Bounds(10, 10, 24, 24), {10, 36}},                          // below
                       Row{Bounds(10, h - 30, 24, 24), {10, h - 30 - 2 - size.Y}},      // no room below: above
                       Row{Bounds(w - 10, 10, 24, 24), {w - size.X, 36}}}) {             // kept inside on the right
    hint->ActivateHint(Form, r.Anchor, "Zoom in  (Ctrl++)");
    EXPECT_TRUE(hint->Visible());
    EXPECT_EQ(TPoint(hint->Left(), hint->Top()), r.Expected);
    EXPECT_EQ(TPoint(hint->Width(), hint->Height()), size);
  }
  EXPECT_GT(hint->HintSize("one\ntwo").Y, hint->HintSize("one").Y) << "a line a row";
  hint->ReleaseHint();
  EXPECT_FALSE(hint->Visible());
}

TEST_F(HintWindow, IsDrawnOnTopAndLetsThePointerThrough) {
  auto* button = new TButton(Form);
  button->SetParent(Form);
  button->SetBounds(0, 40, 200, 40);
  int clicks = 0;
  button->SetOnClick([&](TObject*) { ++clicks; });
  auto* hint = new THintWindow(Form);
  // The anchor ends at y 40, so the box starts at (0, 42), and the click at (3, 45) falls within
  // the button as well.
  hint->ActivateHint(Form, Bounds(0, 0, 40, 40), "A tip over the button");
  Pump();
  EXPECT_EQ(Display->PixelAt(hint->Left() + hint->Width() - 2, hint->Top() + 2), 0xFFFFFFE1u);
  Display->Click(hint->Left() + 3, hint->Top() + 3);
  Pump();
  EXPECT_EQ(clicks, 1) << "the press went through the tip to the button";
}

}  // namespace
