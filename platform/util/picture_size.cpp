#include "platform/util/picture_size.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

namespace zt {
namespace {

uint32_t be(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | b[at + static_cast<size_t>(i)];
    return v;
}

}  // namespace

bool pictureSize(const std::string& path, int& width, int& height, std::string& err) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return err = "cannot be read", false;
    // A JPEG's frame header may follow large metadata; half a megabyte is plenty for a map.
    std::vector<unsigned char> b(size_t{512} * 1024);
    in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
    b.resize(static_cast<size_t>(in.gcount()));
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 24 && std::equal(kPng, kPng + 8, b.begin())) {
        width = static_cast<int>(be(b, 16, 4));
        height = static_cast<int>(be(b, 20, 4));
        return true;
    }
    if (b.size() >= 4 && b[0] == 0xff && b[1] == 0xd8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (b[i] != 0xff) return err = "is a broken JPEG file", false;
            const unsigned char m = b[i + 1];
            if (m == 0xff) {  // fill byte
                ++i;
                continue;
            }
            const size_t len = be(b, i + 2, 2);
            const bool frame = m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
            if (frame) {
                height = static_cast<int>(be(b, i + 5, 2));
                width = static_cast<int>(be(b, i + 7, 2));
                return true;
            }
            if (len < 2) return err = "is a broken JPEG file", false;
            i += 2 + len;
        }
        return err = "is a JPEG file without a frame header in its first 512 KiB", false;
    }
    return err = "is neither a PNG nor a JPEG file", false;
}

}  // namespace zt
