#pragma once
// Content files a host hands over in memory instead of keeping them on a disk: the web page
// fetches each file and passes its bytes to the core. A content folder with files handed over is
// read from them alone (readBytes): a file never handed over cannot be read, as a file missing
// from a disk, and no disk is asked.
#include <string>

namespace zt::content {

// Keeps `bytes` as the file `rel` of the content folder `dir`; a file handed over again replaces
// the last copy.
void handOver(const std::string& dir, const std::string& rel, std::string bytes);

struct Handed {
    bool folder = false;                // the folder is read from handed files
    const std::string* file = nullptr;  // the file's bytes, when it was handed over
};
Handed handed(const std::string& dir, const std::string& rel);

// Forgets every file handed over (tests).
void forgetHandedFiles();

}  // namespace zt::content
