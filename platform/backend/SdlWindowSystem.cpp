#include <zo/backend/SdlWindowSystem.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>
#include "backend/SdlInput.h"
#include "backend/X11CaptionButtons.h"

namespace zo::backend {

namespace {

Exception NoDisplay(std::string AReason) {
  std::replace(AReason.begin(), AReason.end(), '\n', ' ');
  std::replace(AReason.begin(), AReason.end(), '\r', ' ');
  return Exception(std::string("No display available") + (AReason.empty() ? "" : " (" + AReason + ")") +
                   ": run zo-demo under an X11 or Wayland display (for example with xvfb-run), "
                   "or use --headless --screenshot FILE");
}

bool EnvSet(const char* AName) {
  const char* V = std::getenv(AName);
  return V && *V;
}

class SdlWindowSystem : public IWindowSystem {
 public:
  SdlWindowSystem();
  ~SdlWindowSystem() override;

  Integer ScreenWidth() const override { return DesktopMode().w; }
  Integer ScreenHeight() const override { return DesktopMode().h; }
  void CreateWindow(const WindowOptions& AOptions) override;
  void DestroyWindow() override;
  bool HasWindow() const override { return FWindow != nullptr; }
  void SetTitle(const std::string& ATitle) override;
  TPoint ClientOrigin() const override;
  void Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) override;
  bool PollEvent(Event& AEvent) override;
  void WaitEvent(int ATimeoutMs) override;
  void Wake() override;
  void SetCursor(CursorId ACursor) override;
  void ConfineCursor(const TRect* AScreenRect) override;
  void CapturePointer(bool ACapture) override;
  void ShowMessageBox(const std::string& ATitle, const std::string& AText) override;
  void SetClipboardText(const std::string& AText) override;
  std::string ClipboardText() override;
  bool HasClipboardText() override { return SDL_HasClipboardText() == SDL_TRUE; }

 private:
  enum class Taken { Nothing, Event, Wake };
  Taken Translate(const SDL_Event& AIn, Event& AOut);
  void FillMouse(Event& AOut, EventKind AKind, Sint32 X, Sint32 Y);
  void ApplyConfinement();
  SDL_DisplayMode DesktopMode() const;

