// Seeded random input sequences through the headless window system: the demo's commands, direct
// creation of lines, pointer and key input, zoom, arrangement, deletion, selection, popups, export
// and the destruction of the surface or the form, with the invariants checked after every event.
// The same runs with the form inside an embedded host that also loses releases, floods its small
// event queue without running the loop, pushes far-away positions and moves its window.
//
// By default a few seconds' worth runs. ZO_MONKEY_SEED (first seed), ZO_MONKEY_SEQUENCES and
// ZO_MONKEY_SECONDS (run until that much time has passed) make it longer; scripts/monkey.sh sets
// them. A failure prints its seed and the command that replays it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/backend/HeadlessWindowSystem.h>
#include <zo/rtl/SysUtils.h>
#include <zo/vcl/Menus.h>
#include "Unit1.h"
#include "support/Input.h"

using namespace zo;
using namespace zo::demo;

namespace {

using backend::HeldButtons;
using backend::Modifiers;
using backend::MouseButton;
using Clock = std::chrono::steady_clock;

long long EnvNumber(const char* AName, long long ADefault) {
  const char* value = std::getenv(AName);
  return value && *value ? std::strtoll(value, nullptr, 10) : ADefault;
}

// Ends the process with the seed and the step when one event runs for longer than the bound: a
// hang would otherwise stall the run without a word.
class THangWatch {
 public:
  THangWatch(int ABoundSeconds, const char* AHost) : FBound(ABoundSeconds), FHost(AHost), FThread([this] { Watch(); }) {}
  ~THangWatch() {
    FStop = true;
    FThread.join();
  }
  void Begin(std::uint64_t ASeed, int AStep) {
    FSeed = ASeed;
    FStep = AStep;
    FStarted = Clock::now().time_since_epoch().count();
  }
  void End() { FStarted = 0; }

 private:
  void Watch() {
    while (!FStop) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      const long long started = FStarted;
      if (started == 0) continue;
      const auto elapsed = Clock::now().time_since_epoch() - Clock::duration(started);
      if (elapsed > std::chrono::seconds(FBound)) {
        std::fprintf(stderr, "monkey: HANG: seed %llu, step %d ran for more than %d s\n  replay: %s\n",
                     static_cast<unsigned long long>(FSeed.load()), FStep.load(), FBound,
                     ("scripts/monkey.sh --seed " + std::to_string(FSeed.load()) + " --sequences 1 --host " + FHost).c_str());
        std::_Exit(3);
      }
    }
  }

  const int FBound;
  const std::string FHost;
  std::atomic<bool> FStop{false};
  std::atomic<long long> FStarted{0};
  std::atomic<std::uint64_t> FSeed{0};
  std::atomic<int> FStep{0};
  std::thread FThread;
};

// Small, so that a flood overflows it quickly.
constexpr int HostQueueBound = 48;

// One sequence: a fresh demo form on a fresh headless screen or in a fresh embedded host, driven
// by one seed.
class TMonkey {
 public:
  TMonkey(std::uint64_t ASeed, bool AEmbedded) : FSeed(ASeed), FRandom(ASeed) {
    if (AEmbedded) {
      auto host = std::make_unique<backend::EmbeddedWindowSystem>(1920, 1080, HostQueueBound);
      FHost = host.get();
      FHost->OnMessageBox = [this](const std::string& ATitle, const std::string& AText) {
        FHostBoxes.push_back(ATitle + ": " + AText);
      };
      FHost->SetClientOrigin({Between(-2000, 4000), Between(-2000, 3000)});
      Application->SetWindowSystem(std::move(host));
    } else {
      auto display = std::make_unique<backend::HeadlessWindowSystem>();
      FDisplay = display.get();
      Application->SetWindowSystem(std::move(display));
    }
    Screen->SetCursor(crDefault);
    Application->CreateForm(Form1);
    Form1->Show();
    Pump();
    FSurface = Form1->BackCtrl();
    FMenu = new TPopupMenu(Form1);
    AddMenuItem("delete", [this] { Surface()->DeleteCtrl(-1); });
    AddMenuItem("align right", [this] { Surface()->AlignSelectedCtrls(alRight); });
    AddMenuItem("to front", [this] { Surface()->BringToFrontCtrl(-1); });
    FSurface->SetPopupMenu(FMenu);
    // "生成" deletes every element, also when a click lands on it by chance.
    Form1->Button1->SetOnClick([this, generate = Form1->Button1->OnClick()](TObject* ASender) {
      FDeleted = true;
      generate(ASender);
    });
  }
  ~TMonkey() {
    delete Form1;
    Form1 = nullptr;
    SetCaptureControl(nullptr);
    if (FHost) FHost->OnMessageBox = nullptr;
  }

