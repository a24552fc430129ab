#pragma once
// What every host adapter sets up: its own embedded window system handed to the application,
// and a form with a surface filling it at the host window's size.
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/rtl/SysUtils.h>
#include <zo/vcl/Forms.h>

namespace zo::adapters {

using HostedSurface = std::tuple<backend::EmbeddedWindowSystem*, TForm*, TzoContainerPanel*>;

/// Live surfaces of every adapter together: the application has one window system.
inline int LiveSurfaces = 0;

/// Shows a surface of the host window's size, waking the host through AOnWake; gives its window
/// system, form and surface. AAdapter names the adapter in the error a second live surface gets.
inline HostedSurface ShowHostedSurface(const char* AAdapter, Integer AWidth, Integer AHeight,
                                       std::function<void()> AOnWake) {
  if (LiveSurfaces > 0)
    throw Exception(std::string(AAdapter) + ": a program hosts one surface at a time, and another one still hosts it");
  auto owned = std::make_unique<backend::EmbeddedWindowSystem>();
  backend::EmbeddedWindowSystem* host = owned.get();
  host->OnWake = std::move(AOnWake);
  Application->SetWindowSystem(std::move(owned));
  auto* form = new TForm(nullptr);
  form->SetClientSize(std::clamp<Integer>(AWidth, 1, backend::MaxClientSize),
                      std::clamp<Integer>(AHeight, 1, backend::MaxClientSize));
  auto* surface = new TzoContainerPanel(form);
  surface->SetParent(form);
  surface->SetAlign(alClient);
  form->Show();
  ++LiveSurfaces;
  return {host, form, surface};
}

/// Destroys the form with its surface; the window system stays with the application, unwoken.
inline void CloseHostedSurface(backend::EmbeddedWindowSystem* AHost, TForm* AForm) {
  AHost->OnWake = nullptr;
  delete AForm;
  --LiveSurfaces;
}

/// A host window's size as the surface takes it: 0 (collapsed) to MaxClientSize.
inline Integer SurfaceSize(Integer ASize) { return std::clamp<Integer>(ASize, 0, backend::MaxClientSize); }

/// Pushes a key; AHeld keeps the keys down, whose ups never come when the focus goes elsewhere.
inline void PushKey(backend::EmbeddedWindowSystem& AHost, std::vector<std::uint16_t>& AHeld, std::uint16_t AKey,
                    bool ADown, backend::Modifiers AMods) {
  std::erase(AHeld, AKey);
  if (ADown) {
    AHeld.push_back(AKey);
    AHost.KeyDown(AKey, AMods);
  } else {
    AHost.KeyUp(AKey, AMods);
  }
}

/// The host window lost the focus: lets every held key go.
inline void ReleaseKeys(backend::EmbeddedWindowSystem& AHost, std::vector<std::uint16_t>& AHeld) {
  for (const std::uint16_t key : AHeld) AHost.KeyUp(key);
  AHeld.clear();
}

}  // namespace zo::adapters
