// A window that keeps the presented back buffer as its picture shows, after every step, exactly
// what a window that copies the dirty rectangles shows: headless, and embedded in a host.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/ExtCtrls.h>
#include <zo/vcl/Forms.h>

using namespace zo;

namespace {

template <typename TWindowSystem>
class Copying : public TWindowSystem {
 public:
  bool KeepsPresentedFrames() const override { return false; }
};

// What a test does to the window and reads back from it, as a user and a host would.
struct TWindow {
  std::function<std::vector<std::uint32_t>()> Shown;  // every pixel, then what else the host sees
  std::function<void(Integer, Integer)> Resize;
  std::function<void()> Expose;  // none where the window system never loses pixels
};

TWindow HeadlessWindow(backend::HeadlessWindowSystem* ADisplay) {
  return {[ADisplay] {
            std::vector<std::uint32_t> pixels;
            for (Integer y = 0; y < ADisplay->FrameHeight(); ++y)
              for (Integer x = 0; x < ADisplay->FrameWidth(); ++x) pixels.push_back(ADisplay->PixelAt(x, y));
            pixels.push_back(static_cast<std::uint32_t>(ADisplay->PresentCount()));
            return pixels;
          },
          [ADisplay](Integer W, Integer H) { ADisplay->Resize(W, H); }, [ADisplay] { ADisplay->Expose(); }};
}

TWindow EmbeddedWindow(backend::EmbeddedWindowSystem* AHost) {
  return {[AHost] {
            const backend::FrameView frame = AHost->Frame();
            std::vector<std::uint32_t> pixels{static_cast<std::uint32_t>(frame.Width), static_cast<std::uint32_t>(frame.Height)};
            for (int y = 0; y < frame.Height; ++y)
              for (int x = 0; x < frame.Width; ++x)
                pixels.push_back(reinterpret_cast<const std::uint32_t*>(frame.Pixels + y * frame.Stride)[x]);
            for (const TRect& r : AHost->TakeChanged())
              pixels.insert(pixels.end(), {std::uint32_t(r.Left), std::uint32_t(r.Top), std::uint32_t(r.Right), std::uint32_t(r.Bottom)});
            return pixels;
          },
          [AHost](Integer W, Integer H) { AHost->Resize(W, H); }, nullptr};
}

class CanvasPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
  TCanvas& PanelCanvas() { return Canvas(); }
};

struct TScene {
  TWindow Window;
  TForm* Form = nullptr;
  CanvasPanel* Panel = nullptr;
  TShape* Shape = nullptr;

  void DrawBox(TColor AColor, const TRect& ABox) {
    Panel->PanelCanvas().Brush().SetColor(AColor);
    Panel->PanelCanvas().FillRect(ABox);
  }
};

using TStep = std::function<void(TScene&)>;

// Runs the steps on a fresh form shown on AWindows, pumping after each, and returns what the window
// showed after each, before and after the pump.
template <typename TWindowSystem>
std::vector<std::vector<std::uint32_t>> RunSteps(std::unique_ptr<TWindowSystem> AWindows, TWindow (*AWindow)(TWindowSystem*),
                                                 const std::vector<TStep>& ASteps) {
  TScene scene;
  scene.Window = AWindow(AWindows.get());
  Application->SetWindowSystem(std::move(AWindows));
  scene.Form = new TForm(nullptr);
  scene.Form->SetClientSize(60, 40);
  scene.Form->Show();
  scene.Panel = new CanvasPanel(scene.Form);
  scene.Panel->SetParent(scene.Form);
  scene.Panel->SetBounds(5, 5, 40, 30);
  scene.Panel->SetColor(clGreen);
  scene.Shape = new TShape(scene.Form);
  scene.Shape->SetParent(scene.Panel);
  scene.Shape->SetBounds(2, 2, 8, 8);
  Application->ProcessMessages();
  std::vector<std::vector<std::uint32_t>> shown;
  for (const TStep& step : ASteps) {
    step(scene);
    shown.push_back(scene.Window.Shown());
    Application->ProcessMessages();
    shown.push_back(scene.Window.Shown());
  }
  delete scene.Form;
  return shown;
}

TEST(KeptFrame, ShowsWhatACopyingWindowShows) {
  const auto expose = [](TScene& s) {
    if (s.Window.Expose) s.Window.Expose();
  };
  const std::vector<TStep> steps = {
      [](TScene& s) { s.Panel->SetColor(clBlue); },
      [](TScene& s) { s.DrawBox(clRed, Rect(10, 10, 14, 14)); },
      [](TScene& s) { s.Shape->SetLeft(20); },
      // Whole frames one after the other, then a small change: the rest must not come from two
      // frames back.
      [](TScene& s) { s.Panel->SetBounds(0, 0, 60, 40); },
      [](TScene& s) { s.Panel->SetColor(TColor(0x00FFFF)); },
      [](TScene& s) { s.Panel->SetColor(TColor(0xFFFF00)); },
      [](TScene& s) { s.DrawBox(TColor(0x000080), Rect(30, 3, 33, 9)); },
      [](TScene& s) { s.Form->Invalidate(); },  // presented again, nothing repainted
      [](TScene& s) { s.DrawBox(TColor(0x800000), Rect(1, 1, 4, 4)); },
      [](TScene& s) { s.Form->Invalidate(); },  // repaints what was drawn outside the paint
      [](TScene& s) {  // two changes before one present
        s.DrawBox(TColor(0x00FF00), Rect(5, 20, 9, 25));
        s.Shape->SetTop(15);
      },
      expose,
      [&](TScene& s) {  // lost pixels, then a small present before the form hears of it
        expose(s);
        s.DrawBox(TColor(0x800080), Rect(40, 30, 44, 34));
        s.Form->PaintDirty();
      },
      [](TScene& s) { s.Window.Resize(70, 50); },
      [](TScene& s) { s.Panel->SetColor(clSilver); },
      [](TScene& s) { s.Window.Resize(50, 30); },
      [](TScene& s) { s.DrawBox(clRed, Rect(2, 2, 6, 6)); },
      [](TScene& s) { s.Form->SetClientSize(64, 44); },
      [](TScene& s) { s.Shape->SetVisible(false); },
  };
  using backend::EmbeddedWindowSystem, backend::HeadlessWindowSystem;
  const std::vector<std::vector<std::uint32_t>> kept[] = {
      RunSteps(std::make_unique<HeadlessWindowSystem>(), HeadlessWindow, steps),
      RunSteps(std::make_unique<EmbeddedWindowSystem>(), EmbeddedWindow, steps)};
  const std::vector<std::vector<std::uint32_t>> copied[] = {
      RunSteps<HeadlessWindowSystem>(std::make_unique<Copying<HeadlessWindowSystem>>(), HeadlessWindow, steps),
      RunSteps<EmbeddedWindowSystem>(std::make_unique<Copying<EmbeddedWindowSystem>>(), EmbeddedWindow, steps)};
  for (int system = 0; system < 2; ++system) {
    SCOPED_TRACE(system == 0 ? "headless" : "embedded");
    ASSERT_EQ(kept[system].size(), copied[system].size());
    for (size_t i = 0; i < kept[system].size(); ++i)
      EXPECT_EQ(kept[system][i], copied[system][i]) << "step " << i / 2 << (i % 2 ? ", pumped" : "");
  }
}

}  // namespace
