/*
 * Exercises the message queue, the actions run at the end of a turn, and repainting. Two receivers
 * record the test messages they get and count their paints, placed far apart so that a repaint of
 * one does not touch the other. Posting just queues; a pump delivers the messages, runs the
 * turn-end actions and paints what is dirty. Tests therefore compare the state before and after a
 * pump.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/HeadlessFixture.h"

using namespace zo;

namespace {

constexpr UINT WM_TEST = WM_APP + 1;

class Receiver : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  std::vector<WPARAM> Got;
  std::function<void(WPARAM)> OnTest;
  int Paints = 0;

  void Dispatch(TMessage& M) override {
    if (M.Msg == WM_TEST) {
      // Recorded before the handler runs, so a message whose handler throws or pumps again still
      // appears, and in order of arrival.
      Got.push_back(M.WParam);
      if (OnTest) OnTest(M.WParam);
      return;
    }
    TCustomControl::Dispatch(M);
  }

 protected:
  void Paint() override { ++Paints; }
};

class Messages : public HeadlessFixture {
 protected:
  void SetUp() override {
    HeadlessFixture::SetUp();
    A = new Receiver(Form);
    A->SetParent(Form);
    A->SetBounds(0, 0, 50, 50);
    B = new Receiver(Form);
    B->SetParent(Form);
    B->SetBounds(200, 200, 50, 50);
    // Finishes the first paint, so tests start with nothing dirty.
    Pump();
  }
  Receiver* A = nullptr;
  Receiver* B = nullptr;
};

TEST_F(Messages, PostedMessagesArriveInOrderAtProcessMessages) {
  ASSERT_TRUE(PostMessage(A->Handle(), WM_TEST, 1, 0));
  ASSERT_TRUE(PostMessage(A->Handle(), WM_TEST, 2, 0));
  EXPECT_TRUE(A->Got.empty());
  Pump();
  EXPECT_EQ(A->Got, (std::vector<WPARAM>{1, 2}));
}

TEST_F(Messages, MessageForADestroyedControlIsDropped) {
  // The handle is read while the control is alive, as it is needed again after the deletion.
  const HWND handle = A->Handle();
  PostMessage(handle, WM_TEST, 1, 0);
  delete A;
  Pump();  // nothing reaches the freed control
  EXPECT_FALSE(PostMessage(handle, WM_TEST, 2, 0));
}

TEST_F(Messages, ProcessMessagesInsideAHandlerDispatchesTheRest) {
  A->OnTest = [&](WPARAM w) {
    if (w == 1) {
      PostMessage(B->Handle(), WM_TEST, 3, 0);
      // The queue now holds 2 for A and 3 for B, and both are delivered before the handler of
      // message 1 returns.
      Application->ProcessMessages();
    }
  };
  PostMessage(A->Handle(), WM_TEST, 1, 0);
  PostMessage(A->Handle(), WM_TEST, 2, 0);
  Pump();
  EXPECT_EQ(A->Got, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(B->Got, (std::vector<WPARAM>{3}));
}

TEST_F(Messages, ExceptionInAHandlerIsShownAndTheLoopGoesOn) {
  A->OnTest = [](WPARAM w) {
    if (w == 1) throw std::runtime_error("broken handler");
  };
  PostMessage(A->Handle(), WM_TEST, 1, 0);
  PostMessage(A->Handle(), WM_TEST, 2, 0);
  Pump();
  EXPECT_EQ(A->Got, (std::vector<WPARAM>{1, 2}));
  ASSERT_EQ(Display->MessageBoxes().size(), 1u);
  EXPECT_NE(Display->MessageBoxes()[0].find("broken handler"), std::string::npos);
}

// The log of what ran, in order: posted messages as their number, end-of-turn actions as letters.
TEST_F(Messages, TurnEndActionsRunOnceAfterEverythingPendingAndNotInNestedPumps) {
  std::string log;
  A->OnTest = [&](WPARAM w) {
    log += std::to_string(w);
    if (w != 1) return;
    Application->QueueAtTurnEnd([&] {
      log += 'a';
      Application->QueueAtTurnEnd([&] { log += 'c'; });  // waits for the next turn
    });
    PostMessage(A->Handle(), WM_TEST, 3, 0);
    // Delivers 2 and 3, making the log "123", while the queued 'a' keeps waiting for the outer
    // pump. That pump then runs 'a' and 'b', and 'c' is left for the next one.
    Application->ProcessMessages();  // nested: runs no action
    Application->QueueAtTurnEnd([&] { log += 'b'; });
  };
  PostMessage(A->Handle(), WM_TEST, 1, 0);
  PostMessage(A->Handle(), WM_TEST, 2, 0);
  Pump();
  EXPECT_EQ(log, "123ab");
  Pump();
  EXPECT_EQ(log, "123abc");
  Pump();
  EXPECT_EQ(log, "123abc");
}

TEST_F(Messages, AnExceptionInATurnEndActionIsShownAndTheOthersRun) {
  int ran = 0;
  // The failing action is queued first, so the second one runs only if the exception is caught for
  // each action separately.
  Application->QueueAtTurnEnd([] { throw std::runtime_error("broken action"); });
  Application->QueueAtTurnEnd([&] { ++ran; });
  Pump();
  EXPECT_EQ(ran, 1);
  ASSERT_EQ(Display->MessageBoxes().size(), 1u);
  EXPECT_NE(Display->MessageBoxes()[0].find("broken action"), std::string::npos);
}

TEST_F(Messages, OnlyTheDirtyAreaIsRepainted) {
  // Both controls were painted during set-up, so the counters start again from zero.
  A->Paints = B->Paints = 0;
  A->Invalidate();
  Pump();
  EXPECT_EQ(A->Paints, 1);
  EXPECT_EQ(B->Paints, 0);
}

TEST_F(Messages, UnchangedBoundsInvalidateNothing) {
  ASSERT_FALSE(Form->HasDirty());
  A->SetBounds(0, 0, 50, 50);
  EXPECT_FALSE(Form->HasDirty());
  A->SetLeft(1);
  EXPECT_TRUE(Form->HasDirty());
}

TEST_F(Messages, PresentsOnlyWhatWasRepainted) {
  B->Invalidate();
  Pump();
  // Without this check the loop below would pass on an empty list.
  ASSERT_FALSE(Display->LastPresented().empty());
  for (const TRect& r : Display->LastPresented()) {
    // B's corner is at (200, 200), so a rectangle starting above or left of it would include area
    // that was not invalidated.
    EXPECT_GE(r.Left, 200);
    EXPECT_GE(r.Top, 200);
  }
}

}  // namespace
