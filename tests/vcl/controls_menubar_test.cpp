// The menu bar: titles that open their menus, moving between them, keys and access keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zo/vcl/MenuBar.h>
#include "support/HeadlessFixture.h"
#include "vcl/PopupMenuWindow.h"

using namespace zo;

namespace {

TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Builds three menus of the same shape: row 0 "one", 1 a separator, 2 "two" and 3 "three", each
// caption led by its menu's name. Only "Edit two" is disabled.
class MenuBar : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Bar = new TMenuBar(Form);
    Bar->SetParent(Form);
    Bar->SetBounds(0, 0, 400, 22);
    for (const char* caption : {"&File", "&Edit", "&View"}) {
      TPopupMenu* menu = Bar->AddMenu(caption);
      const std::string name = DisplayedCaption(caption);
      Add(*menu, name + " &one", "Ctrl+1");
      Add(*menu, "-", "");
      Add(*menu, name + " &two", "Ctrl+Shift+PgUp")->SetEnabled(name != "Edit");
      Add(*menu, name + " th&ree", "");
    }
    // The bar gets its keys through the form: each key offered to OnShortCut is passed on, and the
    // result tells the form whether the bar used it.
    Form->OnShortCut = [this](std::uint16_t Key, TShiftState Shift) { return Bar->IsShortCut(Key, Shift); };
    Pump();
  }
  TMenuItem* Add(TPopupMenu& AMenu, const std::string& ACaption, const std::string& AKey) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(ACaption);
    item->SetShortCutText(AKey);
    // Captions are recorded without their marks, so "File &one" is expected as "File one".
    item->OnClick = [this, ACaption](TObject*) { Chosen.push_back(DisplayedCaption(ACaption)); };
    AMenu.Items().Add(item);
    return item;
  }
  // Needs at least one control on the form, since the index is not checked; the bar itself sees to
  // that.
  TPopupMenuWindow* Window() const {
    return dynamic_cast<TPopupMenuWindow*>(Form->Controls(Form->ControlCount() - 1));
  }
  void ClickTitle(int AIndex) {
    const TPoint p = Middle(Bar->TitleRect(AIndex));
    Display->Click(p.X, p.Y);
    Pump();
  }
  void Key(std::uint16_t AKey, backend::Modifiers AMods = {}) {
    Display->KeyPress(AKey, AMods);
    Pump();
  }

  TMenuBar* Bar = nullptr;
  std::vector<std::string> Chosen;
};

TEST_F(MenuBar, APressOnATitleOpensItsMenuBelowItAndHighlightsTheTitle) {
  ClickTitle(1);
  ASSERT_EQ(Bar->OpenIndex(), 1);
  TPopupMenuWindow* window = Window();
  ASSERT_NE(window, nullptr);
  const TRect title = Bar->TitleRect(1), box = window->BoxRect();
  EXPECT_EQ(box.Left, title.Left);
  EXPECT_EQ(box.Top, Bar->Height());
  EXPECT_EQ(Display->PixelAt(title.Left + 2, title.Top + 2), 0xFF0078D7u) << "the open title is highlighted";
  // The shortcut column: the keys end at the same distance from the box's right edge.
  const TRect row = window->ItemRect(0);
  bool textNearRight = false;
  // Looks for any pixel that is not the menu's face colour in the strip 40 to 20 pixels from the
  // row's right edge, where the shortcut's text must end.
  for (Integer x = row.Right - 40; x < row.Right - 20; ++x)
    for (Integer y = row.Top; y < row.Bottom; ++y) textNearRight = textNearRight || Display->PixelAt(x, y) != 0xFFF0F0F0u;
  EXPECT_TRUE(textNearRight) << "no shortcut drawn near the right edge";
  // A press on the open title closes the menu.
  ClickTitle(1);
  // OpenIndex is -1 when no menu is open.
  EXPECT_EQ(Bar->OpenIndex(), -1);
  EXPECT_EQ(Display->PixelAt(title.Left + 2, title.Top + 2), 0xFFF0F0F0u);
}

TEST_F(MenuBar, WhileOneIsOpenThePointerOrTheArrowsOpenTheOthers) {
  ClickTitle(0);
  const TPoint over = Middle(Bar->TitleRect(2));
  // No press is needed: with one menu open, moving over another title is enough to switch.
  Display->MouseMove(over.X, over.Y);
  Pump();
  EXPECT_EQ(Bar->OpenIndex(), 2);
  Key(VK_RIGHT);
  EXPECT_EQ(Bar->OpenIndex(), 0) << "Right wraps to the first";
  // Left wraps the other way, from title 0 to title 2.
  Key(VK_LEFT);
  EXPECT_EQ(Bar->OpenIndex(), 2);
  EXPECT_EQ(Window()->Highlighted(), 0) << "opened from the keyboard: its first item is lit";
  Key(VK_ESCAPE);
  EXPECT_EQ(Bar->OpenIndex(), -1);
  EXPECT_TRUE(Chosen.empty());
}

TEST_F(MenuBar, AltWithAnAccessKeyOpensAMenuWhoseAccessKeysChooseItems) {
  struct Row {
    std::uint16_t Title, Item;
    const char* Chosen;  // nullptr: nothing, the item is disabled
  };
  // The letters are the marked ones, whatever their case: "View th&ree" answers to R. "Edit two"
  // is disabled, so T chooses nothing there although the same key works in the File menu.
  for (const Row row : {Row{'E', 'O', "Edit one"}, Row{'V', 'R', "View three"}, Row{'E', 'T', nullptr},
                        Row{'F', 'T', "File two"}}) {
    Chosen.clear();
    // The third flag is the Alt key; the item's own key that follows is pressed without it.
    Key(row.Title, {false, false, true});
    ASSERT_NE(Bar->OpenIndex(), -1) << char(row.Title);
    Key(row.Item);
    if (row.Chosen) {
      EXPECT_EQ(Bar->OpenIndex(), -1);
      EXPECT_EQ(Chosen, std::vector<std::string>{row.Chosen});
    } else {
      EXPECT_TRUE(Chosen.empty());
      // Nothing was chosen, so Escape makes sure that the next row starts with the bar closed.
      Key(VK_ESCAPE);
    }
  }
  Key(VK_F10);
  EXPECT_EQ(Bar->OpenIndex(), 0);
  // F10 opened the menu with row 0 lit, so one Down skips the separator at row 1 and lands on row
  // 2.
  Key(VK_DOWN);  // past the separator and onto "File two"
  Key(VK_RETURN);
  EXPECT_EQ(Chosen.back(), "File two");
  Key('X', {false, false, true});
  EXPECT_EQ(Bar->OpenIndex(), -1) << "no menu has that key";
}

TEST_F(MenuBar, CaptionsShowTheirAccessKeysUnmarked) {
  int index = -1;
  EXPECT_EQ(DisplayedCaption("Save &as", &index), "Save as");
  // The index counts in the displayed text, not in the caption: the "a" of "Save as" is at 5.
  EXPECT_EQ(index, 5);
  // A doubled "&" shows as one and marks no access key, so the index is set back to -1.
  EXPECT_EQ(DisplayedCaption("A && B", &index), "A & B");
  EXPECT_EQ(index, -1);
  // The key comes back in upper case, the form in which letter keys arrive, and 0 means there is
  // none.
  EXPECT_EQ(AccessKeyOf("Save &as"), 'A');
  EXPECT_EQ(AccessKeyOf("No key"), 0);
  EXPECT_THROW(Bar->Menus(3), Exception);
}

}  // namespace