  // Runs one random event and checks the invariants; false once the sequence is over or failed.
  bool Step() {
    FDeleted = false;
    FMessageBoxes = MessageBoxes().size();
    const int action = Pick(100);
    if (action < 30) Pointer();
    else if (action < 40) Keys();
    else if (action < 47) CreateLines();
    else if (action < 51) DemoCommand();
    else if (action < 57) Zoom();
    else if (action < 67) Arrange();
    else if (action < 74) Selection();
    else if (action < 78) Deletion();
    else if (action < 82) Export();
    else if (action < 86) RudeHandler();
    else if (action < 94) FHost && Chance(50) ? HostTrouble() : Pointer();
    else if (action < 99) Nudge();
    else return Destroy();
    return Check();
  }

  const std::string& Failure() const { return FFailure; }
  std::string History() const {
    std::string text;
    for (const std::string& line : FHistory) text += "    " + line + "\n";
    return text;
  }

 private:
  TzoContainerPanel* Surface() const { return FSurface; }
  int Pick(int AUpTo) { return static_cast<int>(FRandom() % static_cast<std::uint64_t>(AUpTo)); }
  int Between(int ALow, int AHigh) { return ALow + Pick(AHigh - ALow + 1); }
  bool Chance(int APercent) { return Pick(100) < APercent; }
  void Log(const std::string& AText) {
    FHistory.push_back(AText);
    if (FHistory.size() > 40) FHistory.pop_front();
  }
  void AddMenuItem(const char* ACaption, std::function<void()> AAction) {
    auto* item = new TMenuItem(FMenu);
    item->SetCaption(ACaption);
    item->OnClick = [this, AAction](TObject*) {
      Log(std::string("  menu item chosen"));
      FDeleted = true;
      AAction();
    };
    FMenu->Items().Add(item);
  }
  int ElementCount() const { return FSurface ? FSurface->CtrlList()->Count() : 0; }
  TzoBaseDragResize* RandomElement() {
    const int count = ElementCount();
    return count == 0 ? nullptr : FSurface->CtrlList()->Items(Pick(count));
  }

  // ---- the window system, headless or embedded ----------------------------------------------

  const std::vector<std::string>& MessageBoxes() const { return FHost ? FHostBoxes : FDisplay->MessageBoxes(); }
  bool Confined() const { return FHost ? FHost->Confinement().has_value() : FDisplay->Confinement().has_value(); }
  bool InsideWindow(TPoint P) const {
    const backend::WindowOptions& window = FHost->Options();
    return P.X >= 0 && P.Y >= 0 && P.X < window.ClientWidth && P.Y < window.ClientHeight;
  }

