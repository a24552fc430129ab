// The designer as a drawing editor: drawing tools, clicks on strokes, Shift+click, a band on
// empty space, zoom about the pointer, snapping, exact geometry, and feedback after each event.
#include <cmath>

#include "DesignerFixture.h"
#include "DrawingTools.h"
#include "DrawingZoom.h"
#include "SafeFile.h"

namespace zo::designer {
namespace {

// The three flags stand for Shift, Ctrl and Alt in that order, so a literal such as {false, true,
// true} further down means Ctrl+Alt.
constexpr backend::Modifiers ShiftKey{true, false, false}, CtrlKey{false, true, false}, AltKey{false, false, true};

// Expected values in these tests are drawing coordinates at 100 % zoom. A finished line stays
// selected until something else changes that, so many tests press Escape or click elsewhere before
// they look at the selection.
class Editor : public DesignerFixture {
 protected:
  // Draws with ATool from A to B (surface coordinates).
  void DrawWith(const char* ATool, TPoint A, TPoint B, backend::Modifiers AMods = {}) {
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // without the drag.
    ASSERT_TRUE(Form->Execute(ATool));
    Input.DragPumped(OnSurface(A.X, A.Y), OnSurface(B.X, B.Y), AMods, 6);
  }
  // One flag per line in document order, which here is the order of drawing, so {true, false}
  // means that only the first drawn line is selected.
  std::vector<bool> Selection() {
    std::vector<bool> s;
    for (const TLineState& line : Now().Lines) s.push_back(line.Selected);
    return s;
  }
};

// The rows differ in direction, tool and Shift. Drawing from right to left or upwards gives the
// same box as the other way round and only sets the flips. With Shift, a drag of 200 by 30 becomes
// horizontal, and one of 190 by 200 becomes a true diagonal of 200 by 200, so the longer side
// wins.
TEST_F(Editor, EachToolDrawsFromThePressToTheReleaseThenSelectIsBack) {
  struct Row {
    const char* Tool;
    TPoint From, To;
    backend::Modifiers Mods;
    TzoLineType Type;
    // For a horizontal or vertical line the box is centred on the press: pressed at y 150 with 12
    // pixels of thickness it runs from 144 to 156, and the release at y 170 has no say in it.
    TRect Box;  // left, top, right, bottom of the line's bounds
    bool FlipX, FlipY;
  };
  // Pen 3 with an end arrow keeps a horizontal or vertical line 12 pixels thick.
  const Row rows[] = {
      {"drawline", {100, 80}, {300, 200}, {}, ltNormal, {100, 80, 300, 200}, false, false},
      {"drawline", {300, 200}, {100, 80}, {}, ltNormal, {100, 80, 300, 200}, true, true},
      {"drawline", {100, 100}, {300, 130}, ShiftKey, ltHorz, {100, 94, 300, 106}, false, false},
      {"drawline", {100, 100}, {290, 300}, ShiftKey, ltNormal, {100, 100, 300, 300}, false, false},
      {"drawhline", {300, 150}, {120, 170}, {}, ltHorz, {120, 144, 300, 156}, true, false},
      {"drawvline", {200, 60}, {230, 260}, {}, ltVert, {194, 60, 206, 260}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.Tool) + " to " + std::to_string(row.To.X) + "," + std::to_string(row.To.Y));
    // A new document for each row makes the single line and the single undo step below belong to
    // this row's drag alone.
    Form->NewDocument();
    PumpWithIdle();
    DrawWith(row.Tool, row.From, row.To, row.Mods);
    const TDrawing d = Form->Document();
    ASSERT_EQ(d.Lines.size(), 1u);
    const TLineState& s = d.Lines[0];
    EXPECT_EQ(s.LineType, row.Type);
    // Width and height are added to the corner to get edges. They stay positive for a line drawn
    // backwards, because the flips carry its direction.
    EXPECT_EQ((TRect{s.Left, s.Top, s.Left + s.Width, s.Top + s.Height}), row.Box);
    EXPECT_EQ(s.FlipX, row.FlipX);
    EXPECT_EQ(s.FlipY, row.FlipY);
    EXPECT_TRUE(s.Selected);
    EXPECT_EQ(Form->Tool(), TTool::Select);
    // The whole drag, with its moves in between, counts as one step to undo.
    EXPECT_EQ(Form->History().UndoCount(), 1);
  }
}

TEST_F(Editor, AClickOrEscapeDrawsNothingAndAKeptToolDrawsAgain) {
  ASSERT_TRUE(Form->Execute("drawline"));
  // A press and release on the same spot draws no line and leaves the line tool active, which is
  // why the next press can start a line without choosing the tool again.
  Click(OnSurface(200, 200));
  EXPECT_TRUE(Form->Document().Lines.empty());
  EXPECT_EQ(Form->Tool(), TTool::Line);
  Input.MousePressPumped(OnSurface(100, 100));
  Input.MouseMovePumped(OnSurface(250, 180));
  // The line in progress is already a control on the surface, so Escape has to remove that control
  // as well as end the drag.
  ASSERT_EQ(Form->Surface()->CtrlList()->Count(), 1);  // shown while it is drawn
  EXPECT_TRUE(Display->Captured());                     // the drag may leave the window
  // Escape comes while the button is still down. The release that follows must not finish the
  // line, add an undo step or keep the mouse captured.
  Key(VK_ESCAPE);
  Input.MouseReleasePumped(OnSurface(250, 180));
  EXPECT_FALSE(Display->Captured());
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 0);
  EXPECT_TRUE(Form->Document().Lines.empty());
  EXPECT_FALSE(Form->History().CanUndo());

