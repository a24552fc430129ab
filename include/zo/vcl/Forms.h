#pragma once
// Forms, the application object with its message loop, and the screen.
#include <zo/rtl/HostMacrosBegin.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <zo/backend/WindowSystem.h>
#include <zo/vcl/Controls.h>

namespace zo {

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};

struct TFormBackBuffer;

// A top-level window. It owns the back buffer that its controls paint on, collects the areas to
// repaint, runs paint passes and routes the window system's input to its controls.
class TCustomForm : public TWinControl {
 public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;
  TCustomForm* AsForm() override { return this; }

  void SetClientWidth(Integer AValue) { SetClientSize(AValue, ClientHeight()); }
  void SetClientHeight(Integer AValue) { SetClientSize(ClientWidth(), AValue); }
  void SetClientSize(Integer AWidth, Integer AHeight);
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  void SetBorderIcons(TBorderIcons AValue) { FBorderIcons = AValue; }
  TPosition Position() const { return FPosition; }
  void SetPosition(TPosition AValue) { FPosition = AValue; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool AValue) { FOldCreateOrder = AValue; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool AValue) { FScaled = AValue; }
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer AValue) { FPixelsPerInch = AValue; }

  TWinControl* ActiveControl() const { return FActiveControl; }
  void SetActiveControl(TWinControl* AControl);
  // Moves the focus to the next (or previous) focusable control in tab order.
  void SelectNext(TWinControl* ACurrent, bool AGoForward, bool ACheckTabStop);

  // Opens the form's window (centring it first when Position asks for it).
  void Show();
  // Closes the window; closing the main form ends the application's loop.
  void Close();
  bool WindowShown() const { return FWindowShown; }

  TNotifyEvent OnCreate;
  TNotifyEvent OnShow;
  // Asked before the window closes; clearing CanClose keeps it open.
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
  // Sees every key press before the focused control; returning true consumes it.
  std::function<bool(std::uint16_t Key, TShiftState Shift)> OnShortCut;
  // The wheel turned ADelta notches (positive away from the user) at MousePos, client
  // coordinates.
  std::function<void(TObject* Sender, TShiftState Shift, Integer ADelta, TPoint MousePos)> OnMouseWheel;
  // Runs OnCreate; the application calls it once the form is fully constructed.
  void DoCreate();

  // Painting.
  void InvalidateFormRect(const TRect& AFormRect);
  // Repaints what is invalid, then presents it.
  void PaintDirty();
  bool HasDirty() const;
  // Presents what canvases drew outside a paint pass.
  void PresentPending();
  // The rectangle being repainted, during a paint pass.
  std::optional<TRect> PaintClip() const { return FPaintClip; }
  // The back buffer's pixel at (X, Y) in client coordinates, 0xAARRGGBB straight alpha.
  ARGB PixelAt(Integer X, Integer Y) const;
  bool SaveBackBuffer(const std::string& APngPath) const;

  // Input from the window system.
  void HandleEvent(const backend::Event& AEvent);
  // Recomputes the cursor shown from the screen cursor and the control under the pointer.
  void UpdateCursor();

  // Internal: the back buffer as a device context for canvases.
  bool BackBufferTarget(DeviceContext& AContext);
  void DrawnOutsidePaint(const TRect& AFormRect);
  void ControlDestroying(TControl* AControl);

 protected:
  void BoundsResized() override;
  void KeyDownRouting(std::uint16_t Key, TShiftState Shift);

 private:
  void PaintTree(TWinControl* AWindow, const TRect& AClip);
  std::vector<TRect> TakeDirty();
  void MouseEvent(const backend::Event& AEvent);
  TControl* ControlAt(TPoint AFormPoint) const;

  friend class TApplication;
  std::unique_ptr<TFormBackBuffer> FBuffer;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  bool FOldCreateOrder = false;
  bool FScaled = true;
  Integer FPixelsPerInch = 96;
  TWinControl* FActiveControl = nullptr;
  TControl* FHoverControl = nullptr;
  TControl* FEventTarget = nullptr;
  TControl* FPressTarget = nullptr;  // took the last left press; only it can be clicked
  std::optional<TRect> FPaintClip;
  bool FWindowShown = false;
  bool FCreated = false;
  TPoint FLastMouse;
};

class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  void Initialize() {}
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  void SetMainFormOnTaskBar(bool AValue) { FMainFormOnTaskBar = AValue; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& AValue) { FTitle = AValue; }

  // Creates a form owned by the application; the first becomes the main form. OnCreate runs
  // once the constructor has finished.
  template <typename TFormClass>
  void CreateForm(TFormClass*& AReference) {
    auto* form = new TFormClass(this);
    AReference = form;
    FormCreated(form);
  }
  TCustomForm* MainForm() const { return FMainForm; }

  // Shows the main form and runs the message loop until it closes.
  void Run();
  // Dispatches pending input and posted messages, then paints what is invalid. Re-entrant.
  void ProcessMessages();
  void Terminate() { FTerminated = true; }
  // Runs in Run each time the queues are empty, before the loop waits.
  TNotifyEvent OnIdle;
  bool Terminated() const { return FTerminated; }
  // Shows the exception's message in a message box; the loop goes on.
  void HandleException(const std::exception& AException);

  backend::IWindowSystem& WindowSystem();
  void SetWindowSystem(std::unique_ptr<backend::IWindowSystem> AWindowSystem);

  // Posted messages.
  bool PostMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  // Posted messages not yet dispatched.
  int PendingMessages() const { return static_cast<int>(FPosted.size()); }

  // Internal bookkeeping of forms and window handles.
  void RegisterForm(TCustomForm* AForm);
  void UnregisterForm(TCustomForm* AForm);
  // Forgets every weak reference the forms keep to the control.
  void ControlDestroying(TControl* AControl);
  TCustomForm* WindowForm() const { return FWindowForm; }
  void SetWindowForm(TCustomForm* AForm) { FWindowForm = AForm; }
  HWND AllocateHandle(TWinControl* AControl);
  void ReleaseHandle(HWND AHandle);
  TWinControl* FindHandle(HWND AHandle) const;

 private:
  struct TQueued {
    bool IsInput = false;
    backend::Event Input;
    HWND Wnd = 0;
    TMessage Message;
  };
  void FormCreated(TCustomForm* AForm);
  void PullInput();
  void DispatchQueued(TQueued& AItem);
  bool TakeNext(TQueued& AItem);
  void PaintForms();

  bool FMainFormOnTaskBar = false;
  std::string FTitle = "zo-demo";
  TCustomForm* FMainForm = nullptr;
  TCustomForm* FWindowForm = nullptr;
  bool FTerminated = false;
  std::unique_ptr<backend::IWindowSystem> FWindowSystem;
  // Posted messages go out before input, as on the platform the components were made for.
  std::deque<TQueued> FPosted;
  std::deque<TQueued> FInput;
  std::vector<TCustomForm*> FForms;
  std::vector<std::pair<HWND, TWinControl*>> FHandles;
  HWND FNextHandle = 1;
};

class TScreen : public TObject {
 public:
  // The application-wide cursor; crDefault lets each control's cursor show.
  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor AValue);
  Integer Width() const;
  Integer Height() const;

 private:
  TCursor FCursor = crDefault;
};

extern TApplication* Application;
extern TScreen* Screen;

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
