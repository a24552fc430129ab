// Export of the selection or the whole drawing as a raster or a vector picture.
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

#include "DesignerForm.h"
#include "SafeFile.h"
#include "VectorExport.h"

namespace zo::designer {

namespace {

// Gives the extension with its dot, so "Plan.V2.PNG" becomes ".png" and a name without an
// extension becomes an empty string, which ExportPicture refuses as unknown.
std::string LowerExtension(const std::string& APath) {
  std::string extension = std::filesystem::path(APath).extension().string();
  // The cast keeps a byte above 127 from reaching tolower as a negative number, for which its
  // behaviour is undefined.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Selects every line for as long as it lives, then gives each line its selection back.
class TEveryLineSelected {
 public:
  TEveryLineSelected(TzoContainerPanel& ASurface, bool AActive) : FSurface(ASurface) {
    // When inactive, FWas stays empty and the destructor has nothing to restore.
    if (!AActive) return;
    for (int i = 0; i < ASurface.CtrlList()->Count(); ++i) FWas.push_back(ASurface.CtrlList()->Items(i)->Selected());
    ASurface.SelectAllCtrls();
  }
  // FWas is matched to the lines by index, so no line may be added, removed or reordered while
  // this object lives. Lines that were selected before need no call, as they still are.
  ~TEveryLineSelected() {
    for (std::size_t i = 0; i < FWas.size(); ++i)
      if (!FWas[i]) FSurface.CtrlList()->Items(static_cast<int>(i))->SetSelected(false);
  }
  // A copy would restore the selection a second time, at the end of its own life.
  TEveryLineSelected(const TEveryLineSelected&) = delete;
  TEveryLineSelected& operator=(const TEveryLineSelected&) = delete;

 private:
  TzoContainerPanel& FSurface;
  std::vector<bool> FWas;
};

}  // namespace

// The selection as PNG or BMP bytes, encoded in a private folder; empty when it cannot be.
std::string TDesignerForm::EncodedPicture(const std::string& AExtension, const TRect& AExtent) {
  // The vector formats are built in memory from the outlines; just the raster formats below take
  // the way through a temporary file.
  if (AExtension == ".svg" || AExtension == ".pdf") {
    try {
      return VectorPicture(SelectedOutlines(*FSurface, {AExtent.Left, AExtent.Top}), AExtent.Width(),
                           AExtent.Height(), AExtension == ".svg" ? TVectorFormat::Svg : TVectorFormat::Pdf);
    } catch (const std::runtime_error&) {
      // An empty result is how failure reaches ExportPicture, which turns it into a message.
      return {};
    }
  }
  std::unique_ptr<TGPBitmap> image(FSurface->GPBitmapFromSelectedCtrls());
  CLSID encoder{};
  if (!image || image->GetLastStatus() != Ok ||
      GetEncoderClsid(AExtension == ".bmp" ? "image/bmp" : "image/png", encoder) < 0)
    return {};
  std::string bytes;
  std::error_code error;
  std::string folder = (std::filesystem::temp_directory_path(error) / "zo-designer-export-XXXXXX").string();
  // mkdtemp replaces the six X in place with a unique ending and creates the folder for this user
  // alone. When it fails, bytes stays empty.
  if (::mkdtemp(folder.data())) {
    const std::string picture = folder + "/picture";
    try {
      // The read is bounded at 2^31 bytes, which is 2 GiB.
      if (image->Save(picture, encoder) == Ok) bytes = ReadFileBounded(picture, std::size_t{1} << 31);
    } catch (const EFileError&) {
      bytes.clear();
    }
    // The overload with an error code does not throw on a file system error, so a folder that
    // cannot be removed does not cost the picture already read.
    std::filesystem::remove_all(folder, error);
  }
  return bytes;
}

// The file at APath is written last, once the whole picture is in memory, so a refusal or a failed
// encoding leaves an existing file as it was. Each failure shows a message and returns false.
bool TDesignerForm::ExportPicture(const std::string& APath, bool AWholeDrawing) {
  const std::string extension = LowerExtension(APath);
  const std::vector<std::string> known{".png", ".bmp", ".svg", ".pdf"};
  if (std::find(known.begin(), known.end(), extension) == known.end()) {
    ShowMessage("Export to a file ending in .png, .bmp, .svg or .pdf: '" + APath +
                "' is neither a picture nor a vector file.");
    return false;
  }
  const TzoCtrlList& list = *FSurface->CtrlList();
  if (AWholeDrawing ? list.Count() == 0 : list.SelCount() == 0) {
    ShowMessage(AWholeDrawing ? "The drawing has no lines to export." : "Nothing is selected to export.");
    return false;
  }
  std::string bytes;
  TRect extent;
  int lines = 0;
  {
    // Extent, line count and bytes all depend on the widened selection and must be taken inside
    // this block. The user's own selection is back before any message appears.
    const TEveryLineSelected every(*FSurface, AWholeDrawing);
    extent = FSurface->SelectedCtrlsRect();
    lines = FSurface->CtrlList()->SelCount();
    if (!extent.IsEmpty()) bytes = EncodedPicture(extension, extent);
  }
  if (extent.IsEmpty()) {
    ShowMessage("The lines give no picture to export: they colour no pixel.");
    return false;
  }
  if (bytes.empty()) {
    ShowMessage("Cannot export to '" + APath + "': the picture could not be encoded (is the temporary folder full?).");
    return false;
  }
  try {
    WriteFileSafely(APath, bytes);
  } catch (const EFileError& e) {
    ShowMessage("Cannot export to '" + e.Path() + "': " + e.Reason());
    return false;
  }
  // The format is named without its dot, so ".svg" is reported as "SVG".
  std::string format = extension.substr(1);
  for (char& c : format) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::error_code error;
  ShowInfo("Exported " + std::string(AWholeDrawing ? "the drawing" : "the selection") + ", " + std::to_string(lines) +
           (lines == 1 ? " line, " : " lines, ") + std::to_string(extent.Width()) + " x " +
           std::to_string(extent.Height()) + " pixels, as " + format + " to '" +
           std::filesystem::absolute(APath, error).string() + "'.");
  return true;
}

}  // namespace zo::designer