  // Presses and releases keep the model of what the user holds. An embedded host's press outside
  // its window presses nothing and lets go of everything.
  void Press(TPoint P, MouseButton AButton, Modifiers AMods) {
    if (FHost) {
      FHost->PointerDown(P.X, P.Y, AButton, AMods);
      if (!InsideWindow(P)) {
        FLeftHeld = FRightHeld = FUnsynced = false;
        return;
      }
    } else {
      FDisplay->MouseDown(P.X, P.Y, AButton, AMods);
    }
    (AButton == MouseButton::Left ? FLeftHeld : FRightHeld) = true;
  }
  void Release(TPoint P, MouseButton AButton, Modifiers AMods) {
    if (FHost) FHost->PointerUp(P.X, P.Y, AButton, AMods);
    else FDisplay->MouseUp(P.X, P.Y, AButton, AMods);
    (AButton == MouseButton::Left ? FLeftHeld : FRightHeld) = false;
  }
  void ClickAt(TPoint P, MouseButton AButton, Modifiers AMods = {}) {
    Press(P, AButton, AMods);
    Release(P, AButton, AMods);
  }
  // An embedded host's moves carry the buttons its toolkit reports, which undoes a lost release.
  void MoveTo(TPoint P, Modifiers AMods) {
    if (!FHost) {
      FDisplay->MouseMove(P.X, P.Y, AMods);
      return;
    }
    FHost->PointerMove(P.X, P.Y, AMods, HeldButtons{FLeftHeld, FRightHeld, false});
    FUnsynced = false;
  }
  void KeyPress(std::uint16_t AKey, Modifiers AMods) {
    if (!FHost) {
      FDisplay->KeyPress(AKey, AMods);
      return;
    }
    FHost->KeyDown(AKey, AMods);
    FHost->KeyUp(AKey, AMods);
  }

  // ---- events ------------------------------------------------------------------------------

  Modifiers RandomModifiers() {
    Modifiers mods;
    if (Chance(20)) mods.Ctrl = true;
    if (Chance(15)) mods.Shift = true;
    return mods;
  }

  // A point in the form's client coordinates: on an element, on a handle, on empty surface or
  // outside it.
  TPoint RandomPoint(std::string& AWhere) {
    const int kind = Pick(10);
    TzoBaseDragResize* element = RandomElement();
    TPoint p;
    if (kind < 4 && element) {
      AWhere = "element";
      p = {element->Left() + Pick(std::max(1, std::min(element->Width(), 2000))),
           element->Top() + Pick(std::max(1, std::min(element->Height(), 2000)))};
    } else if (kind < 6 && element && element->Selected()) {
      AWhere = "handle";
      const TzoBaseGrabHandle* handle = element->GrabHandle(Pick(8));
      p = {handle->Left() + Between(-1, handle->Width()), handle->Top() + Between(-1, handle->Height())};
    } else if (kind < 9) {
      AWhere = "surface";
      p = {Pick(std::max(1, FSurface->Width())), Pick(std::max(1, FSurface->Height()))};
    } else {
      AWhere = "outside";
      return {Between(-40, Form1->ClientWidth() + 40), Between(-40, Form1->ClientHeight() + 40)};
    }
    return FSurface->ClientToParent(p, Form1);
  }

  void Pointer() {
    if (!FSurface) return;
    std::string where;
    const TPoint p = RandomPoint(where);
    const Modifiers mods = RandomModifiers();
    const int kind = Pick(10);
    std::ostringstream text;
    text << "pointer " << where << " (" << p.X << ", " << p.Y << ")" << (mods.Ctrl ? " Ctrl" : "")
         << (mods.Shift ? " Shift" : "");
    if (kind < 3 && !FLeftHeld) {
      Press(p, MouseButton::Left, mods);
      text << ": left down";
    } else if (kind < 4 && !FRightHeld) {
      Press(p, MouseButton::Right, mods);
      text << ": right down";
    } else if (kind < 6 && (FLeftHeld || FRightHeld)) {
      const bool left = FLeftHeld && (!FRightHeld || Chance(70));
      Release(p, left ? MouseButton::Left : MouseButton::Right, mods);
      text << (left ? ": left up" : ": right up");
    } else if (kind < 7 && !FLeftHeld && !FRightHeld) {
      ClickAt(p, Chance(80) ? MouseButton::Left : MouseButton::Right, mods);
      text << ": click";
    } else {
      MoveTo(p, mods);
      text << ": move";
    }
    Log(text.str());
    Pump();
  }

