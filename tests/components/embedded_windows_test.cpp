// Several surfaces in one program, each in a window of the one embedded window system, and frames
// rendered at a host's device scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/rtl/SysUtils.h>
#include <zo/vcl/Labels.h>
#include <zo/vcl/Menus.h>
#include <zo/vcl/Forms.h>

using namespace zo;
using backend::EmbeddedWindow;
using backend::EmbeddedWindowSystem;
using backend::FrameView;

namespace {

// One surface under test. The pointers own nothing: the panel and the line are created with the
// form as their owner, so deleting Form frees all three. Surface and Line stay null in the caption
// test, which needs only a form.
struct Hosted {
  TForm* Form = nullptr;
  TzoContainerPanel* Surface = nullptr;
  TzoGPResizeLine* Line = nullptr;
};

// Each test gets a fresh window system and an empty list of surfaces. Tests push pointer events
// into a host window, call Pump so the controls react, and then read line positions and frame
// bytes.
class EmbeddedWindows : public testing::Test {
 protected:
  void SetUp() override {
    auto host = std::make_unique<EmbeddedWindowSystem>();
    // The raw pointer is taken before the move below, which leaves host empty; from then on
    // Application holds the system.
    Host = host.get();
    Application->SetWindowSystem(std::move(host));
    Screen->SetCursor(crDefault);
  }
  void TearDown() override {
    // The forms go first, then the capture is cleared, so a drag that a failed test left
    // unfinished cannot carry over into the next one.
    for (Hosted& h : Surfaces) delete h.Form;
    SetCaptureControl(nullptr);
  }
  // Input and scale changes are followed by this before results are read, since the controls and
  // the frames catch up while messages are processed.
  static void Pump() { Application->ProcessMessages(); }

  // Builds a surface whose line covers x 20 to 120 and y 20 to 70 in logical pixels. Its middle is
  // (70, 45), the point where the tests press to start a drag. The returned reference is to the
  // entry in Surfaces, not to the local copy.
  Hosted& Show(Integer AWidth, Integer AHeight) {
    Hosted h;
    h.Form = new TForm(nullptr);
    h.Form->SetClientSize(AWidth, AHeight);
    h.Surface = new TzoContainerPanel(h.Form);
    h.Surface->SetParent(h.Form);
    h.Surface->SetAlign(alClient);
    h.Form->Show();
    h.Line = new TzoGPResizeLine(h.Form);
    h.Line->SetParent(h.Surface);
    h.Line->SetBounds(20, 20, 100, 50);
    h.Line->SetPenWidth(8.0f);
    h.Line->SetPenColor(0xFF008000);
    Surfaces.push_back(h);
    Pump();
    return Surfaces.back();
  }
  // Finds the window through the form's host id at each call, so the form must have been shown and
  // must still exist.
  EmbeddedWindow& WindowOf(const Hosted& AHosted) const {
    EmbeddedWindow* w = Host->Window(AHosted.Form->HostWindow());
    EXPECT_NE(w, nullptr);
    return *w;
  }
  // Copies the whole frame, row padding included, so that a later rendering cannot alter the bytes
  // kept for comparison. The cast makes the product a size_t before it is added to the pointer.
  static std::vector<std::uint8_t> Bytes(const FrameView& AFrame) {
    return {AFrame.Pixels, AFrame.Pixels + static_cast<std::size_t>(AFrame.Height) * AFrame.Stride};
  }
  // X and Y are device pixels, so at scale 2 callers double their logical coordinates. The bytes
  // lie in the order blue, green, red and the fourth is dropped: 00 80 00 gives 0x008000.
  static std::uint32_t Pixel(const FrameView& AFrame, Integer X, Integer Y) {
    const auto* p = AFrame.Pixels + static_cast<std::ptrdiff_t>(Y) * AFrame.Stride + X * 4;
    return std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
  }

