#pragma once
// A single-line edit field.
#include <zo/rtl/HostMacrosBegin.h>

#include <string>

#include <zo/vcl/Controls.h>

namespace zo {

/// Text typed while it has the focus goes in at the caret. Left, Right, Home and End move the
/// caret by characters (UTF-8 aware), Backspace and Delete remove one, Enter fires OnAccept and
/// Escape OnCancel. A press takes the focus and puts the caret at the end. A focused field shows
/// a highlighted frame and the caret.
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
  void Edited();

  std::string FText;
  int FCaret = 0;
  int FMaxLength = 4096;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
