#pragma once
// Shows the drawing model on the design surface at the surface's zoom and reads the user's edits
// back into it. Each line of the model has one line control; what a control shows is always
// derived from its line of the model.
#include <unordered_map>
#include <vector>

#include <zo/components/zoContainerPanel.h>

#include "DrawingModel.h"

namespace zo::designer {

class TDrawingView {
 public:
  // New lines are owned by AOwner as well as by the surface's list; without one (nullptr) the
  // list alone owns them, and destroying many costs no search of an owner's components.
  TDrawingView(TzoContainerPanel& ASurface, TComponent* AOwner, TDrawingModel& AModel);

  // Builds the surface afresh from the model, hidden while it fills.
  void ShowAll();
  // What changed on the surface since the model last matched it, in drawing terms; the model
  // takes it in, and a line the view cannot show exactly at the zoom is shown as the model has it.
  TDrawingChange Read();
  // Does AChange (or undoes it) in the model and on the surface, touching only its lines.
  void Show(const TDrawingChange& AChange, bool AUndo);
  // Zooms the surface; every line is shown as the model has it at the new zoom.
  void SetZoom(Integer AZoom);
  // ALine, just appended by the designer, stands for AState of the drawing: the next Read takes
  // that state rather than mapping the line's view back.
  void Expect(TzoGPResizeLine* ALine, const TLineState& AState) { FExpected[ALine] = AState; }
  // The controls of the model's lines, in its order.
  const std::vector<TzoGPResizeLine*>& Shown() const { return FShown; }

 private:
  Integer Zoom() const { return FSurface.ZoomCurrensValue(); }
  std::vector<TzoGPResizeLine*> ListedLines() const;
  TLineState Taken(TzoGPResizeLine* ALine, const TLineState& AView);
  // Drops the model's lines that have no control (the surface refused them).
  void ForgetUnshown();

  TzoContainerPanel& FSurface;
  TComponent* FOwner;
  TDrawingModel& FModel;
  std::vector<TzoGPResizeLine*> FShown;  // beside the model's lines; compared, never followed, once gone
  std::vector<TLineState> FSeen;         // what each showed when last read or shown
  std::unordered_map<TzoGPResizeLine*, TLineState> FExpected;
};

}  // namespace zo::designer
