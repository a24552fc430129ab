#pragma once
// Extra controls: panels, shapes, splitters and image boxes.
#include <zo/rtl/HostMacrosBegin.h>

#include <zo/vcl/Controls.h>

namespace zo {

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

/// A windowed container with a 3-D frame and a centred caption.
class TCustomPanel : public TCustomControl {
 public:
  explicit TCustomPanel(TComponent* AOwner);

  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut AValue);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut AValue);
  /// At least 1; smaller values are ignored.
  Integer BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(Integer AValue);
  /// The gap between the outer and the inner bevel, in the panel's colour; negative is ignored.
  Integer BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(Integer AValue);
  /// bsSingle adds a 1-pixel black frame around everything else.
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle AValue);

 protected:
  void Paint() override;
  /// Aligned children share what the frame leaves.
  TRect AlignArea() const override;

 private:
  Integer FrameWidth() const;
  void FrameChanged();

  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  Integer FBevelWidth = 1;
  Integer FBorderWidth = 0;
  TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
 public:
  explicit TPanel(TComponent* AOwner) : TCustomPanel(AOwner) {}
};

enum TShapeType { stRectangle };

/// What a shape's pen and brush hold, short of a pattern bitmap.
struct TShapeLook {
  TColor PenColor = clBlack;
  Integer PenWidth = 1;
  TPenStyle PenStyle = psSolid;
  TColor BrushColor = clWhite;
  TBrushStyle BrushStyle = bsSolid;
  friend auto operator<=>(const TShapeLook&, const TShapeLook&) = default;
};

/// A graphic control that draws a rectangle in its pen and brush.
class TShape : public TGraphicControl {
 public:
  explicit TShape(TComponent* AOwner);
  ~TShape() override;

  /// The pen, made on first use.
  TPen& Pen() { return Tools().Pen; }
  /// The brush, made on first use.
  TBrush& Brush() { return Tools().Brush; }
  TShapeType Shape() const { return stRectangle; }
  void SetShape(TShapeType AValue);
  /// The pen and brush as they stand.
  TShapeLook Look() const;
  /// Sets the pen and brush at once, without making them; a pattern bitmap stays.
  void SetLook(const TShapeLook& AValue);

 protected:
  void Paint() override;
  /// A hidden shape frees its canvas: its Paint sets every tool it draws with.
  void CMVisibleChanged(TMessage& AMessage) override;

 private:
  struct TTools {
    TPen Pen;
    TBrush Brush;
  };
  TTools& Tools();

  TTools* OwnTools() const { return (FLook & 1) ? reinterpret_cast<TTools*>(FLook & ~std::uintptr_t{1}) : nullptr; }
  const TShapeLook& SharedLook() const { return *reinterpret_cast<const TShapeLook*>(FLook); }

  // One word, since every element has nine shapes: until the pen or brush is asked for, the look
  // it shares with every shape that looks the same (a few dozen looks are kept, for the
  // program's life); from then on, or for a look beyond those, with the lowest bit set, tools
  // of its own.
  std::uintptr_t FLook;
};

/// A bar that resizes the aligned control next to it when dragged.
class TSplitter : public TGraphicControl {
 public:
  explicit TSplitter(TComponent* AOwner);

  /// Neither the neighbour nor the parent's free area gets smaller than this.
  Integer MinSize() const { return FMinSize; }
  void SetMinSize(Integer AValue);

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

  /// Fires when a drag ends.
  TNotifyEvent OnMoved;

 protected:
  void Paint() override;

 private:
  // The control the splitter resizes: the sibling with the same alignment that touches it on
  // the side it is aligned to.
  TControl* FindNeighbour() const;
  // The parent's width (or height) that no left and right (or top and bottom) control takes.
  Integer FreeSpan() const;
  bool Horizontal() const { return Align() == alLeft || Align() == alRight; }
  Integer AlongAxis(Integer X, Integer Y) const { return Horizontal() ? X + Left() : Y + Top(); }

  Integer FMinSize = 30;
  bool FDragging = false;
  Integer FDragStart = 0;     // pointer position along the axis, parent coordinates
  Integer FStartSize = 0;     // the neighbour's size when the drag began
};

/// Shows a picture, unscaled from its top-left corner.
class TImage : public TGraphicControl {
 public:
  explicit TImage(TComponent* AOwner);

  TPicture& Picture() { return FPicture; }
  /// Stored only: the picture is always drawn unscaled at (0, 0) and opaque where it is opaque.
  bool Stretch() const { return FStretch; }
  void SetStretch(bool AValue) { FStretch = AValue; }
  bool Center() const { return FCenter; }
  void SetCenter(bool AValue) { FCenter = AValue; }
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool AValue) { FTransparent = AValue; }

 protected:
  void Paint() override;

 private:
  TPicture FPicture;
  bool FStretch = false;
  bool FCenter = false;
  bool FTransparent = false;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
