// Restacking commands of the surface: what they show, the one-step path against the element by
// element one, and what they repaint.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

constexpr ARGB Red = 0xFFFF0000;
constexpr ARGB Blue = 0xFF0000FF;

// The pen is 9 pixels wide so that a line covers the pixel the test reads, and AddLine pumps the
// message loop before handing the line back.
class Restack : public SurfaceFixture {
 protected:
  TzoGPResizeLine* AddLine(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight, ARGB AColor) {
    auto* line = Place<TzoGPResizeLine>(ALeft, ATop, AWidth, AHeight);
    line->SetPenWidth(9);
    line->SetPenColor(AColor);
    Pump();
    return line;
  }
};

// Two thick lines crossing at (100, 100); the red one is listed and stacked first, below the blue.
TEST_F(Restack, TheNewTopLineShowsWhereLinesOverlap) {
  using Command = std::function<void(TzoContainerPanel*, TzoGPResizeLine* ARed, TzoGPResizeLine* ABlue)>;
  // The two lines are made anew for each case, after this table is built, so a command receives
  // them as arguments instead of capturing them.
  struct Case { const char* Name; Command Run; };
  // With two lines, bringing red (index 0) forward and sending blue (index 1) back both end in the
  // list blue, red, so one expectation serves every command.
  const std::vector<Case> cases = {
      {"BringToFrontCtrl", [](auto* s, auto*, auto*) { s->BringToFrontCtrl(0); }},
      {"SendToBackCtrl", [](auto* s, auto*, auto*) { s->SendToBackCtrl(1); }},
      {"SetZOrderCtrl by index", [](auto* s, auto*, auto*) { s->SetZOrderCtrl(0, -1); }},
      {"SetZOrderCtrl by element", [](auto* s, auto*, auto* blue) { s->SetZOrderCtrl(blue, 0); }},
      {"SetZOrderCtrls", [](auto* s, auto* red, auto* blue) {
         // The order runs from bottom to top: blue first, red last and therefore in front.
         const std::vector<TzoBaseDragResize*> order{blue, red};
         EXPECT_TRUE(s->SetZOrderCtrls(order));
       }},
      {"selection to front", [](auto* s, auto* red, auto*) {
         s->CtrlList()->SetItemIndex(s->CtrlList()->IndexOf(red));
         s->BringToFrontSelectedCtrls();
       }},
      {"selection to back", [](auto* s, auto*, auto* blue) {
         s->CtrlList()->SetItemIndex(s->CtrlList()->IndexOf(blue));
         s->SendToBackSelectedCtrls();
       }},
      {"element to front", [](auto*, auto* red, auto*) { red->BringToFront(nullptr); }},
      {"element to back", [](auto*, auto*, auto* blue) { blue->SendToBack(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Emptying the surface gives red index 0 and blue index 1 again, which the cases that go by
    // index rely on.
    Surface->DeleteAllCtrls();
    // Both bounds are centred on (100, 100): 50 + 100 / 2 for red in both directions, 90 + 20 / 2
    // for blue's height.
    TzoGPResizeLine* red = AddLine(50, 50, 100, 100, Red);
    TzoGPResizeLine* blue = AddLine(50, 90, 100, 20, Blue);
    // The selection cases pick one line themselves, so they must start with nothing selected.
    Surface->DeSelectAllCtrls();
    Pump();
    // Blue must be on top beforehand, otherwise a command that does nothing could pass.
    ASSERT_EQ(Display->PixelAt(100, 100), Blue);
    c.Run(Surface, red, blue);
    Surface->DeSelectAllCtrls();
    Pump();
    EXPECT_EQ(Display->PixelAt(100, 100), Red);
    // Each line's extension control stays directly above it, below its marks.
    for (TzoGPResizeLine* line : {red, blue}) {
      int at = 0;
      while (Surface->Controls(at) != line) ++at;
      EXPECT_EQ(Surface->Controls(at + 1), line->ExtendCtrl());
      EXPECT_EQ(Surface->Controls(at + 2), line->RubberBand());
    }
  }
}

// The same scene on two surfaces, one restacked by the one-step commands, the other by the
// element-by-element path they replace; list and stacking must agree after every step.
class RestackOracle : public HeadlessFixture {
 protected:
  // Controls of two surfaces can't be compared by pointer, so a control is known by its position
  // in Ids, which is the same for its counterpart in the other scene.
  struct TScene {
    TzoContainerPanel* Surface = nullptr;
    std::vector<TControl*> Ids;  // every child, in the order it was first stacked
  };

  // Builds six elements, lines at even i and plain ones at odd i, with one shape below them all
  // and a second one stacked after the third element. Ids is filled at the end, so it has to be
  // taken before anything is restacked.
  TScene MakeScene(Integer ALeft) {
    TScene scene;
    scene.Surface = new TzoContainerPanel(Form);
    scene.Surface->SetParent(Form);
    scene.Surface->SetBounds(ALeft, 0, 200, 300);
    auto* stray = new TShape(Form);  // not an element: keeps its place among the others
    stray->SetParent(scene.Surface);
    for (int i = 0; i < 6; ++i) {
      TzoBaseDragResize* element =
          i % 2 ? new TzoBaseDragResize(Form) : static_cast<TzoBaseDragResize*>(new TzoGPResizeLine(Form));
      element->SetParent(scene.Surface);
      element->SetBounds(10 + 20 * i, 10 + 30 * i, 40, 30);
      Application->ProcessMessages();
      if (i == 2) (new TShape(Form))->SetParent(scene.Surface);
    }
    for (int i = 0; i < scene.Surface->ControlCount(); ++i) scene.Ids.push_back(scene.Surface->Controls(i));
    return scene;
  }

  // Gives the children from bottom to top as positions in Ids. A fresh scene yields 0, 1, 2 and so
  // on; a child that isn't in Ids would yield Ids.size().
  static std::vector<int> Stacking(const TScene& AScene) {
    std::vector<int> ids;
    for (int i = 0; i < AScene.Surface->ControlCount(); ++i) {
      const auto at = std::find(AScene.Ids.begin(), AScene.Ids.end(), AScene.Surface->Controls(i));
      ids.push_back(static_cast<int>(at - AScene.Ids.begin()));
    }
    return ids;
  }
  // Uses the same numbers as Stacking, but in list order and for elements alone, so shapes and
  // marks leave gaps in the sequence.
  static std::vector<int> Listing(const TScene& AScene) {
    std::vector<int> ids;
    for (TzoBaseDragResize* e : *AScene.Surface->CtrlList()) {
      const auto at = std::find(AScene.Ids.begin(), AScene.Ids.end(), e);
      ids.push_back(static_cast<int>(at - AScene.Ids.begin()));
    }
    return ids;
  }
  // The element-by-element restacking of every element in list order.
  static void RestackEachInListOrder(TzoContainerPanel* ASurface) {
    // Works from a copy, so the loop doesn't depend on the list while elements restack. As each
    // goes to the front in turn, the last listed ends on top.
    const std::vector<TzoBaseDragResize*> listed(ASurface->CtrlList()->begin(), ASurface->CtrlList()->end());
    for (TzoBaseDragResize* e : listed) e->BringToFront(nullptr);
  }
  // Collects the elements before any of them moves. Callers look up each index afresh, because
  // every move shifts the others.
  static std::vector<TzoBaseDragResize*> Selected(TzoContainerPanel* ASurface) {
    std::vector<TzoBaseDragResize*> selected;
    for (TzoBaseDragResize* e : *ASurface->CtrlList())
      if (e->Selected()) selected.push_back(e);
    return selected;
  }
};

TEST_F(RestackOracle, OneStepCommandsGiveTheOrderOfTheElementByElementPath) {
  TScene fast = MakeScene(0), slow = MakeScene(200);
  ASSERT_EQ(Stacking(fast), Stacking(slow));
  // The fixed seed repeats the same run. Scenes aren't rebuilt between steps, so each command
  // starts from the order the previous ones left.
  std::mt19937 random(7);
  auto pick = [&](int ACount) { return std::uniform_int_distribution<int>(0, ACount - 1)(random); };
  const int count = fast.Surface->CtrlList()->Count();
  for (int step = 0; step < 300; ++step) {
    const int what = pick(5);
    SCOPED_TRACE("step " + std::to_string(step) + ", command " + std::to_string(what));
    TzoCtrlList& slowList = *slow.Surface->CtrlList();
    switch (what) {
      case 0: {  // SetZOrderCtrl
        // With six elements, to ranges from -1 to 5, where -1 stands for the last place.
        const int from = pick(count), to = pick(count + 1) - 1;
        fast.Surface->SetZOrderCtrl(from, to);
        // A move to the element's own place, such as 5 to -1, must change nothing. Restacking here
        // would still lift the elements above the second shape.
        if (from != (to == -1 ? count - 1 : to)) {
          slowList.Move(from, to == -1 ? count - 1 : to);
          RestackEachInListOrder(slow.Surface);
        }
        break;
      }
      case 1:  // the selection to the front
        fast.Surface->BringToFrontSelectedCtrls();
        // Going in list order keeps the selected ones in their relative order: with a and c
        // selected, a b c d becomes b c d a, then b d a c.
        for (TzoBaseDragResize* e : Selected(slow.Surface)) slow.Surface->BringToFrontCtrl(slowList.IndexOf(e));
        break;
      case 2: {  // the selection to the back
        std::vector<TzoBaseDragResize*> selected = Selected(slow.Surface);
        // Sending back needs the reverse order: with b and d selected, a b c d becomes d a b c,
        // then b d a c. Unreversed, b and d would swap.
        std::reverse(selected.begin(), selected.end());
        fast.Surface->SendToBackSelectedCtrls();
        for (TzoBaseDragResize* e : selected) slow.Surface->SendToBackCtrl(slowList.IndexOf(e));
        break;
      }
      case 3: {  // a whole new order
        std::vector<int> order(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) order[static_cast<size_t>(i)] = i;
        std::shuffle(order.begin(), order.end(), random);
        std::vector<TzoBaseDragResize*> fastOrder, slowOrder;
        for (int i : order) {
          fastOrder.push_back(fast.Surface->CtrlList()->Items(i));
          slowOrder.push_back(slowList.Items(i));
        }
        ASSERT_TRUE(fast.Surface->SetZOrderCtrls(fastOrder));
        // Places before i are already final, so the wanted element is found at i or later. For the
        // order c a b, a b c becomes c a b at i = 0 and then stays.
        for (int i = 0; i < count; ++i) slowList.Move(slowList.IndexOf(slowOrder[static_cast<size_t>(i)]), i);
        RestackEachInListOrder(slow.Surface);
        break;
      }
      case 4: {  // a new selection, the same on both
        for (int i = 0; i < count; ++i) {
          // One draw per index serves both scenes, so their selections agree. About a third are
          // selected, possibly none.
          const bool on = pick(3) == 0;
          fast.Surface->CtrlList()->Items(i)->SetSelected(on);
          slowList.Items(i)->SetSelected(on);
        }
        break;
      }
    }
    // Stopping at the first difference names the step that caused it; later steps would start from
    // scenes that no longer match.
    ASSERT_EQ(Listing(fast), Listing(slow));
    ASSERT_EQ(Stacking(fast), Stacking(slow));
  }
}

TEST_F(RestackOracle, AnOrderThatIsNotAPermutationChangesNothing) {
  TScene scene = MakeScene(0);
  TzoCtrlList& list = *scene.Surface->CtrlList();
  const std::vector<int> listing = Listing(scene), stacking = Stacking(scene);
  std::vector<TzoBaseDragResize*> all(list.begin(), list.end());
  auto* stranger = new TzoBaseDragResize(Form);
  struct Case { const char* Name; std::vector<TzoBaseDragResize*> Order; };
  // The first and last orders have the wrong length, 5 and 7. The other three keep the length of
  // 6, so counting alone can't refuse them.
  const std::vector<Case> cases = {
      {"one missing", std::vector<TzoBaseDragResize*>(all.begin() + 1, all.end())},
      {"one twice", [&] { auto o = all; o[0] = o[1]; return o; }()},
      {"a stranger", [&] { auto o = all; o[2] = stranger; return o; }()},
      {"a nullptr", [&] { auto o = all; o[3] = nullptr; return o; }()},
      {"one too many", [&] { auto o = all; o.push_back(all[0]); return o; }()},
  };
  // The scene is shared by all cases, so each refusal must leave it as it was for the next one.
  for (const Case& c : cases) {
    EXPECT_FALSE(scene.Surface->SetZOrderCtrls(c.Order)) << c.Name;
    EXPECT_EQ(Listing(scene), listing) << c.Name;
    EXPECT_EQ(Stacking(scene), stacking) << c.Name;
  }
}

// Far-apart elements: restacking one repaints it and nothing of the ones whose stacking stayed.
TEST_F(Restack, RepaintsOnlyWhereTheStackingChanged) {
  struct Case { const char* Name; std::function<void()> Run; };
  const std::vector<Case> cases = {
      {"SetZOrderCtrl", [&] { Surface->SetZOrderCtrl(0, -1); }},
      {"selection to front", [&] {
         Surface->CtrlList()->Items(0)->SetSelected(true);
         Pump();
         Surface->BringToFrontSelectedCtrls();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    AddElement(10, 10, 40, 40);
    AddElement(200, 10, 40, 40);
    AddElement(10, 200, 40, 40);
    Surface->DeSelectAllCtrls();
    // Paints the new elements now, so that their first drawing isn't counted as part of the
    // restacking.
    Pump();
    c.Run();
    // Its marks stick out of its bounds by half a handle.
    const TRect b = Surface->CtrlList()->Last()->BoundsRect();
    // The element moved is now last in the list. Its bounds 10 to 50 grow to 2 to 58, well short
    // of its neighbours, which start at 200.
    const TRect moved{b.Left - 8, b.Top - 8, b.Right + 8, b.Bottom + 8};
    const int presents = Display->PresentCount();
    Pump();
    // Exactly one present is expected; with none, the rectangles checked below would be those of
    // an earlier one.
    EXPECT_EQ(Display->PresentCount(), presents + 1);
    for (const TRect& r : Display->LastPresented()) {
      EXPECT_GE(r.Left, moved.Left);
      EXPECT_GE(r.Top, moved.Top);
      EXPECT_LE(r.Right, moved.Right);
      EXPECT_LE(r.Bottom, moved.Bottom);
    }
  }
}

}  // namespace