  // Not owned; it stays valid until the next SetUp hands Application another system.
  EmbeddedWindowSystem* Host = nullptr;
  std::deque<Hosted> Surfaces;  // references stay valid as surfaces are added
};

// Each form takes a turn as the dragged one. The second round also shows that a window which has
// already seen a drag stays still while its neighbour is used.
TEST_F(EmbeddedWindows, EachFormHasItsOwnWindowAndADragChangesOnlyItsFrame) {
  Show(200, 150);
  Show(240, 160);
  ASSERT_EQ(Host->Windows().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    Hosted& dragged = Surfaces[i];
    Hosted& other = Surfaces[1 - i];
    EmbeddedWindow& window = WindowOf(dragged);
    // Takes the changes reported so far, those of showing the forms or of the previous round, so
    // that the checks below see only what this drag causes.
    for (EmbeddedWindow* w : Host->Windows()) w->TakeChanged();
    const std::vector<std::uint8_t> before = Bytes(window.Frame()), untouched = Bytes(WindowOf(other).Frame());
    const Integer left = dragged.Line->Left(), otherLeft = other.Line->Left();
    window.PointerDown(70, 45);
    Pump();
    EXPECT_TRUE(window.Captured());
    EXPECT_FALSE(WindowOf(other).Captured());
    // Moves to x 80, 90 and 100, three steps of 10 from the press at 70, which is the shift of 30
    // expected below.
    for (int step = 1; step <= 3; ++step) {
      window.PointerMove(70 + 10 * step, 45);
      Pump();
    }
    window.PointerUp(100, 45);
    Pump();
    EXPECT_EQ(dragged.Line->Left(), left + 30);
    EXPECT_EQ(other.Line->Left(), otherLeft);
    EXPECT_FALSE(window.TakeChanged().empty());
    EXPECT_NE(Bytes(window.Frame()), before);
    EXPECT_TRUE(WindowOf(other).TakeChanged().empty());
    EXPECT_EQ(Bytes(WindowOf(other).Frame()), untouched);
  }
}

// A drag in one window holds the pointer: moves reported in another window are not the drag's.
TEST_F(EmbeddedWindows, ADragInOneWindowIgnoresAnothersPointer) {
  Hosted& first = Show(200, 150);
  Hosted& second = Show(200, 150);
  EmbeddedWindow& a = WindowOf(first);
  EmbeddedWindow& b = WindowOf(second);
  a.PointerDown(70, 45);
  Pump();
  // Had this move counted for the drag begun at (70, 45) in the other window, it would have
  // shifted that line by 80 and 75, to (100, 95).
  b.PointerMove(150, 120, {}, {true, false, false});
  Pump();
  EXPECT_EQ(first.Line->Left(), 20);
  EXPECT_EQ(first.Line->Top(), 20);
  // The drag must still be alive after the foreign move: 10 to the right of the press takes Left
  // from 20 to 30.
  a.PointerMove(80, 45);
  a.PointerUp(80, 45);
  Pump();
  EXPECT_EQ(first.Line->Left(), 30);
  EXPECT_EQ(first.Line->Top(), 20);
  EXPECT_EQ(second.Line->Left(), 20);
}

// A right click opens an element's menu in the window it was made in.
TEST_F(EmbeddedWindows, APopupMenuOpensInTheWindowClicked) {
  Hosted& first = Show(200, 150);
  Hosted& second = Show(200, 150);
  for (Hosted* clicked : {&first, &second}) {
    // The form owns the menu, so it is freed in TearDown along with the line that refers to it.
    auto* menu = new TPopupMenu(clicked->Form);
    auto* item = new TMenuItem(menu);
    item->SetCaption("item");
    menu->Items().Add(item);
    clicked->Line->SetPopupMenu(menu);
    EmbeddedWindow& window = WindowOf(*clicked);
    window.PointerDown(70, 45, backend::MouseButton::Right);
    window.PointerUp(70, 45, backend::MouseButton::Right);
    Pump();
    EXPECT_TRUE(menu->IsOpen());
    // A form has one direct child, the panel, as the line is a child of that panel. The open menu
    // adds a second, and only to the form clicked.
    for (Hosted* h : {&first, &second})
      EXPECT_EQ(h->Form->ControlCount(), h == clicked ? 2 : 1) << "the menu's window lies on the form clicked";
    // Closed and pumped before the next round, which expects this form to be back at one control.
    menu->CloseMenu();
    Pump();
  }
}

TEST_F(EmbeddedWindows, ClosingOneFormLeavesTheOthersWindow) {
  Show(200, 150);
  Hosted& second = Show(200, 150);
  // The id is noted before the other form goes, to show that it still finds the same window
  // afterwards.
  const backend::WindowId kept = second.Form->HostWindow();
  delete Surfaces[0].Form;
  // The entry must go with its form, or TearDown would delete the form a second time. The second
  // surface moves to index 0, which the last check uses.
  Surfaces.erase(Surfaces.begin());
  ASSERT_EQ(Host->Windows().size(), 1u);
  EmbeddedWindow& window = *Host->Window(kept);
  window.PointerDown(70, 45);
  window.PointerMove(90, 45);
  window.PointerUp(90, 45);
  Pump();
  EXPECT_EQ(Surfaces[0].Line->Left(), 40);
}

// At twice the device pixels, a line's anti-aliased edge is rendered at device pixels: the
// partly covered pixels do not come in uniform 2 x 2 blocks, as a doubled frame's would.
TEST_F(EmbeddedWindows, AtScaleTwoALinesEdgeHasDevicePixelDetail) {
  Hosted& h = Show(200, 150);
  h.Line->SetAntiAliasing(true);
  EmbeddedWindow& window = WindowOf(h);
  // Sampled at (190, 140), clear of the line, which ends at (120, 70) before its pen width is
  // counted.
  const std::uint32_t background = Pixel(window.Frame(), 190, 140);
  window.SetScale(2.0);
  Pump();
  const FrameView frame = window.Frame();
  ASSERT_EQ(frame.Width, 400);
  ASSERT_EQ(frame.Height, 300);
  EXPECT_EQ(frame.Scale, 2.0);
  EXPECT_EQ(h.Form->DeviceScale(), 2.0);
  const std::uint32_t green = Pixel(frame, 2 * 70, 2 * 45);
  EXPECT_EQ(green, 0x008000u) << "the line's middle";
  // The loops walk the frame in aligned 2 x 2 blocks, one for each logical pixel. A doubled frame
  // would fill each of them with a single colour.
  int edgeBlocks = 0, uniformEdgeBlocks = 0;
  for (Integer y = 0; y + 1 < frame.Height; y += 2)
    for (Integer x = 0; x + 1 < frame.Width; x += 2) {
      const std::uint32_t p[4] = {Pixel(frame, x, y), Pixel(frame, x + 1, y), Pixel(frame, x, y + 1),
                                  Pixel(frame, x + 1, y + 1)};
      // A blend of the background (a grey) and the green: more green than red, and neither.
      const bool edge = std::any_of(std::begin(p), std::end(p), [&](std::uint32_t c) {
        const std::uint32_t r = c >> 16, g = (c >> 8) & 0xFF;
        return c != background && c != green && g > r;
      });
      if (!edge) continue;
      ++edgeBlocks;
      uniformEdgeBlocks += p[0] == p[1] && p[0] == p[2] && p[0] == p[3];
    }
  // Without enough edge blocks the ratio below would prove nothing. That ratio allows fewer than a
  // quarter to be uniform: of 51 blocks, 12 pass and 13 fail.
  ASSERT_GT(edgeBlocks, 50);
  EXPECT_LT(uniformEdgeBlocks * 4, edgeBlocks) << uniformEdgeBlocks << " of " << edgeBlocks << " edge blocks are uniform";
}

// Text at twice the device pixels is shaped and rendered at them: its glyphs' edges are no
// doubled pixels either.
TEST_F(EmbeddedWindows, AtScaleTwoACaptionHasDevicePixelDetail) {
  // Built by hand, without panel or line, so that the label is the form's only content. The copy
  // put into Surfaces lets TearDown delete the form.
  Hosted h;
  h.Form = new TForm(nullptr);
  h.Form->SetClientSize(200, 150);
  Surfaces.push_back(h);
  auto* label = new TLabel(h.Form);
  label->SetParent(h.Form);
  label->SetBounds(10, 100, 180, 30);
  label->SetCaption("Agile 図形");
  h.Form->Show();
  EmbeddedWindow& window = WindowOf(h);
  window.SetScale(2.0);
  Pump();
  const FrameView frame = window.Frame();
  // This point is to the right of the label and below it, so no glyph can reach it.
  const std::uint32_t background = Pixel(frame, 2 * 195, 2 * 145);
  int inked = 0, uniform = 0;
  // The label's logical rectangle, 10 to 190 by 100 to 130, at twice the size.
  for (Integer y = 200; y < 260; y += 2)
    for (Integer x = 20; x < 380; x += 2) {
      const std::uint32_t p[4] = {Pixel(frame, x, y), Pixel(frame, x + 1, y), Pixel(frame, x, y + 1),
                                  Pixel(frame, x + 1, y + 1)};
      if (std::all_of(std::begin(p), std::end(p), [&](std::uint32_t c) { return c == background; })) continue;
      ++inked;
      uniform += p[0] == p[1] && p[0] == p[2] && p[0] == p[3];
    }
  ASSERT_GT(inked, 50);
  // The bound is a half here, not a quarter, because blocks wholly inside a thick stroke are
  // counted too and are rightly uniform.
  EXPECT_LT(uniform * 2, inked) << uniform << " of " << inked << " inked blocks are uniform";
}

// Geometry stays logical at any scale: the pointer still lands on the line where it is drawn.
TEST_F(EmbeddedWindows, AtAnyScaleThePointerIsInLogicalPixels) {
  // Odd sizes make the rounding visible: at 1.25 the width 201 gives 251.25 and so 252 device
  // pixels, and at 1.5 it gives 302.
  Hosted& h = Show(201, 151);
  EmbeddedWindow& window = WindowOf(h);
  for (const double scale : {1.25, 1.5, 2.0, 3.0, 1.0}) {
    SCOPED_TRACE(scale);
    window.SetScale(scale);
    Pump();
    EXPECT_EQ(window.Frame().Width, static_cast<int>(std::ceil(201 * scale)));
    EXPECT_EQ(window.Frame().Height, static_cast<int>(std::ceil(151 * scale)));
    const Integer left = h.Line->Left();
    // Each round presses the line's middle wherever the last round left it. Five moves of 10 take
    // Left from 20 to 70, so the line stays inside the form throughout.
    window.PointerDown(h.Line->Left() + 50, 45);
    window.PointerMove(h.Line->Left() + 60, 45);
    window.PointerUp(h.Line->Left() + 60, 45);
    Pump();
    EXPECT_EQ(h.Line->Left(), left + 10);
    // An unchanged width shows that the press was taken as a move and not as a resize.
    EXPECT_EQ(h.Line->Width(), 100);
  }
}

TEST_F(EmbeddedWindows, AScaleSetBeforeTheFormShowsIsItsFirstOne) {
  // The scale is set on the system while it has no window yet, so the form must pick it up when it
  // is shown.
  Host->SetScale(2.0);
  Hosted& h = Show(100, 80);
  EXPECT_EQ(h.Form->DeviceScale(), 2.0);
  EXPECT_EQ(WindowOf(h).Frame().Width, 200);
  EXPECT_EQ(WindowOf(h).Frame().Scale, 2.0);
}

TEST_F(EmbeddedWindows, AScaleOutOfRangeIsRefusedAndChangesNothing) {
  Hosted& h = Show(200, 150);
  EmbeddedWindow& window = WindowOf(h);
  // Covers zero, negative, too small and too large values. NaN needs its own case because every
  // ordered comparison with it is false, so a plain check against two bounds would let it through.
  for (const double scale : {0.0, -1.0, 0.1, 9.0, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()}) {
    EXPECT_THROW(window.SetScale(scale), Exception) << scale;
    Pump();
    EXPECT_EQ(window.Frame().Width, 200);
    EXPECT_EQ(window.Scale(), 1.0);
  }
}

// A frame whose device pixels would exceed the largest side is rendered at one device pixel a
// logical pixel, and says so.
TEST_F(EmbeddedWindows, AFrameTooLargeForItsScaleIsRenderedUnscaled) {
  Hosted& h = Show(200, 150);
  EmbeddedWindow& window = WindowOf(h);
  window.SetScale(2.0);
  // The width alone already equals the largest side, so doubling it would exceed the limit and the
  // frame falls back to scale 1.
  window.Resize(backend::MaxClientSize, 100);
  Pump();
  EXPECT_EQ(window.Frame().Width, backend::MaxClientSize);
  EXPECT_EQ(window.Frame().Scale, 1.0);
  // The window keeps its scale of 2 through the fallback: once the frame fits again, 300 becomes
  // 600 without another SetScale.
  window.Resize(300, 100);
  Pump();
  EXPECT_EQ(window.Frame().Width, 600);
  EXPECT_EQ(window.Frame().Scale, 2.0);
}

}  // namespace
