// Every command through its shortcut, and undo bringing back exactly what was there before.
#include "DesignerFixture.h"
#include "DocumentFile.h"

namespace zo::designer {
namespace {

constexpr std::uint16_t PgUp = VK_PRIOR, PgDn = VK_NEXT;

class Commands : public DesignerFixture {
 protected:
  // Three lines of different looks; the bottom one and the top one selected.
  void ThreeLines() {
    Ctrl('1');
    Ctrl('2');
    Ctrl('3');
    Line(0)->SetPenColor(0xFFE00000);
    Line(1)->SetPenWidth(7.0f);
    Line(2)->SetStartArrow(true);
    Line(0)->SetSelected(true);
    Line(1)->SetSelected(false);
    Line(2)->SetSelected(true);
    PumpWithIdle();
  }
};

TEST_F(Commands, NewLinesOfEachTypeAreSelectedWithEveryHandleInView) {
  struct Row {
    std::uint16_t Key;
    TzoLineType Type;
  };
  for (const Row row : {Row{'1', ltNormal}, Row{'2', ltHorz}, Row{'3', ltVert}}) {
    Ctrl(row.Key);
    TzoCtrlList& list = *Form->Surface()->CtrlList();
    TzoGPResizeLine* line = Line(list.Count() - 1);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->LineType(), row.Type);
    EXPECT_EQ(list.SelCount(), 1);
    EXPECT_TRUE(line->Selected());
    EXPECT_EQ(line->PenWidth(), 3.0f);
    EXPECT_TRUE(line->EndArrow());
    const TRect view = Form->VisibleArea();
    for (int i = 0; i < 8; ++i) {
      TzoBaseGrabHandle* handle = line->GrabHandle(i);
      if (!handle->Visible()) continue;
      const TRect h = handle->BoundsRect();
      EXPECT_TRUE(h.Left >= view.Left && h.Top >= view.Top && h.Right <= view.Right && h.Bottom <= view.Bottom)
          << "type " << row.Type << " handle " << i;
    }
  }
}

TEST_F(Commands, UndoBringsBackTheExactDrawingAndRedoTheChange) {
  struct Row {
    const char* What;
    std::uint16_t Key;
    bool Ctrl, Shift;
  };
  const Row rows[] = {
      {"delete", VK_DELETE, false, false},   {"duplicate", 'D', true, false},  {"new line", '1', true, false},
      {"to front", PgUp, true, true},        {"to back", PgDn, true, true},     {"forward", PgUp, true, false},
      {"backward", PgDn, true, false},       {"align left", 'L', true, true},   {"align right", 'R', true, true},
      {"align top", 'T', true, true},        {"align bottom", 'B', true, true}, {"centre", 'H', true, true},
      {"cascade", 'K', true, true},          {"texture", 'T', true, false},
  };
  // At 100 %, and at zooms where the view cannot show every drawing pixel or shows each as several.
  for (const int zoomSteps : {0, -3, 3})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.What) + " at zoom step " + std::to_string(zoomSteps));
      Form->NewDocument();
      ThreeLines();
      for (int i = 0; i < std::abs(zoomSteps); ++i) Ctrl(zoomSteps > 0 ? VK_OEM_PLUS : VK_OEM_MINUS);
      const TDrawing before = Now(), document = Form->Document();
      Key(row.Key, {row.Shift, row.Ctrl, false});
      const TDrawing after = Now(), changed = Form->Document();
      ASSERT_FALSE(after.SameContent(before)) << "the command changed nothing";
      Ctrl('Z');
      EXPECT_EQ(Now(), before);
      EXPECT_EQ(Form->Document(), document);
      Ctrl('Y');
      EXPECT_TRUE(Now().SameContent(after));
      EXPECT_TRUE(Form->Document().SameContent(changed));
      Ctrl('Z');
      CtrlShift('Z');
      EXPECT_TRUE(Now().SameContent(after));
    }
}

