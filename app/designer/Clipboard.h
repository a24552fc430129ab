#pragma once
// Lines on the clipboard: the text of a drawing document holding them.
#include <string>
#include <vector>

#include "Drawing.h"

namespace zo::designer {

std::string ClipboardTextOf(const std::vector<TLineState>& ALines);
// The lines of a drawing document, read strictly; throws EDocumentError for anything else,
// saying why. A document without lines is refused too: there is nothing to paste.
std::vector<TLineState> LinesFromClipboardText(const std::string& AText);

}  // namespace zo::designer
