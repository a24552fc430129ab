// Stacking order, alignment and cascade of the surface's elements.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <zo/components/zoGPResizeLine.h>
#include <zo/rtl/SysUtils.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

using Elements = std::vector<TzoBaseDragResize*>;

// List order and stacking order agree, and each element has its extension control (a line's),
// rubber band and handles 0 to 7 directly above it.
::testing::AssertionResult StackedInListOrder(TzoContainerPanel* ASurface) {
  // A child's index is its place in the stacking order, with the rearmost control at 0.
  std::vector<TControl*> controls;
  for (int i = 0; i < ASurface->ControlCount(); ++i) controls.push_back(ASurface->Controls(i));
  // A control that is not a child of the surface gets -1, which no expected position equals, so a
  // missing helper is reported as a failure.
  auto position = [&](TControl* c) {
    for (size_t k = 0; k < controls.size(); ++k)
      if (controls[k] == c) return static_cast<int>(k);
    return -1;
  };
  // Starting at -1 lets the first element sit at position 0 and still rejects one that is missing,
  // since -1 <= -1.
  int previous = -1;
  for (int i = 0; i < ASurface->CtrlList()->Count(); ++i) {
    TzoBaseDragResize* e = ASurface->CtrlList()->Items(i);
    const int k = position(e);
    if (k <= previous) return ::testing::AssertionFailure() << "element " << i << " is not above element " << i - 1;
    int next = k + 1;
    // The comparison uses the old value of next and then advances it, and short-circuiting leaves
    // next alone for elements that are not lines. A plain element at 4 expects its band at 5 and
    // handles at 6 to 13; a line at 4 expects its extension at 5, band at 6 and handles at 7 to
    // 14.
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(e); line && position(line->ExtendCtrl()) != next++)
      return ::testing::AssertionFailure() << "extension control of element " << i << " is not directly above it";
    if (position(e->RubberBand()) != next)
      return ::testing::AssertionFailure() << "rubber band of element " << i << " is not directly above it";
    for (int h = 0; h < 8; ++h)
      if (position(e->GrabHandle(h)) != next + 1 + h)
        return ::testing::AssertionFailure() << "handle " << h << " of element " << i << " is out of place";
    // Comparing with the element's own position is enough: the slots directly above it were just
    // found to hold its helpers, so the next element can only come after them.
    previous = k;
  }
  return ::testing::AssertionSuccess();
}

// Indices into the elements as they were created, in current list order.
std::vector<int> ListOrder(TzoContainerPanel* ASurface, const Elements& AElements) {
  std::vector<int> order;
  for (int i = 0; i < ASurface->CtrlList()->Count(); ++i) {
    // Stays -1 for a listed element that the caller did not pass in, so an unexpected entry shows
    // up in the comparison. With A moved to the front of A, B, C, the result is {1, 2, 0}.
    int original = -1;
    for (size_t k = 0; k < AElements.size(); ++k)
      if (AElements[k] == ASurface->CtrlList()->Items(i)) original = static_cast<int>(k);
    order.push_back(original);
  }
  return order;
}

// Returns every child, helpers included, from back to front. Comparing two snapshots therefore
// also catches changes that leave the list order intact.
std::vector<TControl*> Stacking(TzoContainerPanel* ASurface) {
  std::vector<TControl*> controls;
  for (int i = 0; i < ASurface->ControlCount(); ++i) controls.push_back(ASurface->Controls(i));
  return controls;
}

// Runs an action when a message posted to it is dispatched: input that arrives while a
// command runs the message loop.
class Courier : public TWinControl {
 public:
  static constexpr UINT WM_RUN = WM_APP + 77;
  using TWinControl::TWinControl;
  std::function<void()> Action;
  // Posting only queues the message. The action runs later, from inside whichever message loop
  // dispatches it next, which is how a test reaches into the middle of a surface command.
  void Post() { PostMessage(Handle(), WM_RUN, 0, 0); }
  void Dispatch(TMessage& AMessage) override {
    // The message is consumed here even when no action is set, so clearing Action disarms a
    // message that is still queued.
    if (AMessage.Msg == WM_RUN) {
      if (Action) Action();
      return;
    }
    TWinControl::Dispatch(AMessage);
  }
};

// Selected and visible by default, so a table row spells out the flags only when it needs
// something else.
struct Box {
  Integer Left, Top, Width, Height;
  bool Selected = true;
  bool Visible = true;
};

