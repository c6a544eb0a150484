// The picture table (pictures.json) as the content check reads it: any bytes, through the strict
// reader and the pattern compiler. Must hold: a table is refused with a short message naming
// pictures.json, or read; every picture name, the shipped ones and long ones, is then judged in
// time linear in its length (libFuzzer's -timeout catches a pattern that backtracks).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/content/handed_files.h"
#include "platform/content/picture_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    static const std::string kDir = "/fuzz-pictures";
    content::handOver(kDir, PictureTable::kFile, std::string(reinterpret_cast<const char*>(data), size));
    auto table = PictureTable::open(kDir);
    if (!table) {
        const std::string& why = table.error();
        if (why.rfind("pictures.json: ", 0) != 0 || why.size() > 700) __builtin_trap();
        return 0;
    }
    if (!*table) __builtin_trap();  // a folder with a table never reads as none
    static const std::vector<std::string> names = {"",
                                                   "AR/Rabbit",
                                                   "BtnImg/Small",
                                                   "Card/Tiger_3",
                                                   "Puzzle/Panda_12",
                                                   "Mission/ArrowUp",
                                                   "UI/Dialogue",
                                                   std::string(5000, 'a'),
                                                   std::string(2000, 'a') + "b",
                                                   "a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/a/x"};
    for (const std::string& n : names) {
        const std::string base = (*table)->base(n);
        if (!base.empty() && !(*table)->draws(n)) __builtin_trap();
    }
    return 0;
}
