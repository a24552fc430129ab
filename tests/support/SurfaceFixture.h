#pragma once
// A shown form with one design surface filling it, on a fresh headless window system.
#include <gtest/gtest.h>

#include <utility>

#include <zo/components/zoContainerPanel.h>
#include "support/HeadlessFixture.h"

namespace zo {

class SurfaceFixture : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Surface = new TzoContainerPanel(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    Pump();
  }

  // An element owned by the form, placed on the surface and registered (so the only selected
  // one); further constructor arguments follow the owner.
  template <typename TElement = TzoBaseDragResize, typename... TArgs>
  TElement* Place(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight, TArgs&&... AArgs) {
    auto* element = new TElement(Form, std::forward<TArgs>(AArgs)...);
    element->SetParent(Surface);
    element->SetBounds(ALeft, ATop, AWidth, AHeight);
    Pump();
    return element;
  }
  TzoBaseDragResize* AddElement(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    return Place(ALeft, ATop, AWidth, AHeight);
  }

  // Surface client coordinates to the window's client coordinates (the surface fills it).
  static TPoint At(Integer X, Integer Y) { return {X, Y}; }

  TzoContainerPanel* Surface = nullptr;
};

}  // namespace zo
