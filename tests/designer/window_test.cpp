// The designer's window: its menus, tool bar, messages and view, driven like a user would.
#include <fstream>
#include <map>
#include <set>

#include "DesignerFixture.h"
#include "ToolButton.h"
#include "vcl/PopupMenuWindow.h"

namespace zo::designer {
namespace {

// Sends clicks, keys and pointer moves to the designer's form and then reads back what a user
// could notice: open menus, enabled items, captions, focus, zoom and single pixels. Controls
// report rectangles relative to themselves, so the tests add a control's form origin before they
// press or sample a point. Events are pumped before results are read, since layout and painting
// follow the input. Within a test the steps build on each other: a line placed or a zoom reached
// early on is what later checks rely on.
TPoint Middle(const TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

class Window : public DesignerFixture {
 protected:
  // Opens menu AIndex of the menu bar with a press on its title.
  TMenuItem& OpenMenu(int AIndex) {
    // The title's rectangle is relative to the bar, so the bar's own origin is added to get the
    // point to press on the form.
    TMenuBar* bar = Form->MenuBar();
    const TPoint o = bar->FormOrigin(), p = Middle(bar->TitleRect(AIndex));
    Click({o.X + p.X, o.Y + p.Y});
    // ASSERT cannot be used in a function that returns a value, so a menu that fails to open is
    // only reported here and the test goes on.
    EXPECT_EQ(bar->OpenIndex(), AIndex);
    return bar->Menus(AIndex)->Items();
  }
  // The item of an open menu showing ACaption.
  static TMenuItem* Item(TMenuItem& AItems, const std::string& ACaption) {
    // Matches the caption as displayed, not the raw one. The result is null when no item matches,
    // which some tests use to show that a command is absent from a menu.
    for (int i = 0; i < AItems.Count(); ++i)
      if (DisplayedCaption(AItems.Items(i)->Caption()) == ACaption) return AItems.Items(i);
    return nullptr;
  }
  void RightClick(TPoint P) {
    Display->Click(P.X, P.Y, backend::MouseButton::Right);
    PumpWithIdle();
  }
};

TEST_F(Window, EveryCommandIsInOneMenuWithItsKeyAndGroupsAreSeparated) {
  TMenuBar* bar = Form->MenuBar();
  std::vector<std::string> titles;
  for (int i = 0; i < bar->MenuCount(); ++i) titles.push_back(DisplayedCaption(bar->MenuCaption(i)));
  EXPECT_EQ(titles, (std::vector<std::string>{"File", "Edit", "View", "Arrange", "Help"}));
  // Counts, for each command id, the menu items that stand for it across the whole bar.
  std::map<std::string, int> seen;
  for (int m = 0; m < bar->MenuCount(); ++m) {
    TMenuItem& items = OpenMenu(m);
    int separators = 0;
    // A new set for each menu: an access key must be unique within its menu, but two menus may use
    // the same letter.
    std::set<char> keys;
    for (int i = 0; i < items.Count(); ++i) {
      const TMenuItem* item = items.Items(i);
      if (item->Caption() == "-") {
        ++separators;
        continue;
      }
      EXPECT_TRUE(keys.insert(AccessKeyOf(item->Caption())).second) << "a second item with the key of " << item->Caption();
      // An item counts for a command only if both its caption and the text of the command's first
      // key match, so an item showing the wrong key leaves that command at 0.
      for (const TCommand& command : Form->Commands())
        if (command.Caption == DisplayedCaption(item->Caption()) && command.Keys.front().Text() == item->ShortCutText())
          ++seen[command.Id];
    }
    // The last menu, Help, is exempt from having groups.
    if (m != bar->MenuCount() - 1) {
      EXPECT_GT(separators, 0) << titles[static_cast<size_t>(m)];
    }
    // Closes this menu so that the next title is pressed with no menu open.
    Key(VK_ESCAPE);
  }
  // Indexing the map gives 0 for an id that was never matched, so a command missing from the menus
  // fails here just as one listed twice does.
  for (const TCommand& command : Form->Commands()) EXPECT_EQ(seen[command.Id], 1) << command.Id;
}

TEST_F(Window, ItemsThatDoNotApplyAreDisabledAndDoNothing) {
  // Menus are addressed by their place in the bar, counted from 0: 1 is Edit and 3 is Arrange.
  TMenuItem& arrange = OpenMenu(3);
  ASSERT_NE(Item(arrange, "To front"), nullptr);
  EXPECT_FALSE(Item(arrange, "To front")->Enabled()) << "nothing is selected";
  Key(VK_ESCAPE);
  TMenuItem& edit = OpenMenu(1);
  EXPECT_FALSE(Item(edit, "Undo")->Enabled());
  EXPECT_FALSE(Item(edit, "Paste")->Enabled());
  Key(VK_ESCAPE);
  // The new line is left selected, which is what makes Delete and To front apply below.
  Ctrl('1');
  ASSERT_EQ(Form->Surface()->CtrlList()->Count(), 1);
  // The menu is opened afresh, so the enabled states are read after the line was added.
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
    // The third modifier flag is Alt. A failed ASSERT in this lambda leaves only the lambda, and
    // the test continues with its next line.
    Key(static_cast<std::uint16_t>(ATitle), {false, false, true});
    TMenuBar* bar = Form->MenuBar();
    ASSERT_NE(bar->OpenIndex(), -1);
    TMenuItem* item = Item(bar->Menus(bar->OpenIndex())->Items(), ACaption);
    ASSERT_NE(item, nullptr) << ACaption;
    // With the menu open the item's key is sent without Alt. An open index of -1 afterwards shows
    // that choosing the item also closed the menu.
    Key(static_cast<std::uint16_t>(AccessKeyOf(item->Caption())));
    EXPECT_EQ(bar->OpenIndex(), -1) << ACaption;
  };
  choose('E', "Line");
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 1);
  choose('E', "Duplicate");
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 2);
  choose('V', "Zoom in");
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 125);
  // Aligning needs at least two selected lines, so the line and its duplicate are both selected
  // first.
  choose('E', "Select all");
  const TLineState first = Now().Lines[0];
  choose('A', "Left");
  EXPECT_EQ(Now().Lines[1].Left, first.Left);
  choose('H', "About zo-designer");
  EXPECT_NE(Form->Message().find("zo-designer"), std::string::npos);
  // The lines added above are unsaved, so New has to stop at a question.
  choose('F', "New");
  EXPECT_TRUE(Form->PromptOpen()) << "unsaved changes are asked about first";
}

