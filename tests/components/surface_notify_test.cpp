// The surface's change notifications, through the real input path: one report per turn of the
// message loop, with the kinds of what changed, however many controls a change involves.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <zo/backend/EmbeddedWindowSystem.h>
#include <zo/components/zoGPResizeLine.h>
#include "support/SurfaceFixture.h"

using namespace zo;

namespace {

using backend::Modifiers;

constexpr Modifiers Ctrl{false, true, false};
constexpr Modifiers Shift{true, false, false};

// Turns a set into text such as "selection+added". The kinds come out in enum order whatever order
// the set was written in; names is indexed by the enum value, so a kind inserted into the enum
// needs its name at the same place here. An empty set gives "nothing".
std::string KindsText(TzoChangeKinds AKinds) {
  static const char* const names[] = {"selection", "added", "removed", "geometry", "order", "look", "zoom"};
  std::string text;
  for (int k = ckSelection; k <= ckZoom; ++k)
    if (AKinds.Contains(static_cast<TzoChangeKind>(k))) text += std::string(text.empty() ? "" : "+") + names[k];
  return text.empty() ? "nothing" : text;
}

struct TReport {
  TzoChangeKinds Kinds;
  int Added, Removed;
  std::vector<TzoBaseDragResize*> Elements;
};

// Three elements, A and B selected, every handler recording; the reports of setting up dropped.
struct TScene : SurfaceFixture {
  using HeadlessFixture::Display;
  using HeadlessFixture::Form;
  using HeadlessFixture::Input;
  using SurfaceFixture::AddElement;
  using SurfaceFixture::Place;
  using SurfaceFixture::Surface;

  void SetUp() override {
    SurfaceFixture::SetUp();
    A = AddElement(20, 20, 40, 40);
    B = AddElement(100, 20, 40, 40);
    C = AddElement(200, 150, 40, 40);
    Surface->SetOnChange([this](TObject* ASender, const TzoSurfaceChange& AChange) {
      EXPECT_EQ(ASender, Surface);
      Reports.push_back({AChange.Kinds, AChange.Added, AChange.Removed, AChange.Elements});
    });
    Surface->SetOnSelectionChange([this](TObject*, const TzoSurfaceChange&) { ++SelectionCalls; });
    Surface->SetOnElementsChange([this](TObject*, const TzoSurfaceChange&) { ++ElementsCalls; });
    A->SetSelected(true);
    B->SetSelected(true);
    // Adding selects the newest element, so C has to be deselected again here.
    C->SetSelected(false);
    Form->SetActiveControl(Surface);
    // The pump delivers the reports of setting up before Forget drops them; otherwise they would
    // be merged into the test's first report.
    Pump();
    Forget();
  }
  // Drops what has been recorded; a change the surface has not yet reported survives this and
  // appears in the next turn.
  void Forget() {
    Reports.clear();
    SelectionCalls = ElementsCalls = 0;
  }
  // What a host does outside the loop, then the loop's turn.
  void Command(const std::function<void()>& ADo) {
    ADo();
    Pump();
  }
  // Compares pointers without following them and sorts the letters, so the order within a report
  // does not matter. An element a row made itself shows as '?'.
  std::string Named(const std::vector<TzoBaseDragResize*>& AElements) const {
    std::string named;
    for (TzoBaseDragResize* e : AElements) named += e == A ? 'A' : e == B ? 'B' : e == C ? 'C' : '?';
    std::sort(named.begin(), named.end());
    return named;
  }