  Key('Q');  // keep the tool
  DrawWith("drawhline", {50, 50}, {150, 50});
  // No tool is chosen before this drag: it draws only because the horizontal tool was kept after
  // the first line.
  Input.DragPumped(OnSurface(50, 90), OnSurface(150, 90), {}, 4);
  EXPECT_EQ(Form->Document().Lines.size(), 2u);
  EXPECT_EQ(Form->Tool(), TTool::Horizontal);
  // Ctrl+1 still places a line of its own.
  Ctrl('1');
  EXPECT_EQ(Form->Document().Lines.size(), 3u);
}

TEST_F(Editor, AClickHitsTheStrokeNotTheBox) {
  DrawWith("drawline", {100, 100}, {300, 300});
  DrawWith("drawvline", {400, 100}, {400, 300});
  // The line drawn last is still selected, so it is cleared before the clicks are judged.
  Key(VK_ESCAPE);
  ASSERT_EQ(Selection(), (std::vector<bool>{false, false}));
  struct Row {
    TPoint At;
    std::vector<bool> Selected;
  };
  // The first point is about 113 pixels from the diagonal although it is within its box, and the
  // second is less than 2 pixels away. The vertical line is hit 1 pixel beside its stroke and
  // missed at 20.
  const Row rows[] = {
      {{280, 120}, {false, false}},  // inside the diagonal's box, far from its stroke
      {{200, 202}, {true, false}},   // beside the stroke, within a few pixels
      {{420, 200}, {false, false}},  // 20 pixels beside the vertical line
      {{401, 200}, {false, true}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.At.X) + "," + std::to_string(row.At.Y));
    // Each row starts from an empty selection, so the flags afterwards come from this click alone.
    Key(VK_ESCAPE);
    Click(OnSurface(row.At.X, row.At.Y));
    EXPECT_EQ(Selection(), row.Selected);
  }
}

