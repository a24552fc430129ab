// The main form's stored layout, as the running window shows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/MainFormFixture.h"

using namespace zo;
using namespace zo::demo;

namespace {

class MainFormLayout : public MainFormFixture {
 protected:
  // The design surface, created by the form's OnCreate, takes the free area.
  TControl* AddFreeAreaProbe() {
    // Nothing is added despite the name: the surface already exists, and being last in Controls
    // shows that it joined the form after the stored controls.
    EXPECT_EQ(Form1->Controls(Form1->ControlCount() - 1), Form1->BackCtrl());
    return Form1->BackCtrl();
  }

  struct Placement {
    std::string Name;
    const TControl* Control;
    TRect Expected;  // in the parent's client coordinates
  };
  // Compares each control with its expected rectangle; the name appears only in the failure
  // message, to tell the entries apart.
  void ExpectPlacements(const std::vector<Placement>& APlacements) {
    for (const auto& p : APlacements) EXPECT_EQ(p.Control->BoundsRect(), p.Expected) << p.Name;
  }

  // Pixels darker than mid-grey inside a rectangle of the window.
  int DarkPixels(const TRect& R) const {
    // Right and bottom are exclusive. All three channels must be below 0x80, so a saturated colour
    // such as pure red is not counted as dark.
    int n = 0;
    for (Integer y = R.Top; y < R.Bottom; ++y)
      for (Integer x = R.Left; x < R.Right; ++x) {
        const ARGB p = Display->PixelAt(x, y);
        n += ((p >> 16) & 0xFF) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80;
      }
    return n;
  }
};

TEST_F(MainFormLayout, ControlsSitWhereTheLayoutPutsThem) {
  EXPECT_EQ(Form1->ClientRect(), Rect(0, 0, 652, 413));
  // Rectangles are relative to the parent. Panel1 starts at the window's origin, so its buttons
  // have the same window coordinates, while Image1 at (10, 5) in Panel2 appears at (468, 36).
  ExpectPlacements({
      {"Panel1", Form1->Panel1, Rect(0, 0, 652, 31)},
      {"Splitter1", Form1->Splitter1, Rect(453, 31, 458, 413)},
      {"Panel2", Form1->Panel2, Rect(458, 31, 652, 413)},
      {"Button1", Form1->Button1, Rect(8, 3, 83, 28)},
      {"Button2", Form1->Button2, Rect(85, 3, 165, 28)},
      {"Image1", Form1->Image1, Rect(10, 5, 181, 260)},
  });
  EXPECT_EQ(Form1->Button1->Parent(), Form1->Panel1);
  EXPECT_EQ(Form1->Button2->Parent(), Form1->Panel1);
  EXPECT_EQ(Form1->Image1->Parent(), Form1->Panel2);
}

TEST_F(MainFormLayout, StoredPropertiesAndOwnership) {
  EXPECT_EQ(Form1->Caption(), "Form1");
  EXPECT_TRUE(Form1->BorderIcons() == TBorderIcons{biSystemMenu});
  EXPECT_EQ(Form1->Color(), clBtnFace);
  EXPECT_TRUE(Form1->DoubleBuffered());
  EXPECT_EQ(Form1->Font().Charset(), SHIFTJIS_CHARSET);
  EXPECT_EQ(Form1->Font().Color(), clWindowText);
  // A negative height measures the characters without internal leading: 12 pixels at 96 per inch
  // is 9 points.
  EXPECT_EQ(Form1->Font().Height(), -12);
  EXPECT_EQ(Form1->Font().Name(), "ＭＳ Ｐゴシック");
  EXPECT_TRUE(Form1->Font().Style().Empty());
  EXPECT_FALSE(Form1->OldCreateOrder());
  EXPECT_EQ(Form1->Position(), poMainFormCenter);
  EXPECT_FALSE(Form1->Scaled());
  EXPECT_EQ(Form1->PixelsPerInch(), 96);
  // 14347768 is 0xDAEDF8 in blue, green, red order, which the display reports as ARGB 0xFFF8EDDA.
  EXPECT_EQ(Form1->Panel2->Color(), 14347768);
  EXPECT_FALSE(Form1->Panel2->ParentBackground());
  // Tab order counts within one parent, so the buttons on Panel1 start again at 0.
  EXPECT_EQ(Form1->Panel1->TabOrder(), 0);
  EXPECT_EQ(Form1->Panel2->TabOrder(), 1);
  EXPECT_EQ(Form1->Button1->TabOrder(), 0);
  EXPECT_EQ(Form1->Button2->TabOrder(), 1);
  EXPECT_EQ(Form1->Button1->Caption(), "生成");
  EXPECT_EQ(Form1->Button2->Caption(), "GetHBITMAP");
  EXPECT_EQ(Form1->Button2->Font().Name(), "ＭＳ Ｐゴシック") << "controls take the form's font";
  EXPECT_EQ(Application->MainForm(), Form1);
  EXPECT_EQ(Form1->Owner(), Application);
  // Ownership is separate from parenting: the form owns the buttons and the image too, though they
  // sit on panels. The order is part of the check.
  const std::vector<const TComponent*> components = {Form1->Splitter1, Form1->Panel1, Form1->Button1,
                                                     Form1->Button2, Form1->Panel2, Form1->Image1,
                                                     Form1->BackCtrl()};
  // Must stop the test on a mismatch, because the loop indexes the vector by the form's own count.
  ASSERT_EQ(Form1->ComponentCount(), static_cast<int>(components.size()));
  for (int i = 0; i < Form1->ComponentCount(); ++i) EXPECT_EQ(Form1->Components(i), components[static_cast<size_t>(i)]) << i;
}

TEST_F(MainFormLayout, TheFreeAreaIsLeftOfTheSplitterBelowTheToolBar) {
  const TControl* surface = AddFreeAreaProbe();
  EXPECT_EQ(surface->BoundsRect(), Rect(0, 31, 453, 413));
}

TEST_F(MainFormLayout, EnlargingTheWindowGrowsOnlyTheFreeAreaToolBarWidthAndPanelHeight) {
  const TControl* surface = AddFreeAreaProbe();
  // Adds 100 pixels each way. Panel2 keeps its width of 194 and the splitter its 5, so both move
  // right by 100 and the surface takes the extra width, 453 to 553.
  Display->Resize(752, 513);
  Pump();
  ExpectPlacements({
      {"Panel1", Form1->Panel1, Rect(0, 0, 752, 31)},
      {"Splitter1", Form1->Splitter1, Rect(553, 31, 558, 513)},
      {"Panel2", Form1->Panel2, Rect(558, 31, 752, 513)},
      {"surface", surface, Rect(0, 31, 553, 513)},
      {"Button1", Form1->Button1, Rect(8, 3, 83, 28)},
      {"Image1", Form1->Image1, Rect(10, 5, 181, 260)},
  });
}

TEST_F(MainFormLayout, DraggingTheSplitterTradesWidthBetweenPanel2AndTheFreeArea) {
  const TControl* surface = AddFreeAreaProbe();
  // x = 455 lies on the splitter, which spans 453 to 458. Moving 50 to the left puts it at 403 and
  // widens Panel2 from 194 to 244.
  Display->MouseDown(455, 200);
  Display->MouseMove(405, 200);
  Display->MouseUp(405, 200);
  Pump();
  ExpectPlacements({
      {"Splitter1", Form1->Splitter1, Rect(403, 31, 408, 413)},
      {"Panel2", Form1->Panel2, Rect(408, 31, 652, 413)},
      {"surface", surface, Rect(0, 31, 403, 413)},
  });
  // Before the drag this point belonged to the surface. It is now 2 pixels inside Panel2, left of
  // Image1 and below it, so nothing covers the panel's colour.
  EXPECT_EQ(Display->PixelAt(410, 300), 0xFFF8EDDAu) << "Panel2's colour follows it";
}

TEST_F(MainFormLayout, FirstShowCentresTheWindowOnTheScreen) {
  // Centres the client size on a 1920 x 1080 screen: left is 634, and top is 333 because integer
  // division drops the half.
  const Integer left = (1920 - 652) / 2, top = (1080 - 413) / 2;
  EXPECT_EQ(Form1->Left(), left);
  EXPECT_EQ(Form1->Top(), top);
  const backend::WindowOptions& shown = Display->Options();
  EXPECT_EQ(shown.Left, left);
  EXPECT_EQ(shown.Top, top);
  EXPECT_EQ(shown.ClientWidth, 652);
  EXPECT_EQ(shown.ClientHeight, 413);
  EXPECT_EQ(shown.Title, "Form1");
  // Follows from the stored BorderIcons, which hold biSystemMenu alone.
  EXPECT_FALSE(shown.MinimizeBox);
  EXPECT_FALSE(shown.MaximizeBox);
  EXPECT_TRUE(shown.Resizable);
}

TEST_F(MainFormLayout, PanelsShowNoCaption) {
  EXPECT_EQ(Form1->Panel1->Caption(), "");
  EXPECT_EQ(Form1->Panel2->Caption(), "");
  // Panel1 right of the buttons, and all of Panel2, carry no text.
  EXPECT_EQ(DarkPixels(Rect(170, 1, 651, 30)), 0);
  // One pixel inside Panel2 on each side. Image1 lies within this area, so the check also relies
  // on it showing nothing dark before a command runs.
  EXPECT_EQ(DarkPixels(Rect(459, 32, 651, 412)), 0);
}

TEST_F(MainFormLayout, Button1ShowsItsJapaneseCaption) {
  // Button1 covers (8, 3) to (83, 28) in the window; one pixel less on each side leaves out the
  // frame that TButton::Paint draws.
  const TRect face = Rect(9, 4, 82, 27);
  EXPECT_GT(DarkPixels(face), 20);
  // The glyphs sit in the middle of the button, not in boxes at its edge.
  EXPECT_EQ(DarkPixels(Rect(9, 4, 30, 27)), 0);
  // Both side strips are 21 pixels wide, leaving 31 in the middle. Two full-width characters of 12
  // pixels need about 24 of them, so a centred caption fits, while one drawn from the left edge
  // would fail.
  EXPECT_EQ(DarkPixels(Rect(61, 4, 82, 27)), 0);
}

// Text in the given face on a white bitmap, as bytes to compare.
std::vector<ARGB> Rendered(const std::string& AFace, const std::string& AText) {
  TBitmap bitmap;
  bitmap.SetSize(160, 20);
  TCanvas& canvas = bitmap.Canvas();
  // The background is filled first so that two results can differ only through the glyphs drawn on
  // it.
  canvas.Brush().SetColor(clWhite);
  canvas.FillRect(Rect(0, 0, 160, 20));
  canvas.Font().SetName(AFace);
  // Uses the form's own font height, so faces are compared at the size the window shows.
  canvas.Font().SetHeight(-12);
  canvas.TextOut(2, 2, AText);
  std::vector<ARGB> pixels;
  // Collects 3200 pixels row by row; equal vectors mean identical pictures.
  for (Integer y = 0; y < 20; ++y)
    for (Integer x = 0; x < 160; ++x) pixels.push_back(bitmap.PixelARGB(x, y));
  return pixels;
}

TEST_F(MainFormLayout, TheFormsFaceResolvesToIPAPGothic) {
  const std::string text = "GetHBITMAP 生成";
  const std::vector<ARGB> form = Rendered(Form1->Font().Name(), text);
  // Equality alone would also hold if both names fell back to the same substitute face, which is
  // why the next check compares with a different font.
  EXPECT_EQ(form, Rendered("IPAPGothic", text));
  EXPECT_NE(Rendered("IPAPGothic", text), Rendered("DejaVu Sans", text)) << "IPAPGothic is not installed";
  // Real glyphs: each character draws differently from a character no font has.
  EXPECT_NE(Rendered("IPAPGothic", "生"), Rendered("IPAPGothic", "\U0010FFFD"));
  // Two different characters must also differ from each other, which rules out one shared
  // placeholder glyph for both.
  EXPECT_NE(Rendered("IPAPGothic", "生"), Rendered("IPAPGothic", "成"));
}

}  // namespace
