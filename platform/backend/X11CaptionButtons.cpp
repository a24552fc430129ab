#include "backend/X11CaptionButtons.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(ZO_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <string>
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

// The name the running window manager gives itself, or empty.
std::string WindowManagerName(Display* ADisplay) {
  const Atom check = XInternAtom(ADisplay, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom name = XInternAtom(ADisplay, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(ADisplay, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(ADisplay, DefaultRootWindow(ADisplay), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) != Success || !data || count != 1) {
    if (data) XFree(data);
    return {};
  }
  const Window wm = *reinterpret_cast<Window*>(data);
  XFree(data);
  data = nullptr;
  std::string result;
  if (XGetWindowProperty(ADisplay, wm, name, 0, 64, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data && format == 8)
    result.assign(reinterpret_cast<char*>(data), count);
  if (data) XFree(data);
  return result;
}

// Openbox lets the Motif hints take no caption button away; of a normal window's kinds only a
// tool bar has neither minimise nor maximise there, and it keeps its title, close button, frame
// and focus. Openbox reads the type again when it changes, once it manages the window; it has
// taken it when the actions it allows (which it writes on the window) offer neither, and then
// nothing is written.
void AskOpenboxForNoButtons(Display* ADisplay, Window AWindow) {
  if (WindowManagerName(ADisplay) != "Openbox") return;
  const Atom allowed = XInternAtom(ADisplay, "_NET_WM_ALLOWED_ACTIONS", False);
  const Atom minimize = XInternAtom(ADisplay, "_NET_WM_ACTION_MINIMIZE", False);
  const Atom maximize = XInternAtom(ADisplay, "_NET_WM_ACTION_MAXIMIZE_HORZ", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool managed = false, offered = false;
  if (XGetWindowProperty(ADisplay, AWindow, allowed, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
          Success &&
      data && format == 32) {
    managed = true;
    const Atom* actions = reinterpret_cast<const Atom*>(data);
    for (unsigned long i = 0; i < count; ++i) offered = offered || actions[i] == minimize || actions[i] == maximize;
  }
  if (data) XFree(data);
  if (managed && !offered) return;
  const Atom property = XInternAtom(ADisplay, "_NET_WM_WINDOW_TYPE", False);
  Atom types[2] = {XInternAtom(ADisplay, "_NET_WM_WINDOW_TYPE_TOOLBAR", False),
                   XInternAtom(ADisplay, "_NET_WM_WINDOW_TYPE_NORMAL", False)};
  XChangeProperty(ADisplay, AWindow, property, XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char*>(types), 2);
}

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
  if (!AMinimizeBox && !AMaximizeBox) AskOpenboxForNoButtons(display, info.info.x11.window);
  XFlush(display);
}

#else

void ApplyCaptionButtons(SDL_Window*, bool, bool) {}

#endif

}  // namespace zo::backend
