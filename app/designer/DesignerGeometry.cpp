// The selection's exact geometry: fields for its left, top, width and height in drawing pixels,
// and the arrangements worked out on the drawing (middles, even spreads). Edits go to the drawing
// and from there to the view, each as one undo step.
#include <cstdlib>

#include "DesignerForm.h"
#include "DrawingZoom.h"

namespace zo::designer {

namespace {

constexpr Integer Largest = 1 << 24;  // far beyond any drawing, far from overflow

// Strict parse: the whole text must be a number in AMin..Largest, and AValue is untouched on
// failure. The empty check is needed because strtol stops at the terminator of an empty text,
// which would pass as 0. A number too big for long comes back clamped to its limit, which the
// range check then rejects.
bool ParseCoordinate(const std::string& AText, Integer AMin, Integer& AValue) {
  char* end = nullptr;
  const long v = std::strtol(AText.c_str(), &end, 10);
  if (AText.empty() || *end != '\0' || v < AMin || v > Largest) return false;
  AValue = static_cast<Integer>(v);
  return true;
}

// One axis of the selection's box becoming [AStart, AStart + ASize): positions scale with it, and
// sizes too, except a horizontal or vertical line's thickness across itself.
void Refit(Integer& APos, Integer& ASize, bool AThickness, const TRect& ABox, bool AHorizontal, Integer AStart,
           Integer ASizeTo) {
  const std::int64_t from = AHorizontal ? ABox.Left : ABox.Top;
  // At least 1, so a box with no extent on this axis cannot divide by zero.
  const std::int64_t span = std::max<std::int64_t>(AHorizontal ? ABox.Right - ABox.Left : ABox.Bottom - ABox.Top, 1);
  const auto scaled = [&](std::int64_t AValue) { return AValue * ASizeTo / span; };
  if (AThickness) {
    // Scales the line's centre and keeps its thickness. With a box from 100 to 300 refitted to 100
    // pixels, a line at 200 that is 10 thick has its centre offset 105 scaled to 52, so it lands
    // at 100 + 52 - 5 = 147.
    APos = static_cast<Integer>(AStart + scaled(APos - from + ASize / 2) - ASize / 2);
    return;
  }
  APos = static_cast<Integer>(AStart + scaled(APos - from));
  ASize = static_cast<Integer>(std::max<std::int64_t>(scaled(ASize), 1));
}

}  // namespace

void TDesignerForm::ShowGeometry() {
  const std::vector<TLineState> selected = SelectedLines();
  const TRect box = BoxOf(selected);
  const Integer values[] = {box.Left, box.Top, box.Right - box.Left, box.Bottom - box.Top};
  for (size_t i = 0; i < FGeometryEdits.size(); ++i) {
    // The field with the focus keeps its text, so a refresh does not overwrite what is being
    // typed.
    if (ActiveControl() == FGeometryEdits[i]) continue;
    FGeometryEdits[i]->SetText(selected.empty() ? std::string() : std::to_string(values[i]));
  }
}

void TDesignerForm::ApplyGeometry(int AIndex) {
  static const char* const names[] = {"left", "top", "width", "height"};
  const std::string text = FGeometryEdits.at(static_cast<size_t>(AIndex))->Text();
  if (FSurface->CtrlList()->SelCount() == 0) {
    ShowMessage("Nothing is selected to place.");
    ShowGeometry();
    return;
  }
  Integer value = 0;
  // Positions may be negative; sizes start at 1.
  if (!ParseCoordinate(text, AIndex < 2 ? -Largest : 1, value)) {
    ShowMessage(std::string("The ") + names[AIndex] + " is a whole number of pixels" +
                (AIndex < 2 ? "" : " from 1") + " up to " + std::to_string(Largest) + "; '" + text + "' is not.");
    ShowGeometry();
    return;
  }
  if (AIndex >= 2 && value > MaxLineSide) {
    ShowMessage(std::string("The ") + names[AIndex] + " is at most " + std::to_string(MaxLineSide) + " pixels.");
    ShowGeometry();
    return;
  }
  Checkpoint();
  FHistory.BreakMerge();
  ArrangeSelected([AIndex, value](std::vector<TLineState> ALines) {
    // Measured once, before any line changes, so each line is moved or scaled against the same
    // box. With the box at 40 and a left of 100, every line shifts by 60 and the gaps between them
    // stay.
    const TRect box = BoxOf(ALines);
    for (TLineState& s : ALines) {
      switch (AIndex) {
        case 0: s.Left += value - box.Left; break;
        case 1: s.Top += value - box.Top; break;
        case 2: Refit(s.Left, s.Width, s.LineType == ltVert, box, true, box.Left, value); break;
        default: Refit(s.Top, s.Height, s.LineType == ltHorz, box, false, box.Top, value); break;
      }
    }
    return ALines;
  });
  ShowGeometry();
  UpdateStatus();
  UpdateTitle();
}

// Results are matched to the selected lines by position, so AArrange must keep the order it was
// given.
void TDesignerForm::ArrangeSelected(const std::function<std::vector<TLineState>(std::vector<TLineState>)>& AArrange) {
  std::vector<size_t> indices;
  const std::vector<TLineState>& lines = FModel.Drawing().Lines;
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].Selected) indices.push_back(i);
  if (indices.empty()) return;
  const std::vector<TLineState> arranged = AArrange(SelectedLines());
  // Only lines that really changed are collected; if none did, EditLines returns early and no undo
  // step is committed.
  std::vector<std::pair<size_t, TLineState>> edits;
  for (size_t k = 0; k < indices.size() && k < arranged.size(); ++k)
    if (!(arranged[k] == lines[indices[k]])) edits.emplace_back(indices[k], arranged[k]);
  EditLines(edits);
}

// Each index addresses both the drawing's lines and the model's ids, pairing a line's old state
// with its new one.
void TDesignerForm::EditLines(const std::vector<std::pair<size_t, TLineState>>& AEdits) {
  if (AEdits.empty()) return;
  TDrawingChange change;
  const TDrawing& drawing = FModel.Drawing();
  for (const auto& [index, state] : AEdits) change.Lines.push_back({FModel.Ids()[index], drawing.Lines[index], state});
  change.BackImageBefore = change.BackImageAfter = drawing.BackImage;
  FView->Show(change, false);
  FHistory.Commit(change);
}

}  // namespace zo::designer
