/*
 * Replaces files whole and reads them within a size limit, with failures thrown as EFileError. A
 * save follows links to the real target, clears stale temporaries from its folder, then writes,
 * syncs and renames a new temporary. The temporary's name carries the writer's pid, which is how a
 * later save tells an abandoned file from one still being written. The write call is a variable
 * shared by the whole process.
 */
#include "SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zo::designer {

namespace fs = std::filesystem;

// Signal 0 sends nothing and only asks whether the process exists. A process of another user
// answers EPERM, so just ESRCH counts as gone.
bool ProcessIsGone(pid_t APid) { return APid != ::getpid() && ::kill(APid, 0) != 0 && errno == ESRCH; }

namespace {

// ".drawing.json.zo-save-1234-Ab3xYz": hidden, beside its target, with the pid that writes it.
constexpr std::string_view TempMarker = ".zo-save-";

TWriteCall WriteCall = ::write;

std::string Reason(int AErrno) { return std::strerror(AErrno); }

[[noreturn]] void Fail(const std::string& APath, int AErrno) { throw EFileError(APath, Reason(AErrno)); }

// The file a chain of symbolic links ends at (which need not exist yet).
fs::path FollowLinks(const std::string& APath) {
  fs::path path(APath);
  // The limit ends a circle of links with ELOOP. A relative target is taken from the link's own
  // folder: /a/link to b/c gives /a/b/c.
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path target = fs::read_symlink(path, error);
    if (error) Fail(APath, error.value());
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  Fail(APath, ELOOP);
}

// The pid in a temporary file's name, or 0 when the name is not one.
pid_t TemporaryOwner(std::string_view AName) {
  // The last marker counts, since the target's own name may contain one.
  const std::size_t marker = AName.rfind(TempMarker);
  if (AName.empty() || AName[0] != '.' || marker == std::string_view::npos) return 0;
  std::string_view rest = AName.substr(marker + TempMarker.size());
  const std::size_t dash = rest.find('-');
  // For "1234-Ab3xYz" the dash is at 4 and 11 - 4 - 1 = 6 characters follow, as many as mkostemp
  // fills in.
  if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != 6) return 0;
  pid_t pid = 0;
  for (char c : rest.substr(0, dash)) {
    // Tested before the multiplication, so the pid stays within 1000000009 and fits 32 bits.
    if (c < '0' || c > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (c - '0');
  }
  return pid;
}


void SyncFolder(const fs::path& AFolder) {
  const int fd = ::open(AFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);  // the rename is done; a folder that cannot be synced changes nothing for the user
  ::close(fd);
}

}  // namespace

// The base class is built first, so the message is put together before the two strings are moved
// from.
EFileError::EFileError(std::string APath, std::string AReason)
    : std::runtime_error("'" + APath + "': " + AReason), FPath(std::move(APath)), FReason(std::move(AReason)) {}

TWriteCall SetWriteCall(TWriteCall ACall) {
  const TWriteCall previous = WriteCall;
  WriteCall = ACall ? ACall : ::write;
  return previous;
}

bool IsSafeFileTemporary(std::string_view AName) { return TemporaryOwner(AName) != 0; }

void RemoveStaleTemporaries(const std::string& AFolder) {
  std::error_code error;
  for (fs::directory_iterator it(AFolder.empty() ? "." : AFolder, error), end; !error && it != end;
       it.increment(error)) {
    const pid_t owner = TemporaryOwner(it->path().filename().native());
    // Temporaries with this process's own pid count as left over too, so saves into one folder
    // must not overlap within the process.
    if (owner != 0 && (owner == ::getpid() || ProcessIsGone(owner))) {
      std::error_code ignored;
      fs::remove(it->path(), ignored);
    }
  }
}