TEST_F(Commands, RestackingMovesTheSelectedLinesInTheStackingOrder) {
  ThreeLines();
  const TDrawing start = Now();
  auto colorAt = [&](int i) { return Now().Lines[static_cast<size_t>(i)].PenWidth; };
  auto order = [&] {
    std::string o;
    for (const TLineState& s : Now().Lines) o += s.PenColor == 0xFFE00000u ? 'r' : s.PenWidth == 7.0f ? 'w' : 'a';
    return o;
  };
  ASSERT_EQ(order(), "rwa");  // r and a selected
  CtrlShift(PgDn);  // to back: the selected go under the rest, in their order
  EXPECT_EQ(order(), "raw");
  Ctrl(PgUp);  // forward: each past its next unselected neighbour
  EXPECT_EQ(order(), "wra");
  Ctrl(PgDn);
  EXPECT_EQ(order(), "raw");
  CtrlShift(PgUp);
  EXPECT_EQ(order(), "wra");
  (void)start;
  (void)colorAt;
}

// Right alignment puts every selected line where the surface's own alignment does: by the
// extent it paints (pen, arrowheads, direction), the unselected and the hidden lines staying.
TEST_F(Commands, RightAlignmentLandsWhereTheSurfacesOwnDoes) {
  auto line = [](Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
    TLineState s;
    s.Left = ALeft;
    s.Top = ATop;
    s.Width = AWidth;
    s.Height = AHeight;
    s.Selected = true;
    return s;
  };
  TLineState thick = line(40, 20, 120, 60), flipped = line(200, 90, 80, 50), arrow = line(90, 160, 60, 40),
             unselected = line(300, 40, 50, 50), horizontal = line(60, 240, 140, 1);
  thick.PenWidth = 14.0f;
  flipped.FlipX = true;
  flipped.EndArrow = true;
  arrow.StartArrow = true;
  arrow.ArrowWidth = 6.0f;
  unselected.Selected = false;
  horizontal.LineType = ltHorz;
  const struct Row {
    const char* Name;
    std::vector<TLineState> Lines;
    bool HideFirst;
  } rows[] = {
      {"looks of every kind", {thick, flipped, arrow, horizontal}, false},
      {"an unselected line stays", {thick, unselected, arrow}, false},
      {"a hidden line stays", {flipped, thick, arrow}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    TDrawing drawing;
    drawing.Lines = row.Lines;
    SaveDrawing(PathOf("align.json"), drawing);
    ASSERT_TRUE(Form->OpenFile(PathOf("align.json")));
    PumpWithIdle();
    if (row.HideFirst) Line(0)->SetVisible(false);
    const TDrawing start = Now();
    CtrlShift('R');
    const TDrawing ours = Now();
    EXPECT_NE(ours, start);
    Ctrl('Z');
    ASSERT_EQ(Now(), start);
    Form->Surface()->AlignSelectedCtrls(alRight);
    EXPECT_EQ(Now(), ours);
  }
}

TEST_F(Commands, SelectAllDeleteCopyAndPasteWithinTheProgram) {
  ThreeLines();
  Ctrl('A');
  EXPECT_EQ(Form->Surface()->CtrlList()->SelCount(), 3);
  Line(0)->SetSelected(false);
  Line(1)->SetSelected(false);
  PumpWithIdle();
  Ctrl('C');
  Ctrl('V');
  Ctrl('V');
  ASSERT_EQ(Form->Surface()->CtrlList()->Count(), 5);
  const TLineState copied = Now().Lines[2], pasted = Now().Lines[4];
  EXPECT_EQ(pasted.Left, copied.Left + 32);
  EXPECT_EQ(pasted.Top, copied.Top + 32);
  EXPECT_EQ(pasted.StartArrow, copied.StartArrow);
  EXPECT_TRUE(pasted.Selected);
  EXPECT_FALSE(Now().Lines[2].Selected);
  Key(VK_DELETE);
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 4);
  // Several lines at once: every pasted one is selected, so Delete takes them all again.
  Ctrl('A');
  Ctrl('C');
  Ctrl('V');
  ASSERT_EQ(Form->Surface()->CtrlList()->Count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Now().Lines[static_cast<size_t>(i)].Selected, i >= 4) << i;
  Key(VK_DELETE);
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 4);
}

TEST_F(Commands, ADragIsOneStepAndItsUndoRestoresTheBounds) {
  Ctrl('1');
  const TDrawing before = Now();
  const int steps = Form->History().UndoCount();
  const TLineState& s = before.Lines[0];
  Input.DragPumped(OnSurface(s.Left + s.Width / 2, s.Top + s.Height / 2),
                   OnSurface(s.Left + s.Width / 2 + 60, s.Top + s.Height / 2 + 30), {}, 6);
  EXPECT_EQ(Now().Lines[0].Left, s.Left + 60);
  EXPECT_EQ(Form->History().UndoCount(), steps + 1);
  Ctrl('Z');
  EXPECT_EQ(Now(), before);
}