class ArrangeFixture : public SurfaceFixture {
 protected:
  // Places the boxes as elements, then gives each its selection and visibility.
  Elements PlaceBoxes(const std::vector<Box>& ABoxes) {
    Elements elements;
    for (const Box& b : ABoxes) elements.push_back(AddElement(b.Left, b.Top, b.Width, b.Height));
    // Runs as a second pass so that adding later elements cannot affect the selection or
    // visibility given to earlier ones.
    for (size_t i = 0; i < ABoxes.size(); ++i) {
      elements[i]->SetSelected(ABoxes[i].Selected);
      elements[i]->SetVisible(ABoxes[i].Visible);
    }
    return elements;
  }
  Elements AddElements(int ACount) {
    Elements elements;
    // Element i is 20 x 20 at (30 * i, 10 * i), so three of them do not overlap and the last one's
    // right edge is at 80.
    for (int i = 0; i < ACount; ++i) elements.push_back(AddElement(i * 30, i * 10, 20, 20));
    return elements;
  }
  void Select(const Elements& AElements, const std::vector<int>& AIndices, bool AMousethrough) {
    // Clears both flags on all elements first, so the result depends on AIndices alone and not on
    // what creating the elements left selected.
    for (TzoBaseDragResize* e : AElements) {
      e->SetSelected(false);
      e->SetMousethrough(false);
    }
    for (int i : AIndices) {
      AElements[static_cast<size_t>(i)]->SetSelected(true);
      AElements[static_cast<size_t>(i)]->SetMousethrough(AMousethrough);
    }
  }
  std::vector<bool> Selection(const Elements& AElements) {
    std::vector<bool> result;
    for (TzoBaseDragResize* e : AElements) result.push_back(e->Selected());
    return result;
  }
};

// ---- stacking order -------------------------------------------------------------------------

struct ZOrderCase {
  // Also becomes the test's name through the generator at the end of the table, so it must be
  // unique and use letters, digits and underscores.
  std::string Name;
  std::vector<int> SelectedIndices;  // of the three elements A, B, C
  bool Mousethrough;
  std::function<void(TzoContainerPanel*, const Elements&)> Command;
  std::vector<int> Expected;  // list order afterwards; {0, 1, 2} means nothing changed
};
// Found by GoogleTest through argument-dependent lookup; failures then print the case's name and
// not its raw bytes.
void PrintTo(const ZOrderCase& c, std::ostream* os) { *os << c.Name; }

const std::vector<int> Unchanged{0, 1, 2};

// GoogleTest builds a new fixture object for each case, so a command's effects do not carry over
// to the next row.
class ArrangeZOrder : public ArrangeFixture, public ::testing::WithParamInterface<ZOrderCase> {};

TEST_P(ArrangeZOrder, KeepsListAndStackingInStep) {
  const ZOrderCase& c = GetParam();
  Elements elements = AddElements(3);
  Select(elements, c.SelectedIndices, c.Mousethrough);
  const std::vector<bool> selection = Selection(elements);
  const std::vector<TControl*> stackingBefore = Stacking(Surface);
  // Checked before the command as well, so that a fault in setting up the elements is not blamed
  // on the command.
  ASSERT_TRUE(StackedInListOrder(Surface));

  c.Command(Surface, elements);

  EXPECT_EQ(ListOrder(Surface, elements), c.Expected);
  EXPECT_TRUE(StackedInListOrder(Surface));
  // Restacking must not change what is selected, whether or not the command moved anything.
  EXPECT_EQ(Selection(elements), selection);
  // A command that does nothing must leave each single control where it was, which is stricter
  // than the list and its helpers merely agreeing.
  if (c.Expected == Unchanged) {
    EXPECT_EQ(Stacking(Surface), stackingBefore);
  }
}

