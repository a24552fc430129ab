#pragma once
// The design surface and its ordered, owning list of elements.
#include <zo/rtl/HostMacrosBegin.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include <zo/vcl/ExtCtrls.h>
#include <zo/components/zoBaseDragResize.h>

namespace zo {

class TzoContainerPanel;

/// The most recently constructed surface; cleared when that surface is destroyed.
extern TzoContainerPanel* LastContainerPanel;

/// Everything that changed on a surface during one turn of the message loop.
struct TzoSurfaceChange {
  TzoChangeKinds Kinds;
  int Added = 0;    ///< elements listed
  int Removed = 0;  ///< elements that left the list (destroyed, most often)
  /// The elements still listed whose geometry or look changed, each once, in the order of their
  /// first change.
  std::vector<TzoBaseDragResize*> Elements;
};

/// A handler of a surface's changes; Sender is the surface.
using TzoSurfaceChangeEvent = std::function<void(TObject* Sender, const TzoSurfaceChange& AChange)>;

/// Owns its elements: one that leaves the list by Delete, Clear or the list's destruction is
/// destroyed; Extract leaves it alive. Index 0 is the back-most element.
/// Adding an element makes it the only selected one; the list keeps its selected elements aside,
/// so that costs only what was selected.
class TzoCtrlList : public TList<TzoBaseDragResize*> {
 public:
  ~TzoCtrlList() override;
  /// Returns the surface to the reference zoom, then destroys every element.
  void Clear();
  /// The number of selected elements.
  int SelCount() const { return static_cast<int>(FSelected.size()); }
  /// The lowest index of a selected element, or -1; writing selects exactly that element.
  int ItemIndex() const;
  /// Selects exactly the element at AValue; an index out of range is ignored.
  void SetItemIndex(int AValue);
  /// Puts the elements in the order of AOrder, which must hold every listed element exactly
  /// once; no notification is sent. False, and nothing changes, for any other AOrder.
  bool Reorder(std::span<TzoBaseDragResize* const> AOrder);

 protected:
  void Notify(TzoBaseDragResize* const& AItem, TCollectionNotification AAction) override;

 private:
  friend class TzoBaseDragResize;
  friend class TzoContainerPanel;
  // Takes AItem and the controls it owns off their parent.
  static void Detach(TzoBaseDragResize* AItem);
  void Forget(TzoBaseDragResize* AItem);
  void Changed(TzoChangeKind AKind, TzoBaseDragResize* AItem = nullptr);
  // Called by a listed element whose Selected changed, and by one being destroyed.
  void SelectionChanged(TzoBaseDragResize* AItem);
  void Unlist(TzoBaseDragResize* AItem);

  std::unordered_set<TzoBaseDragResize*> FSelected;  // the listed elements that are selected
  bool FQuiet = false;                               // reordering: the items leave and return
  bool FDropping = false;                            // taking out an earlier entry of an element re-added
  TzoContainerPanel* FSurface = nullptr;             // told of every change; none for a list of its own
};

/// The design surface: a panel whose child elements are listed, selected, moved, resized, arranged,
/// zoomed and exported. Elements register themselves when given the surface as parent; the list
/// owns them from then on.
class TzoContainerPanel : public TCustomPanel {
 public:
  /// A white surface owned by AOwner; set its Parent (and usually alClient) to show it. Loads
  /// "backTexture_01.bmp" from the current directory when it exists.
  explicit TzoContainerPanel(TComponent* AOwner);
  /// Destroys every listed element with the surface.
  ~TzoContainerPanel() override;

  /// The elements in stacking order, back-most first.
  TzoCtrlList* CtrlList() const { return FCtrlList; }
  /// Whether the texture is tiled below the elements; off by default and when Color changes.
  bool BackImage() const { return FBackImage; }
  /// Shows or hides the texture.
  void SetBackImage(bool AValue);
  /// Whether a plain press on empty space starts band selection (otherwise Ctrl is needed).
  bool SelectMode() const { return FSelectMode; }
  /// Sets SelectMode.
  void SetSelectMode(bool AValue) { FSelectMode = AValue; }
  /// The zoom the elements are handed, in whole hundreds of percent: 100 from 100 to 199 %, 200
  /// from 200 to 299 %, 0 below 100 %. The current zoom is ZoomCurrensValue.
  Integer ZoomValue() const { return FZoomValue; }

