#pragma once
// Forms, the application object with its message loop, and the screen.
#include <zo/rtl/HostMacrosBegin.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <zo/backend/WindowSystem.h>
#include <zo/vcl/Controls.h>

namespace zo {

/// The caption buttons a form offers.
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
/// Where a form places its window when shown.
enum TPosition {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};

struct TFormBackBuffer;
struct TFormInternals;
class TApplication;
extern TApplication* Application;

/// A top-level window. It owns the back buffer that its controls paint on, collects the areas to
/// repaint, runs paint passes and routes the window system's input to its controls.
class TCustomForm : public TWinControl {
 public:
  /// A hidden form owned by AOwner (nullptr: the caller deletes it); Show opens its window.
  explicit TCustomForm(TComponent* AOwner);
  /// Closes the window and destroys the form's controls.
  ~TCustomForm() override;
  TCustomForm* AsForm() override { return this; }

  /// Sets the width of the client area.
  void SetClientWidth(Integer AValue) { SetClientSize(AValue, ClientHeight()); }
  /// Sets the height of the client area.
  void SetClientHeight(Integer AValue) { SetClientSize(ClientWidth(), AValue); }
  /// Sets the client area's size (the window's, once shown); throws Exception for a size out of
  /// range.
  void SetClientSize(Integer AWidth, Integer AHeight);
  /// The caption buttons offered.
  TBorderIcons BorderIcons() const { return FBorderIcons; }
  /// Sets BorderIcons; read when the window opens.
  void SetBorderIcons(TBorderIcons AValue) { FBorderIcons = AValue; }
  /// Where the window opens.
  TPosition Position() const { return FPosition; }
  /// Sets Position; read when the window opens.
  void SetPosition(TPosition AValue) { FPosition = AValue; }
  bool OldCreateOrder() const { return FOldCreateOrder; }
  void SetOldCreateOrder(bool AValue) { FOldCreateOrder = AValue; }
  bool Scaled() const { return FScaled; }
  void SetScaled(bool AValue) { FScaled = AValue; }
  Integer PixelsPerInch() const { return FPixelsPerInch; }
  void SetPixelsPerInch(Integer AValue) { FPixelsPerInch = AValue; }

  /// The control that takes the keys; nullptr: the form itself.
  TWinControl* ActiveControl() const { return FActiveControl; }
  /// Gives AControl the keys.
  void SetActiveControl(TWinControl* AControl);
  /// Moves the focus to the next (or previous) focusable control in tab order.
  void SelectNext(TWinControl* ACurrent, bool AGoForward, bool ACheckTabStop);

  /// Opens the form's window (centring it first when Position asks for it).
  void Show();
  /// Closes the window; closing the main form ends the application's loop.
  void Close();
  /// Whether the form's window is open.
  bool WindowShown() const { return FWindowShown; }
  /// The window system's name of the form's window; 0 before it opens.
  backend::WindowId HostWindow() const { return FWindow; }
  /// The device pixels a logical pixel covers in the back buffer (the window's scale, or 1 where
  /// the buffer would be too large). Geometry stays in logical pixels.
  double DeviceScale() const { return FDeviceScale; }

  /// Runs once the form is constructed (through Application->CreateForm).
  TNotifyEvent OnCreate;
  /// Runs when the window opens.
  TNotifyEvent OnShow;
  /// Asked before the window closes; clearing CanClose keeps it open.
  std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
  /// Sees every key press before the focused control; returning true consumes it.
  std::function<bool(std::uint16_t Key, TShiftState Shift)> OnShortCut;
  /// The wheel turned ADelta notches (positive away from the user) at MousePos, client
  /// coordinates.
  std::function<void(TObject* Sender, TShiftState Shift, Integer ADelta, TPoint MousePos)> OnMouseWheel;
  /// A file was dropped on the window; its path.
  std::function<void(TObject* Sender, const std::string& APath)> OnDropFile;
  /// The smallest client size the user may resize the window to (0: no limit); read when the
  /// window opens.
  void SetMinClientSize(Integer AWidth, Integer AHeight) {
    FMinClientWidth = AWidth;
    FMinClientHeight = AHeight;
  }
  TPoint MinClientSize() const { return {FMinClientWidth, FMinClientHeight}; }
  /// Sees every press, move and release of the pointer (client coordinates) before the controls;
  /// returning true consumes it: no control hears of it, and nothing is captured.
  std::function<bool(backend::EventKind Kind, TMouseButton Button, TShiftState Shift, TPoint MousePos)> OnMousePreview;
  /// Runs OnCreate; the application calls it once the form is fully constructed.
  void DoCreate();

