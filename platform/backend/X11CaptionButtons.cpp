#include "backend/X11CaptionButtons.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(ZO_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace zo::backend {

#if defined(ZO_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)

namespace {

// The Motif hints: which functions the window offers and which decorations it shows.
constexpr long HintsFunctions = 1L << 0, HintsDecorations = 1L << 1;
constexpr long FuncResize = 1L << 1, FuncMove = 1L << 2, FuncMinimize = 1L << 3, FuncMaximize = 1L << 4,
               FuncClose = 1L << 5;
constexpr long DecorBorder = 1L << 1, DecorResizeHandle = 1L << 2, DecorTitle = 1L << 3, DecorMenu = 1L << 4,
               DecorMinimize = 1L << 5, DecorMaximize = 1L << 6;

}  // namespace

void ApplyCaptionButtons(SDL_Window* AWindow, bool AMinimizeBox, bool AMaximizeBox) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(AWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
  long functions = FuncResize | FuncMove | FuncClose;
  long decorations = DecorBorder | DecorResizeHandle | DecorTitle | DecorMenu;
  if (AMinimizeBox) {
    functions |= FuncMinimize;
    decorations |= DecorMinimize;
  }
  if (AMaximizeBox) {
    functions |= FuncMaximize;
    decorations |= DecorMaximize;
  }
  long hints[5] = {HintsFunctions | HintsDecorations, functions, decorations, 0, 0};
  Display* display = info.info.x11.display;
  const Atom property = XInternAtom(display, "_MOTIF_WM_HINTS", False);
  XChangeProperty(display, info.info.x11.window, property, property, 32, PropModeReplace,
                  reinterpret_cast<unsigned char*>(hints), 5);
  XFlush(display);
}

#else

void ApplyCaptionButtons(SDL_Window*, bool, bool) {}

#endif

}  // namespace zo::backend
