#include "DocumentFile.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

namespace zo::designer {

namespace {

using nlohmann::json;

constexpr const char* FormatName = "zo-designer";
constexpr Integer MaxCoordinate = 1000000;
constexpr std::size_t MaxLines = 100000;

const char* LineTypeName(TzoLineType AType) {
  switch (AType) {
    case ltHorz: return "horizontal";
    case ltVert: return "vertical";
    default: return "free";
  }
}

std::string ColorText(ARGB AColor) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(AColor));
  return text;
}

[[noreturn]] void Bad(const std::string& AWhat) { throw EDocumentError("not a valid drawing: " + AWhat); }

const json& Field(const json& AObject, const char* AName) {
  const auto it = AObject.find(AName);
  if (it == AObject.end()) Bad(std::string("\"") + AName + "\" is missing");
  return *it;
}

Integer IntegerField(const json& AObject, const char* AName, Integer AMin, Integer AMax) {
  const json& v = Field(AObject, AName);
  if (!v.is_number_integer()) Bad(std::string("\"") + AName + "\" is not a whole number");
  const long long n = v.get<long long>();
  if (n < AMin || n > AMax)
    Bad(std::string("\"") + AName + "\" is " + std::to_string(n) + ", outside " + std::to_string(AMin) + " to " +
        std::to_string(AMax));
  return static_cast<Integer>(n);
}

Single SingleField(const json& AObject, const char* AName, double AMin, double AMax) {
  const json& v = Field(AObject, AName);
  if (!v.is_number()) Bad(std::string("\"") + AName + "\" is not a number");
  const double d = v.get<double>();
  if (!std::isfinite(d) || d < AMin || d > AMax)
    Bad(std::string("\"") + AName + "\" is out of range (" + std::to_string(AMin) + " to " + std::to_string(AMax) +
        ")");
  return static_cast<Single>(d);
}

bool BoolField(const json& AObject, const char* AName) {
  const json& v = Field(AObject, AName);
  if (!v.is_boolean()) Bad(std::string("\"") + AName + "\" is not true or false");
  return v.get<bool>();
}

ARGB ColorField(const json& AObject, const char* AName) {
  const json& v = Field(AObject, AName);
  const std::string text = v.is_string() ? v.get<std::string>() : "";
  unsigned value = 0;
  int used = 0;
  if (text.size() != 9 || std::sscanf(text.c_str(), "#%8x%n", &value, &used) != 1 || used != 9)
    Bad(std::string("\"") + AName + "\" is not a colour written #AARRGGBB");
  return value;
}

TzoLineType LineTypeField(const json& AObject) {
  const json& v = Field(AObject, "type");
  const std::string name = v.is_string() ? v.get<std::string>() : "";
  for (TzoLineType t : {ltNormal, ltHorz, ltVert})
    if (name == LineTypeName(t)) return t;
  Bad("\"type\" is not free, horizontal or vertical");
}

TLineState LineFromJson(const json& AObject) {
  if (!AObject.is_object()) Bad("a line is not an object");
  TLineState s;
  s.LineType = LineTypeField(AObject);
  s.Left = IntegerField(AObject, "left", -MaxCoordinate, MaxCoordinate);
  s.Top = IntegerField(AObject, "top", -MaxCoordinate, MaxCoordinate);
  s.Width = IntegerField(AObject, "width", 0, MaxCoordinate);
  s.Height = IntegerField(AObject, "height", 0, MaxCoordinate);
  s.FlipX = BoolField(AObject, "flipX");
  s.FlipY = BoolField(AObject, "flipY");
  s.PenWidth = SingleField(AObject, "penWidth", 0.1, 500.0);
  s.PenColor = ColorField(AObject, "color");
  s.StartArrow = BoolField(AObject, "startArrow");
  s.EndArrow = BoolField(AObject, "endArrow");
  s.ArrowWidth = SingleField(AObject, "arrowWidth", 0.1, 50.0);
  s.ArrowHeight = SingleField(AObject, "arrowHeight", 0.1, 50.0);
  s.Selected = BoolField(AObject, "selected");
  return s;
}

}  // namespace

