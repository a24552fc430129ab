#include <zo/vcl/Edits.h>

#include <algorithm>

namespace zo {

namespace {

constexpr Integer TextInset = 4;

bool IsContinuation(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

int PreviousChar(const std::string& S, int AIndex) {
  int i = AIndex;
  if (i > 0) --i;
  while (i > 0 && IsContinuation(S[static_cast<size_t>(i)])) --i;
  return i;
}

int NextChar(const std::string& S, int AIndex) {
  int i = AIndex;
  const int n = static_cast<int>(S.size());
  if (i < n) ++i;
  while (i < n && IsContinuation(S[static_cast<size_t>(i)])) ++i;
  return i;
}

// The longest prefix of at most AMax bytes that ends on a character boundary.
std::string CutAt(const std::string& S, int AMax) {
  if (static_cast<int>(S.size()) <= AMax) return S;
  int n = std::max(AMax, 0);
  while (n > 0 && IsContinuation(S[static_cast<size_t>(n)])) --n;
  return S.substr(0, static_cast<size_t>(n));
}

}  // namespace

TEdit::TEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  SetCursor(crIBeam);
  SetBounds(0, 0, 121, 23);
}

void TEdit::SetText(const std::string& AValue) {
  FText = CutAt(AValue, FMaxLength);
  FCaret = static_cast<int>(FText.size());
  Invalidate();
}

void TEdit::SetMaxLength(int AValue) {
  FMaxLength = std::max(AValue, 0);
  if (static_cast<int>(FText.size()) > FMaxLength) SetText(FText);
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && CanFocus()) {
    SetFocus();
    FCaret = static_cast<int>(FText.size());
    Invalidate();
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TEdit::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const int before = FCaret;
  switch (Key) {
    case VK_LEFT: FCaret = PreviousChar(FText, FCaret); break;
    case VK_RIGHT: FCaret = NextChar(FText, FCaret); break;
    case VK_HOME: FCaret = 0; break;
    case VK_END: FCaret = static_cast<int>(FText.size()); break;
    case VK_BACK:
      if (FCaret > 0) {
        const int from = PreviousChar(FText, FCaret);
        FText.erase(static_cast<size_t>(from), static_cast<size_t>(FCaret - from));
        FCaret = from;
        Edited();
      }
      return;
    case VK_DELETE:
      if (FCaret < static_cast<int>(FText.size())) {
        FText.erase(static_cast<size_t>(FCaret), static_cast<size_t>(NextChar(FText, FCaret) - FCaret));
        Edited();
      }
      return;
    case VK_RETURN:
      if (OnAccept) OnAccept(this);  // may destroy the field
      return;
    case VK_ESCAPE:
      if (OnCancel) OnCancel(this);  // may destroy the field
      return;
    default: return;
  }
  if (FCaret != before) Invalidate();
}

void TEdit::TextInput(const std::string& AText) {
  std::string clean;
  for (char c : AText)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  if (clean.empty() || FText.size() + clean.size() > static_cast<size_t>(FMaxLength)) return;
  FText.insert(static_cast<size_t>(FCaret), clean);
  FCaret += static_cast<int>(clean.size());
  Edited();
}

void TEdit::Edited() {
  Invalidate();
  if (OnChange) OnChange(this);
}

void TEdit::Paint() {
  TCanvas& canvas = Canvas();
  const TRect r = ClientRect();
  const bool focused = Focused();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Enabled() ? Color() : clBtnFace);
  canvas.FillRect(r);
  canvas.Font().Assign(Font());
  const Integer textHeight = canvas.TextHeight("Ag");
  const Integer y = r.Top + (r.Height() - textHeight) / 2;
  // Keeps the caret in view: the text shifts left once it runs past the right edge.
  const Integer room = r.Width() - 2 * TextInset;
  const Integer caretX = canvas.TextWidth(FText.substr(0, static_cast<size_t>(FCaret)));
  const Integer left = r.Left + TextInset - std::max<Integer>(0, caretX - room);
  canvas.Brush().SetStyle(bsClear);
  canvas.TextRect({left, y, r.Right - 2, y + textHeight}, FText, false);
  if (focused) {
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clWindowText);
    canvas.MoveTo(left + caretX, y);
    canvas.LineTo(left + caretX, y + textHeight);
  }
  // The frame last, over any text shifted under it.
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(focused ? clHighlight : clBtnShadow);
  canvas.Rectangle(r);
  if (focused) canvas.Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  canvas.Brush().SetStyle(bsSolid);
}

}  // namespace zo
