#pragma once
// Undo and redo by change: each step holds the lines it touched, before and after, so taking a
// step back or forth costs what the step touched, however large the drawing.
#include <cstdint>
#include <vector>

#include "DrawingModel.h"

namespace zo::designer {

class TUndoHistory {
 public:
  // Forgets every step: the drawing as it is now is a new revision.
  void Reset();
  // Records AChange, already made to the drawing, as a step if it changed more than the
  // selection. With AMerge, a change that follows a merging one joins its step (a run of key
  // nudges is one step). Returns whether the drawing's content changed.
  bool Commit(const TDrawingChange& AChange, bool AMerge = false);
  // The next change starts a step of its own.
  void BreakMerge() { FMergeOpen = false; }

  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  // The step to undo (or to do again), or nullptr when there is none; valid until the next call.
  const TDrawingChange* Undo();
  const TDrawingChange* Redo();
  // Names the drawing as of the last step taken, undone or redone; equal revisions mean equal
  // drawings, so a document is unmodified while its saved revision is current.
  std::uint64_t Revision() const { return FRevision; }
  int UndoCount() const { return static_cast<int>(FUndo.size()); }

  // Older steps are dropped beyond this.
  static constexpr int MaxSteps = 500;

 private:
  struct TStep {
    TDrawingChange Change;
    std::uint64_t RevisionBefore = 0, RevisionAfter = 0;
  };
  std::vector<TStep> FUndo, FRedo;
  std::uint64_t FRevision = 0, FLastRevision = 0;
  bool FMergeOpen = false;
};

}  // namespace zo::designer
