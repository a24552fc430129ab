/*
 * Wraps lines in a drawing to write them as JSON, and unwraps them again on the way back.
 */
#include "Clipboard.h"

#include "DocumentFile.h"

namespace zo::designer {

std::string ClipboardTextOf(const std::vector<TLineState>& ALines) {
  TDrawing drawing;
  drawing.Lines = ALines;
  return DrawingToJson(drawing);
}

std::vector<TLineState> LinesFromClipboardText(const std::string& AText) {
  // Checked before parsing, so oversized text costs no parse; the shift turns bytes into whole
  // megabytes, rounded down.
  if (AText.size() > static_cast<std::size_t>(MaxDocumentBytes))
    throw EDocumentError("its text is larger than a drawing can be: " + std::to_string(AText.size() >> 20) + " MB");
  TDrawing drawing = DrawingFromJson(AText);
  if (drawing.Lines.empty()) throw EDocumentError("the drawing on it has no lines");
  return std::move(drawing.Lines);
}

}  // namespace zo::designer
