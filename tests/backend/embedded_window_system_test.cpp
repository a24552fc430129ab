// The host-driven window system on its own: the events a host pushes, the rectangles and pixels
// it takes back, confinement, and the bounds on what a careless host can make it hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>
#include "support/OtherThread.h"

using namespace zo;
using namespace zo::backend;

namespace {

// Polling takes events off the queue, so each call returns what was pushed since the last one,
// oldest first. Tests also call it just to clear the queue before the step they check.
std::vector<Event> Drain(EmbeddedWindowSystem& AWs) {
  std::vector<Event> Out;
  Event E;
  while (AWs.PollEvent(E)) Out.push_back(E);
  return Out;
}

// A frame of W x H pixels whose every pixel holds its own index.
struct TestFrame {
  // The width is widened before the multiplication so that the product is computed as a size_t.
  // The set top byte keeps even pixel 0 different from 0, the value the tests expect where nothing
  // was copied. In a frame 40 wide, pixel (2, 3) has index 122 and holds 0xFF00007A.
  TestFrame(int AWidth, int AHeight) : Width(AWidth), Height(AHeight), Pixels(static_cast<std::size_t>(AWidth) * AHeight) {
    for (std::size_t i = 0; i < Pixels.size(); ++i) Pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
  }
  // The stride is in bytes, four per pixel. The view points into Pixels without owning them, so
  // the TestFrame must outlive it.
  FrameView View() const { return {reinterpret_cast<const std::uint8_t*>(Pixels.data()), Width * 4, Width, Height}; }
  int Width, Height;
  std::vector<std::uint32_t> Pixels;
};

// Stride counts bytes, so the row offset is added before the cast; X then counts whole pixels.
// Nothing checks the range, so callers must stay inside the frame.
std::uint32_t PixelOf(const FrameView& AFrame, int X, int Y) {
  return reinterpret_cast<const std::uint32_t*>(AFrame.Pixels + Y * AFrame.Stride)[X];
}

// Each test gets a fresh system with one window of 40 x 30, the size that the positions and frames
// below are chosen against.
class EmbeddedWindowSystemTest : public testing::Test {
 protected:
  void SetUp() override { Ws.CreateWindow({"host", 40, 30, 0, 0}); }
  EmbeddedWindowSystem Ws;
};

// State set by one push shows in later events: a held Ctrl marks the pointer events that follow,
// and key events carry the last pointer position. A press already counts its button as held, while
// a release no longer does.
TEST_F(EmbeddedWindowSystemTest, PointerEventsCarryHeldButtonsAndModifierKeys) {
  Ws.PointerDown(5, 6);
  Ws.KeyDown(VK_CONTROL);
  Ws.PointerMove(7, 8);
  Ws.PointerUp(9, 10);
  Ws.KeyUp(VK_CONTROL);
  // Modifiers can also come with the move itself: Shift is reported here although no Shift key was
  // ever pushed.
  Ws.PointerMove(11, 12, {true, false, false});
  struct Row {
    EventKind Kind;
    Integer X, Y;
    bool Left, Shift, Ctrl;
  } expected[] = {{EventKind::MouseDown, 5, 6, true, false, false}, {EventKind::KeyDown, 5, 6, true, false, true},
                  {EventKind::MouseMove, 7, 8, true, false, true},  {EventKind::MouseUp, 9, 10, false, false, true},
                  {EventKind::KeyUp, 9, 10, false, false, false},   {EventKind::MouseMove, 11, 12, false, true, false}};
  const std::vector<Event> got = Drain(Ws);
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Kind, expected[i].Kind) << i;
    EXPECT_EQ(got[i].X, expected[i].X) << i;
    EXPECT_EQ(got[i].Y, expected[i].Y) << i;
    EXPECT_EQ(got[i].LeftDown, expected[i].Left) << i;
    EXPECT_EQ(got[i].Mods.Shift, expected[i].Shift) << i;
    EXPECT_EQ(got[i].Mods.Ctrl, expected[i].Ctrl) << i;
  }
}

