#pragma once
// Basic value types shared by every layer: 32-bit rectangles, points and colours.
#include <zo/rtl/HostMacrosBegin.h>

#include <algorithm>
#include <cstdint>

#include <zo/rtl/IntegerMath.h>

namespace zo {

/// A 32-bit unsigned integer.
using Cardinal = std::uint32_t;
/// A 32-bit float (pen widths, arrow sizes).
using Single = float;
/// A control colour: 0x00BBGGRR, or a system colour constant (high bit set).
using TColor = std::int32_t;   // 0x00BBGGRR, or a system colour constant (high bit set)
/// A drawing colour: 0xAARRGGBB.
using ARGB = std::uint32_t;    // 0xAARRGGBB

/// A point in pixels.
struct TPoint {
  Integer X = 0;
  Integer Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

/// Right and Bottom lie one past the last column and row.
struct TRect {
  Integer Left = 0;
  Integer Top = 0;
  Integer Right = 0;
  Integer Bottom = 0;

  /// Right minus Left, wrapping (a rectangle made by Bounds gives its width back).
  Integer Width() const { return WrappingSub(Right, Left); }
  /// Bottom minus Top, wrapping.
  Integer Height() const { return WrappingSub(Bottom, Top); }
  /// Whether the rectangle covers no pixel.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  /// Whether P lies inside; the right and bottom edges are outside.
  bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
  /// Whether every edge of R lies within this rectangle's edges (an empty R counts by its edges too).
  bool Encloses(const TRect& R) const {
    return R.Left >= Left && R.Top >= Top && R.Right <= Right && R.Bottom <= Bottom;
  }
  /// Whether the two rectangles share at least one pixel.
  bool Intersects(const TRect& R) const {
    return std::max(Left, R.Left) < std::min(Right, R.Right) && std::max(Top, R.Top) < std::min(Bottom, R.Bottom);
  }
  /// The rectangle moved by (DX, DY).
  TRect Offset(Integer DX, Integer DY) const;
  friend bool operator==(const TRect&, const TRect&) = default;
};

/// A rectangle by its edges.
inline TRect Rect(Integer ALeft, Integer ATop, Integer ARight, Integer ABottom) {
  return {ALeft, ATop, ARight, ABottom};
}
inline TRect TRect::Offset(Integer DX, Integer DY) const {
  return {WrappingAdd(Left, DX), WrappingAdd(Top, DY), WrappingAdd(Right, DX), WrappingAdd(Bottom, DY)};
}
/// A rectangle by its top-left corner and size.
inline TRect Bounds(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  return {ALeft, ATop, WrappingAdd(ALeft, AWidth), WrappingAdd(ATop, AHeight)};
}
/// A point.
inline TPoint Point(Integer X, Integer Y) { return {X, Y}; }

/// The overlap of A and B; the empty rectangle at the origin when they share no pixel.
inline TRect IntersectionOf(const TRect& A, const TRect& B) {
  const TRect R{std::max(A.Left, B.Left), std::max(A.Top, B.Top), std::min(A.Right, B.Right),
                std::min(A.Bottom, B.Bottom)};
  return R.IsEmpty() ? TRect{} : R;
}
/// The rectangle reaching the outermost edges of A and B, edge by edge, empty rectangles too.
inline TRect BoundingRect(const TRect& A, const TRect& B) {
  return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}
/// The smallest rectangle covering the pixels of A and B: an empty one adds nothing.
inline TRect UnionOf(const TRect& A, const TRect& B) {
  if (B.IsEmpty()) return A.IsEmpty() ? TRect{} : A;
  return A.IsEmpty() ? B : BoundingRect(A, B);
}
/// Whether one rectangle of ARects (any range of TRect) encloses AArea whole.
template <typename TRects>
bool AnyEncloses(const TRects& ARects, const TRect& AArea) {
  for (const TRect& R : ARects)
    if (R.Encloses(AArea)) return true;
  return false;
}
/// The rectangle with corners (X1, Y1) and (X2, Y2) in any order.
inline TRect NormalizedRect(Integer X1, Integer Y1, Integer X2, Integer Y2) {
  return {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

// Standard and system colours.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clMenuText = clSystemColor | 7;

/// Resolves a system colour constant to its 0x00BBGGRR value.
TColor ColorToRGB(TColor AColor);

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