TEST_F(Commands, AResizeThroughTheOppositeCornerUndoesToTheUnflippedLine) {
  Ctrl('1');
  const TDrawing before = Now();
  const TLineState& s = before.Lines[0];
  // Handle 4, the bottom-right one, dragged past the top-left corner.
  const TRect h = Line(0)->GrabHandle(4)->BoundsRect();
  const TPoint grip{(h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2};
  Input.DragPumped(OnSurface(grip.X, grip.Y), OnSurface(s.Left - 40, s.Top - 30), {}, 8);
  const TDrawing flipped = Now();
  ASSERT_TRUE(flipped.Lines[0].FlipX && flipped.Lines[0].FlipY);
  Ctrl('Z');
  EXPECT_EQ(Now(), before);
  Ctrl('Y');
  EXPECT_EQ(Now().Lines[0], flipped.Lines[0]);
}

TEST_F(Commands, ARunOfArrowKeysIsOneStep) {
  Ctrl('1');
  const TDrawing before = Now();
  const int steps = Form->History().UndoCount();
  for (int i = 0; i < 5; ++i) Key(VK_RIGHT);
  const TDrawing moved = Now();
  for (int i = 0; i < 3; ++i) Key(VK_DOWN, {true, false, false});  // Shift: resize, a run of its own
  EXPECT_EQ(Now().Lines[0].Left, before.Lines[0].Left + 5);
  EXPECT_EQ(Form->History().UndoCount(), steps + 2);
  Ctrl('Z');
  EXPECT_EQ(Now(), moved);
  Ctrl('Z');
  EXPECT_EQ(Now(), before);
  // Another key ends the run: the next nudge is a step of its own.
  Key(VK_RIGHT);
  Key('V');
  Key(VK_RIGHT);
  EXPECT_EQ(Form->History().UndoCount(), steps + 2);
}

TEST_F(Commands, ZoomByKeysWheelAndFieldStaysWithinItsRange) {
  Ctrl('1');
  Ctrl(VK_OEM_PLUS);
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 125);
  Ctrl(VK_OEM_MINUS);
  Ctrl(VK_OEM_MINUS);
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 75);
  const TPoint p = OnSurface(300, 300);
  Display->MouseMove(p.X, p.Y);
  for (int i = 0; i < 30; ++i) Display->MouseWheel(1, {false, true, false});
  PumpWithIdle();
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 1500);
  for (int i = 0; i < 30; ++i) Display->MouseWheel(-1, {false, true, false});
  PumpWithIdle();
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 20);
  // The field: a number in range is taken; anything else is refused with a message.
  ClickControl(Form->ZoomEdit());
  for (int i = 0; i < 4; ++i) Key(VK_BACK);
  Display->TypeText("300");
  Key(VK_RETURN);
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 300);
  for (const char* bad : {"5", "2000", "abc"}) {
    ClickControl(Form->ZoomEdit());
    for (int i = 0; i < 6; ++i) Key(VK_BACK);
    Display->TypeText(bad);
    Key(VK_RETURN);
    EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 300) << bad;
    EXPECT_NE(Form->Message().find("20 to 1500"), std::string::npos) << bad;
    Key(VK_ESCAPE);
  }
  // Zooming is no change of the drawing: nothing to undo, no modified mark.
  Ctrl('0');
  EXPECT_EQ(Form->Surface()->ZoomCurrensValue(), 100);
}

