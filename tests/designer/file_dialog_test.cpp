// Choosing files: the file dialog by keyboard and mouse, recent files, and a dropped file.
#include <fstream>

#include "DesignerFixture.h"

namespace zo::designer {
namespace {

// Each test starts with b.json open in the fixture's folder, a second drawing in sub, an empty
// folder and a text file that is no drawing.
class FileDialog : public DesignerFixture {
 protected:
  void SetUp() override {
    // The base has to run first, because the folder and the form used below come from it.
    DesignerFixture::SetUp();
    std::filesystem::create_directories(Dir / "sub");
    std::filesystem::create_directories(Dir / "empty");
    Ctrl('1');
    ASSERT_TRUE(Form->SaveFile(PathOf("b.json")));
    ASSERT_TRUE(Form->SaveFile(PathOf("sub/a.json")));
    std::ofstream(PathOf("notes.txt")) << "not a drawing";
    // Saving b.json again makes it the current file and moves it to the front of the recent files,
    // ahead of sub/a.json.
    ASSERT_TRUE(Form->SaveFile(PathOf("b.json")));
  }
  TFileDialog& Dialog() { return *Form->FileDialog(); }
  // The captions come in the order of the list, and folders end with a slash, so a test checks
  // sorting and filter together.
  std::vector<std::string> Shown() {
    std::vector<std::string> names;
    for (const TListEntry& e : Dialog().Files()->Entries()) names.push_back(e.Caption);
    return names;
  }
  void Type(const std::string& AText) {
    Display->TypeText(AText);
    PumpWithIdle();
  }
};

TEST_F(FileDialog, OpensAFileByKeyboardThroughFoldersWithTheFilter) {
  Ctrl('O');
  ASSERT_TRUE(Dialog().IsOpen());
  EXPECT_EQ(Dialog().Folder(), Dir.string()) << "it starts in the drawing's folder";
  EXPECT_EQ(Dialog().PathEdit()->Text(), "b.json");
  EXPECT_EQ(Form->ActiveControl(), Dialog().PathEdit());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"empty/", "state/", "sub/", "b.json"})) << "folders first, *.json only";
  Key(VK_DOWN);  // from the path field into the list
  EXPECT_EQ(Form->ActiveControl(), Dialog().Files());
  // Three folders come before it and the index counts from 0, so b.json is entry 3.
  EXPECT_EQ(Dialog().Files()->ItemIndex(), 3) << "the file the field names is selected";
  Key(VK_HOME);
  Key(VK_DOWN);
  Key(VK_DOWN);  // sub/
  Key(VK_RETURN);
  EXPECT_EQ(Dialog().Folder(), (Dir / "sub").string());
  EXPECT_EQ(Shown(), std::vector<std::string>{"a.json"});
  Key(VK_BACK);  // up
  EXPECT_EQ(Dialog().Folder(), Dir.string());
  // Going up is itself a step in the history, so back returns to sub and not to a folder visited
  // earlier.
  Key(VK_LEFT, {false, false, true});  // back
  EXPECT_EQ(Dialog().Folder(), (Dir / "sub").string());
  // No arrow key is needed: the list already has its only file selected after going back.
  Key(VK_RETURN);  // the selected a.json
  EXPECT_FALSE(Dialog().IsOpen());
  EXPECT_EQ(Form->FileName(), PathOf("sub/a.json"));
  EXPECT_EQ(Form->ActiveControl(), Form->Surface()) << "the focus goes back";
}

TEST_F(FileDialog, ThePathFieldTakesNamesAndPathsAndSaysWhatIsWrong) {
  Ctrl('O');
  // The field opens with the current file's name, so it is emptied before typing.
  Dialog().PathEdit()->SetText("");
  Type("sub");
  Key(VK_RETURN);
  EXPECT_EQ(Dialog().Folder(), (Dir / "sub").string()) << "a folder opens";
  // The text goes straight into the field after the folder has opened, and the message below names
  // only this file, so nothing of "sub" may be left in front of it.
  Type("missing.json");
  Key(VK_RETURN);
  EXPECT_TRUE(Dialog().IsOpen());
  EXPECT_NE(Dialog().Problem().find("no file 'missing.json'"), std::string::npos) << Dialog().Problem();
  EXPECT_FALSE(Dialog().Navigate(PathOf("nowhere")));
  EXPECT_NE(Dialog().Problem().find("nowhere"), std::string::npos);
  EXPECT_EQ(Dialog().Folder(), (Dir / "sub").string()) << "it stays where it was";
  // The filter: every file with '*'.
  Dialog().FilterEdit()->SetText("*.TXT");
  // Going to the folder fills the list with the new filter. The pattern is in capitals and still
  // finds notes.txt, so case does not matter.
  Dialog().Navigate(Dir.string());
  // Folders stay in the list whatever the filter is, so the matching file is the last entry.
  EXPECT_EQ(Shown().back(), "notes.txt");
  Key(VK_ESCAPE);
  EXPECT_FALSE(Dialog().IsOpen());
  EXPECT_EQ(Form->FileName(), PathOf("b.json")) << "cancelled: nothing changed";
}

