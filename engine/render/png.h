#pragma once
// PNG files of RGBA images (8 bits per channel, no interlace), through zlib.
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace ef {

// The bytes of a PNG file holding `image` (empty if compression fails).
std::vector<unsigned char> encodePng(const Image& image);
// Writes `image` to `path`; false with a logged error when it cannot.
bool writePng(const std::string& path, const Image& image);

}  // namespace ef
