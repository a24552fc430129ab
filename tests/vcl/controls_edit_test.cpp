// The edit field, check box, status bar and scroll bar through real input.
#include <gtest/gtest.h>

#include <string>

#include <zo/vcl/CheckBoxes.h>
#include <zo/vcl/ComCtrls.h>
#include <zo/vcl/Edits.h>
#include <zo/vcl/ScrollBars.h>
#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

// Types, clicks and drags at controls on a headless form and compares the text, selection,
// positions, pixels and event counts that follow. Two fixtures each hold one subject control and
// count its events through handlers, while the check box and status bar tests build their control
// on the plain headless form. Typed text reaches the edit field only while it has the focus, so
// its tests focus it first. Caret positions and length limits are in bytes of UTF-8, not
// characters. Event counters run on through a test unless it resets them, so later expectations
// include earlier events or start from a saved value.
class Edit : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Subject = new TEdit(Form);
    Subject->SetParent(Form);
    Subject->SetBounds(10, 10, 120, 23);
    Subject->OnChange = [this](TObject*) { ++Changes; };
    Subject->OnAccept = [this](TObject*) { ++Accepts; };
    Subject->OnCancel = [this](TObject*) { ++Cancels; };
    Pump();
  }
  void Key(std::uint16_t K, backend::Modifiers AMods = {}) { Input.KeyClickPumped(K, AMods); }
  // The second flag is the control key; ShiftKey sets the first.
  void Ctrl(std::uint16_t K) { Key(K, {false, true, false}); }
  void ShiftKey(std::uint16_t K) { Key(K, {true, false, false}); }
  void Type(const std::string& AText) {
    Display->TypeText(AText);
    Pump();
  }
  TEdit* Subject = nullptr;
  int Changes = 0, Accepts = 0, Cancels = 0;
};

TEST_F(Edit, TypedTextGoesInAtTheCaretOnlyWhileFocused) {
  Type("lost");
  EXPECT_EQ(Subject->Text(), "");
  Display->Click(20, 20);
  Pump();
  ASSERT_TRUE(Subject->Focused());
  Type("ac");
  // The caret goes from 2 to 1, so the b lands between a and c and leaves the caret at 2.
  Key(VK_LEFT);
  Type("b");
  EXPECT_EQ(Subject->Text(), "abc");
  EXPECT_EQ(Subject->SelStart(), 2);
  // One change per typed string, not per character: "ac" is the first and "b" the second.
  EXPECT_EQ(Changes, 2);
  // Delete at the start takes the a and Backspace at the end takes the c, which leaves "b".
  Key(VK_HOME);
  Key(VK_DELETE);
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(Subject->Text(), "b");
  Key(VK_RETURN);
  Key(VK_ESCAPE);
  EXPECT_EQ(Accepts, 1);
  EXPECT_EQ(Cancels, 1);
}