  // Painting.
  /// Marks the form for repainting; where an opaque windowed child covers it, the child keeps its
  /// pixels and is only presented again.
  void Invalidate() override;
  /// Marks a rectangle of the client area for repainting.
  void InvalidateFormRect(const TRect& AFormRect);
  /// Repaints what is invalid, then presents it.
  void PaintDirty();
  /// Whether anything waits to be repainted.
  bool HasDirty() const;
  /// Whether something drawn waits to be presented.
  bool HasPending() const;
  /// Presents what canvases drew outside a paint pass.
  void PresentPending();
  /// The rectangle being repainted, during a paint pass.
  std::optional<TRect> PaintClip() const { return FPaintClip; }
  /// The back buffer's pixel at (X, Y) in client coordinates, 0xAARRGGBB straight alpha.
  ARGB PixelAt(Integer X, Integer Y) const;
  /// Writes the back buffer as PNG; false on failure.
  bool SaveBackBuffer(const std::string& APngPath) const;

  // Input from the window system.
  /// Routes one event of the window system to the controls; the application calls it.
  void HandleEvent(const backend::Event& AEvent);
  /// Recomputes the cursor shown from the screen cursor and the control under the pointer.
  void UpdateCursor();
  /// The serial of the left press being held: each left press the form handles gets the next
  /// one, and 0 means the left button is up. TPressCheck compares it.
  std::uint64_t HeldPress() const { return FHeldPress; }


 protected:
  void BoundsResized() override;
  void KeyDownRouting(std::uint16_t Key, TShiftState Shift);

 private:
  void PaintTree(TWinControl* AWindow, const TRect& AClip);
  void MakeBackBuffer(double AScale);
  std::vector<TRect> TakeDirty();
  void MouseEvent(const backend::Event& AEvent);
  // A left press was taken and the mouse event AEvent says the button is up, or presses it again.
  bool LostLeftRelease(const backend::Event& AEvent) const;
  void ShowContextPopup(TControl* AUnder, TPoint AFormPoint);
  TControl* ControlAt(TPoint AFormPoint) const;
  void SetMouseControl(TControl* AControl);
  // For the control library only, through TFormInternals.
  bool BackBufferTarget(DeviceContext& AContext);
  void ReleaseKeptFrame();
  void DrawnOutsidePaint(const TRect& AFormRect);
  void ControlDestroying(TControl* AControl);

  friend class TApplication;
  friend struct TFormInternals;
  std::unique_ptr<TFormBackBuffer> FBuffer;
  TBorderIcons FBorderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition FPosition = poDesigned;
  bool FOldCreateOrder = false;
  bool FScaled = true;
  Integer FPixelsPerInch = 96;
  TWinControl* FActiveControl = nullptr;
  TControl* FHoverControl = nullptr;
  TControl* FMouseControl = nullptr;  // was sent CM_MOUSEENTER, not yet CM_MOUSELEAVE
  Integer FMinClientWidth = 0, FMinClientHeight = 0;
  bool FHoverStale = false;  // not looked up while a control held the capture
  TControl* FEventTarget = nullptr;
  TControl* FPressTarget = nullptr;  // took the last left press; only it can be clicked
  std::uint64_t FHeldPress = 0;      // the left press handled and not yet released
  std::uint64_t FPresses = 0;        // left presses handled so far
  std::optional<TRect> FPaintClip;
  bool FWindowShown = false;
  backend::WindowId FWindow = 0;
  double FWantedScale = 1.0, FDeviceScale = 1.0;
  bool FCreated = false;
  TPoint FLastMouse;
};

/// A form, the top-level window a surface is put on.
class TForm : public TCustomForm {
 public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

/// The application object: the window system, the forms it owns, posted messages and the message
/// loop. There is one, Application; everything runs on the thread that drives its loop.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  /// Does nothing; kept for programs written in the usual order.
  void Initialize() {}
  /// Whether the main form shows on the task bar.
  bool MainFormOnTaskBar() const { return FMainFormOnTaskBar; }
  /// Sets MainFormOnTaskBar.
  void SetMainFormOnTaskBar(bool AValue) { FMainFormOnTaskBar = AValue; }
  /// The title of message boxes: the program's name until one is set.
  const std::string& Title() const { return FTitle; }
  /// Sets Title.
  void SetTitle(const std::string& AValue) { FTitle = AValue; }

