// The peer's scene (bench/PeerScene.h) timed cell by cell, each cell the work one peer mode times,
// repaint included: bench/compare.sh runs this program and the peer alternately and prints the
// ratios. Cells that have no peer mode print their ratios within this run: a cold measure of a
// line's extended bounds against the full off-screen reference, and placing and restacking at
// 10,000 lines against 1,000.
//
//   cell                 peer mode     what one iteration does
//   BM_ExtentWarm/S      extent S      read ExtendRect of one S x S line, nothing changed
//   BM_ExtentCold/S      -             read it after a change of the pen's alpha (measured afresh)
//   BM_ExtentReference/S -             the reference measure: full off-screen bitmap, every pixel
//   BM_Export/N          export N      GPBitmapFromSelectedCtrls with all N selected
//   BM_ArrowNudge/N      groupmove N   all N selected, one arrow key, repaint
//   BM_GroupDrag/N       groupmove N   all N selected, the surface drags them 1 px, repaint
//   BM_Drag/N            drag N        one line dragged 1 px, repaint
//   BM_FullView/N        fullview N    repaint the whole view
//   BM_SelectAll/N       selectall N   select all N, repaint
//   BM_Place/N           -             place N lines on an empty surface and show them
//   BM_BringToFront/N    -             BringToFrontCtrl of the back-most of N, repaint
//
// `bench_scene idle N` builds and shows the scene once and exits, for peak RSS beside the peer's
// `idle N`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PeerScene.h"
#include "RatioReporter.h"

using namespace zo;

namespace {

// The scene of the last N asked for, kept across cells of the same N.
std::unique_ptr<TPeerScene> gScene;
int gSceneCount = -1;

TPeerScene& SceneOf(int ACount) {
  if (!gScene || gSceneCount != ACount) {
    gScene.reset();
    gScene = std::make_unique<TPeerScene>();
    // Built hidden, so that the cells of a large N do not wait on placing (BM_Place times that).
    gScene->Surface->SetVisible(false);
    gScene->AddLines(PeerPlacement(ACount));
    gScene->Surface->SetVisible(true);
    TPeerScene::Pump();
    gSceneCount = ACount;
  }
  return *gScene;
}

void DropScene() {
  gScene.reset();
  gSceneCount = -1;
}

TPoint MiddleOf(const TzoGPResizeLine* ALine) {
  return {ALine->Left() + ALine->Width() / 2, ALine->Top() + ALine->Height() / 2};
}

// The middle of a line from the middle of the list on, where a press reaches what AWanted accepts
// (no grab handle of another line lies over it).
TPoint PressPoint(TPeerScene& AScene, const std::function<bool(TControl*)>& AWanted) {
  const size_t n = AScene.Lines.size();
  for (size_t k = 0; k < n; ++k) {
    const TPoint p = MiddleOf(AScene.Lines[(n / 2 + k) % n]);
    if (AWanted(AScene.Surface->ControlAtPos(p))) return p;
  }
  throw std::runtime_error("no line of the scene can be pressed");
}

void SelectAll(TPeerScene& AScene) {
  AScene.Surface->SelectAllCtrls();
  TPeerScene::Pump();
}

void DeselectAll(TPeerScene& AScene) {
  AScene.Surface->DeSelectAllCtrls();
  TPeerScene::Pump();
}

// ---- one line's extended bounds -------------------------------------------------------------

// A scene of one line from (10, 10) to (10 + S, 10 + S), as the peer's `extent S` measures.
struct TExtentScene {
  explicit TExtentScene(Integer ASize) {
    DropScene();
    Line = Scene.AddLine({10, 10, 10 + ASize, 10 + ASize});
    TPeerScene::Pump();
  }
  TPeerScene Scene;
  TzoGPResizeLine* Line = nullptr;
};

void BM_ExtentWarm(benchmark::State& AState) {
  TExtentScene scene(static_cast<Integer>(AState.range(0)));
  for (auto _ : AState) {
    TRect r = scene.Line->ExtendRect();
    benchmark::DoNotOptimize(r);
  }
}

void BM_ExtentCold(benchmark::State& AState) {
  TExtentScene scene(static_cast<Integer>(AState.range(0)));
  bool flip = false;
  for (auto _ : AState) {
    scene.Line->SetPenColor((flip = !flip) ? 0xFE008000 : 0xFF008000);
    TRect r = scene.Line->ExtendRect();
    benchmark::DoNotOptimize(r);
  }
}

void BM_ExtentReference(benchmark::State& AState) {
  TExtentScene scene(static_cast<Integer>(AState.range(0)));
  for (auto _ : AState) {
    TRect r = scene.Line->ReferenceExtendRect();
    benchmark::DoNotOptimize(r);
  }
}

// ---- the scene ------------------------------------------------------------------------------

void BM_Export(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  SelectAll(scene);
  for (auto _ : AState) {
    std::unique_ptr<TGPBitmap> bitmap(scene.Surface->GPBitmapFromSelectedCtrls());
    benchmark::DoNotOptimize(bitmap.get());
  }
}

void BM_ArrowNudge(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  SelectAll(scene);
  scene.Form->SetActiveControl(scene.Surface);
  TPeerScene::Pump();
  bool right = false;
  for (auto _ : AState) {
    scene.Display->KeyPress((right = !right) ? VK_RIGHT : VK_LEFT);
    TPeerScene::Pump();
  }
}

// Presses at APress and moves 1 px to and fro, one move and its repaint per iteration.
void DragToAndFro(benchmark::State& AState, TPeerScene& AScene, TPoint APress) {
  AScene.Display->MouseDown(APress.X, APress.Y);
  TPeerScene::Pump();
  bool away = false;
  for (auto _ : AState) {
    AScene.Display->MouseMove(APress.X + ((away = !away) ? 1 : 0), APress.Y);
    TPeerScene::Pump();
  }
  AScene.Display->MouseUp(APress.X, APress.Y);
  TPeerScene::Pump();
}

void BM_GroupDrag(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  SelectAll(scene);
  DragToAndFro(AState, scene, PressPoint(scene, [](TControl* AHit) { return AHit == nullptr; }));
}

void BM_Drag(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  DeselectAll(scene);
  DragToAndFro(AState, scene,
               PressPoint(scene, [](TControl* AHit) { return dynamic_cast<TzoGPResizeLine*>(AHit) != nullptr; }));
}

void BM_FullView(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  DeselectAll(scene);
  for (auto _ : AState) {
    scene.Form->Invalidate();
    TPeerScene::Pump();
  }
}

void BM_SelectAll(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  for (auto _ : AState) {
    AState.PauseTiming();
    DeselectAll(scene);
    AState.ResumeTiming();
    SelectAll(scene);
  }
}

// Places N lines on a fresh scene; AHidden keeps the surface hidden until all are placed, then
// shows and paints it once.
void PlaceLines(benchmark::State& AState, bool AHidden) {
  const int n = static_cast<int>(AState.range(0));
  const std::vector<TPeerLine> placement = PeerPlacement(n);
  for (auto _ : AState) {
    AState.PauseTiming();
    DropScene();
    auto scene = std::make_unique<TPeerScene>();
    AState.ResumeTiming();
    if (AHidden) scene->Surface->SetVisible(false);
    scene->AddLines(placement);
    if (AHidden) {
      scene->Surface->SetVisible(true);
      TPeerScene::Pump();
    }
    AState.PauseTiming();
    scene.reset();
    AState.ResumeTiming();
  }
}

void BM_Place(benchmark::State& AState) { PlaceLines(AState, false); }

void BM_BringToFront(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  for (auto _ : AState) {
    scene.Surface->BringToFrontCtrl(0);
    TPeerScene::Pump();
  }
}

void SceneSizes(benchmark::internal::Benchmark* ABenchmark) {
  for (const long n : {100, 2000, 10000}) ABenchmark->Arg(n);
  ABenchmark->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ExtentWarm)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtentCold)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtentReference)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Export)->Apply(SceneSizes);