// For BringToFrontCtrl and SendToBackCtrl a negative index means the current selection, leaving
// out elements set to mousethrough; -5 acts like -1. Several candidates do not move together: with
// A and B selected only B, the higher one, goes to the front, giving {0, 2, 1}. For SetZOrderCtrl
// the second argument is the target place, 0 being the back and -1 the front, while -2 and the
// element count are ignored.
INSTANTIATE_TEST_SUITE_P(
    Arrange, ArrangeZOrder,
    ::testing::Values(
        ZOrderCase{"FrontCurrentSkipsMousethroughSelection", {0, 1}, true,
                   [](TzoContainerPanel* s, const Elements&) { s->BringToFrontCtrl(-1); }, Unchanged},
        ZOrderCase{"FrontCurrentMovesTheSingleSelection", {0}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->BringToFrontCtrl(-1); }, {1, 2, 0}},
        ZOrderCase{"FrontCurrentTakesTheTopMostCandidateOnly", {0, 1}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->BringToFrontCtrl(-5); }, {0, 2, 1}},
        ZOrderCase{"FrontCurrentWithoutSelection", {}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->BringToFrontCtrl(-1); }, Unchanged},
        ZOrderCase{"FrontByIndex", {2}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->BringToFrontCtrl(0); }, {1, 2, 0}},
        ZOrderCase{"FrontOfTheFrontMost", {2}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->BringToFrontCtrl(2); }, Unchanged},
        ZOrderCase{"FrontIndexCount", {2}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->BringToFrontCtrl(3); }, Unchanged},
        ZOrderCase{"BackByIndex", {2}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->SendToBackCtrl(2); }, {2, 0, 1}},
        ZOrderCase{"BackIndexCount", {2}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->SendToBackCtrl(3); }, Unchanged},
        ZOrderCase{"BackCurrentMovesTheSingleSelection", {1}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->SendToBackCtrl(-1); }, {1, 0, 2}},
        ZOrderCase{"BackCurrentSkipsMousethroughSelection", {1, 2}, true,
                   [](TzoContainerPanel* s, const Elements&) { s->SendToBackCtrl(-1); }, Unchanged},
        ZOrderCase{"ElementToFront", {}, false,
                   [](TzoContainerPanel* s, const Elements& e) { s->SetZOrderCtrl(e[0], -1); }, {1, 2, 0}},
        ZOrderCase{"ElementToBack", {}, false,
                   [](TzoContainerPanel* s, const Elements& e) { s->SetZOrderCtrl(e[2], 0); }, {2, 0, 1}},
        ZOrderCase{"ElementToTheMiddle", {}, false,
                   [](TzoContainerPanel* s, const Elements& e) { s->SetZOrderCtrl(e[0], 1); }, {1, 0, 2}},
        ZOrderCase{"ElementIndexCount", {}, false,
                   [](TzoContainerPanel* s, const Elements& e) { s->SetZOrderCtrl(e[0], 3); }, Unchanged},
        ZOrderCase{"ElementIndexBelowMinusOne", {}, false,
                   [](TzoContainerPanel* s, const Elements& e) { s->SetZOrderCtrl(e[2], -2); }, Unchanged},
        ZOrderCase{"ElementFrontMostToFront", {}, false,
                   [](TzoContainerPanel* s, const Elements& e) { s->SetZOrderCtrl(e[2], -1); }, Unchanged},
        ZOrderCase{"NilElement", {}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->SetZOrderCtrl(nullptr, 0); }, Unchanged},
        ZOrderCase{"IndexToFront", {}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->SetZOrderCtrl(0, -1); }, {1, 2, 0}},
        ZOrderCase{"IndexToBack", {}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->SetZOrderCtrl(2, 0); }, {2, 0, 1}},
        ZOrderCase{"IndexToItself", {}, false,
                   [](TzoContainerPanel* s, const Elements&) { s->SetZOrderCtrl(1, 1); }, Unchanged},
        ZOrderCase{"IndexOutOfRange", {}, false,
                   [](TzoContainerPanel* s, const Elements&) {
                     // Four calls, each with one argument just outside its range: the source below
                     // 0 or equal to the count, then the target equal to the count or below -1.
                     // The order is compared after all of them.
                     s->SetZOrderCtrl(-1, 0);
                     s->SetZOrderCtrl(3, 0);
                     s->SetZOrderCtrl(0, 3);
                     s->SetZOrderCtrl(0, -2);
                   },
                   Unchanged}),
    [](const ::testing::TestParamInfo<ZOrderCase>& p) { return p.param.Name; });

