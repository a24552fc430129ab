#pragma once
// Drawings as JSON documents: {"format": "zo-designer", "version": 1, ...}.
#include <stdexcept>
#include <string>

#include "Drawing.h"

namespace zo::designer {

constexpr int DocumentVersion = 1;
// Larger files are refused before they are read.
constexpr long long MaxDocumentBytes = 64LL * 1024 * 1024;

// A document that cannot be read or written; what() says why, for the user.
class EDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string DrawingToJson(const TDrawing& ADrawing);
// Throws EDocumentError for text that is not JSON, is cut short, comes from a newer version or
// holds values out of range.
TDrawing DrawingFromJson(const std::string& AText);

// Writes a temporary file beside APath and renames it over APath, so a failed save leaves the
// old file as it was. Throws EDocumentError.
// A mkstemp pattern for a hidden file in the folder of APath: "dir/.name.XXXXXX".
std::string TempPathBeside(const std::string& APath);

void SaveDrawing(const std::string& APath, const TDrawing& ADrawing);
TDrawing LoadDrawing(const std::string& APath);

}  // namespace zo::designer
