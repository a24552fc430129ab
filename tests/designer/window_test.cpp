// The designer's window: its menus, tool bar, messages and view, driven like a user would.
#include <map>
#include <set>

#include "DesignerFixture.h"

namespace zo::designer {
namespace {

TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

class Window : public DesignerFixture {
 protected:
  // Opens menu AIndex of the menu bar with a press on its title.
  TMenuItem& OpenMenu(int AIndex) {
    TMenuBar* bar = Form->MenuBar();
    const TPoint o = bar->FormOrigin(), p = Middle(bar->TitleRect(AIndex));
    Click({o.X + p.X, o.Y + p.Y});
    EXPECT_EQ(bar->OpenIndex(), AIndex);
    return bar->Menus(AIndex)->Items();
  }
  // The item of an open menu showing ACaption.
  static TMenuItem* Item(TMenuItem& AItems, const std::string& ACaption) {
    for (int i = 0; i < AItems.Count(); ++i)
      if (DisplayedCaption(AItems.Items(i)->Caption()) == ACaption) return AItems.Items(i);
    return nullptr;
  }
  void RightClick(TPoint P) {
    Display->Click(P.X, P.Y, backend::MouseButton::Right);
    Pump();
  }
};

TEST_F(Window, EveryCommandIsInOneMenuWithItsKeyAndGroupsAreSeparated) {
  TMenuBar* bar = Form->MenuBar();
  std::vector<std::string> titles;
  for (int i = 0; i < bar->MenuCount(); ++i) titles.push_back(DisplayedCaption(bar->MenuCaption(i)));
  EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Arrange", "Help"}));
  std::map<std::string, int> seen;
  for (int m = 0; m < bar->MenuCount(); ++m) {
    TMenuItem& items = OpenMenu(m);
    int separators = 0;
    std::set<char> keys;
    for (int i = 0; i < items.Count(); ++i) {
      const TMenuItem* item = items.Items(i);
      if (item->Caption() == "-") {
        ++separators;
        continue;
      }
      EXPECT_TRUE(keys.insert(AccessKeyOf(item->Caption())).second) << "a second item with the key of " << item->Caption();
      for (const TCommand& command : Form->Commands())
        if (command.Caption == DisplayedCaption(item->Caption()) && command.Keys.front().Text() == item->ShortCutText())
          ++seen[command.Id];
    }
    if (m != bar->MenuCount() - 1) {
      EXPECT_GT(separators, 0) << titles[static_cast<size_t>(m)];
    }
    Key(VK_ESCAPE);
  }
  for (const TCommand& command : Form->Commands()) EXPECT_EQ(seen[command.Id], 1) << command.Id;
}

TEST_F(Window, ItemsThatDoNotApplyAreDisabledAndDoNothing) {
  TMenuItem& arrange = OpenMenu(3);
  ASSERT_NE(Item(arrange, "To front"), nullptr);
  EXPECT_FALSE(Item(arrange, "To front")->Enabled()) << "nothing is selected";
  Key(VK_ESCAPE);
  TMenuItem& edit = OpenMenu(1);
  EXPECT_FALSE(Item(edit, "Undo")->Enabled());
  EXPECT_FALSE(Item(edit, "Paste")->Enabled());
  Key(VK_ESCAPE);
  Ctrl('1');
  ASSERT_EQ(Form->Surface()->CtrlList()->Count(), 1);
  TMenuItem& again = OpenMenu(1);
  EXPECT_TRUE(Item(again, "Undo")->Enabled());
  EXPECT_TRUE(Item(again, "Delete")->Enabled());
  Key(VK_ESCAPE);
  TMenuItem& arranged = OpenMenu(3);
  EXPECT_TRUE(Item(arranged, "To front")->Enabled());
  EXPECT_FALSE(Item(arranged, "Left")->Enabled()) << "aligning needs two lines";
}

TEST_F(Window, AltAndAccessKeysRunACommandOfEachMenu) {
  // Alt+title, then the item's own key as the menu shows it.
  auto choose = [&](char ATitle, const std::string& ACaption) {
    Key(static_cast<std::uint16_t>(ATitle), {false, false, true});
    TMenuBar* bar = Form->MenuBar();
    ASSERT_NE(bar->OpenIndex(), -1);
    TMenuItem* item = Item(bar->Menus(bar->OpenIndex())->Items(), ACaption);
    ASSERT_NE(item, nullptr) << ACaption;
    Key(static_cast<std::uint16_t>(AccessKeyOf(item->Caption())));
    EXPECT_EQ(bar->OpenIndex(), -1) << ACaption;
  };
  choose('E', "Line");
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 1);
  choose('E', "Duplicate");
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 2);
  choose('V', "Zoom in");
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 125);
  choose('E', "Select all");
  const TLineState first = Now().Lines[0];
  choose('A', "Left");
  EXPECT_EQ(Now().Lines[1].Left, first.Left);
  choose('H', "About zo-designer");
  EXPECT_NE(Form->Message().find("zo-designer"), std::string::npos);
  choose('F', "New");
  EXPECT_TRUE(Form->PromptOpen()) << "unsaved changes are asked about first";
}

TEST_F(Window, TheContextMenuOpensOnEmptyCanvasAndOnTheSelection) {
  RightClick(OnSurface(500, 300));
  ASSERT_TRUE(Form->ContextMenu()->IsOpen()) << "on empty canvas";
  TMenuItem& empty = Form->ContextMenu()->Items();
  for (const char* caption : {"Paste", "Select all", "Zoom in", "Zoom out", "100 %"})
    EXPECT_NE(Item(empty, caption), nullptr) << caption;
  EXPECT_EQ(Item(empty, "Delete"), nullptr);
  EXPECT_FALSE(Item(empty, "Paste")->Enabled());
  EXPECT_FALSE(Item(empty, "Select all")->Enabled()) << "there are no lines";
  Key(VK_DOWN);  // Zoom in, the first enabled item
  Key(VK_RETURN);
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 125);
  Ctrl('0');
  Ctrl('1');
  const TLineState s = Now().Lines[0];
  RightClick(OnSurface(s.Left + s.Width / 2, s.Top + s.Height / 2));
  ASSERT_TRUE(Form->ContextMenu()->IsOpen()) << "on the selected line";
  TMenuItem& selection = Form->ContextMenu()->Items();
  EXPECT_TRUE(Item(selection, "Delete")->Enabled());
  EXPECT_EQ(Item(selection, "Delete")->ShortCutText(), "Del");
}

}  // namespace
}  // namespace zo::designer
