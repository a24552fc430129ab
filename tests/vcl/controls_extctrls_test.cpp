// Panels, shapes and image boxes as they appear on the window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zo/vcl/ExtCtrls.h>
#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

// Puts panels, shapes and image boxes on a headless form and compares what the window shows, pixel
// by pixel, with expected colours. Place makes a control on the form, the test changes it and
// pumps, and Shown or ExpectPixels then reads the window at points relative to that control.
// Colours are written as TColor and converted here to the window's opaque ARGB before they are
// compared. A change made after a pump shows only after another one, which is how the repaint
// tests tell old pixels from new.
ARGB Opaque(TColor AColor) {
  const TColor rgb = ColorToRGB(AColor);
  // TColor has red in its lowest byte and ARGB has blue there, so the outer bytes trade places:
  // 0x336699 becomes 0xFF996633.
  return 0xFF000000u | (static_cast<ARGB>(rgb & 0xFF) << 16) | (static_cast<ARGB>(rgb & 0xFF00)) |
         (static_cast<ARGB>(rgb >> 16) & 0xFF);
}

struct PixelCase {
  // May lie outside the control, as {-1, 5} does, to check that nothing is painted beyond its
  // bounds.
  TPoint At;  // relative to the control
  TColor Expected;
};

class ExtControls : public HeadlessFixture {
 protected:
  // What the window shows at a point relative to a control on the form.
  ARGB Shown(const TControl* AControl, TPoint P) const {
    // Left and Top count from the parent, so this is right only for a control placed directly on
    // the form, not for one inside a panel.
    return Display->PixelAt(AControl->Left() + P.X, AControl->Top() + P.Y);
  }
  void ExpectPixels(const TControl* AControl, const std::vector<PixelCase>& ACases) const {
    // A mismatch is reported with its point and the loop goes on, so one run shows the whole
    // pattern of wrong pixels.
    for (const auto& c : ACases)
      EXPECT_EQ(Shown(AControl, c.At), Opaque(c.Expected)) << "at " << c.At.X << ", " << c.At.Y;
  }
  template <typename TClass>
  TClass* Place(Integer L, Integer T, Integer W, Integer H) {
    // The form owns the control, so tests need not delete it.
    auto* c = new TClass(Form);
    c->SetParent(Form);
    c->SetBounds(L, T, W, H);
    return c;
  }
};

TEST_F(ExtControls, PanelDefaultsAreTheControlLibrarys) {
  // No owner and no parent: the panel lives on the stack and its defaults are read without showing
  // it.
  TPanel panel(nullptr);
  EXPECT_EQ(panel.Color(), clBtnFace);
  EXPECT_FALSE(panel.ParentColor());
  EXPECT_EQ(panel.BevelOuter(), bvRaised);
  EXPECT_EQ(panel.BevelInner(), bvNone);
  EXPECT_EQ(panel.BevelWidth(), 1);
  EXPECT_EQ(panel.BorderWidth(), 0);
  EXPECT_EQ(panel.BorderStyle(), bsNone);
  EXPECT_EQ(panel.Caption(), "");
  EXPECT_FALSE(panel.TabStop());
  EXPECT_TRUE(panel.ControlStyle().Contains(csAcceptsControls));
}

TEST_F(ExtControls, RaisedPanelHasHighlightTopLeftAndShadowBottomRight) {
  auto* panel = Place<TPanel>(20, 20, 100, 50);
  Pump();
  ExpectPixels(panel, {
                          {{0, 0}, clBtnHighlight},
                          {{50, 0}, clBtnHighlight},
                          {{0, 25}, clBtnHighlight},
                          {{98, 0}, clBtnHighlight},
                          {{99, 0}, clBtnShadow},   // top-right corner belongs to the right edge
                          {{0, 49}, clBtnShadow},   // bottom-left corner belongs to the bottom edge
                          {{99, 25}, clBtnShadow},
                          {{50, 49}, clBtnShadow},
                          {{99, 49}, clBtnShadow},
                          {{1, 1}, clBtnFace},
                          {{98, 48}, clBtnFace},
                          {{100, 25}, clBtnFace},  // the form, outside the panel
                      });
}

