// Choosing files: the file dialog with its places, and the recent files in the File menu.
#include <cstdlib>
#include <filesystem>

#include "DesignerForm.h"

namespace zo::designer {

void TDesignerForm::ChooseFile(TFileDialog::TMode AMode, const std::string& ATitle, const std::string& AInitial,
                               const std::string& AFilter, std::function<void(const std::string&)> AChosen) {
  namespace fs = std::filesystem;
  std::vector<TListEntry> places;
  auto place = [&](const std::string& ACaption, const std::string& AFolder) {
    std::error_code error;
    if (AFolder.empty() || !fs::is_directory(AFolder, error)) return;
    for (const TListEntry& p : places)
      if (p.Value == AFolder) return;
    places.push_back({ACaption, AFolder, true});
  };
  if (!FFileName.empty()) place("This drawing's folder", fs::absolute(FFileName).parent_path().string());
  std::error_code error;
  place("Working folder", fs::current_path(error).string());
  if (const char* home = std::getenv("HOME")) place("Home", home);
  for (const std::string& folder : FRecent.Folders()) place(fs::path(folder).filename().string() + " (recent)", folder);
  place("Computer", "/");
  // A bare name is offered in the drawing's folder.
  std::string initial = AInitial;
  if (!FFileName.empty() && fs::path(AInitial).is_relative())
    initial = (fs::absolute(FFileName).parent_path() / AInitial).string();
  FFileDialog->Execute(this, ATitle, AMode, initial, AFilter, places, std::move(AChosen));
}

void TDesignerForm::AddRecentItems(TPopupMenu& AFileMenu) {
  FRecent.Load();
  TMenuItem& items = AFileMenu.Items();
  // Before the last group (Quit).
  int at = items.Count();
  while (at > 0 && items.Items(at - 1)->Caption() != "-") --at;
  if (at == 0 || FRecent.Paths().empty()) return;
  int number = 0;
  for (const std::string& path : FRecent.Paths()) {
    auto* item = new TMenuItem(nullptr);
    ++number;
    item->SetCaption("&" + std::to_string(number) + "  " + std::filesystem::path(path).filename().string());
    // The folder, its end kept when it is long, so the menu fits the smallest window.
    constexpr std::size_t MaxFolderChars = 32;
    std::string folder = std::filesystem::path(path).parent_path().string();
    if (folder.size() > MaxFolderChars) {
      std::size_t from = folder.size() - MaxFolderChars + 3;
      while (from < folder.size() && (static_cast<unsigned char>(folder[from]) & 0xC0) == 0x80) ++from;  // a whole UTF-8 character
      folder = "..." + folder.substr(from);
    }
    item->SetShortCutText(folder);
    item->OnClick = [this, path](TObject*) { OpenAsking(path); };
    items.Insert(at - 1 + number, item);
  }
  auto* separator = new TMenuItem(nullptr);
  separator->SetCaption("-");
  items.Insert(at + number, separator);
}

}  // namespace zo::designer
