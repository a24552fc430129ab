/*
 * Copies the lines, zoom and background of a design surface into plain state and applies such
 * state again. ApplyDrawing hides the surface, matches the number of lines through AppendLines,
 * gives each its state through ApplyLine and restacks once at the end. The surface's list is the
 * order everything follows: stacking, arranging and deleting derive the order of the child
 * controls from it. New lines join that list only while messages are processed, so code that adds
 * lines must run the message loop before it counts on them.
 */
#include "SurfaceState.h"

#include <algorithm>
#include <unordered_set>

#include <zo/rtl/IntegerMath.h>
#include <zo/vcl/Forms.h>

namespace zo::designer {

// Remembers the visibility before hiding, so a surface that was already hidden stays hidden
// afterwards.
TSurfaceHidden::TSurfaceHidden(TzoContainerPanel& ASurface) : FSurface(ASurface), FWasVisible(ASurface.Visible()) {
  ASurface.SetVisible(false);
}

TSurfaceHidden::~TSurfaceHidden() { FSurface.SetVisible(FWasVisible); }

TLineState CaptureLine(TzoGPResizeLine& ALine) {
  TLineState s;
  s.LineType = ALine.LineType();
  s.Left = ALine.Left();
  s.Top = ALine.Top();
  s.Width = ALine.Width();
  s.Height = ALine.Height();
  s.FlipX = ALine.InverseHolz();
  s.FlipY = ALine.InverseVert();
  s.PenWidth = ALine.PenWidth();
  s.PenColor = ALine.PenColor();
  s.StartArrow = ALine.StartArrow();
  s.EndArrow = ALine.EndArrow();
  s.ArrowWidth = ALine.ArrowWidth();
  s.ArrowHeight = ALine.ArrowHeight();
  s.Selected = ALine.Selected();
  return s;
}

TDrawing CaptureDrawing(TzoContainerPanel& ASurface) {
  TDrawing d;
  d.Zoom = ASurface.ZoomCurrensValue();
  d.BackImage = ASurface.BackImage();
  TzoCtrlList& list = *ASurface.CtrlList();
  for (int i = 0; i < list.Count(); ++i)
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(list.Items(i))) d.Lines.push_back(CaptureLine(*line));
  return d;
}

namespace {

// Each change of a line measures its picture afresh: only what differs is set.
void ApplyLook(TzoGPResizeLine& ALine, const TLineState& AState) {
  if (ALine.LineType() != AState.LineType) ALine.SetLineType(AState.LineType);
  if (ALine.PenWidth() != AState.PenWidth) ALine.SetPenWidth(AState.PenWidth);
  if (ALine.PenColor() != AState.PenColor) ALine.SetPenColor(AState.PenColor);
  if (ALine.ArrowWidth() != AState.ArrowWidth) ALine.SetArrowWidth(AState.ArrowWidth);
  if (ALine.ArrowHeight() != AState.ArrowHeight) ALine.SetArrowHeight(AState.ArrowHeight);
  if (ALine.StartArrow() != AState.StartArrow) ALine.SetStartArrow(AState.StartArrow);
  if (ALine.EndArrow() != AState.EndArrow) ALine.SetEndArrow(AState.EndArrow);
}

void SetBoundsOf(TzoGPResizeLine& ALine, Integer ALeft, Integer ATop, Integer AWidth, Integer AHeight) {
  if (ALine.Left() != ALeft || ALine.Top() != ATop || ALine.Width() != AWidth || ALine.Height() != AHeight)
    ALine.SetBounds(ALeft, ATop, AWidth, AHeight);
}

}  // namespace

void ApplyLine(TzoGPResizeLine& ALine, const TLineState& AState) {
  ALine.SetInverseDisp(true);
  ApplyLook(ALine, AState);
  // With Left 10 and Width 100, a horizontal flip passes Left 110 and Width -100, which cover the
  // same stretch from the other side.
  if (ALine.InverseHolz() != AState.FlipX || ALine.InverseVert() != AState.FlipY) {
    // The element turns its direction when it paints with a negative extent: hand it the
    // mirrored bounds and let it paint once.
    ALine.ResetInverseDisp();
    const Integer w = AState.Width, h = AState.Height;
    ALine.SetBounds(AState.FlipX ? AState.Left + w : AState.Left, AState.FlipY ? AState.Top + h : AState.Top,
                    AState.FlipX ? -w : w, AState.FlipY ? -h : h);
    ALine.PaintControl();
  }
  // Puts back the plain bounds after the mirrored ones; without a flip it sets them only if they
  // differ.
  SetBoundsOf(ALine, AState.Left, AState.Top, AState.Width, AState.Height);
  ALine.SetSelected(AState.Selected);
}

