#include "SurfaceState.h"

#include <zo/vcl/Forms.h>

namespace zo::designer {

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

void ApplyLine(TzoGPResizeLine& ALine, const TLineState& AState) {
  ALine.SetInverseDisp(true);
  ALine.SetLineType(AState.LineType);
  ALine.SetPenWidth(AState.PenWidth);
  ALine.SetPenColor(AState.PenColor);
  ALine.SetArrowWidth(AState.ArrowWidth);
  ALine.SetArrowHeight(AState.ArrowHeight);
  ALine.SetStartArrow(AState.StartArrow);
  ALine.SetEndArrow(AState.EndArrow);
  if (ALine.InverseHolz() != AState.FlipX || ALine.InverseVert() != AState.FlipY) {
    // The element turns its direction when it paints with a negative extent: hand it the
    // mirrored bounds and let it paint once.
    ALine.ResetInverseDisp();
    const Integer w = AState.Width, h = AState.Height;
    ALine.SetBounds(AState.FlipX ? AState.Left + w : AState.Left, AState.FlipY ? AState.Top + h : AState.Top,
                    AState.FlipX ? -w : w, AState.FlipY ? -h : h);
    ALine.PaintControl();
  }
  ALine.SetBounds(AState.Left, AState.Top, AState.Width, AState.Height);
  ALine.SetSelected(AState.Selected);
}

TzoGPResizeLine* AppendLine(TzoContainerPanel& ASurface, TComponent* AOwner) {
  const int before = ASurface.CtrlList()->Count();
  auto* line = new TzoGPResizeLine(AOwner);
  line->SetParent(&ASurface);
  // The surface takes the line in by a posted message.
  for (int i = 0; i < 4 && ASurface.CtrlList()->Count() == before; ++i) Application->ProcessMessages();
  if (ASurface.CtrlList()->IndexOf(line) < 0) {
    delete line;
    return nullptr;
  }
  line->SetInverseDisp(true);
  return line;
}

void StackAsListed(TzoContainerPanel& ASurface) {
  TzoCtrlList& list = *ASurface.CtrlList();
  for (int i = 0; i < list.Count(); ++i) {
    TzoBaseDragResize* element = list.Items(i);
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(element); line && line->ExtendCtrl())
      line->ExtendCtrl()->BringToFront();
    element->TControl::BringToFront();
  }
  for (int i = 0; i < list.Count(); ++i) {
    TzoBaseDragResize* element = list.Items(i);
    if (!element->RubberBand()) continue;
    element->RubberBand()->BringToFront();
    for (int h = 0; h < 8; ++h) element->GrabHandle(h)->BringToFront();
  }
}

void ApplyDrawing(TzoContainerPanel& ASurface, TComponent* AOwner, const TDrawing& ADrawing) {
  TzoCtrlList& list = *ASurface.CtrlList();
  const TSurfaceHidden hidden(ASurface);
  if (ADrawing.Lines.empty()) ASurface.DeleteAllCtrls();
  if (ASurface.ZoomCurrensValue() != ADrawing.Zoom) ASurface.SetZoomValue(ADrawing.Zoom);
  ASurface.SetBackImage(ADrawing.BackImage);
  const int wanted = static_cast<int>(ADrawing.Lines.size());
  while (list.Count() > wanted) ASurface.DeleteCtrl(list.Count() - 1);
  while (list.Count() < wanted)
    if (!AppendLine(ASurface, AOwner)) break;
  for (int i = 0; i < list.Count() && i < wanted; ++i)
    if (auto* line = dynamic_cast<TzoGPResizeLine*>(list.Items(i))) ApplyLine(*line, ADrawing.Lines[static_cast<size_t>(i)]);
  StackAsListed(ASurface);
}

}  // namespace zo::designer
