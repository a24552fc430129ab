// Popup menus: opening at a screen point, choosing, and closing, all through real input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zo/vcl/Menus.h>
#include <zo/vcl/StdCtrls.h>
#include "support/HeadlessFixture.h"
#include "vcl/PopupMenuWindow.h"

using namespace zo;

namespace {

TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

// Builds a menu of five items, of which the hidden one gets no row: row 0 is "&Open", 1 the
// separator, 2 the disabled item and 3 "Close". The tests use these row numbers.
class PopupMenu : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    Menu = new TPopupMenu(Form);
    Add("&Open");
    Add("-");
    Add("Disabled")->SetEnabled(false);
    Add("Hidden")->SetVisible(false);
    Add("Close");
    Button = new TButton(Form);
    Button->SetParent(Form);
    Button->SetBounds(250, 200, 75, 25);
    Button->SetOnClick([this](TObject*) { Chosen.push_back("button"); });
    // The button holds the focus before any menu opens, so the tests can check that closing a menu
    // gives it back.
    Button->SetFocus();
    Pump();
  }
  TMenuItem* Add(const std::string& ACaption) {
    auto* item = new TMenuItem(Form);
    item->SetCaption(ACaption);
    // The handler records the caption as written, with its "&", and whether the menu still counted
    // as open at that moment.
    item->OnClick = [this, ACaption](TObject*) {
      Chosen.push_back(ACaption);
      OpenWhenChosen = Menu->IsOpen();
    };
    Menu->Items().Add(item);
    return item;
  }
  // Opens the menu at a point of the form's client area.
  TPopupMenuWindow* Open(TPoint AClient) {
    const TPoint origin = Display->ClientOrigin();
    // Popup takes screen coordinates, so the client origin is added here; the tests can then
    // compare the box with plain client positions.
    Menu->Popup(origin.X + AClient.X, origin.Y + AClient.Y);
    Pump();
    return Window();
  }
  // An open menu is the form's last child, which is the topmost one. With no menu open the last
  // child is some other control, the cast fails and the result is nullptr.
  TPopupMenuWindow* Window() const {
    if (Form->ControlCount() == 0) return nullptr;
    return dynamic_cast<TPopupMenuWindow*>(Form->Controls(Form->ControlCount() - 1));
  }

  TPopupMenu* Menu = nullptr;
  TButton* Button = nullptr;
  std::vector<std::string> Chosen;
  // Starts as true, so a test that expects false passes only if an item's handler has run and
  // found the menu closed.
  bool OpenWhenChosen = true;
};

TEST_F(PopupMenu, OpensAtTheScreenPointOnTopWithTheVisibleItems) {
  // Starts as true for the same reason: only a run of OnPopup before the menu counts as open can
  // make it false.
  bool openDuringOnPopup = true;
  int popups = 0;
  Menu->OnPopup = [&](TObject*) {
    ++popups;
    openDuringOnPopup = Menu->IsOpen();
  };
  TPopupMenuWindow* window = Open({50, 60});
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(Menu->IsOpen());
  EXPECT_EQ(popups, 1);
  EXPECT_FALSE(openDuringOnPopup);
  // The window covers the whole client area and the visible box is only a part of it, which is how
  // presses outside the box still arrive at the menu.
  EXPECT_EQ(window->BoundsRect(), Form->ClientRect());
  EXPECT_EQ(Form->ActiveControl(), window);
  const TRect box = window->BoxRect();
  EXPECT_EQ(box.Left, 50);
  EXPECT_EQ(box.Top, 60);
  const std::vector<TMenuItem*> rows = window->Rows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3]->Caption(), "Close");
  EXPECT_EQ(Display->PixelAt(50, 60), 0xFFA0A0A0u);                    // frame
  EXPECT_EQ(Display->PixelAt(box.Right - 3, Middle(window->ItemRect(0)).Y), 0xFFF0F0F0u);  // menu face
  EXPECT_EQ(Display->PixelAt(box.Right + 2, box.Top + 2), 0xFFF0F0F0u);  // the form beside it
  // (250, 200) is the button's top-left corner, so its frame must show through the part of the
  // window outside the box.
  EXPECT_EQ(Display->PixelAt(250, 200), 0xFFA0A0A0u) << "the button below still shows";
}

