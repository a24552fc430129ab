/*
 * Reads a drawing straight from the parser's events, without a json tree between. ReadDocument
 * feeds the text through TCountingIterator, which counts lines in a shared cursor, to
 * TDocumentSax. There Open and Close keep a stack of frames that says what the next key or value
 * means, and the Set functions check each value and store it in FLine or FContent. The callbacks
 * return whether to go on; the first fault is kept until Result throws it, and a newer version
 * outranks it. "version" may come after "lines", so an ordinary fault before it does not end the
 * walk.
 */
#include "DocumentReader.h"

#include "DrawingZoom.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <iterator>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "DocumentFile.h"

namespace zo::designer {

namespace {

using nlohmann::json;

// Bounds on what no drawing the designer writes comes near.
constexpr std::size_t MaxDepth = 16;
constexpr std::size_t MaxUnknownValues = 10000;

// Walks the text for the parser and counts the lines it has read.
struct TTextCursor {
  std::size_t Newlines = 0;
  // With "5\n" the 5 is reported after the newline is counted: Newlines is 1, this is true, and
  // Line() gives 1 + 1 - 1 = 1.
  bool LastWasNewline = false;
  // The line of the token just read. A number is known only once the character after it is
  // read, which may be the newline that ends its line.
  std::size_t Line() const { return Newlines + 1 - (LastWasNewline ? 1 : 0); }
};

// Holds a pointer to the cursor, since the parser works on its own copy of the iterator and the
// count must be seen from outside.
class TCountingIterator {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TCountingIterator(const char* AAt, TTextCursor* ACursor) : FAt(AAt), FCursor(ACursor) {}
  reference operator*() const { return *FAt; }
  TCountingIterator& operator++() {
    FCursor->LastWasNewline = *FAt == '\n';
    if (FCursor->LastWasNewline) ++FCursor->Newlines;
    ++FAt;
    return *this;
  }
  bool operator==(const TCountingIterator& AOther) const { return FAt == AOther.FAt; }
  bool operator!=(const TCountingIterator& AOther) const { return FAt != AOther.FAt; }

 private:
  const char* FAt;
  TTextCursor* FCursor;
};

std::string Quoted(std::string_view AName) { return "\"" + std::string(AName) + "\""; }

// A scalar as the parser hands it over.
struct TScalar {
  // Unsigned is left for values above INT64_MAX, since number_unsigned turns smaller ones into
  // Signed; null keeps the default Kind, which every field refuses.
  enum TKind { Null, Bool, Signed, Unsigned, Float, String } Kind = Null;
  bool BoolValue = false;
  std::int64_t SignedValue = 0;
  std::uint64_t UnsignedValue = 0;
  double FloatValue = 0;
  // A view into the parser's string, good only during the callback; what is kept must be copied,
  // as AutosaveOf is.
  std::string_view Text;  // the string, or a number as written

  bool IsNumber() const { return Kind == Signed || Kind == Unsigned || Kind == Float; }
  std::string NumberText() const {
    if (Kind == Signed) return std::to_string(SignedValue);
    if (Kind == Unsigned) return std::to_string(UnsignedValue);
    return std::string(Text);
  }
};


// Takes "#" and exactly eight hex digits of either case, and leaves AValue alone on failure. Each
// digit pushes the earlier ones up four bits: "#80FF0000" is 0x8 after one digit, 0x80 after two
// and 0x80FF0000 at the end.
bool ParseColor(std::string_view AText, ARGB& AValue) {
  if (AText.size() != 9 || AText[0] != '#') return false;
  ARGB value = 0;
  for (char c : AText.substr(1)) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    value = (value << 4) | static_cast<ARGB>(digit);
  }
  AValue = value;
  return true;
}

// The fields of a line, with the range each takes.
struct TLineField {
  const char* Name;
  // The member's type picks the check in SetLineField; Min and Max count only for Integer and
  // Single members.
  std::variant<Integer TLineState::*, Single TLineState::*, bool TLineState::*, ARGB TLineState::*,
               TzoLineType TLineState::*>
      Member;
  double Min = 0, Max = 0;
};

// Each entry's index is its bit in TFrame::Seen, which has room for 32, and Close demands every
// one. A field added here must be written by DocumentJson too, or saved drawings would be refused;
// files saved before the field existed are refused as well.
const TLineField LineFields[] = {
    {"type", &TLineState::LineType},
    {"left", &TLineState::Left, -MaxCoordinate, MaxCoordinate},
    {"top", &TLineState::Top, -MaxCoordinate, MaxCoordinate},
    {"width", &TLineState::Width, 0, MaxCoordinate},
    {"height", &TLineState::Height, 0, MaxCoordinate},
    {"flipX", &TLineState::FlipX},
    {"flipY", &TLineState::FlipY},
    {"penWidth", &TLineState::PenWidth, 0.1, 500.0},
    {"color", &TLineState::PenColor},
    {"startArrow", &TLineState::StartArrow},
    {"endArrow", &TLineState::EndArrow},
    {"arrowWidth", &TLineState::ArrowWidth, 0.1, 50.0},
    {"arrowHeight", &TLineState::ArrowHeight, 0.1, 50.0},
    {"selected", &TLineState::Selected},
};
constexpr std::size_t LineFieldCount = std::size(LineFields);

// The order has to match the two arrays below, which are indexed by these values, and each value
// is also the bit in Seen.
enum TDocumentField { dfFormat, dfVersion, dfZoom, dfTexture, dfLines, dfAutosaveOf, dfCount };
const char* DocumentFieldNames[] = {"format", "version", "zoom", "backgroundTexture", "lines", "autosaveOf"};
constexpr bool DocumentFieldRequired[] = {true, true, true, true, true, false};

// The parser's events, checked against the document's shape as they come.
class TDocumentSax {
 public:
  explicit TDocumentSax(const TTextCursor& ACursor) : FCursor(ACursor) {}