  void Keys() {
    static constexpr std::uint16_t Keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_ESCAPE, VK_ESCAPE, VK_TAB, 'A'};
    const std::uint16_t key = Keys[Pick(8)];
    Modifiers mods;
    mods.Shift = Chance(40);
    Log("key " + std::to_string(key) + (mods.Shift ? " Shift" : ""));
    KeyPress(key, mods);
    Pump();
  }

  void Nudge() {
    // Several arrows in a row, as a held key repeats.
    const std::uint16_t key = static_cast<std::uint16_t>(VK_LEFT + Pick(4));
    Modifiers mods;
    mods.Shift = Chance(40);
    const int count = Between(2, 6);
    Log("nudge " + std::to_string(key) + " x" + std::to_string(count) + (mods.Shift ? " Shift" : ""));
    for (int i = 0; i < count; ++i) KeyPress(key, mods);
    Pump();
  }

  TzoBaseDragResize* NewElement() {
    if (Chance(20)) return new TzoBaseDragResize(Form1);
    auto* line = new TzoGPResizeLine(Form1);
    return line;
  }

  void CreateLines() {
    if (!FSurface) return;
    const int count = Between(1, 3);
    Log("create " + std::to_string(count));
    for (int i = 0; i < count; ++i) {
      TzoBaseDragResize* element = NewElement();
      element->SetParent(FSurface);
      element->SetBounds(Between(-20, 420), Between(-20, 320), Between(-5, 160), Between(-5, 120));
      if (auto* line = dynamic_cast<TzoGPResizeLine*>(element)) {
        line->SetPenWidth(static_cast<Single>(Between(1, 14)));
        line->SetPenColor(0xFF000000u | static_cast<ARGB>(FRandom() & 0xFFFFFF));
        line->SetStartArrow(Chance(50));
        line->SetEndArrow(Chance(50));
        if (Chance(20)) line->SetLineType(Chance(50) ? ltHorz : ltVert);
        line->SetInverseDisp(Chance(50));
      }
      if (Chance(10)) element->SetMoveOnly(true);
      if (Chance(10)) element->SetGrabCornerOnly(true);
    }
    Pump();
  }

  void DemoCommand() {
    // A click needs the button up first; a second press of a held button cannot happen.
    if (!FSurface || FLeftHeld || FRightHeld) return;
    // The two buttons of the tool bar, clicked through the real input path.
    const bool generate = Chance(70);
    TButton* button = generate ? Form1->Button1 : Form1->Button2;
    const TPoint p = button->ClientToParent({button->Width() / 2, button->Height() / 2}, Form1);
    Log(generate ? "demo: generate" : "demo: GetHBITMAP");
    ClickAt(p, MouseButton::Left);
    Pump();
  }

  void Zoom() {
    if (!FSurface) return;
    static constexpr Integer Values[] = {-1, 0, 10, 19, 20, 50, 99, 100, 100, 150, 200, 250, 300, 1500, 1501, 5000};
    const Integer value = Values[Pick(16)];
    Log("zoom " + std::to_string(value));
    try {
      FSurface->SetZoomValue(value);
    } catch (const EArgumentOutOfRangeException&) {
      // documented: -1 with an empty list raises the list's index error
      if (value != -1 || ElementCount() != 0) throw;
    }
    Pump();
  }

  void Arrange() {
    if (!FSurface) return;
    const int count = ElementCount();
    const int kind = Pick(6);
    if (kind == 0) {
      static constexpr TAlign Aligns[] = {alLeft, alTop, alRight, alBottom, alCustom, alNone, alClient};
      const TAlign align = Aligns[Pick(7)];
      Log("align " + std::to_string(static_cast<int>(align)));
      FSurface->AlignSelectedCtrls(align);
    } else if (kind == 1) {
      const int index = Between(-1, count);
      Log("bring to front " + std::to_string(index));
      FSurface->BringToFrontCtrl(index);
    } else if (kind == 2) {
      const int index = Between(-1, count);
      Log("send to back " + std::to_string(index));
      FSurface->SendToBackCtrl(index);
    } else if (kind == 3) {
      const int from = Between(-1, count), to = Between(-2, count);
      Log("z-order " + std::to_string(from) + " -> " + std::to_string(to));
      FSurface->SetZOrderCtrl(from, to);
    } else if (kind == 4) {
      TzoBaseDragResize* element = RandomElement();
      const int to = Between(-2, count);
      Log("z-order element -> " + std::to_string(to));
      FSurface->SetZOrderCtrl(element, to);
    } else {
      const int distance = Between(-30, 60);
      Log("cascade " + std::to_string(distance));
      FSurface->CascadeSelectedCtrls(distance);
    }
    Pump();
  }

  void Selection() {
    if (!FSurface) return;
    const int kind = Pick(4);
    Log(kind == 0 ? "select all" : kind == 1 ? "select none" : kind == 2 ? "item index" : "popup");
    if (kind == 0) FSurface->SelectAllCtrls();
    else if (kind == 1) FSurface->DeSelectAllCtrls();
    else if (kind == 2) FSurface->CtrlList()->SetItemIndex(Between(-1, ElementCount()));
    else FMenu->Popup(Between(0, 600), Between(0, 400));
    Pump();
  }

  void Deletion() {
    if (!FSurface) return;
    FDeleted = true;
    const int kind = Pick(5);
    if (kind == 0) {
      Log("delete all");
      FSurface->DeleteAllCtrls();
    } else {
      const int index = Between(-1, ElementCount());
      Log("delete " + std::to_string(index));
      FSurface->DeleteCtrl(index);
    }
    Pump();
  }

  void Export() {
    if (!FSurface) return;
    if (Chance(50)) {
      Log("export bitmap");
      TBitmap bitmap;
      try {
        FSurface->BitmapFromSelectedCtrls(&bitmap);
      } catch (const EFOpenError&) {
        // nothing selected, or nothing to draw
      } catch (const EOutOfResources&) {
        // too large
      }
    } else {
      Log("export image, extents checked");
      CheckExportExtents();
    }
    Pump();
  }

  // What an embedded host does wrong: loses a release, pushes far more than its queue holds
  // before running the loop, pushes positions far outside its window, or moves its window.
  void HostTrouble() {
    const int kind = Pick(4);
    if (kind == 0) {
      if (!FLeftHeld && !FRightHeld) return Pointer();
      Log("host: a release is lost");
      LoseRelease();
    } else if (kind == 1) {
      const int count = Between(HostQueueBound / 2, 3 * HostQueueBound);
      std::string events;
      for (int i = 0; i < count; ++i) events += " " + FloodEvent();
      Log("host: a flood of " + std::to_string(count) + " events:" + events);
    } else if (kind == 2) {
      const TPoint p = FarPoint();
      const int what = Pick(3);
      Log("host: far away (" + std::to_string(p.X) + ", " + std::to_string(p.Y) + ")" +
          (what == 0 ? ": move" : what == 1 ? ": left down" : ": left up"));
      if (what == 0) MoveTo(p, {});
      else if (what == 1 && !FLeftHeld) Press(p, MouseButton::Left, {});
      else if (FLeftHeld) Release(p, MouseButton::Left, {});
    } else {
      const TPoint origin = Chance(20) ? FarPoint() : TPoint{Between(-5000, 5000), Between(-5000, 5000)};
      Log("host: the window moves to (" + std::to_string(origin.X) + ", " + std::to_string(origin.Y) + ")");
      FHost->SetClientOrigin(origin);
    }
    Pump();
  }

  void LoseRelease() {
    const bool left = FLeftHeld && (!FRightHeld || Chance(70));
    (left ? FLeftHeld : FRightHeld) = false;
    FUnsynced = true;
  }

  TPoint FarPoint() {
    static constexpr Integer Values[] = {INT32_MIN, INT32_MIN + 1, -70000, -16385, 16385, 40000, INT32_MAX - 1, INT32_MAX};
    return {Chance(70) ? Values[Pick(8)] : Between(0, 600), Chance(70) ? Values[Pick(8)] : Between(0, 400)};
  }

  // One event of a flood, pushed without running the loop; what it was, in short.
  std::string FloodEvent() {
    std::string where;
    auto at = [](TPoint P) { return "(" + std::to_string(P.X) + "," + std::to_string(P.Y) + ")"; };
    const int kind = Pick(20);
    if (kind < 6) {
      const TPoint p = Chance(5) ? FarPoint() : RandomPoint(where);
      MoveTo(p, RandomModifiers());
      return "move" + at(p);
    }
    if (kind < 12) {
      static constexpr std::uint16_t Keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_SHIFT, 'A'};
      const std::uint16_t key = Keys[Pick(6)];
      KeyPress(key, {});
      return "key" + std::to_string(key);
    }
    if (kind < 17 && !FHandlerAddsLines) {
      const MouseButton button = Chance(80) ? MouseButton::Left : MouseButton::Right;
      const bool held = button == MouseButton::Left ? FLeftHeld : FRightHeld;
      const TPoint p = RandomPoint(where);
      if (held) Release(p, button, {});
      else Press(p, button, {});
      return std::string(button == MouseButton::Left ? "left" : "right") + (held ? "-up" : "-down") + at(p);
    }
    if (kind < 19) {
      if (!FLeftHeld && !FRightHeld) return "-";
      LoseRelease();
      return "lost-release";
    }
    const TPoint size{Between(300, 900), Between(200, 700)};
    FHost->Resize(size.X, size.Y);
    return "resize" + at(size);
  }

  // A host's handler that changes the surface in the middle of input.
  void RudeHandler() {
    if (!FSurface) return;
    const int kind = Pick(5);
    static const char* Names[] = {"none", "delete all", "delete last", "deselect all", "add a line"};
    Log(std::string("surface OnMouseDown: ") + Names[kind]);
    FHandlerAddsLines = kind == 4;
    if (kind == 0) {
      FSurface->SetOnMouseDown(nullptr);
      return;
    }
    FSurface->SetOnMouseDown([this, kind](TObject*, TMouseButton, TShiftState, Integer, Integer) {
      // One step of an embedded host may press several times; a deletion before stays counted.
      if (kind == 1 || kind == 2) FDeleted = true;
      if (kind == 1) FSurface->DeleteAllCtrls();
      else if (kind == 2) FSurface->DeleteCtrl(FSurface->CtrlList()->Count() - 1);
      else if (kind == 3) FSurface->DeSelectAllCtrls();
      else {
        auto* line = new TzoGPResizeLine(Form1);
        line->SetParent(FSurface);
        line->SetBounds(Between(0, 300), Between(0, 200), Between(1, 100), Between(1, 100));
      }
    });
  }

  bool Destroy() {
    const bool form = Chance(50);
    Log(form ? "destroy the form" : "destroy the surface");
    if (form) {
      delete Form1;
      Form1 = nullptr;
      Application->CreateForm(Form1);
      Form1->Show();
      FSurface = nullptr;
    } else {
      delete FSurface;
      FSurface = nullptr;
    }
    Pump();
    // A button may still be held on another control, which keeps its capture.
    if (Confined() || Screen->Cursor() != crDefault)
      return Fail("the cursor is still confined or set after the destruction");
    return false;
  }

  // ---- invariants --------------------------------------------------------------------------

  bool Fail(const std::string& AWhat) {
    FFailure = AWhat;
    return false;
  }

  bool Check() {
    if (MessageBoxes().size() != FMessageBoxes)
      return Fail("an exception reached the message loop: " + MessageBoxes().back());
    if (!FSurface) return true;
    const TzoCtrlList& list = *FSurface->CtrlList();

    // Every element on the surface is listed exactly once, and every listed one is on it.
    std::set<TzoBaseDragResize*> listed;
    for (TzoBaseDragResize* e : list)
      if (!listed.insert(e).second) return Fail("an element is listed twice");
    int onSurface = 0, selected = 0;
    for (int i = 0; i < FSurface->ControlCount(); ++i) {
      auto* e = dynamic_cast<TzoBaseDragResize*>(FSurface->Controls(i));
      if (!e) continue;
      ++onSurface;
      if (e->Selected()) ++selected;
      if (!listed.count(e)) return Fail("an element on the surface is not listed");
    }
    if (onSurface != list.Count()) return Fail("a listed element is not on the surface");
    if (selected != list.SelCount()) return Fail("the selected count differs from the selected flags");

    // Nothing listed disappears without a delete.
    if (!FDeleted) {
      for (const TWeakRef<TzoBaseDragResize>& known : FKnown)
        if (!known || !listed.count(known.Get())) return Fail("an element was lost without a delete");
    }
    FKnown.clear();
    for (TzoBaseDragResize* e : list) FKnown.emplace_back(e);

    // The list's order is the stacking order, each element's rubber band and handles directly
    // above it. (A line's extension control keeps its place when the surface restacks the line.)
    int previous = -1;
    for (TzoBaseDragResize* e : list) {
      int at = -1;
      for (int i = 0; i < FSurface->ControlCount() && at < 0; ++i)
        if (FSurface->Controls(i) == e) at = i;
      if (at <= previous) return Fail("the list's order differs from the stacking order");
      int k = at + 1, marks = 0;
      for (; k < FSurface->ControlCount() && marks < 9; ++k) {
        TControl* c = FSurface->Controls(k);
        if (c->Owner() != e) return Fail("an element's marks are not directly above it");
        if (c == e->RubberBand() || dynamic_cast<TzoBaseGrabHandle*>(c)) ++marks;
      }
      if (marks != 9) return Fail("an element's marks are not directly above it");
      previous = k - 1;
    }

    // Once no button is held, no gesture goes on and nothing holds the pointer. (After a release
    // the host lost, only its next move tells.)
    if (!FLeftHeld && !FRightHeld && !FUnsynced) {
      if (FSurface->DragFlag()) return Fail("the surface's gesture outlived the release");
      for (TzoBaseDragResize* e : list)
        if (e->GrabIndex() != -1 || e->IsInSelfRect()) return Fail("an element's gesture outlived the release");
      if (Confined()) return Fail("the cursor is still confined after every release");
      if (GetCaptureControl()) return Fail("the pointer is still captured after every release");
      if (Screen->Cursor() != crDefault) return Fail("the screen cursor is still set after every release");
    }
    return FFailure.empty();
  }

  // The picture of a selection of lines shows exactly the pixels its lines colour: the union of
  // their extents, inside a picture that covers every extent (a line that colours nothing has an
  // empty one at its extension control's corner) and reaches at least to the surface's origin on
  // the right and bottom.
  void CheckExportExtents() {
    bool onlyLines = ElementCount() > 0;
    TRect lines{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    TRect coloured = lines;
    for (TzoBaseDragResize* e : *FSurface->CtrlList()) {
      if (!e->Selected()) continue;
      auto* line = dynamic_cast<TzoGPResizeLine*>(e);
      if (!line) {
        onlyLines = false;
        break;
      }
      const TRect extent = line->ExtendRect();
      lines = BoundingRect(lines, extent);
      if (!extent.IsEmpty()) coloured = BoundingRect(coloured, extent);
    }
    const TRect r = FSurface->SelectedCtrlsRect();
    const long long w = static_cast<long long>(r.Right) - r.Left, h = static_cast<long long>(r.Bottom) - r.Top;
    if (!onlyLines || w <= 0 || h <= 0 || w * h > 4'000'000) return;
    if (r != TRect{lines.Left, lines.Top, std::max(lines.Right, 0), std::max(lines.Bottom, 0)}) {
      Fail("the selection's extents differ from the union of its lines' extents");
      return;
    }
    const std::unique_ptr<TGPBitmap> image(FSurface->GPBitmapFromSelectedCtrls());
    if (image->GetLastStatus() != Ok) {
      Fail("no image for a selection of " + std::to_string(w) + " x " + std::to_string(h));
      return;
    }
    if (static_cast<long long>(image->GetWidth()) != w || static_cast<long long>(image->GetHeight()) != h) {
      Fail("the image's size differs from the selection's extents");
      return;
    }
    TBitmapData data;
    if (image->LockBits(MakeRect(0, 0, static_cast<Integer>(w), static_cast<Integer>(h)), ImageLockModeRead,
                        PixelFormat32bppARGB, data) != Ok)
      return;
    long long left = w, top = h, right = -1, bottom = -1;
    for (UINT y = 0; y < data.Height; ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(data.Scan0) + y * data.Stride);
      for (UINT x = 0; x < data.Width; ++x) {
        if ((row[x] >> 24) == 0) continue;
        left = std::min<long long>(left, x);
        right = std::max<long long>(right, x);
        top = std::min<long long>(top, y);
        bottom = std::max<long long>(bottom, y);
      }
    }
    image->UnlockBits(data);
    if (right < 0 && coloured.Right < coloured.Left) return;  // nothing coloured, nothing measured
    const long long wantLeft = static_cast<long long>(coloured.Left) - r.Left;
    const long long wantTop = static_cast<long long>(coloured.Top) - r.Top;
    const long long wantRight = static_cast<long long>(coloured.Right) - r.Left - 1;
    const long long wantBottom = static_cast<long long>(coloured.Bottom) - r.Top - 1;
    if (left != wantLeft || top != wantTop || right != wantRight || bottom != wantBottom) {
      std::ostringstream text;
      text << "the lines' extents (" << coloured.Left << ", " << coloured.Top << ") - (" << coloured.Right << ", "
           << coloured.Bottom << ") differ from the coloured pixels (" << left << ", " << top << ") - (" << right
           << ", " << bottom << ") of the picture at (" << r.Left << ", " << r.Top << ")";
      Fail(text.str());
    }
  }

  std::uint64_t FSeed;
  std::mt19937_64 FRandom;
  backend::HeadlessWindowSystem* FDisplay = nullptr;
  backend::EmbeddedWindowSystem* FHost = nullptr;
  std::vector<std::string> FHostBoxes;
  bool FUnsynced = false;  // the host lost a release and has not pushed a move since
  // A new line's restacking runs the message loop, which takes the next press of a flood while
  // the line is half placed; a handler that adds a line on each press would nest them.
  bool FHandlerAddsLines = false;
  TzoContainerPanel* FSurface = nullptr;
  TPopupMenu* FMenu = nullptr;
  bool FLeftHeld = false, FRightHeld = false;
  bool FDeleted = false;
  std::size_t FMessageBoxes = 0;
  std::vector<TWeakRef<TzoBaseDragResize>> FKnown;
  std::deque<std::string> FHistory;
  std::string FFailure;
};

