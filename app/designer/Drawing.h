#pragma once
// What a drawing is, apart from the controls that show it: its lines in stacking order (back
// first), the zoom they stand at and the background texture. Undo steps, the clipboard and
// documents all hold this.
#include <string>
#include <vector>

#include <zo/components/zoGPResizeLine.h>

namespace zo::designer {

struct TLineState {
  TzoLineType LineType = ltNormal;
  Integer Left = 0, Top = 0, Width = 100, Height = 100;
  // Drawn from the right (bottom) edge to the left (top) one instead of the other way.
  bool FlipX = false, FlipY = false;
  Single PenWidth = 3.0f;
  ARGB PenColor = 0xFF000000;
  bool StartArrow = false, EndArrow = false;
  Single ArrowWidth = 3.3f, ArrowHeight = 4.5f;
  bool Selected = false;

  bool operator==(const TLineState&) const = default;
  // Equal in everything but the selection.
  bool SameLook(const TLineState& AOther) const;
};

struct TDrawing {
  Integer Zoom = 100;
  bool BackImage = false;
  std::vector<TLineState> Lines;

  bool operator==(const TDrawing&) const = default;
  // Equal in everything but the selection: a change the user would save.
  bool SameContent(const TDrawing& AOther) const;
};

}  // namespace zo::designer
