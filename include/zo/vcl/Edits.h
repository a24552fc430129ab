#pragma once
// A single-line edit field.
#include <zo/rtl/HostMacrosBegin.h>

#include <algorithm>
#include <string>
#include <vector>

#include <zo/vcl/Controls.h>

namespace zo {

/// Text typed while it has the focus replaces the selection, or goes in at the caret. Left, Right,
/// Home and End move the caret by characters (UTF-8 aware), with Shift they extend the selection;
/// Backspace and Delete remove the selection or one character. Ctrl+A selects all, Ctrl+C, Ctrl+X
/// and Ctrl+V copy, cut and paste through the window system's clipboard, Ctrl+Z takes back the
/// last edit. Enter fires OnAccept and Escape OnCancel. A press takes the focus and puts the caret
/// at the end. A focused field shows a highlighted frame, the selection and the caret.
class TEdit : public TCustomControl {
 public:
  /// An empty single-line text field owned by AOwner, with MaxLength 4096; it takes Tab stops.
  explicit TEdit(TComponent* AOwner);

  /// The text, UTF-8.
  const std::string& Text() const { return FText; }
  /// Replaces the text (cut at MaxLength on a character boundary) and puts the caret at its end;
  /// fires no OnChange.
  void SetText(const std::string& AValue);
  /// In bytes; text that would make it longer is not taken.
  int MaxLength() const { return FMaxLength; }
  /// Sets MaxLength (a negative one counts as 0), cutting a longer text as SetText does.
  void SetMaxLength(int AValue);
  /// Byte offset of the caret in Text.
  int SelStart() const { return FCaret; }
  /// Bytes selected; the selection runs from the caret towards the anchor (either side).
  int SelLength() const { return FAnchor - FCaret; }
  /// The selected text.
  std::string SelText() const;
  /// Selects AFrom .. ATo (byte offsets, clamped to the text and to character boundaries); the
  /// caret goes to ATo.
  void Select(int AFrom, int ATo);
  void SelectAll() { Select(0, static_cast<int>(FText.size())); }
  /// Typing: replaces the selection with AText (controls removed), as much of it as MaxLength
  /// leaves room for; fires OnChange when the text changed.
  void ReplaceSelection(const std::string& AText);
  void CopyToClipboard() const;
  void CutToClipboard();
  void PasteFromClipboard();
  /// Takes back the last edit by typing, cutting or pasting; false when there is none.
  bool Undo();

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
  void KeyDown(std::uint16_t& Key, TShiftState Shift) override;
  void TextInput(const std::string& AText) override;

  /// The text changed by typing.
  TNotifyEvent OnChange;
  /// Enter was pressed while the field had the focus.
  TNotifyEvent OnAccept;
  /// Escape was pressed while the field had the focus.
  TNotifyEvent OnCancel;

 protected:
  void Paint() override;
  void WMGetDlgCode(TMessage& AMessage) override { AMessage.Result = DLGC_WANTARROWS | DLGC_WANTCHARS; }

 private:
  struct TUndoStep {
    std::string Text;
    int Caret = 0, Anchor = 0;
  };
  void Edited();
  void Remember();
  void MoveCaret(int ATo, bool AExtend);
  int SelFrom() const { return std::min(FCaret, FAnchor); }
  int SelTo() const { return std::max(FCaret, FAnchor); }

  std::string FText;
  int FCaret = 0;
  int FAnchor = 0;  // the other end of the selection; equal to FCaret when nothing is selected
  std::vector<TUndoStep> FUndo;
  int FTypedTo = -1;  // where the run of typing that one undo step takes back ends; -1: none
  int FMaxLength = 4096;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
