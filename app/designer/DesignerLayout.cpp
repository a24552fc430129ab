// Builds the designer's window: the tool bar from the command table, the property bar, the view
// with the surface and its scroll bars, the prompt bar and the status bar.
#include <algorithm>
#include <cstdio>

#include "DesignerForm.h"
#include "DesignerIcons.h"
#include "ToolButton.h"

namespace zo::designer {

namespace {

// The height of a bar with one row, the same as FlowBar works out for it: 3 + 24 + 3 - 1 = 29.
// Change it together with ControlTop and ControlHeight.
constexpr Integer BarHeight = 29;
constexpr Integer ControlTop = 3, ControlHeight = 24;
constexpr Integer Gap = 3, GroupGap = 12;
constexpr Integer ScrollSize = 16;
constexpr Integer FocusFrame = 2;

// Palette: ARGB.
constexpr ARGB Palette[] = {0xFF000000, 0xFFFFFFFF, 0xFFE00000, 0xFF008000,
                            0xFF0050E0, 0xFFF0B000, 0xFF8000C0, 0x80000000};

// One bitmap serves all measuring, and each call replaces its font, so use the returned canvas
// before asking for another font. The 1 by 1 size only gives it a canvas to measure on.
TCanvas& MeasuringCanvas(const TFont& AFont) {
  static TBitmap measure;
  if (measure.Empty()) measure.SetSize(1, 1);
  measure.Canvas().Font().Assign(AFont);
  return measure.Canvas();
}

Integer TextWidthOf(const TFont& AFont, const std::string& AText) { return MeasuringCanvas(AFont).TextWidth(AText); }
Integer TextHeightOf(const TFont& AFont) { return MeasuringCanvas(AFont).TextHeight("Ag"); }

// AText in lines no wider than AWidth, broken between words; a word wider than that (a long
// path) is broken after a '/' or, failing that, anywhere.
std::string WrapText(const TFont& AFont, const std::string& AText, Integer AWidth) {
  // Splits at single spaces. A run of spaces yields empty words, which the loop below skips, so
  // the run comes out as one space.
  std::vector<std::string> words;
  for (size_t start = 0; start < AText.size();) {
    const size_t end = AText.find(' ', start);
    words.push_back(AText.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::string wrapped, line;
  auto flush = [&] {
    if (!wrapped.empty()) wrapped += '\n';
    wrapped += line;
    line.clear();
  };
  // The word is taken by value because splitting eats it from the front.
  for (std::string word : words) {
    while (!word.empty()) {
      const std::string joined = line.empty() ? word : line + " " + word;
      if (TextWidthOf(AFont, joined) <= AWidth) {
        line = joined;
        break;
      }
      // The word stays unchanged and is tried again on an empty line, so only a word too wide for
      // a whole line reaches the split below.
      if (!line.empty()) {
        flush();
        continue;
      }
      // The word alone is too wide: the longest head that fits, ending after a '/' if one does.
      size_t fit = 1;
      while (fit < word.size() && TextWidthOf(AFont, word.substr(0, fit + 1)) <= AWidth) ++fit;
      // Looks back for a slash inside the head that fits. With "/usr/share/doc" and fit 7 the head
      // is "/usr/sh", the slash is at 4, and the line becomes "/usr/" with "share/doc" left over.
      // A slash at 0 does not count, as it would leave a line with nothing but the slash. Since
      // fit starts at 1, each turn takes at least one character even when the width is too small
      // for it.
      const size_t slash = word.rfind('/', fit - 1);
      if (slash != std::string::npos && slash > 0) fit = slash + 1;
      line = word.substr(0, fit);
      word.erase(0, fit);
      flush();
    }
  }
  // Writes the last line, which the loop leaves pending. After a split that ended the text there
  // is none, and skipping the call avoids a trailing line break.
  if (!line.empty() || wrapped.empty()) flush();
  return wrapped;
}

// Gives "#" and eight hex digits, alpha first: 0xFF0050E0 becomes "#FF0050E0". These nine
// characters are also the length limit of the colour field.
std::string ColorText(ARGB AColor) {
  char text[16];
  std::snprintf(text, sizeof text, "#%08X", static_cast<unsigned>(AColor));
  return text;
}

}  // namespace

// Adds an empty bar below the ones made so far; the menu bar must exist already, as its height is
// the starting point. FBars and FBarItems grow together here, so one index serves both.
TPanel* TDesignerForm::NewBar() {
  auto* bar = new TPanel(this);
  bar->SetParent(this);
  bar->SetBevelOuter(bvNone);
  bar->SetBounds(0, FMenuBar->Height() + static_cast<Integer>(FBars.size()) * BarHeight, ClientWidth(), BarHeight);
  bar->SetAlign(alTop);
  const size_t index = FBars.size();
  // Set after the bounds and the alignment, so that resizes caused by those cannot call FlowBar
  // before the bar has its entry. The index is the bar's place in FBars and holds as long as bars
  // are only appended.
  bar->SetOnResize([this, index](TObject*) { FlowBar(index); });
  FBars.push_back(bar);
  FBarItems.emplace_back();
  return bar;
}

// Records the control without placing it: the order of calls is the order in the bar, and FlowBar
// sets the position from the width and height the caller gives the control.
void TDesignerForm::AddToBar(size_t ABar, TControl* AControl, bool AGroupStart) {
  AControl->SetParent(FBars[ABar]);
  FBarItems[ABar].push_back({AControl, AGroupStart});
}

// Lays the bar's controls out in rows as wide as the bar, and makes the bar as high as its rows.
void TDesignerForm::FlowBar(size_t ABar) {
  TPanel* bar = FBars[ABar];
  const Integer width = std::max<Integer>(bar->ClientWidth(), 1);
  Integer x = Gap, y = ControlTop;
  const std::vector<TBarItem>& items = FBarItems[ABar];
  for (size_t i = 0; i < items.size(); ++i) {
    const TBarItem& item = items[i];
    TControl* c = item.Control;
    // x already includes the Gap after the previous control, so adding the difference makes the
    // space GroupGap in all. At the start of a row a group needs no space.
    if (item.GroupStart && x > Gap) x += GroupGap - Gap;
    // A label stays on the row of the field it names.
    const bool labels = dynamic_cast<TLabel*>(c) && i + 1 < items.size();
    // A label 20 wide before a field 44 wide asks for 20 + 3 + 44 = 67, so both wrap together if
    // the field would not fit.
    const Integer span = c->Width() + (labels ? Gap + items[i + 1].Control->Width() : 0);
    // The first control of a row is placed even when it is wider than the bar; wrapping it would
    // only leave an empty row above.
    if (x > Gap && x + span > width - Gap) {
      x = Gap;
      y += ControlHeight + ControlTop;
    }
    c->SetBounds(x, y, c->Width(), c->Height());
    x += c->Width() + Gap;
  }
  // One row gives 3 + 24 + 3 - 1 = 29; a second row moves y from 3 to 30 and gives 56.
  const Integer height = y + ControlHeight + ControlTop - 1;
  // Changing the height brings the bar's resize handler back here. The second pass finds the same
  // height, and this test ends the chain.
  if (bar->Height() != height) bar->SetBounds(bar->Left(), bar->Top(), bar->Width(), height);
}

// Places the button at X and moves X past it, so successive calls line buttons up from left to
// right. It is not recorded in FBarItems, so FlowBar does not move it.
TButton* TDesignerForm::NewButton(TPanel* ABar, Integer& X, const std::string& ACaption) {
  auto* button = new TButton(this);
  button->SetParent(ABar);
  const Integer width = TextWidthOf(Font(), ACaption) + 12;
  button->SetBounds(X, ControlTop, width, ControlHeight);
  button->SetCaption(ACaption);
  X += width + Gap;
  return button;
}

TLabel* TDesignerForm::NewLabel(size_t ABar, const std::string& ACaption) {
  auto* label = new TLabel(this);
  AddToBar(ABar, label);
  // The left edge is a placeholder that FlowBar replaces; only the size matters here, as for the
  // other controls of these bars.
  label->SetBounds(0, ControlTop, TextWidthOf(Font(), ACaption) + 4, ControlHeight);
  label->SetCaption(ACaption);
  return label;
}

// Must run before any other bar is made, because it addresses its own bar as index 0.
void TDesignerForm::BuildToolBar() {
  // The commands with a button, in the table's order; a new menu or group starts a group here too.
  NewBar();
  FHint = new THintWindow(this);
  std::string menu;
  for (TCommand& command : FCommands) {
    // The texture command gets a check box in the property bar in place of a button.
    if (!HasIcon(command.Id) || command.Id == "texture") continue;
    const bool group = command.GroupStart || command.Menu != menu;
    menu = command.Menu;
    auto* button = new TToolButton(this, command.Id);
    AddToBar(0, button, group);
    button->SetBounds(0, ControlTop, ControlHeight, ControlHeight);
    // The handler keeps its own copy of the id, so it does not depend on the loop's reference into
    // the table.
    const std::string id = command.Id;
    button->SetOnClick([this, id](TObject*) { Execute(id); });
    button->OnHover = [this](TToolButton* AButton, bool AEntered) {
      if (!AEntered) {
        FHint->ReleaseHint();
        return;
      }
      // The command is looked up when the pointer enters, by the id the button carries. The hint
      // shows the first key, so a command with a button needs at least one key.
      const TCommand* c = FindCommand(AButton->CommandId());
      const TPoint o = AButton->FormOrigin();
      FHint->ActivateHint(this, Bounds(o.X, o.Y, AButton->Width(), AButton->Height()),
                          c->Caption + "  (" + c->Keys.front().Text() + ")");
    };
    // UpdateToolButtons finds the button through this pointer.
    command.Button = button;
  }
  NewLabel(0, "Zoom %");
  // The group starts at the label, since the label comes before its field; marking the field would
  // put the wide gap between the two.
  FBarItems[0].back().GroupStart = true;
  FZoomEdit = new TEdit(this);
  AddToBar(0, FZoomEdit);
  FZoomEdit->SetBounds(0, ControlTop, 52, ControlHeight);
  FZoomEdit->SetMaxLength(6);
  FZoomEdit->SetText("100");
  FZoomEdit->OnAccept = [this](TObject*) { ApplyZoomField(); };
}

void TDesignerForm::UpdateToolButtons() {
  // The cast gives null for a command without a tool button, which is then passed over.
  for (const TCommand& command : FCommands)
    if (auto* button = dynamic_cast<TToolButton*>(command.Button)) button->SetAvailable(Applies(command.Id));
}

void TDesignerForm::BuildPropertyBar() {
  // Read before NewBar, so it is the index the new bar is about to get.
  const size_t bar = FBars.size();
  NewBar();
  FTextureBox = new TCheckBox(this);
  AddToBar(bar, FTextureBox);
  const std::string textureCaption = "Background texture  " + FindCommand("texture")->Keys.front().Text();
  FTextureBox->SetCaption(textureCaption);
  FTextureBox->SetBounds(0, ControlTop, TextWidthOf(Font(), textureCaption) + 24, ControlHeight);
  FTextureBox->SetOnClick([this](TObject*) {
    // The switch stands between two checkpoints, with merging broken off before it, so that undo
    // can take it back apart from the edits made earlier.
    Checkpoint();
    FHistory.BreakMerge();
    FSurface->SetBackImage(FTextureBox->Checked());
    Checkpoint();
  });

  NewLabel(bar, "Pen");
  FBarItems[bar].back().GroupStart = true;
  FPenWidthEdit = new TEdit(this);
  AddToBar(bar, FPenWidthEdit);
  FPenWidthEdit->SetBounds(0, ControlTop, 44, ControlHeight);
  FPenWidthEdit->SetMaxLength(8);
  FPenWidthEdit->SetText("3");
  FPenWidthEdit->OnAccept = [this](TObject*) { ApplyProperty(TProperty::PenWidth); };
  NewLabel(bar, "ARGB");
  FColorEdit = new TEdit(this);
  AddToBar(bar, FColorEdit);
  FColorEdit->SetBounds(0, ControlTop, 88, ControlHeight);
  // Room for "#" and eight hex digits, the form ColorText writes.
  FColorEdit->SetMaxLength(9);
  FColorEdit->SetText(ColorText(Palette[0]));
  FColorEdit->OnAccept = [this](TObject*) { ApplyProperty(TProperty::Color); };
  for (ARGB color : Palette) {
    auto* swatch = new TPanel(this);
    AddToBar(bar, swatch);
    swatch->SetBounds(0, ControlTop, ControlHeight, ControlHeight);
    swatch->SetParentBackground(false);
    // The face shows the colour without its alpha; the half-transparent one says so.
    swatch->SetColor(static_cast<TColor>(((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF)));
    swatch->SetCaption(color >> 24 == 0xFF ? "" : "½");
    if (color == 0x80000000) swatch->Font().SetColor(clWhite);
    // Goes through the field, so a swatch and a typed colour take the same path into
    // ApplyProperty.
    swatch->SetOnClick([this, color](TObject*) {
      FColorEdit->SetText(ColorText(color));
      ApplyProperty(TProperty::Color);
    });
    FSwatches.push_back(swatch);
  }
  FStartArrowBox = new TCheckBox(this);
  AddToBar(bar, FStartArrowBox, true);
  FStartArrowBox->SetCaption("Start arrow");
  FStartArrowBox->SetBounds(0, ControlTop, TextWidthOf(Font(), "Start arrow") + 24, ControlHeight);
  FStartArrowBox->SetOnClick([this](TObject*) { ApplyProperty(TProperty::StartArrow); });
  FEndArrowBox = new TCheckBox(this);
  AddToBar(bar, FEndArrowBox);
  FEndArrowBox->SetCaption("End arrow");
  FEndArrowBox->SetBounds(0, ControlTop, TextWidthOf(Font(), "End arrow") + 24, ControlHeight);
  // Ticked before the click handler is set, so the default cannot run ApplyProperty while the
  // window is still being built.
  FEndArrowBox->SetChecked(true);
  FEndArrowBox->SetOnClick([this](TObject*) { ApplyProperty(TProperty::EndArrow); });
  // Lays out the bars once their controls have their sizes; adding a control does not do it.
  for (size_t i = 0; i < FBars.size(); ++i) FlowBar(i);
}

// The selection's left, top, width and height, at the end of the property bar.
void TDesignerForm::BuildGeometryFields() {
  // Finds the property bar as the parent of the pen width field, so BuildPropertyBar has to run
  // first.
  const size_t bar = static_cast<size_t>(std::find(FBars.begin(), FBars.end(), FPenWidthEdit->Parent()) - FBars.begin());
  for (const char* name : {"X", "Y", "W", "H"}) {
    NewLabel(bar, name);
    // Only the X label starts a group: the list of fields is empty just for the first turn.
    if (FGeometryEdits.empty()) FBarItems[bar].back().GroupStart = true;
    auto* edit = new TEdit(this);
    AddToBar(bar, edit);
    edit->SetBounds(0, ControlTop, 48, ControlHeight);
    edit->SetMaxLength(9);
    // 0 to 3 for X, Y, W and H; ApplyGeometry gets this number to tell which field was accepted.
    const int index = static_cast<int>(FGeometryEdits.size());
    edit->OnAccept = [this, index](TObject*) { ApplyGeometry(index); };
    FGeometryEdits.push_back(edit);
  }
  FlowBar(bar);
}

// The bar starts hidden, and the positions given here are provisional: LayoutPromptBar places
// everything when the bar is resized while visible.
void TDesignerForm::BuildPromptBar() {
  FPromptBar = new TPanel(this);
  FPromptBar->SetParent(this);
  FPromptBar->SetBevelOuter(bvNone);
  FPromptBar->SetColor(0xC8F0FF);  // pale yellow
  FPromptBar->SetParentBackground(false);
  FPromptBar->SetBounds(0, ClientHeight() - 2 * BarHeight, ClientWidth(), BarHeight);
  FPromptBar->SetVisible(false);
  FPromptBar->SetAlign(alBottom);
  FPromptBar->SetOnResize([this](TObject*) { LayoutPromptBar(); });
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

// The buttons on the right, the field before them, the text wrapped in the room left; in a
// narrow window the text takes whole rows above the field and the buttons.
void TDesignerForm::LayoutPromptBar() {
  if (!FPromptBar->Visible()) return;
  const Integer width = FPromptBar->ClientWidth();
  Integer right = width - Gap * 2;
  std::vector<TControl*> row;
  // Placed from the right edge inwards, so they read OK, Discard, Cancel from left to right. A
  // hidden button takes no room.
  for (TButton* b : {FPromptCancel, FPromptDiscard, FPromptOk})
    if (b->Visible()) {
      right -= b->Width();
      row.push_back(b);
      b->SetLeft(right);
      right -= Gap;
    }
  // Half the room left of the buttons, within 120 to 380; a prompt without a field reserves
  // nothing.
  const Integer editWidth = FPromptEdit->Visible() ? std::clamp<Integer>(right / 2, 120, 380) : 0;
  // Takes off the left margin of two gaps and one gap before the field. With right at 600 the
  // field gets 300 and the text 291, which fits beside it; with right at 400 they get 200 and 191,
  // so the text moves above.
  const Integer besideWidth = right - editWidth - Gap * 3;
  const bool beside = besideWidth >= 240;
  const Integer textWidth = beside ? besideWidth : width - Gap * 4;
  const std::string text = WrapText(FPromptLabel->Font(), FMessage, textWidth);
  const Integer lines = static_cast<Integer>(std::count(text.begin(), text.end(), '\n')) + 1;
  const Integer lineHeight = TextHeightOf(FPromptLabel->Font());
  const Integer textHeight = std::max<Integer>(ControlHeight, lines * lineHeight + 4);
  FPromptLabel->SetCaption(text);
  FPromptLabel->SetBounds(Gap * 2, ControlTop, textWidth, textHeight);
  // Beside the text the controls are centred on its height: for a text 44 high they start at 3 +
  // 10 = 13. Below the text they start at 3 + 44 + 3 = 50.
  const Integer controlsTop = beside ? ControlTop + (textHeight - ControlHeight) / 2 : ControlTop + textHeight + Gap;
  if (FPromptEdit->Visible()) FPromptEdit->SetBounds(right - editWidth, controlsTop, editWidth, ControlHeight);
  for (TControl* c : row) c->SetTop(controlsTop);
  const Integer height = std::max(controlsTop, ControlTop) + (beside ? textHeight : ControlHeight) + ControlTop;
  // As in FlowBar, the test stops the resize handler from calling this method over and over.
  if (FPromptBar->Height() != height) FPromptBar->SetBounds(FPromptBar->Left(), FPromptBar->Top(), width, height);
}

// The surface lies in the clip panel and the clip panel in the view. Scrolling moves the surface
// to negative positions, and the clip panel keeps it off the scroll bars and the focus frame.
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
  // Each bar changes its own direction and passes the current offset for the other.
  FHScroll->OnChange = [this](TObject*) { ScrollTo(FHScroll->Position(), FScrollY); };
  FVScroll = new TScrollBar(this);
  FVScroll->SetParent(FViewport);
  FVScroll->SetKind(sbVertical);
  FVScroll->OnChange = [this](TObject*) { ScrollTo(FScrollX, FVScroll->Position()); };
  for (TScrollBar* bar : {FHScroll, FVScroll}) {
    bar->SetArrowButtons(true);
    bar->SetSmallChange(48);  // a wheel notch
  }
  // Fills the square between the two bars, which would show the view's focus frame colour.
  FScrollCorner = new TPanel(this);
  FScrollCorner->SetParent(FViewport);
  FScrollCorner->SetBevelOuter(bvNone);
  FScrollCorner->SetColor(clBtnFace);
  FScrollCorner->SetParentBackground(false);
  FScrollCorner->SetVisible(false);
}

// The part of the surface now in view, in the surface's coordinates. It goes by which scroll bars
// are visible, so it is right only after LayoutViewport has set them. A view smaller than its
// frame gives an empty rectangle, not a negative one.
TRect TDesignerForm::VisibleArea() const {
  const TRect client = FViewport->ClientRect();
  const Integer w = client.Width() - 2 * FocusFrame - (FVScroll->Visible() ? ScrollSize : 0);
  const Integer h = client.Height() - 2 * FocusFrame - (FHScroll->Visible() ? ScrollSize : 0);
  return {FScrollX, FScrollY, FScrollX + std::max<Integer>(w, 0), FScrollY + std::max<Integer>(h, 0)};
}

// Sizes the surface to the larger of the view and the drawing, and shows a scroll bar for each
// direction the drawing overflows.
void TDesignerForm::LayoutViewport() {
  // The view's resize handler is set before the surface and the scroll bars are made, so a call
  // can come while there is nothing to lay out.
  if (!FSurface || !FHScroll) return;
  ShowExactZoom();
  // Every line offers the menu when it is selected; the surface when several are.
  TzoCtrlList& list = *FSurface->CtrlList();
  for (int i = 0; i < list.Count(); ++i)
    if (!list.Items(i)->PopupMenu()) list.Items(i)->SetPopupMenu(FMenu);
  const TRect client = FViewport->ClientRect();
  const Integer fullW = client.Width() - 2 * FocusFrame, fullH = client.Height() - 2 * FocusFrame;
  const TPoint range = FSurface->LocatedCtrlsRange();
  // A bar shows only for a drawing larger than the view; then the view scrolls a margin past it.
  constexpr Integer Margin = 40;
  const Integer reachW = std::max(range.X, FZoomReach.X), reachH = std::max(range.Y, FZoomReach.Y);
  bool horz = reachW > fullW, vert = reachH > fullH;
  // A bar takes 16 from the other direction, which may then need one too. In a view of 800 by 600
  // a drawing of 900 by 590 needs the horizontal bar; that leaves 584 in height, so the vertical
  // one shows as well.
  if (horz && !vert) vert = reachH > fullH - ScrollSize;
  if (vert && !horz) horz = reachW > fullW - ScrollSize;
  const Integer drawingW = horz ? reachW + Margin : reachW, drawingH = vert ? reachH + Margin : reachH;
  const Integer viewW = std::max<Integer>(fullW - (vert ? ScrollSize : 0), 1);
  const Integer viewH = std::max<Integer>(fullH - (horz ? ScrollSize : 0), 1);
  const Integer surfaceW = std::max(viewW, drawingW), surfaceH = std::max(viewH, drawingH);
  // The surface is never smaller than the view, so the upper limit is at least 0. When the drawing
  // shrinks or the window grows, an offset that is now too large is pulled back. A reach of 900 in
  // a view of 800 gives a surface of 940 and offsets up to 140.
  FScrollX = std::clamp<Integer>(FScrollX, 0, surfaceW - viewW);
  FScrollY = std::clamp<Integer>(FScrollY, 0, surfaceH - viewH);
  FHScroll->SetVisible(horz);
  FVScroll->SetVisible(vert);
  FScrollCorner->SetVisible(horz && vert);
  FScrollCorner->SetBounds(FocusFrame + viewW, FocusFrame + viewH, ScrollSize, ScrollSize);
  FHScroll->SetBounds(FocusFrame, FocusFrame + viewH, viewW, ScrollSize);
  FVScroll->SetBounds(FocusFrame + viewW, FocusFrame, ScrollSize, viewH);
  FHScroll->SetParams(FScrollX, 0, surfaceW, viewW);
  FVScroll->SetParams(FScrollY, 0, surfaceH, viewH);
  FClip->SetBounds(FocusFrame, FocusFrame, viewW, viewH);
  FSurface->SetBounds(-FScrollX, -FScrollY, surfaceW, surfaceH);
}

// Takes the offsets as they come and leaves it to LayoutViewport to limit them; the status is
// updated afterwards so that it sees the limited values.
void TDesignerForm::ScrollTo(Integer AX, Integer AY) {
  FScrollX = AX;
  FScrollY = AY;
  LayoutViewport();
  UpdateStatus();
}

}  // namespace zo::designer
