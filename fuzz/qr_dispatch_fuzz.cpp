// The QR dispatch: any bytes as up to eight decoded payloads (one a line) delivered to the
// scanner in the station course's QR scene or in Mission Mode. A payload is only ever compared
// with the listed ones: the only addresses ever opened are the configured form addresses, each
// for exactly its own payload.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_world.h"
#include "shell/load_manager.h"
#include "shell/qr_decode_test.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    if (size < 1 || size > 2048) return -1;
    const bool mission = data[0] & 1;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> payloads;
    for (size_t at = 0; payloads.size() < 8 && at <= rest.size();) {
        size_t nl = rest.find('\n', at);
        payloads.push_back(rest.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    fuzz::Game g;
    g.startAtScanner(mission);
    g.frames(2);
    // The dispatcher as the scanner hands it a payload (in Mission Mode it may be hidden until
    // the player opens the camera).
    auto* d = static_cast<QRDecodeTest*>(g.engine->findFirst(*fuzz::classes().find("QRDecodeTest"), true));
    if (!d) __builtin_trap();
    std::vector<std::string> expected;
    for (const std::string& p : payloads) {
        for (const auto& f : QRDecodeTest::kForms)
            if (!mission && p == f.payload) expected.push_back(std::string("https://forms.test/") + f.payload);
        d->qrScanFinished(p);
        g.frames(2);
        d = static_cast<QRDecodeTest*>(g.engine->findFirst(*fuzz::classes().find("QRDecodeTest"), true));
        if (!d) break;  // the scene moved on
    }
    // Every opened address was asked for by its own payload, in order.
    if (g.opener.opened.size() > expected.size()) __builtin_trap();
    for (size_t i = 0; i < g.opener.opened.size(); ++i)
        if (g.opener.opened[i] != expected[i]) __builtin_trap();
    return 0;
}