// A new move replaces a move waiting at the end of the queue even if its modifiers differ. A press
// between them keeps both, since merging across it would change where the pointer was when the
// button went down.
TEST_F(EmbeddedWindowSystemTest, MovesCollapseAndAFloodStaysBounded) {
  Ws.PointerMove(1, 1);
  Ws.PointerMove(2, 2, {true, false, false});
  Ws.PointerDown(2, 2);
  for (int i = 0; i < 100000; ++i) Ws.PointerMove(i % 40, 3, {i % 2 == 0, false, false});
  EXPECT_EQ(Ws.PendingEvents(), 3);  // one move, the press, one move with the button held
  std::vector<Event> got = Drain(Ws);
  EXPECT_EQ(got.back().X, 99999 % 40);
  EXPECT_TRUE(got.back().LeftDown);
  // The keys separate the moves here, so collapsing cannot hold the queue down and the bound has
  // to.
  for (int i = 0; i < 200000; ++i) {
    Ws.KeyDown('A');
    Ws.PointerMove(i % 40, 4);
  }
  // Moves are not counted towards the bound but cannot be neighbours: N counted events leave at
  // most N + 1 places for a move, hence twice the bound plus one.
  EXPECT_LE(Ws.PendingEvents(), 2 * EmbeddedWindowSystem::DefaultMaxPendingEvents + 1);
}

// Reaching the bound drops half of what it counts, the oldest keys first, then the oldest presses
// and releases; moves never lie side by side, the close request is held once and the latest
// resize stays.
TEST(EmbeddedWindowSystemQueue, ReachingTheBoundDropsTheOldestKeysFirst) {
  // The last argument is the bound on counted events, set to 4 so that a few pushes reach it; half
  // of it, two events, goes at each drop.
  EmbeddedWindowSystem ws(1920, 1080, 4);
  ws.CreateWindow({"host", 40, 30, 0, 0});
  ws.PointerDown(5, 5);
  for (int i = 0; i < 4; ++i) {
    ws.PointerMove(i, 6);
    ws.KeyDown('A' + i);
  }
  ws.PointerUp(9, 6);
  ws.RequestClose();
  ws.RequestClose();
  std::vector<Event> got = Drain(ws);
  // The press is older than every key and still survives. The four keys go in two drops of two,
  // and the moves they separated then become neighbours and collapse into the latest, at x = 3.
  struct Row {
    EventKind Kind;
    Integer X;
  } expected[] = {{EventKind::MouseDown, 5}, {EventKind::MouseMove, 3}, {EventKind::MouseUp, 9}, {EventKind::Close, 0}};
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Kind, expected[i].Kind) << i;
    EXPECT_EQ(got[i].X, expected[i].X) << i;
  }
  ws.RequestClose();
  EXPECT_EQ(Drain(ws).size(), 1u);  // a close taken lets the next one in

  // Without keys, presses, releases and earlier resizes go, oldest first.
  for (int i = 0; i < 10; ++i) {
    ws.PointerDown(i, 1);
    ws.Resize(41 + i, 30);
    ws.PointerUp(i, 1);
  }
  got = Drain(ws);
  // How many older events remain depends on where the last drop fell, so the count is checked as a
  // range and just the last two events exactly.
  EXPECT_LE(got.size(), 4u);
  ASSERT_GE(got.size(), 2u);
  EXPECT_EQ(got.back().Kind, EventKind::MouseUp);
  EXPECT_EQ(got.back().X, 9);
  EXPECT_EQ(got[got.size() - 2].Kind, EventKind::Resize);
  EXPECT_EQ(got[got.size() - 2].Width, 50);
}

