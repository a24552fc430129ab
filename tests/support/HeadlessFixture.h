/*
 * Installs a new headless window system in the global Application, then shows a 400 x 300 form and
 * runs the loop, so a test begins with nothing pending.
 */
#pragma once
// A fresh headless window system and a shown form for each test.
#include <gtest/gtest.h>

#include <memory>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/Forms.h>
#include "support/Input.h"

namespace zo {

class HeadlessFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    auto display = std::make_unique<backend::HeadlessWindowSystem>();
    // Kept as a plain pointer because ownership moves to Application on the next line; Input
    // refers to this member and so sees the new value.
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
  backend::HeadlessWindowSystem* Display = nullptr;
  TForm* Form = nullptr;
  test::TInput Input{Display};
};

}  // namespace zo
