// Saves that lose nothing: questions before unsaved work or another file goes, links, modes,
// folders, FIFOs, a full disk, and the temporary files a killed save leaves.
#include <algorithm>
#include <cerrno>
#include <functional>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "DesignerFixture.h"
#include "DocumentFile.h"
#include "SafeFile.h"

namespace zo::designer {
namespace {

namespace fs = std::filesystem;

class CarefulSaves : public DesignerFixture {
 protected:
  // A file that cannot be opened reads as an empty string, just like an empty one, so callers
  // compare with text that is not empty.
  static std::string Read(const fs::path& APath) {
    std::ifstream in(APath, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // stat follows links, so this is the mode of the target. The mask keeps the permission, set-id
  // and sticky bits and drops the file type; 0 stands for a failed stat.
  static mode_t ModeOf(const fs::path& APath) {
    struct stat info {};
    return ::stat(APath.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
  }
  // Hidden names are included, so a leftover temporary shows up. The autosave folder is skipped,
  // and the names are sorted because a directory is read in no fixed order.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(Dir))
      if (entry.path().filename() != "state") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Both parts are needed, since Message also carries errors that ask nothing.
  bool Asked(const char* AText) const { return Form->PromptOpen() && Form->Message().find(AText) != std::string::npos; }
};

TEST_F(CarefulSaves, OpenNewAndCloseAskBeforeUnsavedWorkGoes) {
  // Gives the dropped-file row a real drawing to open.
  ASSERT_TRUE(Form->SaveFile(PathOf("other.json")));
  struct Row {
    const char* What;
    std::function<void()> Start;
  };
  const Row rows[] = {
      {"open", [&] { Ctrl('O'); }},
      {"new", [&] { Ctrl('N'); }},
      {"close", [&] { Form->Close(); }},
      {"a dropped file", [&] { Form->OpenAsking(PathOf("other.json")); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    // Each row starts untitled, so the save has to take its name from the prompt.
    Form->NewDocument();
    Ctrl('1');
    const TDrawing unsaved = Now();
    row.Start();
    ASSERT_TRUE(Asked("Save the changes first?")) << Form->Message();
    ClickControl(Form->PromptCancelButton());
    EXPECT_EQ(Now(), unsaved);
    EXPECT_TRUE(Form->WindowShown());
    EXPECT_TRUE(Form->Modified());
    // Saved under the name the question offers, then the command goes on.
    row.Start();
    ASSERT_TRUE(Asked("Save the changes first?"));
    Form->PromptEdit()->SetText(PathOf(std::string("kept-") + row.What + ".json"));
    ClickControl(Form->PromptOkButton());
    // Read back from the disk, because the command that went on may already have emptied the form.
    EXPECT_EQ(DrawingFromJson(Read(PathOf(std::string("kept-") + row.What + ".json"))).Lines, unsaved.Lines);
    EXPECT_FALSE(Form->Modified());
    // The close row really closes the window, and the rows after it need it shown.
    if (!Form->WindowShown()) Form->Show();
    // Dismisses a prompt the command may have gone on to, so that it cannot swallow the next row's
    // keys.
    Key(VK_ESCAPE);
  }
  // Discard goes on without saving.
  Form->NewDocument();
  Ctrl('1');
  Ctrl('N');
  ClickControl(Form->PromptDiscardButton());
  EXPECT_TRUE(Now().Lines.empty());
  EXPECT_FALSE(Form->PromptOpen());
}

TEST_F(CarefulSaves, SaveAsAsksBeforeReplacingAnotherFile) {
  // The unnamed stream closes at the end of the statement, so the text is on the disk before the
  // form looks at the file.
  std::ofstream(PathOf("theirs.json")) << "precious";
  Ctrl('1');
  CtrlShift('S');
  Form->PromptEdit()->SetText(PathOf("theirs.json"));
  Key(VK_RETURN);
  ASSERT_TRUE(Asked("exists already. Replace it?")) << Form->Message();
  ClickControl(Form->PromptCancelButton());
  EXPECT_EQ(Read(PathOf("theirs.json")), "precious");
  EXPECT_TRUE(Form->Modified());
  CtrlShift('S');
  Form->PromptEdit()->SetText(PathOf("theirs.json"));
  Key(VK_RETURN);
  ClickControl(Form->PromptOkButton());
  // Ends the test here if a question is still open, as the keys below would answer it.
  ASSERT_FALSE(Form->PromptOpen()) << Form->Message();
  EXPECT_EQ(DrawingFromJson(Read(PathOf("theirs.json"))).Lines.size(), 1u);
  EXPECT_EQ(Form->FileName(), PathOf("theirs.json"));
  // Its own file is no other file: saved without a question.
  Key(VK_RIGHT);
  CtrlShift('S');
  Key(VK_RETURN);
  EXPECT_FALSE(Form->PromptOpen());
  EXPECT_FALSE(Form->Modified());
}

TEST_F(CarefulSaves, ALinkIsWrittenThroughAndModeAndNewFileModeAreKept) {
  fs::create_directory(Dir / "real");
  std::ofstream(Dir / "real" / "doc.json") << "old";
  ::chmod((Dir / "real" / "doc.json").c_str(), 0600);
  // Someone else's file keeps its owner where the system allows it to be given (to root).
  const bool chowned = ::geteuid() == 0 && ::chown((Dir / "real" / "doc.json").c_str(), 4321, 4321) == 0;
  // The target is relative, so it must be resolved from the link's folder and not from the working
  // directory.
  fs::create_symlink("real/doc.json", Dir / "link.json");
  Ctrl('1');
  ASSERT_TRUE(Form->SaveFile(PathOf("link.json"))) << Form->Message();
  // Renaming a new file onto the link's own path would have replaced the link and left the real
  // file old.
  EXPECT_TRUE(fs::is_symlink(Dir / "link.json"));
  EXPECT_EQ(DrawingFromJson(Read(Dir / "real" / "doc.json")).Lines.size(), 1u);
  EXPECT_EQ(ModeOf(Dir / "real" / "doc.json"), 0600u);
  struct stat info {};
  ASSERT_EQ(::stat((Dir / "real" / "doc.json").c_str(), &info), 0);
  // Only root can give a file away, so in other runs the owner goes unchecked.
  if (chowned) {
    EXPECT_EQ(info.st_uid, 4321u);
  }
  EXPECT_EQ(fs::directory_iterator(Dir / "real")->path().filename(), "doc.json");  // nothing beside it
  // New files, drawings and pictures alike, get what the umask leaves.
  const mode_t old = ::umask(022);
  // EXPECT and not ASSERT: leaving the test here would keep the changed umask for the whole
  // process. With 022 a new file gets 0666 less 022, which is 0644.
  EXPECT_TRUE(Form->SaveFile(PathOf("new.json")));
  EXPECT_TRUE(Form->ExportSelection(PathOf("new.png"))) << Form->Message();
  ::umask(old);
  EXPECT_EQ(ModeOf(PathOf("new.json")), 0644u);
  EXPECT_EQ(ModeOf(PathOf("new.png")), 0644u);
}

TEST_F(CarefulSaves, FailuresNameTheFileAndTheSystemsReason) {
  fs::create_directory(PathOf("folder.json"));
  // A plain open of a FIFO for reading waits until a writer comes, so the FIFO has to be
  // recognised without such a wait or the test would hang.
  ASSERT_EQ(::mkfifo(PathOf("fifo.json").c_str(), 0600), 0);
  Ctrl('1');
  const TDrawing unsaved = Now();
  struct Row {
    const char* What;
    std::function<bool()> Run;
    std::string Message;
  };
  const Row rows[] = {
      {"save over a folder", [&] { return Form->SaveFile(PathOf("folder.json")); },
       "cannot save to '" + PathOf("folder.json") + "': Is a directory"},
      {"save into a missing folder", [&] { return Form->SaveFile(PathOf("none/a.json")); },
       "cannot save to '" + PathOf("none/a.json") + "': No such file or directory"},
      {"open a folder", [&] { return Form->OpenFile(PathOf("folder.json")); },
       "cannot open '" + PathOf("folder.json") + "': Is a directory"},
      {"open a FIFO", [&] { return Form->OpenFile(PathOf("fifo.json")); },
       "cannot open '" + PathOf("fifo.json") + "': it is not a regular file"},
      {"save over a FIFO", [&] { return Form->SaveFile(PathOf("fifo.json")); },
       "cannot save to '" + PathOf("fifo.json") + "': it is not a regular file"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.What);
    EXPECT_FALSE(row.Run());
    EXPECT_NE(Form->Message().find(row.Message), std::string::npos) << Form->Message();
    // A failed open must not clear the drawing, and a failed save must not mark it as saved.
    EXPECT_EQ(Now(), unsaved);
    EXPECT_TRUE(Form->Modified());
    Key(VK_ESCAPE);
  }
  // Neither a temporary nor the missing folder "none" has been created along the way.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"fifo.json", "folder.json"}));
}

TEST_F(CarefulSaves, AFullDiskLeavesTheOldFileAndSaysSo) {
  Ctrl('1');
  ASSERT_TRUE(Form->SaveFile(PathOf("a.json")));
  const std::string old = Read(PathOf("a.json"));
  ASSERT_TRUE(Form->ExportSelection(PathOf("a.png")));
  const std::string oldPicture = Read(PathOf("a.png"));
  // Moves the line, so that a save that did get through would differ from the old file.
  Key(VK_RIGHT);
  // Half of it goes, then the disk is full.
  const TWriteCall previous = SetWriteCall([](int AFd, const void* AData, std::size_t ASize) -> ssize_t {
    // Calls alternate: a 1000-byte write stores 500 bytes and reports 500, and the call after it
    // fails with ENOSPC. The flag is static so that it lasts from call to call.
    static bool full = false;
    full = !full;
    if (full && ASize > 1) return ::write(AFd, AData, ASize / 2);
    errno = ENOSPC;
    return -1;
  });
  EXPECT_FALSE(Form->SaveFile(PathOf("a.json")));
  // Copied now, because the export below sets a message of its own.
  const std::string saveMessage = Form->Message();
  Key(VK_ESCAPE);
  EXPECT_FALSE(Form->ExportSelection(PathOf("a.png")));
  const std::string exportMessage = Form->Message();
  // The real call returns before the results are compared. Nothing above it may end the test
  // early, or later tests would meet the full disk.
  SetWriteCall(previous);
  EXPECT_NE(saveMessage.find("cannot save to '" + PathOf("a.json") + "': No space left on device"), std::string::npos)
      << saveMessage;
  EXPECT_NE(exportMessage.find("Cannot export to '" + PathOf("a.png") + "': No space left on device"),
            std::string::npos)
      << exportMessage;
  EXPECT_EQ(Read(PathOf("a.json")), old);
  EXPECT_EQ(Read(PathOf("a.png")), oldPicture);
  // The half-written temporaries are gone as well.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a.json", "a.png"}));
}

TEST_F(CarefulSaves, TemporariesOfAGoneSaveAreRemovedByTheNextSave) {
  // A pid that has ended: a child that exits at once.
  const pid_t child = ::fork();
  // _exit skips the exit handlers and buffered output the child inherited from the test process.
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // Until it is waited for, an ended child still holds its pid and would pass for a running
  // process.
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  // The owner's pid is part of the name, which is how a later save tells an abandoned temporary
  // from one in use.
  const std::string gone = ".a.json.zo-save-" + std::to_string(child) + "-Ab12Cd";
  const std::string alive = ".a.json.zo-save-1-Ab12Cd";  // init is running: its save may be under way
  // The third name has neither the marker nor a pid, so it may belong to another program and has
  // to stay.
  for (const std::string& name : {gone, alive, std::string(".a.json.XYZ123")}) std::ofstream(Dir / name) << "partial";
  EXPECT_TRUE(IsSafeFileTemporary(gone));
  EXPECT_FALSE(IsSafeFileTemporary("a.json"));
  Ctrl('1');
  ASSERT_TRUE(Form->SaveFile(PathOf("a.json")));
  EXPECT_EQ(Entries(), (std::vector<std::string>{".a.json.XYZ123", alive, "a.json"}));
}

TEST_F(CarefulSaves, MessageBoxesCarryTheDesignersName) {
  EXPECT_EQ(Application->Title(), "zo-designer");
  // A number too large for a double, named on the command line or opened: refused, nothing thrown.
  TDrawing d;
  d.Lines.resize(1);
  std::string text = DrawingToJson(d);
  // The pattern is nine characters long, which is the count replaced. A default line has left 0;
  // were the pattern not found, replace would throw. 1e400 is beyond the largest double, about
  // 1.8e308.
  text.replace(text.find("\"left\": 0"), 9, "\"left\": 1e400");
  std::ofstream(PathOf("big.json")) << text;
  EXPECT_FALSE(Form->OpenFile(PathOf("big.json")));
  EXPECT_NE(Form->Message().find("a number out of range"), std::string::npos) << Form->Message();
  // The refusal is reported in the form's own message and not in a box.
  EXPECT_TRUE(Display->MessageBoxes().empty());
}

}  // namespace
}  // namespace zo::designer
