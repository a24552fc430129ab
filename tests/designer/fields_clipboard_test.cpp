// Fields that keep their keys, lines through the system clipboard, and exports of every kind.
#include "DesignerFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Clipboard.h"
#include "DocumentFile.h"
#include "VectorExport.h"

namespace zo::designer {
namespace {

// These tests go through the display's own clipboard and real files in the fixture's folder, so
// what they check is what another designer or program would receive.
class FieldsAndClipboard : public DesignerFixture {
 protected:
  // The events are pumped before returning, so the field's text can be checked right after the
  // call.
  void Type(const std::string& AText) {
    Display->TypeText(AText);
    PumpWithIdle();
  }
  int SelectedCount() {
    int n = 0;
    for (const TLineState& line : Now().Lines) n += line.Selected;
    return n;
  }
  // Binary mode keeps each byte as written, which the checks of the first bytes and of the sizes
  // need.
  std::string Read(const std::string& AName) {
    std::ifstream in(PathOf(AName), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(FieldsAndClipboard, AFieldWithTheKeyboardKeepsItsKeysFromTheDrawing) {
  Ctrl('1');
  Ctrl('1');
  // With one line selected and one not, a key that reaches the drawing leaves a trace: Ctrl+A
  // would select both.
  Line(0)->SetSelected(false);
  PumpWithIdle();
  const TDrawing before = Now();
  ClickControl(Form->PenWidthEdit());
  ASSERT_TRUE(Form->PenWidthEdit()->Focused());
  Ctrl('A');
  EXPECT_EQ(Form->PenWidthEdit()->SelText(), Form->PenWidthEdit()->Text());
  // The whole text is selected, so this replaces it. Shift+Left then selects the 8, which is
  // copied, cut and brought back by undo. End and paste add it once more, which gives 388.
  Type("38");
  Key(VK_LEFT, {true, false, false});
  Ctrl('C');
  Ctrl('X');
  Ctrl('Z');
  Key(VK_UP);
  Key(VK_END);
  Ctrl('V');
  EXPECT_EQ(Form->PenWidthEdit()->Text(), "388");
  EXPECT_EQ(Display->ClipboardText(), "8");
  const TDrawing after = Now();
  ASSERT_EQ(after.Lines.size(), 2u);
  EXPECT_EQ(after.Lines[0], before.Lines[0]) << "the drawing took a key of the field";
  // The selected line is compared by its position, where an arrow key taken by the drawing would
  // show.
  EXPECT_EQ(after.Lines[1].Left, before.Lines[1].Left);
  EXPECT_EQ(after.Lines[1].Top, before.Lines[1].Top);
  EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(FieldsAndClipboard, AFullColourFieldTakesWhatIsTypedOverItsSelection) {
  ClickControl(Form->ColorEdit());
  const std::string full = Form->ColorEdit()->Text();
  ASSERT_EQ(static_cast<int>(full.size()), Form->ColorEdit()->MaxLength());
  // The field is at its maximum length and nothing is selected, so the typed character is dropped.
  Type("0");
  EXPECT_EQ(Form->ColorEdit()->Text(), full);
  Ctrl('A');
  // With everything selected the typed character replaces the text, so the limit must be checked
  // after the selection is taken out and not before.
  Type("#");
  EXPECT_EQ(Form->ColorEdit()->Text(), "#");
}

TEST_F(FieldsAndClipboard, LinesCopiedInOneDesignerArePastedInAnother) {
  Ctrl('1');
  Ctrl('3');
  // A colour of its own on one line shows whether the clipboard carries more than positions.
  Line(1)->SetPenColor(0xFF20A040);
  PumpWithIdle();
  Ctrl('A');
  Ctrl('C');
  const std::vector<TLineState> copied = Now().Lines;
  EXPECT_EQ(LinesFromClipboardText(Display->ClipboardText()).size(), 2u);
  // A second designer of the same process: the window system's clipboard is shared.
  delete Form;
  Form = new TDesignerForm(nullptr);
  Form->Show();
  PumpWithIdle();
  Ctrl('V');
  const std::vector<TLineState> pasted = Now().Lines;
  ASSERT_EQ(pasted.size(), copied.size());
  for (size_t i = 0; i < pasted.size(); ++i) {
    TLineState expected = copied[i];
    // A paste is shifted by 16 to the right and down, so it does not cover its source. Apart from
    // that, each line must equal its copy, in the same order.
    expected.Left += 16;
    expected.Top += 16;
    EXPECT_EQ(pasted[i], expected);
  }
}

TEST_F(FieldsAndClipboard, WhatIsNoDrawingOnTheClipboardChangesNothing) {
  Ctrl('1');
  PumpWithIdle();
  const TDrawing before = Now();
  struct Row {
    std::string Text;
    const char* Message;  // nullptr: nothing is said
  };
  // The rows go from no text and plain text to an unknown version, a valid drawing without lines,
  // JSON cut off in the middle and a text one byte over the limit. Each has to be refused before
  // the document is touched.
  const Row rows[] = {
      {"", nullptr},
      {"a line of text", "Nothing was pasted"},
      {R"({"format": "zo-designer", "version": 99, "lines": []})", "Nothing was pasted"},
      {DrawingToJson(TDrawing{}), "has no lines"},
      {R"({"format": "zo-designer", "version": 2, "zoom": 100, "lines": [{"left": )", "Nothing was pasted"},
      {std::string(MaxDocumentBytes + 1, ' '), "larger than a drawing"},
  };
  for (const Row& row : rows) {
    // The trace is cut short because the last row is larger than a whole document may be.
    SCOPED_TRACE(row.Text.substr(0, 60));
    Display->SetClipboardText(row.Text);
    Ctrl('V');
    EXPECT_EQ(Now(), before);
    // An empty clipboard is no error, so no message may open, and the Escape below must be
    // skipped.
    if (!row.Message) {
      EXPECT_FALSE(Form->PromptOpen());
      continue;
    }
    EXPECT_NE(Form->Message().find(row.Message), std::string::npos) << Form->Message();
    Key(VK_ESCAPE);  // dismisses the message; with none open it would clear the selection
  }
}

TEST_F(FieldsAndClipboard, ExportsTheSelectionOrTheWholeDrawingInEachFormat) {
  Ctrl('1');
  Ctrl('2');
  // One of the two lines is left selected, so exporting the selection and exporting everything
  // give different results and different counts.
  Line(0)->SetSelected(false);
  PumpWithIdle();
  const TRect selection = Form->Surface()->SelectedCtrlsRect();
  const TDrawing before = Now();
  struct Row {
    const char* Name;
    bool Whole;
    const char* Magic;
  };
  for (const Row& row : {Row{"a.png", false, "\x89PNG"}, Row{"a.bmp", true, "BM"}, Row{"a.svg", false, "<?xml"},
                         Row{"b.svg", true, "<?xml"}, Row{"a.pdf", true, "%PDF"}}) {
    SCOPED_TRACE(row.Name);
    ASSERT_TRUE(row.Whole ? Form->ExportDrawing(PathOf(row.Name)) : Form->ExportSelection(PathOf(row.Name)));
    // Searching backwards from position 0 can only match at the start, so this tests that the file
    // begins with the format's mark.
    EXPECT_EQ(Read(row.Name).rfind(row.Magic, 0), 0u);
    EXPECT_NE(Form->Message().find("'" + PathOf(row.Name) + "'"), std::string::npos) << Form->Message();
    EXPECT_NE(Form->Message().find(row.Whole ? "2 lines" : "1 line"), std::string::npos) << Form->Message();
    EXPECT_EQ(Now(), before) << "the export changed the selection";
  }
  const std::string svg = Read("a.svg");
  // The picture is as wide as the selection's rectangle, not as the surface or the whole drawing.
  EXPECT_NE(svg.find("width=\"" + std::to_string(selection.Width()) + "px\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_GT(Read("b.svg").size(), svg.size());
  // The notice leaves the keyboard to the drawing.
  Key(VK_DELETE);
  // Only the selected line is deleted. Two lines left would mean that the notice had taken the
  // key.
  EXPECT_EQ(Now().Lines.size(), 1u);
}

// The vector picture's outlines, painted into pixels, cover what the raster export colours:
// flipped lines and arrowheads included, at the same place.
TEST_F(FieldsAndClipboard, TheVectorOutlinesMatchTheRasterPicture) {
  Ctrl('1');
  Ctrl('1');
  Ctrl('3');
  // A negative width mirrors the line: from 200 it reaches back to 80. The second line below does
  // the same upwards with its negative height.
  Line(0)->SetBounds(200, 40, -120, 90);  // drawn from the right edge
  Line(0)->SetPenWidth(6.0f);
  Line(0)->SetStartArrow(true);
  Line(0)->SetEndArrow(true);
  Line(1)->SetBounds(60, 200, 140, -70);
  Form->Surface()->SelectAllCtrls();
  PumpWithIdle();
  const TRect extent = Form->Surface()->SelectedCtrlsRect();
  ASSERT_TRUE(Form->ExportSelection(PathOf("raster.png")));
  cairo_surface_t* raster = cairo_image_surface_create_from_png(PathOf("raster.png").c_str());
  ASSERT_EQ(cairo_surface_status(raster), CAIRO_STATUS_SUCCESS);
  cairo_surface_t* vector = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, extent.Width(), extent.Height());
  cairo_t* cr = cairo_create(vector);
  // Cairo counts coordinates from the corners of pixels, so half a pixel puts whole coordinates on
  // pixel centres. Without it the edges would be shaded differently from the raster.
  cairo_translate(cr, 0.5, 0.5);
  // The outlines are given relative to the selection's corner, so both pictures start at 0, 0 and
  // can be compared pixel by pixel.
  PaintOutlines(cr, SelectedOutlines(*Form->Surface(), {extent.Left, extent.Top}));
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels of a surface are read directly.
  cairo_surface_flush(vector);
  auto alpha = [](cairo_surface_t* AImage, int X, int Y) {
    const unsigned char* row = cairo_image_surface_get_data(AImage) + Y * cairo_image_surface_get_stride(AImage);
    // An ARGB32 pixel is one 32-bit word in the machine's own byte order with alpha in its top 8
    // bits, so the shift works on either order.
    return static_cast<int>(reinterpret_cast<const std::uint32_t*>(row)[X] >> 24);
  };
  int ink = 0, off = 0;
  for (int y = 0; y < extent.Height(); ++y)
    for (int x = 0; x < extent.Width(); ++x) {
      const int a = alpha(raster, x, y), b = alpha(vector, x, y);
      ink += a > 128;
      // A difference of up to 64 of 255 is accepted, since two ways of drawing may smooth the same
      // edge a little differently.
      off += std::abs(a - b) > 64;
    }
  cairo_surface_destroy(raster);
  cairo_surface_destroy(vector);
  // The minimum of ink keeps two empty pictures from passing as equal. The next check allows one
  // differing pixel for every 50 of ink, so 1000 inked pixels allow 20.
  EXPECT_GT(ink, 500);
  EXPECT_LE(off * 50, ink) << off << " of " << ink << " pixels differ";
}

}  // namespace
}  // namespace zo::designer
