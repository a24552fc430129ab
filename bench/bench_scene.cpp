// The peer's scene (bench/PeerScene.h) timed cell by cell, each cell the work one peer mode times,
// repaint included: bench/compare.sh runs this program and the peer alternately and prints the
// ratios. This run itself prints the ratios measured within it: a cold measure of a line's
// extended bounds against the full off-screen reference, and placing and bringing to front at
// 10,000 lines against 1,000.
//
//   cell                 peer mode     what one iteration does
//   BM_ExtentWarm/S      extent S      read ExtendRect of one S x S line, nothing changed
//   BM_ExtentCold/S      -             read it after a change of alpha, pen or size (measured afresh)
//   BM_ExtentReference/S -             the reference measure: full off-screen bitmap, every pixel
//   BM_ExtentColdAssorted/S -          read it after a change to the next of a few looks: faint
//                                      and thin pens, arrowheads
//   BM_Export/N          export N      GPBitmapFromSelectedCtrls with all N selected
//   BM_ArrowNudge/N      groupmove N   all N selected, one arrow key, repaint
//   BM_GroupDrag/N       groupmove N   all N selected, the surface drags them 1 px, repaint
//   BM_Drag/N            drag N        the peer's line N / 2 dragged 1 px, repaint
//   BM_FullView/N        fullview N    repaint the whole view
//   BM_RepaintSurface/N  -             repaint the whole surface: every line composited again
//   BM_SelectAll/N       selectall N   select all N, repaint
//   BM_Place/N           place N       one run: place N lines on the shown, empty surface (each
//                                      becomes the only selected one) and repaint
//   BM_RestackAll/N      restackall N  reverse the stacking order of all N lines in one step, repaint
//   BM_RestackAllByFront/N -           the same reversal by BringToFrontCtrl per line
//   BM_BringToFront/N    -             BringToFrontCtrl of the back-most of N, repaint
//
// Scene sizes are 1, 100, 1,000, 2,000, 10,000 and 100,000 up to ZO_SCENE_MAX_N (default 10,000):
// building 100,000 lines takes minutes, so those cells are there only when asked for.
//
// `bench_scene idle N` builds and shows the scene once and exits, for peak RSS beside the peer's
// `idle N`.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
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

// The middle of the line the peer moves (its N / 2), made reachable for a press: the elements
// stacked over that point become mouse-through, which the press itself clears again.
TPoint PeerDragPoint(TPeerScene& AScene) {
  TzoGPResizeLine* target = AScene.Lines.at(AScene.Lines.size() / 2);
  const TPoint p = MiddleOf(target);
  for (TControl* hit = AScene.Surface->ControlAtPos(p); hit != target; hit = AScene.Surface->ControlAtPos(p)) {
    auto* over = dynamic_cast<TzoBaseDragResize*>(hit);
    if (!over || over->Mousethrough()) throw std::runtime_error("the peer's drag line cannot be pressed");
    over->SetMousethrough(true);
  }
  return p;
}

