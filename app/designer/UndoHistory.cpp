/*
 * Keeps two stacks of steps and a number that names the current drawing. Commit pushes onto the
 * undo stack, or extends its top step, and empties the redo stack; Undo and Redo move one step
 * across and take its revision before or after.
 */
#include "UndoHistory.h"

namespace zo::designer {

void TUndoHistory::Reset() {
  FUndo.clear();
  FRedo.clear();
  FMergeOpen = false;
  FRevision = ++FLastRevision;
}

bool TUndoHistory::Commit(const TDrawingChange& AChange, bool AMerge) {
  if (!AChange.ChangesContent()) return false;  // only the selection moved on
  const std::uint64_t before = FRevision;
  // Counts on from the highest number given out, not the current one: after revisions 1 and 2 and
  // an undo to 1, the next change becomes 3, so 2 never names two drawings.
  FRevision = ++FLastRevision;
  if (AMerge && FMergeOpen && !FUndo.empty()) {
    FUndo.back().Change.Append(AChange);
    FUndo.back().RevisionAfter = FRevision;
  } else {
    FUndo.push_back({AChange, before, FRevision});
    if (static_cast<int>(FUndo.size()) > MaxSteps) FUndo.erase(FUndo.begin());
  }
  FRedo.clear();
  FMergeOpen = AMerge;
  return true;
}

const TDrawingChange* TUndoHistory::Undo() {
  if (FUndo.empty()) return nullptr;
  FRedo.push_back(std::move(FUndo.back()));
  FUndo.pop_back();
  FRevision = FRedo.back().RevisionBefore;
  FMergeOpen = false;
  return &FRedo.back().Change;
}

const TDrawingChange* TUndoHistory::Redo() {
  if (FRedo.empty()) return nullptr;
  FUndo.push_back(std::move(FRedo.back()));
  FRedo.pop_back();
  FRevision = FUndo.back().RevisionAfter;
  FMergeOpen = false;
  return &FUndo.back().Change;
}

}  // namespace zo::designer
