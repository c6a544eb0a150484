#pragma once
// Builds scene objects from scene content. A scene file is
//   {"objects": [OBJECT...], "templates": [OBJECT...]}
// and an object is
//   {"name": "Start", "active": true, "tag": "Btn", "position": [x, y, z], "rotation": [x, y, z],
//    "scale": [x, y, z], "size": [w, h], "components": [{"type": "Button", FIELD: VALUE...}],
//    "children": [OBJECT...]}
// Fields name other objects by path ("Canvas/Start") or by a name unique in the scene.
// Any fault fails the whole load with the file, the object and the field named. The objects are
// made detached, in a SceneAssembly: the engine decides when (and whether) they go live.
#include <cstddef>
#include <string>

#include "platform/content/library.h"
#include "platform/engine/outcome.h"

namespace zt {

class SceneAssembly;
class SceneObject;
struct TemplateData;

class ContentLoader {
public:
    // A scene's objects (the shipped scenes hold at most a few hundred) and each way of a size:
    // beyond these a scene is a mistake, and checking its layout would take long.
    static constexpr size_t kMaxObjects = 1000;
    static constexpr float kMaxSize = 20000;  // pixels
    // Builds the scene's objects into `into`, or says where the content is at fault.
    static Outcome<> assemble(SceneAssembly& into, const SceneEntry& scene);
    // Builds a copy of the template into `into`: its root (never null), or the fault.
    static Outcome<SceneObject*> assemble(SceneAssembly& into, const TemplateData& tpl);
};

}  // namespace zt
