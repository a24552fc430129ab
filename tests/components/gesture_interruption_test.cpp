// Whatever ends or interrupts a gesture (release, Escape, deselection, deletion, destruction of
// the surface or the form) leaves the element where it stands and frees confinement and capture.
#include <gtest/gtest.h>

#include <zo/rtl/ScopedChange.h>
#include <zo/vcl/Menus.h>
#include "rtl/WindowsServices.h"
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

using backend::MouseButton;
using backend::Modifiers;

// Starts a drag with simulated mouse input, cuts it short in various ways, and checks that
// elements keep their bounds and the pointer is free. Press, MoveTo and Release feed the input;
// ExpectPointerFree is the common check afterwards. The usual order is press, move, confirm that
// the drag really runs, interrupt it, then send the late release and further moves to show that
// nothing resumes. Cases run in loops on one fixture, so each pass has to begin with an empty
// surface.
class GestureInterruption : public SurfaceFixture {
 protected:
  void Press(TPoint P, Modifiers AMods = {}) { Input.MousePressPumped(P, AMods); }
  void MoveTo(TPoint P, Modifiers AMods = {}) { Input.MouseMovePumped(P, AMods); }
  void Release(TPoint P, Modifiers AMods = {}) { Input.MouseReleasePumped(P, AMods); }
  void ExpectPointerFree() {
    EXPECT_FALSE(Display->Confinement().has_value());
    EXPECT_FALSE(Display->Captured());
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(Screen->Cursor(), crDefault);
  }
};

// Body at (80, 80) starts a move; handle 4 of (50, 50, 100, 100) sits at (146, 146).
struct TDragCase {
  const char* Name;
  TPoint From;
  TRect Interrupted;  // the bounds after a move by (5, 5), unsnapped
};

TEST_F(GestureInterruption, EscapeEndsTheElementsOwnDragWhereItStands) {
  // A drag by (5, 5) takes the body from (50, 50) to (55, 55), while handle 4 keeps the top left
  // corner and grows the size from 100 to 105. The changed values are odd, so a snap at zoom 200
  // would show.
  for (const TDragCase& c : {TDragCase{"move", {80, 80}, Bounds(55, 55, 100, 100)},
                             TDragCase{"resize by handle 4", {150, 150}, Bounds(50, 50, 105, 105)}}) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    auto* e = AddElement(50, 50, 100, 100);
    e->SetZoomValue(200);  // a snap would land on even values
    Press(c.From);
    ASSERT_TRUE(e->IsInSelfRect() || e->GrabIndex() == 4);
    MoveTo({c.From.X + 5, c.From.Y + 5});
    Display->KeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(e->BoundsRect(), c.Interrupted);
    EXPECT_EQ(e->GrabIndex(), -1);
    EXPECT_FALSE(e->IsInSelfRect());
    ExpectPointerFree();

    // Escape ends the drag while the button is still down, so its release arrives later. It lands
    // far from the element, where a drag that had survived would change the bounds plainly.
    Release({300, 250});
    MoveTo({100, 100});  // hovering with no button held changes nothing
    MoveTo({120, 130});
    EXPECT_EQ(e->BoundsRect(), c.Interrupted);
    ExpectPointerFree();
  }
}

TEST_F(GestureInterruption, APopupMenuOpeningMidGestureEndsIt) {
  struct Case { const char* Name; TPoint From; bool SelectAll; Modifiers Mods; };
  Modifiers ctrl;
  ctrl.Ctrl = true;
  // (30, 30) lies in the first element only, and (150, 150) is on the corner handle of the second,
  // which is selected because it was added last. (300, 250) is bare surface, where a press with
  // Ctrl starts a band.
  for (const Case& c : {Case{"element move", {30, 30}, false, {}}, Case{"handle resize", {150, 150}, false, {}},
                        Case{"group move", {30, 30}, true, {}}, Case{"band", {300, 250}, false, ctrl}}) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    auto* a = AddElement(20, 20, 40, 40);
    auto* b = AddElement(50, 50, 100, 100);
    if (c.SelectAll) Surface->SelectAllCtrls();
    const TRect before[] = {a->BoundsRect(), b->BoundsRect()};
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    item->SetCaption("item");
    menu->Items().Add(item);
    Press(c.From, c.Mods);
    MoveTo({c.From.X + 5, c.From.Y + 5}, c.Mods);
    ASSERT_TRUE(Display->Confinement().has_value());
    menu->Popup(200, 200);  // as a host's code may, in the middle of the drag
    Pump();
    ExpectPointerFree();
    EXPECT_FALSE(Surface->DragFlag());
    EXPECT_EQ(Surface->RubberShape(), nullptr);
    menu->CloseMenu();
    Release({c.From.X + 20, c.From.Y + 20}, c.Mods);
    MoveTo({c.From.X + 40, c.From.Y + 40});
    ExpectPointerFree();
    // A band moves no element, so only the cases without Ctrl expect changed bounds.
    const bool moved = a->BoundsRect() != before[0] || b->BoundsRect() != before[1];
    EXPECT_EQ(moved, !c.Mods.Ctrl) << "what moved before the popup stays, unsnapped";
    delete menu;
  }
}

