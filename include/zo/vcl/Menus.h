#pragma once
// Popup menus and their items.
#include <zo/rtl/HostMacrosBegin.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <zo/vcl/Controls.h>

namespace zo {

/// The character after a single "&" of a caption, upper-cased; 0 when there is none.
char AccessKeyOf(const std::string& ACaption);
/// The caption as shown: "&" before a character marks it as the access key and is hidden, "&&"
/// shows one "&". AUnderline receives the index of the access key in the shown text, or -1.
std::string DisplayedCaption(const std::string& ACaption, int* AUnderline = nullptr);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& AValue) { FCaption = AValue; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool AValue) { FEnabled = AValue; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool AValue) { FVisible = AValue; }
  /// The key that runs the item elsewhere ("Ctrl+S"), shown in a column on the right.
  const std::string& ShortCutText() const { return FShortCutText; }
  void SetShortCutText(const std::string& AValue) { FShortCutText = AValue; }

  /// Sub-items; an added item is owned by this item.
  void Add(TMenuItem* AItem);
  /// Adds AItem before the sub-item at AIndex (at the end for Count()).
  void Insert(int AIndex, TMenuItem* AItem);
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int AIndex) const;
  virtual void Click();

  TNotifyEvent OnClick;

 private:
  std::string FCaption;
  std::string FShortCutText;
  bool FEnabled = true;
  bool FVisible = true;
  std::vector<TMenuItem*> FItems;
};

class TPopupMenuWindow;

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  TMenuItem& Items() { return *FItems; }
  /// When True, the platform opens the menu on a context-menu request by itself.
  bool AutoPopup() const { return FAutoPopup; }
  void SetAutoPopup(bool AValue) { FAutoPopup = AValue; }
  /// Opens the menu with its top-left corner at a screen point. It closes on a choice, on
  /// Escape, or on a click outside it.
  virtual void Popup(Integer X, Integer Y);
  bool IsOpen() const;
  void CloseMenu();
  TControl* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TControl* AValue) { FPopupComponent = AValue; }

  TNotifyEvent OnPopup;
  /// Runs when the open menu closes, whatever closed it.
  TNotifyEvent OnClose;
  /// While open: a key the menu does not use itself (Left, Right); returning true consumes it.
  std::function<bool(std::uint16_t Key)> OnUnusedKey;
  /// While open: the pointer moved outside the box, at a point of the form's client area.
  std::function<void(TPoint AFormPoint)> OnPointerOutside;

 private:
  std::unique_ptr<TMenuItem> FItems;
  bool FAutoPopup = true;
  TControl* FPopupComponent = nullptr;
  TPopupMenuWindow* FWindow = nullptr;
  friend class TPopupMenuWindow;
  friend class TMenuBar;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
