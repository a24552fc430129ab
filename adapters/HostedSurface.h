#pragma once
// What every host adapter sets up: a window of the application's one embedded window system, and
// a form with a surface filling it at the host window's size. Any number of them live side by side.
#include <algorithm>
#include <functional>
#include <list>
#include <mutex>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/vcl/Forms.h>

namespace zo::adapters {

/// Every live adapter's wake-up: a posted message may concern any surface. Wake may come from any
/// thread.
class Wakers {
 public:
  using Handle = std::list<std::function<void()>>::iterator;
  static Wakers& Instance() {
    static Wakers wakers;
    return wakers;
  }
  Handle Add(std::function<void()> AWake) {
    const std::lock_guard lock(FMutex);
    return FWakes.insert(FWakes.end(), std::move(AWake));
  }
  void Remove(Handle AHandle) {
    const std::lock_guard lock(FMutex);
    FWakes.erase(AHandle);
  }
  void WakeAll() {
    const std::lock_guard lock(FMutex);
    for (const auto& wake : FWakes) wake();
  }

 private:
  std::mutex FMutex;
  std::list<std::function<void()>> FWakes;
};

/// The wake-up the adapters give an embedded window system: the host's own one, then every adapter's.
struct ChainedWake {
  std::function<void()> Previous;
  void operator()() const {
    if (Previous) Previous();
    Wakers::Instance().WakeAll();
  }
};

/// The application's embedded window system: the one it has, or a new one given to it.
inline backend::EmbeddedWindowSystem& SharedHost() {
  auto* host = dynamic_cast<backend::EmbeddedWindowSystem*>(&Application->WindowSystem());
  if (!host) {
    auto owned = std::make_unique<backend::EmbeddedWindowSystem>();
    host = owned.get();
    Application->SetWindowSystem(std::move(owned));
  }
  if (!host->OnWake.target<ChainedWake>()) host->OnWake = ChainedWake{std::move(host->OnWake)};
  return *host;
}

/// One adapter's surface: its form in a window of the shared window system.
struct HostedSurface {
  backend::EmbeddedWindowSystem* Host = nullptr;
  TForm* Form = nullptr;
  TzoContainerPanel* Surface = nullptr;
  Wakers::Handle Wake;

  /// Shows a surface of the host window's size, at AScale device pixels a logical pixel, waking
  /// the host through AOnWake.
  HostedSurface(Integer AWidth, Integer AHeight, double AScale, std::function<void()> AOnWake)
      : Host(&SharedHost()), Wake(Wakers::Instance().Add(std::move(AOnWake))) {
    Form = new TForm(nullptr);
    Form->SetClientSize(std::clamp<Integer>(AWidth, 1, backend::MaxClientSize),
                        std::clamp<Integer>(AHeight, 1, backend::MaxClientSize));
    Surface = new TzoContainerPanel(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    Form->Show();
    if (backend::EmbeddedWindow* window = Window()) window->SetScale(AScale);
  }
  /// Destroys the form with its surface; the window system stays with the application.
  ~HostedSurface() {
    Wakers::Instance().Remove(Wake);
    delete Form;
  }
  HostedSurface(const HostedSurface&) = delete;
  HostedSurface& operator=(const HostedSurface&) = delete;

  /// The form's window; nullptr once code closed the form.
  backend::EmbeddedWindow* Window() const { return Host->Window(Form->HostWindow()); }
};

/// A host window's size as the surface takes it: 0 (collapsed) to MaxClientSize.
inline Integer SurfaceSize(Integer ASize) { return std::clamp<Integer>(ASize, 0, backend::MaxClientSize); }

/// Pushes a key; AHeld keeps the keys down, whose ups never come when the focus goes elsewhere.
inline void PushKey(backend::EmbeddedWindow& AWindow, std::vector<std::uint16_t>& AHeld, std::uint16_t AKey,
                    bool ADown, backend::Modifiers AMods) {
  std::erase(AHeld, AKey);
  if (ADown) {
    AHeld.push_back(AKey);
    AWindow.KeyDown(AKey, AMods);
  } else {
    AWindow.KeyUp(AKey, AMods);
  }
}

/// The host window lost the focus: lets every held key go.
inline void ReleaseKeys(backend::EmbeddedWindow& AWindow, std::vector<std::uint16_t>& AHeld) {
  for (const std::uint16_t key : AHeld) AWindow.KeyUp(key);
  AHeld.clear();
}

}  // namespace zo::adapters