  TDocumentContent Result();

  // nlohmann::json's SAX interface.
  bool null() { return Scalar(TScalar{}); }
  bool boolean(bool AValue) {
    TScalar v;
    v.Kind = TScalar::Bool;
    v.BoolValue = AValue;
    return Scalar(v);
  }
  bool number_integer(std::int64_t AValue) {
    TScalar v;
    v.Kind = TScalar::Signed;
    v.SignedValue = AValue;
    return Scalar(v);
  }
  // 100 arrives here and goes on as Signed 100; 9223372036854775808 is one above INT64_MAX and
  // stays Unsigned, which WholeNumber refuses and Version takes for a newer document.
  bool number_unsigned(std::uint64_t AValue) {
    // The parser reads every number without a sign as unsigned.
    if (AValue <= static_cast<std::uint64_t>(INT64_MAX)) return number_integer(static_cast<std::int64_t>(AValue));
    TScalar v;
    v.Kind = TScalar::Unsigned;
    v.UnsignedValue = AValue;
    return Scalar(v);
  }
  bool number_float(double AValue, const std::string& AText) {
    TScalar v;
    v.Kind = TScalar::Float;
    v.FloatValue = AValue;
    v.Text = AText;
    return Scalar(v);
  }
  bool string(std::string& AValue) {
    TScalar v;
    v.Kind = TScalar::String;
    v.Text = AValue;
    return Scalar(v);
  }
  bool binary(json::binary_t&) { return Scalar(TScalar{}); }
  bool start_object(std::size_t) { return Open(TFrame::Object); }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(TFrame::Array); }
  bool end_array() { return Close(); }
  bool key(std::string& AName);
  bool parse_error(std::size_t, const std::string&, const json::exception& AError);

 private:
  // One open object or array. Role Unknown covers content that is skipped: its names and values
  // are counted but not stored, and whatever opens inside it is Unknown too.
  struct TFrame {
    enum TKind { Object, Array } Kind;
    enum TRole { Document, Lines, Line, Unknown } Role;
    std::size_t StartLine = 0;
    std::size_t Field = SIZE_MAX;  // the field whose value comes next, in Document or Line
    std::uint32_t Seen = 0;        // bit i: field i was given
  };

  static const char* FieldName(const TFrame& AFrame) {
    return AFrame.Role == TFrame::Document ? DocumentFieldNames[AFrame.Field] : LineFields[AFrame.Field].Name;
  }
  bool Open(TFrame::TKind AKind);
  bool Close();
  bool Scalar(const TScalar& AValue);
  // Records the first fault; the walk goes on only to learn the version, which decides the message.
  bool Fault(const std::string& AText, std::size_t ALine = 0);
  bool Stop(const std::string& AText);
  bool CountUnknown();
  bool SetDocumentField(std::size_t AField, const TScalar& AValue);
  bool SetLineField(const TLineField& AField, const TScalar& AValue);
  bool WholeNumber(const char* AName, const TScalar& AValue, double AMin, double AMax, Integer& ATarget);
  bool RealNumber(const char* AName, const TScalar& AValue, double AMin, double AMax, Single& ATarget);
  bool Flag(const char* AName, const TScalar& AValue, bool& ATarget);
  bool Version(const TScalar& AValue);

