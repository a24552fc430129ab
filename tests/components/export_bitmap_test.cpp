// The VCL bitmap of the selected elements, made through a temporary BMP file: which directory,
// how the file is made and removed, and what the caller's bitmap holds on success and failure.
#include <gtest/gtest.h>

#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

#include <zo/rtl/SysUtils.h>
#include "export_probe.h"
#include "support/TempDir.h"

using namespace zo;

namespace {

namespace fs = std::filesystem;

constexpr ARGB Red = 0xFFFF0000;
// Fills the caller's bitmap beforehand. No test draws this colour, so finding it later means that
// the bitmap was not replaced.
constexpr ARGB Untouched = 0xFF123456;
const std::string Prefix = "TzoResizeContainer_TempGPBitmap";

// Names in ADir that begin with the temporary file's prefix.
std::set<std::string> PrefixedEntries(const std::string& ADir) {
  std::set<std::string> names;
  // With an error code the iterator does not throw on a directory it cannot open; the result is
  // then an empty set.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(ADir, ec)) {
    const std::string name = entry.path().filename().string();
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // the prefix.
    if (name.rfind(Prefix, 0) == 0) names.insert(name);
  }
  return names;
}

// A file that cannot be opened reads as an empty string, which a comparison with expected content
// then reports.
std::string ReadAll(const std::string& APath) {
  std::ifstream in(APath, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Points TEMP at a directory of the test's own and unsets TMPDIR, so that by default there is one
// place for the temporary file to appear. Target starts as a 5 x 5 picture in a known colour,
// against which both success and failure can be told.
class ExportBitmap : public ExportFixture {
 protected:
  void SetUp() override {
    ExportFixture::SetUp();
    // A fatal failure here keeps the test body from running, so no test goes on with an empty
    // TEMP.
    ASSERT_FALSE(Temp.Path().empty());
    TempVar.Set(Temp.Path());
    TmpdirVar.Set(std::nullopt);
    Target.SetSize(5, 5);
    for (Integer y = 0; y < 5; ++y)
      for (Integer x = 0; x < 5; ++x) Target.SetPixelARGB(x, y, Untouched);
  }

  // As the only selected element it alone sets the picture: 40 x 30 pixels, red from corner to
  // corner.
  TProbeElement* AddSelectedProbe() {
    TProbeElement* probe = AddProbe(10, 10, 40, 30, Red);
    probe->SetSelected(true);
    return probe;
  }

  // A successful export of the usual probe would give 40 x 30, so both the size and a middle pixel
  // reveal a change.
  void ExpectTargetUntouched() {
    EXPECT_EQ(Target.Width(), 5);
    EXPECT_EQ(Target.Height(), 5);
    EXPECT_EQ(Target.PixelARGB(2, 2), Untouched);
  }

  TScopedEnv TempVar{"TEMP"};
  TScopedEnv TmpdirVar{"TMPDIR"};
  TTempDir Temp;
  TBitmap Target;
};

// Compares the route through the file with the image taken directly, pixel by pixel and alpha
// included, so whatever the file format dropped or rounded would show.
TEST_F(ExportBitmap, PixelsEqualThoseOfTheImage) {
  AddProbe(10, 10, 40, 30, Red);
  AddProbe(30, 60, 60, 40, 0x80336699);  // half transparent
  TzoGPResizeLine* line = AddLine(100, 100, 120, 60);
  line->SetStartArrow(true);  // its anti-aliased edge gives many alpha values
  Surface->SelectAllCtrls();
  Target.SetAlphaFormat(afDefined);

  std::unique_ptr<TGPBitmap> image(Surface->GPBitmapFromSelectedCtrls());
  Surface->BitmapFromSelectedCtrls(&Target);

  // The sizes are fatal checks because the loops below take their range from Target and read the
  // image at the same positions.
  ASSERT_EQ(Target.Width(), static_cast<Integer>(image->GetWidth()));
  ASSERT_EQ(Target.Height(), static_cast<Integer>(image->GetHeight()));
  for (Integer y = 0; y < Target.Height(); ++y)
    for (Integer x = 0; x < Target.Width(); ++x)
      ASSERT_EQ(Target.PixelARGB(x, y), Pixel(*image, x, y)) << x << ", " << y;
  EXPECT_EQ(Target.AlphaFormat(), afDefined);  // as a load into it would keep it
  EXPECT_TRUE(PrefixedEntries(Temp.Path()).empty());
}

// ---- the directory of the temporary file ----------------------------------------------------

enum class TVar { Unset, Empty, Dir, DirWithDelimiter };

// Temp and Tmpdir say what state the two environment variables are put in before the export.
struct DirectoryCase {
  const char* Name;
  TVar Temp;
  TVar Tmpdir;
  bool InSystemTmp;  // else in the test's own directory
};

class ExportBitmapDirectory : public ExportBitmap, public ::testing::WithParamInterface<DirectoryCase> {
 protected:
  // No value means that the variable is unset, while an empty string means that it is set to
  // nothing. The two are kept apart because both must lead on to TMPDIR.
  std::optional<std::string> Value(TVar AVar) const {
    switch (AVar) {
      case TVar::Unset: return std::nullopt;
      case TVar::Empty: return std::string();
      case TVar::Dir: return Temp.Path();
      case TVar::DirWithDelimiter: return Temp.Path() + "/";
    }
    return std::nullopt;
  }
};

// The file exists only during the export, so it is inspected from the probe's drawing callback,
// and the names seen there are checked for removal afterwards.
TEST_P(ExportBitmapDirectory, FileIsPrivateUniqueAndRemoved) {
  const DirectoryCase& c = GetParam();
  TempVar.Set(Value(c.Temp));
  TmpdirVar.Set(Value(c.Tmpdir));
  const std::string dir = c.InSystemTmp ? "/tmp" : Temp.Path();
  // The system directory may already hold files with this prefix, so only names that are new since
  // this point are examined.
  const std::set<std::string> before = PrefixedEntries(dir);
  // An empty directory name joined to a file name by a delimiter would give a path in the root
  // directory, hence the watch on it.
  const std::set<std::string> rootBefore = PrefixedEntries("/");

  // While the elements are drawn the file is already reserved: look at it then.
  std::set<std::string> seen;
  TProbeElement* probe = AddSelectedProbe();
  probe->OnDraw = [&] {
    for (const std::string& name : PrefixedEntries(dir)) {
      if (before.count(name)) continue;
      seen.insert(name);
      struct stat st {};
      // lstat describes the entry itself, so a symbolic link would fail the regular file check
      // instead of passing for its target.
      ASSERT_EQ(::lstat((dir + "/" + name).c_str(), &st), 0);
      EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
      // The mask keeps the special bits along with the permissions, so the mode must be exactly
      // read and write for the owner.
      EXPECT_EQ(st.st_mode & 07777, 0600u) << name;
      EXPECT_EQ(st.st_uid, ::geteuid());
      // The name must be longer than prefix and extension together, which means that something
      // distinguishing stands between them.
      EXPECT_TRUE(name.size() > Prefix.size() + 4 && name.compare(name.size() - 4, 4, ".bmp") == 0) << name;
    }
    EXPECT_EQ(PrefixedEntries("/"), rootBefore) << "a file was made in the root directory";
  };

  Surface->BitmapFromSelectedCtrls(&Target);

  // Had no file been seen, the checks in the callback and the removal check below would pass
  // without testing anything.
  ASSERT_FALSE(seen.empty()) << "no temporary file appeared in " << dir;
  // In the shared system directory another process may add a file of this prefix meanwhile, so the
  // count is exact only in the test's own directory.
  if (!c.InSystemTmp) {
    EXPECT_EQ(seen.size(), 1u);
  }
  for (const std::string& name : seen) EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/" + name))) << name;
  EXPECT_EQ(Target.Width(), 40);
  EXPECT_EQ(Target.Height(), 30);
  EXPECT_EQ(Target.PixelARGB(0, 0), Red);
  EXPECT_EQ(Target.PixelARGB(39, 29), Red);
}

// TEMP decides when it has a value, with or without a trailing delimiter; TMPDIR counts when TEMP
// is unset or empty, and /tmp is used when neither names a directory.
INSTANTIATE_TEST_SUITE_P(
    Export, ExportBitmapDirectory,
    ::testing::Values(DirectoryCase{"TempWithoutDelimiter", TVar::Dir, TVar::Unset, false},
                      DirectoryCase{"TempWithDelimiter", TVar::DirWithDelimiter, TVar::Unset, false},
                      DirectoryCase{"TempUnsetUsesTmpdir", TVar::Unset, TVar::Dir, false},
                      DirectoryCase{"TempEmptyUsesTmpdir", TVar::Empty, TVar::Dir, false},
                      DirectoryCase{"NeitherSetUsesTmp", TVar::Unset, TVar::Unset, true}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

enum class TBadDir { Missing, UnderARegularFile, ReadOnly };

struct BadDirectoryCase {
  const char* Name;
  TBadDir Kind;
  bool ThroughTmpdir;  // TEMP unset, the directory named by TMPDIR
};

class ExportBitmapBadDirectory : public ExportBitmap, public ::testing::WithParamInterface<BadDirectoryCase> {};

TEST_P(ExportBitmapBadDirectory, RaisesNamingTheDirectoryAndLeavesTheBitmap) {
  const BadDirectoryCase& c = GetParam();
  std::string dir;
  switch (c.Kind) {
    case TBadDir::Missing:
      dir = Temp.File("missing");
      break;
    // Differs from a missing directory in that a parent exists but is no directory, so nothing can
    // be created beneath it.
    case TBadDir::UnderARegularFile:
      std::ofstream(Temp.File("plain")) << "x";
      dir = Temp.File("plain") + "/sub";
      break;
    case TBadDir::ReadOnly: {
      dir = Temp.File("readonly");
      fs::create_directory(dir);
      fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
      const std::string probeFile = dir + "/probe";
      // The superuser is not bound by the mode bits, so writability is tried rather than assumed.
      // The stream is a temporary, closed before the file is removed.
      if (std::ofstream(probeFile)) {
        fs::remove(probeFile);
        GTEST_SKIP() << "a directory of mode 0500 is still writable here (running as root?)";
      }
      break;
    }
  }
  if (c.ThroughTmpdir) {
    TempVar.Set(std::nullopt);
    TmpdirVar.Set(dir);
  } else {
    TempVar.Set(dir);
  }
  TProbeElement* probe = AddSelectedProbe();
  // Cleared so that an entry found later can only come from the export.
  probe->Offsets.clear();

  try {
    Surface->BitmapFromSelectedCtrls(&Target);
    FAIL() << "no error for " << dir;
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find(dir), std::string::npos) << e.Message();
  }
  ExpectTargetUntouched();
  EXPECT_TRUE(probe->Offsets.empty()) << "drawn although the file could not be made";
  // Looks in the parent of the bad directory, where a fallback would have left its file.
  EXPECT_TRUE(PrefixedEntries(Temp.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Export, ExportBitmapBadDirectory,
    ::testing::Values(BadDirectoryCase{"Missing", TBadDir::Missing, false},
                      BadDirectoryCase{"UnderARegularFile", TBadDir::UnderARegularFile, false},
                      BadDirectoryCase{"ReadOnly", TBadDir::ReadOnly, false},
                      BadDirectoryCase{"MissingThroughTmpdir", TBadDir::Missing, true}),
    [](const auto& AInfo) { return std::string(AInfo.param.Name); });

// ---- the file itself ------------------------------------------------------------------------

TEST_F(ExportBitmap, PlantedSymbolicLinkIsNotFollowed) {
  TTempDir elsewhere;
  const std::string victim = elsewhere.File("victim");
  std::ofstream(victim) << "precious";
  // The mode is 0604, not the 0600 given to the temporary file, so a change of mode through the
  // link would be noticed as well as a change of content.
  fs::permissions(victim, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  // The link takes the plain name, prefix and extension with nothing between, which the export
  // must neither write through nor remove.
  const std::string link = Temp.File(Prefix + ".bmp");
  fs::create_symlink(victim, link);

  AddSelectedProbe();
  Surface->BitmapFromSelectedCtrls(&Target);

  EXPECT_EQ(Target.Width(), 40);
  EXPECT_EQ(ReadAll(victim), "precious");
  EXPECT_EQ(fs::status(victim).permissions() & fs::perms::mask,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  ASSERT_TRUE(fs::is_symlink(fs::symlink_status(link)));
  EXPECT_EQ(fs::read_symlink(link), victim);
  EXPECT_EQ(PrefixedEntries(Temp.Path()), std::set<std::string>{Prefix + ".bmp"});
  EXPECT_EQ(elsewhere.Entries(), std::vector<std::string>{"victim"});
}

TEST_F(ExportBitmap, ReplacesTheWholePictureOfAnotherSize) {
  AddSelectedProbe();
  Surface->BitmapFromSelectedCtrls(&Target);
  EXPECT_EQ(Target.Width(), 40);
  EXPECT_EQ(Target.Height(), 30);
  // This position lay inside the old 5 x 5 picture too, so it shows that old pixels were replaced
  // and not just surrounded.
  EXPECT_EQ(Target.PixelARGB(2, 2), Red);
  EXPECT_TRUE(PrefixedEntries(Temp.Path()).empty());
}

class ExportBitmapNothingSelected : public ExportBitmap, public ::testing::WithParamInterface<bool> {};

TEST_P(ExportBitmapNothingSelected, RaisesSayingSoAndLeavesTheBitmap) {
  // With the parameter true there is an element, but a DispOnly one that is not selected, and it
  // must not count as something to export.
  if (GetParam()) AddProbe(10, 10, 40, 30, Red)->SetDispOnly(true);
  try {
    Surface->BitmapFromSelectedCtrls(&Target);
    FAIL() << "no error";
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find("nothing to export"), std::string::npos) << e.Message();
  }
  ExpectTargetUntouched();
  EXPECT_TRUE(PrefixedEntries(Temp.Path()).empty());
}

INSTANTIATE_TEST_SUITE_P(Export, ExportBitmapNothingSelected, ::testing::Values(false, true),
                         [](const auto& AInfo) { return AInfo.param ? "UnselectedDispOnly" : "EmptyList"; });

TEST_F(ExportBitmap, RefusedWriteSaysWhy) {
  AddSelectedProbe();
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  // Writing past the size limit raises SIGXFSZ, which ends the process by default. Ignored, it
  // makes the write fail with EFBIG instead, so this has to come before the limit is lowered.
  void (*previous)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
  // back without special rights.
  small.rlim_cur = 1024;  // the picture needs 4922 bytes
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    Surface->BitmapFromSelectedCtrls(&Target);
  } catch (const EFOpenError& e) {
    // Only kept here; it is examined after the limit and the signal handler are restored.
    message = e.Message();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_NE(message.find(std::string("could not be written: ") + std::strerror(EFBIG)), std::string::npos) << message;
  ExpectTargetUntouched();
  EXPECT_TRUE(Temp.Entries().empty());
}

TEST_F(ExportBitmap, PictureAboveTheLimitIsRefusedBeforeItIsMade) {
  constexpr Integer Min = std::numeric_limits<Integer>::min(), Max = std::numeric_limits<Integer>::max();
  struct Case { Integer NearX, NearY, FarX, FarY; const char* Size; };
  // Sizes run from the near probe's corner to the far probe's other corner. 8183 + 10 gives 8193 a
  // side, at 4 bytes a pixel 268500996 bytes, while 8192 a side would be exactly 256 MB. A side of
  // 2^31 needs 2^64 bytes, which wraps to 0 in 64 bits. The last width, 2^32 - 1, does not fit a
  // signed 32-bit integer.
  for (const Case c : {Case{0, 0, 8183, 8183, "8193 x 8193 pixels"},  // just above 256 MB
                       // Spans whose byte count does not fit in 64 bits.
                       Case{-(1 << 30), -(1 << 30), (1 << 30) - 10, (1 << 30) - 10, "2147483648 x 2147483648 pixels"},
                       Case{Min, 0, Max - 10, 0, "4294967295 x 10 pixels"}}) {
    SCOPED_TRACE(c.Size);
    Surface->DeleteAllCtrls();
    AddProbe(c.NearX, c.NearY, 10, 10, Red);
    TProbeElement* far = AddProbe(c.FarX, c.FarY, 10, 10, Red);
    Surface->SelectAllCtrls();
    try {
      Surface->BitmapFromSelectedCtrls(&Target);
      // A non-fatal failure, so the remaining sizes are still tried.
      ADD_FAILURE() << "no error";
    } catch (const EOutOfResources& e) {
      EXPECT_NE(e.Message().find(c.Size), std::string::npos) << e.Message();
      EXPECT_NE(e.Message().find("at most 256 MB"), std::string::npos) << e.Message();
    }
    ExpectTargetUntouched();
    EXPECT_TRUE(far->Offsets.empty());
    EXPECT_TRUE(Temp.Entries().empty());
    // The direct image has the same limit but reports it through its status, without raising.
    const std::unique_ptr<TGPBitmap> image(Surface->GPBitmapFromSelectedCtrls());
    EXPECT_NE(image->GetLastStatus(), Ok);
    EXPECT_TRUE(far->Offsets.empty());
  }
}

TEST_F(ExportBitmap, DrawingThatRaisesLeavesNoFileAndTheBitmap) {
  TProbeElement* probe = AddSelectedProbe();
  // Thrown while the temporary file is already reserved, so the export has to remove it on the way
  // out. The exception must also arrive with its own type.
  probe->OnDraw = [] { throw std::runtime_error("drawing failed"); };
  EXPECT_THROW(Surface->BitmapFromSelectedCtrls(&Target), std::runtime_error);
  ExpectTargetUntouched();
  EXPECT_TRUE(PrefixedEntries(Temp.Path()).empty());
}

}  // namespace