TEST_F(Window, TheContextMenuOpensOnEmptyCanvasAndOnTheSelection) {
  RightClick(OnSurface(500, 300));
  ASSERT_TRUE(Form->ContextMenu()->IsOpen()) << "on empty canvas";
  TMenuItem& empty = Form->ContextMenu()->Items();
  for (const char* caption : {"Paste", "Select all", "Zoom in", "Zoom out", "100 %"})
    EXPECT_NE(Item(empty, caption), nullptr) << caption;
  // Delete is left out of this menu altogether, unlike Paste and Select all, which are present but
  // disabled.
  EXPECT_EQ(Item(empty, "Delete"), nullptr);
  EXPECT_FALSE(Item(empty, "Paste")->Enabled());
  EXPECT_FALSE(Item(empty, "Select all")->Enabled()) << "there are no lines";
  // One press skips the disabled Paste and Select all, so Return runs Zoom in and the zoom goes
  // from 100 to 125.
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
  Key(VK_ESCAPE);
  // The line is still selected here: the place of the press decides which menu opens, not whether
  // a selection exists.
  RightClick(OnSurface(500, 300));
  ASSERT_TRUE(Form->ContextMenu()->IsOpen());
  EXPECT_EQ(Item(Form->ContextMenu()->Items(), "Delete"), nullptr) << "empty canvas, though a line is selected";
  EXPECT_TRUE(Item(Form->ContextMenu()->Items(), "Select all")->Enabled());
}

