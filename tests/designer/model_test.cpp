// The drawing at 100 % beneath the view: zooming never changes it, edits made at a zoom are
// mapped back once, undo works line by line, and the surface's controls stack as listed.
#include <fstream>
#include <random>
#include <sstream>

#include "DesignerFixture.h"
#include "DocumentFile.h"
#include "DrawingZoom.h"

namespace zo::designer {
namespace {

constexpr std::uint16_t Minus = VK_OEM_MINUS, Plus = VK_OEM_PLUS;

std::string Bytes(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Model : public DesignerFixture {
 protected:
  void ZoomBy(int ASteps) {
    for (int i = 0; i < std::abs(ASteps); ++i) Ctrl(ASteps > 0 ? Plus : Minus);
  }
  TPoint MiddleOf(int AIndex) {
    const TLineState s = Now().Lines[static_cast<size_t>(AIndex)];
    return OnSurface(s.Left + s.Width / 2, s.Top + s.Height / 2);
  }
};

// Five round trips through other zooms, each by another path, leave the document as it was.
TEST_F(Model, ZoomingAwayAndBackChangesNothingByteForByte) {
  struct Row {
    const char* What;
    std::vector<int> Away;  // runs of zoom steps, in (+) or out (-)
  };
  const Row rows[] = {
      {"one step out", {-1}},
      {"down to 20 %", {-6}},
      {"up to 1500 %", {9}},
      {"out, in past 100 %, out", {-2, 5, -1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    Form->NewDocument();
    Ctrl('1');
    Ctrl('2');
    Ctrl('3');
    Line(0)->SetBounds(353, 137, 170, 75);
    Line(1)->SetBounds(41, 419, 233, 9);
    Line(2)->SetBounds(611, 23, 9, 2);  // too short to show at 20 %: the line keeps a pixel
    PumpWithIdle();
    ASSERT_TRUE(Form->SaveFile(PathOf("before.json")));
    const TDrawing view = Now();
    const int steps = Form->History().UndoCount();
    for (int cycle = 0; cycle < 5; ++cycle) {
      for (int run : row.Away) ZoomBy(run);
      ASSERT_NE(Form->Surface()->ZoomCurrensValue(), 100);
      EXPECT_FALSE(Form->Modified()) << "cycle " << cycle;
      Ctrl('0');
      EXPECT_EQ(Now(), view) << "cycle " << cycle;
    }
    EXPECT_EQ(Form->History().UndoCount(), steps);
    ASSERT_TRUE(Form->SaveFile(PathOf("after.json")));
    EXPECT_EQ(Bytes(PathOf("after.json")), Bytes(PathOf("before.json")));
  }
}

// A document saved at a zoom holds its lines at 100 %: it opens at that zoom and saves unchanged.
TEST_F(Model, ADocumentSavedAtAZoomOpensAndSavesUnchanged) {
  TDrawing drawing;
  drawing.Zoom = 33;
  for (int i = 0; i < 5; ++i) {
    TLineState s;
    s.Left = 101 + 37 * i;
    s.Top = 67 + 13 * i;
    s.Width = 163 - 11 * i;
    s.Height = 97 + 7 * i;
    s.FlipX = i % 2 == 1;
    s.LineType = i == 3 ? ltHorz : ltNormal;
    drawing.Lines.push_back(s);
  }
  drawing.Lines[3].Height = 3;
  SaveDrawing(PathOf("zoomed.json"), drawing);
  ASSERT_TRUE(Form->OpenFile(PathOf("zoomed.json")));
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 33);
  EXPECT_EQ(Now().Lines[0], ViewOf(drawing.Lines[0], 33));
  Ctrl('0');
  Ctrl(Minus);
  Ctrl(Minus);
  ASSERT_TRUE(Form->SaveFile(PathOf("again.json")));
  TDrawing again = LoadDrawing(PathOf("again.json"));
  EXPECT_EQ(again.Zoom, 67);
  again.Zoom = drawing.Zoom;
  EXPECT_EQ(again, drawing);
}

// A drag at a zoom moves the line in the document by the drag mapped to 100 %, once; the size
// it did not change stays exact, and undo at yet another zoom brings back the document exactly.
TEST_F(Model, AnEditAtAZoomIsMappedBackOnceAndUndoneExactly) {
  struct Row {
    int ZoomSteps;  // from 100 %
    Integer Zoom;
  };
  for (const Row row : {Row{-3, 50}, Row{-4, 33}, Row{3, 200}, Row{4, 300}}) {
    SCOPED_TRACE(row.Zoom);
    Form->NewDocument();
    Ctrl('1');
    Line(0)->SetBounds(101, 67, 163, 97);
    Click(OnSurface(700, 450));  // nothing selected: a press on the line drags it
    const TDrawing document = Form->Document();
    const TDrawing view = Now();
    const std::uint64_t revision = Form->History().Revision();
    ZoomBy(row.ZoomSteps);
    ASSERT_EQ(Form->Surface()->ZoomCurrensValue(), row.Zoom);
    const TPoint from = MiddleOf(0);
    Input.DragPumped(from, {from.X + 30, from.Y + 12}, {}, 3);
    const TLineState moved = Form->Document().Lines[0];
    EXPECT_EQ(moved.Left, document.Lines[0].Left + ToDrawing(30, row.Zoom));
    EXPECT_EQ(moved.Top, document.Lines[0].Top + ToDrawing(12, row.Zoom));
    EXPECT_EQ(moved.Width, 163);
    EXPECT_EQ(moved.Height, 97);
    EXPECT_EQ(Now().Lines[0], ViewOf(moved, row.Zoom));
    EXPECT_NE(Form->History().Revision(), revision);
    ZoomBy(row.ZoomSteps > 0 ? -1 : 1);
    Ctrl('Z');
    EXPECT_EQ(Form->Document().Lines, document.Lines);
    Ctrl('0');
    EXPECT_EQ(Now(), view);
    EXPECT_EQ(Form->History().Revision(), revision);
    Ctrl('Y');
    EXPECT_EQ(Form->Document().Lines[0], moved);
  }
}

// Undo and redo put back the lines a step touched, on the controls already there.
TEST_F(Model, UndoKeepsTheControlsOfTheLinesItDidNotTouch) {
  for (int i = 0; i < 4; ++i) Ctrl('1');
  const std::vector<TzoGPResizeLine*> controls = Form->Surface()->CtrlList()->Count() == 4
                                                    ? std::vector<TzoGPResizeLine*>{Line(0), Line(1), Line(2), Line(3)}
                                                    : std::vector<TzoGPResizeLine*>{};
  ASSERT_EQ(controls.size(), 4u);
  Click(OnSurface(700, 450));
  Input.DragPumped(MiddleOf(0), {MiddleOf(0).X + 40, MiddleOf(0).Y}, {}, 2);
  Ctrl('Z');
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Line(i), controls[static_cast<size_t>(i)]) << i;
  // A deleted line comes back in its place; the others keep their controls.
  Line(2)->SetSelected(true);
  PumpWithIdle();
  const TDrawing before = Now();
  Key(VK_DELETE);
  ASSERT_EQ(Form->Surface()->CtrlList()->Count(), 3);
  Ctrl('Z');
  EXPECT_EQ(Now(), before);
  for (int i : {0, 1, 3}) EXPECT_EQ(Line(i), controls[static_cast<size_t>(i)]) << i;
}

// Opening builds the surface hidden: the window is presented a bounded number of times, not once
// or more per line.
TEST_F(Model, OpeningADocumentPresentsTheWindowOnlyAFewTimes) {
  TDrawing drawing;
  for (int i = 0; i < 300; ++i) {
    TLineState s;
    s.Left = 10 + (i % 30) * 25;
    s.Top = 10 + (i / 30) * 25;
    s.Width = 40;
    s.Height = 20;
    drawing.Lines.push_back(s);
  }
  SaveDrawing(PathOf("many.json"), drawing);
  const int before = Display->PresentCount();
  ASSERT_TRUE(Form->OpenFile(PathOf("many.json")));
  PumpWithIdle();
  EXPECT_LT(Display->PresentCount() - before, 20);
  EXPECT_EQ(Form->Document().Lines, drawing.Lines);
}

// The one-pass stacking gives the order raising each control in turn gives, from any order.
TEST_F(DesignerFixture, StackingInOnePassMatchesRaisingEachControl) {
  for (int i = 0; i < 6; ++i) Ctrl('1');
  TzoContainerPanel& surface = *Form->Surface();
  auto children = [&] {
    std::vector<TControl*> c;
    for (int i = 0; i < surface.ControlCount(); ++i) c.push_back(surface.Controls(i));
    return c;
  };
  auto restore = [&](const std::vector<TControl*>& AOrder) {
    for (int i = surface.ControlCount() - 1; i >= 0; --i) surface.RemoveControl(surface.Controls(i));
    for (TControl* c : AOrder) surface.InsertControl(c);
  };
  std::mt19937 random(7);
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE(round);
    std::vector<TControl*> start = children();
    if (round > 0) std::shuffle(start.begin(), start.end(), random);  // round 0: as placed
    std::vector<TzoBaseDragResize*> order(surface.CtrlList()->begin(), surface.CtrlList()->end());
    std::shuffle(order.begin(), order.end(), random);
    restore(start);
    ArrangeAsListed(surface, order);
    const std::vector<TControl*> fast = children();
    EXPECT_TRUE(std::equal(order.begin(), order.end(), surface.CtrlList()->begin(), surface.CtrlList()->end()));
    restore(start);
    StackAsListed(surface);
    EXPECT_EQ(fast, children());
    StackAsListedInOnePass(surface);  // already stacked: stays
    EXPECT_EQ(fast, children());
  }
}

// A change followed by another, as one, undoes to where the first started.
TEST(DrawingModel, AnAppendedChangeUndoesAndRedoesAsOne) {
  TDrawing start;
  start.Lines.resize(3);
  for (int i = 0; i < 3; ++i) start.Lines[static_cast<size_t>(i)].Left = 10 * i;
  TDrawingModel model;
  model.Reset(start);
  const std::vector<TLineId> ids = model.Ids();
  TDrawingChange move;
  TLineState moved = start.Lines[1];
  moved.Left = 99;
  move.Lines.push_back({ids[1], start.Lines[1], moved});
  TDrawingChange remove;
  remove.Lines.push_back({ids[1], moved, std::nullopt});
  remove.Lines.push_back({ids[0], start.Lines[0], std::nullopt});
  remove.OrderBefore = ids;
  remove.OrderAfter = {ids[2]};
  remove.BackImageAfter = true;
  model.Apply(move, false);
  model.Apply(remove, false);
  const TDrawing end = model.Drawing();
  TDrawingChange both = move;
  both.Append(remove);
  model.Apply(both, true);
  EXPECT_EQ(model.Drawing(), start);
  EXPECT_EQ(model.Ids(), ids);
  model.Apply(both, false);
  EXPECT_EQ(model.Drawing(), end);
  EXPECT_EQ(model.Ids(), std::vector<TLineId>{ids[2]});
}

// Zooming in stops where the largest line would be too large to draw, and says so; every line
// is drawn at the zoom reached.
TEST_F(Model, ZoomingInStopsWhereEveryLineIsStillDrawn) {
  struct Row {
    const char* Name;
    Integer LargeWidth;
    bool Capped;
  } rows[] = {{"small lines", 300, false}, {"a line of 3,000 px", 3000, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TDrawing drawing;
    TLineState small;
    TLineState large;
    large.Left = 20;
    large.Width = row.LargeWidth;
    large.Height = 40;
    drawing.Lines = {small, large};
    SaveDrawing(PathOf("large.json"), drawing);
    ASSERT_TRUE(Form->OpenFile(PathOf("large.json")));
    for (int i = 0; i < 30; ++i) Ctrl(Plus);
    const Integer zoom = Form->Surface()->ZoomCurrensValue();
    if (row.Capped) {
      EXPECT_GT(zoom, 100);
      EXPECT_LT(zoom, TDesignerForm::ZoomMax);
      EXPECT_NE(Form->Message().find("too large to draw"), std::string::npos) << Form->Message();
    } else {
      EXPECT_EQ(zoom, TDesignerForm::ZoomMax);
    }
    for (int i = 0; i < 2; ++i) EXPECT_NE(Line(i)->ExtendRect(), TRect{}) << "line " << i << " at " << zoom << " %";
    Form->CancelPrompt();
    Form->NewDocument();
    PumpWithIdle();
  }
}

}  // namespace
}  // namespace zo::designer