TEST_F(ArrangeFixture, SetZOrderOfAnUnlistedElementDoesNothing) {
  Elements elements = AddElements(3);
  // Has no parent, so it is neither a child of the surface nor in its list.
  auto* stranger = new TzoBaseDragResize(Form);
  auto* pending = new TzoBaseDragResize(Form);
  pending->SetParent(Surface);  // a child, but not listed until the loop runs
  // Taken after SetParent, so the snapshot already contains pending as a child.
  const std::vector<TControl*> before = Stacking(Surface);
  Surface->SetZOrderCtrl(stranger, 0);
  Surface->SetZOrderCtrl(pending, 1);
  // ListOrder would have a fourth entry of -1 if either call had put an element into the list.
  EXPECT_EQ(ListOrder(Surface, elements), Unchanged);
  EXPECT_EQ(Stacking(Surface), before);
  // Runs the loop, which completes the registration: pending joins the list at its end with its
  // helpers stacked above it.
  Pump();
  EXPECT_EQ(Surface->CtrlList()->Last(), pending);
  EXPECT_TRUE(StackedInListOrder(Surface));
}

TEST_F(ArrangeFixture, BringToFrontReadsCountAfterTheRestacking) {
  // An element registered while the restacking runs the message loop must not end up in
  // front of the element being brought forward.
  Elements elements = AddElements(3);
  auto* late = new TzoBaseDragResize(Form);
  // Now a child but not yet listed, so the list still counts three when the command below starts.
  late->SetParent(Surface);
  Surface->BringToFrontCtrl(0);
  // The list grows to A, B, C, late during the call. Moving A to the last place, 3, gives B, C,
  // late, A; the count from before the call would have put A at 2, behind late.
  ASSERT_EQ(Surface->CtrlList()->Count(), 4);
  EXPECT_EQ(Surface->CtrlList()->Items(2), late);
  EXPECT_EQ(Surface->CtrlList()->Last(), elements[0]);
  EXPECT_TRUE(StackedInListOrder(Surface));
}

TEST_F(ArrangeFixture, LineExtensionControlMovesWithItsLine) {
  TzoBaseDragResize* a = AddElement(0, 0, 20, 20);
  auto* line = new TzoGPResizeLine(Form);
  line->SetParent(Surface);  // listed here: its restacking runs the message loop
  // Follows SetParent, which has already listed the line; its place in the list between a and b
  // does not depend on its position.
  line->SetBounds(40, 40, 60, 50);
  TzoBaseDragResize* b = AddElement(120, 0, 20, 20);
  // Fatal, because the calls below address the line by index 1.
  ASSERT_EQ(Surface->CtrlList()->Items(1), line);
  ASSERT_TRUE(StackedInListOrder(Surface));

  Surface->SendToBackCtrl(1);
  // The numbers refer to the order a, line, b given here, so {1, 0, 2} means that the line is now
  // rearmost.
  EXPECT_EQ(ListOrder(Surface, {a, line, b}), (std::vector<int>{1, 0, 2}));
  EXPECT_TRUE(StackedInListOrder(Surface));
  Surface->SetZOrderCtrl(line, -1);
  EXPECT_EQ(ListOrder(Surface, {a, line, b}), (std::vector<int>{0, 2, 1}));
  EXPECT_TRUE(StackedInListOrder(Surface));
}

// ---- alignment ------------------------------------------------------------------------------


struct AlignCase {
  // Serves as the test's name too and follows the same rule: unique, without spaces or
  // punctuation.
  std::string Name;
  TAlign Type;
  std::vector<Box> Boxes;
  std::vector<TPoint> Expected;  // Left, Top of each element afterwards
};
void PrintTo(const AlignCase& c, std::ostream* os) { *os << c.Name; }

// Each row gets its own surface, so the boxes of one case never count towards the rectangle of
// another.
class ArrangeAlign : public ArrangeFixture, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(ArrangeAlign, MovesSelectedVisibleElements) {
  const AlignCase& c = GetParam();
  const Elements elements = PlaceBoxes(c.Boxes);

  Surface->AlignSelectedCtrls(c.Type);

  for (size_t i = 0; i < c.Boxes.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i));
    EXPECT_EQ(elements[i]->Left(), c.Expected[i].X);
    EXPECT_EQ(elements[i]->Top(), c.Expected[i].Y);
    // Alignment may move an element but must not resize it or alter its selection.
    EXPECT_EQ(elements[i]->Width(), c.Boxes[i].Width);
    EXPECT_EQ(elements[i]->Height(), c.Boxes[i].Height);
    EXPECT_EQ(elements[i]->Selected(), c.Boxes[i].Selected);
  }
}

