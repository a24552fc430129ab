// An element type of its own whose drawing reaches beyond its bounds: the surface measures,
// aligns and exports it by the extent it reports, as it does a line.
#include <gtest/gtest.h>

#include <vector>

#include "components/export_probe.h"

using namespace zo;

namespace {

// Draws a shadow 2 pixels left, 3 up, 6 right and 6 down beyond its bounds.
class TShadowedElement : public TProbeElement {
 public:
  explicit TShadowedElement(TComponent* AOwner) : TProbeElement(AOwner, 0xFF000000) {}
  TRect PaintedExtent() override { return Rect(Left() - 2, Top() - 3, Left() + Width() + 6, Top() + Height() + 6); }
};

class PaintedExtent : public ExportFixture {
 protected:
  // A shadowed element at Bounds(20, 30, 40, 50) (extent 18, 27, 66, 86) and a plain one at
  // Bounds(100, 100, 20, 20), both selected.
  void SetUp() override {
    ExportFixture::SetUp();
    Shadowed = Place<TShadowedElement>(20, 30, 40, 50);
    Plain = AddProbe(100, 100, 20, 20, 0xFFFF0000);
    Surface->SelectAllCtrls();
  }
  TShadowedElement* Shadowed = nullptr;
  TProbeElement* Plain = nullptr;
};

TEST_F(PaintedExtent, MeasuresTheSelectionAndTheRange) {
  EXPECT_EQ(Surface->SelectedCtrlsRect(), Rect(18, 27, 120, 120));
  Plain->SetSelected(false);
  EXPECT_EQ(Surface->SelectedCtrlsRect(), Rect(18, 27, 66, 86));
  Plain->SetBounds(10, 10, 20, 20);
  EXPECT_EQ(Surface->LocatedCtrlsRange(), (TPoint{66, 86}));
}

struct AlignCase {
  TAlign Align;
  TPoint Shadowed, Plain;  // Left and Top afterwards
};

class PaintedExtentAlign : public PaintedExtent, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(PaintedExtentAlign, PlacesByTheExtent) {
  Surface->AlignSelectedCtrls(GetParam().Align);
  EXPECT_EQ((TPoint{Shadowed->Left(), Shadowed->Top()}), GetParam().Shadowed);
  EXPECT_EQ((TPoint{Plain->Left(), Plain->Top()}), GetParam().Plain);
}

INSTANTIATE_TEST_SUITE_P(Alignments, PaintedExtentAlign,
                         ::testing::Values(AlignCase{alLeft, {20, 30}, {18, 100}}, AlignCase{alTop, {20, 30}, {100, 27}},
                                           AlignCase{alRight, {74, 30}, {100, 100}},
                                           AlignCase{alBottom, {20, 64}, {100, 100}},
                                           // centred by the extent's width, 48 in 102
                                           AlignCase{alCustom, {45, 30}, {59, 100}}));

TEST_F(PaintedExtent, ExportsFromTheExtentsCorner) {
  const std::unique_ptr<TGPBitmap> image = Surface->OwnedGPBitmapFromSelectedCtrls();
  ASSERT_EQ(image->GetLastStatus(), Ok);
  EXPECT_EQ(image->GetWidth(), 102u);
  EXPECT_EQ(image->GetHeight(), 93u);
  EXPECT_EQ(Shadowed->Offsets, (std::vector<TPoint>{{0, 0}}));
  EXPECT_EQ(Plain->Offsets, (std::vector<TPoint>{{82, 73}}));
}

}  // namespace
