// Painting of the surface: the panel face, then the tiled texture when it is switched on.
#include <zo/components/zoContainerPanel.h>

namespace zo {

namespace {

// The largest multiple of AStep (> 0) that is not greater than AValue.
Integer FloorToMultiple(Integer AValue, Integer AStep) {
  const Integer rest = AValue % AStep;
  return rest < 0 ? AValue - rest - AStep : AValue - rest;
}

}  // namespace

void TzoContainerPanel::Paint() {
  TCustomPanel::Paint();
  if (!FBackBitmap || !FBackImage) return;
  // An empty texture (none was found) leaves the face as painted above.
  if (FBackBitmap->Empty()) return;

  TCanvas& canvas = Canvas();
  const TRect clip = canvas.ClipRect();
  if (clip.IsEmpty()) return;

  // The tiles are anchored at the client origin. Only the part of the surface being painted is
  // filled, starting at the tile corner at or before the clip's top-left, so every pixel gets the
  // texel a full-size fill would give it, without a bitmap of the whole surface on each paint.
  const Integer tileWidth = FBackBitmap->Width();
  const Integer tileHeight = FBackBitmap->Height();
  const Integer left = FloorToMultiple(clip.Left, tileWidth);
  const Integer top = FloorToMultiple(clip.Top, tileHeight);

  TBitmap tiles;
  tiles.SetSize(clip.Right - left, clip.Bottom - top);
  tiles.Canvas().Brush().SetBitmap(FBackBitmap);
  tiles.Canvas().FillRect(tiles.Canvas().ClipRect());
  canvas.Draw(left, top, &tiles);
}

}  // namespace zo
