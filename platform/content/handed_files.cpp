/*
 * Keeps file bytes in one in-memory map of folders for the whole process, filled by handOver() and
 * looked up by handed().
 */
#include "platform/content/handed_files.h"

#include <map>

namespace zt::content {
namespace {

// By folder, its files by name.
std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>>& shelf() {
    static std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> s;
    return s;
}

}  // namespace

void handOver(const std::string& dir, const std::string& rel, std::string bytes) {
    shelf()[dir][rel] = std::move(bytes);
}

Handed handed(const std::string& dir, const std::string& rel) {
    auto folder = shelf().find(dir);
    if (folder == shelf().end()) return {};
    auto file = folder->second.find(rel);
    // The pointer leads into the map: adding other files leaves it valid, but forgetHandedFiles()
    // ends it.
    return {true, file == folder->second.end() ? nullptr : &file->second};
}

void forgetHandedFiles() { shelf().clear(); }

}  // namespace zt::content