TEST_F(PopupMenu, RowsAreTextHeightPlusSix) {
  TPopupMenuWindow* window = Open({50, 60});
  ASSERT_NE(window, nullptr);
  TBitmap measure;
  // The expected height is measured off screen in the form's font, so the test holds whatever font
  // is in use.
  measure.Canvas().Font().Assign(Form->Font());
  const Integer text = measure.Canvas().TextHeight("Ag");
  EXPECT_EQ(window->ItemRect(0).Height(), text + 6);
  EXPECT_EQ(window->ItemRect(1).Top, window->ItemRect(0).Bottom);
}

TEST_F(PopupMenu, StaysInsideTheForm) {
  // Only 5 pixels are left to the right and below this point on the 400 x 300 form, so the box has
  // to move back until it ends exactly at the corner.
  TPopupMenuWindow* window = Open({395, 295});
  ASSERT_NE(window, nullptr);
  const TRect box = window->BoxRect();
  EXPECT_EQ(box.Right, 400);
  EXPECT_EQ(box.Bottom, 300);
}

TEST_F(PopupMenu, ClickingAnEnabledItemClosesTheMenuThenFiresIt) {
  TPopupMenuWindow* window = Open({50, 60});
  ASSERT_NE(window, nullptr);
  const TPoint at = Middle(window->ItemRect(3));
  Display->Click(at.X, at.Y);
  Pump();
  EXPECT_EQ(Chosen, std::vector<std::string>{"Close"});
  // The menu closes before OnClick runs, so a handler may open another window or take the focus
  // without the menu in its way.
  EXPECT_FALSE(OpenWhenChosen);
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Form->ActiveControl(), Button);
  EXPECT_EQ(Display->PixelAt(50, 60), 0xFFF0F0F0u) << "the box is gone from the window";
}

TEST_F(PopupMenu, DisabledItemsAndSeparatorsDoNothing) {
  TPopupMenuWindow* window = Open({50, 60});
  ASSERT_NE(window, nullptr);
  for (int row : {1, 2}) {
    const TPoint at = Middle(window->ItemRect(row));
    Display->Click(at.X, at.Y);
    Pump();
    EXPECT_TRUE(Menu->IsOpen()) << row;
  }
  EXPECT_TRUE(Chosen.empty());
}

TEST_F(PopupMenu, ThePointerHighlightsTheItemUnderIt) {
  TPopupMenuWindow* window = Open({50, 60});
  ASSERT_NE(window, nullptr);
  const TRect row = window->ItemRect(0);
  Display->MouseMove(row.Left + 5, Middle(row).Y);
  Pump();
  EXPECT_EQ(window->Highlighted(), 0);
  EXPECT_EQ(Display->PixelAt(row.Left + 2, Middle(row).Y), 0xFF0078D7u);
  const TRect disabled = window->ItemRect(2);
  Display->MouseMove(disabled.Left + 5, Middle(disabled).Y);
  Pump();
  // A disabled row takes no highlight, and moving onto it also clears the one on row 0, which must
  // be repainted in the menu's face colour.
  EXPECT_EQ(window->Highlighted(), -1);
  EXPECT_EQ(Display->PixelAt(row.Left + 2, Middle(row).Y), 0xFFF0F0F0u);
}

TEST_F(PopupMenu, EscapeClosesAndGivesTheFocusBack) {
  ASSERT_NE(Open({50, 60}), nullptr);
  Display->KeyPress(VK_ESCAPE);
  Pump();
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_EQ(Form->ActiveControl(), Button);
  EXPECT_TRUE(Chosen.empty());
}