  TzoBaseDragResize *A = nullptr, *B = nullptr, *C = nullptr;
  std::vector<TReport> Reports;
  int SelectionCalls = 0, ElementsCalls = 0;
};

// What the host does, turn by turn, and the kinds of the report each turn that changed something
// gives, in order; the last report's elements (by letter, "-": not checked) and counts.
struct TRow {
  const char* Name;
  std::function<void(TScene&)> Act;
  // One entry per report, not per turn: a turn that changes nothing adds none, and an empty list
  // expects silence.
  std::vector<TzoChangeKinds> Expected;
  std::string LastElements = "-";
  int Added = 0, Removed = 0;
};

// Deleting elements that are selected changes the selection as well, hence the pair in Removal.
const TzoChangeKinds Geometry{ckGeometry}, Selection{ckSelection}, Removal{ckRemoved, ckSelection};

// Built on the first call and then shared: the test range, the test names and the test body index
// the same table.
const std::vector<TRow>& Rows() {
  static const std::vector<TRow> rows = {
      {"BodyDragTurnPerMove",  // the press selects; the snap moves nothing
       [](TScene& t) {
         // A starts unselected, so that the press has something to report. The first report is
         // then the press, and the 12 pixels in three moves give the three geometry reports.
         t.A->SetSelected(false);
         Pump();
         t.Forget();
         t.Input.DragPumped({30, 30}, {42, 30}, {}, 3);
       },
       {Selection, Geometry, Geometry, Geometry}, "A"},
      {"BodyDragInOneTurn", [](TScene& t) { t.Input.DragQueued({110, 30}, {122, 31}); },
       {TzoChangeKinds{ckSelection, ckGeometry}}, "B"},
      {"GroupDrag",
       [](TScene& t) {
         // The band starts in empty space, encloses A (20 to 60) and B (100 to 140), and ends
         // short of C, which starts at 200, 150.
         t.Input.DragQueued({10, 10}, {150, 70}, Ctrl);  // a band makes A and B a group
         t.Forget();
         // The press lands on A, already selected, so no selection kind is reported; B moves
         // along, and both are named.
         t.Input.DragPumped({30, 30}, {40, 36}, {}, 2);
       },
       {Geometry, Geometry}, "AB"},
      {"Nudge", [](TScene& t) { t.Input.KeyClickPumped(VK_RIGHT); }, {Geometry}, "AB"},
      {"ShiftNudgeResizes", [](TScene& t) { t.Input.KeyClickPumped(VK_DOWN, Shift); }, {Geometry}, "AB"},
      {"ThreeNudges",
       [](TScene& t) {
         for (int i = 0; i < 3; ++i) t.Input.KeyClickPumped(VK_LEFT);
       },
       {Geometry, Geometry, Geometry}, "AB"},
      {"AlignLeft", [](TScene& t) { t.Command([&] { t.Surface->AlignSelectedCtrls(alLeft); }); }, {Geometry}, "B"},
      {"AlignRightPumpingPerElement", [](TScene& t) { t.Command([&] { t.Surface->AlignSelectedCtrls(alRight); }); },
       {Geometry}, "A"},
      {"Cascade", [](TScene& t) { t.Command([&] { t.Surface->CascadeSelectedCtrls(10); }); }, {Geometry}, "AB"},
      {"BandOverBAndC", [](TScene& t) { t.Input.DragPumped({90, 10}, {260, 200}, Ctrl, 2); }, {Selection}},
      {"ClickOnEmptySpace",
       [](TScene& t) {
         t.Input.MouseClickPumped({350, 250});
       },
       {Selection}},
      {"SelectAll", [](TScene& t) { t.Command([&] { t.Surface->SelectAllCtrls(); }); }, {Selection}},
      {"SelectAllAgain",
       [](TScene& t) {
         // The first call adds C to the selection; the second finds all three selected and must
         // stay silent.
         t.Command([&] { t.Surface->SelectAllCtrls(); });
         t.Forget();
         t.Command([&] { t.Surface->SelectAllCtrls(); });
       },
       {}},
      {"DeleteSelection", [](TScene& t) { t.Command([&] { t.Surface->DeleteCtrl(-1); }); }, {Removal}, "", 0, 2},
      {"DeleteAll", [](TScene& t) { t.Command([&] { t.Surface->DeleteAllCtrls(); }); }, {Removal}, "", 0, 3},
      {"DestroyedByOwner", [](TScene& t) { t.Command([&] { delete t.C; }); }, {TzoChangeKinds{ckRemoved}}, "", 0, 1},
      {"MovedThenDeletedInOneTurn",  // the deleted one is not named
       [](TScene& t) {
         // A and C both move and then position 0, which is A, is deleted, before the loop turns.
         // The kinds are merged into one report, and C is the one element named.
         t.Command([&] {
           t.A->SetLeft(5);
           t.C->SetLeft(5);
           t.Surface->DeleteCtrl(0);
         });
       },
       {TzoChangeKinds{ckGeometry, ckRemoved, ckSelection}}, "C", 0, 1},
      {"AddElement", [](TScene& t) { t.AddElement(300, 100, 20, 20); }, {TzoChangeKinds{ckAdded, ckSelection}}, "", 1},
      {"AddLineListedWhileParented", [](TScene& t) { t.Place<TzoGPResizeLine>(300, 100, 40, 30); },
       {TzoChangeKinds{ckAdded, ckSelection, ckGeometry}}, "?", 1},
      {"LinePenColour",
       [](TScene& t) {
         auto* line = t.Place<TzoGPResizeLine>(300, 100, 40, 30);
         t.Forget();
         t.Command([&] { line->SetPenColor(0xFFFF0000u); });
         // Sets the colour the line already has, which must give no second report.
         t.Command([&] { line->SetPenColor(0xFFFF0000u); });
       },
       {TzoChangeKinds{ckLook}}, "?"},
      {"ZoomTo200", [](TScene& t) { t.Command([&] { t.Surface->SetZoomValue(200); }); },
       {TzoChangeKinds{ckZoom, ckGeometry}}, "ABC"},
      {"ZoomToWhereItIs", [](TScene& t) { t.Command([&] { t.Surface->SetZoomValue(100); }); }, {}},
      {"BringSelectionToFront", [](TScene& t) { t.Command([&] { t.Surface->BringToFrontSelectedCtrls(); }); },
       {TzoChangeKinds{ckOrder}}},
      {"SendOneBackPumpingPerHandle", [](TScene& t) { t.Command([&] { t.Surface->SendToBackCtrl(2); }); },
       {TzoChangeKinds{ckOrder}}},
      {"ShowTexture", [](TScene& t) { t.Command([&] { t.Surface->SetBackImage(true); }); }, {TzoChangeKinds{ckLook}}, ""},
      {"HideElement", [](TScene& t) { t.Command([&] { t.C->SetVisible(false); }); }, {TzoChangeKinds{ckLook}}, "C"},
      {"PointerMoveOnly",
       [](TScene& t) {
         t.Input.MouseMovePumped({300, 250});
       },
       {}},
  };
  return rows;
}

class SurfaceNotifyRows : public TScene, public testing::WithParamInterface<size_t> {};

TEST_P(SurfaceNotifyRows, OneReportPerTurnWithWhatChanged) {
  const TRow& row = Rows()[GetParam()];
  TScene& t = *this;
  row.Act(t);
  // Compared as text, so a mismatch prints the kinds by name, and a report too many or too few
  // shows as well.
  std::vector<std::string> got, want;
  // The narrower handlers are expected once per report that holds their kind. BodyDragTurnPerMove
  // has four reports, one with a selection: SelectionCalls must be 1 and ElementsCalls 0.
  int selections = 0, elements = 0;
  for (const TReport& r : t.Reports) {
    got.push_back(KindsText(r.Kinds));
    selections += r.Kinds.Contains(ckSelection);
    elements += r.Kinds.Contains(ckAdded) || r.Kinds.Contains(ckRemoved);
  }
  for (TzoChangeKinds k : row.Expected) want.push_back(KindsText(k));
  EXPECT_EQ(got, want);
  EXPECT_EQ(t.SelectionCalls, selections);
  EXPECT_EQ(t.ElementsCalls, elements);
  if (!t.Reports.empty()) {
    const TReport& last = t.Reports.back();
    EXPECT_EQ(last.Added, row.Added);
    EXPECT_EQ(last.Removed, row.Removed);
    if (row.LastElements != "-") {
      EXPECT_EQ(t.Named(last.Elements), row.LastElements);
    }
  }
}

// Row names become test names, so they must be unique and valid as such.
INSTANTIATE_TEST_SUITE_P(Rows, SurfaceNotifyRows, testing::Range<size_t>(0, Rows().size()),
                         [](const testing::TestParamInfo<size_t>& AInfo) { return Rows()[AInfo.param].Name; });

class SurfaceNotify : public TScene {};

TEST_F(SurfaceNotify, AChangeMadeByAHandlerIsReportedInTheNextTurn) {
  int calls = 0;
  Surface->SetOnChange([&](TObject*, const TzoSurfaceChange&) {
    // Moves A on the first call only; doing it every time would make each report cause another.
    if (++calls == 1) A->SetLeft(A->Left() + 1);
  });
  Command([&] { B->SetLeft(0); });
  EXPECT_EQ(calls, 1);
  Pump();
  EXPECT_EQ(calls, 2);
  Pump();
  EXPECT_EQ(calls, 2);
}

TEST_F(SurfaceNotify, AHandlerMayDestroyTheSurface) {
  int changes = 0;
  Surface->SetOnSelectionChange([&](TObject*, const TzoSurfaceChange&) {
    // Runs inside the surface's own notification. The surface must not go on to OnChange once it
    // is gone, so changes stays 0.
    delete Surface;
    Surface = nullptr;
  });
  Surface->SetOnChange([&](TObject*, const TzoSurfaceChange&) { ++changes; });
  Command([&] { Surface->SelectAllCtrls(); });
  EXPECT_EQ(Surface, nullptr);
  EXPECT_EQ(changes, 0);
  Pump();
}

TEST_F(SurfaceNotify, ChangesMadeWithoutAHandlerAreNotGathered) {
  Surface->SetOnChange(nullptr);
  Surface->SetOnSelectionChange(nullptr);
  Surface->SetOnElementsChange(nullptr);
  // A really moves, from 20 to 0, but nobody is listening. The handler set next, before any turn,
  // must therefore hear of B alone.
  A->SetLeft(0);
  Surface->SetOnChange([this](TObject*, const TzoSurfaceChange& AChange) {
    Reports.push_back({AChange.Kinds, AChange.Added, AChange.Removed, AChange.Elements});
  });
  Command([&] { B->SetTop(0); });
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Named(Reports[0].Elements), "B");
}

