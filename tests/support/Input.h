#pragma once
// Scripted input for tests, in the manner of QTest's mousePress, mouseMove and keyClick: every
// event goes through the headless window system as a user's would. Each name says when the
// message loop runs:
//   ...Pumped  after every event the loop runs until idle, as between a user's actions;
//   ...Queued  the events are only queued and the loop runs once after the last, as when a whole
//              gesture arrives within one frame.
#include <cstdint>
#include <functional>
#include <utility>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/Forms.h>

namespace zo {

/// Runs the message loop until nothing is pending: posted messages, input and the paint pass.
inline void Pump() { Application->ProcessMessages(); }

namespace test {

using backend::Modifiers;
using backend::MouseButton;

class TInput {
 public:
  /// Input to the window system ADisplay points to when an event is sent (fixtures make it in
  /// SetUp); APump runs the message loop.
  explicit TInput(backend::HeadlessWindowSystem* const& ADisplay, std::function<void()> APump = Pump)
      : FDisplay(ADisplay), FPump(std::move(APump)) {}

  void MousePressPumped(TPoint P, Modifiers AMods = {}, MouseButton AButton = MouseButton::Left) {
    FDisplay->MouseDown(P.X, P.Y, AButton, AMods);
    FPump();
  }
  void MouseMovePumped(TPoint P, Modifiers AMods = {}) {
    FDisplay->MouseMove(P.X, P.Y, AMods);
    FPump();
  }
  void MouseReleasePumped(TPoint P, Modifiers AMods = {}, MouseButton AButton = MouseButton::Left) {
    FDisplay->MouseUp(P.X, P.Y, AButton, AMods);
    FPump();
  }
  /// Press and release at P, then the loop.
  void MouseClickPumped(TPoint P, Modifiers AMods = {}, MouseButton AButton = MouseButton::Left) {
    FDisplay->Click(P.X, P.Y, AButton, AMods);
    FPump();
  }
  /// Key down and up, then the loop.
  void KeyClickPumped(std::uint16_t AKey, Modifiers AMods = {}) {
    FDisplay->KeyPress(AKey, AMods);
    FPump();
  }
  /// A left-button drag: press at AFrom, ASteps evenly spaced moves ending at ATo, release there.
  void DragPumped(TPoint AFrom, TPoint ATo, Modifiers AMods = {}, int ASteps = 1) {
    MousePressPumped(AFrom, AMods);
    for (int i = 1; i <= ASteps; ++i)
      MouseMovePumped({AFrom.X + (ATo.X - AFrom.X) * i / ASteps, AFrom.Y + (ATo.Y - AFrom.Y) * i / ASteps}, AMods);
    MouseReleasePumped(ATo, AMods);
  }
  /// A left-button drag with one move to ATo.
  void DragQueued(TPoint AFrom, TPoint ATo, Modifiers AMods = {}) {
    FDisplay->MouseDown(AFrom.X, AFrom.Y, MouseButton::Left, AMods);
    FDisplay->MouseMove(ATo.X, ATo.Y, AMods);
    FDisplay->MouseUp(ATo.X, ATo.Y, MouseButton::Left, AMods);
    FPump();
  }

 private:
  backend::HeadlessWindowSystem* const& FDisplay;
  std::function<void()> FPump;
};

}  // namespace test
}  // namespace zo
