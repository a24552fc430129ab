// One opaque colour's image as coverage runs per row, and compositing them straight into an
// ARGB32 surface with the rounding pixman's OVER uses, so the result equals drawing the image.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gdiplus/GdiPlusInternal.h"

namespace zo {

namespace {

// Each byte of the two channels in 0x00FF00FF times a / 255, rounded as pixman rounds.
[[gnu::always_inline]] inline std::uint32_t MulChannelPair(std::uint32_t AValue, std::uint32_t AFactor) {
  std::uint32_t t = (AValue & 0x00FF00FF) * AFactor + 0x00800080;
  return ((t + ((t >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
}

// Two channels added, each saturating at 255.
[[gnu::always_inline]] inline std::uint32_t AddChannelPair(std::uint32_t A, std::uint32_t B) {
  std::uint32_t t = A + B;
  t |= 0x01000100 - ((t >> 8) & 0x00FF00FF);
  return t & 0x00FF00FF;
}

// Each of the four channels times a / 255.
[[gnu::always_inline]] inline std::uint32_t MulPixel(std::uint32_t APixel, std::uint32_t AFactor) {
  return MulChannelPair(APixel, AFactor) | MulChannelPair(APixel >> 8, AFactor) << 8;
}

// A premultiplied pixel over another: the source plus the destination times 255 - its alpha.
[[gnu::always_inline]] inline std::uint32_t Over(std::uint32_t ASource, std::uint32_t ADest) {
  const std::uint32_t rest = 255 - (ASource >> 24);
  return AddChannelPair(ASource & 0x00FF00FF, MulChannelPair(ADest, rest)) |
         AddChannelPair((ASource >> 8) & 0x00FF00FF, MulChannelPair(ADest >> 8, rest)) << 8;
}

// Whether the 16 pixels from APixels on are all transparent, read as eight 64-bit words.
[[gnu::always_inline]] inline bool SixteenClear(const std::uint32_t* APixels) {
  std::uint64_t words[8];
  std::memcpy(words, APixels, sizeof words);
  std::uint64_t any = 0;
  for (std::uint64_t w : words) any |= w;
  return any == 0;
}

// The first pixel of a row with colour (AWidth when there is none) and the one after its last;
// transparent stretches are passed sixteen pixels at a time.
Integer FirstInk(const std::uint32_t* ARow, Integer AWidth) {
  Integer x = 0;
  while (x + 16 <= AWidth && SixteenClear(ARow + x)) x += 16;
  while (x < AWidth && ARow[x] == 0) ++x;
  return x;
}

Integer EndOfInk(const std::uint32_t* ARow, Integer AWidth) {
  Integer x = AWidth;
  while (x >= 16 && SixteenClear(ARow + x - 16)) x -= 16;
  while (x > 0 && ARow[x - 1] == 0) --x;
  return x;
}

}  // namespace

bool TGPSpanMask::Assign(const TGPBitmap& image, ARGB color) {
  cairo_surface_t* surface = GPImageSurface(&image);
  if (!surface) {
    Clear();
    return false;
  }
  return Assign(image, color,
                TGPRect(0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)));
}

bool TGPSpanMask::Assign(const TGPBitmap& image, ARGB color, const TGPRect& area) {
  TGPRect ink;
  return Scan(image, color, area, false, ink);
}

bool TGPSpanMask::AssignInk(const TGPBitmap& image, ARGB color, TGPRect& ink) {
  ink = {};
  cairo_surface_t* surface = GPImageSurface(&image);
  if (!surface) {
    Clear();
    return false;
  }
  const TGPRect all(0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  return Scan(image, color, all, true, ink);
}

// One pass over the rows finds each row's run and whether its pixels are the colour times their
// alpha; ATrim keeps only the rows and columns of the coloured box, returned in AInk.
bool TGPSpanMask::Scan(const TGPBitmap& image, ARGB color, const TGPRect& area, bool ATrim, TGPRect& AInk) {
  Clear();
  cairo_surface_t* surface = GPImageSurface(&image);
  if (!surface || GPImageDataOf(image)->Locked) return false;
  const Integer w = area.Width, h = area.Height;
  if (!SizeSupported(w, h) || area.X < 0 || area.Y < 0 ||
      std::int64_t{area.X} + w > cairo_image_surface_get_width(surface) ||
      std::int64_t{area.Y} + h > cairo_image_surface_get_height(surface))
    return false;
  const std::uint32_t opaque = color | 0xFF000000u;
  cairo_surface_flush(surface);

  std::vector<TRun> runs(static_cast<std::size_t>(h));
  Integer top = h, bottom = 0, left = w, right = 0;
  for (Integer y = 0; y < h; ++y) {
    const std::uint32_t* row = SurfacePixel(surface, area.X, area.Y + y);
    const Integer first = FirstInk(row, w);
    if (first == w) {
      runs[y] = {0, 0};
      continue;
    }
    const Integer end = EndOfInk(row, w);
    bool coverage = true;
    for (Integer x = first; x < end && coverage; ++x) {
      const std::uint32_t p = row[x], a = p >> 24;
      coverage = p == 0 || p == (a == 255 ? opaque : MulPixel(opaque, a));
    }
    const auto count = static_cast<std::uint16_t>(end - first);
    runs[y] = {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(coverage ? count : count | PixelRow)};
    top = std::min(top, y);
    bottom = y + 1;
    left = std::min(left, first);
    right = std::max(right, end);
  }
  TGPRect box = area;
  if (ATrim) {
    if (top >= bottom) return true;
    box = TGPRect(area.X + left, area.Y + top, right - left, bottom - top);
    AInk = box;
  } else {
    top = 0, bottom = h, left = 0;
  }

  std::size_t bytes = 0;
  for (Integer y = top; y < bottom; ++y) {
    TRun& run = runs[y];
    if (run.Count) run.Left = static_cast<std::uint16_t>(run.Left - left);
    bytes += run.Count & PixelRow ? std::size_t{4} * (run.Count & ~PixelRow) : run.Count;
  }
  const auto height = static_cast<std::size_t>(bottom - top);
  const std::size_t tableBytes = height * sizeof(TRun);
  FData = std::make_unique_for_overwrite<std::uint8_t[]>(tableBytes + bytes);
  std::memcpy(FData.get(), runs.data() + top, tableBytes);
  std::uint8_t* out = FData.get() + tableBytes;
  for (Integer y = top; y < bottom; ++y) {
    const TRun run = runs[y];
    const Integer count = run.Count & ~PixelRow;
    const std::uint32_t* row = SurfacePixel(surface, box.X + run.Left, area.Y + y);
    if (run.Count & PixelRow) {
      std::memcpy(out, row, std::size_t{4} * count);
      out += std::size_t{4} * count;
    } else {
      for (Integer i = 0; i < count; ++i) *out++ = static_cast<std::uint8_t>(row[i] >> 24);
    }
  }
  FWidth = box.Width;
  FHeight = box.Height;
  FColor = opaque;
  FByteSize = tableBytes + bytes;
  return true;
}

void TGPSpanMask::Clear() {
  FData.reset();
  FWidth = FHeight = 0;
  FColor = 0;
  FByteSize = 0;
}

Integer TGPSpanMask::GetPixelRowCount() const {
  Integer rows = 0;
  for (Integer y = 0; y < (FData ? FHeight : 0); ++y) rows += (Runs()[y].Count & PixelRow) != 0;
  return rows;
}

// Composited straight into the target's pixels, which every graphics object here draws on as an
// untransformed ARGB32 image.
Status TGPGraphics::DrawSpanMask(const TGPSpanMask* mask, Integer x, Integer y) {
  if (Status status = Usable(); status != Ok) return status;
  if (!mask) return InvalidParameter;
  if (mask->IsEmpty()) return Ok;
  cairo_t* cr = FData->Context;
  cairo_surface_t* target = cairo_get_target(cr);
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double offsetX = 0, offsetY = 0;
  cairo_surface_get_device_offset(target, &offsetX, &offsetY);
  const bool direct = cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
                      cairo_image_surface_get_format(target) == CAIRO_FORMAT_ARGB32 && offsetX == 0 && offsetY == 0 &&
                      m.xx == 1 && m.yy == 1 && m.xy == 0 && m.yx == 0 && m.x0 == FData->OriginX &&
                      m.y0 == FData->OriginY;
  const std::uint32_t color = mask->FColor;
  const TGPSpanMask::TRun* runs = mask->Runs();
  const std::uint8_t* data = mask->RowData();
  auto rowBytes = [](TGPSpanMask::TRun ARun) {
    return ARun.Count & TGPSpanMask::PixelRow ? std::size_t{4} * (ARun.Count & ~TGPSpanMask::PixelRow) : ARun.Count;
  };

  if (!direct) return NotImplemented;

  const long long sw = cairo_image_surface_get_width(target), sh = cairo_image_surface_get_height(target);
  const long long ox = static_cast<long long>(x) + FData->OriginX, oy = static_cast<long long>(y) + FData->OriginY;
  const long long clipLeft = std::max<long long>(FData->Clip.Left, 0);
  const long long clipRight = std::min<long long>(FData->Clip.Right, sw);
  const long long top = std::max<long long>({FData->Clip.Top, 0, oy});
  const long long bottom = std::min<long long>({FData->Clip.Bottom, sh, oy + mask->FHeight});
  if (top >= bottom || clipLeft >= clipRight) return Ok;
  cairo_surface_flush(target);
  for (long long row = oy; row < top; ++row) data += rowBytes(runs[row - oy]);
  long long dirtyLeft = clipRight, dirtyRight = clipLeft;
  for (long long row = top; row < bottom; ++row) {
    const TGPSpanMask::TRun run = runs[row - oy];
    // The rows of a thin shape lie a whole stride apart: fetch a few rows ahead.
    if (row + 3 < bottom) {
      const long long ahead = std::clamp<long long>(ox + runs[row + 3 - oy].Left, clipLeft, clipRight - 1);
      __builtin_prefetch(SurfacePixel(target, static_cast<int>(ahead), static_cast<int>(row + 3)), 1);
    }
    const bool pixels = run.Count & TGPSpanMask::PixelRow;
    const long long left = ox + run.Left, count = run.Count & ~TGPSpanMask::PixelRow;
    const long long from = std::max(left, clipLeft), to = std::min(left + count, clipRight);
    if (from < to) {
      dirtyLeft = std::min(dirtyLeft, from);
      dirtyRight = std::max(dirtyRight, to);
      std::uint32_t* pixel = SurfacePixel(target, static_cast<int>(from), static_cast<int>(row));
      if (pixels) {
        const std::uint8_t* source = data + 4 * (from - left);
        for (long long i = from; i < to; ++i, ++pixel, source += 4) {
          std::uint32_t s;
          std::memcpy(&s, source, 4);
          if (s == 0) continue;
          *pixel = s >> 24 == 255 ? s : Over(s, *pixel);
        }
      } else {
        const std::uint8_t* c = data + (from - left);
        for (long long i = from; i < to; ++i, ++pixel, ++c) {
          if (*c == 0) continue;
          *pixel = *c == 255 ? color : Over(MulPixel(color, *c), *pixel);
        }
      }
    }
    data += rowBytes(run);
  }
  if (dirtyLeft < dirtyRight)
    cairo_surface_mark_dirty_rectangle(target, static_cast<int>(dirtyLeft), static_cast<int>(top),
                                       static_cast<int>(dirtyRight - dirtyLeft), static_cast<int>(bottom - top));
  return Ok;
}

}  // namespace zo
