/*
 * Connects a window of an SDL program to a hosted surface. The program hands its events to
 * HandleEvent, which turns them into input for the surface, and calls Present, which runs the
 * pending messages, copies changed pixels into SDL's window surface and applies the cursor,
 * confinement and capture the surface asks for. Messages posted in between reach the program's
 * loop as an SDL event registered by this host. HandleEvent sets FExposed when SDL's surface needs
 * refilling, and Present clears it once it can copy a frame.
 */
#include <zo/sdl/SdlHost.h>

#include <SDL.h>

#include <optional>

#include <zo/rtl/SysUtils.h>
#include "HostedSurface.h"
#include "backend/SdlInput.h"

namespace zo::sdl {

namespace {


// SDL's mouse events carry no modifiers, so they are read from the keyboard state, narrowed to the
// type that key events hold.
backend::Modifiers HeldModifiers() { return backend::SdlModifiers(static_cast<Uint16>(SDL_GetModState())); }

std::optional<backend::MouseButton> ButtonOf(Uint8 AButton) {
  switch (AButton) {
    case SDL_BUTTON_LEFT: return backend::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return backend::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return backend::MouseButton::Middle;
    default: return std::nullopt;
  }
}

}  // namespace

std::uint16_t VirtualKeyOf(std::int32_t ASdlKey) { return backend::SdlVirtualKey(ASdlKey); }

// The wake event and window id must be known before the hosted surface is made, because its
// wake-up holds copies of both. It holds no pointer to this host.
SdlHost::SdlHost(SDL_Window* AWindow) : FWindow(AWindow) {
  if (!AWindow) throw Exception("zo::sdl::SdlHost: no window");
  FWindowId = SDL_GetWindowID(AWindow);
  FWakeEvent = SDL_RegisterEvents(1);
  // SDL_RegisterEvents reports that its range is used up with the largest unsigned value, not with
  // 0.
  if (FWakeEvent == static_cast<std::uint32_t>(-1)) throw Exception("zo::sdl::SdlHost: SDL has no user event left");
  int width = 0, height = 0;
  SDL_GetWindowSize(AWindow, &width, &height);
  // A posted message: come back to the program's loop soon.
  auto post = [wake = FWakeEvent, id = FWindowId] {
    // SDL accepts pushed events from other threads too, which matters because a wake-up may come
    // from any of them.
    SDL_Event event{};
    event.type = wake;
    event.user.windowID = id;
    SDL_PushEvent(&event);
  };
  FHosted = std::make_unique<adapters::HostedSurface>(width, height, 1.0, post);
}

SdlHost::~SdlHost() {
  // The surface goes first, which also removes its wake-up; then the mouse settings made on its
  // behalf are undone. The SDL window itself is not destroyed here and must still exist at this
  // point.
  FHosted.reset();
  if (FCaptured) SDL_CaptureMouse(SDL_FALSE);
  SDL_SetWindowMouseRect(FWindow, nullptr);
  // The default cursor takes over before the cached ones are freed, so none of them is in use when
  // it goes.
  SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_ShowCursor(SDL_ENABLE);
  for (auto& [shape, cursor] : FCursors) SDL_FreeCursor(cursor);
}

TForm* SdlHost::Form() const { return FHosted->Form; }
TzoContainerPanel* SdlHost::Surface() const { return FHosted->Surface; }
backend::EmbeddedWindowSystem& SdlHost::Host() const { return *FHosted->Host; }
backend::EmbeddedWindow* SdlHost::Window() const { return FHosted->Window(); }

// True means the event belonged to this host, even if the surface had no use for it; false leaves
// it to the program. Once the form is closed only wake events are still claimed.
bool SdlHost::HandleEvent(const SDL_Event& AEvent) {
  // Tested before the window is looked up: messages may need a turn although the form is gone.
  if (AEvent.type == FWakeEvent) return AEvent.user.windowID == FWindowId;
  backend::EmbeddedWindow* window = Window();
  if (!window) return false;
  switch (AEvent.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (AEvent.button.windowID != FWindowId) return false;
      const auto button = ButtonOf(AEvent.button.button);
      // Extra buttons over this window are swallowed without reaching the surface.
      if (!button) return true;
      const backend::Modifiers mods = HeldModifiers();
      if (AEvent.type == SDL_MOUSEBUTTONDOWN)
        window->PointerDown(AEvent.button.x, AEvent.button.y, *button, mods);
      else
        window->PointerUp(AEvent.button.x, AEvent.button.y, *button, mods);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (AEvent.motion.windowID != FWindowId) return false;
      window->PointerMove(AEvent.motion.x, AEvent.motion.y, HeldModifiers(),
                         {(AEvent.motion.state & SDL_BUTTON_LMASK) != 0, (AEvent.motion.state & SDL_BUTTON_RMASK) != 0,
                          (AEvent.motion.state & SDL_BUTTON_MMASK) != 0});
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (AEvent.key.windowID != FWindowId) return false;
      const std::uint16_t key = VirtualKeyOf(AEvent.key.keysym.sym);
      // A key without a virtual code stays available to the program.
      if (!key) return false;
      adapters::PushKey(*window, FHeldKeys, key, AEvent.type == SDL_KEYDOWN,
                        backend::SdlModifiers(AEvent.key.keysym.mod));
      return true;
    }
    case SDL_WINDOWEVENT:
      if (AEvent.window.windowID != FWindowId) return false;
      switch (AEvent.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          // The event carries the new width and height; a collapsed window may pass 0.
          window->Resize(adapters::SurfaceSize(AEvent.window.data1), adapters::SurfaceSize(AEvent.window.data2));
          FExposed = true;  // SDL made the window's surface anew
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          FExposed = true;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          adapters::ReleaseKeys(*window, FHeldKeys);
          return true;
        case SDL_WINDOWEVENT_CLOSE:
          // Whether the window closes is the program's decision.
          return false;
        default:
          return true;
      }
    default:
      return false;
  }
}

