#pragma once
// A prepared, validated description of objects (a scene or a template), ready to
// be created on the main thread. Produced by the scene loader.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace ef {

class ClassInfo;

struct ComponentDesc {
    const ClassInfo* cls = nullptr;
    nlohmann::json members;  // field name -> value as the scene file holds it (validated)
};

struct ObjectDesc {
    int sceneId = 0;         // the object's id in its file; references use it
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    int parent = -1;         // index into ObjectTree::objects, -1 for a root
    Vec3 position;           // local to the parent
    float rotationZ = 0;     // degrees, counter-clockwise
    Vec3 scale{1, 1, 1};
    DesignShape shape;
    std::vector<ComponentDesc> components;
};

struct ObjectTree {
    std::string source;      // content-relative path of the file
    std::vector<ObjectDesc> objects;  // parents come before their children
    nlohmann::json settings; // scene-wide settings (physics, camera, ...)
};

}  // namespace ef
