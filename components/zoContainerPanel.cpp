#include <zo/components/zoContainerPanel.h>

#include <algorithm>
#include <vector>

#include <zo/rtl/ScopedChange.h>
#include <zo/rtl/SysUtils.h>
#include <zo/vcl/Forms.h>

namespace zo {

TzoContainerPanel* LastContainerPanel = nullptr;

namespace {
constexpr const char* BackTextureFileName = "backTexture_01.bmp";
}

// ---- element list ---------------------------------------------------------------------------

TzoCtrlList::~TzoCtrlList() {
  // The top-most first: each element's controls then leave the end of their parent's list,
  // where taking them out moves nothing.
  while (Count() > 0) Delete(Count() - 1);
  SetCapacity(0);
}

void TzoCtrlList::Notify(TzoBaseDragResize* const& AItem, TCollectionNotification AAction) {
  if (FQuiet) return;
  TList::Notify(AItem, AAction);
  if (!AItem) return;
  switch (AAction) {
    case cnAdded: {
      // An element listed twice keeps only its new entry at the end.
      if (std::find(AItem->FListedIn.begin(), AItem->FListedIn.end(), this) != AItem->FListedIn.end()) {
        const TScopedChange dropping(FDropping, true);
        Extract(AItem);
        return;
      }
      AItem->FListedIn.push_back(this);
      Changed(ckAdded, AItem);
      if (AItem->Selected()) {
        FSelected.insert(AItem);
        Changed(ckSelection);
      }
      // Only what was selected is touched; deselecting takes an element out of the set.
      std::vector<TzoBaseDragResize*> others(FSelected.begin(), FSelected.end());
      for (TzoBaseDragResize* other : others)
        if (other != AItem) other->SetSelected(false);
      AItem->SetSelected(true);
      break;
    }
    case cnRemoved:
      Forget(AItem);
      delete AItem;
      break;
    case cnExtracted:
      if (!FDropping) Forget(AItem);
      break;
  }
}

void TzoCtrlList::Detach(TzoBaseDragResize* AItem) {
  if (!AItem) return;
  TWinControl* parent = AItem->Parent();
  if (!parent) return;
  // Its companions were made after it, so they lie above it.
  for (int i = AItem->ComponentCount() - 1; i >= 0; --i)
    if (auto* companion = dynamic_cast<TControl*>(AItem->Components(i)); companion && companion->Parent() == parent)
      companion->SetParent(nullptr);
  AItem->SetParent(nullptr);
}

void TzoCtrlList::Forget(TzoBaseDragResize* AItem) {
  auto& lists = AItem->FListedIn;
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
  Changed(ckRemoved, AItem);
  if (FSelected.erase(AItem)) Changed(ckSelection);
}

void TzoCtrlList::SelectionChanged(TzoBaseDragResize* AItem) {
  if (AItem->Selected()) FSelected.insert(AItem);
  else FSelected.erase(AItem);
  Changed(ckSelection, AItem);
}

void TzoCtrlList::Unlist(TzoBaseDragResize* AItem) {
  Forget(AItem);
  const TScopedChange dropping(FDropping, true);
  while (IndexOf(AItem) >= 0) Extract(AItem);
}

bool TzoCtrlList::Reorder(std::span<TzoBaseDragResize* const> AOrder) {
  if (static_cast<int>(AOrder.size()) != Count()) return false;
  std::unordered_set<const TzoBaseDragResize*> seen;
  seen.reserve(AOrder.size());
  for (TzoBaseDragResize* item : AOrder) {
    if (!item || !seen.insert(item).second) return false;
    const auto& lists = item->FListedIn;
    if (std::find(lists.begin(), lists.end(), this) == lists.end()) return false;
  }
  {
    const TScopedChange quiet(FQuiet, true);
    SetCount(0);  // keeps the capacity, so adding them back cannot fail
    for (TzoBaseDragResize* item : AOrder) Add(item);
  }
  Changed(ckOrder);
  return true;
}

void TzoCtrlList::Clear() {
  if (LastContainerPanel) LastContainerPanel->SetZoomValue(100);
  // Destroyed oldest first, as listed; but their controls leave the parents top-most first
  // beforehand, where taking each out moves nothing.
  for (int i = Count() - 1; i >= 0; --i) Detach(Items(i));
  SetCount(0);
  SetCapacity(0);
}

int TzoCtrlList::ItemIndex() const {
  if (SelCount() == 0) return -1;
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Selected()) return i;
  return -1;
}

void TzoCtrlList::SetItemIndex(int AValue) {
  if (AValue < 0 || AValue >= Count()) return;
  for (int i = 0; i < Count(); ++i) Items(i)->SetSelected(i == AValue);
}

// ---- surface --------------------------------------------------------------------------------