void StackAsListed(TzoContainerPanel& ASurface) {
  TzoCtrlList& list = *ASurface.CtrlList();
  // Each control raised goes above those before it, so the last element of the list ends on top. A
  // line's companion control is raised just before the line and so lies directly beneath it.
  for (int i = 0; i < list.Count(); ++i) {
    TzoBaseDragResize* element = list.Items(i);
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(element); line && line->ExtendCtrl())
      line->ExtendCtrl()->BringToFront();
    // The qualified name runs TControl's own version, even where the element's class overrides it.
    element->TControl::BringToFront();
  }
  // A second pass, because bands and handles raised in the first would be covered by the elements
  // that follow.
  for (int i = 0; i < list.Count(); ++i) {
    TzoBaseDragResize* element = list.Items(i);
    if (!element->RubberBand()) continue;
    element->RubberBand()->BringToFront();
    for (int h = 0; h < 8; ++h) element->GrabHandle(h)->BringToFront();
  }
}

namespace {

// The controls StackAsListed raises, in the order it raises them.
std::vector<TControl*> ListedStack(TzoContainerPanel& ASurface) {
  // Must list the same controls in the same order as StackAsListed raises them, since the single
  // pass and the deletion both rely on it.
  TzoCtrlList& list = *ASurface.CtrlList();
  std::vector<TControl*> stack;
  // At most 11 for an element: itself, its companion, the rubber band and 8 handles.
  stack.reserve(static_cast<size_t>(list.Count()) * 11);
  for (TzoBaseDragResize* element : list) {
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(element); line && line->ExtendCtrl())
      stack.push_back(line->ExtendCtrl());
    stack.push_back(element);
  }
  for (TzoBaseDragResize* element : list) {
    if (!element->RubberBand()) continue;
    stack.push_back(element->RubberBand());
    for (int h = 0; h < 8; ++h) stack.push_back(element->GrabHandle(h));
  }
  return stack;
}

}  // namespace

void StackAsListedInOnePass(TzoContainerPanel& ASurface) {
  const std::vector<TControl*> raised = ListedStack(ASurface);
  const int count = ASurface.ControlCount();
  bool windowed = false;
  for (int i = 0; i < count && !windowed; ++i) windowed = ASurface.Controls(i)->IsWindowed();
  const bool strangers = std::any_of(raised.begin(), raised.end(), [&](TControl* c) { return c->Parent() != &ASurface; });
  // Sorting a copy brings equal pointers together, so a control listed twice shows up as
  // neighbours while the order in raised stays as it is.
  std::vector<TControl*> sorted = raised;
  std::sort(sorted.begin(), sorted.end());
  const bool twice = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
  // Windowed children, or companions that are not children, stack by other rules: raise them one by one.
  if (windowed || strangers || twice) {
    StackAsListed(ASurface);
    return;
  }
  // Already in order when the raised ones lie on top as listed.
  const int first = count - static_cast<int>(raised.size());
  // The raised controls are distinct children of the surface by now, so first is never negative.
  // With 20 children and 11 raised, children 9 to 19 are compared with the list, and one mismatch
  // is enough to restack.
  bool stacked = true;
  for (int i = 0; stacked && i < static_cast<int>(raised.size()); ++i)
    stacked = ASurface.Controls(first + i) == raised[static_cast<size_t>(i)];
  if (!stacked) ASurface.RestackControls(raised, true);
}

void DeleteAllElements(TzoContainerPanel& ASurface) {
  TzoCtrlList& list = *ASurface.CtrlList();
  // Nothing is touched when the list is empty, not even the surface's other children.
  if (list.Count() == 0) return;
  // A destroyed control leaves its parent's children, a search and a shift of what lies above
  // it. Taken off from the top first, each is found and removed at once, and the elements
  // then go from the end of the list.
  const std::vector<TControl*> stack = ListedStack(ASurface);
  // The set makes each membership test quick; searching the vector for every child would make the
  // work quadratic again.
  const std::unordered_set<TControl*> companions(stack.begin(), stack.end());
  // Counts down, so removing a child does not shift those still to be visited.
  for (int i = ASurface.ControlCount() - 1; i >= 0; --i)
    if (TControl* child = ASurface.Controls(i); companions.count(child)) ASurface.RemoveControl(child);
  while (list.Count() > 0) list.Delete(list.Count() - 1);
  // The list is empty by now, so the surface's own clearing has no elements left to take out.
  ASurface.DeleteAllCtrls();
}

void AlignSelectedRight(TzoContainerPanel& ASurface) {
  // Taken once, before an element moves, so all of them are aligned to the same edge. With that
  // edge at 300, an element at Left 50 whose painting ends at 120 moves by 180 to 230; the painted
  // extent counts, not the bounds.
  const TRect r = ASurface.SelectedCtrlsRect();
  for (TzoBaseDragResize* element : *ASurface.CtrlList())
    if (element->Selected() && element->Visible())
      element->SetLeft(WrappingAdd(element->Left(), WrappingSub(r.Right, element->PaintedExtent().Right)));
}

