#pragma once
// Popup menus and their items.
#include <zo/rtl/HostMacrosBegin.h>

#include <memory>
#include <string>
#include <vector>

#include <zo/vcl/Controls.h>

namespace zo {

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

  /// Sub-items; an added item is owned by this item.
  void Add(TMenuItem* AItem);
  int Count() const { return static_cast<int>(FItems.size()); }
  TMenuItem* Items(int AIndex) const;
  virtual void Click();

  TNotifyEvent OnClick;

 private:
  std::string FCaption;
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

 private:
  std::unique_ptr<TMenuItem> FItems;
  bool FAutoPopup = true;
  TControl* FPopupComponent = nullptr;
  TPopupMenuWindow* FWindow = nullptr;
  friend class TPopupMenuWindow;
};

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
