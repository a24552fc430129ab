#pragma once
// Reads a drawing off the design surface and puts one back on it.
#include <vector>

#include "Drawing.h"

#include <zo/components/zoContainerPanel.h>

namespace zo::designer {

// Hides the surface for its lifetime. Taking in a line runs the message loop, which would
// otherwise repaint the whole growing drawing once per line added.
class TSurfaceHidden {
 public:
  explicit TSurfaceHidden(TzoContainerPanel& ASurface);
  ~TSurfaceHidden();
  TSurfaceHidden(const TSurfaceHidden&) = delete;
  TSurfaceHidden& operator=(const TSurfaceHidden&) = delete;

 private:
  TzoContainerPanel& FSurface;
  bool FWasVisible;
};

TLineState CaptureLine(TzoGPResizeLine& ALine);
TDrawing CaptureDrawing(TzoContainerPanel& ASurface);

// Gives ALine exactly the state AState describes (at the surface's current zoom).
void ApplyLine(TzoGPResizeLine& ALine, const TLineState& AState);
// Makes the surface show exactly ADrawing: the zoom first, then as many lines as the drawing has
// (new ones owned by AOwner), each given its state in stacking order.
void ApplyDrawing(TzoContainerPanel& ASurface, TComponent* AOwner, const TDrawing& ADrawing);

// Stacks the controls the lines are drawn on in the order of the surface's list, with every
// rubber band and grab handle above them all. The surface's own restacking moves the elements
// but not the controls their pictures are on. Raises each control in turn: the reference for
// StackAsListedInOnePass.
void StackAsListed(TzoContainerPanel& ASurface);
// The same order as StackAsListed, reached in one restacking of the surface's children, which
// repaints only the controls that change places.
void StackAsListedInOnePass(TzoContainerPanel& ASurface);
// Puts the surface's list in the order of AOrder (the same elements) and stacks it so.
void ArrangeAsListed(TzoContainerPanel& ASurface, const std::vector<TzoBaseDragResize*>& AOrder);

// AlignSelectedCtrls(alRight) to the same positions, without its repaint after every element.
void AlignSelectedRight(TzoContainerPanel& ASurface);

// DeleteAllCtrls, in time linear in the number of elements.
void DeleteAllElements(TzoContainerPanel& ASurface);

// Appends a line for each of AStates, given its look and bounds before the surface takes it in
// (which brings it from 100 % to the zoom), with a few runs of the message loop for many lines.
// Returns the lines beside AStates, nullptr where the surface did not take one. Flips and the
// selection are left to ApplyLine.
std::vector<TzoGPResizeLine*> AppendLines(TzoContainerPanel& ASurface, TComponent* AOwner,
                                          const std::vector<TLineState>& AStates);

}  // namespace zo::designer
