/*
 * Paints a caption of one or more lines, centred vertically, over a filled background unless the
 * label is transparent.
 */
#include <zo/vcl/Labels.h>

#include <algorithm>

namespace zo {

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 17); }

void TLabel::SetTransparent(bool AValue) {
  if (AValue == FTransparent) return;
  FTransparent = AValue;
  Invalidate();
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  if (!FTransparent) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(r);
  }
  canvas.Font().Assign(Font());
  // Several lines of caption are centred as a block.
  const Integer lines = static_cast<Integer>(std::count(Caption().begin(), Caption().end(), '\n')) + 1;
  // In a label 60 high, two lines of 13 make h = 26 and start at (60 - 26) / 2 = 17.
  const Integer h = canvas.TextHeight("Ag") * lines;
  // A clear brush keeps the text from painting its own background.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextRect({r.Left, r.Top + (r.Height() - h) / 2, r.Right, r.Bottom}, Caption(), false);
  canvas.Brush().SetStyle(bsSolid);
}

}  // namespace zo
