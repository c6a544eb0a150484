#pragma once
// The pixel size of a PNG or JPEG file, read from its header (the content check compares it
// with the size the content states).
#include <string>

namespace zt {

// False with `err` saying why when the file cannot be read or is no PNG or JPEG.
bool pictureSize(const std::string& path, int& width, int& height, std::string& err);

}  // namespace zt
