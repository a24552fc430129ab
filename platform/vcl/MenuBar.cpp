/*
 * Draws a row of menu titles and keeps at most one of their popup menus open below its title. A
 * click, F10, Alt with an access key, the left and right arrows and the pointer passing over
 * another title all lead to OpenMenu. The open popup takes the form's input, so it reports back
 * through the handlers that AddMenu installs.
 */
#include <zo/vcl/MenuBar.h>

#include <zo/vcl/Forms.h>
#include "vcl/PopupMenuWindow.h"

namespace zo {

namespace {

constexpr Integer TitlePadding = 8;  // left and right of a title's text
constexpr Integer BarIndent = 2;

}  // namespace

TMenuBar::TMenuBar(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 300, 22);
  SetColor(clMenu);
}

TPopupMenu* TMenuBar::AddMenu(const std::string& ACaption) {
  auto* menu = new TPopupMenu(this);
  // Taken before the push_back below, so it is the position the new entry will get.
  const int index = MenuCount();
  menu->OnClose = [this](TObject*) {
    FOpen = -1;
    Invalidate();
  };
  menu->OnUnusedKey = [this](std::uint16_t AKey) { return MenuKey(AKey); };
  menu->OnPointerOutside = [this, index](TPoint AFormPoint) {
    const TPoint o = FormOrigin();
    // The popup reports the point in form coordinates, while TitleAt expects the bar's own.
    const int title = TitleAt({AFormPoint.X - o.X, AFormPoint.Y - o.Y});
    if (title >= 0 && title != index) OpenMenu(title);
  };
  FMenus.push_back({ACaption, menu});
  Invalidate();
  return menu;
}

TPopupMenu* TMenuBar::Menus(int AIndex) const {
  if (AIndex < 0 || AIndex >= MenuCount()) throw EArgumentOutOfRangeException::ForIndex(AIndex, MenuCount());
  return FMenus[static_cast<size_t>(AIndex)].Menu;
}

const std::string& TMenuBar::MenuCaption(int AIndex) const {
  Menus(AIndex);  // checks the index
  return FMenus[static_cast<size_t>(AIndex)].Caption;
}

TRect TMenuBar::TitleRect(int AIndex) {
  Menus(AIndex);
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  Integer x = BarIndent;
  // The loop needs no end test because Menus has already checked AIndex. Texts 30 and 40 wide give
  // titles from 2 to 48 and from 48 to 104.
  for (int i = 0;; ++i) {
    const Integer w = canvas.TextWidth(DisplayedCaption(FMenus[static_cast<size_t>(i)].Caption)) + 2 * TitlePadding;
    if (i == AIndex) return {x, 0, x + w, Height()};
    x += w;
  }
}

int TMenuBar::TitleAt(TPoint P) {
  for (int i = 0; i < MenuCount(); ++i)
    if (TitleRect(i).Contains(P)) return i;
  return -1;
}

int TMenuBar::OpenIndex() const {
  // FOpen alone is not enough: a popup window destroyed without CloseMenu clears the menu's window
  // pointer but does not run OnClose.
  return FOpen >= 0 && FMenus[static_cast<size_t>(FOpen)].Menu->IsOpen() ? FOpen : -1;
}

void TMenuBar::OpenMenu(int AIndex, bool AFromKeyboard) {
  TPopupMenu* menu = Menus(AIndex);
  // The old menu closes first because its OnClose sets FOpen to -1, which would otherwise wipe out
  // the new index.
  if (const int open = OpenIndex(); open >= 0) FMenus[static_cast<size_t>(open)].Menu->CloseMenu();
  const TRect title = TitleRect(AIndex);
  const TPoint below = ClientToScreen({title.Left, Height()});
  menu->Popup(below.X, below.Y);
  // Popup opens nothing when there is no form or no visible item; FOpen then stays as it was.
  if (!menu->IsOpen()) return;
  FOpen = AIndex;
  if (AFromKeyboard) {
    // A Down key sent to the new window highlights its first selectable row.
    std::uint16_t down = VK_DOWN;
    menu->FWindow->KeyDown(down, {});
  }
  Invalidate();
}

bool TMenuBar::MenuKey(std::uint16_t AKey) {
  const int open = OpenIndex();
  if (open < 0 || (AKey != VK_LEFT && AKey != VK_RIGHT)) return false;
  const int n = MenuCount();
  // Adding n before the second % wraps Left from the first menu: with n = 3, -1 becomes 2. The
  // popup whose KeyDown led here is destroyed by this call.
  OpenMenu(((open + (AKey == VK_RIGHT ? 1 : -1)) % n + n) % n, true);
  return true;
}

bool TMenuBar::IsShortCut(std::uint16_t Key, TShiftState Shift) {
  if (!Visible() || !Enabled() || MenuCount() == 0) return false;
  if (Key == VK_F10 && !Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
    OpenMenu(0, true);
    return true;
  }
  if (!Shift.Contains(ssAlt) || Shift.Contains(ssCtrl) || Key >= 128) return false;
  for (int i = 0; i < MenuCount(); ++i)
    if (AccessKeyOf(FMenus[static_cast<size_t>(i)].Caption) == static_cast<char>(Key)) {
      OpenMenu(i, true);
      return true;
    }
  return false;
}

void TMenuBar::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (const int title = TitleAt({X, Y}); title >= 0) OpenMenu(title);
}

void TMenuBar::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Brush().SetBitmap(nullptr);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(ClientRect());
  canvas.Font().Assign(Font());
  const Integer textTop = (Height() - canvas.TextHeight("Ag")) / 2;
  for (int i = 0; i < MenuCount(); ++i) {
    const TRect r = TitleRect(i);
    const bool open = i == OpenIndex();
    if (open) {
      canvas.Brush().SetColor(clHighlight);
      canvas.FillRect(r);
    }
    canvas.Font().SetColor(!Enabled() ? clBtnShadow : open ? clHighlightText : clMenuText);
    const std::string& caption = FMenus[static_cast<size_t>(i)].Caption;
    canvas.TextRect({r.Left + TitlePadding, r.Top + textTop, r.Right, r.Bottom}, DisplayedCaption(caption), false);
    DrawAccessUnderline(canvas, caption, r.Left + TitlePadding, r.Top + textTop + canvas.TextHeight("Ag"));
  }
}

}  // namespace zo
