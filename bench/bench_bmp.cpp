// Writing a 32-bit BMP in row blocks against the obvious byte-at-a-time writer it replaced, and
// reading our own files row by row into the pixels against decoding the same rows with
// stb_image, for pictures of N x N pixels. The printed ratios are the old way's time over the new
// one's, measured in this process.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "rtl/BmpCodec.h"
#include "RatioReporter.h"

using namespace zo;

namespace {

// The process id keeps simultaneous runs apart. Within one process all the benchmarks share this
// path, so each removes the file when done.
std::string TempPath() {
  return (std::filesystem::temp_directory_path() / ("zo-bench-" + std::to_string(::getpid()) + ".bmp")).string();
}

TPixelImage Picture(int ASide) {
  TPixelImage image;
  image.Width = image.Height = ASide;
  image.Pixels.resize(static_cast<std::size_t>(ASide) * ASide);
  // The cast keeps the low 32 bits, so pixel 1 is 2654435761 and pixel 2 wraps to 1013904226. The
  // multiplier is odd, so no two pixels of a picture are equal.
  for (std::size_t i = 0; i < image.Pixels.size(); ++i) image.Pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
  return image;
}

// The writer before: every byte appended to one vector, then the vector written.
bool WriteByteByByte(const std::string& APath, const TPixelImage& AImage, std::string& AError) {
  auto put32 = [](std::vector<std::uint8_t>& AOut, std::uint32_t AValue) {
    // Low byte first, as BMP stores numbers: 0x01020304 goes out as 04 03 02 01.
    for (int b = 0; b < 4; ++b) AOut.push_back(static_cast<std::uint8_t>(AValue >> (8 * b)));
  };
  std::vector<std::uint8_t> out;
  // 122 is the 14-byte file header plus a 108-byte info header. Four-byte pixels need no row
  // padding, so a side of 500 gives 1,000,122 bytes.
  out.reserve(122 + AImage.Pixels.size() * 4);
  out.push_back('B');
  out.push_back('M');
  for (std::uint32_t v : {static_cast<std::uint32_t>(122 + AImage.Pixels.size() * 4), 0u, 122u, 108u,
                          static_cast<std::uint32_t>(AImage.Width), static_cast<std::uint32_t>(AImage.Height)})
    put32(out, v);
  // The two sizes cancel, leaving 122. The 26 bytes so far are followed by 96 zeros, and the
  // pixels start at the offset given in the header.
  out.resize(out.size() + 122 - out.size(), 0);
  // A positive height means the bottom row comes first in the file.
  for (int y = AImage.Height - 1; y >= 0; --y) {
    const std::uint32_t* row = AImage.Pixels.data() + static_cast<std::size_t>(y) * AImage.Width;
    for (int x = 0; x < AImage.Width; ++x) put32(out, row[x]);
  }
  return WriteFileAtomically(APath, out, AError);
}

void BM_WriteBmp32(benchmark::State& AState) {
  const TPixelImage image = Picture(static_cast<int>(AState.range(0)));
  const std::string path = TempPath();
  std::string error;
  for (auto _ : AState)
    if (!WriteBmp32(path, image, error)) AState.SkipWithError(error.c_str());
  // Removed after the loop, so the deletion is not timed; each iteration replaces the same file.
  std::filesystem::remove(path);
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations()) * image.Pixels.size() * 4);
}

// Must match BM_WriteBmp32 in all but the writer, or the ratio would compare more than the
// writers.
void BM_WriteBmpByteByByte(benchmark::State& AState) {
  const TPixelImage image = Picture(static_cast<int>(AState.range(0)));
  const std::string path = TempPath();
  std::string error;
  for (auto _ : AState)
    if (!WriteByteByByte(path, image, error)) AState.SkipWithError(error.c_str());
  std::filesystem::remove(path);
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations()) * image.Pixels.size() * 4);
}

void BM_ReadBmp(benchmark::State& AState) {
  const TPixelImage image = Picture(static_cast<int>(AState.range(0)));
  const std::string path = TempPath();
  std::string error;
  // Written once before the loop, so only reading is timed.
  WriteBmp32(path, image, error);
  for (auto _ : AState) benchmark::DoNotOptimize(ReadBmp(path));
  std::filesystem::remove(path);
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations()) * image.Pixels.size() * 4);
}

// The same rows under a plain 40-byte header, which only the general decoder reads.
void BM_ReadBmpThroughDecoder(benchmark::State& AState) {
  const TPixelImage image = Picture(static_cast<int>(AState.range(0)));
  const std::string path = TempPath();
  std::string error;
  WriteBmp32(path, image, error);
  std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
  {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f || std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) AState.SkipWithError("cannot read back");
    if (f) std::fclose(f);
  }
  // The short form needs 14 + 40 = 54 bytes before the pixels: for a side of 500, 1,000,122 bytes
  // become 1,000,054.
  std::vector<std::uint8_t> plain(54 + bytes.size() - 122);
  // Width, height and bit depth lie within the first 54 bytes and carry over unchanged; only
  // fields that depend on the header's form are patched below.
  std::copy_n(bytes.begin(), 54, plain.begin());
  std::copy(bytes.begin() + 122, bytes.end(), plain.begin() + 54);
  auto put32 = [&](std::size_t AAt, std::uint32_t AValue) {
    for (int b = 0; b < 4; ++b) plain[AAt + b] = static_cast<std::uint8_t>(AValue >> (8 * b));
  };
  // File size, pixel offset, info header size and compression, in that order. Zero compression
  // means plain pixels, with no colour masks expected after the header.
  put32(2, static_cast<std::uint32_t>(54 + bytes.size() - 122));
  put32(10, 54);
  put32(14, 40);
  put32(30, 0);
  // Replaces the file under the same path, so the loop below reads the short-header form.
  WriteFileAtomically(path, plain, error);
  for (auto _ : AState) benchmark::DoNotOptimize(ReadBmp(path));
  std::filesystem::remove(path);
  AState.SetBytesProcessed(static_cast<std::int64_t>(AState.iterations()) * image.Pixels.size() * 4);
}

// Each Arg becomes part of the name, as in BM_WriteBmp32/500, which main relies on. All four share
// a unit so that their times can be divided.
BENCHMARK(BM_WriteBmp32)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteBmpByteByByte)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBmp)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBmpThroughDecoder)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The slower way is expected first: 30 ms against 10 ms prints 3.00.
  return RunWithRatios(argc, argv, {{"BM_WriteBmpByteByByte/500", "BM_WriteBmp32/500"},
                                    {"BM_WriteBmpByteByByte/2000", "BM_WriteBmp32/2000"},
                                    {"BM_ReadBmpThroughDecoder/500", "BM_ReadBmp/500"},
                                    {"BM_ReadBmpThroughDecoder/2000", "BM_ReadBmp/2000"}});
}
