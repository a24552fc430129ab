/*
 * Wraps C, POSIX and standard library calls for paths, files, the environment and error texts,
 * keeping no state of its own and reporting a failed call through a plain return value.
 */
#include <zo/rtl/SysUtils.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace zo {

// Index 5 with count 3 gives "index 5 is outside 0..2 (count 3)"; a count of 0 prints the range as
// 0..-1.
EArgumentOutOfRangeException EArgumentOutOfRangeException::ForIndex(long long AIndex, long long ACount) {
  return EArgumentOutOfRangeException("Argument out of range: index " + std::to_string(AIndex) +
                                      " is outside 0.." + std::to_string(ACount - 1) + " (count " +
                                      std::to_string(ACount) + ")");
}

std::string SysErrorMessage(Cardinal AErrorCode) { return std::strerror(static_cast<int>(AErrorCode)); }

EFOpenError::EFOpenError(const std::string& AFileName, const std::string& AReason)
    : Exception("Cannot open file \"" + AFileName + "\": " + AReason), FFileName(AFileName) {}

std::string ExpandFileName(const std::string& AFileName) {
  std::error_code ec;
  auto absolute = std::filesystem::absolute(AFileName, ec);
  if (ec) return AFileName;
  // Works on the text alone: "a/../b" loses its first two parts even if a is a symbolic link, and
  // the file need not exist.
  return absolute.lexically_normal().string();
}

bool FileExists(const std::string& AFileName, bool AFollowLink) {
  struct stat st {};
  // With lstat a dangling link still counts as existing; with stat it does not.
  int rc = AFollowLink ? ::stat(AFileName.c_str(), &st) : ::lstat(AFileName.c_str(), &st);
  return rc == 0 && !S_ISDIR(st.st_mode);
}

std::string GetEnvironmentVariable(const std::string& AName) {
  const char* value = std::getenv(AName.c_str());
  return value ? value : "";
}

std::string IncludeTrailingPathDelimiter(const std::string& APath) {
  if (!APath.empty() && APath.back() == PathDelim) return APath;
  return APath + PathDelim;
}

bool DeleteFile(const std::string& AFileName) { return ::unlink(AFileName.c_str()) == 0; }

}  // namespace zo
