#pragma once
// Reads scenes and templates from the content folder: Tiled 1.8 JSON maps
// (.tmj) and templates (.tj) become object trees (docs/scene-files.md). The
// loader is strict: anything it cannot place exactly is a SceneError naming the
// file, the object and the field, and nothing is loaded.
//
// Loading touches no runtime state and only reads the class registry, so it may
// run on a worker thread (background scene loads); several may run at once.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/object_tree.h"
#include "engine/scene/scene_error.h"
#include "engine/scene/scene_manager.h"

namespace ef {

class ClassRegistry;
class Runtime;
struct ReadProperties;
struct TiledFile;

class SceneLoader {
public:
    explicit SceneLoader(std::filesystem::path contentDir);
    SceneLoader(std::filesystem::path contentDir, const ClassRegistry& registry);
    ~SceneLoader();

    // `path` is relative to the content folder ("scenes/menu.tmj").
    std::shared_ptr<const ObjectTree> loadScene(const std::string& path);
    // A map given as text, as if it were the file `path`.
    std::shared_ptr<const ObjectTree> loadSceneText(const std::string& path, const std::string& text);
    // A template as a tree of its own, its root at the origin (what template
    // fields hold and code copies). Cached.
    std::shared_ptr<const ObjectTree> loadTemplate(std::string_view path);

    // For SceneManager::setPreparer.
    ScenePreparer preparer();
    // Sets the runtime's scene preparer and template loader to this loader,
    // which must outlive the runtime's use of them.
    void install(Runtime& runtime);

    const std::filesystem::path& contentDir() const { return contentDir_; }

private:
    class Files;
    std::shared_ptr<const TiledFile> file(const std::string& path);
    bool isFile(const std::string& path);
    std::shared_ptr<const ObjectTree> templateTree(const std::string& path, std::vector<std::string>& loading);
    std::string readText(const std::string& path) const;

    std::filesystem::path contentDir_;
    const ClassRegistry& registry_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const TiledFile>> files_;
    std::unordered_map<std::string, std::shared_ptr<const ObjectTree>> templates_;
    std::unordered_map<std::string, std::shared_ptr<const ReadProperties>> properties_;
    std::unordered_map<std::string, bool> isFile_;
};

}  // namespace ef