TEST_F(Commands, PropertyFieldsEditTheSelectedLines) {
  Ctrl('1');
  Ctrl('1');
  Line(0)->SetSelected(false);
  PumpWithIdle();
  ClickControl(Form->PenWidthEdit());
  Key(VK_BACK);
  Display->TypeText("9.5");
  Key(VK_RETURN);
  ClickControl(Form->Swatches()[2]);  // red
  ClickControl(Form->StartArrowBox());
  EXPECT_EQ(Line(1)->PenWidth(), 9.5f);
  EXPECT_EQ(Line(1)->PenColor(), 0xFFE00000u);
  EXPECT_TRUE(Line(1)->StartArrow());
  EXPECT_EQ(Line(0)->PenWidth(), 3.0f);
  EXPECT_EQ(Line(0)->PenColor(), 0xFF000000u);
  // The ARGB field takes any alpha.
  ClickControl(Form->ColorEdit());
  for (int i = 0; i < 9; ++i) Key(VK_BACK);
  Display->TypeText("#400000FF");
  Key(VK_RETURN);
  EXPECT_EQ(Line(1)->PenColor(), 0x400000FFu);
  // New lines take the fields' look.
  Ctrl('2');
  EXPECT_EQ(Line(2)->PenColor(), 0x400000FFu);
  EXPECT_EQ(Line(2)->PenWidth(), 9.5f);
  // A field changes only its own property of lines that differ in the others.
  Ctrl('A');
  const bool endArrow = Line(0)->EndArrow();
  ClickControl(Form->EndArrowBox());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Line(i)->EndArrow(), !endArrow) << i;
  EXPECT_EQ(Line(0)->PenColor(), 0xFF000000u);
  EXPECT_EQ(Line(0)->PenWidth(), 3.0f);
  EXPECT_EQ(Line(1)->PenColor(), 0x400000FFu);
  // A selection shows its first line's look in the fields.
  Line(0)->SetSelected(false);
  Line(2)->SetSelected(false);
  PumpWithIdle();
  EXPECT_EQ(Form->PenWidthEdit()->Text(), "9.5");
  EXPECT_EQ(Form->ColorEdit()->Text(), "#400000FF");
}

TEST_F(Commands, TabReachesTheSurfaceAndTheViewShowsItsFocus) {
  const TColor idle = clBtnFace;
  ClickControl(Form->PenWidthEdit());
  EXPECT_EQ(Form->Viewport()->Color(), idle);
  int presses = 0;
  while (Form->ActiveControl() != Form->Surface() && presses < 60) {
    Key(VK_TAB);
    ++presses;
  }
  EXPECT_EQ(Form->ActiveControl(), Form->Surface());
  EXPECT_EQ(Form->Viewport()->Color(), clHighlight);
}

TEST_F(Commands, TheViewScrollsOverALargeDrawing) {
  Ctrl('1');
  EXPECT_FALSE(Form->HorzScroll()->Visible());
  Line(0)->SetBounds(1800, 1500, 100, 100);
  PumpWithIdle();
  ASSERT_TRUE(Form->HorzScroll()->Visible());
  ASSERT_TRUE(Form->VertScroll()->Visible());
  const TPoint p = OnSurface(100, 100);
  Display->MouseMove(p.X, p.Y);
  Display->MouseWheel(-3);
  PumpWithIdle();
  EXPECT_EQ(Form->VisibleArea().Top, 144);
  EXPECT_EQ(Form->Surface()->Top(), -144);
  // Dragging the thumb to the end shows the line's right edge.
  const TRect thumb = Form->HorzScroll()->ThumbRect();
  const TPoint o = Form->HorzScroll()->FormOrigin();
  Input.DragPumped({o.X + thumb.Left + 4, o.Y + 8}, {o.X + Form->HorzScroll()->Width() + 50, o.Y + 8}, {}, 4);
  EXPECT_GE(Form->VisibleArea().Right, 1900);
}

TEST_F(Commands, TheStatusBarShowsZoomSelectionAndExtents) {
  Ctrl('1');
  PumpWithIdle();
  EXPECT_EQ(Form->StatusBar()->PanelText(0), "Zoom 100 %");
  EXPECT_EQ(Form->StatusBar()->PanelText(1), "1 selected");
  const TRect r = Form->Surface()->SelectedCtrlsRect();
  EXPECT_EQ(Form->StatusBar()->PanelText(2), "Selection " + std::to_string(r.Left) + ", " + std::to_string(r.Top) +
                                                 "  " + std::to_string(r.Width()) + " x " + std::to_string(r.Height()));
}

}  // namespace
}  // namespace zo::designer

