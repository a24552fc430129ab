// Scripted input on the headless window: pointer, held buttons, modifier keys, confinement.
#include <gtest/gtest.h>

#include <vector>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>

using namespace zo;

using namespace backend;

namespace {

// Feeds scripted pointer, button and key input to a headless window and checks the events it
// queues. Input calls update the window's pointer position, held buttons and held keys, and each
// event carries a snapshot of that state from the moment it was queued. Drain empties the queue in
// order, so a test indexes events by the sequence of its calls and a later Drain starts afresh.
// Several tests create no window at all, since input is queued without one.
std::vector<Event> Drain(HeadlessWindowSystem& AWs) {
  std::vector<Event> Out;
  Event E;
  while (AWs.PollEvent(E)) Out.push_back(E);
  return Out;
}

// The state an event must report once it has taken effect: a press already counts its own button
// or key as held, a release no longer does.
struct Expected {
  EventKind Kind;
  Integer X, Y;
  bool Left, Right, Shift;
};

TEST(HeadlessInput, PressMoveReleaseReportsHeldButtonsAndKeys) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 200, 100, 10, 10});
  Ws.MouseDown(10, 20);
  Ws.MouseMove(30, 40);
  // Key calls take no position, so the event repeats the pointer's last one, here (30, 40), along
  // with the button still held.
  Ws.KeyDown(VK_SHIFT);
  Ws.MouseDown(31, 41, MouseButton::Right);
  // No button is named, so this releases the left one while the right stays down.
  Ws.MouseUp(32, 42);
  Ws.KeyUp(VK_SHIFT);
  Ws.MouseMove(33, 43);
  Ws.MouseUp(34, 44, MouseButton::Right);
  Ws.MouseMove(35, 45);

  const std::vector<Expected> Want = {
      {EventKind::MouseDown, 10, 20, true, false, false},
      {EventKind::MouseMove, 30, 40, true, false, false},
      {EventKind::KeyDown, 30, 40, true, false, true},
      {EventKind::MouseDown, 31, 41, true, true, true},
      {EventKind::MouseUp, 32, 42, false, true, true},
      {EventKind::KeyUp, 32, 42, false, true, false},
      {EventKind::MouseMove, 33, 43, false, true, false},
      {EventKind::MouseUp, 34, 44, false, false, false},
      {EventKind::MouseMove, 35, 45, false, false, false},
  };
  const std::vector<Event> Got = Drain(Ws);
  // Fatal on a mismatch, because the loop below indexes Got by the length of Want.
  ASSERT_EQ(Got.size(), Want.size());
  for (std::size_t I = 0; I < Want.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Got[I].Kind, Want[I].Kind);
    EXPECT_EQ(Got[I].X, Want[I].X);
    EXPECT_EQ(Got[I].Y, Want[I].Y);
    EXPECT_EQ(Got[I].LeftDown, Want[I].Left);
    EXPECT_EQ(Got[I].RightDown, Want[I].Right);
    EXPECT_FALSE(Got[I].MiddleDown);
    EXPECT_EQ(Got[I].Mods.Shift, Want[I].Shift);
  }
  EXPECT_EQ(Got[3].Button, MouseButton::Right);
  EXPECT_EQ(Got[2].Key, VK_SHIFT);
}

TEST(HeadlessInput, HeldKeysAddToExplicitModifiers) {
  HeadlessWindowSystem Ws;
  Ws.KeyDown(VK_CONTROL);
  Ws.KeyDown(VK_MENU);
  // Names Shift alone. Ctrl and Alt have to be merged in from the keys held since the two calls
  // above.
  Ws.MouseMove(1, 1, {.Shift = true});
  Ws.KeyUp(VK_MENU);
  Ws.KeyPress('A', {.Shift = true});
  Ws.MouseMove(2, 2);

  const std::vector<Event> Got = Drain(Ws);
  // Seven events: two key presses, a move, the Alt release, the down and up of KeyPress at 4 and
  // 5, and the last move.
  ASSERT_EQ(Got.size(), 7u);
  EXPECT_TRUE(Got[2].Mods.Shift && Got[2].Mods.Ctrl && Got[2].Mods.Alt);
  EXPECT_FALSE(Got[3].Mods.Alt);  // the Alt release itself
  for (int I : {4, 5}) {
    EXPECT_EQ(Got[I].Key, 'A');
    EXPECT_TRUE(Got[I].Mods.Shift && Got[I].Mods.Ctrl && !Got[I].Mods.Alt);
  }
  EXPECT_EQ(Got[4].Kind, EventKind::KeyDown);
  EXPECT_EQ(Got[5].Kind, EventKind::KeyUp);
  // Explicit modifiers last one event; held keys last until released.
  EXPECT_TRUE(Got[6].Mods.Ctrl);
  EXPECT_FALSE(Got[6].Mods.Shift);
}