TEST_F(Edit, EditingStepsOverWholeUtf8Characters) {
  Subject->SetFocus();
  Type("a\xC3\xA9\xE6\x97\xA5");  // a, é, 日
  Key(VK_LEFT);
  // The bytes are a at 0, é at 1 and 2, and 日 at 3 to 5. One step left from 6 therefore lands on
  // 3, and Backspace there removes two bytes.
  EXPECT_EQ(Subject->SelStart(), 3);
  Key(VK_BACK);
  EXPECT_EQ(Subject->Text(), "a\xE6\x97\xA5");
  Key(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(Subject->Text(), "a");
}

TEST_F(Edit, MaxLengthAndControlCharactersAreRefused) {
  Subject->SetFocus();
  Subject->SetMaxLength(4);
  Type("abc");
  // Typed text that does not fit is refused whole: the d alone would have fitted but is not taken
  // either.
  Type("de");  // would make 5 bytes
  Type("\x01\n\x7F");
  EXPECT_EQ(Subject->Text(), "abc");
  // Text set from code is shortened instead of refused. A cut at 4 bytes would split the é, so it
  // falls back to 3.
  Subject->SetText("xyz\xC3\xA9");  // 5 bytes: cut before the two-byte character
  EXPECT_EQ(Subject->Text(), "xyz");
  EXPECT_EQ(Subject->SelStart(), 3);
}

TEST_F(Edit, ShiftSelectsAndWhatIsTypedReplacesTheSelection) {
  Subject->SetFocus();
  Type("a\xC3\xA9xyz");  // a, é, x, y, z
  Key(VK_HOME);
  Key(VK_RIGHT);
  // Starting at byte 1, the two steps select bytes 1 to 3, and SelText returns both é and x.
  ShiftKey(VK_RIGHT);  // é, two bytes
  ShiftKey(VK_RIGHT);
  EXPECT_EQ(Subject->SelText(), "\xC3\xA9x");
  Type("-");
  EXPECT_EQ(Subject->Text(), "a-yz");
  ShiftKey(VK_HOME);
  EXPECT_EQ(Subject->SelText(), "a-");
  Key(VK_RIGHT);  // drops the selection at its right end
  EXPECT_EQ(Subject->SelStart(), 2);
  EXPECT_EQ(Subject->SelLength(), 0);
  // Selects "yz", so the Backspace that follows removes the selection and not just one character.
  ShiftKey(VK_END);
  Key(VK_BACK);
  EXPECT_EQ(Subject->Text(), "a-");
  Ctrl('A');
  Key(VK_DELETE);
  EXPECT_EQ(Subject->Text(), "");
}

TEST_F(Edit, AFullFieldTakesATypedCharacterOverTheSelection) {
  Subject->SetFocus();
  Subject->SetMaxLength(4);
  Type("abcd");
  Type("e");
  EXPECT_EQ(Subject->Text(), "abcd");
  // Selecting the d frees its byte: 4 - 1 + 1 is still within the limit, so the same e that was
  // refused now goes in.
  ShiftKey(VK_LEFT);
  Type("e");
  EXPECT_EQ(Subject->Text(), "abce");
  Ctrl('A');
  Type("xyz12");  // longer than the field even with all of it replaced
  EXPECT_EQ(Subject->Text(), "abce");
  // The refused text left the selection in place, so this single character replaces all four.
  Type("9");
  EXPECT_EQ(Subject->Text(), "9");
}

TEST_F(Edit, ClipboardKeysAndUndoActOnTheField) {
  Subject->SetFocus();
  Type("hello world");
  Key(VK_HOME);
  for (int i = 0; i < 6; ++i) ShiftKey(VK_RIGHT);  // "hello "
  Ctrl('X');
  EXPECT_EQ(Subject->Text(), "world");
  EXPECT_EQ(Display->ClipboardText(), "hello ");
  Key(VK_END);
  Ctrl('V');
  EXPECT_EQ(Subject->Text(), "worldhello ");
  Ctrl('A');
  Ctrl('C');
  EXPECT_EQ(Display->ClipboardText(), "worldhello ");
  // Only the first line of what is pasted, without control characters, and as much as fits.
  Subject->SetMaxLength(14);
  // The tab is dropped and the text ends at the line break, leaving "abc". With the 11 bytes
  // already there it fills the limit of 14 exactly.
  Display->SetClipboardText("ab\tc\nsecond line");
  Key(VK_END);
  Ctrl('V');
  EXPECT_EQ(Subject->Text(), "worldhello abc");
  // No room is left, so this paste changes nothing. It must not add an undo step either, or the
  // first Ctrl+Z below would appear to do nothing.
  Ctrl('V');
  EXPECT_EQ(Subject->Text(), "worldhello abc");
  const int changes = Changes;
  Ctrl('Z');
  EXPECT_EQ(Subject->Text(), "worldhello ");
  // These two take back the paste of "hello " and then the cut. Select all and copy left no steps
  // of their own between them.
  Ctrl('Z');
  Ctrl('Z');
  EXPECT_EQ(Subject->Text(), "hello world");
  // Each of the three undos reports a change, just as an edit does.
  EXPECT_EQ(Changes, changes + 3);
  EXPECT_TRUE(Subject->Undo());  // the typing
  EXPECT_EQ(Subject->Text(), "");
  EXPECT_FALSE(Subject->Undo());
  // Characters typed one by one are one step; a move of the caret ends the run.
  for (const char* c : {"a", "b", "c"}) Type(c);
  Key(VK_LEFT);
  // Goes in before the c, giving "abdc". Undo first removes only the d, then the whole run "abc"
  // at once.
  Type("d");
  Ctrl('Z');
  EXPECT_EQ(Subject->Text(), "abc");
  Ctrl('Z');
  EXPECT_EQ(Subject->Text(), "");
}

TEST_F(Edit, TheSelectionIsPainted) {
  Subject->SetFocus();
  Type("WWWW");
  Pump();
  const auto c = static_cast<std::uint32_t>(ColorToRGB(clHighlight));  // 0x00BBGGRR
  // Swaps the red and blue bytes, since TColor keeps red lowest and ARGB keeps blue lowest.
  const ARGB highlight = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
  auto highlighted = [this, highlight] {
    int n = 0;
    for (Integer x = 12; x < 60; ++x)
      for (Integer y = 14; y < 30; ++y) n += Form->PixelAt(x, y) == highlight;
    return n;
  };
  // The focused field shows no highlight colour yet, so whatever is counted after Ctrl+A comes
  // from the selection.
  EXPECT_EQ(highlighted(), 0);
  Ctrl('A');
  Pump();
  EXPECT_GT(highlighted(), 50);
}

TEST_F(Edit, TheArrowKeysStayInTheFieldAndTabLeavesIt) {
  // Created after the subject, so it is the next stop for Tab.
  auto* other = new TEdit(Form);
  other->SetParent(Form);
  other->SetBounds(10, 50, 120, 23);
  Subject->SetFocus();
  Type("ab");
  Key(VK_LEFT);
  EXPECT_TRUE(Subject->Focused());
  Key(VK_TAB);
  EXPECT_TRUE(other->Focused());
}

TEST_F(Edit, AFocusedFieldShowsItsFrameAndCaret) {
  const ARGB idle = Form->PixelAt(10, 10);
  Subject->SetFocus();
  Pump();
  EXPECT_NE(Form->PixelAt(10, 10), idle);
  EXPECT_NE(Form->PixelAt(14, 21), 0xFFFFFFFFu);  // the caret at the empty text's start
}

TEST_F(HeadlessFixture, CheckBoxTogglesOnClickAndSpaceButNotFromCode) {
  auto* box = new TCheckBox(Form);
  box->SetParent(Form);
  box->SetBounds(10, 10, 100, 20);
  int clicks = 0;
  box->SetOnClick([&](TObject*) { ++clicks; });
  Pump();
  Display->Click(15, 15);
  Pump();
  EXPECT_TRUE(box->Checked());
  EXPECT_TRUE(box->Focused());
  Display->KeyPress(VK_SPACE);
  Pump();
  EXPECT_FALSE(box->Checked());
  box->SetChecked(true);
  // The mouse click and the space key make two; SetChecked changes the state without calling the
  // handler.
  EXPECT_EQ(clicks, 2);
  // Released outside: no click.
  Display->MouseDown(15, 15);
  Display->MouseUp(200, 200);
  Pump();
  EXPECT_TRUE(box->Checked());
}

TEST_F(HeadlessFixture, StatusBarPanelsShareTheWidthFromTheLeft) {
  auto* bar = new TStatusBar(Form);
  bar->SetParent(Form);
  bar->SetPanelCount(3);
  bar->SetPanelWidth(0, 100);
  bar->SetPanelWidth(1, 50);
  bar->SetPanelText(1, "two");
  Pump();
  EXPECT_EQ(bar->Top(), Form->ClientHeight() - bar->Height());
  EXPECT_EQ(bar->PanelRect(0), TRect(0, 0, 100, bar->Height()));
  EXPECT_EQ(bar->PanelRect(1), TRect(100, 0, 150, bar->Height()));
  // The last panel was given no width and takes what is left, up to the form's right edge.
  EXPECT_EQ(bar->PanelRect(2), TRect(150, 0, Form->ClientWidth(), bar->Height()));
  EXPECT_EQ(bar->PanelRect(3), TRect());
  EXPECT_EQ(bar->PanelText(1), "two");
  // With three panels, index 7 is out of range: the write is dropped and reading it back gives an
  // empty string.
  bar->SetPanelText(7, "ignored");
  EXPECT_EQ(bar->PanelText(7), "");
  // An absurd count is capped, not taken as asked.
  bar->SetPanelCount(1000000);
  EXPECT_LE(bar->PanelCount(), 64);
}

// A 200-pixel track without arrow buttons, over content of 1000 with a page of 250, so positions
// run from 0 to 750.
class ScrollBar : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Subject = new TScrollBar(Form);
    Subject->SetParent(Form);
    Subject->SetBounds(0, 0, 200, 16);
    Subject->SetParams(0, 0, 1000, 250);
    Subject->OnChange = [this](TObject*) { ++Changes; };
    Pump();
  }
  TScrollBar* Subject = nullptr;
  int Changes = 0;
};