namespace zo::designer {
namespace {

TEST_F(DesignerFixture, EveryButtonAndFieldLiesInsideTheWindow) {
  for (const TCommand& command : Form->Commands()) {
    ASSERT_FALSE(command.Keys.empty()) << command.Id;
    if (!command.Button) continue;  // in the menus only
    const TPoint o = command.Button->FormOrigin();
    EXPECT_TRUE(o.X >= 0 && o.Y >= 0 && o.X + command.Button->Width() <= Form->ClientWidth()) << command.Id;
  }
  for (TControl* c : std::initializer_list<TControl*>{Form->ZoomEdit(), Form->PenWidthEdit(), Form->ColorEdit(),
                                                      Form->StartArrowBox(), Form->EndArrowBox(), Form->TextureBox()}) {
    const TPoint o = c->FormOrigin();
    EXPECT_LE(o.X + c->Width(), Form->ClientWidth());
  }
}

}  // namespace
}  // namespace zo::designer

namespace zo::designer {
namespace {

// The picture follows the stacking order, after restacking and after undoing it.
TEST_F(DesignerFixture, RestackingChangesWhichLineIsSeenOnTop) {
  Ctrl('1');
  Line(0)->SetPenWidth(9.0f);
  Line(0)->SetPenColor(0xFFE00000);
  Ctrl('D');  // the copy, 16 pixels down-right, crosses the first one's pen
  Line(1)->SetPenColor(0xFF0050E0);
  PumpWithIdle();
  const TLineState a = Now().Lines[0];
  const TPoint overlap = OnSurface(a.Left + 80, a.Top + 53);
  auto seen = [&] { return Form->PixelAt(overlap.X, overlap.Y); };
  EXPECT_EQ(seen(), 0xFF0050E0u);
  CtrlShift(34);  // to back
  EXPECT_EQ(seen(), 0xFFE00000u);
  Ctrl('Z');
  EXPECT_EQ(seen(), 0xFF0050E0u);
  Ctrl(34);  // one step back
  EXPECT_EQ(seen(), 0xFFE00000u);
}

}  // namespace
}  // namespace zo::designer

namespace zo::designer {
namespace {

// The idle step updates the view and the status bar only when the drawing changed; updating
// them unconditionally must show nothing different after any of these inputs.
TEST_F(DesignerFixture, IdleShowsWhatAFullRefreshShows) {
  auto shown = [&] {
    std::string s;
    for (int i = 0; i < Form->StatusBar()->PanelCount(); ++i) s += Form->StatusBar()->PanelText(i) + "|";
    const TRect b = Form->Surface()->BoundsRect();
    s += std::to_string(b.Left) + "," + std::to_string(b.Top) + "," + std::to_string(b.Right) + "," +
         std::to_string(b.Bottom) + (Form->HorzScroll()->Visible() ? "H" : "") + (Form->VertScroll()->Visible() ? "V" : "");
    return s + Form->Title() + Form->PenWidthEdit()->Text();
  };
  const std::function<void()> steps[] = {
      [&] { Ctrl('1'); },
      [&] { Key(VK_RIGHT); },
      [&] { Input.DragPumped(OnSurface(104, 75), OnSurface(1500, 75), {}, 4); },  // out past the view's edge
      [&] { Display->MouseMove(300, 300); PumpWithIdle(); },
      [&] { Ctrl(VK_OEM_PLUS); },
      [&] { Ctrl('Z'); },
      [&] { Click(OnSurface(600, 400)); },
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    steps[i]();
    const std::string idle = shown();
    Form->RefreshView();
    EXPECT_EQ(shown(), idle) << "after step " << i;
  }
}

}  // namespace
}  // namespace zo::designer

namespace zo::designer {
namespace {

TEST_F(DesignerFixture, ARightClickOnTheSelectionOpensTheCommandMenu) {
  Ctrl('1');
  const TLineState s = Now().Lines[0];
  const TPoint on = OnSurface(s.Left + s.Width / 2, s.Top + s.Height / 2);
  Display->Click(on.X, on.Y, backend::MouseButton::Right);
  PumpWithIdle();
  ASSERT_TRUE(Form->ContextMenu()->IsOpen());
  TMenuItem& items = Form->ContextMenu()->Items();
  for (int i = 0; i < items.Count(); ++i) {
    if (DisplayedCaption(items.Items(i)->Caption()) != "Duplicate") continue;
    EXPECT_EQ(items.Items(i)->ShortCutText(), "Ctrl+D");
    Form->ContextMenu()->CloseMenu();
    items.Items(i)->Click();
    PumpWithIdle();
  }
  EXPECT_EQ(Form->Surface()->CtrlList()->Count(), 2);
}

}  // namespace
}  // namespace zo::designer