TEST_F(SurfaceNotify, AnElementGoneWhileNoOneListenedIsNotNamed) {
  // Gathered while the handlers are still set, so A is waiting to be named when it is destroyed
  // below; its pointer must leave the pending report although no handler is set by then.
  A->SetLeft(3);
  Surface->SetOnChange(nullptr);
  Surface->SetOnSelectionChange(nullptr);
  Surface->SetOnElementsChange(nullptr);
  delete A;
  std::vector<std::vector<TzoBaseDragResize*>> named;
  Surface->SetOnChange([&](TObject*, const TzoSurfaceChange& AChange) { named.push_back(AChange.Elements); });
  Pump();
  EXPECT_EQ(named, (std::vector<std::vector<TzoBaseDragResize*>>{{}}));
}

// A host that owns its loop is woken for a change it made between turns, and for one its handler
// made, and gets each report from its next pump.
TEST(SurfaceNotifyEmbedded, AChangeBetweenTurnsWakesTheHost) {
  auto host = std::make_unique<backend::EmbeddedWindowSystem>(800, 600, 64);
  // Taken before the window system is handed to Application, which owns it from then on.
  auto* embedded = host.get();
  int wakes = 0;
  embedded->OnWake = [&] { ++wakes; };
  Application->SetWindowSystem(std::move(host));
  auto* form = new TForm(nullptr);
  form->SetClientSize(300, 200);
  auto* surface = new TzoContainerPanel(form);
  surface->SetParent(form);
  surface->SetAlign(alClient);
  form->Show();
  auto* element = new TzoBaseDragResize(form);
  element->SetParent(surface);
  // Registers the element, which also selects it; that is why the handler's SetSelected(false)
  // counts as a change. No handler is set yet, so this turn goes unrecorded.
  Application->ProcessMessages();
  std::vector<TzoChangeKinds> reports;
  surface->SetOnChange([&](TObject*, const TzoSurfaceChange& AChange) {
    reports.push_back(AChange.Kinds);
    if (reports.size() == 1) element->SetSelected(false);  // reported in a turn of its own
  });
  wakes = 0;
  // The second move joins a report already waiting, so the host is woken once for both.
  element->SetLeft(10);
  element->SetTop(10);
  EXPECT_EQ(wakes, 1);
  EXPECT_TRUE(reports.empty());
  Application->ProcessMessages();
  EXPECT_EQ(reports, (std::vector<TzoChangeKinds>{TzoChangeKinds{ckGeometry}}));
  // The second wake comes from the deselection made inside the handler, which is left for the next
  // pump.
  EXPECT_EQ(wakes, 2);
  Application->ProcessMessages();
  EXPECT_EQ(reports, (std::vector<TzoChangeKinds>{TzoChangeKinds{ckGeometry}, TzoChangeKinds{ckSelection}}));
  delete form;
}

}  // namespace
