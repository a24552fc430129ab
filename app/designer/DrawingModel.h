#pragma once
// The drawing as the document holds it: every line at 100 %, whatever the zoom of the view, each
// with an identity that outlives the control showing it, so a change can name the lines it
// touched and be undone or done again line by line.
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "Drawing.h"

namespace zo::designer {

using TLineId = std::uint64_t;

struct TLineChange {
  TLineId Id = 0;
  // Nothing: the line did not exist on that side of the change.
  std::optional<TLineState> Before, After;
};

// What one step did to a drawing.
struct TDrawingChange {
  std::vector<TLineChange> Lines;
  // The lines back first, before and after; both empty when neither the order nor the set of
  // lines changed.
  std::vector<TLineId> OrderBefore, OrderAfter;
  bool BackImageBefore = false, BackImageAfter = false;

  bool Empty() const { return Lines.empty() && OrderBefore == OrderAfter && BackImageBefore == BackImageAfter; }
  bool Restructures() const { return !OrderBefore.empty() || !OrderAfter.empty(); }
  // Whether a document would save something else afterwards: more than the selection changed.
  bool ChangesContent() const;
  // Becomes this change followed by ALater.
  void Append(const TDrawingChange& ALater);
};

class TDrawingModel {
 public:
  // Takes ADrawing (at 100 %) with new identities for its lines.
  void Reset(const TDrawing& ADrawing);
  const TDrawing& Drawing() const { return FDrawing; }
  const std::vector<TLineId>& Ids() const { return FIds; }
  // The index of the line, or -1.
  int IndexOf(TLineId AId) const;
  TLineId NewId() { return ++FLastId; }
  // The zoom the view stands at; saved with the document, never a change of it.
  void SetZoom(Integer AZoom) { FDrawing.Zoom = AZoom; }
  // Does AChange, or undoes it.
  void Apply(const TDrawingChange& AChange, bool AUndo);

 private:
  void Reindex();

  TDrawing FDrawing;
  std::vector<TLineId> FIds;  // beside FDrawing.Lines
  std::unordered_map<TLineId, int> FIndex;
  TLineId FLastId = 0;
};

}  // namespace zo::designer
