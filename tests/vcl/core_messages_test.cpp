#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/HeadlessFixture.h"
#include "support/OtherThread.h"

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
      Application->ProcessMessages();
    }
  };
  PostMessage(A->Handle(), WM_TEST, 1, 0);
  PostMessage(A->Handle(), WM_TEST, 2, 0);
  Pump();
  EXPECT_EQ(A->Got, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(B->Got, (std::vector<WPARAM>{3}));
}

// Where an exception from a handler goes: to the host's handler, to a message box under Run, or
// out of the host's own call of ProcessMessages. Whatever was queued after it is still dispatched.
TEST_F(Messages, ExceptionInAHandlerGoesWhereTheHostWantsIt) {
  enum class Host { Handler, Run, Call };
  for (const Host host : {Host::Handler, Host::Call, Host::Run}) {
    SCOPED_TRACE(static_cast<int>(host));
    A->Got.clear();
    std::vector<std::string> handled;
    if (host == Host::Handler)
      Application->OnException = [&](TObject* ASender, const std::exception& E) {
        EXPECT_EQ(ASender, Application);
        handled.push_back(E.what());
      };
    TForm* main = nullptr;
    A->OnTest = [&](WPARAM w) {
      if (w == 1) throw std::runtime_error("broken handler");
      if (main) main->Close();
    };
    PostMessage(A->Handle(), WM_TEST, 1, 0);
    PostMessage(A->Handle(), WM_TEST, 2, 0);
    switch (host) {
      case Host::Handler:
        Pump();
        EXPECT_EQ(handled, std::vector<std::string>{"broken handler"});
        break;
      case Host::Run:
        Application->CreateForm(main);
        Application->Run();
        delete main;
        ASSERT_EQ(Display->MessageBoxes().size(), 1u);
        EXPECT_EQ(Display->MessageBoxes()[0], Application->Title() + ": broken handler");
        break;
      case Host::Call:
        EXPECT_THROW(Pump(), std::runtime_error);
        EXPECT_EQ(A->Got, std::vector<WPARAM>{1});
        Pump();
        break;
    }
    EXPECT_EQ(A->Got, (std::vector<WPARAM>{1, 2}));
    if (host != Host::Run) {
      EXPECT_TRUE(Display->MessageBoxes().empty());
    }
    Application->OnException = nullptr;
  }
}

TEST_F(Messages, MessageBoxesAreTitledWithTheProgramsName) {
  EXPECT_EQ(Application->Title(), "test_vcl");
}

#ifndef NDEBUG
// A call from a worker thread names what it called instead of racing the message loop.
TEST_F(Messages, DebugBuildsRefuseCallsFromAnotherThread) {
  const std::vector<std::pair<std::string, std::function<void()>>> calls = {
      {"TApplication::ProcessMessages", [] { Application->ProcessMessages(); }},
      {"TApplication::PostMessage", [this] { PostMessage(A->Handle(), WM_TEST, 1, 0); }},
      {"TCustomForm::InvalidateFormRect", [this] { A->SetBounds(10, 10, 50, 50); }},
  };
  for (const auto& [name, call] : calls) {
    const std::string error = LogicErrorOnAnotherThread(call);
    EXPECT_EQ(error.rfind(name + " was called from a thread other than", 0), 0u) << error;
  }
  EXPECT_EQ(A->Left(), 0);
  EXPECT_EQ(Application->PendingMessages(), 0);
}
#endif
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

// An end-of-turn action's exception goes where a handler's goes; the actions after it still run.
TEST_F(Messages, AnExceptionInATurnEndActionGoesToTheHostAndTheOthersRun) {
  int ran = 0;
  std::vector<std::string> handled;
  for (const bool handler : {false, true}) {
    if (handler) Application->OnException = [&](TObject*, const std::exception& E) { handled.push_back(E.what()); };
    Application->QueueAtTurnEnd([] { throw std::runtime_error("broken action"); });
    Application->QueueAtTurnEnd([&] { ++ran; });
    if (!handler) {
      EXPECT_THROW(Pump(), std::runtime_error);
    }
    Pump();
  }
  Application->OnException = nullptr;
  EXPECT_EQ(ran, 2);
  EXPECT_EQ(handled, std::vector<std::string>{"broken action"});
  EXPECT_TRUE(Display->MessageBoxes().empty());
}

TEST_F(Messages, OnlyTheDirtyAreaIsRepainted) {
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
  ASSERT_FALSE(Display->LastPresented().empty());
  for (const TRect& r : Display->LastPresented()) {
    EXPECT_GE(r.Left, 200);
    EXPECT_GE(r.Top, 200);
  }
}

}  // namespace
