#pragma once
// The drawings opened or saved last, newest first, kept in the user's state folder.
#include <string>
#include <vector>

namespace zo::designer {

class TRecentFiles {
 public:
  static constexpr std::size_t MaxCount = 8;

  // An empty path means recent-files in the autosave's state folder.
  explicit TRecentFiles(std::string AStorePath = {});
  const std::vector<std::string>& Paths() const { return FPaths; }
  // Reads the list again; an unreadable or missing store gives an empty list.
  void Load();
  // Puts APath (made absolute) first and writes the store; false when it could not be written.
  bool Add(const std::string& APath);
  // The folders of the recent files, newest first, each once.
  std::vector<std::string> Folders() const;

 private:
  std::string FStorePath;
  std::vector<std::string> FPaths;
};

}  // namespace zo::designer
