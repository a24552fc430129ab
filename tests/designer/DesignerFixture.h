#pragma once
// The designer's window on a fresh headless window system, driven through real input.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/Forms.h>

#include "DesignerForm.h"
#include "SurfaceState.h"
#include "support/Input.h"
#include "support/TempDir.h"

namespace zo::designer {

// Readable failures: a line as "left,top widthxheight", its look and flags.
inline void PrintTo(const TLineState& ALine, std::ostream* AOut) {
  *AOut << ALine.Left << "," << ALine.Top << " " << ALine.Width << "x" << ALine.Height << " type " << ALine.LineType
        << " pen " << ALine.PenWidth << " #" << std::hex << ALine.PenColor << std::dec << (ALine.FlipX ? " flipX" : "")
        << (ALine.FlipY ? " flipY" : "") << (ALine.StartArrow ? " start" : "") << (ALine.EndArrow ? " end" : "")
        << (ALine.Selected ? " selected" : "");
}
inline void PrintTo(const TDrawing& ADrawing, std::ostream* AOut) {
  *AOut << "zoom " << ADrawing.Zoom << (ADrawing.BackImage ? " texture" : "") << ", lines:";
  for (const TLineState& line : ADrawing.Lines) {
    *AOut << "\n  ";
    PrintTo(line, AOut);
  }
}

class DesignerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(Temp.Path().empty()) << "no temporary folder";
    Dir = Temp.Path();
    // Autosaves go into the test's folder, never the user's.
    ::setenv("XDG_STATE_HOME", (Dir / "state").c_str(), 1);
    auto display = std::make_unique<backend::HeadlessWindowSystem>();
    Display = display.get();
    // The headless clipboard lives as long as the process: each test starts with it empty.
    Display->SetClipboardText("");
    Application->SetWindowSystem(std::move(display));
    Form = new TDesignerForm(nullptr);
    Form->Show();
    PumpWithIdle();
  }
  void TearDown() override {
    delete Form;
    SetCaptureControl(nullptr);
  }
  // What the designer's message loop does between events: its idle step too.
  void PumpWithIdle() {
    zo::Pump();
    Form->Idle();
    zo::Pump();
  }
  // Hidden so that no designer test pumps without the idle step.
  void Pump() = delete;
  void Key(std::uint16_t AKey, backend::Modifiers AMods = {}) { Input.KeyClickPumped(AKey, AMods); }
  void Ctrl(std::uint16_t AKey) { Key(AKey, {false, true, false}); }
  void CtrlShift(std::uint16_t AKey) { Key(AKey, {true, true, false}); }
  // A point of the surface, in the form's client coordinates.
  TPoint OnSurface(Integer X, Integer Y) const {
    const TPoint o = Form->Surface()->FormOrigin();
    return {o.X + X, o.Y + Y};
  }
  void Click(TPoint P, backend::Modifiers AMods = {}) { Input.MouseClickPumped(P, AMods); }
  void ClickControl(TControl* AControl) {
    const TPoint o = AControl->FormOrigin();
    Click({o.X + AControl->Width() / 2, o.Y + AControl->Height() / 2});
  }
  TDrawing Now() { return CaptureDrawing(*Form->Surface()); }
  TzoGPResizeLine* Line(int AIndex) {
    return dynamic_cast<TzoGPResizeLine*>(Form->Surface()->CtrlList()->Items(AIndex));
  }
  std::string PathOf(const std::string& AName) const { return (Dir / AName).string(); }

  backend::HeadlessWindowSystem* Display = nullptr;
  TDesignerForm* Form = nullptr;
  test::TInput Input{Display, [this] { PumpWithIdle(); }};
  TTempDir Temp;
  std::filesystem::path Dir;  // Temp's path
};

}  // namespace zo::designer
