#include <zo/sdl/SdlHost.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <optional>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>
#include <zo/vcl/Forms.h>

namespace zo::sdl {

namespace {

// The one host the application's window system belongs to.
SdlHost* LiveHost = nullptr;

backend::Modifiers ModsOf(Uint16 AMod) {
  return {(AMod & KMOD_SHIFT) != 0, (AMod & KMOD_CTRL) != 0, (AMod & KMOD_ALT) != 0};
}

std::optional<backend::MouseButton> ButtonOf(Uint8 AButton) {
  switch (AButton) {
    case SDL_BUTTON_LEFT: return backend::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return backend::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return backend::MouseButton::Middle;
    default: return std::nullopt;
  }
}

SDL_SystemCursor SystemCursorOf(backend::CursorShape AShape) {
  using backend::CursorShape;
  switch (AShape) {
    case CursorShape::IBeam: return SDL_SYSTEM_CURSOR_IBEAM;
    case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case CursorShape::Wait: return SDL_SYSTEM_CURSOR_WAIT;
    case CursorShape::WaitArrow: return SDL_SYSTEM_CURSOR_WAITARROW;
    case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case CursorShape::No: return SDL_SYSTEM_CURSOR_NO;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// A window may have any size; the surface takes 0 (collapsed) to MaxClientSize.
Integer ClampedSize(int ASize) { return std::clamp<Integer>(ASize, 0, backend::MaxClientSize); }

}  // namespace

std::uint16_t VirtualKeyOf(std::int32_t ASdlKey) {
  if (ASdlKey >= SDLK_a && ASdlKey <= SDLK_z) return static_cast<std::uint16_t>('A' + (ASdlKey - SDLK_a));
  if (ASdlKey >= SDLK_0 && ASdlKey <= SDLK_9) return static_cast<std::uint16_t>(ASdlKey);
  switch (ASdlKey) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    case SDLK_PLUS: case SDLK_EQUALS: return VK_OEM_PLUS;
    case SDLK_MINUS: return VK_OEM_MINUS;
    default: return 0;
  }
}

SdlHost::SdlHost(SDL_Window* AWindow) : FWindow(AWindow) {
  if (!AWindow) throw Exception("zo::sdl::SdlHost: no window");
  if (LiveHost) throw Exception("zo::sdl::SdlHost: a program hosts one surface at a time, and another host still hosts it");
  FWindowId = SDL_GetWindowID(AWindow);
  FWakeEvent = SDL_RegisterEvents(1);
  if (FWakeEvent == static_cast<std::uint32_t>(-1)) throw Exception("zo::sdl::SdlHost: SDL has no user event left");
  int width = 0, height = 0;
  SDL_GetWindowSize(AWindow, &width, &height);
  auto host = std::make_unique<backend::EmbeddedWindowSystem>();
  FHost = host.get();
  FHost->OnWake = [wake = FWakeEvent, id = FWindowId] {  // come back to the program's loop soon
    SDL_Event event{};
    event.type = wake;
    event.user.windowID = id;
    SDL_PushEvent(&event);
  };
  Application->SetWindowSystem(std::move(host));
  FForm = new TForm(nullptr);
  FForm->SetClientSize(std::clamp<Integer>(width, 1, backend::MaxClientSize),
                       std::clamp<Integer>(height, 1, backend::MaxClientSize));
  FSurface = new TzoContainerPanel(FForm);
  FSurface->SetParent(FForm);
  FSurface->SetAlign(alClient);
  FForm->Show();
  LiveHost = this;
}

SdlHost::~SdlHost() {
  FHost->OnWake = nullptr;  // the window system outlives the host
  delete FForm;
  if (FCaptured) SDL_CaptureMouse(SDL_FALSE);
  SDL_SetWindowMouseRect(FWindow, nullptr);
  SDL_SetCursor(SDL_GetDefaultCursor());
  SDL_ShowCursor(SDL_ENABLE);
  for (auto& [shape, cursor] : FCursors) SDL_FreeCursor(cursor);
  LiveHost = nullptr;
}

bool SdlHost::HandleEvent(const SDL_Event& AEvent) {
  if (AEvent.type == FWakeEvent) return AEvent.user.windowID == FWindowId;
  switch (AEvent.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (AEvent.button.windowID != FWindowId) return false;
      const auto button = ButtonOf(AEvent.button.button);
      if (!button) return true;
      const backend::Modifiers mods = ModsOf(static_cast<Uint16>(SDL_GetModState()));
      if (AEvent.type == SDL_MOUSEBUTTONDOWN)
        FHost->PointerDown(AEvent.button.x, AEvent.button.y, *button, mods);
      else
        FHost->PointerUp(AEvent.button.x, AEvent.button.y, *button, mods);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (AEvent.motion.windowID != FWindowId) return false;
      FHost->PointerMove(AEvent.motion.x, AEvent.motion.y, ModsOf(static_cast<Uint16>(SDL_GetModState())));
      return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (AEvent.key.windowID != FWindowId) return false;
      const std::uint16_t key = VirtualKeyOf(AEvent.key.keysym.sym);
      if (!key) return false;
      std::erase(FHeldKeys, key);
      if (AEvent.type == SDL_KEYDOWN) {
        FHeldKeys.push_back(key);
        FHost->KeyDown(key, ModsOf(AEvent.key.keysym.mod));
      } else {
        FHost->KeyUp(key, ModsOf(AEvent.key.keysym.mod));
      }
      return true;
    }
    case SDL_WINDOWEVENT:
      if (AEvent.window.windowID != FWindowId) return false;
      switch (AEvent.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          FHost->Resize(ClampedSize(AEvent.window.data1), ClampedSize(AEvent.window.data2));
          FExposed = true;  // SDL made the window's surface anew
          return true;
        case SDL_WINDOWEVENT_EXPOSED:
          FExposed = true;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          // Keys let go while another window had the focus are never reported: let them go now.
          for (const std::uint16_t key : FHeldKeys) FHost->KeyUp(key);
          FHeldKeys.clear();
          return true;
        case SDL_WINDOWEVENT_CLOSE:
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
  std::vector<TRect> changed = FHost->TakeChanged();
  const backend::FrameView frame = FHost->Frame();
  SDL_Surface* target = SDL_GetWindowSurface(FWindow);
  if (target && frame.Pixels) {
    if (FExposed) changed.assign(1, TRect{0, 0, frame.Width, frame.Height});
    FExposed = false;
    std::vector<SDL_Rect> shown;
    for (const TRect& r : changed) {
      // Only what both the frame and the window's surface hold.
      const int right = std::min({r.Right, target->w, frame.Width});
      const int bottom = std::min({r.Bottom, target->h, frame.Height});
      if (r.Left < 0 || r.Top < 0 || right <= r.Left || bottom <= r.Top) continue;
      const std::uint8_t* source = frame.Pixels + r.Top * frame.Stride + r.Left * 4;
      auto* destination = static_cast<std::uint8_t*>(target->pixels) + r.Top * target->pitch +
                          r.Left * target->format->BytesPerPixel;
      SDL_ConvertPixels(right - r.Left, bottom - r.Top, SDL_PIXELFORMAT_ARGB8888, source, frame.Stride,
                        target->format->format, destination, target->pitch);
      shown.push_back({r.Left, r.Top, right - r.Left, bottom - r.Top});
    }
    if (!shown.empty()) SDL_UpdateWindowSurfaceRects(FWindow, shown.data(), static_cast<int>(shown.size()));
  }
  ShowCursor(FHost->Cursor());
  if (const auto confine = FHost->Confinement()) {
    const SDL_Rect area{confine->Left, confine->Top, confine->Width(), confine->Height()};
    SDL_SetWindowMouseRect(FWindow, &area);
  } else {
    SDL_SetWindowMouseRect(FWindow, nullptr);
  }
  if (FHost->Captured() != FCaptured) {
    FCaptured = FHost->Captured();
    SDL_CaptureMouse(FCaptured ? SDL_TRUE : SDL_FALSE);
  }
}

void SdlHost::ShowCursor(backend::CursorShape AShape) {
  if (AShape == FShownCursor) return;
  FShownCursor = AShape;
  SDL_ShowCursor(AShape == backend::CursorShape::Hidden ? SDL_DISABLE : SDL_ENABLE);
  if (AShape == backend::CursorShape::Hidden) return;
  auto it = FCursors.find(AShape);
  if (it == FCursors.end()) it = FCursors.emplace(AShape, SDL_CreateSystemCursor(SystemCursorOf(AShape))).first;
  if (it->second) SDL_SetCursor(it->second);
}

}  // namespace zo::sdl
