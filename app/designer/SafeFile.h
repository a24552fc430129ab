#pragma once
// Files written as an editor writes them: to a temporary file beside the target, synced, then
// renamed over it, so the file is always either the old one or the new one, whole.
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zo::designer {

// A file that cannot be read or written: the file as the user named it and the system's reason.
class EFileError : public std::runtime_error {
 public:
  EFileError(std::string APath, std::string AReason);
  const std::string& Path() const { return FPath; }
  const std::string& Reason() const { return FReason; }

 private:
  std::string FPath, FReason;
};

// Replaces the file APath names with AData. A symbolic link is followed and its target written;
// an existing file keeps its mode and, where the system allows, its owner and group, and a new
// one gets the mode the umask gives. The temporary files that saves killed before they finished
// left in that folder are removed first. Throws EFileError.
void WriteFileSafely(const std::string& APath, std::string_view AData);

// The whole of a regular file of at most AMaxBytes; a folder, a FIFO or a device is refused
// without waiting on it. Throws EFileError.
std::string ReadFileBounded(const std::string& APath, std::size_t AMaxBytes);

// Removes the temporary files in AFolder that WriteFileSafely made in processes that are gone.
void RemoveStaleTemporaries(const std::string& AFolder);
// Whether a file name is one of those temporary files.
bool IsSafeFileTemporary(std::string_view AName);

// What WriteFileSafely writes with; a test swaps it to see a full disk.
using TWriteCall = ssize_t (*)(int AFd, const void* AData, std::size_t ASize);
// Returns the call in use before.
TWriteCall SetWriteCall(TWriteCall ACall);

// Whether no process APid runs any more (never true for this one).
bool ProcessIsGone(pid_t APid);

}  // namespace zo::designer
