#pragma once
// The design surface and its ordered, owning list of elements.
#include <zo/rtl/HostMacrosBegin.h>

#include <memory>
#include <string>

#include <zo/vcl/ExtCtrls.h>
#include <zo/components/zoBaseDragResize.h>

namespace zo {

class TzoContainerPanel;

// The most recently constructed surface; cleared when that surface is destroyed.
extern TzoContainerPanel* LastContainerPanel;

// Owns its elements: one that leaves the list by Delete, Clear or the list's destruction is
// destroyed; Extract leaves it alive. Index 0 is the back-most element.
class TzoCtrlList : public TList<TzoBaseDragResize*> {
 public:
  ~TzoCtrlList() override;
  // Returns the surface to the reference zoom, then destroys every element.
  void Clear();
  int SelCount() const;
  // The lowest index of a selected element, or -1; writing selects exactly that element.
  int ItemIndex() const;
  void SetItemIndex(int AValue);

 protected:
  void Notify(TzoBaseDragResize* const& AItem, TCollectionNotification AAction) override;
};

class TzoContainerPanel : public TCustomPanel {
 public:
  explicit TzoContainerPanel(TComponent* AOwner);
  ~TzoContainerPanel() override;

  TzoCtrlList* CtrlList() const { return FCtrlList; }
  bool BackImage() const { return FBackImage; }
  void SetBackImage(bool AValue);
  bool SelectMode() const { return FSelectMode; }
  void SetSelectMode(bool AValue) { FSelectMode = AValue; }
  Integer ZoomValue() const { return FZoomValue; }

  // Element list and selection.
  void SelectAllCtrls();
  void DeSelectAllCtrls();
  void DeleteCtrl(Integer AIndex);
  void DeleteAllCtrls();
  bool PtInResizeCtrl(Integer X, Integer Y, TzoBaseDragResize* ACtrl) const;

  // Extents: a line by the pixels it colours, any other element by its bounds.
  TRect SelectedCtrlsRect();
  TPoint LocatedCtrlsRange();

  // Arrangement and zoom.
  void BringToFrontCtrl(Integer AIndex);
  void SendToBackCtrl(Integer AIndex);
  void SetZOrderCtrl(TzoBaseDragResize* ACtrl, Integer NewIndex);
  void SetZOrderCtrl(Integer OldIndex, Integer NewIndex);
  void AlignSelectedCtrls(TAlign AType);
  void CascadeSelectedCtrls(Integer ADistance);
  // 20 to 1500 percent; 100 resets; -1 brings the last appended element to the current zoom.
  void SetZoomValue(Integer AZoomValue);

  // Export of the selected elements. A picture above MaxExportBytes (256 MB of 32-bit pixels) is
  // never allocated: the GDI+ image then holds no image, and BitmapFromSelectedCtrls raises
  // EOutOfResources naming the size and leaves ABitmap as it was.
  static constexpr long long MaxExportBytes = 256LL << 20;
  TGPBitmap* GPBitmapFromSelectedCtrls();
  void BitmapFromSelectedCtrls(TBitmap* ABitmap);
  // The same, owned: the image of GPBitmapFromSelectedCtrls, and a new bitmap filled by
  // BitmapFromSelectedCtrls (which raises as it does).
  std::unique_ptr<TGPBitmap> OwnedGPBitmapFromSelectedCtrls() {
    return std::unique_ptr<TGPBitmap>(GPBitmapFromSelectedCtrls());
  }
  std::unique_ptr<TBitmap> OwnedBitmapFromSelectedCtrls() {
    auto Bitmap = std::make_unique<TBitmap>();
    BitmapFromSelectedCtrls(Bitmap.get());
    return Bitmap;
  }

  // State, for hosts and tests that inspect it.
  const std::string& BackImagePath() const { return FBackImagePath; }
  TBitmap* BackBitmap() const { return FBackBitmap; }
  TShape* RubberShape() const { return FRubberShape; }
  bool DragFlag() const { return FDragFlag; }
  bool PtInAnyCtrlRect() const { return FPtInAnyCtrlRect; }
  Integer ZoomOriginValue() const { return FZoomOriginValue; }
  Integer ZoomBeforeValue() const { return FZoomBeforeValue; }
  Integer ZoomCurrensValue() const { return FZoomCurrensValue; }

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void DoContextPopup(TPoint MousePos, bool& Handled) override;
  void Dispatch(TMessage& AMessage) override;

 protected:
  void Paint() override;
  void CMColorChanged(TMessage& AMessage) override;
  void WMGetDlgCode(TMessage& AMessage) override;

 private:
  void WMAddCtrl(TMessage& AMessage);
  void NudgeSelectedCtrls(Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight, Integer DX, Integer DY,
                          Integer DW, Integer DH);
  Integer KeyStep() const;
  Integer SnapGrid() const;
  void ConfinePointer();
  void ReleasePointer();
  void CancelGestures();
  void FocusSelf();
  void ScaleElements(int AFirstIndex);
  std::unique_ptr<TGPBitmap> RenderSelectedCtrls(const TRect& AExtent);
  void RestackCtrl(Integer AIndex, bool AToFront);

  TzoCtrlList* FCtrlList = nullptr;
  std::string FBackImagePath;
  TBitmap* FBackBitmap = nullptr;
  bool FBackImage = false;
  bool FDragFlag = false;
  Integer FDragStartY = 0;
  Integer FDragStartX = 0;
  TShape* FRubberShape = nullptr;
  bool FSelectMode = false;
  bool FPtInAnyCtrlRect = false;
  Integer FZoomOriginValue = 100;
  Integer FZoomBeforeValue = 100;
  Integer FZoomCurrensValue = 100;
  Integer FZoomValue = 100;
  unsigned FReleases = 0;  // counts releases, so a press whose handler ran its release starts nothing
  bool FConfining = false;  // this surface's gesture confined the cursor
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
