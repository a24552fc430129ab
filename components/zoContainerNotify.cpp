// The surface's change notifications: what changes during a turn of the message loop is gathered
// and reported once, at the end of the turn.
#include <algorithm>

#include <zo/vcl/Forms.h>
#include <zo/components/zoContainerPanel.h>

namespace zo {

void TzoBaseDragResize::NotifyChange(TzoChangeKind AKind) {
  for (TzoCtrlList* list : FListedIn) list->Changed(AKind, this);
}

void TzoCtrlList::Changed(TzoChangeKind AKind, TzoBaseDragResize* AItem) {
  if (FSurface) FSurface->NoteChange(AKind, AItem);
}

void TzoContainerPanel::SetOnChange(TzoSurfaceChangeEvent AValue) { FOnChange = std::move(AValue); }

void TzoContainerPanel::SetOnSelectionChange(TzoSurfaceChangeEvent AValue) { FOnSelectionChange = std::move(AValue); }

void TzoContainerPanel::SetOnElementsChange(TzoSurfaceChangeEvent AValue) { FOnElementsChange = std::move(AValue); }

void TzoContainerPanel::NoteChange(TzoChangeKind AKind, TzoBaseDragResize* AElement) {
  // Even with no one listening now: a handler set again later must not be handed a gone element.
  if (AKind == ckRemoved && AElement) FPendingElements.erase(AElement);
  if (!Listening() || (AKind == ckSelection && FSelectionUnchanged)) return;
  FPending.Kinds.Include(AKind);
  switch (AKind) {
    case ckAdded: ++FPending.Added; break;
    case ckRemoved: ++FPending.Removed; break;
    case ckGeometry:
    case ckLook:
      if (AElement && FPendingElements.insert(AElement).second) FPending.Elements.push_back(AElement);
      break;
    default: break;
  }
  if (FReportQueued) return;
  FReportQueued = true;
  Application->QueueAtTurnEnd([self = TWeakRef<TzoContainerPanel>(this)] {
    if (TzoContainerPanel* surface = self.Get()) surface->ReportChanges();
  });
}

void TzoContainerPanel::ReportChanges() {
  FReportQueued = false;
  TzoSurfaceChange change = std::move(FPending);
  FPending = {};
  // Taking each out of the set leaves it empty (clearing it would cost its buckets): an element
  // that left the list is no longer there, and one whose address came back in a new element is
  // kept once.
  std::erase_if(change.Elements, [this](TzoBaseDragResize* AElement) { return FPendingElements.erase(AElement) == 0; });
  if (change.Kinds.Empty()) return;
  const TWeakRef<TzoContainerPanel> self(this);
  // Copies: a handler may replace itself or destroy the surface.
  auto call = [&](bool AWanted, const TzoSurfaceChangeEvent& AHandler) {
    if (!AWanted || !self || !AHandler) return;
    const TzoSurfaceChangeEvent handler = AHandler;
    handler(this, change);
  };
  call(change.Kinds.Contains(ckSelection), FOnSelectionChange);
  call(change.Kinds.Contains(ckAdded) || change.Kinds.Contains(ckRemoved), FOnElementsChange);
  call(true, FOnChange);
}

}  // namespace zo
