#pragma once
// Asks an X11 window manager to leave out the minimise and maximise buttons, through the Motif
// window-manager hints most window managers honour. Does nothing on other video drivers.
struct SDL_Window;

namespace zo::backend {

// Safe to call again and again: the window manager may give the buttons back while the window
// is being mapped, so the caller asks for a while.
void ApplyCaptionButtons(SDL_Window* AWindow, bool AMinimizeBox, bool AMaximizeBox);

}  // namespace zo::backend
