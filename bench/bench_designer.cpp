// The designer's work between two events: after every batch of input it records a finished
// gesture as an undo step and brings the view, status bar and title up to date. A pointer move
// over empty space must not cost more with more lines on the surface: the printed ratios are the
// time per move (message loop and idle step) on 100 and 300 lines against 10, and against the
// bare message loop on 300 lines, all measured in this process.
//
// The designer's commands on the scene benchmark's lines, each with its repaint and idle step:
//   BM_Forward/N        Forward and Backward in turn on one line in the middle of the stack
//   BM_ToFront/N        To front and To back in turn with all N selected
//   BM_ToFrontHalf/N    the same with every other line selected, so half the lines move
//   BM_UndoDrag/N       undo of a drag of one line
//   BM_Duplicate/N      duplicate all N (the copies are undone outside the timing)
//   BM_OnAll/C/N        command C with all N selected, undone outside the timing: paste (of
//                       all N, copied beforehand), delete, the alignments, spreads and cascade
//   BM_UndoDelete/N     undo of deleting all N
//   BM_SelectAll/N      select all N, with nothing selected before
//   BM_DragAll/N        one step of dragging all N, beside BM_SceneGroupDrag/N, the scene
//                       benchmark's group drag on the bare surface in this process
//   BM_Open/N           open a document of N lines
#include <benchmark/benchmark.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <unistd.h>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/Forms.h>
#include "DesignerForm.h"
#include "DocumentFile.h"
#include "PeerScene.h"
#include "RatioReporter.h"
#include "SurfaceState.h"

using namespace zo;
using namespace zo::designer;

