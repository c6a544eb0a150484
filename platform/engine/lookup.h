#pragma once
// How scripts, tests and the desk tools name what they touch:
//   "Canvas/Start"          an object by path, or a bare name (first in hierarchy order)
//   "Class.field"           a field of the single live behaviour of Class (or, when it has no
//                           such field, of another part on its object); as an object name,
//                           the object wired in that field
//   "path#Class.field"      a field of that object's part of Class
// Each gives a fault saying why when the name does not resolve (never a null).
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/outcome.h"

namespace zt {

class Component;
class Engine;
class FieldAccess;
class SceneObject;

namespace lookup {

// The one live (shown) behaviour of a class.
Outcome<Component*> single(const Engine& e, const std::string& cls);
// The component and the field a "Class.field" or "path#Class.field" name points at.
using FieldOf = std::pair<Component*, const FieldAccess*>;
Outcome<FieldOf> classField(const Engine& e, const std::string& name);
// An object by path or name, or the object wired in a "Class.field".
Outcome<SceneObject*> object(const Engine& e, const std::string& name);

// The points the guidance behaviours aim at: every live part with targetLat/targetLon fields
// (a point at 0, 0 is not set).
struct Target {
    std::string cls;
    Component* part;
    double lat, lon;
};
std::vector<Target> targets(const Engine& e);

}  // namespace lookup
}  // namespace zt
