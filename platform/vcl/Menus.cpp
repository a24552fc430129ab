/*
 * Holds the menu items and runs a popup menu as a child window of a form. Popup creates the
 * window, which turns pointer and key input into a highlighted row; Choose closes the menu and
 * then clicks the item. Row numbers count visible items only, and Rows and Layout work them out
 * afresh at each call, so they follow changes to the items. The menu and its window point at each
 * other, and whichever path ends the window must clear the menu's pointer.
 */
#include <zo/vcl/Menus.h>

#include <algorithm>
#include <utility>

#include <zo/vcl/Forms.h>
#include "vcl/FormsInternal.h"
#include "vcl/PopupMenuWindow.h"

namespace zo {

namespace {

constexpr Integer FrameWidth = 1;
constexpr Integer BoxPadding = 2;     // above the first row and below the last
constexpr Integer TextIndent = 20;    // left of the captions
constexpr Integer TextTrail = 24;     // right of the longest caption
constexpr Integer TextTop = 3;        // a text row is the text's height plus twice this
constexpr Integer SeparatorHeight = 7;
constexpr Integer MinBoxWidth = 80;
constexpr Integer ShortCutGap = 28;  // between the longest caption and the shortcut column

bool IsSeparator(const TMenuItem* AItem) { return AItem->Caption() == "-"; }

}  // namespace

// Returns 0 when the caption marks no key; "Save &As" gives 'A'. The cast to unsigned char is
// needed because toupper is undefined for negative values.
char AccessKeyOf(const std::string& ACaption) {
  int index = -1;
  const std::string shown = DisplayedCaption(ACaption, &index);
  return index < 0 ? 0 : static_cast<char>(std::toupper(static_cast<unsigned char>(shown[static_cast<size_t>(index)])));
}

// Drops the & marks and reports where the first marked character lands in the result, or -1.
// "&File" gives "File" and 0, "A && B" gives "A & B" and -1, and a single & at the end disappears.
std::string DisplayedCaption(const std::string& ACaption, int* AUnderline) {
  if (AUnderline) *AUnderline = -1;
  std::string shown;
  for (size_t i = 0; i < ACaption.size(); ++i) {
    if (ACaption[i] == '&' && i + 1 < ACaption.size()) {
      ++i;
      // Taken before the character is appended, so the size of shown is that character's index.
      if (ACaption[i] != '&' && AUnderline && *AUnderline < 0) *AUnderline = static_cast<int>(shown.size());
    } else if (ACaption[i] == '&') {
      continue;
    }
    shown += ACaption[i];
  }
  return shown;
}



void DrawAccessUnderline(TCanvas& ACanvas, const std::string& ACaption, Integer AX, Integer ABaseline) {
  int index = -1;
  const std::string shown = DisplayedCaption(ACaption, &index);
  if (index < 0) return;
  // The text before the key gives the line's start: for "E&xit" the width of "E" is added to AX,
  // and the line is as wide as "x".
  const Integer left = AX + ACanvas.TextWidth(shown.substr(0, static_cast<size_t>(index)));
  const Integer width = ACanvas.TextWidth(shown.substr(static_cast<size_t>(index), 1));
  ACanvas.Pen().SetColor(ACanvas.Font().Color());
  ACanvas.Pen().SetWidth(1);
  ACanvas.MoveTo(left, ABaseline);
  ACanvas.LineTo(left + width, ABaseline);
}

// ---- items ----------------------------------------------------------------------------------

TMenuItem::~TMenuItem() {
  while (!FItems.empty()) delete FItems.back();
  // This erase is what ends the parent's delete loop, as each child takes itself out of the list.
  // The cast still finds the parent there because its own destructor body is running.
  if (auto* parent = dynamic_cast<TMenuItem*>(Owner())) std::erase(parent->FItems, this);
}

void TMenuItem::Add(TMenuItem* AItem) {
  if (!AItem) return;
  // Walking up the owners from this item catches both the item itself and any item that contains
  // it, so no cycle can form.
  for (TComponent* c = this; c; c = c->Owner())
    if (c == AItem) throw Exception("A menu item cannot contain itself");
  // Done before InsertComponent, while Owner still names the old parent.
  if (auto* old = dynamic_cast<TMenuItem*>(AItem->Owner())) std::erase(old->FItems, AItem);
  InsertComponent(AItem);
  FItems.push_back(AItem);
}

void TMenuItem::Insert(int AIndex, TMenuItem* AItem) {
  if (AIndex < 0 || AIndex > Count()) throw EArgumentOutOfRangeException::ForIndex(AIndex, Count() + 1);
  Add(AItem);
  // Add put the new item last; the rotation moves it to AIndex and keeps the others in order. With
  // A, B, C, a new N and index 1, the list becomes A, N, B, C.
  std::rotate(FItems.begin() + AIndex, FItems.end() - 1, FItems.end());
}

TMenuItem* TMenuItem::Items(int AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) throw EArgumentOutOfRangeException::ForIndex(AIndex, Count());
  return FItems[static_cast<size_t>(AIndex)];
}