void ArrangeAsListed(TzoContainerPanel& ASurface, const std::vector<TzoBaseDragResize*>& AOrder) {
  TzoCtrlList& list = *ASurface.CtrlList();
  // Settles one place after another, so the search for an element starts behind the places already
  // settled. For A, B, C wanted as C, A, B, the first place calls Move(2, 0). An element the list
  // does not hold leaves its place as it is.
  for (int i = 0; i < static_cast<int>(AOrder.size()) && i < list.Count(); ++i) {
    if (list.Items(i) == AOrder[static_cast<size_t>(i)]) continue;
    for (int j = i + 1; j < list.Count(); ++j)
      if (list.Items(j) == AOrder[static_cast<size_t>(i)]) {
        list.Move(j, i);
        break;
      }
  }
  StackAsListedInOnePass(ASurface);
}

std::vector<TzoGPResizeLine*> AppendLines(TzoContainerPanel& ASurface, TComponent* AOwner,
                                          const std::vector<TLineState>& AStates) {
  TzoCtrlList& list = *ASurface.CtrlList();
  std::vector<TzoGPResizeLine*> taken;
  taken.reserve(AStates.size());
  // The surface looks for each posted line from the top of its children down: batches keep
  // that search short.
  constexpr size_t Batch = 64;
  // 150 states go in as batches of 64, 64 and 22.
  for (size_t first = 0; first < AStates.size(); first += Batch) {
    // Items from this index on belong to the batch, which is how the lines taken in are recognised
    // below.
    const int before = list.Count();
    std::vector<TzoGPResizeLine*> batch;
    for (size_t i = first; i < AStates.size() && i < first + Batch; ++i) {
      auto* line = new TzoGPResizeLine(AOwner);
      // Without a parent a line has no picture to measure: its look costs nothing yet.
      ApplyLook(*line, AStates[i]);
      SetBoundsOf(*line, AStates[i].Left, AStates[i].Top, AStates[i].Width, AStates[i].Height);
      // Comes after look and bounds, since from here on the line has a picture and changes cost
      // measuring. The line enters the list later, when the posted message is handled.
      line->SetParent(&ASurface);
      batch.push_back(line);
    }
    const int wanted = before + static_cast<int>(batch.size());
    // Stops as soon as the batch has arrived, and after four runs in any case, so a surface that
    // refuses a line cannot hold the program here.
    for (int i = 0; i < 4 && list.Count() < wanted; ++i) Application->ProcessMessages();
    // When the count and each position match, the whole batch was taken and the set below is not
    // needed.
    bool inOrder = list.Count() == wanted;
    for (size_t i = 0; inOrder && i < batch.size(); ++i) inOrder = list.Items(before + static_cast<int>(i)) == batch[i];
    if (!inOrder) {
      // Looks only at the items added since the batch began. A line not among them is deleted, and
      // the reference into batch turns its entry into nullptr.
      const std::unordered_set<TzoBaseDragResize*> listed(list.begin() + before, list.end());
      for (TzoGPResizeLine*& line : batch)
        if (!listed.count(line)) {
          delete line;
          line = nullptr;
        }
    }
    for (TzoGPResizeLine* line : batch) {
      if (line) line->SetInverseDisp(true);
      // Null entries are kept too, so each result stays at the index of its state.
      taken.push_back(line);
    }
  }
  return taken;
}

void ApplyDrawing(TzoContainerPanel& ASurface, TComponent* AOwner, const TDrawing& ADrawing) {
  TzoCtrlList& list = *ASurface.CtrlList();
  // Destroyed at the end of the function, so the surface shows again only after the restacking.
  const TSurfaceHidden hidden(ASurface);
  if (ADrawing.Lines.empty()) ASurface.DeleteAllCtrls();
  // The zoom is set before the states, because their bounds are meant at the drawing's zoom.
  if (ASurface.ZoomCurrensValue() != ADrawing.Zoom) ASurface.SetZoomValue(ADrawing.Zoom);
  ASurface.SetBackImage(ADrawing.BackImage);
  const int wanted = static_cast<int>(ADrawing.Lines.size());
  while (list.Count() > wanted) list.Delete(list.Count() - 1);
  // Lines already there are reused and only the missing ones added: with 5 in the list and 8
  // wanted, states 5 to 7 are appended.
  if (list.Count() < wanted)
    AppendLines(ASurface, AOwner, std::vector<TLineState>(ADrawing.Lines.begin() + list.Count(), ADrawing.Lines.end()));
  // Goes over new lines as well, since AppendLines leaves out flips and selection. Both limits are
  // needed, as the surface may have taken fewer lines than wanted.
  for (int i = 0; i < list.Count() && i < wanted; ++i)
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(list.Items(i))) ApplyLine(*line, ADrawing.Lines[static_cast<size_t>(i)]);
  StackAsListedInOnePass(ASurface);
}

}  // namespace zo::designer
