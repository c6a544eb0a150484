#pragma once
// What a field codec may ask of the content loader while it reads one scene file.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/outcome.h"

namespace zt {

class Engine;
class SceneObject;

// A template object (copied at run time), kept as the content that describes it.
struct TemplateData {
    std::string file;
    std::string name;
    nlohmann::json object;
};

class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual Engine& engine() = 0;
    // An object of the scene being loaded by path ("Canvas/Start") or unique name.
    virtual Outcome<SceneObject*> resolve(const std::string& path) = 0;
    virtual std::shared_ptr<const TemplateData> findTemplate(const std::string& name) = 0;
};

}  // namespace zt
