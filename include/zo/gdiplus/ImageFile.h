#pragma once
// Saving an image to a file by its extension, without the encoder look-up.
#include <zo/rtl/HostMacrosBegin.h>

#include <string>

#include <zo/gdiplus/GdiPlus.h>

namespace zo {

/// Saves the image as PNG or BMP (32 bits with alpha), chosen by the file name's extension
/// (".png" or ".bmp", in any case). The file appears complete or not at all: a failed save leaves
/// an existing file as it was. Throws Exception naming the file and the reason for an unknown
/// extension, an image that holds none (or is locked), or a write that fails.
void SaveImageToFile(const TGPImage& AImage, const std::string& AFileName);

}  // namespace zo

#include <zo/rtl/HostMacrosEnd.h>