TEST_F(Window, AToolButtonShowsItsTooltipOnHoverAndItsStatesAndRunsOnAClick) {
  const TCommand* zoomIn = Form->FindCommand("zoomin");
  ASSERT_NE(zoomIn->Button, nullptr);
  const TPoint o = zoomIn->Button->FormOrigin();
  const TPoint centre{o.X + zoomIn->Button->Width() / 2, o.Y + zoomIn->Button->Height() / 2};
  const TPoint corner{o.X + 1, o.Y + 1};  // inside the frame, clear of the icon
  // The colour before the pointer arrives, compared again at the end to show that the hover and
  // pressed faces are gone.
  const std::uint32_t idle = Display->PixelAt(corner.X, corner.Y);
  Display->MouseMove(centre.X, centre.Y);
  PumpWithIdle();
  THintWindow* hint = Form->Hint();
  ASSERT_TRUE(hint->Visible());
  // The text is the command's caption, two spaces and its key in brackets; the second plus sign is
  // the key itself.
  EXPECT_EQ(hint->HintText(), "Zoom in  (Ctrl++)");
  const TPoint h = hint->FormOrigin();
  EXPECT_GE(h.Y, o.Y + zoomIn->Button->Height()) << "below the button, clear of the pointer";
  EXPECT_EQ(Display->PixelAt(h.X + hint->Width() - 3, h.Y + 2), 0xFFFFFFE1u) << "the tooltip's face";
  EXPECT_EQ(Display->PixelAt(corner.X, corner.Y), 0xFFE5F1FBu) << "the hover face";
  // Press and release are sent separately so the pressed face and the hidden tooltip can be
  // checked in between.
  Display->MouseDown(centre.X, centre.Y);
  PumpWithIdle();
  EXPECT_FALSE(hint->Visible());
  EXPECT_EQ(Display->PixelAt(corner.X, corner.Y), 0xFFB8D8F0u) << "the pressed face";
  Display->MouseUp(centre.X, centre.Y);
  PumpWithIdle();
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 125);
  EXPECT_EQ(Form->ActiveControl(), Form->Surface()) << "the button leaves the focus where it was";
  // 200 px below the centre is off the button, so both the tooltip and the hover face must go.
  Display->MouseMove(centre.X, centre.Y + 200);
  PumpWithIdle();
  EXPECT_FALSE(hint->Visible());
  EXPECT_EQ(Display->PixelAt(corner.X, corner.Y), idle);
  // A button whose command does not apply shows it, does nothing, and still has its tooltip.
  auto* remove = dynamic_cast<TToolButton*>(Form->FindCommand("delete")->Button);
  ASSERT_NE(remove, nullptr);
  EXPECT_FALSE(remove->Available());
  const TPoint r = remove->FormOrigin();
  Display->MouseMove(r.X + 12, r.Y + 12);
  PumpWithIdle();
  EXPECT_EQ(hint->HintText(), "Delete  (Del)");
  EXPECT_TRUE(hint->Visible());
  // The zoom stays at the 125 reached earlier, so the press on the unavailable button ran neither
  // its own command nor the zoom.
  Click({r.X + 12, r.Y + 12});
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 125) << "nothing else happened";
  // Placing a line selects it, which makes the same button available; the next click takes the
  // count from 1 back to 0.
  Ctrl('1');
  EXPECT_TRUE(remove->Available());
  Click({r.X + 12, r.Y + 12});
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 0) << "deleted";
}

