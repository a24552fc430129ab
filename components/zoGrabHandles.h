#pragma once
// The eight grab handles, numbered clockwise from the top-left corner: where each sits on the
// element's outline, its cursor, the edges a drag of it moves, and its number after the
// element is mirrored by a drag across the opposite edge.
#include <array>

#include <zo/vcl/Controls.h>

namespace zo {

enum class TGrabAnchor { Start, Middle, End };
enum class TGrabKind { Corner, SideEdge, TopBottomEdge };  // offered by GrabCornerOnly / HorzOnly / VertOnly

struct TGrabHandleSpec {
  TGrabAnchor X, Y;
  TCursor Cursor;
  bool MovesLeft, MovesTop, MovesRight, MovesBottom;
  TGrabKind Kind;
  int MirroredHorz, MirroredVert;
};

inline constexpr std::array<TGrabHandleSpec, 8> GrabHandleTable = {{
    //  X                   Y                   cursor      left   top    right  bottom kind                       mirrored
    {TGrabAnchor::Start,  TGrabAnchor::Start,  crSizeNWSE, true,  true,  false, false, TGrabKind::Corner,        2, 6},  // 0
    {TGrabAnchor::Middle, TGrabAnchor::Start,  crSizeNS,   false, true,  false, false, TGrabKind::TopBottomEdge, 1, 5},  // 1
    {TGrabAnchor::End,    TGrabAnchor::Start,  crSizeNESW, false, true,  true,  false, TGrabKind::Corner,        0, 4},  // 2
    {TGrabAnchor::End,    TGrabAnchor::Middle, crSizeWE,   false, false, true,  false, TGrabKind::SideEdge,      7, 3},  // 3
    {TGrabAnchor::End,    TGrabAnchor::End,    crSizeNWSE, false, false, true,  true,  TGrabKind::Corner,        6, 2},  // 4
    {TGrabAnchor::Middle, TGrabAnchor::End,    crSizeNS,   false, false, false, true,  TGrabKind::TopBottomEdge, 5, 1},  // 5
    {TGrabAnchor::Start,  TGrabAnchor::End,    crSizeNESW, true,  false, false, true,  TGrabKind::Corner,        4, 0},  // 6
    {TGrabAnchor::Start,  TGrabAnchor::Middle, crSizeWE,   true,  false, false, false, TGrabKind::SideEdge,      3, 7},  // 7
}};

}  // namespace zo
