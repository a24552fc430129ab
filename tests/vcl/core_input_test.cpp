/*
 * Feeds mouse, key and cursor input to a headless display and checks which control receives it and
 * at which coordinates. The fixture builds a panel holding two overlapping graphic controls, and
 * all three write to one shared log. A test sends events in window coordinates, pumps so they are
 * delivered, then compares the log, whose points are relative to the receiving control. Cursor
 * confinement and the screen cursor outlast a single event, so tests that set them also put them
 * back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

struct Received {
  std::string What;
  TPoint At;
  bool operator==(const Received&) const = default;
};

class Probe : public TGraphicControl {
 public:
  Probe(TComponent* AOwner, std::vector<Received>* ALog, std::string AName)
      : TGraphicControl(AOwner), FLog(ALog), FName(std::move(AName)) {}
  // CMHitTest answers with this value, so a test can make the control decline a point inside its
  // bounds: HTNOWHERE lets the press go on to what lies below.
  LRESULT HitResult = HTCLIENT;

  void MouseDown(TMouseButton B, TShiftState S, Integer X, Integer Y) override { FLog->push_back({FName + " down", {X, Y}}); }
  void MouseMove(TShiftState S, Integer X, Integer Y) override { FLog->push_back({FName + " move", {X, Y}}); }
  void MouseUp(TMouseButton B, TShiftState S, Integer X, Integer Y) override { FLog->push_back({FName + " up", {X, Y}}); }

 protected:
  void CMHitTest(TMessage& M) override { M.Result = HitResult; }

 private:
  std::vector<Received>* FLog;
  std::string FName;
};

class ProbePanel : public TCustomControl {
 public:
  ProbePanel(TComponent* AOwner, std::vector<Received>* ALog) : TCustomControl(AOwner), FLog(ALog) {}
  void MouseDown(TMouseButton B, TShiftState S, Integer X, Integer Y) override { FLog->push_back({"panel down", {X, Y}}); }
  // Stays at the 0 a test resets it to when a key is kept from the panel.
  std::uint16_t LastKey = 0;
  LRESULT DialogCode = 0;
  void KeyDown(std::uint16_t& Key, TShiftState S) override { LastKey = Key; }

 protected:
  void WMGetDlgCode(TMessage& M) override { M.Result = DialogCode; }

 private:
  std::vector<Received>* FLog;
};

class Input : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Panel = new ProbePanel(Form, &Log);
    Panel->SetParent(Form);
    // In form coordinates the panel starts at (50, 40), Lower covers (60, 50) to (160, 150) and
    // Upper (100, 90) to (200, 190), with Upper on top where they overlap.
    Panel->SetBounds(50, 40, 300, 200);
    Lower = new Probe(Form, &Log, "lower");
    Lower->SetParent(Panel);
    Lower->SetBounds(10, 10, 100, 100);
    Upper = new Probe(Form, &Log, "upper");
    Upper->SetParent(Panel);
    Upper->SetBounds(50, 50, 100, 100);
    Pump();
  }
  std::vector<Received> Log;
  ProbePanel* Panel = nullptr;
  Probe* Lower = nullptr;
  Probe* Upper = nullptr;
};

TEST_F(Input, PressGoesToTheTopMostHitAndFallsThroughNoHit) {
  // A control that never takes hits is passed by whatever it would answer.
  struct Case { LRESULT UpperHit; LRESULT LowerHit; TPoint Press; Received Expected; bool UpperTakesHits = true; };
  // The press at (120, 110) is (20, 20) from Upper's origin, (60, 60) from Lower's and (70, 70)
  // from the panel's. The point (65, 55) lies in Lower but not Upper, and (170, 160) in Upper but
  // not Lower. The last row shows that hits can be switched on again.
  const std::vector<Case> cases = {
      {HTCLIENT, HTCLIENT, {120, 110}, {"upper down", {20, 20}}},
      {HTNOWHERE, HTCLIENT, {120, 110}, {"lower down", {60, 60}}},
      {HTNOWHERE, HTNOWHERE, {120, 110}, {"panel down", {70, 70}}},
      {HTCLIENT, HTCLIENT, {65, 55}, {"lower down", {5, 5}}},
      {HTCLIENT, HTCLIENT, {120, 110}, {"lower down", {60, 60}}, false},
      {HTCLIENT, HTNOWHERE, {170, 160}, {"panel down", {120, 120}}, false},
      {HTCLIENT, HTCLIENT, {120, 110}, {"upper down", {20, 20}}, true},
  };
  for (const auto& c : cases) {
    Upper->HitResult = c.UpperHit;
    Lower->HitResult = c.LowerHit;
    Upper->SetTakesHits(c.UpperTakesHits);
    Log.clear();
    Display->MouseDown(c.Press.X, c.Press.Y);
    Display->MouseUp(c.Press.X, c.Press.Y);
    Pump();
    ASSERT_FALSE(Log.empty());
    // The release may add an entry of its own, so just the first one is compared.
    EXPECT_EQ(Log.front(), c.Expected);
  }
}

TEST_F(Input, CaptureSendsMovesAndReleaseToThePressingControl) {
  Display->MouseDown(70, 60);   // lower at (10, 10)
  Display->MouseMove(300, 250); // far outside it
  Display->MouseUp(310, 260);
  Pump();
  // Points stay relative to Lower's origin (60, 50) during capture, so the move at (300, 250)
  // arrives as (240, 200), well beyond its 100 by 100 size.
  EXPECT_EQ(Log, (std::vector<Received>{{"lower down", {10, 10}}, {"lower move", {240, 200}}, {"lower up", {250, 210}}}));
  EXPECT_EQ(GetCaptureControl(), nullptr);
  EXPECT_FALSE(Display->Captured());
}

TEST_F(Input, ControlsListsGraphicChildrenFirstAndRestacks) {
  auto* inner = new TCustomControl(Form);
  inner->SetParent(Panel);
  ASSERT_EQ(Panel->ControlCount(), 3);
  EXPECT_EQ(Panel->Controls(0), Lower);
  EXPECT_EQ(Panel->Controls(1), Upper);
  EXPECT_EQ(Panel->Controls(2), inner);
  // Lower ends at index 1 and not 2, since restacking stays within the graphic children ahead of
  // the windowed one.
  Lower->BringToFront();
  EXPECT_EQ(Panel->Controls(1), Lower);
  Lower->SendToBack();
  EXPECT_EQ(Panel->Controls(0), Lower);
}

TEST_F(Input, KeysReachTheActiveControlArrowsOnlyWhenAsked) {
  auto* other = new TCustomControl(Form);
  other->SetParent(Form);
  other->SetTabOrder(1);
  Panel->SetTabOrder(0);
  Form->SetActiveControl(Panel);
  struct Case { LRESULT Code; std::uint16_t Key; std::uint16_t Received; bool StaysActive; };
  const std::vector<Case> cases = {
      {0, 'A', 'A', true},
      {DLGC_WANTARROWS, VK_LEFT, VK_LEFT, true},
      {0, VK_RIGHT, 0, false},
  };
  for (const auto& c : cases) {
    // An arrow key the panel did not ask for moves the focus away, so the panel is made active
    // again for each row.
    Form->SetActiveControl(Panel);
    Panel->DialogCode = c.Code;
    Panel->LastKey = 0;
    Display->KeyPress(c.Key);
    Pump();
    EXPECT_EQ(Panel->LastKey, c.Received) << c.Key;
    EXPECT_EQ(Form->ActiveControl() == Panel, c.StaysActive) << c.Key;
  }
}

TEST_F(Input, ClipCursorTakesScreenCoordinates) {
  const TPoint origin = Display->ClientOrigin();
  // The panel's area shifted by the display's origin, because confinement is in screen coordinates
  // and the panel's bounds are not.
  const TRect r = Bounds(origin.X + 50, origin.Y + 40, 300, 200);
  ClipCursor(&r);
  ASSERT_TRUE(Display->Confinement());
  EXPECT_EQ(*Display->Confinement(), r);
  TRect window;
  ASSERT_TRUE(GetWindowRect(Panel->Handle(), window));
  EXPECT_EQ(window, r);
  Display->MouseDown(5, 5);  // clamped into the rectangle: lands on the panel's corner
  Pump();
  ASSERT_FALSE(Log.empty());
  EXPECT_EQ(Log.front(), (Received{"panel down", {0, 0}}));
  ClipCursor(nullptr);
  EXPECT_FALSE(Display->Confinement());
}

TEST_F(Input, CursorFollowsScreenCursorThenControl) {
  Upper->SetCursor(crSizeAll);
  Display->MouseMove(120, 110);
  Pump();
  EXPECT_EQ(Display->Cursor(), crSizeAll);
  Screen->SetCursor(crSizeWE);
  EXPECT_EQ(Display->Cursor(), crSizeWE);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(Display->Cursor(), crSizeAll);
}

TEST_F(Input, CursorAfterACaptureEndedByCodeIsTheControlsUnderThePointer) {
  Lower->SetCursor(crSizeNS);
  Upper->SetCursor(crSizeAll);
  Display->MouseDown(70, 60);    // lower captures
  Display->MouseMove(120, 110);  // over upper, still captured
  Pump();
  EXPECT_EQ(Display->Cursor(), crSizeNS);
  SetCaptureControl(nullptr);
  // Setting and clearing the screen cursor has the cursor chosen again without a mouse event. With
  // the capture gone, the choice goes by the last pointer position, (120, 110), which is over
  // Upper.
  Screen->SetCursor(crSizeWE);
  Screen->SetCursor(crDefault);
  EXPECT_EQ(Display->Cursor(), crSizeAll);
  Display->MouseUp(120, 110);
  Pump();
}

}  // namespace

namespace {

TEST_F(Input, APreviewThatConsumesAPressLeavesTheControlsUntouched) {
  std::vector<std::string> seen;
  bool consume = true;
  Form->OnMousePreview = [&](backend::EventKind Kind, TMouseButton, TShiftState Shift, TPoint P) {
    seen.push_back(std::to_string(static_cast<int>(Kind)) + (Shift.Contains(ssShift) ? " shift " : " ") +
                   std::to_string(P.X) + "," + std::to_string(P.Y));
    return consume;
  };
  Display->MouseDown(120, 110, backend::MouseButton::Left, {true, false, false});
  Display->MouseMove(125, 115);
  Display->MouseUp(125, 115);
  Pump();
  EXPECT_TRUE(Log.empty());
  // A consumed press must not start a capture, or later moves would go to a control that never saw
  // the press.
  EXPECT_EQ(GetCaptureControl(), nullptr);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], std::to_string(static_cast<int>(backend::EventKind::MouseDown)) + " shift 120,110");
  // Let through, the same press reaches the control under it as before.
  consume = false;
  Display->MouseDown(120, 110);
  Pump();
  EXPECT_EQ(Log, (std::vector<Received>{{"upper down", {20, 20}}}));
  Display->MouseUp(120, 110);
  Pump();
  // The callback refers to locals of this test and the form outlives the test body, so it is
  // removed before they go.
  Form->OnMousePreview = nullptr;
}

}  // namespace
