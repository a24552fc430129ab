#pragma once
// A shown form on a fresh headless window system, holding one surface that fills its client area.
#include <memory>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/vcl/Forms.h>

namespace zo {

struct TShownSurface {
  backend::HeadlessWindowSystem* Display = nullptr;
  TForm* Form = nullptr;  // owns the surface; the caller deletes it
  TzoContainerPanel* Surface = nullptr;
};

inline TShownSurface NewShownSurface(Integer AWidth, Integer AHeight) {
  TShownSurface shown;
  auto display = std::make_unique<backend::HeadlessWindowSystem>();
  shown.Display = display.get();
  Application->SetWindowSystem(std::move(display));
  shown.Form = new TForm(nullptr);
  shown.Form->SetClientSize(AWidth, AHeight);
  shown.Form->Show();
  shown.Surface = new TzoContainerPanel(shown.Form);
  shown.Surface->SetParent(shown.Form);
  shown.Surface->SetAlign(alClient);
  return shown;
}

}  // namespace zo