// However a flood is made, pushing costs about the same per event and the queue stays bounded.
TEST(EmbeddedWindowSystemQueue, AFloodOfButtonsThenKeysStaysBounded) {
  EmbeddedWindowSystem ws;
  ws.CreateWindow({"host", 40, 30, 0, 0});
  // The queue is filled with buttons first, so the keys that follow meet a backlog of another
  // kind.
  for (int i = 0; i < EmbeddedWindowSystem::DefaultMaxPendingEvents; ++i) {
    ws.PointerDown(1, 1);
    ws.PointerUp(1, 1);
  }
  for (int i = 0; i < 4 * EmbeddedWindowSystem::DefaultMaxPendingEvents; ++i) {
    ws.KeyDown('A');
    if (i % 3 == 0) ws.PointerMove(i % 40, 2);
  }
  EXPECT_LE(ws.PendingEvents(), 2 * EmbeddedWindowSystem::DefaultMaxPendingEvents + 1);
  const std::vector<Event> got = Drain(ws);
  // Dropping the keys between two moves can make them neighbours, so the collapsing must hold
  // after drops too. Two moves that differ in the left button may stay side by side.
  for (std::size_t i = 1; i < got.size(); ++i)
    ASSERT_FALSE(got[i].Kind == EventKind::MouseMove && got[i - 1].Kind == EventKind::MouseMove &&
                 got[i].LeftDown == got[i - 1].LeftDown)
        << i;
  // The last press was released before the first key, and dropping queued events must not alter
  // the button state that later events carry.
  EXPECT_FALSE(got.back().LeftDown);
}

// A host that lost a release gets it back from what it pushes next; a release of a button that
// is not held, and a press outside the window, reach nothing.
TEST_F(EmbeddedWindowSystemTest, WhatAHostPushesAfterALostReleaseEndsTheButton) {
  struct Want {
    EventKind Kind;
    MouseButton Button;
    Integer X;
    bool Left, Right;
  };
  // Each row starts with Left held. A missing release is put in front of the new event, at the new
  // event's position. The optional last argument of a move says which buttons the host sees held:
  // it can end a press but not begin one, so naming Right ends Left and leaves RightDown false.
  struct Row {
    const char* Name;
    std::function<void()> Push;
    std::vector<Want> Events;
  } rows[] = {
      {"press again", [&] { Ws.PointerDown(6, 6); },
       {{EventKind::MouseUp, MouseButton::Left, 6, false, false}, {EventKind::MouseDown, MouseButton::Left, 6, true, false}}},
      {"move without the button", [&] { Ws.PointerMove(7, 7, {}, HeldButtons{}); },
       {{EventKind::MouseUp, MouseButton::Left, 7, false, false}, {EventKind::MouseMove, MouseButton::Left, 7, false, false}}},
      {"move with the button", [&] { Ws.PointerMove(8, 8, {}, HeldButtons{true, false, false}); },
       {{EventKind::MouseMove, MouseButton::Left, 8, true, false}}},
      {"move with another button", [&] { Ws.PointerMove(8, 8, {}, HeldButtons{false, true, false}); },
       {{EventKind::MouseUp, MouseButton::Left, 8, false, false}, {EventKind::MouseMove, MouseButton::Left, 8, false, false}}},
      {"press outside", [&] { Ws.PointerDown(50, 5, MouseButton::Right); },
       {{EventKind::MouseUp, MouseButton::Left, 50, false, false}}},
      {"release of another button", [&] { Ws.PointerUp(9, 9, MouseButton::Right); }, {}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    // The press is drained so that the comparison sees just what the row's own push adds.
    Ws.PointerDown(5, 5);
    Drain(Ws);
    r.Push();
    const std::vector<Event> got = Drain(Ws);
    ASSERT_EQ(got.size(), r.Events.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].Kind, r.Events[i].Kind) << i;
      EXPECT_EQ(got[i].Button, r.Events[i].Button) << i;
      EXPECT_EQ(got[i].X, r.Events[i].X) << i;
      EXPECT_EQ(got[i].LeftDown, r.Events[i].Left) << i;
      EXPECT_EQ(got[i].RightDown, r.Events[i].Right) << i;
    }
    // Ends the button in rows that leave it held, such as the release of Right. In the others
    // nothing is held any more and this queues nothing.
    Ws.PointerUp(0, 0);
    Drain(Ws);
  }
}