void RunSequences(bool AEmbedded, long long ADefaultSequences) {
  const std::uint64_t firstSeed = static_cast<std::uint64_t>(EnvNumber("ZO_MONKEY_SEED", 1));
  const long long sequences = EnvNumber("ZO_MONKEY_SEQUENCES", ADefaultSequences);
  const long long seconds = EnvNumber("ZO_MONKEY_SECONDS", 0);
  const int steps = static_cast<int>(EnvNumber("ZO_MONKEY_STEPS", 60));
  THangWatch watch(static_cast<int>(EnvNumber("ZO_MONKEY_HANG_SECONDS", 30)), AEmbedded ? "embedded" : "headless");
  const auto until = Clock::now() + std::chrono::seconds(seconds);

  long long done = 0, events = 0;
  for (std::uint64_t seed = firstSeed;; ++seed) {
    if (seconds > 0 ? Clock::now() >= until : done >= sequences) break;
    TMonkey monkey(seed, AEmbedded);
    for (int step = 0; step < steps; ++step) {
      watch.Begin(seed, step);
      bool goOn = false;
      std::string thrown;
      try {
        goOn = monkey.Step();
      } catch (const std::exception& e) {
        thrown = e.what();
      }
      watch.End();
      ++events;
      const std::string failure = !thrown.empty() ? "exception: " + thrown : monkey.Failure();
      if (!failure.empty()) {
        ADD_FAILURE() << "seed " << seed << ", step " << step << ": " << failure << "\n  last events:\n"
                      << monkey.History() << "  replay: scripts/monkey.sh --seed " << seed << " --sequences 1"
                      << (AEmbedded ? " --host embedded" : " --host headless");
        return;
      }
      if (!goOn) break;
    }
    ++done;
  }
  std::printf("monkey: %lld sequences, %lld events from seed %llu, 0 failures (%s)\n", done, events,
              static_cast<unsigned long long>(firstSeed), AEmbedded ? "embedded host" : "headless");
}

TEST(Monkey, RandomSequencesKeepEveryInvariant) { RunSequences(false, 25); }

TEST(Monkey, EmbeddedHostSequencesKeepEveryInvariant) { RunSequences(true, 15); }

}  // namespace
