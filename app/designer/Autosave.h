#pragma once
// The recovery copy of an unsaved drawing: written now and then into the user's state folder
// ($XDG_STATE_HOME/zo-designer, ~/.local/state/zo-designer by default), safely like a save, as
// autosave-PID.json. A copy whose designer is gone is what the next start offers back.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "Drawing.h"

namespace zo::designer {

class TAutosave {
 public:
  using TClock = std::function<std::chrono::steady_clock::time_point()>;
  static constexpr std::chrono::seconds Interval{30};

  // An empty folder means the default one, read from the environment.
  explicit TAutosave(std::string AFolder = {});
  static std::string DefaultFolder();

  const std::string& Folder() const { return FFolder; }
  // This designer's recovery copy.
  std::string Path() const;
  void SetClock(TClock AClock) { FClock = std::move(AClock); }

  // Called when the loop is idle with the drawing's revision: writes the copy once a changed
  // drawing has waited Interval, removes it when nothing is unsaved. Returns an error to show
  // once, or empty.
  std::string Idle(bool AUnsaved, std::uint64_t ARevision, const TDrawing& ADrawing, const std::string& AFileName);
  // Writes the copy now. Throws EFileError.
  void Write(std::uint64_t ARevision, const TDrawing& ADrawing, const std::string& AFileName);
  // Removes the copy (a clean save, a discard).
  void Discard();

  // The newest copy left by a designer that is gone, or empty.
  std::string FindLeftOver() const;

 private:
  std::string FFolder;
  TClock FClock = [] { return std::chrono::steady_clock::now(); };
  bool FWritten = false;
  std::uint64_t FRevision = 0;  // of the drawing in the copy
  bool FWaiting = false;        // a change waits for its copy
  std::chrono::steady_clock::time_point FWaitingSince;
  std::string FLastError;
};

}  // namespace zo::designer
