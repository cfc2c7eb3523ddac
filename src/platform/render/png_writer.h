#pragma once
// Writes RGBA8 pictures as PNG: each row gets the filter that leaves the smallest residue, and zlib
// deflates the whole image, so a screen of flat panels and gradients stays a few hundred kilobytes.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/rgba_image.h"

namespace platform::render {

class PngWriter {
 public:
  // The PNG file's bytes; empty (logged) when the picture is empty or compression fails.
  static std::vector<uint8_t> Encode(const RgbaImage& image);
  // False (logged) when the file cannot be written or the picture is empty.
  static bool Write(const RgbaImage& image, const std::string& path);
};

}  // namespace platform::render
