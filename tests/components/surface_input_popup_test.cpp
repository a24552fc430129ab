// When a right click opens the surface's popup menu: only for a multi-element selection, and
// only on some element's bounds.
#include <gtest/gtest.h>

#include <zo/vcl/Menus.h>
#include "support/SurfaceFixture.h"
#include "vcl/PopupMenuWindow.h"

using namespace zo;

namespace {

using backend::Modifiers;
using backend::MouseButton;

struct PopupCase {
  const char* Name;
  bool TwoSelected;  // a and b band-selected; otherwise b alone, clicked
  TPoint At;
  bool ExpectOpen;
};

class SurfaceInputPopupBase : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    Menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(Menu);
    item->SetCaption("Item");
    Menu->Items().Add(item);
    Surface->SetPopupMenu(Menu);
  }
  TPopupMenuWindow* OpenWindow() const {
    for (int i = 0; i < Form->ControlCount(); ++i)
      if (auto* w = dynamic_cast<TPopupMenuWindow*>(Form->Controls(i))) return w;
    return nullptr;
  }
  TPopupMenu* Menu = nullptr;
};

class SurfaceInputPopup : public SurfaceInputPopupBase, public ::testing::WithParamInterface<PopupCase> {};
class SurfaceInputPopupSearch : public SurfaceInputPopupBase {};

TEST_P(SurfaceInputPopup, RightClick) {
  const PopupCase& c = GetParam();
  auto* a = AddElement(50, 50, 60, 60);
  auto* b = AddElement(200, 50, 60, 60);
  AddElement(50, 200, 40, 40);  // c, left unselected
  if (c.TwoSelected) {
    Display->MouseDown(40, 40, MouseButton::Left, Modifiers{false, true, false});
    Display->MouseMove(270, 120);
    Display->MouseUp(270, 120);
  } else {
    Display->Click(230, 80);
  }
  Pump();
  ASSERT_EQ(Surface->CtrlList()->SelCount(), c.TwoSelected ? 2 : 1);
  ASSERT_TRUE(b->Selected());

  Display->Click(c.At.X, c.At.Y, MouseButton::Right);
  Pump();

  EXPECT_EQ(Menu->IsOpen(), c.ExpectOpen);
  EXPECT_FALSE(Menu->AutoPopup());
  if (c.ExpectOpen) {
    ASSERT_NE(OpenWindow(), nullptr);
    EXPECT_EQ(OpenWindow()->BoxRect().Left, c.At.X);
    EXPECT_EQ(OpenWindow()->BoxRect().Top, c.At.Y);
  } else {
    EXPECT_EQ(OpenWindow(), nullptr);
  }
  // A right click changes no selection.
  EXPECT_EQ(a->Selected(), c.TwoSelected);
  EXPECT_TRUE(b->Selected());
  Menu->CloseMenu();
}

INSTANTIATE_TEST_SUITE_P(
    SurfaceInputPopup, SurfaceInputPopup,
    ::testing::Values(PopupCase{"TwoSelectedOnOne", true, {80, 80}, true},
                      // The right edge belongs to the element here, though not to its hit test.
                      PopupCase{"TwoSelectedOnRightEdge", true, {110, 80}, true},
                      // Any element's bounds count, selected or not.
                      PopupCase{"TwoSelectedOnUnselected", true, {70, 220}, true},
                      PopupCase{"TwoSelectedOutside", true, {300, 250}, false},
                      PopupCase{"OneSelectedOnIt", false, {230, 80}, false},
                      PopupCase{"OneSelectedOnAnother", false, {80, 80}, false},
                      PopupCase{"OneSelectedOutside", false, {300, 250}, false}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// Declining the menu also stops the search for one further up: the form's own menu stays shut.
TEST_F(SurfaceInputPopupSearch, DecliningStopsTheSearch) {
  auto* formMenu = new TPopupMenu(Form);
  auto* item = new TMenuItem(formMenu);
  item->SetCaption("Form item");
  formMenu->Items().Add(item);
  Form->SetPopupMenu(formMenu);
  AddElement(50, 50, 60, 60);

  Display->Click(80, 80, MouseButton::Right);
  Pump();
  EXPECT_FALSE(formMenu->IsOpen());
  EXPECT_FALSE(Menu->IsOpen());
}

}  // namespace
