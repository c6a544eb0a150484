// The signs' codes as addresses: "https://SITE/?code=rabbit1" (what a phone's camera opens) reads
// as the bare code in the game's own scanner; anything else is passed on as scanned.
#include <gtest/gtest.h>

#include "shell/code_address.h"
#include "shell/load_manager.h"
#include "shell/qr_decode_test.h"
#include "tests/support/world.h"

namespace zt::test {
namespace {

TEST(CodeAddress, TheSignsAddressReadsAsItsCode) {
    const struct {
        const char* scanned;
        const char* code;
    } rows[] = {
        {"rabbit1", "rabbit1"},
        {"https://park.zoo-trail.kr/?code=rabbit1", "rabbit1"},
        {"HTTPS://park.zoo-trail.kr/game/?lang=ko&code=Mission3#top", "Mission3"},
        {"http://localhost:8080/?code=M5Play", "M5Play"},
        // Not a sign's address: passed on whole, for the dispatch to ignore.
        {"https://park.zoo-trail.kr/?code=", "https://park.zoo-trail.kr/?code="},
        {"https://park.zoo-trail.kr/?code=rabbit1%0A", "https://park.zoo-trail.kr/?code=rabbit1%0A"},
        {"https://park.zoo-trail.kr/?xcode=rabbit1", "https://park.zoo-trail.kr/?xcode=rabbit1"},
        {"https://park.zoo-trail.kr/code=rabbit1", "https://park.zoo-trail.kr/code=rabbit1"},
        {"javascript:x?code=rabbit1", "javascript:x?code=rabbit1"},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(codeOfScan(r.scanned), r.code) << r.scanned;
}

// The game's scanner, fed the printed sign: the address opens the station's form as the bare
// code does; an address with a code the game does not list opens nothing.
TEST(CodeAddress, TheScannerActsOnTheSignsAddressAsOnTheBareCode) {
    World w;
    w.open({{"qr", R"({"objects": [
        {"name": "LM", "components": [{"type": "LoadManager"}]},
        {"name": "Scanner", "components": [{"type": "QRDecodeTest", "e_qrController": "Scanner"}]}]})"}});
    w.frames(1);
    w.settings.set("form.tiger2", "https://forms.zoo-trail.kr/t2");
    auto* qr = w.engine->findFirst<QRDecodeTest>();
    ASSERT_NE(qr, nullptr);
    for (const char* scanned : {"tiger2", "https://park.zoo-trail.kr/?code=tiger2"}) {
        const size_t before = w.opener.opened.size();
        qr->qrScanFinished(scanned);
        ASSERT_EQ(w.opener.opened.size(), before + 1) << scanned;
        EXPECT_EQ(w.opener.opened.back(), "https://forms.zoo-trail.kr/t2") << scanned;
    }
    const size_t before = w.opener.opened.size();
    qr->qrScanFinished("https://park.zoo-trail.kr/?code=tiger9");
    EXPECT_EQ(w.opener.opened.size(), before);
}

}  // namespace
}  // namespace zt::test
