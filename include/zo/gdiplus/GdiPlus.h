#pragma once
// GDI+-style drawing objects over Cairo: images and bitmaps, graphics, pens with arrow caps,
// paths, regions and the image encoders. Every operation returns a Status; nothing throws, and
// no size, however absurd, aborts: an object that could not be made reports it through
// GetLastStatus, and every operation on it or with it fails and draws nothing.
//
// Geometry: integer coordinates are pixel centres, so a 3-pixel pen along y = 3 covers rows 2 to
// 4 exactly. Images are placed by their top-left pixel: DrawImage(image, x, y) puts the image's
// pixel (0, 0) on pixel (x, y).
#include <zo/rtl/HostMacrosBegin.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <zo/rtl/Types.h>
#include <zo/rtl/Windows.h>

namespace zo {

/// What a drawing operation reports; Ok is success. Xlib defines Status as a macro: a host that
/// includes Xlib writes TStatus.
enum Status {
  Ok = 0,
  GenericError,
  InvalidParameter,
  OutOfMemory,
  ObjectBusy,
  InsufficientBuffer,
  NotImplemented,
  Win32Error,
  WrongState,
  Aborted,
  FileNotFound,
  ValueOverflow,
  AccessDenied,
  UnknownImageFormat,
  FontFamilyNotFound,
  FontStyleNotFound,
  NotTrueTypeFont,
  UnsupportedGdiplusVersion,
  GdiplusNotInitialized
};
/// Status under a name no window system's macro takes.
using TStatus = Status;

using PixelFormat = int;
/// 32 bits a pixel with alpha: the only format bitmaps and locks take.
constexpr PixelFormat PixelFormat32bppARGB = 0x26200A;  // the only format bitmaps and locks take

/// Whether strokes are anti-aliased; see TGPGraphics::SetSmoothingMode.
enum SmoothingMode {
  SmoothingModeInvalid = -1,
  SmoothingModeDefault = 0,
  SmoothingModeHighSpeed,
  SmoothingModeHighQuality,
  SmoothingModeNone,
  SmoothingModeAntiAlias
};
enum FillMode { FillModeAlternate, FillModeWinding };
enum Unit { UnitWorld, UnitDisplay, UnitPixel };
enum ImageLockMode { ImageLockModeRead = 1, ImageLockModeWrite = 2 };

/// An integer rectangle by its top-left corner and size.
struct TGPRect {
  Integer X = 0;
  Integer Y = 0;
  Integer Width = 0;
  Integer Height = 0;
  TGPRect() = default;
  TGPRect(Integer AX, Integer AY, Integer AWidth, Integer AHeight)
      : X(AX), Y(AY), Width(AWidth), Height(AHeight) {}
  friend bool operator==(const TGPRect&, const TGPRect&) = default;
};
/// A TGPRect from its corner and size.
inline TGPRect MakeRect(Integer X, Integer Y, Integer Width, Integer Height) {
  return {X, Y, Width, Height};
}

/// A rectangle in floating-point pixels.
struct TGPRectF {
  Single X = 0;
  Single Y = 0;
  Single Width = 0;
  Single Height = 0;
};

/// An integer point.
struct TGPPoint {
  Integer X = 0;
  Integer Y = 0;
  friend bool operator==(const TGPPoint&, const TGPPoint&) = default;
};
/// A TGPPoint.
inline TGPPoint MakePoint(Integer X, Integer Y) { return {X, Y}; }

/// What LockBits hands out: Height rows of Width pixels, row y at Scan0 + y * Stride, each pixel
/// 4 bytes B, G, R, A with straight (not premultiplied) alpha. Reserved identifies the lock.
struct TBitmapData {
  UINT Width = 0;
  UINT Height = 0;
  Integer Stride = 0;
  zo::PixelFormat PixelFormat = 0;
  void* Scan0 = nullptr;
  std::uintptr_t Reserved = 0;
};

/// A 128-bit identifier, as encoders are named.
struct TGUID {
  std::uint32_t D1 = 0;
  std::uint16_t D2 = 0;
  std::uint16_t D3 = 0;
  std::uint8_t D4[8] = {};
  friend bool operator==(const TGUID&, const TGUID&) = default;
};
using CLSID = TGUID;

constexpr std::uint32_t ImageCodecFlagsEncoder = 0x1;
constexpr std::uint32_t ImageCodecFlagsSupportBitmap = 0x4;
constexpr std::uint32_t ImageCodecFlagsBuiltin = 0x10000;

/// Strings are UTF-8 and static: they stay valid after the caller's buffer is gone.
struct ImageCodecInfo {
  CLSID Clsid;
  CLSID FormatID;
  const char* CodecName = nullptr;
  const char* DllName = nullptr;
  const char* FormatDescription = nullptr;
  const char* FilenameExtension = nullptr;
  const char* MimeType = nullptr;
  std::uint32_t Flags = 0;
  std::uint32_t Version = 0;
};

/// The encoders are "image/bmp" (32 bits with alpha) and "image/png". GetImageEncoders wants the
/// count and byte size that GetImageEncodersSize gave: another count is InvalidParameter, a
/// smaller size InsufficientBuffer.
Status GetImageEncodersSize(UINT& numEncoders, UINT& size);
/// Fills encoders with the numEncoders encoders.
Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);
/// The index of the encoder for the MIME type and its CLSID, or -1 when there is none.
int GetEncoderClsid(const std::string& mimeType, CLSID& clsid);

