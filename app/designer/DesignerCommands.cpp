// The designer's commands: what each button and shortcut does.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>
#include <limits>

#include "Clipboard.h"
#include "DesignerForm.h"
#include "DocumentFile.h"
#include "DrawingZoom.h"
#include "SurfaceState.h"

namespace zo::designer {

namespace {

constexpr std::uint16_t PgUp = VK_PRIOR, PgDn = VK_NEXT;
// In drawing units; NewLine scales them by the zoom.
constexpr Integer NewLineWidth = 160, NewLineHeight = 100;
// The margin, step and paste offset are distances in the view, whatever the zoom. CascadeDistance
// is in drawing units and is scaled when used.
constexpr Integer PlacementMargin = 24, PlacementStep = 20, PasteOffset = 16, CascadeDistance = 20;

// The flags after the key are control, shift and alt.
TShortCut Ctrl(std::uint16_t K) { return {K, true, false, false}; }
TShortCut CtrlShift(std::uint16_t K) { return {K, true, true, false}; }
TShortCut Key(std::uint16_t K) { return {K, false, false, false}; }
TShortCut CtrlAlt(std::uint16_t K) { return {K, true, false, true}; }

// Takes eight hex digits with alpha first, or six that become opaque: "#008000" gives 0xFF008000.
// AColor is left untouched on failure, which NewLineLook relies on.
bool ParseColor(const std::string& AText, ARGB& AColor) {
  std::string t = AText;
  if (!t.empty() && t[0] == '#') t.erase(0, 1);
  if (t.size() != 8 && t.size() != 6) return false;
  // strtoul alone would accept a sign or leading blanks and stop quietly at the first wrong
  // character.
  for (char c : t)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  const unsigned long v = std::strtoul(t.c_str(), nullptr, 16);
  AColor = static_cast<ARGB>(t.size() == 6 ? (0xFF000000UL | v) : v);
  return true;
}

// The whole text has to be a number, so "2.5x" fails at the x; 0.5 and 200 are themselves allowed.
// The finite test is needed for NaN, which passes both range comparisons. AWidth keeps its value
// on failure.
bool ParsePenWidth(const std::string& AText, Single& AWidth) {
  char* end = nullptr;
  const double v = std::strtod(AText.c_str(), &end);
  if (AText.empty() || *end != '\0' || !std::isfinite(v) || v < 0.5 || v > 200.0) return false;
  AWidth = static_cast<Single>(v);
  return true;
}

}  // namespace

// A command takes the menu section current at the time of the call. The exchange hands a pending
// group mark to this command and clears it, so the following ones do not start a group as well.
void TDesignerForm::Add(std::string AId, std::string ACaption, std::vector<TShortCut> AKeys,
                        std::function<void()> ARun) {
  FCommands.push_back({std::move(AId), std::move(ACaption), std::move(AKeys), std::move(ARun), nullptr, FMenuSection,
                       std::exchange(FGroupPending, false)});
}

// The order of the calls matters: moving a command past a Menu or Group line changes where it
// belongs. The actions capture this form, so they must not run after it is gone.
void TDesignerForm::BuildCommands() {
  Menu("&File");
  Add("new", "New", {Ctrl('N')}, [this] { NewCommand(); });
  Add("open", "Open", {Ctrl('O')}, [this] { OpenCommand(); });
  Add("save", "Save", {Ctrl('S')}, [this] { SaveCommand(false); });
  Add("saveas", "Save as", {CtrlShift('S')}, [this] { SaveCommand(true); });
  Group();
  Add("export", "Export", {Ctrl('E')}, [this] {
    ChooseFile(TFileDialog::TMode::Save, "Export the selection (.png, .bmp, .svg or .pdf)", "selection.png",
               "*.png *.bmp *.svg *.pdf", [this](const std::string& APath) { ExportSelection(APath); });
  });
  Add("exportall", "Export drawing", {CtrlShift('E')}, [this] {
    ChooseFile(TFileDialog::TMode::Save, "Export the whole drawing (.png, .bmp, .svg or .pdf)", "drawing.svg",
               "*.png *.bmp *.svg *.pdf", [this](const std::string& APath) { ExportDrawing(APath); });
  });
  Group();
  Add("quit", "Quit", {Ctrl('Q')}, [this] { Close(); });
  Menu("&Edit");
  Add("undo", "Undo", {Ctrl('Z')}, [this] { Undo(false); });
  Add("redo", "Redo", {Ctrl('Y'), CtrlShift('Z')}, [this] { Undo(true); });
  Group();
  Add("selectall", "Select all", {Ctrl('A')}, [this] { FSurface->SelectAllCtrls(); });
  Add("delete", "Delete", {Key(VK_DELETE)}, [this] { DeleteSelection(); });
  Add("deselect", "Deselect", {Key(VK_ESCAPE)}, [this] {
    ClearSelection();
    SetTool(TTool::Select);
  });
  Add("duplicate", "Duplicate", {Ctrl('D')}, [this] {
    // Works on copies and goes straight to PasteLines, leaving the clipboard and its paste count
    // alone.
    std::vector<TLineState> moved = SelectedLines();
    const Integer offset = ToDrawing(PasteOffset, FSurface->ZoomCurrensValue());
    for (TLineState& s : moved) {
      s.Left += offset;
      s.Top += offset;
    }
    PasteLines(moved);
  });
  Add("copy", "Copy", {Ctrl('C')}, [this] { CopySelection(); });
  Add("paste", "Paste", {Ctrl('V')}, [this] { PasteFromClipboard(); });
  Group();
  Add("line", "Line", {Ctrl('1')}, [this] { NewLine(ltNormal); });
  Add("hline", "Horizontal", {Ctrl('2')}, [this] { NewLine(ltHorz); });
  Add("vline", "Vertical", {Ctrl('3')}, [this] { NewLine(ltVert); });
  Menu("&Arrange");
  Add("front", "To front", {CtrlShift(PgUp)}, [this] { Restack(true, false); });
  Add("back", "To back", {CtrlShift(PgDn)}, [this] { Restack(false, false); });
  Add("forward", "Forward", {Ctrl(PgUp)}, [this] { Restack(true, true); });
  Add("backward", "Backward", {Ctrl(PgDn)}, [this] { Restack(false, true); });
  Group();
  Add("alignleft", "Left", {CtrlShift('L')}, [this] { FSurface->AlignSelectedCtrls(alLeft); });
  Add("alignright", "Right", {CtrlShift('R')}, [this] { AlignSelectedRight(*FSurface); });
  Add("aligntop", "Top", {CtrlShift('T')}, [this] { FSurface->AlignSelectedCtrls(alTop); });
  Add("alignbottom", "Bottom", {CtrlShift('B')}, [this] { FSurface->AlignSelectedCtrls(alBottom); });
  Add("aligncentre", "Centre", {CtrlShift('H')}, [this] { FSurface->AlignSelectedCtrls(alCustom); });
  Add("alignmiddle", "Middle", {CtrlShift('M')}, [this] { ArrangeSelected(AlignedMiddle); });
  Add("distributeh", "Spread X", {CtrlAlt('H')}, [this] {
    ArrangeSelected([](std::vector<TLineState> ALines) { return Distributed(std::move(ALines), true); });
  });
  Add("distributev", "Spread Y", {CtrlAlt('V')}, [this] {
    ArrangeSelected([](std::vector<TLineState> ALines) { return Distributed(std::move(ALines), false); });
  });
  Add("cascade", "Cascade", {CtrlShift('K')}, [this] {
    // The surface works in zoomed pixels: at 150 % the distance of 20 becomes 30.
    FSurface->CascadeSelectedCtrls(CascadeDistance * FSurface->ZoomCurrensValue() / 100);
  });
  Menu("&View");
  // The plus key of the main block, the one of the number pad, and the shifted form for layouts
  // where plus needs Shift.
  Add("zoomin", "Zoom in", {Ctrl(VK_OEM_PLUS), Ctrl(VK_ADD), CtrlShift(VK_OEM_PLUS)}, [this] { ZoomStep(1); });
  Add("zoomout", "Zoom out", {Ctrl(VK_OEM_MINUS), Ctrl(VK_SUBTRACT)}, [this] { ZoomStep(-1); });
  Add("zoomreset", "100 %", {Ctrl('0')}, [this] { ZoomTo(100); });
  Group();
  Add("zoomfit", "Fit", {CtrlShift('1')}, [this] { ZoomToLines(false); });
  Add("zoomselection", "Selection", {CtrlShift('2')}, [this] { ZoomToLines(true); });
  Group();
  Add("select", "Select", {Key('V')}, [this] { SetTool(TTool::Select); });
  Add("drawline", "Line tool", {Key('L')}, [this] { SetTool(TTool::Line); });
  Add("drawhline", "Horizontal tool", {Key('H')}, [this] { SetTool(TTool::Horizontal); });
  Add("drawvline", "Vertical tool", {Key('I')}, [this] { SetTool(TTool::Vertical); });
  Add("keeptool", "Keep tool", {Key('Q')}, [this] {
    FToolKept = !FToolKept;
    UpdateStatus();
  });
  Group();
  Add("snap", "Snap", {Ctrl('G')}, [this] { FSnap = !FSnap; });
  Add("texture", "Texture", {Ctrl('T')}, [this] {
    // The box is set from the surface afterwards, so it shows the state actually in force.
    FSurface->SetBackImage(!FSurface->BackImage());
    FTextureBox->SetChecked(FSurface->BackImage());
  });
  Menu("&Help");
  Add("about", "About zo-designer", {Key(VK_F1)}, [this] { ShowAbout(); });
}

// Copies in the drawing's own order; changing them does not touch the drawing.
std::vector<TLineState> TDesignerForm::SelectedLines() {
  std::vector<TLineState> lines;
  for (const TLineState& s : FModel.Drawing().Lines)
    if (s.Selected) lines.push_back(s);
  return lines;
}

void TDesignerForm::NewLine(TzoLineType AType) {
  const TRect view = VisibleArea();
  const Integer zoom = FSurface->ZoomCurrensValue();
  // Small enough that the line and all its handles fit in the view.
  const Integer room = std::max<Integer>(view.Width() - 2 * PlacementMargin, 8);
  const Integer roomY = std::max<Integer>(view.Height() - 2 * PlacementMargin, 8);
  // Successive new lines step 0, 20, 40 up to 100 pixels down and right, then start over, so they
  // do not cover one another exactly.
  const Integer offset = PlacementStep * (FNewCount++ % 6);
  // In a view 300 wide at 100 %, the room is 252; with an offset of 100 the line gets 152 instead
  // of its usual 160.
  const Integer w = std::min<Integer>(NewLineWidth * zoom / 100, std::max<Integer>(room - offset, 8));
  const Integer h = std::min<Integer>(NewLineHeight * zoom / 100, std::max<Integer>(roomY - offset, 8));
  TLineState s = NewLineLook();
  s.LineType = AType;
  s.Left = view.Left + PlacementMargin + offset;
  s.Top = view.Top + PlacementMargin + offset;
  s.Width = w;
  s.Height = h;
  s.Selected = true;
  // Position and size were worked out in view pixels, while PasteLines expects drawing units and
  // applies the zoom itself.
  PasteLines({DrawingOf(s, zoom)});
}

// The look the fields give new lines.
TLineState TDesignerForm::NewLineLook() {
  TLineState s;
  // The results are ignored on purpose: a field that does not parse leaves the default of
  // TLineState in place.
  ParsePenWidth(FPenWidthEdit->Text(), s.PenWidth);
  ParseColor(FColorEdit->Text(), s.PenColor);
  s.StartArrow = FStartArrowBox->Checked();
  s.EndArrow = FEndArrowBox->Checked();
  return s;
}

// Adds the lines in drawing units, makes them the only selection and gives the surface the
// keyboard. Duplicate, paste and the new-line commands all come through here.
void TDesignerForm::PasteLines(const std::vector<TLineState>& ALines) {
  if (ALines.empty()) return;
  // Hidden first: the handles the old selection hides are then no repaint each.
  const TSurfaceHidden hidden(*FSurface);
  FSurface->DeSelectAllCtrls();
  // All appended first: taking in a new line clears the selection of the others.
  const std::vector<TzoGPResizeLine*> lines = AppendLines(*FSurface, nullptr, ALines);  // the surface's list owns them
  for (size_t i = 0; i < lines.size(); ++i) {
    // The result runs parallel to ALines, with a null entry where there is no control to fill in;
    // skipping it keeps the indexes matched.
    if (!lines[i]) continue;
    TLineState placed = ALines[i];
    placed.Selected = true;
    // The control receives the line scaled to the zoom, while FView is told the same line in
    // drawing units.
    ApplyLine(*lines[i], ViewOf(placed, FSurface->ZoomCurrensValue()));
    FView->Expect(lines[i], placed);
  }
  SetActiveControl(FSurface);
}

// Lines travel on the system clipboard as a drawing document, so that another designer takes
// them; what comes back is read as strictly as a file.
void TDesignerForm::CopySelection() {
  const std::vector<TLineState> lines = SelectedLines();
  // With nothing selected the clipboard keeps what it had.
  if (lines.empty()) return;
  // Remembered so that a later paste can tell this text from one put there by someone else. With
  // the count back at 0, the first paste lands one step away from the originals.
  FClipboardText = ClipboardTextOf(lines);
  Application->WindowSystem().SetClipboardText(FClipboardText);
  FPasteCount = 0;
}

void TDesignerForm::PasteFromClipboard() {
  const std::string text = Application->WindowSystem().ClipboardText();
  // An empty clipboard is no error and gets no message, unlike text that is not a drawing.
  if (text.empty()) return;
  std::vector<TLineState> moved;
  try {
    moved = LinesFromClipboardText(text);
  } catch (const EDocumentError& e) {
    ShowMessage(std::string("Nothing was pasted: the clipboard holds no lines of a drawing (") + e.what() + ").");
    return;
  }
  // Each paste of the same lines lands a step further on.
  if (text != FClipboardText) {
    // Other text starts its own series of steps.
    FClipboardText = text;
    FPasteCount = 0;
  }
  ++FPasteCount;
  // The first paste is moved by 16 view pixels, the second by 32, the third by 48, turned into
  // drawing units for the zoom in use.
  const Integer offset = ToDrawing(PasteOffset * FPasteCount, FSurface->ZoomCurrensValue());
  for (TLineState& s : moved) {
    s.Left += offset;
    s.Top += offset;
  }
  PasteLines(moved);
}

void TDesignerForm::DeleteSelection() {
  if (FSurface->CtrlList()->SelCount() > 0) FSurface->DeleteCtrl(-1);
  // The surface selects the next line; an editor leaves nothing selected.
  ClearSelection();
}

// To front and to back keep the order among the selected lines; one step moves each selected
// line past its next unselected neighbour. The order is worked out on the drawing, then the
// surface's list and its controls take it in one pass.
void TDesignerForm::Restack(bool AToFront, bool AOneStep) {
  const std::vector<TLineState>& lines = FModel.Drawing().Lines;
  // shown[i] has to be the control of lines[i]: the order found on the lines is applied to the
  // controls by index.
  const std::vector<TzoGPResizeLine*>& shown = FView->Shown();
  std::vector<size_t> order;
  bool any = false;
  for (size_t i = 0; i < lines.size(); ++i) {
    order.push_back(i);
    any = any || lines[i].Selected;
  }
  if (!any) return;
  // Asks by place in the new order, not by line index, because the swaps below move entries while
  // they are being read.
  auto selected = [&](size_t AIndex) { return lines[order[AIndex]].Selected; };
  if (!AOneStep) {
    // The end of the list is the front. With A and C selected in A b C d, to front gives b d A C
    // and to back gives A C b d; the stable partition keeps both groups in their old order.
    std::stable_partition(order.begin(), order.end(), [&](size_t i) { return lines[i].Selected != AToFront; });
  } else if (AToFront) {
    // Runs from the end so that each line moves one place at most: A c d becomes c A d. Running
    // upwards would carry A along to the very end. A selected block moves together: A B c becomes
    // c A B. The early return above guarantees at least one entry, so size() - 1 does not wrap.
    for (size_t i = order.size() - 1; i-- > 0;)
      if (selected(i) && !selected(i + 1)) std::swap(order[i], order[i + 1]);
  } else {
    // The mirror image, running upwards for the same reason.
    for (size_t i = 1; i < order.size(); ++i)
      if (selected(i) && !selected(i - 1)) std::swap(order[i], order[i - 1]);
  }
  std::vector<TzoBaseDragResize*> controls;
  for (size_t i : order) controls.push_back(shown[i]);
  ArrangeAsListed(*FSurface, controls);
}

// Changes the zoom within its limits and moves the scroll position to match. Zooming in may stop
// short of the request, so callers that need the result must read the zoom back from the surface.
void TDesignerForm::ZoomTo(Integer AZoom, std::optional<TPoint> AAnchor) {
  Integer zoom = std::clamp(AZoom, ZoomMin, ZoomMax);
  const Integer before = FSurface->ZoomCurrensValue();
  // Only zooming in can make a line too large, so zooming out skips the check.
  if (zoom > before) {
    const Integer drawn = MaxDrawnZoom(FModel.Drawing(), std::min(before, zoom), zoom);
    if (drawn < zoom) {
      ShowMessage("Zoomed to " + std::to_string(drawn) + " % instead of " + std::to_string(zoom) +
                  " %: beyond it the largest line would be too large to draw.");
      zoom = drawn;
    }
  }
  // Also ends a request that the drawing limit has cut back to the present zoom.
  if (zoom == before) return;
  Checkpoint();
  FView->SetZoom(zoom);
  // The same part of the drawing stays in view: at the anchor, or at the view's top left.
  TPoint at{0, 0};
  if (AAnchor) {
    // A pointer outside the view zooms about the view's middle.
    const TPoint clip = FClip->FormOrigin();
    // The anchor comes in form coordinates and is made relative to the clip area.
    at = {AAnchor->X - clip.X, AAnchor->Y - clip.Y};
    if (!FClip->ClientRect().Contains(at)) at = {FClip->Width() / 2, FClip->Height() / 2};
  }
  // Keeps the point under the anchor still. Scrolled to 100 with the anchor at 50, the point lies
  // at 150; going from 100 % to 200 % moves it to 300, so the scroll becomes 250. The product is
  // taken in 64 bits to avoid overflow, and a negative result, as when zooming out near the
  // origin, becomes 0.
  auto scrolled = [&](Integer AScroll, Integer AAt) {
    return static_cast<Integer>(std::clamp<std::int64_t>(
        (std::int64_t{AScroll} + AAt) * zoom / before - AAt, 0, std::numeric_limits<Integer>::max()));
  };
  FScrollX = scrolled(FScrollX, at.X);
  FScrollY = scrolled(FScrollY, at.Y);
  const TRect view = VisibleArea();
  // Set before the layout runs: the far corner of the view at its new scroll position when there
  // is an anchor, otherwise zero.
  FZoomReach = AAnchor ? TPoint{FScrollX + view.Width(), FScrollY + view.Height()} : TPoint{0, 0};
  LayoutViewport();
  UpdateStatus();
}

// Goes to the nearest step beyond the present zoom, which need not be a step itself. The search
// relies on the steps being in ascending order; past the last one in either direction nothing
// happens.
void TDesignerForm::ZoomStep(int ADirection, std::optional<TPoint> AAnchor) {
  const Integer zoom = FSurface->ZoomCurrensValue();
  const auto& steps = ZoomSteps();
  if (ADirection > 0) {
    for (Integer s : steps)
      if (s > zoom) return ZoomTo(s, AAnchor);
  } else {
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
      if (*it < zoom) return ZoomTo(*it, AAnchor);
  }
}

// The whole drawing, or the selection, fills the view, centred in it.
void TDesignerForm::ZoomToLines(bool ASelected) {
  const std::vector<TLineState> lines = ASelected ? SelectedLines() : FModel.Drawing().Lines;
  if (lines.empty()) {
    ShowMessage(ASelected ? "Nothing is selected to zoom to." : "The drawing is empty: there is nothing to fit.");
    return;
  }
  constexpr Integer Margin = 16;  // room for pens and arrowheads around the boxes
  TRect box = BoxOf(lines);
  // The margin is added in drawing units, so it grows and shrinks with the zoom.
  box = {box.Left - Margin, box.Top - Margin, box.Right + Margin, box.Bottom + Margin};
  const TRect view = VisibleArea();
  ZoomTo(FitZoom(box, view.Width(), view.Height(), ZoomMin, ZoomMax));
  // Zoom and view are both read again: ZoomTo may have settled on less than the fitting zoom, and
  // its layout may have changed the visible area.
  const Integer zoom = FSurface->ZoomCurrensValue();
  const TRect shown = VisibleArea();
  // Half of the spare room goes on each side: a box at 1000 that is 600 wide, in a view of 800,
  // gives a scroll of 900 and 100 pixels left and right. Near the origin this would be negative,
  // and the box then sits off centre.
  FScrollX = std::max<Integer>(0, ToView(box.Left, zoom) - (shown.Width() - ToView(box.Right - box.Left, zoom)) / 2);
  FScrollY = std::max<Integer>(0, ToView(box.Top, zoom) - (shown.Height() - ToView(box.Bottom - box.Top, zoom)) / 2);
  // Needed even after ZoomTo, which laid out its own scroll position or returned early because the
  // zoom was unchanged.
  LayoutViewport();
}

void TDesignerForm::ApplyZoomField() {
  char* end = nullptr;
  const std::string text = FZoomEdit->Text();
  const long value = std::strtol(text.c_str(), &end, 10);
  // "100%" is refused for its trailing sign. A number too long for strtol comes back as the
  // largest or smallest long and fails the range test.
  if (text.empty() || *end != '\0' || value < ZoomMin || value > ZoomMax) {
    ShowMessage("The zoom is a whole number from 20 to 1500 (percent); '" + text + "' is not.");
    // The field returns to the zoom in use, so it does not go on showing a value that was never
    // applied.
    FZoomEdit->SetText(std::to_string(FSurface->ZoomCurrensValue()));
    return;
  }
  ZoomTo(static_cast<Integer>(value));
  SetActiveControl(FSurface);
}

void TDesignerForm::Undo(bool ARedo) {
  Checkpoint();
  const TDrawingChange* step = ARedo ? FHistory.Redo() : FHistory.Undo();
  // Null when there is no further step in that direction.
  if (!step) return;
  // The drawing holds no zoom: a step taken at another zoom comes back at the zoom in use now.
  FView->Show(*step, !ARedo);
  // Read from the surface, so the box agrees with it whatever the step did to the back image.
  FTextureBox->SetChecked(FSurface->BackImage());
}

// A field becomes that property of new lines and of the selected ones; the other properties of
// the selected lines stay as they are.
void TDesignerForm::ApplyProperty(TProperty AProperty) {
  // Both values are parsed before anything is changed, so a bad entry leaves every line as it was.
  // New lines need nothing here, as NewLineLook reads the fields when a line is made.
  Single width = 0;
  ARGB color = 0;
  if (AProperty == TProperty::PenWidth && !ParsePenWidth(FPenWidthEdit->Text(), width)) {
    ShowMessage("The pen width is a number from 0.5 to 200; '" + FPenWidthEdit->Text() + "' is not.");
    return;
  }
  if (AProperty == TProperty::Color && !ParseColor(FColorEdit->Text(), color)) {
    ShowMessage("The colour is written #AARRGGBB (or #RRGGBB); '" + FColorEdit->Text() + "' is not.");
    return;
  }
  // Called here and again after the loop, so the property change lies between two checkpoints.
  Checkpoint();
  FHistory.BreakMerge();
  TzoCtrlList& list = *FSurface->CtrlList();
  for (int i = 0; i < list.Count(); ++i) {
    auto* line = dynamic_cast<TzoGPResizeLine*>(list.Items(i));
    // The list may hold controls that are not lines; those and unselected lines are passed over.
    if (!line || !line->Selected()) continue;
    switch (AProperty) {
      case TProperty::PenWidth: line->SetPenWidth(width); break;
      case TProperty::Color: line->SetPenColor(color); break;
      case TProperty::StartArrow: line->SetStartArrow(FStartArrowBox->Checked()); break;
      case TProperty::EndArrow: line->SetEndArrow(FEndArrowBox->Checked()); break;
    }
  }
  Checkpoint();
  UpdateStatus();
  UpdateTitle();
}

// With Ctrl the wheel zooms about the pointer, with Shift it scrolls sideways, otherwise up and
// down.
void TDesignerForm::MouseWheel(TShiftState AShift, Integer ADelta, TPoint AMousePos) {
  if (AShift.Contains(ssCtrl)) {
    ZoomStep(ADelta > 0 ? 1 : -1, AMousePos);
    UpdateStatus();
    return;
  }
  constexpr Integer Notch = 48;
  // A positive delta scrolls towards the start: 1 gives -48, and -2 from a position of 100 leads
  // to 196. The sum is made in 64 bits and limited to 0 through 2^30 before it is narrowed.
  const std::int64_t d = std::int64_t{-ADelta} * Notch;
  if (AShift.Contains(ssShift)) ScrollTo(static_cast<Integer>(std::clamp<std::int64_t>(FScrollX + d, 0, 1 << 30)), FScrollY);
  else ScrollTo(FScrollX, static_cast<Integer>(std::clamp<std::int64_t>(FScrollY + d, 0, 1 << 30)));
}

}  // namespace zo::designer