TEST_F(ExtControls, PanelFrameVariants) {
  struct Case {
    std::string Name;
    TBevelCut Outer;
    TBorderStyle Border;
    std::vector<PixelCase> Pixels;
  };
  // With a single border the frame has two rings: black at offset 0 and the bevel at 1, so the
  // fill starts at 2. Without a border the bevel itself is at 0.
  const std::vector<Case> cases = {
      {"lowered", bvLowered, bsNone, {{{0, 0}, clBtnShadow}, {{99, 49}, clBtnHighlight}, {{1, 1}, 0x336699}}},
      {"none", bvNone, bsNone, {{{0, 0}, 0x336699}, {{99, 49}, 0x336699}}},
      {"single", bvRaised, bsSingle,
       {{{0, 0}, clBlack}, {{99, 49}, clBlack}, {{1, 1}, clBtnHighlight}, {{98, 48}, clBtnShadow}, {{2, 2}, 0x336699}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* panel = Place<TPanel>(20, 20, 100, 50);
    // A colour unlike the bevel, the border and the form, so a fill pixel cannot be mistaken for
    // any of them.
    panel->SetColor(0x336699);
    panel->SetParentBackground(false);
    panel->SetBevelOuter(c.Outer);
    panel->SetBorderStyle(c.Border);
    Pump();
    ExpectPixels(panel, c.Pixels);
    // The next case puts its panel in the same place, so this one has to go first.
    delete panel;
  }
}

TEST_F(ExtControls, PanelCaptionIsCentred) {
  auto* panel = Place<TPanel>(20, 20, 120, 40);
  panel->SetCaption("MMMM");
  Pump();
  // Starts inside out, so the first dark pixel sets all four sides. If none is found, Left stays
  // above Right and the assertion below fails.
  TRect ink{1000, 1000, -1, -1};
  for (Integer y = 1; y < 39; ++y)
    for (Integer x = 1; x < 119; ++x)
      if ((Shown(panel, {x, y}) & 0xFF) < 0x80) {
        ink = BoundingRect(ink, Bounds(x, y, 1, 1));
      }
  ASSERT_LT(ink.Left, ink.Right) << "no caption pixels";
  // The middle of the 120 by 40 panel is (60, 20). The tolerance allows for the shape of the
  // letters, which need not fill their cells evenly.
  EXPECT_NEAR((ink.Left + ink.Right) / 2.0, 60, 2);
  EXPECT_NEAR((ink.Top + ink.Bottom) / 2.0, 20, 3);
}

TEST_F(ExtControls, AlignedChildrenStayInsideThePanelsFrame) {
  auto* panel = Place<TPanel>(20, 20, 100, 50);
  panel->SetBorderWidth(2);
  auto* child = new TPanel(Form);
  child->SetParent(panel);
  child->SetAlign(alClient);
  // The inset is the bevel of 1 plus the border width of 2, giving 3 on each side of the 100 by 50
  // panel.
  EXPECT_EQ(child->BoundsRect(), Rect(3, 3, 97, 47));
  // Dropping the bevel leaves an inset of 2, and the child must be realigned at once, as no pump
  // comes before the check.
  panel->SetBevelOuter(bvNone);
  EXPECT_EQ(child->BoundsRect(), Rect(2, 2, 98, 48));
}

TEST_F(ExtControls, ShapeDrawsItsPenInsideAndItsBrushWithin) {
  auto* shape = Place<TShape>(10, 10, 20, 20);
  shape->Pen().SetColor(clRed);
  // A pen of 2 takes offsets 0 and 1 at one side and 18 and 19 at the other, leaving 2 to 17 for
  // the brush.
  shape->Pen().SetWidth(2);
  shape->Brush().SetColor(clBlue);
  Pump();
  ExpectPixels(shape, {
                          {{0, 0}, clRed},
                          {{1, 1}, clRed},
                          {{2, 2}, clBlue},
                          {{17, 17}, clBlue},
                          {{18, 18}, clRed},
                          {{19, 19}, clRed},
                          {{20, 20}, clBtnFace},
                          {{-1, 5}, clBtnFace},
                      });
}

TEST_F(ExtControls, DottedShapeAlternatesAndClearBrushShowsWhatIsBelow) {
  auto* shape = Place<TShape>(10, 10, 20, 20);
  shape->Brush().SetStyle(bsClear);
  // Dots fall on even offsets along both the top and the left edge, starting at the shared corner.
  // With a clear brush the gaps and the inside show the form.
  shape->Pen().SetStyle(psDot);
  Pump();
  ExpectPixels(shape, {
                          {{0, 0}, clBlack},
                          {{1, 0}, clBtnFace},
                          {{2, 0}, clBlack},
                          {{0, 1}, clBtnFace},
                          {{0, 2}, clBlack},
                          {{10, 10}, clBtnFace},
                      });
}

TEST_F(ExtControls, ChangingTheShapesPenRepaintsIt) {
  auto* shape = Place<TShape>(10, 10, 20, 20);
  Pump();
  ASSERT_EQ(Shown(shape, {0, 0}), Opaque(clBlack));
  // Nothing invalidates the shape here: a change made through its pen must cause the repaint by
  // itself, and so must the brush below.
  shape->Pen().SetColor(clGreen);
  Pump();
  EXPECT_EQ(Shown(shape, {0, 0}), Opaque(clGreen));
  shape->Brush().SetColor(clRed);
  Pump();
  EXPECT_EQ(Shown(shape, {5, 5}), Opaque(clRed));
}

// Shapes that look alike share their look until one's pen or brush is asked for: a change of one
// never shows on the other.
TEST_F(ExtControls, ShapesThatLookAlikeChangeAlone) {
  const TShapeLook look{.PenColor = clRed, .PenWidth = 2, .PenStyle = psSolid, .BrushColor = clBlue, .BrushStyle = bsSolid};
  auto* a = Place<TShape>(10, 10, 20, 20);
  auto* b = Place<TShape>(40, 10, 20, 20);
  a->SetLook(look);
  b->SetLook(look);
  Pump();
  ExpectPixels(b, {{{0, 0}, clRed}, {{5, 5}, clBlue}});
  // Asking a for its brush separates it from the look it shares with b, so b must not turn green.
  a->Brush().SetColor(clGreen);
  b->SetLook({.PenColor = clSilver, .PenWidth = 1, .PenStyle = psSolid, .BrushColor = clWhite, .BrushStyle = bsSolid});
  Pump();
  ExpectPixels(a, {{{0, 0}, clRed}, {{5, 5}, clGreen}});
  ExpectPixels(b, {{{0, 0}, clSilver}, {{5, 5}, clWhite}});
  // Only the brush colour differs from the look that was set; the pen's colour, width and style
  // are kept.
  EXPECT_EQ(a->Look(), (TShapeLook{clRed, 2, psSolid, clGreen, bsSolid}));
  // Once made, the pen and brush take a look as their setters would.
  a->SetLook({.PenColor = clBlack, .PenWidth = 3, .PenStyle = psDot, .BrushColor = clGray, .BrushStyle = bsClear});
  EXPECT_EQ(a->Pen().Width(), 3);
  EXPECT_EQ(a->Pen().Style(), psDot);
  EXPECT_EQ(a->Brush().Style(), bsClear);
  EXPECT_EQ(a->Brush().Color(), clGray);
}

// Far more looks than shapes share stay apart: each shape paints its own.
TEST_F(ExtControls, ManyDifferentLooksEachPaintTheirOwn) {
  std::vector<TShape*> shapes;
  for (int i = 0; i < 150; ++i) {
    // Two rows of 75 shapes, each 2 pixels wide and side by side, so none covers another's
    // top-left pixel.
    shapes.push_back(Place<TShape>(2 * (i % 75), 40 * (i / 75), 2, 30));
    // The factor gives each i its own colour, and the largest, 0x010203 * 149 = 0x962BBF, still
    // fits in 24 bits.
    shapes.back()->SetLook({.PenColor = static_cast<TColor>(0x010203 * i), .PenWidth = 1, .PenStyle = psSolid,
                            .BrushColor = clWhite, .BrushStyle = bsSolid});
  }
  Pump();
  for (int i = 0; i < 150; ++i) {
    // Stops at the first wrong shape, and the index printed tells which look was mixed up.
    ASSERT_EQ(Shown(shapes[static_cast<size_t>(i)], {0, 0}), Opaque(static_cast<TColor>(0x010203 * i))) << i;
    ASSERT_EQ(shapes[static_cast<size_t>(i)]->Look().PenColor, static_cast<TColor>(0x010203 * i)) << i;
  }
}

// A hidden shape frees its canvas; shown again it paints as before.
TEST_F(ExtControls, AShapeShownAgainPaintsAsBefore) {
  auto* shape = Place<TShape>(10, 10, 20, 20);
  shape->SetLook({.PenColor = clRed, .PenWidth = 3, .PenStyle = psSolid, .BrushColor = clBlue, .BrushStyle = bsSolid});
  Pump();
  // The pen of 3 covers offsets 0 to 2 and 17 to 19, so these points sit on both sides of its
  // inner and outer edges.
  const std::vector<PixelCase> painted = {{{2, 2}, clRed}, {{3, 3}, clBlue}, {{17, 17}, clRed}, {{20, 20}, clBtnFace}};
  ExpectPixels(shape, painted);
  shape->Hide();
  Pump();
  ExpectPixels(shape, {{{3, 3}, clBtnFace}});
  shape->Show();
  Pump();
  ExpectPixels(shape, painted);
}

TEST_F(ExtControls, ShapeAndImageDefaults) {
  TShape shape(nullptr);
  EXPECT_EQ(shape.Width(), 65);
  EXPECT_EQ(shape.Height(), 65);
  EXPECT_EQ(shape.Shape(), stRectangle);
  TImage image(nullptr);
  EXPECT_EQ(image.Width(), 105);
  EXPECT_EQ(image.Height(), 105);
  EXPECT_FALSE(image.Stretch());
  EXPECT_FALSE(image.Center());
  EXPECT_FALSE(image.Transparent());
}

TEST_F(ExtControls, ImageDrawsItsBitmapUnscaledFromTheTopLeftAndClipped) {
  // Smaller than the 5 by 4 bitmap in both directions, so clipping shows at the right and at the
  // bottom.
  auto* image = Place<TImage>(50, 40, 3, 2);
  TBitmap bitmap;
  bitmap.SetSize(5, 4);
  // Red grows with x and green with y, so a shifted, scaled or flipped drawing gives other
  // colours. Pixel (2, 1), for example, is 0xFF503C00.
  for (Integer y = 0; y < 4; ++y)
    for (Integer x = 0; x < 5; ++x) bitmap.SetPixelARGB(x, y, 0xFF000000u | static_cast<ARGB>(x * 40) << 16 | static_cast<ARGB>(y * 60) << 8);
  image->Picture().Assign(&bitmap);
  Pump();
  for (Integer y = 0; y < 2; ++y)
    for (Integer x = 0; x < 3; ++x) EXPECT_EQ(Shown(image, {x, y}), bitmap.PixelARGB(x, y)) << x << ", " << y;
  // Beyond the image's bounds the form shows, though the bitmap goes on.
  EXPECT_EQ(Shown(image, {3, 0}), Opaque(clBtnFace));
  EXPECT_EQ(Shown(image, {0, 2}), Opaque(clBtnFace));
}

TEST_F(ExtControls, ImageBlendsABitmapWithDefinedAlpha) {
  auto* image = Place<TImage>(50, 40, 10, 10);
  TBitmap bitmap;
  bitmap.SetSize(2, 1);
  // Half transparent red next to a pixel with no opacity at all, which must leave the form as it
  // is.
  bitmap.SetPixelARGB(0, 0, 0x80FF0000);
  bitmap.SetPixelARGB(1, 0, 0x00000000);
  bitmap.SetAlphaFormat(afDefined);
  image->Picture().Assign(&bitmap);
  Pump();
  const ARGB half = Shown(image, {0, 0});
  // Half red over the button face (0xF0F0F0).
  EXPECT_NEAR(static_cast<int>((half >> 16) & 0xFF), 248, 2);
  EXPECT_NEAR(static_cast<int>((half >> 8) & 0xFF), 120, 2);
  EXPECT_EQ(Shown(image, {1, 0}), Opaque(clBtnFace));
}

TEST_F(ExtControls, EmptyingThePictureRepaintsTheImage) {
  auto* image = Place<TImage>(50, 40, 10, 10);
  TBitmap bitmap;
  bitmap.SetSize(10, 10);
  bitmap.Canvas().Brush().SetColor(clRed);
  bitmap.Canvas().FillRect(Rect(0, 0, 10, 10));
  image->Picture().Assign(&bitmap);
  Pump();
  // The red must have been on the window first, or the face colour at the end would prove nothing.
  ASSERT_EQ(Shown(image, {5, 5}), Opaque(clRed));
  // Assigning null empties the picture, and that alone must repaint the area the bitmap covered.
  image->Picture().Assign(nullptr);
  Pump();
  EXPECT_EQ(Shown(image, {5, 5}), Opaque(clBtnFace));
}

}  // namespace
