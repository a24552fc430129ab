// The list keeps its selected elements aside; every way the selection changes keeps that exact.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

class SelectionSet : public SurfaceFixture {
 protected:
  // The obvious answers, from every listed element.
  int CountedSelected() const {
    int count = 0;
    for (TzoBaseDragResize* e : *Surface->CtrlList()) count += e->Selected() ? 1 : 0;
    return count;
  }
};

TEST_F(SelectionSet, StaysExactThroughEveryPathThatSelects) {
  std::mt19937 random(11);
  auto pick = [&](int ACount) { return std::uniform_int_distribution<int>(0, ACount - 1)(random); };
  // Elements on a grid of 40 px cells, 30 px wide, so a click names one.
  auto cellOf = [](int AIndex) { return TPoint{10 + 40 * (AIndex % 9), 10 + 40 * (AIndex / 9 % 7)}; };
  int placed = 0;
  for (int step = 0; step < 400; ++step) {
    TzoCtrlList& list = *Surface->CtrlList();
    const int what = list.Count() == 0 ? 0 : pick(9);
    SCOPED_TRACE("step " + std::to_string(step) + ", command " + std::to_string(what));
    switch (what) {
      case 0: {  // placing: only the new one is selected
        const TPoint p = cellOf(placed++);
        TzoBaseDragResize* e = AddElement(p.X, p.Y, 30, 30);
        ASSERT_EQ(list.Last(), e);
        for (TzoBaseDragResize* other : list) ASSERT_EQ(other->Selected(), other == e);
        break;
      }
      case 1: {  // a click, plain or with Ctrl, through the window system
        TzoBaseDragResize* e = list.Items(pick(list.Count()));
        backend::Modifiers mods;
        mods.Ctrl = pick(2) == 0;
        Display->Click(e->Left() + 15, e->Top() + 15, backend::MouseButton::Left, mods);
        Pump();
        break;
      }
      case 2: list.Items(pick(list.Count()))->SetSelected(pick(2) == 0); break;
      case 3: Surface->SelectAllCtrls(); break;
      case 4: Surface->DeSelectAllCtrls(); break;
      case 5: Surface->DeleteCtrl(pick(2) ? pick(list.Count()) : -1); break;
      case 6: list.SetItemIndex(pick(list.Count())); break;
      case 7: {  // taken out alive, then destroyed by its owner
        TzoBaseDragResize* e = list.Items(pick(list.Count()));
        if (pick(2)) list.Extract(e);
        delete e;
        break;
      }
      case 8: {  // listed again: moves to the end
        TzoBaseDragResize* e = list.Items(pick(list.Count()));
        PostMessage(Surface->Handle(), WM_ADDCTRL, reinterpret_cast<WPARAM>(e), 0);
        Pump();
        ASSERT_EQ(list.Last(), e);
        break;
      }
    }
    ASSERT_EQ(list.SelCount(), CountedSelected());
  }
}

// An element its owner destroys while it is listed leaves the list, selected or not.
TEST_F(SelectionSet, ElementDestroyedWhileListedLeavesTheList) {
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected);
    Surface->DeleteAllCtrls();
    TzoBaseDragResize* a = AddElement(10, 10, 30, 30);
    TzoBaseDragResize* b = AddElement(60, 10, 30, 30);
    a->SetSelected(selected);
    delete a;
    ASSERT_EQ(Surface->CtrlList()->Count(), 1);
    EXPECT_EQ(Surface->CtrlList()->Items(0), b);
    EXPECT_EQ(Surface->CtrlList()->SelCount(), 1);
    AddElement(110, 10, 30, 30);  // deselects b, never the destroyed one
    EXPECT_FALSE(b->Selected());
  }
}

}  // namespace
