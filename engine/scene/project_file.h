#pragma once
// The Tiled project of the content folder (content/emberfrost.tiled-project):
// its property types are generated from the class registry, so the editor
// offers exactly the components and fields the loader reads.
#include <string>

#include <nlohmann/json.hpp>

namespace ef {

class ClassRegistry;

constexpr const char* kProjectFileName = "emberfrost.tiled-project";

// Tiled 1.8 project JSON: a class per component (members with their types and
// the defaults of a new component), the Object class, Vec2, Vec3, Binding, a
// List.<element> class per array type in use, and every enumeration in use.
// Throws std::runtime_error when two types share a name.
nlohmann::json tiledProject(const ClassRegistry& registry);
// The project as its file holds it (stable: sorted, indented, newline at the end).
std::string tiledProjectText(const ClassRegistry& registry);

}  // namespace ef
