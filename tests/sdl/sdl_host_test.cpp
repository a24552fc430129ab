// The SDL host on SDL's dummy driver, fed with SDL events the way a program's loop feeds it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <memory>

#include <zo/components/zoGPResizeLine.h>
#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>
#include <zo/sdl/SdlHost.h>

namespace {

// Gives each test a real SDL window, a host on it and one green line. The tests hand events
// straight to HandleEvent, mostly bypassing SDL's queue, and read the result back from the line's
// bounds or the window's pixels.
class SdlHostTest : public testing::Test {
 protected:
  void SetUp() override {
    // Has to come before SDL_Init, which picks the video driver.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Window = SDL_CreateWindow("t", 0, 0, 320, 240, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(Window, nullptr) << SDL_GetError();
    Host = std::make_unique<zo::sdl::SdlHost>(Window);
    Line = new zo::TzoGPResizeLine(Host->Form());
    Line->SetParent(Host->Surface());
    // The line's box runs from (50, 50) to (150, 100), so its middle is (100, 75), the point where
    // tests look for green and start a drag.
    Line->SetBounds(50, 50, 100, 50);
    Line->SetPenWidth(8.0f);
    Line->SetPenColor(0xFF008000);
    // Paints once, so that a test can look at pixels before sending any event.
    Host->Present();
  }
  void TearDown() override {
    // Teardown reverses the setup: the host goes before the window it draws on, and the window
    // before SDL itself.
    Host.reset();
    // TearDown also runs after a failed assertion in SetUp, when there may be no window.
    if (Window) SDL_DestroyWindow(Window);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }

  // AHeld: the buttons a motion reports held, as SDL's motion state.
  SDL_Event Mouse(Uint32 AType, int X, int Y, Uint32 AHeld = 0) const {
    SDL_Event e{};
    e.type = AType;
    if (AType == SDL_MOUSEMOTION) {
      // The fields go by position: type, timestamp, window, mouse, held buttons, x, y and the
      // relative motion, which stays 0.
      e.motion = {AType, 0, SDL_GetWindowID(Window), 0, AHeld, X, Y, 0, 0};
    } else {
      e.button = {AType, 0, SDL_GetWindowID(Window), 0, SDL_BUTTON_LEFT, 0, 1, 0, X, Y};
      e.button.state = AType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    }
    return e;
  }
  SDL_Event Key(Uint32 AType, SDL_Keycode AKey) const {
    SDL_Event e{};
    e.type = AType;
    // Without the window's id the host would not take the event for its own.
    e.key.windowID = SDL_GetWindowID(Window);
    e.key.keysym.sym = AKey;
    return e;
  }
  SDL_Event WindowEvent(Uint8 AEvent, int A = 0, int B = 0) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(Window);
    e.window.event = AEvent;
    e.window.data1 = A;
    e.window.data2 = B;
    return e;
  }
  bool GreenAt(int X, int Y) const {
    // Reads back what the last Present left in the window, so a change shows only after another
    // Present.
    SDL_Surface* s = SDL_GetWindowSurface(Window);
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + Y * s->pitch;
    // Cleared first, because a format with fewer than four bytes per pixel fills only part of it.
    Uint32 pixel = 0;
    std::memcpy(&pixel, row + X * s->format->BytesPerPixel, s->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s->format, &r, &g, &b);
    // The pen's green is 128, red and blue 0; the limits leave some room for blended edges and
    // colour conversion.
    return g > 100 && r < 60 && b < 60;
  }

  SDL_Window* Window = nullptr;
  std::unique_ptr<zo::sdl::SdlHost> Host;
  zo::TzoGPResizeLine* Line = nullptr;
};

TEST(SdlKeys, MapToVirtualKeys) {
  const struct {
    SDL_Keycode Sdl;
    // Left and right modifiers share one code, as do both Enter keys; 0 means the key has no
    // counterpart.
    std::uint16_t Vk;
  } rows[] = {{SDLK_a, 'A'}, {SDLK_z, 'Z'}, {SDLK_0, '0'}, {SDLK_9, '9'}, {SDLK_LEFT, zo::VK_LEFT},
              {SDLK_DOWN, zo::VK_DOWN}, {SDLK_DELETE, zo::VK_DELETE}, {SDLK_ESCAPE, zo::VK_ESCAPE},
              {SDLK_KP_ENTER, zo::VK_RETURN}, {SDLK_RSHIFT, zo::VK_SHIFT}, {SDLK_LCTRL, zo::VK_CONTROL},
              {SDLK_RALT, zo::VK_MENU}, {SDLK_KP_PLUS, zo::VK_ADD}, {SDLK_EQUALS, zo::VK_OEM_PLUS},
              {SDLK_MINUS, zo::VK_OEM_MINUS}, {SDLK_F1, zo::VK_F1}, {SDLK_LGUI, 0}};
  for (const auto& row : rows) EXPECT_EQ(zo::sdl::VirtualKeyOf(row.Sdl), row.Vk) << SDL_GetKeyName(row.Sdl);
}

