// A plain SDL2 program with its own window and event loop that shows a design surface. It prints
// the first element's state whenever it changes.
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

void Run(SDL_Window* AWindow) {
  //! [sdl embed]
  zo::sdl::SdlHost host(AWindow);
  auto* line = new zo::TzoGPResizeLine(host.Form());
  line->SetParent(host.Surface());
  //! [sdl embed]
  line->SetBounds(100, 100, 200, 100);
  line->SetPenWidth(8.0f);
  line->SetPenColor(0xFF008000);

  //! [sdl loop]
  std::string printed;  // what this example tells its test
  SDL_Event event;
  for (bool running = true; running && SDL_WaitEvent(&event);) {
    do {
      if (event.type == SDL_QUIT) running = false;
      host.HandleEvent(event);
    } while (SDL_PollEvent(&event));
    host.Present();  // the surface's turn: input, posted messages, painting, then the window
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
  SDL_Window* window = SDL_CreateWindow("zo in SDL2", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 480,
                                        SDL_WINDOW_RESIZABLE);
  if (!window) {
    std::fprintf(stderr, "sdl_embed: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  Run(window);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
