// The settings reader: any bytes as the site's settings.json, read as the page reads it (every
// value as text) into the game's settings, then the title and mode-select scenes run with them,
// which compose the release-flag and probe addresses from them. Whatever the settings hold, a
// request only ever goes to an address the shared rule accepts, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_world.h"
#include "platform/content/json_reader.h"
#include "platform/services/opener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = content::parse(text, "settings.json");
    if (!parsed || !parsed->is_object()) return 0;
    const nlohmann::json& s = *parsed;
    fuzz::Game g;
    for (auto it = s.begin(); it != s.end(); ++it)
        g.settings.set(it.key(), it->is_string() ? it->get<std::string>() : it->dump());
    g.start(fuzz::shippedContent());
    g.frames(2);
    g.load("02.Mode_Select");
    g.frames(3);
    for (const std::string& url : g.http.sent())
        if (!isWebAddress(url)) __builtin_trap();  // a request to something that is no address
    return 0;
}
