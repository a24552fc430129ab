#include "UndoHistory.h"

namespace zo::designer {

void TUndoHistory::Reset(const TDrawing& ACurrent) {
  FUndo.clear();
  FRedo.clear();
  FCurrent = ACurrent;
  FMergeOpen = false;
  FRevision = ++FLastRevision;
}

bool TUndoHistory::Commit(const TDrawing& ACurrent, bool AMerge) {
  if (ACurrent.SameContent(FCurrent)) {
    FCurrent = ACurrent;  // only the selection moved on
    return false;
  }
  if (!(AMerge && FMergeOpen && !FUndo.empty())) {
    FUndo.push_back({FCurrent, FRevision});
    if (static_cast<int>(FUndo.size()) > MaxSteps) FUndo.erase(FUndo.begin());
  }
  FRedo.clear();
  FCurrent = ACurrent;
  FRevision = ++FLastRevision;
  FMergeOpen = AMerge;
  return true;
}

std::optional<TDrawing> TUndoHistory::Undo() {
  if (FUndo.empty()) return std::nullopt;
  FRedo.push_back({FCurrent, FRevision});
  FCurrent = FUndo.back().Drawing;
  FRevision = FUndo.back().Revision;
  FUndo.pop_back();
  FMergeOpen = false;
  return FCurrent;
}

std::optional<TDrawing> TUndoHistory::Redo() {
  if (FRedo.empty()) return std::nullopt;
  FUndo.push_back({FCurrent, FRevision});
  FCurrent = FRedo.back().Drawing;
  FRevision = FRedo.back().Revision;
  FRedo.pop_back();
  FMergeOpen = false;
  return FCurrent;
}

}  // namespace zo::designer
