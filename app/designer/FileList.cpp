/*
 * Holds the entries, one selected index and the first row shown, and derives painting, hit testing
 * and scrolling from them. Keys and presses both move the selection through SetItemIndex, which
 * clamps, scrolls and reports the change. Enter and a second press end in Open, which hands the
 * row to OnOpen. Row height is measured from the font, so drawing and hit testing agree on where a
 * row lies.
 */
#include "FileList.h"

#include <algorithm>

namespace zo::designer {

namespace {

constexpr Integer RowPadding = 2;
constexpr Integer TextIndent = 24;
constexpr auto DoublePress = std::chrono::milliseconds(500);
constexpr TColor FolderColor = 0x60D8F8;  // yellow
constexpr TColor UnfocusedSelection = 0xE0E0E0;

}  // namespace

TFileList::TFileList(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
}

// Selects the first entry without calling OnSelect. The remembered press is dropped too, so a
// press on the old entries cannot pair with one on the new.
void TFileList::SetEntries(std::vector<TListEntry> AEntries) {
  FEntries = std::move(AEntries);
  FIndex = FEntries.empty() ? -1 : 0;
  FTop = 0;
  FLastPressed = -1;
  Invalidate();
}

Integer TFileList::RowHeight() {
  Canvas().Font().Assign(Font());
  return Canvas().TextHeight("Ag") + 2 * RowPadding;
}

// The 2 is the one-pixel border above and below: a height of 202 with rows of 20 shows 10. At
// least 1, so the scrolling sums also work in a control lower than a row.
int TFileList::VisibleRows() { return std::max<int>(1, static_cast<int>((Height() - 2) / RowHeight())); }

TRect TFileList::RowRect(int AIndex) {
  if (AIndex < FTop || AIndex >= FTop + VisibleRows() || AIndex >= static_cast<int>(FEntries.size())) return {};
  const Integer h = RowHeight();
  const Integer top = 1 + (AIndex - FTop) * h;
  return {1, top, Width() - 1, top + h};
}

// Scrolls just far enough: with 10 rows shown from 0, index 12 makes FTop 3, so rows 3 to 12 show.
// An empty list gives -1.
void TFileList::SetItemIndex(int AIndex) {
  const int n = static_cast<int>(FEntries.size());
  const int index = n == 0 ? -1 : std::clamp(AIndex, 0, n - 1);
  if (index >= 0) {
    if (index < FTop) FTop = index;
    if (index >= FTop + VisibleRows()) FTop = index - VisibleRows() + 1;
  }
  if (index == FIndex) return;
  FIndex = index;
  Invalidate();
  if (OnSelect && index >= 0) OnSelect(this, index);
}

void TFileList::Open(int AIndex) {
  if (AIndex < 0 || AIndex >= static_cast<int>(FEntries.size()) || !OnOpen) return;
  const auto open = OnOpen;  // it may replace the entries
  open(this, AIndex);
}

void TFileList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (CanFocus()) SetFocus();
  // The border pixel comes off first: with FTop 3 and rows of 20, Y 45 is 44 / 20 = 2 rows down,
  // row 5.
  const int row = FTop + static_cast<int>((Y - 1) / RowHeight());
  if (Y < 1 || row >= static_cast<int>(FEntries.size())) return;
  const auto now = std::chrono::steady_clock::now();
  const bool second = row == FLastPressed && now - FLastPress < DoublePress;
  // A second press clears the row, so a quick third one starts a new pair instead of opening
  // again.
  FLastPressed = second ? -1 : row;
  FLastPress = now;
  SetItemIndex(row);
  if (second) Open(row);
}

void TFileList::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  // One row less than fits, so a row of the old page stays in view.
  const int page = VisibleRows() - 1;
  switch (Key) {
    case VK_UP: SetItemIndex(FIndex - 1); break;
    case VK_DOWN: SetItemIndex(FIndex + 1); break;
    case VK_HOME: SetItemIndex(0); break;
    case VK_END: SetItemIndex(static_cast<int>(FEntries.size()) - 1); break;
    case VK_PRIOR: SetItemIndex(FIndex - std::max(page, 1)); break;
    case VK_NEXT: SetItemIndex(FIndex + std::max(page, 1)); break;
    case VK_RETURN: Open(FIndex); break;
    default: break;
  }
}

void TFileList::DoEnter() {
  // The border and the selection are coloured by focus, so both must be drawn again.
  Invalidate();
  TCustomControl::DoEnter();
}

void TFileList::DoExit() {
  Invalidate();
  TCustomControl::DoExit();
}

void TFileList::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(Focused() ? clHighlight : clBtnShadow);
  canvas.Rectangle(ClientRect());
  canvas.Font().Assign(Font());
  const int last = std::min<int>(static_cast<int>(FEntries.size()), FTop + VisibleRows());
  for (int i = FTop; i < last; ++i) {
    const TRect r = RowRect(i);
    const TListEntry& entry = FEntries[static_cast<size_t>(i)];
    const bool selected = i == FIndex;
    if (selected) {
      canvas.Brush().SetColor(Focused() ? clHighlight : UnfocusedSelection);
      canvas.FillRect(r);
    }
    if (entry.Folder) {
      canvas.Brush().SetColor(FolderColor);
      canvas.Pen().SetColor(0x404040);
      const Integer y = r.Top + (r.Height() - 10) / 2;
      canvas.Rectangle(r.Left + 5, y, r.Left + 19, y + 10);
    }
    // A clear brush keeps the text from painting over the selection's fill; the next row needs it
    // solid again.
    canvas.Brush().SetStyle(bsClear);
    canvas.Font().SetColor(selected && Focused() ? clHighlightText : clWindowText);
    canvas.TextOut(r.Left + TextIndent, r.Top + RowPadding, entry.Caption);
    canvas.Brush().SetStyle(bsSolid);
  }
}

}  // namespace zo::designer