// A press handler that runs the message loop handles the queued release before the press itself
// is acted on: no gesture may start after its own release.
TEST_F(GestureInterruption, PressWhoseHandlerRanItsReleaseStartsNothing) {
  struct Case { const char* Name; TPoint At; bool OnElement; Modifiers Mods; };
  Modifiers ctrl;
  ctrl.Ctrl = true;
  for (const Case& c : {Case{"band on the surface", {300, 250}, false, ctrl}, Case{"element move", {80, 80}, true, {}},
                        Case{"handle resize", {150, 150}, true, {}}}) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    auto* e = AddElement(50, 50, 100, 100);
    // This runs the message loop while the press is still being handled, so the release queued by
    // Click is dispatched inside it. Each case presses a different control, hence the same handler
    // on the surface, the element and handle 4. Press followed by Release would pump in between
    // and lose this nesting.
    auto pump = [](TObject*, TMouseButton, TShiftState, Integer, Integer) { Application->ProcessMessages(); };
    Surface->SetOnMouseDown(pump);
    e->SetOnMouseDown(pump);
    e->GrabHandle(4)->SetOnMouseDown(pump);
    Display->Click(c.At.X, c.At.Y, MouseButton::Left, c.Mods);
    Pump();
    EXPECT_FALSE(Surface->DragFlag());
    EXPECT_EQ(e->GrabIndex(), -1);
    EXPECT_FALSE(e->IsInSelfRect());
    ExpectPointerFree();
    MoveTo({c.At.X + 30, c.At.Y + 30});
    EXPECT_EQ(e->BoundsRect(), Bounds(50, 50, 100, 100));
    // The surface outlives the pass, so its handler has to be cleared. The element and its handles
    // go with DeleteAllCtrls at the start of the next pass.
    Surface->SetOnMouseDown(nullptr);
  }
}

// However a gesture ends, the confinement it set is freed once, and nothing frees it again.
TEST_F(GestureInterruption, EveryEndFreesTheConfinementExactlyOnce) {
  enum class TEnd { Release, Escape, Popup, Deselection, Deletion, SurfaceDestroyed, FormDestroyed };
  struct Case { const char* Name; bool GroupMove; TEnd End; };
  const Case cases[] = {{"move, release", false, TEnd::Release},           {"move, Escape", false, TEnd::Escape},
                        {"move, popup", false, TEnd::Popup},               {"move, deselection", false, TEnd::Deselection},
                        {"move, deletion", false, TEnd::Deletion},         {"move, surface", false, TEnd::SurfaceDestroyed},
                        {"move, form", false, TEnd::FormDestroyed},        {"group, release", true, TEnd::Release},
                        {"group, Escape", true, TEnd::Escape},             {"group, popup", true, TEnd::Popup},
                        {"group, surface", true, TEnd::SurfaceDestroyed},  {"group, form", true, TEnd::FormDestroyed}};
  const auto clip = WindowsServices().ClipCursor;
  int frees = 0;
  // ClipCursor with a null rectangle frees the pointer, so only those calls are counted. Every
  // call is still passed on to the copy taken above, which keeps the display's confinement
  // working.
  const TScopedChange counting(WindowsServices().ClipCursor, decltype(clip)([&frees, clip](const TRect* ARect) {
                                 if (!ARect) ++frees;
                                 clip(ARect);
                               }));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* e = AddElement(20, 20, 40, 40);
    AddElement(100, 20, 40, 40);
    if (c.GroupMove) Surface->SelectAllCtrls();
    Press({30, 30});
    MoveTo({35, 35});
    ASSERT_TRUE(Display->Confinement().has_value());
    // Counting starts with the drag already under way, so calls made during setup or the cleanup
    // of an earlier pass don't matter.
    frees = 0;
    auto* menu = new TPopupMenu(Form);
    auto* item = new TMenuItem(menu);
    menu->Items().Add(item);
    switch (c.End) {
      case TEnd::Release: Release({35, 35}); break;
      case TEnd::Escape: Display->KeyPress(VK_ESCAPE); break;
      case TEnd::Popup: menu->Popup(200, 200); break;
      case TEnd::Deselection: Surface->DeSelectAllCtrls(); break;
      case TEnd::Deletion: Surface->DeleteCtrl(Surface->CtrlList()->IndexOf(e)); break;
      case TEnd::SurfaceDestroyed: delete Surface; Surface = nullptr; break;
      case TEnd::FormDestroyed:
        delete Form;
        Form = new TForm(nullptr);
        Form->SetClientSize(400, 300);
        Form->Show();
        // The surface and the menu go down with the form. Clearing both pointers skips CloseMenu,
        // turns the delete below into a no-op and makes the loop build a new surface.
        Surface = nullptr;
        menu = nullptr;
        break;
    }
    Pump();
    EXPECT_EQ(frees, 1);
    if (menu) menu->CloseMenu();
    // The cursor clip is shared by the whole desktop, so a second free could undo a confinement
    // that someone else has set since. The late release, move and Escape are events that might
    // cause one.
    Release({40, 40});
    MoveTo({50, 50});
    Display->KeyPress(VK_ESCAPE);
    Pump();
    EXPECT_EQ(frees, 1);
    ExpectPointerFree();
    delete menu;
    if (!Surface) {
      Surface = new TzoContainerPanel(Form);
      Surface->SetParent(Form);
      Surface->SetAlign(alClient);
      Pump();
    }
    Surface->DeleteAllCtrls();
  }
}

