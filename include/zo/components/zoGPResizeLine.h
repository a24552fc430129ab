#pragma once
// The line element and the larger companion control it is drawn on.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include <zo/components/zoBaseDragResize.h>

namespace zo {

/// How a line runs: along a diagonal of its rectangle (ltNormal), horizontally at mid-height
/// (ltHorz) or vertically at mid-width (ltVert); the last two hold the cross size at the pen's
/// thickness.
enum TzoLineType : std::uint8_t { ltNormal, ltHorz, ltVert };

class TzoGPResizeLine;

/// Covers the line's bounds grown by its margins, never takes input, and is where the line is
/// drawn, so thick pens and arrowheads may reach beyond the line's own rectangle. The line places
/// it whenever its geometry changes; it paints only the line's coloured box.
class TzoExtendResizeLine : public TGraphicControl {
 public:
  /// Made by its line, which owns it.
  explicit TzoExtendResizeLine(TComponent* AOwner);
  ~TzoExtendResizeLine() override;
  /// The line's coloured box in this control's coordinates, not the whole control.
  TRect PaintedRect() const override { return FPaintedRect; }

 protected:
  /// Draws the line on this control.
  void Paint() override;
  void CMHitTest(TMessage& AMessage) override { AMessage.Result = 0; }

 private:
  friend class TzoGPResizeLine;
  // Cleared by the line's destructor; this control's destructor clears the line's reference,
  // since a parent that destroys its children may destroy this control first.
  TzoGPResizeLine* FLineCtrl;
  TRect FPaintedRect;               // the line's coloured box, in this control's coordinates
  unsigned FPaintedGeneration = 0;  // of the line's pixels last made visible here
};

/// A straight line element drawn with a pen and optional filled arrowheads, on a larger companion
/// control so that thick pens and arrowheads may reach beyond its own rectangle.
class TzoGPResizeLine : public TzoBaseDragResize {
 public:
  /// A black line 3 pixels wide from (0, 0) to (100, 100), owned by AOwner.
  explicit TzoGPResizeLine(TComponent* AOwner);
  /// Destroys the line with its companions.
  ~TzoGPResizeLine() override;

  /// Puts the line on AParent with its extension control; on a surface the line is listed at once
  /// (its restacking runs the message loop).
  void SetParent(TWinControl* AParent) override;
  /// Places the line; a zero width or height is refused for ltHorz and ltVert lines.
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  /// Strokes the line with its pen and arrowheads on the canvas or into the bitmap.
  void DrawRoutine(TCanvas* ACanvas, TGPBitmap* AGPBitmap, Integer AOffsetX, Integer AOffsetY) override;
  // Also re-places the extension control, so changes that only invalidate (zoom, smoothing) reach it.
  void Invalidate() override;
  /// The extension control restacks with the line, directly above it.
  int CompanionCount() const override { return 1; }
  TControl* Companion(int AIndex) const override { return AIndex == 0 ? FExtendCtrl : nullptr; }

  /// The rectangle, in the parent's coordinates, of the pixels the line colours. Measured once
  /// per change of what the stroke looks like and kept with the stroke's pixels; a move shifts it.
  /// (0, 0, 0, 0) for a line never placed, or one whose extension control is larger than a bitmap
  /// can be (32767 pixels a side).
  TRect ExtendRect();
  /// ExtendRect: a line is measured by the pixels it colours.
  TRect PaintedExtent() override { return ExtendRect(); }
  /// Before the line is measured, what its outline can reach from the extension's corner on;
  /// ExtendRect after.
  TRect PaintedExtentBound(bool& AExact) override;
  /// The same rectangle measured the slow, obvious way: the line rendered into a full off-screen
  /// bitmap of the extension control's size and every pixel scanned. Kept as an oracle for tests.
  TRect ReferenceExtendRect();
  /// Indices 0 to 5: Left, Top, Right, Bottom, Width, Height of ExtendRect; others give 0.
  Integer GetExtendValue(int AIndex);
  /// ExtendRect's left edge.
  Integer ExtendLeft() { return GetExtendValue(0); }
  /// ExtendRect's top edge.
  Integer ExtendTop() { return GetExtendValue(1); }
  /// ExtendRect's right edge.
  Integer ExtendRight() { return GetExtendValue(2); }
  /// ExtendRect's bottom edge.
  Integer ExtendBottom() { return GetExtendValue(3); }
  /// ExtendRect's width.
  Integer ExtendWidth() { return GetExtendValue(4); }
  /// ExtendRect's height.
  Integer ExtendHeight() { return GetExtendValue(5); }

