/*
 * Checks the order in which controls and components are destroyed, and that each goes once even
 * when an owner, a parent and a list all refer to it. Destructors append names to a global log,
 * because the objects themselves are gone when a test looks. The log is emptied before each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

std::vector<std::string> gDestroyed;

class Logged : public TGraphicControl {
 public:
  Logged(TComponent* AOwner, std::string AName) : TGraphicControl(AOwner), FName(std::move(AName)) {}
  ~Logged() override { gDestroyed.push_back(FName); }

 private:
  std::string FName;
};

class LoggedComponent : public TComponent {
 public:
  LoggedComponent(TComponent* AOwner, std::string AName) : TComponent(AOwner), FName(std::move(AName)) {}
  ~LoggedComponent() override { gDestroyed.push_back(FName); }

 private:
  std::string FName;
};

// Like a surface whose list destroys its elements before the control itself goes.
class ListingPanel : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Runs before the base destructor, so the elements are deleted while the panel can still unlink
  // them. An element that stayed registered with its parent or owner would be deleted a second
  // time.
  ~ListingPanel() override {
    for (TControl* c : Listed) delete c;
  }
  std::vector<TControl*> Listed;
};

class Ownership : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    gDestroyed.clear();
  }
};

TEST_F(Ownership, ControlOwnedByFormAndDestroyedByAListIsDestroyedOnce) {
  auto* panel = new ListingPanel(Form);
  panel->SetParent(Form);
  auto* element = new Logged(Form, "element");
  element->SetParent(panel);
  panel->Listed.push_back(element);
  const int owned = Form->ComponentCount();
  delete Form;
  // Clears the fixture's pointer, which would otherwise refer to the deleted form.
  Form = nullptr;
  EXPECT_EQ(gDestroyed, std::vector<std::string>{"element"});
  EXPECT_EQ(owned, 2);
}

TEST_F(Ownership, ParentDestroysChildrenBeforeOwnedComponents) {
  auto* panel = new TCustomControl(Form);
  panel->SetParent(Form);
  // No pointer is kept, as the panel owns the component and deletes it.
  new LoggedComponent(panel, "owned");
  (new Logged(nullptr, "child"))->SetParent(panel);
  delete panel;
  EXPECT_EQ(gDestroyed, (std::vector<std::string>{"child", "owned"}));
}

TEST_F(Ownership, DestroyingAControlRemovesItFromParentAndOwner) {
  auto* a = new Logged(Form, "a");
  a->SetParent(Form);
  a->SetBounds(10, 10, 20, 20);
  // Clears the dirty area first, so what is dirty afterwards comes from the deletion.
  Pump();
  ASSERT_EQ(Form->ControlCount(), 1);
  delete a;
  EXPECT_EQ(Form->ControlCount(), 0);
  EXPECT_EQ(Form->ComponentCount(), 0);
  EXPECT_TRUE(Form->HasDirty());  // its area is repainted
}

TEST_F(Ownership, OwnedComponentsGoLastFirst) {
  auto* owner = new TComponent(nullptr);
  new LoggedComponent(owner, "first");
  new LoggedComponent(owner, "second");
  delete owner;
  EXPECT_EQ(gDestroyed, (std::vector<std::string>{"second", "first"}));
}

}  // namespace
