// The designer's work between two events: after every batch of input it records a finished
// gesture as an undo step and brings the view, status bar and title up to date. A pointer move
// over empty space must not cost more with more lines on the surface: the printed ratios are the
// time per move (message loop and idle step) on 100 and 300 lines against 10, and against the
// bare message loop on 300 lines, all measured in this process.
#include <benchmark/benchmark.h>

#include <memory>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/Forms.h>
#include "DesignerForm.h"
#include "RatioReporter.h"
#include "SurfaceState.h"

using namespace zo;
using namespace zo::designer;

namespace {

class TDesignerScene {
 public:
  explicit TDesignerScene(int ACount) {
    auto display = std::make_unique<backend::HeadlessWindowSystem>();
    Display = display.get();
    Application->SetWindowSystem(std::move(display));
    Form = new TDesignerForm(nullptr);
    Form->Show();
    TDrawing drawing;
    for (int i = 0; i < ACount; ++i) {
      TLineState s;
      s.Left = 20 + (i % 40) * 20;
      s.Top = 20 + (i / 40) * 20;
      s.Width = 60;
      s.Height = 30;
      s.EndArrow = i % 2 == 0;
      drawing.Lines.push_back(s);
    }
    ApplyDrawing(*Form->Surface(), Form, drawing);
    Application->ProcessMessages();
    Form->Idle();
    Application->ProcessMessages();
    const TPoint o = Form->Surface()->FormOrigin();
    Empty = {o.X + 900, o.Y + 500};  // clear of every line
  }
  ~TDesignerScene() { delete Form; }
  TDesignerScene(const TDesignerScene&) = delete;
  TDesignerScene& operator=(const TDesignerScene&) = delete;

  backend::HeadlessWindowSystem* Display = nullptr;
  TDesignerForm* Form = nullptr;
  TPoint Empty;
};

void Hover(benchmark::State& AState, bool AIdle) {
  TDesignerScene scene(static_cast<int>(AState.range(0)));
  int step = 0;
  for (auto _ : AState) {
    scene.Display->MouseMove(scene.Empty.X + (step++ % 2), scene.Empty.Y);
    Application->ProcessMessages();
    if (AIdle) scene.Form->Idle();
  }
  AState.SetItemsProcessed(AState.iterations());
}

void BM_HoverWithIdle(benchmark::State& AState) { Hover(AState, true); }
void BM_HoverLoopOnly(benchmark::State& AState) { Hover(AState, false); }
BENCHMARK(BM_HoverWithIdle)->Arg(10)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HoverLoopOnly)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  std::uintptr_t token = 0;
  GdiplusStartupInput input;
  GdiplusStartup(token, &input, nullptr);
  const int code = RunWithRatios(argc, argv,
                                 {{"BM_HoverWithIdle/100", "BM_HoverWithIdle/10"},
                                  {"BM_HoverWithIdle/300", "BM_HoverWithIdle/10"},
                                  {"BM_HoverWithIdle/300", "BM_HoverLoopOnly/300"}});
  GdiplusShutdown(token);
  return code;
}
