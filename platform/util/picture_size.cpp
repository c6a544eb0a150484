/*
 * Recognises the format by its leading bytes, then reads big-endian sizes: at fixed offsets for
 * PNG, by walking the segments up to the frame header for JPEG.
 */
#include "platform/util/picture_size.h"

#include <cstdint>

namespace zt {
namespace {

uint32_t be(std::string_view b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<size_t>(i)]);
    return v;
}

}  // namespace

bool pictureSize(std::string_view b, int& width, int& height, std::string& err) {
    static constexpr std::string_view kPng{"\x89PNG\r\n\x1a\n", 8};
    // The 24 bytes are the signature (8), the first chunk's length and type (8), then width and
    // height (4 each).
    if (b.size() >= 24 && b.substr(0, 8) == kPng) {
        width = static_cast<int>(be(b, 16, 4));
        height = static_cast<int>(be(b, 20, 4));
        return true;
    }
    auto at = [&b](size_t i) { return static_cast<unsigned char>(b[i]); };
    if (b.size() >= 4 && at(0) == 0xff && at(1) == 0xd8) {
        size_t i = 2;
        while (i + 9 < b.size()) {
            if (at(i) != 0xff) return err = "is a broken JPEG file", false;
            const unsigned char m = at(i + 1);
            if (m == 0xff) {  // fill byte
                ++i;
                continue;
            }
            const size_t len = be(b, i + 2, 2);
            // C4, C8 and CC lie in the frame marker range but do not start a frame, so they are
            // skipped like other segments.
            const bool frame = m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
            if (frame) {
                height = static_cast<int>(be(b, i + 5, 2));
                width = static_cast<int>(be(b, i + 7, 2));
                return true;
            }
            if (len < 2) return err = "is a broken JPEG file", false;
            // The length counts its own two bytes but not the marker's two: a segment at 2 with
            // length 16 leads to 20.
            i += 2 + len;
        }
        return err = "is a JPEG file without a frame header in its first 512 KiB", false;
    }
    return err = "is neither a PNG nor a JPEG file", false;
}

}  // namespace zt
