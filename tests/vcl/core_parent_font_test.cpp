// A control paints in its parents' font while ParentFont holds, and in its own once it has one.
#include <gtest/gtest.h>

#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

class FontProbe : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  TColor Painted = clNone;

 protected:
  void Paint() override { Painted = Canvas().Font().Color(); }
};

class ParentFont : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Panel = new TWinControl(Form);
    Panel->SetParent(Form);
    Panel->SetBounds(0, 0, 200, 100);
    for (auto*& probe : Probes) {
      probe = new FontProbe(Form);
      probe->SetParent(Panel);
      probe->SetBounds(10, 10, 20, 20);
    }
  }
  void Repaint() {
    Form->Invalidate();
    Pump();
  }
  TWinControl* Panel = nullptr;
  FontProbe* Probes[2] = {};
};

TEST_F(ParentFont, PaintsInTheNearestFontOfItsOwn) {
  Form->Font().SetColor(clRed);
  Repaint();
  EXPECT_EQ(Probes[0]->Painted, clRed);
  EXPECT_TRUE(Probes[0]->ParentFont());

  Probes[0]->Font().SetColor(clBlue);
  Form->Font().SetColor(clGreen);
  Repaint();
  EXPECT_FALSE(Probes[0]->ParentFont());
  EXPECT_EQ(Probes[0]->Painted, clBlue);
  EXPECT_EQ(Probes[1]->Painted, clGreen);
  // Reading the font of a control that follows its parents answers theirs and changes nothing.
  EXPECT_EQ(Probes[1]->Font().Color(), clGreen);
  EXPECT_TRUE(Probes[1]->ParentFont());

  Probes[0]->SetParentFont(true);
  Panel->Font().SetColor(clSilver);
  Repaint();
  EXPECT_EQ(Probes[0]->Painted, clSilver);
  EXPECT_EQ(Probes[1]->Painted, clSilver);
}

}  // namespace
