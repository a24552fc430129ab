/*
 * Keeps a row of text panels and paints them left to right with dividers between them. PanelRect
 * works out each position from the stored widths at every call, so setters only store a value and
 * invalidate. Indexes outside the panels are ignored by the setters and give empty results from
 * the getters.
 */
#include <zo/vcl/ComCtrls.h>

#include <algorithm>

namespace zo {

namespace {

constexpr int MaxPanels = 64;
constexpr Integer TextInset = 4;

}  // namespace

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetColor(clBtnFace);
  SetParentColor(false);
  SetBounds(0, 0, 200, 22);
  SetAlign(alBottom);
  FPanels.resize(1);
}

void TStatusBar::SetPanelCount(int ACount) {
  // Panels that remain keep their text and width; a count of 100 becomes 64, a negative one 0.
  FPanels.resize(static_cast<size_t>(std::clamp(ACount, 0, MaxPanels)));
  Invalidate();
}

std::string TStatusBar::PanelText(int AIndex) const {
  if (AIndex < 0 || AIndex >= PanelCount()) return {};
  return FPanels[static_cast<size_t>(AIndex)].Text;
}

void TStatusBar::SetPanelText(int AIndex, const std::string& AText) {
  // Setting the same text again causes no repaint.
  if (AIndex < 0 || AIndex >= PanelCount() || FPanels[static_cast<size_t>(AIndex)].Text == AText) return;
  FPanels[static_cast<size_t>(AIndex)].Text = AText;
  Invalidate();
}

void TStatusBar::SetPanelWidth(int AIndex, Integer AWidth) {
  if (AIndex < 0 || AIndex >= PanelCount()) return;
  FPanels[static_cast<size_t>(AIndex)].Width = std::max<Integer>(AWidth, 0);
  Invalidate();
}

TRect TStatusBar::PanelRect(int AIndex) const {
  if (AIndex < 0 || AIndex >= PanelCount()) return {};
  const TRect r = ClientRect();
  Integer left = r.Left;
  // Widths 150, 100 and 50 in a client area 0..200 put panel 1 at 150..200 and panel 2 at
  // 200..200, which Paint skips as empty.
  for (int i = 0; i < AIndex; ++i) left = std::min(r.Right, left + FPanels[static_cast<size_t>(i)].Width);
  // The last panel takes the rest of the bar whatever its own width.
  const Integer right =
      AIndex == PanelCount() - 1 ? r.Right : std::min(r.Right, left + FPanels[static_cast<size_t>(AIndex)].Width);
  return {left, r.Top, right, r.Bottom};
}

void TStatusBar::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(r);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(clBtnShadow);
  canvas.MoveTo(r.Left, r.Top);
  canvas.LineTo(r.Right, r.Top);
  canvas.Font().Assign(Font());
  // One height for all panels keeps their texts on the same line, whatever letters they hold.
  const Integer h = canvas.TextHeight("Ag");
  for (int i = 0; i < PanelCount(); ++i) {
    const TRect p = PanelRect(i);
    if (p.Width() <= 0) continue;
    canvas.Brush().SetStyle(bsClear);
    canvas.TextRect({p.Left + TextInset, p.Top + (p.Height() - h) / 2, p.Right - TextInset, p.Bottom},
                    FPanels[static_cast<size_t>(i)].Text, false);
    canvas.Brush().SetStyle(bsSolid);
    if (i + 1 < PanelCount()) {
      // Uses the shadow pen set for the top line; the divider takes the panel's last pixel column.
      canvas.MoveTo(p.Right - 1, p.Top + 3);
      canvas.LineTo(p.Right - 1, p.Bottom - 3);
    }
  }
}

}  // namespace zo
