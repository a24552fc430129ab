/*
 * Implements a one-line UTF-8 text field whose caret and selection are byte offsets kept on
 * character boundaries. Keys, typed text and clipboard commands mostly end in ReplaceSelection,
 * which saves an undo step, trims to the byte limit and splices the text; a run of typing skips
 * the saving so that one Undo takes it all back. The span between FAnchor and FCaret is the
 * selection, and it is empty when they are equal. User edits and Undo finish in Edited, which
 * repaints and fires OnChange, while SetText replaces the text without that event.
 */
#include <zo/vcl/Edits.h>

#include <algorithm>

#include <zo/backend/WindowSystem.h>
#include <zo/vcl/Forms.h>

namespace zo {

namespace {

constexpr Integer TextInset = 4;
constexpr std::size_t MaxUndoSteps = 100;

// UTF-8 continuation bytes have the form 10xxxxxx, so masking with 0xC0 tells them from ASCII and
// lead bytes. The functions below step over such bytes to reach the start of a character.
bool IsContinuation(char C) { return (static_cast<unsigned char>(C) & 0xC0) == 0x80; }

// Steps back one byte and then past continuation bytes. In "aé" (3 bytes) index 3 goes to 2, which
// is a continuation byte, and then to 1. At 0 it stays.
int PreviousChar(const std::string& S, int AIndex) {
  int i = AIndex;
  if (i > 0) --i;
  while (i > 0 && IsContinuation(S[static_cast<size_t>(i)])) --i;
  return i;
}

// Mirror of PreviousChar: in "aé" index 1 goes to 2 and then to 3. At the end of the text it
// stays.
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
  // S is longer than AMax here, so S[n] is a valid byte, and a continuation byte there means the
  // cut would split a character. "aé" cut at 2 gives "a". A negative AMax gives an empty string.
  int n = std::max(AMax, 0);
  while (n > 0 && IsContinuation(S[static_cast<size_t>(n)])) --n;
  return S.substr(0, static_cast<size_t>(n));
}

// The nearest character boundary at or before AIndex, within the text.
int Boundary(const std::string& S, int AIndex) {
  int i = std::clamp(AIndex, 0, static_cast<int>(S.size()));
  while (i > 0 && i < static_cast<int>(S.size()) && IsContinuation(S[static_cast<size_t>(i)])) --i;
  return i;
}

// What may go into a one-line field: the first line, without control characters.
std::string FieldText(const std::string& AText) {
  std::string clean;
  for (char c : AText) {
    if (c == '\n' || c == '\r') break;
    // Bytes from 0x80 up pass the test, so multi-byte characters survive, while tabs and DEL are
    // dropped. The cast matters where char is signed, since those bytes would otherwise compare as
    // negative.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
  }
  return clean;
}

}  // namespace

TEdit::TEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetTabStop(true);
  SetColor(clWindow);
  SetParentColor(false);
  SetCursor(crIBeam);
  SetBounds(0, 0, 121, 23);
}

// Starts the field afresh: the caret goes to the end and the undo steps go, so Undo cannot bring
// back text from before this call.
void TEdit::SetText(const std::string& AValue) {
  FText = CutAt(AValue, FMaxLength);
  FCaret = FAnchor = static_cast<int>(FText.size());
  FTypedTo = -1;
  FUndo.clear();
  Invalidate();
}

void TEdit::SetMaxLength(int AValue) {
  FMaxLength = std::max(AValue, 0);
  // Text that no longer fits goes through SetText to be cut, which also loses the undo steps. Text
  // that still fits keeps its caret and history.
  if (static_cast<int>(FText.size()) > FMaxLength) SetText(FText);
}

void TEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
  if (Button == mbLeft && CanFocus()) {
    SetFocus();
    MoveCaret(static_cast<int>(FText.size()), false);
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

std::string TEdit::SelText() const {
  return FText.substr(static_cast<size_t>(SelFrom()), static_cast<size_t>(SelTo() - SelFrom()));
}

// Callers may pass offsets outside the text or inside a character; both ends are clamped and moved
// back to a boundary. AFrom may be larger than ATo, which leaves the caret at the front of the
// selection.
void TEdit::Select(int AFrom, int ATo) {
  FAnchor = Boundary(FText, AFrom);
  FCaret = Boundary(FText, ATo);
  FTypedTo = -1;
  Invalidate();
}

// Expects ATo to be a character boundary already, unlike Select. Resetting FTypedTo ends the
// current typing run, so text typed after a move gets an undo step of its own.
void TEdit::MoveCaret(int ATo, bool AExtend) {
  FTypedTo = -1;
  FCaret = ATo;
  if (!AExtend) FAnchor = FCaret;
  Invalidate();
}

void TEdit::KeyDown(std::uint16_t& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  const bool extend = Shift.Contains(ssShift);
  const bool selected = FCaret != FAnchor;
  // Ctrl together with Alt is not taken as a command and falls through to the second switch. Key
  // is zeroed once a command has run; other Ctrl combinations return with Key unchanged.
  if (Shift.Contains(ssCtrl) && !Shift.Contains(ssAlt)) {
    switch (Key) {
      case 'A': SelectAll(); break;
      case 'C': CopyToClipboard(); break;
      case 'X': CutToClipboard(); break;
      case 'V': PasteFromClipboard(); break;
      case 'Z': Undo(); break;
      default: return;
    }
    Key = 0;
    return;
  }
  switch (Key) {
    // Without Shift an arrow first drops the selection at its side, as editors do.
    case VK_LEFT: MoveCaret(selected && !extend ? SelFrom() : PreviousChar(FText, FCaret), extend); break;
    case VK_RIGHT: MoveCaret(selected && !extend ? SelTo() : NextChar(FText, FCaret), extend); break;
    case VK_HOME: MoveCaret(0, extend); break;
    case VK_END: MoveCaret(static_cast<int>(FText.size()), extend); break;
    case VK_BACK:
      // With nothing selected, the anchor moves back one character so that ReplaceSelection
      // deletes exactly that character. At the start of the text the selection stays empty and
      // ReplaceSelection returns without an undo step.
      if (!selected && FCaret > 0) FAnchor = PreviousChar(FText, FCaret);
      ReplaceSelection({});
      break;
    case VK_DELETE:
      if (!selected && FCaret < static_cast<int>(FText.size())) FAnchor = NextChar(FText, FCaret);
      ReplaceSelection({});
      break;
    case VK_RETURN:
      // Nothing touches a member after this call, because the handler may have destroyed the
      // object.
      if (OnAccept) OnAccept(this);  // may destroy the field
      break;
    case VK_ESCAPE:
      if (OnCancel) OnCancel(this);  // may destroy the field
      break;
    default: break;
  }
}

// The limit counts bytes after the selection is gone: with a limit of 10, 10 bytes of text, 3 of
// them selected and 2 typed, the result is 9 and fits.
void TEdit::TextInput(const std::string& AText) {
  const std::string clean = FieldText(AText);
  // Typed text goes in whole or not at all; a full field still takes it over a selection.
  if (clean.empty() || FText.size() - static_cast<size_t>(SelTo() - SelFrom()) + clean.size() > static_cast<size_t>(FMaxLength))
    return;
  // A run of characters typed one after another is taken back as one.
  const bool continues = FTypedTo == FCaret && FCaret == FAnchor && !FUndo.empty();
  // Inserts without Remember, so the step saved by the first character of the run still holds the
  // text before it. Typing "abc" into an empty field saves "" once, and one Undo empties the
  // field. The check for a non-empty FUndo above covers an OnChange handler that calls SetText in
  // mid-run and so drops that step.
  if (continues) {
    FText.insert(static_cast<size_t>(FCaret), clean);
    FCaret = FAnchor = FCaret + static_cast<int>(clean.size());
    Edited();
  } else {
    ReplaceSelection(clean);
  }
  // Set last, because Remember resets it on the ReplaceSelection path. The next typed text joins
  // the run only if the caret is still here.
  FTypedTo = FCaret;
}

void TEdit::ReplaceSelection(const std::string& AText) {
  const int from = SelFrom();
  const int removed = SelTo() - from;
  // Room left once the selection is removed: a limit of 10 with 8 bytes of text and 3 selected
  // leaves 5. Unlike typed text, longer text is cut to the room instead of refused.
  const int room = FMaxLength - (static_cast<int>(FText.size()) - removed);
  const std::string inserted = CutAt(FieldText(AText), std::max(room, 0));
  if (removed == 0 && inserted.empty()) return;
  // Must come before the change, since the undo step is a copy of the text, caret and anchor as
  // they are now.
  Remember();
  FText.replace(static_cast<size_t>(from), static_cast<size_t>(removed), inserted);
  FCaret = FAnchor = from + static_cast<int>(inserted.size());
  Edited();
}

void TEdit::CopyToClipboard() const {
  if (FCaret != FAnchor) Application->WindowSystem().SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
  if (FCaret == FAnchor) return;
  CopyToClipboard();
  ReplaceSelection({});
}

void TEdit::PasteFromClipboard() { ReplaceSelection(Application->WindowSystem().ClipboardText()); }

void TEdit::Remember() {
  FTypedTo = -1;
  // At 100 steps the oldest is dropped. A step holds the whole text, so the cap also bounds the
  // memory used.
  if (FUndo.size() == MaxUndoSteps) FUndo.erase(FUndo.begin());
  FUndo.push_back({FText, FCaret, FAnchor});
}

bool TEdit::Undo() {
  if (FUndo.empty()) return false;
  TUndoStep step = std::move(FUndo.back());
  FUndo.pop_back();
  FText = std::move(step.Text);
  FCaret = step.Caret;
  FAnchor = step.Anchor;
  FTypedTo = -1;
  Edited();
  return true;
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
  // With room 113 and caretX 150 the text shifts left by 37, which puts the caret at r.Left + 117,
  // TextInset short of the right edge. A caret within the room causes no shift.
  const Integer caretX = canvas.TextWidth(FText.substr(0, static_cast<size_t>(FCaret)));
  const Integer left = r.Left + TextInset - std::max<Integer>(0, caretX - room);
  canvas.Brush().SetStyle(bsClear);
  canvas.TextRect({left, y, r.Right - 2, y + textHeight}, FText, false);
  if (FCaret != FAnchor) {
    const Integer fromX = left + canvas.TextWidth(FText.substr(0, static_cast<size_t>(SelFrom())));
    const Integer toX = left + canvas.TextWidth(FText.substr(0, static_cast<size_t>(SelTo())));
    // The selection is painted over the text already drawn: first a band in the selection colour,
    // then the selected text again in its own colour, starting at the band's left edge so that the
    // glyphs fall in the same place.
    const TRect band{fromX, y, std::min(toX, r.Right - 2), y + textHeight};
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(focused ? clHighlight : clBtnFace);
    canvas.FillRect(band);
    canvas.Font().SetColor(focused ? clHighlightText : clWindowText);
    canvas.Brush().SetStyle(bsClear);
    canvas.TextRect(band, SelText(), false);
  }
  if (focused) {
    canvas.Pen().SetStyle(psSolid);
    canvas.Pen().SetWidth(1);
    canvas.Pen().SetColor(clWindowText);
    canvas.MoveTo(left + caretX, y);
    canvas.LineTo(left + caretX, y + textHeight);
  }
  // The frame last, over any text shifted under it.
  canvas.Pen().SetStyle(psSolid);
  // The brush is still bsClear here on both paths, so Rectangle draws just the outline and leaves
  // the text visible. With the focus a second outline, one pixel further in, makes the frame two
  // pixels thick.
  canvas.Pen().SetWidth(1);
  canvas.Pen().SetColor(focused ? clHighlight : clBtnShadow);
  canvas.Rectangle(r);
  if (focused) canvas.Rectangle(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  canvas.Brush().SetStyle(bsSolid);
}

}  // namespace zo
