// Several surfaces in one program, as a host builds them against the installed package: two in
// one Qt window (offscreen), two in two SDL windows (dummy driver). A drag on each surface moves
// its line and changes its frame, and leaves every other surface and frame as it was.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <zo/components/zoGPResizeLine.h>

#ifdef WITH_QT
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <zo/qt/SurfaceWidget.h>
#endif
#ifdef WITH_SDL
#include <SDL.h>

#include <zo/sdl/SdlHost.h>
#endif

namespace {

// Puts several surfaces into one process and proves that input to one leaves the others alone.
// Each toolkit's setup adds a probe per surface and one function to the list of turns; the drag
// loop then works on probes alone and knows nothing of Qt or SDL. For each probe it records all
// frames and line positions, drags one line and compares everything. Failures are counted, not
// thrown, and main turns the count into the exit code. This enum is the toolkit-neutral step that
// each probe translates into its host's event.
enum class Phase { Press, Move, Release };

// One surface under test: its window's frame, its line, and how its host delivers a pointer event.
struct Probe {
  std::string Name;
  zo::TzoGPResizeLine* Line;
  // Called afresh for each frame instead of storing the frame, since a frame is only a view of
  // pixels that later painting changes.
  std::function<zo::backend::EmbeddedWindow*()> Window;
  std::function<void(Phase, int, int)> Pointer;
};

zo::TzoGPResizeLine* AddLine(zo::TForm* AForm, zo::TzoContainerPanel* ASurface) {
  auto* line = new zo::TzoGPResizeLine(AForm);
  line->SetParent(ASurface);
  // The bounds span 20 to 120 by 20 to 70, so their middle is (70, 45), the point at which
  // DragEach presses. Change both together.
  line->SetBounds(20, 20, 100, 50);
  line->SetPenWidth(8.0f);
  line->SetPenColor(0xFF008000);
  return line;
}

std::vector<unsigned char> FrameBytes(const Probe& AProbe) {
  const zo::backend::FrameView f = AProbe.Window()->Frame();
  // Copies the bytes, as a view kept from before the drag could show the later pixels. Stride is
  // the length of a row in bytes, so the copy takes in whatever padding a row has.
  return {f.Pixels, f.Pixels + static_cast<std::size_t>(f.Height) * f.Stride};
}

// Shared by setup and drags: main skips the drags if setup has already failed, and reads the count
// again at the end.
int failures = 0;
void Check(bool AOk, const std::string& AWhat) {
  if (AOk) return;
  std::fprintf(stderr, "FAIL: %s\n", AWhat.c_str());
  ++failures;
}

// Drags each probe's line by 30 pixels in turn; ATurn runs the hosts' loops once.
void DragEach(std::vector<Probe>& AProbes, const std::function<void()>& ATurn) {
  // One turn before the first snapshot lets the hosts paint their new lines; otherwise that first
  // painting would count as a change made by the drag.
  ATurn();
  for (Probe& dragged : AProbes) {
    std::vector<std::vector<unsigned char>> before;
    std::vector<int> lefts;
    // All surfaces are recorded anew before each drag, so the changes of earlier drags are part of
    // the starting state.
    for (const Probe& p : AProbes) {
      before.push_back(FrameBytes(p));
      lefts.push_back(p.Line->Left());
    }
    // Each line is dragged only in its own turn, so it still lies at its first place and the press
    // hits its middle.
    dragged.Pointer(Phase::Press, 70, 45);
    ATurn();
    for (int step = 1; step <= 3; ++step) {
      // The moves reach x = 80, 90 and 100, which makes 30 pixels in all; the release repeats the
      // last point and adds nothing.
      dragged.Pointer(Phase::Move, 70 + 10 * step, 45);
      ATurn();
    }
    dragged.Pointer(Phase::Release, 100, 45);
    ATurn();
    for (std::size_t i = 0; i < AProbes.size(); ++i) {
      const Probe& p = AProbes[i];
      // Both references point into the same vector, so equal addresses mean the same surface.
      const bool moved = &p == &dragged;
      const std::string what = "a drag on " + dragged.Name + ": " + p.Name;
      Check(p.Line->Left() == lefts[i] + (moved ? 30 : 0), what + (moved ? " moved its line" : " kept its line"));
      // One comparison covers both directions: the dragged surface's bytes must differ, and the
      // others' must be identical.
      Check((FrameBytes(p) != before[i]) == moved, what + (moved ? " changed its frame" : " kept its frame"));
    }
  }
}

// The hosts' loops, each run once a turn.
std::vector<std::function<void()>> turns;

#ifdef WITH_QT
void QtSurfaces(QWidget& AWindow, std::vector<Probe>& AProbes) {
  for (int i = 0; i < 2; ++i) {
    // The window is the parent and deletes the widget, so the raw pointer that the lambdas capture
    // is good only while the window lives.
    auto* widget = new zo::qt::SurfaceWidget(&AWindow);
    widget->setGeometry(200 * i, 0, 200, 160);
    AProbes.push_back({"Qt widget " + std::to_string(i + 1), AddLine(widget->Form(), widget->Surface()),
                       [widget] { return widget->Window(); }, [widget](Phase APhase, int X, int Y) {
                         const QEvent::Type type = APhase == Phase::Press  ? QEvent::MouseButtonPress
                                                   : APhase == Phase::Move ? QEvent::MouseMove
                                                                           : QEvent::MouseButtonRelease;
                         // Qt reports the buttons held after the event, so a release has none
                         // left. A move, in turn, names no button as its cause but keeps the left
                         // one held.
                         const Qt::MouseButtons held = APhase == Phase::Release ? Qt::NoButton : Qt::LeftButton;
                         QMouseEvent event(type, QPointF(X, Y), QPointF(widget->mapToGlobal(QPoint(X, Y))),
                                           APhase == Phase::Move ? Qt::NoButton : Qt::LeftButton, held,
                                           Qt::NoModifier);
                         QApplication::sendEvent(widget, &event);
                       }});
  }
  AWindow.resize(400, 160);
  AWindow.show();
  // Lets Qt deal with the resize and show events before the frames are measured.
  QApplication::processEvents();
  // Each frame has the widget's device pixels (QT_SCALE_FACTOR=2 makes them twice as many).
  for (QObject* child : AWindow.children()) {
    auto* widget = qobject_cast<zo::qt::SurfaceWidget*>(child);
    if (!widget) continue;
    const double ratio = widget->devicePixelRatioF();
    const zo::backend::FrameView frame = widget->Window()->Frame();
    // The width is rounded up so that a fractional ratio still covers the whole widget: 200 units
    // give 400 pixels at ratio 2.
    Check(frame.Scale == ratio && frame.Width == static_cast<int>(std::ceil(widget->width() * ratio)),
          "a Qt widget's frame has its device pixels: " + std::to_string(frame.Width) + " wide at " +
              std::to_string(frame.Scale) + " for " + std::to_string(widget->width()) + " at " + std::to_string(ratio));
  }
  turns.push_back([] { QApplication::processEvents(); });
}
#endif

#ifdef WITH_SDL
struct SdlWindows {
  std::vector<SDL_Window*> Windows;
  std::vector<std::unique_ptr<zo::sdl::SdlHost>> Hosts;
  ~SdlWindows() {
    // The hosts were built on these windows, so they have to go before the windows are destroyed.
    Hosts.clear();
    for (SDL_Window* w : Windows) SDL_DestroyWindow(w);
  }
  // Every event goes to every host, as one loop of the program hands it out.
  void Give(const SDL_Event& AEvent) {
    // A host gets the other window's events too and has to tell them apart by the window's id; the
    // checks for an unchanged frame depend on that.
    for (auto& host : Hosts) host->HandleEvent(AEvent);
  }
};

void SdlSurfaces(SdlWindows& ASdl, std::vector<Probe>& AProbes) {
  for (int i = 0; i < 2; ++i) {
    ASdl.Windows.push_back(SDL_CreateWindow("two surfaces", 0, 0, 240 + 40 * i, 180, 0));
    if (!ASdl.Windows.back()) {
      Check(false, std::string("SDL_CreateWindow: ") + SDL_GetError());
      // The counted failure makes main skip the drags, so the incomplete list of probes is not
      // used.
      return;
    }
    ASdl.Hosts.push_back(std::make_unique<zo::sdl::SdlHost>(ASdl.Windows.back()));
  }
  for (int i = 0; i < 2; ++i) {
    // The host is held by a unique_ptr, so its address stays the same when the vector grows.
    zo::sdl::SdlHost* host = ASdl.Hosts[i].get();
    const Uint32 id = SDL_GetWindowID(ASdl.Windows[i]);
    AProbes.push_back({"SDL window " + std::to_string(i + 1), AddLine(host->Form(), host->Surface()),
                       [host] { return host->Window(); }, [id, &ASdl](Phase APhase, int X, int Y) {
                         SDL_Event e{};
                         if (APhase == Phase::Move) {
                           e.type = SDL_MOUSEMOTION;
                           // The window's id is what ties the event to one surface. The relative
                           // motion stays 0, so a host has to work from the absolute position.
                           e.motion = {SDL_MOUSEMOTION, 0, id, 0, SDL_BUTTON_LMASK, X, Y, 0, 0};
                         } else {
                           e.type = APhase == Phase::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                           e.button = {e.type, 0, id, 0, SDL_BUTTON_LEFT, 0, 1, 0, X, Y};
                           e.button.state = APhase == Phase::Press ? SDL_PRESSED : SDL_RELEASED;
                         }
                         // Handed over directly instead of through SDL's queue, so the hosts have
                         // seen the event before the next turn begins.
                         ASdl.Give(e);
                       }});
  }
  // Queued events are handled before the hosts present, so a turn ends with their effects shown.
  turns.push_back([&ASdl] {
    SDL_Event e;
    while (SDL_PollEvent(&e)) ASdl.Give(e);
    for (auto& host : ASdl.Hosts) host->Present();
  });
}
#endif

}  // namespace

// All four surfaces live at once, in both toolkits.
int main(int argc, char** argv) {
  std::vector<Probe> probes;
#ifdef WITH_QT
  // The last argument, 0, keeps a platform chosen by the caller. Qt reads the variable while the
  // application object is built, so this has to come first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  QWidget window;
  QtSurfaces(window, probes);
#endif
#ifdef WITH_SDL
  // SDL picks its driver in SDL_Init, so the variable has to be set before it; a driver the caller
  // has set wins here too.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "FAIL: SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SdlWindows sdl;
  SdlSurfaces(sdl, probes);
#endif
  (void)argc;
  (void)argv;
  // After a failed setup the drags would only add misleading failures, so the run goes straight to
  // the exit code.
  if (!failures)
    DragEach(probes, [] {
      for (const auto& turn : turns) turn();
    });
  std::printf("%zu surfaces\n", probes.size());
  if (failures) return 1;
  std::puts("PASS: each surface's drag changed its own frame only");
  return 0;
}
