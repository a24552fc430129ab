// Push buttons through real input: clicks, keys, focus and what the face shows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <zo/vcl/StdCtrls.h>
#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

// Drives push buttons with mouse and key events on a headless display and checks the clicks, focus
// and pixels that follow. The fixture puts one button at (10, 10), and the handler that Make
// installs appends the clicked button to one shared list. Tests send input, pump the form and only
// then read the list, the state or the window. Where one button serves a whole table of cases, the
// list is cleared between them so that counts do not add up.
class Button : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Subject = Make(10, 10, "OK");
    Pump();
  }
  TButton* Make(Integer ALeft, Integer ATop, const std::string& ACaption) {
    auto* button = new TButton(Form);
    button->SetParent(Form);
    button->SetLeft(ALeft);
    button->SetTop(ATop);
    button->SetCaption(ACaption);
    // Recording the sender lets several buttons share one list. The cast holds because Make sets
    // this handler on nothing but a TButton.
    button->SetOnClick([this](TObject* Sender) { Clicks.push_back(static_cast<TButton*>(Sender)); });
    return button;
  }
  int ClicksOf(const TButton* AButton) const {
    int n = 0;
    // Each matching entry adds one, so a click reported twice gives 2 instead of passing as a
    // single click.
    for (const TButton* b : Clicks) n += b == AButton;
    return n;
  }
  TButton* Subject = nullptr;
  std::vector<TButton*> Clicks;
};

TEST_F(Button, Defaults) {
  EXPECT_EQ(Subject->Width(), 75);
  EXPECT_EQ(Subject->Height(), 25);
  EXPECT_TRUE(Subject->TabStop());
}

