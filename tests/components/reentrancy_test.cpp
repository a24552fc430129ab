// Operations that let the message loop run in their middle, where a handler may destroy the
// element being worked on.
#include <gtest/gtest.h>

#include <functional>

#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

constexpr UINT WM_RUN = WM_APP + 50;

// Runs a piece of code when its posted message is dispatched, like a host's handler would.
class Courier : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::function<void()> Job;
  void Dispatch(TMessage& AMessage) override {
    if (AMessage.Msg == WM_RUN && Job) {
      Job();
      return;
    }
    TCustomControl::Dispatch(AMessage);
  }
};

class Reentrancy : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    Run = new Courier(Form);
    Run->SetParent(Form);
  }
  void PostJob(std::function<void()> AJob) {
    Run->Job = std::move(AJob);
    PostMessage(Run->Handle(), WM_RUN, 0, 0);
  }
  // Every listed element lies directly below its rubber band and handles, in list order.
  void ExpectListAndStackInStep() {
    int at = 0;
    for (TzoBaseDragResize* e : *Surface->CtrlList()) {
      while (at < Surface->ControlCount() && Surface->Controls(at) != e) ++at;
      ASSERT_LT(at, Surface->ControlCount());
      EXPECT_EQ(Surface->Controls(at + 1), e->RubberBand());
      EXPECT_EQ(Surface->Controls(at + 9), e->GrabHandle(7));
    }
  }
  Courier* Run = nullptr;
};

TEST_F(Reentrancy, ElementDestroyedDuringItsOwnRestacking) {
  struct Case { const char* Name; bool ToFront; };
  for (const Case c : {Case{"to front", true}, Case{"to back", false}}) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    AddElement(0, 0, 10, 10);
    AddElement(20, 0, 10, 10);
    AddElement(40, 0, 10, 10);
    PostJob([&] { Surface->DeleteCtrl(1); });
    if (c.ToFront) Surface->BringToFrontCtrl(1);
    else Surface->SendToBackCtrl(1);
    Pump();
    EXPECT_EQ(Surface->CtrlList()->Count(), 2);
    ExpectListAndStackInStep();
  }
}

TEST_F(Reentrancy, ListChangedDuringRestackingMovesTheRightElement) {
  auto* a = AddElement(0, 0, 10, 10);
  auto* b = AddElement(20, 0, 10, 10);
  auto* c = AddElement(40, 0, 10, 10);
  PostJob([&] { Surface->DeleteCtrl(0); });  // a goes while b is brought forward
  Surface->BringToFrontCtrl(1);
  Pump();
  ASSERT_EQ(Surface->CtrlList()->Count(), 2);
  EXPECT_EQ(Surface->CtrlList()->Items(0), c);
  EXPECT_EQ(Surface->CtrlList()->Items(1), b);
  ExpectListAndStackInStep();
  (void)a;
}

TEST_F(Reentrancy, SurfaceDestroyedDuringRightAlignment) {
  AddElement(0, 0, 10, 10);
  AddElement(20, 0, 10, 10);
  Surface->SelectAllCtrls();
  PostJob([&] {
    delete Surface;
    Surface = nullptr;
  });
  Surface->AlignSelectedCtrls(alRight);
  EXPECT_EQ(Surface, nullptr);
}

TEST_F(Reentrancy, ElementDestroyedMidDragFreesTheCursor) {
  auto* e = AddElement(10, 10, 50, 50);
  Display->MouseDown(30, 30);
  Display->MouseMove(35, 35);
  Pump();
  ASSERT_TRUE(Display->Confinement());
  ASSERT_TRUE(e->IsInSelfRect());
  Surface->DeleteCtrl(0);
  EXPECT_FALSE(Display->Confinement());
  Display->MouseUp(35, 35);
  Pump();
}

// A click waiting in the queue deletes elements when the command lets the message loop run;
// the command stops there, and what it already moved stays moved.
TEST_F(Reentrancy, ClickDeletingElementsDuringALoopThatPumps) {
  struct Case { const char* Name; bool DeleteAll; bool Align; };
  for (const Case c : {Case{"align right, delete all", true, true}, Case{"align right, delete one", false, true},
                       Case{"z-order, delete all", true, false}, Case{"z-order, delete one", false, false}}) {
    SCOPED_TRACE(c.Name);
    Surface->SetOnMouseDown(nullptr);
    Surface->DeleteAllCtrls();
    for (int i = 0; i < 4; ++i) AddElement(20 + 40 * i, 20 + 10 * i, 30, 30);
    TzoBaseDragResize* first = Surface->CtrlList()->Items(0);
    Surface->SelectAllCtrls();
    Surface->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, Integer, Integer) {
      if (c.DeleteAll) Surface->DeleteAllCtrls();
      else Surface->DeleteCtrl(Surface->CtrlList()->Count() - 1);
    });
    Display->Click(390, 290);
    if (c.Align) {
      EXPECT_NO_THROW(Surface->AlignSelectedCtrls(alRight));
    } else {
      EXPECT_NO_THROW(Surface->SetZOrderCtrl(0, 3));
    }
    Pump();
    EXPECT_EQ(Surface->CtrlList()->Count(), c.DeleteAll ? 0 : 3);
    if (!c.DeleteAll && c.Align) {
      EXPECT_EQ(first->Left(), 140);  // aligned before the click
    }
    ExpectListAndStackInStep();
  }
}

}  // namespace
