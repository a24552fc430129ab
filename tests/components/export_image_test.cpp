// The GDI+ image of the selected elements: its size, what is drawn into it, and where.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "export_probe.h"

using namespace zo;

namespace {

constexpr ARGB Red = 0xFFFF0000;
constexpr ARGB Blue = 0xFF0000FF;
constexpr ARGB Green = 0xFF00FF00;
// Zero alpha: the value expected wherever nothing was drawn.
constexpr ARGB Clear = 0;

// One element and what is expected of it. Bounds is in the surface's coordinates and Offset in the
// image's, so an element at (30, 60) in a selection starting at (10, 10) is drawn at (20, 50).
struct ProbeRow {
  TRect Bounds;
  ARGB Color;
  bool Selected = true;
  bool Visible = true;
  bool DispOnly = false;
  std::optional<TPoint> Offset;  // where it is drawn; none when it must not be drawn
};

// A position in the image, counted from its top left corner, with the exact colour expected there.
struct PixelProbe {
  Integer X, Y;
  ARGB Color;
};

// The table's pixels sit mostly on the last covered position or just past it, so an error of one
// pixel in size or placement shows.
struct ImageCase {
  const char* Name;
  std::vector<ProbeRow> Elements;
  Integer Width, Height;
  std::vector<PixelProbe> Pixels;
};

class ExportImage : public ExportFixture, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(ExportImage, CoversTheSelectionAndDrawsEachElementAtItsPlace) {
  const ImageCase& c = GetParam();
  std::vector<TProbeElement*> probes;
  for (const ProbeRow& row : c.Elements) {
    const TRect& b = row.Bounds;
    TProbeElement* probe = AddProbe(b.Left, b.Top, b.Width(), b.Height(), row.Color);
    probes.push_back(probe);
  }
  // The state is set once all the elements exist, so adding a later one cannot disturb it. Offsets
  // is cleared after the setters, leaving only the export's drawing to be recorded.
  for (size_t i = 0; i < probes.size(); ++i) {
    probes[i]->SetSelected(c.Elements[i].Selected);
    probes[i]->SetDispOnly(c.Elements[i].DispOnly);
    probes[i]->SetVisible(c.Elements[i].Visible);
    probes[i]->Offsets.clear();
  }