TEST_F(ScrollBar, PositionStaysWithinTheContentLessThePage) {
  struct Row {
    Integer Asked, Min, Max, Page, Expected;
  };
  // The upper limit is Max less Page: 900 becomes 1000 - 250 = 750. A page larger than the
  // content, or a Max below Min, leaves Min as the only position.
  for (const Row r : {Row{500, 0, 1000, 250, 500}, Row{900, 0, 1000, 250, 750}, Row{-5, 0, 1000, 250, 0},
                      Row{10, 0, 100, 400, 0}, Row{7, 5, 3, 0, 5}}) {
    Subject->SetParams(r.Asked, r.Min, r.Max, r.Page);
    EXPECT_EQ(Subject->Position(), r.Expected) << r.Asked << " " << r.Max << " " << r.Page;
  }
  // Positions set from code do not fire OnChange, even when they are clamped.
  EXPECT_EQ(Changes, 0);
}

TEST_F(ScrollBar, TrackPressesPageAndTheThumbFollowsADrag) {
  EXPECT_EQ(Subject->ThumbRect(), TRect(0, 0, 50, 16));  // a quarter of the track
  // Beyond the thumb, so the bar moves on by one page of 250. The click at 5 then lies before the
  // thumb and pages back.
  Display->Click(150, 8);
  Pump();
  EXPECT_EQ(Subject->Position(), 250);
  Display->Click(5, 8);
  Pump();
  EXPECT_EQ(Subject->Position(), 0);
  Display->MouseDown(25, 8);
  Display->MouseMove(100, 8);
  Pump();
  EXPECT_EQ(Subject->Position(), 375);  // 75 of the 150 free pixels: half of the range 0 to 750
  // Far past the end of the track: the position stops at 750.
  Display->MouseMove(400, 8);
  Display->MouseUp(400, 8);
  Pump();
  EXPECT_EQ(Subject->Position(), 750);
  // Two page clicks and two drag moves; the release at the last drag point adds nothing.
  EXPECT_EQ(Changes, 4);
}