// Where a press drags every selected line, as the peer's group move grabs its middle item: the
// middle of a line where nothing takes the press, or else the middle of the peer's N / 2 with
// the grab handles stacked over it disabled (in a dense scene handles cover every point).
TPoint GroupDragPoint(TPeerScene& AScene) {
  const size_t n = AScene.Lines.size();
  for (size_t k = 0; k < n; ++k) {
    const TPoint p = MiddleOf(AScene.Lines[(n / 2 + k) % n]);
    if (!AScene.Surface->ControlAtPos(p)) return p;
  }
  const TPoint p = MiddleOf(AScene.Lines.at(n / 2));
  while (TControl* hit = AScene.Surface->ControlAtPos(p)) {
    if (!dynamic_cast<TzoBaseGrabHandle*>(hit)) throw std::runtime_error("no line of the scene can be pressed");
    hit->SetEnabled(false);
  }
  return p;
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

// Each read follows one change, in turn of the pen's alpha, the pen's width and the size (a
// resize step), each undone on its next turn.
void BM_ExtentCold(benchmark::State& AState) {
  TExtentScene scene(static_cast<Integer>(AState.range(0)));
  TzoGPResizeLine& line = *scene.Line;
  int turn = 0;
  for (auto _ : AState) {
    const bool undo = turn / 3 % 2 == 1;
    switch (turn++ % 3) {
      case 0: line.SetPenColor(undo ? 0xFF008000 : 0xFE008000); break;
      case 1: line.SetPenWidth(undo ? 3.0f : 4.0f); break;
      case 2: line.SetBounds(line.Left(), line.Top(), line.Width() + (undo ? -1 : 1), line.Height() + (undo ? -1 : 1)); break;
    }
    TRect r = line.ExtendRect();
    benchmark::DoNotOptimize(r);
  }
}

// Each read follows a change to the next look, some of whose sides the outline alone leaves
// unsure, so the rows that decide them are rendered.
void BM_ExtentColdAssorted(benchmark::State& AState) {
  TExtentScene scene(static_cast<Integer>(AState.range(0)));
  TzoGPResizeLine& line = *scene.Line;
  struct TLook {
    Single Pen;
    ARGB Color;
    bool StartArrow, EndArrow;
  };
  const TLook looks[] = {{1.0f, 0x01008000, false, false}, {1.5f, 0x80008000, true, false},
                         {3.0f, 0xFF008000, true, true}, {7.0f, 0x08008000, false, true}};
  std::size_t turn = 0;
  for (auto _ : AState) {
    const TLook& look = looks[turn++ % std::size(looks)];
    line.SetPenWidth(look.Pen);
    line.SetPenColor(look.Color);
    line.SetStartArrow(look.StartArrow);
    line.SetEndArrow(look.EndArrow);
    TRect r = line.ExtendRect();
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

// Presses at APress and moves 1 px to and fro, one move and its repaint per iteration. With
// APressed, that element must have taken the press.
void DragToAndFro(benchmark::State& AState, TPeerScene& AScene, TPoint APress,
                  const TzoBaseDragResize* APressed = nullptr) {
  AScene.Display->MouseDown(APress.X, APress.Y);
  TPeerScene::Pump();
  if (APressed && !APressed->Selected()) AState.SkipWithError("the press missed the peer's drag line");
  bool away = false;
  for (auto _ : AState) {
    AScene.Display->MouseMove(APress.X + ((away = !away) ? 1 : 0), APress.Y);
    TPeerScene::Pump();
  }
  // Back where it started, so that the next cell of this scene finds it in place.
  AScene.Display->MouseMove(APress.X, APress.Y);
  AScene.Display->MouseUp(APress.X, APress.Y);
  TPeerScene::Pump();
}

void BM_GroupDrag(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  SelectAll(scene);
  DragToAndFro(AState, scene, GroupDragPoint(scene));
}

void BM_Drag(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  DeselectAll(scene);
  const TPoint press = PeerDragPoint(scene);
  DragToAndFro(AState, scene, press, scene.Lines[scene.Lines.size() / 2]);
}

// Invalidates AWhat (the form or the surface) and repaints, once per iteration.
void RepaintAll(benchmark::State& AState, TControl* (*AWhat)(TPeerScene&)) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  DeselectAll(scene);
  for (auto _ : AState) {
    AWhat(scene)->Invalidate();
    TPeerScene::Pump();
  }
}

void BM_FullView(benchmark::State& AState) {
  RepaintAll(AState, [](TPeerScene& AScene) -> TControl* { return AScene.Form; });
}

void BM_RepaintSurface(benchmark::State& AState) {
  RepaintAll(AState, [](TPeerScene& AScene) -> TControl* { return AScene.Surface; });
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

// The same reversal element by element, as a host without the one-step command would: bringing
// the lines to the front from the second-front-most down.
void BM_RestackAllByFront(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  DeselectAll(scene);
  for (auto _ : AState) {
    for (Integer i = scene.Surface->CtrlList()->Count() - 2; i >= 0; --i) scene.Surface->BringToFrontCtrl(i);
    TPeerScene::Pump();
  }
}

void BM_BringToFront(benchmark::State& AState) {
  TPeerScene& scene = SceneOf(static_cast<int>(AState.range(0)));
  for (auto _ : AState) {
    scene.Surface->BringToFrontCtrl(0);
    TPeerScene::Pump();
  }
}

long MaxSceneSize() {
  const char* max = std::getenv("ZO_SCENE_MAX_N");
  return max && *max ? std::atol(max) : 10000;
}

// The sizes of AAll that ZO_SCENE_MAX_N allows, in milliseconds.
void AddSizes(benchmark::internal::Benchmark* ABenchmark, std::initializer_list<long> AAll) {
  for (const long n : AAll)
    if (n <= MaxSceneSize()) ABenchmark->Arg(n);
  ABenchmark->Unit(benchmark::kMillisecond);
}

void SceneSizes(benchmark::internal::Benchmark* ABenchmark) {
  AddSizes(ABenchmark, {1, 100, 1000, 2000, 10000, 100000});
}
void PlaceSizes(benchmark::internal::Benchmark* ABenchmark) { AddSizes(ABenchmark, {1000, 10000, 100000}); }
void RestackSizes(benchmark::internal::Benchmark* ABenchmark) { AddSizes(ABenchmark, {2000, 10000, 100000}); }

BENCHMARK(BM_ExtentWarm)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtentCold)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtentReference)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExtentColdAssorted)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Export)->Apply(SceneSizes);
BENCHMARK(BM_ArrowNudge)->Apply(SceneSizes);
BENCHMARK(BM_GroupDrag)->Apply(SceneSizes);
BENCHMARK(BM_Drag)->Apply(SceneSizes);
BENCHMARK(BM_FullView)->Apply(SceneSizes);
BENCHMARK(BM_RepaintSurface)->Apply(SceneSizes);
BENCHMARK(BM_SelectAll)->Apply(SceneSizes);
BENCHMARK(BM_BringToFront)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Place)->Apply(PlaceSizes)->Iterations(1);
BENCHMARK(BM_RestackAllByFront)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

// ---- placement and restacking, the surface's own share --------------------------------------
//
//   BM_PlaceHidden/N     -             BM_Place with the surface hidden until all N are placed, then
//                                      shown and painted once: placing without the pumps' painting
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
BENCHMARK(BM_RestackAll)->Apply(RestackSizes);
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
