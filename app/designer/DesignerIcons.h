#pragma once
// The tool bar's icons: small pictures of lines and boxes drawn on a canvas.
#include <string>

#include <zo/vcl/Graphics.h>

namespace zo::designer {

constexpr Integer IconSize = 16;

// Whether the command has an icon.
bool HasIcon(const std::string& ACommandId);
// Draws the command's icon in the IconSize square at ALeft, ATop; a disabled one in greys.
void PaintIcon(TCanvas& ACanvas, const std::string& ACommandId, Integer ALeft, Integer ATop, bool AEnabled);

}  // namespace zo::designer
