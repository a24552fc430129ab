// A design surface inside a host's window: input the host pushes reaches the elements, and the
// host gets back the pixels that changed, the cursor and the confinement.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/vcl/Forms.h>

using namespace zo;
using backend::CursorShape;
using backend::EmbeddedWindowSystem;
using backend::FrameView;

namespace {

class EmbeddedHost : public testing::Test {
 protected:
  void SetUp() override {
    auto host = std::make_unique<EmbeddedWindowSystem>();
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
  static void Pump() { Application->ProcessMessages(); }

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

}  // namespace
