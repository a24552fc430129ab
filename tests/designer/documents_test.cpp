// Saving, opening and exporting: round trips, refused files and unsaved changes.
#include <cairo.h>

#include <fstream>
#include <sstream>

#include <zo/vcl/Graphics.h>

#include "DesignerFixture.h"
#include "DocumentFile.h"

namespace zo::designer {
namespace {

// Write and Read go to the disk directly, past the designer, so the tests can plant broken files
// and compare saved ones byte by byte.
class Documents : public DesignerFixture {
 protected:
  // Two lines, one flipped, with every property away from its default.
  void Drawing() {
    Ctrl('1');
    Ctrl('1');
    TzoGPResizeLine* a = Line(0);
    a->SetPenWidth(6.5f);
    a->SetPenColor(0x8000A0FF);
    a->SetStartArrow(true);
    a->SetEndArrow(false);
    a->SetArrowWidth(2.5f);
    // The second line, as the newest, is the selected one, so its handles can be dragged. Handle 4
    // is at the bottom right.
    const TRect h = Line(1)->GrabHandle(4)->BoundsRect();
    const TLineState s = Now().Lines[1];
    // The grip ends 30 left of the left edge but still 20 below the top edge, so the line flips
    // across and not up and down. A line at left 100 and top 50 has its corner dropped at 70, 70.
    Input.DragPumped(OnSurface((h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2), OnSurface(s.Left - 30, s.Top + 20),
                     {}, 4);
    PumpWithIdle();
  }
  // Binary mode keeps the bytes as given. The stream is a temporary that closes at the end of the
  // statement, so the file is complete before the next one opens it.
  static void Write(const std::string& APath, const std::string& AText) { std::ofstream(APath, std::ios::binary) << AText; }
  // A file that cannot be opened reads as an empty string.
  static std::string Read(const std::string& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
};

TEST_F(Documents, SaveAndOpenGiveBackTheSameDrawing) {
  Drawing();
  const TDrawing saved = Now();
  ASSERT_TRUE(saved.Lines[1].FlipX);
  EXPECT_NE(Form->Title().find('*'), std::string::npos);
  ASSERT_TRUE(Form->SaveFile(PathOf("a.json")));
  EXPECT_EQ(Form->Title(), "a.json - zo-designer");
  // The title has to reach the real window too, not just the form.
  EXPECT_EQ(Display->Options().Title, "a.json - zo-designer");
  // Emptying the form first makes sure that the drawing compared below comes from the file.
  Form->NewDocument();
  EXPECT_TRUE(Now().Lines.empty());
  ASSERT_TRUE(Form->OpenFile(PathOf("a.json")));
  EXPECT_EQ(Now(), saved);
  EXPECT_FALSE(Form->Modified());
  // Undoing back to the saved drawing clears the modified mark again.
  Key(VK_RIGHT);
  EXPECT_TRUE(Form->Modified());
  Ctrl('Z');
  EXPECT_FALSE(Form->Modified());
  // Saved twice: the same text, and no temporary file left beside it.
  ASSERT_TRUE(Form->SaveFile(PathOf("b.json")));
  // The second file was written from the reopened drawing, so equal bytes show that neither saving
  // nor opening lost or reordered anything.
  EXPECT_EQ(Read(PathOf("a.json")), Read(PathOf("b.json")));
  int files = 0;
  // The comparison adds 1 for an entry other than "state". Only a.json and b.json may be left, and
  // a forgotten temporary file would make it three.
  for (const auto& entry : std::filesystem::directory_iterator(Dir)) files += entry.path().filename() != "state";
  EXPECT_EQ(files, 2);
}

TEST_F(Documents, SaveAndOpenThroughThePromptBar) {
  Drawing();
  const TDrawing saved = Now();
  Ctrl('S');
  ASSERT_TRUE(Form->PromptOpen());
  // The prompt offers a name. These presses must cover all of it, or its rest would stay in front
  // of the typed path.
  for (int i = 0; i < 20; ++i) Key(VK_BACK);
  Display->TypeText(PathOf("typed.json"));
  Key(VK_RETURN);
  EXPECT_FALSE(Form->PromptOpen());
  EXPECT_EQ(Form->FileName(), PathOf("typed.json"));
  // Deleting the selected line makes an unsaved change, so opening has to ask first.
  Key(VK_DELETE);
  Ctrl('O');
  ASSERT_NE(Form->Message().find("Save the changes first?"), std::string::npos) << Form->Message();
  ClickControl(Form->PromptDiscardButton());
  Key(VK_RETURN);  // the prompt offers the current file
  EXPECT_EQ(Now(), saved);
}

TEST_F(Documents, ABadFileIsRefusedWithAMessageAndChangesNothing) {
  Drawing();
  ASSERT_TRUE(Form->SaveFile(PathOf("good.json")));
  const std::string good = Read(PathOf("good.json"));
  struct Row {
    const char* What;
    std::string Text;
    const char* Message;
  };
  std::string newer = good;
  // The lengths 12, 11 and 9 are those of the searched texts. If one is not found, replace throws
  // at that position and the test fails instead of running with a good file.
  newer.replace(newer.find("\"version\": 2"), 12, "\"version\": 7");
  std::string wild = good;
  wild.replace(wild.find("\"zoom\": 100"), 11, "\"zoom\": 99999");
  std::string colour = good;
  colour.replace(colour.find("#8000A0FF"), 9, "#XYZ");
  const Row rows[] = {
      {"not JSON", "hello", "broken or cut short"},
      {"cut short", good.substr(0, good.size() / 2), "broken or cut short"},
      {"newer version", newer, "newer zo-designer"},
      {"zoom out of range", wild, "\"zoom\" is 99999"},
      {"bad colour", colour, "#AARRGGBB"},
      {"another program's JSON", "{\"lines\": []}", "\"format\" is missing"},
      {"empty", "", "broken or cut short"},
  };
  Key(VK_RIGHT);  // unsaved work that a refused file must not touch
  const TDrawing before = Now();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    // The same path is overwritten for each row.
    Write(PathOf("bad.json"), row.Text);
    EXPECT_FALSE(Form->OpenFile(PathOf("bad.json")));
    EXPECT_NE(Form->Message().find(row.Message), std::string::npos) << Form->Message();
    EXPECT_NE(Form->Message().find("Nothing was changed"), std::string::npos);
    // Now() covers the drawing and the selection. The file name and the modified mark are checked
    // apart, as a refused open could change them alone.
    EXPECT_EQ(Now(), before);
    EXPECT_EQ(Form->FileName(), PathOf("good.json"));
    EXPECT_TRUE(Form->Modified());
    // Escape clears the message, so the next row cannot pass on an old one.
    Key(VK_ESCAPE);
  }
  EXPECT_FALSE(Form->OpenFile(PathOf("missing.json")));
  EXPECT_NE(Form->Message().find("No such file or directory"), std::string::npos);
}

TEST_F(Documents, AFailedSaveLeavesTheOldFileAndNoTrace) {
  Drawing();
  ASSERT_TRUE(Form->SaveFile(PathOf("keep.json")));
  const std::string old = Read(PathOf("keep.json"));
  // The nudge makes the drawing differ from keep.json, so a failed save that still wrote there
  // would show.
  Key(VK_RIGHT);
  EXPECT_FALSE(Form->SaveFile(PathOf("no-such-folder/keep.json")));
  EXPECT_NE(Form->Message().find("cannot save"), std::string::npos);
  // A directory where the file should go: the rename fails, the temporary file goes.
  std::filesystem::create_directory(PathOf("taken.json"));
  EXPECT_FALSE(Form->SaveFile(PathOf("taken.json")));
  EXPECT_EQ(Read(PathOf("keep.json")), old);
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(Dir)) files += entry.path().filename() != "state";
  // The two entries are keep.json and the directory taken.json, which the iterator lists as well.
  EXPECT_EQ(files, 2);
  // A failed save must not count as saved, or the changes could later be dropped without a
  // question.
  EXPECT_TRUE(Form->Modified());
}

TEST_F(Documents, ExportWritesTheSelectionWithAlphaAsPngOrBmp) {
  Ctrl('1');
  // A wide opaque pen covers the middle pixel completely, so its colour can be compared exactly.
  // Without the arrowhead the line is a plain stroke that leaves the top right corner empty.
  Line(0)->SetPenWidth(8.0f);
  Line(0)->SetEndArrow(false);
  Line(0)->SetPenColor(0xFF0050E0);
  PumpWithIdle();
  // The extent includes what the pen paints outside the line's bounds, and the picture must be
  // exactly that large.
  const TRect extent = Form->Surface()->SelectedCtrlsRect();
  for (const char* name : {"sel.png", "sel.bmp"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(Form->ExportSelection(PathOf(name)));
    Integer width = 0, height = 0;
    // Both start as the opposite of what is expected, so pixels that were never read cannot pass.
    ARGB middle = 0, corner = 0xFFFFFFFF;
    if (std::string(name).ends_with(".png")) {
      // On failure cairo returns a surface with an error status, not null, so the status has to be
      // checked before the pixels are read.
      cairo_surface_t* image = cairo_image_surface_create_from_png(PathOf(name).c_str());
      ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
      width = cairo_image_surface_get_width(image);
      height = cairo_image_surface_get_height(image);
      auto pixel = [&](int x, int y) {
        // Rows are stride bytes apart, which may be more than four times the width.
        const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<const std::uint32_t*>(row)[x];  // premultiplied, opaque stays exact
      };
      middle = pixel(width / 2, height / 2);
      corner = pixel(width - 1, 0);
      cairo_surface_destroy(image);
    } else {
      TBitmap bitmap;
      bitmap.LoadFromFile(PathOf(name));
      width = bitmap.Width();
      height = bitmap.Height();
      middle = bitmap.PixelARGB(width / 2, height / 2);
      corner = bitmap.PixelARGB(width - 1, 0);
    }
    EXPECT_EQ(width, extent.Width());
    EXPECT_EQ(height, extent.Height());
    EXPECT_EQ(middle, 0xFF0050E0u);
    // Only the alpha is compared, because a fully transparent pixel shows no colour. It also
    // proves that the BMP keeps its alpha.
    EXPECT_EQ(corner >> 24, 0u);  // transparent beside the line
  }
  struct Bad {
    const char* Name;
    bool Select;
    const char* Message;
  };
  for (const Bad& bad : {Bad{"sel.gif", true, "neither"}, Bad{"none.png", false, "Nothing is selected"},
                         Bad{"no-folder/x.png", true, "No such file or directory"}}) {
    // The last row selects the line again, otherwise it would be refused for the empty selection
    // and never get to the missing folder.
    Line(0)->SetSelected(bad.Select);
    EXPECT_FALSE(Form->ExportSelection(PathOf(bad.Name))) << bad.Name;
    EXPECT_NE(Form->Message().find(bad.Message), std::string::npos) << Form->Message();
    // A refused export must not leave an empty or half-written picture.
    EXPECT_FALSE(std::filesystem::exists(PathOf(bad.Name)));
    Key(VK_ESCAPE);
  }
}

TEST_F(Documents, ClosingWithUnsavedChangesAsksFirst) {
  Ctrl('1');
  // Close only asks here. The window stays until the prompt is answered.
  Form->Close();
  EXPECT_TRUE(Form->WindowShown());
  ASSERT_TRUE(Form->PromptOpen());
  Key(VK_ESCAPE);  // cancel: stays open
  EXPECT_TRUE(Form->WindowShown());
  Form->Close();
  // The answer is the path to save to, and the close that was waiting goes on after the save.
  Form->AnswerPrompt(PathOf("closing.json"));  // save, then close
  EXPECT_FALSE(Form->WindowShown());
  EXPECT_TRUE(std::filesystem::exists(PathOf("closing.json")));
}

TEST(DocumentFile, ValuesSurviveTheJsonExactly) {
  TDrawing d;
  d.Zoom = 250;
  d.BackImage = true;
  TLineState s;
  s.LineType = ltVert;
  s.Left = -17;
  // Just inside the limit of 1000000 that the reader accepts.
  s.Top = 999999;
  // This sum and the third below have no short exact decimal form, so they come back equal only if
  // enough digits are written.
  s.PenWidth = 0.1f + 2.2f;
  // Four different bytes, each with a leading zero, show swapped channels and dropped zeros alike.
  s.PenColor = 0x01020304;
  s.ArrowHeight = 1.0f / 3.0f;
  s.FlipY = true;
  s.Selected = true;
  d.Lines = {s, TLineState{}};
  // The zoom of 250 must not scale the bounds: Left goes in as -17 and comes back as -17.
  EXPECT_EQ(DrawingFromJson(DrawingToJson(d)), d);
}

}  // namespace
}  // namespace zo::designer
