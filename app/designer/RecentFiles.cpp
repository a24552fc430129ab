/*
 * Keeps a short list of absolute paths, newest first, in a text file with one path a line. Load
 * replaces the list in memory with what the store holds; Add loads again, moves its path to the
 * front and writes the whole store anew. Paths and Folders answer from memory alone.
 */
#include "RecentFiles.h"

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "Autosave.h"
#include "SafeFile.h"

namespace zo::designer {

namespace {

constexpr std::size_t MaxStoreBytes = 64 * 1024;

}  // namespace

TRecentFiles::TRecentFiles(std::string AStorePath) : FStorePath(std::move(AStorePath)) {
  if (FStorePath.empty()) FStorePath = (std::filesystem::path(TAutosave::DefaultFolder()) / "recent-files").string();
  Load();
}

void TRecentFiles::Load() {
  FPaths.clear();
  std::string text;
  try {
    text = ReadFileBounded(FStorePath, MaxStoreBytes);
  } catch (const EFileError&) {
    return;
  }
  std::istringstream lines(text);
  // Relative, blank and repeated lines are skipped without using up a place. The first of two
  // equal lines wins, which is the newer.
  for (std::string line; std::getline(lines, line) && FPaths.size() < MaxCount;)
    if (!line.empty() && line[0] == '/' && std::find(FPaths.begin(), FPaths.end(), line) == FPaths.end())
      FPaths.push_back(line);
}

bool TRecentFiles::Add(const std::string& APath) {
  namespace fs = std::filesystem;
  std::error_code error;
  const std::string path = fs::absolute(APath, error).lexically_normal().string();
  // A path with a line break would come back as two lines.
  if (error || path.find('\n') != std::string::npos) return false;
  Load();  // another designer may have added some meanwhile
  // Removing before inserting moves a known path: a, b, c with c added becomes c, a, b.
  std::erase(FPaths, path);
  FPaths.insert(FPaths.begin(), path);
  if (FPaths.size() > MaxCount) FPaths.resize(MaxCount);
  std::string text;
  for (const std::string& p : FPaths) text += p + "\n";
  fs::create_directories(fs::path(FStorePath).parent_path(), error);
  try {
    WriteFileSafely(FStorePath, text);
  } catch (const EFileError&) {
    // The list in memory keeps the new path until the next Load.
    return false;
  }
  return true;
}

std::vector<std::string> TRecentFiles::Folders() const {
  std::vector<std::string> folders;
  for (const std::string& p : FPaths) {
    const std::string folder = std::filesystem::path(p).parent_path().string();
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  return folders;
}

}  // namespace zo::designer