  SDL_Window* FWindow = nullptr;
  WindowOptions FOptions;
  Uint32 FWakeType = SDL_USEREVENT;
  std::optional<Event> FPending;  // taken by WaitEvent, handed out by the next PollEvent
  Uint32 FButtons = 0;            // held buttons as of the last event translated
  TPoint FPointer;
  std::optional<TRect> FConfinement;  // screen coordinates
  std::map<CursorShape, SDL_Cursor*> FCursors;
  std::optional<CursorShape> FShape;
  bool FSurfaceFilled = false;    // the window surface holds a presented picture
  bool FCaptionButtonsPending = false;
  Uint64 FCaptionButtonsDeadline = 0;
  void RetryCaptionButtons();
};

SdlWindowSystem::SdlWindowSystem() {
  // With neither variable set SDL would probe other drivers (a console's KMS) or fail with a
  // message about the first driver it tried; say plainly what is missing instead.
  if (!EnvSet("SDL_VIDEODRIVER") && !EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY"))
    throw NoDisplay("");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");  // closing the window sends Close once
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // The frames are drawn by the CPU and shown by their dirty rectangles: the window system's own
  // framebuffer (XShm on X11) takes just those, while SDL's texture framebuffer uploads and
  // renders the whole window at every present, which without a GPU (Xvfb, llvmpipe) costs most
  // of a pointer move. SDL_FRAMEBUFFER_ACCELERATION in the environment still decides.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
  const Uint32 Type = SDL_RegisterEvents(1);
  if (Type != static_cast<Uint32>(-1)) FWakeType = Type;
}

SdlWindowSystem::~SdlWindowSystem() {
  DestroyWindow();
  for (auto& [Shape, Cursor] : FCursors) SDL_FreeCursor(Cursor);
  SDL_Quit();
}

SDL_DisplayMode SdlWindowSystem::DesktopMode() const {
  SDL_DisplayMode Mode{};
  const int Index = FWindow ? std::max(0, SDL_GetWindowDisplayIndex(FWindow)) : 0;
  if (SDL_GetDesktopDisplayMode(Index, &Mode) != 0 || Mode.w <= 0 || Mode.h <= 0) {
    Mode.w = 1920;  // no mode known: assume the headless screen
    Mode.h = 1080;
  }
  return Mode;
}

void SdlWindowSystem::CreateWindow(const WindowOptions& AOptions) {
  CheckClientSize(AOptions.ClientWidth, AOptions.ClientHeight);
  DestroyWindow();
  FOptions = AOptions;
  // Mapped only once its smallest size is set, so the window manager reads that with the rest.
  Uint32 Flags = SDL_WINDOW_HIDDEN;
  if (AOptions.Resizable) Flags |= SDL_WINDOW_RESIZABLE;
  FWindow = SDL_CreateWindow(AOptions.Title.c_str(), AOptions.Left, AOptions.Top,
                             AOptions.ClientWidth, AOptions.ClientHeight, Flags);
  if (!FWindow) throw NoDisplay(SDL_GetError());
  if (AOptions.MinClientWidth > 0 || AOptions.MinClientHeight > 0)
    SDL_SetWindowMinimumSize(FWindow, std::max<int>(AOptions.MinClientWidth, 1), std::max<int>(AOptions.MinClientHeight, 1));
  SDL_ShowWindow(FWindow);
  // SDL writes its own window-manager hints while it maps the window; ours follow, at the
  // presents and while waiting for events, until the window manager has taken them.
  FCaptionButtonsPending = true;
  FCaptionButtonsDeadline = SDL_GetTicks64() + 5000;
  SDL_StartTextInput();  // keys arrive as key events, typed characters as text as well
  int X = 0, Y = 0;
  FButtons = SDL_GetMouseState(&X, &Y);
  FPointer = {X, Y};
  FSurfaceFilled = false;
  ApplyConfinement();
}

void SdlWindowSystem::DestroyWindow() {
  if (!FWindow) return;
  SDL_CaptureMouse(SDL_FALSE);
  SDL_DestroyWindow(FWindow);
  FWindow = nullptr;
  FPending.reset();
  FConfinement.reset();
}

void SdlWindowSystem::SetTitle(const std::string& ATitle) {
  FOptions.Title = ATitle;
  if (FWindow) SDL_SetWindowTitle(FWindow, ATitle.c_str());
}

TPoint SdlWindowSystem::ClientOrigin() const {
  if (!FWindow) return {FOptions.Left, FOptions.Top};
  int X = 0, Y = 0;
  SDL_GetWindowPosition(FWindow, &X, &Y);
  return {X, Y};
}

void SdlWindowSystem::Present(const FrameView& AFrame, const std::vector<TRect>& ADirty) {
  if (!FWindow || !AFrame.Pixels || ADirty.empty()) return;
  // Asked for anew each time: SDL replaces the surface after a resize.
  SDL_Surface* Surface = SDL_GetWindowSurface(FWindow);
  if (!Surface) return;
  const int W = std::min(AFrame.Width, Surface->w), H = std::min(AFrame.Height, Surface->h);
  std::vector<SDL_Rect> Rects;
  Rects.reserve(ADirty.size());
  if (SDL_MUSTLOCK(Surface) && SDL_LockSurface(Surface) != 0) return;
  const int Bpp = Surface->format->BytesPerPixel;
  for (const TRect& R : ADirty) {
    const int L = std::max(R.Left, 0), T = std::max(R.Top, 0);
    const int Rt = std::min(R.Right, W), B = std::min(R.Bottom, H);
    if (Rt <= L || B <= T) continue;
    // The back buffer is opaque, so premultiplied and straight pixels agree.
    const auto* Src = AFrame.Pixels + static_cast<std::ptrdiff_t>(T) * AFrame.Stride + L * 4;
    auto* Dst = static_cast<Uint8*>(Surface->pixels) + static_cast<std::ptrdiff_t>(T) * Surface->pitch + L * Bpp;
    if (SDL_ConvertPixels(Rt - L, B - T, SDL_PIXELFORMAT_ARGB8888, Src, AFrame.Stride,
                          Surface->format->format, Dst, Surface->pitch) == 0)
      Rects.push_back({L, T, Rt - L, B - T});
  }
  if (SDL_MUSTLOCK(Surface)) SDL_UnlockSurface(Surface);
  if (!Rects.empty()) {
    SDL_UpdateWindowSurfaceRects(FWindow, Rects.data(), static_cast<int>(Rects.size()));
    FSurfaceFilled = true;
  }
  RetryCaptionButtons();
}

void SdlWindowSystem::RetryCaptionButtons() {
  if (!FCaptionButtonsPending || !FWindow) return;
  // Asked until the deadline even once taken: while SDL finishes mapping the window the window
  // manager may read the window's type anew and give the buttons back.
  ApplyCaptionButtons(FWindow, FOptions.MinimizeBox, FOptions.MaximizeBox);
  FCaptionButtonsPending = SDL_GetTicks64() < FCaptionButtonsDeadline;
}

void SdlWindowSystem::FillMouse(Event& AOut, EventKind AKind, Sint32 X, Sint32 Y) {
  FPointer = {X, Y};
  AOut.Kind = AKind;
  AOut.X = X;
  AOut.Y = Y;
  AOut.Mods = SdlModifiers(static_cast<Uint16>(SDL_GetModState()));
}

SdlWindowSystem::Taken SdlWindowSystem::Translate(const SDL_Event& AIn, Event& AOut) {
  AOut = Event{};
  switch (AIn.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const Uint8 B = AIn.button.button;
      if (B == SDL_BUTTON_LEFT) AOut.Button = MouseButton::Left;
      else if (B == SDL_BUTTON_RIGHT) AOut.Button = MouseButton::Right;
      else if (B == SDL_BUTTON_MIDDLE) AOut.Button = MouseButton::Middle;
      else return Taken::Nothing;
      const bool Down = AIn.type == SDL_MOUSEBUTTONDOWN;
      FButtons = Down ? FButtons | SDL_BUTTON(B) : FButtons & ~SDL_BUTTON(B);
      FillMouse(AOut, Down ? EventKind::MouseDown : EventKind::MouseUp, AIn.button.x, AIn.button.y);
      break;
    }
    case SDL_MOUSEMOTION:
      FButtons = AIn.motion.state;
      FillMouse(AOut, EventKind::MouseMove, AIn.motion.x, AIn.motion.y);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      AOut.Key = SdlVirtualKey(AIn.key.keysym.sym);
      if (AOut.Key == 0) return Taken::Nothing;
      AOut.Kind = AIn.type == SDL_KEYDOWN ? EventKind::KeyDown : EventKind::KeyUp;
      AOut.Mods = SdlModifiers(AIn.key.keysym.mod);
      AOut.X = FPointer.X;
      AOut.Y = FPointer.Y;
      break;
    case SDL_MOUSEWHEEL: {
      const Sint32 Delta = AIn.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -AIn.wheel.y : AIn.wheel.y;
      if (Delta == 0) return Taken::Nothing;
      FillMouse(AOut, EventKind::MouseWheel, FPointer.X, FPointer.Y);
      AOut.WheelDelta = Delta;
      break;
    }
    case SDL_TEXTINPUT:
      AOut.Kind = EventKind::Text;
      AOut.Text = AIn.text.text;
      AOut.Mods = SdlModifiers(static_cast<Uint16>(SDL_GetModState()));
      AOut.X = FPointer.X;
      AOut.Y = FPointer.Y;
      break;
    case SDL_WINDOWEVENT:
      switch (AIn.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          FSurfaceFilled = false;
          AOut.Kind = EventKind::Resize;
          AOut.Width = AIn.window.data1;
          AOut.Height = AIn.window.data2;
          FOptions.ClientWidth = AOut.Width;
          FOptions.ClientHeight = AOut.Height;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // The surface still holds the last picture; show it at once, then let the form repaint.
          if (FSurfaceFilled && FWindow) SDL_UpdateWindowSurface(FWindow);
          AOut.Kind = EventKind::Expose;
          break;
        case SDL_WINDOWEVENT_CLOSE:
          AOut.Kind = EventKind::Close;
          break;
        case SDL_WINDOWEVENT_MOVED:
          ApplyConfinement();  // the confinement stays put on the screen
          return Taken::Nothing;
        default:
          return Taken::Nothing;
      }
      break;
    case SDL_QUIT:
      AOut.Kind = EventKind::Close;
      break;
    case SDL_DROPFILE:
      if (!AIn.drop.file) return Taken::Nothing;
      AOut.Kind = EventKind::DropFile;
      AOut.Text = AIn.drop.file;
      SDL_free(AIn.drop.file);
      AOut.X = FPointer.X;
      AOut.Y = FPointer.Y;
      break;
    default:
      return AIn.type == FWakeType ? Taken::Wake : Taken::Nothing;
  }
  AOut.LeftDown = (FButtons & SDL_BUTTON_LMASK) != 0;
  AOut.RightDown = (FButtons & SDL_BUTTON_RMASK) != 0;
  AOut.MiddleDown = (FButtons & SDL_BUTTON_MMASK) != 0;
  return Taken::Event;
}

bool SdlWindowSystem::PollEvent(Event& AEvent) {
  if (FPending) {
    AEvent = *FPending;
    FPending.reset();
    return true;
  }
  SDL_Event E;
  while (SDL_PollEvent(&E))
    if (Translate(E, AEvent) == Taken::Event) return true;
  return false;
}

void SdlWindowSystem::WaitEvent(int ATimeoutMs) {
  if (FPending) return;
  const Uint64 Deadline = SDL_GetTicks64() + static_cast<Uint64>(std::max(ATimeoutMs, 0));
  for (;;) {
    RetryCaptionButtons();
    int Wait = -1;
    if (ATimeoutMs >= 0) {
      const Uint64 Now = SDL_GetTicks64();
      Wait = Now >= Deadline ? 0 : static_cast<int>(Deadline - Now);
    }
    // An idle window presents nothing, so the caption buttons are asked for again meanwhile.
    const bool Retrying = FCaptionButtonsPending;
    if (Retrying) Wait = Wait < 0 ? 50 : std::min(Wait, 50);
    SDL_Event E;
    if (!(Wait < 0 ? SDL_WaitEvent(&E) : SDL_WaitEventTimeout(&E, Wait))) {
      if (Retrying && (ATimeoutMs < 0 || SDL_GetTicks64() < Deadline)) continue;
      return;
    }
    // Events we do not report are dropped here so they do not end the wait.
    Event Out;
    switch (Translate(E, Out)) {
      case Taken::Event: FPending = Out; return;
      case Taken::Wake: return;
      case Taken::Nothing: break;
    }
  }
}

void SdlWindowSystem::Wake() {
  SDL_Event E{};
  E.type = FWakeType;
  SDL_PushEvent(&E);
}

void SdlWindowSystem::SetCursor(CursorId ACursor) {
  const CursorShape Shape = CursorShapeOf(ACursor);
  if (FShape == Shape) return;
  FShape = Shape;
  if (Shape == CursorShape::Hidden) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  SDL_ShowCursor(SDL_ENABLE);
  auto It = FCursors.find(Shape);
  if (It == FCursors.end()) {
    SDL_Cursor* Cursor = CreateSdlCursor(Shape);
    if (!Cursor) return;  // the driver has no such cursor: keep the current one
    It = FCursors.emplace(Shape, Cursor).first;
  }
  SDL_SetCursor(It->second);
}

void SdlWindowSystem::ApplyConfinement() {
  if (!FWindow) return;
  if (!FConfinement) {
    SDL_SetWindowMouseRect(FWindow, nullptr);
    return;
  }
  const TPoint O = ClientOrigin();
  // An empty rectangle pins the pointer to its corner rather than freeing it.
  const SDL_Rect R{FConfinement->Left - O.X, FConfinement->Top - O.Y,
                   std::max(1, FConfinement->Width()), std::max(1, FConfinement->Height())};
  SDL_SetWindowMouseRect(FWindow, &R);
}

void SdlWindowSystem::ConfineCursor(const TRect* AScreenRect) {
  if (AScreenRect)
    FConfinement = *AScreenRect;
  else
    FConfinement.reset();
  ApplyConfinement();
}

void SdlWindowSystem::CapturePointer(bool ACapture) {
  SDL_CaptureMouse(ACapture ? SDL_TRUE : SDL_FALSE);  // not every driver can; harmless then
}

void SdlWindowSystem::ShowMessageBox(const std::string& ATitle, const std::string& AText) {
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, ATitle.c_str(), AText.c_str(), FWindow) != 0)
    std::fprintf(stderr, "%s: %s\n", ATitle.c_str(), AText.c_str());  // no box possible: keep the text
}

// The system clipboard holds text only here: drawings travel as their JSON document.
void SdlWindowSystem::SetClipboardText(const std::string& AText) {
  if (SDL_SetClipboardText(AText.c_str()) != 0) IWindowSystem::SetClipboardText(AText);
}

std::string SdlWindowSystem::ClipboardText() {
  if (!SDL_HasClipboardText()) return {};
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string result(text);
  SDL_free(text);
  return result;
}

}  // namespace

std::unique_ptr<IWindowSystem> CreateSdlWindowSystem() { return std::make_unique<SdlWindowSystem>(); }

}  // namespace zo::backend
