/*
 * Keeps one recovery file per process for a drawing with unsaved changes, and finds files left by
 * processes that have ended. Idle drives the writing: it starts a wait at the first unsaved
 * change, calls Write when the wait is over and Discard once nothing is unsaved. FWritten and
 * FRevision say which state the file holds, so an unchanged drawing is not written again.
 */
#include "Autosave.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <unistd.h>

#include "DocumentFile.h"
#include "SafeFile.h"

namespace zo::designer {

namespace fs = std::filesystem;

namespace {

// Path builds the name from these and CopyOwner takes it apart with them, so both follow a change
// here.
constexpr std::string_view Prefix = "autosave-", Suffix = ".json";

// The pid in "autosave-PID.json", or 0.
pid_t CopyOwner(std::string_view AName) {
  if (!AName.starts_with(Prefix) || !AName.ends_with(Suffix)) return 0;
  const std::string_view digits = AName.substr(Prefix.size(), AName.size() - Prefix.size() - Suffix.size());
  // Nine digits at most keep the number within a 32-bit pid: 999999999 fits, while ten digits
  // could overflow.
  if (digits.empty() || digits.size() > 9) return 0;
  pid_t pid = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return 0;
    // "412" grows as 4, 41, 412.
    pid = pid * 10 + (c - '0');
  }
  return pid;
}

}  // namespace

TAutosave::TAutosave(std::string AFolder) : FFolder(AFolder.empty() ? DefaultFolder() : std::move(AFolder)) {}

std::string TAutosave::DefaultFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative XDG_STATE_HOME is passed over in favour of HOME, since it would depend on the
  // working directory.
  if (state && *state == '/') return (fs::path(state) / "zo-designer").string();
  const char* home = std::getenv("HOME");
  return (fs::path(home && *home ? home : "/tmp") / ".local" / "state" / "zo-designer").string();
}

std::string TAutosave::Path() const {
  return (fs::path(FFolder) / (std::string(Prefix) + std::to_string(::getpid()) + std::string(Suffix))).string();
}

void TAutosave::Write(std::uint64_t ARevision, const TDrawing& ADrawing, const std::string& AFileName) {
  std::error_code error;
  fs::create_directories(FFolder, error);
  // Only the owner may enter the folder. Errors of this step and the one before are dropped; a
  // folder that cannot be used shows when the file is written.
  fs::permissions(FFolder, fs::perms::owner_all, error);
  WriteFileSafely(Path(), AutosaveToJson(ADrawing, AFileName));
  // Reached only after a successful write; an exception leaves the record of the previous copy as
  // it was.
  FWritten = true;
  FRevision = ARevision;
  FWaiting = false;
}

std::string TAutosave::Idle(bool AUnsaved, std::uint64_t ARevision, const TDrawing& ADrawing,
                            const std::string& AFileName) {
  if (!AUnsaved) {
    if (FWritten) Discard();
    FWaiting = false;
    return {};
  }
  if (FWritten && ARevision == FRevision) return {};
  const auto now = FClock();
  // The wait counts from the first change, not the latest: with edits at 0 and 20 seconds the copy
  // is due at 30, so steady drawing cannot put it off.
  if (!FWaiting) {
    FWaiting = true;
    FWaitingSince = now;
  }
  if (now - FWaitingSince < Interval) return {};
  try {
    Write(ARevision, ADrawing, AFileName);
    FLastError.clear();
  } catch (const EFileError& e) {
    FWaitingSince = now;  // tried again an interval later; said once
    const std::string text = "The autosave failed: " + std::string(e.what());
    // The same text is held back until a write succeeds, while a different failure is reported.
    if (text == FLastError) return {};
    FLastError = text;
    return text;
  }
  return {};
}

void TAutosave::Discard() {
  std::error_code error;
  fs::remove(Path(), error);
  FWritten = false;
  FWaiting = false;
}

std::string TAutosave::FindLeftOver() const {
  std::error_code error;
  RemoveStaleTemporaries(FFolder);
  std::string newest;
  fs::file_time_type newestTime{};
  for (fs::directory_iterator it(FFolder, error), end; !error && it != end; it.increment(error)) {
    const pid_t owner = CopyOwner(it->path().filename().native());
    if (owner == 0 || !ProcessIsGone(owner)) continue;
    std::error_code timeError;
    const auto time = it->last_write_time(timeError);
    // An empty name, not the starting time, marks that nothing was found yet, because real file
    // times may lie before that default value. A file whose time cannot be read is skipped.
    if (!timeError && (newest.empty() || time > newestTime)) {
      newest = it->path().string();
      newestTime = time;
    }
  }
  return newest;
}

}  // namespace zo::designer