std::string DrawingToJson(const TDrawing& ADrawing) {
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
  const json document = {{"format", FormatName},
                         {"version", DocumentVersion},
                         {"zoom", ADrawing.Zoom},
                         {"backgroundTexture", ADrawing.BackImage},
                         {"lines", std::move(lines)}};
  return document.dump(2) + "\n";
}

TDrawing DrawingFromJson(const std::string& AText) {
  json document;
  try {
    document = json::parse(AText);
  } catch (const json::parse_error& e) {
    throw EDocumentError(std::string("not a valid drawing: the JSON is broken or cut short (") + e.what() + ")");
  }
  if (!document.is_object()) Bad("the document is not a JSON object");
  const json& format = Field(document, "format");
  if (!format.is_string() || format.get<std::string>() != FormatName) Bad("it is not a zo-designer document");
  const json& version = Field(document, "version");
  if (!version.is_number_integer() || version.get<long long>() < 1) Bad("\"version\" is not a version number");
  if (version.get<long long>() > DocumentVersion)
    throw EDocumentError("the drawing was saved by a newer zo-designer (document version " +
                         std::to_string(version.get<long long>()) + "; this one reads up to " +
                         std::to_string(DocumentVersion) + ")");
  TDrawing drawing;
  drawing.Zoom = IntegerField(document, "zoom", 20, 1500);
  drawing.BackImage = BoolField(document, "backgroundTexture");
  const json& lines = Field(document, "lines");
  if (!lines.is_array()) Bad("\"lines\" is not a list");
  if (lines.size() > MaxLines) Bad("more than " + std::to_string(MaxLines) + " lines");
  for (const json& line : lines) drawing.Lines.push_back(LineFromJson(line));
  return drawing;
}

std::string TempPathBeside(const std::string& APath) {
  const std::filesystem::path target(APath);
  const std::filesystem::path directory = target.has_parent_path() ? target.parent_path() : ".";
  std::string name(1, '.');
  name.append(target.filename().string());
  name.append(".XXXXXX");
  return (directory / name).string();
}

void SaveDrawing(const std::string& APath, const TDrawing& ADrawing) {
  namespace fs = std::filesystem;
  const std::string text = DrawingToJson(ADrawing);
  const fs::path target(APath);
  std::string temp = TempPathBeside(APath);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) throw EDocumentError("cannot save to '" + APath + "': the folder cannot be written to");
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  const bool synced = written && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  std::error_code error;
  if (!synced || !closed) {
    fs::remove(temp, error);
    throw EDocumentError("cannot save to '" + APath + "': writing failed (is the disk full?)");
  }
  fs::permissions(temp, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read,
                  error);
  fs::rename(temp, target, error);
  if (error) {
    fs::remove(temp, error);
    throw EDocumentError("cannot save to '" + APath + "': " + error.message());
  }
}

TDrawing LoadDrawing(const std::string& APath) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (!fs::is_regular_file(APath, error)) throw EDocumentError("cannot open '" + APath + "': no such file");
  const auto size = fs::file_size(APath, error);
  if (error) throw EDocumentError("cannot open '" + APath + "': " + error.message());
  if (size > static_cast<std::uintmax_t>(MaxDocumentBytes))
    throw EDocumentError("cannot open '" + APath + "': larger than any drawing (" + std::to_string(size) + " bytes)");
  std::ifstream in(APath, std::ios::binary);
  if (!in) throw EDocumentError("cannot open '" + APath + "': it cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return DrawingFromJson(text.str());
  } catch (const EDocumentError& e) {
    throw EDocumentError("cannot open '" + APath + "': " + e.what());
  }
}

}  // namespace zo::designer