  const TTextCursor& FCursor;
  std::vector<TFrame> FStack;
  TDocumentContent FContent;
  // The line being read; one is enough, as an object inside a line gets role Unknown and never
  // starts another.
  TLineState FLine;
  std::optional<std::string> FFault;
  std::optional<std::string> FNewer;  // the version of a newer document, as written
  bool FVersionSeen = false;
  std::int64_t FVersion = DocumentVersion;
  bool FStopped = false;
  std::size_t FUnknownValues = 0;
  std::size_t FLineCount = 0;
  // Kept for parse_error, which is not told the name of the value it failed on.
  std::string FKey;
};

// Returns what the callback should return: true to read on, false to end. With ALine 0 the
// cursor's line is used; real lines start at 1. A second fault leaves the first message in place.
bool TDocumentSax::Fault(const std::string& AText, std::size_t ALine) {
  if (!FFault) FFault = "line " + std::to_string(ALine ? ALine : FCursor.Line()) + ": " + AText;
  // Once the version is known, nothing later can change the answer.
  return !FVersionSeen;
}

bool TDocumentSax::Stop(const std::string& AText) {
  // What stopped the reading is what the user hears of.
  FFault.reset();
  Fault(AText);
  FStopped = true;
  return false;
}

// Names and values are both counted. Before the version is known, an unknown "x": {"a": 1} adds
// four: x, its object, a and 1.
bool TDocumentSax::CountUnknown() {
  if (++FUnknownValues > MaxUnknownValues)
    return Stop("more than " + std::to_string(MaxUnknownValues) + " values the designer does not know");
  return true;
}

bool TDocumentSax::key(std::string& AName) {
  TFrame& frame = FStack.back();
  FKey = AName;
  // SIZE_MAX stays for a name that is unknown or given twice, so its value is counted and dropped
  // rather than stored.
  frame.Field = SIZE_MAX;
  if (frame.Role == TFrame::Unknown) return CountUnknown();
  const std::size_t count = frame.Role == TFrame::Document ? std::size_t{dfCount} : LineFieldCount;
  for (std::size_t i = 0; i < count; ++i) {
    const char* name = frame.Role == TFrame::Document ? DocumentFieldNames[i] : LineFields[i].Name;
    if (AName != name) continue;
    if (frame.Seen & (1u << i)) return Fault(Quoted(AName) + " is given twice");
    frame.Seen |= 1u << i;
    frame.Field = i;
    return true;
  }
  return Fault(Quoted(AName) + " is not a field of a drawing") && CountUnknown();
}

// Gives the new frame its role from its parent. A container that does not fit is a fault but is
// pushed all the same while the version is sought, so that Close has a frame to pop and the
// contents are passed over.
bool TDocumentSax::Open(TFrame::TKind AKind) {
  // The sixteenth level still opens; the seventeenth stops the reading.
  if (FStack.size() >= MaxDepth) return Stop("nested deeper than " + std::to_string(MaxDepth) + " levels");
  TFrame frame{AKind, TFrame::Unknown, FCursor.Line()};
  if (FStack.empty()) {
    if (AKind != TFrame::Object) return Stop("the document is not a JSON object");
    frame.Role = TFrame::Document;
  } else {
    const TFrame& parent = FStack.back();
    const bool linesField = parent.Role == TFrame::Document && parent.Field == dfLines;
    if (linesField && AKind == TFrame::Array) {
      frame.Role = TFrame::Lines;
    } else if (parent.Role == TFrame::Lines && AKind == TFrame::Object) {
      if (++FLineCount > MaxDocumentLines) return Stop("more than " + std::to_string(MaxDocumentLines) + " lines");
      frame.Role = TFrame::Line;
      FLine = TLineState{};
    } else if (parent.Role == TFrame::Unknown || (parent.Role != TFrame::Lines && parent.Field == SIZE_MAX)) {
      if (!CountUnknown()) return false;
    } else if (!Fault(parent.Role == TFrame::Lines ? std::string("a line is not an object")
                      : linesField               ? std::string("\"lines\" is not a list")
                                                 : Quoted(FieldName(parent)) + " is not a single value")) {
      return false;
    }
  }
  FStack.push_back(frame);
  return true;
}

bool TDocumentSax::Close() {
  // Copied, because popping ends the life of the element and its StartLine is still needed below.
  const TFrame frame = FStack.back();
  FStack.pop_back();
  // A missing field has no line of its own, so the line where its object opened is named.
  auto missing = [&](const char* AName) { return Fault(Quoted(AName) + " is missing", frame.StartLine); };
  if (frame.Role == TFrame::Line) {
    for (std::size_t i = 0; i < LineFieldCount; ++i)
      if (!(frame.Seen & (1u << i)) && !missing(LineFields[i].Name)) return false;
    // After a fault Result can only throw, so lines are no longer collected.
    if (!FFault) FContent.Drawing.Lines.push_back(FLine);
  } else if (frame.Role == TFrame::Document) {
    for (std::size_t i = 0; i < dfCount; ++i)
      if (DocumentFieldRequired[i] && !(frame.Seen & (1u << i)) && !missing(DocumentFieldNames[i])) return false;
  }
  return true;
}