  std::unique_ptr<TGPBitmap> image(Surface->GPBitmapFromSelectedCtrls());
  ASSERT_NE(image, nullptr);
  ASSERT_EQ(image->GetLastStatus(), Ok);
  EXPECT_EQ(image->GetWidth(), static_cast<UINT>(c.Width));
  EXPECT_EQ(image->GetHeight(), static_cast<UINT>(c.Height));
  for (size_t i = 0; i < probes.size(); ++i) {
    // Comparing whole lists demands exactly one drawing at the given place, or none at all; an
    // element drawn twice fails as well.
    const std::vector<TPoint> expected =
        c.Elements[i].Offset ? std::vector<TPoint>{*c.Elements[i].Offset} : std::vector<TPoint>{};
    EXPECT_EQ(probes[i]->Offsets, expected) << "element " << i;
  }
  for (const PixelProbe& p : c.Pixels)
    EXPECT_EQ(Pixel(*image, p.X, p.Y), p.Color) << "at " << p.X << ", " << p.Y;
}

// The selected elements alone set the size, even invisible ones: (10, 10, 40, 30) with a hidden
// (100, 50, 20, 20) spans 10 to 120 by 10 to 70, so 110 x 60. A visible DispOnly element is drawn
// without widening anything, and so may be cut off or get a negative offset. In the last case the
// right edge, -30, is raised to 0, which makes the width 50 from a left of -50.
INSTANTIATE_TEST_SUITE_P(
    Export, ExportImage,
    ::testing::Values(
        ImageCase{"TwoPlainElements",
                  {{Bounds(10, 10, 40, 30), Red, true, true, false, TPoint{0, 0}},
                   {Bounds(30, 60, 60, 40), Blue, true, true, false, TPoint{20, 50}}},
                  80,
                  90,
                  {{0, 0, Red}, {39, 29, Red}, {40, 29, Clear}, {39, 30, Clear}, {20, 50, Blue}, {79, 89, Blue},
                   {19, 89, Clear}, {79, 0, Clear}}},
        // Back to front: the later element covers the earlier one.
        ImageCase{"LaterElementOnTop",
                  {{Bounds(0, 0, 20, 20), Red, true, true, false, TPoint{0, 0}},
                   {Bounds(10, 10, 20, 20), Blue, true, true, false, TPoint{10, 10}}},
                  30,
                  30,
                  {{5, 5, Red}, {15, 15, Blue}, {29, 29, Blue}, {25, 5, Clear}}},
        ImageCase{"SelectedInvisibleWidensButStaysTransparent",
                  {{Bounds(10, 10, 40, 30), Red, true, true, false, TPoint{0, 0}},
                   {Bounds(100, 50, 20, 20), Blue, true, false, false, std::nullopt}},
                  110,
                  60,
                  {{0, 0, Red}, {90, 40, Clear}, {109, 59, Clear}}},
        ImageCase{"DispOnlyDrawnAndCutAtTheRightAndBottom",
                  {{Bounds(10, 10, 40, 30), Red, true, true, false, TPoint{0, 0}},
                   {Bounds(30, 20, 60, 40), Blue, false, true, true, TPoint{20, 10}}},
                  40,
                  30,
                  {{19, 9, Red}, {20, 10, Blue}, {39, 29, Blue}}},
        ImageCase{"DispOnlyDrawnAndCutAtTheLeftAndTop",
                  {{Bounds(10, 10, 30, 30), Red, true, true, false, TPoint{0, 0}},
                   {Bounds(0, 0, 20, 20), Blue, false, true, true, TPoint{-10, -10}}},
                  30,
                  30,
                  {{0, 0, Blue}, {9, 9, Blue}, {10, 10, Red}, {29, 29, Red}}},
        ImageCase{"UnselectedElementNotDrawn",
                  {{Bounds(0, 0, 10, 10), Red, true, true, false, TPoint{0, 0}},
                   {Bounds(20, 20, 10, 10), Green, false, true, false, std::nullopt},
                   {Bounds(40, 40, 10, 10), Red, true, true, false, TPoint{40, 40}}},
                  50,
                  50,
                  {{25, 25, Clear}, {45, 45, Red}}},
        ImageCase{"InvisibleDispOnlyNotDrawn",
                  {{Bounds(0, 0, 10, 10), Red, true, true, false, TPoint{0, 0}},
                   {Bounds(20, 20, 10, 10), Blue, false, false, true, std::nullopt},
                   {Bounds(40, 40, 10, 10), Red, true, true, false, TPoint{40, 40}}},
                  50,
                  50,
                  {{25, 25, Clear}}},
        // The selection's right and bottom never fall below 0, so the image reaches the origin.
        ImageCase{"AtNegativePositionReachesTheOrigin",
                  {{Bounds(-50, -40, 20, 10), Red, true, true, false, TPoint{0, 0}}},
                  50,
                  40,
                  {{19, 9, Red}, {20, 9, Clear}, {19, 10, Clear}, {49, 39, Clear}}}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// The parameter chooses between no elements at all and a single DispOnly one that is not selected.
class ExportImageEmpty : public ExportFixture, public ::testing::WithParamInterface<bool> {};

// Nothing selected: an object that holds no image and says so, never nullptr; a DispOnly
// element is not drawn into it.
TEST_P(ExportImageEmpty, NothingSelectedGivesAnImageObjectWithAnErrorStatus) {
  TProbeElement* probe = nullptr;
  if (GetParam()) {
    probe = AddProbe(10, 10, 20, 20, Red);
    probe->SetDispOnly(true);
    probe->Offsets.clear();
  }
  std::unique_ptr<TGPBitmap> image(Surface->GPBitmapFromSelectedCtrls());
  ASSERT_NE(image, nullptr);
  // Callers have to ask the status, since the pointer is valid even when there is no picture.
  EXPECT_NE(image->GetLastStatus(), Ok);
  EXPECT_EQ(image->GetWidth(), 0u);
  EXPECT_EQ(image->GetHeight(), 0u);
  // Only the case with an element has a drawing record to look at.
  if (probe) {
    EXPECT_TRUE(probe->Offsets.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Export, ExportImageEmpty, ::testing::Values(false, true),
                         [](const auto& AInfo) { return AInfo.param ? "UnselectedDispOnly" : "EmptyList"; });

// Both images are taken before the elements are deleted, so each must hold its own pixels and the
// second call must not have used up the first's result.
TEST_F(ExportFixture, ExportImageIsIndependentOfTheElementsAfterwards) {
  TProbeElement* probe = AddProbe(0, 0, 10, 10, Red);
  probe->SetSelected(true);
  std::unique_ptr<TGPBitmap> first(Surface->GPBitmapFromSelectedCtrls());
  std::unique_ptr<TGPBitmap> second(Surface->GPBitmapFromSelectedCtrls());
  Surface->DeleteAllCtrls();
  EXPECT_EQ(Pixel(*first, 5, 5), Red);
  EXPECT_EQ(Pixel(*second, 5, 5), Red);
}

// The line's own cropped picture, as the demo's command makes it.
std::unique_ptr<TGPBitmap> LinePicture(TzoGPResizeLine* ALine) {
  // Sized by the line's extent and not by its bounds, so arrowheads fit. The tests use it as the
  // reference that the exported pixels must equal.
  auto picture = std::make_unique<TGPBitmap>(ALine->ExtendWidth(), ALine->ExtendHeight());
  ALine->DrawRoutine(nullptr, picture.get(), 0, 0);
  return picture;
}

// Alpha above zero is enough, so a faint anti-aliased pixel counts. The colour starts at 0 and the
// status is checked, which makes a failed read count as transparent.
bool OpaqueInRow(const TGPBitmap& ABitmap, Integer Y) {
  for (UINT x = 0; x < ABitmap.GetWidth(); ++x) {
    ARGB c = 0;
    if (ABitmap.GetPixel(static_cast<Integer>(x), Y, c) == Ok && (c >> 24) != 0) return true;
  }
  return false;
}

// The same test down a column; the two together check the four edges of an image.
bool OpaqueInColumn(const TGPBitmap& ABitmap, Integer X) {
  for (UINT y = 0; y < ABitmap.GetHeight(); ++y) {
    ARGB c = 0;
    if (ABitmap.GetPixel(X, static_cast<Integer>(y), c) == Ok && (c >> 24) != 0) return true;
  }
  return false;
}

TEST_F(ExportFixture, ExportImageOfALineHoldsItWholeWithItsArrowhead) {
  // A flat line: its start arrowhead is wider than the line is high.
  TzoGPResizeLine* line = AddLine(100, 100, 200, 10);
  line->SetStartArrow(true);
  Pump();
  const TRect extent = line->ExtendRect();
  // The arrowhead reaches above the line's own rectangle.
  ASSERT_LT(extent.Top, line->Top());

  std::unique_ptr<TGPBitmap> image(Surface->GPBitmapFromSelectedCtrls());
  ASSERT_EQ(image->GetLastStatus(), Ok);
  // The line is the whole selection, so the image must be exactly as large as its extent.
  ASSERT_EQ(image->GetWidth(), static_cast<UINT>(extent.Width()));
  ASSERT_EQ(image->GetHeight(), static_cast<UINT>(extent.Height()));
  // Nothing cropped: the line's pixels reach every edge of the image.
  const Integer w = extent.Width(), h = extent.Height();
  // An outermost row or column without a pixel would mean that the image is larger than the line
  // or that the line is misplaced in it.
  EXPECT_TRUE(OpaqueInRow(*image, 0));
  EXPECT_TRUE(OpaqueInRow(*image, h - 1));
  EXPECT_TRUE(OpaqueInColumn(*image, 0));
  EXPECT_TRUE(OpaqueInColumn(*image, w - 1));

  std::unique_ptr<TGPBitmap> picture = LinePicture(line);
  // The edge checks alone would miss a wrong interior, so every pixel is compared with the line's
  // own picture.
  for (Integer y = 0; y < h; ++y)
    for (Integer x = 0; x < w; ++x) ASSERT_EQ(Pixel(*image, x, y), Pixel(*picture, x, y)) << x << ", " << y;
}

TEST_F(ExportFixture, ExportImagePlacesALineByItsExtent) {
  // A selected probe at (0, 0) puts the image's origin at the surface's, so image and surface
  // coordinates coincide.
  TProbeElement* probe = AddProbe(0, 0, 10, 10, Red);
  TzoGPResizeLine* line = AddLine(100, 100, 120, 60);
  line->SetEndArrow(true);
  probe->SetSelected(true);
  // The line has to be still selected after the probe was selected too, or the image would cover
  // the probe alone.
  ASSERT_TRUE(line->Selected());
  const TRect extent = line->ExtendRect();

  std::unique_ptr<TGPBitmap> image(Surface->GPBitmapFromSelectedCtrls());
  ASSERT_EQ(image->GetLastStatus(), Ok);
  // The image runs from the origin to the extent's far corner, so its size is Right and Bottom,
  // not the extent's width and height.
  ASSERT_EQ(image->GetWidth(), static_cast<UINT>(extent.Right));
  ASSERT_EQ(image->GetHeight(), static_cast<UINT>(extent.Bottom));
  // Only the last drawing is compared because the list was not cleared before the export.
  EXPECT_EQ(probe->Offsets.back(), (TPoint{0, 0}));
  EXPECT_EQ(Pixel(*image, 5, 5), Red);

  std::unique_ptr<TGPBitmap> picture = LinePicture(line);
  for (Integer y = 0; y < extent.Height(); ++y)
    for (Integer x = 0; x < extent.Width(); ++x)
      ASSERT_EQ(Pixel(*image, extent.Left + x, extent.Top + y), Pixel(*picture, x, y)) << x << ", " << y;
  // The pixel diagonally outside the extent's corner is beyond both elements, so it must have
  // stayed transparent.
  EXPECT_EQ(Pixel(*image, extent.Left - 1, extent.Top - 1), Clear);
}

}  // namespace
