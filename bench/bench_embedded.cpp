// The cost of one pointer move during a drag when a host drives the surface (push the event, run
// the messages, take the changed rectangles and copy their pixels into the host's own buffer),
// against the same move through the headless window system. The printed ratio says what
// embedding adds to a frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/vcl/Forms.h>
#include "RatioReporter.h"

using namespace zo;

namespace {

constexpr int Width = 800, Height = 600;

// A surface with 100 elements, one of them pressed; the window system is WS.
template <typename WS>
class TScene {
 public:
  TScene() {
    auto ws = std::make_unique<WS>();
    Ws = ws.get();
    Application->SetWindowSystem(std::move(ws));
    FForm = new TForm(nullptr);
    FForm->SetClientSize(Width, Height);
    FForm->Show();
    auto* surface = new TzoContainerPanel(FForm);
    surface->SetParent(FForm);
    surface->SetAlign(alClient);
    for (int i = 0; i < 100; ++i) {
      auto* element = new TzoBaseDragResize(FForm);
      element->SetParent(surface);
      element->SetBounds(100 + (i % 40) * 16, 100 + (i / 40) * 16, 12, 12);
    }
    auto* dragged = new TzoBaseDragResize(FForm);
    dragged->SetParent(surface);
    dragged->SetBounds(20, 20, 40, 40);
    Application->ProcessMessages();
  }
  ~TScene() { delete FForm; }
  TScene(const TScene&) = delete;
  TScene& operator=(const TScene&) = delete;

  WS* Ws = nullptr;

 private:
  TForm* FForm = nullptr;
};

void BM_DragHeadless(benchmark::State& AState) {
  TScene<backend::HeadlessWindowSystem> scene;
  scene.Ws->MouseDown(40, 40);
  Application->ProcessMessages();
  int step = 0;
  for (auto _ : AState) {
    scene.Ws->MouseMove(40 + (step++ % 2), 40);
    Application->ProcessMessages();
  }
  scene.Ws->MouseUp(40, 40);
  Application->ProcessMessages();
}
BENCHMARK(BM_DragHeadless)->Unit(benchmark::kMicrosecond);

void BM_DragEmbedded(benchmark::State& AState) {
  TScene<backend::EmbeddedWindowSystem> scene;
  std::vector<std::uint8_t> hostWindow(static_cast<std::size_t>(Width) * Height * 4);
  scene.Ws->PointerDown(40, 40);
  Application->ProcessMessages();
  int step = 0;
  for (auto _ : AState) {
    scene.Ws->PointerMove(40 + (step++ % 2), 40);
    Application->ProcessMessages();
    const backend::FrameView frame = scene.Ws->Frame();
    for (const TRect& r : scene.Ws->TakeChanged())
      for (Integer y = r.Top; y < r.Bottom; ++y)
        std::memcpy(hostWindow.data() + (static_cast<std::size_t>(y) * Width + r.Left) * 4,
                    frame.Pixels + y * frame.Stride + r.Left * 4, static_cast<std::size_t>(r.Width()) * 4);
    benchmark::DoNotOptimize(hostWindow.data());
  }
  scene.Ws->PointerUp(40, 40);
  Application->ProcessMessages();
}
BENCHMARK(BM_DragEmbedded)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"BM_DragEmbedded", "BM_DragHeadless"}});
}
