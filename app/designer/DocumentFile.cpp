/*
 * Turns drawings into JSON text and back, and moves that text to and from files. Writing builds a
 * json tree in DocumentJson, which plain saves and autosaves share; reading hands the text to
 * ReadDocument, whose result carries the autosave mark that the two functions returning a bare
 * TDrawing drop. SaveDrawing and LoadDocument turn file errors into EDocumentError with the path
 * in the message.
 */
#include "DocumentFile.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "DocumentReader.h"
#include "SafeFile.h"

namespace zo::designer {

// The reader compares against these same words, so changing one makes files already saved
// unreadable.
const char* LineTypeName(TzoLineType AType) {
  switch (AType) {
    case ltHorz: return "horizontal";
    case ltVert: return "vertical";
    default: return "free";
  }
}

namespace {

using nlohmann::json;

std::string ColorText(ARGB AColor) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(AColor));
  return text;
}

json DocumentJson(const TDrawing& ADrawing) {
  // Made an array at once: with no lines a default json would be written as null, which the reader
  // refuses.
  json lines = json::array();
  for (const TLineState& s : ADrawing.Lines) {
    lines.push_back({{"type", LineTypeName(s.LineType)},
                     {"left", s.Left},
                     {"top", s.Top},
                     {"width", s.Width},
                     {"height", s.Height},
                     {"flipX", s.FlipX},
                     {"flipY", s.FlipY},
                     {"penWidth", s.PenWidth},
                     {"color", ColorText(s.PenColor)},
                     {"startArrow", s.StartArrow},
                     {"endArrow", s.EndArrow},
                     {"arrowWidth", s.ArrowWidth},
                     {"arrowHeight", s.ArrowHeight},
                     {"selected", s.Selected}});
  }
  // The json type keeps its keys sorted, so "lines" comes before "version" and "zoom" in the text
  // and the reader meets the lines first.
  return {{"format", DocumentFormatName},
                   {"version", DocumentVersion},
                   {"zoom", ADrawing.Zoom},
                   {"backgroundTexture", ADrawing.BackImage},
                   {"lines", std::move(lines)}};
}

// Replaced, not thrown: a file name that is not UTF-8 must not stop a save.
std::string Text(const json& ADocument) { return ADocument.dump(2, ' ', false, json::error_handler_t::replace) + "\n"; }

}  // namespace

std::string DrawingToJson(const TDrawing& ADrawing) { return Text(DocumentJson(ADrawing)); }

std::string AutosaveToJson(const TDrawing& ADrawing, const std::string& AFileName) {
  json document = DocumentJson(ADrawing);
  document["autosaveOf"] = AFileName;
  return Text(document);
}

TDrawing DrawingFromJson(const std::string& AText) { return ReadDocument(AText).Drawing; }

void SaveDrawing(const std::string& APath, const TDrawing& ADrawing) {
  try {
    WriteFileSafely(APath, DrawingToJson(ADrawing));
  } catch (const EFileError& e) {
    throw EDocumentError("cannot save to '" + e.Path() + "': " + e.Reason());
  }
}

TDrawing LoadDrawing(const std::string& APath) { return LoadDocument(APath).Drawing; }

TDocumentContent LoadDocument(const std::string& APath) {
  std::string text;
  try {
    text = ReadFileBounded(APath, static_cast<std::size_t>(MaxDocumentBytes));
  } catch (const EFileError& e) {
    throw EDocumentError("cannot open '" + e.Path() + "': " + e.Reason());
  }
  // ReadDocument knows no path, so its message gets one here.
  try {
    return ReadDocument(text);
  } catch (const EDocumentError& e) {
    throw EDocumentError("cannot open '" + APath + "': " + e.what());
  }
}

}  // namespace zo::designer