// Elements line up with the rectangle around the selection. In "Right" the right edges are 50, 80
// and 65, so each Left becomes 80 minus its own width: 70, 60, 50. In "Bottom" the edges are 40,
// 70 and 55, which gives tops of 60, 50 and 40. alCustom centres horizontally and leaves Top
// alone: (100 - 30) div 2 = 35 in "CentreByOwnWidth".
INSTANTIATE_TEST_SUITE_P(
    Arrange, ArrangeAlign,
    ::testing::Values(
        AlignCase{"Left", alLeft, {{40, 0, 10, 10}, {10, 30, 20, 10}, {25, 60, 30, 10}}, {{10, 0}, {10, 30}, {10, 60}}},
        AlignCase{"Right", alRight, {{40, 0, 10, 10}, {60, 30, 20, 10}, {35, 60, 30, 10}}, {{70, 0}, {60, 30}, {50, 60}}},
        AlignCase{"Top", alTop, {{0, 30, 10, 10}, {30, 5, 10, 20}, {60, 12, 10, 30}}, {{0, 5}, {30, 5}, {60, 5}}},
        AlignCase{"Bottom", alBottom, {{0, 30, 10, 10}, {30, 50, 10, 20}, {60, 25, 10, 30}}, {{0, 60}, {30, 50}, {60, 40}}},
        // R runs from 0 to 101: (101 - 0 - 20) div 2 = 40.
        AlignCase{"CentreTruncates", alCustom, {{0, 0, 20, 10}, {81, 30, 20, 10}}, {{40, 0}, {40, 30}}},
        AlignCase{"CentreByOwnWidth", alCustom, {{0, 0, 100, 10}, {10, 30, 30, 10}}, {{0, 0}, {35, 30}}},
        AlignCase{"ClientChangesNothing", alClient, {{40, 0, 10, 10}, {10, 30, 20, 10}}, {{40, 0}, {10, 30}}},
        AlignCase{"NoneChangesNothing", alNone, {{40, 0, 10, 10}, {10, 30, 20, 10}}, {{40, 0}, {10, 30}}},
        AlignCase{"OutOfRangeChangesNothing", static_cast<TAlign>(7), {{40, 0, 10, 10}, {10, 30, 20, 10}},
                  {{40, 0}, {10, 30}}},
        AlignCase{"UnselectedStay", alLeft, {{40, 0, 10, 10}, {10, 30, 20, 10, false}, {25, 60, 30, 10}},
                  {{25, 0}, {10, 30}, {25, 60}}},
        AlignCase{"HiddenStay", alLeft, {{40, 0, 10, 10}, {30, 30, 20, 10, true, false}, {25, 60, 30, 10}},
                  {{25, 0}, {30, 30}, {25, 60}}},
        AlignCase{"HiddenStayRight", alRight, {{40, 0, 10, 10}, {20, 30, 20, 10, true, false}, {60, 60, 20, 10}},
                  {{70, 0}, {20, 30}, {60, 60}}},
        // A hidden selected element still counts for the rectangle.
        AlignCase{"HiddenCountForTheRectangle", alLeft, {{40, 0, 10, 10}, {5, 30, 20, 10, true, false}, {25, 60, 30, 10}},
                  {{5, 0}, {5, 30}, {5, 60}}},
        AlignCase{"NothingSelected", alRight, {{40, 0, 10, 10, false}, {10, 30, 20, 10, false}}, {{40, 0}, {10, 30}}}),
    [](const ::testing::TestParamInfo<AlignCase>& p) { return p.param.Name; });

