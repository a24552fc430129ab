/*
 * Shows a block of hint text as a child control of a form, just below an anchor rectangle, or
 * above it when there is no room below. ActivateHint stores the text, takes over the form's font,
 * measures and then places the window. HintSize and Paint split and measure the text the same way,
 * so the painted lines fit the size that was set.
 */
#include <zo/vcl/HintWindow.h>

#include <algorithm>
#include <vector>

#include <zo/vcl/Forms.h>

namespace zo {

namespace {

constexpr TColor InfoBackground = 0xE1FFFF;  // pale yellow
constexpr TColor InfoText = 0x000000;
constexpr Integer Padding = 4;
constexpr Integer AnchorGap = 2;

// The result has at least one element: an empty text gives one empty line, and "a\n" gives "a" and
// "".
std::vector<std::string> LinesOf(const std::string& AText) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = AText.find('\n', start);
    lines.push_back(AText.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

}  // namespace

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
  SetVisible(false);
  SetEnabled(false);  // the pointer passes through to what lies below
  SetColor(InfoBackground);
}

TPoint THintWindow::HintSize(const std::string& AText) {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  Integer width = 0, height = 0;
  for (const std::string& line : LinesOf(AText)) {
    // An empty line is measured as a space so that it still takes up a row, as it does in Paint.
    const TPoint extent = canvas.TextExtent(line.empty() ? " " : line);
    width = std::max(width, extent.X);
    height += extent.Y;
  }
  return {width + 2 * Padding, height + 2 * Padding};
}

void THintWindow::ActivateHint(TCustomForm* AForm, const TRect& AAnchor, const std::string& AText) {
  if (!AForm) return;
  FText = AText;
  if (Parent() != AForm) SetParent(AForm);
  // The font must be in place before HintSize measures with it.
  Font().Assign(AForm->Font());
  const TPoint size = HintSize(AText);
  const Integer formW = AForm->ClientWidth(), formH = AForm->ClientHeight();
  Integer top = AAnchor.Bottom + AnchorGap;
  // With a form 200 high, an anchor from 170 to 190 and a hint 30 high, 192 + 30 passes 200, so
  // top becomes 170 - 2 - 30 = 138.
  if (top + size.Y > formH) top = AAnchor.Top - AnchorGap - size.Y;
  // The inner max keeps the clamp's upper bound from going below 0; a hint wider than the form
  // starts at its left edge.
  const Integer left = std::clamp(AAnchor.Left, 0, std::max(0, formW - size.X));
  SetBounds(left, std::clamp(top, 0, std::max(0, formH - size.Y)), size.X, size.Y);
  BringToFront();
  SetVisible(true);
  Invalidate();
}

void THintWindow::ReleaseHint() {
  FText.clear();
  SetVisible(false);
}

void THintWindow::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetColor(Color());
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(clBtnShadow);
  canvas.Rectangle(ClientRect());
  canvas.Font().Assign(Font());
  canvas.Font().SetColor(InfoText);
  Integer y = Padding;
  for (const std::string& line : LinesOf(FText)) {
    canvas.TextOut(Padding, y, line);
    y += canvas.TextHeight(line.empty() ? " " : line);
  }
}

}  // namespace zo