TEST_F(Editor, ShiftClickTogglesABandNeedsNoCtrlAndDeleteLeavesNothingSelected) {
  DrawWith("drawline", {100, 100}, {200, 200});
  DrawWith("drawhline", {250, 150}, {400, 150});
  DrawWith("drawvline", {500, 100}, {500, 250});
  // The vertical line is selected from being drawn. A plain click replaces that selection instead
  // of adding to it.
  Click(OnSurface(150, 150));
  EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false}));
  Click(OnSurface(300, 150), ShiftKey);
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true, false}));
  // The same Shift+click on a line that is already selected takes it out and leaves the other one
  // in.
  Click(OnSurface(150, 150), ShiftKey);
  EXPECT_EQ(Selection(), (std::vector<bool>{false, true, false}));
  // A plain drag on empty space selects what the band touches; with Shift it adds.
  Input.DragPumped(OnSurface(80, 80), OnSurface(210, 210), {}, 4);
  // The band from 80 to 210 encloses the first line and ends before the second, which starts at x
  // 250. The second line loses its selection because a band without Shift replaces what was
  // selected.
  EXPECT_EQ(Selection(), (std::vector<bool>{true, false, false}));
  Input.DragPumped(OnSurface(480, 80), OnSurface(520, 270), ShiftKey, 4);
  EXPECT_EQ(Selection(), (std::vector<bool>{true, false, true}));
  // Dragging one of them moves both.
  const TDrawing before = Form->Document();
  // The press lands on the stroke of a selected line, so this is a move and not a band. No grid is
  // shown, so the offset of 20 and 10 arrives exactly, and the unselected line between them must
  // not change at all.
  Input.DragPumped(OnSurface(150, 150), OnSurface(170, 160), {}, 4);
  const TDrawing after = Form->Document();
  EXPECT_EQ(after.Lines[0].Left, before.Lines[0].Left + 20);
  EXPECT_EQ(after.Lines[2].Top, before.Lines[2].Top + 10);
  EXPECT_EQ(after.Lines[1], before.Lines[1]);
  // A click on empty space clears the selection, as Escape does.
  Click(OnSurface(700, 400));
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false, false}));
  // The first line was moved by 20 and 10 above, so the click has to follow it.
  Click(OnSurface(150 + 20, 150 + 10));
  Key(VK_DELETE);
  EXPECT_EQ(Selection(), (std::vector<bool>{false, false}));
  // With nothing selected Delete has nothing to remove. If the first Delete had passed the
  // selection on to a neighbour, this one would take that line too and leave one.
  Key(VK_DELETE);
  EXPECT_EQ(Form->Document().Lines.size(), 2u);
}

TEST_F(Editor, TheStatusFollowsAMoveAndEscapeTakesItBack) {
  DrawWith("drawline", {100, 100}, {200, 200});
  const TDrawing before = Form->Document();
  const TPoint from = OnSurface(150, 150), to = OnSurface(190, 170);
  Input.MousePressPumped(from);
  Input.MouseMovePumped(to);
  // The button is still down: the control moves during the drag, from 100 to 140, not only at the
  // release.
  EXPECT_EQ(Line(0)->Left(), 140);
  const TRect r = Form->Surface()->SelectedCtrlsRect();
  EXPECT_EQ(Form->StatusBar()->PanelText(2), "Selection " + std::to_string(r.Left) + ", " + std::to_string(r.Top) +
                                                 "  " + std::to_string(r.Width()) + " x " + std::to_string(r.Height()));
  // Escape before the release cancels the move. The document must equal its earlier state, and the
  // undo count stays at 1, the step of drawing the line.
  Key(VK_ESCAPE);
  Input.MouseReleasePumped(to);
  EXPECT_EQ(Form->Document(), before);
  EXPECT_EQ(Form->History().UndoCount(), 1);
}

TEST_F(Editor, ARightClickOnAStrokeSelectsItsLineForTheMenu) {
  DrawWith("drawline", {100, 100}, {200, 200});
  DrawWith("drawline", {300, 100}, {400, 200});
  const TPoint p = OnSurface(150, 150);
  // The second line is selected from being drawn, so the right click has to change the selection
  // to the line under the pointer before the menu opens.
  Input.MouseClickPumped(p, {}, backend::MouseButton::Right);
  EXPECT_EQ(Selection(), (std::vector<bool>{true, false}));
  EXPECT_TRUE(Form->ContextMenu()->IsOpen());
  Key(VK_ESCAPE);
  EXPECT_FALSE(Form->ContextMenu()->IsOpen());
  EXPECT_EQ(Selection(), (std::vector<bool>{true, false}));  // the menu's Escape, not the drawing's
}

TEST_F(Editor, CtrlClickKeepsTheSurfacesOwnMeaning) {
  DrawWith("drawline", {100, 100}, {200, 200});
  DrawWith("drawline", {300, 100}, {400, 200});
  // The second line is already selected, and Ctrl+click adds the first to it, so both end up
  // selected.
  Click(OnSurface(150, 150), CtrlKey);
  EXPECT_EQ(Selection(), (std::vector<bool>{true, true}));
}

