// The rectangle element of the custom-element example on a headless surface: listed, painted,
// selected, dragged, resized by every handle, aligned, zoomed and exported, driven through the
// headless window system's input and checked on the pixels it shows and exports.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RectElement.h"
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

// Drives one rectangle element through a headless surface and compares both its reported bounds
// and the pixels on the display. A test places elements through the fixture, sends pumped input or
// calls the surface, then hands the expected bounds to a shared pixel check. That check deselects
// everything before it reads, so a test that needs the selection or its handles must look at them
// first. This constant is the colour expected wherever no element is painted.
constexpr ARGB White = 0xFFFFFFFF;

class RectElementTest : public SurfaceFixture {
 protected:
  TRectElement* Place(const TRect& ABounds) {
    // The fixture takes a position and a size, so the exclusive right and bottom edges become a
    // width and a height here.
    return SurfaceFixture::Place<TRectElement>(ABounds.Left, ABounds.Top, ABounds.Width(), ABounds.Height());
  }

  // With nothing selected (no handles on top): the frame of APen pixels along the inside of
  // ABounds, the fill within it and the surface just outside.
  void ExpectShownAt(const TRectElement& AElement, const TRect& ABounds, Integer APen = 3) {
    // Handles lie over the corners and would hide the frame, so the selection goes first and the
    // pump paints the surface without them. Callers find nothing selected afterwards.
    Surface->DeSelectAllCtrls();
    Pump();
    const Integer midX = ABounds.Left + ABounds.Width() / 2, midY = ABounds.Top + ABounds.Height() / 2;
    struct Probe {
      Integer X, Y;
      ARGB Color;
    };
    // Right and bottom are exclusive. For Bounds(50, 40, 60, 30) and a pen of 3, the frame covers
    // columns 50 to 52 and 107 to 109, the fill runs from 53 to 106, and columns 49 and 110 must
    // show the surface. Each pair of probes sits on both sides of an edge, so a shift by one pixel
    // fails.
    const std::vector<Probe> probes = {
        {ABounds.Left, ABounds.Top, AElement.BorderColor()},
        {ABounds.Right - 1, ABounds.Bottom - 1, AElement.BorderColor()},
        {ABounds.Left + APen - 1, midY, AElement.BorderColor()},
        {ABounds.Left + APen, midY, AElement.FillColor()},
        {ABounds.Right - APen, midY, AElement.BorderColor()},
        {ABounds.Right - APen - 1, midY, AElement.FillColor()},
        {midX, ABounds.Top + APen - 1, AElement.BorderColor()},
        {midX, ABounds.Bottom - APen - 1, AElement.FillColor()},
        {ABounds.Left - 1, midY, White},
        {ABounds.Right, midY, White},
        {midX, ABounds.Top - 1, White},
        {midX, ABounds.Bottom, White},
    };
    for (const Probe& p : probes)
      EXPECT_EQ(Display->PixelAt(p.X, p.Y), p.Color) << "at " << p.X << "," << p.Y;
  }

};

// Place is expected to leave the new element selected; later tests build on that and click or
// deselect first where it matters.
TEST_F(RectElementTest, IsListedSelectedAndPainted) {
  TRectElement* element = Place(Bounds(50, 40, 60, 30));
  ASSERT_EQ(Surface->CtrlList()->Count(), 1);
  EXPECT_EQ(Surface->CtrlList()->Items(0), element);
  EXPECT_TRUE(element->Selected());
  ExpectShownAt(*element, Bounds(50, 40, 60, 30));
}

TEST_F(RectElementTest, ChangesOfItsLookRepaint) {
  TRectElement* element = Place(Bounds(50, 40, 60, 30));
  element->SetFillColor(0xFF2E7D32);
  element->SetBorderColor(0xFF1565C0);
  element->SetBorderWidth(1);
  ExpectShownAt(*element, Bounds(50, 40, 60, 30), 1);
  // Without a frame the fill reaches the corner. The check above has already removed the handles,
  // so only a pump is needed before the corner is read.
  element->SetBorderWidth(0);
  Pump();
  EXPECT_EQ(Display->PixelAt(50, 40), element->FillColor());
}

