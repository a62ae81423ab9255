/*
 * Turns content files into object trees and caches what several loads can share. A load reads and
 * parses its file, then hands it to the tree builder, which comes back through Files for further
 * files, templates and properties. One mutex guards all four caches and is held for the lookups
 * and inserts, not while reading, parsing or building. Scene trees are not cached, so each load of
 * a scene reads its file again.
 */
#include "engine/scene/scene_loader.h"

#include <algorithm>

#include "engine/core/class_registry.h"
#include "engine/core/file_text.h"
#include "engine/core/runtime.h"
#include "engine/scene/tiled_file.h"
#include "engine/scene/tree_builder.h"

namespace ef {

// The content folder as one load sees it: files are shared through the
// loader's cache; `loading` holds the templates this load is building.
class SceneLoader::Files final : public ContentFiles {
public:
    Files(SceneLoader& loader, std::vector<std::string>& loading) : loader_(loader), loading_(loading) {}
    std::shared_ptr<const TiledFile> file(const std::string& path) override { return loader_.file(path); }
    // The tree itself is not needed here; building it is the check, and its errors pass on to the
    // caller.
    void checkTemplate(const std::string& path) override { loader_.templateTree(path, loading_); }
    bool isFile(const std::string& path) override { return loader_.isFile(path); }
    std::shared_ptr<const ReadProperties> properties(const std::string& key) override {
        std::lock_guard lock(loader_.mutex_);
        auto it = loader_.properties_.find(key);
        return it != loader_.properties_.end() ? it->second : nullptr;
    }
    void keepProperties(const std::string& key, std::shared_ptr<const ReadProperties> read) override {
        std::lock_guard lock(loader_.mutex_);
        // If another load has stored this key meanwhile, emplace keeps the earlier entry.
        loader_.properties_.emplace(key, std::move(read));
    }

private:
    SceneLoader& loader_;
    std::vector<std::string>& loading_;
};

SceneLoader::SceneLoader(std::filesystem::path contentDir) : SceneLoader(std::move(contentDir), ClassRegistry::global()) {}

SceneLoader::SceneLoader(std::filesystem::path contentDir, const ClassRegistry& registry)
    : contentDir_(std::move(contentDir)), registry_(registry) {}

SceneLoader::~SceneLoader() = default;

std::string SceneLoader::readText(const std::string& path) const {
    // The result holds either the text or an error, and the error becomes a SceneError naming the
    // path and the content folder.
    FileText text = readFileText(contentDir_ / path, kContentFileLimit);
    if (auto* error = std::get_if<FileTextError>(&text))
        throw SceneError(path + ": cannot be read, " + error->reason + " (in " + contentDir_.string() + ")");
    return std::move(std::get<std::string>(text));
}

std::shared_ptr<const TiledFile> SceneLoader::file(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = files_.find(path); it != files_.end()) return it->second;
    }
    // Parsed without the lock so that other loads can go on. Two threads may parse the same file;
    // the first to insert wins, and both return that entry.
    auto parsed = parseTiledFile(path, readText(path));
    std::lock_guard lock(mutex_);
    return files_.emplace(path, std::move(parsed)).first->second;
}

bool SceneLoader::isFile(const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = isFile_.find(path); it != isFile_.end()) return it->second;
    }
    // An error while asking counts as not a file. Both answers are cached, so a file that appears
    // later stays unseen by this loader.
    std::error_code ec;
    const bool found = std::filesystem::is_regular_file(contentDir_ / path, ec);
    std::lock_guard lock(mutex_);
    return isFile_.emplace(path, found).first->second;
}

std::shared_ptr<const ObjectTree> SceneLoader::templateTree(const std::string& path, std::vector<std::string>& loading) {
    {
        std::lock_guard lock(mutex_);
        if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    }
    // A template that names itself (a spawner of its own kind) is checked once, further up.
    if (std::find(loading.begin(), loading.end(), path) != loading.end()) return nullptr;
    loading.push_back(path);
    // Removes the path on every way out, including an exception, so `loading` holds just the chain
    // of templates being built.
    struct Pop {
        std::vector<std::string>& v;
        ~Pop() { v.pop_back(); }
    } pop{loading};
    Files files(*this, loading);
    // The mutex must be free here: the builder calls back into functions that lock it, and it is
    // not recursive. A build that throws caches nothing, so a later request tries again.
    auto tree = std::make_shared<const ObjectTree>(buildTemplateTree(path, files, registry_));
    std::lock_guard lock(mutex_);
    return templates_.emplace(path, std::move(tree)).first->second;
}

std::shared_ptr<const ObjectTree> SceneLoader::loadTemplate(std::string_view path) {
    // Each load has its own list. A shared one would make a template that another thread is
    // building look like a cycle.
    std::vector<std::string> loading;
    return templateTree(std::string(path), loading);
}

std::shared_ptr<const ObjectTree> SceneLoader::loadScene(const std::string& path) {
    return loadSceneText(path, readText(path));
}

std::shared_ptr<const ObjectTree> SceneLoader::loadSceneText(const std::string& path, const std::string& text) {
    auto map = parseTiledFile(path, text);
    std::vector<std::string> loading;
    Files files(*this, loading);
    return std::make_shared<const ObjectTree>(buildSceneTree(*map, files, registry_));
}

ScenePreparer SceneLoader::preparer() {
    // Captures this loader by pointer, so it must outlive the returned function.
    return [this](const SceneEntry& entry) { return loadScene(entry.file); };
}

void SceneLoader::install(Runtime& runtime) {
    runtime.scenes().setPreparer(preparer());
    runtime.setTemplateLoader([this](std::string_view path) { return loadTemplate(path); });
}

}  // namespace ef