TEST_F(Editor, ZoomAboutThePointerAndBackLeavesTheDocumentAsItWas) {
  DrawWith("drawline", {100, 100}, {300, 250});
  DrawWith("drawhline", {320, 300}, {600, 300});
  const std::string before = PathOf("before.json"), after = PathOf("after.json");
  ASSERT_TRUE(Form->SaveFile(before));
  const TPoint pointer = OnSurface(300, 250);
  // The wheel call carries no position, so the pointer has to be put in place before it.
  Input.MouseMovePumped(pointer);
  // The drawing's point under the pointer stays under it, to the pixel.
  const auto drawingAt = [&] {
    // Origin and zoom are read afresh on each call, because every wheel step changes the zoom and
    // may scroll. The pointer's distance from the origin, in view pixels, is then turned into a
    // drawing coordinate.
    const TPoint o = Form->Surface()->FormOrigin();
    const Integer zoom = Form->Surface()->ZoomCurrensValue();
    return TPoint{ToDrawing(pointer.X - o.X, zoom), ToDrawing(pointer.Y - o.Y, zoom)};
  };
  const TPoint anchor = drawingAt();
  for (int i = 0; i < 6; ++i) {
    Display->MouseWheel(1, CtrlKey);
    PumpWithIdle();
    const TPoint now = drawingAt();
    // Coordinates are whole numbers, so rounding at each step may shift the result by one. It is
    // compared with the first anchor and not the previous step, so small errors cannot add up
    // unseen.
    EXPECT_LE(std::abs(now.X - anchor.X), 1);
    EXPECT_LE(std::abs(now.Y - anchor.Y), 1);
  }
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 500);
  EXPECT_EQ(Form->StatusBar()->PanelText(0), "Zoom 500 %");
  for (int i = 0; i < 6; ++i) {
    Display->MouseWheel(-1, CtrlKey);
    PumpWithIdle();
  }
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 100);
  ASSERT_TRUE(Form->SaveFile(after));
  // The saved files are compared byte for byte. If a zoom step rounded the stored geometry, going
  // to 500 % and back would show here.
  EXPECT_EQ(ReadFileBounded(before, 1 << 20), ReadFileBounded(after, 1 << 20));
}

TEST_F(Editor, APointerOutsideTheViewZoomsAboutItsMiddle) {
  DrawWith("drawline", {100, 100}, {900, 450});
  const TRect view = Form->VisibleArea();
  // At 100 % view and drawing coordinates have the same size, so this middle can be compared
  // directly with converted values below.
  const TPoint middle{(view.Left + view.Right) / 2, (view.Top + view.Bottom) / 2};
  Input.MouseMovePumped({10, 10});  // over the tool bars
  Display->MouseWheel(1, CtrlKey);
  PumpWithIdle();
  const TRect zoomed = Form->VisibleArea();
  const Integer zoom = Form->Surface()->ZoomCurrensValue();
  ASSERT_EQ(zoom, 125);
  // Where the middle was (the scroll bars that appear take some of the view).
  EXPECT_NEAR(ToDrawing(zoomed.Left + view.Width() / 2, zoom), middle.X, 1);
  EXPECT_NEAR(ToDrawing(zoomed.Top + view.Height() / 2, zoom), middle.Y, 1);
}

TEST_F(Editor, ZoomToFitAndToTheSelectionShowTheirLines) {
  DrawWith("drawline", {20, 20}, {60, 50});
  DrawWith("drawline", {900, 400}, {1000, 480});
  // The second line is still selected, so field 0 moves its left edge to 1500. With its width of
  // 100 it then ends at 1600.
  Form->GeometryEdit(0)->SetText("1500");  // beyond the view
  Form->GeometryEdit(0)->OnAccept(Form->GeometryEdit(0));
  CtrlShift('1');
  const TRect view = Form->VisibleArea();
  // The document keeps unzoomed coordinates, so the line is scaled to the current zoom before it
  // is compared with the visible area.
  const TLineState far = ViewOf(Form->Document().Lines[1], Form->Surface()->ZoomCurrensValue());
  EXPECT_LT(Form->Surface()->ZoomCurrensValue(), 100);
  EXPECT_TRUE(view.Contains({far.Left + far.Width, far.Top + far.Height}));
  // One small line selected fills the view.
  ASSERT_TRUE(Form->Execute("zoomreset"));
  // This is the midpoint of the first line, from 20, 20 to 60, 50, and therefore on its stroke.
  Click(OnSurface(40, 35));
  ASSERT_EQ(Selection(), (std::vector<bool>{true, false}));
  CtrlShift('2');
  EXPECT_GT(Form->Surface()->ZoomCurrensValue(), 500);
  const TLineState near = ViewOf(Form->Document().Lines[0], Form->Surface()->ZoomCurrensValue());
  EXPECT_TRUE(Form->VisibleArea().Contains({near.Left + near.Width / 2, near.Top + near.Height / 2}));
}

