#pragma once
// The scene the Qt Graphics View peer times, built on our surface value for value: N lines from
// (x1, y1) to (x2, y2) as `qtpeer dump N` prints them, pen 3, 0xFF008000, a start arrowhead of
// 4.5 x 3.3 pen widths, anti-aliased, on a 1200 x 900 view, in a headless form.
//
// The placement comes from the peer itself: ZO_QTPEER names its binary (the program runs
// `qtpeer dump N`), or ZO_PEER_SCENE_DIR holds files scene_N.txt written by that command.
// ZO_BENCH_LISTEN=1 has a host listen to every change of the surface, as the designer does.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/vcl/Forms.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>

namespace zo {

struct TPeerLine {
  Integer X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

inline std::vector<TPeerLine> ReadPeerLines(std::FILE* AFile) {
  std::vector<TPeerLine> lines;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  while (std::fscanf(AFile, "%lf %lf %lf %lf", &x1, &y1, &x2, &y2) == 4)
    lines.push_back({static_cast<Integer>(x1), static_cast<Integer>(y1), static_cast<Integer>(x2),
                     static_cast<Integer>(y2)});
  return lines;
}

// The peer's placement of N lines; throws with what to set when it cannot be had.
inline std::vector<TPeerLine> PeerPlacement(int ACount) {
  std::vector<TPeerLine> lines;
  if (const char* dir = std::getenv("ZO_PEER_SCENE_DIR"); dir && *dir) {
    const std::string path = std::string(dir) + "/scene_" + std::to_string(ACount) + ".txt";
    if (std::FILE* f = std::fopen(path.c_str(), "r")) {
      lines = ReadPeerLines(f);
      std::fclose(f);
    }
  } else if (const char* peer = std::getenv("ZO_QTPEER"); peer && *peer) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string command = std::string("'") + peer + "' dump " + std::to_string(ACount);
    if (std::FILE* p = ::popen(command.c_str(), "r")) {
      lines = ReadPeerLines(p);
      ::pclose(p);
    }
  }
  if (static_cast<int>(lines.size()) != ACount)
    throw std::runtime_error("no peer placement of " + std::to_string(ACount) +
                             " lines: set ZO_QTPEER to the qtpeer binary or ZO_PEER_SCENE_DIR to a folder of "
                             "scene_N.txt files from `qtpeer dump N`");
  return lines;
}

// A shown 1200 x 900 headless form with one surface filling it.
class TPeerScene {
 public:
  static constexpr Integer ViewWidth = 1200, ViewHeight = 900;

  TPeerScene() {
    auto display = std::make_unique<backend::HeadlessWindowSystem>();
    Display = display.get();
    Application->SetWindowSystem(std::move(display));
    Form = new TForm(nullptr);
    Form->SetClientSize(ViewWidth, ViewHeight);
    Form->Show();
    Surface = new TzoContainerPanel(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    if (const char* listen = std::getenv("ZO_BENCH_LISTEN"); listen && *listen == '1')
      Surface->SetOnChange([this](TObject*, const TzoSurfaceChange& AChange) { Heard += AChange.Elements.size() + 1; });
    Application->ProcessMessages();
  }
  ~TPeerScene() { delete Form; }
  TPeerScene(const TPeerScene&) = delete;
  TPeerScene& operator=(const TPeerScene&) = delete;

  // One line of the peer's scene, made with its look and bounds, then placed on the surface (and
  // so listed and selected), as the peer makes each item whole before adding it.
  TzoGPResizeLine* AddLine(const TPeerLine& ALine) {
    auto* line = new TzoGPResizeLine(Form);
    line->SetPenColor(0xFF008000);
    line->SetPenWidth(3.0f);
    line->SetArrowHeight(4.5f);
    line->SetArrowWidth(3.3f);
    line->SetStartArrow(true);
    line->SetBounds(ALine.X1, ALine.Y1, ALine.X2 - ALine.X1, ALine.Y2 - ALine.Y1);
    line->SetParent(Surface);
    Lines.push_back(line);
    return line;
  }
  void AddLines(const std::vector<TPeerLine>& ALines) {
    for (const TPeerLine& l : ALines) AddLine(l);
    Application->ProcessMessages();
  }
  static void Pump() { Application->ProcessMessages(); }

  backend::HeadlessWindowSystem* Display = nullptr;
  TForm* Form = nullptr;
  TzoContainerPanel* Surface = nullptr;
  size_t Heard = 0;  // what the listening host was told
  std::vector<TzoGPResizeLine*> Lines;
};

}  // namespace zo