  // Element list and selection.
  /// Selects every listed element.
  void SelectAllCtrls();
  /// Deselects every listed element.
  void DeSelectAllCtrls();
  /// Removes and destroys the element at AIndex (0 to Count - 1); a negative AIndex removes and
  /// destroys every selected element; an index past the end does nothing. When an element went
  /// and others remain, the new last element is selected too (the others keep their selection).
  void DeleteCtrl(Integer AIndex);
  /// Removes and destroys every element.
  void DeleteAllCtrls();
  /// Whether (X, Y) lies within the element's bounds, right and bottom edges included.
  bool PtInResizeCtrl(Integer X, Integer Y, TzoBaseDragResize* ACtrl) const;

  /// The bounding rectangle of the selected elements, in client coordinates: a line by the pixels
  /// it colours, any other element by its bounds. (2147483647, 2147483647, 0, 0) when nothing is
  /// selected.
  TRect SelectedCtrlsRect();
  /// The right-most and bottom-most extent of all elements, never below (0, 0).
  TPoint LocatedCtrlsRange();

  // Arrangement and zoom.
  /// Moves the element at AIndex (0 to Count - 1) to the front and to the end of the list; a
  /// negative AIndex names the top-most selected element that is not mouse-through. An index past
  /// the end, or a negative one with no such element, does nothing. Runs the message loop while
  /// it restacks.
  void BringToFrontCtrl(Integer AIndex);
  /// Moves the element at AIndex to the back and to the start of the list; AIndex is taken as by
  /// BringToFrontCtrl. Runs the message loop while it restacks.
  void SendToBackCtrl(Integer AIndex);
  /// Moves the element to list index NewIndex (0 to Count - 1, or -1: the front) and restacks every
  /// element in list order, in one step. Any other NewIndex, a nil ACtrl or one not listed does
  /// nothing.
  void SetZOrderCtrl(TzoBaseDragResize* ACtrl, Integer NewIndex);
  /// Moves the element at OldIndex (0 to Count - 1) to NewIndex (0 to Count - 1, or -1: the front)
  /// and restacks every element in one step. Any other index, or the same place, does nothing.
  void SetZOrderCtrl(Integer OldIndex, Integer NewIndex);
  /// Gives the elements the list order AOrder (every listed element exactly once, back-most first)
  /// and restacks them so in one step. False, and nothing changes, for any other AOrder.
  bool SetZOrderCtrls(std::span<TzoBaseDragResize* const> AOrder);
  /// Brings the selected elements to the front and to the end of the list, keeping their order,
  /// in one step.
  void BringToFrontSelectedCtrls();
  /// Sends the selected elements to the back and to the start of the list, keeping their order,
  /// in one step.
  void SendToBackSelectedCtrls();
  /// Lines the selected, visible elements up on an edge of the selection rectangle (alLeft, alTop,
  /// alRight, alBottom), or centres them horizontally in it (alCustom). alRight runs the message
  /// loop once per element.
  void AlignSelectedCtrls(TAlign AType);
  /// Places the selected, visible elements diagonally from the surface's origin, ADistance pixels
  /// apart.
  void CascadeSelectedCtrls(Integer ADistance);
  /// Zooms every element to AZoomValue percent (20 to 1500; others are ignored); 100 restores the
  /// reference size; -1 brings the last appended element to the current zoom (away from the
  /// reference zoom with no element, that raises EArgumentOutOfRangeException).
  void SetZoomValue(Integer AZoomValue);