BENCHMARK(BM_ArrowNudge)->Apply(SceneSizes);
BENCHMARK(BM_GroupDrag)->Apply(SceneSizes);
BENCHMARK(BM_Drag)->Apply(SceneSizes);
BENCHMARK(BM_FullView)->Apply(SceneSizes);
BENCHMARK(BM_SelectAll)->Apply(SceneSizes);
BENCHMARK(BM_BringToFront)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Place)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- placement and restacking, the surface's own share --------------------------------------
//
//   BM_PlaceHidden/N     -             BM_Place with the surface hidden until all N are placed, then
//                                      shown and painted once: placing without the pumps' painting
//   BM_RestackAll/N      restackall N  SetZOrderCtrls with the list reversed, repaint
//   BM_SetZOrder/N       -             SetZOrderCtrl of the back-most to the front, repaint

void BM_PlaceHidden(benchmark::State& AState) { PlaceLines(AState, true); }

void BM_RestackAll(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  TzoCtrlList& list = *scene.Surface->CtrlList();
  std::vector<TzoBaseDragResize*> order;
  for (auto _ : AState) {
    order.assign(list.begin(), list.end());
    std::reverse(order.begin(), order.end());
    scene.Surface->SetZOrderCtrls(order);
    TPeerScene::Pump();
  }
}

void BM_SetZOrder(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  for (auto _ : AState) {
    scene.Surface->SetZOrderCtrl(0, -1);
    TPeerScene::Pump();
  }
}

BENCHMARK(BM_PlaceHidden)->Arg(1000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestackAll)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetZOrder)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

int Idle(int ACount) {
  TPeerScene scene;
  scene.AddLines(PeerPlacement(ACount));
  scene.Form->Invalidate();
  TPeerScene::Pump();
  std::size_t kept = 0;
  for (const TzoGPResizeLine* line : scene.Lines) kept += line->KeptPixelBytes();
  std::printf("idle %d lines %zu, kept pixels %.0f bytes per line\n", ACount, scene.Lines.size(),
              scene.Lines.empty() ? 0.0 : double(kept) / double(scene.Lines.size()));
  return 0;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc == 3 && std::strcmp(argv[1], "idle") == 0) return Idle(std::atoi(argv[2]));
  TRatioPairs pairs;
  for (const char* size : {"/100", "/1000"})
    pairs.emplace_back(std::string("BM_ExtentCold") + size, std::string("BM_ExtentReference") + size);
  pairs.emplace_back("BM_Place/10000/iterations:1", "BM_Place/1000/iterations:1");
  pairs.emplace_back("BM_BringToFront/10000", "BM_BringToFront/1000");
  pairs.emplace_back("BM_PlaceHidden/10000/iterations:1", "BM_PlaceHidden/1000/iterations:1");
  const int result = RunWithRatios(argc, argv, pairs);
  DropScene();
  return result;
} catch (const std::exception& AError) {
  std::fprintf(stderr, "bench_scene: %s\n", AError.what());
  return 1;
}
