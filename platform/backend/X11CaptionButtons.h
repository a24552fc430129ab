#pragma once
// Asks an X11 window manager to leave out the minimise and maximise buttons, through the Motif
// window-manager hints most window managers honour. Does nothing on other video drivers.
struct SDL_Window;

namespace zo::backend {

// Returns false while the window manager has yet to show that it took the request (call again
// at a later present).
bool ApplyCaptionButtons(SDL_Window* AWindow, bool AMinimizeBox, bool AMaximizeBox);

}  // namespace zo::backend
