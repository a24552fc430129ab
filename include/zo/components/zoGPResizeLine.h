#pragma once
// The line element and the larger companion control it is drawn on.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>
#include <memory>

#include <zo/components/zoBaseDragResize.h>

namespace zo {

enum TzoLineType : std::uint8_t { ltNormal, ltHorz, ltVert };

class TzoGPResizeLine;

// Covers the line's bounds grown by its margins, never takes input, and is where the line is
// drawn, so thick pens and arrowheads may reach beyond the line's own rectangle.
class TzoExtendResizeLine : public TGraphicControl {
 public:
  explicit TzoExtendResizeLine(TComponent* AOwner);
  ~TzoExtendResizeLine() override;

 protected:
  void Paint() override;
  void CMHitTest(TMessage& AMessage) override { AMessage.Result = 0; }

 private:
  friend class TzoGPResizeLine;
  // Cleared by the line's destructor; this control's destructor clears the line's reference,
  // since a parent that destroys its children may destroy this control first.
  TzoGPResizeLine* FLineCtrl;
};

class TzoGPResizeLine : public TzoBaseDragResize {
 public:
  explicit TzoGPResizeLine(TComponent* AOwner);
  ~TzoGPResizeLine() override;

  void SetParent(TWinControl* AParent) override;
  void SetBounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) override;
  void DrawRoutine(TCanvas* ACanvas, TGPBitmap* AGPBitmap, Integer AOffsetX, Integer AOffsetY) override;

  // The rectangle, in the parent's coordinates, of the pixels the line colours; computed by
  // rendering the line at each read.
  TRect ExtendRect();
  // Indices 0 to 5: Left, Top, Right, Bottom, Width, Height of ExtendRect; others give 0.
  Integer GetExtendValue(int AIndex);
  Integer ExtendLeft() { return GetExtendValue(0); }
  Integer ExtendTop() { return GetExtendValue(1); }
  Integer ExtendRight() { return GetExtendValue(2); }
  Integer ExtendBottom() { return GetExtendValue(3); }
  Integer ExtendWidth() { return GetExtendValue(4); }
  Integer ExtendHeight() { return GetExtendValue(5); }

  TzoLineType LineType() const { return FLineType; }
  void SetLineType(TzoLineType AValue);
  Single PenWidth() const { return FPenWidth; }
  void SetPenWidth(Single AValue);
  ARGB PenColor() const { return FPenColor; }
  void SetPenColor(ARGB AValue);
  TPoint LineStartPos() const { return FLineStartPos; }
  void SetLineStartPos(TPoint AValue);
  TPoint LineEndPos() const { return FLineEndPos; }
  void SetLineEndPos(TPoint AValue);
  Single ArrowWidth() const { return FArrowWidth; }
  void SetArrowWidth(Single AValue);
  Single ArrowHeight() const { return FArrowHeight; }
  void SetArrowHeight(Single AValue);
  bool StartArrow() const { return FStartArrow; }
  void SetStartArrow(bool AValue) { SetArrow(0, AValue); }
  bool EndArrow() const { return FEndArrow; }
  void SetEndArrow(bool AValue) { SetArrow(1, AValue); }
  // Index 0 is the start arrowhead, 1 the end one.
  void SetArrow(int AIndex, bool AValue);

  TzoExtendResizeLine* ExtendCtrl() const { return FExtendCtrl; }
  const TGPPen* GPPen() const { return FGPPen.get(); }
  const TGPGraphicsPath* GPPath() const { return FGPPath.get(); }

 protected:
  bool FGetFlag = false;

 private:
  friend class TzoExtendResizeLine;
  TGPImage* GPImageFromLine();
  TGPImage* CroppedGPImage(TGPBitmap* ABitmap);
  bool GPRegionFromBitmap(TGPBitmap* ABitmap, TGPRegion* ARegion);
  void DirectDraw(TCanvas* ACanvas, TGPBitmap* AGPBitmap);
  // A bitmap of the size the extension control takes at the next drawing.
  std::unique_ptr<TGPBitmap> NewOffscreenBitmap() const;
  Integer CrossThickness(bool AArrowTest) const;
  void ApplyThickness(Integer AThickness);
  void InvalidateExtension();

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
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
