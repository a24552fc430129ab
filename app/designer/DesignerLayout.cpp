// Builds the designer's window: tool bars from the command table, the property bar, the view
// with the surface and its scroll bars, the prompt bar and the status bar.
#include <cstdio>

#include "DesignerForm.h"

namespace zo::designer {

namespace {

constexpr Integer BarHeight = 29;
constexpr Integer ControlTop = 3, ControlHeight = 24;
constexpr Integer Gap = 3, GroupGap = 12;
constexpr Integer ScrollSize = 16;
constexpr Integer FocusFrame = 2;

// Palette: ARGB.
constexpr ARGB Palette[] = {0xFF000000, 0xFFFFFFFF, 0xFFE00000, 0xFF008000,
                            0xFF0050E0, 0xFFF0B000, 0xFF8000C0, 0x80000000};

Integer TextWidthOf(const TFont& AFont, const std::string& AText) {
  static TBitmap measure;
  if (measure.Empty()) measure.SetSize(1, 1);
  measure.Canvas().Font().Assign(AFont);
  return measure.Canvas().TextWidth(AText);
}

std::string ColorText(ARGB AColor) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(AColor));
  return text;
}

}  // namespace

TPanel* TDesignerForm::NewBar(Integer AHeight) {
  auto* bar = new TPanel(this);
  bar->SetParent(this);
  bar->SetBevelOuter(bvNone);
  bar->SetBounds(0, static_cast<Integer>(FBars.size()) * AHeight, ClientWidth(), AHeight);
  bar->SetAlign(alTop);
  FBars.push_back(bar);
  return bar;
}

TButton* TDesignerForm::NewButton(TPanel* ABar, Integer& X, const std::string& ACaption) {
  auto* button = new TButton(this);
  button->SetParent(ABar);
  const Integer width = TextWidthOf(Font(), ACaption) + 12;
  button->SetBounds(X, ControlTop, width, ControlHeight);
  button->SetCaption(ACaption);
  X += width + Gap;
  return button;
}

TLabel* TDesignerForm::NewLabel(TPanel* ABar, Integer& X, const std::string& ACaption) {
  auto* label = new TLabel(this);
  label->SetParent(ABar);
  const Integer width = TextWidthOf(Font(), ACaption) + 4;
  label->SetBounds(X, ControlTop, width, ControlHeight);
  label->SetCaption(ACaption);
  X += width + Gap;
  return label;
}

void TDesignerForm::BuildToolBars() {
  // Each row lists command ids; an empty id starts a new group.
  const std::vector<std::vector<std::string>> rows = {
      {"new", "open", "save", "saveas", "export", "exportall", "", "undo", "redo"},
      {"selectall", "delete", "duplicate", "copy", "paste", "", "line", "hline", "vline"},
      {"front", "back", "forward", "backward", "", "zoomout", "zoomin", "zoomreset"},
      {"alignleft", "alignright", "aligntop", "alignbottom", "aligncentre", "cascade"},
  };
  for (const auto& row : rows) {
    TPanel* bar = NewBar(BarHeight);
    Integer x = Gap;
    for (const std::string& id : row) {
      if (id.empty()) {
        x += GroupGap - Gap;
        continue;
      }
      for (TCommand& command : FCommands) {
        if (command.Id != id) continue;
        command.Button = NewButton(bar, x, command.Caption + "  " + command.Keys.front().Text());
        command.Button->SetOnClick([this, id](TObject*) { Execute(id); });
      }
    }
    if (row.back() == "zoomreset") {
      NewLabel(bar, x, "Zoom %");
      FZoomEdit = new TEdit(this);
      FZoomEdit->SetParent(bar);
      FZoomEdit->SetBounds(x, ControlTop, 52, ControlHeight);
      FZoomEdit->SetMaxLength(6);
      FZoomEdit->SetText("100");
      FZoomEdit->OnAccept = [this](TObject*) { ApplyZoomField(); };
    }
  }
}