TEST_F(PopupMenu, KeysMoveOverTheEnabledItemsAndEnterChooses) {
  TPopupMenuWindow* window = Open({50, 60});
  ASSERT_NE(window, nullptr);
  struct Step { std::uint16_t Key; int Highlighted; };
  // The first Down lands on row 0, the next skips the separator and the disabled item to row 3,
  // and a further one wraps to 0. Up wraps back to 3, and Tab changes nothing.
  const std::vector<Step> steps = {{VK_DOWN, 0}, {VK_DOWN, 3}, {VK_DOWN, 0}, {VK_UP, 3}, {VK_TAB, 3}};
  for (const auto& s : steps) {
    Display->KeyPress(s.Key);
    Pump();
    ASSERT_TRUE(Menu->IsOpen());
    EXPECT_EQ(window->Highlighted(), s.Highlighted);
  }
  Display->KeyPress(VK_RETURN);
  Pump();
  EXPECT_EQ(Chosen, std::vector<std::string>{"Close"});
}

TEST_F(PopupMenu, APressOutsideClosesWithoutReachingWhatIsBelow) {
  ASSERT_NE(Open({50, 60}), nullptr);
  Display->Click(280, 210);  // on the button
  Pump();
  EXPECT_FALSE(Menu->IsOpen());
  EXPECT_TRUE(Chosen.empty());
  // The first click was used up by closing the menu; the same click again now reaches the button.
  Display->Click(280, 210);
  Pump();
  EXPECT_EQ(Chosen, std::vector<std::string>{"button"});
}

TEST_F(PopupMenu, DestroyingTheMenuWhileOpenClosesIt) {
  ASSERT_NE(Open({50, 60}), nullptr);
  // The count includes the menu's window, so it must drop by exactly one.
  const int controls = Form->ControlCount();
  delete Menu;
  Menu = nullptr;
  // Checked before any Pump: the destructor itself takes the window off the form and restores the
  // focus. The Pump further down is only for the repaint.
  EXPECT_EQ(Form->ControlCount(), controls - 1);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Form->ActiveControl(), Button);
  Pump();
  EXPECT_EQ(Display->PixelAt(50, 60), 0xFFF0F0F0u);
}

TEST_F(PopupMenu, RightClickOnAControlWithTheMenuOpensItThere) {
  Button->SetPopupMenu(Menu);
  Display->Click(260, 205, backend::MouseButton::Right);
  Pump();
  ASSERT_TRUE(Menu->IsOpen());
  EXPECT_EQ(Menu->PopupComponent(), Button);
  const TRect box = Window()->BoxRect();
  EXPECT_EQ(box.Left, 260);
  EXPECT_EQ(box.Top, 205);
  EXPECT_TRUE(Chosen.empty());
}

TEST_F(PopupMenu, OpeningAgainReplacesTheOpenWindow) {
  ASSERT_NE(Open({50, 60}), nullptr);
  // Counted with the first window open; an equal count after the second Popup shows that the first
  // one was removed.
  const int controls = Form->ControlCount();
  TPopupMenuWindow* second = Open({100, 100});
  EXPECT_EQ(Form->ControlCount(), controls);
  EXPECT_EQ(second->BoxRect().Left, 100);
  Display->KeyPress(VK_ESCAPE);
  Pump();
  EXPECT_EQ(Form->ActiveControl(), Button) << "the focus goes back to the control before the menus";
}

TEST_F(PopupMenu, ItemsBelongToTheirParentItem) {
  TMenuItem& root = Menu->Items();
  ASSERT_EQ(root.Count(), 5);
  TMenuItem* first = root.Items(0);
  // Add created the item with the form as owner, but adding it to the menu made the root item its
  // owner.
  EXPECT_EQ(first->Owner(), &root);
  delete first;
  EXPECT_EQ(root.Count(), 4);
  // Deleting an item takes it out of its parent's list, so the valid indexes are now 0 to 3.
  EXPECT_THROW(root.Items(4), EArgumentOutOfRangeException);
  EXPECT_THROW(root.Add(&root), Exception);
}

}  // namespace
