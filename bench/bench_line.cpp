// ExtendRect of a line on a surface in a headless form (pen 10, start arrowhead), for lines of
// 100 x 100 and 1000 x 1000. Each read renders the line into a fresh bitmap of its size plus the
// margins and scans every pixel. The reference does the same drawing with the bare drawing
// objects and scans pixel by pixel; the printed ratio is the element's whole read (its drawing
// set-up, and its scan, which skips transparent stretches a block at a time) against that.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>
#include <zo/vcl/Forms.h>
#include "RatioReporter.h"

using namespace zo;

namespace {

constexpr Integer Margin = 150;

// A shown form with a surface filling it and one line on it.
class TLineScene {
 public:
  explicit TLineScene(Integer ASize) {
    Application->SetWindowSystem(std::make_unique<backend::HeadlessWindowSystem>());
    FForm = new TForm(nullptr);
    FForm->SetClientSize(400, 300);
    FForm->Show();
    auto* surface = new TzoContainerPanel(FForm);
    surface->SetParent(FForm);
    surface->SetAlign(alClient);
    Line = new TzoGPResizeLine(FForm);
    Line->SetParent(surface);
    Line->SetBounds(10, 10, ASize, ASize);
    Line->SetPenWidth(10.0f);
    Line->SetStartArrow(true);
    Application->ProcessMessages();
  }
  ~TLineScene() { delete FForm; }
  TLineScene(const TLineScene&) = delete;
  TLineScene& operator=(const TLineScene&) = delete;

  TzoGPResizeLine* Line = nullptr;

 private:
  TForm* FForm = nullptr;
};

void BM_ExtendRect(benchmark::State& AState) {
  const auto size = static_cast<Integer>(AState.range(0));
  TLineScene scene(size);
  for (auto _ : AState) {
    TRect r = scene.Line->ExtendRect();
    benchmark::DoNotOptimize(r);
  }
  AState.SetLabel(std::to_string(size + 2 * Margin) + " px square off-screen");
}

// The same pixels by hand: stroke into a fresh bitmap, lock, scan alpha runs pixel by pixel,
// take the bounds.
void BM_RenderAndScanReference(benchmark::State& AState) {
  const auto size = static_cast<Integer>(AState.range(0));
  const Integer side = size + 2 * Margin;
  TGPBitmap dummy(1, 1);
  TGPGraphics boundsGraphics(&dummy);
  for (auto _ : AState) {
    TGPBitmap bitmap(side, side);
    {
      TGPPen pen(0xFF000000, 10.0f);
      TGPAdjustableArrowCap cap(4.5f, 3.3f, true);
      pen.SetCustomStartCap(&cap);
      TGPGraphics graphics(&bitmap);
      graphics.SetSmoothingMode(SmoothingModeAntiAlias);
      TGPGraphicsPath path;
      path.AddLine(Margin, Margin, Margin + size, Margin + size);
      graphics.DrawPath(&pen, &path);
    }
    TGPRegion region;
    TBitmapData data;
    if (bitmap.LockBits(TGPRect(0, 0, side, side), ImageLockModeRead, PixelFormat32bppARGB, data) == Ok) {
      const auto* scan0 = static_cast<const std::uint8_t*>(data.Scan0);
      for (Integer y = 0; y < side; ++y) {
        const std::uint8_t* row = scan0 + static_cast<std::ptrdiff_t>(y) * data.Stride;
        Integer start = -1;
        for (Integer x = 0; x < side; ++x) {
          const bool opaque = row[4 * x + 3] != 0;
          if (start < 0 && opaque) {
            start = x;
          } else if (start >= 0 && !opaque) {
            region.Union(TGPRect(start, y, x - start, 1));
            start = -1;
          }
        }
        if (start >= 0) region.Union(TGPRect(start, y, side - start, 1));
      }
      bitmap.UnlockBits(data);
    }
    TGPRect bounds;
    region.GetBounds(bounds, &boundsGraphics);
    benchmark::DoNotOptimize(bounds);
  }
}

BENCHMARK(BM_ExtendRect)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderAndScanReference)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
  return RunWithRatios(argc, argv, {{"BM_ExtendRect/100", "BM_RenderAndScanReference/100"},
                                    {"BM_ExtendRect/1000", "BM_RenderAndScanReference/1000"},
                                    {"BM_ExtendRect/1000", "BM_ExtendRect/100"}});
}