TEST_F(Editor, LinesKeepAProportionalPenAndAntiAliasingAtEveryZoom) {
  Form->PenWidthEdit()->SetText("4");
  Form->EndArrowBox()->SetChecked(false);
  DrawWith("drawline", {100, 100}, {300, 300});
  Key(VK_ESCAPE);
  // Across the diagonal at its middle: the pixels with colour, and whether some are partial.
  const auto across = [&] {
    const Integer zoom = Form->Surface()->ZoomCurrensValue();
    // The line runs from 100 to 300 at 45 degrees, so its middle is 200 in both directions, and
    // the same value serves as the column and the row of the scan.
    const Integer c = ToView(200, zoom);
    const TPoint o = Form->Surface()->FormOrigin();
    int coloured = 0;
    bool partial = false;
    for (Integer x = c - 40; x <= c + 40; ++x) {
      const ARGB p = Form->PixelAt(o.X + x, o.Y + c);
      const unsigned red = (p >> 16) & 0xFF;
      // A low red value counts as ink on the light ground. The wider range between 0x20 and 0xE0
      // finds blended edge pixels, which exist only when the edge is smoothed.
      if (red < 0x80) ++coloured;
      if (red > 0x20 && red < 0xE0) partial = true;
    }
    return std::pair{coloured, partial};
  };
  const int atFull = across().first;
  for (Integer zoom : {50, 150, 200}) {
    SCOPED_TRACE(zoom);
    Form->ZoomEdit()->SetText(std::to_string(zoom));
    Form->ZoomEdit()->OnAccept(Form->ZoomEdit());
    PumpWithIdle();
    const auto [coloured, partial] = across();
    // A pen of 4 crossed horizontally at 45 degrees covers about 5.7 pixels, so about 11 are
    // expected at 200 % and 3 at 50 %. The tolerance of 2 allows for the rounding of edge pixels.
    EXPECT_NEAR(coloured, atFull * zoom / 100.0, 2.0);
    EXPECT_TRUE(partial);
  }
}

TEST_F(Editor, MovesAndDrawnLinesSnapToTheShownGridUnlessAltIsHeld) {
  Ctrl('T');  // the texture shows the grid
  DrawWith("drawline", {101, 99}, {203, 205});
  TLineState s = Form->Document().Lines[0];
  // Each end goes to its nearest multiple of 8: 101 to 104, 99 to 96, 203 to 200 and 205 to 208.
  EXPECT_EQ((TRect{s.Left, s.Top, s.Left + s.Width, s.Top + s.Height}), (TRect{104, 96, 200, 208}));
  Input.DragPumped(OnSurface(152, 152), OnSurface(165, 169), {}, 4);
  s = Form->Document().Lines[0];
  EXPECT_EQ(s.Left % Form->GridSize, 0);
  EXPECT_EQ(s.Top % Form->GridSize, 0);
  // The drag of 13 takes the left edge from 104 to 117, and the nearest grid line is 120. The edge
  // itself is snapped, not the distance moved.
  EXPECT_EQ(s.Left, 120);
  // The press is at the middle of the 96 by 112 box, on the stroke. With snapping, a move of 3
  // from 120 would fall back to 120, so arriving at 123 shows that Alt switches it off.
  Input.DragPumped(OnSurface(s.Left + 48, s.Top + 56), OnSurface(s.Left + 51, s.Top + 57), AltKey, 3);
  EXPECT_EQ(Form->Document().Lines[0].Left, s.Left + 3);
  Ctrl('G');  // snapping off
  Input.DragPumped(OnSurface(s.Left + 51, s.Top + 57), OnSurface(s.Left + 56, s.Top + 57), {}, 3);
  // s still holds the state before the Alt drag, so the distances add up: 3, then 5 more for 8,
  // then 1 more for 9 below. The press points follow the line in the same way.
  EXPECT_EQ(Form->Document().Lines[0].Left, s.Left + 8);
  Ctrl('G');
  Ctrl('T');  // no grid shown, nothing to snap to
  Input.DragPumped(OnSurface(s.Left + 56, s.Top + 57), OnSurface(s.Left + 57, s.Top + 57), {}, 3);
  EXPECT_EQ(Form->Document().Lines[0].Left, s.Left + 9);
}

