// The document reader: what it refuses, with which message, and the bounds it keeps.
#include <gtest/gtest.h>

#include <string>

#include "DocumentFile.h"
#include "DocumentReader.h"
#include "DrawingZoom.h"

namespace zo::designer {
namespace {

// A valid document of one line; each value stands on a line of its own, as the designer writes it.
TDrawing OneLine() {
  TDrawing d;
  d.Lines.push_back(TLineState{});
  // The colour is set so that the text holds "#8000A0FF" for the tests to replace. The other texts
  // they replace, such as "left": 0 and "width": 100, come from the defaults of TLineState, so a
  // changed default makes Replace report a failure.
  d.Lines[0].PenColor = 0x8000A0FF;
  return d;
}

// Only the first match is replaced. A text that is not found is a test failure and comes back
// unchanged, so a row cannot quietly test the unaltered document.
std::string Replace(std::string AText, const std::string& AOld, const std::string& ANew) {
  const std::size_t at = AText.find(AOld);
  EXPECT_NE(at, std::string::npos) << AOld;
  return at == std::string::npos ? AText : AText.replace(at, AOld.size(), ANew);
}

// An accepted text gives "(read)", which matches none of the expected messages, so a document
// wrongly accepted fails the caller's check. An exception of another type is not caught here and
// fails the test.
std::string Refusal(const std::string& AText) {
  try {
    ReadDocument(AText);
  } catch (const EDocumentError& e) {
    return e.what();
  }
  return "(read)";
}

// The text line a field stands on in the designer's own output.
int LineOf(const std::string& AText, const std::string& AField) {
  const std::size_t at = AText.find("\"" + AField + "\"");
  return 1 + static_cast<int>(std::count(AText.begin(), AText.begin() + static_cast<long>(at), '\n'));
}

TEST(DocumentReader, RefusesValuesTheDesignerNeverWritesNamingFieldAndLine) {
  const std::string good = DrawingToJson(OneLine());
  // Old is turned into New in a good document. Message is a part of the expected refusal, and
  // Field is the name whose text line that refusal must give.
  struct Row {
    const char* Field;
    std::string Old, New;
    const char* Message;
  };
  // The integers are picked to catch narrowing before the range check: cut to 32 bits,
  // 18446744073709551615 would become -1 and -9223372036854775808 would become 0, both valid
  // positions. 1e2 and 1.0 are refused for how they are written, although their values are whole.
  // The "x" rows turn the old value into that of an unknown or second field on the same text line,
  // so Field still finds the line.
  const Row rows[] = {
      {"left", "\"left\": 0", "\"left\": 1e400", "\"left\" is 1e400, a number out of range"},
      {"left", "\"left\": 0", "\"left\": 18446744073709551615", "\"left\" is 18446744073709551615, outside"},
      {"left", "\"left\": 0", "\"left\": -9223372036854775808", "\"left\" is -9223372036854775808, outside"},
      {"top", "\"top\": 0", "\"top\": 1000001", "\"top\" is 1000001, outside -1000000 to 1000000"},
      {"width", "\"width\": 100", "\"width\": 100.5", "\"width\" is not a whole number"},
      {"width", "\"width\": 100", "\"width\": 1e2", "\"width\" is not a whole number"},
      {"height", "\"height\": 100", "\"height\": \"100\"", "\"height\" is not a whole number"},
      {"zoom", "\"zoom\": 100", "\"zoom\": 99999", "\"zoom\" is 99999, outside 20 to 1500"},
      {"penWidth", "\"penWidth\": 3.0", "\"penWidth\": 1e400", "\"penWidth\" is 1e400, a number out of range"},
      {"penWidth", "\"penWidth\": 3.0", "\"penWidth\": 0.01", "\"penWidth\" is 0.01, outside 0.1 to 500"},
      {"arrowWidth", "\"arrowWidth\"", "\"arrowWidth\": 1, \"x\"", "\"x\" is not a field of a drawing"},
      {"color", "#8000A0FF", "#-0000001", "\"color\" is not a colour written #AARRGGBB"},
      {"color", "#8000A0FF", "#+1234567", "\"color\" is not a colour"},
      {"color", "#8000A0FF", "# 1234567", "\"color\" is not a colour"},
      {"color", "#8000A0FF", "#0x123456", "\"color\" is not a colour"},
      {"color", "#8000A0FF", "#8000A0F", "\"color\" is not a colour"},
      {"color", "#8000A0FF", "#8000A0FF0", "\"color\" is not a colour"},
      {"type", "\"free\"", "\"Free\"", "\"type\" is not free, horizontal or vertical"},
      {"flipX", "\"flipX\": false", "\"flipX\": 0", "\"flipX\" is not true or false"},
      {"selected", "\"selected\": false", "\"selected\": false, \"selected\": true", "\"selected\" is given twice"},
      {"lines", "\"lines\": [", "\"lines\": [7, ", "a line is not an object"},
      {"lines", "\"lines\": [", "\"lines\": {\"a\": 1}, \"x\": [", "\"lines\" is not a list"},
      {"zoom", "\"zoom\": 100", "\"zoom\": {\"a\": 100}", "\"zoom\" is not a single value"},
      {"left", "\"left\": 0", "\"left\": [0]", "\"left\" is not a single value"},
      {"version", "\"version\": 2", "\"version\": 0", "\"version\" is not a version number"},
      {"version", "\"version\": 2", "\"version\": 1.0", "\"version\" is not a version number"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.New);
    const std::string text = Replace(good, row.Old, row.New);
    const std::string message = Refusal(text);
    EXPECT_NE(message.find(row.Message), std::string::npos) << message;
    EXPECT_NE(message.find("line " + std::to_string(LineOf(text, row.Field)) + ":"), std::string::npos) << message;
  }
}

TEST(DocumentReader, AMissingFieldIsNamedWithTheLineItsObjectStartsOn) {
  // Only the field is cut out and its newline stays, so the later lines keep their numbers.
  const std::string text = Replace(DrawingToJson(OneLine()), "\"endArrow\": false,", "");
  // The object of the first line opens on the text line after "lines".
  const int start = LineOf(text, "lines") + 1;
  EXPECT_NE(Refusal(text).find("line " + std::to_string(start) + ": \"endArrow\" is missing"), std::string::npos)
      << Refusal(text);
}

TEST(DocumentReader, ANewerVersionSaysSoWhateverElseItHolds) {
  const std::string good = DrawingToJson(OneLine());
  // 3 is the first version above the one written now. The others lie on both sides of the signed
  // 64-bit limit and at the unsigned one, and the message has to repeat their digits unchanged.
  for (const char* version : {"3", "9223372036854775807", "9223372036854775808", "18446744073709551615"}) {
    SCOPED_TRACE(version);
    std::string text = Replace(good, "\"version\": 2", std::string("\"version\": ") + version);
    // What a later version may add comes before the version in the file.
    text = Replace(text, "\"color\": \"#8000A0FF\"", "\"color\": {\"space\": \"oklab\"}");
    // In a version 2 document the colour object would be refused as not a single value. Here that
    // complaint must give way to the version, which is met only later in the text.
    const std::string message = Refusal(text);
    EXPECT_NE(message.find("newer zo-designer (document version " + std::string(version) + ";"), std::string::npos)
        << message;
  }
}

TEST(DocumentReader, HugeOrDeepContentIsRefusedAtItsBound) {
  // Unknown keys are counted rather than refused at once in this test, so the junk has to reach
  // its bound of 10000 values.
  const std::string head = "{\"format\": \"zo-designer\", \"junk\": ";
  struct Row {
    const char* What;
    std::string Text;
    const char* Message;
  };
  std::string flat = head + "[";
  // Each "{}," takes three bytes and the closing "{}]}" four. Reserving them up front avoids
  // copying the text again and again as it grows.
  flat.reserve(flat.size() + 20'000'000 * 3 + 4);
  for (int i = 0; i < 20'000'000; ++i) flat += "{},";  // 60 MB of {}
  flat += "{}]}";
  std::string deep = "{\"format\": \"zo-designer\", \"lines\": [";
  deep.reserve(deep.size() + 10'000'000 * 6);
  // The objects are never closed. The depth has to be refused on the way in, because a reader that
  // went on to the end would report a cut-off text instead.
  for (int i = 0; i < 10'000'000; ++i) deep += "{\"a\":";
  std::string many = "{\"lines\": [";
  // The <= makes one object more than the limit, 100001 for a limit of 100000. They lack all their
  // fields, yet the expected refusal is the one about their number.
  for (std::size_t i = 0; i <= MaxDocumentLines; ++i) many += "{},";
  const Row rows[] = {
      {"60 MB of {} under an unknown key", flat, "more than 10000 values the designer does not know"},
      {"10^7 nested objects", deep, "nested deeper than 16 levels"},
      {"one line too many", many, "more than 100000 lines"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    const std::string message = Refusal(row.Text);
    // A failure prints only the start of the message, in case it quotes the huge input.
    EXPECT_NE(message.find(row.Message), std::string::npos) << message.substr(0, 300);
  }
}

TEST(DocumentReader, BrokenJsonIsRefusedWithTheLine) {
  const std::string good = DrawingToJson(OneLine());
  // "[]" and "7" are valid JSON but no object, and good + "{}" is a whole document with something
  // after it. Both kinds count as broken, just like a text cut in half.
  for (const std::string& text : {std::string("hello"), std::string(), good.substr(0, good.size() / 2),
                                  good + "{}", std::string("[]"), std::string("7")}) {
    SCOPED_TRACE(text.substr(0, 40));
    const std::string message = Refusal(text);
    // Searching backwards from position 0 can match only at the start, so this checks a prefix.
    EXPECT_EQ(message.rfind("not a valid drawing: line ", 0), 0u) << message;
  }
}

TEST(DocumentReader, EscapesAndAnyFieldOrderAreRead) {
  const TDrawing want = OneLine();
  std::string text = DrawingToJson(want);
  // The escapes stand for "-", "e" and "#", in values and, with "left", in a field name. Names and
  // values must therefore be compared after decoding, never as raw text.
  text = Replace(text, "\"zo-designer\"", "\"zo\\u002ddesigner\"");
  text = Replace(text, "\"free\"", "\"fr\\u0065e\"");
  text = Replace(text, "\"#8000A0FF\"", "\"\\u00238000A0FF\"");
  text = Replace(text, "\"left\"", "\"l\\u0065ft\"");
  EXPECT_EQ(ReadDocument(text).Drawing, want);
  // The lines and the zoom come before the format and the version, so the reader cannot rely on
  // having seen those first.
  const std::string reordered =
      "{\"lines\": [], \"zoom\": 250, \"version\": 1, \"backgroundTexture\": true, \"format\": \"zo-designer\"}";
  const TDocumentContent content = ReadDocument(reordered);
  EXPECT_EQ(content.Drawing.Zoom, 250);
  EXPECT_TRUE(content.Drawing.BackImage);
  EXPECT_FALSE(content.Autosaved);
  // The path holds quotation marks, which have to be escaped in the text and come back as they
  // were.
  const TDocumentContent copy = ReadDocument(AutosaveToJson(want, "/home/u/a \"b\".json"));
  EXPECT_TRUE(copy.Autosaved);
  EXPECT_EQ(copy.AutosaveOf, "/home/u/a \"b\".json");
  EXPECT_EQ(copy.Drawing, want);
}

TEST(DocumentReader, AFirstVersionDocumentSavedAtAZoomComesBackAtActualSize) {
  TDrawing at100 = OneLine();
  at100.Zoom = 200;
  at100.Lines[0].Left = 30;
  at100.Lines[0].Top = 41;
  at100.Lines[0].Width = 70;
  at100.Lines[0].Height = 9;
  // The first version wrote the lines as the view showed them.
  TDrawing shown = at100;
  // The zoom of the drawing stays 200, so the text says at which zoom these bounds were seen and
  // the reader can work back from it.
  for (TLineState& line : shown.Lines) line = ViewOf(line, 200);
  // Only the version number tells the reader to convert the bounds.
  const std::string text = Replace(DrawingToJson(shown), "\"version\": 2", "\"version\": 1");
  EXPECT_EQ(ReadDocument(text).Drawing, at100);
  // The current version holds them at 100 % already.
  EXPECT_EQ(ReadDocument(DrawingToJson(at100)).Drawing, at100);
}

}  // namespace
}  // namespace zo::designer
