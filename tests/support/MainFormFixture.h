#pragma once
// The demo's main form, created as the program creates it, shown on a fresh headless window
// system.
#include <gtest/gtest.h>

#include <memory>

#include <zo/backend/HeadlessWindowSystem.h>
#include "Unit1.h"

namespace zo::demo {

class MainFormFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto display = std::make_unique<backend::HeadlessWindowSystem>();
    Display = display.get();
    Application->SetWindowSystem(std::move(display));
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
  }
  void TearDown() override {
    delete Form1;
    Form1 = nullptr;
    SetCaptureControl(nullptr);
  }
  static void Pump() { Application->ProcessMessages(); }

  backend::HeadlessWindowSystem* Display = nullptr;
};

}  // namespace zo::demo
