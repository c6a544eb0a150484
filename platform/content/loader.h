#pragma once
// Builds scene objects from scene content. A scene file is
//   {"objects": [OBJECT...], "templates": [OBJECT...]}
// and an object is
//   {"name": "Start", "active": true, "tag": "Btn", "position": [x, y, z], "rotation": [x, y, z],
//    "scale": [x, y, z], "size": [w, h], "components": [{"type": "Button", FIELD: VALUE...}],
//    "children": [OBJECT...]}
// Fields name other objects by path ("Canvas/Start") or by a name unique in the scene.
// Any fault fails the whole load with the file, the object and the field named, and leaves
// nothing of the scene behind.
#include <string>

#include "platform/content/library.h"

namespace zt {

class Engine;
class SceneObject;
struct TemplateData;

class ContentLoader {
public:
    static bool buildScene(Engine& e, const SceneEntry& scene, std::string& err);
    static SceneObject* instantiate(Engine& e, const TemplateData& tpl, SceneObject* parent, std::string& err);
};

}  // namespace zt