TEST_F(RectElementTest, APressSelectsAndAPressOnEmptySpaceDeselects) {
  TRectElement* element = Place(Bounds(50, 40, 60, 30));
  // The element starts out selected, so the click on empty space comes first and has a selection
  // to remove.
  Input.MouseClickPumped({300, 250});
  EXPECT_FALSE(element->Selected());
  Input.MouseClickPumped({80, 55});
  EXPECT_TRUE(element->Selected());
  ASSERT_NE(element->GrabHandle(0), nullptr);
  EXPECT_TRUE(element->GrabHandle(0)->Visible());
  // The handle's white face lies over the frame's corner.
  const TPoint handle = element->GrabPoint(0);
  // GrabPoint is the handle's top left corner; half the handle's size leads to its middle, away
  // from the handle's own outline.
  EXPECT_EQ(Display->PixelAt(handle.X + element->GrabHandleSize() / 2, handle.Y + element->GrabHandleSize() / 2),
            White);
}

TEST_F(RectElementTest, ADragMovesItAndRepaintsBothPlaces) {
  TRectElement* element = Place(Bounds(50, 40, 60, 30));
  // The pointer travels (40, 30), which takes the top left corner from (50, 40) to (90, 70).
  Input.DragPumped({80, 55}, {120, 85}, {}, 2);
  EXPECT_EQ(element->BoundsRect(), Bounds(90, 70, 60, 30));
  ExpectShownAt(*element, Bounds(90, 70, 60, 30));
  // This pixel belonged to the old frame's corner and lies outside the new bounds, so it shows
  // that the old place was repainted.
  EXPECT_EQ(Display->PixelAt(52, 42), White);
}

// Handles count clockwise from the top left corner: 0 moves left and top, 1 only the top, 3 only
// the right edge, 7 only the left one.
struct HandleCase {
  int Handle;
  TRect Expected;  // after a drag of the handle by (10, 6) from Bounds(100, 80, 80, 60)
};

// The parameter interface is added to the existing fixture, so these cases share Place and
// ExpectShownAt with the plain tests.
class RectElementResize : public RectElementTest, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(RectElementResize, MovesTheHandlesEdges) {
  const HandleCase& c = GetParam();
  TRectElement* element = Place(Bounds(100, 80, 80, 60));
  const TPoint grab = element->GrabPoint(c.Handle);
  const Integer half = element->GrabHandleSize() / 2;
  // The drag starts in the middle of the handle, so the press hits it. Handle 0 takes Rect(100,
  // 80, 180, 140) to Rect(110, 86, 180, 140), while a side handle ignores the pointer's other
  // axis.
  Input.DragPumped({grab.X + half, grab.Y + half}, {grab.X + half + 10, grab.Y + half + 6}, {}, 2);
  EXPECT_EQ(element->BoundsRect(), c.Expected);
  ExpectShownAt(*element, c.Expected);
}

INSTANTIATE_TEST_SUITE_P(EveryHandle, RectElementResize,
                         ::testing::Values(HandleCase{0, Rect(110, 86, 180, 140)}, HandleCase{1, Rect(100, 86, 180, 140)},
                                           HandleCase{2, Rect(100, 86, 190, 140)}, HandleCase{3, Rect(100, 80, 190, 140)},
                                           HandleCase{4, Rect(100, 80, 190, 146)}, HandleCase{5, Rect(100, 80, 180, 146)},
                                           HandleCase{6, Rect(110, 80, 180, 146)}, HandleCase{7, Rect(110, 80, 180, 140)}));

TEST_F(RectElementTest, ADragAcrossTheOppositeEdgeMirrorsIt) {
  TRectElement* element = Place(Bounds(100, 80, 80, 60));
  element->SetInverseDisp(true);
  const TPoint grab = element->GrabPoint(3);
  const Integer half = element->GrabHandleSize() / 2;
  // The right edge starts at 180 and follows the pointer to 80, past the fixed left edge at 100.
  // The result spans 80 to 100, so the width is 20 and stays positive while InverseHolz records
  // the flip.
  Input.DragPumped({grab.X + half, grab.Y + half}, {80, grab.Y + half}, {}, 3);
  EXPECT_TRUE(element->InverseHolz());
  EXPECT_EQ(element->BoundsRect(), Bounds(80, 80, 20, 60));
  ExpectShownAt(*element, Bounds(80, 80, 20, 60));
}

struct AlignCase {
  TAlign Align;
  TRect First, Second;  // from Bounds(40, 40, 100, 50) and Bounds(160, 120, 50, 40)
};

