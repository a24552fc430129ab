// A plain SDL2 program with its own event loop and two windows, each showing a design surface of
// its own. It prints the first window's element's state whenever it changes.
#include <SDL.h>

#include <cstdio>
#include <string>

#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/sdl/SdlHost.h>

namespace {

// Prints the first element's state when it is not the one printed last.
void PrintIfChanged(zo::TzoContainerPanel* ASurface, std::string& APrinted) {
  std::string state = "no element";
  if (ASurface->CtrlList()->Count() > 0) {
    zo::TzoBaseDragResize* e = ASurface->CtrlList()->Items(0);
    char text[128];
    std::snprintf(text, sizeof text, "element %d,%d %dx%d selected=%d", e->Left(), e->Top(), e->Width(),
                  e->Height(), e->Selected() ? 1 : 0);
    state = text;
  }
  if (state == APrinted) return;
  std::printf("%s\n", state.c_str());
  std::fflush(stdout);
  APrinted = state;
}

void Run(SDL_Window* AFirst, SDL_Window* ASecond) {
  //! [sdl embed]
  zo::sdl::SdlHost host(AFirst);
  auto* line = new zo::TzoGPResizeLine(host.Form());
  line->SetParent(host.Surface());
  //! [sdl embed]
  line->SetBounds(100, 100, 200, 100);
  line->SetPenWidth(8.0f);
  line->SetPenColor(0xFF008000);
  zo::sdl::SdlHost second(ASecond);  // a second window with a surface of its own
  auto* other = new zo::TzoGPResizeLine(second.Form());
  other->SetParent(second.Surface());
  other->SetBounds(50, 50, 150, 80);
  other->SetPenWidth(6.0f);
  other->SetPenColor(0xFF000080);

  //! [sdl loop]
  std::string printed;  // what this example tells its test
  SDL_Event event;
  for (bool running = true; running && SDL_WaitEvent(&event);) {
    do {
      if (event.type == SDL_QUIT) running = false;
      // Each host takes the events of its own window.
      host.HandleEvent(event);
      second.HandleEvent(event);
    } while (SDL_PollEvent(&event));
    host.Present();  // the surfaces' turn: input, posted messages, painting, then the window
    second.Present();
    PrintIfChanged(host.Surface(), printed);
  }
  //! [sdl loop]
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "sdl_embed: %s (run it under a display, e.g. xvfb-run)\n", SDL_GetError());
    return 1;
  }
  // The main window opens last, so that it has the keyboard focus.
  SDL_Window* second = SDL_CreateWindow("zo in SDL2, second window", 0, 0, 320, 240, SDL_WINDOW_RESIZABLE);
  SDL_Window* window = second ? SDL_CreateWindow("zo in SDL2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640,
                                                 480, SDL_WINDOW_RESIZABLE)
                              : nullptr;
  if (!window) {
    std::fprintf(stderr, "sdl_embed: %s\n", SDL_GetError());
    if (second) SDL_DestroyWindow(second);
    SDL_Quit();
    return 1;
  }
  Run(window, second);
  SDL_DestroyWindow(second);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