TEST_F(ScrollBar, ArrowButtonsStepBySmallChangeAndTheTrackLiesBetweenThem) {
  struct Row {
    TScrollBarKind Kind;
    TRect Bounds;
    TPoint Before, After;  // the arrows' centres, client coordinates
  };
  // The length of 232 is two 16-pixel arrows around a 200-pixel track, so the thumb sizes match
  // those of the bar without arrows. The far arrow's centre is 232 - 8 = 224.
  for (const Row r : {Row{sbHorizontal, Bounds(0, 0, 232, 16), {8, 8}, {224, 8}},
                      Row{sbVertical, Bounds(0, 0, 16, 232), {8, 8}, {8, 224}}}) {
    Subject->SetKind(r.Kind);
    Subject->SetBounds(r.Bounds.Left, r.Bounds.Top, r.Bounds.Width(), r.Bounds.Height());
    Subject->SetArrowButtons(true);
    Subject->SetSmallChange(40);
    Subject->SetParams(0, 0, 1000, 250);
    // The same bar serves both rows, so the count of the first must not carry into the second.
    Changes = 0;
    Pump();
    const TRect thumb = Subject->ThumbRect();
    EXPECT_EQ(r.Kind == sbHorizontal ? thumb.Left : thumb.Top, 16) << "the track starts after the arrow";
    EXPECT_EQ(r.Kind == sbHorizontal ? thumb.Width() : thumb.Height(), 50) << "a quarter of the 200-pixel track";
    EXPECT_NE(Display->PixelAt(r.After.X, r.After.Y), Display->PixelAt(r.After.X, r.After.Y - 6)) << "a drawn arrow";
    Display->Click(r.After.X, r.After.Y);
    Display->Click(r.After.X, r.After.Y);
    Pump();
    EXPECT_EQ(Subject->Position(), 80);
    // From 80 the clicks give 40, 0 and 0 again. The third moves nothing, so the total is two
    // changes forward and two back.
    for (int i = 0; i < 3; ++i) Display->Click(r.Before.X, r.Before.Y);
    Pump();
    EXPECT_EQ(Subject->Position(), 0) << "clamped at Min";
    EXPECT_EQ(Changes, 4) << "a press that moves nothing fires nothing";
    // A drag across the whole track still reaches the end.
    const TPoint grip = r.Kind == sbHorizontal ? TPoint{thumb.Left + 5, 8} : TPoint{8, thumb.Top + 5};
    Display->MouseDown(grip.X, grip.Y);
    Display->MouseMove(grip.X + (r.Kind == sbHorizontal ? 300 : 0), grip.Y + (r.Kind == sbVertical ? 300 : 0));
    // The release is back at the grip without a move before it, so the position stays where the
    // last move put it.
    Display->MouseUp(grip.X, grip.Y);
    Pump();
    EXPECT_EQ(Subject->Position(), 750);
  }
}

}  // namespace