TEST_F(Editor, AResizeByAHandleLandsItsMovedEdgesOnTheGrid) {
  Ctrl('T');
  DrawWith("drawline", {104, 96}, {200, 208});
  const TRect h = Line(0)->GrabHandle(4)->BoundsRect();  // bottom right
  // The drag starts at the centre of the handle and is given as a distance, so the result does not
  // depend on the handle's size.
  const TPoint grip{(h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2};
  Input.DragPumped(OnSurface(grip.X, grip.Y), OnSurface(grip.X + 13, grip.Y + 5), {}, 4);
  const TLineState s = Form->Document().Lines[0];
  // The right edge goes from 200 to 213 and the bottom from 208 to 213, and both snap to 216. The
  // left and top edges are not touched by this handle and stay where they were.
  EXPECT_EQ((TRect{s.Left, s.Top, s.Left + s.Width, s.Top + s.Height}), (TRect{104, 96, 216, 216}));
}

TEST_F(Editor, GeometryFieldsShowAndSetTheSelection) {
  DrawWith("drawline", {100, 100}, {200, 150});
  DrawWith("drawline", {300, 120}, {400, 200});
  Ctrl('A');
  const auto field = [&](int i) { return Form->GeometryEdit(i)->Text(); };
  // The fields show the box around both lines: from 100, 100 to 400, 200, hence 300 wide and 100
  // high.
  EXPECT_EQ(field(0) + " " + field(1) + " " + field(2) + " " + field(3), "100 100 300 100");
  struct Row {
    int Field;
    const char* Text;
    TRect Box;  // of the selection afterwards
  };
  // Each row starts from the result of the one before. Left and top move the whole selection, and
  // a negative place is allowed; width and height scale it with its left and top edges fixed, as
  // when 300 becomes 150 and the right edge goes from 340 to 190.
  const Row rows[] = {
      {0, "40", {40, 100, 340, 200}},
      {1, "-20", {40, -20, 340, 80}},
      {2, "150", {40, -20, 190, 80}},
      {3, "50", {40, -20, 190, 30}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Text);
    TEdit* edit = Form->GeometryEdit(row.Field);
    edit->SetText(row.Text);
    edit->OnAccept(edit);
    PumpWithIdle();
    EXPECT_EQ(BoxOf(Form->Document().Lines), row.Box);
  }
  // Only the last field's change is undone: the height returns to 100 and the earlier three stay.
  Ctrl('Z');
  EXPECT_EQ(BoxOf(Form->Document().Lines), (TRect{40, -20, 190, 80}));
  Key(VK_ESCAPE);
  Form->GeometryEdit(0)->SetText("10");
  Form->GeometryEdit(0)->OnAccept(Form->GeometryEdit(0));
  EXPECT_EQ(Form->Message(), "Nothing is selected to place.");
  Form->CancelPrompt();
  Ctrl('A');
  // All four go to the width field: no number, zero, too large and empty. Each must leave the
  // document unchanged and say something.
  for (const char* bad : {"abc", "0", "99999999", ""}) {
    SCOPED_TRACE(bad);
    const TDrawing before = Form->Document();
    Form->GeometryEdit(2)->SetText(bad);
    Form->GeometryEdit(2)->OnAccept(Form->GeometryEdit(2));
    PumpWithIdle();
    EXPECT_EQ(Form->Document(), before);
    EXPECT_FALSE(Form->Message().empty());
    // The message is closed so that the next value has to raise one of its own.
    Form->CancelPrompt();
  }
}

TEST_F(Editor, TheIdleStepLeavesNothingUnpainted) {
  DrawWith("drawline", {100, 100}, {200, 200});
  Click(OnSurface(150, 150));
  EXPECT_FALSE(Form->HasDirty());
  // The count in the status bar must already be up to date here, with no further event to bring it
  // about.
  EXPECT_EQ(Form->StatusBar()->PanelText(1), "1 selected");
  Click(OnSurface(600, 400));
  EXPECT_FALSE(Form->HasDirty());
  EXPECT_EQ(Form->StatusBar()->PanelText(1), "0 selected");
}

TEST_F(Editor, MiddleAndSpreadArrangeTheSelectionAsOneStepEach) {
  DrawWith("drawline", {100, 100}, {140, 120});
  DrawWith("drawline", {160, 200}, {260, 260});
  DrawWith("drawline", {400, 150}, {420, 190});
  Ctrl('A');
  const TDrawing before = Form->Document();
  Key('H', backend::Modifiers{false, true, true});
  const std::vector<TLineState> across = Form->Document().Lines;
  // Widths 40, 100, 20 between 100 and 420: two gaps of 80.
  EXPECT_EQ(across[1].Left, 220);
  EXPECT_EQ(across[2].Left, 400);
  CtrlShift('M');
  // The box around the three lines runs from 100 to 260, so their common middle is 180, and
  // heights of 20, 60 and 40 put the tops at 170, 150 and 160.
  for (const TLineState& s : Form->Document().Lines) EXPECT_EQ(s.Top + s.Height / 2, 180);
  // The first undo takes back the alignment alone and restores the spread lines; the second takes
  // back the spread.
  Ctrl('Z');
  EXPECT_EQ(Form->Document().Lines, across);
  Ctrl('Z');
  EXPECT_EQ(Form->Document(), before);
}

TEST(DrawingTools, ArrangementsOnTheDrawing) {
  const auto line = [](Integer L, Integer T, Integer W, Integer H) {
    TLineState s;
    s.Left = L, s.Top = T, s.Width = W, s.Height = H;
    return s;
  };
  const std::vector<TLineState> lines = {line(0, 0, 10, 10), line(100, 50, 30, 40), line(20, 200, 10, 20)};
  const std::vector<TLineState> middle = AlignedMiddle(lines);
  // The lines together reach from 0 to 220, so each one is centred on 110.
  for (const TLineState& s : middle) EXPECT_EQ(s.Top + s.Height / 2, 110);
  // Widths 10, 10, 30 between 0 and 130: gaps of 40.
  const std::vector<TLineState> across = Distributed(lines, true);
  EXPECT_EQ(across[0].Left, 0);
  // Lines are spread in the order of their position, but the result keeps the order of the input.
  // The third line comes second from the left at 0 + 10 + 40 = 50, and the second line comes last
  // at 100.
  EXPECT_EQ(across[2].Left, 50);
  EXPECT_EQ(across[1].Left, 100);
  // Heights 10, 40, 20 between 0 and 220: gaps of 75.
  const std::vector<TLineState> down = Distributed(lines, false);
  EXPECT_EQ(down[0].Top, 0);
  // The free height is 220 - 70 = 150, shared by two gaps: 0 + 10 + 75 = 85, then 85 + 40 + 75 =
  // 200.
  EXPECT_EQ(down[1].Top, 85);
  EXPECT_EQ(down[2].Top, 200);
  EXPECT_EQ(Distributed({lines[0], lines[1]}, true)[1].Left, 100);  // two lines stay
  struct SnapRow {
    Integer Value, Grid, Snapped;
  };
  // Rounding goes to the nearest multiple on both sides of zero, so -3 gives 0 and -5 gives -8. A
  // grid of 0 returns the value unchanged and must not divide by it.
  for (const SnapRow& r : {SnapRow{13, 8, 16}, SnapRow{11, 8, 8}, SnapRow{-3, 8, 0}, SnapRow{-5, 8, -8}, SnapRow{7, 0, 7}})
    EXPECT_EQ(Snapped(r.Value, r.Grid), r.Snapped) << r.Value;
  // The width allows 400 % and the height 800 %, and the smaller one wins so that both fit. The
  // next two rows reach the limits: 0.8 % is raised to 20, and an empty box gives the largest
  // zoom.
  EXPECT_EQ(FitZoom({0, 0, 200, 100}, 800, 800, 20, 1500), 400);
  EXPECT_EQ(FitZoom({0, 0, 100000, 10}, 800, 800, 20, 1500), 20);
  EXPECT_EQ(FitZoom({5, 5, 5, 5}, 800, 800, 20, 1500), 1500);
}

}  // namespace
}  // namespace zo::designer
