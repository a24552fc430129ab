#pragma once
// Runtime-library functions and the exceptions the platform raises.
#include <zo/rtl/HostMacrosBegin.h>

#include <stdexcept>
#include <string>

#include <zo/rtl/Types.h>

namespace zo {

/// What the libraries throw: the message says what failed and why.
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& AMessage) : std::runtime_error(AMessage) {}
  /// The message (what()).
  std::string Message() const { return what(); }
};

/// An index outside a list.
class EArgumentOutOfRangeException : public Exception {
 public:
  using Exception::Exception;
  static EArgumentOutOfRangeException ForIndex(long long AIndex, long long ACount);
};

/// A file that cannot be opened or read.
class EFOpenError : public Exception {
 public:
  EFOpenError(const std::string& AFileName, const std::string& AReason);
  /// The file that failed.
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

/// Something too large to make, such as a picture above the export limit.
class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

/// A picture that cannot be used.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

/// The path delimiter.
constexpr char PathDelim = '/';

/// The absolute form of a file name.
std::string ExpandFileName(const std::string& AFileName);
/// Whether a regular file exists there.
bool FileExists(const std::string& AFileName, bool AFollowLink = true);
/// The variable's value, or "" when it is not set.
std::string GetEnvironmentVariable(const std::string& AName);
/// APath ending with one PathDelim.
std::string IncludeTrailingPathDelimiter(const std::string& APath);
/// Deletes a file; false when it cannot.
bool DeleteFile(const std::string& AFileName);
/// The system's text for an error code (an errno value).
std::string SysErrorMessage(Cardinal AErrorCode);

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
