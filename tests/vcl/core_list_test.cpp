/*
 * Checks the typed list's change notifications, item order and index errors. A recording subclass
 * logs every notification together with the count at that moment, which shows whether the list had
 * already changed when it was told. Tests compare the whole log, so order and missing or extra
 * notifications matter as well.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <zo/vcl/Classes.h>

using namespace zo;

namespace {

struct Recorded {
  int Item;
  TCollectionNotification Action;
  int CountDuringNotify;
  bool operator==(const Recorded&) const = default;
};

class RecordingList : public TList<int> {
 public:
  // Empties the list while this class still exists. In the base destructor a virtual call no
  // longer reaches this Notify, and Log would already be gone.
  ~RecordingList() override { SetCapacity(0); }
  std::vector<Recorded> Log;

 protected:
  void Notify(const int& AItem, TCollectionNotification AAction) override {
    TList<int>::Notify(AItem, AAction);
    Log.push_back({AItem, AAction, Count()});
  }
};

TEST(TypedList, NotificationsComeAfterTheChange) {
  RecordingList list;
  list.Add(10);
  list.Add(20);
  list.Add(30);
  list.Delete(1);
  EXPECT_EQ(list.Extract(30), 30);
  // Extracting an absent item returns the default value, 0 for int, and adds nothing to the log.
  EXPECT_EQ(list.Extract(99), 0);
  EXPECT_EQ(list.Log, (std::vector<Recorded>{{10, cnAdded, 1}, {20, cnAdded, 2}, {30, cnAdded, 3},
                                             {20, cnRemoved, 2}, {30, cnExtracted, 1}}));
}

TEST(TypedList, ExtractTakesTheLowestIndex) {
  RecordingList list;
  for (int v : {5, 6, 5}) list.Add(v);
  list.Extract(5);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], 6);
  EXPECT_EQ(list[1], 5);
}

TEST(TypedList, ShrinkingNotifiesEachFormerItemInAscendingOrder) {
  RecordingList list;
  for (int v : {1, 2, 3}) list.Add(v);
  list.Log.clear();
  list.SetCount(0);
  // The count is already 0 at the first notification, so the items are removed together and
  // reported afterwards.
  EXPECT_EQ(list.Log, (std::vector<Recorded>{{1, cnRemoved, 0}, {2, cnRemoved, 0}, {3, cnRemoved, 0}}));
}

TEST(TypedList, DestructionNotifiesRemainingItems) {
  std::vector<Recorded> log;
  {
    auto* list = new RecordingList;
    list->Add(7);
    list->Add(8);
    list->Log.clear();
    // The list's own Log dies with it, so the handler copies to a local one. The 0 is a fixed
    // filler and not a measured count.
    list->OnNotify = [&](TObject*, const int& item, TCollectionNotification action) { log.push_back({item, action, 0}); };
    delete list;
  }
  EXPECT_EQ(log, (std::vector<Recorded>{{7, cnRemoved, 0}, {8, cnRemoved, 0}}));
}

TEST(TypedList, MoveShiftsTheItemsBetween) {
  TList<int> list;
  for (int v : {0, 1, 2, 3}) list.Add(v);
  list.Move(0, 3);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 2, 3, 0}));
  // The target is the item's final index: 0 goes from index 3 to 1, and 2 and 3 each shift up by
  // one.
  list.Move(3, 1);
  EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{1, 0, 2, 3}));
  list.Move(2, 2);
  EXPECT_EQ(list.IndexOf(2), 2);
  EXPECT_EQ(list.IndexOf(42), -1);
}

TEST(TypedList, BadIndicesRaiseWithIndexAndCount) {
  TList<int> list;
  list.Add(1);
  list.Add(2);
  struct Case { const char* Name; std::function<void()> Call; };
  // With two items the valid indices are 0 and 1, so an index equal to the count must fail too,
  // also as the target of a move.
  const std::vector<Case> cases = {
      {"Items(2)", [&] { (void)list.Items(2); }},
      {"Items(-1)", [&] { (void)list.Items(-1); }},
      {"Delete(5)", [&] { list.Delete(5); }},
      {"Move(0, 2)", [&] { list.Move(0, 2); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      c.Call();
      ADD_FAILURE() << "no exception";
    } catch (const EArgumentOutOfRangeException& e) {
      EXPECT_THAT(e.what(), ::testing::HasSubstr("count 2"));
    }
  }
  EXPECT_EQ(list.Count(), 2);
}

}  // namespace
