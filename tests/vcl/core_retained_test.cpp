// A windowed child keeps its pixels when only the form is invalidated or exposed.
#include <gtest/gtest.h>

#include <zo/vcl/ExtCtrls.h>
#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

// Counts its own paint passes, so a test can tell a repaint from a mere present. PanelCanvas makes
// the panel's canvas reachable from the tests, which draw on it without going through Paint.
class CountingPanel : public TCustomPanel {
 public:
  using TCustomPanel::TCustomPanel;
  int Paints = 0;
  TCanvas& PanelCanvas() { return Canvas(); }

 protected:
  void Paint() override {
    ++Paints;
    TCustomPanel::Paint();
  }
};

class Retained : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Panel = new CountingPanel(Form);
    Panel->SetParent(Form);
    Panel->SetColor(clGreen);
    // The panel must fill the client area exactly: the tests that expect no repaint of the form's
    // child depend on full cover.
    Panel->SetBounds(0, 0, Form->ClientWidth(), Form->ClientHeight());
    Pump();
    // Zeroed after the pump, so painting caused by the setup is not counted.
    Panel->Paints = 0;
  }
  // Draws a red box on the panel's canvas outside a paint pass, as a gesture's feedback does.
  void DrawOutsidePaint() {
    Panel->PanelCanvas().Brush().SetColor(clRed);
    Panel->PanelCanvas().FillRect(Rect(10, 10, 20, 20));
    Pump();
    ASSERT_EQ(Display->PixelAt(15, 15), 0xFFFF0000u);
  }
  CountingPanel* Panel = nullptr;
};

TEST_F(Retained, FormInvalidateOverACoveringPanelPresentsWithoutRepainting) {
  const int presents = Display->PresentCount();
  Form->Invalidate();
  Pump();
  EXPECT_EQ(Panel->Paints, 0);
  EXPECT_EQ(Display->PresentCount(), presents + 1);
  EXPECT_EQ(Display->LastPresented(), (std::vector<TRect>{Form->ClientRect()}));
}

TEST_F(Retained, FormInvalidateRepaintsWhatWasDrawnOutsidePaint) {
  DrawOutsidePaint();
  Form->Invalidate();
  Pump();
  EXPECT_EQ(Panel->Paints, 1);
  // This is clGreen with full alpha, so the repaint has replaced the red box.
  EXPECT_EQ(Display->PixelAt(15, 15), 0xFF008000u);
  Panel->Paints = 0;
  Form->Invalidate();  // repainted once, retained again
  Pump();
  EXPECT_EQ(Panel->Paints, 0);
}

TEST_F(Retained, AFormNotCoveredRepaintsItsChildren) {
  // One uncovered pixel column is enough to end the cover.
  Panel->SetWidth(Form->ClientWidth() - 1);
  // Flushes the work caused by the resize first, so the count below belongs to Invalidate alone.
  Pump();
  Panel->Paints = 0;
  Form->Invalidate();
  Pump();
  EXPECT_EQ(Panel->Paints, 1);
}

TEST_F(Retained, ExposePresentsTheBackBufferAsItIs) {
  DrawOutsidePaint();
  Display->Expose();
  Pump();
  EXPECT_EQ(Panel->Paints, 0);
  EXPECT_EQ(Display->PixelAt(15, 15), 0xFFFF0000u);
  EXPECT_EQ(Display->LastPresented(), (std::vector<TRect>{Form->ClientRect()}));
}

}  // namespace
