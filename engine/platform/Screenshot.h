#pragma once
// Screenshot: a drawn frame written as a PNG file (stb_image_write).

#include <cstdint>
#include <string>
#include <vector>

namespace ks::Screenshot {

// Writes RGBA rows from the top as a PNG; false and a reason naming the file when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

}  // namespace ks::Screenshot