// A 16-pixel pen on the line from (30, 40) to (90, 90) colours (25, 34)-(96, 97); the plain
// element around it makes R = (10, 10, 130, 130).
TEST_F(ArrangeFixture, LinesAlignByThePixelsTheyColour) {
  TzoBaseDragResize* plain = AddElement(10, 10, 120, 120);
  auto* line = new TzoGPResizeLine(Form);
  line->SetParent(Surface);
  line->SetPenWidth(16);

  struct Case {
    TAlign Type;
    TPoint Expected;
    // Expected gives the line's own bounds, while Edge names the side of its wider coloured area
    // that must touch R.
    int Edge;  // 0 to 3: the edge of the coloured pixels that lands on R's edge; -1 none
  };
  const Case cases[] = {
      {alLeft, {15, 40}, 0},    // 10 + (30 - 25)
      {alTop, {30, 16}, 1},     // 10 + (40 - 34)
      {alRight, {64, 40}, 2},   // 30 + (130 - 96)
      {alBottom, {30, 73}, 3},  // 40 + (130 - 97)
      {alCustom, {34, 40}, -1}, // 10 + (130 - 10 - 71) div 2, without the Left - ExtendLeft offset
      {alClient, {30, 40}, -1},
  };
  const TRect r{10, 10, 130, 130};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    // The previous case moved the line, so both elements are put back before each alignment.
    line->SetBounds(30, 40, 60, 50);
    plain->SetBounds(10, 10, 120, 120);
    line->SetSelected(true);
    plain->SetSelected(true);
    // The expected positions are worked out from these three values. If the geometry differs, the
    // case stops here and does not report a misleading alignment error.
    ASSERT_EQ(line->ExtendRect(), Rect(25, 34, 96, 97));
    ASSERT_EQ(line->ExtendWidth(), 71);
    ASSERT_EQ(Surface->SelectedCtrlsRect(), r);

    Surface->AlignSelectedCtrls(c.Type);

    EXPECT_EQ(line->Left(), c.Expected.X);
    EXPECT_EQ(line->Top(), c.Expected.Y);
    EXPECT_EQ(line->Width(), 60);
    EXPECT_EQ(line->Height(), 50);
    // The plain element fills R completely, so none of the alignments has anywhere to move it.
    EXPECT_EQ(plain->BoundsRect(), Bounds(10, 10, 120, 120));
    if (c.Edge >= 0) {
      // Measured again after the move. For alRight the line shifts by 64 - 30 = 34, which takes
      // its coloured right edge from 96 to 130.
      const TRect extent = line->ExtendRect();
      const Integer edges[] = {extent.Left, extent.Top, extent.Right, extent.Bottom};
      const Integer targets[] = {r.Left, r.Top, r.Right, r.Bottom};
      EXPECT_EQ(edges[c.Edge], targets[c.Edge]);
    }
  }
}

// Posts its courier's message whenever it is painted, so that each turn of the message loop
// delivers exactly one message: the loop drains what is posted while it dispatches, but a paint
// comes after that.
class Ticker : public TGraphicControl {
 public:
  using TGraphicControl::TGraphicControl;
  // Not owned. While it is null, painting posts nothing, which is how the test ends the chain of
  // messages.
  Courier* Target = nullptr;

 protected:
  void Paint() override {
    if (Target) Target->Post();
  }
};

TEST_F(ArrangeFixture, RightAlignmentRunsTheLoopAfterEveryElement) {
  // The right edges are 130, 50 and 30. The rectangle of the two selected elements ends at 130, so
  // the first stays at 100 and the third goes to 110, while the unselected one keeps 30.
  Elements elements{AddElement(100, 0, 30, 20), AddElement(30, 30, 20, 20), AddElement(10, 60, 20, 20)};
  elements[0]->SetSelected(true);
  elements[1]->SetSelected(false);
  elements[2]->SetSelected(true);
  auto* courier = new Courier(Form);
  courier->SetParent(Form);
  auto* ticker = new Ticker(Form);
  ticker->SetParent(Surface);
  ticker->SetBounds(200, 200, 4, 4);
  // Handles what creating the controls left pending, before any turn is recorded.
  Pump();

  std::vector<std::vector<Integer>> leftsPerTurn;
  // Captures locals by reference, so it has to be cleared before the test returns.
  courier->Action = [&] {
    std::vector<Integer> lefts;
    for (TzoBaseDragResize* e : elements) lefts.push_back(e->Left());
    leftsPerTurn.push_back(lefts);
    // Asks for the repaint whose Paint posts the next message; without it the recording would end
    // after one turn.
    ticker->Invalidate();
  };
  ticker->Target = courier;
  courier->Post();
  // Every pump paints, so that each paint of the ticker posts the next turn.
  const auto frame = Application->FrameInterval();
  const auto busy = Application->BusyDelay();
  Application->SetFrameInterval(std::chrono::nanoseconds(0));
  Application->SetBusyDelay(std::chrono::nanoseconds(0));
  Surface->AlignSelectedCtrls(alRight);
  // Application outlives this test, so the saved timing values are restored for the tests that
  // follow.
  Application->SetFrameInterval(frame);
  Application->SetBusyDelay(busy);
  ticker->Target = nullptr;
  courier->Action = nullptr;

  // One turn after each element, the unselected one included, each after that element's move.
  EXPECT_EQ(leftsPerTurn, (std::vector<std::vector<Integer>>{{100, 30, 10}, {100, 30, 10}, {100, 30, 110}}));
  // Delivers a message that the last paint may have left in the queue. With Action cleared it does
  // nothing.
  Pump();
}

