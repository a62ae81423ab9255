#pragma once
// A Tiled JSON file (a map or a template), checked for structure; its objects
// are not interpreted yet.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace ef {

constexpr int kSceneFormatVersion = 1;

struct TiledObject {
    const nlohmann::json* data = nullptr;  // the object as the file writes it
    int id = 0;
    Vec2 offset;                           // pixel offset of the layers around it
};

struct TiledFile {
    enum class Kind { Map, Template };
    Kind kind = Kind::Map;
    std::string path;                  // content-relative
    nlohmann::json doc;
    std::vector<TiledObject> objects;  // file order; a template has one
    float pixelsPerUnit = 0;           // 0: the map does not say
    nlohmann::json settings = nlohmann::json::object();  // the other map properties
    int nextId = 1;                    // above every object id of the file

    std::string where(const TiledObject& o) const;  // "<path>: object <id> \"<name>\""
};

// Parses `text` as the file `path` (a .tj is a template, anything else a map).
// Throws SceneError naming the file and the object.
std::shared_ptr<const TiledFile> parseTiledFile(const std::string& path, const std::string& text);

// The properties of a map, layer or object: an array of {name, type, value}.
// Throws FieldError for another shape.
std::vector<const nlohmann::json*> propertyList(const nlohmann::json& owner);

}  // namespace ef
