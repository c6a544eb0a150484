#pragma once
// The pixel size of a PNG or JPEG picture, read from the start of its file (the content check
// compares it with the size the content states).
#include <string>
#include <string_view>

namespace zt {

// The file's first bytes (512 KiB hold any JPEG's frame header in practice); false with `err`
// saying why when they are no PNG or JPEG.
bool pictureSize(std::string_view head, int& width, int& height, std::string& err);

}  // namespace zt
