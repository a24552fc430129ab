/*
 * Compares lines and whole drawings without regard to which lines are selected.
 */
#include "Drawing.h"

#include <algorithm>

namespace zo::designer {

bool TLineState::SameLook(const TLineState& AOther) const {
  TLineState a = *this;
  // With the selection levelled, the defaulted comparison covers the other fields, including ones
  // added later.
  a.Selected = AOther.Selected;
  return a == AOther;
}

bool TDrawing::SameContent(const TDrawing& AOther) const {
  return Zoom == AOther.Zoom && BackImage == AOther.BackImage &&
         std::equal(Lines.begin(), Lines.end(), AOther.Lines.begin(), AOther.Lines.end(),
                    [](const TLineState& A, const TLineState& B) { return A.SameLook(B); });
}

}  // namespace zo::designer
