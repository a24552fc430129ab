// A window that keeps the presented back buffer as its picture shows, after every step, exactly
// what a window that copies the dirty rectangles shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/ExtCtrls.h>
#include <zo/vcl/Forms.h>

using namespace zo;

namespace {

class CopyingDisplay : public backend::HeadlessWindowSystem {
 public:
  bool KeepsPresentedFrames() const override { return false; }
};

class CanvasPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
  TCanvas& PanelCanvas() { return Canvas(); }
};

struct TScene {
  backend::HeadlessWindowSystem* Display = nullptr;
  TForm* Form = nullptr;
  CanvasPanel* Panel = nullptr;
  TShape* Shape = nullptr;

  void DrawBox(TColor AColor, const TRect& ABox) {
    Panel->PanelCanvas().Brush().SetColor(AColor);
    Panel->PanelCanvas().FillRect(ABox);
  }
};

using TStep = std::function<void(TScene&)>;

// Every pixel the window shows, the number of presents last.
std::vector<std::uint32_t> Shown(const backend::HeadlessWindowSystem& ADisplay) {
  std::vector<std::uint32_t> pixels;
  for (Integer y = 0; y < ADisplay.FrameHeight(); ++y)
    for (Integer x = 0; x < ADisplay.FrameWidth(); ++x) pixels.push_back(ADisplay.PixelAt(x, y));
  pixels.push_back(static_cast<std::uint32_t>(ADisplay.PresentCount()));
  return pixels;
}

// Runs the steps on a fresh form shown on ADisplay, pumping after each, and returns what the window
// showed after each, before and after the pump.
std::vector<std::vector<std::uint32_t>> RunSteps(std::unique_ptr<backend::HeadlessWindowSystem> ADisplay,
                                            const std::vector<TStep>& ASteps) {
  TScene scene;
  scene.Display = ADisplay.get();
  Application->SetWindowSystem(std::move(ADisplay));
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
    shown.push_back(Shown(*scene.Display));
    Application->ProcessMessages();
    shown.push_back(Shown(*scene.Display));
  }
  delete scene.Form;
  return shown;
}

TEST(KeptFrame, ShowsWhatACopyingWindowShows) {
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
      [](TScene& s) { s.Display->Expose(); },
      [](TScene& s) {  // lost pixels, then a small present before the form hears of it
        s.Display->Expose();
        s.DrawBox(TColor(0x800080), Rect(40, 30, 44, 34));
        s.Form->PaintDirty();
      },
      [](TScene& s) { s.Display->Resize(70, 50); },
      [](TScene& s) { s.Panel->SetColor(clSilver); },
      [](TScene& s) { s.Display->Resize(50, 30); },
      [](TScene& s) { s.DrawBox(clRed, Rect(2, 2, 6, 6)); },
      [](TScene& s) { s.Form->SetClientSize(64, 44); },
      [](TScene& s) { s.Shape->SetVisible(false); },
  };
  const auto kept = RunSteps(std::make_unique<backend::HeadlessWindowSystem>(), steps);
  const auto copied = RunSteps(std::make_unique<CopyingDisplay>(), steps);
  ASSERT_EQ(kept.size(), copied.size());
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(kept[i], copied[i]) << "step " << i / 2 << (i % 2 ? ", pumped" : "");
}

}  // namespace