/// What GdiplusStartup takes.
struct GdiplusStartupInput {
  std::uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = 0;
  BOOL SuppressExternalCodecs = 0;
};
/// Bookkeeping only: the objects work with or without it. Version 1 is the one supported.
Status GdiplusStartup(std::uintptr_t& token, const GdiplusStartupInput* input, void* output);
/// Ends what GdiplusStartup began.
void GdiplusShutdown(std::uintptr_t token);
/// Whether GdiplusStartup was called and not yet shut down.
bool GdiplusStarted();

struct TGPImageData;  // the pixels; see GdiPlusInternal.h

/// An image: a picture of 32-bit pixels, or none when it could not be made (GetLastStatus says
/// why).
class TGPImage {
 public:
  virtual ~TGPImage();
  TGPImage(const TGPImage&) = delete;
  TGPImage& operator=(const TGPImage&) = delete;

  /// Ok, or why the object holds no image.
  Status GetLastStatus() const { return FStatus; }
  /// The width in pixels; 0 without a picture.
  UINT GetWidth() const;   // 0 without an image
  /// The height in pixels; 0 without a picture.
  UINT GetHeight() const;
  /// An independent copy owned by the caller (a TGPBitmap); never nullptr: if the copy fails the
  /// result holds no image and says why.
  virtual TGPImage* Clone() const;
  /// encoderParams must be nullptr. The file appears complete or not at all.
  Status Save(const std::string& fileName, const CLSID& encoder, const void* encoderParams = nullptr);

 protected:
  TGPImage(std::shared_ptr<TGPImageData> AData, Status AStatus);
  Status Usable() const;  // Ok when there is an image and it is not locked

  std::shared_ptr<TGPImageData> FData;  // shared with graphics objects drawing on it
  Status FStatus;

  friend const std::shared_ptr<TGPImageData>& GPImageDataOf(const TGPImage& image);
};

/// An image made with a size, that can be locked, read pixel by pixel and turned into a bitmap
/// handle.
class TGPBitmap : public TGPImage {
 public:
  /// Every pixel starts fully transparent (all four bytes 0). A width or height of 0 or less, a
  /// size beyond the platform's limit or a failed allocation gives a bitmap without an image.
  TGPBitmap(Integer width, Integer height, PixelFormat format = PixelFormat32bppARGB);

  /// One lock at a time; rect must lie inside the bitmap; format must be PixelFormat32bppARGB.
  /// The pixels are handed out in place, converted to straight alpha, and converted back by
  /// UnlockBits; only a lock with ImageLockModeWrite may change them. Until UnlockBits nothing
  /// draws on the bitmap or from it (ObjectBusy).
  Status LockBits(const TGPRect& rect, UINT flags, PixelFormat format, TBitmapData& data);
  Status UnlockBits(TBitmapData& data);

  /// out := a new 32-bit handle (owned by the caller) holding the image composited over the
  /// background; background 0 keeps the image's alpha as it is.
  Status GetHBITMAP(ARGB background, HBITMAP& out) const;
  /// The pixel as straight-alpha 0xAARRGGBB.
  Status GetPixel(Integer x, Integer y, ARGB& color) const;
  /// The smallest rectangle holding every pixel whose alpha is not 0 (within `within` when given,
  /// which must lie inside the bitmap); (0, 0, 0, 0) when there is none. Reads the pixels in place:
  /// no lock, no conversion, and it stops early where it can.
  Status GetOpaqueBounds(TGPRect& bounds, const TGPRect* within = nullptr) const;
  /// Whether a bitmap of this size can be made at all (the platform's limits, not the memory).
  static bool SizeSupported(long long width, long long height);

 private:
  friend class TGPImage;
  TGPBitmap(std::shared_ptr<TGPImageData> AData, Status AStatus);
};