bool TDocumentSax::Scalar(const TScalar& AValue) {
  if (FStack.empty()) return Stop("the document is not a JSON object");
  const TFrame& frame = FStack.back();
  switch (frame.Role) {
    case TFrame::Unknown: return CountUnknown();
    case TFrame::Lines: return Fault("a line is not an object");
    case TFrame::Document:
      return frame.Field == SIZE_MAX ? CountUnknown() : SetDocumentField(frame.Field, AValue);
    case TFrame::Line: return frame.Field == SIZE_MAX ? CountUnknown() : SetLineField(LineFields[frame.Field], AValue);
  }
  return true;
}

// Settles how the walk ends. A newer version stops it at once and keeps its number for the
// message. A version that can be read stops it too if a fault was found before, and otherwise
// makes the next fault end it.
bool TDocumentSax::Version(const TScalar& AValue) {
  const bool whole = AValue.Kind == TScalar::Signed || AValue.Kind == TScalar::Unsigned;
  if (!whole || (AValue.Kind == TScalar::Signed && AValue.SignedValue < 1))
    return Fault("\"version\" is not a version number");
  FVersionSeen = true;
  if (AValue.Kind == TScalar::Unsigned || AValue.SignedValue > DocumentVersion) {
    FNewer = AValue.NumberText();
    return false;  // nothing more to learn
  }
  FVersion = AValue.SignedValue;
  return !FFault;
}

bool TDocumentSax::SetDocumentField(std::size_t AField, const TScalar& AValue) {
  switch (AField) {
    case dfFormat:
      if (AValue.Kind != TScalar::String || AValue.Text != DocumentFormatName)
        return Fault("it is not a zo-designer document (\"format\" is not \"zo-designer\")");
      return true;
    case dfVersion: return Version(AValue);
    case dfZoom: return WholeNumber("zoom", AValue, 20, 1500, FContent.Drawing.Zoom);
    case dfTexture: return Flag("backgroundTexture", AValue, FContent.Drawing.BackImage);
    case dfLines: return Fault("\"lines\" is not a list");
    case dfAutosaveOf:
      if (AValue.Kind != TScalar::String) return Fault("\"autosaveOf\" is not a file name");
      // The field's presence is the mark, whatever the name says.
      FContent.Autosaved = true;
      FContent.AutosaveOf = AValue.Text;
      return true;
  }
  return true;
}

// Visits the member pointer, so the type of the field chooses its check at compile time and target
// refers straight into FLine. A refused value leaves the field as it was, and Close does not keep
// the line then.
bool TDocumentSax::SetLineField(const TLineField& AField, const TScalar& AValue) {
  return std::visit(
      [&](auto AMember) {
        auto& target = FLine.*AMember;
        using T = std::remove_reference_t<decltype(target)>;
        if constexpr (std::is_same_v<T, Integer>) {
          return WholeNumber(AField.Name, AValue, AField.Min, AField.Max, target);
        } else if constexpr (std::is_same_v<T, Single>) {
          return RealNumber(AField.Name, AValue, AField.Min, AField.Max, target);
        } else if constexpr (std::is_same_v<T, bool>) {
          return Flag(AField.Name, AValue, target);
        } else if constexpr (std::is_same_v<T, ARGB>) {
          if (AValue.Kind != TScalar::String || !ParseColor(AValue.Text, target))
            return Fault("\"color\" is not a colour written #AARRGGBB");
          return true;
        } else {
          for (const TzoLineType type : {ltNormal, ltHorz, ltVert})
            if (AValue.Kind == TScalar::String && AValue.Text == LineTypeName(type)) {
              target = type;
              return true;
            }
          return Fault("\"type\" is not free, horizontal or vertical");
        }
      },
      AField.Member);
}