TEST_F(Window, AtTheSmallestSizeTheBarsWrapAndEveryMenuFits) {
  EXPECT_EQ(Display->Options().MinClientWidth, TDesignerForm::MinClientWidth);
  EXPECT_EQ(Display->Options().MinClientHeight, TDesignerForm::MinClientHeight);
  // Height at the initial width, taken before the resize as the measure for wrapping.
  const Integer wide = Form->PropertyBar()->Height();
  Display->Resize(TDesignerForm::MinClientWidth, TDesignerForm::MinClientHeight);
  PumpWithIdle();
  EXPECT_GT(Form->PropertyBar()->Height(), wide) << "the property bar wraps onto more rows";
  for (TPanel* bar : {Form->ToolBar(), Form->PropertyBar()})
    for (int i = 0; i < bar->ControlCount(); ++i) {
      // The right edge is checked in form coordinates and the bottom edge in the bar's own,
      // because the bar's height is what has to grow with the wrapped rows.
      TControl* c = bar->Controls(i);
      const TPoint o = c->FormOrigin();
      EXPECT_LE(o.X + c->Width(), Form->ClientWidth()) << "control " << i;
      EXPECT_LE(c->Top() + c->Height(), bar->Height()) << "control " << i;
    }
  EXPECT_GT(Form->VisibleArea().Height(), 100) << "room to draw";
  TMenuBar* bar = Form->MenuBar();
  EXPECT_LE(bar->TitleRect(bar->MenuCount() - 1).Right, Form->ClientWidth());
  for (int m = 0; m < bar->MenuCount(); ++m) {
    OpenMenu(m);
    // An open menu is the form's last child, the topmost control; the cast fails the test if
    // something else is there.
    auto* window = dynamic_cast<TPopupMenuWindow*>(Form->Controls(Form->ControlCount() - 1));
    ASSERT_NE(window, nullptr);
    const TRect box = window->BoxRect();
    EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= Form->ClientWidth() && box.Bottom <= Form->ClientHeight())
        << "menu " << m;
    Key(VK_ESCAPE);
  }
}

TEST_F(Window, AMessageShowsItsWholeTextWrappedWithTheFileAndTheReason) {
  const std::string folder = PathOf("a-folder-with-a-rather-long-name/and-another-one-below-it");
  std::filesystem::create_directories(folder);
  const std::string bad = folder + "/drawing-cut-off-in-the-middle.json";
  // The JSON stops right after the opening bracket of the lines, so the header is present but the
  // document cannot be parsed.
  std::ofstream(bad) << R"({"format": "zo-designer", "version": 1, "zoom": 100, "lines": [)";
  // The same failure is shown at a wide and at the smallest width, since the wrapping depends on
  // the width.
  for (const Integer width : {1120, TDesignerForm::MinClientWidth}) {
    SCOPED_TRACE(width);
    Display->Resize(width, 720);
    PumpWithIdle();
    EXPECT_FALSE(Form->OpenFile(bad));
    PumpWithIdle();
    ASSERT_TRUE(Form->PromptOpen());
    const std::string message = Form->Message();
    EXPECT_NE(message.find(bad), std::string::npos) << "names the file: " << message;
    EXPECT_NE(message.find("Nothing was changed"), std::string::npos) << message;
    // Every character is shown, on as many lines as it takes, each inside the label and the label in the bar.
    std::string shown = Form->PromptLabel()->Caption();
    const auto lines = std::count(shown.begin(), shown.end(), '\n') + 1;
    EXPECT_GT(lines, 1);
    // Wrapping may turn a space into a line break or split a long path, so breaks and spaces are
    // dropped from both texts: "a b" shown as "a\nb" compares as "ab" on both sides.
    std::erase(shown, '\n');
    std::string expected = message;
    std::erase(expected, ' ');
    std::erase(shown, ' ');
    EXPECT_EQ(shown, expected);
    TLabel* label = Form->PromptLabel();
    EXPECT_LE(label->Top() + label->Height(), Form->PromptBar()->Height());
    EXPECT_LE(label->FormOrigin().X + label->Width(), Form->ClientWidth());
    for (TControl* c : {static_cast<TControl*>(Form->PromptOkButton())}) EXPECT_LE(c->FormOrigin().X + c->Width(), Form->ClientWidth());
    // The last line is drawn: some pixel there is not the bar's face.
    const TPoint o = label->FormOrigin();
    // The label's top right corner serves as the sample of the plain face.
    const std::uint32_t face = Display->PixelAt(o.X + label->Width() - 1, o.Y + 1);
    bool drawn = false;
    // Searches the bottom 16 rows, 200 px across, and stops at the first pixel that differs.
    for (Integer y = o.Y + label->Height() - 16; y < o.Y + label->Height() && !drawn; ++y)
      for (Integer x = o.X; x < o.X + 200 && !drawn; ++x) drawn = Display->PixelAt(x, y) != face;
    EXPECT_TRUE(drawn) << "the last line is not painted";
    // Dismisses the message so the next width starts without one.
    Key(VK_ESCAPE);
  }
}

