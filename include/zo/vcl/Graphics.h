#pragma once
// Fonts, pens, brushes, canvases, bitmaps and pictures.
#include <zo/rtl/HostMacrosBegin.h>

#include <functional>
#include <memory>
#include <string>

#include <zo/rtl/Windows.h>
#include <zo/vcl/Classes.h>

namespace zo {

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;
using TFontCharset = std::uint8_t;
constexpr TFontCharset DEFAULT_CHARSET = 1;
constexpr TFontCharset SHIFTJIS_CHARSET = 128;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };
enum TBrushStyle { bsSolid, bsClear };
enum TAlphaFormat { afIgnored, afDefined, afPremultiplied };
enum TPixelFormat { pfDevice, pf24bit, pf32bit };

/// Something whose change listeners are told when it changes.
class TGraphicsObject : public TObject {
 public:
  TRareHandler<void()> OnChange;

 protected:
  void Changed() {
    if (OnChange) OnChange();
  }
};

class TFont : public TGraphicsObject {
 public:
  const std::string& Name() const { return FName; }
  void SetName(const std::string& AValue);
  /// Negative height: character height in pixels; positive: cell height.
  Integer Height() const { return FHeight; }
  void SetHeight(Integer AValue);
  /// Size in points at 96 pixels per inch.
  Integer Size() const;
  void SetSize(Integer AValue);
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TFontCharset Charset() const { return FCharset; }
  void SetCharset(TFontCharset AValue);
  TFontStyles Style() const { return FStyle; }
  void SetStyle(TFontStyles AValue);
  void Assign(const TFont& ASource);

 private:
  std::string FName = "Tahoma";
  Integer FHeight = -11;
  TColor FColor = clWindowText;
  TFontCharset FCharset = DEFAULT_CHARSET;
  TFontStyles FStyle;
};

class TPen : public TGraphicsObject {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  Integer Width() const { return FWidth; }
  void SetWidth(Integer AValue);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle AValue);
  void Assign(const TPen& ASource);

 private:
  TColor FColor = clBlack;
  Integer FWidth = 1;
  TPenStyle FStyle = psSolid;
};

class TBitmap;

class TBrush : public TGraphicsObject {
 public:
  TColor Color() const { return FColor; }
  void SetColor(TColor AValue);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle AValue);
  /// A pattern brush: fills repeat the bitmap from the canvas origin. Not owned.
  TBitmap* Bitmap() const { return FBitmap; }
  void SetBitmap(TBitmap* AValue);
  void Assign(const TBrush& ASource);

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  TBitmap* FBitmap = nullptr;
};

class TGraphic;

/// Draws on a device context that a subclass provides. Coordinates are logical: (0, 0) is the
/// canvas origin (a control's top-left corner, a bitmap's first pixel).
class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;

  TPen& Pen() { return FPen; }
  TBrush& Brush() { return FBrush; }
  /// The font of text drawn; made on first use, from the target's font where it has one.
  TFont& Font();
  /// Whether Font was made: a canvas that never draws text never holds one.
  bool FontMade() const { return FFont != nullptr; }

  /// The drawing target for the drawing layer; nullptr when the canvas has none.
  HDC Handle();
  /// The part of the canvas that drawing can reach, in logical coordinates.
  TRect ClipRect();

  void FillRect(const TRect& ARect);
  /// Outline in the pen (inside the rectangle), interior in the brush.
  void Rectangle(Integer X1, Integer Y1, Integer X2, Integer Y2);
  void Rectangle(const TRect& ARect) { Rectangle(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom); }
  void MoveTo(Integer X, Integer Y);
  /// A 1-pixel-wide line in the pen from the current position up to, not including, (X, Y).
  void LineTo(Integer X, Integer Y);
  /// Draws a bitmap with its top-left corner at (X, Y); blended by alpha unless its alpha format
  /// is afIgnored.
  void Draw(Integer X, Integer Y, TGraphic* AGraphic);

  void TextOut(Integer X, Integer Y, const std::string& AText);
  /// Draws the text clipped to the rectangle; with ACentered, centred in it.
  void TextRect(const TRect& ARect, const std::string& AText, bool ACentered);
  TPoint TextExtent(const std::string& AText);
  Integer TextWidth(const std::string& AText) { return TextExtent(AText).X; }
  Integer TextHeight(const std::string& AText) { return TextExtent(AText).Y; }

 protected:
  /// Fills FContext for the current state of the target; false when there is nothing to draw on.
  virtual bool UpdateContext(DeviceContext& AContext) = 0;
  /// Tells the target which device rectangle was drawn on.
  virtual void DrawnOn(const TRect& /*ADeviceRect*/) {}
  /// The font Font starts as; nullptr for the default one.
  virtual const TFont* InitialFont() const { return nullptr; }

 private:
  struct TDrawState;
  DeviceContext* Context();
  void Touched(const TRect& ALogicalRect);

  TPen FPen;
  TBrush FBrush;
  std::unique_ptr<TFont> FFont;
  std::unique_ptr<DeviceContext> FContext;
  TPoint FPenPos;
};

class TGraphic : public TObject {
 public:
  virtual Integer Width() const = 0;
  virtual Integer Height() const = 0;
  virtual bool Empty() const = 0;
};

/// A 32-bit bitmap (premultiplied ARGB in memory) with a canvas.
class TBitmap : public TGraphic {
 public:
  TBitmap();
  ~TBitmap() override;

  Integer Width() const override;
  Integer Height() const override;
  bool Empty() const override;
  /// Throws EInvalidGraphic for a negative or absurd size; 0 × 0 empties the bitmap.
  void SetSize(Integer AWidth, Integer AHeight);
  void SetWidth(Integer AValue) { SetSize(AValue, Height()); }
  void SetHeight(Integer AValue) { SetSize(Width(), AValue); }

  TCanvas& Canvas();
  /// The bitmap's handle; the bitmap keeps owning it.
  HBITMAP Handle() const;
  /// Takes over a 32-bit bitmap handle; the bitmap owns and frees it from now on.
  void SetHandle(HBITMAP AValue);
  TAlphaFormat AlphaFormat() const { return FAlphaFormat; }
  void SetAlphaFormat(TAlphaFormat AValue) { FAlphaFormat = AValue; }
  TPixelFormat PixelFormat() const { return pf32bit; }

  void Assign(const TBitmap* ASource);
  /// Replaces the picture with a BMP file; throws EFOpenError and keeps the picture on failure.
  void LoadFromFile(const std::string& AFileName);

  /// Pixel (X, Y) as 0xAARRGGBB with straight alpha; 0 outside.
  ARGB PixelARGB(Integer X, Integer Y) const;
  void SetPixelARGB(Integer X, Integer Y, ARGB AColor);

  std::function<void()> OnChange;

 private:
  class TBitmapCanvas;
  friend class TBitmapCanvas;
  void Changed();

  std::unique_ptr<BitmapHandle> FHandle;
  TAlphaFormat FAlphaFormat = afIgnored;
  std::unique_ptr<TBitmapCanvas> FCanvas;
};

/// Holds the graphic an image control shows.
class TPicture : public TObject {
 public:
  TPicture();
  ~TPicture() override;

  /// The picture as a bitmap, created empty on first use.
  TBitmap& Bitmap();
  /// The current graphic, or nullptr when the picture is empty.
  TGraphic* Graphic() const { return FBitmap.get(); }
  /// Copies the source; nullptr empties the picture.
  void Assign(const TBitmap* ASource);

  std::function<void()> OnChange;

 private:
  void Changed();
  std::unique_ptr<TBitmap> FBitmap;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