// Extreme integers are used because turning screen into client coordinates subtracts the origin,
// which could overflow on unclamped values. Pointer positions are limited to the range from
// -MaxClientSize to 2 * MaxClientSize, origins to MaxScreenReach either way.
TEST_F(EmbeddedWindowSystemTest, FarOutPositionsAndOriginsAreClamped) {
  Ws.PointerMove(INT32_MIN, INT32_MAX);
  std::vector<Event> got = Drain(Ws);
  EXPECT_EQ(got[0].X, -MaxClientSize);
  EXPECT_EQ(got[0].Y, 2 * MaxClientSize);
  Ws.SetClientOrigin({INT32_MIN, INT32_MAX});
  EXPECT_EQ(Ws.ClientOrigin(), (TPoint{-EmbeddedWindowSystem::MaxScreenReach, EmbeddedWindowSystem::MaxScreenReach}));
  // The rectangle lies at the opposite extreme from the origin on both axes, which makes the
  // differences as large as they can get.
  const TRect screen = Rect(INT32_MAX - 10, INT32_MIN, INT32_MAX, INT32_MIN + 10);
  Ws.ConfineCursor(&screen);
  ASSERT_TRUE(Ws.Confinement());
  const TRect c = *Ws.Confinement();
  for (Integer v : {c.Left, c.Top, c.Right, c.Bottom}) EXPECT_LE(std::abs(v), EmbeddedWindowSystem::MaxScreenReach);
  Ws.PointerDown(INT32_MAX, INT32_MAX);
  EXPECT_EQ(Drain(Ws).size(), 0u);  // outside the window
}

TEST_F(EmbeddedWindowSystemTest, PresentedPixelsAndRectanglesReachTheHostOnce) {
  TestFrame frame(40, 30);
  // The second rectangle runs past the 40 x 30 frame and has to be cut to (30, 20, 40, 30), or the
  // copy would read beyond the pixels.
  Ws.Present(frame.View(), {Rect(2, 3, 10, 8), Rect(30, 20, 60, 60)});
  const std::vector<TRect> changed = Ws.TakeChanged();
  EXPECT_EQ(changed, (std::vector<TRect>{Rect(2, 3, 10, 8), Rect(30, 20, 40, 30)}));  // clipped to the frame
  // Taking the list empties it, so a host that asks twice does not redraw the same area again.
  EXPECT_TRUE(Ws.TakeChanged().empty());
  const FrameView out = Ws.Frame();
  ASSERT_EQ(out.Width, 40);
  EXPECT_EQ(PixelOf(out, 2, 3), frame.Pixels[3 * 40 + 2]);
  // The last pixel of the frame shows that clipping did not cut off a row or column too many.
  EXPECT_EQ(PixelOf(out, 39, 29), frame.Pixels[29 * 40 + 39]);
  EXPECT_EQ(PixelOf(out, 1, 3), 0u);  // outside what was presented
}

TEST_F(EmbeddedWindowSystemTest, ChangedRectanglesMergeContainedOnesAndCapTheirNumber) {
  TestFrame frame(40, 30);
  // The large rectangle comes between two that it contains, so both orders are covered: a new one
  // swallowing an older one, and a new one already covered.
  Ws.Present(frame.View(), {Rect(5, 5, 6, 6), Rect(0, 0, 10, 10), Rect(2, 2, 3, 3)});
  EXPECT_EQ(Ws.TakeChanged(), std::vector<TRect>{Rect(0, 0, 10, 10)});
  // These are 90 single-pixel rectangles, none containing another, so the limit of 64 must be met
  // by joining them. Joined areas may grow, but each presented pixel must stay covered or the host
  // would miss a repaint.
  std::vector<TRect> many;
  for (int i = 0; i < 30; ++i)
    for (int j = 0; j < 3; ++j) many.push_back(Rect(i, j * 10, i + 1, j * 10 + 1));
  Ws.Present(frame.View(), many);
  const std::vector<TRect> changed = Ws.TakeChanged();
  EXPECT_LE(changed.size(), 64u);
  for (const TRect& r : many) {
    const bool covered = std::any_of(changed.begin(), changed.end(), [&](const TRect& c) { return c.Encloses(r); });
    EXPECT_TRUE(covered) << r.Left << "," << r.Top;
  }
}

