/*
 * Translates SDL's key codes, modifier bits and cursor shapes into the library's own terms and
 * back. The key and modifier functions are pure lookups, while CreateSdlCursor makes a new SDL
 * cursor on each call, either from SDL's system set or from pixels drawn by DiagonalResizeCursor.
 */
#include "backend/SdlInput.h"

#include <string>
#include <vector>

#include <zo/rtl/Windows.h>
#include "backend/ResizeCursors.h"

namespace zo::backend {

std::uint16_t SdlVirtualKey(SDL_Keycode K) {
  // SDL names letter keys by their lower-case character, virtual keys use the upper-case one:
  // SDLK_c is 2 past SDLK_a and becomes 'C'.
  if (K >= SDLK_a && K <= SDLK_z) return static_cast<std::uint16_t>('A' + (K - SDLK_a));
  // Digits have the same ASCII value on both sides, so no offset is needed.
  if (K >= SDLK_0 && K <= SDLK_9) return static_cast<std::uint16_t>(K);
  if (K >= SDLK_F1 && K <= SDLK_F12) return static_cast<std::uint16_t>(VK_F1 + (K - SDLK_F1));
  switch (K) {
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_TAB: return VK_TAB;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    // Left and right keys share one code, so a receiver cannot tell which side was pressed.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_END: return VK_END;
    case SDLK_HOME: return VK_HOME;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_UP: return VK_UP;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_INSERT: return VK_INSERT;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_PLUS:
    case SDLK_EQUALS: return VK_OEM_PLUS;  // the plus key, shifted or not
    case SDLK_MINUS: return VK_OEM_MINUS;
    case SDLK_KP_PLUS: return VK_ADD;
    case SDLK_KP_MINUS: return VK_SUBTRACT;
    // 0 means that the key has no code here; the SDL window system drops such key events.
    default: return 0;
  }
}

Modifiers SdlModifiers(Uint16 AMod) {
  // Each KMOD mask covers the left and the right key, so the test is for any bit in it, not for
  // equality.
  return {(AMod & KMOD_SHIFT) != 0, (AMod & KMOD_CTRL) != 0, (AMod & KMOD_ALT) != 0};
}

namespace {

SDL_SystemCursor SystemCursorOf(CursorShape AShape) {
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
    // Arrow and every shape without a case of its own, Hidden included, end up here.
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

// SDL's X11 driver shows a corner glyph for the diagonal sizes (the bottom-right handle would
// get a top-left-corner cursor); there a drawn double arrow stands in for them.
SDL_Cursor* CreateSdlCursor(CursorShape AShape) {
  const bool diagonal = AShape == CursorShape::SizeNWSE || AShape == CursorShape::SizeNESW;
  // SDL returns null while no video driver is initialised, so the pointer is tested before a
  // std::string is built from it.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!diagonal || !driver || std::string(driver) != "x11") return SDL_CreateSystemCursor(SystemCursorOf(AShape));
  std::vector<std::uint32_t> pixels = DiagonalResizeCursor(AShape == CursorShape::SizeNWSE);
  // The surface borrows the vector's memory instead of copying it, so pixels must outlive image.
  // The pitch is in bytes: 17 pixels of 4 bytes make 68.
  SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), ResizeCursorSize, ResizeCursorSize, 32,
                                                          ResizeCursorSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (!image) return SDL_CreateSystemCursor(SystemCursorOf(AShape));
  SDL_Cursor* cursor = SDL_CreateColorCursor(image, ResizeCursorHotSpot, ResizeCursorHotSpot);
  // The colour cursor keeps its own copy of the picture, so the surface can go whether or not the
  // cursor was created.
  SDL_FreeSurface(image);
  return cursor ? cursor : SDL_CreateSystemCursor(SystemCursorOf(AShape));
}

}  // namespace zo::backend