void TDesignerForm::BuildPropertyBar() {
  TPanel* bar = NewBar(BarHeight);
  Integer x = Gap;
  FTextureBox = new TCheckBox(this);
  FTextureBox->SetParent(bar);
  const std::string textureCaption = "Background texture  " + FindCommand("texture")->Keys.front().Text();
  FTextureBox->SetCaption(textureCaption);
  FTextureBox->SetBounds(x, ControlTop, TextWidthOf(Font(), textureCaption) + 24, ControlHeight);
  FTextureBox->SetOnClick([this](TObject*) {
    Checkpoint();
    FHistory.BreakMerge();
    FSurface->SetBackImage(FTextureBox->Checked());
    Checkpoint();
  });
  x += FTextureBox->Width() + GroupGap;

  NewLabel(bar, x, "Pen");
  FPenWidthEdit = new TEdit(this);
  FPenWidthEdit->SetParent(bar);
  FPenWidthEdit->SetBounds(x, ControlTop, 44, ControlHeight);
  FPenWidthEdit->SetMaxLength(8);
  FPenWidthEdit->SetText("3");
  FPenWidthEdit->OnAccept = [this](TObject*) { ApplyProperty(TProperty::PenWidth); };
  x += 44 + Gap;
  NewLabel(bar, x, "ARGB");
  FColorEdit = new TEdit(this);
  FColorEdit->SetParent(bar);
  FColorEdit->SetBounds(x, ControlTop, 88, ControlHeight);
  FColorEdit->SetMaxLength(9);
  FColorEdit->SetText(ColorText(Palette[0]));
  FColorEdit->OnAccept = [this](TObject*) { ApplyProperty(TProperty::Color); };
  x += 88 + Gap;
  for (ARGB color : Palette) {
    auto* swatch = new TPanel(this);
    swatch->SetParent(bar);
    swatch->SetBounds(x, ControlTop, ControlHeight, ControlHeight);
    swatch->SetParentBackground(false);
    // The face shows the colour without its alpha; the half-transparent one says so.
    swatch->SetColor(static_cast<TColor>(((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF)));
    swatch->SetCaption(color >> 24 == 0xFF ? "" : "½");
    if (color == 0x80000000) swatch->Font().SetColor(clWhite);
    swatch->SetOnClick([this, color](TObject*) {
      FColorEdit->SetText(ColorText(color));
      ApplyProperty(TProperty::Color);
    });
    FSwatches.push_back(swatch);
    x += ControlHeight + 1;
  }
  x += GroupGap;
  FStartArrowBox = new TCheckBox(this);
  FStartArrowBox->SetParent(bar);
  FStartArrowBox->SetCaption("Start arrow");
  FStartArrowBox->SetBounds(x, ControlTop, TextWidthOf(Font(), "Start arrow") + 24, ControlHeight);
  FStartArrowBox->SetOnClick([this](TObject*) { ApplyProperty(TProperty::StartArrow); });
  x += FStartArrowBox->Width() + Gap;
  FEndArrowBox = new TCheckBox(this);
  FEndArrowBox->SetParent(bar);
  FEndArrowBox->SetCaption("End arrow");
  FEndArrowBox->SetBounds(x, ControlTop, TextWidthOf(Font(), "End arrow") + 24, ControlHeight);
  FEndArrowBox->SetChecked(true);
  FEndArrowBox->SetOnClick([this](TObject*) { ApplyProperty(TProperty::EndArrow); });
}

void TDesignerForm::BuildPromptBar() {
  FPromptBar = new TPanel(this);
  FPromptBar->SetParent(this);
  FPromptBar->SetBevelOuter(bvNone);
  FPromptBar->SetColor(0xC8F0FF);  // pale yellow
  FPromptBar->SetParentBackground(false);
  FPromptBar->SetBounds(0, ClientHeight() - 2 * BarHeight, ClientWidth(), BarHeight);
  FPromptBar->SetVisible(false);
  FPromptBar->SetAlign(alBottom);
  FPromptLabel = new TLabel(this);
  FPromptLabel->SetParent(FPromptBar);
  FPromptLabel->SetBounds(Gap * 2, ControlTop, 420, ControlHeight);
  FPromptEdit = new TEdit(this);
  FPromptEdit->SetParent(FPromptBar);
  FPromptEdit->SetBounds(430, ControlTop, 380, ControlHeight);
  FPromptEdit->OnAccept = [this](TObject*) { AnswerPrompt(FPromptEdit->Text()); };
  FPromptEdit->OnCancel = [this](TObject*) { CancelPrompt(); };
  Integer x = 818;
  FPromptOk = NewButton(FPromptBar, x, "OK  Enter");
  FPromptOk->SetOnClick([this](TObject*) { AnswerPrompt(FPromptEdit->Text()); });
  FPromptDiscard = NewButton(FPromptBar, x, "Discard");
  FPromptDiscard->SetOnClick([this](TObject*) { AnswerPrompt("\x01discard"); });
  FPromptCancel = NewButton(FPromptBar, x, "Cancel  Esc");
  FPromptCancel->SetOnClick([this](TObject*) { CancelPrompt(); });
}

void TDesignerForm::BuildViewport() {
  FStatus = new TStatusBar(this);
  FStatus->SetParent(this);
  FStatus->SetBounds(0, ClientHeight() - 22, ClientWidth(), 22);
  FStatus->SetPanelCount(4);
  FStatus->SetPanelWidth(0, 110);
  FStatus->SetPanelWidth(1, 120);
  FStatus->SetPanelWidth(2, 330);

  FViewport = new TPanel(this);
  FViewport->SetParent(this);
  FViewport->SetBevelOuter(bvNone);
  FViewport->SetBorderWidth(FocusFrame);
  FViewport->SetColor(clBtnFace);
  FViewport->SetParentBackground(false);
  FViewport->SetBounds(0, 5 * BarHeight, ClientWidth(), ClientHeight() - 5 * BarHeight - 22);
  FViewport->SetAlign(alClient);
  FViewport->SetOnResize([this](TObject*) { LayoutViewport(); });

  FClip = new TPanel(this);
  FClip->SetParent(FViewport);
  FClip->SetBevelOuter(bvNone);
  FClip->SetBounds(FocusFrame, FocusFrame, 200, 200);

  FSurface = new TzoContainerPanel(this);
  FSurface->SetParent(FClip);
  FSurface->SetTabStop(true);
  FSurface->SetBounds(0, 0, 200, 200);
  // A focused surface shows it: the view's frame turns to the highlight colour.
  FSurface->SetOnEnter([this](TObject*) { FViewport->SetColor(clHighlight); });
  FSurface->SetOnExit([this](TObject*) { FViewport->SetColor(clBtnFace); });

  FHScroll = new TScrollBar(this);
  FHScroll->SetParent(FViewport);
  FHScroll->SetKind(sbHorizontal);
  FHScroll->OnChange = [this](TObject*) { ScrollTo(FHScroll->Position(), FScrollY); };
  FVScroll = new TScrollBar(this);
  FVScroll->SetParent(FViewport);
  FVScroll->SetKind(sbVertical);
  FVScroll->OnChange = [this](TObject*) { ScrollTo(FScrollX, FVScroll->Position()); };
}

void TDesignerForm::BuildContextMenu() {
  FMenu = new TPopupMenu(this);
  for (const char* id : {"duplicate", "copy", "paste", "delete", "front", "back", "forward", "backward", "alignleft",
                         "alignright", "aligntop", "alignbottom", "aligncentre", "cascade", "export"}) {
    const TCommand* command = FindCommand(id);
    auto* item = new TMenuItem(FMenu);
    item->SetCaption(command->Caption + "    " + command->Keys.front().Text());
    const std::string name = id;
    item->OnClick = [this, name](TObject*) { Execute(name); };
    FMenu->Items().Add(item);
  }
  FSurface->SetPopupMenu(FMenu);
}

TRect TDesignerForm::VisibleArea() const {
  const TRect client = FViewport->ClientRect();
  const Integer w = client.Width() - 2 * FocusFrame - (FVScroll->Visible() ? ScrollSize : 0);
  const Integer h = client.Height() - 2 * FocusFrame - (FHScroll->Visible() ? ScrollSize : 0);
  return {FScrollX, FScrollY, FScrollX + std::max<Integer>(w, 0), FScrollY + std::max<Integer>(h, 0)};
}

// Sizes the surface to the larger of the view and the drawing, and shows a scroll bar for each
// direction the drawing overflows.
void TDesignerForm::LayoutViewport() {
  if (!FSurface || !FHScroll) return;
  // Every line offers the menu when it is selected; the surface when several are.
  TzoCtrlList& list = *FSurface->CtrlList();
  for (int i = 0; i < list.Count(); ++i)
    if (!list.Items(i)->PopupMenu()) list.Items(i)->SetPopupMenu(FMenu);
  const TRect client = FViewport->ClientRect();
  const Integer fullW = client.Width() - 2 * FocusFrame, fullH = client.Height() - 2 * FocusFrame;
  const TPoint range = FSurface->LocatedCtrlsRange();
  constexpr Integer Margin = 40;
  const Integer drawingW = range.X + Margin, drawingH = range.Y + Margin;
  bool horz = drawingW > fullW, vert = drawingH > fullH;
  if (horz && !vert) vert = drawingH > fullH - ScrollSize;
  if (vert && !horz) horz = drawingW > fullW - ScrollSize;
  const Integer viewW = std::max<Integer>(fullW - (vert ? ScrollSize : 0), 1);
  const Integer viewH = std::max<Integer>(fullH - (horz ? ScrollSize : 0), 1);
  const Integer surfaceW = std::max(viewW, drawingW), surfaceH = std::max(viewH, drawingH);
  FScrollX = std::clamp<Integer>(FScrollX, 0, surfaceW - viewW);
  FScrollY = std::clamp<Integer>(FScrollY, 0, surfaceH - viewH);
  FHScroll->SetVisible(horz);
  FVScroll->SetVisible(vert);
  FHScroll->SetBounds(FocusFrame, FocusFrame + viewH, viewW, ScrollSize);
  FVScroll->SetBounds(FocusFrame + viewW, FocusFrame, ScrollSize, viewH);
  FHScroll->SetParams(FScrollX, 0, surfaceW, viewW);
  FVScroll->SetParams(FScrollY, 0, surfaceH, viewH);
  FClip->SetBounds(FocusFrame, FocusFrame, viewW, viewH);
  FSurface->SetBounds(-FScrollX, -FScrollY, surfaceW, surfaceH);
}

void TDesignerForm::ScrollTo(Integer AX, Integer AY) {
  FScrollX = AX;
  FScrollY = AY;
  LayoutViewport();
  UpdateStatus();
}

}  // namespace zo::designer
