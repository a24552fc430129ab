#pragma once
// SDL's keys, modifiers and cursors in the control library's terms, shared by the SDL window
// system and the SDL host adapter.
#include <SDL.h>

#include <cstdint>

#include <zo/backend/WindowSystem.h>

namespace zo::backend {

/// The virtual-key code of an SDL key; 0 for keys without one.
std::uint16_t SdlVirtualKey(SDL_Keycode AKey);
/// The modifier keys of SDL's modifier state.
Modifiers SdlModifiers(Uint16 AMod);
/// A new cursor of that shape (the caller frees it); nullptr when SDL has none.
SDL_Cursor* CreateSdlCursor(CursorShape AShape);

}  // namespace zo::backend
