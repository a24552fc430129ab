// The whole bitmap export of a selection whose picture is N x N pixels: drawing, the temporary
// BMP file written and read back, the caller's bitmap replaced. Its time should grow with the
// picture's area and no faster: the printed ratio is the 2000 x 2000 export's time over the
// 500 x 500 one's (16 times the pixels), measured in this process.
#include <benchmark/benchmark.h>

#include "RatioReporter.h"
#include "ShownSurface.h"

using namespace zo;

namespace {

void BM_ExportBitmap(benchmark::State& AState) {
  const Integer side = static_cast<Integer>(AState.range(0));
  const TShownSurface shown = NewShownSurface(400, 300);
  TForm* form = shown.Form;
  TzoContainerPanel* surface = shown.Surface;
  for (Integer at : {0, side - 10}) {
    auto* element = new TzoBaseDragResize(form);
    element->SetParent(surface);
    element->SetBounds(at, at, 10, 10);
  }
  Application->ProcessMessages();
  surface->SelectAllCtrls();
  TBitmap bitmap;
  for (auto _ : AState) surface->BitmapFromSelectedCtrls(&bitmap);
  delete form;
  AState.SetItemsProcessed(AState.iterations() * side * side);
}
BENCHMARK(BM_ExportBitmap)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"BM_ExportBitmap/2000", "BM_ExportBitmap/500"}});
}