void TMenuItem::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

// ---- popup menu -----------------------------------------------------------------------------

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() {
  // Dropped first so that closing the window here calls no handler while the menu is being
  // destroyed.
  OnClose = nullptr;
  CloseMenu();
}

void TPopupMenu::Popup(Integer X, Integer Y) {
  // Runs before the visible items are counted, so a handler can still add, show or hide items.
  if (OnPopup) OnPopup(this);
  CloseMenu();
  TCustomForm* form = TFormInternals::WindowForm() ? TFormInternals::WindowForm() : Application->MainForm();
  if (!form) return;
  bool any = false;
  for (int i = 0; i < FItems->Count(); ++i) any = any || FItems->Items(i)->Visible();
  // With no visible item no window is made, and IsOpen stays false for the caller to check.
  if (!any) return;
  // Whatever held the pointer lets go: the menu takes all input now.
  if (TControl* holder = GetCaptureControl()) holder->Perform(WM_CANCELMODE);
  // Clears the capture even if the holder kept it after the message.
  SetCaptureControl(nullptr);
  // The window has no owner; CloseMenu deletes it.
  FWindow = new TPopupMenuWindow(this, form, form->ScreenToClient({X, Y}));
}

bool TPopupMenu::IsOpen() const { return FWindow != nullptr; }

void TPopupMenu::CloseMenu() {
  if (!FWindow) return;
  // FWindow is cleared before the window is deleted, so IsOpen is already false while the
  // destructor moves the focus, and a nested CloseMenu returns at once. OnClose runs last, when
  // the window is gone and another menu may be opened.
  delete std::exchange(FWindow, nullptr);
  if (OnClose) OnClose(this);
}

// ---- menu window ----------------------------------------------------------------------------

TPopupMenuWindow::TPopupMenuWindow(TPopupMenu* AMenu, TCustomForm* AForm, TPoint AAnchor)
    : TCustomControl(nullptr), FMenu(AMenu), FAnchor(AAnchor) {
  SetBounds(0, 0, AForm->Width(), AForm->Height());
  SetParent(AForm);
  // Read before this window becomes the active control, or it would record itself.
  if (TWinControl* previous = AForm->ActiveControl()) FPreviousFocus = previous->Handle();
  AForm->SetActiveControl(this);
}

TPopupMenuWindow::~TPopupMenuWindow() {
  // Applies when the window is destroyed other than through CloseMenu; without it the menu would
  // later delete the window a second time.
  if (FMenu && FMenu->FWindow == this) FMenu->FWindow = nullptr;
  TCustomForm* form = GetParentForm(this);
  // The focus goes back only if this window still has it, so a control that took it meanwhile
  // keeps it.
  if (form && !form->ComponentState().Contains(csDestroying) && form->ActiveControl() == this)
    form->SetActiveControl(FPreviousFocus ? TWinControl::FindControl(FPreviousFocus) : nullptr);
}

std::vector<TMenuItem*> TPopupMenuWindow::Rows() const {
  std::vector<TMenuItem*> rows;
  TMenuItem& root = FMenu->Items();
  for (int i = 0; i < root.Count(); ++i)
    if (root.Items(i)->Visible()) rows.push_back(root.Items(i));
  return rows;
}

