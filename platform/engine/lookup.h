#pragma once
// How scripts, tests and the desk tools name what they touch:
//   "Canvas/Start"          an object by path, or a bare name (first in hierarchy order)
//   "Class.field"           a field of the single live behaviour of Class (or, when it has no
//                           such field, of another part on its object); as an object name,
//                           the object wired in that field
//   "path#Class.field"      a field of that object's part of Class
// Each returns null with a message in `err` when the name does not resolve.
#include <string>
#include <utility>
#include <vector>

namespace zt {

class Component;
class Engine;
class FieldAccess;
class SceneObject;

namespace lookup {

// The one live (shown) behaviour of a class.
Component* single(const Engine& e, const std::string& cls, std::string& err);
// The component and the field a "Class.field" or "path#Class.field" name points at.
std::pair<Component*, const FieldAccess*> classField(const Engine& e, const std::string& name, std::string& err);
// An object by path or name, or the object wired in a "Class.field".
SceneObject* object(const Engine& e, const std::string& name, std::string& err);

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