void WriteFileSafely(const std::string& APath, std::string_view AData) {
  const fs::path target = FollowLinks(APath);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  // Only ENOENT means a new file; after another error nothing has been created yet.
  if (!exists && errno != ENOENT) Fail(APath, errno);
  if (exists && S_ISDIR(existing.st_mode)) Fail(APath, EISDIR);
  if (exists && !S_ISREG(existing.st_mode)) throw EFileError(APath, "it is not a regular file");
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  RemoveStaleTemporaries(folder.string());

  // In the target's folder, because a rename cannot cross file systems.
  std::string temp =
      (folder / ("." + target.filename().string() + std::string(TempMarker) + std::to_string(::getpid()) + "-XXXXXX"))
          .string();
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) Fail(APath, errno);
  int failure = 0;
  // mkostemp makes the file private to its owner, so the mode has to be set. The owner goes first,
  // as changing it can clear the set-user-ID and set-group-ID bits.
  if (exists) {
    if (existing.st_uid != ::geteuid() || existing.st_gid != ::getegid())
      (void)!::fchown(fd, existing.st_uid, existing.st_gid);  // allowed only to some: the rest keep theirs
    if (::fchmod(fd, existing.st_mode & 07777) != 0) failure = errno;
  } else {
    // The umask can be read only by setting it, so it is put back at once. A mask of 022 gives
    // mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(fd, 0666 & ~mask) != 0) failure = errno;
  }
  // A write may take only part of the data, so the loop goes on from what is done. A write of 0
  // bytes counts as a full disk, which keeps the loop from running forever.
  for (std::size_t done = 0; !failure && done < AData.size();) {
    const ssize_t n = WriteCall(fd, AData.data() + done, AData.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) failure = n < 0 ? errno : ENOSPC;
    else done += static_cast<std::size_t>(n);
  }
  // Synced before the rename, or a crash could leave the target's name on data that never reached
  // the disk. The first failure is kept and skips the later steps, except the close.
  if (!failure && ::fsync(fd) != 0) failure = errno;
  if (::close(fd) != 0 && !failure) failure = errno;
  if (!failure && ::rename(temp.c_str(), target.c_str()) != 0) failure = errno;
  if (failure) {
    ::unlink(temp.c_str());
    Fail(APath, failure);
  }
  SyncFolder(folder);
}

std::string ReadFileBounded(const std::string& APath, std::size_t AMaxBytes) {
  // Not blocking: a FIFO with no writer must not hang the open.
  const int fd = ::open(APath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) Fail(APath, errno);
  struct Closer {
    int Fd;
    ~Closer() { ::close(Fd); }
  } closer{fd};
  // Asks the open descriptor, not the path, so the file checked is the file read.
  struct stat info {};
  if (::fstat(fd, &info) != 0) Fail(APath, errno);
  if (S_ISDIR(info.st_mode)) Fail(APath, EISDIR);
  if (!S_ISREG(info.st_mode)) throw EFileError(APath, "it is not a regular file (a FIFO, device or socket)");
  auto tooLarge = [&](std::uintmax_t ASize) {
    throw EFileError(APath, "it is " + std::to_string(ASize) + " bytes, more than the " + std::to_string(AMaxBytes) +
                                " a file may have here");
  };
  if (static_cast<std::uintmax_t>(info.st_size) > AMaxBytes) tooLarge(static_cast<std::uintmax_t>(info.st_size));
  std::string text;
  // The extra byte leaves room for the read that finds the end: a file of 100 bytes gets 101 and
  // needs no growing.
  text.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t done = 0;
  for (;;) {
    // A full buffer means the file is longer than it was at the check. It doubles up to one byte
    // past the limit, and filling that byte proves the file too large.
    if (done == text.size()) {
      if (text.size() > AMaxBytes) tooLarge(text.size());  // it grew while being read
      text.resize(std::min(text.size() * 2, AMaxBytes + 1));
    }
    const ssize_t n = ::read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(APath, errno);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  text.resize(done);
  return text;
}

}  // namespace zo::designer
