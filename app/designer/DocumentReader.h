#pragma once
// The strict reader of drawing documents. It walks the JSON as it is parsed (nothing is built
// but the drawing), refuses any value outside what the designer writes with the field and the
// text line it stands on, and stops at the first limit (nesting, unknown content, line count)
// before memory is spent on it.
#include <string>
#include <string_view>

#include "Drawing.h"

namespace zo::designer {

struct TDocumentContent {
  TDrawing Drawing;
  // An autosaved copy, and the file it belongs to (empty for an untitled drawing).
  bool Autosaved = false;
  std::string AutosaveOf;
};

// Throws EDocumentError, and only that.
TDocumentContent ReadDocument(std::string_view AText);

}  // namespace zo::designer
