// The scenario parser and runner: any bytes as a scenario, run against the shipped content with
// the simulated time capped at one minute (so that a fuzzed `wait` stays quick). Every line either
// runs or fails with its line number; nothing may crash or convert a number out of range.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "fuzz/fuzz_world.h"
#include "hosts/headless/scenario.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    if (size > 4096) return -1;
    std::string text(reinterpret_cast<const char*>(data), size);
    // A `content` line runs the whole content check on the changed copy (seconds in a sanitizer
    // build): the content's own targets fuzz what it reads, this one the scenario's lines.
    std::istringstream lines(text);
    for (std::string line, first; std::getline(lines, line);)
        if (std::istringstream(line) >> first && first == "content") return -1;
    Settings settings;
    std::ostringstream out;
    ScenarioOptions options;
    options.maxSeconds = 60;
    int rc = runScenario(text, "fuzz.scenario", fuzz::classes(), fuzz::shippedContent(), settings, out, options);
    if (rc != 0 && out.str().find("FAILED") == std::string::npos) __builtin_trap();  // a failure says so
    return 0;
}