TEST_F(SdlHostTest, ADragAndArrowKeysMoveTheLineAndTheWindowShowsIt) {
  EXPECT_TRUE(GreenAt(100, 75));
  Host->HandleEvent(Mouse(SDL_MOUSEBUTTONDOWN, 100, 75));
  for (int step = 1; step <= 4; ++step) {
    // The left button is reported as held, as SDL does during a drag.
    Host->HandleEvent(Mouse(SDL_MOUSEMOTION, 100 + 10 * step, 75 + 5 * step, SDL_BUTTON_LMASK));
    Host->Present();
  }
  Host->HandleEvent(Mouse(SDL_MOUSEBUTTONUP, 140, 95));
  for (int i = 0; i < 2; ++i) {
    Host->HandleEvent(Key(SDL_KEYDOWN, SDLK_RIGHT));
    Host->HandleEvent(Key(SDL_KEYUP, SDLK_RIGHT));
  }
  Host->Present();
  // The drag moves the line by (40, 20), from 50, 50 to 90, 70, and each of the two Right presses
  // adds 1 to the left edge.
  EXPECT_EQ(Line->Left(), 92);
  EXPECT_EQ(Line->Top(), 70);
  // The new middle: 92 + 100 / 2 is 142 and 70 + 50 / 2 is 95.
  EXPECT_TRUE(GreenAt(142, 95)) << "the line's middle at its new place";
  EXPECT_FALSE(GreenAt(55, 52)) << "nothing left where it began";
}

TEST_F(SdlHostTest, TakesOnlyTheEventsForItsSurface) {
  SDL_Event elsewhere = Mouse(SDL_MOUSEMOTION, 10, 10);
  // An id that is not this window's, so the same motion must be refused.
  elsewhere.motion.windowID += 100;
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // A false result leaves the event to the program: quitting, closing the window and keys without
  // a virtual key are its business.
  const struct {
    SDL_Event Event;
    bool Taken;
  } rows[] = {{Mouse(SDL_MOUSEMOTION, 10, 10), true}, {elsewhere, false}, {quit, false},
              {Key(SDL_KEYDOWN, SDLK_LGUI), false}, {Key(SDL_KEYDOWN, SDLK_DELETE), true},
              {WindowEvent(SDL_WINDOWEVENT_CLOSE), false}, {WindowEvent(SDL_WINDOWEVENT_EXPOSED), true}};
  for (const auto& row : rows) EXPECT_EQ(Host->HandleEvent(row.Event), row.Taken) << "event type " << row.Event.type;
}

TEST_F(SdlHostTest, AWakeComesBackThroughTheProgramsLoop) {
  SDL_Event e;
  // Empties the queue, so that the next event polled can only be the wake.
  while (SDL_PollEvent(&e)) {}
  Host->Host().Wake();
  ASSERT_TRUE(SDL_PollEvent(&e));
  // The wake travels through SDL's own queue, so a program must pass it on to the host like any
  // other event.
  EXPECT_TRUE(Host->HandleEvent(e));
}

TEST_F(SdlHostTest, AnySizeTheWindowReportsIsTaken) {
  // Empty, negative and oversized reports come first and the window's true size last, so the
  // checks after the loop see a usable frame again.
  for (auto [W, H] : {std::pair{0, 0}, {0, 240}, {-5, 10}, {zo::backend::MaxClientSize + 1, 240}, {320, 240}}) {
    EXPECT_NO_THROW(Host->HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, W, H))) << W << " x " << H;
    Host->Present();
    // A resize must leave the line's own bounds alone.
    EXPECT_EQ(Line->Left(), 50);
    EXPECT_EQ(Line->Width(), 100);
  }
  EXPECT_EQ(Host->Host().Frame().Width, 320);
  EXPECT_TRUE(GreenAt(100, 75));
}

TEST_F(SdlHostTest, OneHostAtATime) {
  EXPECT_THROW(zo::sdl::SdlHost second(Window), zo::Exception);
  // Destroying the first host frees the place for another on the same window.
  Host.reset();
  zo::sdl::SdlHost again(Window);
  EXPECT_NE(again.Surface(), nullptr);
}

}  // namespace
