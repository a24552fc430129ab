#pragma once
// The operating-system calls the components make, and the message types they share.
#include <zo/rtl/HostMacrosBegin.h>

#include <cstdint>

#include <zo/rtl/Types.h>

namespace zo {

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using HWND = std::uintptr_t;  // 0 is no window
using BOOL = int;

struct DeviceContext;          // what a canvas draws on
struct BitmapHandle;           // a 32-bit bitmap with alpha
using HDC = DeviceContext*;
using HBITMAP = BitmapHandle*;

constexpr UINT WM_APP = 0x8000;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// Virtual-key codes; letters and digits are their upper-case ASCII codes.
constexpr std::uint16_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                        VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                        VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                        VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
                        VK_F1 = 0x70, VK_F2 = 0x71, VK_F3 = 0x72, VK_F4 = 0x73, VK_F5 = 0x74, VK_F6 = 0x75,
                        VK_F7 = 0x76, VK_F8 = 0x77, VK_F9 = 0x78, VK_F10 = 0x79, VK_F11 = 0x7A, VK_F12 = 0x7B,
                        VK_OEM_PLUS = 0xBB, VK_OEM_MINUS = 0xBD;

/// a * b / c rounded to the nearest integer, halves away from zero, without intermediate overflow.
/// Returns -1 when c is 0 or the result does not fit in 32 bits.
Integer MulDiv(Integer a, Integer b, Integer c);

/// Dest := the overlap of the two rectangles; nonzero when it has positive width and height.
BOOL IntersectRect(TRect& Dest, const TRect& Src1, const TRect& Src2);

void Sleep(Cardinal Milliseconds);

/// The calling thread's last system error (an errno value), set by a platform call that fails
/// with a status that does not carry the reason itself (GDI+'s Win32Error).
Cardinal GetLastError();
/// Sets the calling thread's last system error.
void SetLastError(Cardinal AErrorCode);

/// Queues a message for the window; false when no such window exists.
BOOL PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

/// Confines the pointer to a rectangle in screen coordinates; nullptr frees it.
BOOL ClipCursor(const TRect* ScreenRect);

/// The window's rectangle in screen coordinates.
BOOL GetWindowRect(HWND Wnd, TRect& ScreenRect);

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
