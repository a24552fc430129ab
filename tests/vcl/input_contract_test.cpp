/*
 * Drives simulated mouse input through small controls and checks who holds the pointer, where it
 * is confined and how often controls are hit-tested. Gripper takes the grab in MouseDown and gives
 * it up in MouseUp, while the tests read the outcome from the capture control and from the
 * display's capture and confinement. That state is shared by all grabs, so each Gripper case must
 * end with the pointer free before the next begins.
 */
#include <zo/vcl/PointerGrab.h>

#include <functional>

#include <zo/rtl/ScopedChange.h>
#include "rtl/WindowsServices.h"
#include "support/HeadlessFixture.h"

namespace zo {
namespace {

// Holds the pointer from a left press to its release, confined to a fixed screen rectangle.
class Gripper : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TPointerGrab Grab;
  bool PumpsOnPress = false;
  bool Started = false;

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    // Must be constructed before the inherited handler and the pump, because either may run code
    // that processes the release while this press is still being handled.
    const TPressCheck press(this);
    TGraphicControl::MouseDown(Button, Shift, X, Y);
    if (PumpsOnPress) Application->ProcessMessages();
    // Without the Released test, a grab could start after its MouseUp had already run, leaving
    // nothing to end it.
    if (Button != mbLeft || press.Released()) return;
    Started = true;
    Grab.Hold(this);
    Grab.Confine(Rect(10, 10, 200, 200));
  }
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override {
    TGraphicControl::MouseUp(Button, Shift, X, Y);
    Grab.Release();
  }
};

class InputContract : public HeadlessFixture {
 protected:
  Gripper* Place() {
    auto* g = new Gripper(Form);
    g->SetBounds(20, 20, 100, 100);
    g->SetParent(Form);
    return g;
  }
  void ExpectFree() const {
    EXPECT_FALSE(Display->Confinement().has_value());
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_FALSE(Display->Captured());
  }
};

TEST_F(InputContract, EveryEndFreesThePointerOnce) {
  enum class TEnd { Release, Interruption, Destruction };
  const auto clip = WindowsServices().ClipCursor;
  int frees = 0;
  // Wraps the clip service for this scope and still forwards to the saved function, so the
  // display's confinement stays real. A null rectangle means the pointer is freed, and only those
  // calls are counted.
  const TScopedChange counting(WindowsServices().ClipCursor, decltype(clip)([&frees, clip](const TRect* ARect) {
                                 if (!ARect) ++frees;
                                 clip(ARect);
                               }));
  for (TEnd end : {TEnd::Release, TEnd::Interruption, TEnd::Destruction}) {
    SCOPED_TRACE(static_cast<int>(end));
    Gripper* g = Place();
    Input.MousePressPumped({50, 50});
    Input.MouseMovePumped({60, 60});
    ASSERT_TRUE(g->Grab.Held());
    EXPECT_EQ(GetCaptureControl(), g);
    EXPECT_EQ(Display->Confinement(), Rect(10, 10, 200, 200));
    // Reset after the press and move, so only calls made by the ending itself count.
    frees = 0;
    switch (end) {
      case TEnd::Release: Input.MouseReleasePumped({60, 60}); break;
      case TEnd::Interruption: g->Grab.Release(); break;
      // Clearing g skips the extra Release below and makes the later delete a no-op.
      case TEnd::Destruction: delete g; g = nullptr; break;
    }
    EXPECT_EQ(frees, 1);
    ExpectFree();
    if (g) g->Grab.Release();
    // The button is still down after Interruption and Destruction. This late release, like the
    // repeated Release above, must leave the count at 1.
    Input.MouseReleasePumped({60, 60});
    delete g;
    EXPECT_EQ(frees, 1);
  }
}

TEST_F(InputContract, ALateReleaseLeavesAnotherGrabsConfinement) {
  TPointerGrab first, second;
  first.Hold(nullptr);
  first.Confine(Rect(0, 0, 50, 50));
  second.Hold(nullptr);
  second.Confine(Rect(5, 5, 60, 60));
  // The second Confine took the confinement over, so releasing first below must not clear the
  // rectangle 5, 5, 60, 60.
  EXPECT_FALSE(first.Confining());
  first.Release();
  EXPECT_EQ(Display->Confinement(), Rect(5, 5, 60, 60));
  second.Release();
  EXPECT_FALSE(Display->Confinement().has_value());
}

TEST_F(InputContract, APressWhoseHandlerRanItsReleaseStartsNothing) {
  // With false, the press handler returns before the release is processed, so Started becomes true
  // and MouseUp frees the grab. With true, the handler's own pump processes the queued release, so
  // Started stays false.
  for (bool pumps : {false, true}) {
    SCOPED_TRACE(pumps);
    Gripper* g = Place();
    g->PumpsOnPress = pumps;
    Input.MouseClickPumped({50, 50});
    EXPECT_EQ(g->Started, !pumps);
    ExpectFree();
    delete g;
  }
}

// What lies under the pointer is asked once per event, and never for a move while the capture
// is held.
TEST_F(InputContract, OneHitTestPerEventAndNoneWhileCaptured) {
  struct Counting : TGraphicControl {
    using TGraphicControl::TGraphicControl;
    int Asked = 0;
    void CMHitTest(TMessage& M) override {
      ++Asked;
      TGraphicControl::CMHitTest(M);
    }
  };
  auto* c = new Counting(Form);
  c->SetBounds(20, 20, 100, 100);
  c->SetParent(Form);
  struct Step { const char* Name; std::function<void()> Do; int Asked; };
  const Step steps[] = {
      {"hover", [&] { Input.MouseMovePumped({50, 50}); }, 1},
      {"press", [&] { Input.MousePressPumped({50, 50}); }, 1},
      {"captured moves", [&] { for (int x : {60, 70, 80}) Input.MouseMovePumped({x, 50}); }, 0},
      {"release", [&] { Input.MouseReleasePumped({80, 50}); }, 1},
      {"right click", [&] { Input.MouseClickPumped({50, 50}, {}, test::MouseButton::Right); }, 2},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.Name);
    // Cleared per step, so each expectation stands alone; the steps still depend on their order,
    // since the captured moves need the preceding press.
    c->Asked = 0;
    step.Do();
    EXPECT_EQ(c->Asked, step.Asked);
  }
}

}  // namespace
}  // namespace zo
