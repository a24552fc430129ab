// The cost of one pointer move while an element is dragged, on surfaces holding 10, 100 and
// 1000 elements. A move must cost about the same however much else lies on the surface: the
// printed ratio is the time per move against the 10-element surface, measured in this process.
// BM_DeleteAll/N: emptying a surface of N elements with DeleteAllCtrls (building it is not timed).
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ShownSurface.h"

using namespace zo;

namespace {

class TSurfaceScene {
 public:
  explicit TSurfaceScene(int ACount) {
    const TShownSurface shown = NewShownSurface(800, 600);
    Display = shown.Display;
    FForm = shown.Form;
    TzoContainerPanel* surface = shown.Surface;
    for (int i = 0; i < ACount; ++i) {
      auto* element = new TzoBaseDragResize(FForm);
      element->SetParent(surface);
      element->SetBounds(100 + (i % 40) * 16, 100 + (i / 40) * 16, 12, 12);
    }
    Application->ProcessMessages();
    // The dragged one lies apart from the others.
    Dragged = new TzoBaseDragResize(FForm);
    Dragged->SetParent(surface);
    Dragged->SetBounds(20, 20, 40, 40);
    Application->ProcessMessages();
    Display->MouseDown(40, 40);
    Application->ProcessMessages();
  }
  ~TSurfaceScene() {
    Display->MouseUp(40, 40);
    Application->ProcessMessages();
    delete FForm;
  }
  TSurfaceScene(const TSurfaceScene&) = delete;
  TSurfaceScene& operator=(const TSurfaceScene&) = delete;

  backend::HeadlessWindowSystem* Display = nullptr;
  TzoBaseDragResize* Dragged = nullptr;

 private:
  TForm* FForm = nullptr;
};

void BM_DragMove(benchmark::State& AState) {
  TSurfaceScene scene(static_cast<int>(AState.range(0)));
  int step = 0;
  for (auto _ : AState) {
    const Integer x = 40 + (step++ % 2);
    scene.Display->MouseMove(x, 40);
    Application->ProcessMessages();
  }
  AState.SetItemsProcessed(AState.iterations());
}
BENCHMARK(BM_DragMove)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_DeleteAll(benchmark::State& AState) {
  const TShownSurface shown = NewShownSurface(800, 600);
  TForm* form = shown.Form;
  TzoContainerPanel* surface = shown.Surface;
  for (auto _ : AState) {
    AState.PauseTiming();
    for (int i = 0; i < AState.range(0); ++i) {
      auto* element = new TzoBaseDragResize(form);
      element->SetParent(surface);
      element->SetBounds(100 + (i % 40) * 16, 100 + (i / 40 % 30) * 16, 12, 12);
    }
    Application->ProcessMessages();
    AState.ResumeTiming();
    surface->DeleteAllCtrls();
    Application->ProcessMessages();
  }
  delete form;
}
BENCHMARK(BM_DeleteAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"BM_DragMove/100", "BM_DragMove/10"}, {"BM_DragMove/1000", "BM_DragMove/10"}});
}