  /// How the line runs.
  TzoLineType LineType() const { return FLineType; }
  /// Sets LineType, adjusting the cross size and the handles offered.
  void SetLineType(TzoLineType AValue);
  /// The pen width in pixels at 100 % (3).
  Single PenWidth() const { return FPenWidth; }
  /// Sets PenWidth; values below 1 or NaN are ignored.
  void SetPenWidth(Single AValue);
  /// The pen colour, 0xAARRGGBB.
  ARGB PenColor() const { return FPenColor; }
  /// Sets PenColor.
  void SetPenColor(ARGB AValue);
  /// The start point in the parent's coordinates.
  TPoint LineStartPos() const { return FLineStartPos; }
  /// Moves the start point (coordinates below 1 are ignored) and makes the line ltNormal.
  void SetLineStartPos(TPoint AValue);
  /// The end point in the parent's coordinates.
  TPoint LineEndPos() const { return FLineEndPos; }
  /// Moves the end point (coordinates below 1 are ignored) and makes the line ltNormal.
  void SetLineEndPos(TPoint AValue);
  /// The arrowheads' full width in pen widths (3.3).
  Single ArrowWidth() const { return FArrowWidth; }
  /// Sets ArrowWidth; values below 1 or NaN are ignored.
  void SetArrowWidth(Single AValue);
  /// The arrowheads' length in pen widths (4.5).
  Single ArrowHeight() const { return FArrowHeight; }
  /// Sets ArrowHeight; negative values or NaN are ignored.
  void SetArrowHeight(Single AValue);
  /// Whether an arrowhead sits at the start point.
  bool StartArrow() const { return FStartArrow; }
  /// Sets StartArrow.
  void SetStartArrow(bool AValue) { SetArrow(0, AValue); }
  /// Whether an arrowhead sits at the end point.
  bool EndArrow() const { return FEndArrow; }
  /// Sets EndArrow.
  void SetEndArrow(bool AValue) { SetArrow(1, AValue); }
  /// Index 0 is the start arrowhead, 1 the end one.
  void SetArrow(int AIndex, bool AValue);

  /// Whether the pointer hits the line only on or near the pixels it colours (within
  /// StrokeHitRadius), as drawing editors do, rather than anywhere in its bounds; off by default.
  bool StrokeHitTest() const { return FStrokeHitTest; }
  /// Sets StrokeHitTest.
  void SetStrokeHitTest(bool AValue) { FStrokeHitTest = AValue; }
  /// How near a coloured pixel a point hits the line under StrokeHitTest, in pixels.
  static constexpr Integer StrokeHitRadius = 4;
  /// Whether a pixel the line colours lies within ARadius pixels of APoint (parent coordinates).
  bool ColoursNear(TPoint APoint, Integer ARadius);

  /// The memory the line's kept pixels hold: 0 before their first use and for a line whose box
  /// is mostly empty, which is stroked instead.
  std::size_t KeptPixelBytes() const { return FStroke.Mask.GetByteSize(); }

  /// The control the line is drawn on; nullptr before the first parent.
  TzoExtendResizeLine* ExtendCtrl() const { return FExtendCtrl; }
  /// The pen of the latest drawing, or nullptr.
  const TGPPen* GPPen() const { return FGPPen.get(); }
  /// The path of the latest drawing, or nullptr.
  const TGPGraphicsPath* GPPath() const { return FGPPath.get(); }

 protected:
  /// Paints nothing itself: the extension control draws the line.
  void Paint() override;
  void CMHitTest(TMessage& AMessage) override;

  /// Left to derived elements; the line does not use it.
  bool FGetFlag = false;

