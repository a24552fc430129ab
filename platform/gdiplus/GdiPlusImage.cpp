// Images and bitmaps: creation, copies, locking, conversion to a bitmap handle.
#include <atomic>
#include <cstring>

#include "gdiplus/GdiPlusInternal.h"
#include "rtl/GdiObjects.h"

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

TGPImage* TGPImage::Clone() const {
  if (Status status = Usable(); status != Ok) return new TGPBitmap(nullptr, status);
  Status status = Ok;
  auto data = std::make_shared<TGPImageData>();
  data->Surface = NewImageSurface(GetWidth(), GetHeight(), status);
  if (status != Ok) return new TGPBitmap(nullptr, status);
  cairo_surface_flush(FData->Surface);
  cairo_surface_flush(data->Surface);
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

std::uintptr_t NextLockId() {
  static std::atomic<std::uintptr_t> counter{0};
  return ++counter;
}

}  // namespace

TGPBitmap::TGPBitmap(std::shared_ptr<TGPImageData> AData, Status AStatus)
    : TGPImage(std::move(AData), AStatus) {}

TGPBitmap::TGPBitmap(Integer width, Integer height, PixelFormat format) : TGPImage(nullptr, Ok) {
  FData = NewBitmapData(width, height, format, FStatus);
}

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

  auto& buffer = FData->LockBuffer;
  try {
    buffer.resize(static_cast<std::size_t>(rect.Width) * static_cast<std::size_t>(rect.Height));
  } catch (const std::bad_alloc&) {
    buffer = {};
    return OutOfMemory;
  }
  // Write-only locks get the current pixels too: nothing is lost if the caller skips some.
  cairo_surface_flush(FData->Surface);
  for (Integer y = 0; y < rect.Height; ++y) {
    const std::uint32_t* src = SurfacePixel(FData->Surface, rect.X, rect.Y + y);
    std::uint32_t* dst = buffer.data() + static_cast<std::size_t>(y) * rect.Width;
    for (Integer x = 0; x < rect.Width; ++x) dst[x] = Unpremultiply(src[x]);
  }
  FData->Locked = true;
  FData->LockRect = rect;
  FData->LockFlags = flags;
  FData->LockId = NextLockId();

  data.Width = static_cast<UINT>(rect.Width);
  data.Height = static_cast<UINT>(rect.Height);
  data.Stride = rect.Width * 4;
  data.PixelFormat = format;
  data.Scan0 = buffer.data();
  data.Reserved = FData->LockId;
  return Ok;
}

Status TGPBitmap::UnlockBits(TBitmapData& data) {
  if (FStatus != Ok) return FStatus;
  if (!FData->Locked) return WrongState;
  if (data.Reserved != FData->LockId) return InvalidParameter;
  const TGPRect& rect = FData->LockRect;
  if (FData->LockFlags & ImageLockModeWrite) {
    cairo_surface_flush(FData->Surface);
    for (Integer y = 0; y < rect.Height; ++y) {
      const std::uint32_t* src = FData->LockBuffer.data() + static_cast<std::size_t>(y) * rect.Width;
      std::uint32_t* dst = SurfacePixel(FData->Surface, rect.X, rect.Y + y);
      for (Integer x = 0; x < rect.Width; ++x) dst[x] = Premultiply(src[x]);
    }
    cairo_surface_mark_dirty_rectangle(FData->Surface, rect.X, rect.Y, rect.Width, rect.Height);
  }
  FData->Locked = false;
  FData->LockBuffer = {};
  data.Scan0 = nullptr;
  data.Reserved = 0;
  return Ok;
}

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
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  }
  cairo_set_source_surface(cr, FData->Surface, 0, 0);
  cairo_paint(cr);
  status = StatusFromCairo(cairo_status(cr));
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