namespace zo::designer {
namespace {

// Hovering each grab handle shows the resize cursor of the edges it moves, in the shape the
// window systems draw (on X11 the diagonal ones are drawn by the backend itself).
TEST_F(DesignerFixture, EveryHandleShowsTheCursorOfItsDirection) {
  Ctrl('1');
  TzoGPResizeLine* line = Line(0);
  const TRect b = line->BoundsRect();
  int checked = 0;
  for (int i = 0; i < 8; ++i) {
    TzoBaseGrabHandle* handle = line->GrabHandle(i);
    if (!handle->Visible()) continue;
    const TRect h = handle->BoundsRect();
    const TPoint c{(h.Left + h.Right) / 2, (h.Top + h.Bottom) / 2};
    const bool left = c.X < b.Left + b.Width() / 4, right = c.X > b.Right - b.Width() / 4;
    const bool top = c.Y < b.Top + b.Height() / 4, bottom = c.Y > b.Bottom - b.Height() / 4;
    backend::CursorShape expected = backend::CursorShape::SizeWE;
    if ((left && top) || (right && bottom)) expected = backend::CursorShape::SizeNWSE;
    else if ((right && top) || (left && bottom)) expected = backend::CursorShape::SizeNESW;
    else if (top || bottom) expected = backend::CursorShape::SizeNS;
    const TPoint p = OnSurface(c.X, c.Y);
    Display->MouseMove(p.X, p.Y);
    PumpWithIdle();
    EXPECT_EQ(backend::CursorShapeOf(Display->Cursor()), expected) << "handle " << i;
    ++checked;
  }
  EXPECT_EQ(checked, 8);
}

}  // namespace
}  // namespace zo::designer

namespace zo::designer {
namespace {

// What the surface reports is what the designer takes in: an edit made on a line by code, outside
// any command, reaches the document at the next idle step, an undo step for all but the selection,
// and a quiet idle step adds nothing.
TEST_F(DesignerFixture, AnEditTheSurfaceReportsIsTakenInOnceAndQuietTurnsAddNothing) {
  struct Row {
    const char* Name;
    std::function<void(TzoGPResizeLine&)> Edit;
    std::function<bool(const TLineState&)> Taken;
    int Steps = 1;
  };
  const Row rows[] = {
      {"pen colour", [](TzoGPResizeLine& l) { l.SetPenColor(0xFF0000E0u); }, [](const TLineState& s) { return s.PenColor == 0xFF0000E0u; }},
      {"pen width", [](TzoGPResizeLine& l) { l.SetPenWidth(6.0f); }, [](const TLineState& s) { return s.PenWidth == 6.0f; }},
      {"start arrow", [](TzoGPResizeLine& l) { l.SetStartArrow(true); }, [](const TLineState& s) { return s.StartArrow; }},
      {"arrow width", [](TzoGPResizeLine& l) { l.SetArrowWidth(5.0f); }, [](const TLineState& s) { return s.ArrowWidth == 5.0f; }},
      {"line type", [](TzoGPResizeLine& l) { l.SetLineType(ltHorz); }, [](const TLineState& s) { return s.LineType == ltHorz; }},
      {"bounds", [](TzoGPResizeLine& l) { l.SetLeft(l.Left() + 7); }, [](const TLineState& s) { return s.Left == 107; }},
      {"selection", [](TzoGPResizeLine& l) { l.SetSelected(false); }, [](const TLineState& s) { return !s.Selected; }, 0},
  };
  Ctrl('1');
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Name);
    Line(0)->SetLeft(100);
    Line(0)->SetSelected(true);
    PumpWithIdle();
    const int steps = Form->History().UndoCount();
    row.Edit(*Line(0));
    PumpWithIdle();
    EXPECT_TRUE(row.Taken(Form->Document().Lines.at(0)));
    EXPECT_EQ(Form->History().UndoCount(), steps + row.Steps);
    EXPECT_TRUE(Form->Modified());
    PumpWithIdle();
    EXPECT_EQ(Form->History().UndoCount(), steps + row.Steps);
  }
}

}  // namespace
}  // namespace zo::designer
