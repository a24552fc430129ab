// File-name helpers.
#include <gtest/gtest.h>

#include <filesystem>

#include <zo/rtl/SysUtils.h>

using namespace zo;

namespace {

TEST(SysUtilsTest, IncludeTrailingPathDelimiter) {
  // An empty path becomes the root, and a delimiter already there is not doubled.
  const std::pair<const char*, const char*> cases[] = {
      {"", "/"}, {"/", "/"}, {"a", "a/"}, {"a/", "a/"}, {"/tmp/dir", "/tmp/dir/"}, {"/tmp/dir/", "/tmp/dir/"}};
  for (const auto& [path, expected] : cases) EXPECT_EQ(IncludeTrailingPathDelimiter(path), expected) << path;
}

TEST(SysUtilsTest, ExpandFileName) {
  // Relative names are resolved against the working directory, which depends on where the test is
  // started. Dot segments fold as text: the test creates none of the directories it names.
  const std::string cwd = std::filesystem::current_path().string();
  const std::pair<std::string, std::string> cases[] = {
      {"x.bmp", cwd + "/x.bmp"},
      {"a/../b.bmp", cwd + "/b.bmp"},
      {"./a/./b", cwd + "/a/b"},
      {"/tmp/./x", "/tmp/x"},
      {"/tmp/a/../x", "/tmp/x"},
      {"/", "/"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(ExpandFileName(name), expected) << name;
}

}  // namespace
