#pragma once
// Builds an object tree from Tiled files: places objects, merges templates with
// their instances, reads and checks every property.
#include <memory>
#include <string>

#include "engine/scene/object_tree.h"
#include "engine/scene/tiled_file.h"

namespace ef {

class ClassRegistry;
// The properties of an object of a content file, read and checked once.
struct ReadProperties;

// What building needs from the content folder. Each function throws SceneError.
// Content files do not change while their loader lives: what is read from
// them is kept.
class ContentFiles {
public:
    virtual ~ContentFiles() = default;
    virtual std::shared_ptr<const TiledFile> file(const std::string& path) = 0;
    // Loads a template named by a template field, which checks it.
    virtual void checkTemplate(const std::string& path) = 0;
    virtual bool isFile(const std::string& path) = 0;
    // Kept properties by key ("<path>#<object id>/<role>"), null until kept.
    virtual std::shared_ptr<const ReadProperties> properties(const std::string& key) = 0;
    virtual void keepProperties(const std::string& key, std::shared_ptr<const ReadProperties> read) = 0;
};

ObjectTree buildSceneTree(const TiledFile& map, ContentFiles& files, const ClassRegistry& registry);
// A template as a tree of its own (what code copies); its root stands at the origin.
ObjectTree buildTemplateTree(const std::string& path, ContentFiles& files, const ClassRegistry& registry);

// A path as the content file `from` writes it (relative to that file), made
// relative to the content folder. Throws FieldError for absolute paths and
// paths that leave the folder.
std::string contentRelative(const std::string& from, const std::string& written);

}  // namespace ef
