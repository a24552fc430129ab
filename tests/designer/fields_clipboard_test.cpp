// Fields that keep their keys, lines through the system clipboard, and exports of every kind.
#include "DesignerFixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "Clipboard.h"
#include "DocumentFile.h"

namespace zo::designer {
namespace {

class FieldsAndClipboard : public DesignerFixture {
 protected:
  void Type(const std::string& AText) {
    Display->TypeText(AText);
    PumpWithIdle();
  }
  int SelectedCount() {
    int n = 0;
    for (const TLineState& line : Now().Lines) n += line.Selected;
    return n;
  }
  std::string Read(const std::string& AName) {
    std::ifstream in(PathOf(AName), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

TEST_F(FieldsAndClipboard, AFieldWithTheKeyboardKeepsItsKeysFromTheDrawing) {
  Ctrl('1');
  Ctrl('1');
  Line(0)->SetSelected(false);
  PumpWithIdle();
  const TDrawing before = Now();
  ClickControl(Form->PenWidthEdit());
  ASSERT_TRUE(Form->PenWidthEdit()->Focused());
  Ctrl('A');
  EXPECT_EQ(Form->PenWidthEdit()->SelText(), Form->PenWidthEdit()->Text());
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
  EXPECT_EQ(after.Lines[1].Left, before.Lines[1].Left);
  EXPECT_EQ(after.Lines[1].Top, before.Lines[1].Top);
  EXPECT_EQ(SelectedCount(), 1);
}

TEST_F(FieldsAndClipboard, AFullColourFieldTakesWhatIsTypedOverItsSelection) {
  ClickControl(Form->ColorEdit());
  const std::string full = Form->ColorEdit()->Text();
  ASSERT_EQ(static_cast<int>(full.size()), Form->ColorEdit()->MaxLength());
  Type("0");
  EXPECT_EQ(Form->ColorEdit()->Text(), full);
  Ctrl('A');
  Type("#");
  EXPECT_EQ(Form->ColorEdit()->Text(), "#");
}

TEST_F(FieldsAndClipboard, LinesCopiedInOneDesignerArePastedInAnother) {
  Ctrl('1');
  Ctrl('3');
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
  const Row rows[] = {
      {"", nullptr},
      {"a line of text", "Nothing was pasted"},
      {R"({"format": "zo-designer", "version": 99, "lines": []})", "Nothing was pasted"},
      {DrawingToJson(TDrawing{}), "has no lines"},
      {R"({"format": "zo-designer", "version": 2, "zoom": 100, "lines": [{"left": )", "Nothing was pasted"},
      {std::string(MaxDocumentBytes + 1, ' '), "larger than a drawing"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Text.substr(0, 60));
    Display->SetClipboardText(row.Text);
    Ctrl('V');
    EXPECT_EQ(Now(), before);
    if (row.Message)
      EXPECT_NE(Form->Message().find(row.Message), std::string::npos) << Form->Message();
    else
      EXPECT_FALSE(Form->PromptOpen());
    Key(VK_ESCAPE);
  }
}

TEST_F(FieldsAndClipboard, ExportsTheSelectionOrTheWholeDrawingInEachFormat) {
  Ctrl('1');
  Ctrl('2');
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
    EXPECT_EQ(Read(row.Name).rfind(row.Magic, 0), 0u);
    EXPECT_NE(Form->Message().find("'" + PathOf(row.Name) + "'"), std::string::npos) << Form->Message();
    EXPECT_NE(Form->Message().find(row.Whole ? "2 lines" : "1 line"), std::string::npos) << Form->Message();
    EXPECT_EQ(Now(), before) << "the export changed the selection";
  }
  const std::string svg = Read("a.svg");
  EXPECT_NE(svg.find("width=\"" + std::to_string(selection.Width()) + "px\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<path"), std::string::npos);
  EXPECT_GT(Read("b.svg").size(), svg.size());
  // The notice leaves the keyboard to the drawing.
  Key(VK_DELETE);
  EXPECT_EQ(Now().Lines.size(), 1u);
}

}  // namespace
}  // namespace zo::designer
