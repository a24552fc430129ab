// A plain SDL2 program with its own window and event loop that shows a design surface: it pushes
// SDL's events into the surface, copies the pixels that changed into its window and shows the
// cursor the surface asks for. It prints the first element's state whenever it changes.
#include <SDL.h>

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/rtl/Windows.h>
#include <zo/vcl/Forms.h>

namespace {

zo::backend::Modifiers ModsOf(SDL_Keymod AMod) {
  return {(AMod & KMOD_SHIFT) != 0, (AMod & KMOD_CTRL) != 0, (AMod & KMOD_ALT) != 0};
}

std::optional<zo::backend::MouseButton> ButtonOf(Uint8 AButton) {
  switch (AButton) {
    case SDL_BUTTON_LEFT: return zo::backend::MouseButton::Left;
    case SDL_BUTTON_RIGHT: return zo::backend::MouseButton::Right;
    case SDL_BUTTON_MIDDLE: return zo::backend::MouseButton::Middle;
    default: return std::nullopt;
  }
}

// The keys the surface uses; 0 for the rest.
std::uint16_t VirtualKeyOf(SDL_Keycode AKey) {
  switch (AKey) {
    case SDLK_LEFT: return zo::VK_LEFT;
    case SDLK_RIGHT: return zo::VK_RIGHT;
    case SDLK_UP: return zo::VK_UP;
    case SDLK_DOWN: return zo::VK_DOWN;
    case SDLK_ESCAPE: return zo::VK_ESCAPE;
    case SDLK_DELETE: return zo::VK_DELETE;
    case SDLK_LSHIFT: case SDLK_RSHIFT: return zo::VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return zo::VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return zo::VK_MENU;
    default: return 0;
  }
}

SDL_SystemCursor SystemCursorOf(zo::backend::CursorShape AShape) {
  using zo::backend::CursorShape;
  switch (AShape) {
    case CursorShape::SizeAll: return SDL_SYSTEM_CURSOR_SIZEALL;
    case CursorShape::SizeNWSE: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case CursorShape::SizeNESW: return SDL_SYSTEM_CURSOR_SIZENESW;
    case CursorShape::SizeNS: return SDL_SYSTEM_CURSOR_SIZENS;
    case CursorShape::SizeWE: return SDL_SYSTEM_CURSOR_SIZEWE;
    case CursorShape::Hand: return SDL_SYSTEM_CURSOR_HAND;
    case CursorShape::Cross: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

// Pushes one SDL event into the surface; false when the program should end.
bool Forward(const SDL_Event& AEvent, zo::backend::EmbeddedWindowSystem& AHost) {
  const zo::backend::Modifiers mods = ModsOf(SDL_GetModState());
  switch (AEvent.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (const auto button = ButtonOf(AEvent.button.button)) {
        if (AEvent.type == SDL_MOUSEBUTTONDOWN)
          AHost.PointerDown(AEvent.button.x, AEvent.button.y, *button, mods);
        else
          AHost.PointerUp(AEvent.button.x, AEvent.button.y, *button, mods);
      }
      break;
    case SDL_MOUSEMOTION:
      AHost.PointerMove(AEvent.motion.x, AEvent.motion.y, mods,
                        {(AEvent.motion.state & SDL_BUTTON_LMASK) != 0, (AEvent.motion.state & SDL_BUTTON_RMASK) != 0,
                         (AEvent.motion.state & SDL_BUTTON_MMASK) != 0});
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (const std::uint16_t key = VirtualKeyOf(AEvent.key.keysym.sym)) {
        if (AEvent.type == SDL_KEYDOWN)
          AHost.KeyDown(key, ModsOf(static_cast<SDL_Keymod>(AEvent.key.keysym.mod)));
        else
          AHost.KeyUp(key, ModsOf(static_cast<SDL_Keymod>(AEvent.key.keysym.mod)));
      }
      break;
    case SDL_WINDOWEVENT:
      if (AEvent.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        AHost.Resize(AEvent.window.data1, AEvent.window.data2);
      break;
    default:
      break;
  }
  return true;
}

class CursorCache {
 public:
  ~CursorCache() {
    for (auto& [shape, cursor] : FCursors) SDL_FreeCursor(cursor);
  }
  void Show(zo::backend::CursorShape AShape) {
    if (FShown == AShape) return;
    FShown = AShape;
    auto it = FCursors.find(AShape);
    if (it == FCursors.end()) it = FCursors.emplace(AShape, SDL_CreateSystemCursor(SystemCursorOf(AShape))).first;
    if (it->second) SDL_SetCursor(it->second);
  }

 private:
  std::map<zo::backend::CursorShape, SDL_Cursor*> FCursors;
  std::optional<zo::backend::CursorShape> FShown;
};

//! [sdl frame]
// Copies what changed into the window and applies the cursor and the confinement.
void ShowFrame(SDL_Window* AWindow, zo::backend::EmbeddedWindowSystem& AHost, CursorCache& ACursors) {
  SDL_Surface* target = SDL_GetWindowSurface(AWindow);
  const zo::backend::FrameView frame = AHost.Frame();
  for (const zo::TRect& r : AHost.TakeChanged()) {
    if (!target || r.Right > target->w || r.Bottom > target->h) continue;
    const std::uint8_t* source = frame.Pixels + r.Top * frame.Stride + r.Left * 4;
    auto* destination = static_cast<std::uint8_t*>(target->pixels) + r.Top * target->pitch +
                        r.Left * target->format->BytesPerPixel;
    SDL_ConvertPixels(r.Width(), r.Height(), SDL_PIXELFORMAT_ARGB8888, source, frame.Stride,
                      target->format->format, destination, target->pitch);
    const SDL_Rect area{r.Left, r.Top, r.Width(), r.Height()};
    SDL_UpdateWindowSurfaceRects(AWindow, &area, 1);
  }
  ACursors.Show(AHost.Cursor());
  if (const auto confine = AHost.Confinement()) {
    const SDL_Rect area{confine->Left, confine->Top, confine->Width(), confine->Height()};
    SDL_SetWindowMouseRect(AWindow, &area);
  } else {
    SDL_SetWindowMouseRect(AWindow, nullptr);
  }
}
//! [sdl frame]

std::string StateOf(zo::TzoContainerPanel* ASurface) {
  if (ASurface->CtrlList()->Count() == 0) return "no element";
  zo::TzoBaseDragResize* e = ASurface->CtrlList()->Items(0);
  char text[128];
  std::snprintf(text, sizeof text, "element %d,%d %dx%d selected=%d", e->Left(), e->Top(), e->Width(),
                e->Height(), e->Selected() ? 1 : 0);
  return text;
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_embed: %s (run it under a display, e.g. xvfb-run)\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("zo in SDL2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                        SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "sdl_embed: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  const Uint32 wakeEvent = SDL_RegisterEvents(1);

  //! [embed]
  auto owned = std::make_unique<zo::backend::EmbeddedWindowSystem>();
  zo::backend::EmbeddedWindowSystem& host = *owned;
  host.OnWake = [wakeEvent] {  // a message was posted: come back to the loop soon
    SDL_Event wake{};
    wake.type = wakeEvent;
    SDL_PushEvent(&wake);
  };
  zo::Application->SetWindowSystem(std::move(owned));

  auto* form = new zo::TForm(zo::Application);
  form->SetClientSize(640, 480);  // the size of the host's window
  auto* surface = new zo::TzoContainerPanel(form);
  surface->SetParent(form);
  surface->SetAlign(zo::alClient);
  form->Show();
  //! [embed]

  auto* line = new zo::TzoGPResizeLine(form);
  line->SetParent(surface);
  line->SetBounds(100, 100, 200, 100);
  line->SetPenWidth(8.0f);
  line->SetPenColor(0xFF008000);

  //! [sdl loop]
  CursorCache cursors;
  std::string printed;
  for (bool running = true; running;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event)) {
      do running = Forward(event, host) && running;
      while (SDL_PollEvent(&event));
    }
    zo::Application->ProcessMessages();  // input, posted messages, painting
    ShowFrame(window, host, cursors);
    if (const std::string state = StateOf(surface); state != printed) {
      std::printf("%s\n", state.c_str());
      std::fflush(stdout);
      printed = state;
    }
  }
  //! [sdl loop]

  zo::Application->DestroyComponents();
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