namespace {

// ACount lines of 60 x 30 in rows of AColumns, AStep pixels apart.
TDrawing GridDrawing(int ACount, int AColumns, Integer AStep) {
  TDrawing drawing;
  for (int i = 0; i < ACount; ++i) {
    TLineState s;
    s.Left = 20 + (i % AColumns) * AStep;
    s.Top = 20 + (i / AColumns) * AStep;
    s.Width = 60;
    s.Height = 30;
    s.EndArrow = i % 2 == 0;
    drawing.Lines.push_back(s);
  }
  return drawing;
}

class TDesignerScene {
 public:
  explicit TDesignerScene(int ACount) {
    auto display = std::make_unique<backend::HeadlessWindowSystem>();
    Display = display.get();
    Application->SetWindowSystem(std::move(display));
    Form = new TDesignerForm(nullptr);
    Form->Show();
    ApplyDrawing(*Form->Surface(), Form, GridDrawing(ACount, 40, 20));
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

// The scene benchmark's lines as a drawing.
TDrawing SceneDrawing(int ACount) {
  TDrawing drawing;
  for (const TPeerLine& l : PeerPlacement(ACount)) {
    TLineState s;
    s.Left = std::min(l.X1, l.X2);
    s.Top = std::min(l.Y1, l.Y2);
    s.Width = std::abs(l.X2 - l.X1);
    s.Height = std::abs(l.Y2 - l.Y1);
    s.FlipX = l.X2 < l.X1;
    s.FlipY = l.Y2 < l.Y1;
    s.PenColor = 0xFF008000;
    s.StartArrow = true;
    s.EndArrow = false;
    drawing.Lines.push_back(s);
  }
  return drawing;
}

// The designer showing the scene's lines, opened as a document would be.
class TCommandScene : public TDesignerScene {
 public:
  explicit TCommandScene(int ACount) : TDesignerScene(0) {
    Path = (std::filesystem::temp_directory_path() / ("zo-bench-designer-" + std::to_string(::getpid()) + ".json")).string();
    SaveDrawing(Path, SceneDrawing(ACount));
    Form->OpenFile(Path);
    Pump();
  }
  ~TCommandScene() { std::filesystem::remove(Path); }

  void Pump() {
    Application->ProcessMessages();
    Form->Idle();
    Application->ProcessMessages();
  }
  void Run(const char* ACommand) {
    Form->Execute(ACommand);
    Pump();
  }
  void SelectOnly(const std::function<bool(int)>& AWanted) {
    TzoCtrlList& list = *Form->Surface()->CtrlList();
    for (int i = 0; i < list.Count(); ++i) list.Items(i)->SetSelected(AWanted(i));
    Pump();
  }
  // The middle of a line from the middle of the stack on, inside the view, where a press reaches
  // what AWanted accepts; in the form's client coordinates.
  TPoint PressPoint(const std::function<bool(TControl*)>& AWanted) {
    TzoCtrlList& list = *Form->Surface()->CtrlList();
    const TPoint o = Form->Surface()->FormOrigin();
    const TRect view = Form->VisibleArea();
    const int n = list.Count();
    for (int k = 0; k < n; ++k) {
      const TzoBaseDragResize* e = list.Items((n / 2 + k) % n);
      const TPoint p{e->Left() + e->Width() / 2, e->Top() + e->Height() / 2};
      if (p.X < view.Right && p.Y < view.Bottom && AWanted(Form->Surface()->ControlAtPos(p))) return {o.X + p.X, o.Y + p.Y};
    }
    throw std::runtime_error("no line of the scene can be pressed");
  }

  std::string Path;
};

void BM_Forward(benchmark::State& AState) {
  TCommandScene scene(static_cast<int>(AState.range(0)));
  const int middle = static_cast<int>(AState.range(0)) / 2;
  scene.SelectOnly([&](int i) { return i == middle; });
  bool forward = false;
  for (auto _ : AState) scene.Run((forward = !forward) ? "forward" : "backward");
}

void ToFront(benchmark::State& AState, const std::function<bool(int)>& ASelected) {
  TCommandScene scene(static_cast<int>(AState.range(0)));
  scene.SelectOnly(ASelected);
  bool front = false;
  for (auto _ : AState) scene.Run((front = !front) ? "front" : "back");
}

void BM_ToFront(benchmark::State& AState) { ToFront(AState, [](int) { return true; }); }
void BM_ToFrontHalf(benchmark::State& AState) { ToFront(AState, [](int i) { return i % 2 == 0; }); }

void BM_UndoDrag(benchmark::State& AState) {
  TCommandScene scene(static_cast<int>(AState.range(0)));
  scene.SelectOnly([](int) { return false; });
  const TPoint p = scene.PressPoint([](TControl* AHit) { return dynamic_cast<TzoGPResizeLine*>(AHit) != nullptr; });
  for (auto _ : AState) {
    AState.PauseTiming();
    scene.Display->MouseDown(p.X, p.Y);
    scene.Pump();
    scene.Display->MouseMove(p.X + 5, p.Y + 3);
    scene.Pump();
    scene.Display->MouseUp(p.X + 5, p.Y + 3);
    scene.Pump();
    AState.ResumeTiming();
    scene.Run("undo");
  }
}

// Apart so that a profiler can collect only the timed command (callgrind --toggle-collect).
[[gnu::noinline]] void RunTimed(TCommandScene& AScene, const char* ACommand) { AScene.Run(ACommand); }

// ACommand timed on the scene's lines, the commands of ABefore and AAfter around it untimed;
// all the lines are on the clipboard.
void TimeCommand(benchmark::State& AState, std::initializer_list<const char*> ABefore, const char* ACommand,
                 std::initializer_list<const char*> AAfter) {
  TCommandScene scene(static_cast<int>(AState.range(0)));
  scene.Run("selectall");
  scene.Run("copy");
  for (auto _ : AState) {
    AState.PauseTiming();
    for (const char* command : ABefore) scene.Run(command);
    AState.ResumeTiming();
    RunTimed(scene, ACommand);
    AState.PauseTiming();
    for (const char* command : AAfter) scene.Run(command);
    AState.ResumeTiming();
  }
}

void BM_Duplicate(benchmark::State& AState) { TimeCommand(AState, {"selectall"}, "duplicate", {"undo"}); }
void BM_OnAll(benchmark::State& AState, const char* ACommand) { TimeCommand(AState, {"selectall"}, ACommand, {"undo"}); }
void BM_UndoDelete(benchmark::State& AState) { TimeCommand(AState, {"selectall", "delete"}, "undo", {}); }
void BM_SelectAll(benchmark::State& AState) { TimeCommand(AState, {"deselect"}, "selectall", {}); }

void BM_DragAll(benchmark::State& AState) {
  TCommandScene scene(static_cast<int>(AState.range(0)));
  scene.Run("selectall");
  const TPoint p = scene.PressPoint([](TControl* AHit) { return AHit == nullptr; });
  scene.Display->MouseDown(p.X, p.Y);
  scene.Pump();
  bool away = false;
  for (auto _ : AState) {
    scene.Display->MouseMove(p.X + ((away = !away) ? 1 : 0), p.Y);
    scene.Pump();
  }
  scene.Display->MouseUp(p.X, p.Y);
  scene.Pump();
}

void BM_SceneGroupDrag(benchmark::State& AState) {
  TPeerScene scene;
  scene.Surface->SetVisible(false);
  scene.AddLines(PeerPlacement(static_cast<int>(AState.range(0))));
  scene.Surface->SetVisible(true);
  TPeerScene::Pump();
  scene.Surface->SelectAllCtrls();
  TPeerScene::Pump();
  const size_t n = scene.Lines.size();
  TPoint p{};
  for (size_t k = 0; k < n; ++k) {
    const TzoGPResizeLine* line = scene.Lines[(n / 2 + k) % n];
    p = {line->Left() + line->Width() / 2, line->Top() + line->Height() / 2};
    if (!scene.Surface->ControlAtPos(p)) break;
  }
  scene.Display->MouseDown(p.X, p.Y);
  TPeerScene::Pump();
  bool away = false;
  for (auto _ : AState) {
    scene.Display->MouseMove(p.X + ((away = !away) ? 1 : 0), p.Y);
    TPeerScene::Pump();
  }
  scene.Display->MouseUp(p.X, p.Y);
  TPeerScene::Pump();
}

void BM_Open(benchmark::State& AState) {
  const int n = static_cast<int>(AState.range(0));
  TCommandScene scene(0);
  const std::string path = scene.Path + ".open";
  SaveDrawing(path, GridDrawing(n, 200, 9));
  for (auto _ : AState) {
    scene.Form->OpenFile(path);
    scene.Pump();
  }
  if (scene.Form->Surface()->CtrlList()->Count() != n) AState.SkipWithError("the document did not open whole");
  std::filesystem::remove(path);
}

BENCHMARK(BM_Forward)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToFront)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ToFrontHalf)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDrag)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Duplicate)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoDelete)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAll)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, paste, "paste")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, delete, "delete")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, alignleft, "alignleft")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, alignright, "alignright")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, aligntop, "aligntop")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, alignbottom, "alignbottom")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, aligncentre, "aligncentre")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, alignmiddle, "alignmiddle")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, distributeh, "distributeh")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, distributev, "distributev")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_OnAll, cascade, "cascade")->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DragAll)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneGroupDrag)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Arg(3000)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::uintptr_t token = 0;
  GdiplusStartupInput input;
  GdiplusStartup(token, &input, nullptr);
  const int code = RunWithRatios(argc, argv,
                                 {{"BM_HoverWithIdle/100", "BM_HoverWithIdle/10"},
                                  {"BM_HoverWithIdle/300", "BM_HoverWithIdle/10"},
                                  {"BM_HoverWithIdle/300", "BM_HoverLoopOnly/300"},
                                  {"BM_DragAll/2000", "BM_SceneGroupDrag/2000"},
                                  {"BM_Open/100000/iterations:1", "BM_Open/10000/iterations:1"}});
  GdiplusShutdown(token);
  return code;
}
