#pragma once
// A fresh headless window system and a shown form for each test.
#include <gtest/gtest.h>

#include <memory>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/Forms.h>

namespace zo {

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto display = std::make_unique<backend::HeadlessWindowSystem>();
    Display = display.get();
    Application->SetWindowSystem(std::move(display));
    Screen->SetCursor(crDefault);
    Form = new TForm(nullptr);
    Form->SetClientSize(400, 300);
    Form->Show();
    Pump();
  }
  void TearDown() override {
    delete Form;
    SetCaptureControl(nullptr);
  }
  static void Pump() { Application->ProcessMessages(); }

  backend::HeadlessWindowSystem* Display = nullptr;
  TForm* Form = nullptr;
};

}  // namespace zo
