// The line element's off-screen work: stroke a 10-pixel line with a start arrowhead diagonally
// into a fresh bitmap, then lock it and scan every pixel's alpha into a region of runs. Two
// references, with the ratios to them printed at the end: the bare scan loop over a warm plain
// buffer of the same pixels, and the same loop straight over a fresh bitmap's surface without a
// lock (what the lock itself costs).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gdiplus/GdiPlusInternal.h"
#include "RatioReporter.h"

using namespace zo;

namespace {

std::unique_ptr<TGPBitmap> DrawLine(Integer ASize) {
  auto bitmap = std::make_unique<TGPBitmap>(ASize, ASize);
  TGPPen pen(0xFF008000, 10.0f);
  TGPAdjustableArrowCap cap(4.5f, 3.3f, true);
  pen.SetCustomStartCap(&cap);
  TGPGraphics graphics(bitmap.get());
  graphics.SetSmoothingMode(SmoothingModeAntiAlias);
  TGPGraphicsPath path;
  path.AddLine(150, 150, ASize - 150, ASize - 150);
  graphics.DrawPath(&pen, &path);
  return bitmap;
}

// Runs of non-zero alpha, one row at a time, united as 1-pixel-high rectangles.
template <typename TUnite>
void ScanRuns(const std::uint8_t* AScan0, Integer AStride, Integer AWidth, Integer AHeight, TUnite AUnite) {
  for (Integer y = 0; y < AHeight; ++y) {
    const std::uint8_t* row = AScan0 + static_cast<std::ptrdiff_t>(y) * AStride;
    Integer start = -1;
    for (Integer x = 0; x < AWidth; ++x) {
      const bool opaque = row[4 * x + 3] != 0;
      if (start < 0 && opaque) start = x;
      else if (start >= 0 && !opaque) {
        AUnite(TGPRect(start, y, x - start, 1));
        start = -1;
      }
    }
    if (start >= 0) AUnite(TGPRect(start, y, AWidth - start, 1));
  }
}

bool RegionFromBitmap(TGPBitmap& ABitmap, TGPRegion& ARegion) {
  ARegion.MakeEmpty();
  const Integer width = ABitmap.GetWidth(), height = ABitmap.GetHeight();
  TBitmapData data;
  if (ABitmap.LockBits(TGPRect(0, 0, width, height), ImageLockModeRead, PixelFormat32bppARGB, data) != Ok)
    return false;
  ScanRuns(static_cast<const std::uint8_t*>(data.Scan0), data.Stride, width, height,
           [&](const TGPRect& ARun) { ARegion.Union(ARun); });
  ABitmap.UnlockBits(data);
  return true;
}

void SetPerPixel(benchmark::State& AState, Integer ASize) {
  const double pixels = double(ASize) * ASize;
  AState.SetItemsProcessed(static_cast<std::int64_t>(pixels) * AState.iterations());
  AState.counters["time_per_px"] =
      benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Stroke(benchmark::State& AState) {
  const auto size = static_cast<Integer>(AState.range(0));
  for (auto _ : AState) {
    auto bitmap = DrawLine(size);
    benchmark::DoNotOptimize(bitmap.get());
  }
  SetPerPixel(AState, size);
}

void BM_Scan(benchmark::State& AState) {
  const auto size = static_cast<Integer>(AState.range(0));
  TGPBitmap dummy(1, 1);
  TGPGraphics graphics(&dummy);
  for (auto _ : AState) {
    AState.PauseTiming();
    auto bitmap = DrawLine(size);
    AState.ResumeTiming();
    TGPRegion region;
    RegionFromBitmap(*bitmap, region);
    TGPRect bounds;
    region.GetBounds(bounds, &graphics);
    benchmark::DoNotOptimize(bounds);
  }
  SetPerPixel(AState, size);
}

// The same scan over a plain buffer holding the same pixels, counting runs only.
void BM_ScanReference(benchmark::State& AState) {
  const auto size = static_cast<Integer>(AState.range(0));
  auto bitmap = DrawLine(size);
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size) * size * 4);
  TBitmapData data;
  bitmap->LockBits(TGPRect(0, 0, size, size), ImageLockModeRead, PixelFormat32bppARGB, data);
  std::copy_n(static_cast<const std::uint8_t*>(data.Scan0), pixels.size(), pixels.begin());
  bitmap->UnlockBits(data);
  for (auto _ : AState) {
    long long runs = 0;
    ScanRuns(pixels.data(), size * 4, size, size, [&](const TGPRect&) { ++runs; });
    benchmark::DoNotOptimize(runs);
  }
  SetPerPixel(AState, size);
}

void BM_ScanSurfaceReference(benchmark::State& AState) {
  const auto size = static_cast<Integer>(AState.range(0));
  for (auto _ : AState) {
    AState.PauseTiming();
    auto bitmap = DrawLine(size);
    AState.ResumeTiming();
    cairo_surface_t* surface = GPImageSurface(bitmap.get());
    cairo_surface_flush(surface);
    long long runs = 0;
    ScanRuns(cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface), size, size,
             [&](const TGPRect&) { ++runs; });
    benchmark::DoNotOptimize(runs);
  }
  SetPerPixel(AState, size);
}

BENCHMARK(BM_Stroke)->Arg(400)->Arg(1300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Scan)->Arg(400)->Arg(1300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanReference)->Arg(400)->Arg(1300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScanSurfaceReference)->Arg(400)->Arg(1300)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
  TRatioPairs pairs;
  for (const char* size : {"/400", "/1300"}) {
    pairs.emplace_back(std::string("BM_Scan") + size, std::string("BM_ScanReference") + size);
    pairs.emplace_back(std::string("BM_Scan") + size, std::string("BM_ScanSurfaceReference") + size);
    pairs.emplace_back(std::string("BM_Stroke") + size, std::string("BM_ScanReference") + size);
  }
  return RunWithRatios(argc, argv, pairs);
}
