// Images and bitmaps: creation, copies, locking, conversion to a bitmap handle.
#include <atomic>
#include <cstring>

#include "rtl/GdiObjects.h"
#include "gdiplus/GdiPlusInternal.h"

namespace zo {

// Holds images as cairo ARGB32 surfaces with premultiplied colours, and creates, copies, locks and
// reads them. NewImageSurface checks the size and makes the surface, and on failure returns null
// with the reason in status. LockBits turns a rectangle into straight colours in place and hands
// out a pointer to it; UnlockBits turns it back. In between, Locked makes Usable return
// ObjectBusy, which keeps the copying and reading methods off half-converted pixels. The lock
// state lives in TGPImageData, which is shared, so a TGPGraphics on the image sees it too.
cairo_surface_t* NewImageSurface(long long width, long long height, Status& status) {
  if (!IsSaneBitmapSize(width, height)) {
    status = InvalidParameter;
    return nullptr;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(width),
                                                        static_cast<int>(height));
  status = StatusFromCairo(cairo_surface_status(surface));
  if (status != Ok) {
    cairo_surface_destroy(surface);
    return nullptr;
  }
  return surface;
}

const std::shared_ptr<TGPImageData>& GPImageDataOf(const TGPImage& image) { return image.FData; }

// Keeps the rule that status Ok means a surface exists and any other status means no data; Usable,
// GetWidth and GetHeight rely on it to use FData unchecked.
TGPImage::TGPImage(std::shared_ptr<TGPImageData> AData, Status AStatus)
    : FData(std::move(AData)), FStatus(AStatus) {
  if (FStatus == Ok && (!FData || !FData->Surface)) FStatus = GenericError;
  if (FStatus != Ok) FData.reset();
}

TGPImage::~TGPImage() = default;

Status TGPImage::Usable() const {
  if (FStatus != Ok) return FStatus;
  return FData->Locked ? ObjectBusy : Ok;
}

UINT TGPImage::GetWidth() const {
  return FStatus == Ok ? static_cast<UINT>(cairo_image_surface_get_width(FData->Surface)) : 0;
}

UINT TGPImage::GetHeight() const {
  return FStatus == Ok ? static_cast<UINT>(cairo_image_surface_get_height(FData->Surface)) : 0;
}

// Returns a new object even on failure, with the reason in its status, so the caller tests
// GetLastStatus rather than null and owns the result.
TGPImage* TGPImage::Clone() const {
  if (Status status = Usable(); status != Ok) return new TGPBitmap(nullptr, status);
  Status status = Ok;
  auto data = std::make_shared<TGPImageData>();
  data->Surface = NewImageSurface(GetWidth(), GetHeight(), status);
  if (status != Ok) return new TGPBitmap(nullptr, status);
  cairo_surface_flush(FData->Surface);
  cairo_surface_flush(data->Surface);
  // Both surfaces have the same format and width, so the same stride, and one memcpy moves all
  // rows with their padding.
  const int stride = cairo_image_surface_get_stride(FData->Surface);
  std::memcpy(cairo_image_surface_get_data(data->Surface), cairo_image_surface_get_data(FData->Surface),
              static_cast<std::size_t>(stride) * GetHeight());
  cairo_surface_mark_dirty(data->Surface);
  return new TGPBitmap(std::move(data), Ok);
}

namespace {

std::shared_ptr<TGPImageData> NewBitmapData(Integer width, Integer height, PixelFormat format,
                                            Status& status) {
  if (format != PixelFormat32bppARGB) {
    status = InvalidParameter;
    return nullptr;
  }
  auto data = std::make_shared<TGPImageData>();
  data->Surface = NewImageSurface(width, height, status);
  return status == Ok ? data : nullptr;
}

// Numbers start at 1, so the 0 that UnlockBits leaves in Reserved matches no lock.
std::uintptr_t NextLockId() {
  static std::atomic<std::uintptr_t> counter{0};
  return ++counter;
}

}  // namespace

TGPBitmap::TGPBitmap(std::shared_ptr<TGPImageData> AData, Status AStatus)
    : TGPImage(std::move(AData), AStatus) {}

// The base starts as failed because there is no data yet; NewBitmapData then sets FStatus to the
// real outcome on each of its paths.
TGPBitmap::TGPBitmap(Integer width, Integer height, PixelFormat format) : TGPImage(nullptr, GenericError) {
  FData = NewBitmapData(width, height, format, FStatus);
}

namespace {

// Opaque and all-zero pixels are the same premultiplied and straight; the rest is converted.
bool NeedsConversion(std::uint32_t APixel) { return APixel - 1u < 0xFEFFFFFFu; }

// Converts columns [AFirst, ALast) of a row in place; returns the span actually converted. Runs
// of eight pixels are first tested together, which the compiler vectorises: most pixels of a
// line's bitmap are transparent or opaque.
template <typename TConvert>
std::pair<Integer, Integer> ConvertRow(std::uint32_t* ARow, Integer AFirst, Integer ALast, TConvert AConvert) {
  constexpr Integer Block = 8;
  // An inside-out span means nothing was converted: for a row of 20 the result is {20, 0}, and the
  // loop in a later call with it never runs.
  Integer first = ALast, last = AFirst;
  for (Integer x = AFirst; x < ALast; x += Block) {
    const Integer end = std::min(ALast, x + Block);
    if (end - x == Block) {
      bool any = false;
      // The subtraction in NeedsConversion wraps: 0 becomes 0xFFFFFFFF and 0xFF000000 becomes
      // 0xFEFFFFFF, neither of them below the limit, while 0x80404040 is.
      for (Integer k = 0; k < Block; ++k) any |= NeedsConversion(ARow[x + k]);
      if (!any) continue;
    }
    for (Integer k = x; k < end; ++k) {
      if (!NeedsConversion(ARow[k])) continue;
      ARow[k] = AConvert(ARow[k]);
      first = std::min(first, k);
      // The span may include untouched pixels between converted ones; they are opaque or zero, so
      // converting the span back skips them.
      last = k + 1;
    }
  }
  return {first, last};
}

}  // namespace

// Hands out the surface's own memory, not a copy, so one lock at a time is allowed and data stays
// usable only until UnlockBits.
Status TGPBitmap::LockBits(const TGPRect& rect, UINT flags, PixelFormat format, TBitmapData& data) {
  if (FStatus != Ok) return FStatus;
  if (FData->Locked) return WrongState;
  const long long width = GetWidth(), height = GetHeight();
  if (rect.Width <= 0 || rect.Height <= 0 || rect.X < 0 || rect.Y < 0 ||
      rect.X + static_cast<long long>(rect.Width) > width ||
      rect.Y + static_cast<long long>(rect.Height) > height)
    return InvalidParameter;
  if (flags == 0 || (flags & ~UINT{ImageLockModeRead | ImageLockModeWrite}) != 0) return InvalidParameter;
  if (format != PixelFormat32bppARGB) return InvalidParameter;
  try {
    // Allocated before a pixel is converted, so running out of memory leaves the bitmap unlocked
    // and unchanged.
    FData->LockSpans.resize(static_cast<std::size_t>(rect.Height));
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  }

  cairo_surface_flush(FData->Surface);
  for (Integer y = 0; y < rect.Height; ++y)
    FData->LockSpans[y] = ConvertRow(SurfacePixel(FData->Surface, rect.X, rect.Y + y), 0, rect.Width, Unpremultiply);
  FData->Locked = true;
  FData->LockRect = rect;
  FData->LockFlags = flags;
  FData->LockId = NextLockId();

  data.Width = static_cast<UINT>(rect.Width);
  data.Height = static_cast<UINT>(rect.Height);
  // The stride is that of the whole surface, so a caller must step by it and not by rect.Width *
  // 4.
  data.Stride = cairo_image_surface_get_stride(FData->Surface);
  data.PixelFormat = format;
  data.Scan0 = SurfacePixel(FData->Surface, rect.X, rect.Y);
  data.Reserved = FData->LockId;
  return Ok;
}

Status TGPBitmap::UnlockBits(TBitmapData& data) {
  if (FStatus != Ok) return FStatus;
  if (!FData->Locked) return WrongState;
  // Only the holder of the current lock may end it; a wrong id leaves the bitmap locked.
  if (data.Reserved != FData->LockId) return InvalidParameter;
  const TGPRect& rect = FData->LockRect;
  // After a write lock every pixel may have changed (Premultiply also clears colour left in
  // transparent ones); after a read lock only what LockBits converted goes back.
  const bool written = FData->LockFlags & ImageLockModeWrite;
  for (Integer y = 0; y < rect.Height; ++y) {
    const auto [first, last] = written ? std::pair<Integer, Integer>{0, rect.Width} : FData->LockSpans[y];
    ConvertRow(SurfacePixel(FData->Surface, rect.X, rect.Y + y), first, last, Premultiply);
  }
  cairo_surface_mark_dirty_rectangle(FData->Surface, rect.X, rect.Y, rect.Width, rect.Height);
  FData->Locked = false;
  FData->LockSpans = {};
  data.Scan0 = nullptr;
  data.Reserved = 0;
  return Ok;
}

// Composes the image over background into a new surface. On success the caller owns out, on
// failure it is null.
Status TGPBitmap::GetHBITMAP(ARGB background, HBITMAP& out) const {
  out = nullptr;
  if (Status status = Usable(); status != Ok) return status;
  Status status = Ok;
  cairo_surface_t* surface = NewImageSurface(GetWidth(), GetHeight(), status);
  if (status != Ok) return status;
  cairo_t* cr = cairo_create(surface);
  if (background != 0) {
    cairo_set_source_rgba(cr, ((background >> 16) & 255) / 255.0, ((background >> 8) & 255) / 255.0,
                          (background & 255) / 255.0, (background >> 24) / 255.0);
    // Replaces the pixels outright, so the background's own alpha is kept: 0x80FF0000 gives full
    // red at 128/255.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  cairo_set_source_surface(cr, FData->Surface, 0, 0);
  cairo_paint(cr);
  status = StatusFromCairo(cairo_status(cr));
  // The context holds its own reference to surface; after this the one from NewImageSurface is
  // left, to pass to the handle or drop.
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (status != Ok) {
    cairo_surface_destroy(surface);
    return status;
  }
  out = new BitmapHandle;
  out->Surface = surface;
  return Ok;
}

Status TGPBitmap::GetPixel(Integer x, Integer y, ARGB& color) const {
  if (Status status = Usable(); status != Ok) return status;
  if (x < 0 || y < 0 || static_cast<UINT>(x) >= GetWidth() || static_cast<UINT>(y) >= GetHeight())
    return InvalidParameter;
  cairo_surface_flush(FData->Surface);
  color = Unpremultiply(*SurfacePixel(FData->Surface, x, y));
  return Ok;
}

// ---- opaque bounds --------------------------------------------------------------------------

bool TGPBitmap::SizeSupported(long long width, long long height) {
  // cairo refuses image surfaces with a longer side.
  constexpr long long CairoMaxSide = 32767;
  return IsSaneBitmapSize(width, height) && width <= CairoMaxSide && height <= CairoMaxSide;
}

namespace {

// Whether any pixel of [AFrom, ATo) in the row has alpha; two pixels at a time where it can.
bool RowHasAlpha(const std::uint8_t* ARow, int AFrom, int ATo) {
  constexpr std::uint64_t Alphas = 0xFF000000FF000000ull;  // bytes B, G, R, A per pixel
  int x = AFrom;
  for (; x + 2 <= ATo; x += 2) {
    std::uint64_t pair;
    // Copied out because a pair of pixels need not lie on an 8-byte boundary.
    std::memcpy(&pair, ARow + static_cast<std::ptrdiff_t>(x) * 4, sizeof pair);
    if (pair & Alphas) return true;
  }
  return x < ATo && ARow[static_cast<std::ptrdiff_t>(x) * 4 + 3] != 0;
}

}  // namespace

// Premultiplied or not, the alpha byte is the same, so the surface is read as it is. The top and
// bottom rows are found first; each row between then only needs scanning up to the leftmost and
// rightmost columns found so far.
Status TGPBitmap::GetOpaqueBounds(TGPRect& bounds, const TGPRect* within) const {
  bounds = {};
  if (Status status = Usable(); status != Ok) return status;
  cairo_surface_t* surface = FData->Surface;
  const TGPRect area = within ? *within
                              : TGPRect(0, 0, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface));
  if (area.X < 0 || area.Y < 0 || area.Width < 0 || area.Height < 0 ||
      static_cast<long long>(area.X) + area.Width > cairo_image_surface_get_width(surface) ||
      static_cast<long long>(area.Y) + area.Height > cairo_image_surface_get_height(surface))
    return InvalidParameter;
  cairo_surface_flush(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  const std::uint8_t* data = cairo_image_surface_get_data(surface);
  auto row = [&](int y) { return data + static_cast<std::ptrdiff_t>(y) * stride; };
  auto alpha = [&](int x, int y) { return row(y)[static_cast<std::ptrdiff_t>(x) * 4 + 3] != 0; };
  const int x0 = area.X, x1 = area.X + area.Width, y0 = area.Y, y1 = area.Y + area.Height;

  int top = y0;
  while (top < y1 && !RowHasAlpha(row(top), x0, x1)) ++top;
  if (top == y1) return Ok;
  // Needs no lower bound: row top has alpha, so the search stops there at the latest.
  int bottom = y1 - 1;
  while (!RowHasAlpha(row(bottom), x0, x1)) --bottom;
  // Start inside out, so row top sets both. In columns 0 to 9 with alpha at 4 and 5 it gives left
  // = 4 and right = 6, and the next row is only scanned in 0 to 3 and 9 down to 6.
  int left = x1, right = x0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = x0; x < left; ++x)
      if (alpha(x, y)) {
        left = x;
        break;
      }
    for (int x = x1 - 1; x >= right; --x)
      if (alpha(x, y)) {
        right = x + 1;
        break;
      }
  }
  bounds = TGPRect(left, top, right - left, bottom + 1 - top);
  return Ok;
}

}  // namespace zo