/// An image of one opaque colour over transparency kept per row only from its first to its last
/// pixel with colour: as a coverage byte per pixel where the row's pixels are the colour times
/// their alpha, else as the pixels themselves. A thin shape's image in a small part of the memory;
/// drawing it composites exactly what drawing the image it was made from would.
class TGPSpanMask {
 public:
  TGPSpanMask() = default;  // holds nothing
  /// False, leaving the mask empty, for an image without pixels, a locked one, or one wider than
  /// 32767 or higher than 65535 pixels.
  bool Assign(const TGPBitmap& image, ARGB color);
  /// The same of the part `area` of the image, which must lie inside it.
  bool Assign(const TGPBitmap& image, ARGB color, const TGPRect& area);
  /// The same of the image's coloured box (every pixel with alpha not 0), found in the same pass
  /// and returned in `ink`; an image without colour leaves the mask and `ink` empty.
  bool AssignInk(const TGPBitmap& image, ARGB color, TGPRect& ink);
  static bool SizeSupported(Integer width, Integer height) {
    return width > 0 && height > 0 && width < PixelRow && height <= 0xFFFF;
  }
  void Clear();
  bool IsEmpty() const { return !FData; }
  Integer GetWidth() const { return FWidth; }
  Integer GetHeight() const { return FHeight; }
  /// The memory the mask holds, beyond the object itself.
  std::size_t GetByteSize() const { return FByteSize; }
  /// The rows kept as pixels rather than coverage.
  Integer GetPixelRowCount() const;

 private:
  friend class TGPGraphics;
  struct TRun {
    std::uint16_t Left;
    std::uint16_t Count;  // the top bit set: the row's pixels are kept as premultiplied ARGB
  };
  static constexpr std::uint16_t PixelRow = 0x8000;
  bool Scan(const TGPBitmap& image, ARGB color, const TGPRect& area, bool trim, TGPRect& ink);
  const TRun* Runs() const { return reinterpret_cast<const TRun*>(FData.get()); }
  const std::uint8_t* RowData() const { return FData.get() + std::size_t(FHeight) * sizeof(TRun); }

  Integer FWidth = 0, FHeight = 0;
  ARGB FColor = 0;
  std::size_t FByteSize = 0;
  std::unique_ptr<std::uint8_t[]> FData;  // FHeight runs, then each row's bytes after another
};

/// The shape at a stroke's end.
class TGPCustomLineCap {
 public:
  virtual ~TGPCustomLineCap();
  Status GetLastStatus() const { return FStatus; }
  /// A copy, owned by the caller.
  virtual TGPCustomLineCap* Clone() const = 0;  // owned by the caller

 protected:
  TGPCustomLineCap() = default;
  TGPCustomLineCap(const TGPCustomLineCap&) = default;
  TGPCustomLineCap& operator=(const TGPCustomLineCap&) = default;
  Status FStatus = Ok;
};

/// A triangle whose tip lies on the path's end point: height along the line, width across it
/// (full width), both in multiples of the pen width. Filled, the stroke stops at its base; not
/// filled, its two sides are stroked and the line runs to the tip. A negative or non-finite size
/// makes the cap invalid (InvalidParameter), and a pen refuses it.
class TGPAdjustableArrowCap : public TGPCustomLineCap {
 public:
  /// An arrowhead of the given length and width in pen widths.
  TGPAdjustableArrowCap(Single height, Single width, bool isFilled = true);
  /// The length along the line, in pen widths.
  Single GetHeight() const { return FHeight; }
  /// The full width across the line, in pen widths.
  Single GetWidth() const { return FWidth; }
  /// Whether the triangle is filled.
  bool IsFilled() const { return FFilled; }
  TGPCustomLineCap* Clone() const override;

 private:
  Single FHeight;
  Single FWidth;
  bool FFilled;
};

/// Width rule: a width that is NaN, infinite or <= 0 is refused by SetWidth with InvalidParameter
/// and the width stays; the constructor takes 1.0 for such a width. The stroke has flat ends and
/// mitred joins. The pen keeps copies of its caps, so a caller may free a cap once it is set.
class TGPPen {
 public:
  /// A pen of an ARGB colour and a width in pixels.
  TGPPen(ARGB color, Single width = 1.0f);
  ~TGPPen();
  TGPPen(const TGPPen&) = delete;
  TGPPen& operator=(const TGPPen&) = delete;

