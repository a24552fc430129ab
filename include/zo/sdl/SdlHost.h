#pragma once
// A design surface in a window that an SDL2 program owns, with its own event loop: each SDL event
// goes through HandleEvent, and Present shows the result.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/vcl/Forms.h>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace zo::adapters {
struct HostedSurface;
}

namespace zo::sdl {

/// Hosts a surface in the program's SDL window. Its loop is
///
///     SDL_Event event;
///     while (SDL_WaitEvent(&event)) {
///       do { host.HandleEvent(event); } while (SDL_PollEvent(&event));
///       host.Present();
///     }
///
/// The surface fills the window and follows its size. Any number of hosts, each in its own window,
/// live side by side: give every event to each host (a host ignores other windows' events) and
/// present each one every turn. Closing the window is the program's business.
class SdlHost {
 public:
  /// Puts a surface into AWindow, which must outlive the host. Needs SDL's video initialised.
  explicit SdlHost(SDL_Window* AWindow);
  ~SdlHost();
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  /// The form under the surface (owned by the host).
  TForm* Form() const;
  /// The surface, aligned to the whole form.
  TzoContainerPanel* Surface() const;
  /// The window system every surface of the program shows itself through.
  backend::EmbeddedWindowSystem& Host() const;
  /// The surface's window in it; nullptr once code closed the form.
  backend::EmbeddedWindow* Window() const;

  /// Pushes one event into the surface: pointer, keys, focus and size of the host's window, and the
  /// wake-up the surface posts itself. Returns whether the event was for the surface.
  bool HandleEvent(const SDL_Event& AEvent);
  /// Runs the surfaces' messages, copies the rectangles that changed into the window's surface and
  /// shows the cursor, the pointer confinement and capture the surface asks for.
  void Present();

 private:
  void ShowCursor(backend::CursorShape AShape);

  SDL_Window* FWindow;
  std::uint32_t FWindowId;
  std::uint32_t FWakeEvent;
  std::unique_ptr<adapters::HostedSurface> FHosted;
  std::vector<std::uint16_t> FHeldKeys;  // pushed down and not yet up, released when focus goes
  std::map<backend::CursorShape, SDL_Cursor*> FCursors;
  backend::CursorShape FShownCursor = backend::CursorShape::Arrow;
  std::optional<TRect> FConfined;  // the confinement last given to SDL
  bool FCaptured = false;
  bool FExposed = false;  // the window lost its pixels: copy the whole frame at the next Present
};

/// The virtual-key code (VK_* of zo/rtl/Windows.h) of an SDL key (SDL_Keycode); 0 for keys the
/// surface does not know.
std::uint16_t VirtualKeyOf(std::int32_t ASdlKey);

}  // namespace zo::sdl

#include <zo/rtl/HostMacrosEnd.h>
