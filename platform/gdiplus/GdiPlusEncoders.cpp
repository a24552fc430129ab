// The image encoders and TGPImage::Save.
#include <array>

#include "rtl/BmpCodec.h"
#include "gdiplus/GdiPlusInternal.h"

namespace zo {

namespace {

// Offers a BMP and a PNG encoder and saves images with them. The table holds what callers may see
// of an encoder next to the kind that picks its writer. GetImageEncodersSize tells the caller how
// much room GetImageEncoders needs, and GetEncoderClsid uses the two to turn a MIME type into a
// CLSID. TGPImage::Save looks that CLSID up in the table and passes the cairo surface to the BMP
// or PNG writer.
enum class TEncoderKind { Bmp, Png };

struct TEncoder {
  ImageCodecInfo Info;
  TEncoderKind Kind;
};

constexpr std::uint32_t EncoderFlags =
    ImageCodecFlagsEncoder | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin;

// The CLSIDs and format IDs are the well-known ones of the built-in encoders.
const std::array<TEncoder, 2> Encoders = {{
    {{{0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
      {0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
      "Built-in BMP Codec", nullptr, "BMP", "*.BMP;*.DIB;*.RLE", "image/bmp", EncoderFlags, 1},
     TEncoderKind::Bmp},
    {{{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
      {0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}},
      "Built-in PNG Codec", nullptr, "PNG", "*.PNG", "image/png", EncoderFlags, 1},
     TEncoderKind::Png},
}};

}  // namespace

// Copies the surface row by row into a packed pixel array, since surface rows may be padded, and
// turns cairo's premultiplied colours into straight ones on the way.
Status SaveSurfaceAsBmp(cairo_surface_t* surface, const std::string& fileName, std::string& error) {
  TPixelImage image;
  image.Width = cairo_image_surface_get_width(surface);
  image.Height = cairo_image_surface_get_height(surface);
  try {
    image.Pixels.resize(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height));
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return OutOfMemory;
  }
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);
  for (int y = 0; y < image.Height; ++y) {
    const std::uint32_t* src = SurfacePixel(surface, 0, y);
    std::uint32_t* dst = image.Pixels.data() + static_cast<std::size_t>(y) * image.Width;
    for (int x = 0; x < image.Width; ++x) dst[x] = Unpremultiply(src[x]);
  }
  return WriteBmp32(fileName, image, error) ? Ok : Win32Error;
}

namespace {

// Called by cairo for each chunk of PNG output. An exception must not pass through cairo's C code,
// so a failed allocation is returned as a status, which makes cairo_surface_write_to_png_stream
// fail with it.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(closure);
  try {
    bytes->insert(bytes->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

// The whole PNG is built in memory first, so when encoding fails nothing has been written to
// fileName.
Status SaveSurfaceAsPng(cairo_surface_t* surface, const std::string& fileName, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (Status status = StatusFromCairo(cairo_surface_write_to_png_stream(surface, AppendBytes, &bytes));
      status != Ok) {
    error = "the PNG encoder failed";
    return status;
  }
  return WriteFileAtomically(fileName, bytes, error) ? Ok : Win32Error;
}

Status GetImageEncodersSize(UINT& numEncoders, UINT& size) {
  numEncoders = static_cast<UINT>(Encoders.size());
  size = static_cast<UINT>(Encoders.size() * sizeof(ImageCodecInfo));
  return Ok;
}

Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders) {
  // The count must match exactly, while size may exceed what is needed.
  if (!encoders || numEncoders != Encoders.size()) return InvalidParameter;
  if (size < Encoders.size() * sizeof(ImageCodecInfo)) return InsufficientBuffer;
  for (std::size_t i = 0; i < Encoders.size(); ++i) encoders[i] = Encoders[i].Info;
  return Ok;
}

// Returns the encoder's table index, 1 for "image/png", or -1 with clsid untouched. The comparison
// is case-sensitive.
int GetEncoderClsid(const std::string& mimeType, CLSID& clsid) {
  UINT count = 0, size = 0;
  if (GetImageEncodersSize(count, size) != Ok || size == 0) return -1;
  std::vector<ImageCodecInfo> infos(count);
  if (GetImageEncoders(count, size, infos.data()) != Ok) return -1;
  for (UINT i = 0; i < count; ++i) {
    if (infos[i].MimeType && mimeType == infos[i].MimeType) {
      clsid = infos[i].Clsid;
      return static_cast<int>(i);
    }
  }
  return -1;
}

Status TGPImage::Save(const std::string& fileName, const CLSID& encoder, const void* encoderParams) {
  if (Status status = Usable(); status != Ok) return status;
  if (fileName.empty()) return InvalidParameter;
  if (encoderParams) return NotImplemented;
  std::string error;
  for (const TEncoder& candidate : Encoders) {
    if (candidate.Info.Clsid == encoder)
      return candidate.Kind == TEncoderKind::Bmp ? SaveSurfaceAsBmp(FData->Surface, fileName, error)
                                                 : SaveSurfaceAsPng(FData->Surface, fileName, error);
  }
  return InvalidParameter;
}

}  // namespace zo
