/*
 * Keeps the line controls on a surface and the lines of the model in step, in both directions.
 * FShown and FSeen run index for index beside the model's ids and lines, and each path that
 * reorders the model rebuilds them to match. Edits are found by comparing what a control shows now
 * with what it showed when last seen, then mapped to drawing terms and applied to the model.
 * Changes going the other way are applied to the model first and then shown through the zoom.
 * Edits should be read before anything is shown again, because showing a line overwrites its
 * control.
 */
#include "DrawingView.h"

#include <optional>
#include <unordered_set>

#include "DrawingZoom.h"
#include "SurfaceState.h"

namespace zo::designer {

namespace {

// Shows AState on ALine unless it already shows it; returns what it shows then, which differs
// where the line refuses a value (a horizontal or vertical line keeps a pixel of length).
TLineState ShowLine(TzoGPResizeLine& ALine, const TLineState& AState) {
  if (CaptureLine(ALine) == AState) return AState;
  ApplyLine(ALine, AState);
  return CaptureLine(ALine);
}

}  // namespace

// Surface and model are held by reference and must outlive the view. No line is shown until
// ShowAll fills FShown.
TDrawingView::TDrawingView(TzoContainerPanel& ASurface, TComponent* AOwner, TDrawingModel& AModel)
    : FSurface(ASurface), FOwner(AOwner), FModel(AModel) {}

std::vector<TzoGPResizeLine*> TDrawingView::ListedLines() const {
  std::vector<TzoGPResizeLine*> lines;
  lines.reserve(static_cast<size_t>(FSurface.CtrlList()->Count()));
  // Elements of other kinds are passed over, so an index here need not be an index in the
  // surface's list.
  for (TzoBaseDragResize* element : *FSurface.CtrlList())
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(element)) lines.push_back(line);
  return lines;
}

void TDrawingView::ShowAll() {
  const TDrawing& drawing = FModel.Drawing();
  // The keys are controls that are about to be deleted, and a later control could get the same
  // address.
  FExpected.clear();
  {
    const TSurfaceHidden hidden(FSurface);
    DeleteAllElements(FSurface);
    // The zoom has to be set before the lines are shown, since Zoom() reads it back from the
    // surface.
    FSurface.SetZoomValue(drawing.Zoom);
    FSurface.SetBackImage(drawing.BackImage);
    FShown = AppendLines(FSurface, FOwner, drawing.Lines);
    // A line without a control keeps an empty entry, so the indexes still agree with the model
    // until ForgetUnshown drops both.
    FSeen.assign(FShown.size(), TLineState{});
    for (size_t i = 0; i < FShown.size(); ++i)
      if (FShown[i]) FSeen[i] = ShowLine(*FShown[i], ViewOf(drawing.Lines[i], Zoom()));
    StackAsListedInOnePass(FSurface);
  }
  ForgetUnshown();
}

TLineState TDrawingView::Taken(TzoGPResizeLine* ALine, const TLineState& AView) {
  const auto it = FExpected.find(ALine);
  // Mapping back would lose what lies below a view pixel: at 50 % a Left of 101 shows at 51, which
  // maps back to 102. If the control no longer shows the expected state, it has been edited since
  // and its view counts.
  if (it != FExpected.end() && ViewOf(it->second, Zoom()) == AView) return it->second;
  return DrawingOf(AView, Zoom());
}

TDrawingChange TDrawingView::Read() {
  TDrawingChange change;
  const TDrawing& drawing = FModel.Drawing();
  const std::vector<TLineId>& ids = FModel.Ids();
  const Integer zoom = Zoom();
  change.BackImageBefore = drawing.BackImage;
  change.BackImageAfter = FSurface.BackImage();
  const std::vector<TzoGPResizeLine*> now = ListedLines();
  // Against what the line showed when last seen, not what the model would show: a value the
  // line refuses is no edit.
  std::vector<TLineState> seen;
  seen.reserve(now.size());
  auto compare = [&](size_t AIndex, TzoGPResizeLine* ALine) {
    const TLineState view = CaptureLine(*ALine), &was = FSeen[AIndex];
    if (view != was)
      change.Lines.push_back({ids[AIndex], drawing.Lines[AIndex], EditedLine(drawing.Lines[AIndex], was, view, zoom)});
    seen.push_back(view);
  };
  // The same controls in the same order mean that lines can only have changed in place, so no
  // order is recorded.
  if (now == FShown) {
    for (size_t i = 0; i < now.size(); ++i) compare(i, now[i]);
  } else {
    // Controls in FShown may be gone by now, so their addresses serve only as keys to the old
    // indexes.
    std::unordered_map<TzoGPResizeLine*, size_t> before;
    for (size_t i = 0; i < FShown.size(); ++i) before.emplace(FShown[i], i);
    std::vector<bool> kept(FShown.size(), false);
    for (TzoGPResizeLine* line : now) {
      const auto it = before.find(line);
      if (it != before.end()) {
        kept[it->second] = true;
        compare(it->second, line);
        change.OrderAfter.push_back(ids[it->second]);
      } else {
        const TLineId id = FModel.NewId();
        const TLineState view = CaptureLine(*line);
        change.Lines.push_back({id, std::nullopt, Taken(line, view)});
        change.OrderAfter.push_back(id);
        seen.push_back(view);
      }
    }
    for (size_t i = 0; i < kept.size(); ++i)
      if (!kept[i]) change.Lines.push_back({ids[i], drawing.Lines[i], std::nullopt});
    change.OrderBefore = ids;
    if (change.OrderBefore == change.OrderAfter) change.OrderBefore.clear(), change.OrderAfter.clear();
  }
  // An expected state is good for one Read, even one that finds no change.
  FExpected.clear();
  if (change.Empty()) return change;
  FModel.Apply(change, false);
  // The model now has the new order, so both lists must follow before IndexOf is used on them
  // below.
  FShown = now;
  FSeen = std::move(seen);
  // The view shows what the model holds: an edit the model keeps only to the nearest drawing
  // pixel (above 100 %) is shown so.
  if (zoom != 100)
    for (const TLineChange& c : change.Lines)
      if (c.After) {
        // At 200 % a line at 10 shows at 20; dragged to 21 it is stored as 11, so its control
        // moves on to 22.
        const auto i = static_cast<size_t>(FModel.IndexOf(c.Id));
        FSeen[i] = ShowLine(*FShown[i], ViewOf(*c.After, zoom));
      }
  return change;
}