  /// Creates a form owned by the application; the first becomes the main form. OnCreate runs
  /// once the constructor has finished.
  template <typename TFormClass>
  void CreateForm(TFormClass*& AReference) {
    auto* form = new TFormClass(this);
    AReference = form;
    FormCreated(form);
  }
  /// The first form made by CreateForm, or nullptr.
  TCustomForm* MainForm() const { return FMainForm; }

  /// Shows the main form and runs the message loop until it closes.
  void Run();
  /// Dispatches pending input and posted messages, then paints what is invalid. Re-entrant: called
  /// from a handler (a nested pump), it still dispatches everything pending but paints and presents
  /// at most once per FrameInterval and only once the turn has run BusyDelay; the outermost call
  /// always paints everything.
  void ProcessMessages();
  /// The clock nested pumps pace their paint passes by.
  using TFrameClock = std::function<std::chrono::steady_clock::time_point()>;
  /// Replaces the frame clock (the steady clock); an empty one restores it.
  void SetFrameClock(TFrameClock AClock);
  /// The least time between two paint passes inside nested pumps.
  std::chrono::nanoseconds FrameInterval() const { return FFrameInterval; }
  /// Sets FrameInterval (1/60 s by default); zero paints in every pump.
  void SetFrameInterval(std::chrono::nanoseconds AValue) { FFrameInterval = FFrameGap = AValue; }
  /// How long a turn of the loop runs before its nested pumps paint at all (100 ms by default): a
  /// command shorter than that shows only its end state.
  std::chrono::nanoseconds BusyDelay() const { return FBusyDelay; }
  void SetBusyDelay(std::chrono::nanoseconds AValue) { FBusyDelay = AValue; }
  /// While one lives, pumps count as nested, as if called from a handler: for a call that pumps
  /// repeatedly (restacking, step-by-step alignment) whoever pumps next paints the end state.
  class TNestedPumps {
   public:
    TNestedPumps() {
      Application->MarkTurnStart();
      ++Application->FPumpDepth;
    }
    ~TNestedPumps() { --Application->FPumpDepth; }
    TNestedPumps(const TNestedPumps&) = delete;
    TNestedPumps& operator=(const TNestedPumps&) = delete;
  };
  /// Whether the pump running now is nested (a handler's, or one within TNestedPumps): what it
  /// paints is a frame of work still going on, likely painted again soon.
  bool InNestedPumps() const { return FPumpDepth > 1; }
  /// Runs AAction once at the end of the current turn of the loop: when the outermost
  /// ProcessMessages has dispatched everything pending, before it paints. Queued outside a turn
  /// (or by an action running there), it runs at the end of the next turn, and the window system
  /// is woken for it. Actions run in the order they were queued.
  void QueueAtTurnEnd(std::function<void()> AAction);
  /// Ends Run at its next turn.
  void Terminate() { FTerminated = true; }
  /// Runs in Run each time the queues are empty, before the loop waits.
  TNotifyEvent OnIdle;
  /// Whether Terminate was called (or the main form closed).
  bool Terminated() const { return FTerminated; }
  /// Shows the exception's message in a message box; the loop goes on.
  void HandleException(const std::exception& AException);
  /// Takes an exception that escaped a handler (an event, a posted message, a paint), and the loop
  /// goes on. Without it, Run shows the exception in a message box, and a host's own call of
  /// ProcessMessages lets it through to the host: the events after it stay queued for the next call.
  std::function<void(TObject* Sender, const std::exception& E)> OnException;