TEST_F(GestureInterruption, DeselectingDuringAHandleDragFreesThePointer) {
  auto* e = AddElement(50, 50, 100, 100);
  Press({150, 150});
  ASSERT_EQ(e->GrabIndex(), 4);
  MoveTo({160, 160});
  // The move by (10, 10) has made the element 110 by 110, and that size has to stay. A drag still
  // alive would take it to 120 at the release and to 130 at the last move.
  Surface->DeSelectAllCtrls();  // as a host's handler may
  EXPECT_EQ(e->GrabIndex(), -1);
  Release({170, 170});
  ExpectPointerFree();
  MoveTo({180, 180});
  EXPECT_EQ(e->BoundsRect(), Bounds(50, 50, 110, 110));
}

TEST_F(GestureInterruption, RegisteringAnotherThenDeletingTheDraggedOneFreesThePointer) {
  auto* dragged = AddElement(50, 50, 100, 100);
  Press({80, 80});
  MoveTo({85, 85});
  ASSERT_TRUE(Display->Confinement().has_value());
  AddElement(250, 50, 40, 40);  // its registration deselects the dragged element
  // The move is already over here, so the deletion below meets an element that is no longer
  // dragged, and the pointer must be free all the same.
  EXPECT_FALSE(dragged->IsInSelfRect());
  Surface->DeleteCtrl(Surface->CtrlList()->IndexOf(dragged));
  ExpectPointerFree();
  Release({90, 90});
  ExpectPointerFree();
}

TEST_F(GestureInterruption, DestroyingTheSurfaceOrTheFormMidGestureFreesThePointer) {
  struct Case { const char* Name; bool GroupMove; bool WholeForm; };
  for (const Case& c : {Case{"element drag, surface", false, false}, Case{"element drag, form", false, true},
                        Case{"group move, surface", true, false}, Case{"group move, form", true, true}}) {
    SCOPED_TRACE(c.Name);
    AddElement(20, 20, 40, 40);
    AddElement(100, 20, 40, 40);
    if (c.GroupMove) {
      Surface->SelectAllCtrls();
      Press({120, 40});
      ASSERT_TRUE(Surface->DragFlag());
      // A group move runs on the surface and changes the global cursor. Destroying the surface
      // must therefore bring crDefault back, which ExpectPointerFree checks.
      ASSERT_EQ(Screen->Cursor(), crSizeAll);
    } else {
      Press({120, 40});
    }
    MoveTo({125, 45});
    ASSERT_TRUE(Display->Confinement().has_value());
    if (c.WholeForm) {
      delete Form;
      Form = new TForm(nullptr);
      Form->SetClientSize(400, 300);
      Form->Show();
    } else {
      delete Surface;
    }
    Pump();
    ExpectPointerFree();
    Release({130, 50});
    Surface = new TzoContainerPanel(Form);
    Surface->SetParent(Form);
    Surface->SetAlign(alClient);
    Pump();
  }
}

}  // namespace
