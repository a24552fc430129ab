#include "DesignerIcons.h"

#include <map>
#include <sstream>

namespace zo::designer {

namespace {

// Each icon is a list of steps on a 16 x 16 grid, separated by ';':
//   P c / B c   pen / brush colour: k dark, g grey, w white, b blue, r red, y yellow, l pale blue
//   W n         pen width
//   R x1 y1 x2 y2   a box in the brush colour framed by the pen
//   F x1 y1 x2 y2   a box in the brush colour
//   L x1 y1 x2 y2 ...   a line through the points
//   T text      the text, centred
const std::map<std::string, std::string>& Icons() {
  static const std::map<std::string, std::string> icons = {
      {"new", "Pk;Bw;R3 1 13 15;L10 1 10 4 13 4"},
      {"open", "Pk;By;R1 4 15 14;L1 4 2 2 7 2 8 4"},
      {"save", "Pk;Bb;R2 2 14 14;Bw;F5 3 11 6;F4 9 12 14"},
      {"saveas", "Pk;Bb;R1 1 11 11;Bw;F4 2 9 4;F3 7 9 11;Pr;W2;L9 15 15 9"},
      {"export", "Pk;Bl;R1 5 11 15;Pb;W2;L6 10 14 2;L9 2 14 2 14 7"},
      {"undo", "Pb;W2;L13 13 13 7 11 5 3 5;L6 2 3 5 6 8"},
      {"redo", "Pb;W2;L3 13 3 7 5 5 13 5;L10 2 13 5 10 8"},
      {"copy", "Pk;Bw;R1 1 10 11;Bl;R6 5 15 15"},
      {"paste", "Pk;By;R2 3 14 15;Bw;R5 1 11 5;Bw;F5 7 11 13"},
      {"duplicate", "Pk;Bw;R1 1 10 10;Bb;R6 6 15 15"},
      {"delete", "Pr;W2;L3 3 13 13;L13 3 3 13"},
      {"selectall", "Pk;Bw;R1 1 15 15;Pb;W2;L4 12 12 4"},
      {"line", "Pk;W2;L2 14 14 2;L9 2 14 2 14 7"},
      {"hline", "Pk;W2;L1 8 15 8"},
      {"vline", "Pk;W2;L8 1 8 15"},
      {"front", "Pk;Bg;R1 1 10 10;Bb;R6 6 15 15"},
      {"back", "Pk;Bb;R6 6 15 15;Bg;R1 1 10 10"},
      {"forward", "Pk;Bb;R1 6 10 15;Pk;W2;L13 11 13 2;L10 5 13 2 15 5"},
      {"backward", "Pk;Bb;R1 1 10 10;Pk;W2;L13 5 13 14;L10 11 13 14 15 11"},
      {"alignleft", "Pk;L2 1 2 15;Bb;R3 3 13 7;R3 9 9 13"},
      {"alignright", "Pk;L14 1 14 15;Bb;R3 3 13 7;R7 9 13 13"},
      {"aligntop", "Pk;L1 2 15 2;Bb;R3 3 7 13;R9 3 13 9"},
      {"alignbottom", "Pk;L1 14 15 14;Bb;R3 3 7 13;R9 7 13 13"},
      {"aligncentre", "Pk;L8 1 8 15;Bb;R2 3 14 7;R4 9 12 13"},
      {"cascade", "Pk;Bw;R1 1 8 6;Bl;R4 5 11 10;Bb;R7 9 14 14"},
      {"zoomin", "Pk;Bw;R1 1 11 11;W2;L10 10 15 15;Pb;L4 6 8 6;L6 4 6 8"},
      {"zoomout", "Pk;Bw;R1 1 11 11;W2;L10 10 15 15;Pb;L4 6 8 6"},
      {"zoomreset", "Pk;T1:1"},
      {"texture", "Pg;Bw;R1 1 15 15;L5 1 5 15;L10 1 10 15;L1 5 15 5;L1 10 15 10"},
  };
  return icons;
}

TColor ColourOf(char AName, bool AEnabled, bool APen) {
  if (!AEnabled) return APen ? TColor(0xA0A0A0) : TColor(0xE8E8E8);
  switch (AName) {
    case 'k': return 0x404040;
    case 'g': return 0xB0B0B0;
    case 'w': return 0xFFFFFF;
    case 'b': return 0xE05000;
    case 'r': return 0x0000E0;
    case 'y': return 0x60D8F8;
    case 'l': return 0xF5DCC8;
    default: return 0x000000;
  }
}

}  // namespace

bool HasIcon(const std::string& ACommandId) { return Icons().contains(ACommandId); }

void PaintIcon(TCanvas& ACanvas, const std::string& ACommandId, Integer ALeft, Integer ATop, bool AEnabled) {
  const auto found = Icons().find(ACommandId);
  if (found == Icons().end()) return;
  ACanvas.Brush().SetBitmap(nullptr);
  ACanvas.Brush().SetStyle(bsSolid);
  ACanvas.Pen().SetStyle(psSolid);
  ACanvas.Pen().SetWidth(1);
  ACanvas.Pen().SetColor(ColourOf('k', AEnabled, true));
  ACanvas.Brush().SetColor(ColourOf('w', AEnabled, false));
  std::istringstream steps(found->second);
  std::string step;
  while (std::getline(steps, step, ';')) {
    if (step.empty()) continue;
    const char op = step[0];
    if (op == 'T') {
      ACanvas.Font().SetColor(ColourOf('k', AEnabled, true));
      ACanvas.Brush().SetStyle(bsClear);
      ACanvas.TextRect(Bounds(ALeft - 4, ATop, IconSize + 8, IconSize), step.substr(1), true);
      ACanvas.Brush().SetStyle(bsSolid);
      continue;
    }
    if (op == 'P' || op == 'B') {
      const TColor colour = ColourOf(step.size() > 1 ? step[1] : 'k', AEnabled, op == 'P');
      if (op == 'P') ACanvas.Pen().SetColor(colour);
      else ACanvas.Brush().SetColor(colour);
      continue;
    }
    std::istringstream numbers(step.substr(1));
    std::vector<Integer> v;
    for (Integer n; numbers >> n;) v.push_back(n);
    if (op == 'W' && v.size() == 1) ACanvas.Pen().SetWidth(v[0]);
    if ((op == 'R' || op == 'F') && v.size() == 4) {
      const TRect r{ALeft + v[0], ATop + v[1], ALeft + v[2], ATop + v[3]};
      if (op == 'R') ACanvas.Rectangle(r);
      else ACanvas.FillRect(r);
    }
    if (op == 'L' && v.size() >= 4) {
      ACanvas.MoveTo(ALeft + v[0], ATop + v[1]);
      for (size_t i = 2; i + 1 < v.size(); i += 2) ACanvas.LineTo(ALeft + v[i], ATop + v[i + 1]);
    }
  }
  ACanvas.Pen().SetWidth(1);
}

}  // namespace zo::designer
