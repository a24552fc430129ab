#pragma once
// A menu bar: a row of menu titles along the top of a form, each opening its menu below it.
#include <zo/rtl/HostMacrosBegin.h>

#include <string>
#include <vector>

#include <zo/vcl/Controls.h>
#include <zo/vcl/Menus.h>

namespace zo {

/// A row of menu titles. A press on a title opens its menu; while one is open, moving the pointer
/// over another title or pressing Left and Right opens that one instead. Alt with a title's access
/// key opens its menu from the keyboard, F10 the first.
class TMenuBar : public TCustomControl {
 public:
  explicit TMenuBar(TComponent* AOwner);

  /// A new menu at the end of the bar, owned by it; "&" in the caption marks the access key.
  TPopupMenu* AddMenu(const std::string& ACaption);
  int MenuCount() const { return static_cast<int>(FMenus.size()); }
  TPopupMenu* Menus(int AIndex) const;
  const std::string& MenuCaption(int AIndex) const;
  /// The title of menu AIndex, in client coordinates.
  TRect TitleRect(int AIndex);
  /// The menu open now, or -1.
  int OpenIndex() const;
  /// Opens menu AIndex below its title; from the keyboard, its first item is highlighted.
  void OpenMenu(int AIndex, bool AFromKeyboard = false);
  /// A key the form saw first: Alt+access key or F10 opens a menu. True when it was used.
  bool IsShortCut(std::uint16_t Key, TShiftState Shift);

  void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;

 protected:
  void Paint() override;

 private:
  int TitleAt(TPoint P);
  bool MenuKey(std::uint16_t AKey);

  struct TMenuTitle {
    std::string Caption;
    TPopupMenu* Menu;
  };
  std::vector<TMenuTitle> FMenus;
  int FOpen = -1;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
