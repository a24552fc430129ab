// Export of the selected elements as a GDI+ image and as a VCL bitmap.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include <zo/rtl/SysUtils.h>
#include <zo/rtl/Windows.h>
#include <zo/components/zoContainerPanel.h>

namespace zo {

namespace {

constexpr const char* TempFilePrefix = "TzoResizeContainer_TempGPBitmap";
constexpr const char* TempFileSuffix = ".bmp";

// "TEMP" when it is set and not empty, else the system's temporary directory; always with a
// trailing delimiter.
std::string TempDirectory() {
  std::string dir = GetEnvironmentVariable("TEMP");
  if (dir.empty()) dir = GetEnvironmentVariable("TMPDIR");
  if (dir.empty()) dir = "/tmp";
  return IncludeTrailingPathDelimiter(dir);
}

// A new, empty file only its owner may read, with a name no other file had: created
// exclusively, so neither an existing file nor a symbolic link planted there is ever used.
std::string CreateTempFile(const std::string& ADirectory) {
  std::string path = ADirectory + TempFilePrefix + "_XXXXXX" + TempFileSuffix;
  const int fd = ::mkostemps(path.data(), static_cast<int>(std::strlen(TempFileSuffix)), O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    throw EFOpenError(ADirectory, std::string("cannot create the export's temporary file in this directory: ") +
                                      std::strerror(error));
  }
  ::close(fd);
  return path;
}

// Removes the temporary file however the export ends.
class TTempFileGuard {
 public:
  explicit TTempFileGuard(std::string APath) : FPath(std::move(APath)) {}
  ~TTempFileGuard() { DeleteFile(FPath); }
  TTempFileGuard(const TTempFileGuard&) = delete;
  TTempFileGuard& operator=(const TTempFileGuard&) = delete;
  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// Pixels of a rectangle; 0 when it is empty. Each side is below 2^32, so the product fits.
std::uint64_t PicturePixels(const TRect& AExtent) {
  const long long width = static_cast<long long>(AExtent.Right) - AExtent.Left;
  const long long height = static_cast<long long>(AExtent.Bottom) - AExtent.Top;
  return width > 0 && height > 0 ? static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) : 0;
}

bool TooLargeToExport(const TRect& AExtent) {
  return PicturePixels(AExtent) > static_cast<std::uint64_t>(TzoContainerPanel::MaxExportBytes) / 4;
}

}  // namespace

TGPBitmap* TzoContainerPanel::GPBitmapFromSelectedCtrls() {
  std::unique_ptr<TGPBitmap> bitmap = RenderSelectedCtrls(SelectedCtrlsRect());
  // Without an image the result says why, as a copy of it would.
  if (bitmap->GetLastStatus() != Ok) return static_cast<TGPBitmap*>(bitmap->Clone());
  return bitmap.release();
}

std::unique_ptr<TGPBitmap> TzoContainerPanel::RenderSelectedCtrls(const TRect& r) {
  const long long width = static_cast<long long>(r.Right) - r.Left;
  const long long height = static_cast<long long>(r.Bottom) - r.Top;
  // With nothing selected the sizes are negative and the bitmap holds no image; so it does
  // when the picture would be too large.
  const bool allowed = !TooLargeToExport(r);
  auto bitmap = std::make_unique<TGPBitmap>(allowed && FitsInteger(width) ? static_cast<Integer>(width) : 0,
                                           allowed && FitsInteger(height) ? static_cast<Integer>(height) : 0,
                                           PixelFormat32bppARGB);

  if (bitmap->GetLastStatus() == Ok) {
    for (int i = 0; i < FCtrlList->Count(); ++i) {
      TzoBaseDragResize* element = FCtrlList->Items(i);
      if (!element->Visible() || !(element->Selected() || element->DispOnly())) continue;
      const TRect extent = element->PaintedExtent();
      // An offset beyond the Integer range puts the whole drawing outside the image.
      const long long dx = static_cast<long long>(extent.Left) - r.Left;
      const long long dy = static_cast<long long>(extent.Top) - r.Top;
      if (!FitsInteger(dx) || !FitsInteger(dy)) continue;
      element->DrawRoutine(nullptr, bitmap.get(), static_cast<Integer>(dx), static_cast<Integer>(dy));
    }
  }
  return bitmap;
}

void TzoContainerPanel::BitmapFromSelectedCtrls(TBitmap* ABitmap) {
  if (!ABitmap) return;
  const TRect extent = SelectedCtrlsRect();
  if (TooLargeToExport(extent)) {
    throw EOutOfResources("the picture of the selected elements would be " +
                          std::to_string(static_cast<long long>(extent.Right) - extent.Left) + " x " +
                          std::to_string(static_cast<long long>(extent.Bottom) - extent.Top) + " pixels (" +
                          std::to_string(PicturePixels(extent) >> 18) + " MB); at most " +
                          std::to_string(MaxExportBytes >> 20) + " MB can be exported");
  }
  const std::string directory = TempDirectory();
  // Reserved first, so an unusable directory is reported before any rendering.
  const TTempFileGuard file(CreateTempFile(directory));

  const std::unique_ptr<TGPBitmap> image = RenderSelectedCtrls(extent);
  if (image->GetLastStatus() != Ok) {
    throw EFOpenError(file.Path(), FCtrlList->SelCount() == 0
                                       ? "nothing to export: no element is selected"
                                       : "nothing to export: the selected elements give no image");
  }

  CLSID encoder;
  if (GetEncoderClsid("image/bmp", encoder) < 0) return;
  SetLastError(0);
  if (image->Save(file.Path(), encoder) != Ok) {
    const Cardinal error = GetLastError();
    throw EFOpenError(file.Path(), std::string("the image of the selected elements could not be written") +
                                       (error != 0 ? ": " + SysErrorMessage(error) : std::string()));
  }

  // Loaded aside first, so the caller's bitmap is either replaced whole or left as it was.
  TBitmap loaded;
  loaded.LoadFromFile(file.Path());
  loaded.SetAlphaFormat(ABitmap->AlphaFormat());
  ABitmap->Assign(&loaded);
}

}  // namespace zo