class RectElementAlign : public RectElementTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(RectElementAlign, AlignsByItsBounds) {
  const AlignCase& c = GetParam();
  TRectElement* first = Place(Bounds(40, 40, 100, 50));
  TRectElement* second = Place(Bounds(160, 120, 50, 40));
  // The alignment works on the selected elements, so both have to be selected before the call.
  Surface->SelectAllCtrls();
  Surface->AlignSelectedCtrls(c.Align);
  Pump();
  EXPECT_EQ(first->BoundsRect(), c.First);
  EXPECT_EQ(second->BoundsRect(), c.Second);
  // The expected rectangles never touch in any case, so the probes just outside one element do not
  // land on the other.
  ExpectShownAt(*first, c.First);
  ExpectShownAt(*second, c.Second);
}

// The reference is the outer edge of the pair: for alRight the right edges are 140 and 210, so the
// first moves to 210 - 100 = 110. With alCustom both centre horizontally on the pair's span of 40
// to 210: the middle is 125, which gives lefts of 75 and 100.
INSTANTIATE_TEST_SUITE_P(
    Alignments, RectElementAlign,
    ::testing::Values(AlignCase{alLeft, Bounds(40, 40, 100, 50), Bounds(40, 120, 50, 40)},
                      AlignCase{alTop, Bounds(40, 40, 100, 50), Bounds(160, 40, 50, 40)},
                      AlignCase{alRight, Bounds(110, 40, 100, 50), Bounds(160, 120, 50, 40)},
                      AlignCase{alBottom, Bounds(40, 110, 100, 50), Bounds(160, 120, 50, 40)},
                      AlignCase{alCustom, Bounds(75, 40, 100, 50), Bounds(100, 120, 50, 40)}));

TEST_F(RectElementTest, ZoomScalesItsBoundsAndItsFrame) {
  TRectElement* element = Place(Bounds(40, 30, 60, 40));
  Surface->SetZoomValue(200);
  Pump();
  EXPECT_EQ(element->BoundsRect(), Bounds(80, 60, 120, 80));
  ExpectShownAt(*element, Bounds(80, 60, 120, 80), 7);  // 3 pixels at 200 %, drawn odd
  // Going back to 100 must restore the exact bounds and pen, so zooming may not leave rounding
  // behind.
  Surface->SetZoomValue(100);
  Pump();
  EXPECT_EQ(element->BoundsRect(), Bounds(40, 30, 60, 40));
  ExpectShownAt(*element, Bounds(40, 30, 60, 40));
}

TEST_F(RectElementTest, ExportsTheSelectedOnesAtTheirPlaces) {
  TRectElement* first = Place(Bounds(20, 20, 40, 30));
  TRectElement* second = Place(Bounds(100, 60, 30, 20));
  Place(Bounds(200, 200, 30, 30));  // not selected, not exported
  Surface->DeSelectAllCtrls();
  first->SetSelected(true);
  second->SetSelected(true);
  second->SetFillColor(0x800000FF);
  // The image covers the union of the selected bounds, 20 to 130 by 20 to 80, hence 110 x 60. The
  // second element, at (100, 60) on the surface, starts at (80, 40) in the image.
  const std::unique_ptr<TGPBitmap> image = Surface->OwnedGPBitmapFromSelectedCtrls();
  ASSERT_EQ(image->GetLastStatus(), Ok);
  ASSERT_EQ(image->GetWidth(), 110u);
  ASSERT_EQ(image->GetHeight(), 60u);
  struct Probe {
    Integer X, Y;
    ARGB Color;
  };
  for (const Probe& p : std::vector<Probe>{{0, 0, first->BorderColor()},
                                           {20, 15, first->FillColor()},
                                           {39, 29, first->BorderColor()},
                                           {40, 15, 0},  // between the two: transparent
                                           {80, 40, second->BorderColor()},
                                           {109, 59, second->BorderColor()},
                                           {95, 50, 0x800000FF}}) {
    // A start value that no probe expects keeps an unwritten result from passing as transparent.
    ARGB color = 1;
    ASSERT_EQ(image->GetPixel(p.X, p.Y, color), Ok);
    if (p.Color >> 24 == 0xFF || p.Color == 0)
      EXPECT_EQ(color, p.Color) << "at " << p.X << "," << p.Y;
    else  // premultiplied storage may round a translucent colour by one
      EXPECT_NEAR(static_cast<double>(color >> 24), static_cast<double>(p.Color >> 24), 1) << p.X << "," << p.Y;
  }
}

}  // namespace