TEST_F(Window, AnExportSaysWhatItWroteAndWhereAndLetsTheWorkGoOn) {
  Ctrl('1');
  ASSERT_TRUE(Form->ExportSelection(PathOf("picture.png")));
  ASSERT_TRUE(Form->PromptOpen());
  EXPECT_NE(Form->Message().find("Exported the selection"), std::string::npos) << Form->Message();
  EXPECT_NE(Form->Message().find("PNG to '" + PathOf("picture.png") + "'"), std::string::npos) << Form->Message();
  // The message must not take the focus, or the Ctrl+1 below would not reach the surface.
  EXPECT_EQ(Form->ActiveControl(), Form->Surface());
  Ctrl('1');
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 2) << "a command runs while the news shows";
  EXPECT_FALSE(Form->PromptOpen());
}

TEST_F(Window, ScrollBarsShowOnlyForALargerDrawingWithArrowsAndAPlainCorner) {
  Ctrl('1');
  const TRect view = Form->VisibleArea();
  // Reaching to just inside the view's edge: no bar.
  Line(0)->SetBounds(view.Right - 130, view.Bottom - 90, 120, 80);
  // The line ends at Right - 130 + 120 = Right - 10 and Bottom - 90 + 80 = Bottom - 10, so 10 px
  // stay free on both sides.
  PumpWithIdle();
  EXPECT_FALSE(Form->HorzScroll()->Visible());
  EXPECT_FALSE(Form->VertScroll()->Visible());
  EXPECT_FALSE(Form->ScrollCorner()->Visible());
  // Past it on the right only: the horizontal bar.
  Line(0)->SetBounds(view.Right - 60, 40, 120, 80);
  // Now it ends 60 px past the right edge but only 120 px down. The horizontal bar must not bring
  // up the vertical one.
  PumpWithIdle();
  EXPECT_TRUE(Form->HorzScroll()->Visible());
  EXPECT_FALSE(Form->VertScroll()->Visible());
  // Past both: two bars and the corner between them in the face colour, though the view has the focus.
  Line(0)->SetBounds(1800, 1500, 100, 100);
  PumpWithIdle();
  ASSERT_TRUE(Form->VertScroll()->Visible());
  ASSERT_EQ(Form->ActiveControl(), Form->Surface());
  TPanel* corner = Form->ScrollCorner();
  ASSERT_TRUE(corner->Visible());
  const TPoint c = corner->FormOrigin();
  // The corner takes its left from the vertical bar and its top from the horizontal one, filling
  // the square where they meet.
  EXPECT_EQ(c.X, Form->VertScroll()->FormOrigin().X);
  EXPECT_EQ(c.Y, Form->HorzScroll()->FormOrigin().Y);
  EXPECT_EQ(Display->PixelAt(c.X + 8, c.Y + 8), 0xFFF0F0F0u);
  // The down arrow scrolls one notch.
  TScrollBar* bar = Form->VertScroll();
  // The arrow's rectangle is relative to the bar; true selects the arrow at the far end.
  const TRect down = bar->ArrowRect(true);
  const TPoint o = bar->FormOrigin();
  Click({o.X + (down.Left + down.Right) / 2, o.Y + (down.Top + down.Bottom) / 2});
  EXPECT_EQ(Form->VisibleArea().Top, 48);
}

}  // namespace
}  // namespace zo::designer