// Refuses 100.0, which the parser hands over as a float. The bounds come as doubles because
// TLineField shares them with real numbers; they are whole for each caller here, so the casts lose
// nothing. A width of -5 gives "is -5, outside 0 to 1000000".
bool TDocumentSax::WholeNumber(const char* AName, const TScalar& AValue, double AMin, double AMax, Integer& ATarget) {
  if (AValue.Kind != TScalar::Signed && AValue.Kind != TScalar::Unsigned)
    return Fault(Quoted(AName) + " is not a whole number");
  const auto min = static_cast<std::int64_t>(AMin), max = static_cast<std::int64_t>(AMax);
  // SignedValue is 0 for an Unsigned scalar, which would pass the range of "left", so the kind is
  // tested first.
  if (AValue.Kind == TScalar::Unsigned || AValue.SignedValue < min || AValue.SignedValue > max)
    return Fault(Quoted(AName) + " is " + AValue.NumberText() + ", outside " + std::to_string(min) + " to " +
                 std::to_string(max));
  ATarget = static_cast<Integer>(AValue.SignedValue);
  return true;
}

// Whole numbers are accepted too, so 3 is a valid pen width. 0.1 passes as the minimum because the
// nearest Single is about 0.1000000015, just above it.
bool TDocumentSax::RealNumber(const char* AName, const TScalar& AValue, double AMin, double AMax, Single& ATarget) {
  if (!AValue.IsNumber()) return Fault(Quoted(AName) + " is not a number");
  const double value = AValue.Kind == TScalar::Signed     ? static_cast<double>(AValue.SignedValue)
                       : AValue.Kind == TScalar::Unsigned ? static_cast<double>(AValue.UnsignedValue)
                                                          : AValue.FloatValue;
  // Checked once more as it is kept, so a value just inside the range never rounds out of it.
  if (!std::isfinite(value) || value < AMin || value > AMax || static_cast<Single>(value) < AMin ||
      static_cast<Single>(value) > AMax) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", AMin, AMax);
    return Fault(Quoted(AName) + " is " + AValue.NumberText() + ", outside " + range);
  }
  ATarget = static_cast<Single>(value);
  return true;
}

bool TDocumentSax::Flag(const char* AName, const TScalar& AValue, bool& ATarget) {
  if (AValue.Kind != TScalar::Bool) return Fault(Quoted(AName) + " is not true or false");
  ATarget = AValue.BoolValue;
  return true;
}

bool TDocumentSax::parse_error(std::size_t, const std::string& AToken, const json::exception& AError) {
  if (FStopped) return false;
  // A number too large for a double is a value out of range, not broken JSON.
  if (AError.id == 406 && !FStack.empty() && FStack.back().Field != SIZE_MAX) {
    Fault(Quoted(FKey) + " is " + AToken + ", a number out of range");
    return false;
  }
  // The parser's own line and column are cut off, since Fault puts the cursor's line in front; the
  // example below becomes "syntax error ...".
  std::string reason = AError.what();
  // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ...": the last part.
  if (const auto column = reason.find(", column "); column != std::string::npos)
    reason = reason.substr(std::min(reason.size(), reason.find(": ", column) + 2));
  else if (const auto bracket = reason.find("] "); bracket != std::string::npos)
    reason = reason.substr(bracket + 2);
  Fault("the JSON is broken or cut short (" + reason + ")");
  return false;
}

// Called once after the walk, as it moves the content out. A newer version is tested first,
// because faults found in a layout this code does not know would only mislead. Lines are converted
// here because "zoom" may follow "lines" in the text.
TDocumentContent TDocumentSax::Result() {
  if (FNewer)
    throw EDocumentError("the drawing was saved by a newer zo-designer (document version " + *FNewer +
                         "; this one reads up to " + std::to_string(DocumentVersion) + ")");
  if (FFault) throw EDocumentError("not a valid drawing: " + *FFault);
  // Version 1 kept its lines at the zoom it was saved at; the drawing holds them at 100 %.
  if (FVersion == 1 && FContent.Drawing.Zoom != 100)
    for (TLineState& line : FContent.Drawing.Lines) line = DrawingOf(line, FContent.Drawing.Zoom);
  return std::move(FContent);
}

}  // namespace

TDocumentContent ReadDocument(std::string_view AText) {
  TTextCursor cursor;
  TDocumentSax sax(cursor);
  try {
    // The last argument makes text after the closing brace an error. The returned flag is not
    // needed: a stop leaves FFault or FNewer set for Result.
    json::sax_parse(TCountingIterator(AText.data(), &cursor), TCountingIterator(AText.data() + AText.size(), &cursor),
                    &sax, json::input_format_t::json, true);
  } catch (const std::bad_alloc&) {
    throw EDocumentError("not a valid drawing: there is not enough memory to read it");
  } catch (const std::exception& e) {
    throw EDocumentError(std::string("not a valid drawing: ") + e.what());
  }
  // Outside the try block, so that its EDocumentError is not caught and given the prefix a second
  // time.
  return sax.Result();
}

}  // namespace zo::designer
