// Arrangement commands of the surface: stacking order, alignment, cascade and zoom.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <zo/rtl/ScopedChange.h>
#include <zo/rtl/Windows.h>
#include <zo/vcl/Forms.h>
#include <zo/components/zoContainerPanel.h>
#include <zo/components/zoGPResizeLine.h>

namespace zo {

namespace {

// Trunc(V * M / D): the product wraps in 32 bits, the division is done in floating point.
Integer ScaledPosition(Integer AValue, Integer M, Integer D) {
  const Integer product = WrapToInteger(static_cast<std::int64_t>(AValue) * M);
  return TruncToInteger(static_cast<double>(product) / static_cast<double>(D));
}

// Scales the element's size, then moves it to its scaled position.
void ScaleAndPlace(TzoBaseDragResize* AElement, Integer M, Integer D) {
  AElement->ScaleBy(M, D);
  AElement->SetLeft(ScaledPosition(AElement->Left(), M, D));
  AElement->SetTop(ScaledPosition(AElement->Top(), M, D));
}

// New Left or Top of one selected, visible element for an alignment to R; false when the
// alignment leaves it where it is. A line is placed by the pixels it colours.
bool AlignedPosition(TzoBaseDragResize* AElement, TAlign AType, const TRect& R, Integer& AValue) {
  auto* line = dynamic_cast<TzoGPResizeLine*>(AElement);
  switch (AType) {
    case alLeft:
      if (line) {
        const Integer extendLeft = line->ExtendLeft();
        AValue = WrappingAdd(R.Left, WrappingSub(line->Left(), extendLeft));
      } else {
        AValue = R.Left;
      }
      return true;
    case alTop:
      if (line) {
        const Integer extendTop = line->ExtendTop();
        AValue = WrappingAdd(R.Top, WrappingSub(line->Top(), extendTop));
      } else {
        AValue = R.Top;
      }
      return true;
    case alRight:
      if (line) {
        const Integer extendRight = line->ExtendRight();
        AValue = WrappingAdd(line->Left(), WrappingSub(R.Right, extendRight));
      } else {
        AValue = WrappingSub(R.Right, AElement->Width());
      }
      return true;
    case alBottom:
      if (line) {
        const Integer extendBottom = line->ExtendBottom();
        AValue = WrappingAdd(line->Top(), WrappingSub(R.Bottom, extendBottom));
      } else {
        AValue = WrappingSub(R.Bottom, AElement->Height());
      }
      return true;
    case alCustom: {
      // Horizontal centring only; a line is centred by its extended width, without its offset.
      const Integer width = line ? line->ExtendWidth() : AElement->Width();
      const Integer spare = WrappingSub(WrappingSub(R.Right, R.Left), width);
      AValue = WrappingAdd(R.Left, spare / 2);
      return true;
    }
    default:
      return false;
  }
}

bool MovesHorizontally(TAlign AType) { return AType == alLeft || AType == alRight || AType == alCustom; }

// The element a restacking command acts on: a valid index as given; a negative one names the
// top-most element that is selected and not mouse-through (a single selection). -1: none.
int RestackIndex(const TzoCtrlList& AList, Integer AIndex) {
  if (AIndex >= 0) return AIndex < AList.Count() ? AIndex : -1;
  for (int i = AList.Count() - 1; i >= 0; --i) {
    TzoBaseDragResize* element = AList.Items(i);
    if (element->Selected() && !element->Mousethrough()) return i;
  }
  return -1;
}

// After the message loop ran: whether the walk can go on from AIndex.
bool ListStillHolds(const TzoCtrlList& AList, int AIndex, const TzoBaseDragResize* AElement) {
  return AIndex < AList.Count() && AList.Items(AIndex) == AElement;
}

std::vector<TzoBaseDragResize*> ListedElements(const TzoCtrlList& AList) { return {AList.begin(), AList.end()}; }

}  // namespace

// ---- stacking order -------------------------------------------------------------------------

// The restacking runs the message loop, which may change the list or destroy the element or
// the surface; the list move then follows the element where it stands now.
void TzoContainerPanel::RestackCtrl(Integer AIndex, bool AToFront) {
  const int index = RestackIndex(*FCtrlList, AIndex);
  if (index < 0) return;
  TzoBaseDragResize* element = FCtrlList->Items(index);
  const TWeakRef<TzoContainerPanel> self(this);
  const TWeakRef<TzoBaseDragResize> alive(element);
  if (AToFront) element->BringToFront(nullptr);
  else element->SendToBack(nullptr);
  if (!self || !alive) return;
  const int current = FCtrlList->IndexOf(element);
  if (current < 0) return;
  FCtrlList->Move(current, AToFront ? FCtrlList->Count() - 1 : 0);
  NoteChange(ckOrder);
}

void TzoContainerPanel::BringToFrontCtrl(Integer AIndex) { RestackCtrl(AIndex, true); }

void TzoContainerPanel::SendToBackCtrl(Integer AIndex) { RestackCtrl(AIndex, false); }

void TzoContainerPanel::SetZOrderCtrl(TzoBaseDragResize* ACtrl, Integer NewIndex) {
  if (!ACtrl || NewIndex < -1 || NewIndex >= FCtrlList->Count()) return;
  const int curIndex = FCtrlList->IndexOf(ACtrl);
  if (curIndex < 0) return;  // not one of ours
  SetZOrderCtrl(curIndex, NewIndex);
}

void TzoContainerPanel::SetZOrderCtrl(Integer OldIndex, Integer NewIndex) {
  const int count = FCtrlList->Count();
  if (OldIndex < 0 || OldIndex >= count || NewIndex < -1 || NewIndex >= count) return;
  if (NewIndex == -1) NewIndex = count - 1;
  if (OldIndex == NewIndex) return;
  FCtrlList->Move(OldIndex, NewIndex);
  RestackBlocks(ListedElements(*FCtrlList), true);
}

bool TzoContainerPanel::SetZOrderCtrls(std::span<TzoBaseDragResize* const> AOrder) {
  if (!FCtrlList->Reorder(AOrder)) return false;
  RestackBlocks(AOrder, true);
  return true;
}

void TzoContainerPanel::BringToFrontSelectedCtrls() { RestackSelectedCtrls(true); }

void TzoContainerPanel::SendToBackSelectedCtrls() { RestackSelectedCtrls(false); }

// The selected elements move as one run, the others keep their places among themselves.
void TzoContainerPanel::RestackSelectedCtrls(bool AToFront) {
  std::vector<TzoBaseDragResize*> selected, others;
  for (TzoBaseDragResize* element : *FCtrlList) (element->Selected() ? selected : others).push_back(element);
  if (selected.empty()) return;
  std::vector<TzoBaseDragResize*> order = AToFront ? others : selected;
  const auto& rest = AToFront ? selected : others;
  order.insert(order.end(), rest.begin(), rest.end());
  FCtrlList->Reorder(order);
  RestackBlocks(selected, AToFront);
}

// Every element's stacking block, in the given order, to the front or the back at once.
void TzoContainerPanel::RestackBlocks(std::span<TzoBaseDragResize* const> AElements, bool AToFront) {
  std::vector<TControl*> controls;
  controls.reserve(AElements.size() * 11);
  for (TzoBaseDragResize* element : AElements) element->AppendStackingBlock(controls);
  RestackControls(controls, AToFront);
  NoteChange(ckOrder);
}

// ---- alignment and cascade ------------------------------------------------------------------

void TzoContainerPanel::AlignSelectedCtrls(TAlign AType) {
  const TRect r = SelectedCtrlsRect();
  const TApplication::TNestedPumps nested;
  for (int i = 0; i < FCtrlList->Count(); ++i) {
    TzoBaseDragResize* element = FCtrlList->Items(i);
    Integer value = 0;
    if (element->Selected() && element->Visible() && AlignedPosition(element, AType, r, value)) {
      if (MovesHorizontally(AType))
        element->SetLeft(value);
      else
        element->SetTop(value);
    }
    if (AType == alRight) {
      // Let the surface repaint element by element; the loop may destroy the surface.
      const TWeakRef<TzoContainerPanel> self(this);
      Application->ProcessMessages();
      if (!self || !ListStillHolds(*FCtrlList, i, element)) return;
      Sleep(1);
    }
  }
}

void TzoContainerPanel::CascadeSelectedCtrls(Integer ADistance) {
  Integer n = 0;
  const int count = FCtrlList->Count();
  for (int i = 0; i < count; ++i) {
    TzoBaseDragResize* element = FCtrlList->Items(i);
    if (!element->Selected() || !element->Visible()) continue;
    const Integer offset = WrapToInteger(std::int64_t{n} * ADistance);
    element->SetLeft(offset);
    element->SetTop(offset);
    ++n;
  }
}

// ---- zoom -----------------------------------------------------------------------------------

void TzoContainerPanel::SetZoomValue(Integer AZoomValue) {
  if (AZoomValue > 1500 || (AZoomValue < 20 && AZoomValue != -1)) return;

  if (AZoomValue == 100) {
    // Back to the reference scale in one step; the selection is left alone.
    if (FZoomCurrensValue == FZoomOriginValue) return;
    FZoomValue = 100;
    const int count = FCtrlList->Count();
    for (int i = 0; i < count; ++i) {
      TzoBaseDragResize* element = FCtrlList->Items(i);
      element->ScaleBy(FZoomOriginValue, FZoomCurrensValue);
      element->SetZoomValue(FZoomValue);
      element->SetLeft(ScaledPosition(element->Left(), FZoomOriginValue, FZoomCurrensValue));
      element->SetTop(ScaledPosition(element->Top(), FZoomOriginValue, FZoomCurrensValue));
    }
    FZoomBeforeValue = FZoomOriginValue;
    FZoomCurrensValue = FZoomOriginValue;
    NoteChange(ckZoom);
    return;
  }

  if (AZoomValue == -1) {
    // A newly appended element stands at the reference scale; bring it alone to the zoom.
    if (FZoomCurrensValue == FZoomOriginValue) return;
    // With an empty list this raises the list's index error before any field changes.
    (void)FCtrlList->Last();
    FZoomBeforeValue = FZoomOriginValue;
    ScaleElements(FCtrlList->Count() - 1);
    return;
  }

  FZoomCurrensValue = ((FZoomCurrensValue / FZoomBeforeValue) * FZoomOriginValue * AZoomValue) / 100;
  if (FZoomCurrensValue == FZoomBeforeValue) return;
  ScaleElements(0);
  NoteChange(ckZoom);
}

// Scales the elements from AFirstIndex on from the previous zoom to the current one.
void TzoContainerPanel::ScaleElements(int AFirstIndex) {
  FZoomValue = (FZoomCurrensValue / FZoomOriginValue) * 100;
  const int count = FCtrlList->Count();
  for (int i = AFirstIndex; i < count; ++i) {
    TzoBaseDragResize* element = FCtrlList->Items(i);
    ScaleAndPlace(element, FZoomCurrensValue, FZoomBeforeValue);
    element->SetZoomValue(FZoomValue);
    if (element->Selected()) {
      // Rebuilds the grab handles at the new bounds; the selection stays what it was.
      const TScopedChange same(FSelectionUnchanged, true);
      element->SetSelected(false);
      element->SetSelected(true);
    }
  }
  FZoomBeforeValue = FZoomCurrensValue;
}

}  // namespace zo