  Status GetLastStatus() const { return Ok; }
  /// Sets the width; see the width rule above.
  Status SetWidth(Single width);
  /// The width in pixels.
  Single GetWidth() const { return FWidth; }
  /// Sets the colour, 0xAARRGGBB.
  Status SetColor(ARGB color);
  /// The colour, 0xAARRGGBB.
  ARGB GetColor() const { return FColor; }
  /// nullptr or an invalid cap: InvalidParameter, the pen keeps its cap.
  Status SetCustomStartCap(const TGPCustomLineCap* customCap);
  /// The same for the end of the path.
  Status SetCustomEndCap(const TGPCustomLineCap* customCap);

 private:
  friend class TGPGraphics;
  friend class TGPGraphicsPath;
  ARGB FColor;
  Single FWidth;
  std::unique_ptr<TGPCustomLineCap> FStartCap;
  std::unique_ptr<TGPCustomLineCap> FEndCap;
};

struct TStrokeShapes;  // the outline a pen strokes, inside the drawing layer

/// A point of an outline.
struct TGPPointD {
  double X = 0;
  double Y = 0;
};

/// What a pen strokes along a path, as geometry: polygons filled together with the non-zero
/// winding rule, and open polylines stroked PenWidth wide with flat ends and mitred joins.
struct TGPOutline {
  std::vector<std::vector<TGPPointD>> Polygons;
  std::vector<std::vector<TGPPointD>> Lines;
  double PenWidth = 0;
};

/// Figures of straight segments. AddLine continues the current figure: when its start differs
/// from the figure's last point, the two are joined. StartFigure begins a new figure.
class TGPGraphicsPath {
 public:
  /// An empty path.
  explicit TGPGraphicsPath(FillMode fillMode = FillModeAlternate);
  Status GetLastStatus() const { return Ok; }
  FillMode GetFillMode() const { return FFillMode; }
  /// Adds a segment from (x1, y1) to (x2, y2).
  Status AddLine(Integer x1, Integer y1, Integer x2, Integer y2);
  Status AddLine(Single x1, Single y1, Single x2, Single y2);  // non-finite: InvalidParameter
  /// Begins a new figure: the next AddLine is not joined to the last point.
  Status StartFigure();
  /// The number of points in all figures.
  Integer GetPointCount() const;
  /// With a pen: the rectangle, in pixel edges (pixel (x, y) spans x to x + 1), outside which a
  /// DrawPath of this path with the pen colours nothing; with rowsFrom < rowsTo, of the part of
  /// that stroke between those two horizontal edges only. Empty (all 0) when it colours nothing.
  Status GetBounds(TGPRectF& bounds, const TGPPen* pen, double rowsFrom = 0, double rowsTo = 0) const;
  /// With a pen: the smallest rectangle holding every pixel that DrawPath of this path with the
  /// pen colours in a fresh, transparent bitmap of width x height drawn with the smoothing mode:
  /// exactly what GetOpaqueBounds of that bitmap gives, found by rendering only the rows and
  /// columns at its edges. reach, when given, receives the pixels of that bitmap the stroke can
  /// touch at all. A size no bitmap can have is InvalidParameter, geometry DrawPath refuses is
  /// ValueOverflow; either leaves both rectangles empty (all 0).
  Status GetPixelBounds(TGPRect& bounds, const TGPPen* pen, SmoothingMode smoothingMode, Integer width,
                        Integer height, TGPRect* reach = nullptr) const;
  /// Only the reach of GetPixelBounds, from the outline alone: no pixel is rendered. The same
  /// statuses.
  Status GetPixelReach(TGPRect& reach, const TGPPen* pen, Integer width, Integer height) const;
  /// With a pen: the outline DrawPath of this path fills and strokes, in the path's coordinates,
  /// where (x, y) is the centre of pixel (x, y). Empty for a colour with alpha 0.
  Status GetOutline(const TGPPen* pen, TGPOutline& outline) const;

 private:
  friend class TGPGraphics;
  struct TPathPoint {
    double X;
    double Y;
    friend bool operator==(const TPathPoint&, const TPathPoint&) = default;
  };
  Status Append(TPathPoint start, TPathPoint end);
  const TStrokeShapes& OutlineOf(const TGPPen* pen) const;
  // The outline GetPixelBounds measures; nullptr, with the status to return, when there is none.
  const TStrokeShapes* MeasuredOutline(const TGPPen* pen, Integer width, Integer height, Status& status) const;

  FillMode FFillMode;
  std::vector<std::vector<TPathPoint>> FFigures;
  bool FNewFigure = true;
};

struct TGPGraphicsData;

/// What a fill paints with.
class TGPBrush {
 public:
  virtual ~TGPBrush();
  Status GetLastStatus() const { return Ok; }

 protected:
  TGPBrush() = default;
  TGPBrush(const TGPBrush&) = default;
  TGPBrush& operator=(const TGPBrush&) = default;