  /// The window system in use (headless until one is set).
  backend::IWindowSystem& WindowSystem();
  /// Replaces the window system; set it before showing a form. Forms already shown count as closed,
  /// and pending messages are dropped.
  void SetWindowSystem(std::unique_ptr<backend::IWindowSystem> AWindowSystem);

  // Posted messages.
  /// Queues a message for the control that owns AWnd, dispatched by the next ProcessMessages; false
  /// for an unknown handle.
  bool PostMessage(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
  /// Posted messages not yet dispatched.
  int PendingMessages() const { return static_cast<int>(FPosted.size()); }

 private:
  // Bookkeeping of forms and window handles, for the control library only (TFormInternals).
  void RegisterForm(TCustomForm* AForm);
  void UnregisterForm(TCustomForm* AForm);
  // Forgets every weak reference the forms keep to the control.
  void ControlDestroying(TControl* AControl);
  TCustomForm* WindowForm() const { return FWindowForm; }
  void SetWindowForm(TCustomForm* AForm) { FWindowForm = AForm; }
  // The form that took the latest input, else the form shown last: the one a pointer
  // confinement, a capture or a popup menu is for.
  TCustomForm* InputForm() const;
  // InputForm's window; 0 for none.
  backend::WindowId InputWindow() const;
  HWND AllocateHandle(TWinControl* AControl);
  void ReleaseHandle(HWND AHandle);
  TWinControl* FindHandle(HWND AHandle) const;
  friend class TCustomForm;
  friend class TScreen;
  friend struct TFormInternals;

  struct TQueued {
    bool IsInput = false;
    backend::Event Input;
    HWND Wnd = 0;
    TMessage Message;
  };
  void FormCreated(TCustomForm* AForm);
  void PullInput();
  void DispatchQueued(TQueued& AItem);
  TCustomForm* FormOfWindow(backend::WindowId AWindow) const;
  bool TakeNext(TQueued& AItem);
  void PaintForms();
  void RunTurnEnd();
  bool FrameDue();
  void MarkTurnStart();  // at the outermost pump
  std::chrono::steady_clock::time_point FrameNow() const;
  bool TakeEscaped(const std::exception& AException);

  bool FMainFormOnTaskBar = false;
  std::string FTitle;
  bool FRunning = false;  // inside Run
  TCustomForm* FMainForm = nullptr;
  TCustomForm* FWindowForm = nullptr;
  TCustomForm* FInputForm = nullptr;
  bool FTerminated = false;
  std::unique_ptr<backend::IWindowSystem> FWindowSystem;
  /// Posted messages go out before input, as on the platform the components were made for.
  std::deque<TQueued> FPosted;
  std::deque<TQueued> FInput;
  std::vector<std::function<void()>> FAtTurnEnd;
  std::vector<TCustomForm*> FForms;
  std::vector<std::pair<HWND, TWinControl*>> FHandles;
  HWND FNextHandle = 1;
  int FPumpDepth = 0;
  TFrameClock FFrameClock;
  std::chrono::nanoseconds FFrameInterval = std::chrono::nanoseconds(1'000'000'000 / 60);
  std::chrono::steady_clock::time_point FLastFrame{};
  std::chrono::steady_clock::time_point FTurnStart{};  // when the outermost pump began
  std::chrono::nanoseconds FBusyDelay = std::chrono::milliseconds(100);
  std::chrono::nanoseconds FFrameGap = FFrameInterval;  // from the end of the last pass to the next one
};

/// The screen: its size and the application-wide cursor.
class TScreen : public TObject {
 public:
  /// The application-wide cursor; crDefault lets each control's cursor show.
  TCursor Cursor() const { return FCursor; }
  /// Sets Cursor.
  void SetCursor(TCursor AValue);
  /// The screen's width in pixels.
  Integer Width() const;
  /// The screen's height in pixels.
  Integer Height() const;

 private:
  TCursor FCursor = crDefault;
};

/// The application object.
extern TApplication* Application;
/// The screen.
extern TScreen* Screen;

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