TEST_F(ArrangeFixture, ListShrinkingDuringRightAlignmentStopsTheWalk) {
  Elements elements = AddElements(3);
  Surface->SelectAllCtrls();
  auto* courier = new Courier(Form);
  courier->SetParent(Form);
  courier->Action = [&] {
    // The higher index goes first, since deleting element 1 would move the last one down to index
    // 1 and leave index 2 out of range.
    Surface->DeleteCtrl(2);
    Surface->DeleteCtrl(1);
  };
  // Queued before the command starts, so the deletions happen when the alignment first runs the
  // message loop, in the middle of its walk.
  courier->Post();
  EXPECT_NO_THROW(Surface->AlignSelectedCtrls(alRight));
  ASSERT_EQ(Surface->CtrlList()->Count(), 1);
  // The first element moved before the list shrank: the rectangle ended at 80, and 80 - 20 = 60.
  // The pointers to the two deleted elements are not used again.
  EXPECT_EQ(elements[0]->Left(), 60);
  Pump();
}

// ---- cascade --------------------------------------------------------------------------------

struct CascadeCase {
  std::string Name;
  // Step between neighbours on both axes; it may be negative.
  Integer Distance;
  std::vector<Box> Boxes;
  std::vector<TPoint> Expected;
};
void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.Name; }

class ArrangeCascade : public ArrangeFixture, public ::testing::WithParamInterface<CascadeCase> {};

TEST_P(ArrangeCascade, StepsFromTheOrigin) {
  const CascadeCase& c = GetParam();
  const Elements elements = PlaceBoxes(c.Boxes);
  // Captured to show that a cascade moves elements without restacking them.
  const std::vector<TControl*> stacking = Stacking(Surface);

  Surface->CascadeSelectedCtrls(c.Distance);

  for (size_t i = 0; i < c.Boxes.size(); ++i) {
    SCOPED_TRACE("element " + std::to_string(i));
    EXPECT_EQ(elements[i]->Left(), c.Expected[i].X);
    EXPECT_EQ(elements[i]->Top(), c.Expected[i].Y);
    EXPECT_EQ(elements[i]->Width(), c.Boxes[i].Width);
    EXPECT_EQ(elements[i]->Height(), c.Boxes[i].Height);
  }
  EXPECT_EQ(Stacking(Surface), stacking);
}

// The n-th selected visible element in list order, counted from 0, goes to n * Distance on both
// axes, whatever its old position. In the first case the second and fourth elements therefore land
// on (0, 0) and (20, 20). A hidden element uses up no step, so the third box of the next case gets
// 15 and not 30. Negative results such as -14 are kept and not cut off at 0.
INSTANTIATE_TEST_SUITE_P(
    Arrange, ArrangeCascade,
    ::testing::Values(
        CascadeCase{"SecondAndFourthOfFour",
                    20,
                    {{50, 50, 10, 10, false}, {60, 70, 10, 10}, {80, 90, 10, 10, false}, {100, 110, 10, 10}},
                    {{50, 50}, {0, 0}, {80, 90}, {20, 20}}},
        CascadeCase{"HiddenDoNotTakeAStep",
                    15,
                    {{50, 50, 10, 10}, {60, 70, 10, 10, true, false}, {80, 90, 10, 10}},
                    {{0, 0}, {60, 70}, {15, 15}}},
        CascadeCase{"NegativeDistance", -7, {{50, 50, 10, 10}, {60, 70, 10, 10}, {80, 90, 10, 10}},
                    {{0, 0}, {-7, -7}, {-14, -14}}},
        CascadeCase{"NothingSelected", 20, {{50, 50, 10, 10, false}, {60, 70, 10, 10, false}}, {{50, 50}, {60, 70}}}),
    [](const ::testing::TestParamInfo<CascadeCase>& p) { return p.param.Name; });

}  // namespace
