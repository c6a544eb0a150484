#pragma once
// The picture table (pictures.json in the content folder): how the site build draws each picture
// the content names. Each rule's pattern matches whole picture paths; the first that matches
// draws the picture, and its `base` is the picture's main colour.
#include <memory>
#include <string>
#include <vector>

#include "platform/content/picture_pattern.h"
#include "platform/engine/outcome.h"

namespace zt {

class PictureTable {
public:
    static constexpr const char* kFile = "pictures.json";
    static constexpr size_t kMaxRules = 2000;  // the shipped table has about 160
    // Null for content held in memory; a fault naming the file when the folder has no table or
    // it cannot be read as one.
    static Outcome<std::shared_ptr<const PictureTable>> open(const std::string& contentDir);
    // Whether some rule draws the picture.
    bool draws(const std::string& sprite) const { return find(sprite) != nullptr; }
    // The picture's main colour ("#rrggbb"), empty when its rule gives none or none draws it.
    std::string base(const std::string& sprite) const;
    // Whether the picture is an animal on its own (its rule draws "animal"): nothing else of the
    // screen belongs over it.
    bool animal(const std::string& sprite) const;

private:
    struct Rule {
        PicturePattern match;
        std::string base;
        bool animal = false;
    };
    const Rule* find(const std::string& sprite) const;
    std::vector<Rule> rules_;
};

}  // namespace zt
