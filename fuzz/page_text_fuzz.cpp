// Text from the page, as the web host takes it, built natively (hosts/web/page_text.cpp and
// backends.cpp, the page's side replaced by do-nothing stand-ins): records of a kind byte, a
// two-byte length and that many bytes, each handed over as the page hands it (bytes and a length)
// as a decoded QR code, a typed field text or a form address setting, in the station course's
// QR scene. Must hold: a code reaches the game only when no printed code could not be it (no
// control character, at most a QR code's bytes); a field keeps at most its characters and no
// control character; a setting with a control character is not used; the only addresses opened
// are form settings the address rule accepts, each for exactly its own code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/fuzz_world.h"
#include "hosts/web/backends.h"
#include "hosts/web/bridge.h"
#include "hosts/web/page_text.h"
#include "platform/services/entered_text.h"
#include "platform/services/opener.h"
#include "platform/ui/controls.h"
#include "platform/ui/touch_input.h"
#include "shell/load_manager.h"
#include "shell/qr_decode_test.h"

extern "C" {
char* zt_js_prefs_load() { return nullptr; }
void zt_js_prefs_set(const char*, const char*) {}
void zt_js_prefs_remove(const char*) {}
void zt_js_prefs_clear() {}
void zt_js_http(int, int, const char*) {}
void zt_js_geo(int) {}
void zt_js_compass(int) {}
void zt_js_vibrate() {}
void zt_js_qr(int) {}
int zt_js_open(const char*) { return 1; }
void zt_js_audio(int, const char*, const char*, int) {}
}

namespace {

using namespace zt;

// A scene with one answer field, for the typed texts.
const ContentLibrary& fieldContent() {
    static auto content = [] {
        std::vector<SceneEntry> scenes;
        scenes.push_back({"f", "f.json", nlohmann::json::parse(R"({"objects": [{"name": "Canvas",
            "position": [360, 640], "size": [720, 1280], "children": [{"name": "Answer", "size": [400, 80],
            "components": [{"type": "InputField", "onEndEdit": [{"text": "Canvas/Said", "value": "!"}]}]},
            {"name": "Said", "size": [400, 80], "components": [{"type": "Text"}]}]}]})"),
                          true});
        return ContentLibrary::fromScenes(std::move(scenes));
    }();
    return *content;
}

size_t characters(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 64 * 1024) return -1;
    struct Record {
        uint8_t kind;
        std::string bytes;
    };
    std::vector<Record> records;
    for (size_t at = 0; at + 3 <= size && records.size() < 8;) {
        const size_t n =
            std::min<size_t>(static_cast<size_t>(data[at + 1]) | static_cast<size_t>(data[at + 2]) << 8, size - at - 3);
        // As the page hands it over: a pointer and a length, no terminating NUL.
        records.push_back({data[at], page::text(reinterpret_cast<const char*>(data + at + 3), static_cast<int>(n))});
        at += 3 + n;
    }
    fuzz::Game g;
    g.startAtScanner(false);
    g.frames(2);
    fuzz::Game typed;
    typed.start(fieldContent());
    typed.frames(1);
    SceneObject* field = typed.engine->find("Canvas/Answer");
    if (!field) __builtin_trap();

    WebQr qr;
    qr.start();
    std::vector<std::string> expected;
    for (const Record& r : records) {
        switch (r.kind % 3) {
            case 0: {
                qr.decoded(r.bytes);
                auto code = qr.take();
                if (code.has_value() != entered::codeAccepted(r.bytes)) __builtin_trap();
                if (!code) break;
                for (const auto& f : QRDecodeTest::kForms)
                    if (*code == f.payload) {
                        std::string to = g.settings.get(f.settingKey, f.fallback);
                        if (isWebAddress(to)) expected.push_back(to);
                    }
                auto* d = static_cast<QRDecodeTest*>(g.engine->findFirst(*fuzz::classes().find("QRDecodeTest"), true));
                if (!d) __builtin_trap();
                d->qrScanFinished(*code);
                g.frames(1);
                qr.resume();
                break;
            }
            case 1: {
                if (!TouchInput::commitText(*typed.engine, *field, r.bytes)) __builtin_trap();
                const std::string& kept = field->get<InputField>()->text;
                if (characters(kept) > entered::kFieldChars || entered::hasControl(kept)) __builtin_trap();
                typed.frames(1);
                break;
            }
            default: {
                const auto& form = QRDecodeTest::kForms[r.kind % 15];
                const bool used = page::setting(g.settings, form.settingKey, r.bytes);
                if (used == entered::hasControl(r.bytes)) __builtin_trap();
                if (entered::hasControl(g.settings.get(form.settingKey, ""))) __builtin_trap();
                break;
            }
        }
    }
    if (g.opener.opened != expected) __builtin_trap();
    for (const std::string& a : g.opener.opened)
        if (entered::hasControl(a)) __builtin_trap();
    return 0;
}
