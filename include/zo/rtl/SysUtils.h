#pragma once
// Runtime-library functions and the exceptions the platform raises.
#include <zo/rtl/HostMacrosBegin.h>

#include <stdexcept>
#include <string>

#include <zo/rtl/Types.h>

namespace zo {

class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& AMessage) : std::runtime_error(AMessage) {}
  std::string Message() const { return what(); }
};

class EArgumentOutOfRangeException : public Exception {
 public:
  using Exception::Exception;
  static EArgumentOutOfRangeException ForIndex(long long AIndex, long long ACount);
};

class EFOpenError : public Exception {
 public:
  EFOpenError(const std::string& AFileName, const std::string& AReason);
  const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

class EOutOfResources : public Exception {
 public:
  using Exception::Exception;
};

class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

constexpr char PathDelim = '/';

std::string ExpandFileName(const std::string& AFileName);
bool FileExists(const std::string& AFileName, bool AFollowLink = true);
std::string GetEnvironmentVariable(const std::string& AName);
std::string IncludeTrailingPathDelimiter(const std::string& APath);
bool DeleteFile(const std::string& AFileName);
// The system's text for an error code (an errno value).
std::string SysErrorMessage(Cardinal AErrorCode);

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
