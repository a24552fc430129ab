/*
 * Drives the surface's element list through registration, selection, deletion and the surface's
 * own destruction, then checks how a surface starts when its texture file is missing or
 * unreadable. A new element registers by a queued message, so it enters the list when the loop is
 * pumped, not when it gets its parent. The helpers work on positions in that list. Two file-level
 * records, a count and an order of destruction, are filled by element destructors and must be
 * cleared before the step being measured.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/SurfaceFixture.h"
#include "support/TempDir.h"

using namespace zo;

namespace {

int gDestroyed = 0;

class CountedElement : public TzoBaseDragResize {
 public:
  using TzoBaseDragResize::TzoBaseDragResize;
  ~CountedElement() override { ++gDestroyed; }
};

class SurfaceModel : public SurfaceFixture {
 protected:
  void SetUp() override {
    SurfaceFixture::SetUp();
    gDestroyed = 0;
  }
  // Pumps after each element, so registrations are handled one at a time and the newest ends up as
  // the only selected one. Lefts run 0, 20, 40 with a width of 10, so neighbours do not overlap.
  std::vector<TzoBaseDragResize*> AddMany(int ACount) {
    std::vector<TzoBaseDragResize*> elements;
    for (int i = 0; i < ACount; ++i) {
      auto* e = new CountedElement(Form);
      e->SetParent(Surface);
      e->SetBounds(i * 20, 0, 10, 10);
      Pump();
      elements.push_back(e);
    }
    return elements;
  }
  // Takes list positions, not numbers in order of creation; the two differ once an entry has moved
  // or gone. Clearing first makes the selection exactly AIndices.
  void Select(const std::vector<int>& AIndices) {
    for (int i = 0; i < Surface->CtrlList()->Count(); ++i) Surface->CtrlList()->Items(i)->SetSelected(false);
    for (int i : AIndices) Surface->CtrlList()->Items(i)->SetSelected(true);
  }
  std::vector<int> SelectedIndices() {
    std::vector<int> result;
    for (int i = 0; i < Surface->CtrlList()->Count(); ++i)
      if (Surface->CtrlList()->Items(i)->Selected()) result.push_back(i);
    return result;
  }
};

TEST_F(SurfaceModel, EmptyList) {
  EXPECT_EQ(Surface->CtrlList()->ItemIndex(), -1);
  EXPECT_EQ(Surface->CtrlList()->SelCount(), 0);
  Surface->DeleteCtrl(0);
  Surface->DeleteCtrl(-1);
  EXPECT_EQ(Surface->CtrlList()->Count(), 0);
}

TEST_F(SurfaceModel, NewElementBecomesTheOnlySelectedOneKeepingMousethrough) {
  auto elements = AddMany(2);
  // Gives both elements Mousethrough; the arrival of a third then takes their selection away but
  // leaves that flag set.
  Surface->SelectAllCtrls();
  auto* added = AddMany(1)[0];
  EXPECT_EQ(SelectedIndices(), std::vector<int>{2});
  EXPECT_EQ(Surface->CtrlList()->Last(), added);
  EXPECT_TRUE(elements[0]->Mousethrough());
  EXPECT_TRUE(elements[1]->Mousethrough());
}

TEST_F(SurfaceModel, ReRegistrationMovesTheEntryToTheEnd) {
  auto elements = AddMany(3);
  Select({0, 2});
  // Sends the registration message again for an element already listed. The list goes from 0, 1, 2
  // to 1, 2, 0 without growing, so the selected elements 2 and 0 are then found at positions 1 and
  // 2.
  PostMessage(Surface->Handle(), WM_ADDCTRL, reinterpret_cast<WPARAM>(elements[0]), 0);
  Pump();
  ASSERT_EQ(Surface->CtrlList()->Count(), 3);
  EXPECT_EQ(Surface->CtrlList()->Items(0), elements[1]);
  EXPECT_EQ(Surface->CtrlList()->Items(2), elements[0]);
  EXPECT_EQ(SelectedIndices(), (std::vector<int>{1, 2}));
  EXPECT_EQ(gDestroyed, 0);
}

TEST_F(SurfaceModel, RegistrationOfADestroyedElementIsIgnored) {
  auto* e = new TzoBaseDragResize(Form);
  e->SetParent(Surface);
  delete e;  // its registration is still queued
  Pump();
  EXPECT_EQ(Surface->CtrlList()->Count(), 0);
}

// Registrations queued before one pump list their elements in the order they were added, only
// the last one selected, whatever happened to the others meanwhile.
TEST_F(SurfaceModel, ABatchOfRegistrationsListsInOrderOfAdding) {
  struct Case {
    const char* Name;
    int Destroyed;    // index of the element destroyed before the pump, or -1
    int SentToBack;   // index of the element sent to the back before the pump, or -1
    std::vector<int> Listed;
  };
  const std::vector<Case> cases = {
      {"untouched", -1, -1, {0, 1, 2, 3, 4, 5}},
      {"one in the middle destroyed", 2, -1, {0, 1, 3, 4, 5}},
      {"the last destroyed", 5, -1, {0, 1, 2, 3, 4}},
      {"one sent to the back", -1, 3, {0, 1, 2, 3, 4, 5}},
  };
  AddMany(2);  // registered earlier, at the bottom
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    Pump();
    std::vector<TzoBaseDragResize*> batch;
    // No pump inside this loop, unlike AddMany: all six registrations must be waiting together.
    for (int i = 0; i < 6; ++i) {
      auto* e = new CountedElement(Form);
      e->SetParent(Surface);
      batch.push_back(e);
    }
    if (c.SentToBack >= 0) batch[static_cast<size_t>(c.SentToBack)]->SendToBack(nullptr);
    if (c.Destroyed >= 0) {
      // The registration of this element is still queued. Its slot is nulled because the old
      // pointer must not be used again; Listed skips that index.
      delete batch[static_cast<size_t>(c.Destroyed)];
      batch[static_cast<size_t>(c.Destroyed)] = nullptr;
    }
    Pump();
    std::vector<TzoBaseDragResize*> expected;
    for (int i : c.Listed) expected.push_back(batch[static_cast<size_t>(i)]);
    const std::vector<TzoBaseDragResize*> listed(Surface->CtrlList()->begin(), Surface->CtrlList()->end());
    EXPECT_EQ(listed, expected);
    // The last survivor is selected: position 5 for six elements, 4 when one was destroyed.
    EXPECT_EQ(SelectedIndices(), std::vector<int>{static_cast<int>(expected.size()) - 1});
  }
}

TEST_F(SurfaceModel, DeleteCtrl) {
  // Index -1 deletes the selected elements; another value names one position. Deleting anything
  // also selects the last element left: with 1 and 3 gone from five, elements 0, 2 and 4 remain
  // and position 2 is selected. Removing position 0 of four moves the selected element from 2 to
  // 1, and the last one, now at 2, joins it. Where nothing is deleted, the selection stays.
  struct Case { const char* Name; int Count; std::vector<int> Selected; int Index; int Remaining; std::vector<int> SelectedAfter; };
  const std::vector<Case> cases = {
      {"selected of five", 5, {1, 3}, -1, 3, {2}},
      {"none selected", 3, {}, -1, 3, {}},
      {"index = count", 3, {1}, 3, 3, {1}},
      {"index 0 of four", 4, {2}, 0, 3, {1, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Surface->DeleteAllCtrls();
    gDestroyed = 0;
    AddMany(c.Count);
    Select(c.Selected);
    Surface->DeleteCtrl(c.Index);
    EXPECT_EQ(Surface->CtrlList()->Count(), c.Remaining);
    // Read without a pump, so the elements must be gone when DeleteCtrl returns.
    EXPECT_EQ(gDestroyed, c.Count - c.Remaining);
    EXPECT_EQ(SelectedIndices(), c.SelectedAfter);
  }
}

TEST_F(SurfaceModel, ItemIndexAndSelCount) {
  AddMany(5);
  Select({2, 4});
  EXPECT_EQ(Surface->CtrlList()->ItemIndex(), 2);
  EXPECT_EQ(Surface->CtrlList()->SelCount(), 2);
  Select({0, 1, 2});
  Surface->CtrlList()->SetItemIndex(1);
  EXPECT_EQ(SelectedIndices(), std::vector<int>{1});
  // Both values lie outside 0 to 4 and are ignored, leaving position 1 selected.
  Surface->CtrlList()->SetItemIndex(5);
  Surface->CtrlList()->SetItemIndex(-1);
  EXPECT_EQ(SelectedIndices(), std::vector<int>{1});
}

TEST_F(SurfaceModel, SelectAllAndDeselectAll) {
  auto elements = AddMany(1);
  Surface->SelectAllCtrls();
  EXPECT_TRUE(elements[0]->Selected());
  EXPECT_TRUE(elements[0]->Mousethrough());
  Surface->DeSelectAllCtrls();
  EXPECT_FALSE(elements[0]->Selected());
  EXPECT_FALSE(elements[0]->Mousethrough());
}

TEST_F(SurfaceModel, PtInResizeCtrlIncludesBothEdges) {
  auto* e = AddElement(10, 10, 20, 20);
  struct Case { Integer X, Y; bool Inside; };
  // The element spans 10 to 10 + 20 = 30, and 30 itself still counts as inside; 9 and 31 are the
  // first values outside.
  for (const Case c : {Case{30, 30, true}, Case{10, 10, true}, Case{31, 30, false}, Case{9, 10, false}, Case{20, 31, false}})
    EXPECT_EQ(Surface->PtInResizeCtrl(c.X, c.Y, e), c.Inside) << c.X << "," << c.Y;
}

std::vector<int> gDestroyOrder;

class TaggedElement : public TzoBaseDragResize {
 public:
  TaggedElement(TComponent* AOwner, int ATag) : TzoBaseDragResize(AOwner), FTag(ATag) {}
  ~TaggedElement() override { gDestroyOrder.push_back(FTag); }

 private:
  int FTag;
};

// Emptying the surface destroys the elements in their listed order, oldest first, whatever their
// stacking, and leaves the surface's other children where they were.
TEST_F(SurfaceModel, DeleteAllCtrlsDestroysInListedOrder) {
  struct Case { const char* Name; std::vector<int> BroughtToFront; };
  const std::vector<Case> cases = {{"as placed", {}}, {"restacked", {0, 2}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* bystander = new TPanel(Form);
    bystander->SetParent(Surface);
    std::vector<TzoBaseDragResize*> elements;
    for (int i = 0; i < 4; ++i) {
      elements.push_back(new TaggedElement(Form, i));
      elements.back()->SetParent(Surface);
      elements.back()->SetBounds(i * 20, 0, 10, 10);
    }
    Pump();
    for (int i : c.BroughtToFront) elements[static_cast<size_t>(i)]->BringToFront();
    // Reads the expected order from the list itself after the restacking, translating each entry
    // to its tag.
    std::vector<int> expected;
    for (int i = 0; i < Surface->CtrlList()->Count(); ++i)
      for (size_t k = 0; k < elements.size(); ++k)
        if (Surface->CtrlList()->Items(i) == elements[k]) expected.push_back(static_cast<int>(k));
    gDestroyOrder.clear();
    Surface->DeleteAllCtrls();
    Pump();
    EXPECT_EQ(gDestroyOrder, expected);
    EXPECT_EQ(Surface->CtrlList()->Count(), 0);
    ASSERT_EQ(Surface->ControlCount(), 1);
    EXPECT_EQ(Surface->Controls(0), bystander);
    // Must go before the next case, which again expects exactly one child left.
    delete bystander;
  }
}

TEST_F(SurfaceModel, ElementOwnedByTheFormIsDestroyedOnceByTheList) {
  AddMany(3);
  delete Form;  // destroys the surface, whose list destroys the elements the form also owns
  Form = nullptr;
  // Three and no more: being owned by the form and held by the list must not destroy an element
  // twice.
  EXPECT_EQ(gDestroyed, 3);
}

TEST_F(SurfaceModel, ColourChangeSwitchesTheTextureOff) {
  Surface->SetBackImage(true);
  Surface->SetColor(clRed);
  EXPECT_FALSE(Surface->BackImage());
}

TEST_F(SurfaceModel, LastContainerPanelNeverNamesADestroyedSurface) {
  EXPECT_EQ(LastContainerPanel, Surface);
  // Made while a surface exists and cleared after it is gone, so Clear runs with
  // LastContainerPanel null.
  auto* list = new TzoCtrlList;
  delete Surface;
  Surface = nullptr;
  EXPECT_EQ(LastContainerPanel, nullptr);
  list->Clear();  // skips the zoom reset
  delete list;
}

class SurfaceTexture : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    ASSERT_FALSE(Temp.Path().empty()) << "no temporary folder";
    // The surface looks for its texture in the current directory, so the test moves into a folder
    // of its own.
    Temp.Enter();
  }
  void TearDown() override {
    Temp.Leave();
    HeadlessFixture::TearDown();
  }
  TTempDir Temp;
};

TEST_F(SurfaceTexture, MissingOrUnreadableTextureLeavesAnEmptyBitmap) {
  // Null stands for no file at all. The cast gives both items of the list one type, which the
  // loop's type deduction needs.
  for (const char* content : {static_cast<const char*>(nullptr), "not a bitmap"}) {
    std::filesystem::remove("backTexture_01.bmp");
    if (content) std::ofstream("backTexture_01.bmp") << content;
    auto* surface = new TzoContainerPanel(Form);
    EXPECT_TRUE(surface->BackBitmap()->Empty());
    EXPECT_FALSE(surface->BackImage());
    EXPECT_EQ(surface->BackImagePath(), Temp.File("backTexture_01.bmp"));
    delete surface;
  }
}

}  // namespace