// All text rows share the height of the tallest text. With text 13 high, two text rows and a
// separator give 6 + 2 * 19 + 7 = 51. A widest caption of 60 gives 2 + 20 + 60 + 24 = 106, and a
// shortcut 40 wide adds 28 + 40.
TPopupMenuWindow::TLayout TPopupMenuWindow::Layout() {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  const std::vector<TMenuItem*> rows = Rows();
  Integer text = canvas.TextHeight("Ag");
  Integer widest = 0, widestKey = 0;
  for (TMenuItem* item : rows) {
    if (IsSeparator(item)) continue;
    const TPoint extent = canvas.TextExtent(DisplayedCaption(item->Caption()));
    widest = std::max(widest, extent.X);
    text = std::max(text, extent.Y);
    if (!item->ShortCutText().empty()) widestKey = std::max(widestKey, canvas.TextWidth(item->ShortCutText()));
  }
  const Integer keys = widestKey > 0 ? ShortCutGap + widestKey : 0;
  const Integer width = std::max(MinBoxWidth, 2 * FrameWidth + TextIndent + widest + keys + TextTrail);
  Integer height = 2 * (FrameWidth + BoxPadding);
  for (TMenuItem* item : rows) height += IsSeparator(item) ? SeparatorHeight : text + 2 * TextTop;

  TLayout layout;
  // A box 106 wide anchored at 350 in a window 400 wide moves left to 294. One larger than the
  // window starts at 0.
  const Integer left = std::clamp(FAnchor.X, 0, std::max(0, Width() - width));
  const Integer top = std::clamp(FAnchor.Y, 0, std::max(0, Height() - height));
  layout.Box = Bounds(left, top, width, height);
  Integer y = top + FrameWidth + BoxPadding;
  for (TMenuItem* item : rows) {
    const Integer h = IsSeparator(item) ? SeparatorHeight : text + 2 * TextTop;
    layout.Rows.push_back({left + FrameWidth, y, left + width - FrameWidth, y + h});
    y += h;
  }
  return layout;
}

TRect TPopupMenuWindow::BoxRect() { return Layout().Box; }

TRect TPopupMenuWindow::ItemRect(int ARow) {
  const TLayout layout = Layout();
  if (ARow < 0 || ARow >= static_cast<int>(layout.Rows.size())) return {};
  return layout.Rows[static_cast<size_t>(ARow)];
}

int TPopupMenuWindow::RowAt(TPoint P) {
  const TLayout layout = Layout();
  for (size_t i = 0; i < layout.Rows.size(); ++i)
    if (layout.Rows[i].Contains(P)) return static_cast<int>(i);
  return -1;
}

bool TPopupMenuWindow::Selectable(int ARow) const {
  const std::vector<TMenuItem*> rows = Rows();
  // RowAt's -1 ends here too, so callers can pass its result on unchecked.
  if (ARow < 0 || ARow >= static_cast<int>(rows.size())) return false;
  const TMenuItem* item = rows[static_cast<size_t>(ARow)];
  return item->Enabled() && !IsSeparator(item);
}

void TPopupMenuWindow::InvalidateBox() {
  // Only the box is ever painted, so only its area is invalidated, shifted from this window's
  // coordinates to the form's.
  if (TCustomForm* form = GetParentForm(this)) form->InvalidateFormRect(BoxRect().Offset(Left(), Top()));
}

void TPopupMenuWindow::SetHighlight(int ARow) {
  if (ARow == FHighlight) return;
  FHighlight = ARow;
  InvalidateBox();
}

void TPopupMenuWindow::Choose(int ARow) {
  // The item is fetched first because Rows needs this window. After CloseMenu only the local
  // pointer may be used. ARow must be a valid row; the callers check it with Selectable.
  TMenuItem* item = Rows()[static_cast<size_t>(ARow)];
  FMenu->CloseMenu();  // destroys this window
  item->Click();
}

void TPopupMenuWindow::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (!BoxRect().Contains({X, Y})) {
    FMenu->CloseMenu();  // destroys this window
    return;
  }
  // A release chooses an item only after a left press inside the box, so letting go of the press
  // that opened the menu chooses nothing.
  if (Button == mbLeft) FPressed = true;
  const int row = RowAt({X, Y});
  SetHighlight(Selectable(row) ? row : -1);
}