TEST_F(FileDialog, SaveAsAndExportAskForTheirFileThere) {
  CtrlShift('S');
  ASSERT_TRUE(Dialog().IsOpen());
  Dialog().PathEdit()->SetText("");
  // A full path typed into the field is taken as it is, even though the dialog shows another
  // folder.
  Type(PathOf("empty/c.json"));
  Key(VK_RETURN);
  EXPECT_EQ(Form->FileName(), PathOf("empty/c.json"));
  Ctrl('A');
  Ctrl('E');
  ASSERT_TRUE(Dialog().IsOpen());
  EXPECT_EQ(Dialog().PathEdit()->Text(), "selection.png");
  // The suggested name has no folder. It lands in empty because the save above made that the
  // drawing's folder.
  Key(VK_RETURN);
  EXPECT_TRUE(std::filesystem::exists(Dir / "empty" / "selection.png")) << "beside the drawing";
}

TEST_F(FileDialog, RecentFilesAreKeptAndOfferedInTheFileMenu) {
  // SetUp saved b.json twice, yet it appears once: saving it again moves the entry to the front.
  const std::vector<std::string> newestFirst = {PathOf("b.json"), PathOf("sub/a.json")};
  EXPECT_EQ(Form->RecentFiles().Paths(), newestFirst);
  // A fresh object has only the stored list to read, so this shows that the list has been written
  // already and not just kept in memory.
  EXPECT_EQ(TRecentFiles().Paths(), newestFirst) << "another designer reads the same list";
  Key('F', {false, false, true});
  TMenuItem& file = Form->MenuBar()->Menus(0)->Items();
  std::vector<std::string> shown;
  // The recent files are found by the digit that is their menu key, wherever they stand among the
  // other items of the menu.
  for (int i = 0; i < file.Count(); ++i)
    if (file.Items(i)->Caption().rfind("&1", 0) == 0 || file.Items(i)->Caption().rfind("&2", 0) == 0)
      shown.push_back(DisplayedCaption(file.Items(i)->Caption()));
  EXPECT_EQ(shown, (std::vector<std::string>{"1  b.json", "2  a.json"}));
  // The menu is still open, and the digit chooses its entry, so this opens the older file.
  Key('2');
  EXPECT_EQ(Form->FileName(), PathOf("sub/a.json"));
  // A damaged list reads as what it still holds; it never grows past its size.
  std::ofstream(Dir / "state" / "zo-designer" / "recent-files") << "relative/x.json\n\n" << PathOf("b.json") << "\n";
  TRecentFiles damaged;
  // The relative path and the empty line are dropped, and the one full path remains.
  EXPECT_EQ(damaged.Paths(), std::vector<std::string>{PathOf("b.json")});
  for (int i = 0; i < 20; ++i) damaged.Add(PathOf("n" + std::to_string(i) + ".json"));
  EXPECT_EQ(damaged.Paths().size(), TRecentFiles::MaxCount);
  // After twenty additions the oldest entries have fallen out, and the last one added is in front.
  EXPECT_EQ(damaged.Paths().front(), PathOf("n19.json"));
}

TEST_F(FileDialog, ADroppedFileOpensAfterTheQuestionAboutUnsavedChanges) {
  // Nothing is unsaved at this point, so the file opens without a question.
  Display->DropFile(PathOf("sub/a.json"));
  PumpWithIdle();
  EXPECT_EQ(Form->FileName(), PathOf("sub/a.json"));
  Key(VK_DELETE);  // the line: now unsaved
  Display->DropFile(PathOf("b.json"));
  PumpWithIdle();
  // The dropped file has to wait for the answer: the question opens first, and discarding the
  // changes then lets b.json open.
  ASSERT_TRUE(Form->PromptOpen());
  EXPECT_NE(Form->Message().find("Save the changes first?"), std::string::npos);
  ClickControl(Form->PromptDiscardButton());
  EXPECT_EQ(Form->FileName(), PathOf("b.json"));
  Display->DropFile(PathOf("notes.txt"));
  PumpWithIdle();
  // The current file keeps its name after a failed opening, and the message names the file that
  // was refused.
  EXPECT_EQ(Form->FileName(), PathOf("b.json")) << "a file that is no drawing is refused";
  EXPECT_NE(Form->Message().find("notes.txt"), std::string::npos) << Form->Message();
}

}  // namespace
}  // namespace zo::designer
