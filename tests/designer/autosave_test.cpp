// The autosave: written once a change has waited its interval, removed by a clean save or a
// discard, offered back by the next start, and whole whenever its writer is killed.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "DesignerFixture.h"
#include "DocumentFile.h"
#include "SafeFile.h"

namespace zo::designer {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class Autosaves : public DesignerFixture {
 protected:
  void SetUp() override {
    DesignerFixture::SetUp();
    Form->Autosave().SetClock([this] { return Clock; });
  }
  void Wait(std::chrono::seconds ASeconds) {
    Clock += ASeconds;
    PumpWithIdle();
  }
  std::string Copy() const { return Form->Autosave().Path(); }
  // A pid that has ended: a child that exits at once.
  static pid_t GonePid() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
  }
  std::chrono::steady_clock::time_point Clock{};
};

TEST_F(Autosaves, ACopyIsWrittenAfterTheIntervalAndGoesWithASaveOrADiscard) {
  EXPECT_EQ(Form->Autosave().Folder(), (Dir / "state" / "zo-designer").string());
  Ctrl('1');
  Wait(29s);
  EXPECT_FALSE(fs::exists(Copy()));
  Wait(1s);
  ASSERT_TRUE(fs::exists(Copy()));
  const TDocumentContent copy = LoadDocument(Copy());
  EXPECT_TRUE(copy.Autosaved);
  EXPECT_EQ(copy.AutosaveOf, "");
  EXPECT_EQ(copy.Drawing, Form->Document());
  // Unchanged: not written again; changed: again after an interval.
  fs::remove(Copy());
  Wait(60s);
  EXPECT_FALSE(fs::exists(Copy()));
  Ctrl('1');
  Wait(31s);
  EXPECT_EQ(LoadDocument(Copy()).Drawing.Lines.size(), 2u);
  // A clean save removes it.
  ASSERT_TRUE(Form->SaveFile(PathOf("a.json")));
  EXPECT_FALSE(fs::exists(Copy()));
  // So does a discard.
  Ctrl('1');
  Wait(30s);
  ASSERT_EQ(LoadDocument(Copy()).AutosaveOf, PathOf("a.json"));
  Ctrl('N');
  ClickControl(Form->PromptDiscardButton());
  EXPECT_FALSE(fs::exists(Copy()));
}

TEST_F(Autosaves, TheNextStartOffersTheCopyOfADesignerThatIsGone) {
  EXPECT_FALSE(Form->OfferRecovery());
  Ctrl('1');
  Ctrl('1');
  ASSERT_TRUE(Form->AutosaveNow());
  const TDrawing unsaved = Form->Document();
  // As if this designer had been killed: its copy now carries a pid that has ended.
  const fs::path left = fs::path(Copy()).parent_path() / ("autosave-" + std::to_string(GonePid()) + ".json");
  fs::rename(Copy(), left);
  std::ofstream(fs::path(Copy()).parent_path() / ".autosave-1.json.zo-save-1-XXXXXX") << "partial";  // alive: kept
  Form->NewDocument();
  for (const char* answer : {"discard", "restore"}) {
    SCOPED_TRACE(answer);
    if (std::string(answer) == "discard") fs::copy_file(left, PathOf("spare.json"));
    ASSERT_TRUE(Form->OfferRecovery());
    EXPECT_NE(Form->Message().find("unsaved changes to an untitled drawing"), std::string::npos) << Form->Message();
    ClickControl(std::string(answer) == "discard" ? Form->PromptDiscardButton() : Form->PromptOkButton());
    EXPECT_FALSE(fs::exists(left));
    if (std::string(answer) == "discard") {
      EXPECT_TRUE(Now().Lines.empty());
      fs::rename(PathOf("spare.json"), left);
    }
  }
  EXPECT_EQ(Now().Lines, unsaved.Lines);
  EXPECT_TRUE(Form->Modified());
  EXPECT_EQ(LoadDocument(Copy()).Drawing.Lines, unsaved.Lines);  // its own copy took over
  EXPECT_FALSE(Form->OfferRecovery());
}

// Saves and autosaves killed at random points, many times: the document and the copy are
// always whole, and the next save leaves no temporary file. ZO_KILL_ROUNDS sets how many.
TEST_F(Autosaves, KilledSavesLeaveWholeFilesAndNoTemporaries) {
  const char* rounds = std::getenv("ZO_KILL_ROUNDS");
  const int count = rounds && *rounds ? std::atoi(rounds) : 40;
  TDrawing big;
  big.Lines.resize(300);
  for (std::size_t i = 0; i < big.Lines.size(); ++i) big.Lines[i].Left = static_cast<Integer>(i);
  const std::string document = PathOf("doc.json");
  TAutosave autosave((Dir / "state").string());
  SaveDrawing(document, TDrawing{});
  autosave.Write(1, TDrawing{}, document);
  const std::string copy = autosave.Path();  // the children write the parent's copy
  // Made once: the kills should land in the writing, which is what could leave a trace.
  const std::string text = DrawingToJson(big), copyText = AutosaveToJson(big, document);
  int interrupted = 0;
  std::mt19937 random(static_cast<unsigned>(::testing::UnitTest::GetInstance()->random_seed()));
  for (int round = 0; round < count; ++round) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) {
        WriteFileSafely(document, text);
        WriteFileSafely(copy, copyText);
      }
    }
    ::usleep(std::uniform_int_distribution<unsigned>(0, 20000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    SCOPED_TRACE("round " + std::to_string(round));
    const std::size_t lines = LoadDrawing(document).Lines.size();
    EXPECT_TRUE(lines == 0 || lines == big.Lines.size());
    EXPECT_TRUE(LoadDocument(copy).Autosaved);
    for (const fs::path& folder : {Dir, Dir / "state"})
      for (const auto& entry : fs::directory_iterator(folder))
        interrupted += IsSafeFileTemporary(entry.path().filename().string());
  }
  // How many kills landed inside a write (not checked: it depends on the machine).
  RecordProperty("TemporariesLeftByKills", interrupted);
  SaveDrawing(document, big);
  autosave.Write(2, big, document);
  for (const fs::path& folder : {Dir, Dir / "state"})
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_FALSE(IsSafeFileTemporary(entry.path().filename().string())) << entry.path();
}

}  // namespace
}  // namespace zo::designer
