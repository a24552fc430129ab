#include <zo/rtl/Types.h>

namespace zo {

TColor ColorToRGB(TColor AColor) {
  if ((AColor & clSystemColor) != clSystemColor) return AColor & 0xFFFFFF;
  switch (AColor & 0xFF) {
    case 5: return 0xFFFFFF;    // window
    case 4: return 0xF0F0F0;    // menu
    case 7: return 0x000000;    // menu text
    case 8: return 0x000000;    // window text
    case 13: return 0xD77800;   // highlight
    case 14: return 0xFFFFFF;   // highlight text
    case 15: return 0xF0F0F0;   // button face
    case 16: return 0xA0A0A0;   // button shadow
    case 18: return 0x000000;   // button text
    case 20: return 0xFFFFFF;   // button highlight
    default: return 0x000000;
  }
}

}  // namespace zo
