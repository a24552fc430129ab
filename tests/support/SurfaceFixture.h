#pragma once
// A shown form with one design surface filling it, on a fresh headless window system.
#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"
#include "zoContainerPanel.h"

class SurfaceFixture : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Surface = new TzoContainerPanel(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    Pump();
  }

  // A base element owned by the form, placed on the surface and registered.
  TzoBaseDragResize* AddElement(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    auto* element = new TzoBaseDragResize(Form);
    element->SetParent(Surface);
    element->SetBounds(ALeft, ATop, AWidth, AHeight);
    Pump();
    return element;
  }

  // Surface client coordinates to the window's client coordinates (the surface fills it).
  static TPoint At(Integer X, Integer Y) { return {X, Y}; }

  TzoContainerPanel* Surface = nullptr;
};