void TPopupMenuWindow::MouseMove(TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  // With a handler set, the highlight stays as it is while the pointer is outside. Without one,
  // RowAt gives -1 and the highlight is cleared.
  if (!BoxRect().Contains({X, Y}) && FMenu->OnPointerOutside) {
    const std::function<void(TPoint)> outside = FMenu->OnPointerOutside;  // it may close this window
    outside({X + Left(), Y + Top()});
    return;
  }
  const int row = RowAt({X, Y});
  SetHighlight(Selectable(row) ? row : -1);
}

void TPopupMenuWindow::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseUp(Button, Shift, X, Y);
  if (Button != mbLeft || !FPressed) return;
  FPressed = false;
  // The row under the release counts, not the one first pressed, so the user can drag to another
  // item.
  const int row = RowAt({X, Y});
  if (Selectable(row)) Choose(row);
}

void TPopupMenuWindow::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const int n = static_cast<int>(Rows().size());
  switch (Key) {
    case VK_ESCAPE:
      FMenu->CloseMenu();  // destroys this window
      return;
    case VK_UP:
    case VK_DOWN: {
      const int step = Key == VK_DOWN ? 1 : -1;
      // With nothing highlighted, Down starts at -1 and tries row 0 first, while Up starts at n
      // and tries the last row.
      int row = FHighlight < 0 ? (step > 0 ? -1 : n) : FHighlight;
      // At most n tries, so a menu with only separators and disabled items ends the search with
      // the highlight unchanged. With no rows the % is never reached.
      for (int tries = 0; tries < n; ++tries) {
        row = ((row + step) % n + n) % n;
        if (Selectable(row)) {
          SetHighlight(row);
          break;
        }
      }
      return;
    }
    case VK_RETURN:
      if (Selectable(FHighlight)) Choose(FHighlight);
      return;
    default: {
      // The handler gets the key before the access keys do. A true result means it used the key
      // and this window may be gone, so nothing here is touched after it.
      if (FMenu->OnUnusedKey) {
        const std::function<bool(std::uint16_t)> unused = FMenu->OnUnusedKey;  // it may close this window
        if (unused(Key)) return;
      }
      const std::vector<TMenuItem*> rows = Rows();
      // When several items share an access key, the first selectable one is chosen.
      for (int i = 0; i < n; ++i)
        if (Selectable(i) && Key < 128 && AccessKeyOf(rows[static_cast<size_t>(i)]->Caption()) == static_cast<char>(Key)) {
          Choose(i);
          return;
        }
      return;
    }
  }
}

void TPopupMenuWindow::Paint() {
  TCanvas& canvas = Canvas();
  const TLayout layout = Layout();
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetColor(clMenu);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(FrameWidth);
  canvas.Pen().SetColor(clBtnShadow);
  canvas.Rectangle(layout.Box);
  const std::vector<TMenuItem*> rows = Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const TMenuItem* item = rows[static_cast<size_t>(i)];
    const TRect& r = layout.Rows[static_cast<size_t>(i)];
    if (IsSeparator(item)) {
      const Integer y = r.Top + r.Height() / 2;
      canvas.MoveTo(r.Left + 4, y);
      canvas.LineTo(r.Right - 4, y);
      continue;
    }
    // Checked again because the item may have been disabled since it was highlighted.
    const bool lit = i == FHighlight && Selectable(i);
    if (lit) {
      canvas.Brush().SetColor(clHighlight);
      canvas.FillRect(r);
    }
    canvas.Font().SetColor(!item->Enabled() ? clBtnShadow : lit ? clHighlightText : clMenuText);
    canvas.TextRect({r.Left + TextIndent, r.Top + TextTop, r.Right, r.Bottom}, DisplayedCaption(item->Caption()), false);
    if (FAccessKeysShown)
      DrawAccessUnderline(canvas, item->Caption(), r.Left + TextIndent, r.Top + TextTop + canvas.TextHeight("Ag"));
    if (!item->ShortCutText().empty()) {
      // Shortcut texts are aligned on the right, all ending TextTrail before the row's edge.
      const Integer keyLeft = r.Right - TextTrail - canvas.TextWidth(item->ShortCutText());
      canvas.TextRect({keyLeft, r.Top + TextTop, r.Right, r.Bottom}, item->ShortCutText(), false);
    }
  }
}

}  // namespace zo