 private:
  friend class TzoExtendResizeLine;
  // Everything the stroke's pixels depend on, in the extension control's coordinates, so a move
  // of the line leaves it unchanged.
  struct TStrokeKey {
    Integer ExtWidth = 0, ExtHeight = 0;  // the off-screen extent; 0 where it does not fit
    Integer X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    Single Pen = 0, ArrowHeight = 0, ArrowWidth = 0;
    ARGB Color = 0;
    bool StartArrow = false, EndArrow = false, AntiAlias = false;
    friend bool operator==(const TStrokeKey&, const TStrokeKey&) = default;
  };
  // The line's one rasterisation, kept until the key changes. The reach is known at once; the
  // box is measured when it is first asked for, or found with the pixels at the first drawing.
  struct TStroke {
    bool Valid = false;
    TStrokeKey Key;
    bool Fits = false;                  // false: no off-screen extent a bitmap can have
    bool Measured = false;              // Box and Sparse are known
    TRect Box;                          // the coloured box, extension control coordinates
    TRect Reach;                        // every pixel the stroke can touch, likewise
    bool Sparse = false;  // the box is mostly empty: stroking beats compositing
    // The box's pixels, per row only the run from its first to its last pixel with colour; made
    // at the first use, never for a sparse box.
    TGPSpanMask Mask;
    bool MaskMade = false;
    unsigned Generation = 0;
  };
  // A coloured box larger than this is stroked at each drawing, never kept.
  static constexpr long long MaxKeptPixels = 1LL << 25;
  // A reach up to this size is rendered whole at the first drawing, which finds the box and the
  // pixels in one go; a larger one is measured at its edges first.
  static constexpr long long MaxRenderedReach = 1LL << 16;

  // The one builder of the segment, pen and caps, from the corners of a draw rectangle.
  TStrokeKey StrokeKeyOf(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) const;
  TStrokeKey CurrentStrokeKey() const;
  const TStroke& Shape();
  void Reshape(const TStrokeKey& AKey);
  const TStroke& Stroke();
  const TStroke& DrawnStroke();
  void MeasureReach();
  void SetBox(const TRect& ABox);
  std::unique_ptr<TGPBitmap> RenderBox();
  const TGPSpanMask* StrokeMask();
  // The line with its coloured box's top-left pixel on (AX, AY): the kept runs composited, or
  // for a sparse box the stroke itself.
  void DrawCopy(TGPGraphics& AGraphics, Integer AX, Integer AY);
  void StrokeAt(TGPGraphics& AGraphics, Integer AX, Integer AY) { StrokeFrom(AGraphics, FStroke.Box, AX, AY); }
  // The stroke with the top-left pixel of AFrom (extension control coordinates) on (AX, AY).
  void StrokeFrom(TGPGraphics& AGraphics, const TRect& AFrom, Integer AX, Integer AY);
  void ReplacePenAndPath(const TStrokeKey& AKey);
  TRect ExtensionBounds() const;
  void PlaceExtension();
  void PaintExtension(TCanvas& ACanvas);
  static bool Opaque(const TStroke& AStroke) { return (AStroke.Key.Color >> 24) == 0xFF; }
  static TRect PaintedBox(const TStroke& AStroke);
  Single ScaledPenWidth() const;
  TGPImage* GPImageFromLine();
  bool GPRegionFromBitmap(TGPBitmap* ABitmap, TGPRegion* ARegion);
  void DirectDraw(TCanvas* ACanvas, TGPBitmap* AGPBitmap);
  Integer CrossThickness(bool AArrowTest) const;
  void ApplyThickness(Integer AThickness);

  Single FPenWidth = 3.0f;
  ARGB FPenColor = 0xFF000000;
  std::unique_ptr<TGPGraphicsPath> FGPPath;
  std::unique_ptr<TGPPen> FGPPen;
  TzoExtendResizeLine* FExtendCtrl = nullptr;
  Integer FExtendHorz = 150;
  Integer FExtendVert = 150;
  TPoint FLineStartPos;
  TPoint FLineEndPos;
  Single FArrowWidth = 3.3f;
  TzoLineType FLineType = ltNormal;
  Single FArrowHeight = 4.5f;
  bool FStartArrow = false;
  bool FEndArrow = false;
  bool FCanDrawFlag = true;
  bool FInOwnPaint = false;
  bool FStrokeHitTest = false;
  TStroke FStroke;
  unsigned FStrokedGeneration = 0;  // the shape last stroked straight at a paint, before its pixels were kept
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
