// A design surface inside a host's window: input the host pushes reaches the elements, and the
// host gets back the pixels that changed, the cursor and the confinement.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/vcl/Forms.h>
#include "support/Input.h"

using namespace zo;
using backend::CursorShape;
using backend::EmbeddedWindowSystem;
using backend::FrameView;
using backend::HeldButtons;
using backend::MouseButton;

namespace {

class EmbeddedHost : public testing::Test {
 protected:
  void SetUp() override {
    auto host = std::make_unique<EmbeddedWindowSystem>(1920, 1080, QueueBound);
    Host = host.get();
    Host->OnWake = [this] { ++Wakes; };
    Application->SetWindowSystem(std::move(host));
    Screen->SetCursor(crDefault);
    Form = new TForm(nullptr);
    Form->SetClientSize(300, 200);
    Surface = new TzoContainerPanel(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    Form->Show();
    Pump();
    Element = new TzoBaseDragResize(Form);
    Element->SetParent(Surface);
    Element->SetBounds(40, 30, 60, 50);
    Pump();
  }
  void TearDown() override {
    delete Form;
    SetCaptureControl(nullptr);
  }

  // The host's copy, read as the form's back buffer is: 0xAARRGGBB of an opaque frame.
  ARGB HostPixel(Integer X, Integer Y) const {
    const FrameView f = Host->Frame();
    const auto* p = f.Pixels + static_cast<std::ptrdiff_t>(Y) * f.Stride + X * 4;
    return ARGB{p[3]} << 24 | ARGB{p[2]} << 16 | ARGB{p[1]} << 8 | p[0];
  }
  static bool Covers(const std::vector<TRect>& ARects, const TRect& AArea) {
    for (Integer y = AArea.Top; y < AArea.Bottom; ++y)
      for (Integer x = AArea.Left; x < AArea.Right; ++x)
        if (std::none_of(ARects.begin(), ARects.end(), [&](const TRect& r) { return r.Contains({x, y}); }))
          return false;
    return true;
  }

  // Nothing goes on once no button is held: no gesture, capture or confinement.
  void ExpectNoGesture() const {
    EXPECT_EQ(Element->GrabIndex(), -1);
    EXPECT_FALSE(Element->IsInSelfRect());
    EXPECT_FALSE(Surface->DragFlag());
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_FALSE(Host->Captured());
    EXPECT_FALSE(Host->Confinement());
  }

  int QueueBound = EmbeddedWindowSystem::DefaultMaxPendingEvents;
  EmbeddedWindowSystem* Host = nullptr;
  TForm* Form = nullptr;
  TzoContainerPanel* Surface = nullptr;
  TzoBaseDragResize* Element = nullptr;
  int Wakes = 0;
};

TEST_F(EmbeddedHost, TheHostsCopyIsWhatTheFormPainted) {
  EXPECT_GT(Wakes, 0);  // placing the element posted its registration
  EXPECT_EQ(Surface->CtrlList()->Count(), 1);
  Host->TakeChanged();
  for (Integer y = 0; y < 200; y += 7)
    for (Integer x = 0; x < 300; x += 7) ASSERT_EQ(HostPixel(x, y), Form->PixelAt(x, y)) << x << "," << y;
  Pump();
  EXPECT_TRUE(Host->TakeChanged().empty());  // nothing changed since
}

TEST_F(EmbeddedHost, ADragMovesTheElementAndReportsBothPlaces) {
  Host->TakeChanged();
  Host->PointerDown(70, 55);
  Host->PointerMove(100, 75);
  Host->PointerUp(100, 75);
  Pump();
  EXPECT_EQ(Element->BoundsRect(), Rect(70, 50, 130, 100));
  const std::vector<TRect> changed = Host->TakeChanged();
  EXPECT_TRUE(Covers(changed, Rect(40, 30, 70, 50))) << "the old place";
  EXPECT_TRUE(Covers(changed, Rect(70, 50, 130, 100))) << "the new place";
  for (Integer x : {45, 75, 125}) EXPECT_EQ(HostPixel(x, 60), Form->PixelAt(x, 60)) << x;
}

TEST_F(EmbeddedHost, KeysReachTheSurfaceAfterAPress) {
  Host->PointerDown(70, 55);
  Host->PointerUp(70, 55);
  for (int i = 0; i < 3; ++i) {
    Host->KeyDown(VK_RIGHT);
    Host->KeyUp(VK_RIGHT);
  }
  Host->KeyDown(VK_SHIFT);
  Host->KeyDown(VK_DOWN);
  Host->KeyUp(VK_DOWN);
  Host->KeyUp(VK_SHIFT);
  Pump();
  EXPECT_EQ(Element->BoundsRect(), Rect(43, 30, 103, 81));
}

TEST_F(EmbeddedHost, CursorAndConfinementFollowThePointer) {
  Host->SetClientOrigin({500, 400});
  struct Row {
    TPoint At;
    CursorShape Shape;
  } rows[] = {{{200, 150}, CursorShape::Arrow}, {{70, 55}, CursorShape::SizeAll}, {{99, 79}, CursorShape::SizeNWSE}};
  for (const Row& r : rows) {
    Host->PointerMove(r.At.X, r.At.Y);
    Pump();
    EXPECT_EQ(Host->Cursor(), r.Shape) << r.At.X << "," << r.At.Y;
  }
  Host->PointerDown(70, 55);
  Pump();
  ASSERT_TRUE(Host->Confinement());
  EXPECT_EQ(*Host->Confinement(), Rect(0, 0, 300, 200));  // the surface, in the host's coordinates
  Host->PointerUp(70, 55);
  Pump();
  EXPECT_FALSE(Host->Confinement());
}

TEST_F(EmbeddedHost, AResizeOfTheHostsWindowLaysTheSurfaceOutAgain) {
  Host->TakeChanged();
  Host->Resize(420, 260);
  Pump();
  EXPECT_EQ(Form->ClientWidth(), 420);
  EXPECT_EQ(Surface->Width(), 420);
  EXPECT_EQ(Surface->Height(), 260);
  EXPECT_TRUE(Covers(Host->TakeChanged(), Rect(0, 0, 420, 260)));
  EXPECT_EQ(HostPixel(410, 250), Form->PixelAt(410, 250));
}

// A host that lost a release shows it by what comes next; the gesture then ends as the release
// would have ended it, and the hover that follows moves nothing.
TEST_F(EmbeddedHost, AGestureWhoseReleaseTheHostLostEnds) {
  struct Row {
    const char* Name;
    TPoint Press, Drag;
    std::function<void(EmbeddedWindowSystem&)> Sign;
  } rows[] = {
      {"drag, move without a button", {70, 55}, {100, 75}, [](auto& H) { H.PointerMove(150, 120, {}, HeldButtons{}); }},
      {"drag, press again", {70, 55}, {100, 75}, [](auto& H) { H.PointerDown(150, 120); H.PointerUp(150, 120); }},
      {"drag, press outside", {70, 55}, {100, 75}, [](auto& H) { H.PointerDown(150, 900, MouseButton::Right); }},
      {"band, move without a button", {200, 150}, {250, 180}, [](auto& H) { H.PointerMove(260, 190, {}, HeldButtons{}); }},
      {"band, press outside", {200, 150}, {250, 180}, [](auto& H) { H.PointerDown(-1, 10); }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Name);
    Element->SetBounds(40, 30, 60, 50);
    Pump();
    Host->PointerDown(r.Press.X, r.Press.Y);
    Host->PointerMove(r.Drag.X, r.Drag.Y);
    Pump();
    const TRect dragged = Element->BoundsRect();
    r.Sign(*Host);
    Pump();
    Host->PointerMove(210, 160);
    Host->PointerMove(20, 190);
    Pump();
    ExpectNoGesture();
    EXPECT_EQ(Element->BoundsRect(), dragged);
  }
}

// A host that stops running the loop while a drag goes on: the flood of keys behind the release
// may drop old keys, never the release.
TEST_F(EmbeddedHost, AFloodedQueueKeepsTheRelease) {
  Host->PointerDown(70, 55);
  Host->PointerMove(100, 75);
  for (int i = 0; i < EmbeddedWindowSystem::DefaultMaxPendingEvents; ++i) {
    Host->KeyDown('A');
    Host->PointerMove(100, 75);
  }
  Host->PointerUp(100, 75);
  Host->PointerMove(200, 150);
  Pump();
  Host->PointerMove(210, 160);
  Pump();
  EXPECT_EQ(Element->BoundsRect(), Rect(70, 50, 130, 100));
  ExpectNoGesture();
}

class EmbeddedHostTinyQueue : public EmbeddedHost {
 protected:
  EmbeddedHostTinyQueue() { QueueBound = 4; }
};

// With no keys to drop, a host resizing its window while the loop stalls drops the oldest press
// or release, here the release of a drag under way; the moves after it say the button is up, and
// the form ends the drag at the first of them.
TEST_F(EmbeddedHostTinyQueue, AReleaseDroppedFromTheQueueStillEndsTheDrag) {
  Host->PointerDown(70, 55);
  Pump();
  Host->PointerMove(100, 75);
  Host->PointerUp(100, 75);
  for (int i = 1; i <= 4; ++i) {
    Host->Resize(300 + 10 * i, 200);
    Host->PointerMove(100 + i, 75 + i);
  }
  EXPECT_EQ(Host->PendingEvents(), 8);  // the release and the first resize went
  Pump();
  EXPECT_EQ(Element->BoundsRect(), Rect(70, 50, 130, 100));
  ExpectNoGesture();
}

TEST_F(EmbeddedHost, TheConfinementMovesWithTheHostsWindow) {
  Host->SetClientOrigin({500, 400});
  Host->PointerDown(70, 55);
  Pump();
  Host->SetClientOrigin({500 + 1000, 400 + 700});  // further than the window's own size
  Host->PointerMove(150, 100);
  Pump();
  ASSERT_TRUE(Host->Confinement());
  EXPECT_EQ(*Host->Confinement(), Rect(0, 0, 300, 200));
  EXPECT_EQ(Element->BoundsRect(), Rect(120, 75, 180, 125));
  Host->PointerUp(150, 100);
  Pump();
  ExpectNoGesture();
}

// Positions and window origins at the ends of the integer range: no arithmetic overflows (the
// sanitizer build checks), the drag stays within reach of the window, and its release frees it.
TEST_F(EmbeddedHost, FarOutCoordinatesAreClampedBeforeUse) {
  const Integer lo = INT_MIN, hi = INT_MAX;
  struct Row {
    TPoint Origin, To;
  } rows[] = {{{0, 0}, {lo, lo}}, {{0, 0}, {hi, hi}}, {{0, 0}, {lo, hi}}, {{hi, hi}, {150, 100}},
              {{lo, lo}, {150, 100}}, {{hi, lo}, {hi, lo}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.Origin.X << "," << r.Origin.Y << " to " << r.To.X << "," << r.To.Y);
    Element->SetBounds(40, 30, 60, 50);
    Host->SetClientOrigin(r.Origin);
    Pump();
    Host->PointerDown(70, 55);
    Host->PointerMove(r.To.X, r.To.Y);  // before the press is handled, so not yet confined
    Pump();
    const TRect b = Element->BoundsRect();
    for (Integer v : {b.Left, b.Top, b.Right, b.Bottom}) {
      EXPECT_GE(v, -3 * backend::MaxClientSize);
      EXPECT_LE(v, 3 * backend::MaxClientSize);
    }
    Host->PointerMove(r.To.X, r.To.Y);
    ASSERT_TRUE(Host->Confinement());
    EXPECT_EQ(*Host->Confinement(), Rect(0, 0, 300, 200));
    Host->PointerUp(r.To.X, r.To.Y);
    Pump();
    ExpectNoGesture();
    Host->PointerMove(r.To.X, r.To.Y);
    Pump();
  }
}

}  // namespace