TEST_F(Button, ClicksOnlyWhenPressedAndReleasedInside) {
  struct Case {
    std::string Name;
    std::vector<TPoint> Path;  // press at the first point, move through the middle, release at the last
    int Clicks;
  };
  // The button covers x 10 to 84 and y 10 to 34. The far edge case releases at x = 85, that is 10
  // + 75, the first column outside.
  const std::vector<Case> cases = {
      {"inside", {{40, 20}, {40, 20}}, 1},
      {"released outside", {{40, 20}, {200, 200}}, 0},
      {"left and came back", {{40, 20}, {200, 200}, {50, 22}}, 1},
      {"pressed outside", {{200, 200}, {40, 20}}, 0},
      {"released on the far edge", {{40, 20}, {85, 20}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Clicks.clear();
    Display->MouseDown(c.Path.front().X, c.Path.front().Y);
    // Only the middle points are sent as moves. A two-point path has none, so the button must
    // judge the release by the release's own position.
    for (size_t i = 1; i + 1 < c.Path.size(); ++i) Display->MouseMove(c.Path[i].X, c.Path[i].Y);
    Display->MouseUp(c.Path.back().X, c.Path.back().Y);
    Pump();
    EXPECT_EQ(ClicksOf(Subject), c.Clicks);
    EXPECT_FALSE(Subject->Pressed());
  }
}

TEST_F(Button, RightButtonDoesNotClick) {
  Display->Click(40, 20, backend::MouseButton::Right);
  Pump();
  EXPECT_EQ(ClicksOf(Subject), 0);
}

TEST_F(Button, PressTakesTheFocusAndShowsPressedWhileInside) {
  ASSERT_FALSE(Subject->Focused());
  Display->MouseDown(40, 20);
  Pump();
  EXPECT_TRUE(Subject->Focused());
  EXPECT_TRUE(Subject->Pressed());
  // Two pixels in from the left edge, clear of the frame and the caption, so this reads the plain
  // face colour while pressed.
  const ARGB pressed = Display->PixelAt(12, 20);
  // The mouse button is still held here: leaving the bounds alone must bring the raised look back.
  Display->MouseMove(200, 200);
  Pump();
  EXPECT_FALSE(Subject->Pressed());
  EXPECT_EQ(Display->PixelAt(12, 20), 0xFFF0F0F0u);
  EXPECT_NE(pressed, 0xFFF0F0F0u);
  Display->MouseUp(200, 200);
  Pump();
}

TEST_F(Button, SpaceAndEnterClickTheFocusedButton) {
  struct Case {
    std::string Name;
    std::vector<std::pair<bool, std::uint16_t>> Keys;  // down?, key
    int Clicks;
  };
  const std::vector<Case> cases = {
      {"space", {{true, VK_SPACE}, {false, VK_SPACE}}, 1},
      {"space held", {{true, VK_SPACE}}, 0},
      {"enter", {{true, VK_RETURN}, {false, VK_RETURN}}, 1},
      {"other key", {{true, 'A'}, {false, 'A'}}, 0},
      {"space up alone", {{false, VK_SPACE}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Subject->SetFocus();
    Clicks.clear();
    for (const auto& [down, key] : c.Keys) {
      if (down) Display->KeyDown(key);
      else Display->KeyUp(key);
    }
    Pump();
    EXPECT_EQ(ClicksOf(Subject), c.Clicks);
    // Ends the "space held" case, which would otherwise leave the key down for the next one. A
    // click this release causes is wiped by the clear below.
    Display->KeyUp(VK_SPACE);
    Pump();
    Clicks.clear();
  }
}

TEST_F(Button, LosingTheFocusWithSpaceHeldDoesNotClick) {
  TButton* other = Make(100, 10, "Other");
  Subject->SetFocus();
  Display->KeyDown(VK_SPACE);
  Pump();
  // Proves the space key has armed the button; without that, an empty click list at the end would
  // mean nothing.
  ASSERT_TRUE(Subject->Pressed());
  other->SetFocus();
  Display->KeyUp(VK_SPACE);
  Pump();
  EXPECT_FALSE(Subject->Pressed());
  EXPECT_TRUE(Clicks.empty());
}

TEST_F(Button, TabMovesTheFocusInTabOrder) {
  TButton* a = Subject;
  TButton* b = Make(100, 10, "B");
  TButton* c = Make(200, 10, "C");
  a->SetTabOrder(2);
  b->SetTabOrder(0);
  c->SetTabOrder(1);
  b->SetFocus();
  // The order is b, c, a. From b, Tab reaches c and a, then wraps to b; with Shift it wraps back
  // to a and goes on to c.
  const std::vector<std::pair<bool, TButton*>> steps = {{false, c}, {false, a}, {false, b}, {true, a}, {true, c}};
  for (const auto& [shift, expected] : steps) {
    Display->KeyPress(VK_TAB, {.Shift = shift});
    Pump();
    EXPECT_EQ(Form->ActiveControl(), expected) << expected->Caption();
  }
}

TEST_F(Button, FocusedButtonShowsADottedRectangle) {
  Pump();
  const ARGB face = 0xFFF0F0F0u;
  // Left of the caption, on the row where the focus rectangle's top edge runs.
  EXPECT_EQ(Display->PixelAt(10 + 3, 10 + 3), face);
  Subject->SetFocus();
  Pump();
  EXPECT_EQ(Display->PixelAt(10 + 3, 10 + 3), 0xFF000000u);
  EXPECT_EQ(Display->PixelAt(10 + 4, 10 + 3), face);
  EXPECT_EQ(Display->PixelAt(10 + 5, 10 + 3), 0xFF000000u);
  // The frame stays in the shadow colour.
  EXPECT_EQ(Display->PixelAt(10, 10), 0xFFA0A0A0u);
}

TEST_F(Button, CaptionIsDrawnInsideTheButton) {
  // Counts pixels with a blue value below 0x60. The frame's 0xA0 would not qualify, and the loops
  // leave it out anyway.
  int dark = 0;
  for (Integer y = 11; y < 34; ++y)
    for (Integer x = 11; x < 84; ++x) dark += (Display->PixelAt(x, y) & 0xFF) < 0x60;
  EXPECT_GT(dark, 10);
}

TEST_F(Button, AClickHandlerMayDestroyTheButton) {
  // Nothing the handler captured is touched after the delete: the closure goes with the button.
  Subject->SetOnClick([this](TObject*) { delete std::exchange(Subject, nullptr); });
  Display->Click(40, 20);
  Pump();
  EXPECT_EQ(Subject, nullptr);
  TButton* keyed = Make(10, 50, "Key");
  // This handler replaces the recording one and refers to a local variable, so the key press must
  // be pumped before the test returns.
  keyed->SetOnClick([&keyed](TObject*) { delete std::exchange(keyed, nullptr); });
  keyed->SetFocus();
  Display->KeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(keyed, nullptr);
}

}  // namespace
