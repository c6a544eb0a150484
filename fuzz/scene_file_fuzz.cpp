// The scene-file loader: any bytes as a scene file, read by the strict reader and, when it is a
// JSON object, built and run for a few frames after the shipped title scene. A bad file must be
// refused with a message; nothing may crash, overflow the stack or convert out of range.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_world.h"
#include "platform/content/json_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto parsed = content::parse(text, "fuzz.json");
    if (!parsed) {
        const std::string& err = parsed.error();
        if (err.empty() || err.size() > 1000) __builtin_trap();  // refused, with a short message
        return 0;
    }
    const nlohmann::json& scene = *parsed;
    if (!scene.is_object()) return 0;
    const SceneEntry& title = fuzz::shippedContent().scenes()[0];
    auto lib = ContentLibrary::fromScenes({{title.name, title.file, title.data}, {"fuzz", "fuzz.json", scene}});
    fuzz::Game g;
    g.start(*lib);
    g.frames(1);
    g.load("fuzz");
    g.frames(3);
    for (auto& e : g.engine->journal().entries())
        if (e.kind == Event::Error && e.text.size() > 2000) __builtin_trap();  // messages stay short
    return 0;
}