void TDrawingView::Show(const TDrawingChange& AChange, bool AUndo) {
  FExpected.clear();
  const Integer zoom = Zoom();
  // Without lines coming, going or changing places the indexes stay valid, and the touched
  // controls can be updated where they are.
  if (!AChange.Restructures()) {
    FModel.Apply(AChange, AUndo);
    for (const TLineChange& c : AChange.Lines) {
      const int i = FModel.IndexOf(c.Id);
      const std::optional<TLineState>& state = AUndo ? c.Before : c.After;
      if (i >= 0 && state) FSeen[static_cast<size_t>(i)] = ShowLine(*FShown[static_cast<size_t>(i)], ViewOf(*state, zoom));
    }
    FSurface.SetBackImage(FModel.Drawing().BackImage);
    return;
  }
  std::unordered_map<TLineId, TzoGPResizeLine*> controls;
  // Ids and controls are paired before Apply, which changes the ids that FShown runs beside.
  for (size_t i = 0; i < FShown.size(); ++i) controls.emplace(FModel.Ids()[i], FShown[i]);
  FModel.Apply(AChange, AUndo);
  std::unordered_set<TLineId> wanted(FModel.Ids().begin(), FModel.Ids().end());
  std::unordered_set<TzoBaseDragResize*> leaving;
  for (const auto& [id, line] : controls)
    if (!wanted.count(id)) leaving.insert(line);
  std::vector<TLineState> coming;
  for (size_t i = 0; i < FModel.Ids().size(); ++i)
    if (!controls.count(FModel.Ids()[i])) coming.push_back(FModel.Drawing().Lines[i]);
  TzoCtrlList& list = *FSurface.CtrlList();
  {
    // Taking lines in runs the message loop: hidden, the surface is not painted each time.
    std::optional<TSurfaceHidden> hidden;
    if (!coming.empty()) hidden.emplace(FSurface);
    // Going backwards, a deletion does not shift the items still to be checked.
    for (int i = list.Count() - 1; i >= 0 && !leaving.empty(); --i)
      if (leaving.count(list.Items(i))) list.Delete(i);
    std::vector<TzoGPResizeLine*> added = AppendLines(FSurface, FOwner, coming);
    size_t next = 0;
    FShown.clear();
    for (TLineId id : FModel.Ids()) {
      const auto it = controls.find(id);
      // The lines in coming were collected in the model's order, so the added controls are handed
      // out in turn; a null marks a line that got none.
      FShown.push_back(it != controls.end() ? it->second : next < added.size() ? added[next++] : nullptr);
    }
    const TDrawing& drawing = FModel.Drawing();
    // Taking lines in selects the newest alone: every line gets its state back.
    FSeen.assign(FShown.size(), TLineState{});
    for (size_t i = 0; i < FShown.size(); ++i)
      if (FShown[i]) FSeen[i] = ShowLine(*FShown[i], ViewOf(drawing.Lines[i], zoom));
    std::vector<TzoBaseDragResize*> order;
    for (TzoGPResizeLine* line : FShown)
      if (line) order.push_back(line);
    ArrangeAsListed(FSurface, order);
    FSurface.SetBackImage(drawing.BackImage);
  }
  ForgetUnshown();
}

void TDrawingView::SetZoom(Integer AZoom) {
  if (AZoom == Zoom()) return;
  FSurface.SetZoomValue(AZoom);
  // The zoom is read back, so the model records the one the surface really took.
  FModel.SetZoom(Zoom());
  const TDrawing& drawing = FModel.Drawing();
  // No entry is null here, because ShowAll and Show both end by forgetting lines without a
  // control.
  for (size_t i = 0; i < FShown.size(); ++i) FSeen[i] = ShowLine(*FShown[i], ViewOf(drawing.Lines[i], Zoom()));
}

void TDrawingView::ForgetUnshown() {
  TDrawingChange gone;
  for (size_t i = 0; i < FShown.size(); ++i)
    if (!FShown[i]) gone.Lines.push_back({FModel.Ids()[i], FModel.Drawing().Lines[i], std::nullopt});
  if (gone.Lines.empty()) return;
  gone.OrderBefore = FModel.Ids();
  for (size_t i = 0; i < FShown.size(); ++i)
    if (FShown[i]) gone.OrderAfter.push_back(FModel.Ids()[i]);
  // Equal images before and after leave the background out of this change.
  gone.BackImageBefore = gone.BackImageAfter = FModel.Drawing().BackImage;
  FModel.Apply(gone, false);
  std::vector<TLineState> seen;
  for (size_t i = 0; i < FShown.size(); ++i)
    if (FShown[i]) seen.push_back(FSeen[i]);
  // The nulls in FShown pick which entries of FSeen go, so FShown itself is cleaned last.
  FSeen = std::move(seen);
  std::erase(FShown, nullptr);
}

}  // namespace zo::designer
