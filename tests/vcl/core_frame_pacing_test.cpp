// Paint passes inside nested pumps are paced by the frame clock; the outermost pump paints all.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "support/HeadlessFixture.h"

using namespace zo;
using namespace std::chrono_literals;

namespace {

constexpr UINT WM_PUMP = WM_APP + 7;
constexpr std::chrono::nanoseconds Frame = 16ms;

// A box that fills itself with its colour and calls OnPump for posted WM_PUMP messages.
class Box : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::function<void()> OnPump;
  std::function<void()> OnPaint;
  std::vector<int> Clicks;

  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_PUMP) {
      if (OnPump) OnPump();
      return;
    }
    TCustomControl::Dispatch(M);
  }
  void MouseDown(TMouseButton, TShiftState, Integer X, Integer) override { Clicks.push_back(X); }

 protected:
  void Paint() override {
    if (OnPaint) OnPaint();
    Canvas().Brush().SetColor(Color());
    Canvas().FillRect(ClientRect());
  }
};

class FramePacing : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Application->SetFrameInterval(Frame);
    Application->SetBusyDelay(0ms);
    Application->SetFrameClock([this] { return Now; });
    Target = new Box(Form);
    Target->SetParent(Form);
    Target->SetBounds(10, 10, 40, 40);
    Target->SetColor(clRed);
    Pump();
  }
  void TearDown() override {
    Application->SetFrameClock({});
    Application->SetFrameInterval(std::chrono::nanoseconds(1'000'000'000 / 60));
    Application->SetBusyDelay(100ms);
    HeadlessFixture::TearDown();
  }
  // Posts one message whose handler changes the colour and pumps ASteps times, the clock moving
  // AStep before each pump; returns the presents seen inside the handler.
  int PresentsInsideHandler(int ASteps, std::chrono::nanoseconds AStep) {
    int presents = 0;
    Target->OnPump = [&] {
      const int before = Display->PresentCount();
      for (int i = 0; i < ASteps; ++i) {
        Target->SetColor(i % 2 ? clBlue : clGreen);
        Now += AStep;
        Application->ProcessMessages();
      }
      presents = Display->PresentCount() - before;
    };
    PostMessage(Target->Handle(), WM_PUMP, 0, 0);
    Pump();
    return presents;
  }

  std::chrono::steady_clock::time_point Now{1h};
  Box* Target = nullptr;
};

TEST_F(FramePacing, NestedPumpsPaintAtMostOncePerFrame) {
  struct Row {
    std::chrono::nanoseconds Step;
    int Presents;
  };
  for (const Row& row : {Row{0ms, 0}, Row{Frame / 2, 4}, Row{Frame, 8}, Row{Frame * 3, 8}}) {
    SCOPED_TRACE(row.Step.count());
    EXPECT_EQ(PresentsInsideHandler(8, row.Step), row.Presents);
    // Whatever the nested pumps left, the outermost pump painted.
    EXPECT_FALSE(Form->HasDirty());
    EXPECT_EQ(Display->PixelAt(30, 30), 0xFF0000FFu);
  }
}

// A pass that takes longer than a frame leaves the nested pumps seven times its length.
TEST_F(FramePacing, ASlowPassSpacesTheNextNestedOne) {
  struct Row {
    std::chrono::nanoseconds PaintTakes;
    int Presents;
  };
  for (const Row& row : {Row{0ms, 8}, Row{Frame / 2, 2}, Row{Frame * 2, 1}}) {
    SCOPED_TRACE(row.PaintTakes.count());
    Target->OnPaint = [&] { Now += row.PaintTakes; };
    EXPECT_EQ(PresentsInsideHandler(8, Frame), row.Presents);
    EXPECT_FALSE(Form->HasDirty());
  }
  Target->OnPaint = nullptr;
}

// A turn shorter than the busy delay shows no frame before its end; a longer one shows frames
// from the delay on, counted from the start of the turn.
TEST_F(FramePacing, NestedPumpsWaitForTheBusyDelay) {
  struct Row {
    std::chrono::nanoseconds Delay;
    int Presents;
  };
  for (const Row& row : {Row{Frame * 9, 0}, Row{Frame * 8, 1}, Row{Frame * 5, 4}, Row{Frame / 2, 8}}) {
    SCOPED_TRACE(row.Delay.count());
    Application->SetBusyDelay(row.Delay);
    EXPECT_EQ(PresentsInsideHandler(8, Frame), row.Presents);
    EXPECT_FALSE(Form->HasDirty());
    EXPECT_EQ(Display->PixelAt(30, 30), 0xFF0000FFu);
  }
  Application->SetBusyDelay(0ms);
}

TEST_F(FramePacing, PumpsInANestedScopeAreNested) {
  const int before = Display->PresentCount();
  {
    const TApplication::TNestedPumps nested;
    for (int i = 0; i < 8; ++i) {
      Target->SetColor(i % 2 ? clBlue : clGreen);
      Application->ProcessMessages();
    }
  }
  EXPECT_EQ(Display->PresentCount(), before);
  Pump();
  EXPECT_EQ(Display->PixelAt(30, 30), 0xFF0000FFu);
}

TEST_F(FramePacing, OutermostPumpPaintsWithoutWaitingForTheFrame) {
  Target->SetColor(clGreen);
  Pump();  // the clock has not moved since the last frame
  EXPECT_EQ(Display->PixelAt(30, 30), 0xFF008000u);
}

TEST_F(FramePacing, NestedPumpsStillDispatchInputAndPostedMessages) {
  std::vector<int> seen;
  Box* other = new Box(Form);
  other->SetParent(Form);
  other->SetBounds(100, 10, 40, 40);
  other->OnPump = [&] { seen.push_back(1); };
  Pump();
  Target->OnPump = [&] {
    Display->MouseDown(105, 20);
    Display->MouseUp(105, 20);
    PostMessage(other->Handle(), WM_PUMP, 0, 0);
    Application->ProcessMessages();
    seen.push_back(other->Clicks.size() == 1 ? 2 : 0);
  };
  PostMessage(Target->Handle(), WM_PUMP, 0, 0);
  Pump();
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST_F(FramePacing, PumpsWithNothingPendingPresentNothing) {
  const int before = Display->PresentCount();
  Target->OnPump = [] {
    for (int i = 0; i < 8; ++i) Application->ProcessMessages();
  };
  PostMessage(Target->Handle(), WM_PUMP, 0, 0);
  Pump();
  Pump();
  EXPECT_EQ(Display->PresentCount(), before);
}

}  // namespace
