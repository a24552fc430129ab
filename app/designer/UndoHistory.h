#pragma once
// Undo and redo over whole drawings: each step keeps the drawing as it was before the step.
#include <cstdint>
#include <optional>
#include <vector>

#include "Drawing.h"

namespace zo::designer {

class TUndoHistory {
 public:
  // Forgets every step; ACurrent is what the surface shows now.
  void Reset(const TDrawing& ACurrent);
  // The surface shows ACurrent without a change of the drawing (it was zoomed, or a step was
  // just put back): no step, the same revision.
  void Rebase(const TDrawing& ACurrent) { FCurrent = ACurrent; }
  // Records the change from the last drawing seen to ACurrent, if it changed anything but the
  // selection. With AMerge, a change that follows a merging one joins its step (a run of key
  // nudges is one step). Returns whether the drawing had changed.
  bool Commit(const TDrawing& ACurrent, bool AMerge = false);
  // The next change starts a step of its own.
  void BreakMerge() { FMergeOpen = false; }

  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  // The drawing to show, or nothing when there is no step.
  std::optional<TDrawing> Undo();
  std::optional<TDrawing> Redo();
  const TDrawing& Current() const { return FCurrent; }
  // Names the drawing as of the last step taken, undone or redone; equal revisions mean equal
  // drawings, so a document is unmodified while its saved revision is current.
  std::uint64_t Revision() const { return FRevision; }
  int UndoCount() const { return static_cast<int>(FUndo.size()); }

  // Older steps are dropped beyond this.
  static constexpr int MaxSteps = 500;

 private:
  struct TStep {
    TDrawing Drawing;
    std::uint64_t Revision = 0;
  };
  std::vector<TStep> FUndo, FRedo;
  TDrawing FCurrent;
  std::uint64_t FRevision = 0, FLastRevision = 0;
  bool FMergeOpen = false;
};

}  // namespace zo::designer
