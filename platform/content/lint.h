#pragma once
// The content check: every scene builds, and every operation, field, block, scene and sound
// name it uses exists; every game class is used by some scene.
#include <string>
#include <vector>

namespace zt {

class ClassRegistry;
class ContentLibrary;

// The problems found, one message each; empty when the content is sound.
std::vector<std::string> lintContent(const ClassRegistry& classes, const ContentLibrary& content);

}  // namespace zt
