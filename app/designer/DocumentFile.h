#pragma once
// Drawings as JSON documents: {"format": "zo-designer", "version": 2, ...}. Version 2 holds the
// lines at 100 % whatever the zoom; version 1 held them at the zoom and is read as well.
#include <stdexcept>
#include <string>

#include "DocumentReader.h"
#include "Drawing.h"

namespace zo::designer {

constexpr int DocumentVersion = 2;
constexpr const char* DocumentFormatName = "zo-designer";
// Larger files are refused before they are read.
constexpr long long MaxDocumentBytes = 64LL * 1024 * 1024;
constexpr std::size_t MaxDocumentLines = 100000;
constexpr Integer MaxCoordinate = 1000000;

// A document that cannot be read or written; what() says why, for the user.
class EDocumentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "free", "horizontal" or "vertical", as documents name the line types.
const char* LineTypeName(TzoLineType AType);

std::string DrawingToJson(const TDrawing& ADrawing);
// An autosaved copy: a drawing marked with the file it belongs to (empty for an untitled one).
std::string AutosaveToJson(const TDrawing& ADrawing, const std::string& AFileName);
// Throws EDocumentError for text that is not JSON, is cut short, comes from a newer version or
// holds values out of range; the message names the field and the text line.
TDrawing DrawingFromJson(const std::string& AText);

// Written safely (see SafeFile.h): a failed save leaves the old file as it was. Throws
// EDocumentError naming the file and the reason.
void SaveDrawing(const std::string& APath, const TDrawing& ADrawing);
TDrawing LoadDrawing(const std::string& APath);
// A document or an autosaved copy.
TDocumentContent LoadDocument(const std::string& APath);

}  // namespace zo::designer