// The confinement arrives in screen coordinates and is kept relative to the client origin: with
// the origin at (100, 50), left 110 becomes 10 and bottom 70 becomes 20.
TEST_F(EmbeddedWindowSystemTest, ConfinementIsGivenInClientCoordinatesAndClampsThePointer) {
  Ws.SetClientOrigin({100, 50});
  const TRect screen = Rect(110, 60, 130, 70);
  Ws.ConfineCursor(&screen);
  ASSERT_TRUE(Ws.Confinement());
  EXPECT_EQ(*Ws.Confinement(), Rect(10, 10, 30, 20));
  Ws.PointerMove(0, 100);
  // A null rectangle lifts the confinement, so the same move pushed again keeps its y of 100.
  Ws.ConfineCursor(nullptr);
  EXPECT_FALSE(Ws.Confinement());
  Ws.PointerMove(0, 100);
  const std::vector<Event> got = Drain(Ws);
  ASSERT_EQ(got.size(), 1u);  // the second move replaced the first
  EXPECT_EQ(got[0].Y, 100);
  Ws.ConfineCursor(&screen);
  // x = 0 lies left of the area, so the press is moved to its left edge at 10 and not discarded.
  Ws.PointerDown(0, 25);
  EXPECT_EQ(Drain(Ws)[0].X, 10);
  EXPECT_EQ(Drain(Ws).size(), 0u);
}

TEST_F(EmbeddedWindowSystemTest, ResizeKeepsThePictureAndTellsTheForm) {
  TestFrame frame(40, 30);
  Ws.Present(frame.View(), {Rect(0, 0, 40, 30)});
  // One side grows and the other shrinks, so the row length changes: old pixels must be copied row
  // by row to the same coordinates, and the new columns from 40 on start as 0.
  Ws.Resize(50, 20);
  const FrameView out = Ws.Frame();
  EXPECT_EQ(out.Width, 50);
  EXPECT_EQ(out.Height, 20);
  EXPECT_EQ(PixelOf(out, 39, 19), frame.Pixels[19 * 40 + 39]);
  EXPECT_EQ(PixelOf(out, 45, 0), 0u);
  const std::vector<Event> got = Drain(Ws);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Kind, EventKind::Resize);
  EXPECT_EQ(got[0].Width, 50);
  // Negative and oversized sides throw even when the other side is 0, so the range check must come
  // before the handling of a collapsed window. A refused size leaves the frame as it was.
  for (auto [W, H] : {std::pair{-1, 10}, {10, -1}, {0, -1}, {MaxClientSize + 1, 10}, {0, MaxClientSize + 1}})
    EXPECT_THROW(Ws.Resize(W, H), Exception);
  EXPECT_EQ(Ws.Frame().Width, 50);
}

// A side of 0 is accepted without an exception, but the size, the pixels and the event queue stay
// as they were, so the form is not laid out for an empty area.
TEST_F(EmbeddedWindowSystemTest, ACollapsedWindowKeepsTheFormAndItsPicture) {
  TestFrame frame(40, 30);
  Ws.Present(frame.View(), {Rect(0, 0, 40, 30)});
  Ws.TakeChanged();
  for (auto [W, H] : {std::pair{0, 30}, {40, 0}, {0, 0}}) {
    Ws.Resize(W, H);
    EXPECT_EQ(Ws.Options().ClientWidth, 40);
    EXPECT_EQ(Ws.Frame().Height, 30);
    EXPECT_EQ(PixelOf(Ws.Frame(), 39, 29), frame.Pixels[29 * 40 + 39]);
    EXPECT_TRUE(Drain(Ws).empty()) << W << " x " << H;
  }
}

TEST_F(EmbeddedWindowSystemTest, WakeAndMessageBoxesGoToTheHost) {
  int wakes = 0;
  std::string shown;
  // Both callbacks run inside the call that triggers them, which is why the results can be checked
  // straight afterwards.
  Ws.OnWake = [&] { ++wakes; };
  Ws.OnMessageBox = [&](const std::string& ATitle, const std::string& AText) { shown = ATitle + ": " + AText; };
  Ws.Wake();
  Ws.ShowMessageBox("zo", "boom");
  EXPECT_EQ(wakes, 1);
  EXPECT_EQ(shown, "zo: boom");
}

}  // namespace

