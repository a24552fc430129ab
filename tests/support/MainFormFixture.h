#pragma once
// The demo's main form, created as the program creates it, shown on a fresh headless window
// system.
#include <gtest/gtest.h>

#include <memory>

#include <zo/backend/HeadlessWindowSystem.h>
#include "Unit1.h"
#include "support/Input.h"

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
  backend::HeadlessWindowSystem* Display = nullptr;
  test::TInput Input{Display};
};

}  // namespace zo::demo
