// The release flag's reply: any bytes as the reply body. Only a first ';'-separated field that
// is exactly "0" lifts the proximity radius; everything else keeps it at 20 m.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shell/load_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    const float r = zt::LoadManager::radiusFromReply(body);
    const bool lifted = body == "0" || body.substr(0, 2) == "0;";
    if (r != (lifted ? 1e18f : 20.0f)) __builtin_trap();
    return 0;
}