  // Export of the selected elements. A picture above MaxExportBytes (256 MB of 32-bit pixels) is
  // never allocated: the GDI+ image then holds no image, and BitmapFromSelectedCtrls raises
  // EOutOfResources naming the size and leaves ABitmap as it was.
  /// The largest picture an export makes, in bytes of 32-bit pixels (256 MB).
  static constexpr long long MaxExportBytes = 256LL << 20;
  /// A new image of the selected elements, exactly as large as SelectedCtrlsRect; the caller
  /// deletes it (OwnedGPBitmapFromSelectedCtrls does that for you). With nothing selected, or with
  /// a picture above MaxExportBytes, the image holds no picture. Never nullptr.
  TGPBitmap* GPBitmapFromSelectedCtrls();
  /// Replaces ABitmap's picture with that of GPBitmapFromSelectedCtrls, through a temporary BMP
  /// file in the directory named by TEMP. Raises the bitmap loader's error (ABitmap unchanged) when
  /// nothing is selected.
  void BitmapFromSelectedCtrls(TBitmap* ABitmap);
  /// GPBitmapFromSelectedCtrls, owned by the result.
  std::unique_ptr<TGPBitmap> OwnedGPBitmapFromSelectedCtrls() {
    return std::unique_ptr<TGPBitmap>(GPBitmapFromSelectedCtrls());
  }
  /// A new bitmap holding the picture of BitmapFromSelectedCtrls, which raises as it does.
  std::unique_ptr<TBitmap> OwnedBitmapFromSelectedCtrls() {
    auto Bitmap = std::make_unique<TBitmap>();
    BitmapFromSelectedCtrls(Bitmap.get());
    return Bitmap;
  }

  // Change notifications. Changes are gathered over a turn of the message loop and reported once
  // at its end (see TApplication::QueueAtTurnEnd), each handler called at most once per turn with
  // everything that changed since the last report. Changes made while no handler is set are not
  // gathered.
  /// Called when anything at all changed.
  const TzoSurfaceChangeEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TzoSurfaceChangeEvent AValue);
  /// Called when the selection changed.
  const TzoSurfaceChangeEvent& OnSelectionChange() const { return FOnSelectionChange; }
  void SetOnSelectionChange(TzoSurfaceChangeEvent AValue);
  /// Called when elements were added or removed.
  const TzoSurfaceChangeEvent& OnElementsChange() const { return FOnElementsChange; }
  void SetOnElementsChange(TzoSurfaceChangeEvent AValue);

  // State, for hosts and tests that inspect it.
  /// The texture file looked for at construction.
  const std::string& BackImagePath() const { return FBackImagePath; }
  /// The texture; empty when the file was missing.
  TBitmap* BackBitmap() const { return FBackBitmap; }
  /// The selection band while one is shown, else nullptr.
  TShape* RubberShape() const { return FRubberShape; }
  /// Whether a band or group gesture is under way.
  bool DragFlag() const { return FDragFlag; }
  /// Whether the gesture under way moves the selection.
  bool PtInAnyCtrlRect() const { return FPtInAnyCtrlRect; }
  /// The reference zoom the elements were placed at.
  Integer ZoomOriginValue() const { return FZoomOriginValue; }
  /// The zoom before the last change.
  Integer ZoomBeforeValue() const { return FZoomBeforeValue; }
  /// The zoom the elements are at now.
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
  void RestackSelectedCtrls(bool AToFront);
  void RestackBlocks(std::span<TzoBaseDragResize* const> AElements, bool AToFront);
  friend class TzoCtrlList;
  // Records a change for the next report.
  void NoteChange(TzoChangeKind AKind, TzoBaseDragResize* AElement = nullptr);
  bool Listening() const { return FOnChange || FOnSelectionChange || FOnElementsChange; }
  void ReportChanges();

  TzoCtrlList* FCtrlList = nullptr;
  int FLastAddedAt = -1;  // the child index the last registered element was found at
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
  TPointerGrab FPointerGrab;  // the pointer, while a gesture of the surface runs
  TzoSurfaceChangeEvent FOnChange, FOnSelectionChange, FOnElementsChange;
  TzoSurfaceChange FPending;                              // gathered since the last report
  std::unordered_set<TzoBaseDragResize*> FPendingElements;  // those of FPending.Elements still listed
  bool FReportQueued = false;
  bool FSelectionUnchanged = false;  // deselecting and selecting again, to rebuild the marks
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