TEST(HeadlessInput, ClickHoldsTheButtonDuringThePress) {
  HeadlessWindowSystem Ws;
  Ws.Click(5, 6, MouseButton::Middle);
  const std::vector<Event> Got = Drain(Ws);
  ASSERT_EQ(Got.size(), 2u);
  EXPECT_EQ(Got[0].Kind, EventKind::MouseDown);
  EXPECT_TRUE(Got[0].MiddleDown);
  EXPECT_EQ(Got[1].Kind, EventKind::MouseUp);
  EXPECT_FALSE(Got[1].MiddleDown);
  EXPECT_EQ(Got[1].Button, MouseButton::Middle);
}

TEST(HeadlessInput, ConfinementClampsPositionsInClientCoordinates) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 200, 100, 100, 50});
  const TRect Screen = Rect(110, 60, 130, 70);  // client [10, 30) x [10, 20)
  // The rectangle is given and reported back in screen coordinates, while events use client ones:
  // 110 - 100 = 10 and 60 - 50 = 10 for the top-left corner.
  Ws.ConfineCursor(&Screen);
  ASSERT_EQ(Ws.Confinement(), Screen);

  struct Row { Integer X, Y, WantX, WantY; };
  // The highest reachable position is one less than the exclusive edge, so x = 30 becomes 29. Each
  // axis is clamped on its own: (50, 15) keeps its y.
  const Row Rows[] = {
      {15, 15, 15, 15},    // inside
      {10, 10, 10, 10},    // top-left corner is inside
      {29, 19, 29, 19},    // last column and row
      {30, 20, 29, 19},    // right and bottom edges lie outside
      {0, 0, 10, 10},
      {50, 15, 29, 15},
      {-500, 900, 10, 19},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(testing::Message() << R.X << "," << R.Y);
    Ws.MouseMove(R.X, R.Y);
    Event E;
    // Taking the event in every round also leaves the queue empty, so the Drain further down finds
    // exactly two events.
    ASSERT_TRUE(Ws.PollEvent(E));
    EXPECT_EQ(E.X, R.WantX);
    EXPECT_EQ(E.Y, R.WantY);
    EXPECT_EQ(Ws.Pointer(), Point(R.WantX, R.WantY));
  }

  Ws.MouseDown(0, 0);  // presses and releases are clamped too
  // Lifting the confinement does not alter the press already queued: positions are clamped when
  // the input is made, not when it is polled. The release that follows arrives at (0, 0).
  Ws.ConfineCursor(nullptr);
  Ws.MouseUp(0, 0);
  const std::vector<Event> Got = Drain(Ws);
  ASSERT_EQ(Got.size(), 2u);
  EXPECT_EQ(Point(Got[0].X, Got[0].Y), Point(10, 10));
  EXPECT_EQ(Point(Got[1].X, Got[1].Y), Point(0, 0));
  EXPECT_FALSE(Ws.Confinement().has_value());
}

TEST(HeadlessInput, EmptyConfinementPinsToItsCorner) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 100, 100, 0, 0});
  // With no width, right - 1 is 39 and lies below left, 40. The left and top bounds win, so the
  // pointer rests at (40, 30) and not at (39, 29).
  const TRect Screen = Rect(40, 30, 40, 30);
  Ws.ConfineCursor(&Screen);
  Ws.MouseMove(90, 5);
  Event E;
  ASSERT_TRUE(Ws.PollEvent(E));
  EXPECT_EQ(Point(E.X, E.Y), Point(40, 30));
}

TEST(HeadlessInput, ResizeAndCloseArriveAsEvents) {
  HeadlessWindowSystem Ws;
  Ws.CreateWindow({"t", 100, 80});
  Ws.Resize(120, 90);
  Ws.RequestClose();
  const std::vector<Event> Got = Drain(Ws);
  // Creating the window queues nothing, so the resize is the first event.
  ASSERT_EQ(Got.size(), 2u);
  EXPECT_EQ(Got[0].Kind, EventKind::Resize);
  EXPECT_EQ(Got[0].Width, 120);
  EXPECT_EQ(Got[0].Height, 90);
  EXPECT_EQ(Got[1].Kind, EventKind::Close);
  EXPECT_EQ(Ws.Options().ClientWidth, 120);
  Ws.WaitEvent(-1);  // never blocks, even with nothing queued
  Event E;
  EXPECT_FALSE(Ws.PollEvent(E));
}

TEST(HeadlessInput, RecordsCursorCaptureAndMessageBoxes) {
  HeadlessWindowSystem Ws;
  Ws.SetCursor(-22);
  Ws.CapturePointer(true);
  Ws.ShowMessageBox("Error", "Something failed");
  EXPECT_EQ(Ws.Cursor(), -22);
  EXPECT_TRUE(Ws.Captured());
  // Each box is recorded as one string, with title and text joined by a colon and a space.
  EXPECT_EQ(Ws.MessageBoxes(), std::vector<std::string>{"Error: Something failed"});
  Ws.CapturePointer(false);
  EXPECT_FALSE(Ws.Captured());
}

}  // namespace