 private:
  friend class TGPGraphics;
  // Makes the brush the source of the graphics object's next fill.
  virtual void Select(TGPGraphicsData& AData) const = 0;
};

/// A brush of one colour, 0xAARRGGBB.
class TGPSolidBrush final : public TGPBrush {
 public:
  explicit TGPSolidBrush(ARGB color) : FColor(color) {}
  /// The colour, 0xAARRGGBB.
  ARGB GetColor() const { return FColor; }
  /// Sets the colour.
  Status SetColor(ARGB color);

 private:
  void Select(TGPGraphicsData& AData) const override;
  ARGB FColor;
};

class TGPGraphics {
 public:
  /// Draws on the canvas's surface with (OriginX, OriginY) as (0, 0), clipped to its Clip
  /// rectangle (device coordinates; an empty clip shows nothing).
  explicit TGPGraphics(HDC dc);
  /// Draws into the image (which must hold one); the image may be freed first.
  explicit TGPGraphics(TGPImage* image);
  ~TGPGraphics();
  TGPGraphics(const TGPGraphics&) = delete;
  TGPGraphics& operator=(const TGPGraphics&) = delete;

  Status GetLastStatus() const { return FStatus; }
  /// The default strokes aliased; SmoothingModeAntiAlias and SmoothingModeHighQuality
  /// anti-alias (grey-scale).
  Status SetSmoothingMode(SmoothingMode smoothingMode);
  /// The current smoothing mode.
  SmoothingMode GetSmoothingMode() const { return FSmoothingMode; }

  /// Strokes every figure with the pen and its caps. A colour with alpha 0 colours nothing.
  /// Geometry beyond about four million pixels from the origin is refused with ValueOverflow.
  Status DrawPath(const TGPPen* pen, const TGPGraphicsPath* path);
  /// The image's top-left pixel on (x, y), unscaled, composited over what is there.
  Status DrawImage(const TGPImage* image, Integer x, Integer y);
  /// The source rectangle (pixels) scaled to the destination; 1:1 when the sizes match. Only
  /// UnitPixel is supported; sizes must be positive.
  Status DrawImage(const TGPImage* image, const TGPRect& dest, Integer srcx, Integer srcy,
                   Integer srcwidth, Integer srcheight, Unit srcUnit);
  // The mask's top-left pixel on (x, y), composited over what is there as DrawImage composites
  // the image it was made from.
  Status DrawSpanMask(const TGPSpanMask* mask, Integer x, Integer y);
  /// Fills the width x height pixels from pixel (x, y) with the brush, composited over what is
  /// there. A width or height of 0 or less fills nothing; any other rectangle fills what of it
  /// lies in the target.
  Status FillRectangle(const TGPBrush* brush, Integer x, Integer y, Integer width, Integer height);
  Status FillRectangle(const TGPBrush* brush, const TGPRect& rect) {
    return FillRectangle(brush, rect.X, rect.Y, rect.Width, rect.Height);
  }
  /// Strokes the outline through the pixel centres (x, y) and (x + width, y + height) with the
  /// pen, mitred at the corners (its caps do not apply): a 1-pixel pen colours the border pixels
  /// of FillRectangle(x, y, width + 1, height + 1). A negative width or height draws nothing; a
  /// pen too wide for the drawing's coordinates is refused with ValueOverflow.
  Status DrawRectangle(const TGPPen* pen, Integer x, Integer y, Integer width, Integer height);
  Status DrawRectangle(const TGPPen* pen, const TGPRect& rect) {
    return DrawRectangle(pen, rect.X, rect.Y, rect.Width, rect.Height);
  }

 private:
  Status Usable() const;

  std::unique_ptr<TGPGraphicsData> FData;
  Status FStatus;
  SmoothingMode FSmoothingMode = SmoothingModeDefault;
};

/// Only the bounds of what was united are kept: a scan may unite many thousands of runs, and the
/// bounds are all that is asked of a region here.
class TGPRegion {
 public:
  TGPRegion() = default;  // empty
  Status GetLastStatus() const { return Ok; }
  /// Empties the region.
  Status MakeEmpty();
  /// A rectangle of width or height <= 0 adds nothing.
  Status Union(const TGPRect& rect);
  /// The smallest rectangle covering every united rectangle; (0, 0, 0, 0) when empty. The
  /// graphics (which must not be nullptr) gives the world transform, always the identity here.
  Status GetBounds(TGPRect& rect, const TGPGraphics* g) const;

 private:
  bool FEmpty = true;
  long long FLeft = 0, FTop = 0, FRight = 0, FBottom = 0;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