void SdlHost::Present() {
  Application->ProcessMessages();
  // Looked up after the messages, since one of them may have closed the form.
  backend::EmbeddedWindow* window = Window();
  if (!window) return;
  std::vector<TRect> changed = window->TakeChanged();
  const backend::FrameView frame = window->Frame();
  SDL_Surface* target = SDL_GetWindowSurface(FWindow);
  if (target && frame.Pixels) {
    // After an expose or a resize the old contents cannot be relied on, so one rectangle covering
    // the frame replaces the list. The flag stays set while there is no target or frame to copy.
    if (FExposed) changed.assign(1, TRect{0, 0, frame.Width, frame.Height});
    FExposed = false;
    std::vector<SDL_Rect> shown;
    for (const TRect& r : changed) {
      // Only what both the frame and the window's surface hold.
      const int right = std::min({r.Right, target->w, frame.Width});
      const int bottom = std::min({r.Bottom, target->h, frame.Height});
      // With a surface 640 wide, a change from 600 to 700 is cut to 40 pixels, and one from 650 to
      // 700 ends before it starts and is skipped.
      if (r.Left < 0 || r.Top < 0 || right <= r.Left || bottom <= r.Top) continue;
      // Four bytes a pixel: at left 10, top 2 and a stride of 3200 the source starts 2 * 3200 + 40
      // = 6440 bytes in.
      const std::uint8_t* source = frame.Pixels + r.Top * frame.Stride + r.Left * 4;
      auto* destination = static_cast<std::uint8_t*>(target->pixels) + r.Top * target->pitch +
                          r.Left * target->format->BytesPerPixel;
      // The window's surface has whatever format SDL chose, so the pixels are converted, each side
      // with its own row length.
      SDL_ConvertPixels(right - r.Left, bottom - r.Top, SDL_PIXELFORMAT_ARGB8888, source, frame.Stride,
                        target->format->format, destination, target->pitch);
      shown.push_back({r.Left, r.Top, right - r.Left, bottom - r.Top});
    }
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(FWindow, shown.data(), static_cast<int>(shown.size()));
  }
  ShowCursor(window->Cursor());
  // Compared with the last applied value, so SDL is called only on a change; a null rectangle
  // lifts the confinement.
  if (const auto confine = window->Confinement(); confine != FConfined) {
    FConfined = confine;
    if (confine) {
      const SDL_Rect area{confine->Left, confine->Top, confine->Width(), confine->Height()};
      SDL_SetWindowMouseRect(FWindow, &area);
    } else {
      SDL_SetWindowMouseRect(FWindow, nullptr);
    }
  }
  // SDL captures for the window with the keyboard focus: for another one it would report this
  // window's drag in that window's coordinates.
  const bool capture = window->Captured() && SDL_GetKeyboardFocus() == FWindow;
  // Losing the keyboard focus during a drag ends the capture at the next Present, and regaining it
  // takes the capture up again if the surface still wants it.
  if (capture != FCaptured) {
    FCaptured = capture;
    SDL_CaptureMouse(FCaptured ? SDL_TRUE : SDL_FALSE);
  }
}

void SdlHost::ShowCursor(backend::CursorShape AShape) {
  if (AShape == FShownCursor) return;
  FShownCursor = AShape;
  SDL_ShowCursor(AShape == backend::CursorShape::Hidden ? SDL_DISABLE : SDL_ENABLE);
  if (AShape == backend::CursorShape::Hidden) return;
  auto it = FCursors.find(AShape);
  // Each shape is created once and kept until the destructor. A null result is stored as well: it
  // is not tried again, and the cursor shown before stays.
  if (it == FCursors.end()) it = FCursors.emplace(AShape, backend::CreateSdlCursor(AShape)).first;
  if (it->second) SDL_SetCursor(it->second);
}

}  // namespace zo::sdl
