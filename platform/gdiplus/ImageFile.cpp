/*
 * Saves an image as PNG or BMP, chosen by the file name's extension in either case, and reports
 * failure by an Exception whose text names the file. The extension is checked first, then the
 * image's status, surface and lock, so no writer runs until those checks pass. The chosen writer
 * hands back a status and an error text, which is put into the message when it isn't empty.
 */
#include <zo/gdiplus/ImageFile.h>

#include <algorithm>
#include <cctype>

#include <zo/rtl/SysUtils.h>
#include "gdiplus/GdiPlusInternal.h"

namespace zo {

namespace {

std::string LowerExtension(const std::string& AFileName) {
  const std::size_t Slash = AFileName.find_last_of('/');
  const std::size_t Dot = AFileName.find_last_of('.');
  // A dot before the last slash belongs to a directory: "a.d/pic" has no extension.
  if (Dot == std::string::npos || (Slash != std::string::npos && Dot < Slash)) return {};
  std::string Ext = AFileName.substr(Dot);
  std::transform(Ext.begin(), Ext.end(), Ext.begin(), [](unsigned char C) { return std::tolower(C); });
  return Ext;
}

}  // namespace

void SaveImageToFile(const TGPImage& AImage, const std::string& AFileName) {
  const std::string Prefix = "Cannot save the image to '" + AFileName + "': ";
  const std::string Ext = LowerExtension(AFileName);
  const bool Png = Ext == ".png";
  if (!Png && Ext != ".bmp")
    throw Exception(Prefix + (Ext.empty() ? "the file name has no extension"
                                          : "unknown extension '" + Ext + "'") +
                    "; use .png or .bmp");
  if (AImage.GetLastStatus() != Ok) throw Exception(Prefix + "the image holds no picture");
  const auto& Data = GPImageDataOf(AImage);
  if (!Data || !Data->Surface) throw Exception(Prefix + "the image holds no picture");
  if (Data->Locked) throw Exception(Prefix + "the image is locked");
  std::string Error;
  const Status Result = Png ? SaveSurfaceAsPng(Data->Surface, AFileName, Error)
                            : SaveSurfaceAsBmp(Data->Surface, AFileName, Error);
  if (Result != Ok) throw Exception(Prefix + (Error.empty() ? "the write failed" : Error));
}

}  // namespace zo