namespace {

// Windows side by side: what is pushed into one is named after it and never merges with
// another's; presents, cursors, closes and confinement keep to the window they name.
TEST(EmbeddedWindows, EachWindowKeepsItsOwnInputAndOutput) {
  EmbeddedWindowSystem Ws;
  const WindowId A = Ws.OpenWindow({"a", 40, 30, 0, 0}), B = Ws.OpenWindow({"b", 20, 10, 0, 0});
  ASSERT_NE(A, B);
  EmbeddedWindow& a = *Ws.Window(A);
  EmbeddedWindow& b = *Ws.Window(B);
  a.PointerMove(1, 1);
  b.PointerMove(2, 2);
  a.PointerMove(3, 3);
  a.PointerMove(4, 4);
  b.RequestClose();
  b.RequestClose();
  a.RequestClose();
  const std::vector<Event> got = Drain(Ws);
  // The first move of A stays because B's move lies between it and the next; the moves to 3 and 4
  // are neighbours in one window and collapse. Each window holds its own single close.
  const struct {
    EventKind Kind;
    WindowId Window;
    Integer X;
  } expected[] = {{EventKind::MouseMove, A, 1}, {EventKind::MouseMove, B, 2}, {EventKind::MouseMove, A, 4},
                  {EventKind::Close, B, 4}, {EventKind::Close, A, 4}};
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].Kind, expected[i].Kind) << i;
    EXPECT_EQ(got[i].Window, expected[i].Window) << i;
    // The position is compared for moves alone, so the 4 in the two close rows is not checked.
    if (got[i].Kind == EventKind::MouseMove) {
      EXPECT_EQ(got[i].X, expected[i].X) << i;
    }
  }

  const TestFrame frame(40, 30);
  Ws.PresentWindow(A, frame.View(), {TRect{0, 0, 10, 10}});
  Ws.SetWindowCursor(B, -21);
  EXPECT_EQ(a.TakeChanged().size(), 1u);
  EXPECT_TRUE(b.TakeChanged().empty());
  EXPECT_EQ(a.Cursor(), CursorShape::Arrow);
  EXPECT_EQ(b.Cursor(), CursorShape::Hand);

  // One pointer: a confinement or capture holds in the window that asked last.
  const TRect area{5, 5, 10, 10};
  // A asks first and B last, so A must lose both the confinement and the capture without having
  // released either.
  Ws.ConfineWindowCursor(A, &area);
  Ws.CaptureWindowPointer(A, true);
  Ws.ConfineWindowCursor(B, &area);
  Ws.CaptureWindowPointer(B, true);
  EXPECT_FALSE(a.Confinement());
  EXPECT_FALSE(a.Captured());
  EXPECT_EQ(b.Confinement(), area);
  EXPECT_TRUE(b.Captured());

  Ws.CloseWindow(A);
  EXPECT_EQ(Ws.Window(A), nullptr);
  EXPECT_EQ(Ws.Windows(), std::vector<EmbeddedWindow*>{&b});
  Ws.PresentWindow(A, frame.View(), {TRect{0, 0, 10, 10}});  // a closed window's name reaches nothing
  EXPECT_TRUE(b.TakeChanged().empty());
}

#ifndef NDEBUG
// A host's worker thread pushing input is told which call was wrong; nothing is queued.
TEST(EmbeddedWindows, DebugBuildsRefuseInputFromAnotherThread) {
  EmbeddedWindowSystem Ws;
  // The window is opened on the test's own thread, so the calls below fail for the thread they run
  // on and not for a missing window.
  EmbeddedWindow& w = *Ws.Window(Ws.OpenWindow({"a", 20, 10, 0, 0}));
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"EmbeddedWindow::PointerDown", [&] { w.PointerDown(1, 1); }},
      {"EmbeddedWindow::PointerMove", [&] { w.PointerMove(1, 1); }},
      {"EmbeddedWindow::KeyDown", [&] { w.KeyDown(VK_LEFT); }},
      {"EmbeddedWindow::Resize", [&] { w.Resize(30, 20); }},
      {"EmbeddedWindow::SetScale", [&] { w.SetScale(2.0); }},
      {"EmbeddedWindowSystem::OpenWindow", [&] { Ws.OpenWindow({"b", 20, 10, 0, 0}); }},
  };
  for (const auto& [name, call] : calls) {
    const std::string error = LogicErrorOnAnotherThread(call);
    // rfind with position 0 can match just at the start, so this checks that the message begins
    // with the name of the refused call.
    EXPECT_EQ(error.rfind(name + " was called from a thread other than", 0), 0u) << error;
  }
  // The refused calls must also leave no trace: no event from the input or the resize, and no
  // second window.
  EXPECT_EQ(Ws.PendingEvents(), 0);
  EXPECT_EQ(Ws.Windows().size(), 1u);
}
#endif

