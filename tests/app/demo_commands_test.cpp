// The demo's two commands, clicked through the window like a user.
#include <gtest/gtest.h>

#include <memory>

#include "support/MainFormFixture.h"

using namespace zo;
using namespace zo::demo;

namespace {

constexpr TPoint Generate{45, 15};     // "生成"
constexpr TPoint GetHBitmap{125, 15};  // "GetHBITMAP"
constexpr TPoint SurfaceOrigin{0, 31};
constexpr TPoint ImageOrigin{468, 36};
constexpr ARGB PanelColour = 0xFFF8EDDA;

class DemoCommands : public MainFormFixture {
 protected:
  void Click(TPoint P) { Input.MouseClickPumped(P); }
  TBitmap& Picture() { return Form1->Image1->Picture().Bitmap(); }
  bool PictureEmpty() { return !Form1->Image1->Picture().Graphic() || Picture().Empty(); }
  static bool IsGreen(ARGB P) { return ((P >> 8) & 0xFF) > 0x60 && ((P >> 16) & 0xFF) < 0x40 && (P & 0xFF) < 0x40; }
};

TEST_F(DemoCommands, GenerateLeavesOneSelectedGreenLine) {
  Click(Generate);
  Click(Generate);
  TzoCtrlList* list = Form1->BackCtrl()->CtrlList();
  ASSERT_EQ(list->Count(), 1);
  auto* line = Form1->ResizeLine();
  EXPECT_EQ(list->Items(0), line);
  EXPECT_TRUE(line->Selected());
  EXPECT_EQ(line->PenColor(), 0xFF008000u);
  EXPECT_EQ(line->PenWidth(), 10.0f);
  EXPECT_TRUE(line->StartArrow());
  EXPECT_TRUE(line->InverseDisp());
  EXPECT_EQ(line->BoundsRect(), Bounds(0, 0, 100, 100));
  EXPECT_TRUE(PictureEmpty());
  // On screen: the line from the surface's corner, its arrowhead filled at the start.
  EXPECT_TRUE(IsGreen(Display->PixelAt(SurfaceOrigin.X + 50, SurfaceOrigin.Y + 50)));
  EXPECT_TRUE(IsGreen(Display->PixelAt(SurfaceOrigin.X + 30, SurfaceOrigin.Y + 22)));
  EXPECT_EQ(Display->PixelAt(SurfaceOrigin.X + 85, SurfaceOrigin.Y + 70), 0xFFFFFFFFu);
}

// Placing the line runs the message loop, which may handle input already waiting: here a press on
// the surface whose handler deletes every line, the new one included.
TEST_F(DemoCommands, GenerateSurvivesInputThatDeletesTheNewLineWhilePlacingIt) {
  Form1->BackCtrl()->SetOnMouseDown(
      [this](TObject*, TMouseButton, TShiftState, Integer, Integer) { Form1->BackCtrl()->DeleteAllCtrls(); });
  Display->Click(Generate.X, Generate.Y);
  Display->Click(SurfaceOrigin.X + 400, SurfaceOrigin.Y + 300);
  Pump();
  EXPECT_EQ(Form1->BackCtrl()->CtrlList()->Count(), 0);
  EXPECT_EQ(Form1->ResizeLine(), nullptr);
  Click(Generate);
  ASSERT_NE(Form1->ResizeLine(), nullptr);
  EXPECT_EQ(Form1->ResizeLine()->PenColor(), 0xFF008000u);
}

TEST_F(DemoCommands, GenerateWhileZoomedStartsAtTheReferenceZoom) {
  Click(Generate);
  Form1->BackCtrl()->SetZoomValue(250);
  Click(Generate);
  EXPECT_EQ(Form1->BackCtrl()->ZoomValue(), 100);
  EXPECT_EQ(Form1->ResizeLine()->BoundsRect(), Bounds(0, 0, 100, 100));
}

TEST_F(DemoCommands, GetHBitmapOnAnEmptySurfaceKeepsThePicture) {
  Click(GetHBitmap);
  EXPECT_TRUE(PictureEmpty());
  TBitmap earlier;
  earlier.SetSize(5, 5);
  Form1->Image1->Picture().Assign(&earlier);
  Click(GetHBitmap);
  EXPECT_EQ(Picture().Width(), 5);
}

TEST_F(DemoCommands, GetHBitmapShowsTheLineExactlyAsLargeAsItsPixels) {
  Click(Generate);
  Click(GetHBitmap);
  auto* line = Form1->ResizeLine();
  ASSERT_FALSE(PictureEmpty());
  EXPECT_EQ(Picture().Width(), line->ExtendWidth());
  EXPECT_EQ(Picture().Height(), line->ExtendHeight());
  EXPECT_EQ(Picture().AlphaFormat(), afDefined);
  // Coloured pixels touch every edge; the far corners are transparent.
  const Integer w = Picture().Width(), h = Picture().Height();
  auto rowHasInk = [&](Integer y) { for (Integer x = 0; x < w; ++x) if (Picture().PixelARGB(x, y) >> 24) return true; return false; };
  auto columnHasInk = [&](Integer x) { for (Integer y = 0; y < h; ++y) if (Picture().PixelARGB(x, y) >> 24) return true; return false; };
  EXPECT_TRUE(rowHasInk(0) && rowHasInk(h - 1) && columnHasInk(0) && columnHasInk(w - 1));
  EXPECT_EQ(Picture().PixelARGB(w - 1, 0) >> 24, 0u);
  EXPECT_EQ(Picture().PixelARGB(0, h - 1) >> 24, 0u);
  // In the image box: the line blended over the panel's colour, no selection marks.
  EXPECT_TRUE(IsGreen(Display->PixelAt(ImageOrigin.X + 50, ImageOrigin.Y + 50)));
  EXPECT_EQ(Display->PixelAt(ImageOrigin.X + w - 2, ImageOrigin.Y + 1), PanelColour);
}

TEST_F(DemoCommands, GetHBitmapAfterADragShowsTheNewShape) {
  Click(Generate);
  Input.DragPumped({SurfaceOrigin.X + 50, SurfaceOrigin.Y + 50}, {SurfaceOrigin.X + 90, SurfaceOrigin.Y + 90});
  auto* line = Form1->ResizeLine();
  EXPECT_EQ(line->BoundsRect(), Bounds(40, 40, 100, 100));
  Input.DragPumped({SurfaceOrigin.X + 140, SurfaceOrigin.Y + 140},  // handle 4
                   {SurfaceOrigin.X + 180, SurfaceOrigin.Y + 160});
  EXPECT_EQ(line->BoundsRect(), Bounds(40, 40, 140, 120));
  Click(GetHBitmap);
  EXPECT_EQ(Picture().Width(), line->ExtendWidth());
  EXPECT_EQ(Picture().Height(), line->ExtendHeight());
  EXPECT_GT(Picture().Width(), 140);
  // No grab handle in the picture: where handle 1's frame would lie, the panel's colour shows.
  const TPoint handle1{line->GrabHandle(1)->Left(), line->GrabHandle(1)->Top() + 6};  // its bottom frame
  const TPoint inPicture{ImageOrigin.X + handle1.X - line->ExtendLeft(), ImageOrigin.Y + handle1.Y - line->ExtendTop()};
  ASSERT_GE(inPicture.Y, ImageOrigin.Y);
  EXPECT_EQ(Display->PixelAt(inPicture.X, inPicture.Y), PanelColour);
  EXPECT_EQ(Display->PixelAt(handle1.X + SurfaceOrigin.X, handle1.Y + SurfaceOrigin.Y), 0xFF000000u);
}

}  // namespace

namespace {

// Clicks queued faster than the demo handles them: each "生成" registers its line while it is
// placed (the line's restacking runs the message loop, which takes the next click too).
TEST_F(DemoCommands, GenerateClickedRepeatedlyLeavesOneLine) {
  for (int i = 0; i < 3; ++i) Display->Click(Generate.X, Generate.Y);
  Pump();
  TzoCtrlList* list = Form1->BackCtrl()->CtrlList();
  ASSERT_EQ(list->Count(), 1);
  EXPECT_EQ(list->Items(0), Form1->ResizeLine());
  EXPECT_TRUE(Form1->ResizeLine()->Selected());
  EXPECT_EQ(Form1->ResizeLine()->PenColor(), 0xFF008000u);
}

}  // namespace
