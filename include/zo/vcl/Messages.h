#pragma once
// Messages sent to controls and the numbers of the control library's own messages.
#include <zo/rtl/HostMacrosBegin.h>

#include <zo/rtl/Windows.h>

namespace zo {

struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

/// Sent to the control that holds the pointer when something else takes it (a popup menu opening):
/// a gesture in progress ends there.
constexpr UINT WM_CANCELMODE = 0x001F;

constexpr UINT CM_BASE = 0xB000;
constexpr UINT CM_ENABLEDCHANGED = CM_BASE + 3;
constexpr UINT CM_VISIBLECHANGED = CM_BASE + 9;
constexpr UINT CM_COLORCHANGED = CM_BASE + 11;
constexpr UINT CM_FONTCHANGED = CM_BASE + 12;
constexpr UINT CM_MOUSEENTER = CM_BASE + 19;
constexpr UINT CM_MOUSELEAVE = CM_BASE + 20;
constexpr UINT CM_HITTEST = CM_BASE + 42;

constexpr LRESULT HTNOWHERE = 0;
constexpr LRESULT HTCLIENT = 1;

/// CM_HITTEST carries the point in LParam: X in the low 16 bits, Y in the high 16 bits (signed).
inline LPARAM PointToLParam(TPoint P) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(P.Y)) << 16) |
                             static_cast<std::uint16_t>(P.X));
}
inline TPoint LParamToPoint(LPARAM L) {
  return {static_cast<std::int16_t>(L & 0xFFFF), static_cast<std::int16_t>((L >> 16) & 0xFFFF)};
}

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