TzoContainerPanel::TzoContainerPanel(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetDoubleBuffered(true);
  SetParentBackground(false);
  TControlStyle style = ControlStyle();
  style.Include(csOpaque);
  SetControlStyle(style);
  LastContainerPanel = this;
  FZoomOriginValue = 100;
  FZoomBeforeValue = FZoomOriginValue;
  FZoomCurrensValue = FZoomOriginValue;
  FZoomValue = 100;
  FSelectMode = false;
  FPtInAnyCtrlRect = false;
  FCtrlList = new TzoCtrlList;
  FCtrlList->FSurface = this;
  SetBorderStyle(bsNone);
  SetColor(clWhite);
  FBackImage = false;
  FBackBitmap = new TBitmap;
  FBackImagePath = ExpandFileName(BackTextureFileName);
  if (FileExists(FBackImagePath)) {
    // An unreadable texture is treated like a missing one: the surface still comes up.
    try {
      FBackBitmap->LoadFromFile(FBackImagePath);
    } catch (const Exception&) {
    }
  }
}

TzoContainerPanel::~TzoContainerPanel() {
  BeginDestroy();
  FPointerGrab.Release();
  if (FDragFlag) Screen->SetCursor(crDefault);
  TzoCtrlList* list = FCtrlList;
  FCtrlList = nullptr;
  list->FSurface = nullptr;
  delete list;
  TBitmap* bitmap = FBackBitmap;
  FBackBitmap = nullptr;
  delete bitmap;
  if (LastContainerPanel == this) LastContainerPanel = nullptr;
}

void TzoContainerPanel::SetBackImage(bool AValue) {
  if (AValue == FBackImage) return;
  FBackImage = AValue;
  Invalidate();
  NoteChange(ckLook);
}

void TzoContainerPanel::Dispatch(TMessage& AMessage) {
  if (AMessage.Msg == WM_ADDCTRL) {
    WMAddCtrl(AMessage);
    return;
  }
  if (AMessage.Msg == WM_CANCELMODE) CancelGestures();
  TCustomPanel::Dispatch(AMessage);
}

void TzoContainerPanel::WMAddCtrl(TMessage& AMessage) {
  if (!FCtrlList) return;
  // The element may have been destroyed while the message waited: only a live child counts.
  // Compared by address, never dereferenced. Registrations queued together come in the order
  // their elements were added, each above the one before: look just above the last one found,
  // then everywhere from the top, so a batch costs its size rather than its square.
  const auto* posted = reinterpret_cast<const void*>(AMessage.WParam);
  TzoBaseDragResize* element = nullptr;
  const int count = ControlCount();
  auto take = [&](int AIndex) {
    TControl* candidate = Controls(AIndex);
    if (static_cast<const void*>(candidate) != posted) return false;
    element = dynamic_cast<TzoBaseDragResize*>(candidate);
    FLastAddedAt = AIndex;
    return true;
  };
  const int above = std::clamp(FLastAddedAt + 1, 0, count);
  bool found = false;
  for (int i = above; i < count && !found; ++i) found = take(i);
  for (int i = count - 1; i >= 0 && !found; --i) found = take(i);
  if (!element) return;
  FCtrlList->Add(element);
  SetZoomValue(-1);
}

void TzoContainerPanel::CMColorChanged(TMessage& AMessage) {
  TCustomPanel::CMColorChanged(AMessage);
  if (Parent()) {
    FBackImage = false;
    Invalidate();
  }
  NoteChange(ckLook);
}

void TzoContainerPanel::SelectAllCtrls() {
  for (TzoBaseDragResize* element : *FCtrlList) {
    element->SetSelected(true);
    element->SetMousethrough(true);
  }
}

void TzoContainerPanel::DeSelectAllCtrls() {
  for (TzoBaseDragResize* element : *FCtrlList) {
    element->SetSelected(false);
    element->SetMousethrough(false);
  }
}

void TzoContainerPanel::DeleteCtrl(Integer AIndex) {
  if (FCtrlList->Count() == 0) return;
  bool deleted = false;
  if (AIndex >= 0) {
    if (AIndex < FCtrlList->Count()) {
      FCtrlList->Delete(AIndex);
      deleted = true;
    }
  } else {
    for (int i = FCtrlList->Count() - 1; i >= 0; --i) {
      if (FCtrlList->Items(i)->Selected()) {
        FCtrlList->Delete(i);
        deleted = true;
      }
    }
  }
  if (deleted && FCtrlList->Count() > 0) FCtrlList->Last()->SetSelected(true);
}

void TzoContainerPanel::DeleteAllCtrls() { FCtrlList->Clear(); }

bool TzoContainerPanel::PtInResizeCtrl(Integer X, Integer Y, TzoBaseDragResize* ACtrl) const {
  const long long left = ACtrl->Left(), top = ACtrl->Top();
  return left <= X && X <= left + ACtrl->Width() && top <= Y && Y <= top + ACtrl->Height();
}

}  // namespace zo