// A frame at a device scale holds device pixels; a present of logical rectangles copies and
// reports the device pixels they cover.
TEST(EmbeddedWindows, AScaledFrameTakesDevicePixels) {
  EmbeddedWindowSystem Ws;
  EmbeddedWindow& w = *Ws.Window(Ws.OpenWindow({"a", 20, 10, 0, 0}));
  // A new scale is reported as a Resize event, though the logical size stays 20 x 10; the frame
  // becomes 30 x 15 device pixels.
  w.SetScale(1.5);
  std::vector<Event> got = Drain(Ws);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].Kind, EventKind::Resize);
  EXPECT_EQ(got[0].Scale, 1.5);
  TestFrame device(30, 15);
  FrameView view = device.View();
  view.Scale = 1.5;
  Ws.PresentWindow(w.Id(), view, {TRect{1, 1, 3, 3}});
  const FrameView frame = w.Frame();
  EXPECT_EQ(frame.Width, 30);
  EXPECT_EQ(frame.Scale, 1.5);
  // Edges are scaled and rounded outwards so that partly covered pixels are included: 1 * 1.5 =
  // 1.5 goes down to 1, and 3 * 1.5 = 4.5 goes up to 5.
  EXPECT_EQ(w.TakeChanged(), (std::vector<TRect>{TRect{1, 1, 5, 5}}));
  // Right and bottom edges are exclusive, so (4, 4) is the last pixel copied and (5, 5) the first
  // one left alone.
  EXPECT_EQ(PixelOf(frame, 4, 4), device.Pixels[4 * 30 + 4]);
  EXPECT_EQ(PixelOf(frame, 5, 5), 0u) << "outside what was presented";
}

// A window system with one window opens each new one in place of the last: a replaced window's
// name reaches nothing.
TEST(OneWindow, ANewWindowReplacesTheLastAndItsNameGoesStale) {
  HeadlessWindowSystem Ws;
  const WindowId first = Ws.OpenWindow({"a", 20, 10, 0, 0});
  const WindowId second = Ws.OpenWindow({"b", 20, 10, 0, 0});
  ASSERT_NE(first, second);
  const TestFrame frame(20, 10);
  Ws.PresentWindow(first, frame.View(), {TRect{0, 0, 1, 1}});
  Ws.SetWindowCursor(first, -21);
  // The count and the cursor still have their starting values, so neither call with the old name
  // was passed on to the new window.
  EXPECT_EQ(Ws.PresentCount(), 0);
  EXPECT_EQ(Ws.Cursor(), 0);
  Ws.PresentWindow(second, frame.View(), {TRect{0, 0, 1, 1}});
  EXPECT_EQ(Ws.PresentCount(), 1);
  // Closing by the old name must not close the window that took its place.
  Ws.CloseWindow(first);
  EXPECT_TRUE(Ws.HasWindow());
  Ws.CloseWindow(second);
  EXPECT_FALSE(Ws.HasWindow());
}

}  // namespace
// Without host callbacks the clipboard is the process's own, which the headless system shares;
// with them, text goes to the host and back.
TEST(EmbeddedWindowSystemClipboard, UsesTheHostsCallbacksElseTheProcessClipboard) {
  EmbeddedWindowSystem embedded;
  zo::backend::HeadlessWindowSystem headless;
  // The text is written through one system and read through the other, which works because neither
  // holds a copy of its own.
  embedded.SetClipboardText("shared");
  EXPECT_EQ(headless.ClipboardText(), "shared");
  std::string host;
  embedded.OnSetClipboardText = [&](const std::string& AText) { host = AText; };
  // The added mark proves that the text read back came from this callback and not from something
  // remembered when it was set.
  embedded.OnClipboardText = [&] { return host + "!"; };
  embedded.SetClipboardText("to the host");
  EXPECT_EQ(host, "to the host");
  EXPECT_EQ(embedded.ClipboardText(), "to the host!");
  // Text handed to the host must not reach the process clipboard as well, so the earlier text is
  // still there.
  EXPECT_EQ(headless.ClipboardText(), "shared");
}
